/*
 * Holds a picture as rows padded to 4 bytes and moves it between memory and bitmap files, other
 * image files read through Qt, raw RGBA and derived RGBA pictures. Every loader and converter
 * fills a local CBitmapImage and moves it in with TakeFrom only after success, so a failure leaves
 * the current picture as it was. Pixels are red, green, blue in memory; WriteBitmapRows swaps them
 * to the file's blue, green, red around the write and back afterwards. Side limits come from GL's
 * texture size or a fixed fallback.
 */
#include "gltoolkit/resources/BitmapImage.h"

#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "gltoolkit/GLMath.h"
#include "gltoolkit/GLState.h"
#include "gltoolkit/resources/FileStream.h"

namespace plivor {

namespace {

// This is the 14-byte file header plus the 40-byte information header, and the only pixel offset
// Read accepts.
constexpr int32_t kHeaderBytes = 54;
constexpr uint16_t kMagic = 0x4D42;  // "BM"
// The side limit when no GL context can say (no context current).
constexpr int32_t kFallbackTextureLimit = 16384;

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
int32_t I32(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 |
                              static_cast<uint32_t>(p[3]) << 24);
}
void Put16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Any answer of 0 or less is treated as no context.
int32_t TextureSideLimit() {
  const int32_t limit = GLGetMaxTextureSize();
  return limit > 0 ? limit : kFallbackTextureLimit;
}

}  // namespace

bool CBitmapImage::Allocate(int32_t width, int32_t height, int32_t bytesPerPixel, bool clear,
                            const uint8_t* source) {
  if (width <= 0 || height <= 0 || bytesPerPixel <= 0 || bytesPerPixel > 4) return false;
  // Width 5 at 3 bytes: 15 + 3 = 18, masked down to 16.
  const int64_t rowSize = (static_cast<int64_t>(width) * bytesPerPixel + 3) & ~int64_t{3};
  const int64_t imageSize = rowSize * height;
  if (imageSize > INT32_MAX) return false;
  if (!m_pixels.Allocate(imageSize)) return false;
  // Sizes change only after the buffer is allocated, so the failing returns leave them as they
  // were.
  m_width = width;
  m_height = height;
  m_bytesPerPixel = static_cast<int16_t>(bytesPerPixel);
  m_bitsPerPixel = static_cast<int16_t>(8 * bytesPerPixel);
  m_rowSize = static_cast<int32_t>(rowSize);
  m_imageSize = static_cast<int32_t>(imageSize);
  if (clear) std::memset(m_pixels.Get(), 0, static_cast<size_t>(imageSize));
  if (source) std::memcpy(m_pixels.Get(), source, static_cast<size_t>(imageSize));
  return true;
}

void CBitmapImage::TakeFrom(CBitmapImage& other) {
  m_width = other.m_width;
  m_height = other.m_height;
  m_imageSize = other.m_imageSize;
  m_bitsPerPixel = other.m_bitsPerPixel;
  m_bytesPerPixel = other.m_bytesPerPixel;
  m_rowSize = other.m_rowSize;
  m_pixels = std::move(other.m_pixels);
}

bool CBitmapImage::Read(CFileStream& stream, WeightFunction weight) {
  uint8_t header[kHeaderBytes];
  // The magic is checked before the information header is read.
  if (stream.Read(header, 14) != 14 || U16(header) != kMagic) return false;
  if (stream.Read(header + 14, 40) != 40) return false;
  // The fields sit at their bitmap offsets: pixel offset 10, width 18, height 22, bits 28,
  // compression 30; a negative height (top-down rows) fails the check below.
  const int32_t dataOffset = I32(header + 10);
  const int32_t width = I32(header + 18);
  const int32_t height = I32(header + 22);
  const uint16_t bitsPerPixel = U16(header + 28);
  const int32_t compression = I32(header + 30);
  // Only what the toolkit writes and reads correctly: 24-bit, uncompressed,
  // bottom-up rows right after the headers.
  const int32_t limit = TextureSideLimit();
  if (dataOffset != kHeaderBytes || bitsPerPixel != 24 || compression != 0 || width <= 0 ||
      height <= 0 || width > limit || height > limit)
    return false;
  const int64_t rowSize = (static_cast<int64_t>(width) * 3 + 3) & ~int64_t{3};
  // The whole pixel block must be in the file: width 5 and height 2 need 54 + 16 * 2 = 86 bytes.
  if (kHeaderBytes + rowSize * height > stream.GetSize()) return false;

  CBitmapImage image;
  if (!image.Allocate(width, height, 3, false, nullptr)) return false;
  if (stream.Read(image.GetPixels(), image.m_imageSize) != image.m_imageSize) return false;
  // The file's blue, green, red order becomes red, green, blue.
  image.SwapRedBlue();
  if (weight) image.ApplyWeight(weight);
  TakeFrom(image);
  return true;
}

