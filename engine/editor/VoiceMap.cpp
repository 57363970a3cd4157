/*
 * Mixes one 16-bit sample, read by several RateReader voices keyed by pitch ratio, into float
 * output. Attach finds the segment marks first and then hands every voice the sample and a pointer
 * to m_marks. InsertVoice and ApplySettings give each voice the shared increment and a rate of its
 * ratio times the atomic factor. Mixing reads each voice, in ratio order, into the one scratch
 * buffer and adds it into the cleared output.
 */
#include "editor/VoiceMap.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "dsp/voices/VoiceReads.h"
#include "editor/SegmentMarks.h"

namespace vandrel {

namespace {
constexpr float kSampleScale = 1.0f / 32768.0f;
}

// Any channel count other than 2 is treated as mono; the scratch buffer is always sized for
// stereo, so it fits either layout.
VoiceMap::VoiceMap(int channels)
    : m_channels(channels == 2 ? 2 : 1),
      m_scratch(std::make_unique<int16_t[]>(static_cast<size_t>(kMixFrames) * 2)) {}

void VoiceMap::Attach(const int16_t* frames, int32_t frameCount) {
  // Normalised to null and 0 so that marks are searched over nothing and the voices read nothing.
  if (frames == nullptr || frameCount <= 0) {
    frames = nullptr;
    frameCount = 0;
  }
  FindSegmentMarks(frames, frameCount, m_channels == 2, m_marks);
  m_frames = frames;
  m_frameCount = frameCount;
  for (auto& [ratio, voice] : m_voices) voice.SetSample(m_frames, m_frameCount, &m_marks);
}

// A ratio times the factor beyond what a step can hold (an infinite tune)
// reads at the largest step a rate gives; below 0 (or not a number) at 0.
double VoiceMap::VoiceRate(float ratio) const {
  const float rate = ratio * m_factor.Load();
  if (!(rate >= 0.0f)) return 0.0;
  return std::min(rate, std::numeric_limits<float>::max());
}

void VoiceMap::InsertVoice(float ratio) {
  RateReader voice;
  voice.SetSample(m_frames, m_frameCount, &m_marks);
  if (m_voices.empty()) {
    m_increment.Store(1.0);
  } else {
    // Aligns the new voice with the lowest-ratio voice; a negative position starts it at 0.
    voice.SetPosition(static_cast<uint32_t>(std::max(m_voices.begin()->second.GetPosition(), 0)));
  }
  voice.SetIncrement(m_increment.Load());
  voice.SetRate(VoiceRate(ratio));
  m_voices.insert_or_assign(ratio, voice);
}

void VoiceMap::RemoveVoice(float ratio) { m_voices.erase(ratio); }

void VoiceMap::ApplySettings() {
  const double increment = m_increment.Load();
  for (auto& [ratio, voice] : m_voices) {
    voice.SetIncrement(increment);
    voice.SetRate(VoiceRate(ratio));
  }
}

void VoiceMap::MoveTo(uint32_t frame) {
  for (auto& [ratio, voice] : m_voices) voice.SetPosition(frame);
}

void VoiceMap::Rewind() { MoveTo(0); }

template <class Add>
int32_t VoiceMap::Mix(int32_t frames, Add add) {
  // A request above kMixFrames yields at most kMixFrames frames, because each voice reads into the
  // single scratch buffer.
  frames = std::clamp(frames, 0, kMixFrames);
  int32_t most = 0;
  for (auto& [ratio, voice] : m_voices) {
    const int32_t got = ReadVoice(voice, m_scratch.get(), frames, m_channels);
    add(m_scratch.get(), got);
    most = std::max(most, got);
  }
  return most;
}

int32_t VoiceMap::MixToFrames(StereoFrame* out, int32_t frames) {
  std::fill(out, out + std::clamp(frames, 0, kMixFrames), StereoFrame{0.0f, 0.0f});
  if (m_channels == 2) {
    return Mix(frames, [out](const int16_t* s, int32_t n) {
      for (int32_t i = 0; i < n; ++i) {
        // Scaling by 1/32768 turns 16384 into 0.5 and -32768 into -1.0.
        out[i].left += s[2 * i] * kSampleScale;
        out[i].right += s[2 * i + 1] * kSampleScale;
      }
    });
  }
  return Mix(frames, [out](const int16_t* s, int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
      out[i].left += s[i] * kSampleScale;
      out[i].right += s[i] * kSampleScale;
    }
  });
}

int32_t VoiceMap::MixToMono(float* out, int32_t frames) {
  std::fill(out, out + std::clamp(frames, 0, kMixFrames), 0.0f);
  if (m_channels == 2) {
    return Mix(frames, [out](const int16_t* s, int32_t n) {
      for (int32_t i = 0; i < n; ++i) out[i] += (s[2 * i] + s[2 * i + 1]) * kSampleScale;
    });
  }
  return Mix(frames, [out](const int16_t* s, int32_t n) {
    // Doubling makes a mono sample of 8000 add the same as a stereo frame holding 8000 on both
    // sides.
    for (int32_t i = 0; i < n; ++i) out[i] += 2 * s[i] * kSampleScale;
  });
}

int32_t VoiceMap::FirstPosition() const {
  return m_voices.empty() ? 0 : m_voices.begin()->second.GetPosition();
}

}  // namespace vandrel
