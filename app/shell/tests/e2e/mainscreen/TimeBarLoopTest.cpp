// The time bar over the main screen's tracks on the installed program: a
// drag over its bars shows the dragged range as a frame, then the numbers of
// the selected bars in the highlighted colour, and the range becomes the
// song's loop: played with Loop on, the song stays inside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MainScreenSupport.h"
#include "gfx/Canvas.h"
#include "gfx/GuiApp.h"
#include "testsupport/Screen.h"

namespace mainscreen::test {
namespace {

using platform::gfx::blueOf;
using platform::gfx::Canvas;
using platform::gfx::Colour;
using platform::gfx::greenOf;
using platform::gfx::redOf;
using std::chrono::seconds;

// The strip lies at the display's top (row 192 of the scene), 22 rows high;
// bar 1 starts at 120 and a bar is 64 pixels wide.
constexpr int kStripTop = 192, kStripRows = 22, kFirstBar = 120, kBarPixels = 64;

// The skin's label colours: highlighted white, the play position orange,
// the others blue. A glyph's pixels blend its colour with the dark strip, so
// a colour is told by its hue: white ones are light and grey, orange ones
// red over blue.
bool Highlighted(Colour c) {
  const int low = std::min({redOf(c), greenOf(c), blueOf(c)});
  const int high = std::max({redOf(c), greenOf(c), blueOf(c)});
  return low >= 120 && high - low <= 40;
}
bool PlayPosition(Colour c) {
  return redOf(c) >= 120 && redOf(c) - blueOf(c) >= 60 && greenOf(c) * 2 >= redOf(c);
}

class TimeBarLoop : public StartedProgram {
 protected:
  void SetUp() override {
    StartedProgram::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WaitUntil(MainArrangerDrawn, seconds(60)));
  }
  // The pixels of bars 1 to 12 of the strip that pass the test, bar by bar
  // (index 0 unused).
  std::vector<int> PerBar(const std::function<bool(Colour)>& test) const {
    std::vector<int> counts(13, 0);
    std::unique_ptr<Canvas> now = platform::win::grabScreen();
    if (!now) return counts;
    for (int bar = 1; bar <= 12; ++bar)
      for (int y = top + kStripTop; y < top + kStripTop + kStripRows; ++y)
        for (int x = kFirstBar + (bar - 1) * kBarPixels; x < kFirstBar + bar * kBarPixels; ++x)
          counts[size_t(bar)] += test(now->pixel(x, y));
    return counts;
  }
  // The x of a point a quarter into a bar.
  static int IntoBar(int bar) { return kFirstBar + (bar - 1) * kBarPixels + kBarPixels / 4; }
  std::string OnStrip(int x) const { return At(x, kStripTop + kStripRows / 2); }
  void Shot(const std::string& name) {
    if (std::unique_ptr<Canvas> shot = platform::win::grabScreen())
      shot->savePng(testsupport::ScreenshotPath(name));
  }
};

// Dragged from bar 2 to a quarter into bar 5, the range runs between the
// nearest bar lines: bars 2 to 4. While the button is held a frame covers
// the range; released, bar 2 (the range's first, where the song moved) shows
// in the play-position colour, bars 3 and 4 in the highlighted colour and no
// other number is highlighted. With Loop on and Play, the play position runs
// through bars 2 to 4 and comes back to bar 2, never reaching bar 5.
TEST_F(TimeBarLoop, ADragSelectsBarsThatStayHighlightedAndBecomeTheLoop) {
  const std::vector<int> before = PerBar(Highlighted);
  for (int bar = 1; bar <= 12; ++bar) EXPECT_LE(before[size_t(bar)], 1) << "bar " << bar;

  std::string moves;
  for (int i = 1; i <= 8; ++i)
    moves += " mousemove " + OnStrip(IntoBar(2) + (IntoBar(5) - IntoBar(2)) * i / 8) + " sleep 0.1";
  ASSERT_TRUE(
      XInput("mousemove " + OnStrip(IntoBar(2)) + " sleep 0.3 mousedown 1 sleep 0.3" + moves));
  // The frame: most of the strip's middle over bars 3 and 4, none of it
  // over bar 7.
  const bool framed = WaitUntil(
      [&] {
        const std::vector<int> now = PerBar(Highlighted);
        return now[3] > 300 && now[4] > 300 && now[7] < 100;
      },
      seconds(30));
  Shot("korvan-timebar-dragging.png");
  ASSERT_TRUE(XInput("sleep 0.3 mouseup 1 sleep 0.3"));
  ASSERT_TRUE(Rest());
  EXPECT_TRUE(framed);

  std::vector<int> white, orange;
  const bool highlighted = WaitUntil(
      [&] {
        white = PerBar(Highlighted);
        orange = PerBar(PlayPosition);
        for (int bar = 1; bar <= 12; ++bar) {
          const bool inRange = bar == 3 || bar == 4;
          if (inRange ? white[size_t(bar)] < 6 || white[size_t(bar)] > 200 : white[size_t(bar)] > 1)
            return false;
        }
        return orange[2] >= 6;
      },
      seconds(30));
  Shot("korvan-timebar-range.png");
  ASSERT_TRUE(highlighted) << "white pixels of bars 1-5: " << white[1] << " " << white[2] << " "
                           << white[3] << " " << white[4] << " " << white[5];

  // Loop on (its button at 664, 880 of the scene), then Play (at 40, 880).
  ASSERT_TRUE(Click(664 + 48, 904));
  ASSERT_TRUE(Click(40 + 48, 904));
  // The play position in the last bar of the range, then back in the first.
  const auto playIn = [&](int bar) {
    const std::vector<int> now = PerBar(PlayPosition);
    EXPECT_LT(now[5], 6) << "the play position left the loop";
    return now[size_t(bar)] >= 6;
  };
  EXPECT_TRUE(WaitUntil([&] { return playIn(4); }, seconds(60)));
  Shot("korvan-timebar-loop-end.png");
  EXPECT_TRUE(WaitUntil([&] { return playIn(2); }, seconds(60)));
  EXPECT_TRUE(program.Terminate());
}

// A click lands on the bar drawn under the pointer, also a few pixels inside
// a bar's drawn edges: the song moves to that bar, whose number shows in the
// play-position colour while its neighbour's does not. Resting on the strip
// lights it up and brings its quick tip (pale yellow, near the pointer);
// away from it, the strip fades back to how it was.
TEST_F(TimeBarLoop, AClickNearABarsEdgeGoesToThatBarAndTheStripLightsUpUnderThePointer) {
  struct Case {
    int x, bar, neighbour;
  };
  const Case cases[] = {
      {kFirstBar + 2 * kBarPixels + 3, 3, 2},  // 3 pixels right of bar 3's left edge
      {kFirstBar + 6 * kBarPixels - 3, 6, 7},  // 3 pixels left of bar 6's right edge
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Click(c.x, kStripTop + kStripRows / 2));
    std::vector<int> orange;
    const bool moved = WaitUntil(
        [&] {
          orange = PerBar(PlayPosition);
          return orange[size_t(c.bar)] >= 6 && orange[size_t(c.neighbour)] < 6;
        },
        seconds(30));
    EXPECT_TRUE(moved) << "x " << c.x << ": play-position pixels of bar " << c.bar << " "
                       << orange[size_t(c.bar)] << ", of bar " << c.neighbour << " "
                       << orange[size_t(c.neighbour)];
  }
  Shot("korvan-timebar-edges.png");

