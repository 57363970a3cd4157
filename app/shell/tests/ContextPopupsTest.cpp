/*
 * Tests the clip volume popup and the archive context menu handlers of UniMatrix against a
 * FollowRig whose skin, engine, arrows and platform clock are fakes that record into a log.
 * PopupRig sets the screen centre, the scroller half sizes, the sample window and the shown group,
 * and points UniMatrix at a stub catalogue. Each test then sets a request flag, calls one handler
 * and checks the log and the flags it leaves behind. The handlers share UniMatrix's popup state:
 * volumeScrollerShown, its show time and volumeScrollerShownNow decide whether a later close or
 * auto hide call acts.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "FollowSupport.h"
#include "shell/handlers/ContextPopups.h"

namespace korvan::test::program {
namespace {

// Window number the archive menu is called for; through SAMPLE_WINDOW_I it becomes the first
// argument of the expected context menu command.
constexpr int32_t kSampleWindow = 130;

// Stub catalogue: "My Take" is record 900 and the only one with a wave path, "Kick" is record 4
// with an empty path, and any other name, the empty one included, maps to record 0.
class Catalogue : public CatalogueModule {
 public:
  int32_t RecordIndex(const std::string& name) override {
    if (name == "My Take") return 900;
    if (name == "Kick") return 4;
    return 0;
  }
  std::string WavePath(int32_t record) override { return record == 900 ? "/w/My Take.wav" : ""; }
};

// The numbers are written into UniMatrix's statics, so they hold for whatever handler the test
// calls next, and a case's own settings must come after the rig is built.
class PopupRig : public FollowRig {
 public:
  PopupRig() {
    UniMatrix::screenCenterX = 10;
    UniMatrix::screenCenterY = 32;
    UniMatrix::volumeScrollerHalfWidth = 6;
    UniMatrix::volumeScrollerHalfHeight = 7;
    UniMatrix::catalogue = &catalogue;
    UniMatrix::modules.samplePool->SAMPLE_WINDOW_I = kSampleWindow;
    // Group 12 is the shown group unless a case sets another one.
    UniMatrix::modules.samplePool->actualGroupNum = 12;
  }
  Catalogue catalogue;
};

// Log line the skin records when the volume popup is hidden; a test knows a hide happened by
// finding it.
const std::string kHide = "skin.PopupScroller_HidePopUpScroller " + std::to_string(kVolumePopup);

TEST(ContextPopups, AClipContextClickOpensThePopupAtTheClipsVolumeCentredOnTheMouse) {
  PopupRig rig;
  rig.platform.clock = 5000;
  rig.arrows.cursorX = 300;
  rig.arrows.cursorY = 200;
  // The engine reports a clicked clip volume of 0.75, and the scroller is expected at 750, the
  // volume times 1000 (0.5 gives 500 further down).
  rig.engine.Answer("GetClickedClipVolume", 0, 0.75);
  UniMatrix::clipVolumeFlag = 1;
  UniMatrix::ShowClipVolumePopup();
  EXPECT_DOUBLE_EQ(rig.skin.scrollers[kVolumePopup], 750.0);
  // 300 - 10 - 6, 200 - 32 - 7
  EXPECT_TRUE(Has(rig.log, "skin.PopupScroller_ShowPopUpScrollerAtPos " +
                               std::to_string(kVolumePopup) + " 284,161 stay"));
  // Showing marks the popup shown, clears the request flag so the job runs once, and stamps the
  // platform clock as the show time for the auto hide.
  EXPECT_TRUE(UniMatrix::volumeScrollerShown);
  EXPECT_EQ(UniMatrix::clipVolumeFlag, 0);
  EXPECT_EQ(UniMatrix::volumeScrollerShownTime, 5000u);
}

TEST(ContextPopups, ThePopupHidesItselfOnlyAfterASecondOfPlaybackWithTheButtonUp) {
  struct Case {
    bool playing;
    bool buttonDown;
    uint32_t shownAt;
    uint32_t now;
    bool hidden;
  };
  // A hide needs playback, the button up and more than 1000 ticks since the show. The elapsed time
  // is an unsigned difference, so 0x2F0 after 0xFFFFFF00 wraps to 256 + 752 = 1008 ticks and
  // hides, while 0x10 gives 256 + 16 = 272 and stays.
  const Case cases[] = {
      {false, false, 1000, 9000, false},  // stopped: it stays
      {true, false, 1000, 2000, false},   // exactly one second
      {true, false, 1000, 2001, true},
      {true, true, 1000, 9000, false},                // held on the popup
      {true, false, 0xFFFFFF00u, 0x000002F0u, true},  // across the clock's wrap
      {true, false, 0xFFFFFF00u, 0x00000010u, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.playing << " " << c.buttonDown << " " << c.shownAt << " " << c.now);
    PopupRig rig;
    FollowRig::Arranger().isPlaying = c.playing;
    // A held button 1 counts as the mouse pressed on the popup.
    if (c.buttonDown) rig.arrows.held = {1};
    UniMatrix::volumeScrollerShown = true;
    UniMatrix::volumeScrollerShownTime = c.shownAt;
    rig.platform.clock = c.now;
    UniMatrix::AutoHideClipVolumePopup();
    EXPECT_EQ(Has(rig.log, kHide), c.hidden);
    EXPECT_TRUE(UniMatrix::volumeScrollerShown);  // only a close clears the mark
  }
}

TEST(ContextPopups, TheArchiveMenuVariantFollowsTheSamplesOwnWaveFile) {
  struct Case {
    int32_t group;
    const char* sample;
    int variant;  // 0: no menu
  };
  // Variant 2 when the sample's record has a wave path, 1 when it has none, which includes an
  // empty or unknown name at record 0. Groups 22, 25, 27 and 32 open no menu, while 1, 12 and 33
  // do.
  const Case cases[] = {
      {12, "My Take", 2}, {12, "Kick", 1}, {12, "", 1},     {1, "Unknown", 1},  {27, "My Take", 0},
      {22, "Kick", 0},    {25, "Kick", 0}, {32, "Kick", 0}, {33, "My Take", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "group " << c.group << " '" << c.sample << "'");
    PopupRig rig;
    UniMatrix::modules.samplePool->actualGroupNum = c.group;
    // The sample name comes back as the string part of the engine's answer.
    rig.engine.Answer("GetArchiveSampleName", 0, 0.0, 0.0, c.sample);
    UniMatrix::archiveMenuFlag = 1;
    UniMatrix::ShowArchiveContextMenu();
    // No menu means nothing is logged; otherwise the log holds just one context menu command whose
    // arguments are the sample window and the variant.
    const Log expected = c.variant == 0
                             ? Log{}
                             : Log{"skin.UniversalBefehl YR_CallContextmenu" +
                                   testsupport::Show(EventArgs{std::any(kSampleWindow),
                                                               std::any(int32_t(c.variant))})};
    EXPECT_EQ(rig.log, expected);
    // The flag is cleared whether or not a menu opened.
    EXPECT_EQ(UniMatrix::archiveMenuFlag, 0);
  }
}

TEST(ContextPopups, CloseEventsHideThePopupAndClearTheirFlagsOnce) {
  PopupRig rig;
  // The archive's close event alone.
  UniMatrix::volumeScrollerShown = true;
  UniMatrix::archiveCloseFlag = 1;
  // A close flag hides a shown popup, clears volumeScrollerShown and clears its own flag.
  UniMatrix::CloseClipVolumePopup();
  EXPECT_EQ(rig.log, Log{kHide});
  EXPECT_FALSE(UniMatrix::volumeScrollerShown);
  EXPECT_EQ(UniMatrix::archiveCloseFlag, 0);

  // Both in one pass: the arranger's run leaves the archive's for its own run.
  rig.log.clear();
  UniMatrix::volumeScrollerShown = true;
  UniMatrix::arrangerCloseFlag = 1;
  UniMatrix::archiveCloseFlag = 1;
  UniMatrix::CloseClipVolumePopup();
  EXPECT_EQ(UniMatrix::arrangerCloseFlag, 0);
  EXPECT_EQ(UniMatrix::archiveCloseFlag, 1);
  UniMatrix::CloseClipVolumePopup();
  EXPECT_EQ(UniMatrix::archiveCloseFlag, 0);
  EXPECT_EQ(rig.log, Log{kHide});  // hidden once: the second run found it closed

  // A later clip context click shows it normally.
  rig.engine.Answer("GetClickedClipVolume", 0, 0.5);
  UniMatrix::clipVolumeFlag = 1;
  UniMatrix::ShowClipVolumePopup();
  EXPECT_TRUE(UniMatrix::volumeScrollerShown);
  EXPECT_DOUBLE_EQ(rig.skin.scrollers[kVolumePopup], 500.0);

  // The press of that click, in the same pass (pressed and released at
  // once), leaves it shown; a press of a later pass hides it.
  rig.log.clear();
  UniMatrix::arrangerCloseFlag = 1;
  // Right after a show, volumeScrollerShownNow keeps a press of the same pass from closing the
  // popup. The test clears it by hand, as a later pass would, so that the next close acts.
  UniMatrix::CloseClipVolumePopup();
  EXPECT_EQ(rig.log, Log{});
  EXPECT_TRUE(UniMatrix::volumeScrollerShown);
  EXPECT_EQ(UniMatrix::arrangerCloseFlag, 0);
  UniMatrix::volumeScrollerShownNow = false;
  UniMatrix::arrangerCloseFlag = 1;
  UniMatrix::CloseClipVolumePopup();
  EXPECT_EQ(rig.log, Log{kHide});
  EXPECT_FALSE(UniMatrix::volumeScrollerShown);
}

}  // namespace
}  // namespace korvan::test::program