bool CBitmapImage::ReadPicture(const std::string& path, std::string& why) {
  QImageReader reader(QString::fromStdString(path));
  // The orientation stored in the file is applied before the size is used.
  reader.setAutoTransform(true);
  const int32_t limit = TextureSideLimit();
  const auto tooLarge = [&](const QSize& size) {
    if (size.width() <= limit && size.height() <= limit) return false;
    why = "it is " + std::to_string(size.width()) + " x " + std::to_string(size.height()) +
          " pixels, more than a texture takes (" + std::to_string(limit) + " a side)";
    return true;
  };
  // When the reader knows the size from the file's header, it is checked before decoding; the
  // decoded size is checked again afterwards.
  if (const QSize size = reader.size(); size.isValid() && tooLarge(size)) return false;
  const QImage read = reader.read();
  if (read.isNull()) {
    why = reader.errorString().toStdString();
    return false;
  }
  if (tooLarge(read.size())) return false;
  // Drawing onto a black RGB888 canvas composites any transparency and gives 3 bytes per pixel.
  QImage flat(read.size(), QImage::Format_RGB888);
  flat.fill(Qt::black);
  {
    QPainter painter(&flat);
    painter.drawImage(0, 0, read);
  }
  CBitmapImage image;
  if (!image.Allocate(flat.width(), flat.height(), 3, false, nullptr)) {
    why = "there is not enough memory for it";
    return false;
  }
  const auto rowBytes = static_cast<size_t>(flat.width()) * 3;
  // The top scanline goes to the last memory row, giving bottom-up rows like Read; only width * 3
  // bytes are copied, and padding bytes are not written.
  for (int32_t y = 0; y < image.m_height; ++y)
    std::memcpy(image.PixelAt(0, image.m_height - 1 - y), flat.constScanLine(y), rowBytes);
  TakeFrom(image);
  return true;
}

bool CBitmapImage::Write(CFileStream& stream, bool header) {
  return WriteBitmapRows(stream, header, m_width, m_height, m_bitsPerPixel, m_rowSize,
                         m_pixels.Get());
}

void CBitmapImage::SwapRedBlue() {
  if (m_bytesPerPixel >= 3) SwapRedBlueRows(m_pixels.Get(), m_width, m_height, m_rowSize);
}

void SwapRedBlueRows(uint8_t* pixels, int32_t width, int32_t height, int32_t rowSize) {
  if (!pixels) return;
  for (int32_t y = 0; y < height; ++y) {
    // Each row starts at its padded offset; padding bytes are untouched.
    uint8_t* p = pixels + static_cast<int64_t>(y) * rowSize;
    for (int32_t x = 0; x < width; ++x, p += 3) std::swap(p[0], p[2]);
  }
}

bool WriteBitmapRows(CFileStream& stream, bool header, int32_t width, int32_t height,
                     int32_t bitsPerPixel, int32_t rowSize, uint8_t* pixels) {
  // The size is 64-bit so rowSize * height cannot wrap; header plus pixels must fit the file's
  // 32-bit size field.
  const int64_t imageSize = static_cast<int64_t>(rowSize) * height;
  if (imageSize < 0 || kHeaderBytes + imageSize > INT32_MAX) return false;
  bool complete = true;
  if (header) {
    uint8_t h[kHeaderBytes] = {};
    Put16(h, kMagic);
    // The file header holds the total size and the pixel offset; the information header follows
    // with its size 40, sides, one plane, bits and image size.
    Put32(h + 2, static_cast<uint32_t>(kHeaderBytes + imageSize));
    Put32(h + 10, kHeaderBytes);
    Put32(h + 14, 40);
    Put32(h + 18, static_cast<uint32_t>(width));
    Put32(h + 22, static_cast<uint32_t>(height));
    Put16(h + 26, 1);
    Put16(h + 28, static_cast<uint32_t>(bitsPerPixel));
    Put32(h + 34, static_cast<uint32_t>(imageSize));
    Put32(h + 38, 9999);
    Put32(h + 42, 9999);
    complete = stream.Write(h, kHeaderBytes) == kHeaderBytes;
  }
  if (imageSize == 0) return complete;
  if (!pixels) return false;
  // The file holds blue, green, red; the picture in memory stays as it was.
  SwapRedBlueRows(pixels, width, height, rowSize);
  const auto count = static_cast<int32_t>(imageSize);
  // The write comes first in the expression, so pixels are written even after a failed header.
  complete = stream.Write(pixels, count) == count && complete;
  SwapRedBlueRows(pixels, width, height, rowSize);
  return complete;
}

