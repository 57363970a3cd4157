// The mixer's element names, its set-up and its commands.
#include "screens/mixer/zv_Mixer.h"

#include <cstdio>
#include <optional>

#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/forms/Forms.h"
#include "screens/arranger/ArrangerSupport.h"
#include "screens/mixer/MixerSupport.h"
#include "shell/loop/EngineFollow.h"

namespace korvan {

using namespace mixerscreen;

// Ties one index field of the mixer to its skin element name. The pointer-to-member lets FirstInit
// write each resolved index straight into the matching field of this object.
struct zv_Mixer::Element {
  int32_t zv_Mixer::*index;
  const char* name;
};

// In the order FirstInit resolves them. The type buttons follow one another
// in the skin, so their indices are consecutive.
const zv_Mixer::Element zv_Mixer::kElements[] = {
    {&zv_Mixer::EFF_FXBOX_I, "MX_EFF_FXBOX"},
    {&zv_Mixer::EFF_BOOSTER_I, "MX_EFF_BOOSTER"},
    {&zv_Mixer::ECHO_ON_I, "MX_ECHO_ON"},
    {&zv_Mixer::CHORUS_ON_I, "MX_CHORUS_ON"},
    {&zv_Mixer::REVERB_ON_I, "MX_REVERB_ON"},
    {&zv_Mixer::BO_FXBOX_I, "MX_BO_FXBOX"},
    {&zv_Mixer::BO_BOOSTER_I, "MX_BO_BOOSTER"},
    {&zv_Mixer::EQ_ON_I, "MX_EQ_ON"},
    {&zv_Mixer::COMPRESSOR_ON_I, "MX_COMPRESSOR_ON"},
    {&zv_Mixer::STEREOWIDE_ON_I, "MX_STEREOWIDE_ON"},
    {&zv_Mixer::INDIVIDUALFADERS_I, "MX_INDIVIDUALFADERS"},
    {&zv_Mixer::LINKEDFADERS_I, "MX_LINKEDFADERS"},
    {&zv_Mixer::CLEAR_I, "MX_CLEAR"},
    {&zv_Mixer::ECHO_EINS_I, "MX_ECHO_EINS"},
    {&zv_Mixer::ECHO_ZWEI_I, "MX_ECHO_ZWEI"},
    {&zv_Mixer::ECHO_DREI_I, "MX_ECHO_DREI"},
    {&zv_Mixer::ECHO_VIER_I, "MX_ECHO_VIER"},
    {&zv_Mixer::ECHO_FUENF_I, "MX_ECHO_FUENF"},
    {&zv_Mixer::REVERB_EINS_I, "MX_REVERB_EINS"},
    {&zv_Mixer::REVERB_ZWEI_I, "MX_REVERB_ZWEI"},
    {&zv_Mixer::REVERB_DREI_I, "MX_REVERB_DREI"},
    {&zv_Mixer::REVERB_VIER_I, "MX_REVERB_VIER"},
    {&zv_Mixer::REVERB_FUENF_I, "MX_REVERB_FUENF"},
    {&zv_Mixer::ECHO_TIME_I, "MX_ECHO_TIME"},
    {&zv_Mixer::ECHO_FEEDBACK_I, "MX_ECHO_FEEDBACK"},
    {&zv_Mixer::ECHO_VOLUME_I, "MX_ECHO_VOLUME"},
    {&zv_Mixer::REVERB_PREDELAY_I, "MX_REVERB_PREDELAY"},
    {&zv_Mixer::REVERB_TIME_I, "MX_REVERB_TIME"},
    {&zv_Mixer::REVERB_VOLUME_I, "MX_REVERB_VOLUME"},
    {&zv_Mixer::CHORUS_SPEED_I, "MX_CHORUS_SPEED"},
    {&zv_Mixer::CHORUS_VOLUME_I, "MX_CHORUS_VOLUME"},
    {&zv_Mixer::COMPRESSOR_DRIVE_I, "MX_COMPRESSOR_DRIVE"},
    {&zv_Mixer::COMPRESSOR_GAIN_I, "MX_COMPRESSOR_GAIN"},
    {&zv_Mixer::STEREOWIDE_INTENSITY_I, "MX_STEREOWIDE_INTENSITY"},
    {&zv_Mixer::EQ_01_I, "MX_EQ_01"},
    {&zv_Mixer::EQ_02_I, "MX_EQ_02"},
    {&zv_Mixer::EQ_03_I, "MX_EQ_03"},
    {&zv_Mixer::EQ_04_I, "MX_EQ_04"},
    {&zv_Mixer::EQ_05_I, "MX_EQ_05"},
    {&zv_Mixer::EQ_06_I, "MX_EQ_06"},
    {&zv_Mixer::EQ_07_I, "MX_EQ_07"},
    {&zv_Mixer::EQ_08_I, "MX_EQ_08"},
    {&zv_Mixer::EQ_09_I, "MX_EQ_09"},
    {&zv_Mixer::EQ_10_I, "MX_EQ_10"},
    {&zv_Mixer::BG_EFFECTS_I, "MX_BG_EFFECTS"},
    {&zv_Mixer::BG_BOOSTER_I, "MX_BG_BOOSTER"},
    {&zv_Mixer::EFF_SCENES_GROUP_I, "MX_EFF_SCENES_GROUP"},
    {&zv_Mixer::COMBOBOX_ECHO_I, "MX_COMBOBOX_ECHO"},
    {&zv_Mixer::COMBOBOX_CHORUS_I, "MX_COMBOBOX_CHORUS"},
    {&zv_Mixer::COMBOBOX_REVERB_I, "MX_COMBOBOX_REVERB"},
    {&zv_Mixer::EFF_LED_ACTIVE01_I, "MX_EFF_LED_ACTIVE01"},
    {&zv_Mixer::EFF_LED_ACTIVE02_I, "MX_EFF_LED_ACTIVE02"},
    {&zv_Mixer::BO_SCENES_GROUP_I, "MX_BO_SCENES_GROUP"},
    {&zv_Mixer::COMBOBOX_EQ_I, "MX_COMBOBOX_EQ"},
    {&zv_Mixer::BO_LED_ACTIVE01_I, "MX_BO_LED_ACTIVE01"},
    {&zv_Mixer::BO_LED_ACTIVE02_I, "MX_BO_LED_ACTIVE02"},
    {&zv_Mixer::ECHOGROUP_I, "MX_ECHOGROUP"},
    {&zv_Mixer::REVERBGROUP_I, "MX_REVERBGROUP"},
};

// Built once, on the first call, from kElements in table order. The published name list and the
// order FirstInit resolves in therefore come from the same rows and cannot differ.
const std::vector<std::string>& zv_Mixer::ElementNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const Element& e : kElements) out.emplace_back(e.name);
    return out;
  }();
  return names;
}

