/*
 * Keeps the chosen debug file path in a function-local static string. WriteDebugLine works out the
 * path again on each call, so a later SetDebugLineFile takes effect at once.
 */
#include "foundation/debug/CF.h"

#include "foundation/forms/Cp1252.h"
#include "foundation/forms/FileSystem.h"
#include "foundation/toolbox/RQToolBox2.h"

#include <cstdio>

namespace korvan::CF {

namespace {
std::string& ChosenFile() {
  static std::string path;
  return path;
}
}  // namespace

void SetDebugLineFile(const std::string& path) { ChosenFile() = path; }

std::string DebugLineFile() {
  if (!ChosenFile().empty()) {
    return ChosenFile();
  }
  return SharedToolBox2().AddPaths(SharedToolBox2().FindAppPath(), "vdebug.txt");
}

void WriteDebugLine(const std::string& text) {
  // The file is opened in append mode and closed for each line, so no handle stays open between
  // calls.
  std::FILE* f = std::fopen(ResolveCaseForWrite(DebugLineFile()).c_str(), "ab");
  if (f == nullptr) {
    return;
  }
  // The prefix and the text are converted from UTF-8 to code page 1252 together.
  const std::string line = Utf8ToCp1252("zVAutor: " + text) + "\r\n";
  std::fwrite(line.data(), 1, line.size(), f);
  std::fclose(f);
}

}  // namespace korvan::CF
