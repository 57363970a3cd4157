// The toolkit's picture in memory: rows of 8-bit pixels with their sizes,
// read from and written to bitmap files with the 40-byte information header,
// and the conversions the texture loads make (colour key, alpha map, raw
// RGBA).
#pragma once

#include <cstdint>

#include "gltoolkit/nodes/GLPicture.h"

namespace plivor {

class CFileStream;

// A weight over the picture: column and row as fractions of the width and
// height.
using WeightFunction = float (*)(float x, float y);

class CBitmapImage {
 public:
  CBitmapImage() = default;
  CBitmapImage(const CBitmapImage&) = delete;
  CBitmapImage& operator=(const CBitmapImage&) = delete;
  virtual ~CBitmapImage() = default;

  // A bitmap file: only 24-bit, uncompressed, bottom-up files whose pixels
  // start at byte 54, whose sides lie within GL's texture limit and whose
  // every pixel byte is present; anything else gives false and leaves the
  // image as it was. The pixels are held red, green, blue; a weight is
  // applied when given.
  virtual bool Read(CFileStream& stream, WeightFunction weight);
  // A picture a user chose (a background of his own): any file Qt's image
  // reader knows (bitmaps of any depth, compressed or not, PNG, JPEG, ...),
  // held as Read holds a bitmap: 24 bits, bottom-up rows of red, green,
  // blue; transparent parts lie over black. False with the reason, leaving
  // the image as it was, when the file cannot be read or its sides exceed
  // GL's texture limit.
  bool ReadPicture(const std::string& path, std::string& why);
  // The two headers (when asked) and the rows, blue, green, red, as a bitmap
  // file holds them; false when the stream takes fewer bytes.
  virtual bool Write(CFileStream& stream, bool header);

  // Rows of width * bytesPerPixel rounded up to 4 bytes; zeroed when asked,
  // copied from source (GetImageSize bytes) when one is given. False for a
  // non-positive side or bytesPerPixel, a size beyond 2 GiB, or no memory.
  bool Allocate(int32_t width, int32_t height, int32_t bytesPerPixel, bool clear,
                const uint8_t* source);
  // Exchanges the first and third byte of every pixel (pictures of 3 or more
  // bytes per pixel).
  void SwapRedBlue();
  // Each of a pixel's first three bytes becomes min(255, trunc(f(x, y) * byte)).
  void ApplyWeight(WeightFunction weight);

  // Raw RGBA pixels of the given width: as many whole rows as the stream
  // holds (extra bytes ignored). False for a width of 0 or less, no whole row,
  // or a short read.
  bool ReadRawRgba(CFileStream& stream, int32_t pixelWidth);
  // 4 bytes per pixel from a 3-byte source: alpha trunc(keyAlpha * 255) where
  // the colour (first + second * 256 + third * 65536) is the key, else
  // trunc(otherAlpha * 255).
  bool ColourKeyFrom(const CBitmapImage& source, int32_t keyColour, float keyAlpha,
                     float otherAlpha);
  // 4 bytes per pixel from a 3-byte source: white with AlphaFromRgb as alpha.
  bool AlphaMapFrom(const CBitmapImage& source, float w1, float w2, float w3);

  int32_t GetWidth() const { return m_width; }
  int32_t GetHeight() const { return m_height; }
  int32_t GetImageSize() const { return m_imageSize; }
  int32_t GetBitsPerPixel() const { return m_bitsPerPixel; }
  int32_t GetBytesPerPixel() const { return m_bytesPerPixel; }
  int32_t GetRowSize() const { return m_rowSize; }
  uint8_t* GetPixels() const { return m_pixels.Get(); }
  uint8_t* PixelAt(int32_t x, int32_t y) const {
    return m_pixels.Get() + static_cast<int64_t>(y) * m_rowSize +
           static_cast<int64_t>(x) * m_bytesPerPixel;
  }

 private:
  void TakeFrom(CBitmapImage& other);

  int32_t m_width = 0, m_height = 0;
  int32_t m_imageSize = 0;
  int16_t m_bitsPerPixel = 0, m_bytesPerPixel = 0;
  int32_t m_rowSize = 0;
  CByteBuffer m_pixels;
};

// Exchanges the first and third byte of each 3-byte step over the width of
// every row.
void SwapRedBlueRows(uint8_t* pixels, int32_t width, int32_t height, int32_t rowSize);
// Rows of pixels held red, green, blue written as a bitmap file holds them
// (blue, green, red; image size = rowSize * height), after the two headers
// when asked; the pixels are as before afterwards. False when the stream
// takes fewer bytes or the sizes do not fit the file's 32-bit fields.
bool WriteBitmapRows(CFileStream& stream, bool header, int32_t width, int32_t height,
                     int32_t bitsPerPixel, int32_t rowSize, uint8_t* pixels);

// third * w1 + second * w2 + first * w3, rounded (halves away from zero) and
// limited to 0..255.
uint8_t AlphaFromRgb(uint8_t first, uint8_t second, uint8_t third, float w1, float w2, float w3);

}  // namespace plivor