// Fills every index field through its member pointer, by name lookup in the skin. A name the skin
// lacks leaves -1 in the field, which the guards in TakeCommand and TakeTypeButton rely on.
void zv_Mixer::FirstInit() {
  for (const Element& e : kElements) this->*e.index = UniMatrix::GetElementIndexByName(e.name);
}

void zv_Mixer::SecondInit() {
  // One slot more than there are bands, so band numbers 1 to kBands index the vector directly and
  // slot 0 stays unused. TakeEQFader and SetEQFader check the size, so they do nothing before this
  // has run.
  eqBands.assign(kBands + 1, EQBand{});
  for (int32_t band = 1; band <= kBands; ++band) {
    char name[16];
    // Builds the names "MX_EQ_01" to "MX_EQ_10", the same names the EQ_xx_I fields resolve from.
    std::snprintf(name, sizeof name, "MX_EQ_%02d", band);
    EQBand& record = eqBands[size_t(band)];
    // Each band's lookup and scroller read is its own step, so a band missing from the skin keeps
    // its default record and the other bands still load.
    Try([&] { record.elementIndex = UniMatrix::GetElementIndexByName(name); });
    Try([&] { record.value = Skin().GetScrollerValue(record.elementIndex); });
  }
  // Runs after the bands are read, and is skipped alone if it fails.
  Try([&] { FillEffectPresetLists(); });
}

