// The effects studio's own settings between runs: 47 keys of the
// persistence scope "Globale", captured at shutdown and restored through the
// controls' commands at set-up.
#include <cstdint>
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

using mainscreen::Need;
using mainscreen::Skin;

constexpr int32_t kSettingsScope = 2;

// Wraps one settings step in ResumeNext under the module's name, so a step that fails is skipped
// alone and the next read or write still runs.
template <class F>
void SettingsStep(F&& step) {
  ResumeNext("zv_SampleEditor", std::forward<F>(step));
}

// When the step fails, the returned text stays empty, which every caller in this file treats as no
// stored value.
std::string ReadKey(const char* key) {
  std::string value;
  SettingsStep([&] {
    // Every read and write of this file passes kSettingsScope, so all keys live in the same
    // persistence scope.
    value =
        Need(UniMatrix::persistenceMaster, "persistence").GetPersistantValue(key, kSettingsScope);
  });
  return value;
}

// A failing write is skipped, and the key keeps whatever it held before.
void WriteKey(const char* key, const std::string& value) {
  SettingsStep([&] {
    Need(UniMatrix::persistenceMaster, "persistence")
        .SetPersistantValue(kSettingsScope, key, value);
  });
}

// A list entry as stored: a whole number, anything else the first entry.
int32_t StoredEntry(const std::string& text) {
  // Text that is not a number yields entry 0, so an empty or damaged key selects the first list
  // entry. For example "3" gives 3 and "abc" gives 0.
  const std::optional<double> number = effectpresets::Number(text);
  return number ? CLng(*number) : 0;
}

}  // namespace

// The keys can be written in any order, because SetFXPresetsGlobal reads each one by name in its
// own order.
void zv_SampleEditor::GetFXPresetsGlobal() {
  // A run that never set the studio up keeps the stored settings.
  if (!setUp) return;
  // A failing read of the button state writes an empty text, which SetFXPresetsGlobal's button
  // step then leaves unapplied.
  const auto state = [](int32_t element) {
    std::string text;
    SettingsStep([&] { text = Skin().GetButtonState(element); });
    return text;
  };
  // A failing read leaves v at 0, so the key is written as "0" and not left empty.
  const auto value = [](int32_t element) {
    int32_t v = 0;
    SettingsStep([&] { v = Skin().GetScrollerValue(element); });
    return std::to_string(v);
  };
  WriteKey("fxEQPre", std::to_string(eqListIndex));
  // Stores the curve text built from the selected equaliser entry. The restore feeds it back
  // through the table slot of that same entry.
  WriteKey("fxEQString", MakeEQString(eqListIndex));
  WriteKey("fxSweepPre", std::to_string(pListIndex));
  WriteKey("fxChorPre", std::to_string(cListIndex));
  WriteKey("fxEchoPre", std::to_string(eListIndex));
  WriteKey("fxRevPre", std::to_string(rListIndex));
  WriteKey("fxAllPre", std::to_string(aListIndex));
  const std::pair<const char*, int32_t> switches[] = {
      {"fxEQOn", EQ_ON_I},       {"fxSweepOn", POWERSWEEP_ON_I}, {"fxDriveOn", OVERDRIVE_ON_I},
      {"fxChorOn", CHORUS_ON_I}, {"fxEchoOn", ECHO_ON_I},        {"fxRevOn", REVERB_ON_I},
      {"fxVovOn", VOCODER_ON_I}, {"fxHarmOn", HARMONIZER_ON_I},  {"fxTTOn", TIME_ON_I}};
  for (const auto& [key, element] : switches) WriteKey(key, state(element));
  // Only an index inside the table writes its stored string. Any other index writes empty text,
  // which the restore skips.
  WriteKey("fxEQFader", eqListIndex >= 0 && eqListIndex < effectpresets::kEQPresets
                            ? UniMatrix::fxEQPresets[size_t(eqListIndex)]
                            : std::string());
  WriteKey("fxEQLink", state(LINKEDFADERS_I));
  const std::pair<const char*, int32_t> sliders[] = {
      {"fxSweepCut", POWERSWEEP_CUTOFF_I},   {"fxSweepRes", POWERSWEEP_RESONANCE_I},
      {"fxSweepDir", POWERSWEEP_SWEEPDIR_I}, {"fxSweepTime", POWERSWEEP_TIME_I},
      {"fxDriveDrive", OVERDRIVE_DRIVE_I},   {"fxChorSpeed", CHORUS_SPEED_I},
      {"fxChorDrive", CHORUS_DRIVE_I},       {"fxEchoTime", ECHO_TIME_I},
      {"fxEchoFeed", ECHO_FEEDBACK_I},       {"fxEchoVol", ECHO_VOLUME_I}};
  for (const auto& [key, element] : sliders) WriteKey(key, value(element));
  WriteKey("fxEchoType", std::to_string(echoType));
  WriteKey("fxRevDelay", value(REVERB_PREDELAY_I));
  WriteKey("fxRevTime", value(REVERB_TIME_I));
  WriteKey("fxRevVol", value(REVERB_VOLUME_I));
  WriteKey("fxRevType", std::to_string(reverbType));
  WriteKey("fxVovCon", value(VOCODER_CONTOUR_I));
  WriteKey("fxVocTone", value(VOCODER_TONE_I));
  WriteKey("fxVocSam", vocSamName);
  const std::pair<const char*, int32_t> intervals[] = {{"fxHarm+12", HARMONIZER_PLUS12_I},
                                                       {"fxHarm+7", HARMONIZER_PLUS7_I},
                                                       {"fxHarm+5", HARMONIZER_PLUS5_I},
                                                       {"fxHarm-5", HARMONIZER_MINUS5_I},
                                                       {"fxHarm-12", HARMONIZER_MINUS12_I}};
  for (const auto& [key, element] : intervals) WriteKey(key, state(element));
  WriteKey("fxTTOrg", std::to_string(ttOrgTempo));
  WriteKey("fxTTTune", std::to_string(ttTune));
  WriteKey("fxTTTemp", std::to_string(ttNewTempo));
  WriteKey("fxTTMetro", state(METRO_I));
  WriteKey("fxTTA", state(A_I));
  WriteKey("fxVol", value(SAMPLE_VOLUME_I));
}

