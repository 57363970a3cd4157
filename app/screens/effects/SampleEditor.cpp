// The effects studio's element names, its set-up and its commands.
#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>

#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/forms/Forms.h"
#include "foundation/forms/ResumeNext.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "screens/arranger/ArrangerSupport.h"
#include "screens/effects/zv_SampleEditor.h"
#include "shell/loop/EngineFollow.h"
#include "shell/startup/StartUpState.h"

namespace korvan {

namespace {

using mainscreen::Bridge;
using mainscreen::Need;
using mainscreen::Organizer;
using mainscreen::ShowHourglass;
using mainscreen::ShowPointer;
using mainscreen::Skin;
using mainscreen::Universal;

template <class F>
void StudioStep(F&& step) {
  // Every skin and engine call in this file goes through here and is handed to ResumeNext under
  // the module's name.
  ResumeNext("zv_SampleEditor", std::forward<F>(step));
}

// Number of equaliser bands, FX_EQ_01 to FX_EQ_21. The band tables are one slot larger, so bands
// index from 1 and slot 0 is unused.
constexpr int32_t kStudioBands = 21;
// Persistence scope of the stored LED states that SecondInit reads.
constexpr int32_t kStudioScope = 2;

std::string BandName(int32_t band) {
  char name[16];
  // Two digits with a leading zero, so band 7 gives "FX_EQ_07"; 16 bytes hold that with room to
  // spare.
  std::snprintf(name, sizeof name, "FX_EQ_%02d", band);
  return name;
}

bool StudioSwitchOn(int32_t element) {
  bool on = false;
  // on starts false, so the answer is also false whenever the step does not assign it. Only a
  // state equal to "active" counts as on.
  StudioStep([&] { on = EqualsText(Skin().GetButtonState(element), "active"); });
  return on;
}

}  // namespace

struct zv_SampleEditor::Element {
  int32_t zv_SampleEditor::*index;  // null: an equaliser band
  const char* name;
};

// In the order FirstInit resolves them; the bands FX_EQ_01 .. FX_EQ_21 come
// where the null entry stands. The type buttons follow one another in the
// skin, so their indices are consecutive.
const zv_SampleEditor::Element zv_SampleEditor::kElements[] = {
    {&zv_SampleEditor::FXEQ_I, "FX_FXEQ"},
    {&zv_SampleEditor::FXPOWERSWEEP_I, "FX_FXPOWERSWEEP"},
    {&zv_SampleEditor::FXVOCODER_I, "FX_FXVOCODER"},
    {&zv_SampleEditor::FXTIME_I, "FX_FXTIME"},
    {&zv_SampleEditor::CUT_I, "FX_CUT"},
    {&zv_SampleEditor::COPY_I, "FX_COPY"},
    {&zv_SampleEditor::PASTE_I, "FX_PASTE"},
    {&zv_SampleEditor::TRIM_I, "FX_TRIM"},
    {&zv_SampleEditor::CREATE_I, "FX_CREATE"},
    {&zv_SampleEditor::INSERT_I, "FX_INSERT"},
    {&zv_SampleEditor::NORMALIZE_I, "FX_NORMALIZE"},
    {&zv_SampleEditor::FADEIN_I, "FX_FADEIN"},
    {&zv_SampleEditor::FADEOUT_I, "FX_FADEOUT"},
    {&zv_SampleEditor::UNDO_I, "FX_UNDO"},
    {&zv_SampleEditor::REDO_I, "FX_REDO"},
    {&zv_SampleEditor::PLAY_I, "FX_PLAY"},
    {&zv_SampleEditor::STOP_I, "FX_STOP"},
    {&zv_SampleEditor::LOOP_I, "FX_LOOP"},
    {&zv_SampleEditor::ECHO_EINS_I, "FX_ECHO_EINS"},
    {&zv_SampleEditor::ECHO_ZWEI_I, "FX_ECHO_ZWEI"},
    {&zv_SampleEditor::ECHO_DREI_I, "FX_ECHO_DREI"},
    {&zv_SampleEditor::ECHO_VIER_I, "FX_ECHO_VIER"},
    {&zv_SampleEditor::ECHO_FUENF_I, "FX_ECHO_FUENF"},
    {&zv_SampleEditor::REVERB_EINS_I, "FX_REVERB_EINS"},
    {&zv_SampleEditor::REVERB_ZWEI_I, "FX_REVERB_ZWEI"},
    {&zv_SampleEditor::REVERB_DREI_I, "FX_REVERB_DREI"},
    {&zv_SampleEditor::REVERB_VIER_I, "FX_REVERB_VIER"},
    {&zv_SampleEditor::REVERB_FUENF_I, "FX_REVERB_FUENF"},
    {&zv_SampleEditor::ECHO_ON_I, "FX_ECHO_ON"},
    {&zv_SampleEditor::REVERB_ON_I, "FX_REVERB_ON"},
    {&zv_SampleEditor::INDIVIDUALFADERS_I, "FX_INDIVIDUALFADERS"},
    {&zv_SampleEditor::LINKEDFADERS_I, "FX_LINKEDFADERS"},
    {&zv_SampleEditor::CLEAR_I, "FX_CLEAR"},
    {&zv_SampleEditor::EQ_ON_I, "FX_EQ_ON"},
    {&zv_SampleEditor::POWERSWEEP_ON_I, "FX_POWERSWEEP_ON"},
    {&zv_SampleEditor::OVERDRIVE_ON_I, "FX_OVERDRIVE_ON"},
    {&zv_SampleEditor::CHORUS_ON_I, "FX_CHORUS_ON"},
    {&zv_SampleEditor::UP_I, "FX_UP"},
    {&zv_SampleEditor::DOWN_I, "FX_DOWN"},
    {&zv_SampleEditor::LEFT_I, "FX_LEFT"},
    {&zv_SampleEditor::RIGHT_I, "FX_RIGHT"},
    {&zv_SampleEditor::METRO_I, "FX_METRO"},
    {&zv_SampleEditor::A_I, "FX_A"},
    {&zv_SampleEditor::TIME_ON_I, "FX_TIME_ON"},
    {&zv_SampleEditor::HARMONIZER_PLUS12_I, "FX_HARMONIZER_PLUS12"},
    {&zv_SampleEditor::HARMONIZER_PLUS7_I, "FX_HARMONIZER_PLUS7"},
    {&zv_SampleEditor::HARMONIZER_PLUS5_I, "FX_HARMONIZER_PLUS5"},
    {&zv_SampleEditor::HARMONIZER_MINUS5_I, "FX_HARMONIZER_MINUS5"},
    {&zv_SampleEditor::HARMONIZER_MINUS12_I, "FX_HARMONIZER_MINUS12"},
    {&zv_SampleEditor::VOCODER_ON_I, "FX_VOCODER_ON"},
    {&zv_SampleEditor::HARMONIZER_ON_I, "FX_HARMONIZER_ON"},
    {&zv_SampleEditor::SAMPLE_VOLUME_I, "FX_SAMPLE_VOLUME"},
    {&zv_SampleEditor::LEVEL_I, "FX_LEVEL"},
    {&zv_SampleEditor::WAVE_SCROLL_I, "FX_WAVE_SCROLL"},
    {&zv_SampleEditor::ZOOM_SCROLL_I, "FX_ZOOM_SCROLL"},
    {&zv_SampleEditor::ECHO_TIME_I, "FX_ECHO_TIME"},
    {&zv_SampleEditor::ECHO_FEEDBACK_I, "FX_ECHO_FEEDBACK"},
    {&zv_SampleEditor::ECHO_VOLUME_I, "FX_ECHO_VOLUME"},
    {&zv_SampleEditor::REVERB_PREDELAY_I, "FX_REVERB_PREDELAY"},
    {&zv_SampleEditor::REVERB_TIME_I, "FX_REVERB_TIME"},
    {&zv_SampleEditor::REVERB_VOLUME_I, "FX_REVERB_VOLUME"},
    {&zv_SampleEditor::POWERSWEEP_CUTOFF_I, "FX_POWERSWEEP_CUTOFF"},
    {&zv_SampleEditor::POWERSWEEP_RESONANCE_I, "FX_POWERSWEEP_RESONANCE"},
    {&zv_SampleEditor::POWERSWEEP_SWEEPDIR_I, "FX_POWERSWEEP_SWEEPDIR"},
    {&zv_SampleEditor::POWERSWEEP_TIME_I, "FX_POWERSWEEP_TIME"},
    {&zv_SampleEditor::OVERDRIVE_DRIVE_I, "FX_OVERDRIVE_DRIVE"},
    {&zv_SampleEditor::CHORUS_SPEED_I, "FX_CHORUS_SPEED"},
    {&zv_SampleEditor::CHORUS_DRIVE_I, "FX_CHORUS_DRIVE"},
    {&zv_SampleEditor::VOCODER_CONTOUR_I, "FX_VOCODER_CONTOUR"},
    {&zv_SampleEditor::VOCODER_TONE_I, "FX_VOCODER_TONE"},
    {nullptr, "FX_EQ_"},
    {&zv_SampleEditor::BACKGROUND_I, "FX_BACKGROUND"},
    {&zv_SampleEditor::BG_EQ_I, "FX_BG_EQ"},
    {&zv_SampleEditor::BG_POWERSWEEP_I, "FX_BG_POWERSWEEP"},
    {&zv_SampleEditor::BG_TIME_I, "FX_BG_TIME"},
    {&zv_SampleEditor::WS_ORG_TEXT_I, "FX_WS_ORG_TEXT"},
    {&zv_SampleEditor::WS_NEW_TEXT_I, "FX_WS_NEW_TEXT"},
    {&zv_SampleEditor::NEW_TUNE_TEXT_I, "FX_NEW_TUNE_TEXT"},
    {&zv_SampleEditor::BG_VOCODER_I, "FX_BG_VOCODER"},
    {&zv_SampleEditor::NAME_TEXT_I, "FX_NAME_TEXT"},
    {&zv_SampleEditor::SCENES_GROUP_I, "FX_SCENES_GROUP"},
    {&zv_SampleEditor::WAVEEDITOR_I, "FX_WAVEEDITOR"},
    {&zv_SampleEditor::ECHOGROUP_I, "FX_ECHOGROUP"},
    {&zv_SampleEditor::REVERBGROUP_I, "FX_REVERBGROUP"},
    {&zv_SampleEditor::ECHO_COMBOBOX_I, "FX_ECHO_COMBOBOX"},
    {&zv_SampleEditor::REVERB_COMBOBOX_I, "FX_REVERB_COMBOBOX"},
    {&zv_SampleEditor::FADERGROUP_I, "FX_FADERGROUP"},
    {&zv_SampleEditor::EQ_COMBOBOX_I, "FX_EQ_COMBOBOX"},
    {&zv_SampleEditor::POWERSWEEP_COMBOBOX_I, "FX_POWERSWEEP_COMBOBOX"},
    {&zv_SampleEditor::CHORUS_COMBOBOX_I, "FX_CHORUS_COMBOBOX"},
    {&zv_SampleEditor::VOCODERWAVE_I, "FX_VOCODERWAVE"},
    {&zv_SampleEditor::TIMEANDTUNE_I, "FX_TIMEANDTUNE"},
    {&zv_SampleEditor::POWERSWEEP_DISPLAY_I, "FX_POWERSWEEP_DISPLAY"},
    {&zv_SampleEditor::LED_ACTIVE01_I, "FX_LED_ACTIVE01"},
    {&zv_SampleEditor::LED_ACTIVE02_I, "FX_LED_ACTIVE02"},
    {&zv_SampleEditor::LED_ACTIVE04_I, "FX_LED_ACTIVE04"},
    {&zv_SampleEditor::LED_ACTIVE05_I, "FX_LED_ACTIVE05"},
    {&zv_SampleEditor::COMBOBOX_PRESET_I, "FX_COMBOBOX_PRESET"},
};

const std::vector<std::string>& zv_SampleEditor::ElementNames() {
  // Built once. The null entry expands, in place, into the 21 band names, so the list follows
  // FirstInit's order: every named element, plus the 21 bands where the null entry stands.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const Element& e : kElements) {
      if (e.index != nullptr) {
        out.emplace_back(e.name);
        continue;
      }
      for (int32_t band = 1; band <= kStudioBands; ++band) out.push_back(BandName(band));
    }
    return out;
  }();
  return names;
}

