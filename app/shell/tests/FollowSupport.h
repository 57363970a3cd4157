// The shell with the product's modules, the engine started on the fake engine
// library, the main screen's transport elements at fixed indices, and keys,
// pointer and scene windows the tests set.
#pragma once

#include <set>
#include <string>

#include "StartUpSupport.h"
#include "shell/handlers/UniMatrixHandlers.h"
#include "shell/loop/EngineFollow.h"

namespace korvan::test::program {

// Element indices of the main screen and the option box.
enum : int32_t {
  kPlay = 101,
  kStop,
  kWind,
  kRewind,
  kTimeDisplay,
  kBarDisplay,
  kNameDisplay,
  kPitchScroll,
  kPitchText,
  kVolumePopup,
  kPathLabel,
};
// Virtual-key codes of the arrow keys.
constexpr int32_t kRightArrow = 39;
constexpr int32_t kLeftArrow = 37;

class HeldKeys : public IShellPlatform {
 public:
  std::set<int32_t> held;  // virtual-key codes; 1 the left mouse button
  int32_t cursorX = 0;
  int32_t cursorY = 0;
  int16_t AsyncKeyState(int32_t virtualKey) override {
    return held.count(virtualKey) != 0 ? int16_t(-32768) : int16_t(0);
  }
  void CursorPos(int32_t& x, int32_t& y) override {
    x = cursorX;
    y = cursorY;
  }
  bool OpenInBrowser(const std::string&) override { return false; }
  bool StartProgram(const std::string&, const std::vector<std::string>&,
                    const std::string&) override {
    return false;
  }
};

class FollowRig : public ShellRig {
 public:
  FollowRig() {
    SetUpProduct();
    StartEngine();
    UniMatrix::platformServices = &arrows;
    ArrangerModule& a = Arranger();
    a.PLAY_I = kPlay;
    a.STOP_I = kStop;
    a.WIND_I = kWind;
    a.REWIND_I = kRewind;
    a.DISPLAY_TIME_I = kTimeDisplay;
    a.DISPLAY_TAKT_I = kBarDisplay;
    a.DISPLAY_NAME_I = kNameDisplay;
    a.PITCH_SCROLL_I = kPitchScroll;
    a.PITCH_TEXT_I = kPitchText;
    a.SAMPLEVOLUME_SCROLL_I = kVolumePopup;
    UniMatrix::modules.options->LABEL_PATH_I = kPathLabel;
    UniMatrix::tempo = 140;
    UniMatrix::bpmBase = 140.0;
    UniMatrix::barWord = "Bar";
    organizer.actualScene = "MAIN";
    UniMatrix::currentBar = 1;  // as the first pass leaves it
    log.clear();
  }

  static ArrangerModule& Arranger() { return *UniMatrix::modules.arranger; }

  // The song plays: the arranger's mark and its PLAY button.
  void Play() {
    Arranger().isPlaying = true;
    skin.states[kPlay] = "active";
  }

  // The transport part of one main-loop pass, 10 ms after the last.
  void TransportPass() {
    platform.clock += 10;
    UniMatrix::HandleWindKeys(kWind, kRewind);
    if (UniMatrix::windKeyHeld) UniMatrix::WindStep();
    if (UniMatrix::stepForwardHeld) UniMatrix::StepBarForward();
    if (UniMatrix::rewindKeyHeld) UniMatrix::RewindStep();
    if (UniMatrix::stepBackHeld) UniMatrix::StepBarBack();
  }

  HeldKeys arrows;
};

}  // namespace korvan::test::program
