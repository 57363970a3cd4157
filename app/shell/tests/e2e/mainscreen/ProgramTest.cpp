// The program started from a copy of its installed application folder, with
// the debug protocol on: it reaches its main loop, shows the main scene, plays
// the start mix on a click on PLAY and stops on STOP, lets a second instance
// end at once, ends on SIGTERM and keeps its settings; and it saves and loads
// mixes through the file dialogs that Ctrl+S and Ctrl+O open; its mixer sets
// a master effect; its pool button shows the sample pool with the bundled
// beats in the archive view; its close button asks in the skin's message
// box whether to quit and, with the song changed, whether to throw the
// changes away; resting, it draws no arranger frame; and a pool sample is
// renamed through the text field of the message box.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "E2eSupport.h"
#include "MainScreenSupport.h"
#include "gfx/Canvas.h"
#include "gfx/GuiApp.h"
#include "media/mix/MixContainer.h"
#include "testsupport/Files.h"
#include "testsupport/Screen.h"
#include "testsupport/TempDir.h"
#include "window/Screen.h"
#include "window/events/Input.h"

namespace {

using korvan::test::ColourNear;
using korvan::test::WaitUntil;
using korvan::test::XInput;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The main scene's background at row y of its 960 rows: the gradient from
// (0x26, 0x2C, 0x36) at the top to (0x12, 0x14, 0x18) at the bottom.
platform::gfx::Colour Background(int y) {
  const double t = y / 959.0;
  const auto channel = [t](int top, int bottom) { return uint8_t(top + (bottom - top) * t + 0.5); };
  return platform::gfx::rgb(channel(0x26, 0x12), channel(0x2C, 0x14), channel(0x36, 0x18));
}

// The name of the window that has the keyboard focus of the test's X screen.
std::string FocusedWindowName() {
  std::string name;
  if (std::FILE* p = ::popen("xdotool getwindowfocus getwindowname 2>/dev/null", "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, p) != nullptr) name += buffer;
    ::pclose(p);
  }
  while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
  return name;
}

using mainscreen::InstalledProgram;

// The program's tests on a started program.
class Program : public mainscreen::StartedProgram {};

TEST(ProgramStart, ShowsItsMainSceneAndEndsKeepingItsSettings) {
  ASSERT_TRUE(testsupport::HasXScreen());
  ASSERT_TRUE(platform::gfx::ensureGuiApplication());
  InstalledProgram program;
  const std::string programFolder = program.ProgramFolder();
  const std::string protocol = programFolder + "Protokoll.txt";

  // Every library it loads by name lies where it is loaded from.
  const std::string errors = program.Folder() + "stderr.txt";
  ASSERT_TRUE(program.Start(errors)) << program.Protocol();

  // The main scene, 1280 by 960, centred on the 1024 rows of the screen: the
  // black strip above it, its background below its title bar.
  const platform::win::ScreenInfo screen = platform::win::screenInfo();
  ASSERT_EQ(screen.width, 1280);
  ASSERT_EQ(screen.height, 1024);
  const int top = (screen.height - 960) / 2;
  std::unique_ptr<platform::gfx::Canvas> shot;
  const bool shown = WaitUntil(
      [&] {
        shot = platform::win::grabScreen();
        return shot && shot->pixel(640, top / 2) == 0x000000 &&
               ColourNear(shot->pixel(8, top + 500), Background(500), 4) &&
               ColourNear(shot->pixel(8, top + 820), Background(820), 4);
      },
      std::chrono::seconds(30));
  // Saved again below once the arranger is drawn.
  if (shot) shot->savePng(testsupport::ScreenshotPath("korvan-main.png"));
  EXPECT_TRUE(shown) << std::hex << (shot ? shot->pixel(8, top + 500) : 0);

  // PLAY (its middle at 88, 904 of the scene) plays the start mix: the play
  // position reaches the second bar. STOP turns PLAY passive again: its
  // picture is the passive one once more. The pointer rests on the arranger
  // between the clicks, so that no rollover picture shows.
  const auto playPixel = [&] {
    std::unique_ptr<platform::gfx::Canvas> now = platform::win::grabScreen();
    return now ? now->pixel(88, top + 904) : 0u;
  };
  const auto click = [&](int x, int y) {
    return XInput("mousemove " + std::to_string(x) + " " + std::to_string(top + y) +
                  " click 1 mousemove 640 " + std::to_string(top + 500));
  };
  ASSERT_TRUE(XInput("mousemove 640 " + std::to_string(top + 500)));
  const uint32_t passive = playPixel();
  ASSERT_TRUE(click(88, 904));
  EXPECT_TRUE(WaitUntil(
      [&] { return testsupport::ReadFile(protocol).find("R_GetPlayPos: 1") != std::string::npos; },
      std::chrono::seconds(120)))
      << testsupport::ReadFile(protocol);
  EXPECT_NE(playPixel(), passive);
  std::unique_ptr<platform::gfx::Canvas> playing = platform::win::grabScreen();
  if (playing) playing->savePng(testsupport::ScreenshotPath("korvan-main-playing.png"));
  ASSERT_TRUE(click(192, 904));
  EXPECT_TRUE(WaitUntil([&] { return playPixel() == passive; }, std::chrono::seconds(30)));
  // The main screen stopped, its arranger drawn in the look of the screen
  // tier's constants: the first track's label (at 100, 240 of the scene) in
  // its blue.
  const auto labelBlue = [&](platform::gfx::Colour c) {
    const int red = platform::gfx::redOf(c), blue = platform::gfx::blueOf(c);
    return blue > red + 80 && blue > 150;
  };
  EXPECT_TRUE(WaitUntil(
      [&] {
        shot = platform::win::grabScreen();
        return shot && labelBlue(shot->pixel(100, top + 240));
      },
      std::chrono::seconds(30)))
      << std::hex << (shot ? shot->pixel(100, top + 240) : 0);
  if (shot) shot->savePng(testsupport::ScreenshotPath("korvan-main.png"));

  // A second start ends at once and writes no start of its own to the
  // protocol (the first program may go on adding lines of its own).
  const std::string before = testsupport::ReadFile(protocol);
  EXPECT_EQ(program.StartAgain(std::chrono::seconds(60)), 0);
  const std::string after = testsupport::ReadFile(protocol);
  EXPECT_EQ(after.compare(0, before.size(), before), 0);
  EXPECT_EQ(after.find("startTime", before.size()), std::string::npos) << after;

  // The session's end: settings written, status 0.
  EXPECT_TRUE(program.Terminate());
  EXPECT_EQ(testsupport::ReadFile(errors).find("cannot open shared object"), std::string::npos)
      << testsupport::ReadFile(errors);
  const std::string settings = testsupport::ReadFile(programFolder + "persistence.ini");
  const std::string startMix = program.Folder() + "Mix/start.mix";
  EXPECT_NE(settings.find("maName#\xB0_#" + startMix + "%\xB0_%"), std::string::npos) << settings;
  EXPECT_NE(settings.find("maQuickies#\xB0_#1%\xB0_%"), std::string::npos) << settings;
  EXPECT_TRUE(fs::is_directory(program.Folder() + "Mix"));
}

// Resting, the program draws no arranger frame: the frames drawn (counted
// by the display module into the file the environment names) stay the same
// for 2 s once the start has settled; playing moves the play position, and
// frames come again.
TEST(ProgramStart, IdleDrawsNoFrameAndPlayingDraws) {
  ASSERT_TRUE(testsupport::HasXScreen());
  ASSERT_TRUE(platform::gfx::ensureGuiApplication());
  InstalledProgram program;
  const std::string counter = program.Folder() + "frames.txt";
  ::setenv("KORVAN_FRAME_COUNT_FILE", counter.c_str(), 1);
  const bool started = program.Start();
  ::unsetenv("KORVAN_FRAME_COUNT_FILE");
  ASSERT_TRUE(started) << program.Protocol();
  const auto frames = [&] {
    const std::string text = fs::exists(counter) ? testsupport::ReadFile(counter) : "";
    return text.empty() ? -1L : std::atol(text.c_str());
  };
  const int top = (platform::win::screenInfo().height - 960) / 2;
  // The pointer rests on the scene's title strip, away from the arranger.
  ASSERT_TRUE(XInput("mousemove 300 " + std::to_string(top + 28)));
  ASSERT_TRUE(WaitUntil([&] { return frames() > 0; }, std::chrono::seconds(60)));

  // Two seconds without a frame, once the start's animations are over.
  long idle = -1;
  const bool rested = WaitUntil(
      [&] {
        const long before = frames();
        std::this_thread::sleep_for(std::chrono::seconds(2));
        idle = frames();
        return idle == before;
      },
      std::chrono::seconds(90));
  EXPECT_TRUE(rested) << idle;

  // PLAY (its middle at 88, 904 of the scene): the play position moves.
  ASSERT_TRUE(XInput("mousemove 88 " + std::to_string(top + 904) + " click 1 mousemove 300 " +
                     std::to_string(top + 28)));
  EXPECT_TRUE(WaitUntil([&] { return frames() > idle + 10; }, std::chrono::seconds(60)))
      << frames() << " after " << idle;
  ASSERT_TRUE(XInput("mousemove 192 " + std::to_string(top + 904) + " click 1 mousemove 300 " +
                     std::to_string(top + 28)));

  EXPECT_TRUE(program.Terminate());
}

// The user saves the mix the way the main screen offers: Ctrl+S opens the
// save dialog over the arranger, the typed name and Return confirm it, and
// the mix file lands in the Mix folder as a container of this edition; then
// Ctrl+O and a typed name load a mix through the open dialog.
TEST_F(Program, SavesAndLoadsMixesThroughItsFileDialogs) {
  const platform::win::ScreenInfo screen = platform::win::screenInfo();
  const int top = (screen.height - 960) / 2;
  // The dialog lies in the middle of the screen, light over the dark scene.
  const auto dialogShown = [&] {
    std::unique_ptr<platform::gfx::Canvas> now = platform::win::grabScreen();
    if (!now) return false;
    const uint32_t c = now->pixel(screen.width / 2, screen.height / 2);
    return (c & 0xFF) > 0xC0 && ((c >> 8) & 0xFF) > 0xC0 && ((c >> 16) & 0xFF) > 0xC0;
  };
  // The keys go to the window under the pointer: the scene's title strip.
  ASSERT_TRUE(XInput("mousemove 300 " + std::to_string(top + 28)));
  ASSERT_FALSE(dialogShown());
  ASSERT_TRUE(XInput("key ctrl+s"));
  const bool shown = WaitUntil(dialogShown, std::chrono::seconds(30));
  std::unique_ptr<platform::gfx::Canvas> shot = platform::win::grabScreen();
  if (shot) shot->savePng(testsupport::ScreenshotPath("korvan-save-mix.png"));
  ASSERT_TRUE(shown);

  ASSERT_TRUE(XInput("type --delay 40 e2e.mix"));
  ASSERT_TRUE(XInput("key Return"));
  const std::string saved = program.Folder() + "Mix/e2e.mix";
  // Written whole: the container parses and names this program's edition.
  std::string bytes;
  EXPECT_TRUE(WaitUntil(
      [&] {
        bytes = fs::exists(saved) ? testsupport::ReadFile(saved) : std::string();
        return bytes.size() > 2 && korvan::ParseMixContainer(bytes).has_value();
      },
      std::chrono::seconds(60)))
      << saved;
  ASSERT_GT(bytes.size(), 2u);
  EXPECT_EQ(korvan::MixEditionTitle(int16_t(uint8_t(bytes[0]) | (uint8_t(bytes[1]) << 8))),
            "Korvan4");
  ASSERT_TRUE(WaitUntil([&] { return !dialogShown(); }, std::chrono::seconds(30)));

  // Ctrl+O opens the load dialog in the same folder (the saved mix leaves
  // nothing to lose, so no question comes first); the start mix chosen by
  // name becomes the program's mix again.
  ASSERT_TRUE(XInput("key ctrl+o"));
  ASSERT_TRUE(WaitUntil(dialogShown, std::chrono::seconds(30)));
  ASSERT_TRUE(XInput("type --delay 40 start.mix"));
  ASSERT_TRUE(XInput("key Return"));
  EXPECT_TRUE(WaitUntil([&] { return !dialogShown(); }, std::chrono::seconds(30)));

  EXPECT_TRUE(program.Terminate());
  const std::string settings = testsupport::ReadFile(program.ProgramFolder() + "persistence.ini");
  const std::string startMix = program.Folder() + "Mix/start.mix";
  EXPECT_NE(settings.find("maName#\xB0_#" + startMix + "%\xB0_%"), std::string::npos) << settings;
}

// The user changes the song (every clip selected and deleted) and presses
// the close button: the end question appears in the skin's message box over
// the main screen; Yes brings the question whether to drop the changes, and
// Yes to it ends the program.
TEST_F(Program, AsksBeforeItEndsAndEndsOnTheAnswers) {
  const platform::win::ScreenInfo screen = platform::win::screenInfo();
  const int top = (screen.height - 960) / 2;
  // The box, a window of its own (480 by 240 at 400, 360 of the screen),
  // shows its plain background left of its texts.
  const int boxLeft = 400, boxTop = 360;
  const auto boxShown = [&] {
    std::unique_ptr<platform::gfx::Canvas> now = platform::win::grabScreen();
    return now && ColourNear(now->pixel(boxLeft + 10, boxTop + 180),
                             platform::gfx::rgb(0x30, 0x36, 0x40), 3);
  };
  ASSERT_FALSE(boxShown());

  // Every clip selected and deleted: the song can be undone now. The keys go
  // to the window under the pointer: the scene's title strip.
  ASSERT_TRUE(XInput("mousemove 300 " + std::to_string(top + 28)));
  ASSERT_TRUE(XInput("key ctrl+a"));
  ASSERT_TRUE(XInput("key Delete"));

  // The close button (its middle at 1254, 20 of the scene).
  const auto click = [&](int x, int y) {
    return XInput("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1");
  };
  ASSERT_TRUE(click(1254, top + 20));
  const bool asked = WaitUntil(boxShown, std::chrono::seconds(30));
  std::unique_ptr<platform::gfx::Canvas> shot = platform::win::grabScreen();
  if (shot) shot->savePng(testsupport::ScreenshotPath("korvan-message-box.png"));
  ASSERT_TRUE(asked) << program.Protocol();

  // Yes (the first button, its middle at 180, 206 of the box): the box closes
  // and asks at once whether to drop the changed song; the program runs on.
  const auto yes = [&] { return click(boxLeft + 180, boxTop + 206); };
  ASSERT_TRUE(yes());
  ASSERT_TRUE(WaitUntil(
      [&] { return program.Protocol().find("messenger.ShowMessage 20 ") != std::string::npos; },
      std::chrono::seconds(30)))
      << program.Protocol();
  ASSERT_TRUE(WaitUntil(boxShown, std::chrono::seconds(30)));

  // Yes again: the program ends as after any end.
  ASSERT_TRUE(yes());
  EXPECT_EQ(program.Wait(std::chrono::seconds(60)), 0);
  const std::string settings = testsupport::ReadFile(program.ProgramFolder() + "persistence.ini");
  EXPECT_NE(settings.find("maQuickies#\xB0_#1%\xB0_%"), std::string::npos) << settings;
}

// A WAV file written to its end: the RIFF size in its header matches the
// file's length.
bool WaveComplete(const std::string& path) {
  if (!fs::exists(path)) return false;
  const std::string bytes = testsupport::ReadFile(path);
  if (bytes.size() <= 44 || bytes.compare(0, 4, "RIFF") != 0) return false;
  const auto byte = [&](size_t i) { return uint32_t(uint8_t(bytes[i])); };
  const uint32_t riff = byte(4) | byte(5) << 8 | byte(6) << 16 | byte(7) << 24;
  return size_t(riff) + 8 == bytes.size();
}

// The user opens the mixer with its scene button: its effects page appears
// left of the narrowed arranger. The master equaliser switched on on its
// booster page reaches the engine (the song exported afterwards differs from
// the one exported before) and travels with the mix saved next.
TEST_F(Program, TheMixerSwitchesAMasterEffectThatTravelsWithTheMix) {
  const platform::win::ScreenInfo screen = platform::win::screenInfo();
  const int top = (screen.height - 960) / 2;
  const auto pixel = [&](int x, int y) {
    std::unique_ptr<platform::gfx::Canvas> now = platform::win::grabScreen();
    return now ? now->pixel(x, top + y) : 0u;
  };
  // The pointer rests on the title strip between the clicks, where no
  // quick tip of the arranger shows.
  const auto click = [&](int x, int y) {
    return XInput("mousemove " + std::to_string(x) + " " + std::to_string(top + y) +
                  " click 1 mousemove 300 " + std::to_string(top + 28));
  };
  // Orange over blue: the look of an active button.
  const auto active = [&](int x, int y) {
    const platform::gfx::Colour c = pixel(x, y);
    return platform::gfx::redOf(c) > platform::gfx::blueOf(c) + 40;
  };
  // The file list of a file dialog, light above the middle of the screen.
  const auto dialogShown = [&] {
    std::unique_ptr<platform::gfx::Canvas> now = platform::win::grabScreen();
    if (!now) return false;
    const uint32_t c = now->pixel(screen.width / 2, screen.height / 2 - 100);
    return (c & 0xFF) > 0xC0 && ((c >> 8) & 0xFF) > 0xC0 && ((c >> 16) & 0xFF) > 0xC0;
  };
  // The song exported as a wave through the export dialog (Ctrl+E).
  const std::string waves = program.Folder() + "MIXWAVES/";
  const auto exportSong = [&](const std::string& name) {
    EXPECT_TRUE(XInput("mousemove 300 " + std::to_string(top + 28)));
    EXPECT_TRUE(XInput("key ctrl+e"));
    EXPECT_TRUE(WaitUntil(dialogShown, std::chrono::seconds(30)));
    EXPECT_TRUE(XInput("type --delay 40 " + name));
    EXPECT_TRUE(XInput("key Return"));
    EXPECT_TRUE(WaitUntil([&] { return WaveComplete(waves + name) && !dialogShown(); },
                          std::chrono::seconds(120)))
        << name;
    return testsupport::ReadFile(waves + name);
  };
  const std::string dry = exportSong("dry.wav");

  // The effects tab (at 34, 208 of the main scene) lights up with the page.
  ASSERT_TRUE(click(74, 166));
  const bool shown = WaitUntil([&] { return active(34, 208); }, std::chrono::seconds(30));
  std::unique_ptr<platform::gfx::Canvas> shot = platform::win::grabScreen();
  if (shot) shot->savePng(testsupport::ScreenshotPath("korvan-mixer.png"));
  ASSERT_TRUE(shown) << std::hex << pixel(34, 208);
  // The booster page: its tab (at 192, 208) lights up, and the equaliser,
  // whose bands the start mix set to the first preset's curve, is switched
  // on (its switch at 322, 254).
  ASSERT_TRUE(click(261, 218));
  ASSERT_TRUE(WaitUntil([&] { return active(192, 208); }, std::chrono::seconds(30)));
  ASSERT_FALSE(active(322, 254));
  ASSERT_TRUE(click(356, 261));
  EXPECT_TRUE(WaitUntil([&] { return active(322, 254); }, std::chrono::seconds(30)));
  shot = platform::win::grabScreen();
  if (shot) shot->savePng(testsupport::ScreenshotPath("korvan-mixer.png"));

  const std::string wet = exportSong("wet.wav");
  EXPECT_EQ(wet.size(), dry.size());
  EXPECT_TRUE(wet != dry);

  // Saved, the mix carries the switch in its settings.
  ASSERT_TRUE(XInput("mousemove 300 " + std::to_string(top + 28)));
  ASSERT_TRUE(XInput("key ctrl+s"));
  ASSERT_TRUE(WaitUntil(dialogShown, std::chrono::seconds(30)));
  ASSERT_TRUE(XInput("type --delay 40 mixer.mix"));
  ASSERT_TRUE(XInput("key Return"));
  const std::string saved = program.Folder() + "Mix/mixer.mix";
  std::optional<korvan::MixContents> mix;
  EXPECT_TRUE(WaitUntil(
      [&] {
        mix = fs::exists(saved) ? korvan::ParseMixContainer(testsupport::ReadFile(saved))
                                : std::nullopt;
        return mix.has_value();
      },
      std::chrono::seconds(60)));
  ASSERT_TRUE(mix.has_value());
  EXPECT_NE(mix->scopes[0].find("mxEQOn#\u00B0_#active%\u00B0_%"), std::string::npos)
      << mix->scopes[0];
}

// The user opens the sample pool from the main screen: the pool scene lies
// over the lower part of the arranger, above the transport, and its archive
// view shows the bundled library's beats (group 1) as clips; a click on
// another category button of the pool fills the view with that group.
TEST_F(Program, ShowsTheSamplePoolWithTheBundledBeats) {
  const platform::win::ScreenInfo screen = platform::win::screenInfo();
  const int top = (screen.height - 960) / 2;
  // The pool (16, 496 of the main scene, 1248 by 336) reaches 8 rows below
  // the arranger (which ends at 824): there its panel's dark bottom shows.
  const auto poolShown = [&](const platform::gfx::Canvas& c) {
    return ColourNear(c.pixel(600, top + 827), platform::gfx::rgb(0x1A, 0x1D, 0x23), 2) &&
           !ColourNear(c.pixel(600, top + 827), Background(827), 2);
  };
  // The archive view's first line (its clips from x 40 of the sample window
  // at 32, 556 of the scene) holds clips: the arranger's own clips lie above.
  const auto clipsShown = [&](const platform::gfx::Canvas& c) {
    int blue = 0;
    for (int y = top + 590; y < top + 626; y += 2) {
      for (int x = 470; x < 760; x += 4) {
        const platform::gfx::Colour p = c.pixel(x, y);
        if (platform::gfx::blueOf(p) > platform::gfx::redOf(p) + 80 &&
            platform::gfx::blueOf(p) > 150)
          ++blue;
      }
    }
    return blue > 50;
  };
  std::unique_ptr<platform::gfx::Canvas> shot = platform::win::grabScreen();
  ASSERT_TRUE(shot);
  ASSERT_FALSE(poolShown(*shot));
  ASSERT_FALSE(clipsShown(*shot));
  const uint32_t play = shot->pixel(88, top + 904);

  // The pool button (MA_SAMPLEPOOL, its middle at 1046, 166 of the scene).
  ASSERT_TRUE(XInput("mousemove 1046 " + std::to_string(top + 166) + " click 1 mousemove 640 " +
                     std::to_string(top + 60)));
  EXPECT_TRUE(WaitUntil(
      [&] { return program.Protocol().find("FillSampleWindow: Ende") != std::string::npos; },
      std::chrono::seconds(60)))
      << program.Protocol();
  const bool shown = WaitUntil(
      [&] {
        shot = platform::win::grabScreen();
        return shot && poolShown(*shot) && clipsShown(*shot);
      },
      std::chrono::seconds(60));
  if (shot) shot->savePng(testsupport::ScreenshotPath("korvan-sample-pool.png"));
  EXPECT_TRUE(shown);
  // The first fill is group 1, the beats; the transport stays in view.
  const std::string protocol = program.Protocol();
  const size_t fill = protocol.find("FillSampleWindow: Ende");
  ASSERT_NE(fill, std::string::npos);
  const std::string line = protocol.substr(fill, protocol.find("\r\n", fill) - fill);
  EXPECT_EQ(line.substr(line.rfind(' ')), " 1") << line;
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->pixel(88, top + 904), play);

  // The pool's own buttons lie above the arranger display and take clicks:
  // BASS (its middle at 244, 526 of the scene) fills the archive view with
  // another group.
  const auto fills = [&] {
    const std::string text = program.Protocol();
    std::vector<std::string> lines;
    for (size_t at = text.find("FillSampleWindow: Ende"); at != std::string::npos;
         at = text.find("FillSampleWindow: Ende", at + 1))
      lines.push_back(text.substr(at, text.find("\r\n", at) - at));
    return lines;
  };
  const size_t filled = fills().size();
  ASSERT_TRUE(XInput("mousemove 244 " + std::to_string(top + 526) + " click 1 mousemove 640 " +
                     std::to_string(top + 60)));
  EXPECT_TRUE(WaitUntil([&] { return fills().size() > filled; }, std::chrono::seconds(60)))
      << program.Protocol();
  std::this_thread::sleep_for(std::chrono::seconds(1));
  shot = platform::win::grabScreen();
  if (shot) shot->savePng(testsupport::ScreenshotPath("korvan-sample-pool-bass.png"));
  ASSERT_FALSE(fills().empty());
  const std::string last = fills().back();
  EXPECT_NE(last.substr(last.rfind(' ')), " 1") << last;

  EXPECT_TRUE(program.Terminate());
}

// Whether a file below the folder (the protocol aside) holds the text.
bool SomeFileHolds(const std::string& folder, const std::string& text) {
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file() || entry.path().filename() == "Protokoll.txt") continue;
    if (entry.file_size() > (64u << 20)) continue;
    if (testsupport::ReadFile(entry.path().string()).find(text) != std::string::npos) return true;
  }
  return false;
}

