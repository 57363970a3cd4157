// The sample editor routines: the effects studio plays, retunes and saves its
// edit sample through them. Each acts on the one engine that start-up made
// available (built by the first routine that needs it); without it (before
// DoVandrelInit, after DoVandrelCleanUp) each answers its failure value and
// changes nothing.
#include <memory>
#include <string>

#include "arrangement/RoutineGuard.h"
#include "facade/Exports.h"
#include "facade/FacadeState.h"
#include "facade/SampleEditorHost.h"

namespace vandrel {

namespace {

// Left to the process, not destroyed, when it ends without clean-up: the
// sound output may still be running then.
struct EngineSlot {
  // Owns the engine once it is built. It is empty before the first build and after
  // DestroySampleEditor resets it.
  std::unique_ptr<SampleEditorEngine> engine;
  bool available = false;   // between start-up and clean-up, until a build fails
  double startTempo = 0.0;  // the engine's original rate
  // release() gives up ownership without deleting, so a built engine is never destroyed when the
  // slot itself is destroyed. Only the reset in DestroySampleEditor runs the engine's destructor.
  ~EngineSlot() { (void)engine.release(); }
};

// A function-local static, made on the first call. Every routine, whichever runs first, reaches
// the same slot.
EngineSlot& Slot() {
  static EngineSlot slot;
  return slot;
}

// Runs `work` on the engine inside the facade's guard: `failure` without an
// engine or when the work throws.
template <class R, class Work>
R OnEngine(R failure, Work&& work) noexcept {
  // SampleEditor may build the engine here, so the first routine after CreateSampleEditor is the
  // one that builds it. A null answer, from no start-up or a failed build, returns failure without
  // running work.
  SampleEditorEngine* engine = SampleEditor();
  if (engine == nullptr) return failure;
  return Guarded<R>(failure, [&] { return work(*engine); });
}

// A routine that only stores or forwards a value: 0.
template <class Work>
int32_t Store(Work&& work) noexcept {
  // -1 is the failure value of every Store routine. Success is always 0, whatever the engine call
  // did.
  return OnEngine<int32_t>(-1, [&](SampleEditorEngine& e) {
    work(e);
    return 0;
  });
}

// The effects routines reach their settings through this node. The playback, vocoder, harmonizer
// and time/tune routines call the engine directly.
EffectChainNode& Effects(SampleEditorEngine& e) { return e.Effects(); }

}  // namespace

int32_t CreateSampleEditor() {
  EngineSlot& slot = Slot();
  // Either flag means an earlier call already took effect, so startTempo keeps the tempo of that
  // first call.
  if (slot.available || slot.engine) return 0;
  slot.available = true;
  // This tempo becomes the engine's original rate when it is built later, even if the master tempo
  // changes before then.
  slot.startTempo = MasterTempo().Load();
  return 0;
}

int32_t DestroySampleEditor() {
  // Cleared before the reset, so even if the reset throws, SampleEditor will not build a new
  // engine afterwards.
  Slot().available = false;
  return Guarded<int32_t>(-1, [] {
    // With no engine built this does nothing and the routine answers 0.
    Slot().engine.reset();
    return 0;
  });
}

SampleEditorEngine* SampleEditor() {
  EngineSlot& slot = Slot();
  // Builds only when nothing is built and the slot is available. After a failed build, available
  // is false, so no build is tried until CreateSampleEditor sets it again.
  if (!slot.engine && slot.available) {
    // One try: an engine that cannot be built fails every routine from then on.
    slot.available = Guarded<bool>(false, [&] {
      // The engine receives the live master tempo and, as its original rate, the tempo stored by
      // CreateSampleEditor.
      slot.engine = std::make_unique<SampleEditorEngine>(MasterTempo(), slot.startTempo);
      return true;
    });
  }
  // Null when the slot is not available or the build threw, because make_unique then assigns
  // nothing.
  return slot.engine.get();
}

// SetMasterBeatRate uses this, so a tempo change never causes a build. An engine built later reads
// the tempo at that point.
SampleEditorEngine* BuiltSampleEditor() { return Slot().engine.get(); }

}  // namespace vandrel

using namespace vandrel;

// ---- playback and the edit sample ----

int32_t AlocateEditSample(int32_t frames, int16_t** buffer) {
  // Checked before the engine is looked up, so a null out-pointer answers -1 without building the
  // engine.
  if (buffer == nullptr) return -1;
  return OnEngine<int32_t>(-1, [&](SampleEditorEngine& e) {
    *buffer = nullptr;
    // The engine's own answer is returned, unlike the Store routines, which answer 0.
    return e.AlocateEditSample(frames, buffer);
  });
}

