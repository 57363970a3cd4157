// The controls as a hand drives them on the installed program: a knob
// follows a drag up and down and the wheel; Escape closes the open menu or
// list and asks nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "E2eSupport.h"
#include "MainScreenSupport.h"
#include "gfx/Canvas.h"
#include "testsupport/Screen.h"
#include "window/Screen.h"

namespace korvan::test {
namespace {

using mainscreen::StartedProgram;
using platform::gfx::Canvas;
using std::chrono::seconds;

// The knobs' pointer is drawn in the accent orange.
bool KnobPointerColour(uint32_t c) {
  return platform::gfx::redOf(c) > 0xC0 && platform::gfx::greenOf(c) > 0x50 &&
         platform::gfx::greenOf(c) < 0xC0 && platform::gfx::blueOf(c) < 0x70;
}

// What a knob of 64 pixels at (left, top) of the screen shows, read from
// the angle of its pointer: 0 pointing to the lower left, 1000 to the lower
// right, clockwise over the top; -1 when no pointer is seen.
int KnobReading(int left, int top) {
  std::unique_ptr<Canvas> now = platform::win::grabScreen();
  if (!now) return -1;
  double sumX = 0, sumY = 0;
  int n = 0;
  for (int y = top + 4; y < top + 60; ++y) {
    for (int x = left + 4; x < left + 60; ++x) {
      if (!KnobPointerColour(now->pixel(x, y))) continue;
      sumX += x - (left + 32);
      sumY += y - (top + 32);
      ++n;
    }
  }
  if (n < 5) return -1;
  double degrees = std::atan2(-sumY / n, sumX / n) * 180.0 / M_PI;
  if (degrees < -90) degrees += 360;
  return int(std::lround((225.0 - degrees) / 270.0 * 1000.0));
}

// The sum of a pixel's channels.
int ChannelSum(uint32_t c) {
  return platform::gfx::redOf(c) + platform::gfx::greenOf(c) + platform::gfx::blueOf(c);
}

class HandInput : public StartedProgram {
 protected:
  void Shot(const std::string& name) {
    if (std::unique_ptr<Canvas> now = platform::win::grabScreen())
      now->savePng(testsupport::ScreenshotPath(name));
  }
  uint32_t Pixel(int x, int y) {
    std::unique_ptr<Canvas> now = platform::win::grabScreen();
    return now ? now->pixel(x, top + y) : 0u;
  }
  // The pixels of a rectangle of the scene, row by row.
  std::vector<uint32_t> Rect(int left, int y, int width, int height) {
    std::vector<uint32_t> pixels;
    std::unique_ptr<Canvas> now = platform::win::grabScreen();
    if (!now) return pixels;
    for (int row = y; row < y + height; ++row)
      for (int x = left; x < left + width; ++x) pixels.push_back(now->pixel(x, top + row));
    return pixels;
  }
  // The arranger drawn: the first track's label (at 100, 240) in its blue.
  bool ArrangerDrawn() {
    return WaitUntil(
        [&] {
          const uint32_t c = Pixel(100, 240);
          return platform::gfx::blueOf(c) > platform::gfx::redOf(c) + 80 &&
                 platform::gfx::blueOf(c) > 150;
        },
        seconds(60));
  }
  std::string Moves(const std::vector<std::pair<int, int>>& points) {
    std::string moves;
    for (const auto& [x, y] : points)
      moves += " mousemove " + std::to_string(x) + " " + std::to_string(top + y) + " sleep 0.3";
    return moves;
  }
  // The knob of the scene at (left, y) pressed at its left, dragged up over
  // the top to its upper right, where it reads `up`, then down to its lower
  // left, where it reads `down`, and released there.
  void DragKnob(int left, int y, int& up, int& down) {
    const int cx = left + 32, cy = y + 32;
    ASSERT_TRUE(XInput(Moves({{cx - 24, cy}}) + " mousedown 1" +
                       Moves({{cx - 20, cy - 16}, {cx, cy - 26}, {cx + 18, cy - 18}})));
    EXPECT_TRUE(WaitUntil([&] { return KnobReading(left, top + y) > 600; }, seconds(30)));
    up = KnobReading(left, top + y);
    Shot("korvan-knob-up.png");
    ASSERT_TRUE(XInput(Moves({{cx - 24, cy}, {cx - 20, cy + 20}}) + " mouseup 1"));
    EXPECT_TRUE(WaitUntil([&] { return KnobReading(left, top + y) < 100; }, seconds(30)));
    down = KnobReading(left, top + y);
    Shot("korvan-knob-down.png");
  }
  // Escape while `opened` shows the popup; it closes: `closed` holds again.
  void EscapeCloses(const std::function<bool()>& opened, const std::function<bool()>& closed,
                    const std::string& shot) {
    ASSERT_TRUE(WaitUntil(opened, seconds(30))) << shot << "\n" << program.ProtocolTail();
    Shot(shot);
    ASSERT_TRUE(XInput("key Escape"));
    EXPECT_TRUE(WaitUntil(closed, seconds(30))) << shot;
  }
  size_t Questions() { return program.CountInProtocol("messenger.ShowMessage 11 "); }
};

// The master volume knob (at 1160, 870 of the scene) and the mixer's echo
// volume knob (its page at 16, 192, the knob at 292, 92 on it) follow a drag
// up and down, and the wheel turns the knob last pressed up. Escape in the
// context button's menu and in the echo list closes them and asks nothing. One Escape with nothing
// open at the end raises the one end question: the Escapes before it, handled in order, raised
// none.
TEST_F(HandInput, KnobsTurnBothWaysAndEscapeClosesOnlyWhatIsOpen) {
  ASSERT_TRUE(ArrangerDrawn());
  constexpr int kVolumeLeft = 1160, kVolumeTop = 870;
  int up = -1, down = -1;
  ASSERT_NO_FATAL_FAILURE(DragKnob(kVolumeLeft, kVolumeTop, up, down));
  EXPECT_GT(up, 600);
  EXPECT_LT(down, 100);
  // Three notches up, a third of the knob's jump step (150) each.
  ASSERT_TRUE(XInput("click 4 sleep 0.2 click 4 sleep 0.2 click 4"));
  EXPECT_TRUE(WaitUntil([&] { return KnobReading(kVolumeLeft, top + kVolumeTop) > down + 100; },
                        seconds(30)))
      << KnobReading(kVolumeLeft, top + kVolumeTop) << " after " << down;
  Shot("korvan-knob-wheel.png");

  // The context button's menu opens below left of the button (1210, 20).
  const std::vector<uint32_t> menuPlace = Rect(1080, 44, 90, 40);
  ASSERT_TRUE(Click(1210, 20));
  ASSERT_NO_FATAL_FAILURE(EscapeCloses([&] { return Rect(1080, 44, 90, 40) != menuPlace; },
                                       [&] { return Rect(1080, 44, 90, 40) == menuPlace; },
                                       "korvan-context-menu-open.png"));

  // The mixer (its button at 74, 166) with its echo list (its button at
  // 276, 69 of the page) opened below its field.
  ASSERT_TRUE(Click(74, 166));
  constexpr int kPageLeft = 16, kPageTop = 192;
  const auto echoField = [&] { return Rect(kPageLeft + 130, kPageTop + 58, 100, 20); };
  ASSERT_TRUE(WaitUntil(
      [&] {
        const std::vector<uint32_t> field = echoField();
        return std::count_if(field.begin(), field.end(),
                             [](uint32_t c) { return ChannelSum(c) > 3 * 0xB0; }) > 20;
      },
      seconds(60)));
  ASSERT_NO_FATAL_FAILURE(DragKnob(kPageLeft + 292, kPageTop + 92, up, down));
  EXPECT_GT(up, 600);
  EXPECT_LT(down, 100);
  const uint32_t belowList = Pixel(kPageLeft + 130, kPageTop + 96);
  ASSERT_TRUE(Click(kPageLeft + 276, kPageTop + 69));
  ASSERT_NO_FATAL_FAILURE(
      EscapeCloses([&] { return Pixel(kPageLeft + 130, kPageTop + 96) != belowList; },
                   [&] { return Pixel(kPageLeft + 130, kPageTop + 96) == belowList; },
                   "korvan-echo-list-open.png"));

  EXPECT_EQ(Questions(), 0u) << program.ProtocolTail();
  ASSERT_TRUE(XInput("mousemove 300 " + std::to_string(top + 28) + " sleep 0.3 key Escape"));
  EXPECT_TRUE(WaitUntil([&] { return Questions() == 1; }, seconds(30)));
  EXPECT_EQ(Questions(), 1u) << program.ProtocolTail();
}

}  // namespace
}  // namespace korvan::test
