// The 3D animator's screen on the installed program: while the demo song
// plays, its preview shows the song's 3D scene moving, and full screen shows
// it over the whole screen.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "MainScreenSupport.h"
#include "gfx/Canvas.h"
#include "testsupport/Screen.h"

namespace mainscreen::test {
namespace {

using platform::gfx::Canvas;
using std::chrono::seconds;

// The preview's pixels (384 by 272 at 40, 208 of the main scene: the
// animator's window at 16, 192, the preview at 24, 16 of it), every fourth
// pixel of every fourth row, as colours.
struct Picture {
  std::vector<platform::gfx::Colour> pixels;

  static bool Near(platform::gfx::Colour a, platform::gfx::Colour b) {
    return korvan::test::ColourNear(a, b, 24);
  }
  // The pixels that differ from the first one: 0 for a picture of one colour.
  size_t Unlike() const {
    size_t n = 0;
    for (platform::gfx::Colour c : pixels) n += Near(c, pixels.front()) ? 0 : 1;
    return n;
  }
  size_t DifferFrom(const Picture& other) const {
    size_t n = 0;
    for (size_t i = 0; i < pixels.size() && i < other.pixels.size(); ++i)
      n += Near(pixels[i], other.pixels[i]) ? 0 : 1;
    return n;
  }
};

class AnimatorScreen : public StartedProgram {
 protected:
  Picture Preview() const {
    Picture picture;
    std::unique_ptr<Canvas> shot = platform::win::grabScreen();
    if (!shot) return picture;
    for (int y = top + 208 + 2; y < top + 208 + 272; y += 4)
      for (int x = 40 + 2; x < 40 + 384; x += 4) picture.pixels.push_back(shot->pixel(x, y));
    return picture;
  }
  void Shot(const std::string& name) const {
    if (std::unique_ptr<Canvas> shot = platform::win::grabScreen())
      shot->savePng(testsupport::ScreenshotPath(name));
  }
  // Whether the song plays: the transport's last word on it.
  bool Playing() const {
    const std::string text = program.Protocol();
    const size_t at = text.rfind("MainPlay: ");
    return at != std::string::npos && text.compare(at + 10, 1, "1") == 0;
  }
  // The song from its start (the transport's start button, its middle at
  // 296, 904), playing: the space key starts it when it stopped.
  void PlayFromTheStart() {
    ASSERT_TRUE(Click(296, 904));
    if (!Playing()) {
      ASSERT_TRUE(XInput("key space"));
    }
    ASSERT_TRUE(WaitUntil([&] { return Playing(); }, seconds(30))) << program.ProtocolTail();
  }
  // The 3D screen through its scene button (its middle at 398, 166).
  void ShowTheAnimator() {
    const auto switches = [&] { return program.CountInProtocol("SzenenUmschalten: FERTIG"); };
    const size_t before = switches();
    ASSERT_TRUE(Click(398, 166));
    ASSERT_TRUE(WaitUntil([&] { return switches() > before; }, seconds(30)))
        << program.ProtocolTail();
  }
};

// Stopped, the preview is one colour; while the song plays it shows the
// scene (more than a tenth of it unlike its first pixel) and the scene
// moves; stopped again, it is one colour again. Played from the start once
// more, full screen shows the scene over the whole screen, and Esc brings
// it back into the preview without asking to quit, twice.
TEST_F(AnimatorScreen, ThePreviewAndFullScreenShowTheSongsSceneMovingWhileItPlays) {
  ASSERT_NO_FATAL_FAILURE(ShowTheAnimator());
  const Picture stopped = Preview();
  ASSERT_FALSE(stopped.pixels.empty());
  EXPECT_EQ(stopped.Unlike(), 0u);
  ASSERT_TRUE(XInput("key space"));
  const size_t tenth = stopped.pixels.size() / 10;
  Picture first;
  ASSERT_TRUE(WaitUntil(
      [&] {
        first = Preview();
        return first.Unlike() > tenth;
      },
      seconds(60)))
      << first.Unlike() << " of " << first.pixels.size() << " pixels unlike the first\n"
      << program.ProtocolTail();
  Shot("korvan-animator-playing.png");
  EXPECT_TRUE(WaitUntil([&] { return Preview().DifferFrom(first) > tenth / 4; }, seconds(60)));
  ASSERT_TRUE(XInput("key space"));
  EXPECT_TRUE(WaitUntil([&] { return Preview().Unlike() == 0; }, seconds(60)));

  // From the song's start (the transport's start button, its middle at 296,
  // 904) again, then full screen from its button (its middle at 100, 536):
  // the animation covers the screen, the strip above the scene (black
  // before) among it.
  const auto strip = [] {
    std::unique_ptr<Canvas> shot = platform::win::grabScreen();
    return shot ? shot->pixel(640, 8) : platform::gfx::Colour{};
  };
  const uint32_t black = strip();
  ASSERT_NO_FATAL_FAILURE(PlayFromTheStart());
  ASSERT_TRUE(WaitUntil([&] { return Preview().Unlike() > tenth; }, seconds(60)));
  ASSERT_TRUE(Click(100, 536));
  EXPECT_TRUE(WaitUntil([&] { return strip() != black; }, seconds(30))) << program.ProtocolTail();
  Shot("korvan-animator-fullscreen.png");
  // Esc ends full screen and asks nothing: the strip is black again, the
  // preview back in its place, and the quit question never came.
  ASSERT_TRUE(XInput("key Escape"));
  EXPECT_TRUE(WaitUntil([&] { return strip() == black; }, seconds(30))) << program.ProtocolTail();
  EXPECT_EQ(program.CountInProtocol("messenger.ShowMessage 11 "), 0u);
  EXPECT_TRUE(WaitUntil([&] { return Preview().Unlike() > tenth; }, seconds(60)));
  // The view left full screen for good: a second one starts and ends alike
  // (full screen needs the song playing, and on a slow machine it may have
  // run out meanwhile).
  ASSERT_NO_FATAL_FAILURE(PlayFromTheStart());
  ASSERT_TRUE(Click(100, 536));
  EXPECT_TRUE(WaitUntil([&] { return strip() != black; }, seconds(30))) << program.ProtocolTail();
  ASSERT_TRUE(XInput("key Escape"));
  EXPECT_TRUE(WaitUntil([&] { return strip() == black; }, seconds(30))) << program.ProtocolTail();
  EXPECT_EQ(program.CountInProtocol("messenger.ShowMessage 11 "), 0u);
  EXPECT_TRUE(program.Running()) << program.ProtocolTail();
  EXPECT_TRUE(program.Terminate());
}

}  // namespace
}  // namespace mainscreen::test
