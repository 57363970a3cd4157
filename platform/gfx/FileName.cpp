/*
 * Turns skin file names into names usable here: nativePath swaps separators, and findFile passes
 * the path to zvac::ResolvePathCase and keeps the result only when it names a regular file.
 */
#include "gfx/FileName.h"
#include "zvac/files/ZvPathCase.h"

#include <filesystem>
#include <system_error>

namespace platform::gfx {

namespace fs = std::filesystem;

namespace {

bool isFile(const fs::path& p) {
  // The error_code form reports a missing or unreadable path as false instead of throwing.
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

}  // namespace

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  auto lower = [](unsigned char c) {
    // Only A to Z are folded; bytes above 127 are compared as they are.
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : char(c);
  };
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(static_cast<unsigned char>(a[i])) != lower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

std::string nativePath(std::string_view path) {
  std::string out(path);
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

std::optional<std::string> findFile(std::string_view path) {
  if (path.empty()) return std::nullopt;
  const fs::path found(zvac::ResolvePathCase(path));
  if (!isFile(found)) return std::nullopt;
  // Relative results are normalised by text alone, with "." and "a/.." parts dropped; rooted ones
  // come back as resolved.
  return found.has_root_path() ? found.string() : found.lexically_normal().string();
}

}  // namespace platform::gfx
