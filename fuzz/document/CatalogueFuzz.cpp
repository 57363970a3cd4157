// Reads arbitrary bytes as a sample catalogue, sorts its indexes and writes
// it: the written text must read back to the same text (write, read, write).
#include <cstddef>
#include <cstdint>
#include <string>

#include "media/catalogue/SampleCatalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  korvan::SampleCatalogue cat;
  cat.ReadCatalogueText(std::string(reinterpret_cast<const char*>(data), size));
  cat.BuildIndexes();
  cat.AlphaSort(1, cat.recordCount);
  cat.SizeSort(1, cat.recordCount);
  cat.HarmonySort(1, cat.recordCount);
  cat.AlphaSortNow("size");
  cat.AlphaSortNow("harmony");
  if (cat.recordCount > 0) {
    cat.RetireEntry(1);
  }
  const std::string once =
      korvan::FormatCatalogue(cat.infHeader, cat.sampleRecords, cat.recordCount);
  korvan::SampleCatalogue back;
  back.ReadCatalogueText(once);
  const std::string twice =
      korvan::FormatCatalogue(back.infHeader, back.sampleRecords, back.recordCount);
  if (once != twice) {
    __builtin_trap();
  }
  return 0;
}