void zv_SampleEditor::FirstInit() {
  // 22 slots: slot 0 stays -1, and bands 1 to 21 fill slots 1 to 21.
  m_bandIndices.assign(kStudioBands + 1, -1);
  for (const Element& e : kElements) {
    if (e.index != nullptr) {
      this->*e.index = UniMatrix::GetElementIndexByName(e.name);
      continue;
    }
    for (int32_t band = 1; band <= kStudioBands; ++band) {
      // The band entry has no member pointer, so its indices go into m_bandIndices and not into
      // fields.
      m_bandIndices[size_t(band)] = UniMatrix::GetElementIndexByName(BandName(band));
    }
  }
}

void zv_SampleEditor::SecondInit() {
  // The editors are set up before any band, preset or pad work below.
  SetUpEditors();
  // The equaliser's bands at their sliders' values.
  eqBands.assign(kStudioBands + 1, EQBand{});
  for (int32_t band = 1; band <= kStudioBands; ++band) {
    EQBand& record = eqBands[size_t(band)];
    StudioStep([&] { record.elementIndex = UniMatrix::GetElementIndexByName(BandName(band)); });
    StudioStep([&] { record.value = Skin().GetScrollerValue(record.elementIndex); });
  }
  StudioStep([&] { FillEffectPresetLists(); });
  // Time and tune start at the library's tempo, unchanged.
  ttOrgTempo = CLng(UniMatrix::bpmBase);
  ttNewTempo = ttOrgTempo;
  ttTune = 0;
  // Pad time starts at 500, inside the 0 to 1000 range that TakeStep keeps. Pad tune starts at 0,
  // inside -12 to 12.
  padTime = 500.0;
  padTune = 0.0;
  PlacePad();
  // The new and the original tempo texts both show the starting tempo, and the tune text shows 0.
  ShowText(WS_NEW_TEXT_I, ttOrgTempo);
  ShowText(NEW_TUNE_TEXT_I, 0);
  ShowText(WS_ORG_TEXT_I, ttOrgTempo);
  ResetPowerSweepDisplay();
  // The preset table was made at start-up, after the settings were read.
  setUp = true;
  SetFXPresetsGlobal();
  StudioStep([] {
    const std::string leds = Need(UniMatrix::persistenceMaster, "persistence")
                                 .GetPersistantValue("ledCollFX", kStudioScope);
    // The stored LED states are applied only when something was stored; otherwise the LEDs stay as
    // they are.
    if (!leds.empty()) UniMatrix::LedCollFXFromString(leds);
  });
  // The window handle of the FXBOX scene is kept in sceneHwnd.
  StudioStep([&] { sceneHwnd = Skin().GetSceneWindowHwnd(Skin().GetSceneIndex("FXBOX")); });
  LoadAllFXPresets();
}

