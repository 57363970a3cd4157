// The control on a 640 x 200 host window on the X server, driven by the
// server's own pointer and keys (xdotool): selecting, extending, cutting,
// the Ctrl shortcuts under Caps Lock, the touch border, zoom drags, and what
// the screen shows.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "../../toolkit/tests/xcb/XInput.h"
#include "../WaveSupport.h"
#include "gfx/Canvas.h"
#include "testsupport/Screen.h"
#include "testsupport/TempDir.h"
#include "waveeditor/WaveEditorControl.h"
#include "waveeditor/document/SampleRegistry.h"
#include "window/Screen.h"
#include "window/Window.h"
#include "window/events/Input.h"

namespace waveeditor {
namespace {

using namespace waveeditor::test;
using waveeditor::test::PumpUntil;
using waveeditor::test::Xdotool;
namespace pc = platform::component;

// Stereo, so the buffer below holds 176400 samples.
constexpr int32_t kFrames = 88200;  // two seconds

class WaveViewInput : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::HasXScreen()) GTEST_SKIP() << "needs the X server";
    std::vector<int16_t> v(2 * size_t(kFrames));
    for (int32_t i = 0; i < kFrames; ++i) {
      // The sine has a period of 2205 frames, 20 cycles a second. Its amplitude rises from 0
      // towards 12000 over each second and drops back at frame 44100. The right channel is the
      // left negated and halved.
      const double s = 12000 * std::sin(2 * std::numbers::pi * i / 2205.0) * (i % 44100) / 44100;
      v[2 * size_t(i)] = int16_t(s);
      v[2 * size_t(i) + 1] = int16_t(-s / 2);
    }
    wav = WriteWav(dir / "two.wav", v, 2);
    host.setGeometry(60, 60, 640, 200);
    host.show();
    host.activate();
    // The control is created at the host's own 640 x 200, so client and screen sizes match the
    // pixel checks.
    ASSERT_EQ(control.OnCreate(host.handle(), 640, 200), 0);
    // Only the first argument's text is kept, as event names such as "Scrolled" for Saw.
    control.Events().Connect([this](int32_t, const std::vector<pc::Variant>& args) {
      events.push_back(args[0].AsText());
    });
    ASSERT_TRUE(engine().Load(wav));
    ASSERT_TRUE(PumpUntil([&] { return host.hasFocus() || Window()->hasFocus(); }));
    Window()->setFocus();
    // Keys from xdotool go to the focused window, so the control's own window must hold the focus
    // before the key tests.
    PumpUntil([&] { return Window()->hasFocus(); });
    // Events sent while loading are cleared so that they cannot satisfy a later Saw.
    events.clear();
  }
  void TearDown() override {
    // Caps Lock, Ctrl and the buttons are X server state that outlives the test, so a failed test
    // must not leave them pressed for the next one.
    if (platform::win::capsLockOn()) Xdotool("key Caps_Lock");
    Xdotool("keyup ctrl mouseup 1 mouseup 3");
  }
  CWaveEditorEngine& engine() { return control.Engine(); }
  platform::win::Window* Window() { return control.Window().GetPlatformWindow(); }
  // Gives the screen position of a client point as the "x y" arguments xdotool expects.
  std::string At(int32_t x, int32_t y) {
    Window()->clientToScreen(x, y);
    return std::to_string(x) + " " + std::to_string(y);
  }
  // Runs xdotool, then the messages until the condition holds.
  bool Do(const std::string& arguments, const std::function<bool()>& done) {
    return Xdotool(arguments) && PumpUntil(done);
  }
  bool Settle() {
    // The condition turns true on the eleventh poll, so this just pumps messages for a while to
    // let painting finish.
    int32_t i = 0;
    return PumpUntil([&] { return ++i > 10; });
  }
  bool Saw(const std::string& word) const {
    return std::find(events.begin(), events.end(), word) != events.end();
  }
  std::pair<int32_t, int32_t> Sel() {
    return {engine().GetSelectionStart(), engine().GetSelectionEnd()};
  }
  // The control's pixels on the screen as 0x00RRGGBB.
  uint32_t Pixel(const platform::gfx::Canvas& c, int32_t x, int32_t y) {
    // The grabbed canvas holds the whole screen, so the client point is moved to screen
    // coordinates first.
    Window()->clientToScreen(x, y);
    const platform::gfx::Colour p = c.pixel(x, y);
    return uint32_t(platform::gfx::redOf(p)) << 16 | uint32_t(platform::gfx::greenOf(p)) << 8 |
           platform::gfx::blueOf(p);
  }
  void Shot(const platform::gfx::Canvas& c, const std::string& name) {
    const std::string path = testsupport::ScreenshotPath(name + ".png");
    if (path.empty()) return;
    int32_t x = 0, y = 0;
    Window()->clientToScreen(x, y);
    // Crops the control's 640 x 200 area out of the screen grab; nothing is saved when no
    // screenshot path is set.
    platform::gfx::Canvas part(640, 200);
    for (int32_t j = 0; j < 200; ++j)
      for (int32_t i = 0; i < 640; ++i) part.setPixel(i, j, c.pixel(x + i, y + j));
    EXPECT_TRUE(part.savePng(path));
  }

  testsupport::TempDir dir{"waveview"};
  std::string wav;
  platform::win::Window host;
  CSampleRegistry registry;
  CZvWaveEditorCtrlCtrl control{registry};
  std::vector<std::string> events;
};

