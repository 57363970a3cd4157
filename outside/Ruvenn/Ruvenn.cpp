/*
 * Builds region files from mask pictures and applies them as window shapes. ConvertBmpToRgn loads
 * the picture, collects the runs of pixels that are not kCutAway, and writes them with record 0
 * holding the picture's size. SetRgnResizedAbsolutely reads that file, rebuilds it once from the
 * picture beside it when the read reports Damaged, and turns the runs into a region. It then
 * scales the region from the stored size to the requested size and sets it on the window. Any read
 * that still fails clears the window's region, so the window keeps its full rectangle.
 */
#include "Ruvenn/Ruvenn.h"

#include <string>

#include "gfx/FileName.h"
#include "gfx/MaskFile.h"
#include "gfx/Picture.h"
#include "gfx/Region.h"
#include "gfx/Surface.h"

namespace {

// Only this exact colour is cut away; the tests keep a pixel of colour (1, 0, 0).
constexpr platform::gfx::Colour kCutAway = 0x000000;

// The mask picture beside a region file: its name with ".bmp" in place of
// the extension.
std::string pictureBeside(const std::string& rgnPath) {
  // Only a dot after the last separator counts as an extension: "skin\main.rgn" gives
  // "skin\main.bmp", while "dir.v2/mask" keeps its dot and gives "dir.v2/mask.bmp".
  const size_t slash = rgnPath.find_last_of("/\\");
  const size_t dot = rgnPath.find_last_of('.');
  const std::string stem = (dot != std::string::npos && (slash == std::string::npos || dot > slash))
                               ? rgnPath.substr(0, dot)
                               : rgnPath;
  return stem + ".bmp";
}

}  // namespace

extern "C" {

int32_t ConvertBmpToRgn(const char* bmpPath, const char* rgnPath) {
  // An empty region path is refused here; an empty picture path is left to loadPicture.
  if (!bmpPath || !rgnPath || !*rgnPath) return 0;
  const auto picture = platform::gfx::loadPicture(bmpPath);
  // A picture wider or taller than 32767 pixels writes no file and gives 0.
  if (!picture || picture->width() > 32767 || picture->height() > 32767) return 0;
  platform::gfx::MaskFile mask;
  // Record 0 is laid out as (0, width, 0, height), and SetRgnResizedAbsolutely reads its right and
  // bottom as the size the runs were made for.
  mask.record0 = platform::gfx::MaskRun{0, picture->width(), 0, picture->height()};
  mask.runs = platform::gfx::opaqueRuns(*picture, picture->width(), picture->height(), kCutAway);
  return platform::gfx::writeMaskFile(rgnPath, mask) ? 1 : 0;
}

int32_t SetRgnResizedAbsolutely(int32_t hwnd, const char* rgnPath, int32_t width, int32_t height) {
  platform::gfx::Surface* window = platform::gfx::Surface::fromHandle(hwnd);
  if (!window || !rgnPath) return 0;
  platform::gfx::MaskFile mask;
  platform::gfx::MaskReadResult read = platform::gfx::readMaskFile(rgnPath, mask);
  // Only a Damaged result triggers one rebuild and one re-read; a file in another format is
  // neither used nor overwritten.
  if (read == platform::gfx::MaskReadResult::Damaged &&
      ConvertBmpToRgn(pictureBeside(rgnPath).c_str(), rgnPath) == 1)
    read = platform::gfx::readMaskFile(rgnPath, mask);
  if (read != platform::gfx::MaskReadResult::Ok) {
    window->setRegion(nullptr);
    return 0;
  }
  platform::gfx::Region region = platform::gfx::Region::fromRuns(mask.runs);
  // The size the runs were made for: stored in record 0, else the runs' extent.
  platform::gfx::Size from{mask.record0.right, mask.record0.bottom};
  // When record 0 holds no positive size, the runs' right and bottom edges stand in, so runs
  // reaching (30, 25) count as made for 30 x 25.
  if (from.width <= 0 || from.height <= 0) {
    const platform::gfx::Rect box = region.boundingRect();
    from = platform::gfx::Size{box.right, box.bottom};
  }
  // Scaling needs positive sizes on both sides and a real change of size, so a 40 x 30 mask set at
  // 80 x 60 doubles every run, while 40 x 30 keeps the runs as stored.
  if (width > 0 && height > 0 && from.width > 0 && from.height > 0 &&
      (from.width != width || from.height != height))
    region = region.scaled(from, platform::gfx::Size{width, height});
  // The region is passed by address, so the call takes what it needs from a local that ends with
  // this function.
  window->setRegion(&region);
  return 1;
}
}
