// The effects studio's reference tone on the installed program: a second of
// silence plays in a loop and the studio's level meter stays dark; the tone
// A switched on lights it, switched off it goes dark again.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "E2eSupport.h"
#include "StudioSupport.h"
#include "gfx/Canvas.h"
#include "window/Screen.h"

namespace korvan::test {
namespace {

using std::chrono::seconds;
using studio::kStudioLeft;
using studio::kStudioTop;
using studio::Studio;
using studio::ToneWave;

class ReferenceTone : public Studio {
 protected:
  // The bottom cell of the level meter right of the editor (1224, 40,
  // 12 x 220 of the studio) lights while something sounds.
  bool MeterLit() {
    const uint32_t c = Pixel(kStudioLeft + 1224 + 6, top + kStudioTop + 40 + 214);
    return ((c >> 8) & 0xFF) > 0x80;
  }
  // The pixels of the time page where its tone-A switch lies (124, 164 of
  // the page, 68 x 26).
  std::vector<uint32_t> ToneSwitch() {
    std::vector<uint32_t> pixels;
    std::unique_ptr<platform::gfx::Canvas> s = platform::win::grabScreen();
    for (int y = 164; s && y < 190; y += 2)
      for (int x = 124; x < 192; x += 2)
        pixels.push_back(s->pixel(studio::kPageLeft + x, top + studio::kPageTop + y));
    return pixels;
  }
};

TEST_F(ReferenceTone, ToneASoundsInTheStudiosOutputWhileItIsOn) {
  OpenStudio();
  // A second of silence in the editor.
  ASSERT_NO_FATAL_FAILURE(Import("tones/silence.wav", ToneWave(0.0)));

  // Loop on, play: the silence goes to the engine and keeps playing; the
  // meter stays dark.
  ASSERT_TRUE(ClickStudio(320 + 2 * 64 + 30, 276 + 11));
  const size_t handed = Count("GetSelectionStart:");
  ASSERT_TRUE(ClickStudio(320 + 30, 276 + 11));
  ASSERT_TRUE(WaitUntil([&] { return Count("GetSelectionStart:") > handed; }, seconds(60)))
      << Tail();
  EXPECT_FALSE(WaitUntil([&] { return MeterLit(); }, seconds(3)));

  // The time page, its tone-A switch on: the tone lights the meter.
  const std::vector<uint32_t> other = ToneSwitch();
  ASSERT_TRUE(ShowPage(3, [&] { return ToneSwitch() != other; })) << Tail();
  const std::vector<uint32_t> off = ToneSwitch();
  ASSERT_TRUE(ClickPage(124 + 34, 164 + 13));
  ASSERT_TRUE(WaitUntil([&] { return ToneSwitch() != off; }, seconds(30)));
  const bool sounding = WaitUntil([&] { return MeterLit(); }, seconds(30));
  Shot("korvan-fx-tone-a.png");
  EXPECT_TRUE(sounding) << Tail();

  // Off again: silence.
  ASSERT_TRUE(ClickPage(124 + 34, 164 + 13));
  EXPECT_TRUE(WaitUntil([&] { return !MeterLit(); }, seconds(30)));

  ASSERT_TRUE(ClickStudio(320 + 64 + 30, 276 + 11));
  EXPECT_TRUE(program.Running());
  EXPECT_TRUE(program.Terminate());
}

}  // namespace
}  // namespace korvan::test
