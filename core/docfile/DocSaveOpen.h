#pragma once
// Helpers of the document's open and save operations, shared with the undo
// proxy (which reads mini mixes through itself).

#include <functional>
#include <string_view>

#include "docfile/DocReader.h"
#include "docfile/DocWriter.h"

namespace quillet {

// Opens the file at path and reads it with reader into loader; the file is
// closed whatever happens. 0 without touching the file system when the path
// names no file (it is empty or ends with a separator). A file that cannot
// be opened throws CZvSystemException. Otherwise the reader's result.
int ReadDocumentFile(const char* path, CDocReader& reader, IDocLoader& loader);

// Replaces the file at path with bytes so that the old file is never lost:
// the bytes go to a new file in the same folder, which is flushed to disk
// and only then renamed over the target. The target keeps its permissions.
// A target that exists but may not be written, or that another ZvFile holds
// open, is refused. Any failure throws CZvSystemException and leaves the old
// file as it was, with no temporary file behind.
void ReplaceFileContents(const char* path, std::string_view bytes);
// The same, with the bytes made while they are written: write hands them,
// piece by piece and in order, to the output it is given. Whatever write
// throws leaves the old file as it was.
void ReplaceFileContents(const char* path,
                         const std::function<void(const CDocWriter::Output& output)>& write);

}  // namespace quillet
