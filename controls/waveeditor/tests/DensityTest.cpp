/*
 * Checks the density renderer, which counts how often sample values fall into each row of each
 * pixel column and colours the column by those counts. Each test writes a wave file, loads it
 * through the registry into a one- or two-segment document, and lays out painter, display and
 * renderer on a small surface. It then reads the per-row counts back and compares them with
 * hand-worked numbers or with StepHistogram run directly over the same frames. The renderer is
 * bound to the document and display once at construction, and every draw lays all three parts out
 * again before drawing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "WaveSupport.h"
#include "testsupport/TempDir.h"
#include "waveeditor/display/DensityRenderer.h"
#include "waveeditor/display/WaveDisplay.h"
#include "waveeditor/document/PeakBuilder.h"
#include "waveeditor/document/WaveDocument.h"

namespace waveeditor {
namespace {

using namespace waveeditor::test;

// Each Source call writes a file under a fresh numbered name and returns the registry's item for
// it.
class DensityTest : public ::testing::Test {
 protected:
  CSampleItem* Source(const std::vector<int16_t>& values, int channels = 1) {
    const std::string name = m_dir / ("d" + std::to_string(m_files++) + ".wav");
    return m_registry.ItemAt(m_registry.IndexForFileName(WriteWav(name, values, channels)));
  }
  // Replaces the document with a single segment spanning every frame of the new source.
  void Whole(const std::vector<int16_t>& values, int channels = 1) {
    CSampleItem* item = Source(values, channels);
    ASSERT_NE(item, nullptr);
    m_doc.Clear();
    m_doc.Append({0, item->GetFrames(), 0, CSampleRef(item)});
  }
  // Painter, display and renderer are laid out on the surface area each time, before the renderer
  // draws the view starting at frame v, n frames long.
  void Draw(Surface& s, double v, int32_t n) {
    m_painter.Prepare(s.Area());
    m_display.Prepare(s.Area());
    m_density.Layout(s.Area());
    m_density.Draw(v, n);
  }
  // Rows of the column's counts, channel 0.
  std::vector<uint32_t> Counts(int32_t column) const {
    std::vector<uint32_t> rows;
    for (int32_t r = 0; r < m_density.GetLaneHeight(); ++r)
      rows.push_back(m_density.CountAt(0, column, r));
    return rows;
  }
  // The same counted step by step over document frames [x0, x1) of a
  // one-segment document.
  std::vector<uint32_t> Direct(int64_t x0, int64_t x1) const {
    const CSampleItem* item = m_doc.SegmentAt(0).source.Get();
    std::vector<uint32_t> rows(static_cast<size_t>(m_density.GetLaneHeight()));
    std::vector<int32_t> work;
    StepHistogram(item->GetSamples(), item->GetChannels(), item->GetFrames(), x0, x1 - x0,
                  m_density.GetLaneHeight(), nullptr, rows.data(), work);
    return rows;
  }

  testsupport::TempDir m_dir{"density"};
  CSampleRegistry m_registry;
  CWaveDocument m_doc;
  CPeakBuilder m_peaks{m_doc};
  CSolidColourPainter m_painter;
  CWaveDisplay m_display{m_doc, m_peaks, m_painter};
  // Built in a lambda so Bind and the colour table are set up before any test runs; it is declared
  // after the document and display it binds to, so both already exist.
  CDensityRenderer m_density = [this] {
    CDensityRenderer d(m_registry);
    d.Bind(m_doc, m_display);
    d.SetColourTable(0x000000, 0xFFFFFF, 0.5);
    return d;
  }();
  int m_files = 0;
};

// Whole-frame sine of the given period, scaled by the amplitude and truncated toward zero into
// int16.
std::vector<int16_t> Sine(int32_t frames, int32_t period, double amplitude = 32767) {
  std::vector<int16_t> v(static_cast<size_t>(frames));
  for (int32_t i = 0; i < frames; ++i)
    v[static_cast<size_t>(i)] =
        static_cast<int16_t>(amplitude * std::sin(2 * std::numbers::pi * i / period));
  return v;
}

// A 4000-frame view on 4 columns gives each column 1000 frames, exactly one period. Over 41 rows,
// every row from 1 to 40 is hit, and the rows at the crests hold more than four times the zero
// row's count, since a sine lingers near its peaks.
TEST_F(DensityTest, SineCountsEveryRowMostNearThePeaks) {
  Whole(Sine(8000, 1000));
  Surface s(4, 41);
  Draw(s, 0, 4000);
  ASSERT_TRUE(m_density.UsedBlocks());
  const std::vector<uint32_t> c = Counts(1);
  // 32767 lies in row 1, -32767 in row 40 (the zero line is row 20).
  EXPECT_EQ(c[0], 0u);
  for (int32_t r = 1; r <= 40; ++r) EXPECT_GT(c[size_t(r)], 0u) << r;
  EXPECT_GT(c[1], 4 * c[20]);
  EXPECT_GT(c[40], 4 * c[20]);
  s.SavePng("wavedensity_sine.png");
}

// Column edges sit on a grid of o = n / w frames counted from frame 0. For (7, 900, 9), o = 100:
// column 0 is [7, 100) and column 1 is [100, 200).
TEST_F(DensityTest, ColumnsMatchDirectCountingInBothModesAndKeepTheirEdgesWhileScrolling) {
  Whole(Sine(60000, 777, 30000));
  // (view start, view length, width): block mode from 256 frames a column.
  for (auto [v, n, w] : std::vector<std::tuple<int32_t, int32_t, int32_t>>{
           {0, 50000, 40}, {1234, 30000, 25}, {100, 5000, 50}, {7, 900, 9}}) {
    Surface s(w, 30);
    Draw(s, v, n);
    const double o = double(n) / w;
    int64_t x0 = v;
    for (int32_t i = 0; i < w; ++i) {
      const auto x1 = static_cast<int64_t>(o * (std::trunc(v / o) + 1 + i));
      ASSERT_EQ(Counts(i), Direct(x0, x1)) << v << " " << n << " column " << i;
      x0 = x1;
    }
    // A scroll by half a column: every column but the first stays.
    const std::vector<uint32_t> second = Counts(1), last = Counts(w - 1);
    Draw(s, v + o / 2, n);
    EXPECT_EQ(Counts(1), second);
    EXPECT_EQ(Counts(w - 1), last);
  }
}

// 5000 frames of zero on 5 columns put 1000 counts in row 20, the zero line, of each column;
// frames of -32768 count in no row.
TEST_F(DensityTest, SilenceCountsTheZeroRowAndTheLowestValueNothing) {
  Whole(std::vector<int16_t>(5000, 0));
  Surface s(5, 40);
  Draw(s, 0, 5000);
  std::vector<uint32_t> zero(40, 0);
  zero[20] = 1000;
  EXPECT_EQ(Counts(2), zero);
  Whole(std::vector<int16_t>(5000, -32768));
  Draw(s, 0, 5000);
  EXPECT_EQ(Counts(2), std::vector<uint32_t>(40, 0));
}

TEST_F(DensityTest, AColumnAcrossTwoSegmentsCountsExactlyItsFrames) {
  // Held here: a document that lets go of its last reference unloads them.
  const CSampleRef a(Source(std::vector<int16_t>(2000, 0)));
  const CSampleRef b(Source(std::vector<int16_t>(2000, 16384)));
  // (width): 400 frames a column in block mode, 200 counted directly.
  for (int32_t w : {3, 6}) {
    m_doc.Clear();
    m_doc.Append({0, 600, 0, a});
    m_doc.Append({600, 600, 100, b});
    Surface s(w, 40);
    Draw(s, 0, 1200);
    const int32_t column = w / 2 - (w == 3 ? 0 : 1);  // holds frame 600 - 1 and 600
    const int32_t per = 1200 / w, before = 600 - column * per, after = per - before;
    std::vector<uint32_t> expected(40, 0);
    expected[20] = uint32_t(before);
    expected[10] += uint32_t(after);  // 16384 lies in row 10
    if (w == 6) expected = {}, expected.resize(40), expected[20] = 200;
    EXPECT_EQ(Counts(column), expected) << w;
  }
}

// Worked from the table: 11 counts of 1000 give index 2, 500 give 50, and counts at or above s
// stay at the last index, 99.
TEST_F(DensityTest, ColourIndexStaysInTheTable) {
  // The table's 100 colours spread over counts 0 ... s: (count, s, index).
  for (auto [v, s, index] : std::vector<std::tuple<uint32_t, int64_t, int32_t>>{{1, 1000, 1},
                                                                                {10, 1000, 1},
                                                                                {11, 1000, 2},
                                                                                {500, 1000, 50},
                                                                                {1000, 1000, 99},
                                                                                {5000, 1000, 99},
                                                                                {1, 1, 99},
                                                                                {0, 0, 0}}) {
    EXPECT_EQ(m_density.ColourIndex(v, s), index) << v << " " << s;
  }
  EXPECT_EQ(m_density.GetTable().size(), 100u);
  EXPECT_EQ(m_density.GetTable().front(), 0u);
  EXPECT_EQ(m_density.GetTable().back(), 0xFCFCFCu);
}

// A 150-frame view on 200 columns has fewer frames than columns. Every pixel must be black,
// 0xC0C0C0 or the table's last colour, and the last colour must appear.
TEST_F(DensityTest, ANarrowerViewFallsBackInTheLastColour) {
  Whole(Sine(8000, 100));
  Surface s(200, 60);
  Draw(s, 0, 150);
  bool seen = false;
  for (int32_t x = 0; x < 200; ++x)
    for (int32_t y = 0; y < 60; ++y) {
      const uint32_t p = s.Pixel(x, y);
      seen |= p == m_density.GetTable().back();
      ASSERT_TRUE(p == 0 || p == 0xC0C0C0 || p == m_density.GetTable().back())
          << x << "," << y << " " << std::hex << p;
    }
  EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace waveeditor
