// Surfaces: geometry, copies, tiling, blends, and pictures from BMP, TGA and
// the picture library, hostile ones included.
#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "ToolkitSupport.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

namespace waveeditor::test {
namespace {

// Each case's stride is width times bytes per pixel rounded up to a multiple of four: 1 x 3 = 3
// becomes 4, 2 x 3 = 6 becomes 8, 4 x 3 = 12 stays 12, 3 x 4 = 12 stays 12 and 3 x 2 = 6 becomes
// 8.
TEST(Surface, StrideIsRoundedUpToFourBytes) {
  struct Case {
    int32_t width, bytes, stride;
  };
  for (const Case& c :
       {Case{1, 3, 4}, Case{2, 3, 8}, Case{4, 3, 12}, Case{3, 4, 12}, Case{3, 2, 8}}) {
    CSurface s;
    ASSERT_EQ(s.Create({c.width, 2}, c.bytes), 1);
    EXPECT_EQ(s.GetStride(), c.stride) << c.width << " x " << c.bytes;
  }
  // Sizes beyond 32-bit rows are refused, not wrapped.
  EXPECT_EQ(CSurface::StrideFor(int64_t(1) << 31, 1, 3), -1);
  CSurface s;
  // The test expects this huge Create to fail and the fresh surface to be left without pixels.
  EXPECT_EQ(s.Create({0x7FFFFFFF, 0x7FFFFFFF}), 0);
  EXPECT_FALSE(s.HasPixels());
}

// A Create or Load that fails must leave the earlier size and pixels in place, so the primed
// 0x123456 is still found at (4, 4) after every refusal below.
TEST(Surface, CreateFailuresKeepTheSurface) {
  CSurface s;
  ASSERT_EQ(s.Create({5, 5}), 1);
  Fill(s, 0x123456);
  for (CSize bad : {CSize{0, 5}, CSize{5, 0}, CSize{-1, 5}}) EXPECT_EQ(s.Create(bad), 0);
  EXPECT_EQ(s.Create({5, 5}, 5), 0);
  EXPECT_EQ(s.Load("whatever", 3), 0);
  EXPECT_EQ(s.GetSize(), (CSize{5, 5}));
  EXPECT_EQ(PixelAt(s, 4, 4), 0x123456u);

  CDibSurface dib;
  // The test expects a CDibSurface to refuse width 3 and accept width 4, whose rows come to 4 x 3
  // = 12 bytes.
  EXPECT_EQ(dib.Create({3, 10}), 0);
  EXPECT_FALSE(dib.HasPixels());
  ASSERT_EQ(dib.Create({4, 10}), 1);
  EXPECT_EQ(dib.GetStride(), 12);
}

TEST(Surface, BlitClipsAndKeepsRowOrder) {
  CSurface source, target;
  ASSERT_EQ(source.Create({2, 2}, 3, 0), 1);  // bottom-up rows
  ASSERT_EQ(target.Create({4, 4}), 1);
  // Writes blue, green and red to bytes 0, 1 and 2 of the pixel, so 0xFF0000 puts 0xFF in byte 2;
  // Row(y) is taken as logical row y, so the checks hold for the bottom-up source.
  auto set = [](CSurface& s, int32_t x, int32_t y, uint32_t c) {
    uint8_t* p = s.Row(y) + x * 3;
    p[0] = c & 0xFF, p[1] = (c >> 8) & 0xFF, p[2] = (c >> 16) & 0xFF;
  };
  set(source, 0, 0, 0xFF0000);
  set(source, 1, 1, 0x00FF00);
  // The 2 x 2 source at (3, 3) would cover (3, 3) to (4, 4) of a 4 x 4 target; the test expects
  // only (3, 3) to be written and nothing left or above the origin.
  source.DrawOn(target, {3, 3});  // only source (0, 0) lands inside
  EXPECT_EQ(PixelAt(target, 3, 3), 0xFF0000u);
  EXPECT_EQ(PixelAt(target, 2, 2), 0u);
  source.DrawOn(target, {0, 0});
  EXPECT_EQ(PixelAt(target, 1, 1), 0x00FF00u);
  // The context's origin and clip.
  target.Clear();
  // With origin (1, 1), source (0, 0) lands on target (1, 1); the test expects (2, 2), where
  // source (1, 1) would land, to stay black under the clip {0, 0, 0, 0}.
  CPaintContext context{nullptr, &target, {1, 1}, {0, 0, 0, 0}};
  source.DrawAt(context, {0, 0});
  EXPECT_EQ(PixelAt(target, 1, 1), 0xFF0000u);
  EXPECT_EQ(PixelAt(target, 2, 2), 0u);
}

TEST(Surface, TilingAlignsOnTheOrigin) {
  CSurface tile, target;
  ASSERT_EQ(tile.Create({3, 2}), 1);
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 3; ++x) {
      uint8_t* p = tile.Row(y) + x * 3;
      // Blue holds x, green y and red 9, so a pixel reads 0x09yyxx and shows which tile pixel it
      // came from.
      p[0] = static_cast<uint8_t>(x), p[1] = static_cast<uint8_t>(y), p[2] = 9;
    }
  ASSERT_EQ(target.Create({8, 8}), 1);
  CPaintContext context{nullptr, &target, {0, 0}, {0, 0, 7, 7}};
  // An offset of (-3, -2) is exactly one tile's width and height, so the tiling phase is zero.
  tile.Tile(context, {-3, -2}, {0, 0, 7, 7});
  // (-3, -2) is a whole tile left and above: (0, 0) shows source (0, 0).
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 8; ++x)
      ASSERT_EQ(PixelAt(target, x, y), 0x090000u | ((y % 2) << 8) | (x % 3)) << x << "," << y;
  // With the offset (-1, 0), target column 0 shows tile column (0 + 1) mod 3 = 1, hence 0x090001.
  tile.Tile(context, {-1, 0}, {0, 0, 7, 7});
  EXPECT_EQ(PixelAt(target, 0, 0), 0x090001u);
}

