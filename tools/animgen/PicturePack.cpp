/*
 * Turns QImages into the rows the resource file stores and appends each picture as a name chunk
 * followed by a bitmap chunk. AppendPicture checks the name, size and bit depth before appending
 * anything, so a failed call leaves file unchanged. PictureRows lays out the pixels with the row
 * stride RowStride gives.
 */
#include "animgen/PicturePack.h"

#include "animgen/ResourceWriter.h"

namespace korvan::animgen {

int32_t BitsFor(const QImage& image) {
  const QImage::Format f = image.format();
  if (f == QImage::Format_Grayscale8 || f == QImage::Format_Grayscale16 ||
      f == QImage::Format_Alpha8)
    return 8;
  return image.hasAlphaChannel() ? 32 : 24;
}

std::string PictureRows(const QImage& image, int32_t bits) {
  // Converting to ARGB32 first lets one loop read every source format as QRgb.
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  const int64_t stride = RowStride(argb.width(), bits);
  // Padding past width × bits / 8 bytes stays zero. For example, width 3 at 24 bits is 9 bytes,
  // padded to 12.
  std::string rows(static_cast<size_t>(stride * argb.height()), '\0');
  // At 8 bits, the source picture decides what the byte holds: its alpha if it has an alpha
  // channel, else the grey that qGray gives.
  const bool alphaOnly = image.hasAlphaChannel();
  for (int32_t y = 0; y < argb.height(); ++y) {
    // Output row y reads scanline height − 1 − y, so the bottom picture row comes first.
    const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(argb.height() - 1 - y));
    char* out = rows.data() + static_cast<size_t>(y * stride);
    for (int32_t x = 0; x < argb.width(); ++x) {
      const QRgb p = line[x];
      if (bits == 8) {
        *out++ = static_cast<char>(alphaOnly ? qAlpha(p) : qGray(p));
        continue;
      }
      *out++ = static_cast<char>(qBlue(p));
      *out++ = static_cast<char>(qGreen(p));
      *out++ = static_cast<char>(qRed(p));
      if (bits == 32) *out++ = static_cast<char>(qAlpha(p));
    }
  }
  return rows;
}

bool AppendPicture(std::string& file, const std::string& name, const QImage& image, int32_t bits,
                   std::string& error) {
  if (name.empty() || name.find('\0') != std::string::npos) {
    error = "a picture name must not be empty or hold a zero byte";
    return false;
  }
  // The width and height fields are 16 bits, which limits both to 65535.
  if (image.width() > 65535 || image.height() > 65535) {
    error = name + ": at most 65535 pixels wide and high";
    return false;
  }
  if (bits != 8 && bits != 24 && bits != 32) {
    error = name + ": bits must be 8, 24 or 32";
    return false;
  }
  file += NameChunk(name);
  file += BitmapChunk(static_cast<uint16_t>(image.width()), static_cast<uint16_t>(image.height()),
                      static_cast<uint8_t>(bits), 0, PictureRows(image, bits));
  return true;
}

}  // namespace korvan::animgen
