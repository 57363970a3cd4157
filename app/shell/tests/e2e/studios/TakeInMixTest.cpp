// The installed program's recording studio with the song: a take recorded
// from the null sound input and saved is laid as a clip on the record
// track, and the mix saved afterwards holds that clip; without any sound
// input the record button is refused and leaves no take file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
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

namespace fs = std::filesystem;
using std::chrono::seconds;

// 2 s of a rising ramp, 16-bit mono at 44100 Hz.
std::vector<int16_t> Ramp() {
  std::vector<int16_t> ramp(88200);
  for (size_t i = 0; i < ramp.size(); ++i)
    ramp[i] = int16_t(-30000 + int32_t(i * 60000 / ramp.size()));
  return ramp;
}

class TakeInMix : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testsupport::HasXScreen());
    ASSERT_TRUE(platform::gfx::ensureGuiApplication());
    top = mainscreen::SceneTop();
    if (const char* audio = std::getenv("KORVAN_AUDIO")) audioBefore = audio;
  }
  // The sound settings of the test run come back for the next test.
  void TearDown() override {
    if (audioBefore)
      ::setenv("KORVAN_AUDIO", audioBefore->c_str(), 1);
    else
      ::unsetenv("KORVAN_AUDIO");
    ::unsetenv("KORVAN_AUDIO_INPUT");
  }
  std::string At(int x, int y) const { return std::to_string(x) + " " + std::to_string(top + y); }
  // A point of the recording studio (at 16, 192 of the main scene).
  bool ClickStudio(int x, int y) { return XInput("mousemove " + At(16 + x, 192 + y) + " click 1"); }
  size_t Count(const std::string& text) const { return program.CountInProtocol(text); }
  std::string Tail() const { return program.ProtocolTail(); }
  void Shot(const std::string& name) {
    if (std::unique_ptr<platform::gfx::Canvas> s = platform::win::grabScreen())
      s->savePng(testsupport::ScreenshotPath(name));
  }
  // Each switch of the screens ends with this line of the protocol.
  bool SwitchTo(int x, int y) {
    const size_t before = Count("SzenenUmschalten: FERTIG");
    return XInput("mousemove " + At(x, y) + " click 1 mousemove " + At(300, 28)) &&
           WaitUntil([&] { return Count("SzenenUmschalten: FERTIG") > before; }, seconds(30));
  }
  // The file dialogs lie in the middle of the screen, light over the scene.
  static bool DialogShown() {
    std::unique_ptr<platform::gfx::Canvas> now = platform::win::grabScreen();
    if (!now) return false;
    const uint32_t c = now->pixel(640, 512);
    return (c & 0xFF) > 0xC0 && ((c >> 8) & 0xFF) > 0xC0 && ((c >> 16) & 0xFF) > 0xC0;
  }
  static uint32_t Pixel(int x, int y) {
    std::unique_ptr<platform::gfx::Canvas> now = platform::win::grabScreen();
    return now ? now->pixel(x, y) : 0u;
  }
  std::string Take() const { return program.ProgramFolder() + "RecordTemp.wav"; }

  std::optional<std::string> audioBefore;
  testsupport::TempDir inputDir{"take-input"};
  mainscreen::InstalledProgram program;
  int top = 0;
};