// Returns 1 for an element the mixer handles or deliberately swallows, such as the combo boxes and
// LEDs, whose branch is empty. It returns 0 for background and group frames, for unknown elements
// and for a context-menu pick.
int32_t zv_Mixer::TakeCommand(const std::string& commandName, const std::string& commandValue,
                              const std::string& elementname, int32_t elementindex,
                              const std::string& scrollValue) {
  // A pick in the mixer's context menu, whatever element brought it.
  if (EqualsText(commandName, "KontextMenu")) {
    // The arranger is asked to update before the pick is handled.
    Try([] { Bridge().R_SendProxyCommand("UpdateArranger", 0); });
    OrganizeContextMenu(commandValue);
    return 0;
  }
  // An element the skin lacks resolves to -1; commands carry 1 or more.
  int32_t taken = 0;
  // Unresolved fields hold -1, and unset fields hold 0. Without this guard an incoming index of 0
  // or -1 would match those fields and trigger their branches.
  if (elementindex >= 1) {
    taken = 1;
    const auto is = [elementindex](int32_t element) { return elementindex == element; };
    if (is(EFF_FXBOX_I) || is(BO_BOOSTER_I)) {
      // The page already shown.
    } else if (is(EFF_BOOSTER_I)) {
      // Switches to the booster page and marks that page's own booster tab active, so the new page
      // opens with its tab selected.
      ShowPage(kBoosterPage, BO_BOOSTER_I);
    } else if (is(BO_FXBOX_I)) {
      ShowPage(kEffectsPage, EFF_FXBOX_I);
    } else if (TakeSwitch(elementindex) || TakeTypeButton(elementindex)) {
    } else if (is(INDIVIDUALFADERS_I)) {
      // Only changes how later band moves spread; see TakeEQFader.
      eqLinked = false;
    } else if (is(LINKEDFADERS_I)) {
      eqLinked = true;
    } else if (is(CLEAR_I)) {
      ShowHourglass();
      // Applies the built-in curve of the preset currently selected in the EQ list.
      ClearEQ(eqListIndex);
    } else if (TakeSlider(elementindex, scrollValue)) {
    } else if (IsBandSlider(elementindex)) {
      // The element name is passed on because TakeEQFader reads the band number from its last two
      // characters.
      TakeEQFader(elementname, scrollValue);
    } else if (is(BG_EFFECTS_I) || is(BG_BOOSTER_I) || is(ECHOGROUP_I) || is(REVERBGROUP_I)) {
      // Frames and backgrounds are recognised but reported as not taken.
      taken = 0;
    } else if (is(EFF_SCENES_GROUP_I) || is(BO_SCENES_GROUP_I) || is(COMBOBOX_ECHO_I) ||
               is(COMBOBOX_CHORUS_I) || is(COMBOBOX_REVERB_I) || is(COMBOBOX_EQ_I) ||
               is(EFF_LED_ACTIVE01_I) || is(EFF_LED_ACTIVE02_I) || is(BO_LED_ACTIVE01_I) ||
               is(BO_LED_ACTIVE02_I)) {
    } else {
      taken = 0;
    }
  }
  // Runs for every element command, so the hourglass shown by any branch is always replaced.
  ShowPointer();
  return taken;
}

// Checks the ten band fields in turn. The caller has already excluded indices below 1, so
// unresolved bands (-1) cannot match.
bool zv_Mixer::IsBandSlider(int32_t elementindex) const {
  for (int32_t band :
       {EQ_01_I, EQ_02_I, EQ_03_I, EQ_04_I, EQ_05_I, EQ_06_I, EQ_07_I, EQ_08_I, EQ_09_I, EQ_10_I}) {
    if (band == elementindex) return true;
  }
  return false;
}

// Each row links an on/off switch to its LED group and its engine routine. For the matching switch
// the LEDs update, the button state is read ("active" means on), and 1 or 0 goes to the engine. If
// the state read fails, on stays false and 0 is sent.
bool zv_Mixer::TakeSwitch(int32_t elementindex) {
  using Routine = int32_t (zv_Vandrel::*)(int32_t);
  struct Switch {
    int32_t index;
    const char* led;
    Routine routine;
  };
  const Switch switches[] = {
      {ECHO_ON_I, "mxEffects1", &zv_Vandrel::R_MEchoUse},
      {CHORUS_ON_I, "mxEffects2", &zv_Vandrel::R_MChorusUse},
      {REVERB_ON_I, "mxEffects3", &zv_Vandrel::R_MReverbUse},
      {EQ_ON_I, "mxBooster1", &zv_Vandrel::R_MEQUse},
      {COMPRESSOR_ON_I, "mxBooster2", &zv_Vandrel::R_UseComperssor},
      {STEREOWIDE_ON_I, "mxBooster3", &zv_Vandrel::R_UseStereoWide},
  };
  for (const Switch& s : switches) {
    if (s.index != elementindex) continue;
    Try([&] { UniMatrix::UpdateMixerLeds(elementindex, s.led); });
    bool on = false;
    Try([&] { on = EqualsText(Skin().GetButtonState(elementindex), "active"); });
    Try([&] { (Bridge().*s.routine)(on ? 1 : 0); });
    if (elementindex == EQ_ON_I) equalOn = on;
    // True even when the calls failed, so TakeCommand stops looking at further branches.
    return true;
  }
  return false;
}

bool zv_Mixer::TakeTypeButton(int32_t elementindex) {
  // A range of five buttons, usable only when both ends are in the skin.
  const auto inRange = [elementindex](int32_t first, int32_t last) {
    // Requires both ends to be resolved and in order, so a range with an unresolved end (-1) or a
    // reversed range never matches. Example: ECHO_EINS_I = 20 and a press on 23 give echoType 3.
    return first >= 1 && last >= first && elementindex >= first && elementindex <= last;
  };
  if (inRange(ECHO_EINS_I, ECHO_FUENF_I)) {
    echoType = elementindex - ECHO_EINS_I;
    Try([&] { Bridge().R_MSetEchoType(echoType); });
    return true;
  }
  if (inRange(REVERB_EINS_I, REVERB_FUENF_I)) {
    reverbType = elementindex - REVERB_EINS_I;
    Try([&] { Bridge().R_MSetReverbType(reverbType); });
    return true;
  }
  return false;
}