void zv_SampleEditor::SetFXPresetsGlobal() {
  // Selects the entry without its command, then shows that entry's own item text in the combo box.
  const auto select = [](int32_t combo, int32_t entry) {
    SettingsStep([&] {
      Skin().ComboBox2_SetSelectedIndexSilent(combo, entry);
      Skin().ComboBox2_SetText(combo, Skin().ComboBox2_GetItemText(combo, entry), "");
    });
  };
  // An index outside the table is ignored. Otherwise the text replaces that slot and ReadEQString
  // applies it to the bands.
  const auto curve = [&](const std::string& text) {
    if (eqListIndex < 0 || eqListIndex >= effectpresets::kEQPresets) return;
    UniMatrix::fxEQPresets[size_t(eqListIndex)] = text;
    ReadEQString(eqListIndex);
  };
  // 1. Lists and the equaliser.
  aListIndex = StoredEntry(ReadKey("fxAllPre"));
  // allFXIndex is one above the list entry, so stored entry 0 gives 1.
  allFXIndex = aListIndex + 1;
  select(COMBOBOX_PRESET_I, aListIndex);
  eqListIndex = StoredEntry(ReadKey("fxEQPre"));
  select(EQ_COMBOBOX_I, eqListIndex);
  // An empty stored curve pushes CLEAR, so the bands do not keep a curve from before.
  if (const std::string text = ReadKey("fxEQString"); !text.empty()) {
    curve(text);
  } else {
    SettingsStep([&] { Skin().PushButton(CLEAR_I); });
  }
  // Each key is paired with the member it fills and the combo box it selects.
  const std::pair<const char*, std::pair<int32_t*, int32_t>> lists[] = {
      {"fxSweepPre", {&pListIndex, POWERSWEEP_COMBOBOX_I}},
      {"fxChorPre", {&cListIndex, CHORUS_COMBOBOX_I}},
      {"fxEchoPre", {&eListIndex, ECHO_COMBOBOX_I}},
      {"fxRevPre", {&rListIndex, REVERB_COMBOBOX_I}}};
  for (const auto& [key, list] : lists) {
    *list.first = StoredEntry(ReadKey(key));
    select(list.second, *list.first);
  }
  // Runs after fxEQString. A non-empty fader text overwrites the same table slot and so sets the
  // final curve.
  if (const std::string text = ReadKey("fxEQFader"); !text.empty()) curve(text);
  // Only stored text equal to "active" links the faders. Anything else, empty text included,
  // activates the individual faders instead.
  eqLinked = EqualsText(ReadKey("fxEQLink"), "active");
  SettingsStep([&] {
    Skin().SetButtonStateSilent(eqLinked ? LINKEDFADERS_I : INDIVIDUALFADERS_I, "active", true);
  });

  // 2. Sliders and types, each with its command. A slider without a stored
  // value keeps its place, and the engine takes the value it shows: an
  // effect switched on plays and saves what its sliders show.
  const auto slider = [this](const char* key, int32_t element) {
    // A stored number moves the slider with its command, so the engine takes the value in the same
    // step.
    if (const auto number = effectpresets::Number(ReadKey(key))) {
      SettingsStep([&] { Skin().SetScrollerValue(element, *number); });
      return;
    }
    // Without a stored value the sample volume is left alone, and no value is handed to the
    // engine.
    if (element == SAMPLE_VOLUME_I) return;
    std::optional<double> shown;
    SettingsStep([&] { shown = Skin().GetScrollerValueDbl(element); });
    // The shown value goes to the engine as a fraction of 1000, so a slider showing 500 gives 0.5.
    if (shown) TakeSlider(element, *shown / 1000.0);
  };
  const auto type = [](const char* key, int32_t& member, int32_t first) {
    const auto number = effectpresets::Number(ReadKey(key));
    if (!number) return;
    member = CLng(*number);
    // Types 0 to 4 push the button at first + member. For example, type 2 pushes ECHO_EINS_I + 2.
    // A stored type outside that range is kept in the member, but no button is pushed.
    if (member >= 0 && member <= 4 && first >= 1) {
      SettingsStep([&] { Skin().SetButtonState(first + member, "active", true); });
    }
  };
  const auto button = [](const char* key, int32_t element) {
    const std::string text = ReadKey(key);
    // Empty text leaves the button in the state it already has.
    if (!text.empty()) SettingsStep([&] { Skin().SetButtonState(element, text, true); });
  };
  slider("fxSweepCut", POWERSWEEP_CUTOFF_I);
  slider("fxSweepRes", POWERSWEEP_RESONANCE_I);
  slider("fxSweepDir", POWERSWEEP_SWEEPDIR_I);
  slider("fxSweepTime", POWERSWEEP_TIME_I);
  slider("fxDriveDrive", OVERDRIVE_DRIVE_I);
  slider("fxChorSpeed", CHORUS_SPEED_I);
  slider("fxChorDrive", CHORUS_DRIVE_I);
  slider("fxEchoTime", ECHO_TIME_I);
  slider("fxEchoFeed", ECHO_FEEDBACK_I);
  slider("fxEchoVol", ECHO_VOLUME_I);
  type("fxEchoType", echoType, ECHO_EINS_I);
  slider("fxRevDelay", REVERB_PREDELAY_I);
  slider("fxRevTime", REVERB_TIME_I);
  slider("fxRevVol", REVERB_VOLUME_I);
  type("fxRevType", reverbType, REVERB_EINS_I);
  slider("fxVovCon", VOCODER_CONTOUR_I);
  slider("fxVocTone", VOCODER_TONE_I);

  // 3. The vocoder's sound: its name (loading it needs the wave editor).
  vocSamName = ReadKey("fxVocSam");
  // With no stored name, the vocoder falls back to "holow 01".
  if (vocSamName.empty()) vocSamName = "holow 01";

  // 4, 5. Intervals, time and tune.
  button("fxHarm+12", HARMONIZER_PLUS12_I);
  button("fxHarm+7", HARMONIZER_PLUS7_I);
  button("fxHarm+5", HARMONIZER_PLUS5_I);
  button("fxHarm-5", HARMONIZER_MINUS5_I);
  button("fxHarm-12", HARMONIZER_MINUS12_I);
  const std::pair<const char*, int32_t> typed[] = {
      {"fxTTOrg", WS_ORG_TEXT_I}, {"fxTTTune", NEW_TUNE_TEXT_I}, {"fxTTTemp", WS_NEW_TEXT_I}};
  for (const auto& [key, element] : typed) {
    const std::string text = ReadKey(key);
    // Non-numeric text is skipped, so the field keeps what it shows and TakeValues is not called
    // for it.
    if (!effectpresets::Number(text)) continue;
    SettingsStep([&, element = element] { Skin().TextEdit_SetTextSilent(element, text); });
    // The text is set silently, so TakeValues is what hands the typed value on.
    TakeValues(element);
  }
  button("fxTTMetro", METRO_I);
  button("fxTTA", A_I);

  // 6, 7. The switches last, then the sample's volume.
  const std::pair<const char*, int32_t> switches[] = {
      {"fxEQOn", EQ_ON_I},       {"fxSweepOn", POWERSWEEP_ON_I}, {"fxDriveOn", OVERDRIVE_ON_I},
      {"fxChorOn", CHORUS_ON_I}, {"fxEchoOn", ECHO_ON_I},        {"fxRevOn", REVERB_ON_I},
      {"fxVovOn", VOCODER_ON_I}, {"fxHarmOn", HARMONIZER_ON_I},  {"fxTTOn", TIME_ON_I}};
  // The switches come after every slider, type and value, so an effect that is switched on starts
  // with the settings already in place.
  for (const auto& [key, element] : switches) button(key, element);
  slider("fxVol", SAMPLE_VOLUME_I);
}

}  // namespace korvan
