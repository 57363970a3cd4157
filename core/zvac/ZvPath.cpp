/*
 * Splits path texts into folder, name, title and extension, with "\" and "/" both counting as
 * separators. It also strips unwanted characters from file names, reads the working directory, and
 * maps a written path onto the letter case found on disk. ZvNativePath turns "\" into "/" and
 * walks the parts from left to right, growing the result one part at a time. Each case-blind
 * lookup therefore runs in a folder that is already resolved. The first part that matches nothing
 * stops every later lookup, so the rest of the path stays as written.
 */
#include "zvac/ZvPath.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Index of the last separator, or -1.
int LastSeparator(const char* text) {
  // Starting at -1 lets callers add one to reach the first character of the name, as GetFileName
  // does.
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

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// The entry of folder whose name equals name ignoring ASCII case (the first
// in byte order), or empty.
std::string FindNoCase(const std::string& folder, const std::string& name) {
  // An empty folder means no part has been resolved yet, so the current directory is searched.
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return {};
  std::string best;
  while (dirent* e = ::readdir(dir)) {
    // Keeping the smallest name in byte order makes the choice independent of readdir's order: for
    // "A.wav" and "a.wav" it is always "A.wav".
    if (::strcasecmp(e->d_name, name.c_str()) == 0 && (best.empty() || best > e->d_name))
      best = e->d_name;
  }
  ::closedir(dir);
  return best;
}

}  // namespace

ZvString GetPathDirectory(const char* text) {
  if (!text) return {};
  int sep = LastSeparator(text);
  // The test sep > 0 also drops a separator at index 0, so "/x" gives an empty directory rather
  // than "/".
  return sep > 0 ? Part(text, 0, sep) : ZvString();
}

ZvString GetFileName(const char* text) {
  if (!text) return {};
  // With no separator LastSeparator gives -1, so text + 0 makes the whole text the name.
  return ZvString(text + LastSeparator(text) + 1);
}

ZvString GetFileTitle(const char* text) {
  ZvString name = GetFileName(text);
  const char* dot = std::strrchr(name.GetText(), '.');
  // A name with no dot, or one ending in a dot, keeps its whole text; "a.b.wav" gives "a.b".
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
    // Only ERANGE means the buffer was too small; the buffer doubles from 256 bytes and gives up
    // with an empty text once it passes 1 MiB.
    if (errno != ERANGE || buffer.size() > (1u << 20)) return {};
    buffer.resize(buffer.size() * 2);
  }
}

ZvString ZvNativePath(const char* text) {
  if (!text) return {};
  std::string path(text);
  for (char& c : path)
    if (c == '\\') c = '/';
  // A path that exists as written needs no lookup; lstat also counts a dangling symbolic link as
  // existing.
  if (path.empty() || Exists(path)) return ZvString(path.c_str());

  // Walk the parts; keep each that exists as written, else find it.
  std::string result;
  size_t start = 0;
  bool lost = false;  // a part matched nothing: the rest stays as written
  // The <= lets the part after the final '/' (possibly empty) be handled; start then becomes size
  // + 1 and the loop ends.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(start, end - start);
    std::string folder = result;
    std::string candidate = result + part;
    // Empty parts (from a leading "/" or "//"), "." and ".." are kept literally, as is every part
    // once lost is set.
    if (!lost && !part.empty() && part != "." && part != ".." && !Exists(candidate)) {
      std::string found = FindNoCase(folder, part);
      if (found.empty())
        lost = true;
      else
        part = found;
    }
    result += part;
    // A '/' is added only where one followed the part, so a trailing '/' stays as an empty last
    // part.
    if (end < path.size()) result += '/';
    start = end + 1;
  }
  return ZvString(result.c_str());
}