void CBitmapImage::ApplyWeight(WeightFunction weight) {
  if (!weight || !m_pixels.Get() || m_bytesPerPixel < 3) return;
  for (int32_t y = 0; y < m_height; ++y) {
    for (int32_t x = 0; x < m_width; ++x) {
      // Fractions of width and height lie in 0..1, excluding 1; y counts memory rows, which are
      // bottom-up after Read.
      const float a = weight(static_cast<float>(x) / static_cast<float>(m_width),
                             static_cast<float>(y) / static_cast<float>(m_height));
      uint8_t* p = PixelAt(x, y);
      // A weight of 0.5 on byte 201 gives 100.5, truncated to 100.
      for (int i = 0; i < 3; ++i)
        p[i] = static_cast<uint8_t>(std::clamp(TruncToInt(a * p[i]), 0, 255));
    }
  }
}

bool CBitmapImage::ReadRawRgba(CFileStream& stream, int32_t pixelWidth) {
  if (pixelWidth <= 0) return false;
  // Size 1000 and width 10 give 25 rows; rows of 4 * width bytes need no padding, so leftover
  // bytes are not read.
  const int32_t height = stream.GetSize() / pixelWidth / 4;
  if (height < 1) return false;
  CBitmapImage image;
  if (!image.Allocate(pixelWidth, height, 4, false, nullptr)) return false;
  if (stream.Read(image.GetPixels(), image.m_imageSize) != image.m_imageSize) return false;
  TakeFrom(image);
  return true;
}

bool CBitmapImage::ColourKeyFrom(const CBitmapImage& source, int32_t keyColour, float keyAlpha,
                                 float otherAlpha) {
  if (source.m_bytesPerPixel != 3 || !source.GetPixels()) return false;
  CBitmapImage image;
  if (!image.Allocate(source.m_width, source.m_height, 4, false, nullptr)) return false;
  // keyAlpha 0.5 gives 127.5, truncated to 127.
  const uint8_t keyByte = static_cast<uint8_t>(std::clamp(TruncToInt(keyAlpha * 255.0f), 0, 255));
  const uint8_t otherByte =
      static_cast<uint8_t>(std::clamp(TruncToInt(otherAlpha * 255.0f), 0, 255));
  for (int32_t y = 0; y < source.m_height; ++y) {
    for (int32_t x = 0; x < source.m_width; ++x) {
      const uint8_t* s = source.PixelAt(x, y);
      uint8_t* d = image.PixelAt(x, y);
      d[0] = s[0];
      d[1] = s[1];
      d[2] = s[2];
      // The first byte is the low one: bytes 255, 0, 0 give 255.
      const int32_t colour = s[0] + s[1] * 256 + s[2] * 65536;
      d[3] = colour == keyColour ? keyByte : otherByte;
    }
  }
  TakeFrom(image);
  return true;
}

bool CBitmapImage::AlphaMapFrom(const CBitmapImage& source, float w1, float w2, float w3) {
  if (source.m_bytesPerPixel != 3 || !source.GetPixels()) return false;
  CBitmapImage image;
  if (!image.Allocate(source.m_width, source.m_height, 4, false, nullptr)) return false;
  for (int32_t y = 0; y < source.m_height; ++y) {
    for (int32_t x = 0; x < source.m_width; ++x) {
      const uint8_t* s = source.PixelAt(x, y);
      uint8_t* d = image.PixelAt(x, y);
      d[0] = d[1] = d[2] = 255;
      // The colour bytes are all 255; only alpha carries the source.
      d[3] = AlphaFromRgb(s[0], s[1], s[2], w1, w2, w3);
    }
  }
  TakeFrom(image);
  return true;
}

uint8_t AlphaFromRgb(uint8_t first, uint8_t second, uint8_t third, float w1, float w2, float w3) {
  // The weights pair in reverse, so w1 takes the third byte. With all weights 1/3, bytes 30, 60,
  // 90 give 60.
  const float v = static_cast<float>(third) * w1 + static_cast<float>(second) * w2 +
                  static_cast<float>(first) * w3;
  return static_cast<uint8_t>(std::clamp(RoundToInt(v), 0, 255));
}

}  // namespace plivor
