/*
 * Keeps two 24-bit bitmaps and mirrors each onto a memory canvas of the drawing layer. TempPic
 * allocates a slot's bitmap with two spare rows, along with its canvas. Raw2MemBild fills slot 0
 * from a file through LoadFile, and Stretch resamples slot 0 into slot 1; each of these ends with
 * Show, which copies the bitmap onto the canvas. The loaded block is shared state: each LoadFile
 * call, including the one inside Raw2MemBild, releases the block an earlier call answered.
 */
#include "tools/PictureSlots.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "gfx/Canvas.h"

namespace zvtool {

using platform::gfx::DibSection;

PictureSlots::~PictureSlots() {
  for (Slot& s : m_slots) Empty(s);
}

// Resetting to Slot{} zeroes the size and the handle, so Bitmap and Canvas then report an empty
// slot.
void PictureSlots::Empty(Slot& slot) {
  if (slot.canvas != 0) platform::gfx::deleteMemoryCanvas(slot.canvas);
  slot = Slot{};
}

void PictureSlots::Show(Slot& slot) {
  // Each pixel's three bytes are copied unchanged and the fourth is set to 0xFF. A slot without a
  // canvas or without a bitmap is left as it is.
  platform::gfx::Canvas* canvas = platform::gfx::memoryCanvas(slot.canvas);
  if (canvas == nullptr || !slot.bitmap) return;
  const DibSection& b = *slot.bitmap;
  for (int32_t y = 0; y < b.height(); ++y) {
    const uint8_t* from = b.row(y);
    uint8_t* to = canvas->bits() + static_cast<size_t>(y) * canvas->pitch();
    for (int32_t x = 0; x < b.width(); ++x) {
      to[4 * x] = from[3 * x];
      to[4 * x + 1] = from[3 * x + 1];
      to[4 * x + 2] = from[3 * x + 2];
      to[4 * x + 3] = 0xFF;
    }
  }
}

int32_t PictureSlots::TempPic(int32_t width, int32_t height, int32_t slot) {
  if (slot < 0 || slot >= kSlots) return 0;
  Slot& s = m_slots[slot];
  Empty(s);
  // The INT32_MAX - 2 bound keeps height + 2 within int32_t; a size of 0 or less leaves the slot
  // empty.
  if (width <= 0 || height <= 0 || height > INT32_MAX - 2) return 0;
  s.width = width;
  s.height = height;
  // Without pixel memory (too large) the slot keeps its size and no bitmap.
  s.bitmap = DibSection::create(width, height + 2, 3, false);
  if (!s.bitmap) return 0;
  // The fill covers w * h * 3 bytes and never goes past the bitmap's byte size. With padded rows
  // it stops short of the last rows' ends.
  const size_t fill = std::min(s.bitmap->byteSize(), static_cast<size_t>(width) * height * 3);
  std::memset(s.bitmap->bits(), 0xEE, fill);
  s.canvas =
      platform::gfx::addMemoryCanvas(std::make_unique<platform::gfx::Canvas>(width, height + 2));
  Show(s);
  return s.canvas;
}

int32_t PictureSlots::Stretch() {
  Slot& from = m_slots[0];
  Slot& to = m_slots[1];
  if (!from.bitmap || !to.bitmap) return 0;
  const int32_t w0 = from.width, h0 = from.height, w1 = to.width, h1 = to.height;
  const int64_t s0 = from.bitmap->stride(), s1 = to.bitmap->stride();
  const uint8_t* src = from.bitmap->bits();
  const size_t srcSize = from.bitmap->byteSize();
  uint8_t* dst = to.bitmap->bits();
  // Source bytes past the bitmap's end (the right neighbour of the last pixel
  // in the top row) read as 0.
  const auto at = [&](int64_t row, int64_t x, int c) -> int64_t {
    const int64_t i = row * s0 + 3 * x + c;
    return i >= 0 && static_cast<size_t>(i) < srcSize ? src[i] : 0;
  };
  // Horizontal steps are fixed point with 11 fraction bits, where 2047 stands for one. Stretching
  // 100 pixels to 200 gives (99.8 / 200) * 2047 = 1021, about half a source pixel per target
  // pixel.
  const int64_t step = static_cast<int64_t>((w0 - 0.2) / w1 * 2047);
  double y = 0.0;
  for (int32_t i = 0; i < h1; ++i) {
    const int64_t r = static_cast<int64_t>(y);
    const double frac = y - static_cast<double>(r);
    // a and b weight the upper and lower source rows by y's fraction: a fraction of 0.25 gives b =
    // 511 and a = 1535.
    const int64_t b = static_cast<int64_t>(frac * 2047);
    const int64_t a = static_cast<int64_t>((1.0 - frac) * 2047);
    // Target row i is written at bitmap row i + 1.
    uint8_t* out = dst + static_cast<int64_t>(i + 1) * s1;
    int64_t x = 0, g = 0;
    for (int32_t p = 0; p < w1; ++p) {
      const int64_t m = 2047 - g;
      for (int c = 0; c < 3; ++c) {
        // The weights multiply to at most 2047 * 2047, just under 2^22, so the shift gives a byte.
        // Four equal source bytes v come out as v or slightly below.
        const int64_t value = ((at(r + 1, x, c) * m + at(r + 1, x + 1, c) * g) * b +
                               (at(r, x + 1, c) * g + at(r, x, c) * m) * a) >>
                              22;
        out[3 * p + c] = static_cast<uint8_t>(value);
      }
      const int64_t o = step + g;
      // The whole part of the accumulated step advances x, and the low 11 bits carry the fraction
      // into the next pixel.
      x += o >> 11;
      g = o & 0x7FF;
    }
    // y stays below h0 - 0.2, so r + 1 is at most h0 and stays within the bitmap's h0 + 2 rows.
    y += (h0 - 0.2) / h1;
  }
  Show(to);
  return h1;
}

const uint8_t* PictureSlots::LoadFile(const std::string& path) {
  m_loaded.clear();
  m_loaded.shrink_to_fit();
  m_loadedSize = 0;
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return nullptr;
  const std::streamoff size = in.tellg();
  // Files of 44 bytes or fewer are refused; the 12800 extra zero bytes lie past m_loadedSize.
  if (size <= 44) return nullptr;
  try {
    m_loaded.assign(static_cast<size_t>(size) + 12800, 0);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(m_loaded.data()), size)) {
    m_loaded.clear();
    return nullptr;
  }
  m_loadedSize = static_cast<size_t>(size);
  return m_loaded.data();
}

