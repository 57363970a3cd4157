// The end of the program through the end and discard questions, the web
// updater and the browser.
#include <sys/stat.h>

#include <filesystem>

#include "ShellSupport.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

namespace korvan::test {
namespace {

using Lines = std::vector<std::string>;

const Lines kEndQuestion = {"organizer.OrganizePlay Ende",
                            "message.ShowMessage 11 Title|End?|Yes|No|||0"};

class ShellQuestionsTest : public ShellTest {
 protected:
  ShellQuestionsTest() {
    skin.texts["M_ENDPROGRAMM"] = "End?";
    skin.texts["M_KILLMIX"] = "Discard?";
  }
  // The user presses the button of the question shown.
  void Press(int32_t button) { UniMatrix::CallAnswerHandler(message.answerTo, button); }
};

TEST_F(ShellQuestionsTest, AltF4AndYesEndAFreshProgramWithoutASecondQuestion) {
  fake.Answer("MainCanUndo", 0);
  UniMatrix::HandleKeyDown(115, 4);
  EXPECT_EQ(Take(), kEndQuestion);
  Press(1);
  EXPECT_TRUE(UniMatrix::endProgram);
  EXPECT_EQ(Take(), Lines{"skin.UniversalBefehl YR_MausUhr"});
}

TEST_F(ShellQuestionsTest, AChangedMixBringsTheDiscardQuestionWhoseNoKeepsRunning) {
  fake.Answer("MainCanUndo", 1);
  UniMatrix::AskEndProgram();
  Take();
  Press(1);
  EXPECT_EQ(Take(), Lines{"message.ShowMessage 20 Title|Discard?|Yes|No|||0"});
  EXPECT_FALSE(UniMatrix::endProgram);
  Press(2);
  EXPECT_FALSE(UniMatrix::endProgram);
  EXPECT_EQ(Engine(), Lines{"MainCanUndo()"});  // the mix is not touched

  fake.Answer("MainCanUndo", 1);  // forgotten with the calls
  UniMatrix::AskEndProgram();
  Press(1);
  Press(1);
  EXPECT_TRUE(UniMatrix::endProgram);
  EXPECT_EQ(Engine(), Lines{"MainCanUndo()"});  // nor saved
}

TEST_F(ShellQuestionsTest, NoToTheEndQuestionGoesOnOrBackToTheSoundCD) {
  UniMatrix::EndProgram_Answer(2);
  EXPECT_EQ(Take(), Lines{});
  UniMatrix::quitAtOnce = true;
  UniMatrix::EndProgram_Answer(2);
  EXPECT_EQ(Take(), Lines{"RequestSoundCDCheck"});
  EXPECT_FALSE(UniMatrix::endProgram);
  fake.Answer("MainCanUndo", 1);
  UniMatrix::EndProgram_Answer(1);  // at once: the mix is not asked about
  EXPECT_TRUE(UniMatrix::endProgram);
  EXPECT_EQ(Engine(), Lines{});
}

TEST_F(ShellQuestionsTest, TheUpdaterStartsFromTheProgramFolderWithTheProductCode) {
  testsupport::TempDir dir("updater");
  UniMatrix::appPath = dir.Folder();
  const std::string updater = dir / "zVWebUpd";
  const std::string started = "StartProgram " + updater + " in " + dir.Path() + " with ";

  UniMatrix::WebUpdate_Answer(1);  // not installed: nothing starts
  testsupport::WriteFile(updater, "#!/bin/sh\n");
  UniMatrix::WebUpdate_Answer(1);  // not executable
  EXPECT_EQ(Take(), Lines{});

  ::chmod(updater.c_str(), 0755);
  UniMatrix::WebUpdate_Answer(2);
  UniMatrix::WebUpdate_Answer(1);
  skin.texts["T_NEXT_UPDATE"] = "KV-2";
  UniMatrix::WebUpdate_Answer(1);
  skin.texts["T_NEXT_UPDATE"] = "";
  UniMatrix::WebUpdate_Answer(1);
  EXPECT_EQ(Take(), (Lines{started + "[Korvan001]", started + "[KV-2]", started + "[]"}));

  std::filesystem::remove(updater);
  std::filesystem::create_directory(updater);  // a folder of that name is no program
  UniMatrix::WebUpdate_Answer(1);
  EXPECT_EQ(Take(), Lines{});
}

TEST_F(ShellQuestionsTest, AWebAddressOpensWithTheSchemeInFront) {
  UniMatrix::OpenURL("www.example.org");
  UniMatrix::OpenURL("https://example.org");
  EXPECT_EQ(Take(), (Lines{"OpenInBrowser http://www.example.org",
                           "OpenInBrowser http://https://example.org"}));
}

// Without a browser the user is told so, with the address, in a message that
// asks nothing.
TEST_F(ShellQuestionsTest, AnAddressNoBrowserTakesIsToldInAMessage) {
  skin.texts["M_NO_BROWSER"] = "No browser:";
  skin.texts["M_OK"] = "OK";
  platform.browser = false;
  UniMatrix::OpenURL("www.example.org");
  EXPECT_EQ(Take(),
            (Lines{"OpenInBrowser http://www.example.org",
                   "message.ShowMessage -1 Title|No browser:\r\nhttp://www.example.org|OK||||0"}));
}

}  // namespace
}  // namespace korvan::test
