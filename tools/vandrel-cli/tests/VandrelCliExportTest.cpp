// `vandrel-cli export` renders the installed demo song with the engine and the
// arranger that keeps the song without a window: no display module, no window
// system and no sound device library is loaded into the process (the dynamic
// loader's own list of the files it loads says which). The bundled mixes name
// no absolute path.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

namespace korvan::vandrelcli::test {
namespace {

TEST(VandrelCliExport, RendersTheDemoWithoutADisplayModuleOrWindowSystem) {
#ifndef KORVAN_DEMO_MIX
  GTEST_SKIP() << "the demo song is not built";
#else
  testsupport::TempDir dir("vandrel-cli-export-test");
  const std::string modules = dir / "Modules";
  std::filesystem::create_directories(modules);
  ASSERT_EQ(symlink(AUDIO_MODULE_PATH, (modules + "/Audio.so").c_str()), 0);
  const std::string wav = dir / "demo.wav";
  const std::string log = dir / "loaded.txt";
  // The loader writes every file it loads to the log; the program's own
  // output goes elsewhere.
  const std::string command = "KORVAN_AUDIO=null LD_DEBUG=files LD_DEBUG_OUTPUT='" + log + "' '" +
                              VANDREL_CLI_PATH + "' --modules '" + modules + "' export '" +
                              KORVAN_DEMO_MIX + "' '" + wav + "' >/dev/null 2>&1";
  const int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  ASSERT_EQ(WEXITSTATUS(raw), 0);
  // 8 bars at 140 bpm: 604800 stereo 16-bit frames after the header.
  EXPECT_EQ(std::filesystem::file_size(wav), 44u + 604800u * 4u);

  std::string loaded;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    if (entry.path().filename().string().rfind("loaded.txt", 0) == 0)
      loaded += testsupport::ReadFile(entry.path().string());
  ASSERT_NE(loaded.find("Audio.so"), std::string::npos) << "the loader wrote no list";
  for (const char* library : {"libQt", "libX11", "libxcb", "libGL", "libEGL", "libwayland"})
    EXPECT_EQ(loaded.find(library), std::string::npos) << library << " was loaded";
  // On the null device no sound device library either.
  for (const char* library : {"libplatform_devices", "libportaudio", "libasound", "libjack"})
    EXPECT_EQ(loaded.find(library), std::string::npos) << library << " was loaded";
#endif
}

// The mixes the build lays into the application folder (the demo song and
// the animator's mini mixes) name their samples only relative to it: no text
// in them is an absolute path, a drive path or a folder of this machine.
TEST(VandrelCliExport, TheBundledMixesNameNoAbsolutePath) {
#ifndef KORVAN_APP_FOLDER
  GTEST_SKIP() << "the demo song is not built";
#else
  std::vector<std::filesystem::path> mixes;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(KORVAN_APP_FOLDER))
    if (entry.is_regular_file() && entry.path().extension() == ".mix")
      mixes.push_back(entry.path());
  ASSERT_FALSE(mixes.empty());
  bool demo = false;
  for (const std::filesystem::path& mix : mixes) {
    demo = demo || mix.filename() == "start.mix";
    const std::string bytes = testsupport::ReadFile(mix.string());
    // Every run of four or more printable bytes, as the strings tool takes them.
    size_t start = 0;
    for (size_t i = 0; i <= bytes.size(); ++i) {
      if (i < bytes.size() && bytes[i] >= 0x20 && bytes[i] < 0x7F) continue;
      if (i - start >= 4) {
        const std::string text = bytes.substr(start, i - start);
        EXPECT_NE(text.front(), '/') << mix << ": " << text;
        EXPECT_EQ(text.find(":\\"), std::string::npos) << mix << ": " << text;
        EXPECT_EQ(text.find(":/"), std::string::npos) << mix << ": " << text;
        for (const char* folder : {KORVAN_BUILD_FOLDER, KORVAN_SOURCE_FOLDER})
          EXPECT_EQ(text.find(folder), std::string::npos) << mix << ": " << text;
      }
      start = i + 1;
    }
  }
  EXPECT_TRUE(demo);
  // The demo's samples are named under the application folder.
  EXPECT_NE(testsupport::ReadFile(KORVAN_DEMO_MIX).find("Prog/Samples/Pads/holow 01.wav"),
            std::string::npos);
#endif
}

}  // namespace
}  // namespace korvan::vandrelcli::test
