#include "dsp/DAC.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#include "zvac/FlushDenormals.h"
#include "zvac/ZvException.h"

namespace vandrel {

namespace {
// A played frame needs at most this many source frames when resampling.
constexpr int kMaxStep = 4;
}  // namespace

DAC::DAC() = default;

DAC::~DAC() { Release(); }

void DAC::Release() {
  m_rendering.store(false);
  StopAndRelease();
  ReportFailure();
}

void DAC::SetChannels(uint16_t channels) {
  StopAndRelease();
  m_channels = channels;
}

void DAC::SetSampleRate(int32_t rate) {
  StopAndRelease();
  m_sampleRate = rate;
}

void DAC::SetBufferSize(int32_t halfBufferFrames) {
  StopAndRelease();
  m_halfBufferFrames = halfBufferFrames;
}

void DAC::StopAndRelease() {
  if (m_running) {
    m_output->Stop();  // returns after the feeder's last pull
    m_running = false;
  }
  m_output.reset();
}

void DAC::Start() {
  ReportFailure();
  DACRenderCallback* callback = m_callback.load();
  bool prepared = false;
  if (!m_running) {
    StopAndRelease();
    platform::SoundOutputFormat format;
    format.sampleRate = m_sampleRate;
    format.channels = m_channels;
    format.framesPerPull = m_halfBufferFrames > 0 ? static_cast<unsigned>(m_halfBufferFrames) : 0;
    if (!format.IsValid()) throw zvac::CZvMessageException("DAC - CreateSoundBuffer");
    m_feedChannels = m_channels;
    m_feedHalfFrames = m_halfBufferFrames;
    m_scratch.assign(static_cast<size_t>(kMaxStep * m_feedHalfFrames + 4) * m_feedChannels, 0);
    m_phase = 0.0;
    m_carried = 0;
    m_resampled = false;
    ApplyRateFactor();
    // No feeder runs now: the producer sizes its buffers before the first pull.
    if (callback != nullptr) callback->PrepareRender(m_halfBufferFrames);
    prepared = true;
    m_output = platform::OpenSoundOutput(format, *this);
    if (!m_output) throw zvac::CZvMessageException("DAC - CreateSoundBuffer");
    if (!m_output->Start()) {
      m_output.reset();
      throw zvac::CZvMessageException("DAC - playing buffer");
    }
    m_running = true;
  }
  if (!m_rendering.load()) {
    WaitForFeederToLeave();  // a producer that threw may still be on its way out
    if (!prepared && callback != nullptr) callback->PrepareRender(m_halfBufferFrames);
    m_rendering.store(true);
  }
}

void DAC::Stop() {
  m_rendering.store(false);
  WaitForFeederToLeave();
  ReportFailure();
}

void DAC::WaitForFeederToLeave() const {
  if (m_feederThread.load() == std::this_thread::get_id()) return;  // Stop from inside the producer
  int spins = 0;
  while (m_busy.load()) {
    if (++spins < 64) {
      std::this_thread::yield();
    } else {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }
}

void DAC::FillBuffer(int16_t* out, int frames) {
  std::memset(out, 0, static_cast<size_t>(std::max(frames, 0)) * m_feedChannels * sizeof(int16_t));
  Fail("DAC::FillBuffer - not overloaded");
}

void DAC::Fail(const char* text) noexcept {
  m_rendering.store(false);
  const char* none = nullptr;
  m_failure.compare_exchange_strong(none, text);  // the first failure is the one told
}

bool DAC::ReportFailure() {
  // The feeder cannot speak; a refused real-time request is told from here.
  platform::TellRealtimeRefusal();
  const char* text = m_failure.exchange(nullptr);
  if (text == nullptr) return false;
  zvac::ZvSendReport(zvac::zvReportError, "DAC", text);
  return true;
}

void DAC::SetRenderCallback(DACRenderCallback* callback) {
  const bool wasRendering = m_rendering.load();
  if (wasRendering) Stop();
  m_callback.store(callback);
  if (wasRendering) {
    if (callback != nullptr) callback->PrepareRender(m_halfBufferFrames);
    m_rendering.store(true);
  }
}

void DAC::SetRateFactor(float factor) {
  m_rateFactor = factor;
  if (m_running) ApplyRateFactor();
}

void DAC::ApplyRateFactor() {
  double hertz = m_sampleRate;
  if (std::isfinite(m_rateFactor) && m_rateFactor > 0.0f) {
    hertz = std::clamp(static_cast<double>(m_rateFactor) * m_sampleRate, 100.0,
                       double{kMaxStep} * m_sampleRate);
    hertz = std::trunc(hertz);
  }
  m_step.store(hertz / m_sampleRate);
}

// Busy is raised before rendering is looked at and lowered after the
// producer returns; Stop lowers rendering and then waits for busy to fall.
// With both sequentially consistent, a feeder that still sees rendering on is
// always seen as busy by Stop.
int DAC::Produce(int16_t* out, int frames) noexcept {
  int count = 0;
  m_busy.store(true);
  if (m_rendering.load()) {
    if (DACRenderCallback* callback = m_callback.load()) {
      try {
        count = std::clamp(callback->Render(out, frames), 0, frames);
      } catch (...) {
        // reported: Fail keeps it for ReportFailure on the owner's thread
        Fail("DAC - render failed");
        count = 0;
      }
    } else {
      try {
        FillBuffer(out, frames);
        count = m_rendering.load() ? frames : 0;
      } catch (...) {
        // reported: Fail keeps it for ReportFailure on the owner's thread
        Fail("DAC::FillBuffer failed");
        count = 0;
      }
    }
  }
  m_busy.store(false);
  std::memset(out + static_cast<size_t>(count) * m_feedChannels, 0,
              static_cast<size_t>(frames - count) * m_feedChannels * sizeof(int16_t));
  return count;
}

void DAC::ProduceAll(int16_t* out, int64_t frames) noexcept {
  while (frames > 0) {
    const int piece = static_cast<int>(std::min<int64_t>(frames, m_feedHalfFrames));
    Produce(out, piece);
    out += static_cast<size_t>(piece) * m_feedChannels;
    frames -= piece;
  }
}

void DAC::PullFrames(int16_t* out, unsigned frames) noexcept {
  // Producers' effect tails decay into denormals, which cost the feeder far
  // more time than normal numbers.
  const zvac::FlushDenormals flush;
  m_feederThread.store(std::this_thread::get_id());
  const double step = m_step.load(std::memory_order_relaxed);
  if (step == 1.0) {
    m_resampled = false;
    ProduceAll(out, frames);
  } else {
    if (!m_resampled) {
      m_phase = 0.0;
      m_carried = 0;
      m_resampled = true;
    }
    // More frames than the scratch was sized for are played in pieces.
    while (frames > 0) {
      const unsigned piece = std::min<unsigned>(frames, static_cast<unsigned>(m_feedHalfFrames));
      Resample(out, piece, step);
      out += static_cast<size_t>(piece) * m_feedChannels;
      frames -= piece;
    }
  }
}

// Linear interpolation over the source frames. Played frame i lies at
// m_phase + i * step in the scratch, whose first `m_carried` frames are the
// last one or two source frames of the previous pull.
void DAC::Resample(int16_t* out, unsigned frames, double step) noexcept {
  const int ch = m_feedChannels;
  const double lastPos = m_phase + (frames - 1) * step;
  const double nextPos = m_phase + frames * step;
  const auto nextStart = static_cast<int64_t>(std::floor(nextPos));
  const int64_t total = std::max(static_cast<int64_t>(std::floor(lastPos)) + 2, nextStart + 1);
  ProduceAll(m_scratch.data() + m_carried * ch, total - m_carried);

  const int16_t* src = m_scratch.data();
  for (unsigned i = 0; i < frames; ++i) {
    const double pos = m_phase + i * step;
    const auto j = static_cast<int64_t>(std::floor(pos));
    const double t = pos - static_cast<double>(j);
    for (int c = 0; c < ch; ++c) {
      const double a = src[j * ch + c];
      const double b = src[(j + 1) * ch + c];
      out[static_cast<size_t>(i) * ch + c] = static_cast<int16_t>(std::lrint(a + (b - a) * t));
    }
  }
  m_carried = total - nextStart;
  std::memmove(m_scratch.data(), m_scratch.data() + nextStart * ch,
               static_cast<size_t>(m_carried * ch) * sizeof(int16_t));
  m_phase = nextPos - static_cast<double>(nextStart);
}

}  // namespace vandrel
