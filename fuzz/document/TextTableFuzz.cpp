// Reads arbitrary bytes as a text table, writes it and reads it back: every
// key line of the input must give the same text from both tables, and a text
// set must read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "common/FuzzSupport.h"
#include "foundation/forms/Cp1252.h"
#include "foundation/forms/FileSystem.h"
#include "foundation/forms/Forms.h"
#include "foundation/persistence/RQTextMaster.h"

using korvan::RQTextMaster;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string file =
      fuzzkit::WriteScratchFile(fuzzkit::ScratchDir() / "texts.txt", data, size);
  RQTextMaster table;
  table.ReadTexte(file);
  const std::string copy = (fuzzkit::ScratchDir() / "texts-copy.txt").string();
  table.WriteTexte(copy);
  RQTextMaster again;
  again.ReadTexte(copy);
  if (again.GetTextCount() != table.GetTextCount()) std::abort();

  const std::string text =
      korvan::Cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
  std::vector<std::string> keys;
  for (const std::string& line : korvan::SplitLines(text))
    if (korvan::SecondCharIs(line, '_')) keys.push_back(line);
  for (const std::string& key : keys)
    if (table.GetText(key) != again.GetText(key)) std::abort();
  for (const std::string& key : keys) {
    table.SetText(key, "changed");
    if (table.GetText(key) != "changed") std::abort();
  }
  return 0;
}
