// The tools library's background download against a server on 127.0.0.1.
#include "tools/Downloads.h"

#include <gtest/gtest.h>

#include "testsupport/Files.h"
#include "testsupport/TempDir.h"
#include "testsupport/TinyHttpServer.h"

namespace zvtool {
namespace {

TEST(Downloads, TheWaitAnswersWhetherTheFileCame) {
  testsupport::TinyServer server;
  testsupport::TempDir dir("zvtool-download");
  const std::string target = dir / "got.bin";
  Downloader downloader;
  EXPECT_EQ(downloader.Finish(), 0);  // none started

  const struct {
    const char* path;
    int32_t result;
  } cases[] = {{"/ok", 1}, {"/missing", 0}, {"/to-ftp", 0}, {"/to-ok", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(downloader.Start(server.Url(c.path), target), 1);
    EXPECT_EQ(downloader.Finish(), c.result);
  }
  EXPECT_TRUE(testsupport::ReadFile(target) == testsupport::TinyServer::Body());

  // A download that never ends is cancelled when the wait is over.
  testsupport::WriteFile(target, "kept");
  downloader.Start(server.Url("/endless"), target);
  EXPECT_EQ(downloader.Finish(std::chrono::milliseconds(50)), 0);
  EXPECT_EQ(testsupport::ReadFile(target), "kept");
  // One still running when the next starts is cancelled first.
  downloader.Start(server.Url("/endless"), target);
  downloader.Start(server.Url("/ok"), target);
  EXPECT_EQ(downloader.Finish(), 1);
}

}  // namespace
}  // namespace zvtool