// Worked expectations: Mix 128 gives 10 + (200 - 10) x 128 / 256 = 105; Mix 300 gives the same as
// 256; Add 128 gives 10 + 200 x 128 / 256 = 110; Add 256 saturates 300 to 255. The Multiply cases
// match the product shifted right by the amount and capped at 255 (20000 >> 8 = 78, 6, then 20000
// capped). Mode 7 leaves the target as it was.
TEST(Surface, BlendModes) {
  struct Case {
    int32_t mode, amount;
    uint8_t s, d, expected;
  };
  const Case cases[] = {
      {kBlendMix, 256, 200, 10, 200},
      {kBlendMix, 0, 200, 10, 10},
      {kBlendMix, 300, 200, 10, 200},
      {kBlendMix, 128, 200, 10, 105},
      {kBlendAdd, 128, 200, 10, 110},
      {kBlendAdd, 256, 200, 100, 255},
      {kBlendMultiply, 8, 200, 100, 78},  // 200 x 100 / 256
      {kBlendMultiply, 0, 2, 3, 6},
      {kBlendMultiply, 0, 200, 100, 255},
      {7, 256, 200, 10, 10},
  };
  for (const Case& c : cases) {
    CSurface source, target;
    ASSERT_EQ(source.Create({4, 4}), 1);
    ASSERT_EQ(target.Create({4, 4}), 1);
    // Multiplying by 0x010101 gives all three channels the same byte, so a single value per case
    // checks every channel.
    Fill(source, c.s * 0x010101u);
    Fill(target, c.d * 0x010101u);
    source.BlendOn(target, {0, 0}, c.amount, c.mode);
    EXPECT_EQ(PixelAt(target, 3, 3), c.expected * 0x010101u)
        << "mode " << c.mode << " amount " << c.amount;
  }
}

TEST(Surface, AlphaSurfaceMixesByItsPlane) {
  CAlphaSurface source;
  ASSERT_EQ(source.Create({2, 1}), 1);
  Fill(source, 0xFFFFFF);
  source.GetAlpha()[0] = 255;
  source.GetAlpha()[1] = 51;
  CSurface target;
  ASSERT_EQ(target.Create({2, 1}), 1);
  source.DrawOn(target, {0, 0});
  EXPECT_EQ(PixelAt(target, 0, 0), 0xFFFFFFu);
  // The white pixel with alpha 51 over black gives 255 x 51 / 255 = 51, which is 0x33 in each
  // channel.
  EXPECT_EQ(PixelAt(target, 1, 0), 0x333333u);    // 255 x 51 / 255
  // Width 2, so x = -2 wraps to column 0, whose alpha 255 reaches the threshold 128; column 1's
  // alpha 51 does not.
  EXPECT_EQ(source.IsOpaqueAt({-2, 0}, 128), 1);  // wraps to (0, 0)
  EXPECT_EQ(source.IsOpaqueAt({1, 0}, 128), 0);
}

