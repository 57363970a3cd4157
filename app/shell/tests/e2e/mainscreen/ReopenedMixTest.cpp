// A saved mix comes back as it was saved: the demo saved, exported, the
// program ended and started again, the mix opened and exported again sounds
// as before and gives the bytes of the installed vandrel-cli's export of the
// saved file; opening a mix over an edited song asks first.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "MainScreenSupport.h"
#include "gfx/Canvas.h"
#include "testsupport/Files.h"
#include "testsupport/Screen.h"
#include "window/Screen.h"

namespace mainscreen::test {
namespace {

using std::chrono::seconds;

// The line the program writes once a loaded mix's settings are applied.
const std::string kMixApplied =
    "MixPersistenzen\xDC"
    "bernehmen: End";

// How two waves of one length differ: the 16-bit samples that differ and
// the largest difference.
struct Differences {
  size_t samples = 0;
  int largest = 0;
};
Differences Compare(const std::string& a, const std::string& b) {
  Differences d;
  for (size_t at = 44; at + 1 < a.size() && at + 1 < b.size(); at += 2) {
    const int x = int16_t(uint8_t(a[at]) | uint8_t(a[at + 1]) << 8);
    const int y = int16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
    if (x == y) continue;
    ++d.samples;
    d.largest = std::max(d.largest, std::abs(x - y));
  }
  return d;
}

class ReopenedMix : public StartedProgram {
 protected:
  void Shot(const std::string& name) {
    if (std::unique_ptr<platform::gfx::Canvas> shot = platform::win::grabScreen())
      shot->savePng(testsupport::ScreenshotPath(name));
  }
  // Opened through Ctrl+O by its file name; true once its settings are applied.
  bool Open(const std::string& file) {
    const size_t loads = program.CountInProtocol(kMixApplied);
    Name("ctrl+o", file);
    return WaitUntil([&] { return program.CountInProtocol(kMixApplied) > loads; }, seconds(120)) &&
           WaitUntil([] { return !FileDialogShown(); }, seconds(30));
  }
  // The installed vandrel-cli's export of the mix: the wave's bytes.
  std::string CliExport(const std::string& mix) {
    const std::string wave = program.Folder() + "cli.wav";
    const std::string command = "'" + program.ProgramFolder() + "vandrel-cli' export '" + mix +
                                "' '" + wave + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return fs::exists(wave) ? testsupport::ReadFile(wave) : std::string();
  }
};

// The demo's pads (kick, snare, hi-hat, clap and twelve placeholders) stay
// the song's through a save, a new start and an open: the export made after
// them sounds as the first one and equals the installed command-line export
// of the file. Then a clip moved (the demo's "sweep 02", two bars right)
// makes Ctrl+O and the menu's "Load mix" ask before anything is loaded.
TEST_F(ReopenedMix, ComesBackAsSavedAndAnEditIsNotDroppedWithoutAsking) {
  ASSERT_TRUE(WaitUntil([&] { return program.CountInProtocol(kMixApplied) > 0; }, seconds(30)));
  const std::string mix = Save("kept");
  const std::string before = Export("before");
  ASSERT_GT(before.size(), 44u + 44100u);
  ASSERT_TRUE(program.Terminate());

  // The new start writes a protocol of its own.
  fs::remove(program.ProgramFolder() + "Protokoll.txt");
  ASSERT_TRUE(program.Start()) << program.ProtocolTail();
  ASSERT_TRUE(Open("kept.mix")) << program.ProtocolTail();
  const std::string after = Export("after");
  const std::string cli = CliExport(mix);
  // The reopened song plays what the file holds, byte for byte.
  EXPECT_EQ(after.size(), cli.size());
  EXPECT_TRUE(after == cli) << Compare(after, cli).samples << " samples differ";
  // And what played before the save, to the byte: the saved song keeps its
  // tracks in the order they are mixed, whatever order the arranger shows
  // them in (another order rounds a few samples otherwise, another kit
  // differs in almost every sample).
  EXPECT_EQ(after.size(), before.size());
  const Differences changed = Compare(after, before);
  EXPECT_TRUE(after == before) << changed.samples << " samples differ, by up to "
                               << changed.largest;

  // The edit, then Ctrl+O: the question (code 21), no file dialog.
  ASSERT_TRUE(Drag(540, 278, 131, 0));
  const size_t asked = program.CountInProtocol("messenger.ShowMessage 21 ");
  ASSERT_TRUE(XInput("key ctrl+o"));
  EXPECT_TRUE(WaitUntil(
      [&] { return program.CountInProtocol("messenger.ShowMessage 21 ") > asked; }, seconds(30)))
      << program.ProtocolTail();
  // The message box (480 by 240 at 400, 360 of the screen) shows its plain
  // background left of its texts, and no file dialog comes.
  const auto boxShown = [] {
    std::unique_ptr<platform::gfx::Canvas> now = platform::win::grabScreen();
    return now &&
           korvan::test::ColourNear(now->pixel(410, 540), platform::gfx::rgb(0x30, 0x36, 0x40), 3);
  };
  EXPECT_TRUE(WaitUntil(boxShown, seconds(30)));
  Shot("korvan-reopen-asks.png");
  EXPECT_FALSE(FileDialogShown());
  // No (the second button, at 300, 206 of the box) keeps the song; the
  // menu's "Load mix" (under the menu button) asks again.
  ASSERT_TRUE(XInput("mousemove 700 566 click 1"));
  EXPECT_TRUE(WaitUntil([&] { return !boxShown(); }, seconds(30)));
  ASSERT_TRUE(Click(1210, 20));
  ASSERT_TRUE(XInput("sleep 1"));
  ASSERT_TRUE(Click(1114, 46));
  EXPECT_TRUE(
      WaitUntil([&] { return program.CountInProtocol("messenger.ShowMessage 21 ") > asked + 1; },
                seconds(30)))
      << program.ProtocolTail();
  EXPECT_TRUE(WaitUntil(boxShown, seconds(30)));
  Shot("korvan-reopen-menu-asks.png");
  EXPECT_FALSE(FileDialogShown());
  EXPECT_TRUE(program.Terminate());
}

}  // namespace
}  // namespace mainscreen::test
