// The mixer's master echo in the installed program: with one track's echo
// send turned up on its strip, the song exported with the mixer's echo
// switch pressed differs from the export without, at the same length. The
// echo list shows its first preset's name; a picked preset sets the echo's
// knobs; a mix saved with the echo on holds the switch and the knobs, and
// the program started again on that mix shows the echo on.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "E2eSupport.h"
#include "MainScreenSupport.h"
#include "gfx/Canvas.h"
#include "gfx/GuiApp.h"
#include "media/mix/MixContainer.h"
#include "testsupport/Files.h"
#include "testsupport/Screen.h"
#include "window/Screen.h"

namespace korvan::test {
namespace {

using mainscreen::InstalledProgram;
using mainscreen::SceneTop;
using mainscreen::StartedProgram;
using platform::gfx::Canvas;
using std::chrono::seconds;

// The mixer's effects page lies at (16, 192) of the main scene; on it the
// echo's list field (128, 56, 164 x 26, its button the last 26 pixels), its
// switch (300, 56, 80 x 26) and its time, feedback and volume knobs (36, 164
// and 292, 92, 64 x 64).
constexpr int kMixerPageLeft = 16, kMixerPageTop = 192;
constexpr int kListLeft = 128, kListTop = 56, kListWidth = 164, kListHeight = 26;
constexpr int kSwitchLeft = 300, kSwitchTop = 56;
constexpr int kKnobTop = 92, kKnob = 64;
constexpr int kKnobLefts[] = {36, 164, 292};

std::unique_ptr<Canvas> Screen() { return platform::win::grabScreen(); }

class MixerEffects : public StartedProgram {
 protected:
  bool ClickPage(int x, int y) { return Click(kMixerPageLeft + x, kMixerPageTop + y); }
  uint32_t PagePixel(int x, int y) {
    std::unique_ptr<Canvas> now = Screen();
    return now ? now->pixel(kMixerPageLeft + x, top + kMixerPageTop + y) : 0u;
  }
  // The pixels of a rectangle of the page, row by row.
  std::vector<uint32_t> PageRect(int left, int y, int width, int height) {
    std::vector<uint32_t> pixels;
    std::unique_ptr<Canvas> now = Screen();
    if (!now) return pixels;
    for (int row = y; row < y + height; ++row)
      for (int x = left; x < left + width; ++x)
        pixels.push_back(now->pixel(kMixerPageLeft + x, top + kMixerPageTop + row));
    return pixels;
  }
  // The echo list's field without its button: the shown preset's name.
  std::vector<uint32_t> EchoField() {
    return PageRect(kListLeft + 2, kListTop + 2, kListWidth - kListHeight - 4, kListHeight - 4);
  }
  static int LightPixels(const std::vector<uint32_t>& pixels) {
    int light = 0;
    for (const uint32_t c : pixels) {
      light += platform::gfx::redOf(c) > 0xB0 && platform::gfx::greenOf(c) > 0xB0 &&
               platform::gfx::blueOf(c) > 0xB0;
    }
    return light;
  }
  // The three echo knobs' faces.
  std::vector<uint32_t> EchoKnobs() {
    std::vector<uint32_t> pixels;
    for (const int left : kKnobLefts) {
      const std::vector<uint32_t> knob = PageRect(left + 8, kKnobTop + 8, kKnob - 16, kKnob - 16);
      pixels.insert(pixels.end(), knob.begin(), knob.end());
    }
    return pixels;
  }
  void Shot(const std::string& name) {
    if (std::unique_ptr<Canvas> now = Screen()) now->savePng(testsupport::ScreenshotPath(name));
  }
  // The mixer's scene button (74, 166), and its effects page showing the
  // echo list's field with a name.
  void OpenMixer() {
    // A click while the program still finishes a load may go unseen.
    bool shown = false;
    for (int attempt = 0; attempt < 3 && !shown; ++attempt) {
      ASSERT_TRUE(Click(74, 166));
      shown = WaitUntil([&] { return LightPixels(EchoField()) > 20; }, seconds(30));
    }
    Shot("korvan-mixer-opened.png");
    ASSERT_TRUE(shown) << program.ProtocolTail();
  }
  // The echo list opened with its button and its second entry, "Echo 2",
  // picked: the list lies below the field, the second row's middle about a
  // row and a half below it.
  void PickTheSecondEcho() {
    const uint32_t below = PagePixel(130, 96);
    ASSERT_TRUE(ClickPage(kListLeft + kListWidth - kListHeight / 2, kListTop + kListHeight / 2));
    ASSERT_TRUE(WaitUntil([&] { return PagePixel(130, 96) != below; }, seconds(30)));
    Shot("korvan-mixer-echo-list-open.png");
    ASSERT_TRUE(ClickPage(kListLeft + 40, kListTop + kListHeight + 20));
    ASSERT_TRUE(WaitUntil([&] { return PagePixel(130, 96) == below; }, seconds(30)));
  }
  // What `read` gives once two reads a moment apart agree.
  template <class Read>
  static auto Settled(Read read) {
    auto last = read();
    WaitUntil(
        [&] {
          std::this_thread::sleep_for(std::chrono::milliseconds(300));
          auto now = read();
          const bool same = now == last;
          last = std::move(now);
          return same;
        },
        seconds(30));
    return last;
  }
  // The switch's face beside its text.
  uint32_t EchoSwitch() { return PagePixel(kSwitchLeft + 8, kSwitchTop + 13); }

