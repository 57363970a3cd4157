// One band of the ten-band equaliser (low shelf, eight peaks, high shelf) as
// a block that filters stereo frames in place. The sample editor's effect
// chain and the engine module's master equaliser both use it.
//
// A design (both channels' coefficients and the gain) is published whole by
// one writer thread and taken up by the processing thread between blocks, so
// a block never filters with half of an old and half of a new design. The
// filter memory belongs to the processing thread.
#pragma once

#include <cstdint>

#include "dsp/effects/Biquad.h"
#include "dsp/graph/StreamGraph.h"
#include "zvac/handoff/AtomicCell.h"

namespace vandrel {

inline constexpr int kEqualizerBands = 10;
// Band 0 is a low shelf, bands 1 to 8 peaks, band 9 a high shelf.
inline constexpr float kEqualizerFrequencies[kEqualizerBands] = {
    60.0f, 80.0f, 160.0f, 320.0f, 640.0f, 1100.0f, 2200.0f, 4500.0f, 9000.0f, 12000.0f};

// Designs band `band` (0..9) of the layout with `gainDb`; q is used by the peaks.
void DesignEqualizerBand(BiquadCoefficients& c, int band, float gainDb, float q, float sampleRate);

// The last two inputs and outputs of one channel's filter.
struct BiquadMemory {
  float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;
};

class EqualizerBand {
 public:
  EqualizerBand() = default;
  EqualizerBand(const EqualizerBand&) = delete;
  EqualizerBand& operator=(const EqualizerBand&) = delete;

  // Writer thread. A band moved from 0 dB to another gain starts from a
  // cleared memory; a band that stays away from 0 dB keeps its memory.
  void Publish(const BiquadCoefficients& left, const BiquadCoefficients& right, float gainDb);
  // The gain last published (writer thread).
  float GainDb() const { return m_writer.gainDb; }

  // Processing thread. Takes up the newest design, then filters the frames
  // (direct form I per channel); a band at 0 dB is skipped and costs nothing.
  void Process(StereoFrame* begin, StereoFrame* end);
  // Zeroes the memory of both channels.
  void Clear();

 private:
  struct Design {
    BiquadCoefficients left;
    BiquadCoefficients right;
    float gainDb = 0.0f;
    uint32_t clears = 0;  // the memory is cleared each time this changes
  };
  Design m_writer;
  zvac::LatestValue<Design> m_published;
  // Processing thread.
  uint32_t m_clearsSeen = 0;
  BiquadMemory m_left;
  BiquadMemory m_right;
};

}  // namespace vandrel
