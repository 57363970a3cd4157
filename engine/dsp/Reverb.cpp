#include "dsp/Reverb.h"

#include <algorithm>
#include <bit>
#include <cstddef>

#include "dsp/RingIndex.h"

namespace {

constexpr int32_t kCombTuning[Reverb::kCombs] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int32_t kAllpassTuning[Reverb::kAllpasses] = {556, 441, 341, 225};
constexpr int32_t kStereoSpread = 23;
constexpr float kSilence = 1e-34f;

// Values whose exponent bits are all zero (zero and denormals) count as 0.
inline float Flush(float x) { return (std::bit_cast<uint32_t>(x) & 0x7f800000u) == 0 ? 0.0f : x; }

}  // namespace

float ReverbComb::Process(float input) {
  const float output = Flush(buffer[bufferIndex]);
  filterStore = Flush(output * damp2 + filterStore * damp1);
  buffer[bufferIndex] = input + filterStore * feedback;
  if (++bufferIndex >= bufferSize) bufferIndex = 0;
  return output;
}

float ReverbAllpass::Process(float input) {
  const float buffered = Flush(buffer[bufferIndex]);
  buffer[bufferIndex] = input + buffered * feedback;
  if (++bufferIndex >= bufferSize) bufferIndex = 0;
  return buffered - input;
}

Reverb::Reverb() : predelayL_(kPredelayLength, kSilence), predelayR_(kPredelayLength, kSilence) {
  size_t total = 0;
  for (int i = 0; i < kCombs; ++i) total += 2 * kCombTuning[i] + kStereoSpread;
  for (int i = 0; i < kAllpasses; ++i) total += 2 * kAllpassTuning[i] + kStereoSpread;
  buffers_.assign(total, 0.0f);

  float* next = buffers_.data();
  auto take = [&next](int32_t length) {
    float* line = next;
    next += length;
    return line;
  };
  for (int i = 0; i < kCombs; ++i) {
    combL_[i].bufferSize = kCombTuning[i];
    combL_[i].buffer = take(kCombTuning[i]);
    combR_[i].bufferSize = kCombTuning[i] + kStereoSpread;
    combR_[i].buffer = take(kCombTuning[i] + kStereoSpread);
  }
  for (int i = 0; i < kAllpasses; ++i) {
    allpassL_[i].bufferSize = kAllpassTuning[i];
    allpassL_[i].buffer = take(kAllpassTuning[i]);
    allpassR_[i].bufferSize = kAllpassTuning[i] + kStereoSpread;
    allpassR_[i].buffer = take(kAllpassTuning[i] + kStereoSpread);
  }

  SetWet(1.0f / 3.0f);
  SetRoomSize(0.5f);
  SetDry(0.0f);
  SetDamp(0.5f);
  SetWidth(1.0f);
  SetMode(0.0f);
  Mute();
}

void Reverb::Mute() {
  if (mode_ >= 0.5f) return;
  std::fill(buffers_.begin(), buffers_.end(), 0.0f);
  std::fill(predelayL_.begin(), predelayL_.end(), kSilence);
  std::fill(predelayR_.begin(), predelayR_.end(), kSilence);
}

void Reverb::SetRoomSize(float value) {
  roomSize_ = 0.28f * value + 0.7f;
  Update();
}

void Reverb::SetDamp(float value) {
  damp_ = 0.4f * value;
  Update();
}

void Reverb::SetWet(float value) {
  wet_ = 3.0f * value;
  Update();
}

void Reverb::SetDry(float value) { dry_ = 2.0f * value; }

void Reverb::SetWidth(float value) {
  width_ = value;
  Update();
}

void Reverb::SetMode(float value) {
  mode_ = value;
  Update();
}

void Reverb::Update() {
  wet1_ = wet_ * (width_ + 1.0f) * 0.5f;
  wet2_ = wet_ * (1.0f - width_) * 0.5f;
  if (mode_ >= 0.5f) {
    roomSizeInUse_ = 1.0f;
    dampInUse_ = 0.0f;
    gain_ = 0.0f;
  } else {
    roomSizeInUse_ = roomSize_;
    dampInUse_ = damp_;
    gain_ = 0.015f;
  }
  for (int i = 0; i < kCombs; ++i) {
    for (ReverbComb* comb : {&combL_[i], &combR_[i]}) {
      comb->feedback = roomSizeInUse_;
      comb->damp1 = dampInUse_;
      comb->damp2 = 1.0f - dampInUse_;
    }
  }
}

void Reverb::Process(const float* inL, const float* inR, float* outL, float* outR, int32_t count, int32_t skip) {
  for (int32_t n = 0; n < count; ++n) {
    const ptrdiff_t at = static_cast<ptrdiff_t>(n) * skip;
    const float inputL = inL[at];
    const float inputR = inR[at];
    predelayL_[writeL_] = inputL;
    writeL_ = (writeL_ + 1) & kPredelayMask;
    predelayR_[writeR_] = inputR;
    writeR_ = (writeR_ + 1) & kPredelayMask;
    const float delayedL = predelayL_[RingIndex(writeL_, predelay_, kPredelayMask)];
    const float delayedR = predelayR_[RingIndex(writeR_, predelay_, kPredelayMask)];
    const float input = (delayedL + delayedR) * gain_;

    float left = 0.0f;
    float right = 0.0f;
    for (int i = 0; i < kCombs; ++i) {
      left += combL_[i].Process(input);
      right += combR_[i].Process(input);
    }
    for (int i = 0; i < kAllpasses; ++i) {
      left = allpassL_[i].Process(left);
      right = allpassR_[i].Process(right);
    }
    outL[at] = left * wet1_ + right * wet2_ + inputL * dry_;
    outR[at] = right * wet1_ + left * wet2_ + inputR * dry_;
  }
}
