// Reads arbitrary bytes as the all-effects bank file, from memory and from a
// file: what was read must encode and decode back to the same texts, and no
// text may be longer than the reader allows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/FuzzSupport.h"
#include "screens/mixer/FxPresetBank.h"

using korvan::fxbank::Bank;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Bank bank;
  const int read = korvan::fxbank::Decode(bytes, bank);
  if (read < 0 || read > korvan::fxbank::kTexts) std::abort();
  for (const std::string& text : bank) {
    if (text.size() > korvan::fxbank::kLongestText) std::abort();
  }
  Bank again;
  if (korvan::fxbank::Decode(korvan::fxbank::Encode(bank), again) != korvan::fxbank::kTexts ||
      again != bank)
    std::abort();
  const std::string file =
      fuzzkit::WriteScratchFile(fuzzkit::ScratchDir() / "AllFXPresets.bin", data, size);
  Bank loaded;
  if (!korvan::fxbank::Load(file, loaded) || loaded != bank) std::abort();
  return 0;
}