TEST_F(WaveViewInput, DragSelectsCtrlDragExtendsDeleteCutsAndTheScreenShowsIt) {
  Settle();
  const std::unique_ptr<platform::gfx::Canvas> before = platform::win::grabScreen();
  ASSERT_NE(before, nullptr);
  Shot(*before, "waveview_defaults");
  EXPECT_EQ(Pixel(*before, 320, 0), 0x600000u);  // the background's top colour

  // The sample positions are taken before the drag, from the same view the drag uses.
  const int32_t a = engine().PixelToSample(100), b = engine().PixelToSample(300);
  ASSERT_TRUE(Do("mousemove " + At(100, 150) + " mousedown 1 mousemove " + At(200, 150) +
                     " mousemove " + At(300, 150) + " mouseup 1",
                 [&] { return Saw("Scrolled") && Sel() == std::make_pair(a, b); }))
      << Sel().first << ".." << Sel().second;
  EXPECT_TRUE(Saw("SelectionChanged"));
  Settle();
  const std::unique_ptr<platform::gfx::Canvas> selected = platform::win::grabScreen();
  Shot(*selected, "waveview_selection");
  // Selected columns show the unselected picture inverted in all three colours, on every sampled
  // row; column 400 lies outside and stays as it was.
  for (int32_t x : {120, 200, 280})
    for (int32_t y : {0, 60, 100, 199})
      EXPECT_EQ(Pixel(*selected, x, y), Pixel(*before, x, y) ^ 0xFFFFFFu) << x << "," << y;
  EXPECT_EQ(Pixel(*selected, 400, 60), Pixel(*before, 400, 60));

  // Ctrl extends from the farther end.
  const int32_t c = engine().PixelToSample(400);
  ASSERT_TRUE(Do("keydown ctrl mousemove " + At(400, 150) + " mousedown 1 mouseup 1 keyup ctrl",
                 [&] { return Sel() == std::make_pair(a, c); }))
      << Sel().first << ".." << Sel().second;
  // Delete cuts without the clipboard.
  ASSERT_TRUE(Do("key Delete", [&] { return engine().GetLengthSamples() == kFrames - (c - a); }));
  EXPECT_TRUE(Saw("DataChanged"));
}

