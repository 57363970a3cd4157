// Writes the animator's chunked resource files: chunks of a 16-bit type, a
// 32-bit size counting the 6 header bytes, and the payload, little-endian.
// Pictures go in as a name chunk followed by a bitmap chunk whose rows are
// padded to 4 bytes, bottom row first as the animator uploads them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvan::animgen {

inline constexpr uint16_t kNameChunk = 0x1000;
inline constexpr uint16_t kBitmapChunk = 0x1080;
inline constexpr uint16_t kValuePairChunk = 0x10A0;

// One chunk with that type and payload. The size field says payload + 6
// unless sizeOverride is set (damaged files for tests).
std::string Chunk(uint16_t type, std::string_view payload, int64_t sizeOverride = -1);
// A name chunk: the name and its zero byte.
std::string NameChunk(std::string_view name);
// A bitmap chunk: width, height, bits (8, 24 or 32), flag, then the rows as
// given (height rows of RowStride bytes, first row first).
std::string BitmapChunk(uint16_t width, uint16_t height, uint8_t bits, uint8_t flag,
                        std::string_view rows);
// Bytes of a stored row: bits x width / 8 rounded up to a multiple of 4.
int64_t RowStride(int64_t width, int64_t bits);

std::string U16(uint16_t v);
std::string U32(uint32_t v);

}  // namespace korvan::animgen
