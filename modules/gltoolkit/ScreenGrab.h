// A rectangle of the GL frame buffer read into memory and written as a bitmap
// file (the arranger writes its clip picture this way). It reads the current
// read buffer: callers draw before grabbing.
#pragma once

#include <cstdint>
#include <string>

#include "gltoolkit/nodes/GLPicture.h"

namespace plivor {

class CScreenGrab {
 public:
  // Swap flag off.
  void Reset() { m_swap = false; }
  // Stores the rect (window pixels, origin at the bottom left) and reserves
  // its rows of 3 * width bytes rounded up to the row alignment. False for a
  // size of 0 or less, rows beyond 32 bits, or no memory.
  bool SetRect(int32_t x, int32_t y, int32_t width, int32_t height);
  // 1, 2, 4 or 8; anything else is ignored.
  void SetRowAlignment(int32_t alignment);
  int32_t GetRowAlignment() const { return m_alignment; }
  // Reads the rect (red, green, blue; with the swap flag blue and red
  // exchanged) and writes it as a bitmap does, bottom row first, after the
  // headers when asked. False when the file cannot be made, no rect was set
  // or not every byte is written.
  bool SaveToFile(const std::string& name, bool header);

  bool m_swap = false;

 private:
  int32_t m_x = 0, m_y = 0, m_width = 0, m_height = 0;
  int32_t m_alignment = 4;
  CByteBuffer m_pixels;
};

}  // namespace plivor
