#pragma once
#include <QString>

#include "SkinDescription.h"

namespace korvan::skingen {

struct WriteResult {
  bool ok = true;
  QString error;
};

// Writes the whole skin below `appFolder`: the application ini, one
// application XML per screen tier, the scene XMLs, the pictures of every tier
// with the tier's probe picture, the text table and the bundled font.
WriteResult WriteSkin(const SkinSpec& skin, const QString& appFolder, const QString& fontFile,
                      const QString& fontLicense);

}  // namespace korvan::skingen
