/*
 * Reads the animator's glyph font from a stream. LoadGlyphs fills a table in place and stops at
 * the first bad value. Load turns any such stop into a report and an empty table, and Builtin
 * feeds it the library resource.
 */
#include "animator/graphics/GlyphTable.h"

#include <algorithm>

#include "animator/graphics/ResourceStream.h"
#include "zvac/ZvException.h"

namespace animator {

namespace {

bool ReadU16(zvac::ZvStream& stream, int32_t& value) {
  uint8_t b[2];
  if (stream.Read(b, 2) != 2) return false;
  // Little-endian: the bytes 0x10 and 0x00 give 16.
  value = b[0] | (b[1] << 8);
  return true;
}

bool LoadGlyphs(zvac::ZvStream& stream, GlyphTable& table) {
  const int64_t start = stream.GetPosition();
  // The stream's end is measured and the position restored, so each glyph can be checked against
  // the bytes left.
  const int64_t end = stream.SeekToEnd();
  stream.Seek(static_cast<long>(start), 0);
  if (!ReadU16(stream, table.height) || table.height < 1 || table.height > GlyphTable::kMaxHeight)
    return false;
  for (int32_t code = GlyphTable::kFirstCode; code <= GlyphTable::kLastCode; ++code) {
    Glyph& g = table.glyphs[static_cast<size_t>(code)];
    if (!ReadU16(stream, g.width)) return false;
    const int64_t bytes = int64_t{g.width} * table.height;
    // A glyph whose bytes would run past the end fails before anything is resized.
    if (bytes > end - stream.GetPosition()) return false;
    g.rows.resize(static_cast<size_t>(bytes));
    if (bytes > 0 && stream.Read(g.rows.data(), static_cast<int>(bytes)) != bytes) return false;
  }
  return true;
}

}  // namespace

GlyphTable GlyphTable::Load(zvac::ZvStream& stream) {
  GlyphTable table;
  if (LoadGlyphs(stream, table)) return table;
  zvac::ZvSendReport(zvac::zvReportError, "", "The animator's font is damaged; no text is drawn.");
  return GlyphTable();
}

GlyphTable GlyphTable::Builtin() {
  ZvResourceStream stream;
  stream.Open("STDFONT", "USER");
  return Load(stream);
}

}  // namespace animator
