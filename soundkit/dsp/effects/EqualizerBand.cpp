/*
 * Designs a band's biquad from its index and filters frames with the most recently published
 * design. A counter carried inside each design tells the processing thread when to zero its filter
 * memory.
 */
#include "dsp/effects/EqualizerBand.h"

namespace vandrel {

namespace {

// y = b0 x + b1 x1 + b2 x2 - a1 y1 - a2 y2 over one channel of the frames.
template <float StereoFrame::*channel>
void Filter(const BiquadCoefficients& c, BiquadMemory& m, StereoFrame* begin, StereoFrame* end) {
  for (StereoFrame* f = begin; f < end; ++f) {
    const float x = f->*channel;
    const float y = c.b0 * x + c.b1 * m.x1 + c.b2 * m.x2 - c.a1 * m.y1 - c.a2 * m.y2;
    m.x2 = m.x1;
    m.x1 = x;
    m.y2 = m.y1;
    m.y1 = y;
    f->*channel = y;
  }
}

}  // namespace

void DesignEqualizerBand(BiquadCoefficients& c, int band, float gainDb, float q, float sampleRate) {
  // Out-of-range indexes clamp: a negative band becomes the 60 Hz low shelf, and 9 or more becomes
  // the 12000 Hz high shelf.
  if (band <= 0) {
    BiquadDesignLowShelf(c, kEqualizerFrequencies[0], gainDb, sampleRate);
  } else if (band >= kEqualizerBands - 1) {
    BiquadDesignHighShelf(c, kEqualizerFrequencies[kEqualizerBands - 1], gainDb, sampleRate);
  } else {
    BiquadDesignPeaking(c, kEqualizerFrequencies[band], gainDb, q, sampleRate);
  }
}

void EqualizerBand::Publish(const BiquadCoefficients& left, const BiquadCoefficients& right,
                            float gainDb) {
  // Process skips a 0 dB band, so its memory stops moving. Raising the counter here makes the
  // processing thread drop that stale memory before it filters again.
  if (gainDb != 0.0f && m_writer.gainDb == 0.0f) ++m_writer.clears;
  m_writer.left = left;
  m_writer.right = right;
  m_writer.gainDb = gainDb;
  m_published.Store(m_writer);
}

void EqualizerBand::Process(StereoFrame* begin, StereoFrame* end) {
  const Design& d = m_published.Load();
  // A changed counter means one or more moves away from 0 dB since the last block, and one clear
  // covers them all.
  if (d.clears != m_clearsSeen) {
    m_clearsSeen = d.clears;
    Clear();
  }
  if (d.gainDb == 0.0f) return;
  Filter<&StereoFrame::left>(d.left, m_left, begin, end);
  Filter<&StereoFrame::right>(d.right, m_right, begin, end);
}

void EqualizerBand::Clear() {
  m_left = {};
  m_right = {};
}

}  // namespace vandrel
