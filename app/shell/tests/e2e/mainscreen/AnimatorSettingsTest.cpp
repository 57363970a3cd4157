// The 3D screen's settings on the installed program: its brightness slider
// darkens and lights the picture its preview draws, and a saved mix brings
// the setting back when it is opened.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "MainScreenSupport.h"
#include "gfx/Canvas.h"
#include "media/mix/MixContainer.h"
#include "testsupport/Files.h"
#include "testsupport/Screen.h"

namespace mainscreen::test {
namespace {

using platform::gfx::Canvas;
using std::chrono::seconds;

// The preview (384 by 272 at 40, 208 of the main scene), every fourth pixel
// of every fourth row: its mean luminance and how many pixels differ from
// its first one (0 while nothing is drawn).
struct PreviewLook {
  double luminance = 0;
  size_t unlike = 0;
  size_t pixels = 0;
};

// The brightness slider's head (0 to 200 over 296 pixels of its track at
// 360, 600 of the main scene, the head 24 wide): its middle for a value.
int BrightnessHeadX(int value) { return 360 + value * 296 / 200 + 12; }
constexpr int kBrightnessY = 612;

class AnimatorSettings : public StartedProgram {
 protected:
  // A screen through its scene button: the 3D screen's at 398, 166, the
  // arranger's at 464, 92 (the mix's keys work there).
  void Show(int x, int y) {
    const auto switches = [&] { return program.CountInProtocol("SzenenUmschalten: FERTIG"); };
    const size_t before = switches();
    ASSERT_TRUE(Click(x, y));
    ASSERT_TRUE(WaitUntil([&] { return switches() > before; }, seconds(30)))
        << program.ProtocolTail();
  }
  void ShowAnimator() { Show(398, 166); }
  void ShowArranger() { Show(464, 92); }
  PreviewLook Look() const {
    PreviewLook look;
    std::unique_ptr<Canvas> shot = platform::win::grabScreen();
    if (!shot) return look;
    const platform::gfx::Colour first = shot->pixel(42, top + 210);
    double sum = 0;
    for (int y = top + 208 + 2; y < top + 208 + 272; y += 4)
      for (int x = 40 + 2; x < 40 + 384; x += 4) {
        const platform::gfx::Colour c = shot->pixel(x, y);
        sum += 0.299 * platform::gfx::redOf(c) + 0.587 * platform::gfx::greenOf(c) +
               0.114 * platform::gfx::blueOf(c);
        look.unlike += korvan::test::ColourNear(c, first, 24) ? 0 : 1;
        ++look.pixels;
      }
    look.luminance = look.pixels > 0 ? sum / double(look.pixels) : 0;
    return look;
  }
  void Shot(const std::string& name) const {
    if (std::unique_ptr<Canvas> shot = platform::win::grabScreen())
      shot->savePng(testsupport::ScreenshotPath(name));
  }
  // The song played from its start (stop, the start button, play): the
  // mean of the first three pictures that show the scene, drawn while its
  // 3D clips run (its first eight bars); then stopped again, the preview
  // one colour once more.
  PreviewLook Played(const std::string& shot) {
    PreviewLook mean;
    EXPECT_TRUE(Click(192, 904));
    EXPECT_TRUE(WaitUntil([&] { return Look().unlike == 0; }, seconds(60)));
    EXPECT_TRUE(Click(296, 904));
    EXPECT_TRUE(Click(88, 904));
    int drawn = 0;
    WaitUntil(
        [&] {
          const PreviewLook now = Look();
          if (now.unlike == 0) return false;
          mean.luminance += now.luminance / 3;
          mean.unlike += now.unlike / 3;
          return ++drawn == 3;
        },
        seconds(90));
    EXPECT_EQ(drawn, 3) << program.ProtocolTail();
    Shot(shot);
    EXPECT_TRUE(Click(192, 904));
    EXPECT_TRUE(WaitUntil([&] { return Look().unlike == 0; }, seconds(60)));
    return mean;
  }
  // The brightness slider's head dragged from one value's place past the
  // other end of the track.
  bool DragBrightness(int from, int past) {
    return Drag(BrightnessHeadX(from), kBrightnessY, BrightnessHeadX(past) - BrightnessHeadX(from),
                0);
  }
  // The brightness a saved mix holds in its settings.
  std::string SavedBrightness(const std::string& mix) const {
    const std::optional<korvan::MixContents> contents =
        korvan::ParseMixContainer(testsupport::ReadFile(mix));
    if (!contents) return "(no mix)";
    const std::string key = "anAmbBright#\xC2\xB0_#";
    const std::string& scope = contents->scopes[0];
    const size_t at = scope.find(key);
    if (at == std::string::npos) return "(none)";
    const size_t from = at + key.size();
    return scope.substr(from, scope.find("%\xC2\xB0_%", from) - from);
  }
};

// The demo's ambient light is the palette's grey at brightness 100: the
// scene shows. Brightness 0 makes the light black, and the scene (its
// nebula lit by the ambient light alone) nearly black; dragged to 200 it
// shows again. A mix saved at 0 holds it and, opened, darkens the scene
// again.
TEST_F(AnimatorSettings, BrightnessDarkensAndLightsTheSceneAndTravelsWithTheMix) {
  ASSERT_NO_FATAL_FAILURE(ShowAnimator());

  const PreviewLook lit = Played("korvan-animator-brightness-100.png");
  ASSERT_GT(lit.unlike, lit.pixels / 10);
  ASSERT_GT(lit.luminance, 16.0);

  ASSERT_TRUE(DragBrightness(100, -40));
  const PreviewLook dark = Played("korvan-animator-brightness-0.png");
  EXPECT_LT(dark.luminance, lit.luminance / 4) << "lit " << lit.luminance;

  // Saved at 0 from the arranger: the mix holds it.
  ASSERT_NO_FATAL_FAILURE(ShowArranger());
  const std::string mix = program.Folder() + "Mix/dark.mix";
  Name("ctrl+s", "dark");
  ASSERT_TRUE(
      WaitUntil([&] { return fs::exists(mix) && SavedBrightness(mix) == "0"; }, seconds(60)))
      << SavedBrightness(mix) << "\n"
      << program.ProtocolTail();
  ASSERT_TRUE(WaitUntil([] { return !FileDialogShown(); }, seconds(30)));

  ASSERT_NO_FATAL_FAILURE(ShowAnimator());
  ASSERT_TRUE(DragBrightness(0, 240));
  const PreviewLook white = Played("korvan-animator-brightness-200.png");
  EXPECT_GT(white.luminance, lit.luminance / 2) << "lit " << lit.luminance;
  EXPECT_GT(white.unlike, white.pixels / 10);

  // The saved mix opened: its brightness, 0, darkens the scene again.
  const std::string applied =
      "MixPersistenzen\xDC"
      "bernehmen: End";
  ASSERT_NO_FATAL_FAILURE(ShowArranger());
  const size_t loads = program.CountInProtocol(applied);
  Name("ctrl+o", "dark.mix");
  ASSERT_TRUE(WaitUntil([&] { return program.CountInProtocol(applied) > loads; }, seconds(120)))
      << program.ProtocolTail();
  ASSERT_TRUE(WaitUntil([] { return !FileDialogShown(); }, seconds(30)));
  ASSERT_NO_FATAL_FAILURE(ShowAnimator());
  const PreviewLook reopened = Played("korvan-animator-brightness-reopened.png");
  EXPECT_LT(reopened.luminance, lit.luminance / 4) << "lit " << lit.luminance;
  EXPECT_TRUE(program.Terminate());
}

}  // namespace
}  // namespace mainscreen::test
