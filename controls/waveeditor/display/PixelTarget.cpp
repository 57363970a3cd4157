/*
 * Draws the pixel window's operations into 24-bit memory. Each operation first narrows its
 * rectangle with Clip, which intersects it with the clip rectangle and the area bounds and gives
 * up when no memory is set. It then walks the rows through At, writing bytes in blue, green, red
 * order. Column operations turn a start row and a count into an inclusive rectangle with LastRow.
 */
#include "waveeditor/display/PixelTarget.h"

#include <algorithm>
#include <cstring>

namespace waveeditor {
namespace {

// Byte i of a 0x00RRGGBB colour: 0 is blue, 1 green and 2 red, matching the pixel byte order.
uint8_t ByteOf(uint32_t colour, int i) { return static_cast<uint8_t>(colour >> (8 * i)); }

// The inclusive last row of count rows from y. A count of 0 gives y - 1, which is an empty
// rectangle, and the 64-bit sum keeps y + count from overflowing.
int32_t LastRow(int32_t y, int32_t count) {
  return static_cast<int32_t>(std::min<int64_t>(int64_t{y} + count - 1, INT32_MAX));
}

}  // namespace

uint32_t BlendColour(uint32_t a, uint32_t b, float t) {
  uint32_t out = 0;
  for (int i = 0; i < 3; ++i) {
    const float va = ByteOf(a, i), vb = ByteOf(b, i);
    // The cast truncates toward zero, so blending 0 to 255 at t = 0.5 gives 127.
    const auto v = static_cast<int32_t>(va + t * (vb - va));
    out |= static_cast<uint32_t>(std::clamp(v, 0, 255)) << (8 * i);
  }
  return out;
}

void CPixelWindow::Attach(const PaintArea& area) {
  m_area = area;
  m_clip = {0, 0, area.width - 1, area.height - 1};
}

void CPixelWindow::SetMemory(uint8_t* pixels, int32_t stride) {
  m_area.pixels = pixels;
  m_area.stride = stride;
}

bool CPixelWindow::Clip(PixelRect& rect) const {
  if (!m_area.pixels) return false;
  rect.left = std::max({rect.left, m_clip.left, 0});
  rect.top = std::max({rect.top, m_clip.top, 0});
  rect.right = std::min({rect.right, m_clip.right, m_area.width - 1});
  rect.bottom = std::min({rect.bottom, m_clip.bottom, m_area.height - 1});
  return !rect.IsEmpty();
}

void CPixelWindow::FillColumn(int32_t x, int32_t y, int32_t count, uint32_t colour) {
  FillRect({x, y, x, LastRow(y, count)}, colour);
}

void CPixelWindow::FillRect(const PixelRect& rect, uint32_t colour) {
  PixelRect r = rect;
  if (!Clip(r)) return;
  const uint8_t b = ByteOf(colour, 0), g = ByteOf(colour, 1), red = ByteOf(colour, 2);
  for (int32_t y = r.top; y <= r.bottom; ++y) {
    uint8_t* p = At(r.left, y);
    for (int32_t x = r.left; x <= r.right; ++x, p += 3) {
      p[0] = b;
      p[1] = g;
      p[2] = red;
    }
  }
}

void CPixelWindow::GradientRect(const PixelRect& rect, uint32_t top, uint32_t bottom) {
  PixelRect r = rect;
  if (!Clip(r)) return;
  // The steps come from the unclipped rectangle's height, and rows are counted from its top, so
  // clipping rows away leaves the colours of the remaining rows unchanged.
  const int64_t count = int64_t{rect.bottom} - rect.top + 1;
  int64_t start[3], step[3];
  for (int i = 0; i < 3; ++i) {
    start[i] = int64_t{ByteOf(top, i)} * 65536;
    // In 16.16 fixed point, a byte going from 0 to 255 over 4 rows steps by 255 x 65536 / 4, so
    // row 3 gets 191.
    step[i] = (int64_t{ByteOf(bottom, i)} - ByteOf(top, i)) * 65536 / count;
  }
  for (int32_t y = r.top; y <= r.bottom; ++y) {
    const int64_t row = y - rect.top;
    uint8_t c[3];
    for (int i = 0; i < 3; ++i) c[i] = static_cast<uint8_t>((start[i] + row * step[i]) >> 16);
    uint8_t* p = At(r.left, y);
    for (int32_t x = r.left; x <= r.right; ++x, p += 3) std::memcpy(p, c, 3);
  }
}

void CPixelWindow::GradientColumn(int32_t x, int32_t y, int32_t count, uint32_t from, uint32_t to) {
  if (count <= 0) return;
  GradientRect({x, y, x, LastRow(y, count)}, from, to);
}

void CPixelWindow::BlendColumn(int32_t x, int32_t y, int32_t count, uint32_t colour,
                               int32_t weight) {
  PixelRect r{x, y, x, LastRow(y, count)};
  if (!Clip(r)) return;
  // A weight of 32768 is about half: colour 255 over a pixel of 0 gives (32768 x 255) >> 16 = 127.
  const int64_t w = std::clamp(weight, 0, 65535);
  int64_t c[3];
  for (int i = 0; i < 3; ++i) c[i] = w * ByteOf(colour, i);
  for (int32_t row = r.top; row <= r.bottom; ++row) {
    uint8_t* p = At(x, row);
    for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>((c[i] + (65535 - w) * p[i]) >> 16);
  }
}

void CPixelWindow::XorRect(const PixelRect& rect, uint32_t mask) {
  PixelRect r = rect;
  if (!Clip(r)) return;
  // Applying the same mask twice gives the original pixels back.
  const uint8_t m[3] = {ByteOf(mask, 0), ByteOf(mask, 1), ByteOf(mask, 2)};
  for (int32_t y = r.top; y <= r.bottom; ++y) {
    uint8_t* p = At(r.left, y);
    for (int32_t x = r.left; x <= r.right; ++x, p += 3) {
      p[0] ^= m[0];
      p[1] ^= m[1];
      p[2] ^= m[2];
    }
  }
}

void CPixelWindow::CopyRectFrom(const uint8_t* source, int32_t sourceStride,
                                const PixelRect& rect) {
  PixelRect r = rect;
  if (!source || !Clip(r)) return;
  // The source is addressed with the target's own x and y, so it has to be a picture with the
  // given stride that covers the clipped rectangle.
  for (int32_t y = r.top; y <= r.bottom; ++y)
    std::memcpy(At(r.left, y), source + int64_t{y} * sourceStride + int64_t{r.left} * 3,
                static_cast<size_t>(r.right - r.left + 1) * 3);
}

void CPixelWindow::CopyColumnFrom(int32_t x, int32_t y, int32_t count, const uint8_t* source,
                                  int32_t sourceStride) {
  PixelRect r{x, y, x, LastRow(y, count)};
  if (!source || count <= 0 || !Clip(r)) return;
  // Source rows are counted from the requested y, not the clipped top, so rows clipped off above
  // skip their source rows.
  for (int32_t row = r.top; row <= r.bottom; ++row)
    std::memcpy(At(x, row), source + int64_t{row - y} * sourceStride, 3);
}

void CPixelWindow::ScaleColumn(int32_t x, int32_t top, int32_t bottom, float factor) {
  PixelRect r{x, top, x, bottom};
  if (!Clip(r)) return;
  // The factor becomes 8.8 fixed point, bounded so the product stays in range. For example, 0.5
  // gives 128 and turns 200 into 100, while a negative factor clamps to black.
  const auto f = static_cast<int64_t>(std::clamp(factor * 256.0f, -1e6f, 1e6f));
  for (int32_t row = r.top; row <= r.bottom; ++row) {
    uint8_t* p = At(x, row);
    for (int i = 0; i < 3; ++i)
      p[i] = static_cast<uint8_t>(std::clamp<int64_t>(f * p[i] / 256, 0, 255));
  }
}

}  // namespace waveeditor
