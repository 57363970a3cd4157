// The tools library's screen modes and picture pictures.
#include "tools/PictureSlots.h"

#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "gfx/Canvas.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"
#include "tools/ScreenModes.h"

namespace zvtool {
namespace {

namespace gfx = platform::gfx;

TEST(ScreenModes, AModeIsHeldUntilTheDisplayIsGivenBack) {
  ScreenModes modes;
  EXPECT_EQ(modes.ExitMode(), 0);
  EXPECT_EQ(modes.ChangeMode(800, 600, 16), 1);  // none held: set as SetMode does
  EXPECT_TRUE(modes.Held());
  EXPECT_EQ(modes.ChangeMode(800, 600, 24), 0);
  EXPECT_EQ(modes.Current(), (ScreenModes::Mode{800, 600, 24}));
  EXPECT_EQ(modes.ChangeMode(800, 600, 12), -4);  // the held mode stays
  EXPECT_EQ(modes.Current(), (ScreenModes::Mode{800, 600, 24}));
  EXPECT_EQ(modes.SetMode98(640, 480, 16), 0);
  EXPECT_EQ(modes.ExitMode(), 1);
  EXPECT_EQ(modes.ExitMode(), 0);
  EXPECT_EQ(modes.ChangeMode(0, 600, 16), 1);  // 1 even when the mode failed
  EXPECT_FALSE(modes.Held());
  EXPECT_EQ(modes.SetMode(640, -1, 16), -4);
}

TEST(PictureSlots, ATempPictureIsFilledAndShownOnItsCanvas) {
  PictureSlots pictures;
  const int32_t canvas = pictures.TempPic(100, 50, 1);
  ASSERT_NE(canvas, 0);
  const gfx::DibSection* b = pictures.Bitmap(1);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->width(), 100);
  EXPECT_EQ(b->height(), 52);
  EXPECT_EQ(b->stride(), 300);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b->bits()), 15000),
            std::string(15000, '\xEE'));
  EXPECT_EQ(b->bits()[15000], 0);
  gfx::Canvas* shown = gfx::memoryCanvas(canvas);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->height(), 52);
  EXPECT_EQ(shown->pixel(0, 51), gfx::rgb(0xEE, 0xEE, 0xEE));  // the bottom row
  EXPECT_EQ(shown->pixel(0, 0), gfx::rgb(0, 0, 0));

  // A height of 0 empties the slot and frees its canvas.
  EXPECT_EQ(pictures.TempPic(100, 0, 1), 0);
  EXPECT_EQ(pictures.Bitmap(1), nullptr);
  EXPECT_EQ(gfx::memoryCanvas(canvas), nullptr);
  EXPECT_EQ(pictures.TempPic(10, 10, 2), 0);
  EXPECT_EQ(pictures.TempPic(10, 10, -1), 0);
  EXPECT_EQ(pictures.Stretch(), 0);  // empty pictures
}

TEST(PictureSlots, RawFilesAndLoadedBlocks) {
  testsupport::TempDir dir("zvtool-pictures");
  PictureSlots pictures;
  testsupport::WriteFile(dir / "44.raw", std::string(44, 'x'));
  testsupport::WriteFile(dir / "45.raw", std::string(45, 'y'));
  EXPECT_EQ(pictures.LoadFile(dir / "44.raw"), nullptr);
  EXPECT_EQ(pictures.LoadFile(dir / "missing.raw"), nullptr);
  const uint8_t* block = pictures.LoadFile(dir / "45.raw");
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block[44], 'y');
  EXPECT_EQ(block[45 + 12799], 0);

  EXPECT_EQ(pictures.Raw2MemBild(dir / "44.raw", 4, 4), -1);
  // 4 x 4 pixels need 48 bytes: a file of 45 is short.
  EXPECT_EQ(pictures.Raw2MemBild(dir / "45.raw", 4, 4), -1);

  // Two rows of two pixels (red first), bottom row first.
  std::string raw;
  for (int p = 0; p < 4; ++p) raw += {char(10 * p + 1), char(10 * p + 2), char(10 * p + 3)};
  raw += std::string(40, '\0');  // more than 44 bytes
  testsupport::WriteFile(dir / "2x2.raw", raw);
  const int32_t canvas = pictures.Raw2MemBild(dir / "2x2.raw", 2, 2);
  ASSERT_GT(canvas, 0);
  const gfx::DibSection* b = pictures.Bitmap(0);
  // File row 0 lies in bitmap row 2 from the bottom, blue first.
  EXPECT_EQ(b->bits()[2 * b->stride()], 3);
  EXPECT_EQ(b->bits()[2 * b->stride() + 2], 1);
  EXPECT_EQ(b->bits()[3 * b->stride() + 3], 33);
  EXPECT_EQ(b->bits()[0], 0xEE);  // the spare rows keep their fill
  EXPECT_EQ(gfx::memoryCanvas(canvas)->pixel(1, 0), gfx::rgb(31, 32, 33));  // top row, right
}

// A picture stretched into the other slot, saved from its canvas.
TEST(PictureSlots, AStretchedSlotSavedAsPng) {
  testsupport::TempDir dir("zvtool-pictures");
  PictureSlots pictures;
  // 4 x 4: a horizontal grey ramp 0, 80, 160, 240 in every row.
  std::string raw;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) raw += std::string(3, char(80 * x));
  testsupport::WriteFile(dir / "ramp.raw", raw);
  ASSERT_GT(pictures.Raw2MemBild(dir / "ramp.raw", 4, 4), 0);
  const int32_t canvas = pictures.TempPic(8, 6, 1);
  EXPECT_EQ(pictures.Stretch(), 6);
  const gfx::DibSection* b = pictures.Bitmap(1);
  // Output row i lies in bitmap row i + 1; each pixel's three bytes agree.
  for (int32_t i = 0; i < 6; ++i) {
    const uint8_t* row = b->bits() + (i + 1) * b->stride();
    for (int x = 0; x < 8; ++x) EXPECT_EQ(row[3 * x], row[3 * x + 2]);
  }
  // Rows 3 and 4 read only picture rows: the ramp grows to the right.
  const uint8_t* row = b->bits() + 5 * b->stride();
  for (int x = 1; x < 7; ++x) EXPECT_GT(row[3 * x], row[3 * (x - 1)]) << x;
  EXPECT_LE(row[3 * 7], 240);

  ASSERT_TRUE(gfx::memoryCanvas(canvas)->savePng(dir / "stretched.png"));
  QImage png(QString::fromStdString(dir / "stretched.png"));
  ASSERT_EQ(png.width(), 8);
  ASSERT_EQ(png.height(), 8);
  // Canvas row 2 is bitmap row 5 from the bottom.
  EXPECT_EQ(qRed(png.pixel(3, 2)), row[9]);
}

}  // namespace
}  // namespace zvtool
