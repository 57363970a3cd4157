/*
 * Checks the exception classes and the reporting hooks: names, texts and fatality, and the errno
 * captured at construction. It also covers logging before a throw, reports with a caption, failed
 * checks that answer false, guarded calls that turn any throw into false, and the default
 * reporter's stderr line. The fixture records log lines and reports.
 */
#include <cerrno>
#include <cstring>

#include "zvac/tests/ZvTestSupport.h"

namespace zvac {

namespace {

using ExceptionTest = ZvHooksTest;

TEST_F(ExceptionTest, NamesTextsAndFatality) {
  CZvSystemException sys(ENOENT);
  CZvFatalSystemException fatal(EACCES);
  CZvNoMemoryException mem;
  struct Case {
    const _CZvException* e;
    const char* name;
    const char* text;  // null: no text
    int fatal;
  } cases[] = {
      {&sys, "SYSTEMERROR", "No such file or directory", 0},
      {&fatal, "FATAL_SYSTEMERROR", "Permission denied", 1},
      {&mem, "NOMEMORYERROR", nullptr, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_STREQ(c.e->GetErrorName(), c.name);
    EXPECT_EQ(c.e->IsFatal(), c.fatal);
    if (c.text)
      EXPECT_STREQ(c.e->GetErrorText(), c.text);
    else
      EXPECT_EQ(c.e->GetErrorText(), nullptr);
  }
}

TEST_F(ExceptionTest, SystemExceptionTakesErrnoAndCopiesIndependently) {
  errno = EEXIST;
  // The code is taken from errno at construction, so resetting errno afterwards leaves it
  // unchanged.
  CZvSystemException e;
  errno = 0;
  EXPECT_EQ(e.GetErrorCode(), EEXIST);
  CZvSystemException copy(e);
  // The copy keeps its own text after the source is reassigned.
  e = CZvSystemException(ENOENT);
  EXPECT_STREQ(copy.GetErrorText(), "File exists");
  EXPECT_STREQ(e.GetErrorText(), "No such file or directory");
}

TEST_F(ExceptionTest, ThrowLogsThenThrowsWithTheSavedErrorCode) {
  // The log hook clobbers errno; the exception must still carry the original.
  ZvSetLogHook([](const char*, int, const char* m) {
    logLines.emplace_back(m);
    errno = EINVAL;
  });
  errno = ENOTDIR;
  try {
    ZV_THROW_SYSTEM();
  } catch (const _CZvException& e) {
    EXPECT_STREQ(e.GetErrorText(), "Not a directory");
  }
  EXPECT_THROW(ZV_THROW_NOMEMORY(), CZvNoMemoryException);
  EXPECT_EQ(logLines, (std::vector<std::string>{"Exception CZvSystemException thrown",
                                                "Exception CZvNoMemoryException thrown"}));
}

TEST_F(ExceptionTest, ReportUsesTextAndCaption) {
  // The no-memory exception has no text, so its report text is empty.
  CZvNoMemoryException().Report(0);
  SetErrorCaption("Korvan");
  CZvSystemException(ENOENT).Report(0);
  // Null sets the caption back to empty.
  SetErrorCaption(nullptr);
  CZvSystemException(EACCES).Report(0);
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports[0].kind, zvReportError);
  EXPECT_EQ(reports[0].text, "");
  EXPECT_EQ(reports[0].caption, "");
  EXPECT_EQ(reports[1].caption, "Korvan");
  EXPECT_EQ(reports[1].text, "No such file or directory");
  EXPECT_EQ(reports[2].caption, "");
}

TEST_F(ExceptionTest, FailedCheckLogsReportsAndLetsTheCallerGoOn) {
  EXPECT_TRUE(ZV_CHECK(1 + 1 == 2, "sum"));
  EXPECT_TRUE(reports.empty());
  EXPECT_FALSE(ZV_CHECK(false, "lOffset >= 0"));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].kind, zvReportCheck);
  EXPECT_EQ(reports[0].caption, "Assertation failed");
  // The check report joins the condition, the source file and a closing line, separated by CRLF.
  EXPECT_EQ(reports[0].text, std::string("lOffset >= 0 is not valid.\r\nFile: ") + __FILE__ +
                                 "\r\n\r\nCancel to Debug.");
  EXPECT_EQ(logLines, std::vector<std::string>{"Assertation failed: lOffset >= 0 is not valid."});
}

TEST_F(ExceptionTest, GuardedCallTurnsEveryFailureIntoFalse) {
  EXPECT_TRUE(ZvGuardedCall([] {}, __FILE__, __LINE__));
  EXPECT_FALSE(ZvGuardedCall([] { throw CZvSystemException(EIO); }, __FILE__, __LINE__));
  EXPECT_FALSE(ZvGuardedCall([] { throw 42; }, __FILE__, __LINE__));
  EXPECT_EQ(logLines,
            (std::vector<std::string>{"zv_Exception handled", "generic exception handled"}));
  // Only the zvac exception produces a report; the thrown int is only logged.
  ASSERT_EQ(reports.size(), 1u);  // the generic report routine shows nothing
  EXPECT_EQ(reports[0].text, "Input/output error");
}

TEST(DefaultReporter, WritesOneLineOnStderr) {
  testing::internal::CaptureStderr();
  // A check report with no caption is shown with Error as its label, and its CRLF becomes a single
  // space.
  ZvDefaultReporter({zvReportCheck, "", "a is not valid.\r\nFile: x.cpp"});
  ZvDefaultReporter({zvReportError, "Caption", "text"});
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Error: a is not valid. File: x.cpp\nCaption: text\n");
}

}  // namespace

}  // namespace zvac
