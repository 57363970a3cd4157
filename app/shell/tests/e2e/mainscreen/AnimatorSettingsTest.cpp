// The 3D screen's settings on the installed program: the ambient light's
// brightness, colour and intensity and the objects' scale change the picture
// its preview draws, and a saved mix brings them back when opened.
#include <gtest/gtest.h>

#include <algorithm>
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
// of every fourth row: its mean luminance, red and blue, how many pixels
// differ from its first one (0 while nothing is drawn) and how many are
// light.
struct PreviewLook {
  double luminance = 0;
  double red = 0;
  double blue = 0;
  size_t unlike = 0;
  size_t light = 0;
  size_t pixels = 0;
};

// A slider of the 3D screen: its track's left and its middle row in the
// main scene, and its largest value; the track is 320 wide, its head 24.
struct Slider {
  int left;
  int y;
  int max;
  // The middle of the head at a value.
  int HeadX(int value) const { return left + value * (320 - 24) / max + 12; }
};
constexpr Slider kColour{360, 532, 255};
constexpr Slider kIntensity{360, 572, 100};
constexpr Slider kBrightness{360, 612, 200};
constexpr Slider kScale1{888, 532, 1000};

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
    for (int y = top + 208 + 2; y < top + 208 + 272; y += 4)
      for (int x = 40 + 2; x < 40 + 384; x += 4) {
        const platform::gfx::Colour c = shot->pixel(x, y);
        const int r = platform::gfx::redOf(c), g = platform::gfx::greenOf(c),
                  b = platform::gfx::blueOf(c);
        const double luminance = 0.299 * r + 0.587 * g + 0.114 * b;
        look.luminance += luminance;
        look.red += r;
        look.blue += b;
        look.light += luminance > 60 ? 1 : 0;
        look.unlike += korvan::test::ColourNear(c, first, 24) ? 0 : 1;
        ++look.pixels;
      }
    if (look.pixels > 0) {
      look.luminance /= double(look.pixels);
      look.red /= double(look.pixels);
      look.blue /= double(look.pixels);
    }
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
          mean.red += now.red / 3;
          mean.blue += now.blue / 3;
          mean.unlike += now.unlike / 3;
          mean.light += now.light / 3;
          mean.pixels = now.pixels;
          return ++drawn == 3;
        },
        seconds(90));
    EXPECT_EQ(drawn, 3) << program.ProtocolTail();
    Shot(shot);
    EXPECT_TRUE(Click(192, 904));
    EXPECT_TRUE(WaitUntil([&] { return Look().unlike == 0; }, seconds(60)));
    return mean;
  }
  // A slider's head dragged from its place at one value to that of another
  // (past the track's end for its first or last value).
  bool Move(const Slider& slider, int from, int to) {
    return Drag(slider.HeadX(from), slider.y, slider.HeadX(to) - slider.HeadX(from), 0);
  }
  // A setting a saved mix holds, as its text.
  std::string Saved(const std::string& mix, const std::string& name) const {
    const std::optional<korvan::MixContents> contents =
        korvan::ParseMixContainer(testsupport::ReadFile(mix));
    if (!contents) return "(no mix)";
    const std::string key = name + "#\xC2\xB0_#";
    const std::string& scope = contents->scopes[0];
    const size_t at = scope.find(key);
    if (at == std::string::npos) return "(none)";
    const size_t from = at + key.size();
    return scope.substr(from, scope.find("%\xC2\xB0_%", from) - from);
  }
};

