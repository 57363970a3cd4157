// The library's resource stream, the built-in font read through it, and the
// frame-rate text drawn with it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "animator/graphics/GlyphTable.h"
#include "animator/graphics/ResourceStream.h"
#include "animator/objects/TextOverlay.h"
#include "zvac/ZvException.h"

namespace animator {
namespace {

// Builds a resource table over the given name and byte pairs. The entries hold pointers into
// items' strings, so a Resources must not be copied or moved once built, or the table would point
// into the old strings.
struct Resources {
  explicit Resources(std::vector<std::pair<std::string, std::string>> named)
      : items(std::move(named)) {
    for (const auto& [name, bytes] : items)
      entries.push_back({"USER", name.c_str(), reinterpret_cast<const uint8_t*>(bytes.data()),
                         static_cast<uint32_t>(bytes.size())});
    table = {entries.data(), entries.size()};
  }
  std::vector<std::pair<std::string, std::string>> items;
  std::vector<ZvResourceEntry> entries;
  ZvResourceTable table{};
};

TEST(ResourceStream, ReadsToTheEndAndOpensSiblings) {
  const Resources res({{"A", "0123456789ABCDEF"}, {"B", "xy"}, {"EMPTY", ""}});
  ZvResourceStream stream;
  stream.Open("A", "USER", res.table);
  EXPECT_EQ(stream.Size(), 16u);
  EXPECT_EQ(stream.IsEOF(), 0);
  // Seek returns the new position. After seeking to 12, a read of 10 returns only the last 4
  // bytes, "CDEF", and the stream then reports end of file.
  EXPECT_EQ(stream.Seek(12, 0), 12);
  char buffer[10] = {};
  EXPECT_EQ(stream.Read(buffer, 10), 4);
  EXPECT_EQ(std::string(buffer, 4), "CDEF");
  EXPECT_EQ(stream.IsEOF(), 1);
  EXPECT_EQ(stream.Read(buffer, 10), 0);
  // Seeks are held to the data.
  EXPECT_EQ(stream.Seek(-100, 1), 0);
  EXPECT_EQ(stream.Seek(100, 0), 16);

  std::unique_ptr<zvac::ZvStream> sibling(stream.OpenSibling("B"));
  ASSERT_NE(sibling, nullptr);
  EXPECT_EQ(sibling->Read(buffer, 10), 2);
  // A sibling name that is not in the table gives null.
  EXPECT_EQ(stream.OpenSibling("C"), nullptr);

  ZvResourceStream empty;
  empty.Open("EMPTY", "USER", res.table);
  EXPECT_EQ(empty.IsEOF(), 1);
  ZvResourceStream missing;
  // Opening with a type or name that is not in the given table throws; STDFONT is in the built-in
  // resources but not in this table.
  EXPECT_THROW(missing.Open("A", "OTHER", res.table), zvac::CZvSystemException);
  EXPECT_THROW(missing.Open("STDFONT", "USER", res.table), zvac::CZvSystemException);
}

TEST(ResourceStream, ReadLineAppendsUpToZeroOrCarriageReturnLineFeed) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;  // each appended to "<"
    int eof;                         // after the last line
  };
  // "\r\n" and a zero byte each end a line. A lone "\r" is dropped ("a\rbc" gives "abc"), while
  // "\n" stays in the line. "x\0\0y" gives an empty second line and is not at end of file, because
  // "y" is left. Empty data leaves the line as "<".
  const Case cases[] = {
      {std::string("ab\0cd", 5), {"<ab", "<cd"}, 1},
      {"ab\r\ncd\r\n", {"<ab", "<cd"}, 1},
      {"a\rbc", {"<abc"}, 1},
      {"a\nb\r", {"<a\nb"}, 1},
      {std::string("x\0\0y", 4), {"<x", "<"}, 0},
      {"", {"<"}, 1},
  };
  for (const Case& c : cases) {
    const Resources res({{"T", c.bytes}});
    ZvResourceStream stream;
    stream.Open("T", "USER", res.table);
    for (const std::string& expected : c.lines) {
      zvac::ZvString line("<");
      stream.ReadLine(line);
      EXPECT_STREQ(line.GetText(), expected.c_str()) << c.bytes;
    }
    EXPECT_EQ(stream.IsEOF(), c.eof) << c.bytes;
  }
}

TEST(BuiltinFont, HoldsThirteenRowsForCodes33To255) {
  ZvResourceStream stream;
  // Opened without a table, so the name is looked up in the library's own resources.
  stream.Open("STDFONT", "USER");
  const GlyphTable font = GlyphTable::Load(stream);
  EXPECT_EQ(font.height, 13);
  EXPECT_EQ(font.gap, 0);
  EXPECT_EQ(font.spaceWidth, 10);
  int64_t widths = 0;
  for (int32_t code = 33; code <= 255; ++code) widths += font.glyphs[code].width;
  // The size is a 2-byte header, then 223 two-byte widths (codes 33 to 255, 446 bytes), then 13
  // rows of each glyph's width.
  EXPECT_EQ(stream.Size(), 2 + 446 + 13 * widths);
  // "A" is the 33rd record of the resource.
  stream.Seek(2, 0);
  // Skips the records of codes 33 to 64. Each width is read little-endian and then width·13 bytes
  // are passed over, which leaves the stream at the record of 'A' (65).
  for (int32_t i = 0; i < 32; ++i) {
    uint8_t w[2];
    ASSERT_EQ(stream.Read(w, 2), 2);
    stream.Seek((w[0] | w[1] << 8) * 13, 1);
  }
  uint8_t w[2];
  stream.Read(w, 2);
  EXPECT_EQ(w[0] | w[1] << 8, font.glyphs['A'].width);
  EXPECT_GT(font.glyphs['A'].width, 0);
  EXPECT_EQ(GlyphTable::Builtin().glyphs['A'].rows, font.glyphs['A'].rows);
}

