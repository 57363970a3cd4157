#pragma once
// A drawing surface in memory: 32 bits per pixel, rows from the top, one
// pixel of a canvas is one pixel on the screen. Pixel memory is laid out as
// bytes blue, green, red, unused (the unused byte is kept at 0xFF).
#include <cstdint>
#include <memory>
#include <string>

#include "gfx/Types.h"

namespace platform::gfx {

class Brush;

// Raster operations of blits and pattern fills. S is the source (or the
// brush's pattern), D the destination; bits are combined per colour bit.
enum class RasterOp {
  Copy,    // D = S
  And,     // D = S and D
  Or,      // D = S or D
  AndNot,  // D = D and not S  (cuts the source's set bits out of D)
  Xor,     // D = S xor D
};

class Canvas {
 public:
  Canvas(int32_t width, int32_t height, Colour fill = 0);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  int32_t width() const;
  int32_t height() const;
  Rect bounds() const { return Rect{0, 0, width(), height()}; }

  // Pixel memory: row y starts at bits() + y * pitch(). Stays at the same
  // address for the canvas's lifetime unless resize() is called.
  uint8_t* bits();
  const uint8_t* bits() const;
  int32_t pitch() const;

  Colour pixel(int32_t x, int32_t y) const;  // 0 outside the canvas
  void setPixel(int32_t x, int32_t y, Colour c);
  void fill(Colour c);
  void fillRect(const Rect& r, Colour c);

  // Copies w x h pixels from (sx, sy) of src to (x, y) here with op. The
  // rectangle is clipped to both canvases: nothing outside either is read or
  // written. Returns the destination rectangle actually written.
  Rect blit(int32_t x, int32_t y, int32_t w, int32_t h, const Canvas& src, int32_t sx, int32_t sy,
            RasterOp op = RasterOp::Copy);
  // The same, reading only inside sourceArea of src (one picture among
  // several in one canvas).
  Rect blit(int32_t x, int32_t y, int32_t w, int32_t h, const Canvas& src, int32_t sx, int32_t sy,
            RasterOp op, const Rect& sourceArea);

  // Fills r (clipped) with the brush; a pattern is aligned to the brush
  // origin of this canvas. Returns the rectangle written.
  Rect fillRect(const Rect& r, const Brush& brush, RasterOp op = RasterOp::Copy);
  void setBrushOrigin(int32_t x, int32_t y);
  int32_t brushOriginX() const;
  int32_t brushOriginY() const;

  // Keeps the top-left content that still fits; new area is filled with fill.
  void resize(int32_t width, int32_t height, Colour fill = 0);

  std::unique_ptr<Canvas> copy() const;
  bool savePng(const std::string& path) const;

  struct Impl;
  Impl& impl() { return *m_d; }
  const Impl& impl() const { return *m_d; }

 private:
  std::unique_ptr<Impl> m_d;
};

// A large canvas filled piece by piece: its pixel memory is reserved at once,
// but each page is taken from the system only when first written, so rows
// never drawn cost no memory. Rows not drawn read as 0. nullptr when the
// size is empty or cannot be reserved.
std::unique_ptr<Canvas> reservedCanvas(int32_t width, int32_t height);

// Memory canvases handed out as small integers (the memory device contexts
// of the system). The table owns them.
int32_t addMemoryCanvas(std::unique_ptr<Canvas> canvas);
Canvas* memoryCanvas(int32_t handle);
bool deleteMemoryCanvas(int32_t handle);

}  // namespace platform::gfx