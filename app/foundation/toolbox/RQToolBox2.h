// The skin framework's tool box: keyed-list tests, paths, file and folder
// tests, file times, deleting with retries, folder scans, colour texts and the
// platform word. It holds no data; every user may make its own instance.
//
// Paths: "\" and "/" are both separators on input. Paths this class builds
// (AddPaths, NormalizePath, FindAppPath) use "/"; FindFile and FindPath cut the
// caller's text as written.
#pragma once

#include "foundation/forms/Forms.h"
#include "foundation/forms/KeyedList.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace korvan {

class RQToolBox2 {
 public:
  // True when the key is taken in the list (or there is no list).
  template <class T>
  bool IsKey(const KeyedList<T>* coll, std::string_view key) const {
    return coll == nullptr || coll->Contains(key);
  }
  template <class T>
  bool IsKey(const KeyedList<T>& coll, std::string_view key) const {
    return coll.Contains(key);
  }
  template <class T>
  bool IsKey2(const KeyedList<T>* coll, std::string key) const {
    return IsKey(coll, key);
  }

  // The path ending in a separator, with parent steps ("..") folded.
  std::string NormalizePath(std::string_view path) const;

  // path1 and path2 joined by exactly one separator: one is added when path1
  // does not end with one, one leading separator of path2 is dropped.
  std::string AddPaths(std::string_view path1, std::string_view path2) const;

  // A colour text in the "&H" form, at least six hexadecimal digits.
  std::string RGBHexen(std::string_view teststring) const;

  // An ordinary file of that name exists (wildcards: any file matches).
  bool CheckFile(std::string_view filepath) const;
  // Any entry of that name exists (folder or file).
  bool CheckDir(std::string_view directory) const;

  // 1-based position of the last (possibly overlapping) occurrence of comp in
  // stem, ignoring case; 0 when none.
  int32_t FindLast(std::string_view stem, std::string_view comp) const;

  // Sets access and modification time of the file to `zeit` taken as UTC (no
  // time-zone conversion). Milliseconds outside 0..999 are set to 0 in the
  // caller's variable. Returns false as the callers expect.
  bool SetFileTimeTo(std::string_view path, const DateTime& zeit, int32_t& milliseconds) const;

  // 1 when the first file was written later, -1 earlier, 0 in the same second.
  // A missing file counts with the zero time (1 January 1601).
  int32_t CompareFileTimes(std::string_view filePath1, std::string_view filePath2) const;

  // Gives filePath2 the access and modification times of filePath1. Always 1.
  int32_t SetFileTimeEqual(std::string_view filePath1, std::string_view filePath2) const;

  // Deletes the file, retrying with short sleeps for up to 800 ms; true when it
  // is gone.
  bool WaitKill(std::string_view pfad) const;

  // The program's folder without a trailing separator.
  std::string FindAppPath() const;

  // Removes every item; the number of removals.
  template <class T>
  int32_t DeleteCollection(KeyedList<T>* coll) const {
    if (coll == nullptr) {
      return 0;
    }
    const int32_t n = coll->Count();
    coll->Clear();
    return n;
  }

  // The file-name part (after the last "\" or "/").
  std::string FindFile(std::string_view pfad) const;
  // The folder part, ending with its separator; empty without a separator.
  std::string FindPath(std::string_view pfad) const;

  // Adds the names of the ordinary files matching the pattern (folder plus a
  // name with "*" and "?") to the list, without keys, sorted by name.
  int32_t FileScan(std::string_view pfad, KeyedList<std::string>* coll) const;

  // The platform word. This system reports "winxp", the family of the newest
  // platform the program distinguishes.
  std::string GetWindowsVersion() const;
  // The decision table over a platform version word (top byte, minor, major).
  static std::string WindowsVersionFromWord(uint32_t versionWord);
};

// One tool box for code that has none of its own.
RQToolBox2& SharedToolBox2();

}  // namespace korvan
