/*
 * Reads two cross-channel taps from one stereo delay line. It smooths them with a one-pole filter
 * into the feedback path and adds the unfiltered taps to the output. The delay is recomputed each
 * block from the beat-based time.
 */
#include "dsp/effects/Echo.h"

#include <cmath>

#include "dsp/effects/RingIndex.h"

namespace vandrel {

Echo::Echo() : m_line(kLineFrames, StereoFrame{kSilenceValue, kSilenceValue}) {}

int Echo::SetType(int type) {
  if (type < 0 || type > 4) return -1;
  // Types 0 to 4 give coefficients 0.75, 0.375, 0, -0.375 and -0.75. At 0 the filter passes the
  // taps unchanged.
  m_tone.store(0.75f - 0.375f * static_cast<float>(type), std::memory_order_relaxed);
  return 0;
}

// Example: 0.6 gives trunc(4.8) = 4 steps, and 4 x 0.125 x 2 = 1 beat.
double Echo::BeatsFromSlider(double value) { return std::trunc(value * 8.0) * 0.125 * 2.0; }

int32_t Echo::DelayFrames(double beats, double timeFactor, double sampleRate) {
  const double frames = std::trunc(beats / timeFactor * sampleRate);
  if (!std::isfinite(frames)) return 0;
  // fmod keeps the value exact and within +-32767, so it converts safely;
  // the mask then wraps a negative delay the way a two's complement index would.
  const int32_t wrapped = static_cast<int32_t>(std::fmod(frames, static_cast<double>(kLineFrames)));
  // Example: 2 beats at 1 beat per second and 48000 Hz is 96000 frames, and fmod leaves 30464. A
  // delay of -1 frame becomes 0xFFFFFFFF & 32767 = 32767.
  return static_cast<int32_t>(static_cast<uint32_t>(wrapped) & kLineMask);
}

void Echo::Process(StereoFrame* begin, StereoFrame* end, double timeFactor, double sampleRate) {
  const float c = m_tone.load(std::memory_order_relaxed);
  const float keep = 1.0f - std::fabs(c);
  const float feedback = m_feedback.load(std::memory_order_relaxed);
  const float volume = m_volume.load(std::memory_order_relaxed);
  // Stored so GetDelay can report the D this block used.
  m_delay = DelayFrames(m_time.load(std::memory_order_relaxed), timeFactor, sampleRate);
  const int32_t d = m_delay;
  for (StereoFrame* f = begin; f < end; ++f) {
    const int32_t w = static_cast<int32_t>(m_write);
    const float tapLeft = m_line[RingIndex(w, d + kSpread, kLineMask)].right;
    const float tapRight = m_line[RingIndex(w, d - kSpread, kLineMask)].left;
    m_state.left = c * m_state.left + keep * tapLeft;
    m_state.right = c * m_state.right + keep * tapRight;
    const StereoFrame x = *f;
    // Only the filtered repeat is fed back, scaled by feedback. The output below adds the raw tap
    // instead.
    m_line[m_write] = {x.left + feedback * m_state.left, x.right + feedback * m_state.right};
    m_write = (m_write + 1) & kLineMask;
    f->left = x.left + volume * tapLeft;
    f->right = x.right + volume * tapRight;
  }
}

void Echo::Clear() { FillFrames(m_line.data(), m_line.data() + m_line.size(), kSilenceValue); }

}  // namespace vandrel
