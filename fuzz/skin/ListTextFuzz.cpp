// The list elements' text file on arbitrary bytes, read from memory and from
// a file: the same fields either way, together no longer than the input's
// letters in UTF-8 (at most three bytes each).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "common/FuzzSupport.h"
#include "elements/lists/ListSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> fields = korvan::ParseListText(bytes);
  const std::string path =
      fuzzkit::WriteScratchFile(fuzzkit::ScratchDir() / "list.txt", data, size);
  const auto fromFile = korvan::ReadListTextFields(path);
  if (!fromFile || *fromFile != fields) std::abort();
  size_t total = 0;
  for (const std::string& field : fields) total += field.size();
  if (total > 3 * size) std::abort();
  return 0;
}
