/*
 * Tests for applying and saving the stored mix and global settings and for the effect LED key
 * sets. Each test builds a FollowRig whose fake skin holds a persistent store and whose fake
 * engine answers and logs calls. The test seeds store values or UniMatrix globals, calls one
 * UniMatrix function, then checks the globals, the rig's log and the engine's calls. The
 * effect-LED fixture first gives the mixer and sample-editor LED fields their own element indices,
 * so a darkening line in the log names one LED.
 */
#include <gtest/gtest.h>

#include "FollowSupport.h"

namespace korvan::test::program {
namespace {

// The store groups that global values (kGlobale) and mix values (kGruppe1) are written to and read
// from; writes take (group, key, value), reads take (key, group).
constexpr int32_t kGlobale = 2;
constexpr int32_t kGruppe1 = 5;

TEST(MixSettings, TheGeneratorsSoundsPerBarComeFromTheirClipsUpToBar1000) {
  struct Case {
    const char* clipName;
    // "-4" parses and is taken as it is, while "99999999999" does not fit an int32_t and leaves
    // the entry at 3.
    int32_t expected;  // at bars 1 and 1000; the entries held 3
  };
  // Names that are no number, or whose number does not fit, leave the entry.
  for (const Case& c :
       {Case{"7", 7}, Case{"", 3}, Case{"Bass 7", 3}, Case{"99999999999", 3}, Case{"-4", -4}}) {
    SCOPED_TRACE(c.clipName);
    FollowRig rig;
    // Both arrays start at 3, so an entry left alone shows up as 3.
    UniMatrix::hyperSoundAtBar.fill(3);
    UniMatrix::bassSoundAtBar.fill(3);
    rig.engine.Answer("GetMixLength", 0, 1200.0);
    rig.engine.Answer("GetMatrixClipName", 0, 0.0, 0.0, c.clipName);
    UniMatrix::ApplyMixValues();
    for (const auto* sounds : {&UniMatrix::hyperSoundAtBar, &UniMatrix::bassSoundAtBar}) {
      // Index 0 is never written, so bars count from 1.
      EXPECT_EQ((*sounds)[0], 3);
      EXPECT_EQ((*sounds)[1], c.expected);
      EXPECT_EQ((*sounds)[1000], c.expected);
    }
    const Log calls = rig.engine.Calls();
    // Two sound arrays over bars 1 to 1000 make 2000 clip-name queries in all.
    EXPECT_EQ(std::count_if(
                  calls.begin(), calls.end(),
                  [](const std::string& call) { return call.rfind("GetMatrixClipName(", 0) == 0; }),
              2000);
    // The second argument steps by 4 per bar: bar 1 gives 0, and bar 1000 gives (1000 - 1) * 4 =
    // 3996.
    EXPECT_TRUE(Has(calls, "GetMatrixClipName(1, 0, 513)"));
    EXPECT_TRUE(Has(calls, "GetMatrixClipName(2, 3996, 513)"));
  }
}

TEST(MixSettings, ALoadedMixShowsItsNameStartsAtBarOneAndRestoresTheModules) {
  FollowRig rig;
  // Only the part after the last slash, "Night Drive.mix", is expected on the name display and in
  // both display texts.
  UniMatrix::actualMix = "/songs/Night Drive.mix";
  UniMatrix::currentBar = 12;
  UniMatrix::modules.drumPads->editPad = 3;
  rig.skin.Add("DP_ED03");
  // Stored sets are a two-digit count followed by each key and "$%$"; here one key, mxBooster2.
  rig.skin.store.SetPersistantValue(kGruppe1, "ledCollMX", "01$%$mxBooster2$%$");
  UniMatrix::ledCollMX = {"mxEffects1"};
  UniMatrix::ApplyMixValues();
  EXPECT_EQ(rig.skin.shownTexts[kNameDisplay], "Night Drive.mix");
  EXPECT_EQ(UniMatrix::displayTexts[1].nameText, "Night Drive.mix");
  EXPECT_EQ(UniMatrix::displayTexts[7].nameText, "Night Drive.mix");
  // The current bar is reset to 1, while the engine seek uses the zero-based bar 0.
  EXPECT_EQ(UniMatrix::currentBar, 1);
  EXPECT_TRUE(Has(rig.engine.Calls(), "AudioSeekToBar(0)"));
  EXPECT_EQ(Only(rig.log, "mixer."), Log{"SetMixerFX"});
  EXPECT_EQ(Only(rig.log, "drumPads."), Log{"SetDrumPads"});
  EXPECT_EQ(Only(rig.log, "dreiDStudio."), Log{"SetAnimPresets"});
  // The edit pad is chosen again with its command.
  EXPECT_TRUE(Has(rig.log, "skin.SetButtonState " +
                               std::to_string(rig.skin.GetElementIndex("DP_ED03")) + " active"));
  // After its button has been set active, the edit pad reads -1.
  EXPECT_EQ(UniMatrix::modules.drumPads->editPad, -1);
  // Reading adds to the set held before the load instead of replacing it.
  EXPECT_EQ(UniMatrix::ledCollMX, (std::vector<std::string>{"mxEffects1", "mxBooster2"}));
}

// A stored value of 0 or below falls back to the base tempo of 126. "95.5" goes to the scroller as
// "d95.5" and gives tempo 96. Empty, non-numeric, out-of-range or comma-decimal text changes
// nothing, and the tempo stays 120.
TEST(MixSettings, TheStoredTempoDrivesScrollerTextAndTempo) {
  struct Case {
    const char* stored;
    bool applied;
    const char* scroller;  // the value set silently
    int32_t tempo;
  };
  // The base tempo is 126; the tempo before the load 120.
  for (const Case& c : {Case{"0", true, "d126", 126}, Case{"-4", true, "d126", 126},
                        Case{"95.5", true, "d95.5", 96}, Case{"150", true, "d150", 150},
                        Case{"", false, "", 120}, Case{"fast", false, "", 120},
                        Case{"4294967296", false, "", 120}, Case{"1,5", false, "", 120}}) {
    SCOPED_TRACE(c.stored);
    FollowRig rig;
    UniMatrix::bpmBase = 126.0;
    UniMatrix::tempo = 120;
    rig.skin.store.SetPersistantValue(kGruppe1, "maPitch", c.stored);
    UniMatrix::ApplyMixValues();
    EXPECT_EQ(UniMatrix::tempo, c.tempo);
    const Log silent = Only(rig.log, "skin.SetScrollerValueSilent ");
    // Only the applied cases write the pitch scroller, and they write it silently.
    EXPECT_EQ(silent, c.applied ? Log{std::to_string(kPitchScroll) + " " + c.scroller} : Log{});
    EXPECT_EQ(rig.skin.shownTexts.count(kPitchText), c.applied ? 1u : 0u);
    if (c.applied) {
      EXPECT_EQ(rig.skin.shownTexts[kPitchText], std::to_string(c.tempo));
    }
  }
}

TEST(MixSettings, SavingWritesPitchModulesAndLedsAndASecondSaveChangesNothing) {
  FollowRig rig;
  rig.skin.scrollers[kPitchScroll] = 133.0;
  UniMatrix::ledCollMX = {"mxEffects2"};
  UniMatrix::MixPersistenzenSchreiben();
  // The scroller's 133.0 is stored as "133".
  EXPECT_EQ(rig.skin.store.GetPersistantValue("maPitch", kGruppe1), "133");
  EXPECT_EQ(rig.skin.store.GetPersistantValue("ledCollMX", kGruppe1), "01$%$mxEffects2$%$");
  EXPECT_EQ(Only(rig.log, "mixer."), Log{"GetMixerFX"});
  EXPECT_EQ(Only(rig.log, "drumPads."), Log{"GetDrumPads"});
  EXPECT_EQ(Only(rig.log, "dreiDStudio."), Log{"GetAnimPresets"});
  // The group's whole stored string is compared, so a second save must leave every key exactly as
  // it was.
  const std::string scope = rig.skin.store.GetPersistanceString(kGruppe1);
  UniMatrix::MixPersistenzenSchreiben();
  EXPECT_EQ(rig.skin.store.GetPersistanceString(kGruppe1), scope);
}

// A stored picture is used only when its file exists; otherwise the folder's default.bmp is used.
// When both are missing, the label still reads "default.bmp" but the engine gets no SetBackground
// call.
TEST(GlobalSettingsAtStart, TheBackgroundPictureFallsBackToTheDefault) {
  struct Case {
    const char* name;
    bool storedExists;
    bool storedGiven;
    bool defaultExists;
    const char* expected;  // file shown; "" for no engine call
  };
  for (const Case& c : {Case{"stored", true, true, true, "mine.bmp"},
                        Case{"stored gone", false, true, true, "default.bmp"},
                        Case{"nothing stored", false, false, true, "default.bmp"},
                        Case{"both gone", false, true, false, ""}}) {
    SCOPED_TRACE(c.name);
    FollowRig rig;
    // The folder ends in a slash, so the default path is the folder plus "default.bmp".
    UniMatrix::backgroundFolder = rig.dir.Folder() + "Background/";
    const std::string mine = rig.dir.Folder() + "pictures/mine.bmp";
    if (c.storedExists) testsupport::WriteFile(mine, "BM");
    if (c.defaultExists) testsupport::WriteFile(UniMatrix::backgroundFolder + "default.bmp", "BM");
    if (c.storedGiven) rig.skin.store.SetPersistantValue(kGlobale, "HinBild", mine);
    UniMatrix::GlobalPersistenzenUebernehmen();
    const std::string expectedPath =
        std::string(c.expected) == "mine.bmp" ? mine : UniMatrix::backgroundFolder + "default.bmp";
    EXPECT_EQ(rig.skin.shownTexts[kPathLabel],
              std::string(c.expected).empty() ? "default.bmp" : c.expected);
    const Log calls = rig.engine.Calls();
    if (std::string(c.expected).empty()) {
      EXPECT_FALSE(std::any_of(calls.begin(), calls.end(), [](const std::string& call) {
        return call.rfind("SetBackground", 0) == 0;
      }));
    } else {
      // The same path is sent in two SetBackground calls, one for each first flag, 0 and 1.
      EXPECT_TRUE(Has(calls, "SetBackground(\"" + expectedPath + "\", 0, 3, 3)"));
      EXPECT_TRUE(Has(calls, "SetBackground(\"" + expectedPath + "\", 1, 6, 6)"));
    }
  }
}

TEST(GlobalSettingsAtStart, AStoredEditPadOfTheSixteenIsShownAndTaken) {
  struct Case {
    const char* stored;
    int32_t pad;  // 0: none taken
  };
  // Only 1 to 16 are taken; "17", "0", empty and non-numeric text leave editPad at 0 and switch no
  // button.
  for (const Case& c :
       {Case{"3", 3}, Case{"16", 16}, Case{"17", 0}, Case{"0", 0}, Case{"", 0}, Case{"x", 0}}) {
    SCOPED_TRACE(c.stored);
    FollowRig rig;
    rig.skin.Add("DP_ED_PAD03");
    rig.skin.Add("DP_ED_PAD16");
    rig.skin.store.SetPersistantValue(kGlobale, "dmEdit", c.stored);
    UniMatrix::GlobalPersistenzenUebernehmen();
    EXPECT_EQ(UniMatrix::modules.drumPads->editPad, c.pad);
    const Log shown = Only(rig.log, "skin.SetButtonStateSilent ");
    if (c.pad == 0) {
      EXPECT_EQ(shown, Log{});
    } else {
      char name[16];
      std::snprintf(name, sizeof name, "DP_ED_PAD%02d", c.pad);
      // The pad's button is named with two digits, e.g. pad 3 gives DP_ED_PAD03, and is set active
      // silently.
      EXPECT_EQ(shown, Log{std::to_string(rig.skin.GetElementIndex(name)) + " active"});
    }
  }
}

// ---------------------------------------------------------------- effect LEDs

class EffectLeds : public testing::Test {
 protected:
  // Each LED field gets a distinct index, so an Animation_SetPhase line identifies its LED.
  EffectLeds() {
    MixerModule& mixer = *UniMatrix::modules.mixer;
    mixer.EFF_LED_ACTIVE01_I = 201;
    mixer.EFF_LED_ACTIVE02_I = 202;
    mixer.BO_LED_ACTIVE01_I = 211;
    mixer.BO_LED_ACTIVE02_I = 212;
    SampleEditorModule& studio = *UniMatrix::modules.sampleEditor;
    studio.LED_ACTIVE01_I = 301;
    studio.LED_ACTIVE02_I = 302;
    studio.LED_ACTIVE04_I = 304;
    studio.LED_ACTIVE05_I = 305;
  }

