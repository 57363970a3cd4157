/*
 * Wraps POSIX calls for the main program's file access. Paths are first given forward slashes,
 * then matched to the letter case on disk through zvac before stat, fopen or mkstemp sees them.
 * Reads take whole files, and writes go to a temporary sibling that is renamed over the target.
 * Folder listings come back sorted. The text helpers split lines, reject names that climb out of a
 * folder and match case-folded wildcard patterns, using Forms.h's FoldCase and CompareText.
 */
#include "foundation/forms/FileSystem.h"

#include "foundation/forms/Forms.h"
#include "zvac/files/ZvPathCase.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace korvan {

std::string ToSlashes(std::string_view path) {
  std::string out(path);
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

// Example: folder "skins" and relative "\red\a.bmp" give "/red/a.bmp", which loses its first slash
// and joins as "skins/red/a.bmp". A name such as "//x" still starts with "/" after the one erase
// and is refused.
std::string PathInside(std::string_view folder, std::string_view relative) {
  std::string rel = ToSlashes(relative);
  if (!rel.empty() && rel[0] == '/') rel.erase(0, 1);
  if (rel.empty() || rel[0] == '/') return {};
  // Walks each slash-separated part, including the empty one after a trailing slash, since start
  // may equal the size. A part that is exactly ".." refuses the whole name, while "..a" passes.
  for (size_t start = 0; start <= rel.size();) {
    const size_t end = std::min(rel.find('/', start), rel.size());
    if (rel.compare(start, end - start, "..") == 0) return {};
    start = end + 1;
  }
  std::string joined = ToSlashes(folder);
  if (joined.empty() || joined.back() != '/') joined += '/';
  return joined + rel;
}

namespace {

bool Lexists(const std::string& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0;
}

}  // namespace

// Both resolvers call the same zvac routine, so reading and writing a stored name reach the same
// file.
std::string ResolveCase(std::string_view path) { return zvac::ResolvePathCase(path); }

std::string ResolveCaseForWrite(std::string_view path) { return zvac::ResolvePathCase(path); }

// stat follows symbolic links, so a link to a file counts as a file here.
bool IsRegularFile(std::string_view path) {
  struct stat st {};
  return !path.empty() && ::stat(ResolveCase(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsDirectory(std::string_view path) {
  struct stat st {};
  return !path.empty() && ::stat(ResolveCase(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Uses lstat instead of stat, so a link whose target is gone still counts as existing.
bool EntryExists(std::string_view path) { return !path.empty() && Lexists(ResolveCase(path)); }

std::optional<std::string> ReadFileBytes(std::string_view path) {
  // Checking for a regular file first keeps folders and devices from being opened. The path is
  // then resolved a second time for fopen.
  if (!IsRegularFile(path)) {
    return std::nullopt;
  }
  std::FILE* f = std::fopen(ResolveCase(path).c_str(), "rb");
  if (f == nullptr) {
    return std::nullopt;
  }
  std::string data;
  char buf[65536];
  size_t n = 0;
  // Reads in 64 KiB chunks until fread returns 0. ferror then tells a read error from the end of
  // the file, and on an error everything read is discarded.
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    data.append(buf, n);
  }
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) {
    return std::nullopt;
  }
  return data;
}

bool WriteFileAtomic(std::string_view path, std::string_view bytes) {
  if (path.empty()) {
    return false;
  }
  const std::string target = ResolveCaseForWrite(path);
  std::string tmpl = target + ".tmp-XXXXXX";
  // mkstemp replaces the six X's with a unique suffix in place and creates the file beside the
  // target, so the final rename stays within one folder.
  const int fd = ::mkstemp(tmpl.data());
  if (fd < 0) {
    return false;
  }
  bool ok = true;
  size_t done = 0;
  while (ok && done < bytes.size()) {
    const ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
    // A write interrupted by a signal is retried. A write that returns 0 or fails in any other way
    // ends the loop with ok false. Empty bytes skip the loop and produce an empty file.
    if (w < 0 && errno == EINTR) {
      continue;
    }
    ok = w > 0;
    if (ok) {
      done += static_cast<size_t>(w);
    }
  }
  // A new file gets the usual permissions (mkstemp creates it 0600).
  const mode_t mask = ::umask(0);
  ::umask(mask);
  // umask can only be read by setting it, so it is set to 0 and then restored. The file then gets
  // 0666 minus the mask, as a file made by open would.
  ok = ok && ::fchmod(fd, 0666 & ~mask) == 0;
  // close runs even after a failed write, so the descriptor is always released. On any failure the
  // temporary is unlinked and the target is left untouched.
  ok = (::close(fd) == 0) && ok;
  ok = ok && std::rename(tmpl.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(tmpl.c_str());
  }
  return ok;
}

// Example: "a\r\nb\n\nc" gives "a", "b", "" and "c". The CR LF pair is skipped as one line end,
// the blank line is kept, and "c" is added after the loop because no line end follows it.
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '\r' || text[i] == '\n') {
      lines.emplace_back(text.substr(start, i - start));
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
        ++i;
      }
      start = i + 1;
    }
    ++i;
  }
  if (start < text.size()) {
    lines.emplace_back(text.substr(start));
  }
  return lines;
}

namespace {
// Example: "abxc" against "a*c". The star sets mark to 1; "b" fails, so mark moves to 2; "x"
// fails, so mark moves to 3; then "c" matches. Any stars left at the end match the empty rest.
bool MatchFolded(std::string_view s, std::string_view p) {
  // Iterative matcher with one backtrack point for the last "*".
  size_t si = 0, pi = 0, star = std::string_view::npos, mark = 0;
  while (si < s.size()) {
    if (pi < p.size() && (p[pi] == '?' || p[pi] == s[si])) {
      ++si;
      ++pi;
    } else if (pi < p.size() && p[pi] == '*') {
      star = pi++;
      mark = si;
    } else if (star != std::string_view::npos) {
      pi = star + 1;
      si = ++mark;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') {
    ++pi;
  }
  return pi == p.size();
}
}  // namespace

// Accepts "\" as well as "/" as a separator. start runs up to the size, so a trailing ".." part,
// as in "a/..", is seen.
bool HasParentStep(std::string_view path) {
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = start;
    while (end < path.size() && !IsSeparator(path[end])) {
      ++end;
    }
    if (path.substr(start, end - start) == "..") {
      return true;
    }
    start = end + 1;
  }
  return false;
}

// Both sides are folded first; "?" then stands for one byte, not one UTF-8 character.
bool WildcardMatch(std::string_view name, std::string_view pattern) {
  return MatchFolded(FoldCase(name), FoldCase(pattern));
}

bool HasWildcards(std::string_view text) {
  return text.find_first_of("*?") != std::string_view::npos;
}

std::vector<FolderEntry> ListFolder(std::string_view folder) {
  std::vector<FolderEntry> out;
  std::string dir = ToSlashes(folder);
  if (dir.empty()) {
    dir = ".";
  }
  // A folder that cannot be opened gives an empty list, the same as an empty folder. The folder
  // path is not case-resolved here.
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) {
    return out;
  }
  const std::string prefix = dir.back() == '/' ? dir : dir + "/";
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") {
      continue;
    }
    FolderEntry entry;
    entry.name = name;
    struct stat st {};
    // When stat fails, for example on a dangling link, both flags stay false.
    if (::stat((prefix + name).c_str(), &st) == 0) {
      entry.isFile = S_ISREG(st.st_mode);
      entry.isFolder = S_ISDIR(st.st_mode);
    }
    out.push_back(std::move(entry));
  }
  ::closedir(d);
  // Names that are equal apart from case fall back to byte order, so "A" sorts before "a" and the
  // result does not depend on readdir's order.
  std::sort(out.begin(), out.end(), [](const FolderEntry& a, const FolderEntry& b) {
    const int c = CompareText(a.name, b.name);
    return c != 0 ? c < 0 : a.name < b.name;
  });
  return out;
}

}  // namespace korvan