int32_t zv_SampleEditor::TakeCommand(const std::string& commandName,
                                     const std::string& commandValue,
                                     const std::string& elementname, int32_t elementindex,
                                     const std::string& scrollValue) {
  // Context menu commands return 0 before any scroll or element handling, whatever element they
  // came from.
  if (EqualsText(commandName, "KontextMenu")) {
    OrganizeContextMenu(commandValue);
    return 0;
  }
  double fraction = 0.0;
  // fraction is the scroll value divided by 1000, so "250" gives 0.25. A WE_ScrollPosChanged
  // command, an empty value or a non-number leaves it at 0.0.
  if (!scrollValue.empty() && !EqualsText(commandValue, "WE_ScrollPosChanged")) {
    if (const std::optional<double> value = mainscreen::ScrollNumber(scrollValue)) {
      fraction = *value / 1000.0;
    }
  }
  // The editors report a scroll or a change of their wave: the scrollers
  // follow the main editor (also when the vocoder display reported).
  if (EqualsText(commandValue, "WE_Scrolled") || EqualsText(commandValue, "WE_DataChanged")) {
    // This runs before the index test, so an editor report updates the scrollers even when the
    // command carries no element and returns 0.
    UpDateScrollerFromEditor();
  }
  // An element the skin lacks resolves to -1; commands carry 1 or more.
  int32_t taken = 0;
  if (elementindex >= 1) {
    taken = 1;
    const auto is = [elementindex](int32_t element) { return elementindex == element; };
    // The handlers are tried in order, and each returns false for a foreign index. An empty branch
    // therefore means the command was handled, and taken stays 1.
    if (TakePage(elementindex) || TakeEdit(elementindex)) {
    } else if (elementindex == PLAY_I) {
      // TakePlay's own result becomes the answer.
      taken = TakePlay();
    } else if (TakeTransport(elementindex) || TakeTypeButton(elementindex) ||
               TakeSwitch(elementindex) || TakeInterval(elementindex) ||
               TakeSlider(elementindex, fraction) || TakeStep(elementindex)) {
    } else if (is(INDIVIDUALFADERS_I)) {
      eqLinked = false;
    } else if (is(LINKEDFADERS_I)) {
      eqLinked = true;
    } else if (is(CLEAR_I)) {
      // Clears the equaliser for the current list index, eqListIndex.
      ClearEQ(eqListIndex);
    } else if (IsBandSlider(elementindex)) {
      // Band sliders get the raw scroll text, not fraction; TakeEQFader parses it itself.
      TakeEQFader(elementname, scrollValue);
    } else if (is(WAVE_SCROLL_I)) {
      if (const std::optional<double> value = mainscreen::ScrollNumber(scrollValue)) {
        // A value that is not a number leaves the editor unchanged, but the command still counts
        // as taken.
        UpDateEditorFromScroller(*value);
      }
    } else if (is(ZOOM_SCROLL_I)) {
      if (const std::optional<double> value = mainscreen::ScrollNumber(scrollValue)) {
        UpDateEditorFromZoomScroller(*value);
      }
    } else if (is(WAVEEDITOR_I)) {
      Universal("YR_SetFocus");
    } else if (!IsAcknowledged(elementindex)) {
      taken = 0;
    }
  }
  ShowPointer();
  return taken;
}

