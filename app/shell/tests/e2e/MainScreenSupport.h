// The installed program started from a copy of its application folder for
// the main screen's tests: the start, the wait for its main loop, synthetic
// input through xdotool and the protocol it writes.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include <gtest/gtest.h>

#include "E2eSupport.h"
#include "ProgressWindowSupport.h"
#include "gfx/Canvas.h"
#include "gfx/GuiApp.h"
#include "gfx/Types.h"
#include "testsupport/Files.h"
#include "testsupport/Screen.h"
#include "testsupport/TempDir.h"
#include "window/Screen.h"
#include "window/events/Input.h"

extern char** environ;

namespace mainscreen {

using korvan::test::WaitUntil;
using korvan::test::XInput;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The program of a copy of the installed application folder, with the debug
// protocol on; killed when the test leaves before it ended.
class InstalledProgram {
 public:
  InstalledProgram() {
    const char* dist = std::getenv("KORVAN_E2E_DIST");
    if (dist != nullptr) fs::copy(dist, m_dir.Path(), fs::copy_options::recursive);
    m_programFolder = m_dir.Folder() + "Prog/Main/";
    testsupport::WriteFile(m_programFolder + "MakeMSG.txt", "1\r\n");
  }
  ~InstalledProgram() {
    if (m_pid > 0) {
      ::kill(m_pid, SIGKILL);
      ::waitpid(m_pid, nullptr, 0);
    }
  }
  InstalledProgram(const InstalledProgram&) = delete;
  InstalledProgram& operator=(const InstalledProgram&) = delete;

  // Started (its standard error into errorFile when one is named), its start
  // mix loaded and its main loop running. The first start of a fresh copy
  // builds its picture block: on a loaded machine that takes minutes (past
  // five with several copies starting at once beside a build).
  bool Start(const std::string& errorFile = {}) {
    m_pid = Spawn(errorFile);
    return m_pid > 0 && Traced(
                            "MixPersistenzen\xDC"
                            "bernehmen: End",
                            std::chrono::seconds(600));
  }
  // Whether the protocol holds `line` by the deadline.
  bool Traced(const std::string& line, std::chrono::seconds deadline) const {
    return WaitUntil([&] { return Protocol().find(line) != std::string::npos; }, deadline);
  }
  bool Running() const { return m_pid > 0 && ::waitpid(m_pid, nullptr, WNOHANG) == 0; }
  // The exit status once ended (128 + signal for a signal), -1 when it has
  // not ended by the deadline (it is then killed).
  int Wait(std::chrono::seconds deadline) {
    const pid_t pid = m_pid;
    m_pid = 0;
    return WaitFor(pid, deadline);
  }
  // The same program started once more while this one runs: that start's
  // exit status, as Wait gives it.
  int StartAgain(std::chrono::seconds deadline) const {
    const pid_t pid = Spawn({});
    return pid > 0 ? WaitFor(pid, deadline) : -1;
  }
  bool Terminate() {
    return m_pid > 0 && ::kill(m_pid, SIGTERM) == 0 && Wait(std::chrono::seconds(60)) == 0;
  }

  std::string Protocol() const { return testsupport::ReadFile(m_programFolder + "Protokoll.txt"); }
  // How often `text` stands in the protocol.
  size_t CountInProtocol(const std::string& text) const {
    const std::string protocol = Protocol();
    size_t n = 0;
    for (size_t at = protocol.find(text); at != std::string::npos; at = protocol.find(text, at + 1))
      ++n;
    return n;
  }
  // The protocol's last 4000 characters, for failure messages.
  std::string ProtocolTail() const {
    const std::string protocol = Protocol();
    return protocol.size() > 4000 ? protocol.substr(protocol.size() - 4000) : protocol;
  }
  std::string Folder() const { return m_dir.Folder(); }
  std::string ProgramFolder() const { return m_programFolder; }

