// The effects studio's all-effects presets: the bank file, and one preset
// onto the controls and back.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/forms/Forms.h"
#include "foundation/forms/ResumeNext.h"
#include "screens/arranger/ArrangerSupport.h"
#include "screens/effects/zv_SampleEditor.h"
#include "screens/mixer/FxPresetBank.h"
#include "shell/startup/StartUpState.h"

namespace korvan {

namespace {

using mainscreen::Skin;
using mainscreen::Universal;

template <class F>
void BankStep(F&& step) {
  ResumeNext("zv_SampleEditor", std::forward<F>(step));
}

// The bank file's path is built by plain string concatenation of the app folder and
// fxbank::kFileName, with no separator added between them.
std::string BankPath() { return UniMatrix::appPath + fxbank::kFileName; }

// A list entry as a bank holds it: a whole number within the list, else 0.
int32_t BankEntry(const std::string& text, int32_t entries) {
  // Text that Number cannot parse gives entry 0. So do numbers outside the list. For example, "3"
  // with 10 entries gives 3, while "12" or "-1" with 10 entries both give 0.
  const std::optional<double> number = effectpresets::Number(text);
  if (!number) return 0;
  const int32_t entry = CLng(*number);
  return entry >= 0 && entry < entries ? entry : 0;
}

}  // namespace

void zv_SampleEditor::LoadAllFXPresets() {
  // The whole bank is read into allFXBank. Whether the load succeeded is not checked here.
  BankStep([&] { fxbank::Load(BankPath(), allFXBank); });
}

void zv_SampleEditor::SaveAllFXPresets() {
  // Nothing is written to the bank file until setUp is true. A save that fails only leaves a trace
  // line.
  if (!setUp) return;
  BankStep([&] {
    if (!fxbank::Save(BankPath(), allFXBank)) UniMatrix::Trace("AllFXPresets: not saved");
  });
}

// A preset's fields are laid out as follows: 1 is the EQ string, 2–11 the ten sliders, 12 the echo
// type, 13–15 the reverb sliders, 16 the reverb type, 17–21 the harmonizer buttons, 22 the tune,
// 23 the new tempo, 24–31 the switches and 32–36 the five list indexes. ReadAllFXPreset reads the
// same numbers, so both must change together.
void zv_SampleEditor::WriteAllFXPreset(int32_t preset) {
  if (preset < 0 || preset >= fxbank::kPresets) return;
  const auto put = [&](int field, std::string text) {
    allFXBank[fxbank::At(preset, field)] = std::move(text);
  };
  // value stores a scroller's integer value as decimal text. state stores a button's state text
  // exactly as the skin returns it.
  const auto value = [](int32_t element) {
    int32_t v = 0;
    BankStep([&] { v = Skin().GetScrollerValue(element); });
    return std::to_string(v);
  };
  const auto state = [](int32_t element) {
    std::string text;
    BankStep([&] { text = Skin().GetButtonState(element); });
    return text;
  };
  put(32, std::to_string(eqListIndex));
  put(33, std::to_string(pListIndex));
  put(34, std::to_string(cListIndex));
  put(35, std::to_string(eListIndex));
  put(36, std::to_string(rListIndex));
  // The EQ string is copied from the shared table only when eqListIndex is inside that table.
  // Otherwise it is left empty, and ReadAllFXPreset then leaves the EQ curve alone.
  put(1, eqListIndex >= 0 && eqListIndex < effectpresets::kEQPresets
             ? UniMatrix::fxEQPresets[size_t(eqListIndex)]
             : std::string());
  const int32_t sliders[] = {
      POWERSWEEP_CUTOFF_I, POWERSWEEP_RESONANCE_I, POWERSWEEP_SWEEPDIR_I, POWERSWEEP_TIME_I,
      OVERDRIVE_DRIVE_I,   CHORUS_SPEED_I,         CHORUS_DRIVE_I,        ECHO_TIME_I,
      ECHO_FEEDBACK_I,     ECHO_VOLUME_I};
  // Fields 2 to 11 follow this array's order. The sliders array in ReadAllFXPreset must keep the
  // same order.
  for (int i = 0; i < 10; ++i) put(2 + i, value(sliders[i]));
  put(12, std::to_string(echoType));
  put(13, value(REVERB_PREDELAY_I));
  put(14, value(REVERB_TIME_I));
  put(15, value(REVERB_VOLUME_I));
  put(16, std::to_string(reverbType));
  const int32_t intervals[] = {HARMONIZER_PLUS12_I, HARMONIZER_PLUS7_I, HARMONIZER_PLUS5_I,
                               HARMONIZER_MINUS5_I, HARMONIZER_MINUS12_I};
  for (int i = 0; i < 5; ++i) put(17 + i, state(intervals[i]));
  put(22, std::to_string(ttTune));
  put(23, std::to_string(ttNewTempo));
  const int32_t switches[] = {EQ_ON_I,   POWERSWEEP_ON_I, OVERDRIVE_ON_I,  CHORUS_ON_I,
                              ECHO_ON_I, REVERB_ON_I,     HARMONIZER_ON_I, TIME_ON_I};
  // The eight switch states go to fields 24 to 31 in the order of switches. ReadAllFXPreset
  // applies them in that same order.
  for (int i = 0; i < 8; ++i) put(24 + i, state(switches[i]));
}

void zv_SampleEditor::ReadAllFXPreset(int32_t preset) {
  if (preset < 0 || preset >= fxbank::kPresets) return;
  const auto field = [&](int f) -> const std::string& { return allFXBank[fxbank::At(preset, f)]; };
  const int32_t switches[] = {EQ_ON_I,   POWERSWEEP_ON_I, OVERDRIVE_ON_I,  CHORUS_ON_I,
                              ECHO_ON_I, REVERB_ON_I,     HARMONIZER_ON_I, TIME_ON_I};
  // The switches stay locked while every other control is set. They are unlocked at the end, and
  // only then are their stored states applied.
  for (int32_t element : switches) Universal("YR_LockButton", {element});

  // The five lists, silently: their preset strings are not applied.
  const std::pair<int32_t, int32_t*> lists[] = {{EQ_COMBOBOX_I, &eqListIndex},
                                                {POWERSWEEP_COMBOBOX_I, &pListIndex},
                                                {CHORUS_COMBOBOX_I, &cListIndex},
                                                {ECHO_COMBOBOX_I, &eListIndex},
                                                {REVERB_COMBOBOX_I, &rListIndex}};
  // Each length matches its list as FillEffectPresetLists builds it. For example, echo has 10
  // presets plus 5 user entries, giving 15. An index at or beyond the length falls back to entry
  // 0.
  const int32_t lengths[] = {effectpresets::kEQPresets, 10, 10, 15, 15};
  for (int i = 0; i < 5; ++i) {
    const auto& [combo, member] = lists[i];
    *member = BankEntry(field(32 + i), lengths[i]);
    // Each list gets its index without firing its change handler, so the preset string is not
    // applied. The selected item's text is then written as the box's visible text.
    BankStep([&, combo = combo, member = member] {
      Skin().ComboBox2_SetSelectedIndexSilent(combo, *member);
      Skin().ComboBox2_SetText(combo, Skin().ComboBox2_GetItemText(combo, *member), "");
    });
  }
  // A non-empty EQ string replaces the shared EQ preset at the index just read and is applied
  // through ReadEQString. BankEntry has already kept that index below kEQPresets.
  if (!field(1).empty()) {
    UniMatrix::fxEQPresets[size_t(eqListIndex)] = field(1);
    ReadEQString(eqListIndex);
  }
  // A field that does not parse leaves its scroller where it is.
  const auto slider = [&](int f, int32_t element) {
    if (const auto number = effectpresets::Number(field(f))) {
      BankStep([&] { Skin().SetScrollerValue(element, *number); });
    }
  };
  // The parsed type is stored even when it is out of range. Only a type from 0 to 4, with a first
  // button at 1 or above, activates a button. For example, echo type 2 activates ECHO_EINS_I + 2.
  const auto type = [&](int f, int32_t& member, int32_t first) {
    const auto number = effectpresets::Number(field(f));
    if (!number) return;
    member = CLng(*number);
    if (member >= 0 && member <= 4 && first >= 1) {
      BankStep([&] { Skin().SetButtonState(first + member, "active", true); });
    }
  };
  const auto button = [&](int f, int32_t element) {
    // The stored state text is handed to the button as it stands. An empty field leaves the button
    // unchanged.
    if (!field(f).empty()) BankStep([&] { Skin().SetButtonState(element, field(f), true); });
  };
  const int32_t sliders[] = {
      POWERSWEEP_CUTOFF_I, POWERSWEEP_RESONANCE_I, POWERSWEEP_SWEEPDIR_I, POWERSWEEP_TIME_I,
      OVERDRIVE_DRIVE_I,   CHORUS_SPEED_I,         CHORUS_DRIVE_I,        ECHO_TIME_I,
      ECHO_FEEDBACK_I,     ECHO_VOLUME_I};
  for (int i = 0; i < 10; ++i) slider(2 + i, sliders[i]);
  type(12, echoType, ECHO_EINS_I);
  slider(13, REVERB_PREDELAY_I);
  slider(14, REVERB_TIME_I);
  slider(15, REVERB_VOLUME_I);
  type(16, reverbType, REVERB_EINS_I);
  const int32_t intervals[] = {HARMONIZER_PLUS12_I, HARMONIZER_PLUS7_I, HARMONIZER_PLUS5_I,
                               HARMONIZER_MINUS5_I, HARMONIZER_MINUS12_I};
  for (int i = 0; i < 5; ++i) button(17 + i, intervals[i]);
  // Tune (field 22) is handled before the new tempo (field 23). Each value is written into its
  // text box silently, then TakeValues reads it back, clamps it, moves the pad and updates the
  // engine.
  const std::pair<int, int32_t> typed[] = {{22, NEW_TUNE_TEXT_I}, {23, WS_NEW_TEXT_I}};
  for (const auto& [f, element] : typed) {
    if (const auto number = effectpresets::Number(field(f))) {
      BankStep([&, f = f, element = element] { Skin().TextEdit_SetTextSilent(element, field(f)); });
      TakeValues(element);
    }
  }
  for (int32_t element : switches) Universal("YR_UnLockButton", {element});
  // This runs after the unlock at the line above.
  for (int i = 0; i < 8; ++i) button(24 + i, switches[i]);
}

}  // namespace korvan
