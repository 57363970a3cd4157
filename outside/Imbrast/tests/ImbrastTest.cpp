// Picture loading into memory canvases and the picture block.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <string>

#include "Imbrast/Imbrast.h"
#include "gfx/Canvas.h"
#include "gfx/GuiApp.h"
#include "testsupport/TempDir.h"

namespace {

namespace fs = std::filesystem;

// A picture whose every pixel tells its position.
QImage probe(int w, int h, int salt) {
  QImage img(w, h, QImage::Format_RGB32);
  // Red is x * 7 % 256, green is y * 5 % 256 and blue is the salt, so pixel (3, 2) with salt 9 is
  // (21, 10, 9).
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb(x * 7 % 256, y * 5 % 256, salt));
  return img;
}

// Every field starts at -1, so an output that LoadRGBBitmap left unwritten cannot pass as an
// expected 0.
struct Loaded {
  int32_t width = -1, height = -1, pitch = -1, memDC = -1, memTop = -1;
  intptr_t data = -1;
  // The pixel (x, y) of the picture read through data, pitch and memTop.
  uint32_t at(int x, int y) const {
    // memTop shifts to the picture's first row within a canvas that may hold several pictures one
    // below the other.
    const auto* row = reinterpret_cast<const uint8_t*>(data) + size_t(memTop + y) * size_t(pitch);
    // The four bytes of a pixel are read as blue, green, red, packed with red lowest like
    // colourOf: (21, 10, 9) becomes 21 + 10 * 256 + 9 * 65536 = 592405.
    return uint32_t(row[4 * x + 2]) | (uint32_t(row[4 * x + 1]) << 8) |
           (uint32_t(row[4 * x]) << 16);
  }
};

Loaded load(const std::string& path) {
  Loaded l;
  // The returned row becomes memTop; every other value comes back through the pointers.
  l.memTop = LoadRGBBitmap(path.c_str(), &l.width, &l.height, &l.pitch, &l.data, &l.memDC);
  return l;
}

uint32_t colourOf(const QImage& img, int x, int y) {
  const QRgb q = img.pixel(x, y);
  return uint32_t(qRed(q)) | (uint32_t(qGreen(q)) << 8) | (uint32_t(qBlue(q)) << 16);
}

TEST(LoadRGBBitmap, FillsSizePitchPixelsAndHandle) {
  const testsupport::TempDir scratch("single");
  const fs::path dir = scratch.Path();
  const QImage img = probe(5, 3, 9);
  ASSERT_TRUE(img.save(QString::fromStdString((dir / "Knob.bmp").string()), "BMP"));
  // The file is saved as "Knob.bmp" but asked for as "knob.BMP", so the name must be found
  // whatever its letter case.
  const Loaded l = load((dir / "knob.BMP").string());
  EXPECT_EQ(l.memTop, 0);
  EXPECT_EQ(l.width, 5);
  EXPECT_EQ(l.height, 3);
  // Five pixels of four bytes need at least 20 bytes per row; rows may be padded beyond that.
  EXPECT_GE(l.pitch, 20);
  ASSERT_NE(platform::gfx::memoryCanvas(l.memDC), nullptr);
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(l.data), platform::gfx::memoryCanvas(l.memDC)->bits());
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(l.at(x, y), colourOf(img, x, y));
  EXPECT_EQ(CloseRGB(l.memDC), 1);
  EXPECT_EQ(platform::gfx::memoryCanvas(l.memDC), nullptr);
  EXPECT_EQ(CloseRGB(l.memDC), 0);  // closing twice frees nothing twice
}

