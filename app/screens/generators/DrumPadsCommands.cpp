// The pads module's element names, its set-up, its commands, its context
// menu and the pad buttons lit by held keys.
#include <cstdio>

#include "screens/generators/GrooveSupport.h"
#include "screens/generators/zv_DrumMatrix.h"
#include "screens/generators/zv_DrumPads.h"
#include "shell/handlers/UniMatrixHandlers.h"
#include "shell/seams/ShellPlatform.h"
#include "shell/startup/StartUpState.h"

namespace korvan {

using namespace groovescreen;

namespace {

// Builds one name per pad, 1 to kPads, with each pad's digits after the prefix. Position n-1 holds
// pad n.
std::vector<std::string> PadNames(const char* prefix) {
  std::vector<std::string> names;
  for (int32_t n = 1; n <= kPads; ++n) names.push_back(prefix + PadDigits(n));
  return names;
}

// The pad of a pad button or edit selector: the last two characters.
int32_t PadOfElement(const std::string& elementname) { return CLng(Val(Right(elementname, 2))); }

// Indices below 1 are unresolved and never match, so an element index of 0 does not hit a missing
// pad.
bool AmongPads(const std::vector<int32_t>& indices, int32_t elementindex) {
  for (int32_t index : indices) {
    if (index >= 1 && index == elementindex) return true;
  }
  return false;
}

}  // namespace

const std::vector<std::string>& zv_DrumPads::ElementNames() {
  // Built once, in the same order that FirstInit resolves the names.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out = PadNames("DP_PAD");
    for (const char* name : {"DP_PAD01_FX", "DP_PAD01_REVERSE", "DP_GG_DRUMPADS", "DP_GG_MATRIX"}) {
      out.emplace_back(name);
    }
    for (const std::string& name : PadNames("DP_ED")) out.push_back(name);
    for (const std::string& name : PadNames("DP_ED_PAD")) out.push_back(name);
    for (const char* name : {"DP_PAD01_VOLUME_SCROLL", "DP_PAD01_PITCH_SCROLL", "DP_PAN",
                             "DP_BACKGROUND", "DP_PAD01_SAMPLENAME_TEXT", "DP_PAD01_PITCH_TEXT",
                             "DP_SCENEGROUP", "DP_EDITGROUP", "DP_ED_PAD_GROUP"}) {
      out.emplace_back(name);
    }
    return out;
  }();
  return names;
}

void zv_DrumPads::FirstInit() {
  const auto index = [](const std::string& name) { return UniMatrix::GetElementIndexByName(name); };
  // Clearing first means a repeated set-up does not append a second set of indices. Position n-1
  // stays pad n.
  m_padButtons.clear();
  m_editButtons.clear();
  m_editMarks.clear();
  for (const std::string& name : PadNames("DP_PAD")) m_padButtons.push_back(index(name));
  PAD01_FX_I = index("DP_PAD01_FX");
  PAD01_REVERSE_I = index("DP_PAD01_REVERSE");
  GG_DRUMPADS_I = index("DP_GG_DRUMPADS");
  GG_MATRIX_I = index("DP_GG_MATRIX");
  for (const std::string& name : PadNames("DP_ED")) m_editButtons.push_back(index(name));
  for (const std::string& name : PadNames("DP_ED_PAD")) m_editMarks.push_back(index(name));
  PAD01_VOLUME_SCROLL_I = index("DP_PAD01_VOLUME_SCROLL");
  PAD01_PITCH_SCROLL_I = index("DP_PAD01_PITCH_SCROLL");
  PAN_I = index("DP_PAN");
  BACKGROUND_I = index("DP_BACKGROUND");
  PAD01_SAMPLENAME_TEXT_I = index("DP_PAD01_SAMPLENAME_TEXT");
  PAD01_PITCH_TEXT_I = index("DP_PAD01_PITCH_TEXT");
  SCENEGROUP_I = index("DP_SCENEGROUP");
  EDITGROUP_I = index("DP_EDITGROUP");
  ED_PAD_GROUP_I = index("DP_ED_PAD_GROUP");
}

void zv_DrumPads::SecondInit() {
  InitDrums();
  InitPads();
  // Pushes the first edit selector, but only when it resolved.
  if (!m_editButtons.empty() && m_editButtons.front() >= 1) {
    GrooveTry([&] { Skin().PushButton(m_editButtons.front()); });
  }
  GrooveTry([&] { sceneHwnd = Skin().GetSceneWindowHwnd(Organizer().GetSceneIndex(kPadsScene)); });
}

