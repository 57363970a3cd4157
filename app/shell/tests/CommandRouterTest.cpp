// The command router (which receiver an element name's prefix picks, the
// clip-volume popup, the imprint's release) and the message box's answer codes.
#include "ShellSupport.h"

namespace korvan::test {
namespace {

using Lines = std::vector<std::string>;

// Route fills in index 7, the command "Befehl", the value "v" and an empty scroll text; the router
// returns 1 when a receiver took the command and 0 otherwise.
class CommandRouterTest : public ShellTest {
 protected:
  int32_t Route(const std::string& element, int32_t index = 7,
                const std::string& command = "Befehl", const std::string& value = "v",
                const std::string& scroll = "") {
    return UniMatrix::DispatchElementCommand(command, value, element, index, scroll);
  }
};

TEST_F(CommandRouterTest, EachPrefixReachesItsOneReceiverWhateverItsLetterCase) {
  struct Case {
    const char* element;
    const char* receiver;
  };
  // Each log line reads "<receiver>.TakeCommand <command>=<value> <element>#<index> [<scroll>]";
  // "ma_play" and "Sp_X" show that the prefix is matched without regard to letter case, and both
  // VE and VA lead to videoExport.
  const Case cases[] = {
      {"AN_X", "studio3D"},       {"MA_PLAY", "arranger"},     {"ma_play", "arranger"},
      {"BG_X", "bassGenerator"},  {"NG_X", "noiseGenerator"},  {"SC_X", "shortCuts"},
      {"OB_X", "options"},        {"DB_X", "message"},         {"DM_X", "drumMatrix"},
      {"DP_X", "drumPads"},       {"HG_X", "hyperGenerator"},  {"IM_X", "impressum"},
      {"MX_X", "mixer"},          {"RS_X", "recordingStudio"}, {"FX_X", "sampleEditor"},
      {"Sp_X", "samplePool"},     {"VE_CLOSE", "videoExport"}, {"VA_OK", "videoExport"},
      {"VG_X", "voiceGenerator"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Route(c.element, 7, "Befehl", "v", "12"), 1) << c.element;
    EXPECT_EQ(Take(),
              Lines{std::string(c.receiver) + ".TakeCommand Befehl=v " + c.element + "#7 [12]"})
        << c.element;
  }
}

TEST_F(CommandRouterTest, AUniversalCommandCarriesTheFourValuesAsValue0To3) {
  // A YR_ command goes to the skin's UniversalBefehl with the value, the element name, the index
  // and the scroll text, in that order, as its four arguments.
  EXPECT_EQ(Route("YR_Foo", 9, "YR_LockMousePos", "12", "3"), 1);
  EXPECT_EQ(Take(), Lines{"skin.UniversalBefehl YR_LockMousePos s'12' s'YR_Foo' i9 s'3'"});
}

TEST_F(CommandRouterTest, ShortOrUnknownNamesReachNobody) {
  // "" and "MA" are too short, "MAX" has no underscore after its prefix, "_MA_PLAY" starts with
  // the underscore and "ZZ" is no known prefix; none of them reaches any receiver or the engine.
  for (const char* element : {"", "MA", "ZZ_PLAY", "MAX", "_MA_PLAY"}) {
    EXPECT_EQ(Route(element), 0) << element;
  }
  EXPECT_EQ(Take(), Lines{});
  EXPECT_EQ(Engine(), Lines{});
}

// The popup is hidden only while it is shown and the command is an MA_ command other than its own
// scroller; the router never clears the flag itself.
TEST_F(CommandRouterTest, OnlyOtherMainScreenCommandsCloseTheClipVolumePopup) {
  UniMatrix::volumeScrollerShown = true;
  Route("MA_SAMPLEVOLUME_SCROLL", element::MA_SAMPLEVOLUME_SCROLL);
  EXPECT_EQ(Take(), Lines{"arranger.TakeCommand Befehl=v MA_SAMPLEVOLUME_SCROLL#117 []"});
  Route("MA_PLAY", element::MA_PLAY);
  EXPECT_EQ(Take(),
            (Lines{"skin.HidePopUpScroller 117", "arranger.TakeCommand Befehl=v MA_PLAY#113 []"}));
  Route("MX_X", 5);
  EXPECT_EQ(Take(), Lines{"mixer.TakeCommand Befehl=v MX_X#5 []"});
  EXPECT_TRUE(UniMatrix::volumeScrollerShown);  // the popup jobs clear it

  UniMatrix::volumeScrollerShown = false;
  Route("MA_PLAY", element::MA_PLAY);
  EXPECT_EQ(Take(), Lines{"arranger.TakeCommand Befehl=v MA_PLAY#113 []"});
}

// The module's exception is caught and reported, yet the command still counts as routed.
TEST_F(CommandRouterTest, AFailingModuleIsReportedAndStillCountsAsRouted) {
  arranger.failing = true;
  EXPECT_EQ(Route("MA_PLAY"), 1);
  EXPECT_EQ(s_reports, Lines{"module failed"});
}

TEST_F(CommandRouterTest, TheLockReleaseClosesTheImprintOnlyWhileItIsShown) {
  // The lock release returns 0 in both cases; it switches to IMPRESSUM only while the imprint is
  // shown, and the lower-case form shows its word is matched without regard to case.
  EXPECT_EQ(UniMatrix::DispatchElementCommand("YR_MausPosLockOff", "", "", 0, ""), 0);
  EXPECT_EQ(Take(), Lines{});
  UniMatrix::impressumShown = true;
  EXPECT_EQ(UniMatrix::DispatchElementCommand("yr_mausposlockoff", "", "", 0, ""), 0);
  EXPECT_EQ(Take(), Lines{"organizer.SzenenUmschalten IMPRESSUM"});
}

TEST_F(CommandRouterTest, AnAnswerReachesItsCodesHandlerOnlyForTheButtonsItTakes) {
  // The fake answers MainCanUndo with 0 for any handler that asks.
  fake.Answer("MainCanUndo", 0);
  struct Case {
    int32_t code;
    int32_t button;
    Lines log;
  };
  // Each code reaches one handler, and only for the buttons that handler takes; unknown codes (-1,
  // 2, 25) and buttons outside the range (-5, 40) call nothing. Code 10 with button 2 stops
  // playback and then asks the end question under code 11.
  const Case cases[] = {
      {1, 1, {"bassGenerator.DLT001_SampleName_Answer 1 Loop"}},
      {1, 2, {}},
      {3, 1, {"drumPads.DLT001_SampleName_Answer 1 Loop"}},
      {4, 1, {"hyperGenerator.DLT001_SampleName_Answer 1 Loop"}},
      {5, 1, {"recordingStudio.DLT001_SampleName_Answer 1 Loop"}},
      {6, 1, {"sampleEditor.DLT001_SampleName_Answer 1 Loop"}},
      {7, 1, {"samplePool.DLT001_SampleName_Answer 1 Loop"}},
      {8, 1, {"voiceGenerator.DLT001_SampleName_Answer 1 Loop"}},
      {9, 2, {"arranger.HelpMe_Answer 2 checked"}},
      {10, 1, {}},
      // The sound-CD question's second button asks to end the program.
      {10,
       2,
       {"organizer.OrganizePlay Ende", "message.ShowMessage 11 Title|M_ENDPROGRAMM|Yes|No|||0"}},
      {11, 1, {"skin.UniversalBefehl YR_MausUhr"}},
      {11, 3, {}},
      {15, 2, {"recordingStudio.DLS005_DeleteSample_Answer 2"}},
      {16, 1, {"samplePool.DLS005_DeleteSample_Answer 1"}},
      {16, 2, {}},
      {17, 2, {"InsertCDRetry_Answer 2"}},
      {18, 1, {"InsertCD_Answer"}},
      {18, 2, {}},
      {19, 1, {"cdPlayer.EjectCDb4Play_Answer 1"}},
      {20, 2, {}},
      {21, 2, {"arranger.MixKiller_Answer_LM 2"}},
      {22, 1, {"arranger.MixKiller_Answer_RA 1"}},
      {22, 2, {}},
      {24, 3, {"noiseGenerator.DLT001_SampleName_Answer 3 Loop"}},
      {-1, 1, {}},
      {2, 1, {}},
      {25, 1, {}},
      {1, -5, {}},
      {1, 40, {}},
  };
  for (const Case& c : cases) {
    UniMatrix::CallAnswerHandler(c.code, c.button, "Loop", true);
    EXPECT_EQ(Take(), c.log) << "code " << c.code << " button " << c.button;
  }
}

}  // namespace
}  // namespace korvan::test
