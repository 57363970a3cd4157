// The jobs that animate screens while work runs outside the program's code:
// the FX studio's playback moves its wave editor, a CD grab shows level,
// time and progress, recordings flash their light or stop at their length,
// and lit effect LEDs flicker.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "bridge/VandrelLibrary.h"
#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/forms/DeclaredRoutines.h"
#include "foundation/forms/Forms.h"
#include "foundation/toolbox/YR_ToolBox.h"
#include "shell/loop/EngineFollow.h"
#include "shell/loop/FollowParts.h"
#include "shell/loop/ScreenJobs.h"
#include "shell/seams/ZvToolLibrary.h"
#include "shell/startup/StartUpState.h"
#include "zvac/ZvClock.h"

namespace korvan {

namespace {

// Gives the jobs the program's real sources: the engine library's streamed-sample count, the tool
// library's record time and input peak, and two synthesizer routines looked up by name.
class ProgramSources final : public IJobSources {
 public:
  int32_t NoStreamedSamples() override {
    return shellstep::Need(Shell().engineLibrary, "engine library").GetNoStreamedSamples();
  }
  void UpdateRecordTime(float correction) override {
    ZvToolLibrary::Process().AUpdateRecordTime(correction);
  }
  int32_t InputPeak() override { return ZvToolLibrary::Process().AGetInputPeek(); }
  int32_t SynthStepPos() override { return Synth("fnGetStepPos"); }
  int32_t SynthRecordLength() override { return Synth("fnGetRecordLength"); }

 private:
  // Looks the routine up in "Wendrak" on every call; when it is not found, a CZvMessageException
  // with "no " plus the routine's name is thrown instead of a value being returned.
  static int32_t Synth(const char* routine) {
    using Fn = int32_t();
    Fn* fn = DeclaredRoutine<Fn>("Wendrak", routine);
    if (fn == nullptr) throw zvac::CZvMessageException((std::string("no ") + routine).c_str());
    return fn();
  }
};

}  // namespace

// One function-local instance, built on the first call; Sources() falls back to it whenever
// jobSources is null.
IJobSources& ProgramJobSources() {
  static ProgramSources sources;
  return sources;
}

namespace UniMatrix {

using follow::Arranger;
using follow::Machine;
using follow::Skin;
using shellstep::Need;
using shellstep::Step;

// When set, every job reads its data from this object instead of the program's sources;
// ResetScreenJobs sets it back to null.
IJobSources* jobSources = nullptr;
// The clock time after which UpdateSampleEditorPlay may redraw the power sweep again.
uint32_t nextSweepTime = 0;
// The due time of the tick that UpdateRecordingFlash and AnimateEffectLeds share; a tick taken by
// one of them is spent for the other in the same pass.
uint32_t nextTickTime = 0;

namespace {

constexpr uint32_t kSweepPeriod = 100;
constexpr uint32_t kTickPeriod = 125;

IJobSources& Sources() { return jobSources != nullptr ? *jobSources : ProgramJobSources(); }

// Saturates instead of wrapping, e.g. 3000000000 becomes 2147483647.
int32_t Clamp32(int64_t value) {
  return int32_t(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                     std::numeric_limits<int32_t>::max()));
}

// The shared 125 ms tick: false while it has not come yet.
bool TakeTick() {
  // Compared with loopTime, the clock read once per pass; the next due time counts from the clock
  // now rather than from the old due time, so a late pass yields one tick, not a burst of them.
  if (zvac::ClockDiff(nextTickTime, loopTime) >= 0) return false;
  nextTickTime = Machine().Clock() + kTickPeriod;
  return true;
}

void EditorCommand(const char* command) {
  Step("wave editor", [&] { Need(fxWaveEditor, "wave editor").UserFunction(command); });
}

// An LED of a lit effect group at a random lit phase (2 to 13).
void Flicker(int32_t led) {
  Step("effect LED", [&] { Skin().Animation_SetPhase(led, ToolBox().Zufall(12)); });
}

// Matches with EqualsText against each name in turn; an empty list never matches.
bool IsOneOf(const std::string& key, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    if (EqualsText(key, name)) return true;
  }
  return false;
}

}  // namespace

