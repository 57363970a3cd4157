/*
 * Builds chunk bytes as strings, with every integer written little-endian by U16 and U32.
 */
#include "animgen/ResourceWriter.h"

namespace korvan::animgen {

// Low byte first: 0x1080 gives 0x80 then 0x10.
std::string U16(uint16_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }

std::string U32(uint32_t v) {
  return U16(static_cast<uint16_t>(v & 0xFFFF)) + U16(static_cast<uint16_t>(v >> 16));
}

std::string Chunk(uint16_t type, std::string_view payload, int64_t sizeOverride) {
  // The default size counts the 6 header bytes; a name chunk for "LOGO" has 5 payload bytes and a
  // size of 11.
  const int64_t size = sizeOverride >= 0 ? sizeOverride : static_cast<int64_t>(payload.size()) + 6;
  std::string out = U16(type) + U32(static_cast<uint32_t>(size));
  out.append(payload);
  return out;
}

std::string NameChunk(std::string_view name) {
  std::string payload(name);
  payload.push_back('\0');
  return Chunk(kNameChunk, payload);
}

std::string BitmapChunk(uint16_t width, uint16_t height, uint8_t bits, uint8_t flag,
                        std::string_view rows) {
  std::string payload = U16(width) + U16(height);
  payload.push_back(static_cast<char>(bits));
  payload.push_back(static_cast<char>(flag));
  payload.append(rows);
  return Chunk(kBitmapChunk, payload);
}

// Rounds the byte count up to a multiple of 4 by adding 3 and clearing the low two bits. Width 5
// at 24 bits gives 15, then 18 & ~3 = 16.
int64_t RowStride(int64_t width, int64_t bits) { return ((bits * width) / 8 + 3) & ~int64_t{3}; }

}  // namespace korvan::animgen
