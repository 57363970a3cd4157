// A save that replaces its file only once it is complete: the writer writes
// to a new file beside the target (same folder, same extension), and Commit
// renames it over the target. Until then the old file stays as it was; a
// save that fails or is never committed leaves no trace beside it.
#pragma once

#include <string>

namespace korvan {

class SaveBeside {
 public:
  // target: the path the save is meant for (letter case resolved like every
  // path of the program). When no file can be made beside it, Path() is
  // empty and nothing can be committed.
  explicit SaveBeside(const std::string& target);
  // Not committed: the file beside is removed.
  ~SaveBeside();
  SaveBeside(const SaveBeside&) = delete;
  SaveBeside& operator=(const SaveBeside&) = delete;

  // Where the writer writes: "<folder>/<name>.<six characters><extension>".
  const std::string& Path() const { return m_beside; }
  const std::string& Target() const { return m_target; }
  // The written file renamed over the target. False (the target untouched,
  // the file beside removed) when nothing was written there or the rename
  // failed.
  bool Commit();

 private:
  std::string m_target;
  std::string m_beside;
  bool m_committed = false;
};

}  // namespace korvan
