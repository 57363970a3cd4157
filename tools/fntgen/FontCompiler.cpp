/*
 * Renders each code from kFirstCode to kLastCode of a font file into a byte string that starts
 * with the row count as a 16-bit little-endian value. FittedFont picks the pixel size, and
 * CompileFont draws each glyph white on a transparent image, keeping its alpha as coverage. Each
 * glyph is written as its width, then rows rows of width bytes. With padding, both width and rows
 * gain one, and the extra column and row are zero. Codes that IsBlankCode names skip drawing and
 * get an all-zero cell.
 */
#include "fntgen/FontCompiler.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>

#include "zvac/texts/ZvCp1252.h"

namespace korvan::fntgen {

namespace {

// Writes the low byte first, then the next byte, and drops bits above 16. Callers stay below that:
// widths are clamped to 32767 and rows reach at most 257.
void Put16(std::string& out, int32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}

// Only 0x80 to 0x9F differ from Unicode in Windows-1252, so only that row goes through the table;
// every other code is its own code point.
char32_t CodePoint(int32_t code) {
  return code >= 0x80 && code <= 0x9F ? zvac::kCp1252HighRow[code - 0x80]
                                      : static_cast<char32_t>(code);
}

// The largest pixel size whose ascent and descent fit the height.
QFont FittedFont(const QString& family, int32_t height) {
  QFont font(family);
  font.setStyleStrategy(QFont::PreferAntialias);
  int32_t best = 1;
  // Sizes grow until the first one whose ascent plus descent exceeds the height; if even 1 px
  // does, 1 is kept.
  for (int32_t px = 1; px <= 2 * height; ++px) {
    font.setPixelSize(px);
    const QFontMetrics metrics(font);
    if (metrics.ascent() + metrics.descent() > height) break;
    best = px;
  }
  font.setPixelSize(best);
  return font;
}

}  // namespace

bool IsBlankCode(int32_t code) {
  return code == 0x7F || code == 0x81 || code == 0x8D || code == 0x8F || code == 0x90 ||
         code == 0x9D;
}

FontFile CompileFont(const std::string& fontPath, int32_t pixelHeight, bool padded) {
  FontFile result;
  if (pixelHeight < kMinHeight || pixelHeight > kMaxHeight) {
    result.error = "the pixel height must lie between 1 and 256";
    return result;
  }
  const int id = QFontDatabase::addApplicationFont(QString::fromStdString(fontPath));
  const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
  if (families.isEmpty()) {
    result.error = "cannot read the font file " + fontPath;
    return result;
  }
  const QFont font = FittedFont(families.first(), pixelHeight);
  const QFontMetrics metrics(font);
  // Splits the leftover rows to centre the text: with height 20, ascent 14 and descent 4 the
  // baseline is 14 + 1 = 15. max keeps it at the ascent when the font overflows.
  const int32_t baseline =
      metrics.ascent() + std::max(0, (pixelHeight - metrics.ascent() - metrics.descent()) / 2);

  const int32_t pad = padded ? 1 : 0;
  const int32_t rows = pixelHeight + pad;
  std::string& out = result.bytes;
  Put16(out, rows);
  for (int32_t code = kFirstCode; code <= kLastCode; ++code) {
    if (IsBlankCode(code)) {
      Put16(out, 1 + pad);
      out.append(static_cast<size_t>((1 + pad) * rows), '\0');
      continue;
    }
    const QString text(QChar(static_cast<char16_t>(CodePoint(code))));
    // At least one column, and small enough that width + pad still fits the 16-bit field.
    const int32_t width = std::clamp(metrics.horizontalAdvance(text), 1, 32767 - pad);
    QImage image(width, pixelHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(0, baseline, text);
    painter.end();
    Put16(out, width + pad);
    for (int32_t y = 0; y < pixelHeight; ++y) {
      const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      // The pen is white, so the premultiplied alpha is the coverage value.
      for (int32_t x = 0; x < width; ++x) out += static_cast<char>(qAlpha(row[x]));
      out.append(static_cast<size_t>(pad), '\0');
    }
    out.append(static_cast<size_t>(pad * (width + pad)), '\0');
  }
  result.ok = true;
  return result;
}

}  // namespace korvan::fntgen