// The demo's ambient light is the palette's grey at brightness 100: the
// scene (a purple nebula lit by the ambient light alone, a lit text before
// it) shows. Brightness 0 makes the light black and the scene nearly black
// but for the text, which the first object's scale makes larger (2) and
// smaller (0.5). A mix saved at brightness 0 and scale 2 holds both and,
// opened after brightness 200 lit the scene again, brings both back. Back at
// brightness 100, intensity 100 gives the palette's own colour: the red of
// its first entry leaves the nebula red, the blue of its entry 170 blue.
// Last, the menu's clearing of the 3D tracks leaves nothing to draw.
TEST_F(AnimatorSettings, LightAndScaleChangeThePreviewAndTravelWithTheMix) {
  ASSERT_NO_FATAL_FAILURE(ShowAnimator());
  const PreviewLook lit = Played("korvan-animator-brightness-100.png");
  ASSERT_GT(lit.unlike, lit.pixels / 10);
  ASSERT_GT(lit.luminance, 16.0);

  ASSERT_TRUE(Move(kBrightness, 100, -40));
  const PreviewLook dark = Played("korvan-animator-brightness-0.png");
  EXPECT_LT(dark.luminance, lit.luminance / 4) << "lit " << lit.luminance;

  // The first object's scale from 1 to 2: its text's light pixels (about 40
  // at 1) grow.
  ASSERT_TRUE(Move(kScale1, 333, 1100));
  const PreviewLook large = Played("korvan-animator-scale-2.png");
  EXPECT_GT(large.light, 2 * dark.light) << "at 1: " << dark.light;

  // Saved from the arranger: the mix holds brightness 0 and scale 2.
  ASSERT_NO_FATAL_FAILURE(ShowArranger());
  const std::string mix = program.Folder() + "Mix/dark.mix";
  Name("ctrl+s", "dark");
  ASSERT_TRUE(
      WaitUntil([&] { return fs::exists(mix) && Saved(mix, "anAmbBright") == "0"; }, seconds(60)))
      << Saved(mix, "anAmbBright") << "\n"
      << program.ProtocolTail();
  EXPECT_EQ(Saved(mix, "scale01"), "1000");
  ASSERT_TRUE(WaitUntil([] { return !FileDialogShown(); }, seconds(30)));

  ASSERT_NO_FATAL_FAILURE(ShowAnimator());
  ASSERT_TRUE(Move(kBrightness, 0, 240));
  const PreviewLook white = Played("korvan-animator-brightness-200.png");
  EXPECT_GT(white.luminance, lit.luminance / 2) << "lit " << lit.luminance;
  EXPECT_GT(white.unlike, white.pixels / 10);

  // The saved mix opened: its brightness, 0, darkens the scene again, and
  // its text is as large as saved.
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
  EXPECT_GT(reopened.light, 2 * dark.light) << "at 1: " << dark.light;

  // Scale 0.5: the text shrinks.
  ASSERT_TRUE(Move(kScale1, 1000, -100));
  const PreviewLook small = Played("korvan-animator-scale-half.png");
  EXPECT_LT(2 * small.light, dark.light) << "at 0.5: " << small.light;

  // Brightness 100 again, intensity 100: the palette's red, then its blue.
  ASSERT_TRUE(Move(kBrightness, 0, 100));
  ASSERT_TRUE(Move(kIntensity, 0, 120));
  const PreviewLook red = Played("korvan-animator-colour-red.png");
  ASSERT_TRUE(Move(kColour, 0, 170));
  const PreviewLook blue = Played("korvan-animator-colour-blue.png");
  EXPECT_GT(red.red, 2 * red.blue) << "grey: red " << lit.red << ", blue " << lit.blue;
  EXPECT_GT(blue.blue, 2 * blue.red) << "grey: red " << lit.red << ", blue " << lit.blue;

  // The screen's menu (under the menu button), its first entry "Clear the
  // 3D tracks": the song plays into its fourth bar with nothing drawn.
  // The menu's ground (0x303640) fills the place under the button.
  const auto menuGround = [&] {
    std::unique_ptr<Canvas> shot = platform::win::grabScreen();
    int n = 0;
    for (int y = top + 40; shot && y < top + 100; ++y)
      for (int x = 1080; x < 1180; ++x)
        n += korvan::test::ColourNear(shot->pixel(x, y), platform::gfx::rgb(0x30, 0x36, 0x40), 6);
    return n;
  };
  const int closed = menuGround();
  ASSERT_TRUE(Click(1210, 20));
  ASSERT_TRUE(WaitUntil([&] { return menuGround() > closed + 1000; }, seconds(30)));
  ASSERT_TRUE(Click(1114, 46));
  const std::string fourthBar = "R_GetPlayPos: 3";
  const size_t fourth = program.CountInProtocol(fourthBar);
  ASSERT_TRUE(Click(192, 904));
  ASSERT_TRUE(Click(296, 904));
  ASSERT_TRUE(Click(88, 904));
  size_t unlike = 0;
  EXPECT_TRUE(WaitUntil(
      [&] {
        unlike = std::max(unlike, Look().unlike);
        return program.CountInProtocol(fourthBar) > fourth;
      },
      seconds(90)))
      << program.ProtocolTail();
  Shot("korvan-animator-cleared.png");
  EXPECT_EQ(unlike, 0u);
  EXPECT_TRUE(program.Terminate());
}

}  // namespace
}  // namespace mainscreen::test
