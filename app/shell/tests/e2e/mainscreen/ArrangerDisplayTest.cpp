// The arranger display on the installed program as the user changes screens:
// a screen without an arranger view shows its own scene with no display over
// it, and a screen with a layout shows the display at that layout again. The
// clips' names show their letters as the installed clip font holds them. The
// animated background behind the start song's empty tracks moves but stays
// close to the tracks' colour, while the clips stand out.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "MainScreenSupport.h"
#include "gfx/Canvas.h"
#include "gfx/GuiApp.h"
#include "testsupport/Files.h"
#include "testsupport/Screen.h"

namespace {

using namespace mainscreen;
using std::chrono::seconds;

// How many rows and columns of a letter hold ink of at least 0.3.
struct InkSpan {
  int rows = 0, columns = 0;
};

// The "o" of the clip font the program draws at 1280 x 1024 (bytes: the
// glyph height, then per glyph from "!" its width and rows of coverage).
InkSpan StoredO(const std::string& file) {
  const std::string bytes = testsupport::ReadFile(file);
  const auto at = [&](size_t i) { return i < bytes.size() ? uint8_t(bytes[i]) : 0; };
  const int height = at(0) | at(1) << 8;
  size_t p = 2;
  for (int code = '!'; p + 2 <= bytes.size(); ++code) {
    const int width = at(p) | at(p + 1) << 8;
    if (code == 'o') {
      InkSpan span;
      for (int y = 0; y < height; ++y) {
        bool ink = false;
        for (int x = 0; x < width; ++x) ink = ink || at(p + 2 + size_t(y * width + x)) >= 77;
        span.rows += ink;
      }
      for (int x = 0; x < width; ++x) {
        bool ink = false;
        for (int y = 0; y < height; ++y) ink = ink || at(p + 2 + size_t(y * width + x)) >= 77;
        span.columns += ink;
      }
      return span;
    }
    p += 2 + size_t(width) * size_t(height);
  }
  return {};
}

// The second letter of the first clip's name ("holow 01", on the first track
// from the first bar) as the screen shows it: white at 0.85 over the clip's
// blue, ink where the red rises 0.3 of that above the clip's. Letters are the
// runs of columns with ink.
InkSpan DrawnO(const platform::gfx::Canvas& shot, int top, std::string* picture) {
  const int x0 = 120, x1 = 240, y0 = top + 228, y1 = top + 254;
  std::vector<int> reds;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) reds.push_back(platform::gfx::redOf(shot.pixel(x, y)));
  std::nth_element(reds.begin(), reds.begin() + reds.size() / 2, reds.end());
  const int body = reds[reds.size() / 2];
  const int threshold = body + (255 - body) * 85 * 3 / 1000;
  const auto ink = [&](int x, int y) { return platform::gfx::redOf(shot.pixel(x, y)) > threshold; };
  const auto column = [&](int x) {
    for (int y = y0; y < y1; ++y)
      if (ink(x, y)) return true;
    return false;
  };
  int x = x0, from = -1, to = -1;
  for (int run = 0; run < 2 && x < x1; ++run) {
    while (x < x1 && !column(x)) ++x;
    from = x;
    while (x < x1 && column(x)) ++x;
    to = x;
  }
  InkSpan span{0, to - from};
  for (int y = y0; y < y1; ++y) {
    bool any = false;
    for (int c = from; c < to; ++c) {
      *picture += ink(c, y) ? '#' : '.';
      any = any || ink(c, y);
    }
    *picture += '\n';
    span.rows += any;
  }
  return span;
}

class ArrangerDisplay : public StartedProgram {
 protected:
  // A scene button of the row above the arranger (column 0 the mixer).
  bool SceneButton(int column) { return Click(24 + 108 * column + 50, 166); }
  platform::gfx::Colour PixelAt(int x, int y) {
    std::unique_ptr<platform::gfx::Canvas> now = platform::win::grabScreen();
    return now ? now->pixel(x, top + y) : 0u;
  }
  // The arranger's first track label (84 pixels right of the display's left
  // edge, 48 below its top) in its blue.
  bool LabelBlue(int x, int y) {
    const platform::gfx::Colour c = PixelAt(x, y);
    return platform::gfx::blueOf(c) > platform::gfx::redOf(c) + 80 &&
           platform::gfx::blueOf(c) > 150;
  }
  bool DisplayAt(int left) {
    return WaitUntil([&] { return LabelBlue(left + 84, 240); }, seconds(60));
  }
  bool DisplayGoneFrom(int left) {
    return WaitUntil([&] { return !LabelBlue(left + 84, 240); }, seconds(60));
  }
  void Shot(const std::string& name) {
    if (std::unique_ptr<platform::gfx::Canvas> shot = platform::win::grabScreen())
      shot->savePng(testsupport::ScreenshotPath(name));
  }
};

