// The GL toolkit's text configuration files: any bytes are parsed, then every
// key of every section is read as every type.
#include <cstddef>
#include <cstdint>

#include "common/FuzzSupport.h"
#include "gltoolkit/resources/TextConfig.h"

namespace {

int64_t ReadAll(plivor::CTextConfig& section) {
  int64_t sum = 0;
  for (const char* key = section.FirstKey(); key; key = section.NextKey()) {
    plivor::CConfigValue value;
    for (int32_t type = 0; type <= 8; ++type) section.GetTyped(key, value, type);
    sum +=
        value.integer + static_cast<int64_t>(value.hex) + static_cast<int64_t>(value.text.size());
  }
  for (plivor::CTextConfig* s = section.FirstSection(); s; s = section.NextSection())
    sum += ReadAll(*s);
  return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path =
      fuzzkit::WriteScratchFile(fuzzkit::ScratchDir() / "config.txt", data, size);
  plivor::CTextConfig config;
  config.Load(path);
  volatile int64_t sink = ReadAll(config);
  (void)sink;
  return 0;
}
