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

// What the wave display needs of a pixel window.
class IPixelTarget {
 public:
  virtual ~IPixelTarget() = default;
  virtual void Attach(const PaintArea& area) = 0;
  // Both clip to the area.
  virtual void FillColumn(int32_t x, int32_t y, int32_t count, uint32_t colour) = 0;
  virtual void FillRect(const PixelRect& rect, uint32_t colour) = 0;
};

// Plain fills, clipped to the attached area.
class CPlainPixelTarget : public IPixelTarget {
 public:
  void Attach(const PaintArea& area) override { m_area = area; }
  void FillColumn(int32_t x, int32_t y, int32_t count, uint32_t colour) override;
  void FillRect(const PixelRect& rect, uint32_t colour) override;

 private:
  PaintArea m_area;
};

}  // namespace waveeditor