// Feeds the wave editor the samples streamed since the last call, e.g. 4410 before and 8820 now
// passes 4410 to StreamToNowhere; -1 only sets STOP passive and leaves the counter as it was.
void UpdateSampleEditorPlay() {
  Step("level meters", [] { Arranger().ShowPegel(false); });
  int32_t streamed = 0;
  Step("streamed samples", [&] { streamed = Sources().NoStreamedSamples(); });
  SampleEditorModule& editor = Need(modules.sampleEditor, "FX studio");
  if (streamed == -1) {
    Step("STOP button", [&] { Skin().SetButtonState(editor.STOP_I, "passive", true); });
    return;
  }
  // The engine started the sample again: the editor starts from the beginning.
  if (streamed < lastStreamedCount) {
    lastStreamedCount = 0;
    EditorCommand("Stop");
    EditorCommand("Play");
  }
  const uint32_t now = Machine().Clock();
  // The sweep is redrawn only once the clock is strictly past its due time, at most every 100 ms.
  if (zvac::ClockDiff(now, nextSweepTime) > 0) {
    Step("power sweep", [&] { editor.SetPowerSweepDisplay(); });
    nextSweepTime = now + kSweepPeriod;
  }
  const int32_t advance = Clamp32(int64_t(streamed) - lastStreamedCount);
  Step("wave editor",
       [&] { Need(fxWaveEditor, "wave editor").UserFunctionL("StreamToNowhere", advance); });
  lastStreamedCount = streamed;
}

void UpdateCDGrab() {
  RecordingStudioModule& studio = Need(modules.recordingStudio, "recording studio");
  Step("record time", [] { Sources().UpdateRecordTime(1.0F); });
  int32_t peak = 0;
  Step("input peak", [&] { peak = Sources().InputPeak(); });
  // A 16-bit peak scaled to per mille, e.g. 16384 gives 500.
  const int32_t level = CLng(peak * 1000.0 / 32767.0);
  Trace("AMixerInput: " + std::to_string(level));
  Step("level meter",
       [&] { Skin().SetScrollerPromilleSilent(studio.VOLUME_PEGEL01_I, level, false); });
  Step("CD position",
       [&] { studio.playPosCD = Need(modules.cdPlayer, "CD player").GetCDPosition(); });
  // The position within the title, e.g. CD position 65000 and title offset 60000 give 5000.
  const int64_t inTitle = int64_t(studio.playPosCD) - studio.offsetTitel;
  // Past the title's end, even by 1 ms: the grab ends through the studio's command.
  if (double(inTitle) > studio.playLength) {
    Step("GRABBING_STOP", [&] { Skin().PushButton(studio.GRABBING_STOP_I); });
  }
  studio.playPosTitel = Clamp32(inTitle);
  Step("title time", [&] {
    Skin().SetText(studio.PLAYTIME_I, ToolBox().TimeToString(studio.playPosTitel, 0, true), "", "");
    Skin().RefreshElement(studio.PLAYTIME_I);
  });
  // A title of no length keeps the progress where it was.
  if (studio.playLength != 0.0) {
    // E.g. 5000 of a 200000 title gives 25 per mille; a non-finite result keeps the old value.
    const double pos = studio.playPosTitel / studio.playLength * 1000.0;
    if (std::isfinite(pos)) studio.pos = pos;
  }
  // A value above 1000 leaves the bar where it was.
  if (studio.pos <= 1000.0) {
    Step("progress bar", [&] { Skin().SetScrollerValueSilent(studio.PROGRESSBAR_I, studio.pos); });
  }
}

