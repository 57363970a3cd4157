#include "window/ScreenFonts.h"

#include <QFontDatabase>
#include <QStringList>

#include "gfx/GuiApp.h"

namespace platform::win {

std::vector<std::string> screenFontFamilies() {
  std::vector<std::string> names;
  if (!platform::gfx::ensureGuiApplication()) return names;
  const QStringList families = QFontDatabase::families();
  names.reserve(size_t(families.size()));
  for (const QString& f : families) names.push_back(f.toStdString());
  return names;
}

std::string addFontFile(const std::string& path) {
  if (!platform::gfx::ensureGuiApplication()) return {};
  const int id = QFontDatabase::addApplicationFont(QString::fromStdString(path));
  if (id < 0) return {};
  const QStringList families = QFontDatabase::applicationFontFamilies(id);
  return families.isEmpty() ? std::string() : families.front().toStdString();
}

}  // namespace platform::win