int32_t zv_DrumPads::TakeCommand(const std::string& commandName, const std::string& commandValue,
                                 const std::string& elementname, int32_t elementindex,
                                 const std::string& scrollValue) {
  // Context menu commands report 0, and OrganizeContextMenu shows the pointer itself.
  if (EqualsText(commandName, "KontextMenu")) {
    OrganizeContextMenu(commandValue);
    return 0;
  }
  int32_t taken = 1;
  const auto is = [elementindex](int32_t element) {
    return element >= 1 && element == elementindex;
  };
  const std::optional<double> value = mainscreen::ScrollNumber(scrollValue);
  if (AmongPads(m_padButtons, elementindex)) {
    // The pad's digits give a 1-based number, and the engine takes it 0-based. For example,
    // "DP_PAD07" plays pad 6.
    GrooveTry([&] { Bridge().R_GroovePlayPad(int16_t(PadOfElement(elementname) - 1)); });
  } else if (is(PAD01_FX_I) || is(PAD01_REVERSE_I)) {
    DrumPad* p = Pad(editPad);
    // Ignored while SelectEditPad rewrites the controls, so only a user's change reaches the
    // engine and the pad record.
    if (!m_switchingEditPad && p != nullptr) {
      const int32_t on = ButtonOn(elementindex) ? 1 : 0;
      if (is(PAD01_FX_I)) {
        GrooveTry([&] { Bridge().R_GroovePadFxToggle(int16_t(editPad - 1), on); });
        p->useFX = on;
      } else {
        GrooveTry([&] { Bridge().R_GroovePadReverseToggle(editPad - 1, on); });
        p->reverse = on;
      }
    }
  } else if (is(GG_MATRIX_I)) {
    ShowHourglass();
    actualSubScene = kMatrixScene;
    GrooveTry([&] {
      DrumMatrixModule& matrix = Need(UniMatrix::modules.drumMatrix, "drum matrix");
      if (matrix.GG_MATRIX_I >= 1) Skin().SetButtonState(matrix.GG_MATRIX_I, "active", true);
    });
    GrooveTry([] { Organizer().SzenenUmschalten(kGrooveWord); });
  } else if (AmongPads(m_editButtons, elementindex)) {
    SelectEditPad(PadOfElement(elementname));
  } else if (is(PAD01_VOLUME_SCROLL_I)) {
    if (value && Pad(editPad) != nullptr) {
      GrooveTry([&] {
        // The engine takes the volume as a fraction even during a pad switch. For example, 750
        // gives 0.75. The pad record is only updated outside a switch.
        double share = *value / 1000.0;
        Bridge().R_GrooveSetPadVolume(editPad - 1, share);
      });
      if (!m_switchingEditPad) Pad(editPad)->volume = *value;
    }
  } else if (is(PAD01_PITCH_SCROLL_I)) {
    // Acts only when the rounded value differs from the last pitch, so repeated scroll commands at
    // the same step do nothing.
    if (value && Pad(editPad) != nullptr && CLng(*value) != m_lastPitch) {
      m_lastPitch = CLng(*value);
      // The pitch is sent in twelfths, so 12 gives 1.0 and -6 gives -0.5.
      GrooveTry([&] { Bridge().R_GrooveSetPadPitch(editPad - 1, double(m_lastPitch) / 12.0); });
      if (!m_switchingEditPad) Pad(editPad)->pitch = m_lastPitch;
      ShowPitchText();
    }
  } else if (is(PAN_I)) {
    if (value && Pad(editPad) != nullptr) {
      GrooveTry([&] { Bridge().R_GrooveSetPadPanorama(editPad - 1, *value / 1000.0); });
      if (!m_switchingEditPad) Pad(editPad)->panorama = *value;
    }
  } else if (is(GG_DRUMPADS_I) || AmongPads(m_editMarks, elementindex) || is(BACKGROUND_I) ||
             is(PAD01_SAMPLENAME_TEXT_I) || is(SCENEGROUP_I) || is(EDITGROUP_I) ||
             is(ED_PAD_GROUP_I)) {
  } else {
    // Elements listed in the previous branch are still reported taken, with no action. Only
    // elements outside all branches give 0.
    taken = 0;
  }
  ShowPointer();
  return taken;
}

void zv_DrumPads::ShowPitchText() {
  const DrumPad* p = Pad(editPad);
  // Does nothing without an edit pad or a resolved pitch text.
  if (p == nullptr || PAD01_PITCH_TEXT_I < 1) return;
  GrooveTry([&] {
    Skin().SetText(PAD01_PITCH_TEXT_I, std::to_string(p->pitch), "", "");
    Skin().RefreshElement(PAD01_PITCH_TEXT_I);
  });
}

