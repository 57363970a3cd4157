// Blits with raster operations, clipping, pattern brushes and colour texts.
#include <gtest/gtest.h>

#include <QImage>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "gfx/Brush.h"
#include "gfx/Canvas.h"
#include "gfx/Colour.h"
#include "gfx/QtBridge.h"

namespace {

using platform::gfx::Canvas;
using platform::gfx::Colour;
using platform::gfx::RasterOp;
using platform::gfx::Rect;

constexpr Colour kOff = 0x000000, kOn = 0xFFFFFF;

// 2x2 images whose four pixels run through the four bit combinations:
// source bits 0 0 1 1, destination bits 0 1 0 1 (row by row).
struct TruthRow {
  RasterOp op;
  const char* name;
  int expected[4];
};

// Pixels are all-zero or all-one colours, so each pixel acts as one truth value. AndNot expects
// destination AND NOT source: pixel 1 (dst 1, src 0) stays 1, and every pixel with src 1 becomes
// 0.
TEST(RasterOps, TruthTablesOnTwoByTwoImages) {
  const TruthRow rows[] = {
      {RasterOp::Copy, "copy", {0, 0, 1, 1}}, {RasterOp::And, "and", {0, 0, 0, 1}},
      {RasterOp::Or, "or", {0, 1, 1, 1}},     {RasterOp::AndNot, "and not", {0, 1, 0, 0}},
      {RasterOp::Xor, "xor", {0, 1, 1, 0}},
  };
  const int src[4] = {0, 0, 1, 1}, dst[4] = {0, 1, 0, 1};
  for (const TruthRow& row : rows) {
    Canvas s(2, 2), d(2, 2);
    for (int i = 0; i < 4; ++i) {
      // Pixel i sits at column i % 2, row i / 2, so i = 2 is (0,1).
      s.setPixel(i % 2, i / 2, src[i] ? kOn : kOff);
      d.setPixel(i % 2, i / 2, dst[i] ? kOn : kOff);
    }
    // blit returns the rectangle it actually wrote, which here is the whole 2x2 destination.
    EXPECT_EQ(d.blit(0, 0, 2, 2, s, 0, 0, row.op), Rect::sized(0, 0, 2, 2)) << row.name;
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(d.pixel(i % 2, i / 2), row.expected[i] ? kOn : kOff) << row.name << " pixel " << i;
  }
}

TEST(RasterOps, CombinesEachColourBitSeparately) {
  Canvas s(1, 1, 0x0F00FF), d(1, 1, 0x00FFF0);
  // Each byte is combined on its own. Destination AND NOT source: low byte F0 & ~FF = 00, middle
  // FF & ~00 = FF, high 00 & ~0F = 00, which gives 0x00FF00.
  d.blit(0, 0, 1, 1, s, 0, 0, RasterOp::AndNot);
  EXPECT_EQ(d.pixel(0, 0), 0x00FF00u);
  // The unused byte of the pixel memory stays 0xFF whatever the operation.
  d.blit(0, 0, 1, 1, s, 0, 0, RasterOp::Xor);
  // Memory is blue, green, red, then the unused byte, as the pixel layout test below shows, so
  // index 3 is that byte of pixel (0,0).
  EXPECT_EQ(d.bits()[3], 0xFF);
}

struct ClipCase {
  const char* name;
  // Destination origin and size, then source origin, in the order blit takes them.
  int x, y, w, h, sx, sy;
  Rect written;
};

// Worked case "negative source origin": a 3x3 read starting at source (-1,-2) finds valid source
// columns 0..1 and only row 0. These land at destination x 1..2, y 2, which gives a 2x1 rectangle
// at (1,2).
TEST(Blit, ClipsToBothCanvasesAndNeverReadsOutside) {
  // A 4x4 source of distinct colours into an 6x6 destination.
  const ClipCase cases[] = {
      {"inside", 1, 1, 2, 2, 1, 1, Rect::sized(1, 1, 2, 2)},
      {"source runs past the right and bottom", 0, 0, 6, 6, 2, 3, Rect::sized(0, 0, 2, 1)},
      {"negative source origin", 0, 0, 3, 3, -1, -2, Rect::sized(1, 2, 2, 1)},
      {"destination partly off the left", -1, 0, 3, 1, 0, 0, Rect::sized(0, 0, 2, 1)},
      {"destination past the bottom", 0, 5, 4, 4, 0, 0, Rect::sized(0, 5, 4, 1)},
      {"source wholly outside", 0, 0, 2, 2, 4, 0, Rect{}},
      {"zero size", 0, 0, 0, 3, 0, 0, Rect{}},
  };
  for (const ClipCase& c : cases) {
    // Distinct source colours (red x+1, green y+1) let the check below tell which source pixel
    // landed where.
    Canvas src(4, 4), dst(6, 6, 0x123456);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x)
        src.setPixel(x, y, platform::gfx::rgb(uint8_t(x + 1), uint8_t(y + 1), 7));
    const Rect written = dst.blit(c.x, c.y, c.w, c.h, src, c.sx, c.sy);
    EXPECT_EQ(written, c.written) << c.name;
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 6; ++x) {
        // Pixels inside the written rectangle must equal the source pixel shifted by the blit
        // offsets. Every other pixel keeps the 0x123456 fill, which shows nothing outside was
        // touched.
        const Colour expected =
            written.contains(x, y) ? src.pixel(x - c.x + c.sx, y - c.y + c.sy) : Colour(0x123456);
        // ASSERT ends the test at the first wrong pixel, so one bad case does not flood the output
        // with 36 failures.
        ASSERT_EQ(dst.pixel(x, y), expected) << c.name << " at " << x << "," << y;
      }
  }
}

