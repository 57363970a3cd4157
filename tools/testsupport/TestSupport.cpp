/*
 * Implements the temporary folders, whole-file reads and writes, and screen checks for tests, on
 * std::filesystem and the environment. TempDir names its folder under TestTmpRoot, which creates
 * the root first, so mkdtemp always has a parent to create in; the destructor removes the folder
 * with everything in it. ScreenshotPath and HasXScreen read the environment again at each call, so
 * a test may change it between calls.
 */
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "testsupport/Files.h"
#include "testsupport/Screen.h"
#include "testsupport/TempDir.h"

namespace testsupport {

namespace fs = std::filesystem;

std::string TestTmpRoot() {
  const char* base = std::getenv("KORVAN_TEST_TMP");
  // An empty KORVAN_TEST_TMP counts as unset and falls back to the system's temporary folder.
  const std::string root =
      base != nullptr && *base != '\0' ? base : fs::temp_directory_path().string();
  // This overload throws when the folder cannot be created, so callers never get a root that does
  // not exist.
  fs::create_directories(root);
  return root;
}

TempDir::TempDir(const std::string& prefix) {
  // mkdtemp replaces the six X in place in pattern's buffer, so afterwards pattern holds the
  // created path, such as "<root>/wave-" followed by six characters.
  std::string pattern = TestTmpRoot() + "/" + prefix + "-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed: " + pattern);
  m_path = pattern;
}

TempDir::~TempDir() {
  // The error_code form keeps the destructor from throwing, including when the folder is already
  // gone.
  std::error_code ignored;
  fs::remove_all(m_path, ignored);
}

void WriteFile(const std::string& path, const std::string& bytes) {
  const fs::path parent = fs::path(path).parent_path();
  // A bare file name has an empty parent, which is skipped rather than passed to
  // create_directories.
  if (!parent.empty()) fs::create_directories(parent);
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  // A file that cannot be opened reads as an empty string.
  s << f.rdbuf();
  return s.str();
}

bool Exists(const std::string& path) {
  std::error_code ec;
  // The error_code form answers false for a path it cannot check instead of throwing.
  return fs::exists(path, ec);
}

std::string ScreenshotPath(const std::string& name) {
  const char* dir = std::getenv("KORVAN_SCREENSHOTS");
  // Unset or empty answers an empty path and creates nothing.
  if (dir == nullptr || *dir == '\0') return {};
  fs::create_directories(dir);
  return std::string(dir) + "/" + name;
}

bool HasXScreen() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  const char* display = std::getenv("DISPLAY");
  return platform != nullptr && std::string_view(platform) == "xcb" && display != nullptr &&
         *display != '\0';
}

}  // namespace testsupport
