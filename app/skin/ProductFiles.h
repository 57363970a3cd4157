// Files that names from skin data or from callers point at: documents the
// desktop may open and lists the engine may write. Both stay inside the
// product folder, the installed folder that holds the program folder
// "Prog/Main/".
#pragma once

#include <string>

namespace korvan {

// The folder that holds "Prog/Main/" at the end of programFolder (letter case
// ignored, either separator); programFolder itself for another layout. Ends
// with "/"; empty for an empty programFolder.
std::string ProductFolderOf(const std::string& programFolder);

// name joined to base with one separator (one leading "\" of the name is
// dropped, as joining paths does); empty for an empty name, a name that
// starts with "/" or a drive ("C:"), or one with a ".." part, and for an
// empty base (nothing is joined to the root folder).
std::string JoinedInside(const std::string& base, const std::string& name);

// The path (letter case resolved) when it names an existing regular file
// inside productFolder, links resolved, of a document type (".htm", ".html",
// ".txt", ".pdf") and without execute permission; empty otherwise.
std::string OpenableDocument(const std::string& path, const std::string& productFolder);

// The path (letter case resolved) when its folder exists inside
// productFolder, links resolved, and the path is no folder; empty otherwise.
std::string WritableInside(const std::string& path, const std::string& productFolder);

}  // namespace korvan
