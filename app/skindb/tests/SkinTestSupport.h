// Helpers of the skin database tests: temporary copies of skins, the fixture
// skin, and a reporter that records the diagnostic message boxes.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/toolbox/Reporter.h"
#include "skindb/RQDataBaseMaster.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

namespace korvan::skindb::test {

using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

inline std::string EnvPath(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr ? v : "";
}

inline std::string FixturePath(const std::string& name) {
  return EnvPath("KORVAN_SKINDB_FIXTURES") + "/" + name;
}

// A writable copy of a skin folder, so the database can write its caches and
// stamp file times without touching the source.
class SkinCopy {
 public:
  explicit SkinCopy(const std::string& source) {
    std::filesystem::copy(source, m_dir.Folder(), std::filesystem::copy_options::recursive);
  }
  std::string Path() const { return m_dir.Folder(); }
  std::string File(const std::string& relative) const { return m_dir / relative; }

 private:
  TempDir m_dir;
};

struct ReadResult {
  std::string result;
  bool useOnlyRaw = false;
};

// One start of the database on a skin folder, as the skin engine makes it.
inline ReadResult Start(RQDataBaseMaster& db, const std::string& folder,
                        std::int32_t screenWidth = 1024, std::int32_t screenHeight = 768,
                        std::int32_t forceResolution = 0) {
  db.SetScreenSize(screenWidth, screenHeight);
  ReadResult r;
  r.result = db.ReadDataBase(folder, "Zorvo_AM.ini", false, forceResolution, r.useOnlyRaw);
  return r;
}

class RecordingReporter : public Reporter {
 public:
  RecordingReporter() { InstallReporter(this); }
  ~RecordingReporter() override { InstallReporter(nullptr); }
  void ShowMessage(const std::string&, const std::string& text) override {
    messages.push_back(text);
  }
  bool AskYesNo(const std::string&, const std::string&) override { return false; }
  std::vector<std::string> messages;
};

}  // namespace korvan::skindb::test
