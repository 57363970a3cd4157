// Glyph text measuring and drawing, brushes and lines.
#include <gtest/gtest.h>

#include "ToolkitSupport.h"

namespace waveeditor::test {
namespace {

TEST(GlyphFont, Measures) {
  struct Case {
    const char* text;
    int16_t spacing;
    CSize size;
  };
  // A 5, B 6, other glyphs 4, space 3, lines of 8.
  const Case cases[] = {
      {"AB", 1, {12, 8}},
      {"A", 1, {5, 8}},
      {"AB", -1, {10, 8}},
      {"A\nBB", 1, {13, 16}},  // lines of 6 (A and the spacing) and 13
      {"A B", 1, {5 + 1 + 3 + 6, 8}},
      {"A\tB", 1, {12, 8}},  // codes below 32 add no width but are followed
  };
  for (const Case& c : cases) {
    TestGlyphs glyphs(8, c.spacing);
    CGlyphFont font;
    font.SetGlyphData(&glyphs.block);
    EXPECT_EQ(font.TextSize(c.text), c.size) << c.text << " spacing " << c.spacing;
    EXPECT_EQ(font.TextWidth(c.text),
              c.text == std::string("A\nBB") ? 5 + 1 + 12 + 1 : c.size.width)
        << c.text;
  }
  // Without glyph data (the control's own font) or with an invalid block.
  CGlyphFont empty;
  EXPECT_EQ(empty.TextSize("AB"), (CSize{0, 0}));
  TestGlyphs invalid;
  invalid.block.valid = 0;
  empty.SetGlyphData(&invalid.block);
  EXPECT_EQ(empty.TextWidth("AB"), 0);
}

TEST(GlyphFont, SelectionComesInOrder) {
  TestGlyphs glyphs;
  CGlyphFont font;
  font.SetGlyphData(&glyphs.block);
  font.SetSelection(2, 1);
  EXPECT_EQ(font.SelectionPixels("AB"), std::make_pair(6, 12));
  font.SetSelection(1, 2);
  EXPECT_EQ(font.SelectionPixels("AB"), std::make_pair(6, 12));
  font.SetSelection(0, 9);  // past the end: the end of the text
  EXPECT_EQ(font.SelectionPixels("AB"), std::make_pair(0, 12));
}

TEST(GlyphFont, DrawsAlignedInkAndSelection) {
  TestGlyphs glyphs(4);
  CGlyphFont font;
  font.SetGlyphData(&glyphs.block);
  font.SetStyle(CGlyphFont::kText, CStyle::Solid(0xFFFFFF));
  font.SetStyle(CGlyphFont::kSelectedText, CStyle::Solid(0x0000FF));
  font.SetStyle(CGlyphFont::kSelection, CStyle::Solid(0x00FF00));
  CSurface s;
  ASSERT_EQ(s.Create({20, 8}), 1);
  CPaintContext context{nullptr, &s, {0, 0}, {0, 0, 19, 7}};

  // Right and bottom: "A" (5 wide, first column clear) ends at x 19, y 7.
  font.SetAlignment(CGlyphFont::kRight, CGlyphFont::kBottom);
  font.DrawText("A", {0, 0, 19, 7}, context);
  EXPECT_EQ(PixelAt(s, 15, 7), 0u);  // the glyph's clear column
  EXPECT_EQ(PixelAt(s, 16, 4), 0xFFFFFFu);
  EXPECT_EQ(PixelAt(s, 19, 7), 0xFFFFFFu);
  EXPECT_EQ(PixelAt(s, 16, 3), 0u);

  // 3 and 4 draw as left and top; the second character is selected.
  s.Clear();
  font.SetAlignment(3, 4);
  font.SetSelection(1, 2);
  font.DrawText("AB", {0, 0, 19, 7}, context);
  EXPECT_EQ(PixelAt(s, 1, 0), 0xFFFFFFu);
  EXPECT_EQ(PixelAt(s, 7, 0), 0x0000FFu);  // B: x 6 is its clear column
  EXPECT_EQ(PixelAt(s, 6, 0), 0x00FF00u);  // selection background shows there
  EXPECT_EQ(PixelAt(s, 6, 7), 0x00FF00u);  // over the rectangle's height
  EXPECT_EQ(PixelAt(s, 13, 0), 0u);

  // Alignments outside the accepted sets change nothing.
  s.Clear();
  font.SetSelection(0, 0);
  font.SetAlignment(CGlyphFont::kCentre, CGlyphFont::kCentre);
  font.SetAlignment(7, 2);
  font.DrawText("A", {0, 0, 19, 7}, context);  // (20 - 5) / 2 = 7, (8 - 4) / 2 = 2
  EXPECT_EQ(PixelAt(s, 8, 2), 0xFFFFFFu);
  EXPECT_EQ(PixelAt(s, 8, 1), 0u);
}

TEST(Brush, LinesRectanglesAndPixels) {
  CSurface s;
  ASSERT_EQ(s.Create({6, 6}), 1);
  CPaintContext context{nullptr, &s, {1, 1}, {0, 0, 2, 2}};
  CBrush brush(CStyle::Solid(0x102030));
  auto inked = [&] {
    int32_t n = 0;
    for (int32_t y = 0; y < 6; ++y)
      for (int32_t x = 0; x < 6; ++x) n += PixelAt(s, x, y) != 0;
    return n;
  };

  brush.MoveTo({0, 0});
  brush.LineTo(context, {3, 2});  // diagonal: nothing, only the position
  EXPECT_EQ(inked(), 0);
  EXPECT_EQ(brush.GetPosition(), (CPoint{3, 2}));
  brush.LineTo(context, {-4, 2});  // horizontal, clipped to the surface, not the clip
  EXPECT_EQ(inked(), 5);
  EXPECT_EQ(PixelAt(s, 0, 3), 0x102030u);
  EXPECT_EQ(PixelAt(s, 4, 3), 0x102030u);
  s.Clear();
  brush.MoveTo({1, 1});
  brush.LineTo(context, {1, 1});  // a single pixel, inside the clip
  EXPECT_EQ(PixelAt(s, 2, 2), 0x102030u);
  EXPECT_EQ(inked(), 1);
  brush.LineTo(context, {3, 3});
  brush.LineTo(context, {3, 3});  // outside the clip: no pixel
  EXPECT_EQ(inked(), 1);

  s.Clear();
  brush.FillRect(context, {-5, -5, 10, 10});  // the clip (0..2) moved by the origin
  EXPECT_EQ(inked(), 9);
  EXPECT_EQ(PixelAt(s, 1, 1), 0x102030u);
  EXPECT_EQ(PixelAt(s, 3, 3), 0x102030u);
  s.Clear();
  brush.FrameRect(context, {2, 2, 0, 0});  // normalised
  EXPECT_EQ(inked(), 8);
  EXPECT_EQ(PixelAt(s, 2, 2), 0u);

  // A brush into a context without a surface draws nothing (and does not crash).
  CPaintContext none;
  brush.FillRect(none, {0, 0, 3, 3});
  brush.LineTo(none, {9, 3});
}

}  // namespace
}  // namespace waveeditor::test
