#pragma once
#include <QString>

#include "skingen/SkinDescription.h"

namespace korvan::skingen {

struct WriteResult {
  bool ok = true;
  QString error;
};

// Writes the whole skin below `appFolder`: the application ini, one
// application XML per screen tier, the scene XMLs, the pictures of every tier
// with the tier's probe picture, the text table and the bundled font. With a
// screenshot folder, one PNG per tier shows all of the tier's pictures.
// Makes each picture's caption fit its picture: where its text (in the
// first language) is wider than the picture in the scene's font, its size
// is lowered until it fits, so that the program need not cut it. Measured
// with the font the program draws with (registered beforehand).
void FitCaptions(SkinSpec& skin);

WriteResult WriteSkin(const SkinSpec& skin, const QString& appFolder, const QString& fontFile,
                      const QString& fontLicense, const QString& screenshotFolder = {});

}  // namespace korvan::skingen
