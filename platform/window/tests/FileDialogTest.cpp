// The file dialog's details view: once the folder is read, every column is
// at least as wide as its header and the entries it shows, so that sizes
// and dates are not cut; on Qt's offscreen platform.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>
#include <algorithm>
#include <string>

#include "gfx/GuiApp.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"
#include "window/dialogs/FileDialog.h"
#include "window/events/Input.h"

namespace {

namespace win = platform::win;

// The columns of the details view that are narrower than their contents,
// as "column: width < wanted"; empty when every one fits.
std::string CutColumns(QTreeView& tree) {
  std::string cut;
  QHeaderView& header = *tree.header();
  for (int c = 0; c < header.count(); ++c) {
    if (header.isSectionHidden(c)) continue;
    const int wanted = std::max(header.sectionSizeHint(c),
                                static_cast<QAbstractItemView&>(tree).sizeHintForColumn(c));
    if (header.sectionSize(c) < wanted)
      cut += std::to_string(c) + ": " + std::to_string(header.sectionSize(c)) + " < " +
             std::to_string(wanted) + "; ";
  }
  return cut;
}

TEST(FileDialogColumns, TheDetailsViewFitsItsColumnsToTheirContents) {
  ASSERT_TRUE(platform::gfx::ensureGuiApplication());
  testsupport::TempDir dir("file-dialog-columns");
  testsupport::WriteFile(dir / "a sample with a rather long name of its own.wav",
                         std::string(123456, 'x'));
  testsupport::WriteFile(dir / "b.mix", "mix");
  win::FileDialog dialog;
  ASSERT_TRUE(dialog.usable());
  dialog.setOpenMode(true);
  dialog.setFolder(dir.Path());
  QFileDialog* qt = nullptr;
  for (QWidget* w : QApplication::allWidgets())
    if (auto* found = qobject_cast<QFileDialog*>(w)) qt = found;
  ASSERT_NE(qt, nullptr);
  qt->setViewMode(QFileDialog::Detail);
  dialog.show();
  auto* tree = qt->findChild<QTreeView*>(QStringLiteral("treeView"));
  ASSERT_NE(tree, nullptr);
  // The folder is read on a thread of its own: waited for, with a bound.
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < 30000 &&
         (tree->model()->rowCount(tree->rootIndex()) < 2 || !CutColumns(*tree).empty()))
    win::pumpMessages();
  EXPECT_EQ(tree->model()->rowCount(tree->rootIndex()), 2);
  EXPECT_EQ(CutColumns(*tree), "");
  dialog.finish(false);
  win::pumpMessages();
}

}  // namespace
