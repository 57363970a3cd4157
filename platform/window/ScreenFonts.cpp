/*
 * Lists the installed font families and adds or removes font files for this program through Qt's
 * font database, keeping the ids it handed out in programFonts.
 */
#include "window/ScreenFonts.h"

#include <QFontDatabase>
#include <QStringList>
#include <set>

#include "gfx/GuiApp.h"

namespace platform::win {

namespace {
// The numbers addProgramFont handed out and not yet taken back (UI thread).
std::set<int32_t>& programFonts() {
  static std::set<int32_t> ids;
  return ids;
}
}  // namespace

std::vector<std::string> screenFontFamilies() {
  std::vector<std::string> names;
  if (!platform::gfx::ensureGuiApplication()) return names;
  const QStringList families = QFontDatabase::families();
  names.reserve(size_t(families.size()));
  for (const QString& f : families) names.push_back(f.toStdString());
  return names;
}

std::string addFontFile(const std::string& path) { return addProgramFont(path).family; }

ProgramFont addProgramFont(const std::string& path) {
  ProgramFont font;
  if (!platform::gfx::ensureGuiApplication()) return font;
  font.id = QFontDatabase::addApplicationFont(QString::fromStdString(path));
  // A failed add returns the default value: id -1, no fonts and no family.
  if (font.id < 0) return ProgramFont{};
  programFonts().insert(font.id);
  const QStringList families = QFontDatabase::applicationFontFamilies(font.id);
  font.fonts = int32_t(families.size());
  if (!families.isEmpty()) font.family = families.front().toStdString();
  return font;
}

bool removeProgramFont(int32_t id) {
  // An id not in the set is refused without asking Qt; a known id is erased before the Qt call, so
  // it is forgotten even when Qt's removal fails.
  if (programFonts().erase(id) == 0 || !platform::gfx::ensureGuiApplication()) return false;
  return QFontDatabase::removeApplicationFont(id);
}

}  // namespace platform::win
