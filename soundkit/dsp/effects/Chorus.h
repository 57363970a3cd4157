// Chorus: each frame adds two taps of a 1024-frame delay line whose delays
// move in opposite directions along a triangle (509 .. 764 and 1021 .. 766
// frames back). The sample editor's effect chain and the engine module's
// master chain both use it.
//
// Settings are single atomic values that any thread may set; the line, the
// write index and the phase belong to the processing thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "dsp/graph/StreamGraph.h"

namespace vandrel {

class Chorus {
 public:
  static constexpr uint32_t kLineFrames = 1024;  // a power of two: indexes wrap by masking
  static constexpr uint32_t kLineMask = kLineFrames - 1;

  Chorus();
  Chorus(const Chorus&) = delete;
  Chorus& operator=(const Chorus&) = delete;

  // Phase increment per frame = trunc(speed x 400000), kept within the 32-bit
  // range; a speed that is not a number stops the triangle (increment 0). The
  // triangle repeats every 2^32 / increment frames.
  void SetSpeed(double speed);
  // Level of the two taps added to the input.
  void SetDrive(float drive) { m_drive.store(drive, std::memory_order_relaxed); }
  int32_t GetIncrement() const { return m_increment.load(std::memory_order_relaxed); }
  float GetDrive() const { return m_drive.load(std::memory_order_relaxed); }

  // Processing thread.
  void Process(StereoFrame* begin, StereoFrame* end);
  // Fills the line with silence (the write index and the phase stay).
  void Clear();
  // The triangle's value for a phase, 0 .. 255: the phase's magnitude bits
  // (all bits inverted when the top bit is set), shifted right by 23.
  static uint32_t Triangle(uint32_t phase) {
    return ((phase & 0x80000000u) != 0 ? ~phase : phase) >> 23;
  }
  uint32_t GetPhase() const { return m_phase; }

 private:
  std::atomic<int32_t> m_increment{0};
  std::atomic<float> m_drive{0.0f};
  std::vector<StereoFrame> m_line;
  uint32_t m_write = 0;
  uint32_t m_phase = 0;  // unsigned: it wraps round 2^32 by definition
};

}  // namespace vandrel