// The user renames a sample of the pool: a sample imported through Ctrl+I
// lies in "My sounds" with a file of its own; a right click on its clip in
// the archive view opens that sample's menu, whose fifth entry asks for the
// new name in the skin's message box with the old name in its text field.
// The field takes typing: Ctrl+A, a new name with a space and Enter answer
// the box, and the catalogue holds the new name; Escape closes the box and
// changes nothing.
TEST_F(Program, RenamesAPoolSampleThroughTheMessageBoxField) {
  const platform::win::ScreenInfo screen = platform::win::screenInfo();
  const int top = (screen.height - 960) / 2;
  const auto fills = [&] { return program.CountInProtocol("FillSampleWindow: Ende"); };
  // The import dialog lies in the middle of the screen, light over the scene.
  const auto dialogShown = [&] {
    std::unique_ptr<platform::gfx::Canvas> now = platform::win::grabScreen();
    if (!now) return false;
    const uint32_t c = now->pixel(screen.width / 2, screen.height / 2);
    return (c & 0xFF) > 0xC0 && ((c >> 8) & 0xFF) > 0xC0 && ((c >> 16) & 0xFF) > 0xC0;
  };
  const std::string imported = program.Folder() + "loop 77.wav";
  fs::copy_file(program.ProgramFolder() + "../Samples/Beats/beat 01.wav", imported);
  ASSERT_TRUE(XInput("mousemove 640 " + std::to_string(top + 28) + " key ctrl+i"));
  // Typed keys reach the dialog's name field only once its window has the
  // keyboard focus (the field is the window's focus).
  ASSERT_TRUE(WaitUntil([&] { return dialogShown() && FocusedWindowName() == "Import samples"; },
                        std::chrono::seconds(60)))
      << FocusedWindowName();
  ASSERT_TRUE(XInput("type --delay 20 '" + imported + "'"));
  // The name field completes the typed path in a list; when that list has
  // shown, Return only closes it and the next Return answers the dialog.
  bool closed = false;
  for (int press = 0; press < 3 && !closed; ++press) {
    ASSERT_TRUE(XInput("key Return"));
    closed = WaitUntil([&] { return !dialogShown(); }, std::chrono::seconds(20));
  }
  if (!closed)
    if (std::unique_ptr<platform::gfx::Canvas> shot = platform::win::grabScreen())
      shot->savePng(testsupport::ScreenshotPath("korvan-import-still-open.png"));
  ASSERT_TRUE(closed) << FocusedWindowName();
  // The pool, then its "My sounds" group.
  ASSERT_TRUE(XInput("mousemove 1046 " + std::to_string(top + 166) + " click 1 mousemove 640 " +
                     std::to_string(top + 60)));
  ASSERT_TRUE(WaitUntil([&] { return fills() >= 1; }, std::chrono::seconds(60)));
  const size_t filled = fills();
  ASSERT_TRUE(WaitUntil(mainscreen::PoolButtonsShown, std::chrono::seconds(60)));
  ASSERT_TRUE(XInput("mousemove 1108 " + std::to_string(top + 526) + " click 1 mousemove 640 " +
                     std::to_string(top + 60)));
  ASSERT_TRUE(WaitUntil([&] { return fills() > filled; }, std::chrono::seconds(60)));
  // The first clip of the archive view's first line: 30 pixels of the light
  // colour of the user's own samples on two rows 6 apart below its name;
  // looked for again after a rename, which fills the view anew.
  const auto clipColour = [](platform::gfx::Colour p) {
    return platform::gfx::redOf(p) > 170 && platform::gfx::greenOf(p) > 150 &&
           platform::gfx::blueOf(p) < platform::gfx::redOf(p) - 30;
  };
  const int clipY = top + 608;
  const auto clipAt = [&] {
    std::unique_ptr<platform::gfx::Canvas> shot = platform::win::grabScreen();
    int run = 0;
    for (int x = 40; shot && x < 1240; ++x) {
      const bool on = clipColour(shot->pixel(x, clipY)) && clipColour(shot->pixel(x, clipY + 6));
      run = on ? run + 1 : 0;
      if (run == 30) return x - 18;
    }
    return 0;
  };
  // A filled view shows its tracks in a cascade that turns and flashes them
  // for up to about three seconds: only drawn, the clips stay where they
  // rest, and a click on a clip drawn elsewhere finds none. The clip counts
  // as found once it has stayed at one place for longer than a cascade runs.
  int clipX = 0;
  const auto findClip = [&] {
    int seen = 0;
    Clock::time_point since = Clock::now();
    clipX = 0;
    return WaitUntil(
        [&] {
          const int x = clipAt();
          if (x != seen) {
            seen = x;
            since = Clock::now();
          }
          if (seen == 0 || Clock::now() - since < std::chrono::seconds(5)) return false;
          clipX = seen;
          return true;
        },
        std::chrono::seconds(120));
  };

  // The box (480 by 240 at 400, 360 of the screen) and its text field (at
  // 24, 146 of the box) in the field's dark colour.
  const int boxLeft = 400, boxTop = 360;
  const auto pixel = [](int x, int y) {
    std::unique_ptr<platform::gfx::Canvas> now = platform::win::grabScreen();
    return now ? now->pixel(x, y) : 0u;
  };
  const auto boxShown = [&] {
    return ColourNear(pixel(boxLeft + 10, boxTop + 180), platform::gfx::rgb(0x30, 0x36, 0x40), 3);
  };
  const auto fieldShown = [&] {
    return ColourNear(pixel(boxLeft + 440, boxTop + 160), platform::gfx::rgb(0x0C, 0x0E, 0x12), 3);
  };
  // Opens the sample's menu and picks its fifth entry, Rename.
  const auto askRename = [&](size_t asked) {
    EXPECT_TRUE(findClip());
    EXPECT_TRUE(
        XInput("mousemove " + std::to_string(clipX) + " " + std::to_string(clipY) + " click 3"));
    // The menu lies right of and below the pointer in the skin's menu
    // colours (the row under the pointer lit), also as xwd reads the screen
    // window by window; the archive view behind it moves, so its extent is
    // where those colours are.
    const auto menuColour = [](platform::gfx::Colour c) {
      return ColourNear(c, platform::gfx::rgb(0x30, 0x36, 0x40), 6) ||
             ColourNear(c, platform::gfx::rgb(0xE8, 0xEC, 0xF0), 6);
    };
    int width = 0, height = 0;
    EXPECT_TRUE(WaitUntil(
        [&] {
          std::unique_ptr<platform::gfx::Canvas> now = korvan::test::XwdScreen();
          if (!now) return false;
          width = height = 0;
          while (width < 400 && menuColour(now->pixel(clipX + 2 + width, clipY + 2))) ++width;
          while (height < 400 && menuColour(now->pixel(clipX + 2, clipY + 2 + height))) ++height;
          return width > 20 && height > 30;
        },
        std::chrono::seconds(60)))
        << program.Protocol();
    std::unique_ptr<platform::gfx::Canvas> menu = korvan::test::XwdScreen();
    if (menu) menu->savePng(testsupport::ScreenshotPath("korvan-pool-menu.png"));
    // The menu of a sample with its own file: six entries of one height.
    const int y = clipY + 2 + height * 9 / 12;
    EXPECT_TRUE(
        XInput("mousemove " + std::to_string(clipX + 10) + " " + std::to_string(y) + " click 1"));
    return WaitUntil(
        [&] {
          return program.CountInProtocol("messenger.ShowEdit 7 ") >= asked && boxShown() &&
                 fieldShown();
        },
        std::chrono::seconds(60));
  };
  ASSERT_TRUE(askRename(1)) << program.Protocol();
  std::unique_ptr<platform::gfx::Canvas> shot = platform::win::grabScreen();
  if (shot) shot->savePng(testsupport::ScreenshotPath("korvan-rename.png"));
  // The proposal is the sample's name, shown in the field (light text on the
  // field's dark ground).
  const std::string protocol = program.Protocol();
  const size_t asked = protocol.find("messenger.ShowEdit 7 ");
  const std::string name =
      protocol.substr(asked + 21, protocol.find_first_of("\r\n", asked) - asked - 21);
  EXPECT_EQ(name, "loop 77.wav");
  int light = 0;
  for (int x = boxLeft + 30; shot && x < boxLeft + 450; ++x)
    light += platform::gfx::redOf(shot->pixel(x, boxTop + 160)) > 0x80;
  EXPECT_GT(light, 0);

  // The keys go to the field that has the focus: Ctrl+A selects the name,
  // the new name replaces it (its space stays in the field), Enter answers.
  ASSERT_TRUE(XInput("mousemove " + std::to_string(boxLeft + 240) + " " +
                     std::to_string(boxTop + 160) + " click 1"));
  ASSERT_TRUE(XInput("key ctrl+a"));
  ASSERT_TRUE(XInput("type --delay 40 'my beat'"));
  EXPECT_TRUE(boxShown());
  const size_t beforeRename = fills();
  ASSERT_TRUE(XInput("key Return"));
  // Under load the catalogue's sorts after a rename take tens of seconds.
  EXPECT_TRUE(WaitUntil([&] { return !boxShown(); }, std::chrono::seconds(60)));
  EXPECT_TRUE(WaitUntil([&] { return SomeFileHolds(program.Folder(), "my beat"); },
                        std::chrono::seconds(120)));
  // The view shows the sample under its new name.
  EXPECT_TRUE(WaitUntil([&] { return fills() > beforeRename; }, std::chrono::seconds(120)));
  shot = platform::win::grabScreen();
  if (shot) shot->savePng(testsupport::ScreenshotPath("korvan-renamed.png"));

  // Asked again, Escape closes the box and the name stays.
  ASSERT_TRUE(askRename(2)) << program.Protocol();
  ASSERT_TRUE(XInput("mousemove " + std::to_string(boxLeft + 240) + " " +
                     std::to_string(boxTop + 160) + " click 1"));
  ASSERT_TRUE(XInput("key ctrl+a"));
  ASSERT_TRUE(XInput("type --delay 40 zqx"));
  ASSERT_TRUE(XInput("key Escape"));
  EXPECT_TRUE(WaitUntil([&] { return !boxShown(); }, std::chrono::seconds(30)));
  EXPECT_TRUE(program.Terminate());
  EXPECT_FALSE(SomeFileHolds(program.Folder(), "zqx"));
  EXPECT_TRUE(SomeFileHolds(program.Folder(), "my beat"));
}

