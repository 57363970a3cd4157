// The tools library's two picture slots: 24-bit pictures kept as bitmap bytes
// (rows bottom first, blue, green, red, each row padded to 4 bytes, two spare
// rows below the picture), each shown through a memory canvas of the drawing
// layer whose handle the routines answer. Slot 0 can be filled from a raw RGB
// file and stretched into slot 1. Also the one loaded file block.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/DibSection.h"

namespace zvtool {

class PictureSlots {
 public:
  static constexpr int kSlots = 2;

  PictureSlots() = default;
  PictureSlots(const PictureSlots&) = delete;
  PictureSlots& operator=(const PictureSlots&) = delete;
  ~PictureSlots();

  // Empties the slot, then (for a width and height of 1 or more) fills it
  // with a picture of w x h whose first w x h x 3 bytes are 0xEE. The slot's
  // canvas handle; 0 for an empty slot or a slot number other than 0 and 1.
  int32_t TempPic(int32_t width, int32_t height, int32_t slot);
  // Stretches slot 0 into slot 1 (bilinear); the rows written: slot 1's
  // height, 0 when either slot is empty.
  int32_t Stretch();
  // Fills slot 0 from a raw file of w x h pixels (red, green, blue, rows
  // bottom first, unpadded). Slot 0's canvas handle; -1 when the file cannot
  // be loaded, is shorter than the picture, or the slot has no pixel memory.
  int32_t Raw2MemBild(const std::string& path, int32_t width, int32_t height);
  // Loads a whole file of more than 44 bytes into a zeroed block 12800 bytes
  // larger (the previous block is released). Its address; nullptr when it
  // cannot be read whole.
  const uint8_t* LoadFile(const std::string& path);

  // The slot's bitmap; nullptr when empty.
  const platform::gfx::DibSection* Bitmap(int32_t slot) const;
  int32_t Canvas(int32_t slot) const;

 private:
  struct Slot {
    int32_t width = 0, height = 0;
    std::unique_ptr<platform::gfx::DibSection> bitmap;  // height + 2 rows
    int32_t canvas = 0;
  };
  void Empty(Slot& slot);
  // Copies the bitmap's bytes onto its canvas.
  void Show(Slot& slot);

  Slot m_slots[kSlots];
  std::vector<uint8_t> m_loaded;
  size_t m_loadedSize = 0;
};

PictureSlots& ProcessPictureSlots();

}  // namespace zvtool
