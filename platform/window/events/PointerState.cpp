#include "window/events/PointerState.h"

#include <QApplication>
#include <QEvent>
#include <QObject>

#include "gfx/GuiApp.h"

namespace platform::win::detail {

namespace {

uint64_t g_epoch = 1;

// Events after which the pointer may be elsewhere, hold other buttons or lie
// over another window: input, crossing, and a window shown, hidden, placed,
// restacked, enabled or disabled, reparented or removed; keys and focus
// count as input as well.
bool ChangesPointerReadings(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
    case QEvent::HoverMove:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
    case QEvent::TabletMove:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::GrabMouse:
    case QEvent::UngrabMouse:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Expose:
    case QEvent::ZOrderChange:
    case QEvent::EnabledChange:
    case QEvent::ParentChange:
    case QEvent::WindowStateChange:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::ApplicationStateChange:
    case QEvent::ChildRemoved:
    case QEvent::Close:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
      return true;
    default:
      return false;
  }
}

class PointerWatch : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* e) override {
    if (ChangesPointerReadings(e->type())) ++g_epoch;
    return false;
  }
};

}  // namespace

uint64_t pointerEpoch() { return g_epoch; }

void notePointerChange() { ++g_epoch; }

void ensurePointerWatch() {
  static PointerWatch* watch = nullptr;
  if (watch || !platform::gfx::ensureGuiApplication()) return;
  watch = new PointerWatch;  // lives for the rest of the process
  qApp->installEventFilter(watch);
}

}  // namespace platform::win::detail
