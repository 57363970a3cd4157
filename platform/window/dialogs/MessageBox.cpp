/*
 * Maps the layer's button and icon choices onto a Qt message box and runs it modally with exec. It
 * then maps the pressed standard button back to the answer enum. Any other result, such as closing
 * the box from its title bar, falls back to an answer fixed before the box is built.
 */
#include "window/dialogs/MessageBox.h"

#include <QMessageBox>

#include "gfx/GuiApp.h"

namespace platform::win {

MessageAnswer messageBox(const std::string& title, const std::string& text, MessageButtons buttons,
                         MessageIcon icon) {
  // The close answer depends only on the buttons: Ok for OK alone, No for Yes/No, and Cancel for
  // both sets with a Cancel button. It is also returned when no GUI application can be made, so a
  // caller without a display gets the same answer as a user closing the box.
  const MessageAnswer onClose = buttons == MessageButtons::Ok      ? MessageAnswer::Ok
                                : buttons == MessageButtons::YesNo ? MessageAnswer::No
                                                                   : MessageAnswer::Cancel;
  if (!platform::gfx::ensureGuiApplication()) return onClose;
  QMessageBox box;
  box.setWindowTitle(QString::fromStdString(title));
  box.setText(QString::fromStdString(text));
  switch (icon) {
    case MessageIcon::None:
      box.setIcon(QMessageBox::NoIcon);
      break;
    case MessageIcon::Information:
      box.setIcon(QMessageBox::Information);
      break;
    case MessageIcon::Warning:
      box.setIcon(QMessageBox::Warning);
      break;
    case MessageIcon::Critical:
      box.setIcon(QMessageBox::Critical);
      break;
    case MessageIcon::Question:
      box.setIcon(QMessageBox::Question);
      break;
  }
  QMessageBox::StandardButtons set;
  switch (buttons) {
    case MessageButtons::Ok:
      set = QMessageBox::Ok;
      break;
    case MessageButtons::OkCancel:
      set = QMessageBox::Ok | QMessageBox::Cancel;
      break;
    case MessageButtons::YesNo:
      set = QMessageBox::Yes | QMessageBox::No;
      break;
    case MessageButtons::YesNoCancel:
      set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
      break;
  }
  box.setStandardButtons(set);
  // exec blocks in a local event loop and returns the value of the pressed standard button.
  const int answer = box.exec();
  switch (answer) {
    case QMessageBox::Ok:
      return MessageAnswer::Ok;
    case QMessageBox::Yes:
      return MessageAnswer::Yes;
    case QMessageBox::No:
      return MessageAnswer::No;
    case QMessageBox::Cancel:
      return MessageAnswer::Cancel;
    default:
      return onClose;
  }
}

}  // namespace platform::win
