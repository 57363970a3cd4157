#include "gfx/FileName.h"

#include <filesystem>
#include <system_error>

namespace gfx {

namespace fs = std::filesystem;

namespace {

bool isFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

}  // namespace

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  auto lower = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : char(c); };
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(static_cast<unsigned char>(a[i])) != lower(static_cast<unsigned char>(b[i]))) return false;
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
  const fs::path wanted(nativePath(path));
  if (isFile(wanted)) return wanted.string();
  // Walk the parts, matching each without regard to case where the exact
  // name is missing.
  fs::path current = wanted.has_root_path() ? wanted.root_path() : fs::path(".");
  std::error_code ec;
  for (const fs::path& part : wanted.relative_path()) {
    const std::string name = part.string();
    if (name.empty() || name == ".") continue;
    if (name == "..") { current /= part; continue; }
    fs::path exact = current / part;
    if (fs::exists(exact, ec)) { current = exact; continue; }
    bool found = false;
    for (fs::directory_iterator it(current, ec), end; !ec && it != end; it.increment(ec)) {
      if (equalsIgnoringCase(it->path().filename().string(), name)) {
        current = it->path();
        found = true;
        break;
      }
    }
    if (!found) return std::nullopt;
  }
  if (!isFile(current)) return std::nullopt;
  return wanted.has_root_path() ? current.string() : current.lexically_normal().string();
}

}  // namespace gfx