void UpdateRecordingFlash() {
  RecordingStudioModule& studio = Need(modules.recordingStudio, "recording studio");
  // The studio's timer runs on every call; only the flashing waits for the tick.
  Step("studio timer", [&] { studio.OnTimer(); });
  if (!TakeTick()) return;
  // Wraps to 0 at the largest int32 instead of overflowing.
  studio.flashCount =
      studio.flashCount == std::numeric_limits<int32_t>::max() ? 0 : studio.flashCount + 1;
  // No phases: the light keeps its phase.
  if (studio.flashAll == 0) return;
  Step("recording light", [&] {
    // Cycles through phases 1 to flashAll, e.g. flashCount 7 with flashAll 3 gives 7 % 3 + 1 = 2.
    const int64_t phase = int64_t(studio.flashCount) % studio.flashAll + 1;
    Skin().Animation_SetPhase(studio.FLASH_I, Clamp32(phase));
  });
}

void UpdateNoiseRecording() {
  NoiseGeneratorModule& noise = Need(modules.noiseGenerator, "noise generator");
  Step("recorded length", [&] { noise.recPos = Sources().SynthRecordLength(); });
  // Four phases per bar of the chosen length; no length keeps the phase.
  if (noise.absLength != 0) {
    // E.g. barListIndex 1, recPos 3000 of absLength 12000 and minVal 2 give 2 × 0.25 × 4 + 2 = 4.
    const double phase =
        std::pow(2.0, noise.barListIndex) * (double(noise.recPos) / noise.absLength) * 4.0 +
        noise.minVal;
    if (std::isfinite(phase)) {
      Step("progress", [&] { Skin().Animation_SetPhase(noise.PROGRESS_I, CLng(phase)); });
    }
  }
  // The recording flag is cleared before STOP is pushed, so the loop's next pass no longer runs
  // this job.
  if (noise.recPos >= noise.recLength) {
    noise.rec = false;
    Step("STOP", [&] { Skin().PushButton(noise.STOP_I); });
  }
}

void AnimateEffectLeds() {
  if (!TakeTick()) return;
  // Without an organizer the scene is empty and no LED flickers.
  const std::string scene = organizer != nullptr ? organizer->actualScene : std::string();
  if (EqualsText(scene, "MIXER")) {
    MixerModule& mixer = Need(modules.mixer, "mixer");
    // Each key in the set flickers both LEDs of its group, so keys of the same group flicker those
    // LEDs again within one tick.
    for (const std::string& key : ledCollMX) {
      if (IsOneOf(key, {"mxEffects1", "mxEffects2", "mxEffects3"})) {
        Flicker(mixer.BO_LED_ACTIVE01_I);
        Flicker(mixer.EFF_LED_ACTIVE01_I);
      } else if (IsOneOf(key, {"mxBooster1", "mxBooster2", "mxBooster3"})) {
        Flicker(mixer.BO_LED_ACTIVE02_I);
        Flicker(mixer.EFF_LED_ACTIVE02_I);
      }
    }
  } else if (EqualsText(scene, "FXBOX")) {
    SampleEditorModule& editor = Need(modules.sampleEditor, "FX studio");
    for (const std::string& key : ledCollFX) {
      if (EqualsText(key, "fxEQ")) {
        Flicker(editor.LED_ACTIVE01_I);
      } else if (IsOneOf(key, {"fxEcho1", "fxEcho2", "fxPower1", "fxPower2", "fxPower3"})) {
        Flicker(editor.LED_ACTIVE02_I);
      } else if (IsOneOf(key, {"fxVoc1", "fxVoc2"})) {
        Flicker(editor.LED_ACTIVE04_I);
      } else if (EqualsText(key, "fxTime")) {
        Flicker(editor.LED_ACTIVE05_I);
      }
    }
  }
}

// Clears the source override, both due times and the matrix state grid, so the next sweep and tick
// come due at once.
void ResetScreenJobs() {
  jobSources = nullptr;
  nextSweepTime = nextTickTime = 0;
  matrixStateGrid.clear();
}

}  // namespace UniMatrix
}  // namespace korvan
