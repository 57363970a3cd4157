// What the installed program tells the user on its screens: the master
// volume field and the recording level as they were saved, a quick tip per
// screen button that names its screen, and a message box when no web browser
// takes the web button's page.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "MainScreenSupport.h"
#include "gfx/Canvas.h"
#include "testsupport/Files.h"
#include "testsupport/Screen.h"
#include "testsupport/TempDir.h"

namespace mainscreen::test {
namespace {

using platform::gfx::Canvas;
using platform::gfx::Colour;
using std::chrono::seconds;

// The persistence file's entry separator: key, "#°_#", value, "%°_%".
const std::string kKeyMark = "#\xB0_#";
const std::string kEntryEnd = "%\xB0_%";

struct Box {
  int left, top, width, height;
};

// The columns of a box of the screen that hold a pixel passing the test.
int ColumnsWhere(const Canvas& shot, const Box& box, const std::function<bool(Colour)>& test) {
  int columns = 0;
  for (int x = box.left; x < box.left + box.width; ++x) {
    for (int y = box.top; y < box.top + box.height; ++y) {
      if (test(shot.pixel(x, y))) {
        ++columns;
        break;
      }
    }
  }
  return columns;
}

// The first and last column of a box holding a pixel that passes the test.
std::optional<std::pair<int, int>> SpanWhere(const Canvas& shot, const Box& box,
                                             const std::function<bool(Colour)>& test) {
  std::optional<std::pair<int, int>> span;
  for (int x = box.left; x < box.left + box.width; ++x) {
    for (int y = box.top; y < box.top + box.height; ++y) {
      if (!test(shot.pixel(x, y))) continue;
      if (!span) span = std::make_pair(x, x);
      span->second = x;
      break;
    }
  }
  return span;
}

bool Light(Colour c) {
  return platform::gfx::redOf(c) > 0x90 && platform::gfx::greenOf(c) > 0x90 &&
         platform::gfx::blueOf(c) > 0x90;
}

// The skin's orange of a scroller's head.
bool Orange(Colour c) {
  return platform::gfx::redOf(c) > 0xC0 && platform::gfx::greenOf(c) > 0x50 &&
         platform::gfx::greenOf(c) < 0xB8 && platform::gfx::blueOf(c) < 0x70;
}

// The quick tip's pale yellow ground.
bool TipGround(Colour c) {
  return korvan::test::ColourNear(c, platform::gfx::rgb(0xFF, 0xFF, 0xE1), 8);
}

// The program started without a web browser it could find, its saved master
// volume written beforehand.
class ScreenFeedback : public StartedProgram {
 protected:
  void SetUp() override {
    SaveMasterVolume("1000");
    StartWithoutBrowser([&] {
      StartedProgram::SetUp();
      return !HasFatalFailure();
    });
  }
  // Starts the program as the fixture does, with no folder to look for a
  // browser in (the desktop's helpers are found through PATH).
  bool StartWithoutBrowser(const std::function<bool()>& start) {
    const char* path = std::getenv("PATH");
    const std::string kept = path != nullptr ? path : "";
    ::setenv("PATH", m_empty.Folder().c_str(), 1);
    ::unsetenv("BROWSER");
    ::unsetenv("DEFAULT_BROWSER");
    const bool started = start();
    ::setenv("PATH", kept.c_str(), 1);
    return started;
  }
  // The persistence file of a program never started, or of one ended,
  // with the master volume knob's value replaced.
  void SaveMasterVolume(const std::string& value) {
    const std::string file = program.ProgramFolder() + "persistence.ini";
    std::string text =
        std::filesystem::exists(file) ? testsupport::ReadFile(file) : "\"\"\r\n\"\"\r\n";
    const std::string key = "MA_VOLUME_SCROLL" + kKeyMark;
    const size_t at = text.find(key);
    if (at == std::string::npos) {
      // The global scope is the file's second line.
      const size_t second = text.find("\r\n") + 3;
      text.insert(second, key + value + kEntryEnd);
    } else {
      const size_t from = at + key.size();
      text.replace(from, text.find(kEntryEnd, from) - from, value);
    }
    testsupport::WriteFile(file, text);
  }
  std::unique_ptr<Canvas> Grab() const { return platform::win::grabScreen(); }
  Box Scene(int x, int y, int width, int height) const { return {x, top + y, width, height}; }
  // The light text columns of the volume and the tempo fields: both show
  // a number of the same font, the tempo's three digits.
  std::pair<int, int> VolumeAndTempoInk() const {
    std::unique_ptr<Canvas> shot = Grab();
    if (!shot) return {0, 0};
    return {ColumnsWhere(*shot, Scene(1016, 856, 64, 28), Light),
            ColumnsWhere(*shot, Scene(872, 856, 64, 28), Light)};
  }
  // The span of the quick tip in the band of the screen buttons.
  int TipWidth() const {
    std::unique_ptr<Canvas> shot = Grab();
    if (!shot) return 0;
    const auto span = SpanWhere(*shot, Scene(0, 100, 1280, 120), TipGround);
    return span ? span->second - span->first + 1 : 0;
  }
  // Rests the pointer on a screen button (its middle at x, 166) until its
  // quick tip shows; the tip's width, 0 when none came.
  int TipOf(int x) {
    if (!XInput("mousemove 640 " + std::to_string(top + 500))) return 0;
    if (!WaitUntil([&] { return TipWidth() == 0; }, seconds(30))) return 0;
    if (!XInput("mousemove " + std::to_string(x) + " " + std::to_string(top + 166))) return 0;
    int width = 0;
    WaitUntil([&] { return (width = TipWidth()) > 0; }, seconds(30));
    return width;
  }
  void Shot(const std::string& name) const {
    if (std::unique_ptr<Canvas> shot = Grab()) shot->savePng(testsupport::ScreenshotPath(name));
  }