TEST_F(WaveViewInput, DensityBackgroundColoursAndPlayLinesShowOnTheScreen) {
  Settle();
  const std::unique_ptr<platform::gfx::Canvas> wave = platform::win::grabScreen();
  ASSERT_NE(wave, nullptr);
  engine().SetDensityDrawing(true);
  Settle();
  const std::unique_ptr<platform::gfx::Canvas> density = platform::win::grabScreen();
  Shot(*density, "waveview_density");
  int32_t changed = 0;
  // A sparse grid that starts at row 1, leaving row 0, the background's top colour, out of the
  // comparison; over 100 changed points show that the density drawing differs from the wave
  // drawing.
  for (int32_t x = 0; x < 640; x += 7)
    for (int32_t y = 1; y < 200; y += 3) {
      const uint32_t p = Pixel(*density, x, y);
      if (p == Pixel(*wave, x, y)) continue;
      ++changed;
    }
  EXPECT_GT(changed, 100);
  EXPECT_EQ(Pixel(*density, 320, 0), 0x600000u);

  // The host's background colours reach the painter.
  ASSERT_EQ(control.Call("SetColorBack", {pc::Variant::I4(0x203040), pc::Variant::I4(0x203040)}),
            pc::kOk);
  engine().ReDraw();
  Settle();
  const std::unique_ptr<platform::gfx::Canvas> coloured = platform::win::grabScreen();
  EXPECT_EQ(Pixel(*coloured, 320, 0), 0x203040u);
  EXPECT_EQ(Pixel(*coloured, 320, 199), 0x203040u);

  engine().SetDensityDrawing(false);
  Settle();
  const std::unique_ptr<platform::gfx::Canvas> still = platform::win::grabScreen();
  ASSERT_TRUE(engine().Play(false));
  // Stereo needs two values a frame; pulling 44100 frames moves the play position one second, so a
  // play line appears.
  std::vector<int16_t> pulled(2 * 44100);
  engine().Stream(pulled.data(), 44100);
  Settle();
  const std::unique_ptr<platform::gfx::Canvas> playing = platform::win::grabScreen();
  Shot(*playing, "waveview_playlines");
  std::vector<int32_t> line;
  for (int32_t x = 0; x < 640; ++x)
    if (Pixel(*playing, x, 0) != Pixel(*still, x, 0)) line.push_back(x);
  ASSERT_FALSE(line.empty());
  EXPECT_LE(line.size(), 5u);  // five columns wide, fading to the left
  // 0xFF8000 at half strength over the background 0x203040.
  EXPECT_EQ(Pixel(*playing, line.back(), 0), 0x8F571Fu);
  engine().Stop();
}

TEST_F(WaveViewInput, CapsLockStopsTheCtrlShortcuts) {
  // SetSelection takes a start and a length, so 1000 and 5000 select 1000..6000, and the later cut
  // removes 5000 frames.
  engine().SetSelection(1000, 5000);
  ASSERT_TRUE(Do("key Caps_Lock", [] { return platform::win::capsLockOn(); }));
  // With Caps Lock on, none of these shortcuts may change the wave; undo and redo are included so
  // that a cut could not be made and undone unseen.
  for (const char* key : {"ctrl+x", "ctrl+c", "ctrl+v", "ctrl+z", "ctrl+y"})
    ASSERT_TRUE(Xdotool(std::string("key ") + key));
  Settle();
  EXPECT_EQ(engine().GetLengthSamples(), kFrames);
  ASSERT_TRUE(Do("key Caps_Lock", [] { return !platform::win::capsLockOn(); }));
  // Ctrl+Delete must not cut either; Delete cuts only without Ctrl, as the first test shows.
  ASSERT_TRUE(Xdotool("key ctrl+Delete"));
  Settle();
  EXPECT_EQ(engine().GetLengthSamples(), kFrames);
  ASSERT_TRUE(Do("key ctrl+x", [&] { return engine().GetLengthSamples() == kFrames - 5000; }));
  ASSERT_TRUE(Do("key ctrl+z", [&] { return engine().GetLengthSamples() == kFrames; }));
}

