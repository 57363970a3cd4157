/*
 * Tests the bitmap font, the font face built on it and the text nodes, all without drawing.
 * CBitmapFont parses a file made by FontBytes and packs glyph 0, the space, plus one glyph per
 * width into rows of the given texture width. CGLFontFace turns those glyphs into quads scaled by
 * the two axis vectors passed to Build. CGLTextLine, CGLText, CGLQuickTip and CGLTextLabel lay out
 * lines, frames and anchors from a face. A failed Parse leaves the font as it was, which the
 * hostile-file test checks by parsing one good file first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FontSupport.h"
#include "gltoolkit/nodes/GLRoot.h"
#include "gltoolkit/nodes/GLText.h"
#include "gltoolkit/resources/BitmapFont.h"
#include "gltoolkit/resources/BitmapImage.h"

namespace plivor {
namespace {

using test::Bytes;
using test::FontBytes;
using test::Size;

TEST(FontTest, GlyphsPackIntoRowsOfTheTextureWidth) {
  struct Case {
    const char* name;
    int32_t height, spaceWidth, maxWidth;
    std::vector<int32_t> widths;
    std::vector<std::pair<int32_t, int32_t>> cells;  // column, row of glyphs 1, 2, ...
    int32_t textureHeight;
  };
  const Case cases[] = {
      // Every glyph is followed by a gap of 4 empty texels, every row by 4.
      {"space half the height", 12, -1, 16384, {5, 7, 3}, {{10, 0}, {19, 0}, {30, 0}}, 16},
      {"space set before loading", 12, 4, 16384, {5}, {{8, 0}}, 16},
      {"a full row starts the next",
       16,
       -1,
       256,
       {100, 100, 100},
       {{12, 0}, {116, 0}, {0, 20}},
       64},
      {"exactly the width wraps", 4, 0, 36, {12, 16}, {{4, 0}, {0, 8}}, 16},
  };
  // First case: the space is 12 / 2 = 6 wide at column 0, so glyph 1 starts at 6 + 4 = 10, glyph 2
  // at 10 + 5 + 4 = 19 and glyph 3 at 19 + 7 + 4 = 30; one row of 12 plus its gap of 4 makes the
  // texture 16 high. In the third case 220 + 100 passes 256, so glyph 3 opens row 16 + 4 = 20, and
  // the two rows of 20 texels give a height of 64.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CBitmapFont font;
    font.SetSpaceWidth(c.spaceWidth);
    const std::string file = FontBytes(c.height, c.widths);
    ASSERT_TRUE(font.Parse(Bytes(file), Size(file), c.maxWidth));
    // One more than the widths: glyph 0 is the space.
    EXPECT_EQ(font.GetGlyphCount(), static_cast<int32_t>(c.widths.size()) + 1);
    EXPECT_EQ(font.GetTextureWidth(), c.maxWidth);
    EXPECT_EQ(font.GetTextureHeight(), c.textureHeight);
    // In the last case glyph 2 would start at 4 + 12 + 4 = 20 and end exactly at 36, which already
    // moves it to row 4 + 4 = 8.
    for (size_t i = 0; i < c.cells.size(); ++i) {
      const CBitmapFont::Glyph& g = font.GetGlyphInfo(static_cast<int32_t>(i) + 1);
      EXPECT_EQ(g.column, c.cells[i].first) << i;
      EXPECT_EQ(g.row, c.cells[i].second) << i;
      // u and v are the cell's column and row as fractions of the texture size.
      EXPECT_FLOAT_EQ(g.u * static_cast<float>(c.maxWidth), static_cast<float>(g.column));
      EXPECT_FLOAT_EQ(g.v * static_cast<float>(c.textureHeight), static_cast<float>(g.row));
    }
  }
  CBitmapFont font;
  const std::string file = FontBytes(12, {5, 7, 3});
  ASSERT_TRUE(font.Parse(Bytes(file), Size(file), 16384));
  // A space width of -1 means half the glyph height: 12 gives 6.
  EXPECT_EQ(font.GetSpaceWidth(), 6);
  EXPECT_EQ(font.GetGlyphInfo(0).width, 6);
}

TEST(FontTest, HostileFilesAreRefusedWithoutReadingPastThem) {
  std::vector<int32_t> many(256, 1);
  std::string cut = FontBytes(4, {2, 3});
  // Dropping the last byte leaves the final glyph's pixels one byte short.
  cut.pop_back();
  std::string halfWidth = FontBytes(4, {2});
  // One stray byte after the last glyph, too short to be a whole width.
  halfWidth += '\x01';
  struct Case {
    const char* name;
    std::string file;
  };
  const Case cases[] = {
      {"empty", ""},
      {"one byte", "\x04"},
      {"height 0", FontBytes(0, {1})},
      {"negative height", FontBytes(-3, {1})},
      {"negative width", FontBytes(4, {2, -1})},
      {"more than 255 glyphs", FontBytes(1, many)},
      {"glyph past the end", cut},
      {"width cut in half", halfWidth},
      {"wider than the texture", FontBytes(2, {65})},
      {"taller than the texture", FontBytes(40, {60, 60})},
  };
  CBitmapFont font;
  const std::string good = FontBytes(4, {2});
  // A good parse comes first, so each refusal can be checked to keep its two glyphs.
  ASSERT_TRUE(font.Parse(Bytes(good), Size(good), 64));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An exact copy, so that a read past its end shows.
    const std::vector<uint8_t> bytes(c.file.begin(), c.file.end());
    // An empty file is passed as nullptr with size 0.
    EXPECT_FALSE(font.Parse(bytes.empty() ? nullptr : bytes.data(), Size(c.file), 64));
    EXPECT_EQ(font.GetGlyphCount(), 2);  // unchanged
  }
  // 255 widths plus the space make 256 glyphs, which is accepted; 256 widths were refused above.
  many.pop_back();
  const std::string full = FontBytes(1, many);
  EXPECT_TRUE(font.Parse(Bytes(full), Size(full), 256));
  EXPECT_EQ(font.GetGlyphCount(), 256);
}

TEST(FontTest, TexelsAreWhiteWithCoverageAsAlphaAlongTheRamp) {
  CBitmapFont font;
  font.SetSpaceWidth(0);
  std::string file = FontBytes(5, {1});
  // Writes the glyph's five coverage bytes, one per row of its single column: 1, 11, 21, 31, 41.
  for (int i = 0; i < 5; ++i) file[static_cast<size_t>(4 + i)] = static_cast<char>(10 * i + 1);
  ASSERT_TRUE(font.Parse(Bytes(file), Size(file), 16));
  auto plain = font.PackImage(Bytes(file), Size(file));
  ASSERT_TRUE(plain);
  // The glyph lies after the space's cell and its gap, at column 4.
  EXPECT_EQ(plain->PixelAt(4, 4)[0], 255);
  // Coverage becomes alpha: row 4 holds 41.
  EXPECT_EQ(plain->PixelAt(4, 4)[3], 41);
  EXPECT_EQ(plain->PixelAt(5, 0)[3], 0);  // outside every glyph

  font.SetRampEnabled(true);
  // Ramp factors are static and shared by every font, so they are set back to 1, 1 right after
  // packing.
  CBitmapFont::SetRampFactors(1, 0);
  auto ramp = font.PackImage(Bytes(file), Size(file));
  CBitmapFont::SetRampFactors(1, 1);
  ASSERT_TRUE(ramp);
  // With factors 1, 0 green falls in equal steps from 255 on the top row to 0 on the bottom one of
  // the five rows; alpha still carries the coverage.
  const uint8_t expected[5] = {255, 191, 127, 63, 0};
  for (int32_t row = 0; row < 5; ++row) {
    EXPECT_EQ(ramp->PixelAt(4, row)[1], expected[row]) << row;
    EXPECT_EQ(ramp->PixelAt(4, row)[3], 10 * row + 1) << row;
  }
}

// A face of "Height" 2 over a 16-pixel font whose "!" is 8 pixels wide.
class FaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_file = FontBytes(16, {8, 4});
    ASSERT_TRUE(m_font.Parse(Bytes(m_file), Size(m_file), 256));
    // Axes (1, 0, 0) and (0, 2, 0): 16 glyph rows map to 2 units, so the 8-pixel "!" advances 8 /
    // 16 × 2 = 1.
    ASSERT_TRUE(m_face.Build(m_font, CVector3(1, 0, 0), CVector3(0, 2, 0)));
  }
  std::string m_file;
  CBitmapFont m_font;
  CGLFontFace m_face;
};

TEST_F(FaceTest, GlyphsKeepTheirAspectAlongTheLine) {
  EXPECT_FLOAT_EQ(GetQuadAdvance(m_face.GetGlyph('!')).x, 1.0f);
  EXPECT_FLOAT_EQ(m_face.GetLineHeight(), 2);
  CGLTextLine line;
  line.SetText("!!", &m_face);
  // Two advances of 1 from origin 0; m_end.y is the line height, 2.
  EXPECT_FLOAT_EQ(line.m_end.x, 2);
  EXPECT_FLOAT_EQ(line.m_end.y, 2);
  EXPECT_FLOAT_EQ(line.m_end.z, 0);
  // Four vertices a glyph.
  EXPECT_EQ(line.GetVertexCount(), 8);

  // Only glyphs whose far edge lies within 0..1.5; the rest stay zero.
  line.Layout("!!!", &m_face, 0, 1.5f);
  // Only the first glyph's far edge, at 1, lies within 0..1.5; the second's would be at 2. The
  // line still counts three characters.
  EXPECT_FLOAT_EQ(line.m_end.x, 1);
  EXPECT_EQ(line.GetLength(), 3);
  EXPECT_EQ(line.GetQuads()[1].v[2].x, 0);
  EXPECT_EQ(line.GetQuads()[2].v[2].y, 0);

  line.SetText("", &m_face);
  EXPECT_EQ(line.m_end.x, line.m_origin.x);
  EXPECT_EQ(line.GetVertexCount(), 0);
  line.SetText(nullptr, &m_face);    // a null text is one space
  EXPECT_FLOAT_EQ(line.m_end.x, 1);  // the space is 8 pixels: half the height
}

TEST_F(FaceTest, CharactersWithoutAGlyphShowTheSpace) {
  // Glyph n of a font of 90 glyphs is n + 1 pixels wide; the line height
  // equals the glyph height, so an advance is the width in pixels.
  std::vector<int32_t> widths;
  // Widths 2..90 for glyphs 1..89; with glyph 0 the font has 90 glyphs.
  for (int32_t n = 1; n < 90; ++n) widths.push_back(n + 1);
  const std::string file = FontBytes(1, widths, 0);
  CBitmapFont font;
  font.SetSpaceWidth(5);
  ASSERT_TRUE(font.Parse(Bytes(file), Size(file), 16384));
  CGLFontFace face;
  ASSERT_TRUE(face.Build(font, CVector3(1, 0, 0), CVector3(0, 1, 0)));
  struct Case {
    const char* text;
    float advance;
  };
  const Case cases[] = {
      {"A", 34},                 // code 65: glyph 33
      {"\x01", 5},               // below 32: the space
      {"\xC3\xA4", 5},           // "ä" is byte 0xE4, beyond the glyphs: the space
      {"\xE2\x82\xAC", 5},       // the euro sign is byte 0x80: the space
      {"\xF0\x9F\x98\x80", 32},  // outside Windows-1252: "?" (glyph 31)
      {"\xE4", 32},              // no UTF-8: "?"
  };
  for (const Case& c : cases) {
    CGLTextLine line;
    line.SetText(c.text, &face);
    // One glyph for each decoded character, however many UTF-8 bytes it takes.
    EXPECT_EQ(line.GetLength(), 1) << c.text;
    EXPECT_FLOAT_EQ(line.m_end.x, c.advance) << c.text;
  }
}

TEST_F(FaceTest, ZeroWidthGlyphsGiveNoNegativeTexCoords) {
  CBitmapFont font;
  font.SetSpaceWidth(0);
  const std::string file = FontBytes(4, {0, 3});
  ASSERT_TRUE(font.Parse(Bytes(file), Size(file), 64));
  CGLFontFace face;
  ASSERT_TRUE(face.Build(font, CVector3(1, 0, 0), CVector3(0, 1, 0)));
  for (char c : {' ', '!', '"'})
    for (const TexVertex& v : face.GetGlyph(c).v) {
      // An empty cell must give no texture coordinate left of or above texel 0.
      EXPECT_GE(v.u, 0) << c;
      EXPECT_GE(v.v, 0) << c;
    }
}

TEST_F(FaceTest, TextNodeFramesItsText) {
  CGLNode parent;
  ASSERT_TRUE(parent.Create(0, 0, 100, 100, nullptr, -1, false));
  auto* text = new CGLText;
  text->SetText("!!", &m_face);
  // Equal corners at (3, 4): the line's origin goes there and the rect grows around the text.
  ASSERT_TRUE(text->Create(3, 4, 3, 4, &parent, -1, true));
  // The origin at the rect's corner; the frame 0.2 of the text beyond it.
  EXPECT_FLOAT_EQ(text->m_line.m_origin.x, 3);
  EXPECT_FLOAT_EQ(text->m_line.m_end.x, 5);
  // The text spans 3..5 across and 4..6 down; 0.2 of its 2-unit extent is 0.4 on each side.
  const float expected[4] = {2.6f, 3.6f, 5.4f, 6.4f};
  const float got[4] = {text->m_rect.x0, text->m_rect.y0, text->m_rect.x1, text->m_rect.y1};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], expected[i], 1e-5) << i;
  EXPECT_EQ(text->m_frame.m_rect, text->m_rect);
  // Moving the rect's corner to 12.6 puts the first glyph 0.4 further on, at 13, and takes the
  // frame along.
  text->MoveTo(12.6f, 3.6f);
  EXPECT_NEAR(text->m_line.GetQuads()[0].v[0].x, 13, 1e-5);
  EXPECT_NEAR(text->m_frame.m_rect.x0, 12.6f, 1e-5);

  text->SetText("", &m_face);
  // Empty text shrinks the rect to nothing.
  EXPECT_EQ(text->m_rect.Width(), 0);
  EXPECT_EQ(text->m_rect.Height(), 0);
}

TEST_F(FaceTest, QuickTipLaysOutWithItsFont) {
  CGLQuickTip tip;
  CGLEffectStyle d;
  d.text = "!!";
  d.offsetX = 1;
  d.offsetY = 1;
  tip.SetTip(d, 10, 20);  // no font: nothing laid out
  EXPECT_EQ(tip.m_line.GetVertexCount(), 0);

  tip.SetFont(&m_font, &m_face);
  tip.SetTip(d, 10, 20);
  // The frame (-0.4, -0.4, 2.4, 2.4) moved to (11, 21), then widened by a
  // quarter: across by 0.25 * line height 2 / text width 2.
  EXPECT_NEAR(tip.m_rect.x0, 10.3f, 1e-4);
  EXPECT_NEAR(tip.m_rect.y0, 20.3f, 1e-4);
  EXPECT_NEAR(tip.m_rect.x1, 14.5f, 1e-4);
  EXPECT_NEAR(tip.m_rect.y1, 24.5f, 1e-4);
  // The line's origin sits the frame's 0.4 margin inside the moved corner: 11 + 0.4.
  EXPECT_NEAR(tip.m_line.m_origin.x, 11.4f, 1e-4);
  EXPECT_EQ(tip.m_line.GetVertexCount(), 8);
}

TEST(TextLabelTest, MoveAnchorPlacesTheLabelInTheVisibleArea) {
  CGLNode parent;
  ASSERT_TRUE(parent.Create(0, 0, 1000, 1000, nullptr, -1, false));
  auto* label = new CGLTextLabel;
  ASSERT_TRUE(label->Create(1, 2, 3, 4, &parent, -1, true));
  ASSERT_NE(label->GetAnchor(), nullptr);
  label->MoveAnchor(10, 20);
  // The label lands at its anchor offset from the visible rect's corner: (10, 20) from (0, 0).
  parent.GatherChildrenInRect(CGLRect(0, 0, 500, 600));
  EXPECT_EQ(label->m_rect.x0, 10);
  EXPECT_EQ(label->m_rect.y0, 20);
  parent.GatherChildrenInRect(CGLRect(5, 5, 500, 600));  // scrolled: the label follows
  EXPECT_EQ(label->m_rect.x0, 15);
  label->DeleteChildren();
  // DeleteChildren also removed the anchor, so the anchor is one of the label's children.
  EXPECT_EQ(label->GetAnchor(), nullptr);
  label->MoveAnchor(1, 1);  // no anchor left: nothing
}

TEST(StrToUpperTest, OnlyAToZ) {
  std::string text = "abc-xyz {}\xE4\xFF";
  StrToUpper(text);
  // Punctuation, braces and bytes above 0x7F are left alone.
  EXPECT_EQ(text, "ABC-XYZ {}\xE4\xFF");
  char buffer[] = "mixed Case";
  StrToUpper(buffer);
  EXPECT_STREQ(buffer, "MIXED CASE");
  // A null pointer is accepted and changes nothing.
  StrToUpper(static_cast<char*>(nullptr));
}

}  // namespace
}  // namespace plivor
