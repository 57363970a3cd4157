// Where the song's samples lie: the sample folder of each block type (set by
// the program) and the rules by which a path stored in a mix or given by the
// program becomes a file of this machine.
//
// Paths are UTF-8. A stored path may be written with '\' and in a letter
// case other than the file's; it is read with '/' and its case is resolved
// (zvac::ResolvePathCase). A path that names a drive of another system
// ("C:\Samples\Kick.wav") names no file here and is kept as it stands. A file
// name joined to a block type's folder never leaves that folder: one that
// holds ".." or is itself absolute is refused.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vandrel {

// Sets the folder of a block type: '\' becomes '/', and a '/' is added when
// the folder ends in neither. An empty folder removes the block type's entry.
void SetBlockTypeFolder(int32_t blockType, std::string_view folder);
// The block type's folder (ending in '/'), or null when it has none.
const std::string* BlockTypeFolder(int32_t blockType);
// Forgets every folder.
void ClearBlockTypeFolders();

// A sample's full path: the block type's folder followed by file, or file
// alone (LocalPath) when the block type has no folder. Empty when file may
// not be joined to the folder (it holds ".." or an absolute part).
std::optional<std::string> FolderForBlockType(int32_t blockType, std::string_view file);

// True for a path that begins with a drive letter ("C:").
bool IsDrivePath(std::string_view path);

// A path that stands alone: a drive path unchanged, any other with '/'
// separators and its case resolved.
std::string LocalPath(std::string_view path);

// Texts equal without regard to the case of the letters Windows-1252 has.
bool EqualNoCase(std::string_view a, std::string_view b);

}  // namespace vandrel