TEST(LoadRGBBitmap, MissingOrBrokenPictureGivesZeros) {
  const testsupport::TempDir scratch("missing");
  const fs::path dir = scratch.Path();
  std::ofstream(dir / "broken.bmp") << "BM but not really";
  // A missing file, a file that starts like a bitmap but is not one, and an empty path must all
  // overwrite every -1 with 0.
  for (const std::string& path :
       {(dir / "none.bmp").string(), (dir / "broken.bmp").string(), std::string()}) {
    const Loaded l = load(path);
    EXPECT_EQ(l.memTop, 0) << path;
    EXPECT_EQ(l.width, 0) << path;
    EXPECT_EQ(l.height, 0) << path;
    EXPECT_EQ(l.pitch, 0) << path;
    EXPECT_EQ(l.data, 0) << path;
    EXPECT_EQ(l.memDC, 0) << path;
  }
  // Null output pointers are accepted and the result is still 0.
  EXPECT_EQ(LoadRGBBitmap(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
}

TEST(PictureBlock, ServesPicturesWhoseFilesAreGone) {
  const testsupport::TempDir scratch("block");
  const fs::path dir = scratch.Path();
  fs::create_directories(dir / "sub");
  const QImage a = probe(4, 3, 1), b = probe(6, 2, 2);
  ASSERT_TRUE(a.save(QString::fromStdString((dir / "a.bmp").string()), "BMP"));
  ASSERT_TRUE(b.save(QString::fromStdString((dir / "sub" / "b.bmp").string()), "BMP"));
  const Loaded la = load((dir / "a.bmp").string());
  const Loaded lb = load((dir / "sub" / "b.bmp").string());
  CloseRGB(lb.memDC);  // closed pictures are read again from their file
  // A stale second part is planted; the save must remove it, or it would be read as part of the
  // block.
  std::ofstream(dir / "data01.bin") << "left over from a larger block";

  // The folder is given here with a trailing "/" and at the load without one; both name the same
  // block.
  ASSERT_EQ(Save_Information((dir.string() + "/").c_str(), "data"), 1);
  EXPECT_TRUE(fs::exists(dir / "data00.bin"));
  EXPECT_FALSE(fs::exists(dir / "data01.bin"));
  // With the files gone, the pictures can only come from the block.
  fs::remove(dir / "a.bmp");
  fs::remove(dir / "sub" / "b.bmp");

  ASSERT_EQ(Load_Information(dir.string().c_str(), "data"), 1);
  // Asked for in another letter case and with "\" separators.
  std::string windowsB = dir.string() + "\\SUB\\B.bmp";
  const Loaded fa = load(dir.string() + "/A.BMP");
  const Loaded fb = load(windowsB);
  EXPECT_EQ(fa.memDC, fb.memDC);  // one block canvas, the pictures one below the other
  // Sharing one canvas, the two pictures must start at different rows.
  EXPECT_NE(fa.memTop, fb.memTop);
  ASSERT_EQ(fa.width, 4);
  ASSERT_EQ(fb.height, 2);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(fa.at(x, y), colourOf(a, x, y));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(fb.at(x, y), colourOf(b, x, y));
  EXPECT_EQ(load((dir / "c.bmp").string()).memDC, 0);  // not in the block, no file
  // la has its own canvas and fa the shared block canvas; fb shares fa's, so it is not closed
  // separately.
  CloseRGB(la.memDC);
  CloseRGB(fa.memDC);
}

TEST(PictureBlock, DamagedBlocksLoadNothing) {
  const testsupport::TempDir scratch("damaged");
  const fs::path dir = scratch.Path();
  ASSERT_TRUE(probe(3, 3, 7).save(QString::fromStdString((dir / "p.bmp").string()), "BMP"));
  const Loaded l = load((dir / "p.bmp").string());
  ASSERT_EQ(Save_Information(dir.string().c_str(), "good"), 1);
  CloseRGB(l.memDC);
  std::ifstream in(dir / "good00.bin", std::ios::binary);
  const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The file must be long enough for every byte edited or cut below.
  ASSERT_GT(good.size(), 40u);

  // Each case edits its own copy, so every case starts from the intact block.
  auto edited = [&](auto edit) {
    std::string b = good;
    edit(b);
    return b;
  };
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"cut short", good.substr(0, good.size() - 1)},
      {"longer than it says", good + "x"},
      {"other magic", edited([](std::string& b) { b[0] = 'X'; })},
      {"other version", edited([](std::string& b) { b[8] = 2; })},
      {"huge count", edited([](std::string& b) { b[15] = 0x7F; })},
      {"negative width", edited([](std::string& b) { b[19] = char(0x80); })},
      {"header only", good.substr(0, 10)},
  };
  // Each damaged variant is written as bad00.bin, and p.bmp has no file, so a zero memDC shows the
  // rejected block served nothing.
  for (const auto& c : cases) {
    fs::remove(dir / "p.bmp");
    {
      std::ofstream out(dir / "bad00.bin", std::ios::binary | std::ios::trunc);
      out << c.bytes;
    }
    EXPECT_EQ(Load_Information(dir.string().c_str(), "bad"), 0) << c.name;
    EXPECT_EQ(load((dir / "p.bmp").string()).memDC, 0) << c.name;
  }
  // The failed loads leave nothing in the way of a good block loading afterwards.
  EXPECT_EQ(Load_Information(dir.string().c_str(), "good"), 1);
  const Loaded back = load((dir / "p.bmp").string());
  EXPECT_NE(back.memDC, 0);
  CloseRGB(back.memDC);
  EXPECT_EQ(Save_Information("", "data"), 0);
}