bool zv_SampleEditor::TakePage(int32_t elementindex) {
  const std::pair<int32_t, const char*> pages[] = {
      {FXEQ_I, "EQ"}, {FXPOWERSWEEP_I, "POWERSWEEP"}, {FXVOCODER_I, "VOCODER"}, {FXTIME_I, "TIME"}};
  for (const auto& [element, page] : pages) {
    if (element != elementindex) continue;
    ShowHourglass();
    // The page name is recorded before the organizer switches to the effects box scene.
    actualSubScene = page;
    StudioStep([] { Organizer().SzenenUmschalten(UniMatrix::fxBoxScene); });
    return true;
  }
  return false;
}

bool zv_SampleEditor::TakeTransport(int32_t elementindex) {
  if (elementindex == STOP_I) {
    ShowHourglass();
    // Only while the editor plays is the play button set to passive without sending, and playback
    // stopped. The focus returns either way.
    if (playEditor) {
      StudioStep([&] { Skin().SetButtonStateSilent(PLAY_I, "passive", true); });
      StopPlaying();
    }
    Universal("YR_SetFocus");
    return true;
  }
  if (elementindex == LOOP_I) {
    ShowHourglass();
    // The loop button's state goes as the same 1 or 0 to the engine and, when an editor element
    // exists, to its loop mode.
    const int32_t on = StudioSwitchOn(LOOP_I) ? 1 : 0;
    StudioStep([&] { Bridge().R_EditLoopToggle(on); });
    if (fxEditorElement != nullptr) StudioStep([&] { fxEditorElement->WordL("SetLoopMode", on); });
    return true;
  }
  return false;
}

