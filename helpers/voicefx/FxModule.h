// The state behind the flat routines: the loaded voice, the current effect,
// the sound output that loops the voice through the effect, and the save.
//
// Threads: the routines (ordered by the lock's exclusive side), the output's
// feeder (Render, which never waits for a lock) and the worker that builds
// the voice's rate reader for Zeus. A new effect, a new reader and a new rate
// go over to the feeder through single-value cells; what they replace comes
// back the same way and is freed on the routines' thread. While rendering is
// off the routines adopt what waits themselves.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "synth/dac/HelperDAC.h"
#include "voicefx/Effects.h"
#include "voicefx/RWLock.h"
#include "voicefx/SourcePlayer.h"
#include "voicefx/Thread.h"
#include "zvac/handoff/AtomicCell.h"

namespace tuvix {

class FxModule : public helpers::DACRenderCallback {
 public:
  static constexpr int32_t kHalfBufferFrames = 8192;
  static constexpr float kPlayGain = 16384.0f;  // half level
  static constexpr float kFullGain = 32768.0f;

  FxModule();
  ~FxModule();
  FxModule(const FxModule&) = delete;
  FxModule& operator=(const FxModule&) = delete;

  // 0-8 (others do nothing). Zeus leaves building the rate reader to the
  // worker; None keeps the rate as it is.
  void SelectFX(int32_t fx);
  void LoadWAV(const std::string& path);
  // Throws the writer's texts.
  void SaveWAV(const std::string& path);
  void StopSound();
  // Throws the output's texts.
  void StartSound();

  // The feeder's side.
  int Render(int16_t* out, int frames) override;
  int PrepareRender(int maxFrames) override;

  // For tests and the try-out tool, on the routines' thread with rendering off.
  helpers::DAC& Output() { return m_dac; }
  const SourcePlayer& Source() const { return m_source; }
  SourcePlayer& Source() { return m_source; }
  bool HasEffect() const { return !m_slot.Empty(); }
  // Joins the worker and adopts what waits (only while rendering is off).
  void Settle();

 private:
  class RateWorker : public Thread {
   public:
    explicit RateWorker(FxModule& owner) : m_owner(owner) {}
    ~RateWorker() override { Join(); }
    bool build = false;

   protected:
    void Run() override;

   private:
    FxModule& m_owner;
  };

  // Rendering off, worker joined, waiting items adopted, old ones freed,
  // source rewound, effect reset.
  void Stop();
  void AdoptPending();
  void FreeRetired();
  void FillFromSource(int16_t* out, int32_t n);
  void Process(int16_t* samples, int32_t n, float gain);

  RWLock m_lock;
  SourcePlayer m_source;
  EffectSlot m_slot;
  std::vector<float> m_work;
  uint32_t m_seed = 1;
  bool m_readerBuilt = false;  // the routines' view: a reader exists or is on its way
  zvac::AtomicCell<VoiceEffect*> m_pendingEffect{nullptr};
  zvac::AtomicCell<VoiceEffect*> m_retiredEffect{nullptr};
  zvac::AtomicCell<ResampledSource*> m_pendingReader{nullptr};
  zvac::AtomicCell<ResampledSource*> m_retiredReader{nullptr};
  std::atomic<double> m_pendingRate;  // NaN: none
  RateWorker m_worker{*this};
  helpers::DAC m_dac;  // last: it goes first, with its feeder
};

// Whether the routines' module exists now.
bool ModuleExists();

}  // namespace tuvix
