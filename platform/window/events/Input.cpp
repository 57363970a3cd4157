/*
 * Tracks keyboard and pointer state for the layer on top of Qt. Two sets are fed by noteKey.
 * keysDown holds keys that went down and have not come up. pressedSinceQuery holds presses not yet
 * read by asyncKeyState. isKeyDown answers mouse buttons from the display, modifier keys from Qt,
 * and other keys from the first set. The application pointer is kept as at most one Qt override
 * cursor, counted in g_overrides. The pump functions run Qt's events and then the deletions
 * deferred with deleteLater.
 */
#include "window/events/Input.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <chrono>
#include <set>
#include <thread>

#include "gfx/GuiApp.h"
#include "window/events/InputState.h"
#include "window/events/Keys.h"
#include "window/events/PointerState.h"

#ifdef KORVAN_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace platform::win {

namespace {

// A function-local static is built on first use, so it exists whichever caller reaches it first.
std::set<int32_t>& keysDown() {
  static std::set<int32_t> keys;
  return keys;
}

// Keys and buttons that went down since the last asyncKeyState query of
// their code.
std::set<int32_t>& pressedSinceQuery() {
  static std::set<int32_t> keys;
  return keys;
}

QWidget* g_syntheticReceiver = nullptr;

Pointer g_pointer = Pointer::Default;
int g_overrides = 0;  // override pointers of ours on the application's stack

// Only the first call pushes an override; later calls replace it. That keeps g_overrides at 0 or
// 1, so the Default case pops exactly what this code pushed.
void setOverride(const QCursor& cursor) {
  if (g_overrides == 0) {
    QGuiApplication::setOverrideCursor(cursor);
    g_overrides = 1;
  } else {
    QGuiApplication::changeOverrideCursor(cursor);
  }
}

// The mouse buttons held now, read from the display where it can tell.
Qt::MouseButtons askHeldButtons() {
#ifdef KORVAN_HAVE_XCB
  if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
    xcb_connection_t* c = x11->connection();
    const xcb_setup_t* setup = c ? xcb_get_setup(c) : nullptr;
    if (setup) {
      // Asks the X server for the pointer over the root window of the first screen; the reply's
      // mask holds the states of buttons 1 to 3.
      const xcb_window_t root = xcb_setup_roots_iterator(setup).data->root;
      xcb_query_pointer_reply_t* reply =
          xcb_query_pointer_reply(c, xcb_query_pointer(c, root), nullptr);
      if (reply) {
        Qt::MouseButtons b;
        if (reply->mask & XCB_BUTTON_MASK_1) b |= Qt::LeftButton;
        if (reply->mask & XCB_BUTTON_MASK_2) b |= Qt::MiddleButton;
        if (reply->mask & XCB_BUTTON_MASK_3) b |= Qt::RightButton;
        // The reply is allocated by xcb and must be freed by the caller.
        free(reply);
        return b;
      }
    }
  }
#endif
  // Without X, or when the query fails, Qt's own record of the buttons from the events it has seen
  // is used.
  return QGuiApplication::mouseButtons();
}

// The display's answer, asked again only after a change (window/events/PointerState.h).
Qt::MouseButtons heldButtons() {
  static detail::PointerReading<Qt::MouseButtons> reading;
  return reading.Get(0, askHeldButtons);
}

}  // namespace

namespace detail {

void noteKey(int32_t virtualKey, bool down) {
  if (down) {
    keysDown().insert(virtualKey);
    pressedSinceQuery().insert(virtualKey);
  } else {
    keysDown().erase(virtualKey);
  }
}

void forgetKeys() { keysDown().clear(); }

QWidget* syntheticKeyReceiver() { return g_syntheticReceiver; }

void setSyntheticKeyReceiver(QWidget* w) { g_syntheticReceiver = w; }

}  // namespace detail

Point cursorPos() {
  if (!platform::gfx::ensureGuiApplication()) return {};
  static detail::PointerReading<Point> reading;
  return reading.Get(0, [] {
    const QPoint p = QCursor::pos();
    return Point{p.x(), p.y()};
  });
}

void setCursorPos(int32_t x, int32_t y) {
  if (!platform::gfx::ensureGuiApplication()) return;
  QCursor::setPos(x, y);
  detail::notePointerChange();
}

