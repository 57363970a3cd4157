/*
 * Accepts paths named by skin data or callers only when they stay inside the product folder, and
 * returns an empty string for any refusal. ProductFolderOf derives that folder from the program
 * folder. OpenableDocument and WritableInside resolve letter case, then compare canonical paths
 * component by component through RealPath and Inside, so links cannot lead outside.
 */
#include "skin/ProductFiles.h"

#include <array>
#include <filesystem>
#include <system_error>

#include "foundation/forms/FileSystem.h"
#include "foundation/forms/Forms.h"

namespace korvan {

namespace fs = std::filesystem;

namespace {

// The real path of an existing entry; empty when it cannot be resolved.
fs::path RealPath(const fs::path& path) {
  std::error_code error;
  // canonical needs an existing entry; the error_code overload yields an empty path instead of
  // throwing.
  fs::path real = fs::canonical(path, error);
  return error ? fs::path() : real;
}

// True when `path` lies inside `folder` (both real paths).
bool Inside(const fs::path& path, const fs::path& folder) {
  if (path.empty() || folder.empty()) return false;
  auto p = path.begin();
  // Compares whole components, not text: with folder /a/b, the paths /a/b/c and /a/b are inside,
  // but /a/bc is not.
  for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
    if (f->empty()) continue;  // the trailing separator of a folder
    if (p == path.end() || *p != *f) return false;
  }
  return true;
}

bool IsDocumentType(const fs::path& path) {
  static constexpr std::array<const char*, 4> kTypes{".htm", ".html", ".txt", ".pdf"};
  const std::string extension = path.extension().string();
  for (const char* type : kTypes) {
    if (EqualsText(extension, type)) return true;
  }
  return false;
}

}  // namespace

std::string ProductFolderOf(const std::string& programFolder) {
  if (programFolder.empty()) return {};
  std::string folder = ToSlashes(programFolder);
  if (folder.empty() || folder.back() != '/') folder += '/';
  static constexpr std::string_view kProgram = "Prog/Main/";
  if (folder.size() > kProgram.size() &&
      EqualsText(std::string_view(folder).substr(folder.size() - kProgram.size()), kProgram) &&
      folder[folder.size() - kProgram.size() - 1] == '/') {
    folder.erase(folder.size() - kProgram.size());
  }
  return folder;
}

std::string JoinedInside(const std::string& base, const std::string& name) {
  if (base.empty() || name.empty() || name[0] == '/') return {};
  if (name.size() >= 2 && name[1] == ':') return {};
  return PathInside(base, name);
}

std::string OpenableDocument(const std::string& path, const std::string& productFolder) {
  if (path.empty()) return {};
  const std::string resolved = ResolveCase(path);
  const fs::path real = RealPath(resolved);
  // Both sides are canonical, so a link pointing outside is refused. Every path is refused when
  // the product folder itself cannot be resolved.
  if (real.empty() || !Inside(real, RealPath(productFolder))) return {};
  std::error_code error;
  const fs::file_status status = fs::status(real, error);
  if (error || !fs::is_regular_file(status) || !IsDocumentType(real)) return {};
  constexpr fs::perms kExecute =
      fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
  if ((status.permissions() & kExecute) != fs::perms::none) return {};
  // The canonical path is returned, not the path given.
  return real.string();
}

std::string WritableInside(const std::string& path, const std::string& productFolder) {
  if (path.empty()) return {};
  const std::string resolved = ResolveCaseForWrite(path);
  const fs::path target(resolved);
  if (!target.has_filename()) return {};
  const fs::path folder = RealPath(target.parent_path());
  if (folder.empty() || !Inside(folder, RealPath(productFolder))) return {};
  std::error_code error;
  const fs::path written = folder / target.filename();
  // A missing target is allowed, since only its folder must exist.
  if (fs::is_directory(written, error)) return {};
  // A link in the folder may not point the write elsewhere.
  if (fs::is_symlink(fs::symlink_status(written, error))) {
    // A dangling link has no real path, so its empty parent counts as outside and the write is
    // refused.
    if (!Inside(RealPath(written).parent_path(), RealPath(productFolder))) return {};
  }
  return written.string();
}

}  // namespace korvan