// The surface lives through the skin engine's pass: a rest over PLAY lights
// it and brings its quick tip, leaving it fades the light back; a drag of
// the tempo slider and the wheel over it move it, a drag turns the volume
// knob; a held WIND repeats; S, a shortcut of the main scene, stops the
// song.
TEST_F(Program, ItsSurfaceMovesThroughTheSkinEngine) {
  const int top = (platform::win::screenInfo().height - 960) / 2;
  // A rectangle of the main scene as the screen shows it now.
  using Pixels = std::vector<uint32_t>;
  const auto region = [&](int x, int y, int w, int h) {
    Pixels pixels;
    std::unique_ptr<platform::gfx::Canvas> now = platform::win::grabScreen();
    if (!now) return pixels;
    for (int j = 0; j < h; ++j) {
      for (int i = 0; i < w; ++i) pixels.push_back(now->pixel(x + i, top + y + j));
    }
    return pixels;
  };
  const auto at = [&](int x, int y) { return std::to_string(x) + " " + std::to_string(top + y); };
  // The pointer rests on the title strip, where nothing lights up.
  const auto rest = [&] { return XInput("mousemove " + at(300, 28)); };
  const auto shot = [&](const char* name) {
    std::unique_ptr<platform::gfx::Canvas> now = platform::win::grabScreen();
    if (now) now->savePng(testsupport::ScreenshotPath(name));
  };
  ASSERT_TRUE(rest());

  // PLAY (40, 880, 96 by 48): lit under the pointer, its tip (light yellow,
  // its lower edge 10 pixels above the pointer) after the rest.
  const auto play = [&] { return region(40, 880, 96, 48); };
  ASSERT_TRUE(WaitUntil([&] { return !play().empty(); }, std::chrono::seconds(10)));
  const Pixels passive = play();
  ASSERT_TRUE(XInput("mousemove " + at(88, 916)));
  const auto tipShown = [&] {
    std::unique_ptr<platform::gfx::Canvas> now = platform::win::grabScreen();
    if (!now) return false;
    for (int y = top + 916 - 40; y < top + 916 - 10; ++y) {
      for (int x = 88; x < 130; ++x) {
        if (ColourNear(now->pixel(x, y), platform::gfx::rgb(0xFF, 0xFF, 0xE1), 6)) return true;
      }
    }
    return false;
  };
  const bool tip = WaitUntil(tipShown, std::chrono::seconds(20));
  shot("korvan-quicktip.png");
  EXPECT_TRUE(tip);
  EXPECT_NE(play(), passive);
  // Away from it, the light fades back: what shows at once is not yet the
  // passive picture, which comes back by itself.
  ASSERT_TRUE(rest());
  const Pixels fading = play();
  EXPECT_NE(fading, passive);
  EXPECT_TRUE(WaitUntil([&] { return play() == passive; }, std::chrono::seconds(10)));

  // The tempo slider (800, 892, 320 by 24) follows a drag of its head to
  // the left; pressed, it owns the wheel, which moves it on.
  const auto tempo = [&] { return region(800, 892, 320, 24); };
  Pixels before = tempo();
  ASSERT_TRUE(XInput("mousemove " + at(960, 904) + " mousedown 1 mousemove " + at(930, 904) +
                     " sleep 0.2 mousemove " + at(880, 904) + " sleep 0.2 mouseup 1"));
  EXPECT_TRUE(WaitUntil([&] { return tempo() != before; }, std::chrono::seconds(20)));
  ASSERT_TRUE(rest());
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  before = tempo();
  ASSERT_TRUE(XInput("mousemove " + at(960, 904) + " click --repeat 6 --delay 60 4"));
  EXPECT_TRUE(WaitUntil([&] { return tempo() != before; }, std::chrono::seconds(20)));
  shot("korvan-tempo-wheel.png");
  ASSERT_TRUE(rest());

  // The volume knob (1160, 870, 64 by 64) turns with a drag downwards.
  const auto volume = [&] { return region(1160, 870, 64, 64); };
  before = volume();
  ASSERT_TRUE(XInput("mousemove " + at(1192, 902) + " mousedown 1 mousemove " + at(1192, 920) +
                     " sleep 0.2 mousemove " + at(1192, 950) + " sleep 0.2 mouseup 1"));
  EXPECT_TRUE(WaitUntil([&] { return volume() != before; }, std::chrono::seconds(20)));
  shot("korvan-volume-drag.png");
  ASSERT_TRUE(rest());

  // WIND held (456, 880, 96 by 48) moves the song on bar by bar: the
  // arranger's time bar (its play position lit) changes more than once.
  const auto position = [&] { return region(120, 194, 1120, 14); };
  before = position();
  ASSERT_TRUE(XInput("mousemove " + at(504, 904) + " mousedown 1"));
  std::vector<Pixels> shown{before};
  const auto heldUntil = Clock::now() + std::chrono::seconds(3);
  while (Clock::now() < heldUntil) {
    const Pixels now = position();
    if (now != shown.back()) shown.push_back(now);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(XInput("mouseup 1"));
  shot("korvan-wind.png");
  ASSERT_TRUE(rest());
  EXPECT_GE(shown.size(), 3u);

  // PLAY clicked plays; S, the main scene's shortcut of STOP, stops.
  ASSERT_TRUE(XInput("mousemove " + at(88, 904) + " click 1"));
  ASSERT_TRUE(rest());
  // Lit as active once its own fade has ended: two grabs apart agree.
  Pixels playing;
  ASSERT_TRUE(WaitUntil(
      [&] {
        const Pixels first = play();
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        playing = play();
        return playing == first && playing != passive;
      },
      std::chrono::seconds(30)));
  ASSERT_TRUE(XInput("key s"));
  EXPECT_TRUE(WaitUntil([&] { return play() != playing; }, std::chrono::seconds(30)));
  EXPECT_TRUE(WaitUntil([&] { return play() == passive; }, std::chrono::seconds(30)));

  EXPECT_TRUE(program.Terminate());
}

// The sum of squares of a 16-bit wave's samples after its header.
double WaveEnergy(const std::string& bytes) {
  double sum = 0;
  for (size_t i = 44; i + 1 < bytes.size(); i += 2) {
    const auto sample = int16_t(uint16_t(uint8_t(bytes[i])) | uint16_t(uint8_t(bytes[i + 1])) << 8);
    sum += double(sample) * sample;
  }
  return sum;
}

// The user opens the mixer and drags the first track's volume field (the
// left of its strip in the mixer panel) all the way down: the song exported
// afterwards is quieter, the very song the engine exports from the start mix
// with that track silenced (the other tracks keep their volumes, pans and
// sends); Ctrl+Z puts the volume back, and the song exported then is the
// first one again.
TEST_F(Program, ATracksVolumeFieldMakesItQuieterAndUndoes) {
  const platform::win::ScreenInfo screen = platform::win::screenInfo();
  const int top = (screen.height - 960) / 2;
  const auto at = [&](int x, int y) { return std::to_string(x) + " " + std::to_string(top + y); };
  const auto rest = [&] { return XInput("mousemove " + at(300, 28)); };
  const auto dialogShown = [&] {
    std::unique_ptr<platform::gfx::Canvas> now = platform::win::grabScreen();
    if (!now) return false;
    const uint32_t c = now->pixel(screen.width / 2, screen.height / 2 - 100);
    return (c & 0xFF) > 0xC0 && ((c >> 8) & 0xFF) > 0xC0 && ((c >> 16) & 0xFF) > 0xC0;
  };
  const std::string waves = program.Folder() + "MIXWAVES/";
  const auto exportSong = [&](const std::string& name) {
    EXPECT_TRUE(rest());
    EXPECT_TRUE(XInput("key ctrl+e"));
    EXPECT_TRUE(WaitUntil(dialogShown, std::chrono::seconds(30)));
    EXPECT_TRUE(XInput("type --delay 40 " + name));
    EXPECT_TRUE(XInput("key Return"));
    EXPECT_TRUE(WaitUntil([&] { return WaveComplete(waves + name) && !dialogShown(); },
                          std::chrono::seconds(120)))
        << name;
    return testsupport::ReadFile(waves + name);
  };
  const auto shot = [&](const char* name) {
    std::unique_ptr<platform::gfx::Canvas> now = platform::win::grabScreen();
    if (now) now->savePng(testsupport::ScreenshotPath(name));
  };

  const std::string loud = exportSong("loud.wav");
  // The mixer (its scene button at 74, 166): the arranger narrows to the
  // right, its mixer panel at the arranger's left edge.
  ASSERT_TRUE(XInput("mousemove " + at(74, 166) + " click 1"));
  ASSERT_TRUE(rest());
  std::this_thread::sleep_for(std::chrono::seconds(2));
  shot("korvan-strips.png");

  // The first track's volume field, pressed in its middle and dragged to
  // its left end.
  ASSERT_TRUE(XInput("mousemove " + at(452, 240) + " sleep 0.3 mousedown 1 sleep 0.3 mousemove " +
                     at(444, 240) + " sleep 0.2 mousemove " + at(430, 240) +
                     " sleep 0.2 mousemove " + at(410, 240) + " sleep 0.3 mouseup 1"));
  // A click on the scene's plain background below the transport takes the
  // keyboard back from the arranger display.
  ASSERT_TRUE(XInput("mousemove " + at(20, 944) + " click 1"));
  ASSERT_TRUE(rest());
  shot("korvan-strips-dragged.png");
  const std::string quiet = exportSong("quiet.wav");
  EXPECT_EQ(quiet.size(), loud.size());
  EXPECT_LT(WaveEnergy(quiet), WaveEnergy(loud));
  const std::string silenced = waves + "silenced.wav";
  const std::string said = mainscreen::RunVandrelCli(
      mainscreen::OpenStartMixScript(program.Folder()) +
          "SetTrackVol 0 0\nexpect 0\nExportAudioMix \"" + silenced + "\"\nexpect 0\n",
      program.Folder());
  EXPECT_TRUE(quiet == testsupport::ReadFile(silenced)) << said;

  ASSERT_TRUE(XInput("key ctrl+z"));
  const std::string back = exportSong("back.wav");
  EXPECT_TRUE(back == loud);

  EXPECT_TRUE(program.Terminate());
}

}  // namespace