bool zv_SampleEditor::TakeTypeButton(int32_t elementindex) {
  // A range of five buttons, usable only when both ends are in the skin.
  const auto inRange = [elementindex](int32_t first, int32_t last) {
    // Ends below 1 or in reverse order disable the range. For example, with ECHO_EINS_I at -1 no
    // echo button is taken.
    return first >= 1 && last >= first && elementindex >= first && elementindex <= last;
  };
  if (inRange(ECHO_EINS_I, ECHO_FUENF_I)) {
    // The type is the offset from the first button. If ECHO_EINS_I is 40, a click on 42 gives echo
    // type 2, within 0 to 4.
    echoType = elementindex - ECHO_EINS_I;
    StudioStep([&] { Bridge().R_EchoSetType(echoType); });
    return true;
  }
  if (inRange(REVERB_EINS_I, REVERB_FUENF_I)) {
    reverbType = elementindex - REVERB_EINS_I;
    StudioStep([&] { Bridge().R_ReverbSetType(reverbType); });
    return true;
  }
  return false;
}

bool zv_SampleEditor::TakeSwitch(int32_t elementindex) {
  using Routine = int32_t (zv_Vandrel::*)(int32_t);
  struct Switch {
    int32_t index;
    const char* led;  // null: no light
    Routine routine;
  };
  const Switch switches[] = {
      {ECHO_ON_I, "fxEcho1", &zv_Vandrel::R_EchoUseToggle},
      {REVERB_ON_I, "fxEcho2", &zv_Vandrel::R_ReverbUseToggle},
      {EQ_ON_I, "fxEQ", &zv_Vandrel::R_EQUseToggle},
      {POWERSWEEP_ON_I, "fxPower1", &zv_Vandrel::R_PowerSweepUseToggle},
      {OVERDRIVE_ON_I, "fxPower2", &zv_Vandrel::R_OverdriveUseToggle},
      {CHORUS_ON_I, "fxPower3", &zv_Vandrel::R_ChorusUseToggle},
      {METRO_I, nullptr, &zv_Vandrel::R_EditMetronomUseToggle},
      {A_I, nullptr, &zv_Vandrel::R_TimeTuneSetTuneA},
      {TIME_ON_I, "fxTime", &zv_Vandrel::R_TimeTuneUseToggle},
      {VOCODER_ON_I, "fxVoc1", &zv_Vandrel::R_VocoderUseToggle},
      {HARMONIZER_ON_I, "fxVoc2", &zv_Vandrel::R_UseHarmonizer},
  };
  for (const Switch& s : switches) {
    if (s.index != elementindex) continue;
    // The LED is updated before the state is read. The state then goes to the switch's engine
    // routine as 1 or 0, through the member function pointer on Bridge().
    if (s.led != nullptr) StudioStep([&] { UniMatrix::UpdateFXLeds(elementindex, s.led); });
    const bool on = StudioSwitchOn(elementindex);
    StudioStep([&] { (Bridge().*s.routine)(on ? 1 : 0); });
    // Four switches mirror their state in fields that other methods read; for example,
    // TakeInterval checks harmonizerOn.
    if (elementindex == EQ_ON_I) equalOn = on;
    if (elementindex == METRO_I) isClicky = on;
    if (elementindex == A_I) isA = on;
    if (elementindex == HARMONIZER_ON_I) harmonizerOn = on;
    // When time and tune is turned on, the current tempo and tune are sent so the engine starts
    // from the values already chosen.
    if (elementindex == TIME_ON_I && on) {
      StudioStep([&] { Bridge().R_TimeTuneSetRate(ttNewTempo); });
      StudioStep([&] { Bridge().R_TimeTuneSetTune(ttTune); });
    }
    return true;
  }
  return false;
}

