// Reads arbitrary bytes as the launcher's layout file. A layout that reads
// must hold a grid within its limits whose flags have valid language codes
// and pictures and a program folder inside the application folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "launcher/LangInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  launcher::LangInfo info;
  if (!launcher::ParseLangInfo(std::string_view(reinterpret_cast<const char*>(data), size), info))
    return 0;
  if (info.coloums < 0 || info.rows < 0 || info.gridColumns < 0 || info.gridRows < 0) std::abort();
  const int64_t cells = int64_t(info.gridColumns) * info.gridRows;
  if (cells > launcher::kMaxGridCells || int64_t(info.cells.size()) != cells) std::abort();
  for (const launcher::FlagCell& cell : info.cells) {
    if (cell.IsFlag() && !launcher::IsLanguageCode(cell.language)) std::abort();
    if (!launcher::IsInsidePictureName(cell.picture)) std::abort();
  }
  if (!launcher::IsInsidePictureName(info.background) ||
      !launcher::IsInsidePictureName(info.picture) ||
      !launcher::IsInsidePictureName(info.exeToCallDownPfad))
    std::abort();
  return 0;
}
