// Configuration sections for the toolkit's tests, parsed from text.
#pragma once

#include <memory>
#include <string>

#include "gltoolkit/resources/FileStream.h"
#include "gltoolkit/resources/TextConfig.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

namespace plivor::test {

// The text (lines ending in CR LF) parsed as a whole configuration file,
// whatever the base path is.
inline std::unique_ptr<CTextConfig> Section(const std::string& text) {
  testsupport::TempDir dir("config");
  testsupport::WriteFile(dir / "section.txt", text);
  auto config = std::make_unique<CTextConfig>();
  PushBasePath();
  config->Load(dir / "section.txt");
  PopBasePath();
  return config;
}

}  // namespace plivor::test
