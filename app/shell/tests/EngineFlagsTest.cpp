/*
 * Tests the flag-driven jobs of UniMatrix: each job runs only when its static flag is set, acts
 * through the FollowRig's skin, organizer, arranger and engine answers, and sets its flag back to
 * 0. UniMatrix state is static and shared, so every case first sets the flags and values it relies
 * on, then calls the job, then checks the rig's log and the flags. Table-driven tests build a
 * fresh FollowRig for each case and label failures with SCOPED_TRACE.
 */
#include <gtest/gtest.h>

#include "FollowSupport.h"

namespace korvan::test::program {
namespace {

// Keeps every display name PreviewSample receives, so the test can check which sample the preview
// passed on.
class RecordingCatalogue : public CatalogueModule {
 public:
  void PreviewSample(const std::string& displayName) override { previewed.push_back(displayName); }
  Log previewed;
};

// Counts Unload calls, so the test can check that the preview takes the drag image down exactly
// once.
class RecordingDragImage : public DragDropForm {
 public:
  void Unload() override { ++unloads; }
  int unloads = 0;
};

// Only the two generator scenes get the click, and only when no volume popup blocks it.
// "hypergenerator" in lower case is still forwarded, so scene names must match regardless of case.
TEST(EngineFlags, AClickInTheArrangerReachesTheGeneratorScreensAsALeftClick) {
  struct Case {
    const char* scene;
    bool popupShown;
    bool forwarded;
    bool shownNow = false;  // by the context click of this very pass
  };
  // A popup shown before this pass swallows the click and is hidden. A popup shown by this pass
  // stays up and lets the click through in DRUMMATRIX, but never in MAIN.
  for (const Case& c : {Case{"DRUMMATRIX", false, true}, Case{"hypergenerator", false, true},
                        Case{"MAIN", false, false}, Case{"DRUMMATRIX", true, false},
                        Case{"MAIN", true, false, true}, Case{"DRUMMATRIX", true, true, true}}) {
    SCOPED_TRACE(testing::Message() << c.scene << (c.popupShown ? " with popup" : "")
                                    << (c.shownNow ? " shown now" : ""));
    FollowRig rig;
    rig.skin.scenes.push_back("DRUMMATRIX");
    rig.skin.scenes.push_back("HYPERGENERATOR");
    // Both scene windows start at (100, 50), so the pointer at (130, 90) lands at (30, 40) inside
    // either of them.
    rig.skin.sceneWindows[6] = {100, 50, 0, 0};
    rig.skin.sceneWindows[7] = {100, 50, 0, 0};
    rig.organizer.actualScene = c.scene;
    rig.arrows.cursorX = 130;
    rig.arrows.cursorY = 90;
    UniMatrix::volumeScrollerShown = c.popupShown;
    UniMatrix::volumeScrollerShownNow = c.shownNow;
    // -1 marks "never pressed", so untouched coordinates show that no click was forwarded.
    UniMatrix::mouseDownX = UniMatrix::mouseDownY = -1;
    UniMatrix::arrangerClickFlag = 1;
    UniMatrix::HandleArrangerClick();
    // Pressed and released again at the pointer, relative to the scene window.
    EXPECT_EQ(UniMatrix::mouseDownX, c.forwarded ? 30 : -1);
    EXPECT_EQ(UniMatrix::mouseDownY, c.forwarded ? 40 : -1);
    EXPECT_FALSE(UniMatrix::mouseIsDown);
    // The press of the click that showed the popup in this pass leaves it.
    const bool hidden = c.popupShown && !c.shownNow;
    EXPECT_EQ(Has(rig.log, "skin.PopupScroller_HidePopUpScroller " + std::to_string(kVolumePopup)),
              hidden);
    EXPECT_EQ(UniMatrix::volumeScrollerShown, c.popupShown && c.shownNow);
    EXPECT_EQ(UniMatrix::arrangerClickFlag, 0);
  }
}

// Two jobs share this test: the archive release closes the volume popup, then the preview fetches
// the sample name from the engine, hands it to the catalogue and unloads the drag image.
TEST(EngineFlags, AnArchiveReleaseClosesThePopupAndThePreviewPlaysTheSample) {
  FollowRig rig;
  UniMatrix::volumeScrollerShown = true;
  UniMatrix::archiveReleaseFlag = 1;
  UniMatrix::CloseClipVolumePopupOnRelease();
  EXPECT_TRUE(Has(rig.log, "skin.PopupScroller_HidePopUpScroller " + std::to_string(kVolumePopup)));
  EXPECT_FALSE(UniMatrix::volumeScrollerShown);
  EXPECT_EQ(UniMatrix::archiveReleaseFlag, 0);

  RecordingCatalogue catalogue;
  RecordingDragImage image;
  UniMatrix::catalogue = &catalogue;
  UniMatrix::dragDrop = &image;
  // The engine answers this name to GetArchiveSampleName, and the catalogue must receive that same
  // name.
  rig.engine.Answer("GetArchiveSampleName", 0, 0.0, 0.0, "Bass Loop 3");
  UniMatrix::archivePreviewFlag = 1;
  UniMatrix::PreviewArchiveSample();
  EXPECT_EQ(catalogue.previewed, Log{"Bass Loop 3"});
  EXPECT_EQ(image.unloads, 1);
  EXPECT_EQ(UniMatrix::archivePreviewFlag, 0);
  EXPECT_TRUE(Has(rig.engine.Calls(), "GetArchiveSampleName(513)"));
}

// Flag 1 shows a tip, translating a known text key (q_play becomes "Play the song") and passing
// other text unchanged, with the engine's 5 and 6 appended. Flag -1 hides the tip; flag 2 or tips
// switched off send nothing. The flag is cleared in every case.
TEST(EngineFlags, QuickTipsAreTranslatedShownHiddenOrDropped) {
  struct Case {
    int32_t flag;
    bool quickTipsOn;
    const char* text;
    const char* expected;  // the skin's quick-tip call; empty: none
  };
  for (const Case& c : {Case{1, true, "q_play", "skin.FreeQuicktip_Show Play the song 5 6"},
                        Case{1, true, "Bar 3", "skin.FreeQuicktip_Show Bar 3 5 6"},
                        Case{-1, true, "", "skin.FreeQuicktip_Hide"}, Case{1, false, "Bar 3", ""},
                        Case{2, true, "Bar 3", ""}}) {
    SCOPED_TRACE(testing::Message() << c.flag << " " << c.text);
    FollowRig rig;
    rig.skin.texts["q_play"] = "Play the song";
    rig.engine.Answer("GetQuickTippInfo", 0, 5.0, 6.0, c.text);
    UniMatrix::quickTipsOn = c.quickTipsOn;
    UniMatrix::quickTippFlag = c.flag;
    UniMatrix::ShowEngineQuickTip();
    // Only gives back the matching lines without their prefix, which is why the check below puts
    // the prefix back on.
    Log tips = Only(rig.log, "skin.FreeQuicktip");
    EXPECT_EQ(tips.size(), std::string(c.expected).empty() ? 0u : 1u);
    if (!tips.empty()) {
      EXPECT_EQ("skin.FreeQuicktip" + tips[0], c.expected);
    }
    EXPECT_EQ(UniMatrix::quickTippFlag, 0);
  }
}

// The bar reported by the engine is taken from 0 through 1000; negatives become 0, and 1001 leaves
// the first bar at 5. A held wind key or a hand-held horizontal scroller also keeps 5.
TEST(EngineFlags, TheViewsFirstBarFollowsTheEngineUnlessTheUserMovesIt) {
  struct Case {
    const char* name;
    int32_t bar;
    bool transportRuns;
    bool scrolledByHand;
    int32_t expected;
  };
  for (const Case& c :
       {Case{"new bar", 12, false, false, 12}, Case{"beyond 1000", 1001, false, false, 5},
        Case{"1000", 1000, false, false, 1000}, Case{"negative", -3, false, false, 0},
        Case{"during a wind", 12, true, false, 5}, Case{"scroller held", 12, false, true, 5}}) {
    SCOPED_TRACE(c.name);
    FollowRig rig;
    UniMatrix::firstVisibleBar = 5;
    UniMatrix::windKeyHeld = c.transportRuns;
    rig.Arranger().ichScrolleHorizontal = c.scrolledByHand;
    // GetNewPositions carries the bar in its first number and the track in its second.
    rig.engine.Answer("GetNewPositions", 0, c.bar, 0.0);
    UniMatrix::newBarFlag = 1;
    UniMatrix::FollowNewBar();
    EXPECT_EQ(UniMatrix::firstVisibleBar, c.expected);
    EXPECT_EQ(UniMatrix::newBarFlag, 0);
  }
}

// One reported track moves both the mixer offset and the arranger's vertical scroll value. 100 is
// taken, 101 is ignored (both stay 2), -2 becomes 0, and a hand-held vertical scroller keeps 2.
TEST(EngineFlags, TheViewsFirstTrackMovesTheArrangerAndTheMixer) {
  struct Case {
    int32_t track;
    bool scrolledByHand;
    int32_t expected;
  };
  for (const Case& c : {Case{7, false, 7}, Case{101, false, 2}, Case{100, false, 100},
                        Case{-2, false, 0}, Case{7, true, 2}}) {
    SCOPED_TRACE(c.track);
    FollowRig rig;
    MixerModule& mixer = *UniMatrix::modules.mixer;
    mixer.mixerOffset = 2;
    rig.Arranger().vertScrollVal = 2.0;
    rig.Arranger().ichScrolleVertical = c.scrolledByHand;
    rig.engine.Answer("GetNewPositions", 0, 0.0, c.track);
    UniMatrix::newTrackFlag = 1;
    UniMatrix::FollowNewTrack();
    EXPECT_EQ(mixer.mixerOffset, c.expected);
    EXPECT_EQ(rig.Arranger().vertScrollVal, double(c.expected));
    EXPECT_EQ(UniMatrix::newTrackFlag, 0);
  }
}

// With no modules and no bridge, no job can do its work, yet each must still reset its own flag to
// 0.
TEST(EngineFlags, EveryJobClearsItsFlagWhenItsPartsAreMissing) {
  FollowRig rig;
  UniMatrix::modules = AppModules{};
  UniMatrix::bridge = nullptr;
  UniMatrix::volumeScrollerShown = true;
  UniMatrix::arrangerClickFlag = UniMatrix::arrangerSpareFlag = UniMatrix::archiveReleaseFlag =
      UniMatrix::archivePreviewFlag = UniMatrix::newBarFlag = UniMatrix::newTrackFlag =
          UniMatrix::quickTippFlag = 1;
  UniMatrix::HandleArrangerClick();
  UniMatrix::ClearArrangerSpareFlag();
  UniMatrix::CloseClipVolumePopupOnRelease();
  UniMatrix::PreviewArchiveSample();
  UniMatrix::FollowNewBar();
  UniMatrix::FollowNewTrack();
  UniMatrix::ShowEngineQuickTip();
  // The flags are read into the list after all seven jobs have run.
  for (const int32_t flag :
       {UniMatrix::arrangerClickFlag, UniMatrix::arrangerSpareFlag, UniMatrix::archiveReleaseFlag,
        UniMatrix::archivePreviewFlag, UniMatrix::newBarFlag, UniMatrix::newTrackFlag,
        UniMatrix::quickTippFlag}) {
    EXPECT_EQ(flag, 0);
  }
}

}  // namespace
}  // namespace korvan::test::program
