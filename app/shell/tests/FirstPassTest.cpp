/*
 * Checks the first passes of the main loop. The start mix named in actualMix is read in the pass
 * after InitMainLoop, and a mix requested through LocateSoundCD is read by the next pass, once.
 * InitMainLoop also sets the volume scroller and the matrix states, and a failed read is reported
 * through the message box. Each case builds a ShellRig, sets up the product, starts the fake
 * engine, and then checks the order of entries in the rig's log.
 */
#include <gtest/gtest.h>

#include "StartUpSupport.h"

namespace korvan::test::program {
namespace {

TEST(FirstPass, TheStartMixLoadsInPassOneAfterTheSkinPassAndLeavesNoUndo) {
  ShellRig rig;
  rig.SetUpProduct();
  rig.StartEngine();
  // Set before InitMainLoop so that the first pass has a start mix to read.
  UniMatrix::actualMix = "/mixes/start.mix";
  UniMatrix::InitMainLoop();
  // Clears what set-up logged, so that the positions below count only entries from the first pass.
  rig.log.clear();
  UniMatrix::RunLoopPass();
  // Returns the index of the first matching entry. An entry that is absent gets the log's size and
  // so ranks after every logged entry.
  const auto at = [&](const std::string& entry) {
    return std::find(rig.log.begin(), rig.log.end(), entry) - rig.log.begin();
  };
  EXPECT_LT(at("skin.MainLoop"), at("mix.ReadPersistenz /mixes/start.mix"));
  EXPECT_LT(at("mix.ReadPersistenz /mixes/start.mix"), at("jobs.ApplyMixValues"));
  EXPECT_LT(at("jobs.ApplyMixValues"), at("jobs.UpdatePlayPosition"));
  // Loading the start mix must leave the engine with nothing to undo.
  EXPECT_TRUE(Has(rig.engine.Calls(), "ClearUndoStack()"));
  EXPECT_TRUE(UniMatrix::firstPassDone);
  EXPECT_FALSE(UniMatrix::cdCheckFlag);
  // Both load flags are consumed by the pass that read the mix.
  EXPECT_FALSE(UniMatrix::mixLoadFlag);
  rig.log.clear();
  UniMatrix::RunLoopPass();
  // Since the load request was consumed, a second pass reads no mix.
  EXPECT_TRUE(Only(rig.log, "mix.").empty());
}

TEST(FirstPass, AMixOpenedTwiceBeforeTheNextPassLoadsOnce) {
  ShellRig rig;
  rig.SetUpProduct();
  rig.StartEngine();
  // Marks the first pass as done, so that only the two LocateSoundCD requests can cause a read.
  UniMatrix::firstPassDone = true;
  UniMatrix::actualMix = "/mixes/a.mix";
  UniMatrix::LocateSoundCD();
  // The second request replaces the path before any pass runs, so only b.mix is read.
  UniMatrix::actualMix = "/mixes/b.mix";
  UniMatrix::LocateSoundCD();
  UniMatrix::RunLoopPass();
  UniMatrix::RunLoopPass();
  // Two passes but a single read: the first pass consumes the request and the second finds none.
  EXPECT_EQ(Only(rig.log, "mix."), Log{"ReadPersistenz /mixes/b.mix"});
}

// Without a mixer to read, the scroller keeps the value the settings gave it.
TEST(FirstPass, TheVolumeScrollerTakesTheSpeakerVolume) {
  struct Case {
    bool mixer;  // there is a system mixer to read
    int32_t left;
    double scroller;
  };
  // With a mixer, the scroller is left × 1000 / 65536. For example, 32767 gives about 499.98. The
  // right channel is 1 in every case, and the expected value depends on the left channel alone.
  for (const Case& c : {Case{true, 65535, 65535 * 1000.0 / 65536}, Case{true, 0, 0.0},
                        Case{true, 32767, 32767 * 1000.0 / 65536}, Case{false, 0, 420.0}}) {
    SCOPED_TRACE(c.left);
    ShellRig rig;
    rig.SetUpProduct();
    rig.StartEngine();
    rig.platform.hasMixer = c.mixer;
    rig.platform.speakerLeft = c.left;
    rig.platform.speakerRight = 1;
    // This is the value the settings put in the scroller. It is kept when there is no mixer to
    // read.
    rig.skin.scrollers[UniMatrix::modules.arranger->VOLUME_SCROLL_I] = 420.0;
    UniMatrix::InitMainLoop();
    EXPECT_DOUBLE_EQ(rig.skin.scrollers[UniMatrix::modules.arranger->VOLUME_SCROLL_I], c.scroller);
    // InitMainLoop also resets the bar to 1 and sizes the two matrix states to 256 and 400
    // entries.
    EXPECT_EQ(UniMatrix::currentBar, 1);
    EXPECT_EQ(UniMatrix::grooveMatrixState.size(), 256u);
    EXPECT_EQ(UniMatrix::hyperMatrixState.size(), 400u);
  }
}

TEST(FirstPass, AMixThatCannotBeReadIsToldExceptAMissingStartMix) {
  struct Case {
    const char* name;
    MixRead result;
    bool atStart;  // the start mix of the first pass; else one opened later
    bool told;
  };
  // A missing start mix is the only failure that is not reported. A failed start mix is reported,
  // and so is a missing mix that was opened later.
  const Case cases[] = {
      {"unreadable start mix", MixRead::Failed, true, true},
      {"no start mix yet", MixRead::Missing, true, false},
      {"opened mix gone", MixRead::Missing, false, true},
      {"opened mix read", MixRead::Loaded, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShellRig rig;
    rig.SetUpProduct();
    rig.StartEngine();
    UniMatrix::textTitle = "Korvan";
    UniMatrix::actualMix = "/mixes/x.mix";
    UniMatrix::InitMainLoop();
    if (!c.atStart) {
      // This pass reads the start mix with the rig's default result. LocateSoundCD then asks for
      // the same path again.
      UniMatrix::RunLoopPass();  // the start mix
      UniMatrix::LocateSoundCD();
    }
    // Set only now, so that only the read under test gets this result.
    rig.mix.result = c.result;
    UniMatrix::RunLoopPass();
    // Told by the message box.
    EXPECT_EQ(Only(rig.log, "messenger.ShowMessage "),
              c.told ? Log{"-1 This mix could not be read:\r\n/mixes/x.mix"} : Log{});
    EXPECT_FALSE(UniMatrix::mixLoadFlag);
    if (c.told) {
      // The box is shown with answer code -1, and the message module keeps that code.
      EXPECT_EQ(UniMatrix::modules.message->answerTo, -1);
    }
  }
}

}  // namespace
}  // namespace korvan::test::program