// Maps each effect slider to its engine setter. The skin's scroll value is divided by 1000, so 750
// reaches the engine as 0.75.
bool zv_Mixer::TakeSlider(int32_t elementindex, const std::string& scrollValue) {
  using Routine = int32_t (zv_Vandrel::*)(double);
  const std::pair<int32_t, Routine> sliders[] = {
      {ECHO_TIME_I, &zv_Vandrel::R_MEchoSetTime},
      {ECHO_FEEDBACK_I, &zv_Vandrel::R_MEchoSetFeedback},
      {ECHO_VOLUME_I, &zv_Vandrel::R_MEchoSetVolume},
      {REVERB_PREDELAY_I, &zv_Vandrel::R_MReverbSetPredelay},
      {REVERB_TIME_I, &zv_Vandrel::R_MReverbSetTime},
      {REVERB_VOLUME_I, &zv_Vandrel::R_MReverbSetVolume},
      {CHORUS_SPEED_I, &zv_Vandrel::R_MChorusSetSpeed},
      {CHORUS_VOLUME_I, &zv_Vandrel::R_MChorusSetDrive},
      {COMPRESSOR_DRIVE_I, &zv_Vandrel::R_SetCompressorDrive},
      {COMPRESSOR_GAIN_I, &zv_Vandrel::R_SetCompressorGain},
      {STEREOWIDE_INTENSITY_I, &zv_Vandrel::R_SetStereoWide},
  };
  for (const auto& [index, routine] : sliders) {
    if (index != elementindex) continue;
    // A value that is no number is not passed on.
    if (const std::optional<double> value = mainscreen::ScrollNumber(scrollValue)) {
      Try([&] { (Bridge().*routine)(*value / 1000.0); });
    }
    // Counts as taken even when the value was not a number, so no later branch handles the slider.
    return true;
  }
  return false;
}

// Records the new sub-scene and marks the target page's tab before switching to the mixer scene,
// so the subscene and tab are already set when the switch runs.
void zv_Mixer::ShowPage(const char* page, int32_t tab) {
  ShowHourglass();
  actualSubScene = page;
  Try([&] { Skin().SetButtonStateSilent(tab, "active", true); });
  Try([] { Organizer().SzenenUmschalten(UniMatrix::mixerScene); });
}

void zv_Mixer::TakeEQFader(const std::string& elementname, const std::string& value) {
  // Band from the element name's last two characters, e.g. "MX_EQ_07" gives 7. A name without
  // digits gives 0 and is rejected below.
  const int32_t band = CLng(Val(Right(elementname, 2)));
  const std::optional<double> moved = mainscreen::ScrollNumber(value);
  // Without the band table (page not set up) or a number nothing moves.
  if (band < 1 || band > kBands || size_t(band) >= eqBands.size() || !moved) return;
  if (eqLinked) {
    // Example: band 5 moves from 500 to 600, so d = 100. Bands 4 and 6 rise by 75, and bands 3 and
    // 7 rise by 25. Neighbours outside 1 to 10 are skipped, and SetEQFader clamps each result.
    const double d = *moved - eqBands[size_t(band)].value;
    const std::pair<int32_t, double> neighbours[] = {
        {band - 2, 0.25}, {band - 1, 0.75}, {band + 1, 0.75}, {band + 2, 0.25}};
    for (const auto& [n, factor] : neighbours) {
      if (n >= 1 && n <= kBands) SetEQFader(n, eqBands[size_t(n)].value + factor * d);
    }
  }
  // Stored after the neighbours are computed, because d uses the band's old value. The band's own
  // slider is not set here, since the user has already moved it; only the engine is told.
  eqBands[size_t(band)].value = *moved;
  Try([&] { Bridge().R_MEQSetFader(band, EngineFader(*moved)); });
}

void zv_Mixer::SetEQFader(int32_t band, double value) {
  // Also protects against being called before SecondInit sized the table.
  if (band < 1 || size_t(band) >= eqBands.size()) return;
  EQBand& record = eqBands[size_t(band)];
  // Clamps to 0 to 1000, e.g. 1075 becomes 1000 and -20 becomes 0. The clamped value is what gets
  // stored, shown and sent.
  record.value = value > 1000.0 ? 1000.0 : (value < 0.0 ? 0.0 : value);
  // A band whose element did not resolve keeps only its stored value and engine setting.
  if (record.elementIndex >= 1) {
    Try([&] { Skin().SetScrollerValueSilent(record.elementIndex, record.value); });
  }
  Try([&] { Bridge().R_MEQSetFader(band, EngineFader(record.value)); });
}

}  // namespace korvan
