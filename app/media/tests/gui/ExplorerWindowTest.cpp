// The explorer window around the outside file-explorer control: it shows
// the file system opened at the folder, and a double-clicked file reaches the
// owner with its full path; a folder does not.
#include "media/archive/zV_Ex.h"

#include <gtest/gtest.h>

#include <QFileSystemModel>
#include <QTreeView>
#include <QWidget>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "gfx/GuiApp.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"
#include "window/events/Input.h"
#include "window/events/InputState.h"

namespace korvan {
namespace {

// The control's tree once it lists the path; nullptr when it does not by
// the deadline.
QModelIndex Listed(const zV_Ex& ex, const std::string& path, QTreeView*& view) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < end) {
    platform::win::pumpMessages();
    QWidget* window = platform::win::detail::widgetOf(ex.Handle());
    view = window != nullptr ? window->findChild<QTreeView*>() : nullptr;
    auto* model = view != nullptr ? qobject_cast<QFileSystemModel*>(view->model()) : nullptr;
    if (model != nullptr) {
      const QModelIndex index = model->index(QString::fromStdString(path));
      if (index.isValid()) return index;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return {};
}

TEST(ExplorerWindow, ADoubleClickedFileReachesTheOwnerAndAFolderDoesNot) {
  ASSERT_TRUE(platform::gfx::ensureGuiApplication());
  testsupport::TempDir dir{"explorer"};
  const std::string wave = dir.Folder() + "Loop \xC3\xA4.wav";
  testsupport::WriteFile(wave, "RIFF");
  testsupport::WriteFile(dir.Folder() + "Sub/inner.wav", "RIFF");
  std::vector<std::string> played;
  zV_Ex ex(dir.Folder(), [&](const std::string& path) { played.push_back(path); });
  ASSERT_TRUE(ex.HasControl());
  ex.Place(20, 30, 300, 200);
  ex.SetVisible(true);
  EXPECT_TRUE(ex.Visible());
  QTreeView* view = nullptr;
  const QModelIndex file = Listed(ex, wave, view);
  ASSERT_TRUE(file.isValid());
  // The control fills the window.
  EXPECT_EQ(view->geometry(), QRect(0, 0, 300, 200));
  // The tree of the whole file system, opened at the folder, which is chosen
  // once its way has loaded.
  const QModelIndex opened = Listed(ex, dir.Path(), view);
  ASSERT_TRUE(opened.isValid());
  const auto model = qobject_cast<QFileSystemModel*>(view->model());
  EXPECT_EQ(model->filePath(view->rootIndex()), QStringLiteral("/"));
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (view->currentIndex() != opened && std::chrono::steady_clock::now() < end) {
    platform::win::pumpMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(view->currentIndex(), opened);
  EXPECT_TRUE(view->isExpanded(opened.parent()));
  Q_EMIT view->doubleClicked(file);
  const QModelIndex folder = Listed(ex, dir.Folder() + "Sub", view);
  ASSERT_TRUE(folder.isValid());
  Q_EMIT view->doubleClicked(folder);
  EXPECT_EQ(played, std::vector<std::string>{wave});
  ex.SetVisible(false);
  EXPECT_FALSE(ex.Visible());
}

TEST(ExplorerWindow, AFolderThatIsNotThereMakesNoControl) {
  ASSERT_TRUE(platform::gfx::ensureGuiApplication());
  testsupport::TempDir dir{"explorer"};
  zV_Ex ex(dir.Folder() + "gone/", [](const std::string&) {});
  EXPECT_FALSE(ex.HasControl());
  ex.Place(0, 0, 100, 100);  // nothing to move, nothing fails
}

}  // namespace
}  // namespace korvan
