// animator_demo: the bundled content in the animator: the first sky box
// around the textured cube, in a window of its own run by the module's own
// clock, and as pictures of given song times.
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "animator/AnimatorModule.h"
#include "animgen/BundledScene.h"
#include "gfx/GuiApp.h"
#include "interfaces/PixelFrame.h"
#include "interfaces/ZvGuids.h"
#include "window/Window.h"
#include "window/events/Input.h"
#include "zvac/ZvClock.h"

namespace {

using quillet::UNIPARAM;

const char kUsage[] =
    "usage: animator_demo RESOURCE_FOLDER OUT_FOLDER [SECONDS [BEAT ...]]\n"
    "\n"
    "Shows the first bundled sky box around the textured cube (textures.erf and\n"
    "cube.3ds of RESOURCE_FOLDER) in a window for SECONDS (default 0) on the\n"
    "module's own clock at 120 bpm, then writes one 640 x 480 PNG a BEAT (song\n"
    "time in beats; default 0 and 4) into OUT_FOLDER as demo-<beat>.png.\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  // A GUI application must exist before the host window and the GL view are made.
  if (!platform::gfx::ensureGuiApplication()) {
    std::fputs("animator_demo: no display\n", stderr);
    return 1;
  }
  const std::string folder = argv[1], out = argv[2];
  const double seconds = argc > 3 ? std::atof(argv[3]) : 0.0;
  std::vector<double> beats;
  for (int i = 4; i < argc; ++i) beats.push_back(std::atof(argv[i]));
  if (beats.empty()) beats = {0.0, 4.0};
  std::error_code ec;
  std::filesystem::create_directories(out, ec);

  animator::CAnimatorDisplayModule module;
  animator::CAnimatorView& view = module.View();
  platform::win::Window host;
  host.setGeometry(0, 0, 640, 480);
  host.show();
  // The view's GL window is made inside the shown host window, at its full 640 × 480.
  if (!view.CreateWindow(0, 0, 640, 480, host.handle(), 1, 1)) {
    std::fputs("animator_demo: no GL window (run under an X server)\n", stderr);
    return 1;
  }
  // The scene is set up only once the GL window exists.
  korvan::animgen::BundledScene scene(module, folder);
  quillet::IModulePlayer* player = module.GetPlayer();
  player->SetTempo(120.0);

  // The window on the module's own clock.
  player->SetActive(1);
  // Active, the player runs on the module's own clock. The loop redraws as fast as it can until
  // the given seconds have passed, so 0 seconds draws no frame.
  player->Play(1);
  const uint32_t start = zvac::TimeGetTime();
  while (zvac::ClockDiff(zvac::TimeGetTime(), start) < seconds * 1000.0) {
    platform::win::pumpMessages();
    view.Redraw();
  }
  player->Play(0);

  // Pictures of song times, through the export frames.
  int result = 0;
  // Inactive, the player is driven by TimeIs below rather than by the clock run above.
  player->SetActive(0);
  player->Play(1);
  std::vector<uint8_t> pixels(640 * 480 * 3);
  quillet::PixelFrame frame{pixels.data(), 640, 480};
  // The frame points into pixels, so the vector must outlive the view's use of it. The address is
  // cleared again before the end.
  view.SetParam(quillet::GUID_Pixels, UNIPARAM::FromAddress(&frame));
  for (double beat : beats) {
    player->TimeIs(beat);
    view.Redraw();
    // Blue, green, red, bottom row first.
    QImage image(640, 480, QImage::Format_RGB888);
    // Flips the rows and swaps blue and red into Qt's RGB888 order.
    for (int y = 0; y < 480; ++y) {
      const uint8_t* row = pixels.data() + static_cast<size_t>(479 - y) * 640 * 3;
      uchar* line = image.scanLine(y);
      for (int x = 0; x < 640; ++x) {
        line[x * 3] = row[x * 3 + 2];
        line[x * 3 + 1] = row[x * 3 + 1];
        line[x * 3 + 2] = row[x * 3];
      }
    }
    char name[64];
    // %g keeps the names short: beat 4 gives demo-4.png and beat 2.5 gives demo-2.5.png.
    std::snprintf(name, sizeof name, "/demo-%g.png", beat);
    if (!image.save(QString::fromStdString(out + name))) {
      std::fprintf(stderr, "animator_demo: cannot write %s%s\n", out.c_str(), name);
      result = 1;
    }
  }
  view.SetParam(quillet::GUID_Pixels, UNIPARAM::FromAddress(nullptr));
  player->Play(0);
  view.DestroyWindow();
  return result;
}
