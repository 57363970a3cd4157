/*
 * Lists the entries of one folder that match a wildcard name, one at a time, through a POSIX
 * directory stream. FindFirst first closes any earlier search, splits its pattern into a folder
 * and a name, and resolves the folder's letter case. It then opens the folder and lets NextMatch
 * find the first entry that matches. FindNext asks NextMatch for the following one. Each match
 * fills the name, the folder and dots flags and the attributes; a search that runs out, or fails
 * to start, is closed, which also empties that state.
 */
#include "zvac/files/ZvFindFile.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <cstring>
#include <string>

#include "zvac/files/ZvFile.h"
#include "zvac/files/ZvPath.h"

namespace zvac {

// On a mismatch after a "*", the run of that "*" grows by one byte and matching restarts from
// there. For example, "a*c" against "abcbc" first matches the c at index 2, fails on the following
// b, and then succeeds with the final c.
bool ZvMatchPattern(const char* pattern, const char* name) {
  auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
  const char* star = nullptr;  // last "*" seen and where its run ended
  const char* resume = nullptr;
  while (*name) {
    if (*pattern == '*') {
      star = pattern++;
      resume = name;
    } else if (*pattern && (*pattern == '?' || lower(*pattern) == lower(*name))) {
      ++pattern;
      ++name;
    } else if (star) {
      pattern = star + 1;
      name = ++resume;
    } else {
      return false;
    }
  }
  while (*pattern == '*') ++pattern;
  return *pattern == '\0';
}

ZvFindFile::ZvFindFile() { m_szName[0] = '\0'; }

ZvFindFile::~ZvFindFile() { Close(); }

void ZvFindFile::Close() {
  if (mp_pHandle) ::closedir(static_cast<DIR*>(mp_pHandle));
  mp_pHandle = nullptr;
  m_szName[0] = '\0';
  m_nAttributes = 0;
  m_bDirectory = 0;
  m_bDots = 0;
  m_directory.Empty();
  m_folder.Empty();
  m_pattern.Empty();
}

int ZvFindFile::FindFirst(const char* pattern) {
  Close();
  if (!pattern) return 0;
  // Any failure while starting the search counts as no match.
  bool found = false;
  try {
    std::string native = ZvNativePath(GetPathDirectory(pattern).GetText()).GetText();
    ZvString name = GetFileName(pattern);
    // GetPathDirectory gives nothing for "/x", so a leading separator means the root.
    if (native.empty() && (pattern[0] == '/' || pattern[0] == '\\')) native = "/";
    m_folder = native.empty() ? "." : native.c_str();
    // "*.*" becomes "*" so that names without a dot match too.
    m_pattern = std::string(name.GetText()) == "*.*" ? "*" : name.GetText();
    mp_pHandle = ::opendir(m_folder.GetText());
    found = mp_pHandle && NextMatch();
  } catch (...) {
    found = false;  // not reported: no match is the answer
  }
  if (!found) {
    Close();
    return 0;
  }
  // The folder is kept as the caller wrote it, not in its resolved form.
  m_directory = GetPathDirectory(pattern);
  return 1;
}

int ZvFindFile::FindNext() {
  // Without an open search there is nothing to continue.
  if (!ZV_CHECK(mp_pHandle, "mp_pHandle != INVALID_HANDLE_VALUE")) return 0;
  if (NextMatch()) return 1;
  Close();
  return 0;
}

bool ZvFindFile::NextMatch() {
  while (dirent* e = ::readdir(static_cast<DIR*>(mp_pHandle))) {
    if (!ZvMatchPattern(m_pattern.GetText(), e->d_name)) continue;
    std::string full = std::string(m_folder.GetText()) + "/" + e->d_name;
    struct stat st;
    // lstat is the fallback for a link whose target is missing; the entry is then known but not a
    // folder.
    bool known = ::stat(full.c_str(), &st) == 0 || ::lstat(full.c_str(), &st) == 0;
    bool dots = std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0;
    m_bDirectory = known && S_ISDIR(st.st_mode);
    m_bDots = dots;
    m_nAttributes = 0;
    if (e->d_name[0] == '.' && !dots) m_nAttributes |= ZvFile::attrHidden;
    // No write bit for owner, group or others.
    if (known && (st.st_mode & 0222) == 0) m_nAttributes |= ZvFile::attrReadOnly;
    // Longer names are cut to 259 bytes.
    std::strncpy(m_szName, e->d_name, sizeof m_szName - 1);
    m_szName[sizeof m_szName - 1] = '\0';
    return true;
  }
  return false;
}

}  // namespace zvac
