// The test program's operator new and delete, in their own file so that no
// call site sees both the replacement and its caller.
#include "FeederAllocations.h"

#include <cstdlib>
#include <new>

thread_local bool t_noAllocation = false;
std::atomic<int> g_feederAllocations{0};

void* operator new(std::size_t size) {
  if (t_noAllocation) g_feederAllocations.fetch_add(1);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (t_noAllocation) g_feederAllocations.fetch_add(1);
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
