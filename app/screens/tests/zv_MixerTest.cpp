// The mixer's module: its switches, sliders, type buttons, pages and
// equaliser faders, its preset strings and curves, its context keys and its
// settings in the mix.
#include "screens/mixer/zv_Mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MixerScreenSupport.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "shell/loop/EngineFollow.h"

namespace korvan {
namespace {

using test::MixerScreen;
using test::program::Has;
using test::program::Log;
using test::program::Only;

// This is the store group under which GetMixerFX writes, and SetMixerFX reads, the mix's mixer
// keys in these tests.
constexpr int32_t kGruppe1 = 5;

// Repeats text n times; Times("500$%$", 10) is a flat ten-band curve.
std::string Times(const std::string& text, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += text;
  return out;
}

// Records the context keys the mixer hands on.
class RecordingArranger : public ArrangerModule {
 public:
  explicit RecordingArranger(Log& log) : m_log(log) {}
  // Only(rig.log, "arranger.") picks these entries out and strips the prefix, giving
  // "OrganizeContextMenu <key>".
  void OrganizeContextMenu(const std::string& key) override {
    m_log.push_back("arranger.OrganizeContextMenu " + key);
  }

 private:
  // This is a reference into the caller's log, which must outlive this object; the test passes
  // rig.log.
  Log& m_log;
};

// The table holds 58 names in a fixed order, and each resolved index must equal the skin's index
// for the same name.
TEST_F(MixerScreen, ResolvesItsElementsAndANameTheSkinLacksMatchesNothing) {
  const std::vector<std::string>& names = zv_Mixer::ElementNames();
  ASSERT_EQ(names.size(), 58u);
  EXPECT_EQ(names.front(), "MX_EFF_FXBOX");
  EXPECT_EQ(names.back(), "MX_REVERBGROUP");
  EXPECT_EQ(Mixer().EQ_ON_I, Index("MX_EQ_ON"));
  EXPECT_EQ(Mixer().COMBOBOX_EQ_I, Index("MX_COMBOBOX_EQ"));
  EXPECT_EQ(Mixer().BO_LED_ACTIVE02_I, Index("MX_BO_LED_ACTIVE02"));
  // Results of the elements that only resolve.
  EXPECT_EQ(Send("MX_BG_EFFECTS"), 0);
  EXPECT_EQ(Send("MX_ECHOGROUP"), 0);
  EXPECT_EQ(Send("MX_EFF_SCENES_GROUP"), 1);
  EXPECT_EQ(Send("MX_COMBOBOX_ECHO"), 1);
  // Without the skin's names every index is -1: no command matches, and
  // the type buttons' range is no range.
  UniMatrix::nameIndexCollection = nullptr;
  // FirstInit resolves the names again, now against no collection, so every index it holds becomes
  // -1.
  Mixer().FirstInit();
  EXPECT_EQ(Mixer().EQ_ON_I, -1);
  SetState("MX_ECHO_ON", "active");
  EXPECT_EQ(Send("MX_ECHO_ON"), 0);
  // With both ends of the type range at -1, the type button sends no type.
  EXPECT_EQ(Send("MX_ECHO_DREI"), 0);
  EXPECT_TRUE(Engine().empty());
}

// Each switch reads its state from the skin in any letter case ("Active" counts as on). It sends 1
// or 0 to its engine routine and adds or removes its key name in ledCollMX.
TEST_F(MixerScreen, SwitchesLightTheirKeysAndSwitchTheEngine) {
  struct Case {
    const char* element;
    const char* led;
    const char* routine;
  };
  const Case cases[] = {
      {"MX_ECHO_ON", "mxEffects1", "MEchoUse"},
      {"MX_CHORUS_ON", "mxEffects2", "MChorusUse"},
      {"MX_REVERB_ON", "mxEffects3", "MReverbUse"},
      {"MX_EQ_ON", "mxBooster1", "MEQUse"},
      {"MX_COMPRESSOR_ON", "mxBooster2", "UseComperssor"},
      {"MX_STEREOWIDE_ON", "mxBooster3", "UseStereoWide"},
  };
  for (const Case& c : cases) {
    const auto lit = [&] {
      return std::find(UniMatrix::ledCollMX.begin(), UniMatrix::ledCollMX.end(), c.led) !=
             UniMatrix::ledCollMX.end();
    };
    SetState(c.element, "Active");
    EXPECT_EQ(Send(c.element), 1) << c.element;
    EXPECT_EQ(Engine(), Log{std::string(c.routine) + "(1)"}) << c.element;
    EXPECT_TRUE(lit()) << c.element;
    SetState(c.element, "passive");
    EXPECT_EQ(Send(c.element), 1) << c.element;
    EXPECT_EQ(Engine(), Log{std::string(c.routine) + "(0)"}) << c.element;
    EXPECT_FALSE(lit()) << c.element;
  }
  // equalOn follows only the equaliser switch.
  SetState("MX_EQ_ON", "active");
  Send("MX_EQ_ON");
  EXPECT_TRUE(Mixer().equalOn);
  SetState("MX_EQ_ON", "passive");
  Send("MX_EQ_ON");
  EXPECT_FALSE(Mixer().equalOn);
}

// A slider's value arrives as text and is divided by 1000, so "1000" gives 1 and "250" gives 0.25.
TEST_F(MixerScreen, SlidersHandTheEngineATheirThousandth) {
  const std::pair<const char*, const char*> cases[] = {
      {"MX_ECHO_TIME", "MEchoSetTime(1)"},
      {"MX_ECHO_FEEDBACK", "MEchoSetFeedback(1)"},
      {"MX_ECHO_VOLUME", "MEchoSetVolume(1)"},
      {"MX_REVERB_PREDELAY", "MReverbSetPredelay(1)"},
      {"MX_REVERB_TIME", "MReverbSetTime(1)"},
      {"MX_REVERB_VOLUME", "MReverbSetVolume(1)"},
      {"MX_CHORUS_SPEED", "MChorusSetSpeed(1)"},
      {"MX_CHORUS_VOLUME", "MChorusSetDrive(1)"},
      // The bridge halves the drive; the facade doubles gain and width.
      {"MX_COMPRESSOR_DRIVE", "SetCompressorDrive(0.5)"},
      {"MX_COMPRESSOR_GAIN", "SetCompressorGain(1)"},
      {"MX_STEREOWIDE_INTENSITY", "SetStereoWide(1)"},
  };
  for (const auto& [element, call] : cases) {
    EXPECT_EQ(Send(element, "1000"), 1) << element;
    EXPECT_EQ(Engine(), Log{call}) << element;
  }
  EXPECT_EQ(Send("MX_ECHO_TIME", "250"), 1);
  EXPECT_EQ(Engine(), Log{"MEchoSetTime(0.25)"});
  // A value that is no number is not passed on.
  EXPECT_EQ(Send("MX_ECHO_TIME", "fast"), 1);
  EXPECT_TRUE(Engine().empty());
}

// The type sent is the button's distance from EINS: EINS gives 0, VIER 3 and FUENF 4. GetMixerFX
// stores the last type of each effect as text in group 5.
TEST_F(MixerScreen, TypeButtonsSendTheirDistanceFromTheFirst) {
  EXPECT_EQ(Send("MX_ECHO_VIER"), 1);
  EXPECT_EQ(Send("MX_REVERB_EINS"), 1);
  EXPECT_EQ(Send("MX_REVERB_FUENF"), 1);
  EXPECT_EQ(Engine(), (Log{"MSetEchoType(3)", "MSetReverbType(0)", "MSetReverbType(4)"}));
  Mixer().GetMixerFX();
  EXPECT_EQ(skin.store.GetPersistantValue("mxEchoType", kGruppe1), "3");
  EXPECT_EQ(skin.store.GetPersistantValue("mxRevType", kGruppe1), "4");
}

// A tab for the other page sets actualSubScene, silently lights the matching tab button on the new
// page and switches the organizer to the mixer scene. A tab for the page already shown changes
// nothing at all.
TEST_F(MixerScreen, TabsShowTheOtherPageAndTheShownOneChangesNothing) {
  EXPECT_EQ(Send("MX_EFF_BOOSTER"), 1);
  EXPECT_EQ(Mixer().actualSubScene, "MIXERBOOSTER");
  EXPECT_TRUE(Has(Skin(), "SetButtonStateSilent " + I("MX_BO_BOOSTER") + " active"));
  EXPECT_EQ(Only(rig.log, "organizer."), Log{"SzenenUmschalten MIXER"});
  rig.log.clear();
  EXPECT_EQ(Send("MX_BO_FXBOX"), 1);
  EXPECT_EQ(Mixer().actualSubScene, "MIXEREFFECTS");
  EXPECT_TRUE(Has(Skin(), "SetButtonStateSilent " + I("MX_EFF_FXBOX") + " active"));
  EXPECT_EQ(Only(rig.log, "organizer."), Log{"SzenenUmschalten MIXER"});
  rig.log.clear();
  for (const char* tab : {"MX_EFF_FXBOX", "MX_BO_BOOSTER"}) {
    EXPECT_EQ(Send(tab), 1);
    EXPECT_TRUE(Only(rig.log, "organizer.").empty());
    EXPECT_TRUE(Skin().empty());
  }
  EXPECT_EQ(Mixer().actualSubScene, "MIXEREFFECTS");
  EXPECT_TRUE(Engine().empty());
}

// With every band at 500, a linked move gives each neighbour one band away 75% of the change and
// each neighbour two bands away 25%: EQ_01 to 600 moves EQ_02 to 575 and EQ_03 to 525. Neighbours
// reach the engine in ascending band order and the moved band last, with engine band equal to the
// element number minus 1. The moved band's own slider is not set.
TEST_F(MixerScreen, LinkedFadersMoveTheNeighboursBeforeTheBand) {
  struct Case {
    bool linked;
    const char* band;
    const char* value;
    Log engine;
    std::vector<std::pair<const char*, double>> sliders;  // set silently, in order
  };
  // EQ_05 to 1200 is a change of 700: the 525 added to the near neighbours takes them past 1000,
  // and the far ones get 675. EQ_02 to -300 is a change of -800: EQ_01 and EQ_03 fall to 0 and
  // EQ_04 to 300. EQ_02 has only one band below it, so only three neighbours move.
  const Case cases[] = {
      {true,
       "MX_EQ_01",
       "600",
       {"MEQSetFader(1, 0.575)", "MEQSetFader(2, 0.525)", "MEQSetFader(0, 0.6)"},
       {{"MX_EQ_02", 575}, {"MX_EQ_03", 525}}},
      {true,
       "MX_EQ_10",
       "400",
       {"MEQSetFader(7, 0.475)", "MEQSetFader(8, 0.425)", "MEQSetFader(9, 0.4)"},
       {{"MX_EQ_08", 475}, {"MX_EQ_09", 425}}},
      // Neighbours stop at 1000; the moved band keeps the value it came with.
      // The engine takes a band only for 0 < f <= 0.999999: the ends are
      // sent just inside.
      {true,
       "MX_EQ_05",
       "1200",
       {"MEQSetFader(2, 0.675)", "MEQSetFader(3, 0.999999)", "MEQSetFader(5, 0.999999)",
        "MEQSetFader(6, 0.675)", "MEQSetFader(4, 0.999999)"},
       {{"MX_EQ_03", 675}, {"MX_EQ_04", 1000}, {"MX_EQ_06", 1000}, {"MX_EQ_07", 675}}},
      {true,
       "MX_EQ_02",
       "-300",
       {"MEQSetFader(0, 1e-06)", "MEQSetFader(2, 1e-06)", "MEQSetFader(3, 0.3)",
        "MEQSetFader(1, 1e-06)"},
       {{"MX_EQ_01", 0}, {"MX_EQ_03", 0}, {"MX_EQ_04", 300}}},
      {false, "MX_EQ_05", "700", {"MEQSetFader(4, 0.7)"}, {}},
  };
  for (const Case& c : cases) {
    // The bands are set up again for each case, so every case starts from 500.
    SetUpBands();
    // Selects the fader mode through its button.
    Send(c.linked ? "MX_LINKEDFADERS" : "MX_INDIVIDUALFADERS");
    rig.log.clear();
    EXPECT_EQ(Send(c.band, c.value), 1) << c.band;
    Log shown;
    for (const auto& [element, value] : c.sliders) {
      // The expected values are whole numbers, written after "d" the way the skin log records
      // them.
      shown.push_back("SetScrollerValueSilent " + I(element) + " d" + std::to_string(int(value)));
    }
    EXPECT_EQ(Skin(), shown) << c.band;
    EXPECT_EQ(Engine(), c.engine) << c.band;
  }
}

// An unknown pick returns 0 whichever element it comes with, sends UpdateArranger and releases the
// surface. "kontextmenu" matches in lower case.
TEST_F(MixerScreen, ContextPicksComeWithAnyElementAndEndReleasingTheSurface) {
  RecordingArranger arranger(rig.log);
  arranger.STOP_I = Index("MA_STOP");
  // Installs the recording arranger, so forwarded keys land in rig.log.
  UniMatrix::modules.arranger = &arranger;
  const auto released = Log{"UniversalBefehl YR_UnLockSurface", "UniversalBefehl YR_SetFocus"};
  for (const char* element : {"MX_ECHO_ON", "MA_MIXER_CM"}) {
    rig.log.clear();
    EXPECT_EQ(Mixer().TakeCommand("kontextmenu", "K_UNKNOWN", element, 999, ""), 0);
    EXPECT_EQ(Engine(), Log{"SendProxyCommand(\"UpdateArranger\", 0)"});
    EXPECT_EQ(Skin(), released);
  }
  UniMatrix::quickTipsOn = true;
  rig.log.clear();
  // The save-mix key goes to the arranger. With quick tips on, tips are switched on before
  // anything else reaches the skin.
  Mixer().OrganizeContextMenu("k_save_mix");
  EXPECT_EQ(Only(rig.log, "arranger."), Log{"OrganizeContextMenu k_save_mix"});
  EXPECT_EQ(Skin().front(), "UniversalBefehl YR_QuickTipsOn");

  // A reset while the song plays stops it first, then switches every
  // effect off; the sliders keep their places.
  UniMatrix::quickTipsOn = false;
  arranger.isPlaying = true;
  for (const char* s : {"MX_EQ_ON", "MX_ECHO_ON", "MX_CHORUS_ON", "MX_REVERB_ON",
                        "MX_COMPRESSOR_ON", "MX_STEREOWIDE_ON"}) {
    SetState(s, "active");
  }
  SetValue("MX_ECHO_TIME", 321);
  Mixer().equalOn = true;
  rig.log.clear();
  Mixer().OrganizeContextMenu("K_RESET_MIXER");
  // The main stop button comes first, then the six switches in the order the loop lists them, then
  // the release.
  Log expected = {"SetButtonState " + I("MA_STOP") + " passive"};
  for (const char* s : {"MX_EQ_ON", "MX_ECHO_ON", "MX_CHORUS_ON", "MX_REVERB_ON",
                        "MX_COMPRESSOR_ON", "MX_STEREOWIDE_ON"}) {
    expected.push_back("SetButtonState " + I(s) + " passive");
  }
  expected.insert(expected.end(), released.begin(), released.end());
  Log shown;
  // Only button states and skin commands are compared; the reset's other skin entries are left
  // out.
  for (const std::string& entry : Skin()) {
    if (entry.rfind("SetButtonState ", 0) == 0 || entry.rfind("UniversalBefehl", 0) == 0) {
      shown.push_back(entry);
    }
  }
  EXPECT_EQ(shown, expected);
  // The engine gets the reset proxy before the six switch routines, which come in the same order
  // as the buttons.
  EXPECT_EQ(Engine(),
            (Log{"SendProxyCommand(\"ResetMixer\", 0)", "MEQUse(0)", "MEchoUse(0)", "MChorusUse(0)",
                 "MReverbUse(0)", "UseComperssor(0)", "UseStereoWide(0)"}));
  EXPECT_FALSE(Mixer().equalOn);
  EXPECT_EQ(Value("MX_ECHO_TIME"), 321);
}

// A preset string holds four-digit slider values separated by spaces, followed by the type. Time
// 500, feedback 300, volume 800 and DREI give "0500 0300 0800 2".
TEST_F(MixerScreen, PresetStringsHoldTheSlidersAndTheType) {
  // A table of 51 empty entries. In the cases below, echo entry 2 is slot 3, reverb entries 0 and
  // 1 are slots 16 and 17, and chorus entry 0 is slot 41.
  UniMatrix::effectPresetStrings.assign(51, "");
  const int32_t echo = Mixer().COMBOBOX_ECHO_I;
  SetValue("MX_ECHO_TIME", 500);
  SetValue("MX_ECHO_FEEDBACK", 300);
  SetValue("MX_ECHO_VOLUME", 800);
  Send("MX_ECHO_DREI");
  EXPECT_EQ(Mixer().WriteString(echo, 2), "0500 0300 0800 2");
  EXPECT_EQ(UniMatrix::effectPresetStrings[3], "0500 0300 0800 2");
  Send("MX_ECHO_EINS");
  for (const char* s : {"MX_ECHO_TIME", "MX_ECHO_FEEDBACK", "MX_ECHO_VOLUME"}) SetValue(s, 0);
  Engine();
  rig.log.clear();
  // Reading applies each field divided by 1000, shows the values on the sliders and presses the
  // type's button.
  Mixer().ReadString(echo, 2);
  EXPECT_EQ(Engine(), (Log{"MEchoSetTime(0.5)", "MEchoSetFeedback(0.3)", "MEchoSetVolume(0.8)",
                           "MSetEchoType(2)"}));
  EXPECT_EQ(Value("MX_ECHO_FEEDBACK"), 300);
  EXPECT_TRUE(Has(Skin(), "SetButtonState " + I("MX_ECHO_DREI") + " active"));

  // An empty entry: every slider in the middle, the first type.
  Mixer().ReadString(echo, 11);
  EXPECT_EQ(Engine(), (Log{"MEchoSetTime(0.5)", "MEchoSetFeedback(0.5)", "MEchoSetVolume(0.5)",
                           "MSetEchoType(0)"}));

  // A chorus stored by the FX studio: its drive is the mixer's volume.
  UniMatrix::effectPresetStrings[41] = "0120 0900";
  // The chorus string has two fields and no type.
  EXPECT_EQ(Mixer().WriteString(Mixer().COMBOBOX_CHORUS_I, 1), "0000 0000");
  Mixer().ReadString(Mixer().COMBOBOX_CHORUS_I, 0);
  EXPECT_EQ(Engine(), (Log{"MChorusSetSpeed(0.12)", "MChorusSetDrive(0.9)"}));

  // A type that is no number keeps the type and presses its button again;
  // a type past the buttons is kept and presses none; a field that is no
  // number leaves its slider.
  const int32_t reverb = Mixer().COMBOBOX_REVERB_I;
  // VIER makes 3 the reverb type before the odd strings are read.
  Send("MX_REVERB_VIER");
  UniMatrix::effectPresetStrings[16] = "0100 ab00 0300 x";
  UniMatrix::effectPresetStrings[17] = "0100 0200 0300 7";
  Engine();
  // "ab00" skips the time, and "x" resends the kept type 3.
  Mixer().ReadString(reverb, 0);
  EXPECT_EQ(Engine(),
            (Log{"MReverbSetPredelay(0.1)", "MReverbSetVolume(0.3)", "MSetReverbType(3)"}));
  // Type 7 is past the five buttons, so there is no type call and no button press, but GetMixerFX
  // stores it.
  Mixer().ReadString(reverb, 1);
  EXPECT_EQ(Engine(),
            (Log{"MReverbSetPredelay(0.1)", "MReverbSetTime(0.2)", "MReverbSetVolume(0.3)"}));
  Mixer().GetMixerFX();
  EXPECT_EQ(skin.store.GetPersistantValue("mxRevType", kGruppe1), "7");

  // Before the FX studio made the table no entry exists: nothing is stored
  // and an entry applies as empty.
  UniMatrix::effectPresetStrings.clear();
  EXPECT_EQ(Mixer().WriteString(echo, 0), "");
  Mixer().ReadString(echo, 0);
  EXPECT_EQ(Engine(), (Log{"MEchoSetTime(0.5)", "MEchoSetFeedback(0.5)", "MEchoSetVolume(0.5)",
                           "MSetEchoType(0)"}));
}

// A curve string is ten band values, each followed by "$%$". MakeEQString also stores the string
// in its preset slot.
TEST_F(MixerScreen, CurvesAreTheBandsAndEmptyOnesAreBuiltIn) {
  // Before the page was set up there are no bands: the curve is empty and
  // nothing reaches the engine.
  UniMatrix::mxEQPresets[0] = "stale";
  // With no bands, making a curve also empties the stale slot.
  EXPECT_EQ(Mixer().MakeEQString(0), "");
  EXPECT_EQ(UniMatrix::mxEQPresets[0], "");
  Mixer().ReadEQString(0);
  EXPECT_TRUE(Engine().empty());

  SetUpBands();
  Send("MX_EQ_03", "499.5");
  Send("MX_EQ_04", "498.5");
  // The test expects 499.5 to be stored as 500 and 498.5 as 498, with halves going to the even
  // number.
  EXPECT_EQ(Mixer().MakeEQString(4),
            "500$%$500$%$500$%$498$%$500$%$500$%$500$%$500$%$500$%$500$%$");
  EXPECT_EQ(UniMatrix::mxEQPresets[4], Mixer().MakeEQString(4));
  Engine();

  // ClearEQ stores a flat curve in its slot and sends 0.5 to each of the ten bands.
  Mixer().ClearEQ(5);
  EXPECT_EQ(UniMatrix::mxEQPresets[5], Times("500$%$", 10));
  Log flat;
  for (int band = 0; band < 10; ++band)
    flat.push_back("MEQSetFader(" + std::to_string(band) + ", 0.5)");
  EXPECT_EQ(Engine(), flat);

  // An empty hi pass becomes its built-in curve.
  UniMatrix::mxEQPresets[0].clear();
  // Preset 0's built-in curve rises through 0, 225, 375 and 450, then stays at 500. Band values
  // are sent as value/1000 and shown on the sliders.
  Mixer().ReadEQString(0);
  EXPECT_EQ(UniMatrix::mxEQPresets[0],
            "0$%$225$%$375$%$450$%$500$%$500$%$500$%$500$%$500$%$500$%$");
  Log hiPass = Engine();
  ASSERT_EQ(hiPass.size(), 10u);
  EXPECT_EQ(hiPass.at(0), "MEQSetFader(0, 1e-06)");  // full cut, heard
  EXPECT_EQ(hiPass.at(1), "MEQSetFader(1, 0.225)");
  EXPECT_EQ(Value("MX_EQ_02"), 225);

  // A short curve repeats its last value; a value that is no number keeps
  // the band's.
  UniMatrix::mxEQPresets[6] = "100$%$x$%$300";
  Mixer().ReadEQString(6);
  // Band 1's "x" keeps the 225 that the hi-pass curve gave it.
  Log shortCurve = {"MEQSetFader(0, 0.1)", "MEQSetFader(1, 0.225)"};
  for (int band = 2; band < 10; ++band) {
    shortCurve.push_back("MEQSetFader(" + std::to_string(band) + ", " +
                         (band == 2   ? "0.375"
                          : band == 3 ? "0.45"
                                      : "0.5") +
                         ")");
  }
  EXPECT_EQ(Engine(), shortCurve);

  // Past the eight presets nothing is stored or applied.
  Mixer().ClearEQ(8);
  Mixer().ReadEQString(-1);
  EXPECT_EQ(Mixer().MakeEQString(8), "");
  EXPECT_TRUE(Engine().empty());
}

// The EQ list holds three built-in curves and five user slots. In the echo list, entry 9 is the
// tenth preset and the user slots begin at 10, so entry 12 is "User 3".
TEST_F(MixerScreen, TheListsGetTheirEntriesAndStartAtTheFirst) {
  SetUpBands();
  const auto& lists = skin.lists;
  const std::vector<std::string> eq = {"Hi",     "Lo",     "T_BAND_PASS", "User 1",
                                       "User 2", "User 3", "User 4",      "User 5"};
  EXPECT_EQ(lists.at(Mixer().COMBOBOX_EQ_I), eq);
  EXPECT_EQ(lists.at(Mixer().COMBOBOX_CHORUS_I).size(), 10u);
  EXPECT_EQ(lists.at(Mixer().COMBOBOX_ECHO_I).at(9), "T_E_PRESET10");
  EXPECT_EQ(lists.at(Mixer().COMBOBOX_ECHO_I).at(12), "User 3");
  EXPECT_EQ(lists.at(Mixer().COMBOBOX_REVERB_I).size(), 15u);
}

// GetMixerFX writes every slider, list index, switch state, the fader mode and the current curve
// into group 5; SetMixerFX brings them all back through the controls.
TEST_F(MixerScreen, SettingsTravelWithTheMixAndTheSwitchesComeLast) {
  SetUpBands();
  const std::pair<const char*, double> sliders[] = {
      {"MX_CHORUS_SPEED", 110},    {"MX_CHORUS_VOLUME", 120},       {"MX_ECHO_TIME", 130},
      {"MX_ECHO_FEEDBACK", 140},   {"MX_ECHO_VOLUME", 150},         {"MX_REVERB_PREDELAY", 160},
      {"MX_REVERB_TIME", 170},     {"MX_REVERB_VOLUME", 180},       {"MX_COMPRESSOR_DRIVE", 190},
      {"MX_COMPRESSOR_GAIN", 200}, {"MX_STEREOWIDE_INTENSITY", 210}};
  for (const auto& [s, v] : sliders) SetValue(s, v);
  Send("MX_ECHO_VIER");
  Send("MX_REVERB_ZWEI");
  Send("MX_EQ_01", "100");
  SetState("MX_EQ_ON", "active");
  SetState("MX_ECHO_ON", "active");
  SetState("MX_LINKEDFADERS", "active");
  Mixer().eqListIndex = 3;
  Mixer().cListIndex = 4;
  Mixer().eListIndex = 12;
  Mixer().rListIndex = 7;
  Mixer().GetMixerFX();
  const auto stored = [&](const char* key) { return skin.store.GetPersistantValue(key, kGruppe1); };
  // EQ_01 is at 100 and the other nine bands at 500. The curve is stored under both "mxEQString"
  // and "mxEQFader".
  const std::string curve = "100$%$" + Times("500$%$", 9);
  EXPECT_EQ(stored("mxEQString"), curve);
  EXPECT_EQ(stored("mxEQFader"), curve);
  EXPECT_EQ(stored("mxEQPre"), "3");
  EXPECT_EQ(stored("mxEchoPre"), "12");
  EXPECT_EQ(stored("mxEQOn"), "active");
  EXPECT_EQ(stored("mxChorOn"), "passive");
  EXPECT_EQ(stored("mxEQLink"), "active");
  EXPECT_EQ(stored("mxRevVol"), "180");
  EXPECT_EQ(stored("mxEchoType"), "3");

  // Everything elsewhere; the mix's settings come back through the controls.
  for (const auto& [s, v] : sliders) SetValue(s, 0);
  Send("MX_ECHO_EINS");
  Send("MX_REVERB_EINS");
  Send("MX_INDIVIDUALFADERS");
  SetState("MX_EQ_ON", "passive");
  SetState("MX_ECHO_ON", "passive");
  // Emptying slot 3 shows that SetMixerFX refills the slot of the stored EQ list index with the
  // stored curve.
  UniMatrix::mxEQPresets[3].clear();
  Mixer().eqListIndex = Mixer().cListIndex = Mixer().eListIndex = Mixer().rListIndex = 0;
  Engine();
  rig.log.clear();
  Mixer().SetMixerFX();
  for (const auto& [s, v] : sliders) EXPECT_EQ(Value(s), v) << s;
  EXPECT_EQ(Mixer().eqListIndex, 3);
  EXPECT_EQ(Mixer().cListIndex, 4);
  EXPECT_EQ(Mixer().eListIndex, 12);
  EXPECT_EQ(Mixer().rListIndex, 7);
  EXPECT_EQ(UniMatrix::mxEQPresets[3], curve);
  const Log skinLog = Skin();
  // Each list is selected silently at its stored index.
  for (const auto& [combo, entry] : {std::pair{"MX_COMBOBOX_EQ", 3},
                                     {"MX_COMBOBOX_CHORUS", 4},
                                     {"MX_COMBOBOX_ECHO", 12},
                                     {"MX_COMBOBOX_REVERB", 7}}) {
    EXPECT_TRUE(
        Has(skinLog, "ComboBox2_SetSelectedIndexSilent " + I(combo) + " " + std::to_string(entry)))
        << combo;
  }
  EXPECT_TRUE(Has(skinLog, "SetButtonState " + I("MX_LINKEDFADERS") + " active"));
  const Log engine = Engine();
  // The switches come last, after every slider, type and band, in the order EQ, chorus, echo,
  // reverb, compressor, stereo width.
  const Log switches = {"MEQUse(1)",     "MChorusUse(0)",    "MEchoUse(1)",
                        "MReverbUse(0)", "UseComperssor(0)", "UseStereoWide(0)"};
  ASSERT_GE(engine.size(), switches.size());
  EXPECT_EQ(Log(engine.end() - 6, engine.end()), switches);
  // The drive of 190 arrives halved as 0.095, and band 0 at 100 arrives as 0.1.
  for (const char* call :
       {"MEchoSetTime(0.13)", "MSetEchoType(3)", "MSetReverbType(1)", "SetCompressorDrive(0.095)",
        "SetStereoWide(0.21)", "MEQSetFader(0, 0.1)"}) {
    EXPECT_TRUE(Has(Log(engine.begin(), engine.end() - 6), call)) << call;
  }
  // The faders moved linked again.
  rig.log.clear();
  // EQ_02 moving in linked mode gives four calls: EQ_01, EQ_03, EQ_04 and EQ_02 itself.
  Send("MX_EQ_02", "600");
  EXPECT_EQ(Engine().size(), 4u);
}

// The test starts from non-default values, so it can tell which values SetMixerFX changes and
// which it leaves alone.
TEST_F(MixerScreen, AMixWithoutOrWithOddKeysLeavesWhatItCannotUse) {
  SetUpBands();
  SetValue("MX_ECHO_TIME", 444);
  SetState("MX_ECHO_ON", "active");
  Send("MX_LINKEDFADERS");
  Mixer().eqListIndex = 2;
  Mixer().cListIndex = 5;
  rig.log.clear();
  // No mixer keys: first entries, preset 0's built-in curve through the
  // clear button, individual faders; sliders, types and switches stay, and
  // the engine takes what the sliders show (the echo heard is the one shown
  // and saved).
  Mixer().SetMixerFX();
  EXPECT_EQ(Mixer().eqListIndex, 0);
  EXPECT_EQ(Mixer().cListIndex, 0);
  EXPECT_TRUE(Has(Skin(), "PushButton " + I("MX_CLEAR")));
  EXPECT_TRUE(Has(Skin(), "SetButtonState " + I("MX_INDIVIDUALFADERS") + " active"));
  const Log engine = Engine();
  // Band 1 at 0.225 comes from preset 0's built-in curve.
  EXPECT_EQ(engine.at(1), "MEQSetFader(1, 0.225)");
  // The engine takes the echo time the slider shows: 444 becomes 0.444.
  EXPECT_TRUE(Has(engine, "MEchoSetTime(0.444)"));
  EXPECT_EQ(Value("MX_ECHO_TIME"), 444);
  EXPECT_EQ(skin.states[Index("MX_ECHO_ON")], "active");

  // Odd texts: a list index that is no number (or past the list) is the
  // first entry, any letter case of "active" links the faders, a slider
  // that is no number stays, an echo type past the buttons is only kept.
  const std::pair<const char*, const char*> keys[] = {
      {"mxChorPre", "many"},  {"mxEchoPre", "99"}, {"mxEQPre", "-1"},     {"mxEQLink", "Active"},
      {"mxEchoTime", "slow"}, {"mxEchoType", "7"}, {"mxRevTime", "250.5"}};
  // The keys go into group 5, where SetMixerFX looks for them.
  for (const auto& [key, value] : keys) skin.store.SetPersistantValue(kGruppe1, key, value);
  rig.log.clear();
  Mixer().SetMixerFX();
  EXPECT_EQ(Mixer().cListIndex, 0);
  EXPECT_EQ(Mixer().eListIndex, 0);
  EXPECT_EQ(Mixer().eqListIndex, 0);
  const Log skinLog = Skin();
  EXPECT_TRUE(Has(skinLog, "SetButtonState " + I("MX_LINKEDFADERS") + " active"));
  EXPECT_EQ(Value("MX_ECHO_TIME"), 444);
  // "250.5" is accepted as a number and shown as it is.
  EXPECT_EQ(Value("MX_REVERB_TIME"), 250.5);
  for (const char* button :
       {"MX_ECHO_EINS", "MX_ECHO_ZWEI", "MX_ECHO_DREI", "MX_ECHO_VIER", "MX_ECHO_FUENF"}) {
    EXPECT_FALSE(Has(skinLog, "SetButtonState " + I(button) + " active")) << button;
  }
  Mixer().GetMixerFX();
  // The unused echo type 7 is saved again unchanged.
  EXPECT_EQ(skin.store.GetPersistantValue("mxEchoType", kGruppe1), "7");
}

}  // namespace
}  // namespace korvan
