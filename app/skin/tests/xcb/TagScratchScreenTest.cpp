// The tag generator and the scratch element as the real engine builds and
// shows them on a small skin, with their real outside libraries: the tag
// lettered "KORVAN" from the default skin's letter pictures, and the scratch
// surface with its wave, its Faden moved by a live scratch step that follows
// the pointer (playing on the null device). Probed on the X screen; leaves
// screenshots.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FixtureSkinSupport.h"
#include "SkinScreenSupport.h"
#include "elements/pictures/RQScratchModul.h"
#include "elements/pictures/RQTaggenerator.h"
#include "foundation/windows/Hintergrund.h"
#include "gfx/Canvas.h"
#include "skin/scenes/RQSceneWindow.h"
#include "testsupport/Files.h"
#include "testsupport/WaveBytes.h"
#include "window/Screen.h"
#include "window/Window.h"
#include "window/events/Input.h"

namespace korvan::test {
namespace {

namespace gfx = platform::gfx;
namespace win = platform::win;
using fixture::Colour;
using fixture::Element;

constexpr skingen::Rect kTagPlace = {10, 10, 380, 100};
constexpr skingen::Rect kScratchPlace = {10, 130, 300, 60};

skingen::SkinSpec TagScratchSkin() {
  skingen::SkinSpec skin;
  skin.databaseName = "Tag and scratch skin";
  skin.baseName = "tagscratch";
  skin.title = "Tag and scratch";
  skin.application = {{"BPM", "120"}};
  skingen::SceneSpec s;
  s.name = "T";
  s.file = "t.xml";
  s.window = {0, 0, 400, 200};
  s.defaultSubtyp = "Bitmap";
  s.pictures = {Colour("T_Grey", "&H404040")};
  skingen::ElementSpec back = Element("T_BACK", "BUTTON notouch", {0, 0, 400, 200}, "first");
  back.group = "BUTTON";
  back.source = {{"PASSIVE", "T_Grey"}};
  skingen::ElementSpec tag = Element("T_TAG", "TAGEDIT", kTagPlace, "second");
  tag.specials = {{"TRANSPARENTCOLOR", "303030"}};
  skingen::ElementSpec scratch = Element("T_SCRATCH", "SCRATCHWINDOW", kScratchPlace, "second");
  scratch.specials = {{"FORECOLOR", "&HFF8000"}, {"SamplePath", "Waves\\loop.wav"}};
  s.elements = {back, tag, scratch};
  skin.scenes.push_back(std::move(s));
  return skin;
}

// Two seconds of a stereo saw, loud enough to fill the surface's height.
std::string Saw() {
  std::vector<int16_t> samples;
  for (int i = 0; i < 2 * 44100; ++i) {
    const auto v = int16_t((i % 400) * 120 - 24000);
    samples.push_back(v);
    samples.push_back(v);
  }
  return testsupport::WaveBytes(samples, 2);
}

class TagScratchScreen : public SkinScreen {
 protected:
  // The engine's calls to the application are not taken.
  TagScratchScreen() { Show(TagScratchSkin(), {{"Waves/loop.wav", Saw()}}, false); }
  // The columns of the scratch element's top row in the Faden's red.
  std::vector<int32_t> FadenColumns(const gfx::Canvas& screen) {
    std::vector<int32_t> columns;
    for (int32_t x = 0; x < kScratchPlace.width; ++x)
      if (At(screen, kScratchPlace.left + x, kScratchPlace.top + 1) == gfx::rgb(255, 32, 32))
        columns.push_back(x);
    return columns;
  }
};

TEST_F(TagScratchScreen, TheTagIsLetteredKorvanFromTheSkinsLetters) {
  const char* program = std::getenv("KORVAN_PROGRAM_DIR");
  ASSERT_NE(program, nullptr);
  ASSERT_TRUE(engine.m_hintergrund->Surface().waitExposed());
  const int32_t tag = engine.Index("T_TAG");
  ASSERT_NE(dynamic_cast<RQTaggenerator*>(engine.ElementAt(tag)), nullptr);
  const auto tagColours = [&](const gfx::Canvas& screen) {
    std::set<gfx::Colour> colours;
    for (int32_t y = kTagPlace.top; y < kTagPlace.top + kTagPlace.height; y += 3)
      for (int32_t x = kTagPlace.left; x < kTagPlace.left + kTagPlace.width; x += 3)
        colours.insert(At(screen, x, y));
    return colours;
  };
  std::unique_ptr<gfx::Canvas> before = Grab("");
  ASSERT_NE(before, nullptr);
  EXPECT_LE(tagColours(*before).size(), 2u);  // nothing lettered yet
  const gfx::Colour empty = At(*before, kTagPlace.left + 2, kTagPlace.top + 2);

  engine.Tag_ChangeFontPath(tag, std::string(program) + "/db/pics/grafikg/tag/");
  engine.Tag_Change_TextDirect(tag, "KORVAN");
  engine.PaintScene(1);
  std::unique_ptr<gfx::Canvas> lettered = Grab("tag-korvan.png");
  ASSERT_NE(lettered, nullptr);
  EXPECT_GT(tagColours(*lettered).size(), 2u);
  // The letters run from left to right: each sixth of the tag has ink.
  for (int32_t sixth = 0; sixth < 6; ++sixth) {
    int32_t ink = 0;
    for (int32_t y = kTagPlace.top; y < kTagPlace.top + kTagPlace.height; y += 2)
      for (int32_t x = 0; x < kTagPlace.width / 6; x += 2)
        ink += At(*lettered, kTagPlace.left + sixth * kTagPlace.width / 6 + x, y) != empty;
    EXPECT_GT(ink, 20) << sixth;
  }
  engine.Tag_ClearTag(tag);
  std::unique_ptr<gfx::Canvas> cleared = Grab("");
  EXPECT_LE(tagColours(*cleared).size(), 2u);
}

TEST_F(TagScratchScreen, ALiveStepFollowsThePointerAndMovesTheFaden) {
  ASSERT_TRUE(engine.m_hintergrund->Surface().waitExposed());
  const int32_t index = engine.Index("T_SCRATCH");
  auto* scratch = dynamic_cast<RQScratchModul*>(engine.ElementAt(index));
  ASSERT_NE(scratch, nullptr);
  ASSERT_NE(scratch->Surface(), nullptr);
  EXPECT_EQ(scratch->Surface()->window()->parent(), Scene().Window().handle());
  std::unique_ptr<gfx::Canvas> screen = Grab("scratch-start.png");
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(FadenColumns(*screen), std::vector<int32_t>{150});
  // The wave in blue across the surface's middle row.
  int32_t wave = 0;
  for (int32_t x = 0; x < kScratchPlace.width; x += 5)
    wave += At(*screen, kScratchPlace.left + x, kScratchPlace.top + 30) == gfx::rgb(0, 0x80, 0xFF);
  EXPECT_GT(wave, 50);

  // Live over the scene's area: 60 pixels of pointer travel at factor 1000
  // are 60 ms of the two-second wave, 9 pixels on.
  engine.SetScratchFlowFaktor(index, 1000);
  engine.ScratchSetVolume(index, 20000);
  int32_t x = 200, y = 100;
  Scene().Window().clientToScreen(x, y);
  win::setCursorPos(x, y);
  for (int i = 0; i < 20; ++i) win::pumpMessages();
  ASSERT_TRUE(engine.ScratchStartLiveScratch(index, 0, 400, 0, 200));
  win::setCursorPos(x + 60, y);
  for (int i = 0; i < 20; ++i) win::pumpMessages();
  EXPECT_EQ(engine.Scratch_DoLiveScratchControl(index), 60);
  EXPECT_EQ(engine.GetScratchFadenPosition(index), 159);
  engine.ScratchRefresh(index);
  screen = Grab("scratch-live.png");
  EXPECT_EQ(FadenColumns(*screen), std::vector<int32_t>{159});
  EXPECT_FALSE(engine.ScratchStopLiveScratch(index));
}

}  // namespace
}  // namespace korvan::test
