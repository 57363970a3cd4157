/*
 * Hands web addresses, local files and programs to the desktop through Qt. The browser and
 * document calls first make sure a GUI application object exists; the address is checked before
 * that, so a refused address never creates one.
 */
#include "window/Desktop.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStringList>
#include <QUrl>

#include "gfx/GuiApp.h"

namespace platform::win {

bool openInBrowser(const std::string& address) {
  const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  // The scheme is compared in lower case, so an upper-case HTTPS address is accepted.
  if (!url.isValid() || url.host().isEmpty() || (scheme != "http" && scheme != "https")) {
    return false;
  }
  if (!platform::gfx::ensureGuiApplication()) return false;
  return QDesktopServices::openUrl(url);
}

bool openLocalDocument(const std::string& path) {
  if (path.empty() || !platform::gfx::ensureGuiApplication()) return false;
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

bool startProgram(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& workingFolder) {
  QStringList list;
  // Each argument goes over as one list entry, with no quoting or splitting.
  for (const std::string& a : arguments) list.push_back(QString::fromStdString(a));
  return QProcess::startDetached(QString::fromStdString(program), list,
                                 QString::fromStdString(workingFolder));
}

}  // namespace platform::win
