/*
 * Checks how the brush manager caches its brushes. Pattern brushes are keyed by file path in any
 * letter case, and solid brushes by their exact colour text. A missing pattern file is not kept,
 * while a file that is not a picture keeps its 0. UnloadAll deletes every brush handed out. Each
 * handle is checked through brushFromHandle, which yields null once its brush is gone.
 */
#include "foundation/pictures/RQBrushManager.h"
#include "foundation/tests/gui/PictureTestSupport.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "gfx/Brush.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace korvan {
namespace {

TEST(RQBrushManager, PatternBrushesAreSharedByPathInAnyLetterCase) {
  const testsupport::TempDir scratch{"brushes"};
  const std::filesystem::path dir = scratch.Path();
  test::SavePicture(test::ProbePicture(2, 2, 9), dir / "Pattern.bmp");
  RQToolBox2 tool;
  RQBrushManager brushes;
  brushes.Create(nullptr, &tool);

  const int32_t first = brushes.CreateBMPBrush((dir / "Pattern.bmp").string());
  ASSERT_NE(first, 0);
  // The upper-case spelling names the same file, so it hits the cached entry and the count stays
  // at one.
  EXPECT_EQ(brushes.CreateBMPBrush((dir / "PATTERN.BMP").string()), first);
  EXPECT_EQ(brushes.BMPBrushCount(), 1);
  const platform::gfx::Brush* b = platform::gfx::brushFromHandle(first);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->isPattern());
  // The probe picture colours pixel (x, y) as rgb(x, y, third argument), so the pattern at x 1, y
  // 0 reads rgb(1, 0, 9).
  EXPECT_EQ(b->colourAt(1, 0, 0, 0), platform::gfx::rgb(1, 0, 9));

  // A missing file keeps nothing, so it is looked for again next time.
  const auto missing = (dir / "later.bmp").string();
  EXPECT_EQ(brushes.CreateBMPBrush(missing), 0);
  EXPECT_EQ(brushes.BMPBrushCount(), 1);
  test::SavePicture(test::ProbePicture(2, 2, 1), dir / "later.bmp");
  // The same path now loads once the file exists, which shows that the earlier failure left no
  // cached 0 behind.
  EXPECT_NE(brushes.CreateBMPBrush(missing), 0);

  // A file that is no picture keeps its 0.
  std::ofstream(dir / "broken.bmp") << "no picture";
  EXPECT_EQ(brushes.CreateBMPBrush((dir / "broken.bmp").string()), 0);
  // Three entries: Pattern.bmp, later.bmp and the broken file, whose failed 0 stays in the cache.
  EXPECT_EQ(brushes.BMPBrushCount(), 3);
}

TEST(RQBrushManager, SolidBrushesAreKeyedByTheirColourText) {
  RQBrushManager brushes;
  const int32_t red = brushes.CreateRGBBrush("&HFF");
  ASSERT_NE(red, 0);
  // The key is compared without letter case, so &hff finds the brush made for &HFF.
  EXPECT_EQ(brushes.CreateRGBBrush("&hff"), red);
  const int32_t decimal = brushes.CreateRGBBrush("255");
  EXPECT_NE(decimal, red);  // another key: a second brush of the same colour
  EXPECT_EQ(platform::gfx::brushFromHandle(decimal)->colour(),
            platform::gfx::brushFromHandle(red)->colour());
  // &HFF gives pure red, so the lowest hex byte is read as red, and &H00FF00 gives green.
  EXPECT_EQ(platform::gfx::brushFromHandle(red)->colour(), platform::gfx::rgb(255, 0, 0));
  EXPECT_EQ(platform::gfx::brushFromHandle(brushes.CreateRGBBrush("&H00FF00"))->colour(),
            platform::gfx::rgb(0, 255, 0));
  EXPECT_EQ(brushes.CreateRGBBrush("grafikc\\&HFF"), 0);  // no colour: 0, and kept
  // Four keys: &HFF, 255, &H00FF00 and the text with no colour, which is kept with its 0.
  EXPECT_EQ(brushes.RGBBrushCount(), 4);
}

TEST(RQBrushManager, UnloadAllDeletesEveryBrushHandedOut) {
  const testsupport::TempDir scratch{"brushes-unload"};
  const std::filesystem::path dir = scratch.Path();
  test::SavePicture(test::ProbePicture(3, 1, 0), dir / "p.bmp");
  RQBrushManager brushes;
  const int32_t pattern = brushes.CreateBMPBrush((dir / "p.bmp").string());
  const int32_t solid = brushes.CreateRGBBrush("&H123456");
  ASSERT_NE(platform::gfx::brushFromHandle(pattern), nullptr);
  ASSERT_NE(platform::gfx::brushFromHandle(solid), nullptr);
  brushes.UnloadAll();
  EXPECT_EQ(brushes.BMPBrushCount(), 0);
  EXPECT_EQ(brushes.RGBBrushCount(), 0);
  // UnloadAll empties both caches and also deletes the brushes, so neither handle resolves any
  // more.
  EXPECT_EQ(platform::gfx::brushFromHandle(pattern), nullptr);
  EXPECT_EQ(platform::gfx::brushFromHandle(solid), nullptr);
}

}  // namespace
}  // namespace korvan
