// The data length of a wave file: bytes of mono and stereo waves, a path
// written with "\" and another letter case, and files that are no wave.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Vexar32/Vexar32.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"
#include "testsupport/WaveBytes.h"

namespace {

TEST(WaveLength, CountsTheSampleDataBytes) {
  testsupport::TempDir dir{"wavelength"};
  testsupport::WriteFile(dir.Folder() + "Mono.wav",
                         testsupport::WaveBytes(std::vector<int16_t>(1000, 7), 1));
  testsupport::WriteFile(dir.Folder() + "stereo.wav",
                         testsupport::WaveBytes(std::vector<int16_t>(882, 7), 2));
  testsupport::WriteFile(dir.Folder() + "text.wav", "no wave at all");
  struct Case {
    std::string path;
    int32_t bytes;
  };
  for (const Case& c :
       {Case{dir.Folder() + "Mono.wav", 2000}, Case{dir.Folder() + "MONO.WAV", 2000},
        Case{dir.Path() + "\\stereo.wav", 1764}, Case{dir.Folder() + "text.wav", 0},
        Case{dir.Folder() + "missing.wav", 0}, Case{dir.Path(), 0}, Case{"", 0}}) {
    EXPECT_EQ(AWaveDauer(c.path.c_str()), c.bytes) << c.path;
  }
  EXPECT_EQ(AWaveDauer(nullptr), 0);
}

}  // namespace