  // The strip's lower half over bars 8 to 12 (below the pointer, where no
  // tip lies), once it no longer changes (the clicks' light fading).
  const auto strip = [&] {
    std::vector<Colour> pixels;
    std::unique_ptr<Canvas> now = platform::win::grabScreen();
    if (!now) return pixels;
    for (int y = top + kStripTop + kStripRows / 2 + 1; y < top + kStripTop + kStripRows; ++y)
      for (int x = kFirstBar + 7 * kBarPixels; x < kFirstBar + 12 * kBarPixels; ++x)
        pixels.push_back(now->pixel(x, y));
    return pixels;
  };
  std::vector<Colour> passive;
  int same = 0;
  ASSERT_TRUE(WaitUntil(
      [&] {
        std::vector<Colour> now = strip();
        same = !now.empty() && now == passive ? same + 1 : 0;
        passive = std::move(now);
        return same >= 5;
      },
      seconds(30)));
  const int restX = kFirstBar + 9 * kBarPixels + kBarPixels / 2;
  const int restY = kStripTop + kStripRows / 2;
  ASSERT_TRUE(XInput("mousemove " + At(restX, restY)));
  EXPECT_TRUE(WaitUntil([&] { return strip() != passive; }, seconds(30))) << "no light";
  const auto tipShown = [&] {
    std::unique_ptr<Canvas> now = platform::win::grabScreen();
    if (!now) return false;
    int ground = 0;
    for (int y = std::max(0, top + restY - 60); y < top + restY + 60; ++y)
      for (int x = restX - 60; x < restX + 200; ++x)
        ground +=
            korvan::test::ColourNear(now->pixel(x, y), platform::gfx::rgb(0xFF, 0xFF, 0xE1), 8);
    return ground >= 20;
  };
  const bool tip = WaitUntil(tipShown, seconds(30));
  Shot("korvan-timebar-tip.png");
  EXPECT_TRUE(tip) << "no quick tip";
  ASSERT_TRUE(Rest());
  EXPECT_TRUE(WaitUntil([&] { return strip() == passive; }, seconds(30))) << "no fade back";
  EXPECT_TRUE(program.Terminate());
}

}  // namespace
}  // namespace mainscreen::test
