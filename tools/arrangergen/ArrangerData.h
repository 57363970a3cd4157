// The arranger's look as data: one description authored for the 1280 tier
// and fitted to the track window of the default skin (MA_TRACKWINDOW),
// turned into each screen tier's constants files, pictures and fonts with
// the skin's own scaling. The build runs korvan_arrangergen (main.cpp) to
// write them into the module folder.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "arrangergen/ConfigText.h"
#include "skindb/SkinTiers.h"

class QPainter;
class QRect;

namespace korvan::skingen {
struct SkinSpec;
}

namespace korvan::arrangergen {

// A rectangle in pixels of the 1280 tier.
struct TrackWindow {
  int left = 0, top = 0, width = 0, height = 0;
  // On the mixer screen: the window's left edge and width there.
  int mixerLeft = 0, mixerWidth = 0;
};

// The track window of the skin: the element MA_TRACKWINDOW of any scene
// (its MIXERLEFT and MIXERWIDTH specials give the mixer screen's place).
// A skin without it gives the main scene's window less a frame (16 pixels at
// the sides, 152 above, 136 below) with found false; a skin without a main
// scene an empty rectangle.
TrackWindow FindTrackWindow(const skingen::SkinSpec& skin, bool& found);

// A picture at the tier's size, drawn into the whole rectangle.
struct Picture {
  std::string name;  // file name in the resource folder
  int width = 0, height = 0;
  std::function<void(QPainter&, const QRect&)> paint;
};

struct Font {
  std::string name;  // file name in the resource folder
  int pixelHeight = 0;
};

struct TierData {
  char letter = 'i';           // of the tier's graphics folder word: "grafiki\" gives i
  std::string resourceFolder;  // below the module folder, with "\" at the end
  ConfigSection arranger;      // ArrangerConstants_<letter>.txt
  ConfigSection archive;       // ArchiveConstants_<letter>.txt
  std::vector<Picture> pictures;
  std::vector<Font> fonts;
};

// Folders and files below the module folder.
inline constexpr const char* kConstantsFolder = "ArrangerConstants";
inline constexpr const char* kRuntimeFolder = "ArrangerConstants\\Runtime";
inline constexpr const char* kTestFile = "__ArrangerTest\\PlivorTest_Constants.txt";
std::string ArrangerFileName(char letter);  // "ArrangerConstants\ArrangerConstants_i.txt"
std::string ArchiveFileName(char letter);   // "ArrangerConstants\ArchiveConstants_i.txt"

TierData DescribeTier(const skindb::SkinTier& tier, const TrackWindow& window);
// The window rects of the test keys 1 to 6 (pixels, not scaled).
ConfigSection DescribeTestFile(const TrackWindow& window);

}  // namespace korvan::arrangergen
