// The effects studio's all-effects preset bank: 21 presets of 37 texts, held
// in storage order (text p + 21 x f is field f of preset p), and its file
// "AllFXPresets.bin": each text a little-endian 32-bit byte count, then its
// bytes, one after the other with nothing else. Standard library only, so
// the factory bank's generator builds it too.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace korvan::fxbank {

inline constexpr int kPresets = 21;
inline constexpr int kFields = 37;
inline constexpr int kTexts = kPresets * kFields;  // 777
// A text longer than this ends the read: no bank text comes near it.
inline constexpr size_t kLongestText = 64 * 1024;
inline constexpr const char* kFileName = "AllFXPresets.bin";

using Bank = std::array<std::string, kTexts>;

// Text (preset, field); both must be in range.
inline size_t At(int preset, int field) { return size_t(preset + kPresets * field); }

// The bytes of the file.
std::string Encode(const Bank& bank);
// The texts the bytes hold, from the first; a count past the end or over
// kLongestText ends the read there, and the rest stay empty. The number of
// texts read.
int Decode(std::string_view bytes, Bank& bank);

// Writes the file beside the path and renames it over once complete; false
// when it could not be written (the old file stays as it was).
bool Save(const std::string& path, const Bank& bank);
// Reads the file into the bank (every text empty first); false when there
// is no file to read (the bank stays as it was).
bool Load(const std::string& path, Bank& bank);

}  // namespace korvan::fxbank