int32_t EditorDataChanged() {
  return Store([](SampleEditorEngine& e) { e.EditorDataChanged(); });
}

int32_t EditSamplePosIs(int32_t position) {
  return Store([&](SampleEditorEngine& e) { e.EditSamplePosIs(position); });
}

int32_t EditPlay(int32_t flag) {
  return Store([&](SampleEditorEngine& e) {
    // 0 calls EditStop, the same call the EditStop routine makes. Any other value plays, e.g. flag
    // 2 plays.
    if (flag == 0) {
      e.EditStop();
    } else {
      e.EditPlay();
    }
  });
}

int32_t EditStop() {
  return Store([](SampleEditorEngine& e) { e.EditStop(); });
}

int32_t EditLoop(int32_t flag) {
  // Any nonzero flag turns looping on, e.g. 5 becomes true.
  return Store([&](SampleEditorEngine& e) { e.EditLoop(flag != 0); });
}

int32_t GetNoStreamedSamples() {
  // The count comes from the engine. -1 also stands for no engine or a throw.
  return OnEngine<int32_t>(-1, [](SampleEditorEngine& e) { return e.GetNoStreamedSamples(); });
}

int32_t SetEditorSampleRate(int32_t rate) {
  return Store([&](SampleEditorEngine& e) { e.SetEditorSampleRate(rate); });
}

int32_t EditSetVoulme(double volume) {
  return Store([&](SampleEditorEngine& e) { e.EditSetVoulme(volume); });
}

int32_t GetEditorVolume(double* left, double* right) {
  // Both outputs are checked before the engine is touched. On success the engine writes through
  // the two references.
  if (left == nullptr || right == nullptr) return -1;
  return Store([&](SampleEditorEngine& e) { e.GetEditorVolume(*left, *right); });
}

int32_t EditSaveSample(const char* path) {
  return Store([&](SampleEditorEngine& e) { e.EditSaveSample(FromFlat(path)); });
}

int32_t EditMetronomUse(int32_t flag) {
  return Store([&](SampleEditorEngine& e) { e.EditMetronomUse(flag != 0); });
}

int32_t SetTuneAFile(const char* path) {
  return Store([&](SampleEditorEngine& e) { e.SetTuneAFile(FromFlat(path)); });
}

int32_t EditUseTuneA(int32_t flag) {
  return Store([&](SampleEditorEngine& e) { e.EditUseTuneA(flag != 0); });
}

// ---- effects ----

int32_t EQUse(int32_t flag) {
  // The flag is passed to the effect chain as the int itself. The playback routines turn their
  // flags into a bool instead.
  return Store([&](SampleEditorEngine& e) { Effects(e).EQUse(flag); });
}

int32_t EQSetFader(int32_t fader, double value) {
  return Store([&](SampleEditorEngine& e) { Effects(e).EQSetFader(fader, value); });
}

int32_t EQReset() {
  return Store([](SampleEditorEngine& e) { Effects(e).EQReset(); });
}

int32_t PowerSweepUse(int32_t flag) {
  return Store([&](SampleEditorEngine& e) { Effects(e).PowerSweepUse(flag); });
}

int32_t PowerSweepSetCutOff(double value) {
  return Store([&](SampleEditorEngine& e) { Effects(e).PowerSweepSetCutOff(value); });
}

int32_t PowerSweepSetResonance(double value) {
  return Store([&](SampleEditorEngine& e) { Effects(e).PowerSweepSetResonance(value); });
}

int32_t PowerSweepSetDirection(double value) {
  return Store([&](SampleEditorEngine& e) { Effects(e).PowerSweepSetDirection(value); });
}

int32_t PowerSweepSetTime(double value) {
  return Store([&](SampleEditorEngine& e) { Effects(e).PowerSweepSetTime(value); });
}

// The int argument is not used. -1.0 is returned without an engine or on a throw.
double GetSweepSliderValue(double x, int32_t) {
  return OnEngine<double>(-1.0, [&](SampleEditorEngine& e) { return e.GetSweepSliderValue(x); });
}

int32_t OverdriveUse(int32_t flag) {
  return Store([&](SampleEditorEngine& e) { Effects(e).OverdriveUse(flag); });
}

int32_t OverdriveSetDrive(double value) {
  return Store([&](SampleEditorEngine& e) { Effects(e).OverdriveSetDrive(value); });
}

int32_t ChorusUse(int32_t flag) {
  return Store([&](SampleEditorEngine& e) { Effects(e).ChorusUse(flag); });
}