TEST_F(TakeInMix, ASavedTakeIsLaidAsAClipAndTheSavedMixHoldsIt) {
  const std::string input = inputDir.Folder() + "ramp.wav";
  testsupport::WriteFile(input, testsupport::WaveBytes(Ramp()));
  ::setenv("KORVAN_AUDIO", "null", 1);
  ::setenv("KORVAN_AUDIO_INPUT", input.c_str(), 1);
  ASSERT_TRUE(program.Start()) << program.Protocol();

  // The recording studio's scene button (its middle at 290, 166); record
  // track 1 (RS_UP), then record until the whole ramp is in the take.
  ASSERT_TRUE(SwitchTo(290, 166)) << Tail();
  ASSERT_TRUE(ClickStudio(252, 98));
  ASSERT_TRUE(ClickStudio(80, 44));
  ASSERT_TRUE(WaitUntil(
      [&] {
        std::error_code error;
        const auto size = fs::file_size(Take(), error);
        return !error && size >= 44 + 2 * 88200;
      },
      seconds(60)))
      << Tail();
  ASSERT_TRUE(ClickStudio(172, 44));
  // Ctrl+S, Enter: saved under the proposed name and laid as a clip.
  ASSERT_TRUE(XInput("key ctrl+s"));
  ASSERT_TRUE(
      WaitUntil([&] { return Count("messenger.ShowEdit 5 record_001.wav") > 0; }, seconds(30)))
      << Tail();
  ASSERT_TRUE(XInput("key Return"));
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(program.Folder() + "RECSAV/record_001.wav"); },
                        seconds(30)))
      << Tail();

  // Back on the main screen (its button at 464, 91), Ctrl+S saves the mix.
  ASSERT_TRUE(SwitchTo(464, 91)) << Tail();
  // The arranger display back: the first track's label in its blue.
  ASSERT_TRUE(WaitUntil(
      [&] {
        const platform::gfx::Colour c = Pixel(100, top + 240);
        return platform::gfx::blueOf(c) > platform::gfx::redOf(c) + 80 &&
               platform::gfx::blueOf(c) > 150;
      },
      seconds(60)))
      << Tail();
  Shot("korvan-take-in-song.png");
  const std::string mix = program.Folder() + "Mix/withtake.mix";
  ASSERT_TRUE(XInput("key ctrl+s"));
  ASSERT_TRUE(WaitUntil(DialogShown, seconds(30))) << Tail();
  ASSERT_TRUE(XInput("type --delay 40 withtake"));
  ASSERT_TRUE(XInput("key Return"));
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(mix) && fs::file_size(mix) > 100; }, seconds(60)))
      << Tail();
  ASSERT_TRUE(WaitUntil([] { return !DialogShown(); }, seconds(30)));
  const std::string song = mainscreen::DescribeMix(mix, program.Folder());
  // Record track 1 is the engine's fourth track (counted from 0); the take
  // began at bar 1, beat 0, and its 2 s fill a bar and more: 8 beats.
  EXPECT_NE(song.find(R"(track 3: clip 0 8 0 \"record_001.wav\")"), std::string::npos) << song;
  EXPECT_TRUE(program.Terminate());
}

// With neither a sound device nor the null input (this machine has no
// capture device), the record button tells so and records nothing; the CD
// page shows beside it.
TEST_F(TakeInMix, WithoutAnyInputRecordIsRefusedAndLeavesNoTake) {
  ::unsetenv("KORVAN_AUDIO");
  ::unsetenv("KORVAN_AUDIO_INPUT");
  ASSERT_TRUE(program.Start()) << program.Protocol();
  ASSERT_TRUE(SwitchTo(290, 166)) << Tail();
  const size_t messages = Count("messenger.ShowMessage");
  // The record button (80, 44 of the studio) as it lies passive, and the
  // middle of the screen where the message box comes.
  const uint32_t passive = Pixel(16 + 32, top + 192 + 44);
  const uint32_t middle = Pixel(640, 480);
  ASSERT_TRUE(ClickStudio(80, 44));
  ASSERT_TRUE(
      WaitUntil([&] { return Count("AStartInput") > 0 || fs::exists(Take()); }, seconds(30)))
      << Tail();
  if (fs::exists(Take())) GTEST_SKIP() << "this machine has a sound input";
  EXPECT_TRUE(WaitUntil([&] { return Count("messenger.ShowMessage") > messages; }, seconds(30)))
      << Tail();
  EXPECT_TRUE(WaitUntil(
      [&] { return Pixel(640, 480) != middle && Pixel(16 + 32, top + 192 + 44) == passive; },
      seconds(30)));
  Shot("korvan-record-no-input.png");
  EXPECT_FALSE(fs::exists(Take()));

  // OK closes the message; the CD page (its tab at 271, 328 of the studio)
  // takes the place of the recording page's buttons below.
  ASSERT_TRUE(XInput("key Return"));
  const uint32_t countIn = Pixel(16 + 103, top + 192 + 390);
  ASSERT_TRUE(ClickStudio(271, 328));
  EXPECT_TRUE(WaitUntil([&] { return Pixel(16 + 103, top + 192 + 390) != countIn; }, seconds(30)));
  Shot("korvan-recordinggrab.png");
  EXPECT_TRUE(program.Running());
}

}  // namespace
}  // namespace korvan::test
