#include "dsp/DAC.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

namespace {
// A played frame needs at most this many source frames when resampling.
constexpr int kMaxStep = 4;
}  // namespace

DAC::DAC() = default;

DAC::~DAC() { Release(); }

void DAC::Release() {
  rendering_.store(false);
  StopAndRelease();
}

void DAC::SetChannels(uint16_t channels) {
  StopAndRelease();
  channels_ = channels;
}

void DAC::SetSampleRate(int32_t rate) {
  StopAndRelease();
  sampleRate_ = rate;
}

void DAC::SetBufferSize(int32_t halfBufferFrames) {
  StopAndRelease();
  halfBufferFrames_ = halfBufferFrames;
}

void DAC::StopAndRelease() {
  if (running_) {
    output_->Stop();  // returns after the feeder's last pull
    running_ = false;
  }
  output_.reset();
}

void DAC::Start() {
  DACRenderCallback* callback = callback_.load();
  bool prepared = false;
  if (!running_) {
    StopAndRelease();
    platform::SoundOutputFormat format;
    format.sampleRate = sampleRate_;
    format.channels = channels_;
    format.framesPerPull = halfBufferFrames_ > 0 ? static_cast<unsigned>(halfBufferFrames_) : 0;
    if (!format.IsValid()) throw "DAC - CreateSoundBuffer";
    feedChannels_ = channels_;
    feedHalfFrames_ = halfBufferFrames_;
    scratch_.assign(static_cast<size_t>(kMaxStep * feedHalfFrames_ + 4) * feedChannels_, 0);
    phase_ = 0.0;
    carried_ = 0;
    resampled_ = false;
    ApplyRateFactor();
    // No feeder runs now: the producer sizes its buffers before the first pull.
    if (callback != nullptr) callback->PrepareRender(halfBufferFrames_);
    prepared = true;
    output_ = platform::OpenSoundOutput(format, *this);
    if (!output_) throw "DAC - CreateSoundBuffer";
    if (!output_->Start()) {
      output_.reset();
      throw "DAC - playing buffer";
    }
    running_ = true;
  }
  if (!rendering_.load()) {
    WaitForFeederToLeave();  // a producer that threw may still be on its way out
    if (!prepared && callback != nullptr) callback->PrepareRender(halfBufferFrames_);
    rendering_.store(true);
  }
}

void DAC::Stop() {
  rendering_.store(false);
  WaitForFeederToLeave();
}

void DAC::WaitForFeederToLeave() const {
  if (feederThread_.load() == std::this_thread::get_id()) return;  // Stop from inside the producer
  int spins = 0;
  while (busy_.load()) {
    if (++spins < 64) {
      std::this_thread::yield();
    } else {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }
}

void DAC::FillBuffer(int16_t*, int) { throw "DAC::FillBuffer - not overloaded"; }

void DAC::SetRenderCallback(DACRenderCallback* callback) {
  const bool wasRendering = rendering_.load();
  if (wasRendering) Stop();
  callback_.store(callback);
  if (wasRendering) {
    if (callback != nullptr) callback->PrepareRender(halfBufferFrames_);
    rendering_.store(true);
  }
}

void DAC::SetRateFactor(float factor) {
  rateFactor_ = factor;
  if (running_) ApplyRateFactor();
}

void DAC::ApplyRateFactor() {
  double hertz = sampleRate_;
  if (std::isfinite(rateFactor_) && rateFactor_ > 0.0f) {
    hertz = std::clamp(static_cast<double>(rateFactor_) * sampleRate_, 100.0, double{kMaxStep} * sampleRate_);
    hertz = std::trunc(hertz);
  }
  step_.store(hertz / sampleRate_);
}

// Busy is raised before rendering is looked at and lowered after the
// producer returns; Stop lowers rendering and then waits for busy to fall.
// With both sequentially consistent, a feeder that still sees rendering on is
// always seen as busy by Stop.
int DAC::Produce(int16_t* out, int frames) noexcept {
  int count = 0;
  busy_.store(true);
  if (rendering_.load()) {
    if (DACRenderCallback* callback = callback_.load()) {
      try {
        count = std::clamp(callback->Render(out, frames), 0, frames);
      } catch (...) {
        rendering_.store(false);
        count = 0;
      }
    } else {
      try {
        FillBuffer(out, frames);
        count = frames;
      } catch (...) {
        count = 0;
      }
    }
  }
  busy_.store(false);
  std::memset(out + static_cast<size_t>(count) * feedChannels_, 0,
              static_cast<size_t>(frames - count) * feedChannels_ * sizeof(int16_t));
  return count;
}

void DAC::ProduceAll(int16_t* out, int64_t frames) noexcept {
  while (frames > 0) {
    const int piece = static_cast<int>(std::min<int64_t>(frames, feedHalfFrames_));
    Produce(out, piece);
    out += static_cast<size_t>(piece) * feedChannels_;
    frames -= piece;
  }
}

void DAC::PullFrames(int16_t* out, unsigned frames) noexcept {
  feederThread_.store(std::this_thread::get_id());
  const double step = step_.load(std::memory_order_relaxed);
  if (step == 1.0) {
    resampled_ = false;
    ProduceAll(out, frames);
  } else {
    if (!resampled_) {
      phase_ = 0.0;
      carried_ = 0;
      resampled_ = true;
    }
    // More frames than the scratch was sized for are played in pieces.
    while (frames > 0) {
      const unsigned piece = std::min<unsigned>(frames, static_cast<unsigned>(feedHalfFrames_));
      Resample(out, piece, step);
      out += static_cast<size_t>(piece) * feedChannels_;
      frames -= piece;
    }
  }
}

// Linear interpolation over the source frames. Played frame i lies at
// phase_ + i * step in the scratch, whose first `carried_` frames are the
// last one or two source frames of the previous pull.
void DAC::Resample(int16_t* out, unsigned frames, double step) noexcept {
  const int ch = feedChannels_;
  const double lastPos = phase_ + (frames - 1) * step;
  const double nextPos = phase_ + frames * step;
  const auto nextStart = static_cast<int64_t>(std::floor(nextPos));
  const int64_t total = std::max(static_cast<int64_t>(std::floor(lastPos)) + 2, nextStart + 1);
  ProduceAll(scratch_.data() + carried_ * ch, total - carried_);

  const int16_t* src = scratch_.data();
  for (unsigned i = 0; i < frames; ++i) {
    const double pos = phase_ + i * step;
    const auto j = static_cast<int64_t>(std::floor(pos));
    const double t = pos - static_cast<double>(j);
    for (int c = 0; c < ch; ++c) {
      const double a = src[j * ch + c];
      const double b = src[(j + 1) * ch + c];
      out[static_cast<size_t>(i) * ch + c] = static_cast<int16_t>(std::lrint(a + (b - a) * t));
    }
  }
  carried_ = total - nextStart;
  std::memmove(scratch_.data(), scratch_.data() + nextStart * ch, static_cast<size_t>(carried_ * ch) * sizeof(int16_t));
  phase_ = nextPos - static_cast<double>(nextStart);
}