TEST_F(WaveViewInput, TheTouchBorderDragsTheViewExceptAtHalfHeight) {
  engine().SetTouchBorder(0.5f);
  // 6400 frames across 640 pixels is ten frames a pixel, so a 100-pixel drag to the left moves the
  // view start from 40000 to 41000.
  ASSERT_TRUE(engine().SetView(40000, 6400, true));
  engine().SetSelection(0, 0);
  ASSERT_TRUE(Do("mousemove " + At(300, 30) + " mousedown 1 mousemove " + At(250, 30) +
                     " mousemove " + At(200, 30) + " mouseup 1",
                 [&] { return engine().GetViewStart() == 41000 && Saw("Scrolled"); }))
      << engine().GetViewStart();
  // A drag inside the touch border scrolls and leaves the selection alone.
  EXPECT_EQ(Sel(), std::make_pair(0, 0));
  // Exactly half the height selects.
  const int32_t s = engine().PixelToSample(100);
  // Row 100 is exactly half of 200, which is outside the border, so this press selects a point at
  // s and the view does not move.
  ASSERT_TRUE(Do("mousemove " + At(100, 100) + " mousedown 1 mouseup 1",
                 [&] { return Sel() == std::make_pair(s, s); }));
  EXPECT_EQ(engine().GetViewStart(), 41000);
}

TEST_F(WaveViewInput, PressesOnAnEmptyOrPlayingWaveDoNothingButDoubleClicksSelect) {
  engine().SetSelection(10, 20);
  ASSERT_TRUE(engine().Play(false));
  // While playing, a click changes nothing: the selection stays 10..30, start 10 plus length 20.
  ASSERT_TRUE(Xdotool("mousemove " + At(300, 150) + " click 1"));
  Settle();
  EXPECT_EQ(Sel(), std::make_pair(10, 30));
  ASSERT_TRUE(
      Do("click --repeat 2 --delay 50 1", [&] { return Sel() == std::make_pair(0, kFrames); }));
  engine().Stop();
  // After closing, the wave is empty, and a press-and-drag must neither change the selection nor
  // send SelectionChanged.
  engine().Close(true, true, true);
  ASSERT_EQ(engine().GetLengthSamples(), 0);
  const auto closed = Sel();
  events.clear();
  // Far from the double click, so that the press is no third click of it.
  ASSERT_TRUE(
      Xdotool("mousemove " + At(500, 40) + " mousedown 1 mousemove " + At(550, 40) + " mouseup 1"));
  Settle();
  EXPECT_FALSE(Saw("SelectionChanged"));
  EXPECT_EQ(Sel(), closed);
}

TEST_F(WaveViewInput, AReleaseOutsideEndsTheDragAndSendsScrolled) {
  const int32_t a = engine().PixelToSample(100);
  // Row 260 is below the 200-row window, so the button is released outside the control.
  ASSERT_TRUE(Do("mousemove " + At(100, 150) + " mousedown 1 mousemove " + At(200, 150) +
                     " mousemove " + At(200, 260) + " mouseup 1",
                 [&] { return Saw("Scrolled"); }));
  const auto after = Sel();
  EXPECT_EQ(after.first, a);
  // A later move with the button up must not extend the selection.
  ASSERT_TRUE(Xdotool("mousemove " + At(500, 150)));
  Settle();
  EXPECT_EQ(Sel(), after);  // no drag any more
}

TEST_F(WaveViewInput, ZoomDragsEndAtOneFrameAndAtTheWholeWave) {
  // Right-button drags zoom: right to left zooms in, left to right zooms out. Up to three drags
  // are allowed to reach each end.
  engine().SetUseMouseRight(true);
  for (int i = 0; i < 3 && engine().GetViewLength() != 1; ++i)
    ASSERT_TRUE(Do("mousemove " + At(639, 100) + " mousedown 3 mousemove " + At(320, 100) +
                       " mousemove " + At(0, 100) + " mouseup 3",
                   [&] { return Saw("Scrolled") && engine().GetViewLength() < kFrames; }));
  // Zooming in stops at a view of one frame.
  EXPECT_EQ(engine().GetViewLength(), 1);
  for (int i = 0; i < 3 && engine().GetViewLength() != kFrames; ++i)
    ASSERT_TRUE(Do("mousemove " + At(0, 100) + " mousedown 3 mousemove " + At(320, 100) +
                       " mousemove " + At(639, 100) + " mouseup 3",
                   [&] { return engine().GetViewLength() > 1; }));
  // Zooming out stops at the whole wave, starting at 0.
  EXPECT_EQ(engine().GetViewLength(), kFrames);
  EXPECT_EQ(engine().GetViewStart(), 0);
}

}  // namespace
}  // namespace waveeditor
