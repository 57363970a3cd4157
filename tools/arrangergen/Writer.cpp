/*
 * Writes the files that DescribeTier lists for each skin tier: the two constants texts, the
 * pictures drawn with Qt and stored as bitmap bytes, and the fonts made by the font compiler.
 * Every path is placed below the module folder. WriteBytes does each write and, on failure, fills
 * the shared WriteResult; WriteArrangerData then returns at once and leaves the files written so
 * far in place. After the tiers it makes the runtime folder and writes the test file. With a
 * screenshot folder, the pictures of the authored-width tier are also laid out on one PNG sheet.
 */
#include "arrangergen/Writer.h"

#include <QImage>
#include <QPainter>
#include <QRect>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "fntgen/FontCompiler.h"

namespace korvan::arrangergen {

namespace {

// Stores the value little-endian, as bitmap header fields are: 0x0436 goes in as the byte 0x36,
// then 0x04.
void Put16(std::string& out, size_t at, uint32_t v) {
  out[at] = static_cast<char>(v & 0xFF);
  out[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

void Put32(std::string& out, size_t at, uint32_t v) {
  Put16(out, at, v & 0xFFFF);
  Put16(out, at + 2, v >> 16);
}

// A name below the module folder ("\" or "/" between parts) as a path.
std::filesystem::path Below(const std::string& folder, const std::string& name) {
  std::string n = name;
  // Names in the data may use backslashes; turning them into slashes lets the path split them into
  // folders.
  std::replace(n.begin(), n.end(), '\\', '/');
  return std::filesystem::path(folder) / n;
}

bool WriteBytes(const std::filesystem::path& path, const std::string& bytes, WriteResult& result) {
  std::error_code error;
  // The error is not checked here: a missing folder shows up as a failed write below.
  std::filesystem::create_directories(path.parent_path(), error);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  // The stream state after close reflects the open, the write and the close together.
  if (out) return true;
  result = {false, "cannot write " + path.string()};
  return false;
}

QImage Draw(const Picture& picture) {
  QImage image(picture.width, picture.height, QImage::Format_RGB32);
  // The image starts black, so any area that paint leaves untouched is black rather than
  // undefined.
  image.fill(Qt::black);
  QPainter painter(&image);
  picture.paint(painter, QRect(0, 0, picture.width, picture.height));
  painter.end();
  return image;
}

// The pictures side by side in rows, on a grey ground.
void WriteSheet(const std::vector<QImage>& images, const std::string& path) {
  const int width = 1024, gap = 8;
  int x = gap, y = gap, rowHeight = 0, height = gap;
  std::vector<QPoint> places;
  for (const QImage& image : images) {
    // Starts a new row when the picture would cross the right edge, unless it is first in its row;
    // a picture wider than 1024 still gets its own row and is cut off at the edge.
    if (x + image.width() + gap > width && x > gap) {
      x = gap;
      y += rowHeight + gap;
      rowHeight = 0;
    }
    places.emplace_back(x, y);
    x += image.width() + gap;
    rowHeight = std::max(rowHeight, image.height());
    // The height grows row by row, so the sheet ends one gap below its tallest last-row picture.
    height = std::max(height, y + rowHeight + gap);
  }
  QImage sheet(width, height, QImage::Format_RGB32);
  sheet.fill(QColor(0x60, 0x60, 0x60));
  QPainter painter(&sheet);
  for (size_t i = 0; i < images.size(); ++i) painter.drawImage(places[i], images[i]);
  painter.end();
  // Qt picks the file format from the .png ending.
  sheet.save(QString::fromStdString(path));
}

}  // namespace

std::string BitmapFileBytes(const QImage& source) {
  const QImage image = source.convertToFormat(QImage::Format_RGB32);
  const int w = image.width(), h = image.height();
  // Each row takes three bytes a pixel, rounded up to a multiple of four: a width of 2 gives 6
  // bytes, padded to 8.
  const uint32_t rowSize = (static_cast<uint32_t>(w) * 3 + 3) & ~3u;
  const uint32_t imageSize = rowSize * static_cast<uint32_t>(h);
  // The zero fill provides the header fields that are not set below (compression, resolution and
  // colour counts) and each row's padding bytes.
  std::string out(54 + imageSize, '\0');
  out[0] = 'B';
  out[1] = 'M';
  // The header holds, in turn: the file size, the pixel offset 54, the info header size 40, the
  // width, a positive height (so rows run bottom up), one plane, 24 bits a pixel, and the size of
  // the pixel data.
  Put32(out, 2, 54 + imageSize);
  Put32(out, 10, 54);
  Put32(out, 14, 40);
  Put32(out, 18, static_cast<uint32_t>(w));
  Put32(out, 22, static_cast<uint32_t>(h));
  Put16(out, 26, 1);
  Put16(out, 28, 24);
  Put32(out, 34, imageSize);
  for (int row = 0; row < h; ++row) {
    // Bottom row first.
    const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(h - 1 - row));
    char* dst = out.data() + 54 + static_cast<size_t>(row) * rowSize;
    for (int x = 0; x < w; ++x) {
      dst[3 * x] = static_cast<char>(qBlue(pixels[x]));
      dst[3 * x + 1] = static_cast<char>(qGreen(pixels[x]));
      dst[3 * x + 2] = static_cast<char>(qRed(pixels[x]));
    }
  }
  return out;
}

WriteResult WriteArrangerData(const TrackWindow& window, const std::string& moduleFolder,
                              const std::string& fontFile, const std::string& screenshotFolder) {
  WriteResult result;
  for (const skindb::SkinTier& tier : skindb::kSkinTiers) {
    const TierData data = DescribeTier(tier, window);
    // The first failed write ends the whole run; result then names the path that could not be
    // written.
    if (!WriteBytes(Below(moduleFolder, ArrangerFileName(data.letter)), data.arranger.Text(),
                    result) ||
        !WriteBytes(Below(moduleFolder, ArchiveFileName(data.letter)), data.archive.Text(), result))
      return result;
    std::vector<QImage> drawn;
    for (const Picture& picture : data.pictures) {
      // Drawn images are kept after writing so the screenshot sheet can reuse them.
      drawn.push_back(Draw(picture));
      if (!WriteBytes(Below(moduleFolder, data.resourceFolder + picture.name),
                      BitmapFileBytes(drawn.back()), result))
        return result;
    }
    // Padded: the arranger draws them with the toolkit's glyph quads.
    for (const Font& font : data.fonts) {
      const fntgen::FontFile compiled = fntgen::CompileFont(fontFile, font.pixelHeight, true);
      // A compile error comes back as a new result naming the font, not through WriteBytes.
      if (!compiled.ok) return {false, font.name + ": " + compiled.error};
      if (!WriteBytes(Below(moduleFolder, data.resourceFolder + font.name), compiled.bytes, result))
        return result;
    }
    // The sheet is made only for a tier whose width equals the authored width.
    if (!screenshotFolder.empty() && tier.width == skindb::kAuthoredWidth) {
      std::error_code error;
      std::filesystem::create_directories(screenshotFolder, error);
      WriteSheet(drawn, screenshotFolder + "/arranger-data-1280.png");
    }
  }
  std::error_code error;
  std::filesystem::create_directories(Below(moduleFolder, kRuntimeFolder), error);
  // A failure here ends the run before the test file is written.
  if (error) return {false, "cannot make " + Below(moduleFolder, kRuntimeFolder).string()};
  // The run returns this write's result: ok unless the test file could not be written.
  WriteBytes(Below(moduleFolder, kTestFile), DescribeTestFile(window).Text(), result);
  return result;
}

}  // namespace korvan::arrangergen