  // The effect button (index) in that state, then the update.
  void Mixer(int32_t button, const char* state, const char* key) {
    // The update reads the button's state from the fake skin, so the state must be set first.
    rig.skin.states[button] = state;
    UniMatrix::UpdateMixerLeds(button, key);
  }
  void Studio(int32_t button, const char* state, const char* key) {
    rig.skin.states[button] = state;
    UniMatrix::UpdateFXLeds(button, key);
  }
  Log Darkened() { return Only(rig.log, "skin.Animation_SetPhase "); }

  FollowRig rig;
};

TEST_F(EffectLeds, ButtonsAddKeysOnceAndTheGroupsLastKeyDarkensItsLeds) {
  Mixer(1, "active", "mxEffects1");
  // Keys compare without case, so "MXEFFECTS1" is not added a second time.
  Mixer(1, "Active", "MXEFFECTS1");
  Mixer(3, "active", "mxEffects3");
  EXPECT_EQ(UniMatrix::ledCollMX, (std::vector<std::string>{"mxEffects1", "mxEffects3"}));
  Mixer(1, "passive", "mxEffects1");
  // Removing mxEffects1 darkens nothing while mxEffects3 is still in the set.
  EXPECT_EQ(Darkened(), Log{});
  Mixer(3, "passive", "mxEffects3");
  // Removing the last mxEffects key darkens LED 211, then LED 201, both at phase 1.
  EXPECT_EQ(Darkened(), (Log{"211 1", "201 1"}));
  EXPECT_TRUE(UniMatrix::ledCollMX.empty());

  rig.log.clear();
  Studio(5, "active", "fxPower1");
  Studio(6, "active", "fxEcho2");
  Studio(6, "passive", "fxEcho2");
  EXPECT_EQ(Darkened(), Log{});
  Studio(7, "active", "fxEQ");
  Studio(7, "", "fxEQ");  // an empty state removes too
  // Removing fxEQ darkens 301 even though fxPower1 remains in the studio's set.
  EXPECT_EQ(Darkened(), Log{"301 1"});
  Studio(8, "passive", "fxUnknown");
  // An unknown key being switched off neither changes the set nor darkens anything.
  EXPECT_EQ(Darkened(), Log{"301 1"});
  EXPECT_EQ(UniMatrix::ledCollFX, std::vector<std::string>{"fxPower1"});
}

TEST_F(EffectLeds, SetsTravelAsTextAndReadingOnlyAdds) {
  // An empty set is written as the count "00" with no keys.
  EXPECT_EQ(UniMatrix::LedCollMXToString(), "00$%$");
  UniMatrix::LedCollMXFromString("00$%$");
  EXPECT_TRUE(UniMatrix::ledCollMX.empty());
  UniMatrix::ledCollMX = {"mxEffects1", "mxBooster3"};
  EXPECT_EQ(UniMatrix::LedCollMXToString(), "02$%$mxEffects1$%$mxBooster3$%$");

  struct Case {
    const char* text;
    std::vector<std::string> keys;  // after reading into a set holding "fxVoc2"
  };
  // The cases show that a duplicate is skipped, the count limits how many keys are read (fxVoc1 is
  // dropped), and a missing key or trailing separator stops reading. A non-numeric count reads
  // nothing, and an existing key in other case is not added again.
  for (const Case& c :
       {Case{"03$%$fxEQ$%$fxEQ$%$fxTime$%$", {"fxVoc2", "fxEQ", "fxTime"}},
        Case{"02$%$fxEQ$%$fxTime$%$fxVoc1$%$", {"fxVoc2", "fxEQ", "fxTime"}},
        Case{"05$%$fxEQ$%$", {"fxVoc2", "fxEQ"}}, Case{"05$%$fxEQ$%$fxTime", {"fxVoc2", "fxEQ"}},
        Case{"ab$%$fxEQ$%$", {"fxVoc2"}}, Case{"0", {"fxVoc2"}}, Case{"", {"fxVoc2"}},
        Case{"02$%$FXVOC2$%$fxEQ$%$", {"fxVoc2", "fxEQ"}}}) {
    SCOPED_TRACE(c.text);
    UniMatrix::ledCollFX = {"fxVoc2"};
    UniMatrix::LedCollFXFromString(c.text);
    EXPECT_EQ(UniMatrix::ledCollFX, c.keys);
  }
  // Reading sets never darkens an LED.
  EXPECT_EQ(Darkened(), Log{});
}

TEST_F(EffectLeds, TheStudiosSetIsKeptAcrossRuns) {
  UniMatrix::ledCollFX = {"fxEQ", "fxVoc1"};
  EngineJobs jobs;
  // The shell is given an EngineJobs before the global settings are written.
  Shell().jobs = &jobs;
  UniMatrix::GlobalPersistenzenSchreiben();
  // The studio's set is written under the global group in the same count-and-separator form.
  EXPECT_EQ(rig.skin.store.GetPersistantValue("ledCollFX", kGlobale), "02$%$fxEQ$%$fxVoc1$%$");
}

}  // namespace
}  // namespace korvan::test::program
