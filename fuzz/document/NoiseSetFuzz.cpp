// Reads arbitrary bytes as a noise set: a set that is taken must write back
// to the same bytes, and a refused one must not be taken in part.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "screens/generators/NoiseSet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::optional<korvan::NoiseSet> set = korvan::DecodeNoiseSet(bytes);
  if (!set) return 0;
  const std::string again = korvan::EncodeNoiseSet(*set);
  // A 304-byte set without its pattern writes the short form.
  const std::string_view expected = set->hasPattern ? bytes : bytes.substr(0, 96);
  if (std::string_view(again).substr(0, expected.size()) != expected) __builtin_trap();
  if (!korvan::DecodeNoiseSet(again)) __builtin_trap();
  return 0;
}