TEST(Blit, ReadsOnlyInsideTheGivenSourceArea) {
  // Two pictures one below the other in one canvas: copying from the upper
  // one never reaches into the lower one.
  Canvas block(2, 4, 0x111111), dst(2, 4, 0);
  // Rows 0-1 are the upper picture (0x111111) and rows 2-3 the lower one (0x222222).
  block.fillRect(Rect{0, 2, 2, 4}, 0x222222);
  // Reading 4 rows from source row 1, limited to the source area rows 0..1, leaves only row 1.
  // That one row is written at destination row 0.
  EXPECT_EQ(dst.blit(0, 0, 2, 4, block, 0, 1, RasterOp::Copy, Rect{0, 0, 2, 2}),
            Rect::sized(0, 0, 2, 1));
  EXPECT_EQ(dst.pixel(0, 0), 0x111111u);
  // Destination row 1 would have come from source row 2 in the lower picture, so it keeps its 0.
  EXPECT_EQ(dst.pixel(0, 1), 0u);
  // A source area of rows 5..9 lies below the 4-row canvas, so nothing can be read.
  EXPECT_EQ(dst.blit(0, 0, 2, 2, block, 0, 0, RasterOp::Copy, Rect{0, 5, 2, 9}), Rect{});
}

TEST(Blit, OverlappingCopyWithinOneCanvasUsesTheOldPixels) {
  Canvas c(4, 1);
  for (int x = 0; x < 4; ++x) c.setPixel(x, 0, Colour(x + 1));
  // Copies pixels 0..2 onto 1..3 of the same row. Copying left to right in place would smear pixel
  // 1 and give 1 1 1 1 instead of 1 1 2 3.
  c.blit(1, 0, 3, 1, c, 0, 0);
  EXPECT_EQ(c.pixel(0, 0), 1u);
  EXPECT_EQ(c.pixel(1, 0), 1u);
  EXPECT_EQ(c.pixel(2, 0), 2u);
  EXPECT_EQ(c.pixel(3, 0), 3u);
}

TEST(Canvas, PixelMemoryIsTopDownBlueGreenRedWithPitch) {
  Canvas c(3, 2);
  c.setPixel(2, 1, platform::gfx::rgb(0x11, 0x22, 0x33));
  // The pitch may be padded beyond 3 pixels x 4 bytes, so the offset below uses the pitch rather
  // than the width.
  ASSERT_GE(c.pitch(), 12);
  // Pixel (2,1) is row 1 times the pitch plus 2 pixels of 4 bytes. Byte 0 holds blue and byte 2
  // red, the reverse of the rgb argument order.
  const uint8_t* p = c.bits() + 1 * c.pitch() + 2 * 4;
  EXPECT_EQ(p[0], 0x33);
  EXPECT_EQ(p[1], 0x22);
  EXPECT_EQ(p[2], 0x11);
}

TEST(MemoryCanvas, HandlesFindTheirCanvasUntilDeleted) {
  // Handles are positive, and the canvas is handed over to the handle table.
  const int32_t h = platform::gfx::addMemoryCanvas(std::make_unique<Canvas>(2, 2, 0xABCDEF));
  ASSERT_GT(h, 0);
  ASSERT_NE(platform::gfx::memoryCanvas(h), nullptr);
  EXPECT_EQ(platform::gfx::memoryCanvas(h)->pixel(1, 1), 0xABCDEFu);
  EXPECT_TRUE(platform::gfx::deleteMemoryCanvas(h));
  EXPECT_EQ(platform::gfx::memoryCanvas(h), nullptr);
  EXPECT_FALSE(platform::gfx::deleteMemoryCanvas(h));  // a second delete finds nothing
  EXPECT_NE(platform::gfx::addMemoryCanvas(std::make_unique<Canvas>(1, 1)),
            h);  // numbers are not reused
}

