// Pixel memory the wave pictures are drawn into: 24-bit pixels (bytes blue,
// green, red), rows a stride apart. Colours are 0x00RRGGBB. Rectangles are
// inclusive on all four sides.
#pragma once

#include <cstdint>

namespace waveeditor {

// A surface's paint area: its first pixel, size and row stride in bytes.
struct PaintArea {
  uint8_t* pixels = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  int32_t stride = 0;
};

struct PixelRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = -1;
  int32_t bottom = -1;

  bool IsEmpty() const { return right < left || bottom < top; }
  bool Overlaps(const PixelRect& o) const {
    return left <= o.right && o.left <= right && top <= o.bottom && o.top <= bottom;
  }
};

// Each byte of a + t x (b - a), truncated.
uint32_t BlendColour(uint32_t a, uint32_t b, float t);

// What the wave display needs of a pixel window.
class IPixelTarget {
 public:
  virtual ~IPixelTarget() = default;
  virtual void Attach(const PaintArea& area) = 0;
  // Both clip to the area.
  virtual void FillColumn(int32_t x, int32_t y, int32_t count, uint32_t colour) = 0;
  virtual void FillRect(const PixelRect& rect, uint32_t colour) = 0;
};

// A view onto 24-bit pixel memory with column and rectangle operations, all
// clipped to the clip rectangle (the whole area after Attach). Nothing is
// drawn without memory.
class CPixelWindow : public IPixelTarget {
 public:
  void Attach(const PaintArea& area) override;
  void SetMemory(uint8_t* pixels, int32_t stride);
  bool IsValid() const { return m_area.pixels != nullptr; }
  const PixelRect& GetClip() const { return m_clip; }
  const PaintArea& GetArea() const { return m_area; }

  void FillColumn(int32_t x, int32_t y, int32_t count, uint32_t colour) override;
  void FillRect(const PixelRect& rect, uint32_t colour) override;
  // Row i of the column takes from + i x (to - from) / count per byte (16.16
  // fixed point): the last row is one step short of the end colour.
  void GradientColumn(int32_t x, int32_t y, int32_t count, uint32_t from, uint32_t to);
  void GradientRect(const PixelRect& rect, uint32_t top, uint32_t bottom);
  // Each byte v becomes (w c + (65535 - w) v) >> 16 with c the colour's byte.
  void BlendColumn(int32_t x, int32_t y, int32_t count, uint32_t colour, int32_t weight);
  void XorRect(const PixelRect& rect, uint32_t mask);
  // Pixel (x, y) of the rectangle from source + y x stride + x x 3.
  void CopyRectFrom(const uint8_t* source, int32_t sourceStride, const PixelRect& rect);
  // Row i of the column from source + i x stride (3 bytes).
  void CopyColumnFrom(int32_t x, int32_t y, int32_t count, const uint8_t* source,
                      int32_t sourceStride);
  // Rows top ... bottom of column x: each byte v becomes
  // min(trunc(factor x 256) x v / 256, 255).
  void ScaleColumn(int32_t x, int32_t top, int32_t bottom, float factor);

 private:
  // The rectangle clipped; false when nothing is left.
  bool Clip(PixelRect& rect) const;
  uint8_t* At(int32_t x, int32_t y) const {
    return m_area.pixels + int64_t{y} * m_area.stride + int64_t{x} * 3;
  }

  PaintArea m_area;
  PixelRect m_clip;
};

}  // namespace waveeditor
