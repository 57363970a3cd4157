// Regions from rectangle runs, runs from pictures, and the mask file format.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "gfx/Canvas.h"
#include "gfx/MaskFile.h"
#include "gfx/Region.h"
#include "testsupport/TempDir.h"

namespace {

using platform::gfx::Canvas;
using platform::gfx::MaskRun;
using platform::gfx::Rect;
using platform::gfx::Region;

struct RunsCase {
  const char* name;
  std::vector<MaskRun> runs;
  std::vector<Rect> rects;  // expected disjoint rectangles
};

TEST(RegionFromRuns, UnitesRunsIntoBands) {
  // MaskRun fields run left, right, top, bottom, while Rect runs left, top, right, bottom: run {0,
  // 5, 0, 1} is Rect {0, 0, 5, 1}. Runs with right <= left or bottom <= top, such as {0, 1, 3, 2},
  // add nothing.
  const RunsCase cases[] = {
      {"no runs", {}, {}},
      {"one run", {{0, 5, 0, 1}}, {{0, 0, 5, 1}}},
      {"equal rows merge vertically", {{2, 6, 0, 1}, {2, 6, 1, 2}, {2, 6, 2, 3}}, {{2, 0, 6, 3}}},
      {"two runs in a row", {{0, 2, 0, 1}, {4, 6, 0, 1}}, {{0, 0, 2, 1}, {4, 0, 6, 1}}},
      {"touching runs join", {{0, 2, 0, 1}, {2, 4, 0, 1}}, {{0, 0, 4, 1}}},
      {"overlapping unsorted runs from a file", {{3, 8, 0, 1}, {0, 4, 0, 1}}, {{0, 0, 8, 1}}},
      {"empty and reversed runs are ignored", {{5, 5, 0, 1}, {6, 2, 0, 1}, {0, 1, 3, 2}}, {}},
  };
  for (const RunsCase& c : cases) {
    const Region r = Region::fromRuns(c.runs);
    EXPECT_EQ(r.rects(), c.rects) << c.name;
    // isEmpty must agree with the list of rectangles being empty.
    EXPECT_EQ(r.isEmpty(), c.rects.empty()) << c.name;
  }
}

TEST(RegionFromRuns, ContainsExactlyThePixelsOfItsRuns) {
  const std::vector<MaskRun> runs = {{1, 3, 0, 1}, {0, 4, 1, 2}, {2, 3, 2, 3}};
  const Region r = Region::fromRuns(runs);
  // The scan goes one pixel beyond every edge, so pixels just outside the runs must also be
  // reported as outside.
  for (int y = -1; y < 4; ++y)
    for (int x = -1; x < 5; ++x) {
      bool inside = false;
      for (const MaskRun& m : runs)
        inside = inside || (x >= m.left && x < m.right && y >= m.top && y < m.bottom);
      EXPECT_EQ(r.contains(x, y), inside) << x << "," << y;
    }
  // The widest row (0..4) and the three rows 0..3 give the bounding box.
  EXPECT_EQ(r.boundingRect(), (Rect{0, 0, 4, 3}));
}

// Found while fuzzing with large inputs: scattered, overlapping runs of a
// damaged file were united one by one into an ever larger region, which took
// more than ten minutes for 20000 runs.
TEST(RegionFromRuns, ScatteredRunsOfADamagedFileGiveTheirUnion) {
  std::vector<MaskRun> runs;
  uint32_t seed = 12345;
  // A fixed linear congruential generator makes every run of the test see the same runs. Shifting
  // right by 8 drops the low bits, which repeat with short periods in such a generator.
  const auto next = [&seed](int32_t range) {
    seed = seed * 1103515245u + 12345u;
    return int32_t((seed >> 8) % uint32_t(range));
  };
  for (int i = 0; i < 20000; ++i) {
    const int32_t x = next(30000), y = next(30000);
    // Runs are 1..50 pixels in each direction and scattered over 30000 x 30000, so many overlap.
    runs.push_back({x, x + 1 + next(50), y, y + 1 + next(50)});
  }
  const Region r = Region::fromRuns(runs);
  const auto inRuns = [&runs](int32_t x, int32_t y) {
    for (const MaskRun& m : runs)
      if (x >= m.left && x < m.right && y >= m.top && y < m.bottom) return true;
    return false;
  };
  // Every 50th run checks its first and last pixel; the last is right - 1, bottom - 1 because
  // those edges are exclusive.
  for (size_t i = 0; i < runs.size(); i += 50) {
    EXPECT_TRUE(r.contains(runs[i].left, runs[i].top)) << i;
    EXPECT_TRUE(r.contains(runs[i].right - 1, runs[i].bottom - 1)) << i;
  }
  for (int i = 0; i < 400; ++i) {
    // Probes cover 30100 x 30100, a bit more than the runs, so some land beyond every run. The
    // brute-force inRuns is the reference.
    const int32_t x = next(30100), y = next(30100);
    EXPECT_EQ(r.contains(x, y), inRuns(x, y)) << x << "," << y;
  }
}

TEST(RegionScaled, FitsEdgesToTheNewSizeKeepingNeighboursJoined) {
  // Left half of a 10 x 4 box, fitted to 20 x 8 and to 5 x 2.
  const Region r = Region::fromRect(Rect{0, 0, 5, 4});
  // Edges scale by the size ratio. Right edge 5 of width 10 becomes 10 of 20, and fitting to width
  // 5 gives 2.5, which comes out as 3.
  EXPECT_EQ(r.scaled({10, 4}, {20, 8}).rects(), (std::vector<Rect>{{0, 0, 10, 8}}));
  EXPECT_EQ(r.scaled({10, 4}, {5, 2}).rects(), (std::vector<Rect>{{0, 0, 3, 2}}));
  // Two runs that touch stay one shape after scaling.
  const Region two = Region::fromRuns({{0, 3, 0, 1}, {3, 7, 1, 2}});
  // The shared x edge 3 maps to 3 * 10 / 7 ≈ 4.29 and lands at 4 for both runs, and the y edge 1
  // maps to 1.5 and lands at 2. Row 1 therefore ends before x 4 and row 2 begins at 4.
  const Region s = two.scaled({7, 2}, {10, 3});
  EXPECT_TRUE(s.contains(3, 1));
  EXPECT_FALSE(s.contains(4, 1));
  EXPECT_TRUE(s.contains(4, 2));  // the second run starts where the first ends
  // An empty region stays empty even when the old size is zero.
  EXPECT_TRUE(Region().scaled({0, 0}, {5, 5}).isEmpty());
}

TEST(OpaqueRuns, RowsBecomeRunsOfNonTransparentPixels) {
  // T marks transparent pixels; any other colour counts as opaque.
  constexpr platform::gfx::Colour T = 0xFF00FF, O = 0x102030;
  const int W = 20;
  Canvas c(W, 3, T);
  // row 0 all transparent; row 1 opaque 5..9 and 15..19; row 2 all opaque
  for (int x = 5; x < 10; ++x) c.setPixel(x, 1, O);
  for (int x = 15; x < W; ++x) c.setPixel(x, 1, O);
  c.fillRect(Rect{0, 2, W, 3}, O);
  const std::vector<MaskRun> runs = platform::gfx::opaqueRuns(c, W, 3, T);
  // Runs are one row tall and listed row by row, left to right.
  EXPECT_EQ(runs, (std::vector<MaskRun>{{5, 10, 1, 2}, {15, W, 1, 2}, {0, W, 2, 3}}));
  // Only the asked area is examined, and never beyond the canvas.
  EXPECT_EQ(platform::gfx::opaqueRuns(c, 7, 2, T), (std::vector<MaskRun>{{5, 7, 1, 2}}));
  // Asking beyond the 20 x 3 canvas gives the same three runs as the full canvas.
  EXPECT_EQ(platform::gfx::opaqueRuns(c, 99, 99, T).size(), 3u);
  EXPECT_TRUE(platform::gfx::opaqueRuns(Canvas(4, 4, T), 4, 4, T).empty());
}

TEST(RegionHandles, DeletedOnceAndNotFoundAfterwards) {
  const int32_t h = platform::gfx::createRegion(Region::fromRect(Rect{0, 0, 2, 2}));
  ASSERT_NE(platform::gfx::regionFromHandle(h), nullptr);
  EXPECT_TRUE(platform::gfx::regionFromHandle(h)->contains(1, 1));
  EXPECT_TRUE(platform::gfx::deleteRegion(h));
  EXPECT_FALSE(platform::gfx::deleteRegion(h));
}

// ---- mask files ----

std::vector<uint8_t> goldenTwoRuns() {
  // The layout is little-endian: a 2-byte magic length (9), the magic letters, and a 4-byte run
  // count. Then come 8-byte records of four signed 16-bit values (left, right, top, bottom),
  // starting with an uncounted all-zero record 0. The last record's bytes 0x10 0x01 give 272, and
  // 0x00 0x80 gives -32768.
  return {9, 0, 'Z',  'o',  'r',  'v',  'o',  'M', 'a', 's', 'k',  // magic
          2, 0, 0,    0,                                           // count
          0, 0, 0,    0,    0,    0,    0,    0,                   // record 0
          5, 0, 10,   0,    1,    0,    2,    0,                   // (5, 10, 1, 2)
          0, 0, 0x10, 0x01, 0xFF, 0x7F, 0x00, 0x80};               // (0, 272, 32767, -32768)
}

TEST(MaskFile, EncodesTheGoldenLayout) {
  platform::gfx::MaskFile m;
  m.runs = {{5, 10, 1, 2}, {0, 272, 32767, -32768}};
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(platform::gfx::encodeMask(m, bytes));
  EXPECT_EQ(bytes, goldenTwoRuns());
  // The total is 39 bytes: a 2 + 9 + 4 byte header, 8 for record 0, and 8 per run.
  EXPECT_EQ(bytes.size(), 14u + 9u + 8u * 2u);
  // 32768 is one more than the largest signed 16-bit value, so encodeMask reports failure.
  m.runs.push_back({0, 32768, 0, 1});  // does not fit 16 bits
  EXPECT_FALSE(platform::gfx::encodeMask(m, bytes));
}

TEST(MaskFile, RoundTripsByteForByte) {
  const testsupport::TempDir dir("masks");
  const std::filesystem::path path = dir / "round.msk";
  {
    // The golden bytes are written directly, so reading is tested on a known file and writing back
    // must reproduce it exactly.
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    const auto g = goldenTwoRuns();
    f.write(reinterpret_cast<const char*>(g.data()), std::streamsize(g.size()));
  }
  platform::gfx::MaskFile m;
  ASSERT_EQ(platform::gfx::readMaskFile(path.string(), m), platform::gfx::MaskReadResult::Ok);
  EXPECT_EQ(m.runs.size(), 2u);
  ASSERT_TRUE(platform::gfx::writeMaskFile(path.string(), m));
  std::ifstream f(path, std::ios::binary);
  const std::vector<uint8_t> back((std::istreambuf_iterator<char>(f)),
                                  std::istreambuf_iterator<char>());
  EXPECT_EQ(back, goldenTwoRuns());
}

// n runs of full 16-bit height, side by side.
std::vector<uint8_t> tallRuns(int n) {
  platform::gfx::MaskFile m;
  // Each run is one pixel wide and 65535 rows tall. 128 runs cover 8,388,480 rows, under the 4096
  // x 4096 / 2 = 8,388,608 limit; 129 runs cover 8,454,015, which is over it.
  for (int i = 0; i < n; ++i) m.runs.push_back({i, i + 1, -32768, 32767});
  std::vector<uint8_t> bytes;
  // encodeMask's result is ignored because every value fits 16 bits.
  platform::gfx::encodeMask(m, bytes);
  return bytes;
}

TEST(MaskFile, ReadsEveryDamagedOrForeignFileSafely) {
  auto with = [](auto edit) {
    // Each damaged case starts from the golden bytes and changes one thing.
    std::vector<uint8_t> b = goldenTwoRuns();
    edit(b);
    return b;
  };
  // The count occupies bytes 11..14. Setting byte 14 to 0x7F asks for over two billion runs, and
  // 0x80 makes the count negative as a signed value. A wrong magic or magic length counts as
  // Foreign, while a cut file counts as Damaged.
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    platform::gfx::MaskReadResult result;
    size_t runs;
  } cases[] = {
      {"golden", goldenTwoRuns(), platform::gfx::MaskReadResult::Ok, 2},
      {"magic in small letters", with([](auto& b) {
         // Bytes 2 and 7 are letters of the magic, which the reader compares without regard to
         // case.
         b[2] = 'z';
         b[7] = 'm';
       }),
       platform::gfx::MaskReadResult::Ok, 2},
      {"count 0 with record 0", with([](auto& b) {
         // Count 0 with the file cut right after record 0 (23 bytes) is a valid file with no runs.
         b[11] = 0;
         b.resize(23);
       }),
       platform::gfx::MaskReadResult::Ok, 0},
      {"other magic", with([](auto& b) { b[3] = 'X'; }), platform::gfx::MaskReadResult::Foreign, 0},
      {"other magic length", with([](auto& b) { b[0] = 4; }),
       platform::gfx::MaskReadResult::Foreign, 0},
      {"empty file", {}, platform::gfx::MaskReadResult::Damaged, 0},
      {"cut in the magic", with([](auto& b) { b.resize(6); }),
       platform::gfx::MaskReadResult::Damaged, 0},
      {"no record 0", with([](auto& b) { b.resize(15); }), platform::gfx::MaskReadResult::Damaged,
       0},
      {"count larger than the file", with([](auto& b) { b[11] = 3; }),
       platform::gfx::MaskReadResult::Damaged, 0},
      {"huge count", with([](auto& b) { b[14] = 0x7F; }), platform::gfx::MaskReadResult::Damaged,
       0},
      {"negative count", with([](auto& b) { b[14] = 0x80; }),
       platform::gfx::MaskReadResult::Damaged, 0},
      {"last record cut", with([](auto& b) { b.pop_back(); }),
       platform::gfx::MaskReadResult::Damaged, 0},
      // Found while fuzzing with large inputs: tall crossing runs of a small
      // file made a region of hundreds of millions of rectangles. Runs may
      // cover 4096 x 4096 / 2 rows at most: 128 full-height runs fit, 129 not.
      {"runs covering 128 x 65535 rows", tallRuns(128), platform::gfx::MaskReadResult::Ok, 128},
      {"runs covering 129 x 65535 rows", tallRuns(129), platform::gfx::MaskReadResult::Damaged, 0},
  };
  for (const auto& c : cases) {
    platform::gfx::MaskFile m;
    // decodeMask must leave m.runs empty for every rejected file, never a partial list.
    EXPECT_EQ(platform::gfx::decodeMask(c.bytes, m), c.result) << c.name;
    EXPECT_EQ(m.runs.size(), c.runs) << c.name;
  }
  const testsupport::TempDir dir("masks");
  platform::gfx::MaskFile m;
  // A file that does not exist is reported as Missing, which is separate from Damaged.
  EXPECT_EQ(platform::gfx::readMaskFile(dir / "missing.msk", m),
            platform::gfx::MaskReadResult::Missing);
}

}  // namespace
