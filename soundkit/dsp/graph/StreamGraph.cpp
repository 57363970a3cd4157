/*
 * Keeps a block's time in beats and in seconds consistent through its time factor, and passes a
 * one-shot restart mark through StreamInput. The base parameter receiver rejects every value type.
 * The rest is the frame buffer and the loops that fill, mix, scale and convert frames. Seconds
 * lead: SetTimeFactor and Advance change the seconds and derive the beats from them.
 */
#include "dsp/graph/StreamGraph.h"

#include <cmath>
#include <limits>
#include <new>

#include "zvac/ZvException.h"

namespace vandrel {

void StreamBlock::SetTime(double beats) {
  time = beats;
  // With a time factor of 0, the seconds become 0.
  scaledTime = BeatsToSeconds(beats);
}

void StreamBlock::SetScaledTime(double seconds) {
  scaledTime = seconds;
  time = seconds * timeFactor;
}

void StreamBlock::SetTimeFactor(double beatsPerSecond) {
  timeFactor = beatsPerSecond;
  SetScaledTime(scaledTime);
}

double StreamBlock::BeatsToSeconds(double beats) const {
  return timeFactor != 0.0 ? beats / timeFactor : 0.0;
}

void StreamBlock::Advance(int64_t frames) {
  // For example, 441 frames at 44100 Hz add 0.01 s, which is 0.02 beats at 2 beats per second.
  SetScaledTime(scaledTime + static_cast<double>(frames) / sampleRate);
}

int64_t StreamBlock::FramesUntil(double beats) const {
  // A time factor of 0 gives infinity, which is clamped, or NaN, which gives 0.
  const double frames = std::trunc((beats - time) * sampleRate / timeFactor);
  if (std::isnan(frames)) return 0;
  constexpr double kLo = std::numeric_limits<int32_t>::min();
  constexpr double kHi = std::numeric_limits<int32_t>::max();
  if (frames <= kLo) return static_cast<int64_t>(kLo);
  if (frames >= kHi) return static_cast<int64_t>(kHi);
  return static_cast<int64_t>(frames);
}

void StreamInput::Connect(StreamNode* upstream) {
  node = upstream;
  restartPending = true;
}

void StreamInput::Pull(StreamBlock& block) {
  if (node == nullptr) {
    block.end = block.begin;
    return;
  }
  if (restartPending) {
    // The mark applies only to this one call and is cleared when the call returns.
    block.restart = true;
    node->Process(block);
    block.restart = false;
    restartPending = false;
  } else {
    node->Process(block);
  }
}

void StreamParamReceiver::TextChanged(const char*) {
  throw zvac::CZvMessageException("type mismatch");
}
void StreamParamReceiver::AddressChanged(void*) {
  throw zvac::CZvMessageException("type mismatch");
}
void StreamParamReceiver::DoubleChanged(double) {
  throw zvac::CZvMessageException("type mismatch");
}
void StreamParamReceiver::IntegerChanged(int32_t) {
  throw zvac::CZvMessageException("type mismatch");
}

void StereoFrameBuffer::Resize(size_t frames) {
  if (m_capacity < frames) {
    // The old storage is freed and the fields zeroed before the new request, so a throwing new
    // leaves an empty buffer rather than a stale capacity.
    m_storage.reset();
    m_capacity = 0;
    m_count = 0;
    m_storage.reset(new StereoFrame[frames]);
    m_capacity = frames;
  }
  // A smaller request keeps the larger storage and only lowers the count.
  m_count = frames;
}

void FillFrames(StereoFrame* begin, StereoFrame* end, float value) {
  for (StereoFrame* f = begin; f < end; ++f) *f = {value, value};
}

void AddFrames(StereoFrame* into, const StereoFrame* from, size_t frames) {
  for (size_t i = 0; i < frames; ++i) {
    into[i].left += from[i].left;
    into[i].right += from[i].right;
  }
}

void ScaleFrames(StereoFrame* begin, StereoFrame* end, float gain) {
  for (StereoFrame* f = begin; f < end; ++f) {
    f->left *= gain;
    f->right *= gain;
  }
}

int16_t FloatToSample(float x) {
  if (x <= -1.0f) return -32768;
  if (x >= 1.0f) return 32767;
  // NaN fails both comparisons above, so it is caught here. In range, 0.5 gives 16384.
  if (std::isnan(x)) return 0;
  return static_cast<int16_t>(x * 32768.0f);
}

void FramesToSamples(const StereoFrame* frames, size_t count, int16_t* out) {
  for (size_t i = 0; i < count; ++i) {
    out[2 * i] = FloatToSample(frames[i].left);
    out[2 * i + 1] = FloatToSample(frames[i].right);
  }
}

}  // namespace vandrel
