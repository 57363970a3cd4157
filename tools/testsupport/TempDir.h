// Temporary folders for tests: a fresh folder under $KORVAN_TEST_TMP (the
// build tree's test-tmp, set by the test registration) or the system's
// temporary folder, removed with its contents when the object goes.
#pragma once

#include <string>

namespace testsupport {

// The folder that holds every test's temporary folders (created on demand).
std::string TestTmpRoot();

class TempDir {
 public:
  // `prefix` names the folder ("<prefix>-XXXXXX") so a leftover shows whose it is.
  explicit TempDir(const std::string& prefix = "test");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The folder, without a trailing "/".
  const std::string& Path() const { return m_path; }
  // The folder with a trailing "/".
  std::string Folder() const { return m_path + "/"; }
  std::string operator/(const std::string& name) const { return m_path + "/" + name; }

 private:
  std::string m_path;
};

}  // namespace testsupport
