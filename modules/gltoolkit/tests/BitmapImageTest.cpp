/*
 * Tests CBitmapImage reading, writing and converting pictures, and CScreenGrab's size checks,
 * against bitmap files built byte by byte with MakeBitmap or saved through Qt. The fixture pins
 * the GL texture size limit at 64 so that widths at and just above it can be tried, and passes 0
 * again after each test. Stream writes the bytes to a new numbered file and reopens the one shared
 * stream on it, so a stream it returned earlier now reads the newest file.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <cstdlib>
#include <string>
#include <vector>

#include "BitmapSupport.h"
#include "gltoolkit/GLState.h"
#include "gltoolkit/ScreenGrab.h"
#include "gltoolkit/resources/BitmapImage.h"
#include "gltoolkit/resources/FileStream.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

namespace plivor {
namespace {

using test::BitmapFields;
using test::MakeBitmap;

class BitmapImageTest : public ::testing::Test {
 protected:
  // With the limit pinned at 64, the 65-pixel widths below are over it and 64 is within it.
  void SetUp() override { GLPinMaxTextureSize(64); }
  void TearDown() override { GLPinMaxTextureSize(0); }

  // Opens the bytes as a file.
  CFileStream& Stream(const std::string& bytes) {
    // Each call writes a fresh file, image0, image1 and so on, and closes the previous one first
    // because m_stream is reused.
    const std::string path = m_dir / ("image" + std::to_string(m_files++));
    testsupport::WriteFile(path, bytes);
    m_stream.Close();
    EXPECT_TRUE(m_stream.Open(path, CFileStream::kRead, true));
    return m_stream;
  }

  testsupport::TempDir m_dir{"bitmap"};
  CFileStream m_stream;
  int m_files = 0;
};

TEST_F(BitmapImageTest, ReadsTwentyFourBitFilesAsRedGreenBlue) {
  // 3 x 2: rows of 9 bytes padded to 12; the file holds blue, green, red.
  const std::vector<uint8_t> bgr = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
  CBitmapImage image;
  ASSERT_TRUE(image.Read(Stream(MakeBitmap({}, bgr)), nullptr));
  EXPECT_EQ(image.GetWidth(), 3);
  EXPECT_EQ(image.GetHeight(), 2);
  // 3 pixels of 3 bytes make 9, rounded up to a multiple of 4 gives 12; two such rows make 24.
  EXPECT_EQ(image.GetRowSize(), 12);
  EXPECT_EQ(image.GetImageSize(), 24);
  EXPECT_EQ(image.GetBytesPerPixel(), 3);
  // PixelAt(2, 1) is the last pixel of the second stored row: file bytes 16, 17, 18 as blue,
  // green, red come out red first as 18, 17, 16.
  const uint8_t* p = image.PixelAt(2, 1);
  EXPECT_EQ((std::vector<uint8_t>{p[0], p[1], p[2]}), (std::vector<uint8_t>{18, 17, 16}));

  // Written back (headers and all): the same bytes.
  const std::string out = m_dir / "out.bmp";
  CFileStream writer;
  ASSERT_TRUE(writer.Open(out, CFileStream::kWrite, true));
  EXPECT_TRUE(image.Write(writer, true));
  writer.Close();
  const std::string written = testsupport::ReadFile(out);
  const std::string expected = MakeBitmap({}, bgr);
  // 54 header bytes plus 24 pixel bytes.
  ASSERT_EQ(written.size(), 78u);
  EXPECT_EQ(static_cast<uint8_t>(written[2]), 78);  // the file size
  EXPECT_EQ(written.substr(0, 38), expected.substr(0, 38));
  // Write fills the resolution fields that MakeBitmap leaves zero, so bytes 38 to 45 differ: 38
  // and 39 are checked as 0x270F little-endian, and 40 to 45 are not compared.
  EXPECT_EQ(written.substr(38, 2), "\x0f\x27");  // 9999 pixels a metre
  EXPECT_EQ(written.substr(46), expected.substr(46));
  EXPECT_EQ(image.PixelAt(2, 1)[0], 18);  // unchanged in memory

  // Written, read back and written again: the same bytes.
  CBitmapImage again;
  // The second write of the re-read picture must match the first byte for byte.
  ASSERT_TRUE(again.Read(Stream(written), nullptr));
  const std::string second = m_dir / "second.bmp";
  ASSERT_TRUE(writer.Open(second, CFileStream::kWrite, true));
  EXPECT_TRUE(again.Write(writer, true));
  writer.Close();
  EXPECT_EQ(testsupport::ReadFile(second), written);

  // A stream that takes nothing is no success.
  CFileStream closed;
  EXPECT_FALSE(image.Write(closed, false));
}

// Pictures a user chooses: every common bitmap depth and encoding and PNG
// come out as 24-bit pictures with bottom-up rows; a 2 x 2 picture of red,
// green (top) and blue, white (bottom). Refusals give their reason.
TEST_F(BitmapImageTest, ReadPictureTakesCommonFormatsAndSaysWhyNot) {
  const std::string folder = m_dir.Path() + "/";
  QImage argb(2, 2, QImage::Format_ARGB32);
  argb.setPixel(0, 0, qRgb(255, 0, 0));
  argb.setPixel(1, 0, qRgb(0, 255, 0));
  argb.setPixel(0, 1, qRgb(0, 0, 255));
  argb.setPixel(1, 1, qRgb(255, 255, 255));
  ASSERT_TRUE(argb.save(QString::fromStdString(folder + "32.bmp"), "BMP"));
  QImage indexed = argb.convertToFormat(QImage::Format_Indexed8);
  ASSERT_TRUE(indexed.save(QString::fromStdString(folder + "8.bmp"), "BMP"));
  QImage clear = argb;
  clear.setPixel(1, 0, qRgba(0, 255, 0, 0));  // transparent: lies over black
  ASSERT_TRUE(clear.save(QString::fromStdString(folder + "clear.png"), "PNG"));
  // Bytes are blue, green, red, bottom row first: blue and white below, red and green above, the
  // same picture as the Qt files.
  testsupport::WriteFile(folder + "24.bmp",
                         MakeBitmap(BitmapFields{.width = 2, .height = 2},
                                    {255, 0, 0, 255, 255, 255, 0, 0, 255, 0, 255, 0}));
  BitmapFields sixteen{.width = 2, .height = 2, .bitsPerPixel = 16};
  testsupport::WriteFile(folder + "16.bmp",
                         MakeBitmap(sixteen, {0x1F, 0x00, 0xFF, 0x7F, 0x00, 0x7C, 0xE0, 0x03}));
  // Run-length encoded, 8 bits: a palette of the four colours.
  std::string rle = MakeBitmap(
      BitmapFields{.width = 2, .height = 2, .bitsPerPixel = 8, .compression = 1, .dataOffset = 70});
  // The header is cut to 54 bytes so the 16-byte palette follows it and the runs start at 54 + 16
  // = 70, the data offset given.
  rle.resize(54);
  const std::string palette("\0\0\xFF\0\0\xFF\0\0\xFF\0\0\0\xFF\xFF\xFF\0", 16);
  const std::string runs("\1\2\1\3\0\0\1\0\1\1\0\1", 12);
  // Offset 34 holds the pixel data size, here the 12 run bytes, and offset 46 the number of
  // palette colours, 4.
  test::Put(rle, 34, static_cast<uint32_t>(runs.size()), 4);
  test::Put(rle, 46, 4, 4);
  testsupport::WriteFile(folder + "rle8.bmp", rle + palette + runs);

  struct Pixel {
    int r, g, b;
  };
  const struct {
    const char* file;
    Pixel topRight;
  } read[] = {{"24.bmp", {0, 255, 0}}, {"32.bmp", {0, 255, 0}},   {"8.bmp", {0, 255, 0}},
              {"16.bmp", {0, 255, 0}}, {"rle8.bmp", {0, 255, 0}}, {"clear.png", {0, 0, 0}}};
  for (const auto& c : read) {
    SCOPED_TRACE(c.file);
    CBitmapImage image;
    std::string why;
    ASSERT_TRUE(image.ReadPicture(folder + c.file, why)) << why;
    ASSERT_EQ(image.GetWidth(), 2);
    ASSERT_EQ(image.GetHeight(), 2);
    EXPECT_EQ(image.GetBytesPerPixel(), 3);
    // Each channel may differ by up to 8 to allow for rounding in conversions; memory holds red,
    // green, blue as p[0], p[1], p[2].
    const auto near = [](const uint8_t* p, Pixel want) {
      return std::abs(p[0] - want.r) <= 8 && std::abs(p[1] - want.g) <= 8 &&
             std::abs(p[2] - want.b) <= 8;
    };
    EXPECT_TRUE(near(image.PixelAt(0, 1), {255, 0, 0}));  // top left: the last row
    EXPECT_TRUE(near(image.PixelAt(1, 1), c.topRight));
    EXPECT_TRUE(near(image.PixelAt(0, 0), {0, 0, 255}));
    EXPECT_TRUE(near(image.PixelAt(1, 0), {255, 255, 255}));
  }

  // 65 pixels wide is one above the pinned limit, so the reason must give the size.
  QImage wide(65, 1, QImage::Format_RGB32);
  wide.fill(Qt::gray);
  ASSERT_TRUE(wide.save(QString::fromStdString(folder + "wide.png"), "PNG"));
  testsupport::WriteFile(folder + "text.bmp", "not a picture at all");
  const struct {
    const char* file;
    const char* reason;  // a part of the reason
  } refused[] = {{"wide.png", "65 x 1 pixels"}, {"text.bmp", ""}, {"missing.png", ""}};
  for (const auto& c : refused) {
    SCOPED_TRACE(c.file);
    CBitmapImage image;
    std::string why;
    EXPECT_FALSE(image.ReadPicture(folder + c.file, why));
    EXPECT_FALSE(why.empty());
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    EXPECT_EQ(image.GetPixels(), nullptr);
  }
}

TEST_F(BitmapImageTest, GrabRectsMustFitThirtyTwoBits) {
  CScreenGrab grab;
  struct Case {
    int32_t width, height;
    bool taken;
  };
  // For the last case a row of 65536 pixels at 3 bytes is 196608 bytes, but 65536 rows make
  // 12884901888 bytes, more than 32 bits hold.
  const Case cases[] = {
      {5, 2, true},
      {0, 2, false},
      {5, -1, false},
      {0x7FFFFFFF, 1, false},     // 3 bytes a pixel: the row alone overflows
      {0x10000, 0x10000, false},  // rows fit, the whole does not
  };
  for (const Case& c : cases)
    EXPECT_EQ(grab.SetRect(0, 0, c.width, c.height), c.taken) << c.width << " x " << c.height;
  // 3 comes back as 4, while 8 is kept as given.
  grab.SetRowAlignment(3);
  EXPECT_EQ(grab.GetRowAlignment(), 4);
  grab.SetRowAlignment(8);
  EXPECT_EQ(grab.GetRowAlignment(), 8);
  EXPECT_FALSE(grab.SaveToFile(m_dir / "nothing.bmp", true));  // the last rect was refused
}

TEST_F(BitmapImageTest, RefusesWhatItCannotReadSafely) {
  struct Case {
    const char* name;
    std::string file;
  };
  BitmapFields eightBit;
  eightBit.bitsPerPixel = 8;
  BitmapFields thirtyTwo;
  thirtyTwo.bitsPerPixel = 32;
  BitmapFields packed;
  packed.compression = 1;
  BitmapFields topDown;
  topDown.height = -2;
  BitmapFields palette;
  // The pixel data is said to start 1024 bytes after the headers instead of right after them.
  palette.dataOffset = 54 + 1024;
  BitmapFields empty;
  empty.width = 0;
  BitmapFields wide;
  wide.width = 65;  // one above the pinned texture limit
  BitmapFields huge;
  // The pixel size is far above MakeBitmap's 2^26-byte cap, so only the headers are written and
  // Read must refuse from them alone.
  huge.width = huge.height = 0x7FFFFFFF;
  BitmapFields magic;
  magic.magic = "BX";
  // The default 3 x 2, 24-bit file of 78 bytes; the short cases are cut from it, 10 bytes inside
  // the 14-byte file header, 40 inside the 54 bytes of both headers.
  const std::string full = MakeBitmap({});
  const Case cases[] = {
      {"not BM", MakeBitmap(magic)},
      {"short file header", full.substr(0, 10)},
      {"short information header", full.substr(0, 40)},
      {"8-bit", MakeBitmap(eightBit)},
      {"32-bit", MakeBitmap(thirtyTwo)},
      {"compressed", MakeBitmap(packed)},
      {"top-down", MakeBitmap(topDown)},
      {"pixels elsewhere", MakeBitmap(palette)},
      {"no width", MakeBitmap(empty)},
      {"wider than GL takes", MakeBitmap(wide)},
      {"huge", MakeBitmap(huge)},
      {"last byte missing", full.substr(0, full.size() - 1)},
  };
  CBitmapImage image;
  // A good read first, so each refusal can be shown to leave the 3 x 2 picture in place.
  ASSERT_TRUE(image.Read(Stream(full), nullptr));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(image.Read(Stream(c.file), nullptr));
    EXPECT_EQ(image.GetWidth(), 3);  // kept what it had
    EXPECT_NE(image.GetPixels(), nullptr);
  }
  BitmapFields limit;
  limit.width = 64;
  // Exactly the limit, 64 wide, is still taken after the refusals.
  EXPECT_TRUE(image.Read(Stream(MakeBitmap(limit)), nullptr));
}

TEST_F(BitmapImageTest, WeightScalesAndClips) {
  CBitmapImage image;
  // The weight is 2 for every pixel: file bytes 10, 200, 100 (blue, green, red) become 20, 400,
  // 200, 400 is clipped to 255, and red first in memory gives 200, 255, 20.
  ASSERT_TRUE(
      image.Read(Stream(MakeBitmap({}, {10, 200, 100})), [](float, float) { return 2.0f; }));
  const uint8_t* p = image.PixelAt(0, 0);
  EXPECT_EQ((std::vector<uint8_t>{p[0], p[1], p[2]}), (std::vector<uint8_t>{200, 255, 20}));
}

TEST_F(BitmapImageTest, RawRgbaTakesWholeRows) {
  struct Case {
    int32_t width;
    int32_t bytes;
    int32_t rows;  // 0: refused
  };
  // Width 2 takes 8 bytes a row: 27 bytes give three whole rows with 3 left over, 7 bytes not even
  // one.
  const Case cases[] = {
      {2, 4 * 2 * 3 + 3, 3},  // extra bytes beyond the last row are ignored
      {2, 4 * 2 - 1, 0},      // not one whole row
      {0, 64, 0},
      {-4, 64, 0},
      {0x7FFFFFFF, 64, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << " " << c.bytes);
    CBitmapImage image;
    std::string bytes(static_cast<size_t>(c.bytes), '\x7f');
    EXPECT_EQ(image.ReadRawRgba(Stream(bytes), c.width), c.rows > 0);
    // The height is the count of whole rows and stays 0 on refusal.
    EXPECT_EQ(image.GetHeight(), c.rows);
    if (c.rows) {
      EXPECT_EQ(image.GetRowSize(), 4 * c.width);
    }
  }
}

TEST_F(BitmapImageTest, ColourKeyAndAlphaMap) {
  // Two pixels, magenta and grey (blue, green, red in the file).
  CBitmapImage source;
  ASSERT_TRUE(
      source.Read(Stream(MakeBitmap({.width = 2, .height = 1}, {255, 0, 255, 8, 8, 8})), nullptr));
  CBitmapImage keyed;
  // 0xFF00FF is red 255, green 0, blue 255 under red + green * 256 + blue * 65536, so magenta gets
  // the key alpha 0.5 and grey the other alpha 1.0.
  ASSERT_TRUE(keyed.ColourKeyFrom(source, 0xFF00FF, 0.5f, 1.0f));
  EXPECT_EQ(keyed.GetBytesPerPixel(), 4);
  EXPECT_EQ(keyed.PixelAt(0, 0)[3], 127);  // trunc(0.5 * 255)
  EXPECT_EQ(keyed.PixelAt(1, 0)[3], 255);
  EXPECT_EQ(keyed.PixelAt(0, 0)[0], 255);

  CBitmapImage mapped;
  // The alpha-mapped pixel's first byte reads 255 although the source byte was 8.
  ASSERT_TRUE(mapped.AlphaMapFrom(source, 0, 0, 1.0f / 16));  // red (first byte) only
  EXPECT_EQ(mapped.PixelAt(1, 0)[3], 1);                      // 8 / 16 = 0.5: away from zero
  EXPECT_EQ(mapped.PixelAt(1, 0)[0], 255);

  // Conversions want 3 bytes a pixel.
  CBitmapImage refused;
  // keyed holds 4 bytes a pixel, so both conversions from it are refused.
  EXPECT_FALSE(refused.ColourKeyFrom(keyed, 0, 0, 0));
  EXPECT_FALSE(refused.AlphaMapFrom(keyed, 1, 1, 1));

  // As these cases show, w3 weights the first value and w1 the third: 1 * 2.5 rounds to 3, 1 * -1
  // is held at 0, and 255 * 3 = 765 is held at 255.
  EXPECT_EQ(AlphaFromRgb(255, 255, 255, 1, 1, 1), 255);  // limited
  EXPECT_EQ(AlphaFromRgb(1, 0, 0, 0, 0, 2.5f), 3);       // 2.5 rounds up
  EXPECT_EQ(AlphaFromRgb(0, 0, 1, -1, 0, 0), 0);
}

}  // namespace
}  // namespace plivor
