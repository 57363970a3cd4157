// Counts heap allocations made on threads that ask for it, for tests that
// check a real-time thread never allocates: include it in exactly one source
// file of the test program (it replaces the global operator new and delete),
// set t_countAllocations on the thread while it runs the code under test and
// read countedAllocations afterwards.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace testsupport {

inline thread_local bool t_countAllocations = false;
inline std::atomic<int64_t> countedAllocations{0};

inline void* CountedAllocate(std::size_t size, std::size_t alignment) {
  if (t_countAllocations) countedAllocations.fetch_add(1, std::memory_order_relaxed);
  size = size == 0 ? 1 : size;
  void* p = alignment <= alignof(std::max_align_t)
                ? std::malloc(size)
                : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

// Out of line, so the compiler does not pair free with operator new.
[[gnu::noinline]] inline void CountedRelease(void* p) noexcept { std::free(p); }

}  // namespace testsupport

// Clang's ThreadSanitizer runtime defines the operators itself and cannot
// share them: there nothing is counted.
#if defined(__clang__) && defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define KORVAN_SANITIZER_OWNS_NEW 1
#endif
#endif
#ifndef KORVAN_SANITIZER_OWNS_NEW
void* operator new(std::size_t size) { return testsupport::CountedAllocate(size, 0); }
void* operator new[](std::size_t size) { return testsupport::CountedAllocate(size, 0); }
void* operator new(std::size_t size, std::align_val_t a) {
  return testsupport::CountedAllocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
  return testsupport::CountedAllocate(size, static_cast<std::size_t>(a));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return testsupport::CountedAllocate(size, 0);
  } catch (...) {
    return nullptr;  // not reported: the no-throw form answers null
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void operator delete(void* p) noexcept { testsupport::CountedRelease(p); }
void operator delete[](void* p) noexcept { testsupport::CountedRelease(p); }
void operator delete(void* p, std::size_t) noexcept { testsupport::CountedRelease(p); }
void operator delete[](void* p, std::size_t) noexcept { testsupport::CountedRelease(p); }
void operator delete(void* p, std::align_val_t) noexcept { testsupport::CountedRelease(p); }
void operator delete[](void* p, std::align_val_t) noexcept { testsupport::CountedRelease(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  testsupport::CountedRelease(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  testsupport::CountedRelease(p);
}
#endif
