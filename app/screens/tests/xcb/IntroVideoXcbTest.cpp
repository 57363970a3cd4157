// The intro video player on a real X server with the program's own commands,
// windows and the bundled intro videos: the intro's pictures reach the
// screen centred on a black form, Esc ends it, and the preloader loops in its
// place. The millisecond clock stands still unless the test moves it, so the
// intro ends only by Esc.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "audio/SoundOutput.h"
#include "gfx/Canvas.h"
#include "gfx/GuiApp.h"
#include "gfx/Types.h"
#include "screens/video/zV_VideoPlayer.h"
#include "testsupport/ManualClock.h"
#include "testsupport/Screen.h"
#include "testsupport/TempDir.h"
#include "window/Screen.h"
#include "window/Window.h"
#include "window/events/Input.h"
#include "window/events/Keys.h"
#include "window/events/Synthetic.h"

namespace korvan {
namespace {

using platform::gfx::Colour;

// Colours as the bundled videos are drawn (0xRRGGBB there).
constexpr Colour kIntroFirst = platform::gfx::rgb(0xC0, 0x30, 0x10);
constexpr Colour kPreloaderFirst = platform::gfx::rgb(0x10, 0x40, 0xC0);
constexpr Colour kPreloaderSecond = platform::gfx::rgb(0x20, 0xA0, 0xE0);
constexpr Colour kBlack = 0;

bool Near(Colour a, Colour b) {
  for (int shift : {0, 8, 16})
    if (std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)) > 24) return false;
  return true;
}

Colour ScreenPixel(int32_t x, int32_t y, const std::string& screenshot = {}) {
  auto screen = platform::win::grabScreen();
  if (!screen) return 0xFFFFFFFF;
  if (!screenshot.empty()) {
    const std::string path = testsupport::ScreenshotPath(screenshot);
    if (!path.empty()) screen->savePng(path);
  }
  return screen->pixel(x, y);
}

// Pumps messages until the screen shows the colour at a point (10 s at most).
bool WaitForColour(int32_t x, int32_t y, Colour colour) {
  for (int i = 0; i < 1000; ++i) {
    platform::win::pumpMessages();
    if (Near(ScreenPixel(x, y), colour)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// The program's own host; while the intro plays, the test's step runs once
// in its message pump.
class SteppedHost final : public IVideoPlayerHost {
 public:
  std::string SendMci(const std::string& command, int32_t& error) override {
    if (command == "status Animation mode") m_polling = true;
    if (command.rfind("put Animation window at -200", 0) == 0) m_polling = false;
    return m_program->SendMci(command, error);
  }
  int16_t AsyncKeyState(int32_t key) override { return m_program->AsyncKeyState(key); }
  void DoEvents() override {
    m_program->DoEvents();
    if (m_polling && whilePlaying) std::exchange(whilePlaying, nullptr)();
  }
  void Sleep(int32_t ms) override { m_program->Sleep(ms); }
  bool FileExists(const std::string& path) override { return m_program->FileExists(path); }
  void ZeigeUhr() override { m_program->ZeigeUhr(); }
  void NullMaus() override { m_program->NullMaus(); }

  std::function<void()> whilePlaying;

 private:
  std::unique_ptr<IVideoPlayerHost> m_program = ProgramVideoPlayerHost();
  bool m_polling = false;
};

class QuietOutput {
 public:
  QuietOutput() {
    m_previous = platform::SetSoundOutputOpener(
        [](const platform::SoundOutputFormat& f, platform::SoundPullCallback& p) {
          return platform::OpenNullSoundOutput(f, p, platform::NullClock::Manual);
        });
  }
  ~QuietOutput() { platform::SetSoundOutputOpener(m_previous); }

 private:
  platform::SoundOutputOpener m_previous;
};

TEST(IntroVideoXcbTest, TheIntroShowsUntilEscThenThePreloaderLoops) {
  if (!testsupport::HasXScreen()) GTEST_SKIP() << "needs the X server";
  ASSERT_TRUE(platform::gfx::ensureGuiApplication());
  const char* program = std::getenv("KORVAN_PROGRAM_DIR");
  ASSERT_NE(program, nullptr);
  testsupport::TempDir media("intro-media");
  testsupport::ManualClock clock;
  QuietOutput quiet;

  zV_VideoPlayer::Places places = zV_VideoPlayer::ProgramPlaces();
  places.mediaFolder = media.Folder();
  places.programFolder = std::string(program) + "/";
  const platform::win::ScreenInfo screen = platform::win::screenInfo();
  ASSERT_EQ(places.screenWidth, screen.width);
  const int32_t cx = screen.width / 2, cy = screen.height / 2;

  SteppedHost host;
  zV_VideoPlayer player(host, places);
  bool introSeen = false, cornerBlack = false;
  host.whilePlaying = [&] {
    introSeen = WaitForColour(cx, cy, kIntroFirst);
    // The intro is 480 x 360, centred: its corner inside, the form beyond.
    cornerBlack = Near(ScreenPixel(cx - 240 - 20, cy, "intro-playing.png"), kBlack) &&
                  Near(ScreenPixel(cx - 240 + 20, cy - 180 + 20), kIntroFirst);
    platform::win::sendKey(player.Form().handle(), platform::win::vk::Escape, 0, true);
  };
  EXPECT_EQ(player.PlayIntros(places.programFolder), 0);
  platform::win::sendKey(player.Form().handle(), platform::win::vk::Escape, 0, false);
  EXPECT_TRUE(introSeen) << "the intro's first picture never reached the screen";
  EXPECT_TRUE(cornerBlack);
  EXPECT_FALSE(player.mpegFlag);

  // The preloader (320 x 100) loops in the middle.
  EXPECT_TRUE(WaitForColour(cx, cy, kPreloaderFirst));
  EXPECT_TRUE(Near(ScreenPixel(cx, cy - 50 - 20), kBlack));
  clock.Advance(450);
  EXPECT_TRUE(WaitForColour(cx, cy, kPreloaderSecond));
  clock.Advance(400);  // past its end: the loop starts over
  EXPECT_TRUE(WaitForColour(cx, cy, kPreloaderFirst));
  ScreenPixel(cx, cy, "intro-preloader.png");
  EXPECT_EQ(player.SendMCI("status Animation mode"), "playing");

  player.CloseVideo();
  EXPECT_EQ(player.SendMCI("status Animation mode"), "");
  player.Form().hide();
  platform::win::pumpMessages();
}

}  // namespace
}  // namespace korvan
