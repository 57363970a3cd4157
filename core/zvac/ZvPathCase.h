#pragma once
// Finding a file whose name was written in another letter case. Skins, mixes
// and catalogues name files as they were written on a case-blind file system;
// every library of the system resolves such names with this one routine.
// Header-only, so that libraries which do not link the document core can use it.

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <string>
#include <string_view>

namespace zvac {

// "\" becomes "/". Each part that does not exist as written is replaced by the
// entry of its folder that equals it ignoring ASCII case (the first in byte
// order). From the first part that matches nothing on, the rest stays as
// written, so the answer also names a file that is yet to be created.
inline std::string ResolvePathCase(std::string_view text) {
  std::string path(text);
  for (char& c : path)
    if (c == '\\') c = '/';
  struct stat st;
  if (path.empty() || ::lstat(path.c_str(), &st) == 0) return path;

  std::string result;
  bool lost = false;
  for (size_t start = 0; start <= path.size();) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(start, end - start);
    if (!lost && !part.empty() && part != "." && part != ".." &&
        ::lstat((result + part).c_str(), &st) != 0) {
      std::string best;
      if (DIR* dir = ::opendir(result.empty() ? "." : result.c_str())) {
        while (dirent* e = ::readdir(dir))
          if (::strcasecmp(e->d_name, part.c_str()) == 0 && (best.empty() || best > e->d_name))
            best = e->d_name;
        ::closedir(dir);
      }
      if (best.empty())
        lost = true;
      else
        part = best;
    }
    result += part;
    if (end < path.size()) result += '/';
    start = end + 1;
  }
  return result;
}

}  // namespace zvac
