// Reads arbitrary bytes as a mix file container; whatever it accepts must be
// written again and read back to the same scopes and engine block, and the
// author and title readers must cope with any header.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "media/mix/MixContainer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string_view block = bytes.substr(std::min<size_t>(size, 16), 500);
  const std::string author = korvan::MixAuthorOfBlock(block);
  const std::string title = korvan::MixTitleOfBlock(block);
  const auto contents = korvan::ParseMixContainer(bytes);
  if (!contents) return 0;
  const auto again = korvan::FormatMixContainer(author, title, *contents);
  if (!again) std::abort();
  const auto back = korvan::ParseMixContainer(*again);
  if (!back || back->scopes != contents->scopes || back->engineBlock != contents->engineBlock)
    std::abort();
  return 0;
}
