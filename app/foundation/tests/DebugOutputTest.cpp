/*
 * Tests the debug output of YR_ToolBox::MakeMSG. A switch file, MakeMSG.txt in the application
 * folder, turns debugging on and chooses line by line the log file Protokoll.txt, message boxes,
 * the list window and two further switches. A recording window captures the calls made on the
 * debug window, and the recording reporter collects shown message boxes in its shown list.
 * UniMatrix keeps the switches and paths as global state, so the fixture resets it before and
 * after each test.
 */
#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/forms/FileSystem.h"
#include "foundation/toolbox/YR_ToolBox.h"

#include "foundation/tests/Fakes.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <regex>

namespace korvan {
namespace {

using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

// Keeps each window call as a short text in calls, in call order, and stores the list text and
// list rectangle. WindowRect answers rect, which a test may replace to drive resizing.
class RecordingDebugWindow : public IDebugWindow {
 public:
  std::vector<std::string> calls;
  std::string text;
  Rect rect{5, 6, 200, 100};
  Rect list;
  void Show() override { calls.push_back("Show"); }
  void SetParentWindow(int32_t hwnd) override { calls.push_back("Parent " + std::to_string(hwnd)); }
  void SetListText(const std::string& t) override { text = t; }
  Rect WindowRect() override { return rect; }
  void PlaceWindowOnTop(const Rect& r) override {
    calls.push_back("Place " + std::to_string(r.left) + "," + std::to_string(r.top) + " " +
                    std::to_string(r.width) + "x" + std::to_string(r.height));
  }
  void PlaceList(const Rect& r) override { list = r; }
};

class DebugOutputTest : public ::testing::Test {
 protected:
  // Resets the global state first, then points appPath at the temporary folder so the switch file
  // and the log live there. The window is attached before any MakeMSG call.
  DebugOutputTest() {
    UniMatrix::Reset();
    UniMatrix::appPath = dir.Folder();
    UniMatrix::startTime = TimeGetTime();
    box.SetDebugWindow(&window);
  }
  // Resets again so switches set here cannot reach the next test.
  ~DebugOutputTest() override { UniMatrix::Reset(); }

  // The MakeMSG call after writing the file is the one the asserts show reads it. It also logs
  // "startTime" on every output the file switches on.
  void Start(const std::string& switchFile) {
    WriteFile(dir / "MakeMSG.txt", switchFile);
    box.MakeMSG("startTime", true, true, true, true);
  }