bool isKeyDown(int32_t virtualKey) {
  if (!platform::gfx::ensureGuiApplication()) return false;
  detail::ensureKeyRouter();
  switch (virtualKey) {
    case vk::LButton:
      return heldButtons() & Qt::LeftButton;
    case vk::RButton:
      return heldButtons() & Qt::RightButton;
    case vk::MButton:
      return heldButtons() & Qt::MiddleButton;
    case vk::Shift:
    case vk::LShift:
    case vk::RShift:
      // Qt's modifier flags do not tell left from right, so the left, right and generic codes all
      // answer alike.
      return QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
    case vk::Control:
    case vk::LControl:
    case vk::RControl:
      return QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier;
    case vk::Menu:
    case vk::LMenu:
    case vk::RMenu:
      return QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier;
    default:
      return keysDown().count(virtualKey) != 0;
  }
}

int16_t asyncKeyState(int32_t virtualKey) {
  // The pressed mark is erased first, so it is reported once per press. A key pressed and released
  // since the last query gives 0x0001. A key still held gives 0x8001 on the first query and then
  // 0x8000.
  const bool pressed = pressedSinceQuery().erase(virtualKey) != 0;
  const bool down = isKeyDown(virtualKey);
  return static_cast<int16_t>((down ? 0x8000 : 0) | (pressed ? 1 : 0));
}

void setAppPointer(Pointer pointer) {
  if (!platform::gfx::ensureGuiApplication()) return;
  switch (pointer) {
    case Pointer::Default:
      // Pops only the overrides counted as ours and leaves any pushed by other code.
      for (; g_overrides > 0; --g_overrides) QGuiApplication::restoreOverrideCursor();
      break;
    case Pointer::Wait:
      setOverride(QCursor(Qt::WaitCursor));
      break;
    case Pointer::Arrow:
      setOverride(QCursor(Qt::ArrowCursor));
      break;
    case Pointer::Blank:
      setOverride(QCursor(Qt::BlankCursor));
      break;
    case Pointer::Custom:
      // Returning here also leaves g_pointer unchanged, since Custom needs a shape.
      return;  // needs a shape
  }
  g_pointer = pointer;
}

void setAppPointer(const PointerShape& shape) {
  if (!platform::gfx::ensureGuiApplication() || shape.width <= 0 || shape.height <= 0) return;
  QImage image(shape.width, shape.height, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  // Rows or characters missing from the shape stay transparent. '#' gives black, '-' gives white,
  // and any other character leaves the pixel transparent.
  for (int y = 0; y < shape.height && y < int(shape.rows.size()); ++y) {
    const std::string& row = shape.rows[size_t(y)];
    for (int x = 0; x < shape.width && x < int(row.size()); ++x) {
      if (row[size_t(x)] == '#')
        image.setPixel(x, y, qRgba(0, 0, 0, 255));
      else if (row[size_t(x)] == '-')
        image.setPixel(x, y, qRgba(255, 255, 255, 255));
    }
  }
  setOverride(QCursor(QPixmap::fromImage(image), shape.hotX, shape.hotY));
  g_pointer = Pointer::Custom;
}

Pointer appPointer() { return g_pointer; }

void pumpMessages() {
  if (!platform::gfx::ensureGuiApplication()) return;
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  // Sending the DeferredDelete events deletes objects given to deleteLater now, instead of leaving
  // them for an event loop that may not be running.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void waitForMessages(int32_t milliseconds) {
  // A wait of zero or less returns at once without pumping anything.
  if (milliseconds <= 0) return;
  QAbstractEventDispatcher* dispatcher =
      platform::gfx::ensureGuiApplication() ? QAbstractEventDispatcher::instance() : nullptr;
  if (dispatcher == nullptr) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    return;
  }
  // The timer ends the wait when nothing else comes first.
  QTimer deadline;
  deadline.setSingleShot(true);
  deadline.setTimerType(Qt::PreciseTimer);
  deadline.start(milliseconds);
  // WaitForMoreEvents blocks until at least one event arrives, and the single-shot timer supplies
  // one. waitForMessages(50) therefore returns at the first event, or after about 50 ms. The timer
  // is destroyed on return, so it cannot fire later.
  dispatcher->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

uint64_t windowEventCount() {
  detail::ensurePointerWatch();
  return detail::pointerEpoch();
}

bool pumpOnce() {
  if (!platform::gfx::ensureGuiApplication()) return false;
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  // The result says whether the dispatcher handled anything; it is false when no dispatcher
  // exists.
  const bool handled = dispatcher && dispatcher->processEvents(QEventLoop::AllEvents);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return handled;
}

}  // namespace platform::win
