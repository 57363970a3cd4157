/*
 * Implements the tool box's path, file, time and platform helpers on POSIX file calls and the
 * forms layer's file-system functions. Input paths are turned into slash form with ToSlashes and
 * are given their on-disk letter case with ResolveCase before a system call, so callers may write
 * "\" and any case. FindFile and FindPath split a path at its last separator; CheckFile, CheckDir
 * and FileScan list the folder part and match the name part as a wildcard pattern. The class keeps
 * no state, and SharedToolBox2 hands out one static instance.
 */
#include "foundation/toolbox/RQToolBox2.h"

#include "foundation/forms/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace korvan {

namespace {

// The zero file time of the platform: 1 January 1601.
int64_t ZeroFileTime() { return DateTimeToUnixSeconds(DateTime{}); }

size_t LastSeparator(std::string_view path) { return path.find_last_of("\\/"); }

}  // namespace

// Empty and "." parts are skipped, and ".." removes the part kept before it, so "a/b/../c" gives
// "a/c/". On an absolute path a ".." at the root is dropped ("/.." gives "/"), while a relative
// path keeps it ("../x" stays "../x/"). An empty input gives "/", and a relative path that folds
// to nothing gives "./".
std::string RQToolBox2::NormalizePath(std::string_view path) const {
  const std::string s = ToSlashes(path);
  if (s.empty()) {
    return "/";
  }
  const bool absolute = s[0] == '/';
  std::vector<std::string> parts;
  size_t i = 0;
  // Running while i <= size lets a path without a trailing "/" still yield its last part.
  while (i <= s.size()) {
    size_t next = s.find('/', i);
    if (next == std::string::npos) {
      next = s.size();
    }
    std::string comp = s.substr(i, next - i);
    i = next + 1;
    if (comp.empty() || comp == ".") {
      continue;
    }
    if (comp == "..") {
      if (!parts.empty() && parts.back() != "..") {
        parts.pop_back();
      } else if (!absolute) {
        parts.push_back(comp);  // a relative path cannot fold a leading parent step
      }
      continue;
    }
    parts.push_back(std::move(comp));
  }
  std::string out = absolute ? "/" : "";
  for (const auto& p : parts) {
    out += p;
    out += '/';
  }
  return out.empty() ? "./" : out;
}

// Only one leading "/" of path2 is dropped, so "a" and "//b" give "a//b"; an empty path1 becomes
// "/", so "" and "x" give "/x".
std::string RQToolBox2::AddPaths(std::string_view path1, std::string_view path2) const {
  std::string a = ToSlashes(path1);
  if (a.empty() || a.back() != '/') {
    a += '/';
  }
  std::string b = ToSlashes(path2);
  if (!b.empty() && b[0] == '/') {
    b.erase(0, 1);
  }
  return a + b;
}

// The first two characters are cut as a prefix unless the text holds both "&H" and "0x"; the rest
// is then left-padded with zeros to six digits. Example: "&HFF" becomes "FF", then "0000FF", and
// the result is "&H0000FF".
std::string RQToolBox2::RGBHexen(std::string_view teststring) const {
  std::string t(teststring);
  const bool bothPrefixes = InStrText(t, "&H") > 0 && InStrText(t, "0x") > 0;
  if (!bothPrefixes && t.size() >= 2) {
    t.erase(0, 2);
  }
  if (t.size() < 6) {
    t.insert(0, 6 - t.size(), '0');
  }
  return "&H" + t;
}

// A trailing separator is removed first, so "dir/" is tested as "dir", and a path that is then
// empty gives false. Without wildcards only an ordinary file counts, not a folder.
bool RQToolBox2::CheckFile(std::string_view filepath) const {
  std::string p = ToSlashes(filepath);
  if (!p.empty() && p.back() == '/') {
    p.pop_back();
  }
  if (p.empty()) {
    return false;
  }
  const std::string name = FindFile(p);
  if (HasWildcards(name)) {
    for (const auto& e : ListFolder(ResolveCase(FindPath(p)))) {
      if (e.isFile && WildcardMatch(e.name, name)) {
        return true;
      }
    }
    return false;
  }
  return IsRegularFile(p);
}

// Unlike CheckFile, a trailing separator is not removed, and a matching folder counts as well as a
// file.
bool RQToolBox2::CheckDir(std::string_view directory) const {
  const std::string p = ToSlashes(directory);
  if (p.empty()) {
    return false;
  }
  const std::string name = FindFile(p);
  if (HasWildcards(name)) {
    for (const auto& e : ListFolder(ResolveCase(FindPath(p)))) {
      if (WildcardMatch(e.name, name)) {
        return true;
      }
    }
    return false;
  }
  return EntryExists(p);
}

// Each new search starts one past the last hit, so overlapping hits count: "aaa" with "aa" finds
// 1, then 2, and returns 2. The break ends the search once a hit starts at the last character.
int32_t RQToolBox2::FindLast(std::string_view stem, std::string_view comp) const {
  int32_t last = 0;
  int32_t pos = InStrText(stem, comp, 1);
  while (pos > 0) {
    last = pos;
    if (pos >= static_cast<int32_t>(stem.size())) {
      break;
    }
    pos = InStrText(stem, comp, pos + 1);
  }
  return last;
}