  TempDir dir;
  RecordingDebugWindow window;
  test::RecordingReporter reporter;
  YR_ToolBox box;
};

// Without MakeMSG.txt even the starting call leaves debugging off and touches neither the log, the
// window nor the reporter.
TEST_F(DebugOutputTest, WithoutTheSwitchFileNothingHappens) {
  box.MakeMSG("startTime", true, true, true, true);
  box.MakeMSG("later", true, true, true);
  EXPECT_FALSE(UniMatrix::debugOn);
  EXPECT_FALSE(testsupport::Exists(dir / "Protokoll.txt"));
  EXPECT_TRUE(window.calls.empty());
  EXPECT_TRUE(reporter.shown.empty());
}

// Line n switches its output on only when it holds the number n: 1 the file, 2 message boxes, 3
// the list window, 6 the CD question, 7 forcing Windows 95. Commas separate like line breaks, and
// an empty file still turns debugging on with every output off.
TEST_F(DebugOutputTest, SwitchLinesMatchTheirNumber) {
  struct Case {
    const char* file;
    bool toFile, toMsgBox, toWindow, noCd, win95;
  } cases[] = {
      {"1\r\n0\r\n3\r\n", true, false, true, false, false},
      {"1\r\n1\r\n1\r\n", true, false, false, false, false},
      {"3", false, false, true, false, false},  // lines 2 to 7 repeat the 3
      {"1,2,3,4,5,6,7", true, true, true, true, true},
      {"0\r\nx\r\n3\r\n\r\n\r\n6", false, false, true, true, false},
      {"", false, false, false, false, false},
  };
  for (const auto& c : cases) {
    // Each case starts from reset globals, since Start only writes the file and the switches of
    // the previous case would otherwise remain.
    UniMatrix::Reset();
    UniMatrix::appPath = dir.Folder();
    Start(c.file);
    EXPECT_TRUE(UniMatrix::debugOn) << c.file;
    EXPECT_EQ(UniMatrix::debugToFile, c.toFile) << c.file;
    EXPECT_EQ(UniMatrix::debugToMsgBox, c.toMsgBox) << c.file;
    EXPECT_EQ(UniMatrix::debugToWindow, c.toWindow) << c.file;
    EXPECT_EQ(UniMatrix::debugNoCDQuestion, c.noCd) << c.file;
    EXPECT_EQ(UniMatrix::debugForceWin95, c.win95) << c.file;
  }
}

TEST_F(DebugOutputTest, LogListAndMessageBoxes) {
  // A log left by an earlier run must be replaced, not appended to.
  WriteFile(dir / "Protokoll.txt", "last run\r\n");
  Start("1\r\n2\r\n3\r\n");
  box.MakeMSG("bSwitchBit", true, false, true);
  box.MakeMSG(
      "Gr\xC3\xBC\xC3\x9F"
      "e",
      true, true, true);
  // The log is closed before it is read back.
  UniMatrix::CloseLogFile();

  const auto lines = SplitLines(ReadFile(dir / "Protokoll.txt"));
  ASSERT_EQ(lines.size(), 3u);  // the previous run's lines are gone
  // Each log line starts with a 12-character hours:minutes:seconds:milliseconds stamp and a tab,
  // so substr(13) is the message text.
  const std::regex form("\\d\\d:\\d\\d:\\d\\d:\\d\\d\\d\t.*");
  EXPECT_TRUE(std::regex_match(lines[0], form)) << lines[0];
  EXPECT_EQ(lines[0].substr(13), "startTime");
  EXPECT_EQ(lines[2].substr(13),
            "Gr\xFC\xDF"
            "e");  // Windows-1252 on disk

  EXPECT_EQ(reporter.shown, (std::vector<std::string>{"MakeMSG: startTime",
                                                      "MakeMSG: Gr\xC3\xBC\xC3\x9F"
                                                      "e"}));

  // The window is shown and parented once, not once per message.
  EXPECT_EQ(window.calls, (std::vector<std::string>{"Show", "Parent 0"}));
  EXPECT_EQ(box.Debugger().LineCount(), 3);
  // The list puts the newest line first: its running number, the text, and a seconds value with up
  // to three decimals, each line ending in CR LF.
  const std::regex list(
      "3\tGr\xC3\xBC\xC3\x9F"
      "e\t\\d+(\\.\\d{1,3})?\r\n2\tbSwitchBit\t[0-9.]+\r\n1\tstartTime\t[0-9.]+\r\n");
  EXPECT_TRUE(std::regex_match(window.text, list)) << window.text;
}

TEST_F(DebugOutputTest, AnOutputWorksOnlyWhenAskedAndSwitchedOn) {
  Start("1\r\n");
  box.MakeMSG("list only", false, false, true);
  box.MakeMSG("box only", false, true, false);
  UniMatrix::CloseLogFile();
  EXPECT_EQ(SplitLines(ReadFile(dir / "Protokoll.txt")).size(), 1u);
  EXPECT_EQ(box.Debugger().LineCount(), 0);
  EXPECT_TRUE(reporter.shown.empty());
}

// Each Form_Resize places the window at its own rectangle and fits the list 10 pixels smaller in
// each size, so 200x100 gives 190x90 and a 4x4 window gives 0 rather than -6. Verankern with the
// fake engine parents the window to 101, and Loesen parents it back to 0.
TEST_F(DebugOutputTest, TheListWindowDocksAndKeepsItsMargin) {
  TamselsDebugger& d = box.Debugger();
  d.Form_Resize();
  EXPECT_EQ(window.list.width, 190);
  EXPECT_EQ(window.list.height, 90);
  window.rect = {0, 0, 4, 4};
  d.Form_Resize();
  EXPECT_EQ(window.list.width, 0);
  test::FakeSkinEngine engine;
  d.Verankern(&engine);
  d.Loesen();
  EXPECT_EQ(window.calls, (std::vector<std::string>{"Place 5,6 200x100", "Place 0,0 4x4",
                                                    "Parent 101", "Parent 0"}));
  // The designed width is 312 pixels, 4680 twips at fifteen per pixel.
  EXPECT_EQ(PixelsToTwips(312), TamselsDebugger::kDesignedWidthTwips);
}

}  // namespace
}  // namespace korvan
