#include "voicefx/FxModule.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

#include "dsp/graph/WavRender.h"
#include "voicefx/Report.h"
#include "zvac/ZvException.h"

namespace tuvix {

namespace {

constexpr double kNoRate = std::numeric_limits<double>::quiet_NaN();
constexpr int32_t kSaveBlock = 2048;
constexpr int kTailSeconds = 10;

// Handed over in place of an effect: "remove the current one".
class NoEffect : public VoiceEffect {
 public:
  void Process(float*, int32_t) override {}
  void Reset() override {}
};
NoEffect g_removeEffect;

}  // namespace

FxModule::FxModule() : m_work(kHalfBufferFrames), m_pendingRate(kNoRate) {
  m_dac.SetBufferSize(kHalfBufferFrames);
  m_dac.SetRenderCallback(this);
}

FxModule::~FxModule() {
  m_dac.Shutdown();
  m_worker.Join();
  AdoptPending();
  FreeRetired();
  delete m_pendingReader.Exchange(nullptr);
}

void FxModule::RateWorker::Run() {
  // The samples stay as they are while the worker runs: every routine that
  // changes them joins it first.
  if (build) m_owner.m_pendingReader.Store(m_owner.m_source.BuildReader().release());
  m_owner.m_pendingRate.store(0.5);
}

void FxModule::AdoptPending() {
  // What a previous adoption replaced must have been taken back first: the
  // feeder frees nothing.
  if (m_retiredEffect.Load() == nullptr) {
    if (VoiceEffect* effect = m_pendingEffect.Exchange(nullptr)) {
      std::unique_ptr<VoiceEffect> fresh(effect == &g_removeEffect ? nullptr : effect);
      m_retiredEffect.Store(m_slot.Replace(std::move(fresh)).release());
    }
  }
  if (m_retiredReader.Load() == nullptr) {
    if (ResampledSource* reader = m_pendingReader.Exchange(nullptr))
      m_retiredReader.Store(
          m_source.InstallReader(std::unique_ptr<ResampledSource>(reader)).release());
  }
  const double rate = m_pendingRate.exchange(kNoRate);
  if (std::isnan(rate)) return;
  if (rate == 1.0 || m_source.HasReader()) {
    m_source.SetRate(rate);
  } else {
    // The reader is still on its way: keep the rate unless a newer one came.
    double none = kNoRate;
    m_pendingRate.compare_exchange_strong(none, rate);
  }
}

void FxModule::FreeRetired() {
  delete m_retiredEffect.Exchange(nullptr);
  delete m_retiredReader.Exchange(nullptr);
}

void FxModule::Settle() {
  m_worker.Join();
  if (m_dac.IsRendering()) return;
  AdoptPending();
  FreeRetired();
  AdoptPending();
  FreeRetired();
}

void FxModule::Stop() {
  m_dac.Stop();
  Settle();
  m_source.Rewind();
  m_slot.Reset();
}

void FxModule::SelectFX(int32_t fx) {
  if (fx < None || fx > Megaphone) return;
  ExclusiveLock hold(m_lock);
  FreeRetired();
  VoiceEffect* effect = &g_removeEffect;
  if (fx != None) effect = CreateEffect(fx, m_seed++).release();
  VoiceEffect* unused = m_pendingEffect.Exchange(effect);
  if (unused != &g_removeEffect) delete unused;
  if (fx == Zeus) {
    m_worker.Join();
    m_worker.build = !m_readerBuilt && m_source.FrameCount() > 0;
    m_readerBuilt = m_readerBuilt || m_worker.build;
    m_worker.Start();
  } else if (fx != None) {
    m_pendingRate.store(1.0);
  }
  if (!m_dac.IsRendering()) Settle();
}

void FxModule::LoadWAV(const std::string& path) {
  ExclusiveLock hold(m_lock);
  Stop();
  m_pendingEffect.Store(&g_removeEffect);
  m_pendingRate.store(kNoRate);
  Settle();
  m_source.Load(path);
  m_readerBuilt = false;
  const float factor = static_cast<float>(m_source.SampleRate()) / 44100.0f;
  if (factor != m_dac.GetRateFactor()) m_dac.SetFrequencyFactor(factor);
}

void FxModule::StopSound() {
  ExclusiveLock hold(m_lock);
  Stop();
}

void FxModule::StartSound() {
  ExclusiveLock hold(m_lock);
  FreeRetired();
  m_dac.Play();
}

int FxModule::PrepareRender(int maxFrames) {
  if (maxFrames > 0 && static_cast<size_t>(maxFrames) > m_work.size())
    m_work.resize(static_cast<size_t>(maxFrames));
  return 0;
}

int FxModule::Render(int16_t* out, int frames) {
  if (frames <= 0) return 0;
  AdoptPending();
  FillFromSource(out, frames);
  Process(out, frames, kPlayGain);
  return frames;
}

void FxModule::FillFromSource(int16_t* out, int32_t n) {
  int32_t filled = 0;
  if (m_source.FrameCount() > 0) {
    while (filled < n) {
      filled += m_source.Read(out + filled, n - filled);
      if (filled == n) break;
      // The voice ended: it loops without a gap.
      m_source.Rewind();
      const int32_t got = m_source.Read(out + filled, n - filled);
      if (got == 0) break;
      filled += got;
    }
  }
  // No source, or one that delivers nothing: silence, never stale samples.
  std::fill(out + filled, out + n, int16_t{0});
}

void FxModule::Process(int16_t* samples, int32_t n, float gain) {
  // The work buffer was sized before rendering began; a larger count is
  // processed in pieces rather than grown here.
  const int32_t room = static_cast<int32_t>(m_work.size());
  for (int32_t done = 0; done < n && room > 0; done += room) {
    const int32_t count = std::min(room, n - done);
    int16_t* s = samples + done;
    for (int32_t i = 0; i < count; ++i) m_work[static_cast<size_t>(i)] = s[i] * (1.0f / 32768.0f);
    m_slot.Process(m_work.data(), count);
    for (int32_t i = 0; i < count; ++i) {
      float x = m_work[static_cast<size_t>(i)] * gain;
      if (std::isnan(x)) x = 0.0f;
      s[i] = static_cast<int16_t>(std::clamp(x, -32768.0f, 32767.0f));
    }
  }
}

void FxModule::SaveWAV(const std::string& path) {
  ExclusiveLock hold(m_lock);
  Stop();
  vandrel::System::WAVWriter writer;
  writer.Open(path, m_source.SampleRate(), 1);
  const float gain = m_slot.Empty() ? kFullGain : kPlayGain;
  std::vector<int16_t> block(kSaveBlock);
  for (;;) {
    const int32_t got = m_source.Read(block.data(), kSaveBlock);
    if (got <= 0) break;
    Process(block.data(), got, gain);
    writer.WriteFrames(block.data(), static_cast<uint32_t>(got));
  }
  // The tail: whole seconds of the effect ringing out, up to the first silent one.
  block.assign(static_cast<size_t>(std::max(m_source.SampleRate(), 1)), 0);
  for (int second = 0; second < kTailSeconds; ++second) {
    std::fill(block.begin(), block.end(), int16_t{0});
    Process(block.data(), static_cast<int32_t>(block.size()), gain);
    if (std::all_of(block.begin(), block.end(), [](int16_t s) { return s == 0; })) break;
    writer.WriteFrames(block.data(), static_cast<uint32_t>(block.size()));
  }
  writer.Commit();
  m_source.Rewind();
  m_slot.Reset();
}

}  // namespace tuvix