bool zv_SampleEditor::TakeInterval(int32_t elementindex) {
  const std::pair<int32_t, int32_t> intervals[] = {{HARMONIZER_PLUS12_I, 12},
                                                   {HARMONIZER_PLUS7_I, 7},
                                                   {HARMONIZER_PLUS5_I, 5},
                                                   {HARMONIZER_MINUS5_I, -5},
                                                   {HARMONIZER_MINUS12_I, -12}};
  for (const auto& [element, interval] : intervals) {
    if (element != elementindex) continue;
    // An interval button that is now active adds its interval, so PLUS7 adds 7; a button that is
    // now passive removes it.
    if (StudioSwitchOn(elementindex)) {
      StudioStep([&] { Bridge().R_VocoderAddHarmonizer(interval); });
      // The first interval switches the harmonizer on, through its switch.
      if (!harmonizerOn) {
        StudioStep([&] { Skin().SetButtonState(HARMONIZER_ON_I, "active", true); });
      }
    } else {
      StudioStep([&] { Bridge().R_VocoderRemoveHarmonizer(interval); });
    }
    return true;
  }
  return false;
}

bool zv_SampleEditor::TakeSlider(int32_t elementindex, double fraction) {
  using Routine = int32_t (zv_Vandrel::*)(double);
  const std::pair<int32_t, Routine> sliders[] = {
      {SAMPLE_VOLUME_I, &zv_Vandrel::R_EditSetVoulme},
      {ECHO_TIME_I, &zv_Vandrel::R_EchoSetTime},
      {ECHO_FEEDBACK_I, &zv_Vandrel::R_EchoSetFeedback},
      {ECHO_VOLUME_I, &zv_Vandrel::R_EchoSetVolume},
      {REVERB_PREDELAY_I, &zv_Vandrel::R_ReverbSetPredelay},
      {REVERB_TIME_I, &zv_Vandrel::R_ReverbSetTime},
      {REVERB_VOLUME_I, &zv_Vandrel::R_ReverbSetVolume},
      {POWERSWEEP_CUTOFF_I, &zv_Vandrel::R_PowerSweepSetCutOff},
      {POWERSWEEP_RESONANCE_I, &zv_Vandrel::R_PowerSweepSetResonance},
      {POWERSWEEP_SWEEPDIR_I, &zv_Vandrel::R_PowerSweepSetDirection},
      {POWERSWEEP_TIME_I, &zv_Vandrel::R_PowerSweepSetTime},
      {OVERDRIVE_DRIVE_I, &zv_Vandrel::R_OverdriveSetDrive},
      {CHORUS_SPEED_I, &zv_Vandrel::R_ChorusSetSpeed},
      {CHORUS_DRIVE_I, &zv_Vandrel::R_ChorusSetDrive},
      {VOCODER_CONTOUR_I, &zv_Vandrel::R_VocoderSetContour},
      {VOCODER_TONE_I, &zv_Vandrel::R_VocoderSetTone},
  };
  for (const auto& [index, routine] : sliders) {
    if (index != elementindex) continue;
    // Each slider sends fraction to its own routine. For example, SAMPLE_VOLUME_I at 250 sends
    // 0.25 to R_EditSetVoulme.
    StudioStep([&] { (Bridge().*routine)(fraction); });
    // The four power sweep sliders also redraw the sweep display after the engine has received the
    // value.
    if (index == POWERSWEEP_CUTOFF_I || index == POWERSWEEP_RESONANCE_I ||
        index == POWERSWEEP_SWEEPDIR_I || index == POWERSWEEP_TIME_I) {
      SetPowerSweepDisplay();
    }
    return true;
  }
  return false;
}

