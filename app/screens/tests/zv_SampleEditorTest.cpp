// The effects studio's module on the shell's recording fakes: its set-up,
// time and tune from the pad, the steps and the typed fields, the linked
// equaliser, the harmonizer's intervals, and the shared preset table with
// its factory and user strings.
#include "screens/effects/zv_SampleEditor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "MixerScreenSupport.h"
#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/forms/Forms.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "screens/mixer/FxPresetBank.h"
#include "shell/loop/EngineFollow.h"
#include "skindb/RQDataBaseMaster.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

namespace korvan::test {
namespace {

using test::program::Has;

constexpr int32_t kGlobale = 2;

// The mixer's recording skin with the text fields and the pad.
class StudioSkin : public MixerSkin {
 public:
  using MixerSkin::MixerSkin;
  std::map<int32_t, std::string> fields;
  std::pair<double, double> pad{-1, -1};
  int32_t padPlaced = 0;
  int32_t padIndex = -1;  // FX_TIMEANDTUNE; the sweep display is another pad

  std::string TextEdit_GetText(int32_t elementindex) override { return fields[elementindex]; }
  int32_t TextEdit_SetTextSilent(int32_t elementindex, const std::string& text) override {
    fields[elementindex] = text;
    return 0;
  }
  void TimeAndTune_SetValues(int32_t elementindex, double x, double y, int32_t slider) override {
    if (elementindex != padIndex) return;
    pad = {x, y};
    ++padPlaced;
  }
};

class SampleEditorScreen : public ::testing::Test {
 protected:
  SampleEditorScreen() {
    Shell().makers.sampleEditor = [] { return std::make_unique<zv_SampleEditor>(); };
    rig.SetUpProduct();
    rig.StartEngine();
    for (const std::string& name : zv_SampleEditor::ElementNames()) skin.Name(name);
    skin.init("", "", "", "", true, "", false, 0);
    Shell().skin = &skin;
    UniMatrix::nameIndexCollection = skin.GetNameIndexCollection();
    UniMatrix::persistenceMaster = &skin.store;
    skin.module = &Studio();
    UniMatrix::bpmBase = 140.0;
    Studio().FirstInit();
    skin.padIndex = Index("FX_TIMEANDTUNE");
    for (int band = 1; band <= 21; ++band) {
      char name[16];
      std::snprintf(name, sizeof name, "FX_EQ_%02d", band);
      skin.scrollers[Index(name)] = 500;
    }
    Studio().SecondInit();
    rig.log.clear();
    Engine();
  }
  ~SampleEditorScreen() override {
    UniMatrix::effectPresetStrings.clear();
    ToolBox().SetSkinEngine(nullptr);
  }

  zv_SampleEditor& Studio() {
    return static_cast<zv_SampleEditor&>(*UniMatrix::modules.sampleEditor);
  }
  int32_t Index(const std::string& name) { return skin.elements.at(name).index; }
  int32_t Send(const std::string& name, const std::string& value = "") {
    return Studio().TakeCommand("FN", "", name, Index(name), value);
  }
  std::string Field(const std::string& name) { return skin.fields[Index(name)]; }
  void Type(const std::string& name, const std::string& text) {
    skin.fields[Index(name)] = text;
    Studio().TakeValues(Index(name));
  }
  Log Engine() {
    Log calls;
    for (const std::string& call : rig.engine.Calls()) {
      if (call.find("MousePointer") == std::string::npos) calls.push_back(call);
    }
    rig.engine.Clear();
    return calls;
  }