// The flat routines: one module per process, made by the first routine that
// needs it. No exception leaves a routine.
namespace {

std::mutex g_moduleLock;
std::unique_ptr<tuvix::FxModule> g_module;

template <class F>
void WithModule(const char* routine, F&& work) {
  std::lock_guard<std::mutex> hold(g_moduleLock);
  try {
    if (!g_module) g_module = std::make_unique<tuvix::FxModule>();
    work(*g_module);
  } catch (const zvac::_CZvException& e) {
    tuvix::ReportError(std::string(routine) + ": " + e.GetErrorText());
  } catch (const std::exception& e) {
    tuvix::ReportError(std::string(routine) + ": " + e.what());
  }
}

// Destroys the module when the library goes.
struct ModuleOwner {
  ~ModuleOwner() {
    std::lock_guard<std::mutex> hold(g_moduleLock);
    g_module.reset();
  }
} g_moduleOwner;

}  // namespace

bool tuvix::ModuleExists() {
  std::lock_guard<std::mutex> hold(g_moduleLock);
  return g_module != nullptr;
}

extern "C" {

KORVAN_EXPORT void SelectFX(int32_t fx) {
  if (fx < tuvix::None || fx > tuvix::Megaphone) return;
  WithModule("SelectFX", [fx](tuvix::FxModule& m) { m.SelectFX(fx); });
}

KORVAN_EXPORT void LoadWAV(const char* fileName) {
  WithModule("LoadWAV", [fileName](tuvix::FxModule& m) { m.LoadWAV(fileName ? fileName : ""); });
}

KORVAN_EXPORT void SaveWAV(const char* fileName) {
  WithModule("SaveWAV", [fileName](tuvix::FxModule& m) { m.SaveWAV(fileName ? fileName : ""); });
}

KORVAN_EXPORT void StopSound() {
  WithModule("StopSound", [](tuvix::FxModule& m) { m.StopSound(); });
}

KORVAN_EXPORT void StartSound() {
  WithModule("StartSound", [](tuvix::FxModule& m) { m.StartSound(); });
}

KORVAN_EXPORT void ReleaseModule() {
  std::lock_guard<std::mutex> hold(g_moduleLock);
  g_module.reset();
}

}  // extern "C"