bool zv_SampleEditor::TakeStep(int32_t elementindex) {
  bool stepped = false;
  if (elementindex == UP_I) {
    // The tune is first floored to a whole step, then moved by one within -12 to 12. For example,
    // 3.6 with Up becomes 3 and then 4.
    padTune = std::floor(padTune);
    if (padTune < 12.0) padTune += 1.0, stepped = true;
  } else if (elementindex == DOWN_I) {
    padTune = std::floor(padTune);
    if (padTune > -12.0) padTune -= 1.0, stepped = true;
  } else if (elementindex == LEFT_I) {
    // The time moves by 1 within 0 to 1000, so 500 with Left gives 499.
    if (padTime > 0.0) padTime -= 1.0, stepped = true;
  } else if (elementindex == RIGHT_I) {
    if (padTime < 1000.0) padTime += 1.0, stepped = true;
  } else {
    return false;
  }
  // Only a real move redraws the pad and sends time and tune. At a limit the button still counts
  // as taken.
  if (stepped) {
    PlacePad();
    OrganizeTT(padTime, padTune);
  }
  return true;
}

bool zv_SampleEditor::IsBandSlider(int32_t elementindex) const {
  // Slot 0 is skipped. Before FirstInit the table is empty, so nothing matches.
  for (size_t band = 1; band < m_bandIndices.size(); ++band) {
    if (m_bandIndices[band] == elementindex) return true;
  }
  return false;
}