  test::program::ShellRig rig;
  StudioSkin skin{rig.log};
};

TEST_F(SampleEditorScreen, SetUpShowsTheLibraryTempoRoundedHalvesToEven) {
  EXPECT_EQ(Field("FX_WS_ORG_TEXT"), "140");
  EXPECT_EQ(Field("FX_WS_NEW_TEXT"), "140");
  EXPECT_EQ(Field("FX_NEW_TUNE_TEXT"), "0");
  EXPECT_EQ(skin.pad, (std::pair<double, double>{500, 0}));
  ASSERT_EQ(Studio().eqBands.size(), 22u);
  EXPECT_EQ(Studio().eqBands[21].value, 500);
  for (const auto& [bpm, shown] :
       {std::pair{127.5, "128"}, std::pair{126.5, "126"}, std::pair{140.0, "140"}}) {
    UniMatrix::bpmBase = bpm;
    Studio().SecondInit();
    EXPECT_EQ(Field("FX_WS_ORG_TEXT"), shown) << bpm;
    EXPECT_EQ(Field("FX_WS_NEW_TEXT"), shown) << bpm;
  }
}

TEST_F(SampleEditorScreen, ThePadSetsTempoAndTuneAndSwitchesTimeOn) {
  Studio().OrganizeTT(750, 0);
  EXPECT_EQ(Studio().ttNewTempo, 201);  // 1.4375 x 140 = 201.25
  EXPECT_EQ(Field("FX_WS_NEW_TEXT"), "201");
  EXPECT_TRUE(Has(Engine(), "TimeTuneSetNewRate(201)"));
  // FX_TIME_ON was off: it is pressed with its command.
  EXPECT_TRUE(Has(rig.log, "skin.PushButton " + std::to_string(Index("FX_TIME_ON"))));

  // Only the tune changes: the tempo stays untouched.
  skin.states[Index("FX_TIME_ON")] = "active";
  rig.log.clear();
  Studio().OrganizeTT(750, -3.4);
  EXPECT_EQ(Engine(), (Log{"TimeTuneSetTune(-3)"}));
  EXPECT_FALSE(Has(rig.log, "skin.PushButton " + std::to_string(Index("FX_TIME_ON"))));

  // A pad value that is no number keeps the time and sends nothing.
  Studio().OrganizeTT(std::nan(""), -3.4);
  EXPECT_EQ(Studio().padTime, 750);
  EXPECT_TRUE(Engine().empty());
}

TEST_F(SampleEditorScreen, TypedTemposAndTuneAreLimitedAndRounded) {
  struct Case {
    const char* field;
    const char* typed;
    const char* shown;
    int32_t value;  // the tempo or tune taken
  };
  const Case cases[] = {
      {"FX_WS_NEW_TEXT", "300", "280", 280},   {"FX_WS_NEW_TEXT", "50", "70", 70},
      {"FX_WS_NEW_TEXT", "137.5", "", 138},    {"FX_WS_NEW_TEXT", "136.5", "", 136},
      {"FX_WS_NEW_TEXT", "nan", "140", 140},   {"FX_WS_NEW_TEXT", "1e400", "140", 140},
      {"FX_WS_ORG_TEXT", "500", "280", 280},   {"FX_WS_ORG_TEXT", "10", "70", 70},
      {"FX_WS_ORG_TEXT", "tempo", "140", 140}, {"FX_NEW_TUNE_TEXT", "15", "12", 12},
      {"FX_NEW_TUNE_TEXT", "-20", "-12", -12}, {"FX_NEW_TUNE_TEXT", "x", "0", 0},
  };
  for (const Case& c : cases) {
    Studio().SecondInit();  // back to 140
    skin.states[Index("FX_TIME_ON")] = "passive";
    rig.log.clear();
    Type(c.field, c.typed);
    const std::string field = c.field;
    const int32_t taken = field == "FX_WS_NEW_TEXT"   ? Studio().ttNewTempo
                          : field == "FX_WS_ORG_TEXT" ? Studio().ttOrgTempo
                                                      : Studio().ttTune;
    EXPECT_EQ(taken, c.value) << c.field << " " << c.typed;
    EXPECT_EQ(Field(c.field), *c.shown != '\0' ? c.shown : c.typed) << c.field << " " << c.typed;
    EXPECT_TRUE(Has(rig.log, "skin.PushButton " + std::to_string(Index("FX_TIME_ON"))))
        << c.field << " " << c.typed;
  }
  // A typed fraction of a semitone: 4 to the engine, the pad at 3.7.
  Studio().SecondInit();
  Engine();
  Type("FX_NEW_TUNE_TEXT", "3.7");
  EXPECT_EQ(Studio().ttTune, 4);
  EXPECT_EQ(skin.pad.second, 3.7);
  EXPECT_TRUE(Has(Engine(), "TimeTuneSetTune(4)"));
  // The ratio curve and its inverse.
  EXPECT_EQ(zv_SampleEditor::TempoRatio(0), 0.5);
  EXPECT_EQ(zv_SampleEditor::TempoRatio(1000), 2.0);
  EXPECT_NEAR(*zv_SampleEditor::TimeOfRatio(1.4375), 750.0, 1e-9);
  EXPECT_FALSE(zv_SampleEditor::TimeOfRatio(0.4));
}

TEST_F(SampleEditorScreen, StepsMoveThePadWithinItsRanges) {
  struct Case {
    const char* button;
    double time, tune;  // before
    double after;       // the stepped value
    bool placed;
  };
  const Case cases[] = {
      {"FX_UP", 500, 11.4, 12, true},         {"FX_UP", 500, 12, 12, false},
      {"FX_DOWN", 500, -11.5, -12, false},    {"FX_RIGHT", 999.5, 0, 1000.5, true},
      {"FX_RIGHT", 1000.5, 0, 1000.5, false}, {"FX_LEFT", 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    Studio().padTime = c.time;
    Studio().padTune = c.tune;
    skin.padPlaced = 0;
    EXPECT_EQ(Send(c.button), 1);
    const std::string button = c.button;
    const double value =
        button == "FX_UP" || button == "FX_DOWN" ? Studio().padTune : Studio().padTime;
    EXPECT_EQ(value, c.after) << c.button << " " << c.time << " " << c.tune;
    EXPECT_EQ(skin.padPlaced > 0, c.placed) << c.button << " " << c.time << " " << c.tune;
  }
}

TEST_F(SampleEditorScreen, LinkedBandsSpreadTheMoveAndStopAtTheEnds) {
  Studio().ClearEQ(3);  // a flat user curve
  Send("FX_LINKEDFADERS");
  Engine();
  Send("FX_EQ_01", "600");
  const double shares[] = {0.9, 0.6, 0.35, 0.2, 0.1};
  for (int n = 2; n <= 6; ++n) {
    EXPECT_NEAR(Studio().eqBands[size_t(n)].value, 500 + 100 * shares[n - 2], 1e-9) << n;
  }
  EXPECT_EQ(Studio().eqBands[7].value, 500);
  EXPECT_EQ(Studio().eqBands[1].value, 600);
  const Log sent = Engine();
  ASSERT_EQ(sent.size(), 6u);
  EXPECT_EQ(sent.back(), "EQSetFader(0, 0.6)");  // the bridge counts bands from 0
  // A neighbour pushed past the top stops there and spreads from there.
  Send("FX_EQ_10", "1500");
  EXPECT_EQ(Studio().eqBands[11].value, 1000);
  EXPECT_EQ(Studio().eqBands[10].value, 1500);
  // Single faders move alone.
  Send("FX_INDIVIDUALFADERS");
  const double neighbour = Studio().eqBands[14].value;
  Send("FX_EQ_15", "100");
  EXPECT_EQ(Studio().eqBands[15].value, 100);
  EXPECT_EQ(Studio().eqBands[14].value, neighbour);
}

TEST_F(SampleEditorScreen, ACurveOffTheSliderScaleReachesTheEngineAtTheSliderEnds) {
  UniMatrix::fxEQPresets[4] = "3e9$%$-40$%$250$%$";
  Studio().ReadEQString(4);
  const Log sent = Engine();
  ASSERT_EQ(sent.size(), 21u);
  EXPECT_EQ(sent[0], "EQSetFader(0, 1)");
  EXPECT_EQ(sent[1], "EQSetFader(1, 0)");
  EXPECT_EQ(sent[2], "EQSetFader(2, 0.25)");
  EXPECT_EQ(Studio().eqBands[1].value, 1000);
  EXPECT_EQ(skin.scrollers[Index("FX_EQ_02")], 0);
  // A slider pushed past its top by a linked neighbour is sent at the top.
  Send("FX_LINKEDFADERS");
  Engine();
  Send("FX_EQ_10", "1500");
  EXPECT_TRUE(Has(Engine(), "EQSetFader(9, 1)"));
}

TEST_F(SampleEditorScreen, AnIntervalSwitchesTheHarmonizerOnThroughItsSwitch) {
  skin.states[Index("FX_HARMONIZER_PLUS7")] = "active";
  EXPECT_EQ(Send("FX_HARMONIZER_PLUS7"), 1);
  EXPECT_TRUE(Studio().harmonizerOn);
  EXPECT_EQ(skin.states[Index("FX_HARMONIZER_ON")], "active");
  EXPECT_TRUE(Has(Engine(), "UseHarmonizer(1)"));
  // The last interval off leaves the harmonizer on.
  skin.states[Index("FX_HARMONIZER_PLUS7")] = "passive";
  Send("FX_HARMONIZER_PLUS7");
  EXPECT_TRUE(Studio().harmonizerOn);
  // The third echo button is type 2.
  EXPECT_EQ(Send("FX_ECHO_DREI"), 1);
  EXPECT_EQ(Studio().echoType, 2);
  EXPECT_TRUE(Has(Engine(), "EchoSetType(2)"));
}

TEST_F(SampleEditorScreen, ThePresetTableHoldsFactoryAndUserStrings) {
  skin.texts["T_E_SET1"] = "0500 0300 0800 2";
  skin.texts["T_C_SET5"] = "0120 0900";
  skin.store.SetPersistantValue(kGlobale, "FXEchoUser03", "0100 0200 0300 4");
  skin.store.SetPersistantValue(kGlobale, "FXChorusUser05", "0700 0800");
  Studio().SetPresetStrings();
  Studio().SetUserStringsGlobal();
  const auto& table = UniMatrix::effectPresetStrings;
  ASSERT_EQ(table.size(), 51u);
  EXPECT_EQ(table[1], "0500 0300 0800 2");
  EXPECT_EQ(table[45], "0120 0900");
  EXPECT_EQ(table[25], "T_R_SET10");         // a key the table lacks is its own text
  EXPECT_EQ(table[13], "0100 0200 0300 4");  // echo entry 12: user preset 3
  EXPECT_EQ(table[50], "0700 0800");
  EXPECT_EQ(table[11], "");

  // Echo entry 12 applied: the sliders and the fifth type button.
  Studio().ReadString(Studio().ECHO_COMBOBOX_I, 12);
  EXPECT_EQ(skin.scrollers[Index("FX_ECHO_VOLUME")], 300);
  EXPECT_EQ(Studio().echoType, 4);
  // Stored back as they are.
  UniMatrix::effectPresetStrings[12] = "0001 0002 0003 1";
  Studio().GetUserStringsGlobal();
  EXPECT_EQ(skin.store.GetPersistantValue("FXEchoUser02", kGlobale), "0001 0002 0003 1");
  EXPECT_EQ(skin.store.GetPersistantValue("FXReverbUser01", kGlobale), "");

  // The studio's EQ: an empty lo pass becomes its built-in curve.
  UniMatrix::fxEQPresets[1].clear();
  Engine();
  Studio().ReadEQString(1);
  const Log sent = Engine();
  ASSERT_EQ(sent.size(), 21u);
  EXPECT_EQ(sent[16], "EQSetFader(16, 0.4)");  // band 17
  EXPECT_EQ(sent[20], "EQSetFader(20, 0)");
}

TEST_F(SampleEditorScreen, AllEffectsPresetsCaptureAndApplyTheControls) {
  // An empty preset moves only the five lists, to their first entries.
  Studio().eListIndex = 7;
  skin.scrollers[Index("FX_ECHO_TIME")] = 321;
  rig.log.clear();
  Studio().ReadAllFXPreset(5);
  EXPECT_EQ(Studio().eListIndex, 0);
  EXPECT_EQ(skin.scrollers[Index("FX_ECHO_TIME")], 321);
  EXPECT_TRUE(Has(rig.log, "skin.ComboBox2_SetSelectedIndexSilent " +
                               std::to_string(Index("FX_ECHO_COMBOBOX")) + " 0"));

  // Captured into preset 13 and applied back after the controls moved.
  Studio().eListIndex = 12;
  skin.states[Index("FX_ECHO_ON")] = "active";
  Send("FX_ECHO_VIER");
  Studio().WriteAllFXPreset(13);
  EXPECT_EQ(Studio().allFXBank[fxbank::At(13, 9)], "321");
  EXPECT_EQ(Studio().allFXBank[fxbank::At(13, 35)], "12");
  skin.scrollers[Index("FX_ECHO_TIME")] = 0;
  skin.states[Index("FX_ECHO_ON")] = "passive";
  Send("FX_ECHO_EINS");
  Studio().eListIndex = 0;
  Studio().ReadAllFXPreset(13);
  EXPECT_EQ(skin.scrollers[Index("FX_ECHO_TIME")], 321);
  EXPECT_EQ(Studio().echoType, 3);
  EXPECT_EQ(Studio().eListIndex, 12);
  EXPECT_EQ(skin.states[Index("FX_ECHO_ON")], "active");

  // Outside presets 0 to 20 nothing happens.
  const fxbank::Bank before = Studio().allFXBank;
  Studio().WriteAllFXPreset(21);
  Studio().WriteAllFXPreset(-1);
  EXPECT_EQ(Studio().allFXBank, before);
  rig.log.clear();
  Studio().ReadAllFXPreset(21);
  EXPECT_TRUE(rig.log.empty());
}

TEST_F(SampleEditorScreen, TheBankIsSavedOnlyOnceTheStudioWasSetUp) {
  UniMatrix::appPath = rig.dir.Folder();
  const std::string file = rig.dir.Folder() + "AllFXPresets.bin";
  Studio().allFXBank[fxbank::At(1, 1)] = "500$%$";
  Studio().SaveAllFXPresets();
  ASSERT_TRUE(testsupport::Exists(file));
  Studio().allFXBank = {};
  Studio().LoadAllFXPresets();
  EXPECT_EQ(Studio().allFXBank[fxbank::At(1, 1)], "500$%$");

  zv_SampleEditor fresh;
  testsupport::WriteFile(file, "kept");
  fresh.SaveAllFXPresets();
  EXPECT_EQ(testsupport::ReadFile(file), "kept");
}

TEST_F(SampleEditorScreen, StoredSettingsComeBackThroughTheControls) {
  const auto I = [&](const char* name) { return std::to_string(Index(name)); };
  // No keys: first entries, preset 1, the built-in curve, single faders.
  EXPECT_EQ(Studio().allFXIndex, 1);
  EXPECT_EQ(Studio().eListIndex, 0);
  // The effects' sliders where they stand reach the engine, the sample's
  // volume stays as it is.
  skin.scrollers[Index("FX_ECHO_VOLUME")] = 500;
  skin.scrollers[Index("FX_SAMPLE_VOLUME")] = 300;
  Engine();
  Studio().SetFXPresetsGlobal();
  const Log engine = Engine();
  EXPECT_TRUE(Has(engine, "EchoSetVolume(0.5)")) << ::testing::PrintToString(engine);
  EXPECT_TRUE(Has(engine, "EchoSetTime(0)"));
  EXPECT_FALSE(Has(engine, "EditSetVoulme(0.3)"));
  EXPECT_TRUE(Has(rig.log, "skin.PushButton " + I("FX_CLEAR")));
  EXPECT_TRUE(Has(rig.log, "skin.SetButtonStateSilent " + I("FX_INDIVIDUALFADERS") + " active"));
  EXPECT_TRUE(
      Has(rig.log, "skin.ComboBox2_SetSelectedIndexSilent " + I("FX_ECHO_COMBOBOX") + " 0"));
  EXPECT_FALSE(Studio().eqLinked);
  EXPECT_EQ(Studio().vocSamName, "holow 01");

  // Stored values: the all-effects entry without applying it, a type with
  // no button, a slider with its command, a linked fader mode in capitals.
  Studio().allFXBank[fxbank::At(13, 9)] = "999";
  const std::pair<const char*, const char*> keys[] = {
      {"fxAllPre", "12"}, {"fxEchoType", "7"},    {"fxEchoTime", "321.4"}, {"fxEQLink", "ACTIVE"},
      {"fxEchoPre", "x"}, {"fxEchoOn", "active"}, {"fxTTTemp", "150"}};
  for (const auto& [key, value] : keys) skin.store.SetPersistantValue(kGlobale, key, value);
  rig.log.clear();
  Studio().SetFXPresetsGlobal();
  EXPECT_EQ(Studio().aListIndex, 12);
  EXPECT_EQ(Studio().allFXIndex, 13);
  EXPECT_EQ(skin.scrollers[Index("FX_ECHO_TIME")], 321.4);
  EXPECT_EQ(Studio().echoType, 7);
  for (const char* button :
       {"FX_ECHO_EINS", "FX_ECHO_ZWEI", "FX_ECHO_DREI", "FX_ECHO_VIER", "FX_ECHO_FUENF"}) {
    EXPECT_FALSE(Has(rig.log, "skin.SetButtonState " + I(button) + " active")) << button;
  }
  EXPECT_TRUE(Studio().eqLinked);
  EXPECT_EQ(Studio().eListIndex, 0);
  EXPECT_EQ(Studio().ttNewTempo, 150);
  EXPECT_EQ(skin.states[Index("FX_ECHO_ON")], "active");

  // Captured again: the slider as a whole number, the type as it is.
  Studio().GetFXPresetsGlobal();
  EXPECT_EQ(skin.store.GetPersistantValue("fxEchoTime", kGlobale), "321");
  EXPECT_EQ(skin.store.GetPersistantValue("fxEchoType", kGlobale), "7");
  EXPECT_EQ(skin.store.GetPersistantValue("fxAllPre", kGlobale), "12");
  EXPECT_EQ(skin.store.GetPersistantValue("fxTTTemp", kGlobale), "150");

  // A studio never set up writes nothing.
  skin.store.SetPersistantValue(kGlobale, "fxEchoTime", "77");
  zv_SampleEditor fresh;
  fresh.GetFXPresetsGlobal();
  EXPECT_EQ(skin.store.GetPersistantValue("fxEchoTime", kGlobale), "77");
}

// The default skin the build writes into the program folder: every element
// the studio resolves is there in each tier, and the ones the running
// program drives are of the kind it drives them as (a list it fills, a
// field it reads, a meter it sets, a display of 23 points it places).
TEST(SampleEditorSkin, EveryResolvedElementIsInTheDefaultSkinOfItsKind) {
  struct Kind {
    const char* element;
    const char* subtyp;
  };
  static constexpr Kind kKinds[] = {
      {"FX_EQ_COMBOBOX", "COMBOBOX"},     {"FX_POWERSWEEP_COMBOBOX", "COMBOBOX"},
      {"FX_CHORUS_COMBOBOX", "COMBOBOX"}, {"FX_ECHO_COMBOBOX", "COMBOBOX"},
      {"FX_REVERB_COMBOBOX", "COMBOBOX"}, {"FX_COMBOBOX_PRESET", "COMBOBOX"},
      {"FX_WS_ORG_TEXT", "TEXTEDIT"},     {"FX_WS_NEW_TEXT", "TEXTEDIT"},
      {"FX_NEW_TUNE_TEXT", "TEXTEDIT"},   {"FX_LEVEL", "mbmscroller"},
      {"FX_TIMEANDTUNE", "TIMEANDTUNE"},  {"FX_POWERSWEEP_DISPLAY", "TIMEANDTUNE"}};
  const char* program = std::getenv("KORVAN_PROGRAM_DIR");
  ASSERT_NE(program, nullptr);
  for (const auto& [width, height] : {std::pair{1024, 768}, std::pair{1280, 1024}}) {
    SCOPED_TRACE(width);
    testsupport::TempDir dir("studio-skin");
    for (const char* entry : {"Zorvo_AM.ini", "t_zorvo4", "skin", "db"}) {
      std::filesystem::copy(std::string(program) + "/" + entry, dir / entry,
                            std::filesystem::copy_options::recursive);
    }
    RQDataBaseMaster db;
    db.SetScreenSize(width, height);
    bool raw = false;
    ASSERT_NE(db.ReadDataBase(dir.Folder(), "Zorvo_AM.ini", false, 0, raw), "dbError");
    const auto record = [&](const std::string& name) -> const skindb::ElementRecord* {
      const int32_t* index = db.ElementIndex().Find(name);
      return index != nullptr ? &db.Elements()[size_t(*index)] : nullptr;
    };
    for (const std::string& name : zv_SampleEditor::ElementNames()) {
      EXPECT_NE(record(name), nullptr) << name;
    }
    for (const auto& [element, subtyp] : kKinds) {
      const skindb::ElementRecord* e = record(element);
      ASSERT_NE(e, nullptr) << element;
      EXPECT_TRUE(EqualsText(e->Buttonsubtyp, subtyp)) << element << " " << e->Buttonsubtyp;
    }
    const skindb::ElementRecord* display = record("FX_POWERSWEEP_DISPLAY");
    ASSERT_NE(display, nullptr);
    std::map<std::string, std::string> specials;
    for (const auto& [name, value] : display->specials) specials[name] = value;
    EXPECT_EQ(specials["SLIDERNUMBER"], "23");
    EXPECT_EQ(specials["NOTOUCH"], "TRUE");
  }
}

}  // namespace
}  // namespace korvan::test
