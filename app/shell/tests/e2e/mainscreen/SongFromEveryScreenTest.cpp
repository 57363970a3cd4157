// A short song built on every screen of the installed program: a sample
// saved on each sound screen (groove, hyper, bass, noise, a take from the
// null sound input, a speech line, the effects studio) lands in the pool's
// "My sounds" and is dragged from there onto a track beside a bundled pool
// sample; a track's echo send and the master echo are set in the mixer;
// the mix is saved and exported. Ended and started again on that mix, the
// program exports the very same bytes, and so does vandrel-cli from the
// saved file.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "E2eSupport.h"
#include "MainScreenSupport.h"
#include "PoolSupport.h"
#include "gfx/Canvas.h"
#include "testsupport/Files.h"
#include "testsupport/Screen.h"
#include "testsupport/TempDir.h"
#include "testsupport/WaveBytes.h"
#include "window/Screen.h"

namespace korvan::test {
namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

constexpr int kSceneLeft = 16, kSceneTop = 192;  // of a screen below the scene buttons

// 2 s of a rising ramp, 16-bit mono at 44100 Hz: what the null input plays.
std::vector<int16_t> InputRamp() {
  std::vector<int16_t> ramp(88200);
  for (size_t i = 0; i < ramp.size(); ++i)
    ramp[i] = int16_t(-30000 + int32_t(i * 60000 / ramp.size()));
  return ramp;
}

class Song : public mainscreen::StartedProgram {
 protected:
  void SetUp() override {
    if (const char* audio = std::getenv("KORVAN_AUDIO")) audioBefore = audio;
    const std::string input = inputDir.Folder() + "ramp.wav";
    testsupport::WriteFile(input, testsupport::WaveBytes(InputRamp()));
    ::setenv("KORVAN_AUDIO", "null", 1);
    ::setenv("KORVAN_AUDIO_INPUT", input.c_str(), 1);
    StartedProgram::SetUp();
  }
  void TearDown() override {
    if (audioBefore)
      ::setenv("KORVAN_AUDIO", audioBefore->c_str(), 1);
    else
      ::unsetenv("KORVAN_AUDIO");
    ::unsetenv("KORVAN_AUDIO_INPUT");
  }

  std::string At(int x, int y) const { return std::to_string(x) + " " + std::to_string(top + y); }
  // A point of the screen below the scene buttons.
  std::string OnScreen(int x, int y) const { return At(kSceneLeft + x, kSceneTop + y); }
  bool ClickOnScreen(int x, int y) { return XInput("mousemove " + OnScreen(x, y) + " click 1"); }
  size_t Count(const std::string& text) const { return program.CountInProtocol(text); }
  std::string Tail() const { return program.ProtocolTail(); }
  static uint32_t Pixel(int x, int y) {
    std::unique_ptr<platform::gfx::Canvas> now = platform::win::grabScreen();
    return now ? now->pixel(x, y) : 0u;
  }
  uint32_t ScreenPixel(int x, int y) const { return Pixel(kSceneLeft + x, top + kSceneTop + y); }
  void Shot(const std::string& name) {
    if (std::unique_ptr<platform::gfx::Canvas> s = platform::win::grabScreen())
      s->savePng(testsupport::ScreenshotPath(name));
  }
  bool Traced(const std::string& text, seconds deadline = seconds(60)) {
    return WaitUntil([&] { return Count(text) > 0; }, deadline);
  }
  // A scene button of the main scene; each switch ends with this line.
  bool SwitchTo(int x, int y) {
    const size_t before = Count("SzenenUmschalten: FERTIG");
    return XInput("mousemove " + At(x, y) + " click 1 mousemove " + At(300, 28)) &&
           WaitUntil([&] { return Count("SzenenUmschalten: FERTIG") > before; }, seconds(30));
  }
  // The file dialogs lie in the middle of the screen, light over the scene.
  static bool FileDialogShown() {
    const uint32_t c = Pixel(640, 412);
    return (c & 0xFF) > 0xC0 && ((c >> 8) & 0xFF) > 0xC0 && ((c >> 16) & 0xFF) > 0xC0;
  }
  // Ctrl+`key`, the typed name and Enter in the file dialog that opens.
  void TypeIntoFileDialog(const char* key, const std::string& name) {
    ASSERT_TRUE(XInput("mousemove " + At(300, 28) + " key ctrl+" + key));
    ASSERT_TRUE(WaitUntil(FileDialogShown, seconds(30))) << Tail();
    ASSERT_TRUE(XInput("type --delay 40 " + name));
    ASSERT_TRUE(XInput("key Return"));
  }
  // The song exported as MIXWAVES/`name`.wav.
  std::string Export(const std::string& name) {
    const std::string wave = program.Folder() + "MIXWAVES/" + name + ".wav";
    TypeIntoFileDialog("e", name);
    EXPECT_TRUE(WaitUntil([&] { return fs::exists(wave) && !FileDialogShown(); }, seconds(300)))
        << Tail();
    return testsupport::ReadFile(wave);
  }
  // A generator's key column drawn: its top key in the keys' white.
  bool KeysShown(int x) {
    return WaitUntil(
        [&] { return ColourNear(ScreenPixel(x, 107), platform::gfx::rgb(0xD8, 0xD4, 0xCC), 12); },
        seconds(30));
  }
  // A cell of a generator's matrix (cells of 40 x 14 from 160, 100).
  bool ClickCell(int column, int row) {
    return ClickOnScreen(160 + (column - 1) * 40 + 20, 100 + (row - 1) * 14 + 7);
  }
  // Ctrl+S on a screen whose name question for `file` answers `answer`:
  // Enter takes the proposed name, and the screen catalogues the sample.
  void SaveSample(const std::string& file, int answer, const std::string& catalogued) {
    ASSERT_TRUE(XInput("mousemove " + At(300, 28) + " key ctrl+s"));
    ASSERT_TRUE(Traced("messenger.ShowEdit " + std::to_string(answer) + " " + file)) << Tail();
    ASSERT_TRUE(XInput("key Return"));
    ASSERT_TRUE(Traced(catalogued)) << Tail();
  }