// A 2x2 pattern: A B / C D.
constexpr Colour A = 0x0000AA, B = 0x00BB00, C = 0xCC0000, D = 0x00DDDD;

struct OriginCase {
  const char* name;
  int ox, oy;
  Rect fill;
  // expected colours of canvas pixels (0,0) (1,0) (0,1) (1,1) when filled
  Colour at00, at10, at01, at11;
};

// With brush origin (ox,oy), canvas pixel (x,y) takes pattern pixel ((x - ox) mod 2, (y - oy) mod
// 2). For origin 5,8, pixel (0,0) takes (1,0), which is B.
TEST(PatternBrush, TilesFromTheCanvasBrushOrigin) {
  Canvas pattern(2, 2);
  pattern.setPixel(0, 0, A);
  pattern.setPixel(1, 0, B);
  pattern.setPixel(0, 1, C);
  pattern.setPixel(1, 1, D);
  const platform::gfx::Brush brush = platform::gfx::Brush::pattern(pattern);
  const OriginCase cases[] = {
      {"origin 0,0", 0, 0, Rect::sized(0, 0, 2, 2), A, B, C, D},
      {"origin 1,0 shifts right", 1, 0, Rect::sized(0, 0, 2, 2), B, A, D, C},
      {"origin 0,1 shifts down", 0, 1, Rect::sized(0, 0, 2, 2), C, D, A, B},
      {"negative origin", -1, -1, Rect::sized(0, 0, 2, 2), D, C, B, A},
      {"far origin wraps", 5, 8, Rect::sized(0, 0, 2, 2), B, A, D, C},
      // The pattern is anchored to the canvas, not to the filled rectangle.
      {"fill starting at 1,1", 0, 0, Rect::sized(1, 1, 3, 3), 0, 0, 0, D},
  };
  for (const OriginCase& c : cases) {
    // The black background makes pixels the fill misses read 0 in the last case.
    Canvas target(4, 4, 0);
    target.setBrushOrigin(c.ox, c.oy);
    target.fillRect(c.fill, brush);
    EXPECT_EQ(target.pixel(0, 0), c.at00) << c.name;
    EXPECT_EQ(target.pixel(1, 0), c.at10) << c.name;
    EXPECT_EQ(target.pixel(0, 1), c.at01) << c.name;
    EXPECT_EQ(target.pixel(1, 1), c.at11) << c.name;
    // The pattern repeats every two pixels in both directions.
    if (c.fill.contains(3, 3)) {
      EXPECT_EQ(target.pixel(3, 3), target.pixel(1, 1)) << c.name;
    }
  }
}

TEST(SolidBrush, FillsClippedRectangleWithRasterOp) {
  Canvas target(3, 3, 0x0000FF);
  const int32_t h = platform::gfx::createSolidBrush(0x00FF00);
  ASSERT_NE(platform::gfx::brushFromHandle(h), nullptr);
  // The rectangle runs far past the left and bottom edges. fillRect clips it to columns 0..2 and
  // rows 1..3 and returns that clipped rectangle.
  EXPECT_EQ(target.fillRect(Rect{-5, 1, 2, 99}, *platform::gfx::brushFromHandle(h)),
            (Rect{0, 1, 2, 3}));
  EXPECT_EQ(target.pixel(1, 2), 0x00FF00u);
  // Column 2 lies outside the exclusive right edge 2, so it keeps the starting 0x0000FF.
  EXPECT_EQ(target.pixel(2, 2), 0x0000FFu);
  EXPECT_EQ(target.pixel(0, 0), 0x0000FFu);
  target.fillRect(Rect{0, 0, 3, 3}, *platform::gfx::brushFromHandle(h), RasterOp::Or);
  // Pixel (2,0) was never filled, so Or gives 0x0000FF | 0x00FF00 = 0x00FFFF.
  EXPECT_EQ(target.pixel(2, 0), 0x00FFFFu);
  EXPECT_TRUE(platform::gfx::deleteBrush(h));
  EXPECT_EQ(platform::gfx::brushFromHandle(h), nullptr);
}