// A block of two parts: a small picture in the first, a large one reaching
// across into the second. Pictures are read from the parts at their first
// request; a part cut after loading serves nothing of its rows.
TEST(PictureBlock, ReadsAPictureAcrossPartsAtItsFirstRequest) {
  const testsupport::TempDir scratch("parts");
  const fs::path dir = scratch.Path();
  const QImage small = probe(8, 4, 3), large = probe(2048, 2800, 4);  // 17 MB of pixels
  ASSERT_TRUE(small.save(QString::fromStdString((dir / "small.bmp").string()), "BMP"));
  ASSERT_TRUE(large.save(QString::fromStdString((dir / "large.bmp").string()), "BMP"));
  const Loaded ls = load((dir / "small.bmp").string());
  const Loaded ll = load((dir / "large.bmp").string());
  ASSERT_EQ(Save_Information(dir.string().c_str(), "data"), 1);
  CloseRGB(ls.memDC);
  CloseRGB(ll.memDC);
  // The large picture makes the block spill into a second part.
  ASSERT_TRUE(fs::exists(dir / "data01.bin"));
  fs::remove(dir / "small.bmp");
  fs::remove(dir / "large.bmp");
  // Counts the pixels that differ from the source picture; zero means an exact copy.
  const auto wrongPixels = [](const Loaded& l, const QImage& img) {
    int wrong = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) wrong += l.at(x, y) != colourOf(img, x, y);
    return wrong;
  };

  ASSERT_EQ(Load_Information(dir.string().c_str(), "data"), 1);
  const Loaded fl = load((dir / "large.bmp").string());
  ASSERT_EQ(fl.width, 2048);
  ASSERT_EQ(fl.height, 2800);
  EXPECT_EQ(wrongPixels(fl, large), 0);

  // Loaded again, then the second part cut: the large picture's rows are
  // gone, the small one's are still there.
  ASSERT_EQ(Load_Information(dir.string().c_str(), "data"), 1);
  // The reload read only the index, so cutting the second part now takes away the large picture's
  // rows before they are first read.
  fs::resize_file(dir / "data01.bin", 1);
  EXPECT_EQ(load((dir / "large.bmp").string()).memDC, 0);
  const Loaded fs = load((dir / "small.bmp").string());
  ASSERT_EQ(fs.width, 8);
  EXPECT_EQ(wrongPixels(fs, small), 0);
  CloseRGB(fl.memDC);
  CloseRGB(fs.memDC);
}

}  // namespace
