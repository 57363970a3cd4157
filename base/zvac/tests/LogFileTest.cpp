/*
 * Tests the log file: the shape of its name, switching it on and off through SetLogging, the
 * layout of logged lines, and a line being lost while another handle holds the file. The fixture
 * moves into a temporary folder, where the log is written, and switches logging off again in
 * TearDown before going back.
 */
#include <regex>

#include "zvac/files/ZvFile.h"
#include "zvac/files/ZvLogFile.h"
#include "zvac/tests/ZvTestSupport.h"

namespace zvac {

namespace {

class LogFileTest : public ZvHooksTest {
 protected:
  void SetUp() override {
    ZvHooksTest::SetUp();
    m_old = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());  // the log lies in the current folder
  }
  void TearDown() override {
    // Logging goes off before leaving the folder, so no later test writes into it.
    SetLogging(0);
    std::filesystem::current_path(m_old);
    ZvHooksTest::TearDown();
  }
  TempDir dir;
  std::filesystem::path m_old;
};

TEST_F(LogFileTest, NameFollowsThePattern) {
  std::string name = ZvGetLogFileName();
  EXPECT_TRUE(std::regex_match(
      name, std::regex(R"(logfile \d{1,2}_\d{1,2}_\d{4} \d{1,2}_\d{1,2}_\d{1,2}\.txt)")))
      << name;
  EXPECT_LE(name.size(), 31u);
}

TEST_F(LogFileTest, LinesAreAppendedWhileLoggingIsOn) {
  std::string name = ZvGetLogFileName();
  SetLogging(1);
  EXPECT_EQ(ZvGetLogHook(), &ZvLogFileLine);
  // Switching on while already on posts no second notice, so reports holds only one.
  SetLogging(1);  // already on: no second notice
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].caption, "Logfile aktiviert");
  EXPECT_EQ(reports[0].text, name);

  ZvLog("src/a.cpp", 12, "hello");
  ZvLog("b.cpp", 3, "again");
  using namespace std::string_literals;
  // Each line holds the file name, a zero byte, " line N: ", a zero byte, the text, a zero byte
  // and "\r\n".
  EXPECT_EQ(ReadFile(dir / name),
            "src/a.cpp\0 line 12: \0hello\0\r\nb.cpp\0 line 3: \0again\0\r\n"s);

  // A log file held by someone else loses the line; nothing recurses.
  {
    ZvFile holder;
    holder.Open(name.c_str(), ZvFile::modeWrite, 0);
    // The writer held open here keeps ZvLog from writing; no report is added, since reports
    // reaches only 2 after the switch-off below.
    ZvLog("c.cpp", 1, "lost");
  }
  EXPECT_EQ(ReadFile(dir / name).find("lost"), std::string::npos);

  SetLogging(0);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[1].caption, "Logfile deaktiviert");
  EXPECT_NE(ZvGetLogHook(), &ZvLogFileLine);
  ZvLog("d.cpp", 1, "off");
  EXPECT_EQ(ReadFile(dir / name).find("off"), std::string::npos);
}

// Switching off when logging was never on keeps the hook in place and posts no notice.
TEST_F(LogFileTest, SwitchingOffLeavesAnotherHook) {
  ZvLogHook mine = ZvGetLogHook();  // the fixture's recorder
  SetLogging(0);
  EXPECT_EQ(ZvGetLogHook(), mine);
  EXPECT_TRUE(reports.empty());
}

}  // namespace

}  // namespace zvac
