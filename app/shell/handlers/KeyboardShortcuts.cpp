// The keyboard shortcuts: what a key does on which screen with which
// modifier, the message box's keys, and the key state the polling jobs ask.
#include <optional>

#include "bridge/zv_Vandrel.h"
#include "foundation/elementbridge/SkinEngine.h"
#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/forms/Forms.h"
#include "foundation/toolbox/YR_ToolBox.h"
#include "shell/handlers/HandlerSupport.h"
#include "shell/handlers/UniMatrixHandlers.h"
#include "shell/seams/ShellPlatform.h"
#include "shell/startup/ShellState.h"

namespace korvan::UniMatrix {

namespace {

namespace key {
// Key codes as HandleKeyDown and HandleKeyUp receive them; letter keys arrive as their capital
// ASCII codes.
constexpr int16_t Enter = 13, Esc = 27, Space = 32, PageUp = 33, PageDown = 34, End = 35, Home = 36,
                  Up = 38, Down = 40, Delete = 46, F1 = 112, F4 = 115, F12 = 123;
// Code 1 asked of AsyncKeyState reads the left mouse button.
constexpr int16_t LeftButton = 1;
}  // namespace key

// Esc stays without effect this long after Esc closed an Esc message.
constexpr int32_t kEscLockMs = 2000;
// The sample group of the user's own sounds.
constexpr int32_t kMySoundsGroup = 12;

// The groove pad a key plays: E D C R F V pads 1 to 6, the digits 1 to 9 of
// either block pads 7 to 15, 0 pad 16; 0 for any other key.
int32_t PadOfKey(int16_t keyCode) {
  // A letter compares with its capital code. For example, 'R' (82) is at index 3, so it gives pad
  // 4.
  constexpr char kLetters[] = "EDCRFV";
  for (int32_t i = 0; i < 6; ++i) {
    if (keyCode == kLetters[i]) return i + 1;
  }
  // The block starting at 48 is the top-row digits and the block starting at 96 is the keypad
  // digits. For example, '3' (51) gives 51 - 48 + 6 = 9, and keypad 0 (96) gives 16.
  for (int16_t block : {int16_t{48}, int16_t{96}}) {
    if (keyCode == block) return 16;
    if (keyCode > block && keyCode <= block + 9) return keyCode - block + 6;
  }
  return 0;
}

// The organizer's noPlay flag turns off the transport keys (Space, Page Up/Down, Home, End);
// without an organizer they are off too.
bool TransportKeysOn() { return organizer != nullptr && !organizer->noPlay; }
bool PoolShown() { return organizer != nullptr && organizer->poolInUse; }

// Esc was locked by an Esc message less than the lock time ago; compared
// wrap-safe on the 32-bit clock.
bool EscLocked(uint32_t now) {
  // A lock value of 0 means no Esc message has set a lock.
  if (escLockUntil == 0) return false;
  // Only a remaining time in the range 1 to 2000 ms counts as locked. For example, with the lock
  // at 5000 and now 4000 the remaining time is 1000, so Esc is ignored; at 5000 or later the
  // remaining time is 0 or less, so Esc is accepted.
  const int32_t remaining = zvac::ClockDiff(escLockUntil, now);
  return remaining > 0 && remaining <= kEscLockMs;
}

// ---- the message box

bool EnterPressesFirstButton(int32_t code) {
  // These are the message kinds whose first button Enter presses; any other kind closes the box
  // without an answer.
  return (code >= 1 && code <= 9) || code == 11 || code == 13 || code == 15 || code == 16 ||
         (code >= 19 && code <= 24);
}

bool EscPressesSecondButton(int32_t code) {
  // Codes 9, 15, 20 and 21 are in both sets, so for these Enter presses the first button and Esc
  // presses the second.
  return code == 9 || code == 10 || code == 15 || code == 17 || code == 20 || code == 21;
}

// Enter (or Space) on the message box.
void AnswerByEnter() {
  MessageModule& message = *modules.message;
  // An Esc message ignores Enter and Space; only Esc closes it.
  if (message.escMessage) return;
  if (EnterPressesFirstButton(message.answerTo)) {
    Push(message.BUTTON1_I);
  } else {
    CloseMessageBox(false);
  }
}

// ---- plain keys

void EscKey() {
  // The same clock reading is used both to check the lock and to set a new one.
  const uint32_t now = zvac::TimeGetTime();
  if (EscLocked(now)) return;
  // In full screen the 3D view may have lost the keyboard to the program's
  // background window: Esc ends full screen as the view's own Esc does.
  if (animatorFullScreen) {
    // Esc is handled in this priority: full screen, then the impressum, then the message box, and
    // only after that the end-program question.
    Step([] {
      if (bridge != nullptr) bridge->FullScreenReceiver().KeyEvent();
    });
    return;
  }
  if (impressumShown) {
    Step([] {
      // While the impressum is shown, Esc only hands the impressum scene to the organizer's
      // switch.
      if (organizer != nullptr) organizer->SzenenUmschalten(impressumScene);
    });
    return;
  }
  if (MessageShown()) {
    MessageModule& message = *modules.message;
    if (message.escMessage) {
      message.escMessage = false;
      // The lock keeps a repeated or second Esc for the next two seconds from reaching the
      // end-program question after the Esc message is gone.
      escLockUntil = now + kEscLockMs;
      // true keeps the message box's edit state as it is.
      CloseMessageBox(true);
      Step([] { ToolBox().ZeigeZeiger(); });
    } else if (EscPressesSecondButton(message.answerTo)) {
      Push(message.BUTTON2_I);
    } else {
      CloseMessageBox(false);
    }
    return;
  }
  AskEndProgram();
}

// Space without the message box: plays or stops the song, and on the FX
// studio the edited sample too.
void SpaceKey() {
  if (ArrangerModule* arranger = modules.arranger) {
    // The playing state is read once, so the button state and the play/stop call agree. A playing
    // song gets the passive PLAY button and is stopped; a stopped song gets the active button and
    // is played.
    const bool playing = arranger->isPlaying;
    if (TransportKeysOn()) {
      Step([&] {
        if (skinEngine)
          skinEngine->SetButtonStateSilent(arranger->PLAY_I, playing ? "passive" : "active", true);
      });
    }
    if (TransportKeysOn()) Step([&] { playing ? arranger->TuStop() : arranger->TuPlay(); });
  }
  SampleEditorModule* editor = modules.sampleEditor;
  // The FX studio part runs even without an arranger module.
  if (editor == nullptr || !ScreenIs(fxBoxScene)) return;
  if (editor->playEditor) {
    // While the editor plays, Space presses its STOP button; otherwise it sets the PLAY button
    // active.
    Push(editor->STOP_I);
  } else {
    Step([&] {
      if (skinEngine) skinEngine->SetButtonState(editor->PLAY_I, "active", true);
    });
  }
}

// The FX studio's wave editor: the command to its control, then the zoom
// again from the zoom scroller.
void WaveEditorCommand(const char* command) {
  Step([&] {
    if (fxWaveEditor != nullptr) fxWaveEditor->UserFunction(command);
  });
  Step([] {
    // The zoom is reapplied from the zoom scroller after each wave editor command.
    if (modules.sampleEditor) modules.sampleEditor->UpDateEditorFromZoomScroller(-1);
  });
}

void ContextKey(IAppModule* module, const char* contextKey) {
  Step([&] {
    if (module != nullptr) module->OrganizeContextMenu(contextKey);
  });
}

void DeleteKey() {
  SamplePoolModule* pool = modules.samplePool;
  // With the user's own group (12) shown in the sample pool, Delete deletes a sample; this takes
  // priority over the screen checks below.
  if (pool != nullptr && pool->actualGroupNum == kMySoundsGroup && PoolShown()) {
    ContextKey(pool, "M_DELETE_SAMPLE");
    return;
  }
  if (ScreenIs(mainScene) || ScreenIs(mixerScene) || ScreenIs(animatorScene) ||
      ScreenIs(drumMatrixScene) || ScreenIs(hyperGeneratorScene) || ScreenIs(bassGeneratorScene)) {
    // Not while the left button is held: a drag is going on.
    bool leftHeld = false;
    // A negative key state means the button is held at that moment.
    Step([&] { leftHeld = platformServices->AsyncKeyState(key::LeftButton) < 0; });
    if (!leftHeld) {
      Step([] {
        if (bridge) bridge->R_DeleteClips();
      });
    }
  } else if (ScreenIs(recordingStudioScene)) {
    ContextKey(modules.recordingStudio, "K_DELETE_REC");
  } else if (ScreenIs(fxBoxScene)) {
    // On the FX studio, Delete cuts the selection in the wave editor.
    WaveEditorCommand("Cut");
  }
}

void PlainKey(int16_t keyCode) {
  switch (keyCode) {
    case key::Enter:
      // Enter does nothing unless the message box is shown.
      if (MessageShown()) AnswerByEnter();
      return;
    case key::Esc:
      EscKey();
      return;
    case key::Space:
      // With the message box shown, Space answers like Enter and does not touch the song.
      MessageShown() ? AnswerByEnter() : SpaceKey();
      return;
    case key::PageUp:
    case key::PageDown:
      if (TransportKeysOn() && routines != nullptr) {
        Step([&] {
          // Page Up scrolls the tracks left and Page Down scrolls them right.
          keyCode == key::PageUp ? routines->ScrollTracksLeft() : routines->ScrollTracksRight();
        });
      }
      return;
    case key::End:
    case key::Home:
      if (TransportKeysOn() && modules.arranger) {
        Push(keyCode == key::End ? modules.arranger->END_I : modules.arranger->START_I);
      }
      return;
    case key::Up:
    case key::Down:
      if (PoolShown() && modules.samplePool) {
        Step([&] {
          keyCode == key::Up ? modules.samplePool->LineUpPool()
                             : modules.samplePool->LineDownPool();
        });
      }
      return;
    case key::Delete:
      DeleteKey();
      return;
    case key::F1:
      if (modules.options) Push(modules.options->STARTHELP_I);
      return;
    default:
      break;
  }
  // Keys the switch did not handle may still play a groove pad; HandleKeyUp releases the same pad.
  if (const int32_t pad = PadOfKey(keyCode)) {
    Step([&] {
      if (modules.drumPads) modules.drumPads->MakeDrumActive(pad);
    });
    // Pads 7 and 8 come from the digit keys 1 and 2 of either block.
    if (debugOn && (pad == 7 || pad == 8)) {
      Step([&] { ToolBox().MakeMSG(pad == 7 ? "1" : "2", true, true, true); });
    }
  }
}

// ---- Shift: one scene button per key

struct ShiftRow {
  int16_t key;
  // This is a pointer to the arranger member holding the scene button's element index.
  int32_t ArrangerModule::*button;  // null: the option box's shortcut button
};
// Each key appears once, as its capital code. K is the only row that presses a button of the
// options module and not of the arranger.
constexpr ShiftRow kShiftRows[] = {
    {'A', &ArrangerModule::MAIN_I},
    {'B', &ArrangerModule::BASSGENERATOR_I},
    {'D', &ArrangerModule::ANIMATOR_I},
    {'F', &ArrangerModule::FXSTUDIO_I},
    {'G', &ArrangerModule::GROOVEGENERATOR_I},
    {'H', &ArrangerModule::HYPERGENERATOR_I},
    {'K', nullptr},
    {'L', &ArrangerModule::SAMPLEPOOL_I},
    {'M', &ArrangerModule::MIXER_I},
    {'O', &ArrangerModule::HELP_I},
    {'P', &ArrangerModule::NOISEGENERATOR_I},
    {'R', &ArrangerModule::RECORDINGSTUDIO_I},
    {'V', &ArrangerModule::VOICEGENERATOR_I},
};

void ShiftKey(int16_t keyCode) {
  for (const ShiftRow& row : kShiftRows) {
    if (row.key != keyCode) continue;
    // A matching row without an arranger or options module does nothing, and the search still
    // stops there.
    if (row.button == nullptr) {
      if (modules.options) Push(modules.options->STARTSHORTCUT_I);
    } else if (modules.arranger) {
      Push(modules.arranger->*row.button);
    }
    return;
  }
}

// ---- Ctrl: a table per screen

enum class Screen {
  // None matches no row, so Ctrl keys do nothing on other screens.
  None,
  MainOrMixer,
  FxBox,
  RecordingStudio,
  Noise,
  Voice,
  Hyper,
  Bass,
  Groove,
  Animator
};

// The first screen of the table that is the current one.
Screen CtrlScreen() {
  // Main and mixer share one table, and so do the drum matrix and the drum pads.
  if (ScreenIs(mainScene) || ScreenIs(mixerScene)) return Screen::MainOrMixer;
  if (ScreenIs(fxBoxScene)) return Screen::FxBox;
  if (ScreenIs(recordingStudioScene)) return Screen::RecordingStudio;
  if (ScreenIs(noiseGeneratorScene)) return Screen::Noise;
  if (ScreenIs(voiceGeneratorScene)) return Screen::Voice;
  if (ScreenIs(hyperGeneratorScene)) return Screen::Hyper;
  if (ScreenIs(bassGeneratorScene)) return Screen::Bass;
  if (ScreenIs(drumMatrixScene) || ScreenIs(drumPadsScene)) return Screen::Groove;
  if (ScreenIs(animatorScene)) return Screen::Animator;
  return Screen::None;
}

template <class F>
void Engine(F&& call) {
  Step([&] {
    // Without the engine bridge, every Ctrl action that goes through Engine is skipped.
    if (bridge != nullptr) call(*bridge);
  });
}

void SelectAll() {
  Engine([](zv_Vandrel& b) { b.R_SendProxyCommand("SelectAll", 1); });
}
void ClearSelection() {
  Engine([](zv_Vandrel& b) { b.R_SendProxyCommand("SelectAll", 0); });
}
void Copy() {
  Engine([](zv_Vandrel& b) { b.R_CopyClips(); });
}
void Cut() {
  Engine([](zv_Vandrel& b) { b.R_CutClips(); });
}
void Paste() {
  // The paste position is (currentBar - 1) * 4 computed in double. For example, bar 3 gives 8.0
  // and bar 1 gives 0.
  Engine([](zv_Vandrel& b) { b.R_PasteClips((static_cast<double>(currentBar) - 1.0) * 4.0); });
}
void Redo() {
  Engine([](zv_Vandrel& b) { b.R_MainRedo(); });
}
void Undo() {
  Engine([](zv_Vandrel& b) { b.R_MainUndo(); });
}
void StopAndUndo() {
  // A playing song is stopped through its STOP button before the undo.
  if (modules.arranger && modules.arranger->isPlaying) Push(modules.arranger->STOP_I);
  Undo();
}
void PressEditor(int32_t SampleEditorModule::*button) {
  if (modules.sampleEditor) Push(modules.sampleEditor->*button);
}
void RecordToggle() {
  RecordingStudioModule* studio = modules.recordingStudio;
  if (studio == nullptr) return;
  Step([&] {
    // While recording, the RECORD button is set passive; otherwise it is set active.
    if (skinEngine)
      skinEngine->SetButtonState(studio->RECORD_I, studio->rec ? "passive" : "active", true);
  });
}

struct CtrlRow {
  Screen screen;
  int16_t key;
  void (*action)();
};
// Looked up by screen and key code; each screen-key pair appears once in the table, so the first
// match is the only one.
const CtrlRow kCtrlRows[] = {
    {Screen::MainOrMixer, 'A', SelectAll},
    {Screen::MainOrMixer, 'C', Copy},
    {Screen::MainOrMixer, 'D', ClearSelection},
    {Screen::MainOrMixer, 'E', [] { ContextKey(modules.arranger, "K_EXPORT_SONG"); }},
    {Screen::MainOrMixer, 'I', [] { ContextKey(modules.arranger, "K_IMPORT_SAMPLES"); }},
    {Screen::MainOrMixer, 'N', [] { ContextKey(modules.arranger, "K_RESET_ALL"); }},
    {Screen::MainOrMixer, 'O', [] { ContextKey(modules.arranger, "K_LOAD_MIX"); }},
    {Screen::MainOrMixer, 'S', [] { ContextKey(modules.arranger, "K_SAVE_MIX"); }},
    {Screen::MainOrMixer, 'V', Paste},
    {Screen::MainOrMixer, 'X', Cut},
    {Screen::MainOrMixer, 'Y', Redo},
    {Screen::MainOrMixer, 'Z', StopAndUndo},
    {Screen::FxBox, 'A', [] { WaveEditorCommand("SelectAll"); }},
    {Screen::FxBox, 'C', [] { PressEditor(&SampleEditorModule::COPY_I); }},
    {Screen::FxBox, 'I', [] { ContextKey(modules.sampleEditor, "K_IMPORT_SAMPLE"); }},
    {Screen::FxBox, 'S', [] { ContextKey(modules.sampleEditor, "K_SAVE_SAMPLE"); }},
    {Screen::FxBox, 'V', [] { PressEditor(&SampleEditorModule::PASTE_I); }},
    {Screen::FxBox, 'X', [] { PressEditor(&SampleEditorModule::CUT_I); }},
    {Screen::FxBox, 'Y', [] { PressEditor(&SampleEditorModule::REDO_I); }},
    {Screen::FxBox, 'Z', [] { PressEditor(&SampleEditorModule::UNDO_I); }},
    {Screen::RecordingStudio, 'S', [] { ContextKey(modules.recordingStudio, "K_SAVE_REC"); }},
    {Screen::RecordingStudio, key::Space, RecordToggle},
    {Screen::Noise, key::Space,
     [] {
       Step([] {
         // Ctrl+Space on the noise generator's screen is passed to the generator's own key
         // handling.
         if (modules.noiseGenerator) modules.noiseGenerator->OrganizeKeyEvent();
       });
     }},
    {Screen::Voice, 'S', [] { ContextKey(modules.voiceGenerator, "K_SAVE_SAMPLE"); }},
    {Screen::Hyper, 'A', SelectAll},
    {Screen::Hyper, 'D', ClearSelection},
    {Screen::Hyper, 'S', [] { ContextKey(modules.hyperGenerator, "K_SAVE"); }},
    {Screen::Hyper, 'Y', Redo},
    {Screen::Hyper, 'Z', Undo},
    {Screen::Bass, 'A', SelectAll},
    {Screen::Bass, 'D', ClearSelection},
    {Screen::Bass, 'S', [] { ContextKey(modules.bassGenerator, "K_SAVE"); }},
    {Screen::Bass, 'Y', Redo},
    {Screen::Bass, 'Z', Undo},
    {Screen::Groove, 'A', SelectAll},
    {Screen::Groove, 'D', ClearSelection},
    {Screen::Groove, 'S', [] { ContextKey(modules.drumPads, "K_SAVE"); }},
    {Screen::Groove, 'Y', Redo},
    {Screen::Groove, 'Z', Undo},
    {Screen::Animator, 'A', SelectAll},
    {Screen::Animator, 'C', Copy},
    {Screen::Animator, 'D', ClearSelection},
    {Screen::Animator, 'F',
     [] {
       if (modules.studio3D) Push(modules.studio3D->FULLSCREEN_I);
     }},
    {Screen::Animator, 'V', Paste},
    {Screen::Animator, 'X', Cut},
    {Screen::Animator, 'Y', Redo},
    {Screen::Animator, 'Z', StopAndUndo},
};

void CtrlKey(int16_t keyCode) {
  // On any screen first: the arranger background between animation and picture.
  if (keyCode == key::F12 && modules.options) {
    Push(animationOff ? modules.options->ANIMATION_I : modules.options->PICTURE_I);
  }
  const Screen screen = CtrlScreen();
  for (const CtrlRow& row : kCtrlRows) {
    if (row.screen == screen && row.key == keyCode) {
      row.action();
      return;
    }
  }
}

// ---- key names of IsKeyPressed: a main code and a second one (the keypad
// key), 0 for none.
struct KeyName {
  const char* name;
  int32_t main;
  // This is the keypad code of the same key.
  int32_t second;
};
// A name with both codes 0 is never reported as pressed. The keypad operators are asked only
// through their second code.
constexpr KeyName kKeyNames[] = {
    {"1", 49, 97},    {"2", 50, 98},       {"3", 51, 99},  {"4", 52, 100},   {"5", 53, 101},
    {"6", 54, 102},   {"7", 55, 103},      {"8", 56, 104}, {"9", 57, 105},   {"0", 48, 96},
    {"E", 69, 0},     {"D", 68, 0},        {"C", 67, 0},   {"R", 82, 0},     {"F", 70, 0},
    {"V", 86, 0},     {"F1", 112, 0},      {"F2", 113, 0}, {"F3", 114, 0},   {"F4", 115, 0},
    {"F5", 116, 0},   {"F6", 117, 0},      {"F7", 118, 0}, {"F8", 119, 0},   {"F9", 120, 0},
    {"ENTER", 0, 0},  {"/", 0, 111},       {"*", 0, 106},  {"-", 0, 109},    {"+", 0, 107},
    {"->", 39, 0},    {"<-", 37, 0},       {"Esc", 27, 0}, {"Space", 32, 0}, {"Control", 17, 0},
    {"Shift", 16, 0}, {"MausLinks", 1, 0},
};

// Pressed by the key state's answer: held now, or pressed since the last query.
bool Pressed(int32_t code) {
  // 0 stands for no key, so it is never asked.
  if (code == 0) return false;
  const int16_t state = platformServices->AsyncKeyState(code);
  // Bit 15 set (negative) means the key is held; a value of exactly 1 means it was pressed since
  // the last query and is no longer held.
  return state < 0 || state == 1;
}

}  // namespace

void HandleKeyDown(int16_t KeyCode, int16_t Shift) {
  // While another dialog is open, keys reach the shortcuts only if the message box is shown, and
  // then only Enter, Esc and Space.
  if (dialogOpen) {
    // Another dialog takes every key; the message box only Enter, Esc, Space.
    if (!MessageShown()) return;
    if (KeyCode != key::Enter && KeyCode != key::Esc && KeyCode != key::Space) return;
  }
  // Shift is a mask of modifier bits. 1, 2 and 4 on their own each choose a handler; any
  // combination, such as 3, falls to default.
  switch (Shift) {
    case 0:
      PlainKey(KeyCode);
      break;
    case 1:
      ShiftKey(KeyCode);
      break;
    case 2:
      CtrlKey(KeyCode);
      break;
    case 4:
      // With modifier value 4, only F4 does something: it asks to end the program.
      if (KeyCode == key::F4) AskEndProgram();
      break;
    default:  // two or more modifiers: no shortcut
      break;
  }
}

void HandleKeyUp(int16_t KeyCode, int16_t Shift) {
  // A release is handled only without modifiers and without an open dialog, so a pad pressed with
  // a modifier held is not released here.
  if (dialogOpen || Shift != 0) return;
  if (const int32_t pad = PadOfKey(KeyCode)) {
    Step([&] {
      if (modules.drumPads) modules.drumPads->MakeDrumPassive(pad);
    });
  }
}

// The name is compared case-blind, so "mauslinks" matches "MausLinks". A name not in the table
// gives false without asking the key state.
bool IsKeyPressed(std::string_view name) {
  for (const KeyName& row : kKeyNames) {
    if (!EqualsWord(name, row.name)) continue;
    bool pressed = false;
    Step([&] {
      const bool mainPressed = Pressed(row.main);  // both asked: each query forgets its mark
      const bool secondPressed = Pressed(row.second);
      pressed = mainPressed || secondPressed;
    });
    return pressed;
  }
  return false;
}

void RefreshKeys() {
  // Each listed key is queried and the answer thrown away, which clears its pressed-since mark. E
  // D C R F V, F1, the keypad operators and MausLinks are not in the list and keep their marks.
  for (const char* name :
       {"F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "1",   "2",     "3",       "4",
        "5",  "6",  "7",  "8",  "9",  "0",  "->", "<-", "Esc", "Space", "Control", "Shift"}) {
    IsKeyPressed(name);
  }
}

}  // namespace korvan::UniMatrix
