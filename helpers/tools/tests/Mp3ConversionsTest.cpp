// WAV to MP3 through the outside encoder library, and MP3 to WAV without its
// library.
#include "Mp3Conversions.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "input/KeyState.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"
#include "zvac/ZvWaveFile.h"

namespace zvtool {
namespace {

std::string StereoSine(int frames) {
  uint8_t header[44];
  zvac::ZvWaveFile::Header(header, 16, 2, 44100, static_cast<uint32_t>(frames * 4));
  std::string out(reinterpret_cast<const char*>(header), 44);
  for (int i = 0; i < frames; ++i) {
    const auto v = static_cast<int16_t>(8000 * std::sin(i * 2 * M_PI * 440 / 44100));
    for (int c = 0; c < 2; ++c) out.append(reinterpret_cast<const char*>(&v), 2);
  }
  return out;
}

// The encoder library stays loaded for the whole run (each call still opens
// and closes it): the media libraries it brings allocate when they load, which
// the leak check would report if they were unloaded after every call.
class KeepEncoderLoaded : public ::testing::Environment {
 public:
  void SetUp() override {
    m_handle = dlopen(VEXARMP3ENC_FOLDER "libVexarmp3enc.so", RTLD_NOW | RTLD_NODELETE);
  }

 private:
  void* m_handle = nullptr;
};
const auto* const kKeep = ::testing::AddGlobalTestEnvironment(new KeepEncoderLoaded);

bool LooksLikeMp3(const std::string& bytes) {
  return bytes.size() > 4 && static_cast<uint8_t>(bytes[0]) == 0xFF &&
         (static_cast<uint8_t>(bytes[1]) & 0xE0) == 0xE0;
}

TEST(Mp3Conversions, WavToMp3ThroughTheEncoderLibrary) {
  testsupport::TempDir dir("zvtool-mp3");
  testsupport::WriteFile(dir / "in.wav", StereoSine(44100));
  const LibraryFolders folders{VEXARMP3ENC_FOLDER, "/nonexistent/"};
  const std::string out = dir / "out.mp3";
  ASSERT_EQ(WavToMp3(folders, (dir / "in.wav").c_str(), out.c_str(), "", 0), 1);
  const std::string mp3 = testsupport::ReadFile(out);
  EXPECT_TRUE(LooksLikeMp3(mp3));
  EXPECT_GT(mp3.size(), 10000u);  // one second at 128 kbit/s is about 16 kB

  const struct {
    const char* name;
    LibraryFolders folders;
    std::string source;
    const char* bitRate;
    int32_t fallback;
    int32_t result;
  } cases[] = {
      {"not in the system folder",
       {"/nonexistent/", VEXARMP3ENC_FOLDER},
       dir / "in.wav",
       "",
       0,
       -1},
      {"from the program folder", {"/nonexistent/", VEXARMP3ENC_FOLDER}, dir / "in.wav", "", 1, 1},
      {"nowhere", {"/nonexistent/", "/nonexistent/"}, dir / "in.wav", "", 1, 0},
      {"no source", folders, dir / "missing.wav", "", 0, 0},
      {"no WAV", folders, dir / "out.mp3", "", 0, 0},
      {"a bit rate", folders, dir / "in.wav", "320", 0, 1},
      {"a bit rate that is none", folders, dir / "in.wav", "fast", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::WriteFile(dir / "target.mp3", "kept");
    EXPECT_EQ(
        WavToMp3(c.folders, c.source.c_str(), (dir / "target.mp3").c_str(), c.bitRate, c.fallback),
        c.result);
    const std::string target = testsupport::ReadFile(dir / "target.mp3");
    EXPECT_EQ(c.result == 1 ? LooksLikeMp3(target) : target == "kept", true);
  }
}

TEST(Mp3Conversions, EscapeStopsTheEncoderAndKeepsTheTarget) {
  testsupport::TempDir dir("zvtool-mp3");
  testsupport::WriteFile(dir / "in.wav", StereoSine(44100 * 20));
  testsupport::WriteFile(dir / "out.mp3", "kept");
  platform::SetEscapeKeyQuery([] { return true; });
  EXPECT_EQ(WavToMp3({VEXARMP3ENC_FOLDER, ""}, (dir / "in.wav").c_str(), (dir / "out.mp3").c_str(),
                     "", 0),
            0);
  platform::SetEscapeKeyQuery(nullptr);
  EXPECT_EQ(testsupport::ReadFile(dir / "out.mp3"), "kept");
}

TEST(Mp3Conversions, Mp3ToWavWithoutTheDecoderLibraryFails) {
  EXPECT_EQ(Mp3ToWav({"/nonexistent/", ""}, "a.mp3", "a.wav"), 0);
}

}  // namespace
}  // namespace zvtool