// Access and modification time get the same value, and milliseconds become nanoseconds (250 ms is
// 250000000 ns). The time is set only on an existing ordinary file, and false is returned in every
// case.
bool RQToolBox2::SetFileTimeTo(std::string_view path, const DateTime& zeit,
                               int32_t& milliseconds) const {
  if (milliseconds < 0 || milliseconds > 999) {
    milliseconds = 0;
  }
  timespec times[2];
  times[0].tv_sec = static_cast<time_t>(DateTimeToUnixSeconds(zeit));
  times[0].tv_nsec = static_cast<long>(milliseconds) * 1000000L;
  times[1] = times[0];
  if (IsRegularFile(path)) {
    ::utimensat(AT_FDCWD, ResolveCase(path).c_str(), times, 0);
  }
  return false;
}

// Only whole seconds of the modification time are compared, so two writes within one second
// compare as 0. A missing file or a failed stat takes the 1601 zero time, which compares earlier
// than any later time.
int32_t RQToolBox2::CompareFileTimes(std::string_view filePath1, std::string_view filePath2) const {
  auto writeTime = [](std::string_view p) {
    struct stat st {};
    if (!IsRegularFile(p) || ::stat(ResolveCase(p).c_str(), &st) != 0) {
      return ZeroFileTime();
    }
    return static_cast<int64_t>(st.st_mtim.tv_sec);
  };
  const int64_t t1 = writeTime(filePath1);
  const int64_t t2 = writeTime(filePath2);
  return t1 > t2 ? 1 : (t1 < t2 ? -1 : 0);
}

// The second file gets the first file's access and modification times with their nanoseconds, but
// only when both are ordinary files and stat of the first succeeds.
int32_t RQToolBox2::SetFileTimeEqual(std::string_view filePath1, std::string_view filePath2) const {
  struct stat st {};
  if (IsRegularFile(filePath1) && IsRegularFile(filePath2) &&
      ::stat(ResolveCase(filePath1).c_str(), &st) == 0) {
    const timespec times[2] = {st.st_atim, st.st_mtim};
    ::utimensat(AT_FDCWD, ResolveCase(filePath2).c_str(), times, 0);
  }
  return 1;
}

// Each round checks, unlinks and checks again, then sleeps 10 ms; the elapsed time is tested in
// both signs, so the loop also ends when ClockDiff comes out negative.
bool RQToolBox2::WaitKill(std::string_view pfad) const {
  const uint32_t start = TimeGetTime();
  for (;;) {
    // The name is taken literally here: a file name may hold "*" or "?".
    if (!IsRegularFile(pfad)) {
      return true;
    }
    ::unlink(ResolveCase(pfad).c_str());
    if (!IsRegularFile(pfad)) {
      return true;
    }
    const int32_t elapsed = ClockDiff(TimeGetTime(), start);
    if (elapsed > 800 || elapsed < -800) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// readlink does not add a terminating zero, so one byte is kept spare and the string is cut to the
// returned length; a failed read gives an empty string.
std::string RQToolBox2::FindAppPath() const {
  std::string buf(4096, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) {
    return {};
  }
  buf.resize(static_cast<size_t>(n));
  std::string folder = FindPath(buf);
  if (!folder.empty() && folder.back() == '/') {
    folder.pop_back();
  }
  return folder;
}

std::string RQToolBox2::FindFile(std::string_view pfad) const {
  const size_t cut = LastSeparator(pfad);
  return std::string(cut == std::string_view::npos ? pfad : pfad.substr(cut + 1));
}

std::string RQToolBox2::FindPath(std::string_view pfad) const {
  const size_t cut = LastSeparator(pfad);
  return cut == std::string_view::npos ? std::string() : std::string(pfad.substr(0, cut + 1));
}

// Names are added in the order ListFolder yields them. A null list or a path ending in a separator
// adds nothing, and the result is 0 in every case.
int32_t RQToolBox2::FileScan(std::string_view pfad, KeyedList<std::string>* coll) const {
  const std::string pattern = FindFile(pfad);
  if (coll == nullptr || pattern.empty()) {
    return 0;
  }
  for (const auto& e : ListFolder(ResolveCase(FindPath(pfad)))) {
    if (e.isFile && WildcardMatch(e.name, pattern)) {
      coll->Add(e.name);
    }
  }
  return 0;
}

std::string RQToolBox2::GetWindowsVersion() const { return "winxp"; }

// The word is printed as eight hex digits: the first two are the top byte, digits five and six the
// minor and seven and eight the major. The comparisons are on text, so any major up to "04" with a
// top other than "C0" gives "winnt" before the later rows are tried. Example: 0xC0000A04 has top
// "C0", minor "0A" and major "04", and gives "win98". A word that matches no row gives "unknown"
// plus its major digits.
std::string RQToolBox2::WindowsVersionFromWord(uint32_t versionWord) {
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08X", versionWord);
  const std::string digits(hex);
  const std::string top = digits.substr(0, 2);
  const std::string minor = digits.substr(4, 2);
  const std::string major = digits.substr(6, 2);
  if (top != "C0" && major <= "04") {
    return "winnt";
  }
  if (major == "05" && minor == "00") {
    return "win2000";
  }
  if (major == "05" && minor == "01") {
    return "winxp";
  }
  if (major == "04" && minor == "00") {
    return "win95";
  }
  if (major == "04" && minor == "0A") {
    return "win98";
  }
  if (major == "04" && minor == "5A") {
    return "winme";
  }
  return "unknown" + major;
}

// A function-local static, built on the first call and shared by every caller after it.
RQToolBox2& SharedToolBox2() {
  static RQToolBox2 box;
  return box;
}

}  // namespace korvan
