// Decodes arbitrary bytes as both skin database caches. The decoder accepts
// only what the encoder writes, so whatever it accepts must encode back to
// the very same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "skindb/SkinCache.h"

using namespace korvan::skindb;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const CacheVersion version = ProgramCacheVersion();
  if (const auto app = DecodeApplicationCache(bytes, version)) {
    if (EncodeApplicationCache(app->version, app->application, app->scenes) != bytes) std::abort();
  }
  if (const auto elements = DecodeElementCache(bytes, version)) {
    if (EncodeElementCache(elements->version, elements->elements, elements->pictures) != bytes)
      std::abort();
  }
  return 0;
}