TEST(Surface, ResampleAveragesAreas) {
  CSurface s;
  ASSERT_EQ(s.Create({4, 4}), 1);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 4; ++x) s.Row(y)[x * 3] = static_cast<uint8_t>(x < 2 ? 0 : 200);
  CSurface half;
  ASSERT_EQ(s.ResampleTo({2, 2}, &half), 1);
  EXPECT_EQ(half.GetSize(), (CSize{2, 2}));
  // Each target pixel covers (4 - 1) / (2 - 1) = 3 source columns from its
  // scaled position: columns 0 to 2, then column 3 alone.
  EXPECT_EQ(half.Row(0)[0], 200 / 3);
  // Byte 3 is the blue of target pixel 1, which comes from source column 3 alone.
  EXPECT_EQ(half.Row(0)[3], 200);
  // The test expects this size to be refused, with the earlier 2 x 2 result left unchanged.
  EXPECT_EQ(s.ResampleTo({1, 5}, &half), 0);
  EXPECT_EQ(half.GetSize(), (CSize{2, 2}));
}

class Pictures : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = m_dir / name;
    testsupport::WriteFile(path, bytes);
    return path;
  }
  // A surface that holds one known pixel, to see that failures keep it.
  static void Prime(CSurface& s) {
    ASSERT_EQ(s.Create({2, 2}), 1);
    Fill(s, 0xABCDEF);
  }
  static void ExpectPrimed(const CSurface& s) {
    EXPECT_EQ(s.GetSize(), (CSize{2, 2}));
    EXPECT_EQ(PixelAt(s, 1, 1), 0xABCDEFu);
  }
  // Every file that Write makes goes into this temporary directory.
  testsupport::TempDir m_dir{"toolkit-pictures"};
};

// Red where x + y is even, blue where it is odd, so any swap of rows or columns changes the pixels
// read.
uint32_t Checker(int32_t x, int32_t y) { return (x + y) % 2 ? 0x0000FF : 0xFF0000; }

TEST_F(Pictures, Bmp24BitBothRowOrders) {
  for (bool topDown : {false, true}) {
    // A negative height asks for top-down rows; the loaded surface reports the same order through
    // GetTopDown, and both load paths must agree pixel for pixel.
    const std::string bytes = Bmp(3, topDown ? -2 : 2, 24, BmpRows(3, 2, Checker, topDown));
    CSurface fromFile, fromMemory;
    ASSERT_EQ(fromFile.Load(Write("c.bmp", bytes), kLoadBmp), 1);
    ASSERT_EQ(fromMemory.LoadBmpImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
              1);
    for (const CSurface* s : {&fromFile, &fromMemory}) {
      EXPECT_EQ(s->GetSize(), (CSize{3, 2}));
      EXPECT_EQ(s->GetTopDown(), topDown ? 1 : 0);
      for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 3; ++x) EXPECT_EQ(PixelAt(*s, x, y), Checker(x, y));
    }
  }
}

TEST_F(Pictures, HostileBmpsAreRefusedAndKeepThePixels) {
  const std::string rows = BmpRows(2, 2, Checker);
  std::string shortFile = Bmp(2, 2, 24, rows);
  shortFile.resize(shortFile.size() - 1);
  std::string farOffset = Bmp(2, 2, 24, rows);
  // Bytes 10 to 13 of a BMP file header hold the offset of the pixel data; 0x7FFFFFF0 points far
  // beyond the file's end.
  farOffset.replace(10, 4, U32(0x7FFFFFF0));
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"8 bits", Bmp(2, 2, 8, rows)},
      {"32 bits", Bmp(2, 2, 32, rows + rows)},
      {"no width", Bmp(0, 2, 24, rows)},
      {"no height", Bmp(2, 0, 24, rows)},
      {"too wide", Bmp(16385, 1, 24, std::string(16385 * 3 + 1, '\0'))},
      {"too high", Bmp(1, -16385, 24, std::string(16385 * 4, '\0'))},
      {"offset past the end", farOffset},
      {"short pixels", shortFile},
      {"short header", std::string("BM\x10\0", 4)},
  };
  for (const auto& c : cases) {
    CSurface fromFile, fromMemory;
    Prime(fromFile);
    Prime(fromMemory);
    EXPECT_EQ(fromFile.Load(Write("h.bmp", c.bytes), kLoadBmp), 0) << c.what;
    // Exactly the image's bytes, so that a read past them shows under the
    // address sanitizer.
    std::unique_ptr<uint8_t[]> image(new uint8_t[c.bytes.size()]);
    std::copy(c.bytes.begin(), c.bytes.end(), image.get());
    EXPECT_EQ(fromMemory.LoadBmpImage(image.get(), c.bytes.size()), 0) << c.what;
    ExpectPrimed(fromFile);
    ExpectPrimed(fromMemory);
  }
  CSurface missing;
  Prime(missing);
  EXPECT_EQ(missing.Load(m_dir / "absent.bmp", kLoadBmp), 0);
  ExpectPrimed(missing);
}

