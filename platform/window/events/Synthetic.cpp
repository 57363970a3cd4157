/*
 * Builds Qt key, mouse, wheel and drag events from the Windows-style codes of Keys.h and sends
 * them to the widget behind a window handle. Each sender resolves the handle through
 * detail::widgetOf and returns false when it has no widget. Key events are built by mapping the
 * virtual-key code back to a Qt key and adding the text a US layout would type. Drags bypass Qt's
 * drag machinery: the data is turned into a QMimeData, converted back to a DataObject, and handed
 * to the window's drop handler through detail::dispatchDrag.
 */
#include "window/events/Synthetic.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWheelEvent>
#include <QWidget>

#include "window/Message.h"
#include "window/events/InputState.h"
#include "window/events/Keys.h"

namespace platform::win {

namespace {

// Only Shift, Control and Alt survive the conversion.
Qt::KeyboardModifiers modifiers(int16_t shift) {
  return Qt::KeyboardModifiers(int(qtModifiersFromShiftMask(shift)));
}

// Each file becomes a local-file URL and text is set only when hasText is true. An empty
// DataObject yields a QMimeData with neither URLs nor text.
std::unique_ptr<QMimeData> mimeOf(const DataObject& data) {
  auto mime = std::make_unique<QMimeData>();
  QList<QUrl> urls;
  for (const std::string& f : data.files)
    urls.push_back(QUrl::fromLocalFile(QString::fromStdString(f)));
  if (!urls.isEmpty()) mime->setUrls(urls);
  if (data.hasText) mime->setText(QString::fromStdString(data.text));
  return mime;
}

// What the key types on the US layout, for the keys whose character is
// plain: letters, digits, space and the control keys.
QString typedText(int32_t virtualKey, int16_t shift) {
  // With Control or Alt held, no key types anything. Caps Lock plays no part, so letters follow
  // Shift alone.
  if (shift & (shift::Control | shift::Alt)) return QString();
  if (virtualKey >= vk::KeyA && virtualKey < vk::KeyA + 26) {
    const char c = char(virtualKey - vk::KeyA + ((shift & shift::Shift) ? 'A' : 'a'));
    return QString(QChar(c));
  }
  // Shifted digits give no text, because the shifted symbols are not produced here.
  if (virtualKey >= vk::Key0 && virtualKey < vk::Key0 + 10 && !(shift & shift::Shift))
    return QString(QChar(char(virtualKey)));
  switch (virtualKey) {
    case vk::Space:
    case vk::Return:
    case vk::Back:
    case vk::Tab:
    case vk::Escape:
      // These virtual-key codes equal their ASCII control characters: Space 32, Back 8, Tab 9,
      // Escape 27 and Return 13 as '\r'.
      return QString(QChar(char(virtualKey == vk::Return ? '\r' : virtualKey)));
    default:
      return QString();
  }
}

}  // namespace

namespace {
// Fails without sending anything when the widget is null or no Qt key gives the code. The receiver
// mark is set only for the synchronous sendEvent, so the key routing can tell this key from one
// typed by the user.
bool sendKeyTo(QWidget* w, int32_t virtualKey, int16_t shift, bool down, bool autoRepeat) {
  int qtKey = 0;
  bool keypad = false;
  if (!w || !qtKeyFromVirtualKey(virtualKey, qtKey, keypad)) return false;
  Qt::KeyboardModifiers mods = modifiers(shift);
  // Without this flag, a numpad digit would arrive as a main-row digit and virtualKeyFromQt would
  // map it back to vk::Key0 and not vk::Numpad0.
  if (keypad) mods |= Qt::KeypadModifier;
  QKeyEvent e(down ? QEvent::KeyPress : QEvent::KeyRelease, qtKey, mods,
              typedText(virtualKey, shift), autoRepeat);
  detail::setSyntheticKeyReceiver(w);
  QCoreApplication::sendEvent(w, &e);
  detail::setSyntheticKeyReceiver(nullptr);
  return true;
}
}  // namespace

bool sendKey(int32_t window, int32_t virtualKey, int16_t shift, bool down, bool autoRepeat) {
  return sendKeyTo(detail::widgetOf(window), virtualKey, shift, down, autoRepeat);
}

// The key goes to the window's focus widget only when that widget lies inside the window;
// otherwise it goes to the window itself. Auto-repeat is always false.
bool sendKeyToFocus(int32_t window, int32_t virtualKey, int16_t shift, bool down) {
  QWidget* w = detail::widgetOf(window);
  if (w == nullptr) return false;
  QWidget* focus = w->focusWidget();
  return sendKeyTo(focus != nullptr && w->isAncestorOf(focus) ? focus : w, virtualKey, shift, down,
                   false);
}

// x and y are local to the widget and mapped to screen coordinates. An unknown message returns
// false and sends nothing.
bool sendMouse(int32_t window, uint32_t message, float x, float y, int16_t shift) {
  QWidget* w = detail::widgetOf(window);
  if (!w) return false;
  QEvent::Type type = QEvent::MouseButtonPress;
  Qt::MouseButton b = Qt::NoButton;
  switch (message) {
    case msg::LButtonDown:
      b = Qt::LeftButton;
      break;
    case msg::LButtonUp:
      b = Qt::LeftButton, type = QEvent::MouseButtonRelease;
      break;
    case msg::RButtonDown:
      b = Qt::RightButton;
      break;
    case msg::RButtonUp:
      b = Qt::RightButton, type = QEvent::MouseButtonRelease;
      break;
    case msg::MButtonDown:
      b = Qt::MiddleButton;
      break;
    case msg::MButtonUp:
      b = Qt::MiddleButton, type = QEvent::MouseButtonRelease;
      break;
    case msg::LButtonDblClk:
      b = Qt::LeftButton, type = QEvent::MouseButtonDblClick;
      break;
    case msg::RButtonDblClk:
      b = Qt::RightButton, type = QEvent::MouseButtonDblClick;
      break;
    case msg::MButtonDblClk:
      b = Qt::MiddleButton, type = QEvent::MouseButtonDblClick;
      break;
    case msg::MouseMove:
      type = QEvent::MouseMove;
      break;
    default:
      return false;
  }
  const QPointF local(x, y);
  const QPointF global = w->mapToGlobal(local);
  // Press and double-click report their button as held, while release and move report none held. A
  // move therefore never reports a button as held.
  const Qt::MouseButtons held =
      type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ? Qt::MouseButtons(b)
                                                                              : Qt::NoButton;
  QMouseEvent e(type, local, global, b, held, modifiers(shift));
  QCoreApplication::sendEvent(w, &e);
  return true;
}

bool sendWheel(int32_t window, int32_t delta, float x, float y, int16_t shift) {
  QWidget* w = detail::widgetOf(window);
  if (!w) return false;
  const QPointF local(x, y);
  // delta is the vertical angle delta; the pixel delta is left empty, and the event has no phase
  // and is not inverted.
  QWheelEvent e(local, w->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton,
                modifiers(shift), Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(w, &e);
  return true;
}

namespace {

// A drag as the platform hands it over: the data through the platform's
// own form, the pointer at (x, y).
DropEvent dragAt(const DataObject& data, float x, float y, int32_t allowed, int16_t shift) {
  DropEvent ev;
  // The temporary QMimeData lives until the end of this statement, so dataObjectOf reads it while
  // it still exists.
  ev.data = detail::dataObjectOf(mimeOf(data).get());
  ev.effect = allowed;
  // Every drag made here reports the left button.
  ev.button = button::Left;
  ev.shift = shift;
  ev.x = x;
  ev.y = y;
  return ev;
}

}  // namespace

// Sends an Enter and then an Over to the window's drop handler. Only the Over result is returned,
// and the Enter result is discarded.
int32_t sendDragOver(int32_t window, const DataObject& data, float x, float y, int32_t allowed,
                     int16_t shift) {
  DropEvent enter = dragAt(data, x, y, allowed, shift);
  enter.state = dragstate::Enter;
  detail::dispatchDrag(window, enter);
  DropEvent over = dragAt(data, x, y, allowed, shift);
  over.state = dragstate::Over;
  return detail::dispatchDrag(window, over);
}

// A single event with drop set, sent without a preceding Enter or Over; the result is the effect
// the handler took.
int32_t sendDrop(int32_t window, const DataObject& data, float x, float y, int32_t allowed,
                 int16_t shift) {
  DropEvent drop = dragAt(data, x, y, allowed, shift);
  drop.drop = true;
  return detail::dispatchDrag(window, drop);
}

}  // namespace platform::win
