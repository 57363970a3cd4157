// The file-system boundary of the main program. Paths arrive written with "\"
// (skins, stored names) or "/"; both are separators. Where a stored name does
// not match a file's letter case, the file is found case-insensitively in its
// folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvan {

// Every "\" turned into "/".
std::string ToSlashes(std::string_view path);

inline bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// A name read from a file (a skin, a mix) that must stay inside `folder`,
// joined to it with one "/" (one leading separator of the name is dropped, as
// joining paths does). Empty when the name is empty, absolute or has a ".."
// part: such a name would reach outside the folder.
std::string PathInside(std::string_view folder, std::string_view relative);

// The path of an existing entry that matches `path` with its letter case
// ignored component by component (an exact match wins). From the first part
// that matches nothing on, the rest stays as written.
std::string ResolveCase(std::string_view path);

// For a file about to be written: the same resolution (an existing file of
// another case is the one overwritten; a new name is kept as given).
std::string ResolveCaseForWrite(std::string_view path);

// What stands at a path (after case resolution).
bool IsRegularFile(std::string_view path);
bool IsDirectory(std::string_view path);
bool EntryExists(std::string_view path);

// The whole file as bytes; nullopt when it cannot be read.
std::optional<std::string> ReadFileBytes(std::string_view path);

// Writes the bytes to a temporary file beside the target and renames it over
// the target, so a failed write never leaves a half-written file. False on any
// failure (nothing is changed then).
bool WriteFileAtomic(std::string_view path, std::string_view bytes);

// Lines of a text: CR LF, LF and a lone CR end a line; a text that ends with a
// line end has no empty last line.
std::vector<std::string> SplitLines(std::string_view text);

// True when a part of the path (between separators) is "..".
bool HasParentStep(std::string_view path);

// Matches a name against a pattern of "*" and "?" wildcards, ignoring case.
bool WildcardMatch(std::string_view name, std::string_view pattern);
bool HasWildcards(std::string_view text);

struct FolderEntry {
  std::string name;
  bool isFile = false;  // an ordinary file (symbolic links followed)
  bool isFolder = false;
};

// The entries of a folder without "." and "..", sorted by name without regard
// to letter case (a stable order the tests and callers can rely on).
std::vector<FolderEntry> ListFolder(std::string_view folder);

}  // namespace korvan
