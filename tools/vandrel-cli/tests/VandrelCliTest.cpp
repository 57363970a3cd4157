// vandrel-cli runs scripts against the engine library bound by name, each in
// a process of its own (the engine starts once per process).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

namespace {

struct CliRun {
  int status = -1;
  std::string output;  // standard output and error
};

CliRun RunScript(const std::string& script, bool withEngine) {
  testsupport::TempDir dir("vandrel-cli");
  const std::string modules = dir / "Modules";
  testsupport::WriteFile(modules + "/.keep", "");
  if (withEngine) {
    EXPECT_EQ(symlink(AUDIO_MODULE_PATH, (modules + "/Audio.so").c_str()), 0);
  }
  EXPECT_EQ(symlink(STAND_IN_ARRANGER_PATH, (modules + "/Plivor.so").c_str()), 0);
  const std::string scriptFile = dir / "script.txt";
  testsupport::WriteFile(scriptFile, script);
  const std::string command = std::string("'") + VANDREL_CLI_PATH + "' --manual-clock --modules '" +
                              modules + "' '" + scriptFile + "' 2>&1";
  CliRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  const int raw = pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

const char* const kStart =
    "DoVandrelInit \"$MODULES\" \"ArrangerConstants.txt\" \"\" 10 20 800 600 2.3333333333333335 48 "
    "1 1 "
    "1\n";

TEST(VandrelCli, ScriptsOfCallsWithExpectations) {
  const struct {
    const char* name;
    std::string script;
    bool withEngine;
    int status;
    const char* shows;
  } cases[] = {
      {"a second of playback at 140 bpm, then winding",
       std::string(kStart) + "expect 0\n"
                             "MainPlay 1\n"
                             "wait 1000   # 44100 frames from the manual null device\n"
                             "GetPlayPos _\n"
                             "expect 0 2.3333~0.001\n"
                             "AudioSeekToBar 2.75\n"
                             "expect 0\n"
                             "GetPlayPos _\n"
                             "expect 0 8\n"
                             "AudioSeekToBar -0.5\n"
                             "expect -1\n"
                             "DoVandrelCleanUp\n"
                             "expect 0\n",
       true, 0, "GetPlayPos(_) = 0 8"},
      {"no engine module in the folder",
       std::string(kStart) + "expect -1\n"
                             "MainPlay 1\n"
                             "expect -1\n"
                             "GetPlayPos _\n"
                             "expect -1 0\n"
                             "GetMixLength\n"
                             "expect -1\n",
       false, 0, "DoVandrelInit"},
      {"an expectation that fails",
       "GetMixLength\n"
       "expect 5\n",
       true, 1, "expected 5, got -1"},
      {"a routine the export table does not have", "NoSuchRoutine 1\n", true, 2,
       "no routine NoSuchRoutine"},
  };
  for (const auto& c : cases) {
    const CliRun run = RunScript(c.script, c.withEngine);
    EXPECT_EQ(run.status, c.status) << c.name << "\n" << run.output;
    EXPECT_NE(run.output.find(c.shows), std::string::npos) << c.name << "\n" << run.output;
  }
}

}  // namespace