  // The file dialogs lie in the middle of the screen, light over the scene.
  static bool FileDialogShown() {
    std::unique_ptr<Canvas> now = Screen();
    if (!now) return false;
    const platform::win::ScreenInfo screen = platform::win::screenInfo();
    const uint32_t c = now->pixel(screen.width / 2, screen.height / 2 - 100);
    return platform::gfx::redOf(c) > 0xC0 && platform::gfx::greenOf(c) > 0xC0 &&
           platform::gfx::blueOf(c) > 0xC0;
  }
  // Ctrl+`key`, the typed name and Enter in the file dialog that opens.
  void TypeIntoFileDialog(const char* key, const std::string& name) {
    ASSERT_TRUE(XInput("mousemove 300 " + std::to_string(top + 28)));
    ASSERT_TRUE(XInput(std::string("key ctrl+") + key));
    ASSERT_TRUE(WaitUntil(FileDialogShown, seconds(30))) << program.ProtocolTail();
    ASSERT_TRUE(XInput("type --delay 40 " + name));
    ASSERT_TRUE(XInput("key Return"));
  }
  // The song exported as MIXWAVES/`name`.wav (written beside and renamed
  // over: there under its name, it is whole).
  std::string Export(const std::string& name) {
    const std::string wave = program.Folder() + "MIXWAVES/" + name + ".wav";
    TypeIntoFileDialog("e", name);
    EXPECT_TRUE(WaitUntil([&] { return std::filesystem::exists(wave) && !FileDialogShown(); },
                          seconds(180)))
        << program.ProtocolTail();
    return testsupport::ReadFile(wave);
  }
  // The song exported with the echo switch off, then on: the exports
  // differ and are as long.
  void ExportWithoutAndWithTheEcho(const std::string& shot) {
    const std::string dry = Export("dry");
    ASSERT_GT(dry.size(), 44u);
    const uint32_t off = EchoSwitch();
    ASSERT_TRUE(ClickPage(kSwitchLeft + 40, kSwitchTop + 13));
    ASSERT_TRUE(WaitUntil([&] { return EchoSwitch() != off; }, seconds(30)));
    Shot(shot);
    const std::string wet = Export("wet");
    EXPECT_EQ(wet.size(), dry.size());
    EXPECT_TRUE(wet != dry) << program.ProtocolTail();
  }
  // The mix saved as Mix/`name`.mix, read back.
  std::optional<MixContents> SaveMix(const std::string& name) {
    const std::string saved = program.Folder() + "Mix/" + name + ".mix";
    TypeIntoFileDialog("s", name);
    std::optional<MixContents> mix;
    EXPECT_TRUE(WaitUntil(
        [&] {
          mix = std::filesystem::exists(saved) ? ParseMixContainer(testsupport::ReadFile(saved))
                                               : std::nullopt;
          return mix.has_value();
        },
        seconds(60)))
        << program.ProtocolTail();
    return mix;
  }
};

// The lit columns of a field's pixels (`width` wide): for each column
// whether a light text pixel stands in it.
std::vector<bool> LitColumns(const std::vector<uint32_t>& pixels, int width) {
  std::vector<bool> lit(size_t(width), false);
  for (size_t i = 0; i < pixels.size(); ++i) {
    const uint32_t c = pixels[i];
    if (platform::gfx::redOf(c) > 0xB0 && platform::gfx::greenOf(c) > 0xB0 &&
        platform::gfx::blueOf(c) > 0xB0)
      lit[i % size_t(width)] = true;
  }
  return lit;
}

// The first track's echo send turned up on its strip in the mixer's track
// view (right of the page from x 416; the first track's row has its middle
// at y 240, its echo knob, 32 x 32, its middle at x 536): a click at the
// knob's top and a drag at its right side leave it turned up, and the echo
// switch changes the exported song.
TEST_F(MixerEffects, TheEchoSwitchChangesTheExportOnceAStripSendsToIt) {
  ASSERT_NO_FATAL_FAILURE(OpenMixer());
  const auto knob = [&] {
    std::vector<uint32_t> pixels;
    std::unique_ptr<Canvas> now = Screen();
    for (int y = 228; now && y < 252; y += 2)
      for (int x = 524; x < 548; x += 2) pixels.push_back(now->pixel(x, top + y));
    return pixels;
  };
  const std::vector<uint32_t> unsent = knob();
  // Tried again while the knob shows no change: the display may take the
  // first press after the pointer came in as its own.
  bool turned = false;
  for (int attempt = 0; attempt < 3 && !turned; ++attempt) {
    ASSERT_TRUE(XInput("mousemove 536 " + std::to_string(top + 226) +
                       " sleep 0.5 click 1 sleep 0.5 mousemove 548 " + std::to_string(top + 240) +
                       " sleep 0.3 mousedown 1 sleep 0.3 mousemove 550 " +
                       std::to_string(top + 236) + " sleep 0.3 mouseup 1"));
    turned = WaitUntil([&] { return knob() != unsent; }, seconds(10));
  }
  Shot("korvan-mixer-strip-send.png");
  ASSERT_TRUE(turned);
  ASSERT_NO_FATAL_FAILURE(ExportWithoutAndWithTheEcho("korvan-mixer-strip-echo-on.png"));
}

// The echo list shows "Echo 1", the text table's name of its first entry:
// picking the second, "Echo 2", changes only the field's last character.
// The picked preset moves the knobs; saved with the echo on, the mix holds
// the switch and the knobs, and the program started again on that mix shows
// them, the echo switched on.
TEST_F(MixerEffects, TheEchoListAndSwitchTravelWithTheMix) {
  ASSERT_NO_FATAL_FAILURE(OpenMixer());
  const std::string texts = testsupport::ReadFile(program.ProgramFolder() + "t_zorvo4");
  EXPECT_NE(texts.find("T_E_PRESET1\r\nEcho 1\r\n"), std::string::npos);
  EXPECT_NE(texts.find("T_E_PRESET2\r\nEcho 2\r\n"), std::string::npos);
  const int fieldWidth = kListWidth - kListHeight - 4;
  const std::vector<uint32_t> first = Settled([&] { return EchoField(); });
  const std::vector<uint32_t> knobs = Settled([&] { return EchoKnobs(); });
  Shot("korvan-mixer-echo-list.png");

  // "Echo 2": time 500, feedback 300, volume 600, type 1.
  ASSERT_NO_FATAL_FAILURE(PickTheSecondEcho());
  EXPECT_TRUE(WaitUntil([&] { return EchoField() != first && EchoKnobs() != knobs; }, seconds(30)));
  const std::vector<uint32_t> second = Settled([&] { return EchoField(); });
  const std::vector<uint32_t> picked = Settled([&] { return EchoKnobs(); });
  // The same text but its last character: the lit columns begin where they
  // did, and the fields differ only in the right part of the text.
  const std::vector<bool> lit = LitColumns(first, fieldWidth);
  int from = fieldWidth, to = -1, firstDiffering = fieldWidth;
  for (int x = 0; x < fieldWidth; ++x) {
    if (lit[size_t(x)]) from = std::min(from, x), to = x;
  }
  for (size_t i = 0; i < first.size(); ++i) {
    if (first[i] != second[i])
      firstDiffering = std::min(firstDiffering, int(i % size_t(fieldWidth)));
  }
  ASSERT_LT(from, to);
  const std::vector<bool> secondLit = LitColumns(second, fieldWidth);
  EXPECT_EQ(std::find(secondLit.begin(), secondLit.end(), true) - secondLit.begin(), from);
  EXPECT_GT(firstDiffering, from + (to - from) * 2 / 3) << from << " " << to;
  EXPECT_LE(firstDiffering, to);

  const uint32_t off = EchoSwitch();
  ASSERT_TRUE(ClickPage(kSwitchLeft + 40, kSwitchTop + 13));
  ASSERT_TRUE(WaitUntil([&] { return EchoSwitch() != off; }, seconds(30)));
  const uint32_t on = EchoSwitch();
  Shot("korvan-mixer-echo-picked-on.png");
  const std::optional<MixContents> mix = SaveMix("echo");
  ASSERT_TRUE(mix.has_value());
  for (const char* entry : {"mxEchoOn#\u00B0_#active%\u00B0_%", "mxEchoPre#\u00B0_#1%\u00B0_%",
                            "mxEchoTime#\u00B0_#500%\u00B0_%", "mxEchoFeed#\u00B0_#300%\u00B0_%",
                            "mxEchoVol#\u00B0_#600%\u00B0_%", "mxEchoType#\u00B0_#1%\u00B0_%"}) {
    EXPECT_NE(mix->scopes[0].find(entry), std::string::npos) << entry << "\n" << mix->scopes[0];
  }

  // Switched off again, so that only the mix can bring it back: ended and
  // started again, the program opens the mix of its last run.
  ASSERT_TRUE(ClickPage(kSwitchLeft + 40, kSwitchTop + 13));
  ASSERT_TRUE(WaitUntil([&] { return EchoSwitch() == off; }, seconds(30)));
  ASSERT_TRUE(program.Terminate());
  std::filesystem::remove(program.ProgramFolder() + "Protokoll.txt");
  ASSERT_TRUE(program.Start()) << program.Protocol();
  ASSERT_NO_FATAL_FAILURE(OpenMixer());
  EXPECT_TRUE(WaitUntil(
      [&] { return EchoSwitch() == on && EchoKnobs() == picked && EchoField() == second; },
      seconds(30)))
      << std::hex << EchoSwitch() << " " << on;
  Shot("korvan-mixer-echo-reopened.png");
}

}  // namespace
}  // namespace korvan::test
