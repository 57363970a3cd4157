#pragma once
// The language launcher's content: its layout file "langinfo" with the
// background, title picture, one tile per language and the pointer shown over
// the tiles (all in the program folder), and the help and shop pages with
// one variant per language (in the product folder).
#include <QString>

namespace korvan::launchergen {

struct WriteResult {
  bool ok = true;
  QString error;
};

// fontFile: the font every text is drawn with (loaded from the file, so the
// pictures do not depend on the fonts the machine has).
WriteResult WriteLauncherContent(const QString& programFolder, const QString& productFolder,
                                 const QString& fontFile);

}  // namespace korvan::launchergen
