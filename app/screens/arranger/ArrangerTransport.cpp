// The transport of the main screen, the level meters and the arranger view's
// horizontal scroll with the bar scrollers of the screens that show bars.
#include <charconv>
#include <cmath>
#include <string>

#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/forms/DeclaredRoutines.h"
#include "foundation/forms/Forms.h"
#include "screens/arranger/ArrangerSupport.h"
#include "screens/arranger/zv_Arranger.h"
#include "shell/loop/EngineFollow.h"
#include "shell/seams/Machine.h"
#include "shell/startup/StartUpState.h"

namespace korvan {

using namespace mainscreen;

namespace {

// The mix length in whole bars (halves to the even number); a length that is
// no number or lies outside 0..2^31 counts as an empty mix.
int32_t WholeBars(double length) {
  // NaN, infinities, negatives and anything above the largest int32 are caught here, before CLng
  // sees them; 6.5 gives 6, 7.5 gives 8 and -0.25 gives 0.
  if (!std::isfinite(length) || length < 0.0 || length > 2147483647.0) return 0;
  return CLng(length);
}

// The write goes through Step, so a failing trace is passed over; callers still build the text
// when debugging is off.
void Trace(const std::string& text) {
  if (UniMatrix::debugOn) Step([&] { UniMatrix::Trace(text); });
}

std::string Flag(bool value) { return value ? "True" : "False"; }

// A number in a debug line: its shortest form.
std::string NumberText(double value) {
  // With no format given, to_chars writes the shortest text that reads back to the same double,
  // and 32 characters hold any such text.
  char buffer[32];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

}  // namespace

// Returns false for any element outside the transport so that TakeCommand tries its next group;
// every transport element returns true, even when its steps fail.
bool zv_Arranger::TakeTransport(int32_t elementindex) {
  if (elementindex == START_I || elementindex == END_I) {
    ichScrolleHorizontal = true;
    if (elementindex == START_I) {
      UniMatrix::currentBar = 1;
      UniMatrix::firstVisibleBar = 0;
    } else {
      // A failed length query leaves bars at 0, which counts as an empty mix.
      int32_t bars = 0;
      Step([&] { bars = WholeBars(Bridge().R_GetMixLength()); });
      // With 40 bars and a margin of 8, the view starts at bar 32 and the cursor sits on bar 40;
      // with an empty mix the view starts at 0 and the cursor at 1.
      UniMatrix::firstVisibleBar =
          UniMatrix::cursorMargin >= bars ? 0 : bars - UniMatrix::cursorMargin;
      UniMatrix::currentBar = bars < 1 ? 1 : bars;
    }
    // currentBar counts from 1 while the seek counts from 0, so bar 1 seeks to 0.0.
    Step([] { Bridge().R_AudioSeekToBar(double(UniMatrix::currentBar) - 1.0, false); });
    // The empty scene sets every screen's bar scroller silently and then scrolls the arranger view
    // itself.
    ScrollTracksSilent("", UniMatrix::firstVisibleBar, false, false, true);
  } else if (elementindex == REWIND_I) {
    WindButton(UniMatrix::stepBackHeld, false);
  } else if (elementindex == WIND_I) {
    WindButton(UniMatrix::stepForwardHeld, true);
  } else if (elementindex == PLAY_I) {
    ShowHourglass();
    Universal("YR_UpdateWindow");
    // Active here means this click turned playback on; with looping on, the main loop is switched
    // on again before playing.
    if (IsActive(PLAY_I)) {
      if (isLooping) Step([] { Bridge().R_ToggleMainLoop(1, -1, -1); });
      TuPlay();
    } else {
      // Clicking PLAY never stops the mix.
      Step([&] { Skin().SetButtonStateSilent(PLAY_I, "active", true); });
    }
  } else if (elementindex == STOP_I) {
    ShowHourglass();
    Step([&] { Skin().SetButtonStateSilent(PLAY_I, "passive", true); });
    TuStop();
  } else if (elementindex == LOOP_I) {
    isLooping = IsActive(LOOP_I);
    Step([&] {
      if (isLooping) {
        Bridge().R_ToggleMainLoop(1, -1, -1);
      } else {
        Bridge().R_ToggleMainLoop(0, 0, 0);
      }
    });
  } else {
    return false;
  }
  return true;
}

// The first press of a wind button: the clock, the held flag, what resumes on
// release, and the first step; a repeated command while held does nothing.
void zv_Arranger::WindButton(bool& held, bool forward) {
  // held is the caller's own flag, one for each wind button, so back and forward are tracked
  // apart.
  if (held) return;
  Step([] { UniMatrix::nextStepTime = Need(Shell().platform, "platform").Clock(); });
  held = true;
  // This reads isPlaying before the check below clears it, so playPausedByStep records that
  // playback was running.
  if (isPlaying) UniMatrix::playPausedByStep = true;
  if (isLooping) resumeLoopAfterWind = true;
  // The engine goes on playing from each new position.
  if (IsActive(PLAY_I)) isPlaying = false;
  Step([forward] {
    if (forward) {
      UniMatrix::StepBarForward();
    } else {
      UniMatrix::StepBarBack();
    }
  });
}

void zv_Arranger::TuPlay() {
  // isPlaying is set before the engine calls, so it stays true even when the bridge is missing;
  // playStart is read before play begins.
  isPlaying = true;
  Step([&] { Bridge().R_GetPlayPos(playStart); });
  Step([] { Bridge().R_MainPlay(1); });
}

void zv_Arranger::TuStop() {
  isPlaying = false;
  Step([] { Bridge().R_MainPlay(0); });
  Step([] {
    // The preview stops only when the pool is in use, the scene is not ANIMATOR, and the player
    // exists and is playing.
    PreviewPlayer* preview = UniMatrix::pxdPreview;
    if (Organizer().poolInUse && !EqualsText(Organizer().actualScene, "ANIMATOR") &&
        preview != nullptr && preview->imPlaying) {
      preview->PlayerStop();
    }
  });
  StopGeneratorPlay();
  ShowPegel(true);
}

// The generator screen shown stops its own pattern playback; the noise
// generator's stops on any screen.
void zv_Arranger::StopGeneratorPlay() {
  AppModules& m = UniMatrix::modules;
  std::string scene;
  Step([&] { scene = Organizer().actualScene; });
  // The member pointer picks each generator's own engine play call; a missing generator skips the
  // whole step and leaves its flags unchanged.
  const auto stop = [](GeneratorModule* generator, int32_t (zv_Vandrel::*play)(int32_t)) {
    Step([&] {
      GeneratorModule& g = Need(generator, "generator");
      g.matrixPlay = false;
      g.matrixStop = true;
      // The engine call is its own step, so its failure still lets the play button go passive.
      Step([&] { (Bridge().*play)(0); });
      Skin().SetButtonStateSilent(g.PLAY_I, "passive", true);
    });
  };
  if (EqualsText(scene, "HYPERGENERATOR")) {
    stop(m.hyperGenerator, &zv_Vandrel::R_HyperPlay);
  } else if (EqualsText(scene, "BASSGENERATOR")) {
    stop(m.bassGenerator, &zv_Vandrel::R_BassPlay);
  } else if (EqualsText(scene, "DRUMMATRIX")) {
    stop(m.drumMatrix, &zv_Vandrel::R_GroovePlay);
  } else if (m.noiseGenerator != nullptr && m.noiseGenerator->matrixPlay) {
    NoiseGeneratorModule& noise = *m.noiseGenerator;
    noise.matrixPlay = false;
    noise.matrixStop = true;
    Step([] {
      using Fn = int32_t();
      // The routine is looked up once, at the first stop, and the result, null included, is kept
      // for every later call.
      static Fn* synthStop = DeclaredRoutine<Fn>("Wendrak", "fnStop");
      if (synthStop != nullptr) synthStop();
    });
    Step([&] { Skin().SetButtonStateSilent(noise.PLAY_I, "passive", true); });
  }
}

void zv_Arranger::ShowPegel(bool zero) {
  double left = 0.0, right = 0.0;
  Step([&] { Bridge().R_GetMasterVolume(left, right); });
  // The engine is still asked first; zero only discards its reading.
  if (zero) left = right = 0.0;
  Step([&] {
    // This return ends only this step; the master meters below are still set.
    if (!EqualsText(Organizer().actualScene, "FXBOX")) return;
    const int32_t meter = Need(UniMatrix::modules.sampleEditor, "FX studio").LEVEL_I;
    const double level = zero ? 0.0 : Bridge().R_GetEditorVolume();
    Skin().SetScrollerValueSilent(meter, level);
  });
  // Engine levels are scaled by ten for the meters, so 0.5 shows as 5.0.
  Step([&] { Skin().SetScrollerValueSilent(VOLUME_PEGEL01_I, left * 10.0); });
  Step([&] { Skin().SetScrollerValueSilent(VOLUME_PEGEL02_I, right * 10.0); });
}

void zv_Arranger::ScrollTracksSilent(const std::string& scene, double value, bool noGL, bool upDate,
                                     bool Paint) {
  Trace("ScrollTracks: (bar)" + NumberText(value) + " (noGL)" + Flag(noGL) + " (upDate)" +
        Flag(upDate));
  AppModules& m = UniMatrix::modules;
  // The main and mixer screens have no bar scroller of their own.
  const std::pair<const char*, std::function<int32_t()>> screens[] = {
      {"MAIN", [] { return 0; }},
      {"MIXER", [] { return 0; }},
      {"ANIMATOR", [&] { return Need(m.studio3D, "3D studio").SCROLL_HOR_I; }},
      {"BASSGENERATOR", [&] { return Need(m.bassGenerator, "bass generator").SCROLL_HOR_I; }},
      {"DRUMMATRIX", [&] { return Need(m.drumMatrix, "drum matrix").SCROLL_HOR_I; }},
      {"HYPERGENERATOR", [&] { return Need(m.hyperGenerator, "hyper generator").SCROLL_HOR_I; }},
  };
  // A screen whose name matches the scene scrolls the arranger instead of its own scroller. For
  // ANIMATOR, the arranger scrolls and every other screen's scroller is set. A scene outside the
  // list, such as FXBOX, sets every scroller but leaves the arranger view where it is.
  for (const auto& [name, scroller] : screens) {
    if (EqualsText(scene, name)) {
      ScrollArranger(value, noGL);
    } else {
      Step([&] {
        // Entries that return 0 have no scroller and are skipped; a missing module skips only its
        // own entry.
        const int32_t element = scroller();
        if (element != 0) Skin().SetScrollerValueSilent(element, value);
      });
    }
  }
  if (scene.empty()) ScrollArranger(value, noGL);
}

void zv_Arranger::ScrollArranger(double value, bool noGL) {
  // noGL skips the engine entirely: no seek, no arranger update and no trace.
  if (noGL) return;
  Step([&] { Bridge().R_SeekToBar(value); });
  Step([] { Bridge().R_SendProxyCommand("UpdateArranger", 0); });
  int32_t bar = 0, track = 0;
  // The positions are read only for the trace; bar and track stay 0 when the query fails.
  Step([&] { Bridge().R_GetNewPositions(bar, track); });
  Trace("R_GetNewPositions: (bar) " + std::to_string(bar) + " (track) " + std::to_string(track));
}

}  // namespace korvan