  testsupport::TempDir m_empty{"korvan-no-browser"};
};

TEST_F(ScreenFeedback, SettingsComeBackAsSavedAndTheScreensTellWhatTheyDo) {
  // A master volume saved at full reads 100, as many digits as the tempo's
  // 140, not 10.
  ASSERT_TRUE(WaitUntil([&] { return VolumeAndTempoInk().first > 0; }, seconds(60)));
  auto [volume, tempo] = VolumeAndTempoInk();
  Shot("korvan-volume-full.png");
  EXPECT_GE(volume * 6, tempo * 5) << volume << " columns of volume, " << tempo << " of tempo";

  // Each screen button's quick tip names its screen: the bass generator's
  // is longer than the mixer's.
  const int mixerTip = TipOf(24 + 50);
  Shot("korvan-tip-mixer.png");
  const int bassTip = TipOf(24 + 108 * 6 + 50);
  Shot("korvan-tip-bass.png");
  EXPECT_GT(mixerTip, 0);
  EXPECT_GT(bassTip, mixerTip + 10) << "tips " << mixerTip << " and " << bassTip << " wide";

  // The web button with no browser to take its page: a message box says so.
  ASSERT_TRUE(Click(1060 + 18, 4 + 16));
  EXPECT_TRUE(WaitUntil(
      [&] { return program.Protocol().find("messenger.ShowMessage -1 ") != std::string::npos; },
      seconds(30)))
      << program.ProtocolTail();
  const std::string protocol = program.Protocol();
  const size_t told = protocol.find("messenger.ShowMessage -1 ");
  EXPECT_NE(protocol.find("http://", told), std::string::npos) << program.ProtocolTail();
  Shot("korvan-no-browser.png");
  ASSERT_TRUE(XInput("key Return"));

  // The recording studio's level is not at its minimum when the machine
  // has no mixer levels to read: its head stands right of the slider's
  // first quarter (the slider, 168 wide, at 168, 326).
  ASSERT_TRUE(Click(24 + 108 * 2 + 50, 166));
  const Box level = Scene(16 + 152, 192 + 134, 168, 24);
  std::optional<std::pair<int, int>> head;
  EXPECT_TRUE(WaitUntil(
      [&] {
        std::unique_ptr<Canvas> shot = Grab();
        head = shot ? SpanWhere(*shot, level, Orange) : std::nullopt;
        return head.has_value();
      },
      seconds(60)));
  Shot("korvan-recording-level.png");
  if (head) {
    EXPECT_GT((head->first + head->second) / 2, level.left + level.width / 4);
  }

  // Saved at 0, the master volume comes back at 0: one digit, not the
  // full volume's.
  ASSERT_TRUE(program.Terminate());
  SaveMasterVolume("0");
  std::filesystem::remove(program.ProgramFolder() + "Protokoll.txt");
  ASSERT_TRUE(StartWithoutBrowser([&] { return program.Start(); })) << program.Protocol();
  EXPECT_TRUE(WaitUntil(
      [&] {
        std::tie(volume, tempo) = VolumeAndTempoInk();
        return volume > 0 && tempo > 0;
      },
      seconds(60)));
  Shot("korvan-volume-zero.png");
  EXPECT_LT(volume * 2, tempo) << volume << " columns of volume, " << tempo << " of tempo";
  EXPECT_TRUE(program.Terminate());
}

}  // namespace
}  // namespace mainscreen::test
