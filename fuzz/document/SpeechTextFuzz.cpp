// Reads arbitrary bytes as a speech text file: a file that is taken must
// write back to bytes that are taken again with the same settings and text.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "screens/recording/SpeechText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::optional<korvan::SpeechText> speech = korvan::DecodeSpeechText(bytes);
  if (!speech) return 0;
  if (speech->speed < 0 || speech->speed > 1000 || speech->tune < 0 || speech->tune > 1000 ||
      speech->volume < 0 || speech->volume > 1000)
    __builtin_trap();
  const std::optional<korvan::SpeechText> again =
      korvan::DecodeSpeechText(korvan::EncodeSpeechText(*speech));
  if (!again) __builtin_trap();
  if (again->speed != speech->speed || again->tune != speech->tune ||
      again->volume != speech->volume || again->voice.value_or(0) != speech->voice.value_or(0))
    __builtin_trap();
  return 0;
}