// A global, because the reporter is a plain function and cannot capture the test's vector.
std::vector<zvac::ZvString>* g_reports = nullptr;
void Record(const zvac::ZvReport& report) {
  if (g_reports) g_reports->emplace_back(report.text);
}

TEST(BuiltinFont, DamagedFontsAreReportedAndDrawNothing) {
  const std::string one("\x01\x00", 2);
  std::string fullGlyphs;  // 223 glyphs of width 1 at height 1
  // Each record is a width of 1 followed by one glyph byte 0xFF, filling all 223 codes at height
  // 1.
  for (int i = 0; i < 223; ++i) fullGlyphs += std::string("\x01\x00\xFF", 3);
  // Each case holds one fault: height 0 or 65, a header of one byte, glyph data cut after 300
  // bytes, or an extra width of 0xFFFF placed before the glyphs.
  const std::pair<const char*, std::string> cases[] = {
      {"height 0", std::string("\x00\x00", 2) + fullGlyphs},
      {"height 65", std::string("\x41\x00", 2) + fullGlyphs},
      {"cut header", "\x01"},
      {"glyphs past the end", one + fullGlyphs.substr(0, 300)},
      {"a glyph wider than the rest", one + std::string("\xFF\xFF", 2) + fullGlyphs},
  };
  for (const auto& [what, bytes] : cases) {
    const Resources res({{"F", bytes}});
    ZvResourceStream stream;
    stream.Open("F", "USER", res.table);
    std::vector<zvac::ZvString> reports;
    g_reports = &reports;
    // The previous reporter is restored straight after the load, so the reports of later tests are
    // not caught here.
    const zvac::ZvReporter previous = zvac::ZvSetReporter(&Record);
    const GlyphTable font = GlyphTable::Load(stream);
    zvac::ZvSetReporter(previous);
    g_reports = nullptr;
    // Each damaged font gives exactly one report and an empty table (height 0).
    EXPECT_EQ(reports.size(), 1u) << what;
    EXPECT_EQ(font.height, 0) << what;
    CTextOverlay overlay(&font);
    // A 21 × 5 picture. With a height-0 font, Render copies no rows, so every byte must stay 0.
    overlay.SetRect(0, 0, 20, 4);
    overlay.Render("!!!");
    const CAnimPicture& p = overlay.Picture();
    for (size_t i = 0; i < p.ByteCount(); ++i) ASSERT_EQ(p.Pixels()[i], 0) << what;
  }
  // The whole font loads.
  const Resources res({{"F", one + fullGlyphs}});
  ZvResourceStream stream;
  stream.Open("F", "USER", res.table);
  EXPECT_EQ(GlyphTable::Load(stream).height, 1);
}

// Columns of the overlay's picture with any lit pixel.
std::vector<bool> LitColumns(const CAnimPicture& p) {
  // Looks at the luminance byte of each two-byte pixel, using Stride because rows are padded.
  std::vector<bool> lit(static_cast<size_t>(p.Width()), false);
  for (int32_t y = 0; y < p.Height(); ++y)
    for (int32_t x = 0; x < p.Width(); ++x)
      if (p.Pixels()[static_cast<size_t>(y) * p.Stride() + x * 2]) lit[x] = true;
  return lit;
}

TEST(BuiltinFont, TheFrameRateLightsOnlyItsGlyphsColumns) {
  const GlyphTable font = GlyphTable::Builtin();
  CTextOverlay overlay(&font);
  overlay.SetRect(0, 0, 100, 2 * font.height);
  const std::string text = "12.34 FPS";
  overlay.Render(text.c_str());
  const std::vector<bool> lit = LitColumns(overlay.Picture());
  // Each glyph's span holds ink; nothing is lit outside the spans.
  std::vector<bool> inSpan(lit.size(), false);
  // The pen is moved the way Render moves it: a space adds spaceWidth with no gap, and any other
  // glyph adds its width plus the font's gap.
  int32_t x = 0;
  for (const char c : text) {
    const int32_t width = c == ' ' ? font.spaceWidth : font.glyphs[static_cast<uint8_t>(c)].width;
    bool ink = false;
    for (int32_t i = x; i < x + width && i < static_cast<int32_t>(lit.size()); ++i) {
      if (c != ' ') inSpan[i] = true;
      ink = ink || lit[i];
    }
    EXPECT_EQ(ink, c != ' ') << c;
    x += width + (c == ' ' ? 0 : font.gap);
  }
  for (size_t i = 0; i < lit.size(); ++i) {
    if (lit[i]) {
      EXPECT_TRUE(inSpan[i]) << "column " << i;
    }
  }

  // A tab and 0xE4 draw nothing and do not move the pen.
  const std::vector<bool> plain = LitColumns((overlay.Render("12"), overlay.Picture()));
  overlay.Render(
      "\t1\xE4"
      "2");
  // The tab is below 32 and 0xE4 is negative as a signed byte, so Render skips both without moving
  // the pen and the result matches "12".
  EXPECT_EQ(LitColumns(overlay.Picture()), plain);
}

}  // namespace
}  // namespace animator
