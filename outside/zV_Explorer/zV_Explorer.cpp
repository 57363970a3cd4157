/*
 * Creates read-only file trees, each a QTreeView over a QFileSystemModel inside a parent widget
 * and opened at a given folder, and tracks them in a process-wide map keyed by a rising number
 * that is returned to the caller. zVExplorerMove and zVExplorerDestroy look that number up, and a
 * number that is not in the map does nothing. The model loads folders in the background, so the
 * step that expands the tree down to the chosen folder runs once at creation and again as each
 * folder on the way arrives. A double click on a file converts its path to Windows-1252 and passes
 * it to the owner's callback.
 */
#include "zV_Explorer/zV_Explorer.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QPointer>
#include <QTreeView>

#include <map>
#include <memory>
#include <string>

#include "gfx/GuiApp.h"
#include "window/events/InputState.h"
#include "zvac/texts/ZvCp1252.h"

namespace {

// The QPointer turns null when the view is deleted elsewhere, for instance with its host, so later
// lookups see null instead of a dangling pointer.
struct Explorer {
  QPointer<QTreeView> view;
};

// A function-local static, built on first use and shared by every call.
std::map<int32_t, std::unique_ptr<Explorer>>& Explorers() {
  static std::map<int32_t, std::unique_ptr<Explorer>> explorers;
  return explorers;
}

// Null both for a number that was never handed out and for an explorer whose view is already gone.
QTreeView* ViewOf(int32_t explorer) {
  const auto found = Explorers().find(explorer);
  return found != Explorers().end() ? found->second->view.data() : nullptr;
}

// A null folder becomes an empty text, which zVExplorerCreate then refuses.
QString FromCp1252(const char* text) {
  return QString::fromStdString(zvac::Cp1252ToUtf8(text != nullptr ? text : ""));
}

}  // namespace

extern "C" {

int32_t zVExplorerCreate(int32_t parent, const char* folder, int32_t left, int32_t top,
                         int32_t width, int32_t height, zVExplorerItemDblClick onItemDblClick,
                         void* context) {
  // Without a GUI application no widget can exist, so creation fails with 0.
  if (!platform::gfx::ensureGuiApplication()) return 0;
  QWidget* host = platform::win::detail::widgetOf(parent);
  const QString root = FromCp1252(folder);
  // A 0 result means failure, because the numbers handed out start at 1.
  if (host == nullptr || root.isEmpty() || !QFileInfo(root).isDir()) return 0;
  auto* view = new QTreeView(host);
  // The model is a child of the view and is deleted together with it.
  auto* model = new QFileSystemModel(view);
  model->setReadOnly(true);
  // Leaves out the "." and ".." entries.
  model->setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot);
  view->setModel(model);
  // The whole file system, the folder opened and chosen: a folder without
  // visible entries still leaves the way to every other.
  view->setRootIndex(model->setRootPath(QDir::rootPath()));
  // The comparisons below use an absolute form of the target. For example, "docs" relative to a
  // working folder of /home/u becomes /home/u/docs.
  const QString target = QFileInfo(root).absoluteFilePath();
  // While the target's parents are not yet loaded, model->index(target) can be invalid. In that
  // case the expand loop does nothing, and a later directoryLoaded call tries again.
  const auto open = [view, model, target] {
    const QModelIndex opened = model->index(target);
    // Walks from the target up through its ancestors and expands each one, which also makes the
    // model fetch them.
    for (QModelIndex up = opened; up.isValid(); up = up.parent()) view->expand(up);
    view->setCurrentIndex(opened);
    view->scrollTo(opened, QAbstractItemView::PositionAtTop);
  };
  open();
  // The folders load in the background: each folder on the way that has
  // arrived opens the way further.
  QObject::connect(model, &QFileSystemModel::directoryLoaded, view,
                   [open, target](const QString& path) {
                     // For a target of /home/u/docs, the arrival of / or /home/u (by the
                     // "/home/u/" prefix) or of /home/u/docs itself runs open() again.
                     if (target == path || target.startsWith(QDir(path).absolutePath() + '/') ||
                         path == QDir::rootPath())
                       open();
                   });
  view->setHeaderHidden(true);
  // Column 0 is the name. The rest, such as size, type and date, are hidden.
  for (int column = 1; column < model->columnCount(); ++column) view->hideColumn(column);
  // A double click on a folder opens it in the tree; on a file it tells the owner.
  view->setExpandsOnDoubleClick(true);
  QObject::connect(view, &QTreeView::doubleClicked, view,
                   [model, onItemDblClick, context](const QModelIndex& index) {
                     // Folders are skipped here because the expand-on-double-click set above
                     // handles them. A null callback means no one is told.
                     if (onItemDblClick == nullptr || model->isDir(index)) return;
                     // The string lives until the callback returns, so the path pointer is valid
                     // only during the call.
                     const std::string path =
                         zvac::Utf8ToCp1252(model->filePath(index).toStdString());
                     onItemDblClick(context, path.c_str());
                   });
  view->setGeometry(left, top, width, height);
  view->show();
  // The counter is never reset, so the first explorer gets 1 and numbers are not reused after a
  // destroy.
  static int32_t next = 0;
  const int32_t number = ++next;
  auto explorer = std::make_unique<Explorer>();
  explorer->view = view;
  Explorers()[number] = std::move(explorer);
  return number;
}

void zVExplorerMove(int32_t explorer, int32_t left, int32_t top, int32_t width, int32_t height) {
  if (QTreeView* view = ViewOf(explorer)) view->setGeometry(left, top, width, height);
}

void zVExplorerDestroy(int32_t explorer) {
  const auto found = Explorers().find(explorer);
  if (found == Explorers().end()) return;
  // Deleting the view also removes it from its host. If the host already deleted it, the QPointer
  // is null and only the map entry is dropped.
  if (QTreeView* view = found->second->view.data()) delete view;
  Explorers().erase(found);
}
}
