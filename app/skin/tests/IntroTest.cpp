// The intro picture: switched off, cut short by a key, missing a picture, and
// shown with its sound.
#include <gtest/gtest.h>

#include "SkinEngineSupport.h"
#include "audio/SoundOutput.h"
#include "gfx/Canvas.h"
#include "skin/Introform.h"
#include "window/events/Input.h"
#include "window/events/Keys.h"

namespace korvan::test {
namespace {

namespace gfx = platform::gfx;
namespace win = platform::win;

// Sound goes to a null device that pulls only when the test says so.
class ManualSound {
 public:
  // The constructor swaps in an opener that opens a null output on a manual clock, keeps the last
  // stream it returned and counts the opens. The opener it replaces is saved so that the
  // destructor can put it back.
  ManualSound() {
    // The lambda captures this, so the opener must not be called after this object is gone. The
    // destructor removes it for that reason.
    previous_ = platform::SetSoundOutputOpener([this](const platform::SoundOutputFormat& format,
                                                      platform::SoundPullCallback& producer) {
      auto stream = platform::OpenNullSoundOutput(format, producer, platform::NullClock::Manual);
      // Only a raw pointer is kept; the returned unique stream goes to the caller, and this
      // pointer stays valid only while the caller holds that stream.
      opened = stream.get();
      ++opens;
      return stream;
    });
  }
  // Each test declares this object before its TestEngine. Locals are destroyed in reverse order,
  // so the engine is gone before the previous opener is restored.
  ~ManualSound() { platform::SetSoundOutputOpener(previous_); }
  platform::SoundOutputStream* opened = nullptr;
  int32_t opens = 0;

 private:
  platform::SoundOutputOpener previous_;
};

// With the Nointro flag, Start makes no intro form, grabs no screen and opens no sound. The
// pointer set beforehand is still there after BeendeIntro returns 0.
TEST(Intro, SwitchedOffShowsNothingAndLeavesThePointer) {
  AppCopy app;
  ManualSound sound;
  TestEngine engine;
  engine.SetFlags("Nointro");
  win::setAppPointer(win::Pointer::Arrow);
  ASSERT_EQ(engine.Start(app.Path()), 0);
  EXPECT_EQ(engine.m_introform, nullptr);
  EXPECT_EQ(engine.seam.screenGrabs, 0);
  EXPECT_EQ(sound.opens, 0);
  EXPECT_EQ(engine.BeendeIntro(), 0);
  EXPECT_EQ(win::appPointer(), win::Pointer::Arrow);
}

// The seam reports Shift as down, so the intro aborts before any screen grab and its form stays
// hidden. The pointer stays Wait until BeendeIntro frees the form and sets it back to Default.
TEST(Intro, ShiftHeldAbortsAtTheFirstCheckAndTheHourglassStaysUntilTheEnd) {
  AppCopy app;
  ManualSound sound;
  TestEngine engine;
  engine.seam.keysDown = {win::vk::Shift};
  ASSERT_EQ(engine.Start(app.Path()), 0);
  EXPECT_TRUE(engine.m_introAborted);
  EXPECT_EQ(engine.seam.screenGrabs, 0);  // no pattern
  ASSERT_NE(engine.m_introform, nullptr);
  EXPECT_FALSE(engine.m_introform->Window().isVisible());
  EXPECT_EQ(sound.opens, 0);
  EXPECT_EQ(win::appPointer(), win::Pointer::Wait);
  EXPECT_EQ(engine.BeendeIntro(), 0);
  EXPECT_EQ(engine.m_introform, nullptr);
  EXPECT_EQ(win::appPointer(), win::Pointer::Default);
}

// With this picture removed, the screen is still grabbed once and patterned. The run then aborts
// without showing the form or opening sound.
TEST(Intro, AMissingMaskLeavesThePatternAndNothingElse) {
  AppCopy app;
  std::filesystem::remove(app.TierFolder() + "zorvo35.bmp");
  ManualSound sound;
  TestEngine engine;
  ASSERT_EQ(engine.Start(app.Path()), 0);
  EXPECT_TRUE(engine.m_introAborted);
  EXPECT_EQ(engine.seam.screenGrabs, 1);
  const gfx::Canvas* screen = gfx::memoryCanvas(engine.m_introScreenDC);
  ASSERT_NE(screen, nullptr);
  // The pattern alternates by the parity of x + y: (0, 0) has an even sum and is black, (1, 0) has
  // an odd sum and is grey.
  EXPECT_EQ(screen->pixel(0, 0), 0u);
  EXPECT_EQ(screen->pixel(1, 0), ScriptedSeam::kScreenGrey);
  // 640 + 513 = 1153 is odd, so grey is the pattern's own value at this point, and no logo was
  // drawn over it.
  EXPECT_EQ(screen->pixel(640, 513), ScriptedSeam::kScreenGrey);  // no logo in the centre
  EXPECT_FALSE(engine.m_introform->Window().isVisible());
  EXPECT_EQ(sound.opens, 0);
  engine.BeendeIntro();
  // BeendeIntro releases the memory canvas behind the intro's screen DC.
  EXPECT_EQ(gfx::memoryCanvas(engine.m_introScreenDC), nullptr);
}

TEST(Intro, ShowsPatternAndCentredLogoAndPlaysTheSound) {
  AppCopy app;
  ManualSound sound;
  TestEngine engine;
  ASSERT_EQ(engine.Start(app.Path()), 0);
  EXPECT_FALSE(engine.m_introAborted);
  ASSERT_NE(engine.m_introform, nullptr);
  EXPECT_TRUE(engine.m_introform->Window().isVisible());
  EXPECT_EQ(engine.m_introform->Window().geometry(), gfx::Rect::sized(0, 0, 1280, 1024));
  const gfx::Canvas& shown = engine.m_introform->Surface().canvas();
  // The pattern away from the logo, the logo's plate in the centre.
  EXPECT_EQ(shown.pixel(10, 10), 0u);
  EXPECT_EQ(shown.pixel(11, 10), ScriptedSeam::kScreenGrey);
  // 640 + 512 is even, so the pattern would be black here. Seeing neither black nor grey shows
  // that the logo covers the centre.
  EXPECT_NE(shown.pixel(640, 512), 0u);
  EXPECT_NE(shown.pixel(640, 512), ScriptedSeam::kScreenGrey);
  shown.savePng(ScreenshotPath("skin-intro-canvas.png"));

  ASSERT_NE(sound.opened, nullptr);
  EXPECT_TRUE(engine.m_sound.OnNullDevice());
  // On the manual clock nothing is pulled until this call. A nonzero frame count after it proves
  // that the engine's sound producer is attached to the opened stream.
  sound.opened->PullNow(4);
  EXPECT_GT(engine.m_sound.FramesPlayed(), 0u);

  EXPECT_EQ(engine.BeendeIntro(), 0);
  EXPECT_EQ(engine.m_introform, nullptr);
  EXPECT_EQ(win::appPointer(), win::Pointer::Default);
}

}  // namespace
}  // namespace korvan::test