// Decimal texts are the colour number written out: 65280 = 255 * 256, green only, which is
// 0x00FF00. Blanks around the number are accepted.
TEST(ColourText, ConvertsHexAndDecimalTexts) {
  const struct {
    const char* text;
    std::optional<Colour> colour;
  } cases[] = {
      {"&HFF", 0x0000FF},                                  // red
      {"&hff", 0x0000FF},       {"&H00FF00", 0x00FF00},    // green
      {"&HFF0000", 0xFF0000},                              // blue: BBGGRR
      {"&H8080FF&", 0x8080FF},                             // long-type suffix
      {"0x00FF00", 0x00FF00},   {"&H0000FFFF", 0x00FFFF},  // yellow, not sign-extended
      {"&HFFFFFFFF", 0xFFFFFF},                            // only 24 bits count
      {"255", 0x0000FF},        {" 65280 ", 0x00FF00},      {"", std::nullopt},
      {"&H", std::nullopt},     {"&HXYZ", std::nullopt},    {"red", std::nullopt},
      {"-1", std::nullopt},     {"&H&H0x12", std::nullopt},
  };
  // Unparsable texts, including empty and negative ones, must give no colour at all rather than
  // black.
  for (const auto& c : cases)
    EXPECT_EQ(platform::gfx::colourFromText(c.text), c.colour) << '"' << c.text << '"';
}

// A canvas made of a picture owns its pixels, whatever the picture's format
// and whether the picture is handed over or kept: the two change apart.
TEST(Canvas, ACanvasMadeOfAPictureOwnsItsPixels) {
  using platform::gfx::rgb;
  for (const QImage::Format format :
       {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_RGB888}) {
    for (const bool handedOver : {false, true}) {
      SCOPED_TRACE(testing::Message() << "format " << format << (handedOver ? " handed over" : ""));
      QImage picture(4, 3, format);
      picture.fill(QColor(255, 0, 0));
      // QImage copies share pixel data until one is written, so kept reveals whether the canvas
      // writes through to the picture's memory.
      QImage kept = picture;  // another image sharing the picture's pixels
      std::unique_ptr<platform::gfx::Canvas> canvas =
          handedOver ? platform::gfx::canvasFromImage(std::move(picture))
                     : platform::gfx::canvasFromImage(picture);
      ASSERT_EQ(canvas->width(), 4);
      EXPECT_EQ(canvas->pixel(1, 1), rgb(255, 0, 0));
      const uint8_t* pixels = canvas->bits();
      canvas->setPixel(1, 1, rgb(0, 0, 255));
      // Writing a pixel must neither detach nor reallocate the memory that bits() returned.
      EXPECT_EQ(canvas->bits(), pixels);  // the address stays put
      // The canvas's new pixel must not show in kept, and kept's green fill below must not show in
      // the canvas.
      EXPECT_EQ(QColor(kept.pixel(1, 1)), QColor(255, 0, 0));
      kept.fill(QColor(0, 255, 0));
      EXPECT_EQ(canvas->pixel(2, 2), rgb(255, 0, 0));
    }
  }
}

TEST(ReservedCanvas, RowsReadZeroUntilDrawnAndStayPut) {
  using platform::gfx::rgb;
  // 300 x 2000 pixels at 4 bytes each is 2,400,000 bytes; the pitch check shows rows are packed
  // without padding.
  std::unique_ptr<Canvas> c = platform::gfx::reservedCanvas(300, 2000);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->width(), 300);
  EXPECT_EQ(c->height(), 2000);
  EXPECT_EQ(c->pitch(), 300 * 4);
  EXPECT_EQ(c->pixel(299, 1999), 0u);
  const uint8_t* pixels = c->bits();
  c->setPixel(299, 1999, rgb(1, 2, 3));
  Canvas other(2, 2, rgb(9, 8, 7));
  // A blit into row 1000, far from row 1999, must not disturb that pixel or move the memory.
  c->blit(0, 1000, 2, 2, other, 0, 0);
  EXPECT_EQ(c->bits(), pixels);  // drawing never moves the pixel memory
  EXPECT_EQ(c->pixel(299, 1999), rgb(1, 2, 3));
  EXPECT_EQ(c->pixel(1, 1001), rgb(9, 8, 7));
  // The canvas is handed to the handle table so that deleting its handle releases it.
  const int32_t handle = platform::gfx::addMemoryCanvas(std::move(c));
  EXPECT_TRUE(platform::gfx::deleteMemoryCanvas(handle));  // frees the reserved memory
  // A zero or negative width or height gives no canvas rather than an empty one.
  for (const auto& [w, h] : {std::pair{0, 5}, std::pair{5, 0}, std::pair{-1, 5}}) {
    EXPECT_EQ(platform::gfx::reservedCanvas(w, h), nullptr) << w << "x" << h;
  }
}

}  // namespace
