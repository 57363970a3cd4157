// Messages and questions shown as the platform's message boxes.
#include "foundation/windows/MessageBoxReporter.h"
#include "gfx/GuiApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace korvan {
namespace {

// Presses a button of the message box as soon as it is open, and records its texts.
struct Answerer {
  QMessageBox::StandardButton press;
  QString title, text;
  void Arm() {
    QTimer::singleShot(0, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) {
        Arm();  // not open yet
        return;
      }
      title = box->windowTitle();
      text = box->text();
      if (QAbstractButton* b = box->button(press)) b->click();
    });
  }
};

TEST(MessageBoxReporter, ShowsMessagesAndTakesTheAnswer) {
  ASSERT_TRUE(platform::gfx::ensureGuiApplication());
  MessageBoxReporter reporter;
  Answerer ok{QMessageBox::Ok};
  ok.Arm();
  reporter.ShowMessage("Korvan", "Saved.");
  EXPECT_EQ(ok.title, "Korvan");
  EXPECT_EQ(ok.text, "Saved.");

  Answerer yes{QMessageBox::Yes};
  yes.Arm();
  EXPECT_TRUE(reporter.AskYesNo("Korvan", "Overwrite the file?"));
  Answerer no{QMessageBox::No};
  no.Arm();
  EXPECT_FALSE(reporter.AskYesNo("Korvan", "Overwrite the file?"));
}

}  // namespace
}  // namespace korvan
