// While alive, the calling thread's floating-point unit treats denormal
// inputs and results as zero. Effect tails (reverb, echo, filters) decay into
// denormals, which the processor handles dozens of times slower than normal
// numbers; an audio callback that meets them can miss its deadline. Values
// that small are far below a 16-bit sample's step, so the sound is unchanged.
// The previous mode comes back when the guard ends.
#pragma once

#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#endif

namespace zvac {

class FlushDenormals {
 public:
#if defined(__x86_64__) || defined(__i386__)
  // Flush-to-zero (bit 15) and denormals-are-zero (bit 6) of MXCSR.
  static constexpr uint32_t kBits = 0x8040u;
  FlushDenormals() : m_saved(_mm_getcsr()) {
    if ((m_saved & kBits) != kBits) _mm_setcsr(m_saved | kBits);
  }
  ~FlushDenormals() {
    if ((m_saved & kBits) != kBits) _mm_setcsr(m_saved);
  }
  static bool Active() { return (_mm_getcsr() & kBits) == kBits; }

 private:
  uint32_t m_saved;
#elif defined(__aarch64__)
  // The flush-to-zero bit (24) of FPCR.
  static constexpr uint64_t kBits = uint64_t{1} << 24;
  FlushDenormals() : m_saved(Read()) {
    if ((m_saved & kBits) == 0) Write(m_saved | kBits);
  }
  ~FlushDenormals() {
    if ((m_saved & kBits) == 0) Write(m_saved);
  }
  static bool Active() { return (Read() & kBits) != 0; }

 private:
  static uint64_t Read() {
    uint64_t v;
    __asm__ __volatile__("mrs %0, fpcr" : "=r"(v));
    return v;
  }
  static void Write(uint64_t v) { __asm__ __volatile__("msr fpcr, %0" : : "r"(v)); }
  uint64_t m_saved;
#else
  static bool Active() { return false; }
#endif

 public:
  FlushDenormals(const FlushDenormals&) = delete;
  FlushDenormals& operator=(const FlushDenormals&) = delete;
};

}  // namespace zvac