  // A pool group (its button's middle at x, 526 of the scene) shown.
  void ShowPoolGroup(int buttonX) {
    const size_t filled = Count("FillSampleWindow: Ende");
    ASSERT_TRUE(XInput("mousemove " + At(buttonX, 526) + " click 1 mousemove " + At(640, 60)));
    ASSERT_TRUE(WaitUntil([&] { return Count("FillSampleWindow: Ende") > filled; }, seconds(60)));
  }

  std::optional<std::string> audioBefore;
  testsupport::TempDir inputDir{"song-input"};
};

// How often `text` stands in `in`.
size_t Occurrences(const std::string& in, const std::string& text) {
  size_t n = 0;
  for (size_t at = in.find(text); at != std::string::npos; at = in.find(text, at + 1)) ++n;
  return n;
}

TEST_F(Song, BuiltOnEveryScreenItExportsTheSameAfterARestart) {
  // 1. A sample saved on each sound screen (its scene button's middle at
  // x, 166 of the main scene).
  struct Screen {
    const char* sample;  // as the pool and the song name it
    int buttonX;
    std::function<void()> make;
  };
  const Screen screens[] = {
      {"groove_001", 830,
       [&] {
         ASSERT_TRUE(WaitUntil(
             [&] {
               return ColourNear(ScreenPixel(96, 120), platform::gfx::rgb(0x4A, 0x56, 0x6A), 24);
             },
             seconds(30)));
         ASSERT_TRUE(XInput("mousemove " + At(300, 28) + " key ctrl+s"));
         ASSERT_TRUE(
             WaitUntil([&] { return fs::is_directory(program.Folder() + "RECSAV"); }, seconds(30)));
         ASSERT_TRUE(XInput("key Return"));
         ASSERT_TRUE(WaitUntil(
             [&] { return fs::exists(program.Folder() + "RECSAV/groove_001.wav"); }, seconds(60)));
       }},
      {"hyper_001", 614,
       [&] {
         ASSERT_TRUE(KeysShown(96));
         ASSERT_TRUE(ClickCell(1, 1));
         ASSERT_TRUE(ClickCell(5, 13));
         SaveSample("hyper_001.wav", 4, "hyperGenerator.InsertSample ");
       }},
      {"bass_001", 722,
       [&] {
         ASSERT_TRUE(KeysShown(96));
         ASSERT_TRUE(ClickCell(1, 20));
         ASSERT_TRUE(ClickCell(9, 25));
         SaveSample("bass_001.wav", 1, "bassGenerator.InsertSample ");
       }},
      {"moph_001", 938,
       [&] {
         ASSERT_TRUE(KeysShown(150));
         ASSERT_TRUE(ClickCell(1, 13));
         ASSERT_TRUE(ClickCell(9, 8));
         ASSERT_TRUE(ClickOnScreen(176, 54));  // record
         ASSERT_TRUE(ClickOnScreen(64, 54));   // play: one bar, then the name question
         ASSERT_TRUE(Traced("messenger.ShowEdit 24 moph_001.wav")) << Tail();
         ASSERT_TRUE(XInput("key Return"));
         ASSERT_TRUE(Traced("noiseGenerator.InsertSample ")) << Tail();
       }},
      {"record_001", 290,
       [&] {
         // Record track 1, then record until the whole ramp is in the take.
         ASSERT_TRUE(ClickOnScreen(252, 98));
         ASSERT_TRUE(ClickOnScreen(80, 44));
         const std::string take = program.ProgramFolder() + "RecordTemp.wav";
         ASSERT_TRUE(WaitUntil(
             [&] {
               std::error_code error;
               const auto size = fs::file_size(take, error);
               return !error && size >= 44 + 2 * 88200;
             },
             seconds(60)))
             << Tail();
         ASSERT_TRUE(ClickOnScreen(172, 44));
         ASSERT_TRUE(XInput("mousemove " + At(300, 28) + " key ctrl+s"));
         ASSERT_TRUE(Traced("messenger.ShowEdit 5 record_001.wav")) << Tail();
         ASSERT_TRUE(XInput("key Return"));
         ASSERT_TRUE(WaitUntil(
             [&] { return fs::exists(program.Folder() + "RECSAV/record_001.wav"); }, seconds(60)));
       }},
      {"voice_001", 506,
       [&] {
         ASSERT_TRUE(Traced("voiceGenerator.SecondInit ", seconds(30))) << Tail();
         ASSERT_TRUE(ClickOnScreen(400, 200));
         ASSERT_TRUE(XInput("key ctrl+a"));
         ASSERT_TRUE(XInput("type --delay 20 'A song from every screen'"));
         ASSERT_TRUE(ClickOnScreen(600, 560));
         SaveSample("voice_001.wav", 8, "voiceGenerator.InsertSample ");
       }},
      {"effect_001", 182,
       [&] {
         ASSERT_TRUE(Traced("sampleEditor.SecondInit", seconds(60))) << Tail();
         // The effects page (its button at 508, 21 of the studio), the echo on
         // (715, 25 of the page at 0, 300 of the studio).
         ASSERT_TRUE(ClickOnScreen(320 + 128 + 60, 8 + 13));
         const uint32_t off = ScreenPixel(640 + 20, 300 + 12 + 13);
         ASSERT_TRUE(ClickOnScreen(640 + 75, 300 + 12 + 13));
         ASSERT_TRUE(
             WaitUntil([&] { return ScreenPixel(640 + 20, 300 + 12 + 13) != off; }, seconds(30)));
         ASSERT_TRUE(XInput("mousemove " + At(300, 28) + " key ctrl+s"));
         ASSERT_TRUE(Traced("messenger.ShowEdit 6 effect_001.wav")) << Tail();
         ASSERT_TRUE(XInput("key Return"));
         ASSERT_TRUE(
             WaitUntil([&] { return fs::exists(program.Folder() + "EFFECSAV/effect_001.wav"); },
                       seconds(60)));
       }},
  };
  for (const Screen& s : screens) {
    SCOPED_TRACE(s.sample);
    ASSERT_TRUE(SwitchTo(s.buttonX, 166)) << Tail();
    ASSERT_NO_FATAL_FAILURE(s.make());
    Shot(std::string("korvan-song-") + s.sample + ".png");
  }

  // 2. On the main screen (its button at 464, 91) the pool (1046, 166): a
  // bundled beat, then each saved sample from "My sounds" dragged onto the
  // arranger's shown rows behind the demo's clips, each at a beat of its
  // own (the rows' tracks follow the arranger's scrolling: no drop may land
  // on another's place and replace it), in one quick move.
  ASSERT_TRUE(SwitchTo(464, 91)) << Tail();
  const std::string built = program.Folder() + "Mix/built.mix";
  const std::string song = program.Folder() + "Mix/song.mix";
  TypeIntoFileDialog("s", "built");
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(built) && !FileDialogShown(); }, seconds(60)))
      << Tail();
  const std::string before = mainscreen::DescribeMix(built, program.Folder());
  ASSERT_TRUE(SwitchTo(1046, 166)) << Tail();
  ASSERT_TRUE(WaitUntil([&] { return Count("FillSampleWindow: Ende") > 0; }, seconds(60)));
  // The pool opens on the beats.
  struct Drop {
    int row, beat;
  };
  // The bundled beat first, then the samples in the pool's order.
  constexpr Drop drops[] = {{1, 32}, {2, 36}, {3, 40}, {1, 44}, {2, 48}, {3, 52}, {1, 56}, {2, 60}};
  static_assert(std::size(drops) == std::size(screens) + 1);
  std::vector<int> clips = pool::FirstLineClips(top);
  ASSERT_FALSE(clips.empty());
  ASSERT_TRUE(pool::DragFromPool(top, clips[0], drops[0].row, drops[0].beat, false));
  ASSERT_NO_FATAL_FAILURE(ShowPoolGroup(1106));
  for (size_t i = 0; i < std::size(screens); ++i) {
    clips = pool::FirstLineClips(top);
    ASSERT_EQ(clips.size(), std::size(screens)) << Tail();
    const Drop& d = drops[i + 1];
    ASSERT_TRUE(pool::DragFromPool(top, clips[i], d.row, d.beat, false)) << i;
  }
  Shot("korvan-song-laid.png");

  // 3. The mixer (its button at 74, 166): the first track's echo send
  // turned up on its strip (its knob's middle at 536, 240), the master echo
  // switched on (300, 56 of the effects page, 80 x 26).
  ASSERT_TRUE(SwitchTo(74, 166)) << Tail();
  const auto knob = [&] {
    std::vector<uint32_t> pixels;
    std::unique_ptr<platform::gfx::Canvas> now = platform::win::grabScreen();
    for (int y = 228; now && y < 252; y += 2)
      for (int x = 524; x < 548; x += 2) pixels.push_back(now->pixel(x, top + y));
    return pixels;
  };
  const std::vector<uint32_t> unsent = knob();
  bool turned = false;
  for (int attempt = 0; attempt < 3 && !turned; ++attempt) {
    ASSERT_TRUE(XInput("mousemove " + At(536, 226) + " sleep 0.5 click 1 sleep 0.5 mousemove " +
                       At(548, 240) + " sleep 0.3 mousedown 1 sleep 0.3 mousemove " + At(550, 236) +
                       " sleep 0.3 mouseup 1"));
    turned = WaitUntil([&] { return knob() != unsent; }, seconds(10));
  }
  ASSERT_TRUE(turned);
  const uint32_t echoOff = ScreenPixel(300 + 8, 56 + 13);
  ASSERT_TRUE(ClickOnScreen(300 + 40, 56 + 13));
  ASSERT_TRUE(WaitUntil([&] { return ScreenPixel(300 + 8, 56 + 13) != echoOff; }, seconds(30)));
  Shot("korvan-song-mixer.png");

  // 4. Saved and exported; each sample dragged is one more clip of the song.
  TypeIntoFileDialog("s", "song");
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(song) && !FileDialogShown(); }, seconds(60)))
      << Tail();
  const std::string described = mainscreen::DescribeMix(song, program.Folder());
  for (const Screen& s : screens) {
    // Each clip line names its sample once: ` sample \"name...`.
    const std::string name = std::string(" sample \\\"") + s.sample;
    EXPECT_EQ(Occurrences(described, name), Occurrences(before, name) + 1) << s.sample << "\n"
                                                                           << described;
  }
  const std::string first = Export("first");
  ASSERT_GT(first.size(), 44u);

  // 5. Ended and started again: the program opens the mix of its last run
  // and exports it to the byte; so does vandrel-cli from the saved file.
  ASSERT_TRUE(program.Terminate());
  fs::remove(program.ProgramFolder() + "Protokoll.txt");
  ASSERT_TRUE(program.Start()) << program.Protocol();
  const std::string second = Export("second");
  EXPECT_EQ(second.size(), first.size());
  EXPECT_TRUE(second == first) << "the reopened song exports otherwise";
  const std::string cliWave = program.Folder() + "cli.wav";
  const std::string command = "'" + mainscreen::ToolFolder() + "vandrel-cli' export '" + song +
                              "' '" + cliWave + "' > /dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_TRUE(testsupport::ReadFile(cliWave) == first) << "vandrel-cli exports otherwise";
  EXPECT_TRUE(program.Terminate());
}

}  // namespace
}  // namespace korvan::test
