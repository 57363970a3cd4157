// The effects studio's preset strings and curves, its preset lists, the
// shared table of effect preset strings, and time and tune.
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/forms/Forms.h"
#include "foundation/forms/ResumeNext.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "screens/arranger/ArrangerSupport.h"
#include "screens/effects/zv_SampleEditor.h"
#include "shell/startup/StartUpState.h"

namespace korvan {

namespace {

using mainscreen::Bridge;
using mainscreen::Need;
using mainscreen::Skin;

template <class F>
void PresetStep(F&& step) {
  ResumeNext("zv_SampleEditor", std::forward<F>(step));
}

// Scope 2 is used for every user preset key, both when reading from and when writing to the
// persistence store.
constexpr int32_t kScopeGlobale = 2;

// The user preset keys of scope 2, each followed by the number 01 to 05,
// and the slot of user preset 1 less one.
constexpr std::pair<const char*, int32_t> kUserKeys[] = {
    {"FXEchoUser", 10}, {"FXReverbUser", 25}, {"FXPowersweepUser", 35}, {"FXChorusUser", 45}};

// The number is zero-padded to two digits. For example, stem "FXEchoUser" with n = 3 gives
// "FXEchoUser03", which kUserKeys maps to slot 10 + 3 = 13.
std::string UserKey(const char* stem, int32_t n) {
  char key[32];
  std::snprintf(key, sizeof key, "%s%02d", stem, n);
  return key;
}

RQPersistanceMaster2& GlobalStore() { return Need(UniMatrix::persistenceMaster, "persistence"); }

}  // namespace

// ---------------------------------------------------------------- strings

std::optional<effectpresets::EffectControls> zv_SampleEditor::EffectOf(int32_t comboIndex) {
  using effectpresets::EffectControls;
  // Only the echo, reverb, power-sweep and chorus lists map to controls. Any other combo, or an
  // index below 1, gives no effect, so WriteString returns an empty string and ReadString does
  // nothing.
  if (comboIndex < 1) return std::nullopt;
  if (comboIndex == ECHO_COMBOBOX_I) {
    // Echo and reverb carry a type member and the first of their type buttons. Power sweep and
    // chorus have neither, so they pass nullptr and -1.
    return EffectControls{effectpresets::kEchoSlots,
                          {ECHO_TIME_I, ECHO_FEEDBACK_I, ECHO_VOLUME_I},
                          &echoType,
                          ECHO_EINS_I};
  }
  if (comboIndex == REVERB_COMBOBOX_I) {
    return EffectControls{effectpresets::kReverbSlots,
                          {REVERB_PREDELAY_I, REVERB_TIME_I, REVERB_VOLUME_I},
                          &reverbType,
                          REVERB_EINS_I};
  }
  if (comboIndex == POWERSWEEP_COMBOBOX_I) {
    return EffectControls{
        effectpresets::kPowerSweepSlots,
        {POWERSWEEP_CUTOFF_I, POWERSWEEP_RESONANCE_I, POWERSWEEP_SWEEPDIR_I, POWERSWEEP_TIME_I},
        nullptr,
        -1};
  }
  if (comboIndex == CHORUS_COMBOBOX_I) {
    return EffectControls{
        effectpresets::kChorusSlots, {CHORUS_SPEED_I, CHORUS_DRIVE_I}, nullptr, -1};
  }
  return std::nullopt;
}

std::string zv_SampleEditor::WriteString(int32_t comboIndex, int32_t listIndex) {
  const auto effect = EffectOf(comboIndex);
  return effect ? effectpresets::WriteString(*effect, listIndex) : std::string();
}

void zv_SampleEditor::ReadString(int32_t comboIndex, int32_t listIndex) {
  if (const auto effect = EffectOf(comboIndex)) effectpresets::ReadString(*effect, listIndex);
}

effectpresets::EQCurves zv_SampleEditor::Curves() {
  // A fresh bundle is built on every call. It holds the EQ bands, the shared EQ preset table and
  // the studio curves, plus a setter that sends each band's value to the engine as an EngineShare.
  return {&eqBands, &UniMatrix::fxEQPresets, 21, &effectpresets::kStudioCurves,
          [](int32_t band, double value) {
            Bridge().R_EQSetFader(band, effectpresets::EngineShare(value));
          }};
}

std::string zv_SampleEditor::MakeEQString(int32_t listIndex) {
  return effectpresets::WriteEQString(Curves(), listIndex);
}

void zv_SampleEditor::ReadEQString(int32_t listIndex) {
  effectpresets::ReadEQString(Curves(), listIndex);
}

void zv_SampleEditor::ClearEQ(int32_t listIndex) { effectpresets::ClearEQ(Curves(), listIndex); }

// ---------------------------------------------------------------- lists

void zv_SampleEditor::FillEffectPresetLists() {
  // The "user" label is fetched once and reused for every user entry in every list.
  std::string user;
  PresetStep([&] { user = Skin().GetKonstante("T_USER"); });
  const auto fill = [&](int32_t combo, const char* stem, int32_t presets, int32_t users,
                        int32_t selected) {
    // Each list is built as the stem's presets 1..presets, then "user 1".."user users", and the
    // stored index is then selected.
    for (int32_t n = 1; n <= presets; ++n) {
      PresetStep([&] {
        Skin().ComboBox2_AddElement(combo, Skin().GetKonstante(stem + std::to_string(n)));
      });
    }
    for (int32_t n = 1; n <= users; ++n) {
      PresetStep([&] { Skin().ComboBox2_AddElement(combo, user + " " + std::to_string(n)); });
    }
    PresetStep([&] { Skin().ComboBox2_SetSelectedIndex(combo, selected); });
  };
  for (const char* key : {"T_HI_PASS", "T_LO_PASS", "T_BAND_PASS"}) {
    PresetStep([&] { Skin().ComboBox2_AddElement(EQ_COMBOBOX_I, Skin().GetKonstante(key)); });
  }
  // The EQ list gets the three filter entries added just above plus five user entries, eight in
  // all. Because its stem is empty, no numbered presets are added.
  fill(EQ_COMBOBOX_I, "", 0, 5, eqListIndex);
  fill(POWERSWEEP_COMBOBOX_I, "T_P_PRESET", 5, 5, pListIndex);
  fill(CHORUS_COMBOBOX_I, "T_C_PRESET", 5, 5, cListIndex);
  fill(ECHO_COMBOBOX_I, "T_E_PRESET", 10, 5, eListIndex);
  fill(REVERB_COMBOBOX_I, "T_R_PRESET", 10, 5, rListIndex);
  fill(COMBOBOX_PRESET_I, "T_A_PRESET", 10, 10, aListIndex);
  const std::pair<int32_t, int32_t> shown[] = {
      {EQ_COMBOBOX_I, eqListIndex},    {POWERSWEEP_COMBOBOX_I, pListIndex},
      {CHORUS_COMBOBOX_I, cListIndex}, {ECHO_COMBOBOX_I, eListIndex},
      {REVERB_COMBOBOX_I, rListIndex}, {COMBOBOX_PRESET_I, aListIndex}};
  for (const auto& [combo, entry] : shown) {
    // After the selection is made, each box's visible text is set to its selected item's text.
    PresetStep(
        [&] { Skin().ComboBox2_SetText(combo, Skin().ComboBox2_GetItemText(combo, entry), ""); });
  }
}

void zv_SampleEditor::SetPresetStrings() {
  auto& table = UniMatrix::effectPresetStrings;
  // The table is reset to kPresetSlots empty strings. The slots filled below are echo 1–10, reverb
  // 16–25, power sweep 31–35 and chorus 41–45. The user slots 11–15, 26–30, 36–40 and 46–50 come
  // from SetUserStringsGlobal. Slot 0 stays empty, and the writes below need kPresetSlots above
  // 45.
  table.assign(effectpresets::kPresetSlots, std::string());
  const auto text = [](const std::string& key) {
    std::string value;
    PresetStep([&] { value = Skin().GetKonstante(key); });
    return value;
  };
  for (int32_t n = 1; n <= 10; ++n) {
    table[size_t(n)] = text("T_E_SET" + std::to_string(n));
    table[size_t(15 + n)] = text("T_R_SET" + std::to_string(n));
  }
  for (int32_t n = 1; n <= 5; ++n) {
    table[size_t(30 + n)] = text("T_P_SET" + std::to_string(n));
    table[size_t(40 + n)] = text("T_C_SET" + std::to_string(n));
  }
}

void zv_SampleEditor::SetUserStringsGlobal() {
  // This loads from the store into the table, the opposite direction to GetUserStringsGlobal. A
  // slot that PresetSlot does not give keeps its current text.
  for (const auto& [stem, base] : kUserKeys) {
    for (int32_t n = 1; n <= 5; ++n) {
      PresetStep([&, stem = stem, base = base] {
        std::string* slot = effectpresets::PresetSlot(base + n);
        if (slot != nullptr)
          *slot = GlobalStore().GetPersistantValue(UserKey(stem, n), kScopeGlobale);
      });
    }
  }
}

void zv_SampleEditor::GetUserStringsGlobal() {
  // This writes the table into the store. A slot that PresetSlot does not give is stored as an
  // empty string.
  for (const auto& [stem, base] : kUserKeys) {
    for (int32_t n = 1; n <= 5; ++n) {
      PresetStep([&, stem = stem, base = base] {
        const std::string* slot = effectpresets::PresetSlot(base + n);
        GlobalStore().SetPersistantValue(kScopeGlobale, UserKey(stem, n),
                                         slot != nullptr ? *slot : std::string());
      });
    }
  }
}

// ---------------------------------------------------------------- time and tune

double zv_SampleEditor::TempoRatio(double time) {
  // The curve maps pad time to tempo ratio. Time 0 gives 0.5, time 500 gives 0.25 + 0.25 + 0.5 =
  // 1.0, and time 1000 gives 1 + 0.5 + 0.5 = 2.0.
  return time * time / 1.0e6 + time / 2000.0 + 0.5;
}

std::optional<double> zv_SampleEditor::TimeOfRatio(double ratio) {
  // This solves t²/1e6 + t/2000 + (0.5 − ratio) = 0 for its larger root. For example, ratio 1.0
  // gives root 2.5e-7 + 2e-6 = 2.25e-6 and √root = 1.5e-3, so t = (−5e-4 + 1.5e-3) / 2e-6 = 500.
  const double root = 1.0 / 2000.0 * (1.0 / 2000.0) - (0.5 - ratio) * (4.0 / 1.0e6);
  // A ratio below 0.4375 makes the discriminant negative. That case, a NaN discriminant, or a
  // non-finite ratio all give no time.
  if (!(root >= 0.0) || !std::isfinite(ratio)) return std::nullopt;
  return (-1.0 / 2000.0 + std::sqrt(root)) / (2.0 / 1.0e6);
}

void zv_SampleEditor::PlacePad() {
  PresetStep([&] { Skin().TimeAndTune_SetValues(TIMEANDTUNE_I, padTime, padTune, 1); });
}

void zv_SampleEditor::ShowText(int32_t element, int32_t number) {
  PresetStep([&] { Skin().TextEdit_SetTextSilent(element, std::to_string(number)); });
}

void zv_SampleEditor::SwitchTimeOn() {
  PresetStep([&] {
    // The switch is pushed only while it is passive, so an active time effect is never switched
    // off here.
    if (EqualsText(Skin().GetButtonState(TIME_ON_I), "passive")) Skin().PushButton(TIME_ON_I);
  });
}

void zv_SampleEditor::OrganizeTT(double x, double y) {
  UniMatrix::Trace("sampleEditor.OrganizeTT " + std::to_string(std::lround(x)) + " " +
                   std::to_string(std::lround(y)));
  // A pad value that is no finite number changes nothing.
  if (std::isfinite(x)) {
    padTime = x;
    // For example, pad x = 1000 with an original tempo of 100 gives a ratio of 2.0 and a new tempo
    // of 200. The text box and engine are updated only when this integer tempo differs from the
    // current one.
    const int32_t tempo = CLng(TempoRatio(x) * ttOrgTempo);
    if (tempo != ttNewTempo) {
      ttNewTempo = tempo;
      ShowText(WS_NEW_TEXT_I, ttNewTempo);
      PresetStep([&] { Bridge().R_TimeTuneSetRate(ttNewTempo); });
    }
  }
  if (std::isfinite(y)) {
    padTune = y;
    // The tune is rounded to an integer with CLng. padTune keeps the unrounded pad value.
    const int32_t tune = CLng(y);
    if (tune != ttTune) {
      ttTune = tune;
      ShowText(NEW_TUNE_TEXT_I, ttTune);
      PresetStep([&] { Bridge().R_TimeTuneSetTune(ttTune); });
    }
  }
  SwitchTimeOn();
}

void zv_SampleEditor::TakeValues(int32_t elementindex) {
  std::string text;
  PresetStep([&] { text = Skin().TextEdit_GetText(elementindex); });
  const std::optional<double> number = effectpresets::Number(text);
  // padTime is derived back from the two tempos, so the pad follows a typed tempo. For example,
  // new tempo 200 over original 100 is ratio 2.0, which gives time 1000.
  const auto recompute = [&] {
    // A sample's tempo of 0 gives no ratio: the pad keeps its time.
    if (ttOrgTempo == 0) return;
    if (const auto time = TimeOfRatio(double(ttNewTempo) / double(ttOrgTempo))) padTime = *time;
  };
  if (elementindex == WS_ORG_TEXT_I && elementindex >= 1) {
    if (number) {
      ttOrgTempo = CLng(*number);
      // The original tempo is kept between bpmBase / 2 and 2 × bpmBase. With a bpmBase of 120, for
      // example, a typed 300 becomes 240. Unparsable text resets it to bpmBase.
      if (double(ttOrgTempo) > 2.0 * UniMatrix::bpmBase)
        ttOrgTempo = CLng(2.0 * UniMatrix::bpmBase);
      if (ttOrgTempo < CLng(UniMatrix::bpmBase / 2.0)) ttOrgTempo = CLng(UniMatrix::bpmBase / 2.0);
    } else {
      ttOrgTempo = CLng(UniMatrix::bpmBase);
    }
    ShowText(WS_ORG_TEXT_I, ttOrgTempo);
    recompute();
    PlacePad();
    PresetStep([&] { Bridge().R_TimeTuneSetOriginalRate(ttOrgTempo); });
  } else if (elementindex == WS_NEW_TEXT_I && elementindex >= 1) {
    if (number) {
      ttNewTempo = CLng(*number);
      // The new tempo is clamped to between half and double the original tempo. The text box is
      // rewritten only when clamping changed the value. Unparsable text falls back to the original
      // tempo.
      if (ttNewTempo > 2 * ttOrgTempo) {
        ttNewTempo = 2 * ttOrgTempo;
        ShowText(WS_NEW_TEXT_I, ttNewTempo);
      }
      if (ttNewTempo < CLng(ttOrgTempo / 2.0)) {
        ttNewTempo = CLng(ttOrgTempo / 2.0);
        ShowText(WS_NEW_TEXT_I, ttNewTempo);
      }
    } else {
      ttNewTempo = ttOrgTempo;
      ShowText(WS_NEW_TEXT_I, ttNewTempo);
    }
    recompute();
    PlacePad();
    PresetStep([&] { Bridge().R_TimeTuneSetRate(ttNewTempo); });
  } else if (elementindex == NEW_TUNE_TEXT_I && elementindex >= 1) {
    if (number) {
      ttTune = CLng(*number);
      padTune = *number;
      // A tune beyond ±12 is clamped to the limit, and padTune drops its fraction only in that
      // case. The engine receives padTune rounded with CLng.
      if (ttTune > 12 || ttTune < -12) {
        ttTune = ttTune > 12 ? 12 : -12;
        padTune = ttTune;
        ShowText(NEW_TUNE_TEXT_I, ttTune);
      }
    } else {
      ttTune = 0;
      padTune = 0.0;
      ShowText(NEW_TUNE_TEXT_I, 0);
    }
    PlacePad();
    PresetStep([&] { Bridge().R_TimeTuneSetTune(CLng(padTune)); });
  } else {
    // Any other element returns here, so the time switch is not touched.
    return;
  }
  SwitchTimeOn();
}

}  // namespace korvan
