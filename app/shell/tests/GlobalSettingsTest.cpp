/*
 * Checks how the global settings are read from the skin's persistent store and written back to it.
 * GlobalPersistenzenUebernehmen reads section kGlobale into the shell's globals and tells the skin
 * about the quicktips. GlobalPersistenzenSchreiben writes those globals back and collects the
 * modules' global presets. The last test writes, resets the start-up state, and reads again to
 * show that the two routines agree.
 */
#include <gtest/gtest.h>

#include "StartUpSupport.h"

namespace korvan::test::program {
namespace {

// The store section that holds the global settings, used for both writing and reading.
constexpr int32_t kGlobale = 2;

TEST(GlobalSettings, TheStartMixIsTheLastRunsMixWhileItsFileExists) {
  struct Case {
    const char* name;
    const char* stored;  // "maName"; "@" stands for an existing file
    bool expectStored;
  };
  // Covers the three cases: no entry, an entry whose file exists, and an entry whose file has been
  // deleted.
  for (const Case& c : {Case{"nothing stored", "", false}, Case{"stored and there", "@", true},
                        Case{"stored but deleted", "/gone/old.mix", false}}) {
    SCOPED_TRACE(c.name);
    ShellRig rig;
    rig.SetUpProduct();
    // The fallback start mix is expected under app/Mix in the test folder.
    UniMatrix::appPath = rig.program;
    const std::string existing = rig.dir.Folder() + "songs/kept.mix";
    testsupport::WriteFile(existing, "mix");
    // "@" is replaced by the real path, which is known only once the file has been written.
    const std::string stored = std::string(c.stored) == "@" ? existing : c.stored;
    // For an empty case nothing is stored, so the key is absent, not empty.
    if (!stored.empty()) rig.skin.store.SetPersistantValue(kGlobale, "maName", stored);
    UniMatrix::GlobalPersistenzenUebernehmen();
    EXPECT_EQ(UniMatrix::actualMix,
              c.expectStored ? stored : rig.dir.Folder() + "app/Mix/start.mix");
  }
}

TEST(GlobalSettings, QuicktipsAreOnUnlessZeroIsStored) {
  struct Case {
    const char* stored;
    bool on;
  };
  // Only the exact text "0" turns the quicktips off. An empty entry, other text and "2" all leave
  // them on.
  for (const Case& c : {Case{"0", false}, Case{"", true}, Case{"yes", true}, Case{"2", true}}) {
    SCOPED_TRACE(c.stored);
    ShellRig rig;
    rig.SetUpProduct();
    rig.skin.store.SetPersistantValue(kGlobale, "maQuickies", c.stored);
    UniMatrix::GlobalPersistenzenUebernehmen();
    EXPECT_EQ(UniMatrix::quickTipsOn, c.on);
    // The skin is told the resulting state with one of two commands.
    EXPECT_TRUE(Has(rig.log, c.on ? "skin.UniversalBefehl YR_QuickTipsOn"
                                  : "skin.UniversalBefehl YR_QuickTipsOff"));
  }
}

TEST(GlobalSettings, WhatShutdownWritesTheNextStartReads) {
  ShellRig rig;
  rig.SetUpProduct();
  UniMatrix::actualMix = "/songs/b.mix";
  UniMatrix::quickTipsOn = false;
  // These values are non-default, so the second read can only restore them from the store.
  UniMatrix::updateCount = 7;
  UniMatrix::fxEQPresets[1] = "low";
  UniMatrix::mxEQPresets[1] = "mixer low";
  UniMatrix::mxEQPresets[4] = "user2";
  UniMatrix::modules.drumPads->editPad = 3;
  UniMatrix::GlobalPersistenzenSchreiben();
  EXPECT_EQ(rig.skin.store.GetPersistantValue("FXLOPass", kGlobale), "low");
  EXPECT_EQ(rig.skin.store.GetPersistantValue("MXLOPass", kGlobale), "mixer low");
  EXPECT_EQ(rig.skin.store.GetPersistantValue("maQuickies", kGlobale), "0");
  // Written as "passive" although this test sets nothing for it.
  EXPECT_EQ(rig.skin.store.GetPersistantValue("dmMetro", kGlobale), "passive");
  EXPECT_EQ(Only(rig.log, "voiceGenerator."), Log{"GetVGPresetsGlobal"});
  // Writing asks the sample editor for its user strings and FX presets and then saves them, in
  // this order.
  EXPECT_EQ(Only(rig.log, "sampleEditor."),
            (Log{"GetUserStringsGlobal", "GetFXPresetsGlobal", "SaveAllFXPresets"}));

  UniMatrix::ResetStartUpState();
  // The reset drops the store pointer, so reading is pointed back at the store that was just
  // written.
  UniMatrix::persistenceMaster = &rig.skin.store;
  // Cleared so that reading back 3 proves the value came from the store.
  UniMatrix::modules.drumPads->editPad = 0;
  UniMatrix::GlobalPersistenzenUebernehmen();
  EXPECT_EQ(UniMatrix::fxEQPresets[1], "low");
  EXPECT_EQ(UniMatrix::mxEQPresets[1], "mixer low");
  EXPECT_EQ(UniMatrix::mxEQPresets[4], "user2");
  EXPECT_EQ(UniMatrix::updateCount, 7);
  EXPECT_FALSE(UniMatrix::quickTipsOn);
  EXPECT_EQ(UniMatrix::modules.drumPads->editPad, 3);
}

}  // namespace
}  // namespace korvan::test::program
