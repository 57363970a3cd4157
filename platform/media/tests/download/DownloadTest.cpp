// The download helper against a small HTTP server on 127.0.0.1 that the test
// runs on a thread of its own.
#include "media/Download.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "testsupport/TinyHttpServer.h"

#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

namespace platform {
namespace {

using testsupport::TinyServer;

// Counts every entry in the folder, files and subfolders alike, without recursing.
int FilesIn(const std::string& folder) {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
  return count;
}

TEST(Download, AnswersAndLimits) {
  TinyServer server;
  testsupport::TempDir dir("download");
  DownloadLimits limits;
  // The endless and announced-too-large answers must fail against the 1 MiB cap, and the stalling
  // one against the 1 s limit.
  limits.maxBytes = 1024 * 1024;
  limits.stallSeconds = 1;
  const struct {
    const char* name;
    std::string url;
    bool ok;
    // An empty error text is found in any string, so those cases check only that the download
    // failed.
    const char* error;  // part of the error text
  } cases[] = {
      {"200", server.Url("/ok"), true, ""},
      {"redirect to http", server.Url("/to-ok"), true, ""},
      {"404", server.Url("/missing"), false, "404"},
      {"endless", server.Url("/endless"), false, "larger than"},
      {"announced too large", server.Url("/big"), false, "larger than"},
      {"stalled", server.Url("/stall"), false, ""},
      {"redirect to ftp", server.Url("/to-ftp"), false, ""},
      {"ftp", "ftp://127.0.0.1/x", false, ""},
      {"file", "file:///etc/hostname", false, ""},
      {"no address", "", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string target = dir / "file.bin";
    // The target is given known contents first, so a failed download can be seen to leave it
    // untouched.
    testsupport::WriteFile(target, "before");
    const DownloadResult r = DownloadToFile(c.url, target, limits);
    EXPECT_EQ(r.ok, c.ok) << r.error;
    if (c.ok) {
      EXPECT_EQ(r.status, 200);
      EXPECT_TRUE(testsupport::ReadFile(target) == TinyServer::Body());
    } else {
      EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
      // The target is as it was, and no temporary file is left.
      EXPECT_EQ(testsupport::ReadFile(target), "before");
    }
    // Exactly one entry must remain in the folder after each case: the target, with nothing left
    // over from the download.
    EXPECT_EQ(FilesIn(dir.Path()), 1);
  }
}

TEST(Download, ATargetThatCannotBeWrittenAndACancel) {
  TinyServer server;
  testsupport::TempDir dir("download");
  // A target in a folder that does not exist cannot be written.
  DownloadResult r = DownloadToFile(server.Url("/ok"), dir / "missing/file.bin");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("cannot be written"), std::string::npos);

  // The cancel flag is set before the call, so the endless download must end with "cancelled". {}
  // keeps the default limits.
  std::atomic<bool> cancel{true};
  r = DownloadToFile(server.Url("/endless"), dir / "file.bin", {}, &cancel);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "cancelled");
}

}  // namespace
}  // namespace platform
