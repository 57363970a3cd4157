// The test program's operator new and delete, in their own file so that no
// call site sees both the replacement and its caller.
#include <cstdlib>
#include <new>

#include "AllocationGuard.h"

std::atomic<bool> g_forbidAllocation{false};
std::atomic<int> g_forbiddenAllocations{0};

void* operator new(std::size_t size) {
  if (g_forbidAllocation.load(std::memory_order_relaxed)) g_forbiddenAllocations.fetch_add(1);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return operator new(size);
  } catch (...) {
    return nullptr;  // not reported: the no-throw form answers null
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return operator new(size, std::nothrow);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
