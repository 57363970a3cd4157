#include "foundation/pictures/RQBitmap.h"
#include "foundation/tests/gui/PictureTestSupport.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "gfx/MaskFile.h"
#include "gfx/Region.h"
#include "gfx/Surface.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace korvan {
namespace {

namespace fs = std::filesystem;

constexpr int32_t kMagenta = 0xFF00FF;

std::vector<uint8_t> Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A 20 x 3 window: row 0 transparent, row 1 opaque at 5..9 and 15..19,
// row 2 opaque everywhere.
void PaintRows(platform::gfx::Surface& s) {
  s.canvas().fill(static_cast<platform::gfx::Colour>(kMagenta));
  s.canvas().fillRect(platform::gfx::Rect{5, 1, 10, 2}, 0x123456);
  s.canvas().fillRect(platform::gfx::Rect{15, 1, 20, 2}, 0x123456);
  s.canvas().fillRect(platform::gfx::Rect{0, 2, 20, 3}, 0x000000);
}

TEST(Stanzen, ScansRowsIntoRunsAndWritesTheMaskFile) {
  const testsupport::TempDir scratch{"stanzen"};
  const std::filesystem::path dir = scratch.Path();
  platform::gfx::Surface window(20, 3, false);
  PaintRows(window);
  RQBitmap b;
  b.Stanzen(&window, kMagenta, false, (dir / "knob.msk").string());
  ASSERT_TRUE(window.region());
  EXPECT_TRUE(window.region()->contains(5, 1));
  EXPECT_FALSE(window.region()->contains(10, 1));
  EXPECT_TRUE(window.region()->contains(19, 1));
  EXPECT_FALSE(window.region()->contains(3, 0));
  EXPECT_TRUE(window.region()->contains(0, 2));
  ASSERT_NE(b.RegionHandle(), 0);
  ASSERT_NE(platform::gfx::regionFromHandle(b.RegionHandle()), nullptr);

  const std::vector<uint8_t> expected = {9,   0,   'Z', 'o', 'r', 'v', 'o', 'M',
                                         'a', 's', 'k', 3,   0,   0,   0,        // header, 3 runs
                                         0,   0,   0,   0,   0,   0,   0,   0,   // record 0
                                         5,   0,   10,  0,   1,   0,   2,   0,   // (5, 10, 1, 2)
                                         15,  0,   20,  0,   1,   0,   2,   0,   // (15, 20, 1, 2)
                                         0,   0,   20,  0,   2,   0,   3,   0};  // (0, 20, 2, 3)
  const auto written = Bytes(dir / "knob.msk");
  EXPECT_EQ(written, expected);

  // Read back and written again: byte for byte the same.
  platform::gfx::MaskFile m;
  ASSERT_EQ(platform::gfx::readMaskFile((dir / "knob.msk").string(), m),
            platform::gfx::MaskReadResult::Ok);
  ASSERT_TRUE(platform::gfx::writeMaskFile((dir / "again.msk").string(), m));
  EXPECT_EQ(Bytes(dir / "again.msk"), written);

  // The file gives the same shape as the scan.
  platform::gfx::Surface other(20, 3, false);
  RQBitmap reader;
  reader.UseMaskStanzen(&other, (dir / "KNOB.MSK").string(), true);
  ASSERT_TRUE(other.region());
  EXPECT_TRUE(*other.region() == *window.region());
  EXPECT_EQ(reader.RegionHandle(), 0);  // killed at once
  b.DestroyRegion();
  EXPECT_EQ(b.RegionHandle(), 0);
}

TEST(Stanzen, TransparentEverywhereHidesTheWindow) {
  const testsupport::TempDir scratch{"stanzen-empty"};
  const std::filesystem::path dir = scratch.Path();
  platform::gfx::Surface window(8, 8, false);
  window.canvas().fill(static_cast<platform::gfx::Colour>(kMagenta));
  RQBitmap b;
  b.Stanzen(&window, kMagenta, true, (dir / "none.msk").string());
  ASSERT_TRUE(window.region());
  EXPECT_TRUE(window.region()->isEmpty());
  EXPECT_EQ(fs::file_size(dir / "none.msk"), 23u);  // header and record 0
  // A colour that no pixel has: one run per row, the full window.
  b.Stanzen(&window, 0x7000000, true, "");
  EXPECT_EQ(window.region()->rects(), (std::vector<platform::gfx::Rect>{{0, 0, 8, 8}}));
}

TEST(Stanzen, ForeignMissingAndDamagedMaskFiles) {
  const testsupport::TempDir scratch{"stanzen-files"};
  const std::filesystem::path dir = scratch.Path();
  platform::gfx::Surface window(20, 3, false);
  PaintRows(window);
  RQBitmap b;
  const auto mask = (dir / "m.msk").string();
  b.Stanzen(&window, kMagenta, true, mask);
  const auto good = Bytes(mask);

  // Small letters in the magic are accepted.
  std::vector<uint8_t> lower = good;
  lower[2] = 'z';
  lower[7] = 'm';
  std::ofstream(mask, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(lower.data()), std::streamsize(lower.size()));
  platform::gfx::Surface a(20, 3, false);
  b.UseMaskStanzen(&a, mask, true);
  ASSERT_TRUE(a.region());
  EXPECT_TRUE(*a.region() == *window.region());

  // Another magic, or no file: the full rectangle, and the file is kept.
  std::ofstream(mask, std::ios::binary | std::ios::trunc) << "\x09" << '\0' << "OtherMask";
  b.UseMaskStanzen(&a, mask, true, kMagenta);
  EXPECT_FALSE(a.region());
  EXPECT_EQ(fs::file_size(mask), 11u);
  b.UseMaskStanzen(&a, (dir / "missing.msk").string(), true, kMagenta);
  EXPECT_FALSE(a.region());
  EXPECT_FALSE(fs::exists(dir / "missing.msk"));

  // Ours but damaged: rebuilt from the window when its colour is known.
  std::vector<uint8_t> cut = good;
  cut[11] = 200;  // more runs than the file holds
  std::ofstream(mask, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(cut.data()), std::streamsize(cut.size()));
  b.UseMaskStanzen(&a, mask, true);
  EXPECT_FALSE(a.region());  // without the colour: as if missing
  platform::gfx::Surface rebuilt(20, 3, false);
  PaintRows(rebuilt);
  b.UseMaskStanzen(&rebuilt, mask, true, kMagenta);
  ASSERT_TRUE(rebuilt.region());
  EXPECT_TRUE(*rebuilt.region() == *window.region());
  EXPECT_EQ(Bytes(mask), good);
}

TEST(Stanzen, KeptHandlesAreReleasedExactlyOnce) {
  platform::gfx::Surface window(4, 4, false);
  window.canvas().fill(0x111111);
  RQBitmap b;
  b.Stanzen(&window, kMagenta, false, "");
  const int32_t first = b.RegionHandle();
  ASSERT_NE(platform::gfx::regionFromHandle(first), nullptr);
  b.Stanzen(&window, kMagenta, false, "");  // replaces the kept handle, releasing the old one
  EXPECT_EQ(platform::gfx::regionFromHandle(first), nullptr);
  const int32_t second = b.RegionHandle();
  b.DestroyRegion();
  EXPECT_EQ(platform::gfx::regionFromHandle(second), nullptr);
  b.DestroyRegion();             // nothing left to release
  ASSERT_TRUE(window.region());  // the window keeps its own copy
  EXPECT_TRUE(window.region()->contains(3, 3));
}

TEST(Stanzen, UnwritableMaskPathStillShapesTheWindow) {
  const testsupport::TempDir scratch{"stanzen-unwritable"};
  const std::filesystem::path dir = scratch.Path();
  platform::gfx::Surface window(20, 3, false);
  PaintRows(window);
  RQBitmap b;
  b.Stanzen(&window, kMagenta, true, (dir / "no" / "such" / "folder" / "m.msk").string());
  ASSERT_TRUE(window.region());
  EXPECT_TRUE(window.region()->contains(6, 1));
  b.Stanzen(nullptr, kMagenta, true, (dir / "x.msk").string());  // no window: nothing to scan
  EXPECT_FALSE(fs::exists(dir / "x.msk"));
}

}  // namespace
}  // namespace korvan
