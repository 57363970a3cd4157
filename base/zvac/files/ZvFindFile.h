// Directory search over one folder with "*" and "?" patterns.
//
// FindFirst("folder/pattern") lists the entries of folder whose names match
// the pattern ignoring ASCII case, "." and ".." included when they match;
// "*.*" matches every name. A pattern without wildcards finds that one
// entry, so a search for a folder's own path tells whether it exists. The
// attribute bits are those of ZvFile: attrHidden for names starting with a
// dot, attrReadOnly when nobody may write; the others are never set.
#pragma once

#include "zvac/texts/ZvString.h"

namespace zvac {

class ZvFindFile {
 public:
  ZvFindFile();
  ZvFindFile(const ZvFindFile&) = delete;
  ZvFindFile& operator=(const ZvFindFile&) = delete;
  ~ZvFindFile();

  // 1 when an entry matches (it becomes the current entry), else 0.
  int FindFirst(const char* pattern);
  // The next match: 1, or 0 when there is none (the search is then closed).
  int FindNext();
  void Close();

  const char* GetName() const { return m_szName; }
  int IsDirectory() const { return m_bDirectory; }
  int IsDots() const { return m_bDots; }
  int GetAttributes() const { return m_nAttributes; }
  // The folder part of the pattern, as given.
  const char* GetDirectory() const { return m_directory.GetText(); }

 private:
  bool NextMatch();

  ZvString m_directory;
  int m_nAttributes = 0;
  int m_bDirectory = 0;
  int m_bDots = 0;
  char m_szName[260];
  void* mp_pHandle = nullptr;  // the open DIR stream, null when none
  ZvString m_folder;           // the folder searched, in Linux form
  ZvString m_pattern;          // the name pattern
};

// Whether name matches pattern ("*": any run, "?": one byte), ignoring
// ASCII case.
bool ZvMatchPattern(const char* pattern, const char* name);

}  // namespace zvac
