// Region files from mask pictures, fitted to window sizes.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>

#include "Ruvenn/Ruvenn.h"
#include "gfx/MaskFile.h"
#include "gfx/Surface.h"
#include "testsupport/TempDir.h"

namespace {

namespace fs = std::filesystem;

// 40 x 30, black, with a white block from (10, 5) to (30, 25) and one pixel
// at (0, 0).
void writeMaskPicture(const fs::path& p) {
  QImage img(40, 30, QImage::Format_RGB32);
  img.fill(qRgb(0, 0, 0));
  for (int y = 5; y < 25; ++y)
    for (int x = 10; x < 30; ++x) img.setPixel(x, y, qRgb(255, 255, 255));
  // Colour (1, 0, 0) is not black, so this single pixel stays in the shape.
  img.setPixel(0, 0, qRgb(1, 0, 0));
  ASSERT_TRUE(img.save(QString::fromStdString(p.string()), "BMP"));
}

TEST(ConvertBmpToRgn, WritesTheRunsAndThePictureSize) {
  const testsupport::TempDir scratch("convert");
  const fs::path dir = scratch.Path();
  writeMaskPicture(dir / "Main.bmp");
  // The picture is asked for in another letter case, and the load must still find it.
  ASSERT_EQ(
      ConvertBmpToRgn((dir / "main.BMP").string().c_str(), (dir / "Main.msk").string().c_str()), 1);
  platform::gfx::MaskFile m;
  ASSERT_EQ(platform::gfx::readMaskFile((dir / "Main.msk").string(), m),
            platform::gfx::MaskReadResult::Ok);
  EXPECT_EQ(m.record0, (platform::gfx::MaskRun{0, 40, 0, 30}));
  // One run for the pixel at (0, 0) and one for each of the block's 20 rows, 5 through 24.
  ASSERT_EQ(m.runs.size(), 21u);
  EXPECT_EQ(m.runs[0], (platform::gfx::MaskRun{0, 1, 0, 1}));
  // Runs read as left, right, top, bottom: columns 10 to 29 of row 5.
  EXPECT_EQ(m.runs[1], (platform::gfx::MaskRun{10, 30, 5, 6}));
  EXPECT_EQ(
      ConvertBmpToRgn((dir / "none.bmp").string().c_str(), (dir / "none.msk").string().c_str()), 0);
  EXPECT_FALSE(fs::exists(dir / "none.msk"));
}

TEST(SetRgnResizedAbsolutely, FitsTheShapeToTheWindowSize) {
  const testsupport::TempDir scratch("fit");
  const fs::path dir = scratch.Path();
  writeMaskPicture(dir / "m.bmp");
  const std::string msk = (dir / "m.msk").string();
  ASSERT_EQ(ConvertBmpToRgn((dir / "m.bmp").string().c_str(), msk.c_str()), 1);
  platform::gfx::Surface window(80, 60, false);
  ASSERT_EQ(SetRgnResizedAbsolutely(window.handle(), msk.c_str(), 80, 60), 1);
  ASSERT_TRUE(window.region());
  // At twice the picture's size, the block (10, 5)-(30, 25) becomes (20, 10)-(60, 50), so columns
  // 20 to 59 and rows 10 to 49 are inside.
  EXPECT_TRUE(window.region()->contains(20, 10));
  EXPECT_TRUE(window.region()->contains(59, 49));
  EXPECT_FALSE(window.region()->contains(19, 10));
  EXPECT_FALSE(window.region()->contains(60, 49));
  EXPECT_TRUE(window.region()->contains(1, 1));  // the single pixel grew to 2 x 2
  // The same size as the picture: the runs as they are.
  ASSERT_EQ(SetRgnResizedAbsolutely(window.handle(), msk.c_str(), 40, 30), 1);
  // At the picture's own size the runs stay as stored, reaching from (0, 0) to the block's right
  // and bottom edges.
  EXPECT_EQ(window.region()->boundingRect(), (platform::gfx::Rect{0, 0, 30, 25}));
  EXPECT_EQ(SetRgnResizedAbsolutely(0, msk.c_str(), 40, 30), 0);  // no such window
}

TEST(SetRgnResizedAbsolutely, RebuildsADamagedFileAndKeepsForeignOnes) {
  const testsupport::TempDir scratch("damaged");
  const fs::path dir = scratch.Path();
  writeMaskPicture(dir / "m.bmp");
  const std::string msk = (dir / "m.msk").string();
  ASSERT_EQ(ConvertBmpToRgn((dir / "m.bmp").string().c_str(), msk.c_str()), 1);
  const auto good = fs::file_size(msk);
  // Cutting three bytes makes the file damaged, which triggers a rebuild from m.bmp beside it.
  fs::resize_file(msk, good - 3);
  platform::gfx::Surface window(40, 30, false);
  EXPECT_EQ(SetRgnResizedAbsolutely(window.handle(), msk.c_str(), 40, 30), 1);
  EXPECT_EQ(fs::file_size(msk), good);  // made again from the picture
  ASSERT_TRUE(window.region());
  EXPECT_TRUE(window.region()->contains(15, 15));

  // Another program's file is neither used nor overwritten.
  {
    std::ofstream(msk, std::ios::trunc | std::ios::binary).write("\x04\x00RGN!something else", 20);
  }
  const auto foreign = fs::file_size(msk);
  // A file in another format is not read as damaged, so it is not rebuilt even though m.bmp still
  // exists.
  EXPECT_EQ(SetRgnResizedAbsolutely(window.handle(), msk.c_str(), 40, 30), 0);
  EXPECT_FALSE(window.region());  // full rectangle
  EXPECT_EQ(fs::file_size(msk), foreign);

  // Damaged and no picture beside it: full rectangle.
  fs::remove(dir / "m.bmp");
  { std::ofstream(msk, std::ios::trunc | std::ios::binary).write("\x09\x00ZorvoMask\x05\x00", 13); }
  // The damaged file has no picture beside it to rebuild from, so the window falls back to its
  // full rectangle.
  EXPECT_EQ(SetRgnResizedAbsolutely(window.handle(), msk.c_str(), 40, 30), 0);
  EXPECT_FALSE(window.region());
}

}  // namespace