bool zv_SampleEditor::IsAcknowledged(int32_t elementindex) const {
  // Elements that are taken without any action. Missing ones hold -1 and never match, because the
  // caller passes only indices of 1 or more.
  for (int32_t element :
       {LEVEL_I,          BACKGROUND_I,          BG_EQ_I,           BG_POWERSWEEP_I,
        BG_TIME_I,        WS_ORG_TEXT_I,         WS_NEW_TEXT_I,     NEW_TUNE_TEXT_I,
        BG_VOCODER_I,     NAME_TEXT_I,           SCENES_GROUP_I,    ECHOGROUP_I,
        REVERBGROUP_I,    ECHO_COMBOBOX_I,       REVERB_COMBOBOX_I, FADERGROUP_I,
        EQ_COMBOBOX_I,    POWERSWEEP_COMBOBOX_I, CHORUS_COMBOBOX_I, VOCODERWAVE_I,
        LED_ACTIVE01_I,   LED_ACTIVE02_I,        LED_ACTIVE04_I,    LED_ACTIVE05_I,
        COMBOBOX_PRESET_I}) {
    if (element == elementindex) return true;
  }
  return false;
}

void zv_SampleEditor::TakeEQFader(const std::string& elementname, const std::string& value) {
  // The band number comes from the element name's last two characters, so "FX_EQ_07" gives 7.
  const int32_t band = CLng(Val(Right(elementname, 2)));
  const std::optional<double> moved = mainscreen::ScrollNumber(value);
  // Without the band table (page not set up) or a number nothing moves.
  if (band < 1 || band > kStudioBands || size_t(band) >= eqBands.size() || !moved) return;
  if (eqLinked) {
    // The difference is taken from the band's old value before the new value is stored. For
    // example, band 10 moving from 400 to 500 gives d = 100.
    const double d = *moved - eqBands[size_t(band)].value;
    const std::pair<int32_t, double> neighbours[] = {{-5, 0.10}, {-4, 0.20}, {-3, 0.35}, {-2, 0.60},
                                                     {-1, 0.90}, {1, 0.90},  {2, 0.60},  {3, 0.35},
                                                     {4, 0.20},  {5, 0.10}};
    for (const auto& [offset, factor] : neighbours) {
      const int32_t n = band + offset;
      // With d = 100, bands 9 and 11 gain 90, bands 8 and 12 gain 60, and so on out to bands 5 and
      // 15, which gain 10. Neighbours outside 1 to 21 are skipped, so band 2 spreads only to band
      // 1 and to bands 3 to 7.
      if (n >= 1 && n <= kStudioBands) SetEQFader(n, eqBands[size_t(n)].value + factor * d);
    }
  }
  // The moved band keeps its raw value without clamping, and its slider is not set again.
  eqBands[size_t(band)].value = *moved;
  StudioStep([&] { Bridge().R_EQSetFader(band, effectpresets::EngineShare(*moved)); });
}

void zv_SampleEditor::SetEQFader(int32_t band, double value) {
  if (band < 1 || size_t(band) >= eqBands.size()) return;
  EQBand& record = eqBands[size_t(band)];
  // The value is clamped to 0 to 1000, so 1080 is stored as 1000 and -20 as 0.
  record.value = value > 1000.0 ? 1000.0 : (value < 0.0 ? 0.0 : value);
  if (record.elementIndex >= 1) {
    // The neighbour's slider is set without sending, so the move does not come back as a fader
    // command and spread again. This is skipped when the band's element is missing.
    StudioStep([&] { Skin().SetScrollerValueSilent(record.elementIndex, record.value); });
  }
  // The engine gets the clamped value even when the band has no slider in the skin.
  StudioStep([&] { Bridge().R_EQSetFader(band, effectpresets::EngineShare(record.value)); });
}

}  // namespace korvan