// The sum of the channel differences of two colours.
int ChannelDistance(platform::gfx::Colour a, platform::gfx::Colour b) {
  return std::abs(platform::gfx::redOf(a) - platform::gfx::redOf(b)) +
         std::abs(platform::gfx::greenOf(a) - platform::gfx::greenOf(b)) +
         std::abs(platform::gfx::blueOf(a) - platform::gfx::blueOf(b));
}

// A line of the screen from x0 to x1 (exclusive).
std::vector<platform::gfx::Colour> LineOfScreen(const platform::gfx::Canvas& shot, int x0, int x1,
                                                int y) {
  std::vector<platform::gfx::Colour> line;
  for (int x = x0; x < x1; ++x) line.push_back(shot.pixel(x, y));
  return line;
}

// The colour most of a line has: per channel, the median.
platform::gfx::Colour CommonColour(std::vector<platform::gfx::Colour> line) {
  const auto nth = [&](auto channel) {
    std::vector<int> values;
    for (platform::gfx::Colour c : line) values.push_back(channel(c));
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
  };
  return platform::gfx::rgb(
      uint8_t(nth([](platform::gfx::Colour c) { return int(platform::gfx::redOf(c)); })),
      uint8_t(nth([](platform::gfx::Colour c) { return int(platform::gfx::greenOf(c)); })),
      uint8_t(nth([](platform::gfx::Colour c) { return int(platform::gfx::blueOf(c)); })));
}

