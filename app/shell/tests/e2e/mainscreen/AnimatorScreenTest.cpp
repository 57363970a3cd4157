// The 3D animator's screen on the installed program: while the demo song
// plays, its preview shows the song's 3D scene moving, and full screen shows
// it over the whole screen; a 3D object dragged from the pool onto its track
// view goes into the song, and Ctrl+Z takes it back.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "MainScreenSupport.h"
#include "PoolSupport.h"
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
  // The object lines of the song of a mix (the engine's description), each
  // up to its escaped line break.
  std::vector<std::string> ObjectLines(const std::string& mix) const {
    const std::string song = DescribeMix(mix, program.Folder());
    std::vector<std::string> lines;
    for (size_t at = song.find("3D track "); at != std::string::npos;
         at = song.find("3D track ", at + 1))
      lines.push_back(song.substr(at, song.find("\\n", at) - at));
    return lines;
  }
  // The middles of the olive lanes of the 3D object tracks in the track view
  // (its right part, behind the demo's clips), top to bottom.
  std::vector<int> ObjectLanes() const {
    std::vector<int> middles;
    std::unique_ptr<Canvas> shot = platform::win::grabScreen();
    if (!shot) return middles;
    const auto olive = [&](int x, int y) {
      const platform::gfx::Colour c = shot->pixel(x, top + y);
      const int r = platform::gfx::redOf(c), g = platform::gfx::greenOf(c),
                b = platform::gfx::blueOf(c);
      return r > 40 && g > 35 && r >= g && b * 10 < g * 6;
    };
    int run = 0;
    for (int y = 200; y <= 496; ++y) {
      const bool on = olive(1150, y) && olive(1200, y);
      if (on) ++run;
      if ((!on || y == 496) && run > 0) {
        if (run >= 20) middles.push_back(y - run / 2);
        run = 0;
      }
    }
    return middles;
  }
  // The pool's clip at `left` of its first line, pressed 12 pixels into it,
  // moved a little to start the drag, then to the point of the main scene
  // at once (a pointer that lingers at the track view's edge scrolls it),
  // and let go.
  bool DragFromPool(int left, int x, int y) {
    const int fromX = left + 12, fromY = 612;
    return XInput("mousemove " + At(fromX, fromY) + " sleep 0.3 mousedown 1 sleep 0.1 mousemove " +
                  At(fromX + 8, fromY) + " sleep 0.3 mousemove " + At(x, y) +
                  " sleep 1 mousemove " + At(x + 1, y) + " sleep 0.5 mouseup 1 sleep 0.5") &&
           Rest();
  }
  // A screen through its scene button.
  void Switch(int x, int y) {
    const auto switches = [&] { return program.CountInProtocol("SzenenUmschalten: FERTIG"); };
    const size_t before = switches();
    ASSERT_TRUE(Click(x, y));
    ASSERT_TRUE(WaitUntil([&] { return switches() > before; }, seconds(30)))
        << program.ProtocolTail();
  }
  // The 3D screen through its scene button (its middle at 398, 166).
  void ShowTheAnimator() { Switch(398, 166); }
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

  // A 3D object from the pool: stopped at the song's start, the pool
  // opened from the main screen (the buttons' middles at 464, 91 and 1046,
  // 166) stays under the 3D screen, whose track view shows the 3D tracks;
  // its objects ("Outer", the fourth category button, at 532, 526) are
  // group 28. The first object dropped on the second object track and the
  // second on the third go into the song; Ctrl+Z takes the last one back.
  ASSERT_TRUE(Click(191, 904));
  ASSERT_TRUE(WaitUntil([&] { return Preview().Unlike() == 0; }, seconds(60)));
  ASSERT_TRUE(Click(296, 904));
  const auto fills = [&] { return program.CountInProtocol("FillSampleWindow: Ende"); };
  ASSERT_NO_FATAL_FAILURE(Switch(464, 91));
  ASSERT_NO_FATAL_FAILURE(Switch(1046, 166));
  ASSERT_NO_FATAL_FAILURE(Switch(398, 166));
  const size_t filled = fills();
  ASSERT_TRUE(Click(532, 526));
  ASSERT_TRUE(WaitUntil([&] { return fills() > filled; }, seconds(60))) << program.ProtocolTail();
  // The fill's group: the last word of its line.
  const std::string tail = program.ProtocolTail();
  const size_t fill = tail.rfind("FillSampleWindow: Ende ");
  ASSERT_NE(fill, std::string::npos) << tail;
  const std::string fillLine = tail.substr(fill, tail.find("\r\n", fill) - fill);
  ASSERT_EQ(fillLine.substr(fillLine.rfind(' ') + 1), "28") << fillLine;
  const std::vector<int> objects = korvan::test::pool::FirstLineClips(top);
  ASSERT_GE(objects.size(), 2u);
  std::vector<int> lanes;
  const bool laneShown = WaitUntil(
      [&] {
        lanes = ObjectLanes();
        return lanes.size() == 3;
      },
      seconds(60));
  Shot("korvan-animator-object-lanes.png");
  ASSERT_TRUE(laneShown) << lanes.size() << " object lanes";
  // The pointer a little below a lane's middle puts the clip's middle on it
  // (the image is gripped 23 pixels below its top).
  ASSERT_TRUE(DragFromPool(objects[0], 1000, lanes[1] + 8));
  ASSERT_TRUE(DragFromPool(objects[1], 1100, lanes[2] + 8));
  Shot("korvan-animator-objects-dropped.png");
  ASSERT_NO_FATAL_FAILURE(Switch(464, 91));
  ASSERT_TRUE(Rest());
  ASSERT_TRUE(XInput("key ctrl+z"));
  const std::vector<std::string> demo = ObjectLines(program.Folder() + "Mix/start.mix");
  const std::vector<std::string> song = ObjectLines(Save("object"));
  ASSERT_EQ(song.size(), demo.size() + 1) << ::testing::PrintToString(song);
  std::vector<std::string> added;
  for (const std::string& line : song)
    if (std::find(demo.begin(), demo.end(), line) == demo.end()) added.push_back(line);
  ASSERT_EQ(added.size(), 1u) << ::testing::PrintToString(song);
  EXPECT_EQ(added[0].rfind("3D track 52: object ", 0), 0u) << added[0];
  EXPECT_NE(added[0].find(" 8 \\\"SKY CUBE\\\""), std::string::npos) << added[0];
  EXPECT_TRUE(program.Running()) << program.ProtocolTail();
  EXPECT_TRUE(program.Terminate());
}

}  // namespace
}  // namespace mainscreen::test
