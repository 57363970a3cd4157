// The main screen's transport on the installed program: a push button lights
// while pressed and springs back once released, Play stays lit while the
// song plays, and Stop takes Play's light away.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "MainScreenSupport.h"
#include "gfx/Canvas.h"
#include "gfx/GuiApp.h"
#include "testsupport/Screen.h"

namespace mainscreen::test {
namespace {

using platform::gfx::Canvas;

// A button's face (96 by 48 at its place, a 12-pixel border left out), as
// pixels to compare.
struct Face {
  std::string pixels;
  bool operator==(const Face&) const = default;
  // Pixels whose colour differs from the other face's by more than a fade's
  // last step.
  int DiffersFrom(const Face& other) const {
    int n = 0;
    for (size_t i = 0; i + 2 < pixels.size() && i + 2 < other.pixels.size(); i += 3) {
      for (size_t c = 0; c < 3; ++c) {
        if (std::abs(int(uint8_t(pixels[i + c])) - int(uint8_t(other.pixels[i + c]))) > 8) {
          ++n;
          break;
        }
      }
    }
    return n;
  }
};

class TransportButtons : public StartedProgram {
 protected:
  Face FaceAt(int left) const {
    Face face;
    std::unique_ptr<Canvas> shot = platform::win::grabScreen();
    if (!shot) return face;
    for (int y = top + 880 + 12; y < top + 880 + 36; ++y)
      for (int x = left + 12; x < left + 84; ++x) {
        const platform::gfx::Colour c = shot->pixel(x, y);
        face.pixels += {char(platform::gfx::redOf(c)), char(platform::gfx::greenOf(c)),
                        char(platform::gfx::blueOf(c))};
      }
    return face;
  }
  // The pointer at rest on the title strip, away from every button.
  std::string Away() const { return " mousemove 300 " + std::to_string(top + 28); }
  std::string Over(int left) const {
    return "mousemove " + std::to_string(left + 48) + " " + std::to_string(top + 904);
  }
  // Settled: the face no longer changes over half a second.
  Face Settled(int left) const {
    Face last = FaceAt(left), now;
    WaitUntil(
        [&] {
          std::this_thread::sleep_for(std::chrono::milliseconds(500));
          now = FaceAt(left);
          const bool same = now.DiffersFrom(last) == 0;
          last = now;
          return same;
        },
        std::chrono::seconds(20));
    return now;
  }
};

TEST_F(TransportButtons, PushButtonsSpringBackAndPlayStaysLitUntilStop) {
  constexpr int kPlay = 40, kStop = 144, kStart = 248, kEnd = 560;
  ASSERT_TRUE(XInput(Away().substr(1)));
  const Face playIdle = Settled(kPlay);

  struct Case {
    const char* name;
    int left;
  } cases[] = {{"Stop", kStop}, {"Start", kStart}, {"End", kEnd}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Face idle = Settled(c.left);
    // Held down it lights up.
    ASSERT_TRUE(XInput(Over(c.left) + " sleep 0.3 mousedown 1"));
    EXPECT_TRUE(WaitUntil([&] { return FaceAt(c.left).DiffersFrom(idle) > 200; },
                          std::chrono::seconds(20)));
    // Released and left, it is as it was.
    ASSERT_TRUE(XInput("mouseup 1 sleep 0.2" + Away()));
    EXPECT_TRUE(
        WaitUntil([&] { return FaceAt(c.left).DiffersFrom(idle) == 0; }, std::chrono::seconds(20)))
        << FaceAt(c.left).DiffersFrom(idle) << " pixels stay lit";
  }

  // Play stays lit while the song plays; Stop puts it out.
  ASSERT_TRUE(XInput(Over(kStart) + " click 1 sleep 0.2" + Away()));
  ASSERT_TRUE(XInput(Over(kPlay) + " click 1 sleep 0.2" + Away()));
  EXPECT_GT(Settled(kPlay).DiffersFrom(playIdle), 200);
  if (std::unique_ptr<Canvas> shot = platform::win::grabScreen())
    shot->savePng(testsupport::ScreenshotPath("korvan-transport-playing.png"));
  ASSERT_TRUE(XInput(Over(kStop) + " click 1 sleep 0.2" + Away()));
  EXPECT_TRUE(WaitUntil([&] { return FaceAt(kPlay).DiffersFrom(playIdle) == 0; },
                        std::chrono::seconds(20)));
  EXPECT_TRUE(program.Terminate());
}

}  // namespace
}  // namespace mainscreen::test
