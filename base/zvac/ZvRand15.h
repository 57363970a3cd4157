// The 15-bit generator (0..32767) the system relies on wherever it asks for a
// random number: the classic linear congruential sequence, seed 1 at start.
// A module that needs its own reproducible sequence keeps its own instance;
// Rand15/SRand15 use one sequence per thread.
#pragma once

#include <cstdint>

namespace zvac {

inline constexpr int32_t kRand15Max = 32767;

class ZvRand15 {
 public:
  explicit ZvRand15(uint32_t seed = 1) : m_state(seed) {}
  void Seed(uint32_t seed) { m_state = seed; }
  int32_t Next() {
    m_state = m_state * 214013u + 2531011u;
    return static_cast<int32_t>((m_state >> 16) & 0x7FFFu);
  }

 private:
  uint32_t m_state;
};

// The calling thread's sequence.
int32_t Rand15();
void SRand15(uint32_t seed);

}  // namespace zvac
