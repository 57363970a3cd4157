/*
 * Keeps a sample folder for each block type and turns stored or given paths into local ones.
 * Folders are kept with '/' and a closing slash, and drive paths pass unchanged. A file joined to
 * a folder is checked to stay inside it, and EqualNoCase compares UTF-8 texts after folding
 * letters.
 */
#include "arrangement/SamplePaths.h"

#include <algorithm>
#include <map>

#include "zvac/files/ZvPath.h"
#include "zvac/files/ZvPathCase.h"
#include "zvac/texts/ZvCp1252.h"

namespace vandrel {

namespace {

// Used on the user-interface thread only.
std::map<int32_t, std::string>& Folders() {
  // A function-local static, so the map is made at its first use.
  static std::map<int32_t, std::string> folders;
  return folders;
}

std::string Slashed(std::string_view path) {
  std::string out(path);
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

// The lower-case form of a letter of Windows-1252 (other characters as they are).
char32_t Folded(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 0x20;
  // Capitals from 0xC0 to 0xDE map to small forms 32 above them, except 0xD7, which stays as it
  // is.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
  switch (c) {
    case 0x160:  // S caron
    case 0x152:  // OE
    case 0x17D:  // Z caron
      return c + 1;
    case 0x178:  // Y diaeresis
      return 0xFF;
    default:
      return c;
  }
}

}  // namespace

void SetBlockTypeFolder(int32_t blockType, std::string_view folder) {
  if (folder.empty()) {
    Folders().erase(blockType);
    return;
  }
  std::string stored = Slashed(folder);
  // stored is never empty here: an empty folder returned above, and Slashed keeps the length.
  if (stored.back() != '/') stored += '/';
  Folders()[blockType] = std::move(stored);
}

const std::string* BlockTypeFolder(int32_t blockType) {
  const auto it = Folders().find(blockType);
  return it == Folders().end() ? nullptr : &it->second;
}

void ClearBlockTypeFolders() { Folders().clear(); }

bool IsDrivePath(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' &&
         ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

std::string LocalPath(std::string_view path) {
  if (IsDrivePath(path)) return std::string(path);
  return zvac::ResolvePathCase(path);
}

std::optional<std::string> FolderForBlockType(int32_t blockType, std::string_view file) {
  const std::string* folder = BlockTypeFolder(blockType);
  // With no folder the file goes through LocalPath, so a drive path is kept as it stands and only
  // other paths get their case resolved.
  if (!folder) return LocalPath(file);
  if (!zvac::StaysInFolder(file)) return std::nullopt;
  return zvac::ResolvePathCase(*folder + Slashed(file));
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  size_t i = 0, k = 0;
  while (i < a.size() && k < b.size()) {
    char32_t ca = 0, cb = 0;
    size_t la = zvac::DecodeUtf8(a, i, ca);
    size_t lb = zvac::DecodeUtf8(b, k, cb);
    // A byte that is no UTF-8 compares as itself.
    if (!la) ca = static_cast<unsigned char>(a[i]), la = 1;
    if (!lb) cb = static_cast<unsigned char>(b[k]), lb = 1;
    if (Folded(ca) != Folded(cb)) return false;
    i += la;
    k += lb;
  }
  // Both texts must be used up together: "abc" against "ab" ends with k at 2 but i at 2 of 3, so
  // false.
  return i == a.size() && k == b.size();
}

}  // namespace vandrel