void zv_DrumPads::SelectEditPad(int32_t pad) {
  ShowHourglass();
  DrumPad* p = Pad(pad);
  // The hourglass shows even when the same pad or a missing pad makes this return early.
  if (pad == editPad || p == nullptr) return;
  // Stays true while the controls are set to the new pad's values, so TakeCommand does not write
  // them back into a pad record.
  m_switchingEditPad = true;
  editPad = pad;
  GrooveTry([&] {
    const int32_t mark = UniMatrix::GetElementIndexByName("DP_ED_PAD" + PadDigits(pad));
    if (mark >= 1) Skin().PushButton(mark);
  });
  GrooveTry([&] {
    if (PAD01_SAMPLENAME_TEXT_I < 1) return;
    Skin().SetText(PAD01_SAMPLENAME_TEXT_I, UCase(p->sampleName), "", "");
    Skin().RefreshElement(PAD01_SAMPLENAME_TEXT_I);
  });
  GrooveTry([&] {
    if (PAD01_FX_I >= 1) {
      Skin().SetButtonStateSilent(PAD01_FX_I, p->useFX == 1 ? "active" : "passive", true);
    }
  });
  GrooveTry([&] {
    if (PAD01_REVERSE_I >= 1) {
      Skin().SetButtonStateSilent(PAD01_REVERSE_I, p->reverse == 0 ? "passive" : "active", true);
    }
  });
  GrooveTry([&] {
    if (PAD01_VOLUME_SCROLL_I >= 1) Skin().SetScrollerValueSilent(PAD01_VOLUME_SCROLL_I, p->volume);
  });
  GrooveTry([&] {
    if (PAD01_PITCH_SCROLL_I >= 1) Skin().SetScrollerValueSilent(PAD01_PITCH_SCROLL_I, p->pitch);
  });
  ShowPitchText();
  GrooveTry([&] {
    if (PAN_I >= 1) Skin().SetScrollerValueSilent(PAN_I, p->panorama);
  });
  // The pitch scroller now shows this pad's pitch: a move back to the last
  // pad's value is a change again.
  m_lastPitch = p->pitch;
  m_switchingEditPad = false;
}

void zv_DrumPads::OrganizeContextMenu(const std::string& key) {
  GrooveTry([] {
    ArrangerModule& arranger = Need(UniMatrix::modules.arranger, "main screen");
    if (arranger.isPlaying && arranger.STOP_I >= 1) Skin().PushButton(arranger.STOP_I);
  });
  if (EqualsText(key, "K_SAVE")) AskSampleName();
  // The remaining calls run for every key, not only "K_SAVE".
  if (UniMatrix::quickTipsOn) Universal("YR_QuickTipsOn");
  Universal("YR_UnLockSurface");
  Universal("YR_SetFocus");
  ShowPointer();
}

// ---------------------------------------------------------------- keys

void zv_DrumPads::CheckDrums() {
  // While a dialog is open, no pad button follows the keys.
  if (UniMatrix::dialogOpen) return;
  static constexpr const char* kKeys[] = {"E", "D", "C", "R", "F", "V", "1", "2",
                                          "3", "4", "5", "6", "7", "8", "9", "0"};
  // Pad n reads the nth key of kKeys, so this loop needs kPads to be no larger than that table.
  for (int32_t pad = 1; pad <= kPads; ++pad) CheckDrumKey(kKeys[pad - 1], pad);
}

void zv_DrumPads::CheckDrumKey(const char* key, int32_t pad) {
  // A pad beyond the resolved buttons, or a button that did not resolve, is skipped.
  if (size_t(pad) > m_padButtons.size()) return;
  const int32_t button = m_padButtons[size_t(pad - 1)];
  if (button < 1) return;
  if (UniMatrix::IsKeyPressed(key)) {
    if (ButtonOn(button)) return;
    // A held key lights its pad silently and only once. A button that is already lit is left
    // alone.
    GrooveTry([&] { Skin().SetButtonStateSilent(button, "active", false); });
    return;
  }
  // The key is read a second time, so a key pressed between the two reads leaves the button as it
  // is for this pass.
  if (UniMatrix::IsKeyPressed(key)) return;
  bool mouseDown = false;
  GrooveTry(
      [&] { mouseDown = Need(UniMatrix::platformServices, "platform").AsyncKeyState(1) < 0; });
  // A pad held with the mouse stays lit.
  if (ButtonOn(button) && !mouseDown) {
    GrooveTry([&] { Skin().SetButtonStateSilent(button, "passive", false); });
  }
}

}  // namespace korvan
