// Writes the arranger data of every screen tier below a module folder: the
// constants files, the pictures (24-bit bitmap files, drawn with Qt's
// painter) and the fonts (rendered by the font compiler), the runtime
// folder and the test file. Needs a QGuiApplication.
#pragma once

#include <string>

#include "arrangergen/ArrangerData.h"

class QImage;

namespace korvan::arrangergen {

struct WriteResult {
  bool ok = true;
  std::string error;
};

// The picture as a bitmap file: 24 bits a pixel, uncompressed, rows bottom
// first, each padded to 4 bytes, the pixels at byte 54.
std::string BitmapFileBytes(const QImage& image);

// With a screenshot folder, the pictures of the 1280 tier go on one sheet
// there ("arranger-data-1280.png").
WriteResult WriteArrangerData(const TrackWindow& window, const std::string& moduleFolder,
                              const std::string& fontFile, const std::string& screenshotFolder);

}  // namespace korvan::arrangergen
