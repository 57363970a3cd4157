/*
 * Path helpers that split a text at "\" or "/" and at dots, remove characters not allowed in
 * names, read the current directory, and check that a relative name cannot leave its folder. Case
 * resolution is handed to ResolvePathCase.
 */
#include "zvac/files/ZvPath.h"
#include "zvac/files/ZvPathCase.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace zvac {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Index of the last separator, or -1.
int LastSeparator(const char* text) {
  int last = -1;
  for (int i = 0; text[i]; ++i)
    if (IsSeparator(text[i])) last = i;
  return last;
}

ZvString Part(const char* text, int start, int end) {
  ZvString s;
  for (int i = start; i < end; ++i) s.Append(text[i]);
  return s;
}

}  // namespace

ZvString GetPathDirectory(const char* text) {
  if (!text) return {};
  int sep = LastSeparator(text);
  // A separator at index 0 gives an empty folder, as no separator does.
  return sep > 0 ? Part(text, 0, sep) : ZvString();
}

ZvString GetFileName(const char* text) {
  if (!text) return {};
  // With no separator, -1 + 1 starts at the first character, so the whole text is returned.
  return ZvString(text + LastSeparator(text) + 1);
}

ZvString GetFileTitle(const char* text) {
  ZvString name = GetFileName(text);
  const char* dot = std::strrchr(name.GetText(), '.');
  // "song." keeps its trailing dot.
  if (!dot || dot[1] == '\0') return name;
  return name.Left(static_cast<int>(dot - name.GetText()));
}

ZvString GetExtension(const char* text) {
  if (!text) return {};
  const char* dot = std::strrchr(text, '.');
  if (!dot || dot[1] == '\0') return {};
  return ZvString(dot + 1);
}

ZvString MakeValidFileName(const char* text) {
  ZvString result;
  if (!text) return result;
  for (const char* p = text; *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c < 0x20 || std::strchr("\\/:*?\"<>|", c)) continue;
    result.Append(*p);
  }
  return result;
}

ZvString GetWorkingDirectory() {
  std::vector<char> buffer(256);
  for (;;) {
    if (::getcwd(buffer.data(), buffer.size())) return ZvString(buffer.data());
    // The buffer doubles from 256 bytes until the path fits. Any error other than a too-small
    // buffer, or growth past 1 MiB, gives an empty text.
    if (errno != ERANGE || buffer.size() > (1u << 20)) return {};
    buffer.resize(buffer.size() * 2);
  }
}

bool StaysInFolder(std::string_view name) {
  if (name.empty() || IsSeparator(name[0]) || name.find(':') != std::string_view::npos)
    return false;
  // The "<=" also checks the empty part after a final separator. "a/../b" fails at its second
  // part.
  for (size_t start = 0; start <= name.size();) {
    size_t end = name.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

ZvString ZvNativePath(const char* text) {
  if (!text) return {};
  return ZvString(zvac::ResolvePathCase(text).c_str());
}

}  // namespace zvac
