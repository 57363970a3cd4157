// The installed program's recording studio through the real skin engine and
// scene organizer: a take recorded from the null sound input playing a
// rising ramp, saved as a new sample with Ctrl+S, then deleted.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "E2eSupport.h"
#include "MainScreenSupport.h"
#include "gfx/Canvas.h"
#include "gfx/GuiApp.h"
#include "testsupport/Files.h"
#include "testsupport/Screen.h"
#include "testsupport/TempDir.h"
#include "testsupport/WaveBytes.h"

namespace korvan::test {
namespace {

using std::chrono::seconds;

void StudioShot(const std::string& name) {
  if (std::unique_ptr<platform::gfx::Canvas> shot = platform::win::grabScreen())
    shot->savePng(testsupport::ScreenshotPath(name));
}

// The studio lies at 16, 192 of the main scene.
constexpr int kRecordingLeft = 16;
constexpr int kRecordingTop = 192;
constexpr size_t kRampFrames = 88200;  // 2 s

std::vector<int16_t> RisingRamp() {
  std::vector<int16_t> ramp(kRampFrames);
  for (size_t i = 0; i < ramp.size(); ++i)
    ramp[i] = int16_t(-30000 + int32_t(i * 60000 / kRampFrames));
  return ramp;
}

class RecordingStudioE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testsupport::HasXScreen());
    ASSERT_TRUE(platform::gfx::ensureGuiApplication());
    input = inputDir.Folder() + "ramp.wav";
    testsupport::WriteFile(input, testsupport::WaveBytes(RisingRamp()));
    ::setenv("KORVAN_AUDIO", "null", 1);
    ::setenv("KORVAN_AUDIO_INPUT", input.c_str(), 1);
    ASSERT_TRUE(program.Start()) << program.Protocol();
    top = mainscreen::SceneTop() + kRecordingTop;
  }
  void TearDown() override { ::unsetenv("KORVAN_AUDIO_INPUT"); }

  bool Click(int x, int y) {
    return XInput("mousemove " + std::to_string(kRecordingLeft + x) + " " +
                  std::to_string(top + y) + " click 1");
  }
  bool Logged(const std::string& line) {
    return program.Protocol().find(line) != std::string::npos;
  }
  std::string Take() { return program.ProgramFolder() + "RecordTemp.wav"; }

  testsupport::TempDir inputDir{"studio-input"};
  std::string input;
  mainscreen::InstalledProgram program;
  int top = 0;
};

TEST_F(RecordingStudioE2e, ATakeFromTheInputIsRecordedSavedAndDeleted) {
  // The recording studio's scene button (its middle at 290, 166).
  ASSERT_TRUE(XInput("mousemove 290 " + std::to_string(mainscreen::SceneTop() + 166) + " click 1"));
  ASSERT_TRUE(WaitUntil([&] { return Logged("SwitchRecordingStudio"); }, seconds(30)))
      << program.Protocol();
  StudioShot("korvan-recordingstudio.png");
  // Record track 1, then record until the whole ramp is in the take.
  ASSERT_TRUE(Click(252, 98));
  ASSERT_TRUE(Click(80, 44));
  ASSERT_TRUE(WaitUntil(
      [&] {
        std::error_code error;
        const auto size = std::filesystem::file_size(Take(), error);
        return !error && size >= 44 + 2 * kRampFrames;
      },
      seconds(60)))
      << program.Protocol();
  StudioShot("korvan-recordingstudio-recording.png");
  ASSERT_TRUE(Click(172, 44));
  ASSERT_TRUE(XInput("key ctrl+s"));
  ASSERT_TRUE(WaitUntil([&] { return Logged("messenger.ShowEdit 5 record_001.wav"); }, seconds(30)))
      << program.Protocol();
  StudioShot("korvan-recordingstudio-save.png");
  ASSERT_TRUE(XInput("key Return"));
  const std::string saved = program.Folder() + "RECSAV/record_001.wav";
  ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(saved); }, seconds(30)))
      << program.Protocol();
  // The saved take begins with the ramp, pitched to the song's tempo: it
  // starts at the ramp's first value and rises.
  const testsupport::WaveData wave = testsupport::ReadWaveBytes(testsupport::ReadFile(saved));
  ASSERT_EQ(wave.channels, 1);
  ASSERT_GT(wave.Frames(), 40000u);
  EXPECT_EQ(wave.samples[0], -30000);
  for (size_t i = 1; i < 40000; ++i) ASSERT_GE(wave.samples[i], wave.samples[i - 1]) << i;
  EXPECT_GT(wave.samples[39999], -5000);

  // The Delete key asks; Return answers yes and the take goes.
  ASSERT_TRUE(XInput("key Delete"));
  ASSERT_TRUE(WaitUntil([&] { return Logged("messenger.ShowMessage 15"); }, seconds(30)))
      << program.Protocol();
  ASSERT_TRUE(XInput("key Return"));
  EXPECT_TRUE(WaitUntil([&] { return !std::filesystem::exists(Take()); }, seconds(30)));
  EXPECT_TRUE(std::filesystem::exists(saved));
}

}  // namespace
}  // namespace korvan::test
