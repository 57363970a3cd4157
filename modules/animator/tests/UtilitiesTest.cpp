// The shared pieces: rotation about an axis, the tick ring, file titles and
// the text overlay's picture, and picture buffers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "animator/graphics/ModuleUtilities.h"
#include "animator/objects/Axis.h"
#include "animator/objects/TextOverlay.h"
#include "testsupport/ManualClock.h"

namespace animator {
namespace {

TEST(Rotation, TurnsAboutAnyAxisAndShrinksAboutAZeroAxis) {
  Vec3 v{1, 0, 0};
  RotateAboutAxis(v, {0, 0, 2}, kPi / 2);
  EXPECT_NEAR(v.x, 0.0, 1e-12);
  EXPECT_NEAR(v.y, 1.0, 1e-12);
  EXPECT_NEAR(v.z, 0.0, 1e-12);
  Vec3 w{1, 2, 3};
  RotateAboutAxis(w, {0, 0, 0}, 0.5);
  EXPECT_NEAR(w.x, std::cos(0.5), 1e-12);
  EXPECT_NEAR(w.z, 3 * std::cos(0.5), 1e-12);
  EXPECT_EQ(kDefaultDirection, (Vec3{0, 0, -1}));
}

TEST(TickRing, MeansTheLastIntervals) {
  testsupport::ManualClock clock(1000);
  CTickRing ring(20);
  clock.Set(1040);
  EXPECT_FLOAT_EQ(static_cast<float>(ring.Step()), 0.040f);  // since construction
  EXPECT_FLOAT_EQ(static_cast<float>(ring.Step()), 0.020f);  // two intervals
  // Fill the ring with steps of 10 ms: from the 20th tick on the mean covers
  // 19 intervals.
  for (int i = 0; i < 30; ++i) {
    clock.Advance(10);
    ring.Step();
  }
  clock.Advance(200);
  EXPECT_NEAR(ring.Step(), (18 * 10 + 200) / 19.0 * 0.001, 1e-6);

  CTickRing same(20);
  same.Restart();
  EXPECT_EQ(same.Step(), 0.0);  // within the same millisecond
}

TEST(PathTitle, TakesTheNameWithoutFolderAndExtension) {
  const std::pair<const char*, const char*> cases[] = {{"C:\\obj\\ship.3ds", "ship"},
                                                       {"/obj/ship.3ds", "ship"},
                                                       {"ship.3ds", "ship"},
                                                       {"archive.old.3ds", "archive.old"},
                                                       {"name.", "name."},
                                                       {"a.b.c", "a.b"},
                                                       {"C:\\obj\\", ""},
                                                       {"", ""},
                                                       {"dir.d/file", "file"}};
  for (const auto& [path, title] : cases) EXPECT_EQ(GetPathTitle(path), title) << path;
}

// Five columns by seven rows, one column between glyphs; '#' is lit.
GlyphTable TestFont() {
  GlyphTable font;
  font.height = 7;
  font.gap = 1;
  font.spaceWidth = 3;
  struct Pattern {
    char code;
    const char* rows[7];
  };
  const Pattern patterns[] = {
      {'1', {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
      {'8', {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "}}};
  for (const Pattern& p : patterns) {
    Glyph& g = font.glyphs[static_cast<uint8_t>(p.code)];
    g.width = 5;
    for (const char* row : p.rows)
      for (int32_t x = 0; x < 5; ++x) g.rows.push_back(row[x] == '#' ? 255 : 0);
  }
  return font;
}

TEST(TextOverlay, RendersGlyphsFromTheTopRowAndCutsAtTheEdge) {
  GlyphTable font = TestFont();
  CTextOverlay overlay(&font);
  overlay.SetRect(0, 0, 100, 2 * font.height);
  const CAnimPicture& p = overlay.Picture();
  EXPECT_EQ(p.Width(), 101);
  EXPECT_EQ(p.Height(), 15);

  overlay.Render("\t1");
  // "1": the top glyph row is " #  " at column 2, in the picture's top row,
  // which is stored last; control characters take no space.
  const uint8_t* top = p.Pixels() + (p.Height() - 1) * p.Stride();
  EXPECT_EQ(top[2 * 2], 255);
  EXPECT_EQ(top[2 * 2 + 1], 255);
  EXPECT_EQ(top[1 * 2], 0);

  overlay.Render(nullptr);
  for (size_t i = 0; i < p.ByteCount(); ++i) ASSERT_EQ(p.Pixels()[i], 0);

  // Each glyph takes 6 columns: the 17th passes 101 and is the last drawn.
  overlay.Render(std::string(30, '8').c_str());
  const uint8_t* bottom = p.Pixels() + (p.Height() - 7) * p.Stride();  // glyph row 6
  EXPECT_EQ(bottom[(16 * 6 + 1) * 2], 255);
  CTextOverlay narrow(&font);
  narrow.SetRect(0, 0, 9, 6);
  narrow.Render("8888");
  EXPECT_EQ(narrow.Picture().Width(), 10);
}

TEST(Picture, CreateKeepsOrRenewsThePixelsAndAssignCopies) {
  CAnimPicture p;
  p.Create(5, 3, 3, 7);
  EXPECT_EQ(p.Stride(), 16);  // 15 bytes padded to a whole word
  EXPECT_EQ(p.ByteCount(), 48u);
  EXPECT_EQ(p.Changed(), 1);
  p.Pixels()[0] = 42;
  p.SetChanged(0);
  p.Create(5, 3, 3, 2);  // the same size and format: only the flag
  EXPECT_EQ(p.Pixels()[0], 42);
  EXPECT_EQ(p.Changed(), 0);
  EXPECT_EQ(p.Flag(), 2);

  CAnimPicture copy(1, 1, 1);
  copy.SetChanged(0);
  copy.Assign(p);
  EXPECT_EQ(copy.Width(), 5);
  EXPECT_EQ(copy.Stride(), 16);
  EXPECT_EQ(copy.Pixels()[0], 42);
  EXPECT_EQ(copy.Changed(), 0);
  copy.Assign(CAnimPicture());
  EXPECT_EQ(copy.Pixels(), nullptr);

  CAnimPicture negative(-4, 2, 9);
  EXPECT_EQ(negative.ByteCount(), 0u);
  EXPECT_EQ(negative.BytesPerPixel(), 4);
  EXPECT_THROW(p.Create(0x7FFFFFFF, 0x7FFFFFFF, 4), zvac::CZvNoMemoryException);
  EXPECT_EQ(p.Width(), 5);  // a failed Create leaves the picture as it was
}

}  // namespace
}  // namespace animator
