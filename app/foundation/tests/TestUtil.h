// Small helpers shared by the foundation tests: a temporary folder removed at
// the end of the test, and file writing/reading.
#pragma once

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace korvan::test {

// TempDir makes a unique folder under KORVAN_TEST_TMP, or under the system temp folder when that
// is unset, and removes it with all its contents when destroyed. Copying is deleted so that only
// one owner removes the folder.
class TempDir {
 public:
  TempDir() {
    const char* base = std::getenv("KORVAN_TEST_TMP");
    std::filesystem::path root =
        base != nullptr ? base : std::filesystem::temp_directory_path().string();
    std::filesystem::create_directories(root);
    // mkdtemp replaces the XXXXXX in place, which is why it is given the writable buffer of tmpl;
    // a failure aborts the test run.
    std::string tmpl = (root / "foundation-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) {
      std::abort();
    }
    m_path = tmpl;
  }
  ~TempDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(m_path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The folder with a trailing "/".
  std::string Path() const { return m_path.string() + "/"; }
  // Unlike Path, this gives the name joined to the folder with no trailing slash.
  std::string operator/(const std::string& name) const { return (m_path / name).string(); }

 private:
  std::filesystem::path m_path;
};

inline void WriteFile(const std::string& path, const std::string& bytes) {
  // Missing parent folders are created, and an existing file is truncated first.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << bytes;
}

// The file is read whole in binary mode, so line ends such as "\r\n" come back unchanged.
inline std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

inline bool Exists(const std::string& path) { return std::filesystem::exists(path); }

}  // namespace korvan::test
