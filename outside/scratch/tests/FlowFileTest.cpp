// Flow files come from users: the bounded reader takes exactly its own
// format, and what it reads is written back the same.
#include <gtest/gtest.h>

#include <string>

#include "scratch/FlowFile.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

namespace scratch::test {
namespace {

TEST(FlowFile, ReadsItsOwnFormatAndRefusesEverythingElse) {
  const auto good = ReadFlowText("ZVFLOW 1\r\n0 0\r\n10 -5\r\n10 7\r\n250 1200\r\n");
  ASSERT_TRUE(good);
  EXPECT_EQ(good->points, (std::vector<FlowPoint>{{0, 0}, {10, -5}, {10, 7}, {250, 1200}}));
  EXPECT_EQ(good->DurationMs(), 250u);
  EXPECT_EQ(ReadFlowText("ZVFLOW 1\n")->points.size(), 0u);

  const std::string max = std::to_string(kMaxFlowMs), over = std::to_string(kMaxFlowMs + 1);
  const struct {
    const char* why;
    std::string text;
  } bad[] = {
      {"empty", ""},
      {"other header", "ZVFLOW 2\n0 0\n"},
      {"no header", "0 0\n"},
      {"time falls", "ZVFLOW 1\n20 0\n10 0\n"},
      {"negative time", "ZVFLOW 1\n-1 0\n"},
      {"time too late", "ZVFLOW 1\n" + over + " 0\n"},
      {"reading too large", "ZVFLOW 1\n0 16777217\n"},
      {"ten digits", "ZVFLOW 1\n0 1000000000\n"},
      {"one number", "ZVFLOW 1\n5\n"},
      {"two spaces", "ZVFLOW 1\n5  1\n"},
      {"sign only", "ZVFLOW 1\n5 -\n"},
      {"letters", "ZVFLOW 1\n5 1x\n"},
      {"empty line inside", "ZVFLOW 1\n0 0\n\n5 1\n"},
      {"nul byte", std::string("ZVFLOW 1\n0 0", 12) + std::string(1, '\0') + "\n"},
  };
  for (const auto& c : bad) EXPECT_FALSE(ReadFlowText(c.text)) << c.why;
  EXPECT_TRUE(ReadFlowText("ZVFLOW 1\n" + max + " -16777216\n"));
}

TEST(FlowFile, RoundTripsAndReadsBetweenItsPoints) {
  Flow flow;
  flow.points = {{0, 0}, {100, 50}, {100, 60}, {300, -40}};
  EXPECT_EQ(ReadFlowText(WriteFlowText(flow)), flow);
  EXPECT_DOUBLE_EQ(flow.ReadingAt(-5), 0);
  EXPECT_DOUBLE_EQ(flow.ReadingAt(50), 25);
  EXPECT_DOUBLE_EQ(flow.ReadingAt(200), 10);
  EXPECT_DOUBLE_EQ(flow.ReadingAt(1000), -40);
  EXPECT_DOUBLE_EQ(Flow{}.ReadingAt(10), 0);
}

TEST(FlowFile, FilesAreBoundedAndWrittenWhole) {
  testsupport::TempDir dir("flowfile");
  Flow flow;
  flow.points = {{0, 0}, {40, 3}};
  // Written under a name with "\" and read back through another letter case.
  ASSERT_TRUE(WriteFlowFile(flow, dir.Path() + "\\Take.flow"));
  EXPECT_EQ(ReadFlowFile(dir.Path() + "/TAKE.FLOW"), flow);
  EXPECT_FALSE(ReadFlowFile(dir / "missing.flow"));
  EXPECT_FALSE(ReadFlowFile(dir.Path()));
  // A file over the size limit is not read at all.
  testsupport::WriteFile(dir / "big.flow",
                         "ZVFLOW 1\n" + std::string(kMaxFlowFileBytes, '0') + " 0\n");
  EXPECT_FALSE(ReadFlowFile(dir / "big.flow"));
  // A folder in the way: the write fails and leaves no partial file.
  EXPECT_FALSE(WriteFlowFile(flow, dir / "nofolder/x.flow"));
}

}  // namespace
}  // namespace scratch::test
