// The installed program's effects studio, its displays: the vocoder page
// shows the skin's pictures behind its empty wave, and the time-and-tune pad,
// moved by typed tempos and transpositions, keeps its whole slider on the pad
// at the ends of both axes.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "E2eSupport.h"
#include "MainScreenSupport.h"
#include "StudioSupport.h"
#include "gfx/Canvas.h"
#include "window/Screen.h"

namespace korvan::test {
namespace {

using std::chrono::seconds;
using studio::kStudioLeft;
using studio::kStudioTop;

// A screen pixel's channels: red in the lowest byte, then green and blue.
int Red(uint32_t c) { return int(c & 0xFF); }
int Green(uint32_t c) { return int((c >> 8) & 0xFF); }
int Blue(uint32_t c) { return int((c >> 16) & 0xFF); }

// The time page's fields (398, 12 / 48 / 84 of the page, 72 x 26): the
// sample's tempo, the target tempo and the transposition.
constexpr int kFieldLeft = 398, kTargetTempoTop = 48, kTuneTop = 84;

class StudioDisplays : public studio::Studio {
 protected:
  // The time page, its target tempo field showing the sample's tempo.
  void ShowTimePage() {
    ASSERT_TRUE(ShowPage(3, [&] { return LightPagePixels(402, 52, 64, 18) > 10; })) << Tail();
  }
  // Clicks a field of the time page, types `text` over what it shows and
  // takes it with Enter.
  void Type(int fieldTop, const std::string& text) {
    ASSERT_TRUE(ClickPage(kFieldLeft + 36, fieldTop + 13));
    ASSERT_TRUE(XInput("key End BackSpace BackSpace BackSpace BackSpace BackSpace"));
    ASSERT_TRUE(XInput("type --delay 40 -- " + text));
    ASSERT_TRUE(XInput("key Return"));
  }
};

TEST_F(StudioDisplays, TheVocoderPageShowsTheSkinsPictures) {
  OpenStudio();
  // The vocoder's display (340, 48 of the page, 880 x 260) with no wave: the
  // skin's dark blue ground from its top to its bottom.
  const auto ground = [&](int x, int y) {
    const uint32_t c = PagePixel(340 + x, 48 + y);
    return Blue(c) > Red(c) + 8 && Blue(c) < 0x80;
  };
  const auto shown = [&] {
    return ground(20, 6) && ground(440, 6) && ground(860, 6) && ground(20, 252) &&
           ground(440, 252) && ground(860, 252);
  };
  // The vocoder page: its harmonizer's five interval buttons (16, 148 of the
  // page) and the display's ground.
  const bool pictures =
      ShowPage(2, [&] { return LightPagePixels(16, 148, 300, 26) > 20 && shown(); });
  Shot("korvan-fx-vocoder-display.png");
  EXPECT_TRUE(pictures) << std::hex << PagePixel(340 + 440, 48 + 6) << " "
                        << PagePixel(340 + 440, 48 + 252) << "\n"
                        << Tail();
}

TEST_F(StudioDisplays, ThePadKeepsItsWholeSliderOnThePadAtEachLimit) {
  OpenStudio();
  ShowTimePage();
  // The pad (40, 40 of the studio, 240 square) and its slider, an orange
  // disc 24 across.
  const int left = kStudioLeft + 40, right = left + 240;
  const int padTop = top + kStudioTop + 40, bottom = padTop + 240;
  const auto disc = [&](int x, int y) {
    const uint32_t c = Pixel(x, y);
    return Red(c) > 0xC0 && Blue(c) < 0x80 && Green(c) > 0x40 && Green(c) < 0xD0;
  };
  // Twice the sample's tempo and 12 semitones up: the top right corner, the
  // disc wholly inside it (8 pixels on from its centre on either axis).
  Type(kTargetTempoTop, "9999");
  Type(kTuneTop, "15");
  const bool topRight = WaitUntil(
      [&] { return disc(right - 20, padTop + 12) && disc(right - 12, padTop + 20); }, seconds(30));
  Shot("korvan-fx-pad-top-right.png");
  EXPECT_TRUE(topRight) << std::hex << Pixel(right - 20, padTop + 12);
  // Half the tempo and 12 down: the bottom left corner.
  Type(kTargetTempoTop, "50");
  Type(kTuneTop, "-20");
  const bool bottomLeft = WaitUntil(
      [&] { return disc(left + 20, bottom - 12) && disc(left + 12, bottom - 20); }, seconds(30));
  Shot("korvan-fx-pad-bottom-left.png");
  EXPECT_TRUE(bottomLeft) << std::hex << Pixel(left + 20, bottom - 12);
}

}  // namespace
}  // namespace korvan::test
