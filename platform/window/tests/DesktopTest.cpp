// The desktop services: which web addresses reach the browser, and programs
// started with their arguments as they stand.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "testsupport/Files.h"
#include "testsupport/TempDir.h"
#include "window/Desktop.h"

namespace {

// Each address here is refused: it is empty, has no scheme, has a scheme other than http, has no
// host, or has a space in its host. None of them may reach the browser.
TEST(DesktopTest, OnlyWellFormedWebAddressesReachTheBrowser) {
  for (const char* address :
       {"", "www.example.org", "ftp://example.org/a.wav", "file:///etc/passwd",
        "javascript:alert(1)", "http://", "http://exa mple.org", "http:///path-only"}) {
    EXPECT_FALSE(platform::win::openInBrowser(address)) << address;
  }
}

TEST(DesktopTest, AStartedProgramGetsEachArgumentAsItStandsAndItsFolder) {
  testsupport::TempDir dir("desktop");
  const std::string script = dir / "record.sh";
  testsupport::WriteFile(script,
                         "#!/bin/sh\n"
                         "pwd -P > out.tmp\n"
                         "for a in \"$@\"; do echo \"[$a]\" >> out.tmp; done\n"
                         "mv out.tmp out.txt\n");
  ::chmod(script.c_str(), 0755);

  // The first argument holds a space and a semicolon, and the second a dollar sign. The script
  // must receive each one exactly as written. So the echo lines show them literally, and no file
  // named by the touch is created.
  ASSERT_TRUE(platform::win::startProgram(script, {"a b; touch pwned", "$HOME"}, dir.Path()));
  // Not waited for by the call: wait here for its output, with a deadline.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The script writes out.tmp and renames it last, so out.txt appears only when complete. The loop
  // polls every 10 ms and gives up after 20 s, so a start that never ran fails the checks below
  // instead of hanging.
  while (!testsupport::Exists(dir / "out.txt") && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // pwd -P prints the path with symbolic links resolved, so the expected folder is made canonical
  // too.
  const std::string folder = std::filesystem::canonical(dir.Path()).string();
  EXPECT_EQ(testsupport::ReadFile(dir / "out.txt"), folder + "\n[a b; touch pwned]\n[$HOME]\n");
  EXPECT_FALSE(testsupport::Exists(dir / "pwned"));

  // A program file that does not exist makes the start fail.
  EXPECT_FALSE(platform::win::startProgram(dir / "missing", {}, dir.Path()));
}

}  // namespace
