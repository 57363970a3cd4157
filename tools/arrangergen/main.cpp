// korvan_arrangergen: writes the arranger's constants files, pictures and
// fonts for every screen tier into a module folder.
#include <QGuiApplication>

#include <cstdio>

#include "arrangergen/ArrangerData.h"
#include "arrangergen/Writer.h"
#include "skingen/SkinDescription.h"

namespace {

const char kUsage[] =
    "usage: korvan_arrangergen <module folder> <font file> [<screenshot folder>]\n"
    "\n"
    "Writes below the module folder, for each screen tier (letters a, c, e, g, i, k):\n"
    "  ArrangerConstants\\ArrangerConstants_<letter>.txt   the document arranger\n"
    "  ArrangerConstants\\ArchiveConstants_<letter>.txt    the sample pool's archive view\n"
    "  ArrangerConstants\\ArrangerRessources_<letter>\\     their pictures and fonts\n"
    "and ArrangerConstants\\Runtime\\ (the clip picture of a drag), and\n"
    "__ArrangerTest\\PlivorTest_Constants.txt (window rects of the test keys).\n"
    "The layout is authored for the 1280 tier, fitted to the default skin's track\n"
    "window MA_TRACKWINDOW and scaled per tier as the skin is. The fonts are rendered\n"
    "from the font file.\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  // Qt's raster painter draws without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // The application must exist before WriteArrangerData paints pictures and compiles fonts.
  QGuiApplication app(argc, argv);
  bool found = false;
  // found reports whether the default skin names a track window; the returned window is used
  // either way.
  const korvan::arrangergen::TrackWindow window =
      korvan::arrangergen::FindTrackWindow(korvan::skingen::DefaultSkin(), found);
  // A window of zero size leaves nothing to scale, so the tool stops before writing anything.
  if (window.width <= 0 || window.height <= 0) {
    std::fputs("korvan_arrangergen: the default skin has no main scene to fit to\n", stderr);
    return 1;
  }
  // A missing MA_TRACKWINDOW is only a warning: the data is still written, fitted to the main
  // scene.
  if (!found)
    std::fputs(
        "korvan_arrangergen: the default skin names no MA_TRACKWINDOW; "
        "fitted to the main scene\n",
        stderr);
  const korvan::arrangergen::WriteResult result =
      korvan::arrangergen::WriteArrangerData(window, argv[1], argv[2], argc > 3 ? argv[3] : "");
  if (!result.ok) {
    std::fprintf(stderr, "korvan_arrangergen: %s\n", result.error.c_str());
    return 1;
  }
  return 0;
}