int32_t ChorusSetSpeed(double value) {
  return Store([&](SampleEditorEngine& e) { Effects(e).ChorusSetSpeed(value); });
}

int32_t ChorusSetDrive(double value) {
  return Store([&](SampleEditorEngine& e) { Effects(e).ChorusSetDrive(value); });
}

int32_t EchoUse(int32_t flag) {
  return Store([&](SampleEditorEngine& e) { Effects(e).EchoUse(flag); });
}

int32_t EchoSetType(int32_t type) {
  // Unlike the other effect setters, this passes EchoSetType's result back to the caller.
  return OnEngine<int32_t>(-1, [&](SampleEditorEngine& e) { return Effects(e).EchoSetType(type); });
}

int32_t EchoSetTime(double value) {
  return Store([&](SampleEditorEngine& e) { Effects(e).EchoSetTime(value); });
}

int32_t EchoSetFeedback(double value) {
  return Store([&](SampleEditorEngine& e) { Effects(e).EchoSetFeedback(value); });
}

int32_t EchoSetVolume(double value) {
  return Store([&](SampleEditorEngine& e) { Effects(e).EchoSetVolume(value); });
}

int32_t ReverbUse(int32_t flag) {
  return Store([&](SampleEditorEngine& e) { Effects(e).ReverbUse(flag); });
}

int32_t ReverbSetTime(double value) {
  return Store([&](SampleEditorEngine& e) { Effects(e).ReverbSetTime(value); });
}

int32_t ReverbSetType(int32_t type) {
  // As with EchoSetType, the chain's result is returned, not 0.
  return OnEngine<int32_t>(-1,
                           [&](SampleEditorEngine& e) { return Effects(e).ReverbSetType(type); });
}

int32_t ReverbSetPredelay(double value) {
  return Store([&](SampleEditorEngine& e) { Effects(e).ReverbSetPredelay(value); });
}

int32_t ReverbSetVolume(double value) {
  return Store([&](SampleEditorEngine& e) { Effects(e).ReverbSetVolume(value); });
}

// ---- voices, vocoder, time and tune ----

int32_t VocoderUse(int32_t flag) {
  return Store([&](SampleEditorEngine& e) { e.VocoderUse(flag != 0); });
}

int32_t VocoderSetSound(const char* path) {
  return Store([&](SampleEditorEngine& e) { e.VocoderSetSound(FromFlat(path)); });
}

int32_t VocoderSetContour(double value) {
  return Store([&](SampleEditorEngine& e) { e.VocoderSetContour(value); });
}

int32_t VocoderSetTone(double value) {
  return Store([&](SampleEditorEngine& e) { e.VocoderSetTone(value); });
}

int32_t AddHarmonizerVoice(int32_t interval) {
  // The interval names the voice. RemoveHarmonizerVoice takes the same kind of value to remove it.
  return Store([&](SampleEditorEngine& e) { e.AddHarmonizerVoice(interval); });
}

int32_t RemoveHarmonizerVoice(int32_t interval) {
  return Store([&](SampleEditorEngine& e) { e.RemoveHarmonizerVoice(interval); });
}

int32_t UseHarmonizer(int32_t flag) {
  return Store([&](SampleEditorEngine& e) { e.UseHarmonizer(flag != 0); });
}

int32_t TimeTuneUse(int32_t flag) {
  return Store([&](SampleEditorEngine& e) { e.TimeTuneUse(flag != 0); });
}

int32_t TimeTuneSetTune(double semitones) {
  return Store([&](SampleEditorEngine& e) { e.TimeTuneSetTune(semitones); });
}

int32_t TimeTuneSetNewRate(int32_t tempo) {
  return Store([&](SampleEditorEngine& e) { e.TimeTuneSetNewRate(tempo); });
}

int32_t TimeTuneGetCurrentRate() {
  // The current rate is read from the engine. -1 without an engine.
  return OnEngine<int32_t>(-1, [](SampleEditorEngine& e) { return e.TimeTuneGetCurrentRate(); });
}

int32_t TimeTuneSetOriginalRate(int32_t tempo) {
  return Store([&](SampleEditorEngine& e) { e.TimeTuneSetOriginalRate(tempo); });
}

int32_t TimeTuneGetOriginalRate() {
  // The original rate starts as the master tempo stored by CreateSampleEditor, unless
  // TimeTuneSetOriginalRate has changed it.
  return OnEngine<int32_t>(-1, [](SampleEditorEngine& e) { return e.TimeTuneGetOriginalRate(); });
}
