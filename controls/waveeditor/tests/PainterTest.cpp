/*
 * Tests the wave editor's drawing code: the pixel window's column primitives, the picture scaler,
 * the wave painter's background, column, shadow and foreground routines, and the play-line trail.
 * Every test draws onto an in-memory Surface and checks single pixels, so the expected numbers pin
 * down the rounding rules. Gradients stop one step short of their end colour, and blends weigh by
 * a strength out of 65536. The PainterTest fixture gives each test a 32×20 surface and a temporary
 * directory for generated BMP pictures. Painters get Prepare with the surface area before anything
 * is painted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WaveSupport.h"
#include "testsupport/TempDir.h"
#include "waveeditor/display/PlayLineTrail.h"
#include "waveeditor/display/WavePainter.h"

namespace waveeditor {
namespace {

using namespace waveeditor::test;

TEST(PixelWindow, GradientStopsOneStepShortAndBlendWeighs) {
  Surface s(4, 4);
  CPixelWindow w;
  w.Attach(s.Area());
  // Each row adds 63.75, truncated: row 1 is 0x3F and row 3 is 0xBF, so the last row never reaches
  // 0xFF.
  w.GradientColumn(0, 0, 4, 0x000000, 0x0000FF);  // steps of 0xFF / 4
  EXPECT_EQ(s.Pixel(0, 0), 0x00u);
  EXPECT_EQ(s.Pixel(0, 1), 0x3Fu);
  EXPECT_EQ(s.Pixel(0, 3), 0xBFu);
  // A strength of 32768 out of 65536 halves each channel: 0xC0 / 2 = 0x60.
  w.BlendColumn(1, 0, 2, 0xC0C0C0, 32768);  // half strength over black
  EXPECT_EQ(s.Pixel(1, 0), 0x606060u);
  // Rows above the area are dropped rather than wrapping; row 1 is covered and row 2 is not.
  w.XorRect({2, -5, 10, 1}, 0xFFFFFF);  // clipped to the area
  EXPECT_EQ(s.Pixel(3, 1), 0xFFFFFFu);
  EXPECT_EQ(s.Pixel(3, 2), 0u);
  w.FillColumn(3, 0, 4, 0x808080);
  // Only the first row is scaled: 0x80 × 0.75 = 0x60, while row 2 keeps 0x80.
  w.ScaleColumn(3, 0, 1, 0.75f);
  EXPECT_EQ(s.Pixel(3, 0), 0x606060u);
  EXPECT_EQ(s.Pixel(3, 2), 0x808080u);
}

TEST(PictureScaler, InterpolatesInSteps) {
  // Two RGB pixels, black then white, followed by two spare bytes.
  const uint8_t row[8] = {0, 0, 0, 255, 255, 255, 0, 0};
  CPictureScaler scaler;
  scaler.SetSource(row, 2, 1);
  uint8_t out[12] = {};
  // Four pixels interpolated from black to white in quarters (0, 63, 127, 191), stopping one step
  // short of white like the gradient.
  scaler.ScaleTo(out, 4, 1, 12);
  EXPECT_EQ(std::vector<int>(out, out + 12),
            (std::vector<int>{0, 0, 0, 63, 63, 63, 127, 127, 127, 191, 191, 191}));
  uint8_t column[6] = {};
  scaler.SetSource(row, 1, 2, 3);  // one column: black over white
  scaler.ScaleColumnTo(0, column, 3, 2);
  EXPECT_EQ(column[0], 0);
  EXPECT_EQ(column[3], 127);
}

class PainterTest : public ::testing::Test {
 protected:
  // Red encodes x × 10 and green y × 10, so pixels differ by position; the constant blue 0x40
  // marks a pixel as coming from the picture.
  std::string Picture(const char* name, int32_t w, int32_t h) {
    const std::string path = dir.Path() + "/" + name;
    testsupport::WriteFile(path, Bmp(w, h, [](int32_t x, int32_t y) {
                             return static_cast<uint32_t>((x * 10) << 16 | (y * 10) << 8 | 0x40);
                           }));
    return path;
  }
  testsupport::TempDir dir;
  Surface s{32, 20};
};

TEST_F(PainterTest, BackgroundGradientByDefaultAndPictureRotatesByPhase) {
  CWavePainter painter;
  painter.Prepare(s.Area());
  painter.PaintBackground(0);
  EXPECT_EQ(s.Pixel(5, 0), 0x600000u);
  s.SavePng("wavepainter_defaults.png");
  ASSERT_TRUE(painter.SetBackgroundPicture(Picture("back.bmp", 32, 20)));
  painter.PaintBackground(0);
  // A copy of the unshifted picture that the shifted paints are compared against.
  const Surface unrotated = s;
  // (phase, columns shifted)
  for (auto [phase, d] : std::vector<std::pair<float, int>>{
           {0.0f, 0}, {1.0f, 31}, {0.5f, 15}, {-2.0f, 0}, {7.0f, 31}}) {
    painter.PaintBackground(phase);
    for (int32_t x = 0; x < 32; ++x)
      ASSERT_EQ(s.Pixel(x, 7), unrotated.Pixel((x - d + 32) % 32, 7)) << phase << " " << x;
  }
  painter.SetBackgroundColours(0x112233, 0x112233);  // drops the picture
  painter.PaintBackground(0.5f);
  // Equal stops give a flat colour down to the bottom-right pixel.
  EXPECT_EQ(s.Pixel(31, 19), 0x112233u);
  EXPECT_FALSE(painter.HasBackgroundPicture());
}

TEST_F(PainterTest, ShadowLiesBelowRightUnlessOffOrAtTheEdge) {
  CWavePainter painter;
  painter.SetShadowBrightness(0.5f);
  painter.Prepare(s.Area());
  painter.SetColumnGradient(0xFFFFFF, 0xFFFFFF);
  // (shadow height, column): o = trunc(height x 20)
  for (auto [height, x, shadowed] : std::vector<std::tuple<float, int, bool>>{
           {0.0f, 3, false}, {0.1f, 3, true}, {0.1f, 29, true}, {0.1f, 30, false}}) {
    // The background is reset to mid grey each round, so a shadow shows as 0x80 × brightness 0.5 =
    // 0x40.
    s.pixels.assign(s.pixels.size(), 0x80);
    painter.SetShadowHeight(height);
    painter.Column({x, 5, 5, 8});
    // With a surface 20 rows high, height 0.1 gives an offset of 2 to the right and down, and
    // height 0 gives no visible shadow.
    const int o = static_cast<int>(height * 20);
    EXPECT_EQ(s.Pixel(x, 5), 0xFFFFFFu);
    if (shadowed) {
      EXPECT_EQ(s.Pixel(x + o, 5 + o), 0x404040u) << x;
      EXPECT_EQ(s.Pixel(x + o, 9 + o), 0x404040u) << x;
      // The shadow ends where the column ends, four rows below its top plus the offset.
      EXPECT_EQ(s.Pixel(x + o, 10 + o), 0x808080u) << x;
    } else {
      // At x = 30 the shadow would start in column 32, past the right edge, so nothing to the
      // right changes.
      for (int32_t c = x + 1; c < 32; ++c) EXPECT_EQ(s.Pixel(c, 10), 0x808080u) << x;
    }
  }
}

TEST_F(PainterTest, ColumnGradientFollowsTheZoom) {
  CWavePainter painter;
  painter.SetShadowHeight(0);
  painter.Prepare(s.Area());
  painter.SetColumnGradient(0xFF0000, 0x0000FF);
  // Zoom 1 paints all 20 rows in the top colour; zoom 50 spreads the full gradient down the
  // column.
  painter.SetColumnColourForZoom(1);
  painter.Column({4, 0, 0, 19});
  EXPECT_EQ(s.Rows(4, 0xFF0000).size(), 20u);  // top colour only
  painter.SetColumnColourForZoom(50);
  painter.Column({4, 0, 0, 19});
  EXPECT_EQ(s.Pixel(4, 0), 0xFF0000u);
  EXPECT_LT(s.Pixel(4, 19) >> 16, 0x10u);  // one step short of the bottom colour
  EXPECT_GT(s.Pixel(4, 19) & 0xFF, 0xE0u);
}

TEST_F(PainterTest, ForegroundPictureOrTheConstructionLaneGradient) {
  CWavePainter painter;
  painter.SetShadowHeight(0);
  // A missing file fails and leaves the lane gradient in use.
  EXPECT_FALSE(painter.SetForegroundPicture(dir.Path() + "/missing.bmp", true));
  painter.Prepare(s.Area());
  EXPECT_EQ(painter.GetRoutine(), CWavePainter::Routine::LaneGradient);
  painter.Column({2, 0, 0, 19});
  EXPECT_EQ(s.Pixel(2, 0), 0x808080u);
  EXPECT_EQ(s.Pixel(2, 10), 0xC0C0C0u);

  ASSERT_TRUE(painter.SetForegroundPicture(Picture("fore.bmp", 32, 20), false));
  EXPECT_EQ(painter.GetRoutine(), CWavePainter::Routine::Picture);
  painter.Column({6, 4, 4, 9});
  const uint32_t at = s.Pixel(6, 4);
  EXPECT_EQ(at & 0xFF, 0x40u);  // the picture shows through
  // Green encodes the row, so rows 4 and 9 differ.
  EXPECT_NE(at, s.Pixel(6, 9));
  ASSERT_TRUE(painter.SetForegroundPicture(Picture("fore.bmp", 32, 20), true));
  painter.UseSolidRoutine(true);
  painter.SetSolidColour(0x123456);
  painter.Column({7, 1, 1, 2});
  EXPECT_EQ(s.Pixel(7, 1), 0x123456u);
  // The solid routine overrides while it is on; turning it off returns to the picture routine,
  // stretched because of the last load.
  painter.UseSolidRoutine(false);
  EXPECT_EQ(painter.GetRoutine(), CWavePainter::Routine::PictureStretched);
}

TEST_F(PainterTest, TrailFadesLeftWrapsOnceLoopedAndRestores) {
  for (int32_t x = 0; x < 32; ++x)
    for (int32_t y = 0; y < 20; ++y) s.pixels[size_t(y) * s.stride + size_t(x) * 3] = uint8_t(x);
  const Surface before = s;
  CPlayLineTrail trail;
  trail.Attach(s.Area());
  trail.SetWidth(5);
  EXPECT_TRUE(trail.Restore().IsEmpty());
  EXPECT_EQ(s.pixels, before.pixels);

  auto changed = [&] {
    std::vector<int32_t> columns;
    for (int32_t x = 0; x < 32; ++x)
      if (s.Pixel(x, 3) != before.Pixel(x, 3)) columns.push_back(x);
    return columns;
  };
  trail.DrawAt(2, -1, 0);
  // The trail fades leftward from the line and is clipped at the left edge, so only columns 0 to 2
  // of its width of 5 change.
  EXPECT_EQ(changed(), (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(s.Pixel(2, 19) >> 8, 0x6060u);  // half strength at the line
  trail.Restore();
  EXPECT_EQ(s.pixels, before.pixels);

  trail.DrawAt(20, 0, 20);
  trail.DrawAt(2, 0, 20);  // left of the last: the voice looped
  EXPECT_TRUE(trail.IsWrapped());
  // The trail drawn at 20 is gone, so each DrawAt first puts back what the previous one covered;
  // the looped trail's left part reappears at columns 30 and 31.
  EXPECT_EQ(changed(), (std::vector<int32_t>{0, 1, 2, 30, 31}));
  // A line at column 32 lies past the right edge and draws nothing.
  EXPECT_TRUE(trail.DrawAt(32, 0, 20).IsEmpty());
  trail.Restore();
  EXPECT_EQ(s.pixels, before.pixels);
}

}  // namespace
}  // namespace waveeditor
