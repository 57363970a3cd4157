// The mixer's effect preset strings and equaliser curves, its preset lists,
// its settings in the mix's persistence scope and its context keys.
#include <array>
#include <optional>
#include <string>

#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/forms/Forms.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "screens/mixer/MixerSupport.h"
#include "screens/mixer/zv_Mixer.h"
#include "shell/startup/StartUpState.h"

namespace korvan {

using namespace mixerscreen;

namespace {

using effectpresets::kEQPresets;

// Curve listIndex of the mixer's eight in the shared table, or null outside 0 to 7.
std::string* EQPreset(int32_t listIndex) {
  if (listIndex < 0 || listIndex >= kEQPresets) return nullptr;
  return &UniMatrix::mxEQPresets[size_t(listIndex)];
}

RQPersistanceMaster2& Store() { return Need(UniMatrix::persistenceMaster, "persistence"); }

std::string Read(const char* key) {
  std::string value;
  // Any failure leaves the value empty, which callers treat as no stored value. The getter takes
  // the key first and the scope second; the setter below takes them the other way round.
  Try([&] { value = Store().GetPersistantValue(key, kGruppe1); });
  return value;
}

void Write(const char* key, const std::string& value) {
  Try([&] { Store().SetPersistantValue(kGruppe1, key, value); });
}

// A list entry of a mix: a whole number within the list; anything else is
// the first entry.
int32_t ListEntry(const std::string& text, int32_t entries) {
  const std::optional<double> number = effectpresets::Number(text);
  if (!number) return 0;
  // Examples with 15 entries: "3" gives 3 and "2.5" rounds to even as 2. "15", "-1" or text that
  // is no number all give 0.
  const int32_t entry = CLng(*number);
  return entry >= 0 && entry < entries ? entry : 0;
}

}  // namespace

// ---------------------------------------------------------------- presets

std::optional<effectpresets::EffectControls> zv_Mixer::EffectOf(int32_t comboIndex) {
  using effectpresets::EffectControls;
  // Slider order is the field order of the preset string, so echo time is field 0 and echo volume
  // field 2. Only these three boxes are mapped; any other box gives nothing.
  if (comboIndex == COMBOBOX_ECHO_I) {
    return EffectControls{effectpresets::kEchoSlots,
                          {ECHO_TIME_I, ECHO_FEEDBACK_I, ECHO_VOLUME_I},
                          &echoType,
                          ECHO_EINS_I};
  }
  if (comboIndex == COMBOBOX_REVERB_I) {
    return EffectControls{effectpresets::kReverbSlots,
                          {REVERB_PREDELAY_I, REVERB_TIME_I, REVERB_VOLUME_I},
                          &reverbType,
                          REVERB_EINS_I};
  }
  if (comboIndex == COMBOBOX_CHORUS_I) {
    // Chorus has no type, so it has a null member and button -1, and ReadString sets only its two
    // sliders.
    return EffectControls{
        effectpresets::kChorusSlots, {CHORUS_SPEED_I, CHORUS_VOLUME_I}, nullptr, -1};
  }
  return std::nullopt;
}

std::string zv_Mixer::WriteString(int32_t comboIndex, int32_t listIndex) {
  const auto effect = EffectOf(comboIndex);
  // An unmapped box stores nothing and returns empty text.
  return effect ? effectpresets::WriteString(*effect, listIndex) : std::string();
}

void zv_Mixer::SetTypeButton(int32_t first, int32_t type) {
  // The five buttons follow one another; other numbers press none.
  if (type < 0 || type > 4 || first < 1) return;
  Try([&] { Skin().SetButtonState(first + type, "active", true); });
}

void zv_Mixer::ReadString(int32_t comboIndex, int32_t listIndex) {
  // An unmapped box changes nothing.
  if (const auto effect = EffectOf(comboIndex)) effectpresets::ReadString(*effect, listIndex);
}

// ---------------------------------------------------------------- curves

double zv_Mixer::EngineFader(double value) {
  // The master equaliser takes a band only for 0 < f <= 0.999999: the ends
  // of the sliders are sent just inside, so full cut and boost are heard.
  const double f = value / 1000.0;
  constexpr double kLowest = 0.000001;
  constexpr double kHighest = 0.999999;
  // Examples: 0 gives 0.000001, 500 gives 0.5, and 1000 gives 0.999999.
  return f < kLowest ? kLowest : (f > kHighest ? kHighest : f);
}

effectpresets::EQCurves zv_Mixer::Curves() {
  // The curves are built on each call from the mixer's band records and the shared curve table.
  // Band numbers pass unchanged, and each value goes through EngineFader before it reaches the
  // master equaliser.
  return {&eqBands, &UniMatrix::mxEQPresets, kBands, &effectpresets::kMixerCurves,
          [](int32_t band, double value) { Bridge().R_MEQSetFader(band, EngineFader(value)); }};
}

std::string zv_Mixer::MakeEQString(int32_t listIndex) {
  return effectpresets::WriteEQString(Curves(), listIndex);
}

void zv_Mixer::ReadEQString(int32_t listIndex) { effectpresets::ReadEQString(Curves(), listIndex); }

void zv_Mixer::ClearEQ(int32_t listIndex) { effectpresets::ClearEQ(Curves(), listIndex); }

// ---------------------------------------------------------------- lists

void zv_Mixer::FillEffectPresetLists() {
  std::string user;
  // The user label is read once; if that read fails, user entries are named " 1" to " 5".
  Try([&] { user = Skin().GetKonstante("T_USER"); });
  const auto fill = [&](int32_t combo, const char* stem, int32_t presets, int32_t users) {
    for (int32_t n = 1; n <= presets; ++n) {
      Try([&] {
        Skin().ComboBox2_AddElement(combo, Skin().GetKonstante(stem + std::to_string(n)));
      });
    }
    for (int32_t n = 1; n <= users; ++n) {
      Try([&] { Skin().ComboBox2_AddElement(combo, user + " " + std::to_string(n)); });
    }
    Try([&] { Skin().ComboBox2_SetSelectedIndex(combo, 0); });
  };
  // The three built-in entries come first, so EQ entries 0 to 2 match the built-in curves and
  // entries 3 to 7 match the five user curves.
  for (const char* key : {"T_HI_PASS", "T_LO_PASS", "T_BAND_PASS"}) {
    Try([&] { Skin().ComboBox2_AddElement(COMBOBOX_EQ_I, Skin().GetKonstante(key)); });
  }
  // The EQ list gets 3 + 5 = 8 entries, chorus gets 10, and echo and reverb get 15 each;
  // SetMixerFX bounds stored entries by these counts. Echo entry e is preset slot e + 1, so its
  // fifteen entries fill slots 1 to 15.
  fill(COMBOBOX_EQ_I, "", 0, 5);
  fill(COMBOBOX_CHORUS_I, "T_C_PRESET", 5, 5);
  fill(COMBOBOX_ECHO_I, "T_E_PRESET", 10, 5);
  fill(COMBOBOX_REVERB_I, "T_R_PRESET", 10, 5);
  for (int32_t combo : {COMBOBOX_EQ_I, COMBOBOX_CHORUS_I, COMBOBOX_ECHO_I, COMBOBOX_REVERB_I}) {
    // Each box shows its first entry's text.
    Try([&] { Skin().ComboBox2_SetText(combo, Skin().ComboBox2_GetItemText(combo, 0), ""); });
  }
}

void zv_Mixer::SelectSilently(int32_t combo, int32_t entry) {
  // The position and the shown text are set in two separate tries, so the text still follows the
  // entry when the first call fails.
  Try([&] { Skin().ComboBox2_SetSelectedIndexSilent(combo, entry); });
  Try([&] { Skin().ComboBox2_SetText(combo, Skin().ComboBox2_GetItemText(combo, entry), ""); });
}

// ---------------------------------------------------------------- the mix

void zv_Mixer::GetMixerFX() {
  // Both readers give empty text or "0" when the skin call fails, and that is what gets stored.
  const auto state = [](int32_t element) {
    std::string text;
    Try([&] { text = Skin().GetButtonState(element); });
    return text;
  };
  const auto value = [](int32_t element) {
    int32_t v = 0;
    Try([&] { v = Skin().GetScrollerValue(element); });
    return std::to_string(v);
  };
  Write("mxEQPre", std::to_string(eqListIndex));
  // MakeEQString also stores the bands' curve into preset eqListIndex, so mxEQFader below saves
  // that same text; it must come after this line to carry the current bands.
  Write("mxEQString", MakeEQString(eqListIndex));
  Write("mxChorPre", std::to_string(cListIndex));
  Write("mxEchoPre", std::to_string(eListIndex));
  Write("mxRevPre", std::to_string(rListIndex));
  Write("mxEQOn", state(EQ_ON_I));
  Write("mxChorOn", state(CHORUS_ON_I));
  Write("mxEchoOn", state(ECHO_ON_I));
  Write("mxRevOn", state(REVERB_ON_I));
  Write("mxCompOn", state(COMPRESSOR_ON_I));
  Write("mxStereoOn", state(STEREOWIDE_ON_I));
  const std::string* curve = EQPreset(eqListIndex);
  Write("mxEQFader", curve != nullptr ? *curve : std::string());
  Write("mxEQLink", state(LINKEDFADERS_I));
  Write("mxChorSpeed", value(CHORUS_SPEED_I));
  Write("mxChorVol", value(CHORUS_VOLUME_I));
  Write("mxEchoTime", value(ECHO_TIME_I));
  Write("mxEchoFeed", value(ECHO_FEEDBACK_I));
  Write("mxEchoVol", value(ECHO_VOLUME_I));
  // Types are stored from the members, not from the buttons.
  Write("mxEchoType", std::to_string(echoType));
  Write("mxRevDelay", value(REVERB_PREDELAY_I));
  Write("mxRevTime", value(REVERB_TIME_I));
  Write("mxRevVol", value(REVERB_VOLUME_I));
  Write("mxRevType", std::to_string(reverbType));
  Write("mxCompDrive", value(COMPRESSOR_DRIVE_I));
  Write("mxCompGain", value(COMPRESSOR_GAIN_I));
  Write("mxStereoInt", value(STEREOWIDE_INTENSITY_I));
}

void zv_Mixer::SetMixerFX() {
  // The equaliser preset and its curve; an empty curve is the built-in one.
  eqListIndex = ListEntry(Read("mxEQPre"), kEQPresets);
  // The box follows the stored entry before any curve is applied, so the curve lands in that
  // entry's preset.
  SelectSilently(COMBOBOX_EQ_I, eqListIndex);
  const auto applyCurve = [&](const std::string& curve) {
    // The stored curve overwrites that entry's preset in the shared table, then ReadEQString sets
    // the sliders and the engine from it.
    if (std::string* preset = EQPreset(eqListIndex)) *preset = curve;
    ReadEQString(eqListIndex);
  };
  if (const std::string curve = Read("mxEQString"); !curve.empty()) {
    applyCurve(curve);
  } else {
    // With no stored curve, the clear button is pressed through the skin instead.
    Try([&] { Skin().PushButton(CLEAR_I); });
  }
  // Only the lists change: the sliders come from their own keys.
  cListIndex = ListEntry(Read("mxChorPre"), 10);
  SelectSilently(COMBOBOX_CHORUS_I, cListIndex);
  eListIndex = ListEntry(Read("mxEchoPre"), 15);
  SelectSilently(COMBOBOX_ECHO_I, eListIndex);
  rListIndex = ListEntry(Read("mxRevPre"), 15);
  SelectSilently(COMBOBOX_REVERB_I, rListIndex);
  // For a mix saved by GetMixerFX this is the same curve as mxEQString, applied once more; when
  // only this key holds a curve, it alone sets the equaliser.
  if (const std::string curve = Read("mxEQFader"); !curve.empty()) applyCurve(curve);

  // Any stored text other than "active", empty included, selects individual faders.
  const int32_t linkButton =
      EqualsText(Read("mxEQLink"), "active") ? LINKEDFADERS_I : INDIVIDUALFADERS_I;
  Try([&] { Skin().SetButtonState(linkButton, "active", true); });

  // Each slider with its command, which hands the value to the engine. A
  // slider the mix stores no value for keeps its place, and the engine takes
  // the value it shows: an effect switched on plays, saves and comes back
  // with what the mixer shows (the same for an effect type).
  const auto slider = [](const char* key, int32_t element) {
    // The stored value or, when there is none, the slider's current value is set again with its
    // command so the engine receives it. When both reads fail the slider is left alone.
    std::optional<double> value = effectpresets::Number(Read(key));
    if (!value) Try([&] { value = Skin().GetScrollerValueDbl(element); });
    if (value) Try([&] { Skin().SetScrollerValue(element, *value); });
  };
  const auto type = [&](const char* key, int32_t& member, int32_t firstButton) {
    // A stored type that is no number keeps the member, and the button for the member's value is
    // pressed either way.
    if (const std::optional<double> number = effectpresets::Number(Read(key))) {
      member = CLng(*number);
    }
    SetTypeButton(firstButton, member);
  };
  slider("mxChorSpeed", CHORUS_SPEED_I);
  slider("mxChorVol", CHORUS_VOLUME_I);
  slider("mxEchoTime", ECHO_TIME_I);
  slider("mxEchoFeed", ECHO_FEEDBACK_I);
  slider("mxEchoVol", ECHO_VOLUME_I);
  type("mxEchoType", echoType, ECHO_EINS_I);
  slider("mxRevDelay", REVERB_PREDELAY_I);
  slider("mxRevTime", REVERB_TIME_I);
  slider("mxRevVol", REVERB_VOLUME_I);
  type("mxRevType", reverbType, REVERB_EINS_I);
  slider("mxCompDrive", COMPRESSOR_DRIVE_I);
  slider("mxCompGain", COMPRESSOR_GAIN_I);
  slider("mxStereoInt", STEREOWIDE_INTENSITY_I);

  // The switches last, once every parameter has reached the engine.
  const std::pair<const char*, int32_t> switches[] = {
      {"mxEQOn", EQ_ON_I},      {"mxChorOn", CHORUS_ON_I},     {"mxEchoOn", ECHO_ON_I},
      {"mxRevOn", REVERB_ON_I}, {"mxCompOn", COMPRESSOR_ON_I}, {"mxStereoOn", STEREOWIDE_ON_I}};
  for (const auto& [key, element] : switches) {
    const std::string state = Read(key);
    // An empty stored state leaves that switch as it is; any other text is set as the button's
    // state.
    if (!state.empty()) Try([&] { Skin().SetButtonState(element, state, true); });
  }
}

void zv_Mixer::OrganizeContextMenu(const std::string& key) {
  Try([] {
    ArrangerModule& arranger = Need(UniMatrix::modules.arranger, "main screen");
    // If the arranger is playing, its stop button is set passive before any menu action.
    if (arranger.isPlaying) Skin().SetButtonState(arranger.STOP_I, "passive", true);
  });
  const auto is = [&key](const char* word) { return EqualsText(key, word); };
  if (is("K_LOAD_MIX") || is("K_SAVE_MIX") || is("K_EXPORT_SONG")) {
    // Loading, saving and exporting go to the arranger's own context menu with the same key.
    Try([&] { Need(UniMatrix::modules.arranger, "main screen").OrganizeContextMenu(key); });
  } else if (is("K_RESET_MIXER")) {
    // Reset sends the engine's proxy command and then sets all six effect switches passive.
    Try([] { Bridge().R_SendProxyCommand("ResetMixer", 0); });
    for (int32_t element :
         {EQ_ON_I, ECHO_ON_I, CHORUS_ON_I, REVERB_ON_I, COMPRESSOR_ON_I, STEREOWIDE_ON_I}) {
      Try([&] { Skin().SetButtonState(element, "passive", true); });
    }
  }
  // Whatever the key, the surface is then unlocked, focus is set and the pointer is shown, with
  // quick tips first when they are on.
  if (UniMatrix::quickTipsOn) Universal("YR_QuickTipsOn");
  Universal("YR_UnLockSurface");
  Universal("YR_SetFocus");
  ShowPointer();
}

}  // namespace korvan