 private:
  pid_t Spawn(const std::string& errorFile) const {
    const std::string program = m_programFolder + "Korvan";
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!errorFile.empty()) {
      posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                       0644);
    }
    pid_t pid = 0;
    const bool started = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    return started ? pid : 0;
  }
  static int WaitFor(pid_t pid, std::chrono::seconds deadline) {
    int status = 0;
    if (!WaitUntil([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, deadline)) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  testsupport::TempDir m_dir{"korvan-main-e2e"};
  std::string m_programFolder;
  pid_t m_pid = 0;
};

// The folder of this test program, where the build puts vandrel-cli too.
inline std::string ToolFolder() {
  std::array<char, 4096> path{};
  const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (n <= 0) return {};
  const std::string exe(path.data(), size_t(n));
  return exe.substr(0, exe.rfind('/') + 1);
}

// What the vandrel-cli script (written into `folder`) prints.
inline std::string RunVandrelCli(const std::string& script, const std::string& folder) {
  const std::string path = folder + "script.txt";
  testsupport::WriteFile(path, script);
  FILE* cli = popen(("'" + ToolFolder() + "vandrel-cli' '" + path + "' 2>&1").c_str(), "r");
  if (cli == nullptr) return {};
  std::string out;
  std::array<char, 4096> buffer{};
  while (size_t n = std::fread(buffer.data(), 1, buffer.size(), cli)) out.append(buffer.data(), n);
  pclose(cli);
  return out;
}

// The song of a saved mix as the engine describes it (vandrel-cli's output,
// texts with their quotes escaped).
inline std::string DescribeMix(const std::string& mix, const std::string& folder) {
  return RunVandrelCli(
      "DoVandrelInit \"$MODULES\" \"ArrangerConstants.txt\" \"\" 10 20 800 600 "
      "2.3333333333333335 48 0 0 0\n"
      "open \"" +
          mix +
          "\"\n"
          "expect 0\n"
          "DescribeSong _\n",
      folder);
}

// A vandrel-cli script's start: the engine started as the program starts it,
// the sample folders of the application copy in `app` set and its start mix
// opened.
inline std::string OpenStartMixScript(const std::string& app) {
  std::string script =
      "DoVandrelInit \"$MODULES\" \"ArrangerConstants.txt\" \"\" 0 0 800 600 "
      "2.3333333333333335 48 1 1 1\nexpect 0\n";
  const std::pair<const char*, int> folders[] = {
      {"Drums", 3}, {"Bass", 4}, {"Pads", 5}, {"Effects", 6}};
  for (const auto& [name, type] : folders)
    script += "SetPathForBlockType \"" + app + "Prog/Samples/" + name + "/\" " +
              std::to_string(type) + "\nexpect 0\n";
  return script + "open \"" + app + "Mix/start.mix\"\nexpect 0\n";
}

// The start mix of the program's copy made `bars` long: its pads repeated on
// its four audio tracks, so that a render of it lasts. False with what the
// tools printed when that failed.
inline bool LengthenStartMix(const InstalledProgram& program, int bars, std::string* failure) {
  const std::string app = program.Folder();
  std::string script = OpenStartMixScript(app);
  for (int beat = 32; beat < bars * 4; beat += 16)
    for (int track = 0; track < 4; ++track)
      script += "ArrangerCreateNewClip " + std::to_string(track) + " " + std::to_string(beat) +
                " 16 \"holow 01\" \"holow 01.wav\" 1 -1 0 0 0 0 5\nexpect 0\n";
  script += "SaveMix \"" + app + "long.block\" 0\nexpect 0\n";
  const std::string out = RunVandrelCli(script, app);
  if (!fs::exists(app + "long.block")) {
    if (failure != nullptr) *failure = out;
    return false;
  }
  const std::string wrap = "'" + ToolFolder() + "demosong' --container '" + app + "long.block' '" +
                           app + "Mix/start.mix'";
  if (std::system(wrap.c_str()) != 0) {
    if (failure != nullptr) *failure = out;
    return false;
  }
  fs::remove(app + "long.block");
  return true;
}

// The main scene's top on the screen: it is centred on the 1024 rows.
inline int SceneTop() { return (platform::win::screenInfo().height - 960) / 2; }

// The arranger drawn with its tracks on the main screen: the first track's
// label (at 100, 240 of the scene) in its blue.
inline bool MainArrangerDrawn() {
  std::unique_ptr<platform::gfx::Canvas> now = platform::win::grabScreen();
  if (!now) return false;
  const platform::gfx::Colour c = now->pixel(100, SceneTop() + 240);
  return platform::gfx::blueOf(c) > platform::gfx::redOf(c) + 80 && platform::gfx::blueOf(c) > 150;
}

// The pool's category buttons shown: they show once the arranger above has
// shrunk to make room for the pool; until then its window covers them and
// takes a click meant for them (and for the pool's other buttons). Below the
// texts of "Extra" and "My sounds", the passive button colour.
inline bool PoolButtonsShown() {
  std::unique_ptr<platform::gfx::Canvas> now = platform::win::grabScreen();
  const platform::gfx::Colour passive = platform::gfx::rgb(0x30, 0x36, 0x41);
  return now && korvan::test::ColourNear(now->pixel(960, SceneTop() + 536), passive, 8) &&
         korvan::test::ColourNear(now->pixel(1160, SceneTop() + 536), passive, 8);
}

// The green pixels of the master level meters (30 by 100 at 1242, 848 of
// the main scene): none while nothing sounds.
inline int MasterMeterGreen() {
  // Only the meters' strip is read, so that a short sound is not missed
  // between readings on a busy machine.
  std::unique_ptr<platform::gfx::Canvas> now =
      platform::win::grabScreen(platform::gfx::Rect::sized(1242, SceneTop() + 848, 30, 100));
  if (!now) return 0;
  int green = 0;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 30; ++x) {
      const uint32_t c = now->pixel(x, y);
      const int r = platform::gfx::redOf(c), g = platform::gfx::greenOf(c),
                b = platform::gfx::blueOf(c);
      if (g > 120 && g > r + 40 && g > b + 40) ++green;
    }
  }
  return green;
}

