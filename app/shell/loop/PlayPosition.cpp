// The play position with the time and bar displays, the engine's position
// number, and the transport that moves the current bar while WIND or REWIND
// is held with the mouse or an arrow key is held.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "bridge/zv_Vandrel.h"
#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/forms/Forms.h"
#include "foundation/toolbox/YR_ToolBox.h"
#include "shell/handlers/UniMatrixHandlers.h"
#include "shell/loop/EngineFollow.h"
#include "shell/loop/FollowParts.h"
#include "shell/seams/Machine.h"
#include "shell/seams/ShellPlatform.h"
#include "shell/seams/ShellSkin.h"
#include "shell/startup/Shell.h"
#include "shell/startup/ShellState.h"
#include "shell/startup/StartUpState.h"
#include "shell/startup/Steps.h"

namespace korvan::UniMatrix {

using follow::Arranger;
using follow::Bridge;
using follow::Machine;
using follow::Skin;
using shellstep::Need;
using shellstep::Step;

uint32_t nextStepTime = 0;
int32_t windStepCount = 0;

namespace {

// One bar at the base tempo lasts 75600 samples at 44100 Hz.
constexpr double kBarSamples = 75600.0;
constexpr double kSampleRate = 44100.0;
// The last first bar the arranger view shows, less one page.
constexpr int32_t kLastFirstBar = 998;
constexpr int32_t kLeftButton = 1;

// The first step of a wind run with the keys pushed STOP: the song really
// stopped, so the key's release does not mark it as playing again.
bool windStoppedPlay = false;

bool SceneIs(const char* scene) {
  return organizer != nullptr && EqualsText(organizer->actualScene, scene);
}

bool Playing() { return modules.arranger != nullptr && modules.arranger->isPlaying; }

// A generator screen plays its own pattern (groove, hyper, bass, synthesizer).
bool GeneratorPlays() {
  const AppModules& m = modules;
  for (const GeneratorModule* g : {static_cast<const GeneratorModule*>(m.hyperGenerator),
                                   static_cast<const GeneratorModule*>(m.bassGenerator),
                                   static_cast<const GeneratorModule*>(m.noiseGenerator),
                                   static_cast<const GeneratorModule*>(m.drumMatrix)}) {
    if (g != nullptr && g->matrixPlay) return true;
  }
  return false;
}

bool Active(int32_t element) { return EqualsText(Skin().GetButtonState(element), "active"); }

// The due time lies ahead of now (wrap-safe).
bool NotYetDue(uint32_t now) { return ClockDiff(now, nextStepTime) < 0; }

void ShowTimeText(const std::string& text) {
  Step("time display", [&] {
    const int32_t display = Arranger().DISPLAY_TIME_I;
    Skin().SetText(display, text, "", "");
    Skin().RefreshElement(display);
  });
}

// The engine to the current bar (which refreshes the displays), the view
// after it.
void SeekToCurrentBar() {
  Step("seek", [] { Bridge().R_AudioSeekToBar(double(currentBar) - 1.0, true); });
  firstVisibleBar = std::max(0, currentBar - cursorMargin);
  Step("bar changed", [] { OnBarChanged(); });
}

// The first step of a wind run stops the song when it plays.
void StopWhenPlaying() {
  Step("stop", [] {
    ArrangerModule& arranger = Arranger();
    if (!Active(arranger.PLAY_I)) return;
    windStoppedPlay = true;
    Skin().PushButton(arranger.STOP_I);
  });
}

// One arrow key and its transport button.
void WindKey(const char* key, int32_t element, bool& held) {
  if (IsKeyPressed(key)) {
    if (Active(element)) return;
    Skin().SetButtonStateSilent(element, "active", false);
    if (held) return;
    nextStepTime = Machine().Clock();
    held = true;
    if (Active(Arranger().PLAY_I) && !playPausedByStep) {
      Arranger().isPlaying = false;
      playPausedByStep = true;
    }
  } else if (!IsKeyPressed(key)) {
    const bool buttonDown = platformServices->AsyncKeyState(kLeftButton) < 0;
    if (!Active(element) || buttonDown) return;
    Skin().SetButtonStateSilent(element, "passive", false);
    held = false;
    windStepCount = 0;
    if (playPausedByStep) {
      if (!windStoppedPlay) Arranger().isPlaying = true;
      playPausedByStep = false;
    }
    windStoppedPlay = false;
  }
}

}  // namespace

int32_t PlayTimeMilliseconds(double bar, int32_t tempo, double bpmBase) {
  if (tempo == 0 || bpmBase == 0.0) return 0;
  const double ratio = double(tempo) / bpmBase;
  const double milliseconds = kBarSamples / kSampleRate * 1000.0 / ratio * (bar - 1.0);
  return std::isfinite(milliseconds) ? CLng(milliseconds) : 0;
}

std::string PositionSuffix(double number) {
  const int32_t sixteenth = CLng((number - std::floor(number)) * 16.0) + 1;
  switch (sixteenth) {
    case 1:
      return "   1/4";
    case 3:
      return "   2/8";
    case 5:
      return "   2/4";
    case 7:
      return "   4/8";
    case 9:
      return "   3/4";
    case 11:
      return "   6/8";
    case 13:
      return "   4/4";
    case 15:
      return "   8/8";
    default:
      return "   " + std::to_string(sixteenth) + "/16";
  }
}

void UpdatePlayPosition() {
  // The loop's only pacing; a pass that began with a rest was paced by it.
  const bool playing = Playing();
  if (!restingPass) Step("pace", [&] { Machine().Sleep(playing ? 20 : 10); });
  // The master meters follow whatever plays: the song or a generator's pattern.
  if (playing || GeneratorPlays()) Step("levels", [] { Arranger().ShowPegel(false); });
  double position = 0.0;
  Step("play position", [&] { Bridge().R_GetPlayPos(position); });
  Step("time", [&] { ShowPlayTime(position / 4.0 + 1.0); });
  const int32_t bar = IntDiv(CLng(position), 4) + 1;
  if (bar == currentBar) return;
  if (debugOn) Trace("R_GetPlayPos: " + std::to_string(bar - 1));
  currentBar = bar;
  displayTexts[1].taktText = barWord + " " + std::to_string(bar);
  Step("bar display", [] {
    const int32_t display = Arranger().DISPLAY_TAKT_I;
    Skin().SetText(display, displayTexts[1].taktText, "", "");
    Skin().RefreshElement(display);
  });
  // The mixer keeps its view.
  if (SceneIs("MIXER") && currentBar > cursorMargin) return;
  firstVisibleBar = currentBar < cursorMargin
                        ? 0
                        : std::min(currentBar - cursorMargin, kLastFirstBar - scrollPage);
}

int32_t ShowPlayTime(double bar) {
  DisplayText& record = displayTexts[1];
  std::string text;
  if (bar < 0.0) {
    Step("time text", [&] { text = ToolBox().TimeToString2(0); });
    record.timeText = text;
    ShowTimeText(text);
    return 0;
  }
  const int32_t milliseconds = PlayTimeMilliseconds(bar, tempo, bpmBase);
  Step("time text", [&] { text = ToolBox().TimeToString2(milliseconds < 1 ? 0 : milliseconds); });
  if (EqualsText(text, record.timeText)) return 1;
  if (SceneIs("RECORDINGSTUDIO")) {
    record.timeText = text;
  } else if (shownNumberFlag == 0) {
    record.timeText = text;
    ShowTimeText(text);
  }
  // The end of the mix stops the song (checked when the time text changes).
  Step("mix end", [] {
    double position = 0.0;
    Bridge().R_GetPlayPos(position);
    const double length = Bridge().R_GetMixLength();
    if (position >= 4.0 * length && Playing()) Skin().PushButton(Arranger().STOP_I);
  });
  return 1;
}

void HandleWindKeys(int32_t windElement, int32_t rewindElement) {
  if (Need(organizer, "scene organizer").noPlay || dialogOpen) return;
  Step("wind key", [&] { WindKey("->", windElement, windKeyHeld); });
  Step("rewind key", [&] { WindKey("<-", rewindElement, rewindKeyHeld); });
}

void StepBarForward() {
  const uint32_t now = Machine().Clock();
  if (currentBar >= mixLength) return;
  if (barStepCount == 0) {
    ++currentBar;
    nextStepTime += 900;
    barStepCount = 1;
  } else if (barStepCount < 5 && currentBar <= 1000) {
    if (NotYetDue(now)) return;
    ++currentBar;
    nextStepTime += 700;
    ++barStepCount;
  } else if (mixLength - 5.0 >= currentBar && barStepCount >= 5) {
    if (NotYetDue(now)) return;
    currentBar += 5;
    nextStepTime += 700;
    barStepCount += 5;
  } else if (mixLength - 5.0 < currentBar) {
    currentBar = CLng(mixLength);
  }
  SeekToCurrentBar();
}

void StepBarBack() {
  const uint32_t now = Machine().Clock();
  if (currentBar <= 1) return;
  if (barStepCount == 0) {
    --currentBar;
    nextStepTime += 900;
    barStepCount = 1;
  } else if (barStepCount < 5) {
    if (NotYetDue(now)) return;
    --currentBar;
    nextStepTime += 700;
    ++barStepCount;
  } else if (currentBar >= 6) {
    if (NotYetDue(now)) return;
    currentBar -= 5;
    nextStepTime += 700;
    ++barStepCount;
  } else {
    currentBar = 1;
    stepBackHeld = false;
  }
  SeekToCurrentBar();
}

void WindStep() {
  const uint32_t now = Machine().Clock();
  if (currentBar >= mixLength) return;
  if (windStepCount <= 0) {
    StopWhenPlaying();
    ++currentBar;
    nextStepTime += 900;
    windStepCount = 1;
  } else {
    if (NotYetDue(now)) return;
    ++currentBar;
    nextStepTime += 125;
    ++windStepCount;
  }
  SeekToCurrentBar();
}

void RewindStep() {
  const uint32_t now = Machine().Clock();
  if (currentBar <= 1) return;
  if (windStepCount <= 0) {
    StopWhenPlaying();
    --currentBar;
    nextStepTime += 900;
    windStepCount = 1;
  } else {
    if (NotYetDue(now)) return;
    --currentBar;
    nextStepTime += 125;
    ++windStepCount;
  }
  SeekToCurrentBar();
}

void ScrollTracksLeft() {
  firstVisibleBar = int32_t(std::max<int64_t>(0, int64_t(firstVisibleBar) - scrollPage));
  Step("scroll", [] { Arranger().ScrollTracksSilent("", firstVisibleBar, false, false, false); });
}

void ScrollTracksRight() {
  firstVisibleBar = int32_t(std::min<int64_t>(int64_t(firstVisibleBar) + scrollPage,
                                              int64_t(kLastFirstBar) - scrollPage));
  Step("scroll", [] { Arranger().ScrollTracksSilent("", firstVisibleBar, false, false, false); });
}

void OnBarChanged() {}

void ShowEngineNumber() {
  double number = 0.0;
  Step("number", [&] { number = Bridge().R_NumberToBeShown(); });
  const std::string text =
      barWord + " " + std::to_string(CLng(std::floor(number))) + PositionSuffix(number);
  displayTexts[1].timeText = text;
  ShowTimeText(text);
}

void ResetEngineFollow() {
  nextStepTime = 0;
  windStepCount = 0;
  windStoppedPlay = false;
  ledCollMX.clear();
  ledCollFX.clear();
}

}  // namespace korvan::UniMatrix