TEST_F(Pictures, TgaWithAlpha) {
  // Two pixels, bottom row first (descriptor bit 5 clear): B, G, R, A.
  const std::string pixels = std::string("\x01\x02\x03\xFF\x04\x05\x06\x10", 8);
  CAlphaSurface s;
  ASSERT_EQ(s.Load(Write("a.tga", Tga(2, 32, 1, 2, 0, pixels, "id")), kLoadTga), 1);
  EXPECT_EQ(s.GetTopDown(), 0);
  // The first stored pixel, bytes 01 02 03, is blue, green and red, so it reads 0x030201 on row 1,
  // the bottom row.
  EXPECT_EQ(PixelAt(s, 0, 1), 0x030201u);  // the first stored row is the bottom one
  EXPECT_EQ(s.AlphaRow(1)[0], 0xFF);
  EXPECT_EQ(s.AlphaRow(0)[0], 0x10);

  const struct {
    const char* what;
    std::string bytes;
  } refused[] = {
      {"24 bits", Tga(2, 24, 1, 2, 0, std::string(6, '\x7F'))},
      {"run-length (type 10)", Tga(10, 32, 1, 2, 0, pixels)},
      {"short", Tga(2, 32, 2, 2, 0, pixels)},
      {"no width", Tga(2, 32, 0, 2, 0, pixels)},
  };
  for (const auto& c : refused) {
    CAlphaSurface t;
    Prime(t);
    EXPECT_EQ(t.Load(Write("r.tga", c.bytes), kLoadTga), 0) << c.what;
    ExpectPrimed(t);
  }
  // A plain surface reads no TGA.
  CSurface plain;
  // The same file that a CAlphaSurface reads above is refused by a plain surface.
  EXPECT_EQ(plain.Load(Write("a.tga", Tga(2, 32, 1, 2, 0, pixels)), kLoadTga), 0);
}

// Red at the top left, green elsewhere.
uint32_t RedCorner(int32_t x, int32_t y) { return x == 0 && y == 0 ? 0xFF0000 : 0x00FF00; }

TEST_F(Pictures, PictureLibraryFilesComeOutUpright) {
  QImage png(3, 2, QImage::Format_RGB32);
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 3; ++x) png.setPixel(x, y, 0xFF000000u | RedCorner(x, y));
  ASSERT_TRUE(png.save(QString::fromStdString(m_dir / "p.png")));
  // A 24-bit TGA with its rows bottom first.
  std::string rows;
  // Rows run from y = 1 down to 0 and pixels are written as blue, green, red, giving a
  // bottom-first 24-bit TGA.
  for (int32_t y = 1; y >= 0; --y)
    for (int32_t x = 0; x < 3; ++x) {
      const uint32_t c = RedCorner(x, y);
      rows += {static_cast<char>(c & 0xFF), static_cast<char>((c >> 8) & 0xFF),
               static_cast<char>(c >> 16)};
    }
  const std::string tga = Write("b.tga", Tga(2, 24, 3, 2, 0, rows));
  // A grey picture: one byte a pixel.
  QImage grey(5, 3, QImage::Format_Grayscale8);
  grey.fill(0x40);
  grey.setPixel(0, 0, qRgb(0xC0, 0xC0, 0xC0));
  ASSERT_TRUE(grey.save(QString::fromStdString(m_dir / "g.png")));

  // The PNG and the TGA must both load through kLoadFile as 3 bytes per pixel, with row 0 at the
  // top.
  for (const std::string& path : {m_dir / "p.png", tga}) {
    CSurface s;
    ASSERT_EQ(s.Load(path, kLoadFile), 1) << path;
    ASSERT_EQ(s.GetSize(), (CSize{3, 2}));
    EXPECT_EQ(s.GetBytesPerPixel(), 3);
    for (int32_t y = 0; y < 2; ++y)
      for (int32_t x = 0; x < 3; ++x) EXPECT_EQ(PixelAt(s, x, y), RedCorner(x, y)) << path;
  }
  CSurface g;
  ASSERT_EQ(g.LoadFile(m_dir / "g.png"), 1);
  EXPECT_EQ(g.GetSize(), (CSize{5, 3}));
  // Each grey byte is spread over all three channels: 0xC0 becomes 0xC0C0C0 and 0x40 becomes
  // 0x404040.
  EXPECT_EQ(PixelAt(g, 0, 0), 0xC0C0C0u);
  EXPECT_EQ(PixelAt(g, 4, 2), 0x404040u);

  CSurface bad;
  Prime(bad);
  // A file that is not a picture and a missing file both fail, and the primed pixels survive.
  EXPECT_EQ(bad.LoadFile(Write("x.png", "not a picture")), 0);
  EXPECT_EQ(bad.LoadFile(m_dir / "absent.png"), 0);
  ExpectPrimed(bad);
}

}  // namespace
}  // namespace waveeditor::test
