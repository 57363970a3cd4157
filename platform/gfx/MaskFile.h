#pragma once
// Mask files: the runs of a window shape stored so that later loads skip the
// pixel scan. Layout, all little-endian:
//   u16 L (9), L bytes "ZorvoMask", i32 n, then n + 1 records of four i16
//   (left, right, top, bottom). Record 0 is not a run; readers ignore it.
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/Region.h"

namespace platform::gfx {

inline constexpr char kMaskMagic[] = "ZorvoMask";

struct MaskFile {
  MaskRun record0;  // written as given, all 0 unless a writer stores extra facts
  std::vector<MaskRun> runs;
};

enum class MaskReadResult {
  Ok,
  Missing,  // no such file, or it cannot be opened
  Foreign,  // the magic is not "ZorvoMask" (letter case ignored)
  Damaged,  // our magic, but counts or length do not fit the file, or the
            // runs cover more rows than any window shape (4096 x 4096 / 2)
};

// The bytes of a mask file; false when a coordinate does not fit 16 bits.
bool encodeMask(const MaskFile& mask, std::vector<uint8_t>& out);
MaskReadResult decodeMask(const std::vector<uint8_t>& bytes, MaskFile& out);

// Replaces the file at path; false when it cannot be written.
bool writeMaskFile(const std::string& path, const MaskFile& mask);
MaskReadResult readMaskFile(const std::string& path, MaskFile& out);

}  // namespace platform::gfx