/*
 * Turns the 777 texts of the preset bank into one byte string and back, and moves that string to
 * and from disk. Each text is a four-byte little-endian length followed by its bytes, so a
 * 300-byte text begins 2C 01 00 00. Decode reads this layout from a buffer and Load reads it from
 * a stream. Both stop at the first length that is over kLongestText or runs past the data. Save
 * writes a sibling file and renames it over the target.
 */
#include "screens/mixer/FxPresetBank.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

namespace korvan::fxbank {

std::string Encode(const Bank& bank) {
  std::string bytes;
  for (const std::string& text : bank) {
    const auto count = uint32_t(text.size());
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(char((count >> shift) & 0xFFu));
    bytes += text;
  }
  return bytes;
}

int Decode(std::string_view bytes, Bank& bank) {
  size_t at = 0;
  int read = 0;
  for (std::string& text : bank) {
    if (bytes.size() - at < 4) break;
    uint32_t count = 0;
    for (int i = 0; i < 4; ++i) count |= uint32_t(uint8_t(bytes[at + size_t(i)])) << (8 * i);
    at += 4;
    // The count is compared with what is left rather than with at + count, so a huge count cannot
    // overflow the sum.
    if (count > kLongestText || count > bytes.size() - at) break;
    text.assign(bytes.substr(at, count));
    at += count;
    ++read;
  }
  return read;
}

bool Save(const std::string& path, const Bank& bank) {
  const std::string beside = path + ".new";
  {
    std::ofstream out(beside, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    const std::string bytes = Encode(bank);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(beside, ignored);
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(beside, path, error);
  if (error) {
    // The sibling file is removed so a failed rename leaves no partial copy behind.
    std::filesystem::remove(beside, error);
    return false;
  }
  return true;
}

bool Load(const std::string& path, Bank& bank) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  for (std::string& text : bank) text.clear();
  // Text by text from the stream: nothing is held beyond the texts read.
  for (std::string& text : bank) {
    unsigned char head[4];
    if (!in.read(reinterpret_cast<char*>(head), 4)) break;
    const uint32_t count = uint32_t(head[0]) | uint32_t(head[1]) << 8 | uint32_t(head[2]) << 16 |
                           uint32_t(head[3]) << 24;
    if (count > kLongestText) break;
    std::string bytes(count, '\0');
    if (count > 0 && !in.read(bytes.data(), std::streamsize(count))) break;
    text = std::move(bytes);
  }
  // A truncated file still returns true; the texts before the break are filled and the rest are
  // empty.
  return true;
}

}  // namespace korvan::fxbank
