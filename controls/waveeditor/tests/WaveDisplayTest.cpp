/*
 * Tests CWaveDisplay, which reads a CWaveDocument through a CPeakBuilder and hands an IWavePainter
 * one WaveColumn for each x in each channel lane. Every draw runs twice. The solid painter fills a
 * Surface that can be saved as PNG and checked by colour, and RecordingPainter keeps the columns
 * and samples per column for exact checks. Rows follow half - (value x half >> 15) within a lane.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "WaveSupport.h"
#include "gfx/Canvas.h"
#include "testsupport/Screen.h"
#include "testsupport/TempDir.h"
#include "waveeditor/display/WaveDisplay.h"
#include "waveeditor/document/PeakBuilder.h"
#include "waveeditor/document/WaveDocument.h"

namespace waveeditor {
namespace {

using namespace waveeditor::test;

// Stores each column and the last zoom given; colours are ignored.
class RecordingPainter : public IWavePainter {
 public:
  void Prepare(const PaintArea&) override {}
  void SetSolidColour(uint32_t) override {}
  void SetColumnColourForZoom(double s) override { samplesPerColumn = s; }
  void Column(const WaveColumn& c) override { columns.push_back(c); }
  std::vector<WaveColumn> columns;
  double samplesPerColumn = 0;
};

// kWave is the colour read back as wave pixels and kZero the colour given to SetZeroLine.
constexpr uint32_t kWave = 0xFFFFFF, kZero = 0x400000;

class WaveDisplayTest : public ::testing::Test {
 protected:
  // A document of one source wave.
  void Load(const std::vector<int16_t>& values, int channels = 1) {
    // A new file name for each load, since the registry answers a known name with the item it
    // already holds.
    const std::string name = m_dir / ("w" + std::to_string(m_files++) + ".wav");
    CSampleItem* item =
        m_registry.ItemAt(m_registry.IndexForFileName(WriteWav(name, values, channels)));
    ASSERT_NE(item, nullptr);
    m_doc.Clear();
    m_doc.Append({0, item->GetFrames(), 0, CSampleRef(item)});
  }
  // Draws with the solid painter (PNG) and again with the recording one.
  std::vector<WaveColumn> Draw(Surface& surface, double v, int32_t n, const std::string& png = {}) {
    CSolidColourPainter solid;
    solid.Prepare(surface.Area());
    CWaveDisplay display(m_doc, m_peaks, solid);
    display.Prepare(surface.Area());
    // Only the solid draw gets a zero line.
    display.SetZeroLine(true, kZero);
    display.Draw(v, n);
    if (!png.empty()) surface.SavePng(png);
    RecordingPainter recording;
    CWaveDisplay recorded(m_doc, m_peaks, recording);
    // A scratch surface of the same size gives the recording display the same columns.
    Surface scratch(surface.width, surface.height);
    recorded.Prepare(scratch.Area());
    recorded.Draw(v, n);
    m_samplesPerColumn = recording.samplesPerColumn;
    return recording.columns;
  }

  testsupport::TempDir m_dir{"waveeditor"};
  CSampleRegistry m_registry;
  CWaveDocument m_doc;
  // m_peaks is built from m_doc, so m_doc must stay declared before it.
  CPeakBuilder m_peaks{m_doc};
  int m_files = 0;
  double m_samplesPerColumn = 0;
};

TEST_F(WaveDisplayTest, FlatWaveIsOneRowAndASquareSpansTheLane) {
  Load(std::vector<int16_t>(10000, 8000));
  Surface flat(200, 100);
  const auto columns = Draw(flat, 0, 10000, "waveeditor-flat.png");
  ASSERT_EQ(columns.size(), 200u);
  // 10000 samples over 200 columns give 50 a column.
  EXPECT_EQ(m_samplesPerColumn, 50);
  // 8000 x 50 = 400000, and >> 15 gives 12, so the flat wave sits on row 38.
  const int32_t row = 50 - (8000 * 50 >> 15);
  for (const WaveColumn& c : columns) {
    EXPECT_EQ(c.top, row);
    EXPECT_EQ(c.bottom, row);
  }
  for (int32_t x : {0, 99, 199}) {
    EXPECT_EQ(flat.Rows(x, kWave), std::vector<int32_t>{row});
    EXPECT_EQ(flat.Rows(x, kZero), std::vector<int32_t>{50});
  }

  std::vector<int16_t> square(10000);
  // Ten samples at 32767 then ten at -32768, so each 50-sample column holds both extremes.
  for (size_t i = 0; i < square.size(); ++i) square[i] = (i / 10) % 2 ? -32768 : 32767;
  Load(square);
  Surface full(200, 100);
  for (const WaveColumn& c : Draw(full, 0, 10000, "waveeditor-square.png")) {
    EXPECT_LE(c.top, 1);
    EXPECT_EQ(c.bottom, 99);
  }
  // Wave and zero line together cover 99 rows of the column.
  EXPECT_EQ(full.Rows(123, kWave).size() + full.Rows(123, kZero).size(), 99u);
}

TEST_F(WaveDisplayTest, StereoLanesTakeHalfTheHeightEach) {
  std::vector<int16_t> v;
  for (int i = 0; i < 1000; ++i) v.insert(v.end(), {16000, -16000});
  Load(v, 2);
  Surface surface(100, 200);
  const auto columns = Draw(surface, 0, 1000, "waveeditor-stereo.png");
  // Two lanes of 100 rows give 100 columns each, the first for channel 0.
  ASSERT_EQ(columns.size(), 200u);
  for (size_t i = 0; i < columns.size(); ++i) {
    const int32_t laneTop = i < 100 ? 0 : 100;
    EXPECT_EQ(columns[i].top - columns[i].laneRow, laneTop);
    // In a 50-row half lane, 16000 gives 24 and -16000 gives -25 as the shift rounds down, so the
    // rows are 26 and 175.
    EXPECT_EQ(columns[i].top, laneTop + (i < 100 ? 50 - 24 : 50 + 25)) << i;
  }
  EXPECT_EQ(surface.Rows(10, kZero), (std::vector<int32_t>{50, 150}));
}

TEST_F(WaveDisplayTest, FewerSamplesThanColumnsAreInterpolated) {
  // An alternating wave: one sample a column shows it as it is; at one sample
  // fewer the columns fall halfway between samples, where it is silent.
  std::vector<int16_t> alternating(5000);
  for (size_t i = 0; i < alternating.size(); ++i) alternating[i] = i % 2 ? -20000 : 20000;
  Load(alternating);
  Surface peaks(200, 100), sinc(200, 100);
  const auto byPeaks = Draw(peaks, 1000, 200, "waveeditor-width.png");
  const auto bySinc = Draw(sinc, 1000, 199, "waveeditor-width-1.png");
  ASSERT_EQ(byPeaks.size(), 200u);
  ASSERT_EQ(bySinc.size(), 200u);
  // 20000 x 50 >> 15 = 30 and -20000 gives -31, so up is row 20 and down row 81.
  const int32_t up = 50 - (20000 * 50 >> 15), down = 50 - (-20000 * 50 >> 15);
  for (int i = 1; i < 200; ++i) {
    // Sample 1000 + i, joined to its neighbour.
    if (i % 2)
      EXPECT_EQ(byPeaks[size_t(i)].bottom, down) << i;
    else
      EXPECT_EQ(byPeaks[size_t(i)].top, up) << i;
    // Halfway between +20000 and -20000 the interpolated value is 0, row 50.
    EXPECT_EQ(bySinc[size_t(i)].top, 50) << i;
    EXPECT_EQ(bySinc[size_t(i)].bottom, 50) << i;
  }

  // At half the columns every second column stands on a sample and shows its
  // value; the ones between are interpolated.
  std::vector<int16_t> values(5000);
  for (size_t i = 0; i < values.size(); ++i)
    values[i] = static_cast<int16_t>(static_cast<int>((i * 7919) % 40000) - 20000);
  Load(values);
  Surface half(200, 400);
  const auto columns = Draw(half, 1000, 99, "waveeditor-half.png");
  ASSERT_EQ(columns.size(), 200u);
  // Odd column i stands on sample 1000 + (i - 1) / 2, with half 200 on the 400-row surface.
  for (int i = 1; i < 200; i += 2) {
    const int32_t row = 200 - (values[size_t(1000 + (i - 1) / 2)] * 200 >> 15);
    const WaveColumn& c = columns[size_t(i)];
    EXPECT_TRUE(c.top == row || c.bottom == row)
        << i << ": " << c.top << ".." << c.bottom << " not " << row;
  }
}

TEST_F(WaveDisplayTest, ColumnsKeepTheirSamplesWhileTheViewScrolls) {
  std::mt19937 random(46);
  std::vector<int16_t> walk(20000);
  int v = 0;
  for (int16_t& s : walk)
    s = static_cast<int16_t>(v = std::clamp(v + int(random() % 4001) - 2000, -32768, 32767));
  Load(walk);
  // 2.5 samples a column: starts 1000 and 1001 fall into one column, 1003
  // into the next.
  Surface a(200, 100), b(200, 100), c(200, 100);
  Draw(a, 1000, 500, "waveeditor-scroll.png");
  Draw(b, 1001, 500);
  Draw(c, 1003, 500);
  // Starts 1000 and 1001 share a column, so the pictures match pixel for pixel.
  EXPECT_EQ(a.pixels, b.pixels);
  int differing = 0;
  for (int32_t x = 1; x + 1 < 200; ++x) {
    // 1003 / 2.5 = 401.2 against 400 for 1000, so c's column x shows a's x + 1.
    EXPECT_EQ(c.Rows(x, kWave), a.Rows(x + 1, kWave)) << x;
    // Counting neighbours that differ keeps the shift check from passing on a flat picture.
    differing += a.Rows(x, kWave) != a.Rows(x + 1, kWave);
  }
  EXPECT_GT(differing, 100);  // the picture is no flat line
}

TEST_F(WaveDisplayTest, AnEmptyDocumentDrawsOnlyTheZeroLine) {
  Surface surface(50, 40);
  EXPECT_TRUE(Draw(surface, 0, 0).empty());
  // Height 40 puts the zero line on row 20, and no samples leave no wave pixels.
  EXPECT_EQ(surface.Rows(3, kZero), std::vector<int32_t>{20});
  EXPECT_TRUE(surface.Rows(3, kWave).empty());
}

}  // namespace
}  // namespace waveeditor
