// Reads a tag file made of arbitrary bytes, as the tag control does for a
// file a user names. What reads must write and read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "zV_Tag/TagFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto tag = zvtag::ReadTagText(text)) {
    const auto again = zvtag::ReadTagText(zvtag::WriteTagText(*tag));
    if (!again || !(*again == *tag)) std::abort();
  }
  return 0;
}