int32_t PictureSlots::Raw2MemBild(const std::string& path, int32_t width, int32_t height) {
  const int32_t canvas = TempPic(width, height, 0);
  Slot& s = m_slots[0];
  const uint8_t* file = LoadFile(path);
  const size_t row = static_cast<size_t>(std::max(width, 0)) * 3;
  const bool whole =
      file != nullptr && s.bitmap && m_loadedSize / row >= static_cast<size_t>(height);
  if (whole) {
    for (int32_t i = 0; i < height; ++i) {
      // Bitmap row i + 2 counted from the bottom: rows lie bottom first.
      uint8_t* to = s.bitmap->bits() + static_cast<size_t>(i + 2) * s.bitmap->stride();
      const uint8_t* from = file + static_cast<size_t>(i) * row;
      for (size_t p = 0; p < row; p += 3) {
        // The file's red, green, blue order becomes the bitmap's blue, green, red.
        to[p] = from[p + 2];
        to[p + 1] = from[p + 1];
        to[p + 2] = from[p];
      }
    }
    Show(s);
  }
  // The block is released whether or not the picture was taken.
  m_loaded.clear();
  m_loaded.shrink_to_fit();
  m_loadedSize = 0;
  // The canvas from TempPic stays in slot 0 even when -1 is answered.
  return whole ? canvas : -1;
}

const DibSection* PictureSlots::Bitmap(int32_t slot) const {
  return slot >= 0 && slot < kSlots ? m_slots[slot].bitmap.get() : nullptr;
}

int32_t PictureSlots::Canvas(int32_t slot) const {
  return slot >= 0 && slot < kSlots ? m_slots[slot].canvas : 0;
}

// Kept to the process's end: the canvases live in the drawing layer, which
// may be gone before this library's own objects are destroyed.
PictureSlots& ProcessPictureSlots() {
  static PictureSlots* slots = new PictureSlots;
  return *slots;
}

}  // namespace zvtool
