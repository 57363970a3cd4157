// Pictures into the animator's resource file: the rows of a bitmap chunk
// from a QImage (bottom row first; blue, green, red and alpha; 8 bits are
// one alpha value, or the grey of a picture without alpha).
#pragma once

#include <QImage>
#include <cstdint>
#include <string>

namespace korvan::animgen {

// 8 for a greyscale or alpha-only picture, 32 for one with alpha, else 24.
int32_t BitsFor(const QImage& image);
// height rows of RowStride(width, bits) bytes, bottom row first.
std::string PictureRows(const QImage& image, int32_t bits);
// Appends the picture's name and bitmap chunks. False (and why) when the
// name is empty or holds a zero byte, the picture is wider or taller than
// 65535, or bits is not 8, 24 or 32.
bool AppendPicture(std::string& file, const std::string& name, const QImage& image, int32_t bits,
                   std::string& error);

}  // namespace korvan::animgen
