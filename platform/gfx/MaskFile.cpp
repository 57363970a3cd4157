#include "gfx/MaskFile.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

#include "gfx/FileName.h"

namespace platform::gfx {

namespace {

constexpr size_t kMagicLength = sizeof(kMaskMagic) - 1;
constexpr size_t kRecordSize = 8;
// A region has at most as many rectangles as its runs cover rows, summed. No
// window shape covers more than a checkerboard of 4096 x 4096 pixels has runs;
// beyond that a small file of tall crossing runs would build a region of
// hundreds of millions of rectangles.
constexpr int64_t kMaxRunRows = int64_t(4096) * 4096 / 2;

void putU16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(uint8_t(v & 0xFF));
  out.push_back(uint8_t(v >> 8));
}
void putI32(std::vector<uint8_t>& out, int32_t v) {
  const uint32_t u = uint32_t(v);
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t((u >> (8 * i)) & 0xFF));
}
bool fits16(int32_t v) {
  return v >= std::numeric_limits<int16_t>::min() && v <= std::numeric_limits<int16_t>::max();
}
bool putRecord(std::vector<uint8_t>& out, const MaskRun& r) {
  for (int32_t v : {r.left, r.right, r.top, r.bottom}) {
    if (!fits16(v)) return false;
    putU16(out, uint16_t(int16_t(v)));
  }
  return true;
}

uint16_t getU16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
int16_t getI16(const uint8_t* p) { return int16_t(getU16(p)); }
int32_t getI32(const uint8_t* p) {
  return int32_t(uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) |
                 (uint32_t(p[3]) << 24));
}
MaskRun getRecord(const uint8_t* p) {
  return MaskRun{getI16(p), getI16(p + 2), getI16(p + 4), getI16(p + 6)};
}

}  // namespace

bool encodeMask(const MaskFile& mask, std::vector<uint8_t>& out) {
  out.clear();
  if (mask.runs.size() > size_t(std::numeric_limits<int32_t>::max())) return false;
  out.reserve(2 + kMagicLength + 4 + kRecordSize * (mask.runs.size() + 1));
  putU16(out, uint16_t(kMagicLength));
  out.insert(out.end(), kMaskMagic, kMaskMagic + kMagicLength);
  putI32(out, int32_t(mask.runs.size()));
  if (!putRecord(out, mask.record0)) return false;
  for (const MaskRun& r : mask.runs)
    if (!putRecord(out, r)) return false;
  return true;
}

MaskReadResult decodeMask(const std::vector<uint8_t>& bytes, MaskFile& out) {
  out = MaskFile{};
  if (bytes.size() < 2) return MaskReadResult::Damaged;
  const size_t magicLength = getU16(bytes.data());
  if (magicLength != kMagicLength || bytes.size() < 2 + magicLength) {
    // Too short to tell whose file it is: only our own length can be ours.
    return magicLength == kMagicLength ? MaskReadResult::Damaged : MaskReadResult::Foreign;
  }
  if (!equalsIgnoringCase(
          std::string_view(reinterpret_cast<const char*>(bytes.data()) + 2, magicLength),
          kMaskMagic))
    return MaskReadResult::Foreign;
  size_t pos = 2 + magicLength;
  if (bytes.size() < pos + 4 + kRecordSize) return MaskReadResult::Damaged;
  const int32_t count = getI32(bytes.data() + pos);
  pos += 4;
  // Every count is bounded by what the file actually holds.
  const size_t available = (bytes.size() - pos) / kRecordSize;
  if (count < 0 || size_t(count) + 1 > available) return MaskReadResult::Damaged;
  out.record0 = getRecord(bytes.data() + pos);
  pos += kRecordSize;
  out.runs.reserve(size_t(count));
  int64_t rows = 0;
  for (int32_t i = 0; i < count; ++i, pos += kRecordSize) {
    const MaskRun r = getRecord(bytes.data() + pos);
    if (r.right > r.left && r.bottom > r.top) rows += r.bottom - r.top;
    out.runs.push_back(r);
  }
  if (rows > kMaxRunRows) {
    out = MaskFile{};
    return MaskReadResult::Damaged;
  }
  return MaskReadResult::Ok;
}

bool writeMaskFile(const std::string& path, const MaskFile& mask) {
  std::vector<uint8_t> bytes;
  if (path.empty() || !encodeMask(mask, bytes)) return false;
  const std::string native = nativePath(path);
  std::remove(native.c_str());
  std::ofstream f(native, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(f.flush());
}

MaskReadResult readMaskFile(const std::string& path, MaskFile& out) {
  out = MaskFile{};
  const auto found = findFile(path);
  if (!found) return MaskReadResult::Missing;
  std::ifstream f(*found, std::ios::binary | std::ios::ate);
  if (!f) return MaskReadResult::Missing;
  // No window needs more runs than this; a larger file is not a mask of ours.
  constexpr std::streamoff kLargest = std::streamoff(256) << 20;
  if (f.tellg() > kLargest) return MaskReadResult::Damaged;
  f.seekg(0);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  return decodeMask(bytes, out);
}

}  // namespace platform::gfx