// A test on the started program; `top` is its main scene's top.
class StartedProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testsupport::HasXScreen());
    ASSERT_TRUE(platform::gfx::ensureGuiApplication());
    ASSERT_TRUE(program.Start()) << program.Protocol();
    top = SceneTop();
  }
  // Clicks at a point of the scene and leaves the pointer on the title strip.
  bool Click(int x, int y, int button = 1) {
    return XInput("mousemove " + std::to_string(x) + " " + std::to_string(top + y) + " click " +
                  std::to_string(button) + " mousemove 300 " + std::to_string(top + 28));
  }
  // A point of the scene as xdotool's words.
  std::string At(int x, int y) const { return std::to_string(x) + " " + std::to_string(top + y); }
  // Keys go to the window under the pointer: the scene's title strip.
  bool Rest() { return XInput("mousemove " + At(300, 28)); }
  // A press, a move in small steps and a release, as a hand drags.
  bool Drag(int x, int y, int dx, int dy) {
    std::string moves;
    for (int i = 1; i <= 8; ++i)
      moves += " mousemove " + At(x + dx * i / 8, y + dy * i / 8) + " sleep 0.1";
    return XInput("mousemove " + At(x, y) + " sleep 0.3 mousedown 1 sleep 0.3" + moves +
                  " sleep 0.3 mouseup 1 sleep 0.3") &&
           Rest();
  }
  // A file dialog opened by the keys, the name typed and taken.
  void Name(const std::string& keys, const std::string& name) {
    ASSERT_TRUE(Rest());
    ASSERT_TRUE(XInput("key " + keys));
    ASSERT_TRUE(WaitUntil(FileDialogShown, std::chrono::seconds(30))) << program.ProtocolTail();
    ASSERT_TRUE(XInput("type --delay 40 " + name));
    ASSERT_TRUE(XInput("key Return"));
  }
  // Saved through Ctrl+S under the name: the mix file.
  std::string Save(const std::string& name) {
    const std::string mix = program.Folder() + "Mix/" + name + ".mix";
    Name("ctrl+s", name);
    EXPECT_TRUE(WaitUntil([&] { return fs::exists(mix) && fs::file_size(mix) > 100; },
                          std::chrono::seconds(60)));
    EXPECT_TRUE(WaitUntil([] { return !FileDialogShown(); }, std::chrono::seconds(30)));
    return mix;
  }
  // The song exported through Ctrl+E: the wave's bytes.
  std::string Export(const std::string& name) {
    const std::string wave = program.Folder() + "MIXWAVES/" + name + ".wav";
    Name("ctrl+e", name);
    // Done when its progress window is gone too: a press while it closes is
    // lost.
    EXPECT_TRUE(WaitUntil(
        [&] { return fs::exists(wave) && !FileDialogShown() && ProgressWindow().Filled() < 0; },
        std::chrono::seconds(300)))
        << program.ProtocolTail();
    return fs::exists(wave) ? testsupport::ReadFile(wave) : std::string();
  }
  // The file dialogs lie in the middle of the screen, light over the scene.
  static bool FileDialogShown() {
    std::unique_ptr<platform::gfx::Canvas> now = platform::win::grabScreen();
    if (!now) return false;
    const uint32_t c = now->pixel(640, 512);
    return (c & 0xFF) > 0xC0 && ((c >> 8) & 0xFF) > 0xC0 && ((c >> 16) & 0xFF) > 0xC0;
  }

  InstalledProgram program;
  int top = 0;
};

}  // namespace mainscreen