// The longest run of pixels of a line that lie further than `contrast` from
// the colour `ground`.
int LongestLoudRun(const std::vector<platform::gfx::Colour>& line, platform::gfx::Colour ground,
                   int contrast) {
  int longest = 0, run = 0;
  for (platform::gfx::Colour c : line) {
    run = ChannelDistance(c, ground) > contrast ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

// The start song's first four audio tracks hold clips, the rest are empty.
// The rows of the main scene's display: track k (from 1) at 220 + 40 (k - 1)
// of the scene, 40 high; bar 1 starts at x 120, 64 pixels a bar.
constexpr int kRowsLeft = 124, kRowsRight = 1200, kBar = 64, kContrast = 60;

// The empty tracks 5 to 14 of a grab, the gaps between their rows (where the
// background shows) too, and the longest stretch of one of their lines that
// lies far from the line's own colour, as a clip there would.
struct EmptyTracks {
  std::vector<platform::gfx::Colour> pixels;
  int loudest = 0;
};

class ArrangerBackground : public StartedProgram {
 protected:
  int TrackTop(int k) const { return top + 220 + 40 * (k - 1); }
  EmptyTracks Read() {
    EmptyTracks read;
    m_shot = platform::win::grabScreen();
    if (!m_shot) return read;
    for (int y = TrackTop(5); y < TrackTop(15); ++y) {
      const std::vector<platform::gfx::Colour> line =
          LineOfScreen(*m_shot, kRowsLeft, kRowsRight, y);
      read.loudest = std::max(read.loudest, LongestLoudRun(line, CommonColour(line), kContrast));
      read.pixels.insert(read.pixels.end(), line.begin(), line.end());
    }
    return read;
  }
  // Read until two reads in a row are alike: the display draws no more.
  EmptyTracks Settled() {
    EmptyTracks last = Read(), now;
    const bool settled = WaitUntil(
        [&] {
          now = Read();
          const bool same = now.pixels == last.pixels;
          last = now;
          return same;
        },
        seconds(60));
    EXPECT_TRUE(settled) << "the display kept drawing";
    return now;
  }
  std::unique_ptr<platform::gfx::Canvas> m_shot;
};

// The background flies on while the song plays and rests when it stops; at
// rest before and after, no stretch of a line over the empty tracks as long
// as a quarter bar stands out of the line, while the clips on track 1
// ("holow 01", bars 1 to 5) stand out of an empty track's colour on the
// same line over nearly their whole length.
TEST_F(ArrangerBackground, MovesBehindEmptyTracksWithoutLookingLikeClips) {
  // The pointer rests on the title strip, where no quick tip shows over the
  // display.
  ASSERT_TRUE(Rest());
  ASSERT_TRUE(WaitUntil([&] { return !Read().pixels.empty(); }, seconds(60)));
  const EmptyTracks before = Settled();
  if (m_shot) m_shot->savePng(testsupport::ScreenshotPath("korvan-arranger-background.png"));
  EXPECT_LT(before.loudest, kBar / 4);

  // Play (96 by 48 at 40, 880 of the scene), then Stop (at 144, 880).
  ASSERT_TRUE(Click(88, 904));
  EXPECT_TRUE(WaitUntil([&] { return Read().pixels != before.pixels; }, seconds(60)));
  ASSERT_TRUE(Click(192, 904));
  const EmptyTracks after = Settled();
  if (m_shot) m_shot->savePng(testsupport::ScreenshotPath("korvan-arranger-background-moved.png"));
  EXPECT_NE(after.pixels, before.pixels);
  EXPECT_LT(after.loudest, kBar / 4);

  ASSERT_TRUE(m_shot);
  const platform::gfx::Colour empty =
      CommonColour(LineOfScreen(*m_shot, kRowsLeft, kRowsRight, TrackTop(10) + 20));
  const std::vector<platform::gfx::Colour> clip =
      LineOfScreen(*m_shot, kRowsLeft, 120 + 4 * kBar - 4, TrackTop(1) + 20);
  EXPECT_GT(LongestLoudRun(clip, empty, 3 * kContrast), 3 * kBar);
}

TEST_F(ArrangerDisplay, LeavesTheScreensWithoutArrangerViewAndComesBackWithALayout) {
  // On the mixer screen the display starts at 416 with its own strips, 240
  // pixels wide, before the track labels.
  constexpr int kMainLeft = 16, kMixerLeft = 416 + 240;
  ASSERT_TRUE(DisplayAt(kMainLeft)) << program.Protocol();

  // The first clip's "o" spans the rows of the font's "o", neither cut nor
  // smeared into the next row, and its columns (one more where the glyph is
  // stretched to its quad), once the clips rest in their places.
  const InkSpan stored = StoredO(program.ProgramFolder() +
                                 "Modules/ArrangerConstants/ArrangerRessources_i/font_14.fnt");
  ASSERT_GT(stored.rows, 0);
  std::string picture;
  const bool letterShown = WaitUntil(
      [&] {
        std::unique_ptr<platform::gfx::Canvas> shot = platform::win::grabScreen();
        if (!shot) return false;
        picture.clear();
        const InkSpan drawn = DrawnO(*shot, top, &picture);
        return drawn.rows == stored.rows && drawn.columns >= stored.columns &&
               drawn.columns <= stored.columns + 1;
      },
      seconds(60));
  Shot("korvan-clip-names.png");
  EXPECT_TRUE(letterShown) << stored.rows << " rows, " << stored.columns << " columns in the font; "
                           << "drawn:\n"
                           << picture;

  // The effects studio: its pad's orange slider in the middle of the pad is
  // seen where the display was.
  ASSERT_TRUE(SceneButton(1));
  const bool padSeen = WaitUntil(
      [&] {
        return korvan::test::ColourNear(PixelAt(16 + 40 + 120, 192 + 40 + 120),
                                        platform::gfx::rgb(0xF0, 0x8A, 0x24), 40);
      },
      seconds(60));
  Shot("korvan-arranger-away-fxbox.png");
  EXPECT_TRUE(padSeen) << program.Protocol();
  EXPECT_TRUE(DisplayGoneFrom(kMainLeft));
  // Below the studio's scene lies the main scene's own background: nothing
  // of the display is left there.
  const platform::gfx::Colour below = PixelAt(kMainLeft + 84, 700);

  // A screen whose skin has no scene of its own (the voice generator) shows
  // the main scene alone, without the display.
  ASSERT_TRUE(SceneButton(4));
  EXPECT_TRUE(DisplayGoneFrom(kMainLeft));
  EXPECT_TRUE(korvan::test::ColourNear(PixelAt(kMainLeft + 84, 700), below, 8));
  Shot("korvan-arranger-away-voice.png");

  // Back on the arranger screen, and on to the mixer's layout.
  ASSERT_TRUE(Click(464, 92));
  EXPECT_TRUE(DisplayAt(kMainLeft)) << program.Protocol();
  Shot("korvan-arranger-back-main.png");
  ASSERT_TRUE(SceneButton(1));
  ASSERT_TRUE(DisplayGoneFrom(kMainLeft));
  ASSERT_TRUE(SceneButton(0));
  EXPECT_TRUE(DisplayAt(kMixerLeft)) << program.Protocol();
  Shot("korvan-arranger-back-mixer.png");
}

}  // namespace
