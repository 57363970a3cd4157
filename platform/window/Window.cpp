/*
 * Turns the widgets of a GUI toolkit into numbered windows that a message-driven program drives by
 * handle, and turns the toolkit's events back into that program's messages. Each Window registers
 * its handle and tags its widget with it, so events and lookups get from a widget back to its
 * Window. A per-window WindowFilter turns mouse, wheel, size, focus, drag and close events and
 * timer ticks into Messages. One program-wide KeyRouter builds key messages, applies key preview
 * and stops keys climbing to parent windows. Every message goes through Impl::deliver or
 * Window::send, which run the subclass chain before the procedure. Destruction during dispatch
 * defers widget and filter deletion to the event loop.
 */
#include "window/Window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QTimerEvent>
#include <QUrl>
#include <QWheelEvent>
#include <QWidget>
#include <cmath>
#include <map>
#include <unordered_map>
#include <vector>

#include "gfx/DibSection.h"
#include "gfx/GuiApp.h"
#include "gfx/HandleTable.h"
#include "gfx/Picture.h"
#include "gfx/QtBridge.h"
#include "gfx/Surface.h"
#include "window/events/Input.h"
#include "window/events/InputState.h"
#include "window/events/Keys.h"
#include "window/events/PointerState.h"
#include "zvac/texts/ZvCp1252.h"

namespace platform::win {

namespace {

// Dynamic property holding a window's handle on its widget; a widget without it counts as a plain
// control, not one of our windows.
constexpr const char* kHandleProperty = "korvanWindowHandle";

// Every live Window by handle, filled by init and emptied by the destructor. fromHandle and the
// window searches read only this.
std::unordered_map<int32_t, Window*>& registry() {
  static std::unordered_map<int32_t, Window*> windows;
  return windows;
}

// Messages being dispatched at the moment: a window destroyed meanwhile
// leaves its platform window to the event loop to delete.
int g_dispatchDepth = 0;
// Kept on the stack for one dispatch. While any is alive, g_dispatchDepth is above zero, and the
// destructor defers deletes that could pull a widget or filter out from under the running event.
struct DispatchScope {
  DispatchScope() { ++g_dispatchDepth; }
  ~DispatchScope() { --g_dispatchDepth; }
  platform::gfx::DeliveryScope surfaces;
};

// Gives 0 for null and for widgets without the property, so 0 means "none of ours" throughout.
int32_t handleOfWidget(const QObject* o) {
  if (!o) return 0;
  const QVariant v = o->property(kHandleProperty);
  return v.isValid() ? v.toInt() : 0;
}

Window* windowOfWidget(const QObject* o) { return Window::fromHandle(handleOfWidget(o)); }

// The nearest window of ours at or above a widget.
QWidget* registeredAtOrAbove(QWidget* w) {
  while (w && !handleOfWidget(w)) w = w->parentWidget();
  return w;
}

// Builds the button-and-modifier flag word of mouse messages; the Alt modifier and any other
// buttons are left out.
int32_t mouseFlags(Qt::MouseButtons bs, Qt::KeyboardModifiers mods) {
  int32_t f = 0;
  if (bs & Qt::LeftButton) f |= mk::LButton;
  if (bs & Qt::RightButton) f |= mk::RButton;
  if (bs & Qt::MiddleButton) f |= mk::MButton;
  if (mods & Qt::ShiftModifier) f |= mk::Shift;
  if (mods & Qt::ControlModifier) f |= mk::Control;
  return f;
}

// Floors a toolkit coordinate into int32 range: 3.7 gives 3, -0.5 gives -1, 3e9 is clamped to
// 2147483647, and NaN or infinity give 0.
int32_t floorToInt(double v) {
  if (!std::isfinite(v)) return 0;
  return int32_t(std::clamp(std::floor(v), -2147483648.0, 2147483647.0));
}

platform::gfx::Rect toRect(const QRect& r) {
  return platform::gfx::Rect::sized(r.x(), r.y(), r.width(), r.height());
}

// The window that holds the mouse capture.
int32_t g_capture = 0;

// The platform widget of a window of its own: it shows what was presented
// to it over its background.
class WindowWidget : public QWidget {
 public:
  WindowWidget(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {}
  QImage presented;  // Format_RGB32; null until something is presented

 protected:
  // Draws only the part of the dirty area that the presented image covers. The rest keeps the
  // background the widget fills itself (setBackground turns on auto-fill).
  void paintEvent(QPaintEvent* event) override {
    if (presented.isNull()) return;
    QPainter p(this);
    const QRect r = event->rect().intersected(presented.rect());
    if (!r.isEmpty()) p.drawImage(r, presented, r);
  }
};

// Shapes not listed here, cursor::Arrow included, fall back to the arrow.
QCursor cursorOf(int32_t shape) {
  switch (shape) {
    case cursor::ArrowWait:
      return QCursor(Qt::BusyCursor);
    case cursor::Wait:
      return QCursor(Qt::WaitCursor);
    case cursor::SizeAll:
      return QCursor(Qt::SizeAllCursor);
    case cursor::SizeWE:
      return QCursor(Qt::SizeHorCursor);
    case cursor::SizeNS:
      return QCursor(Qt::SizeVerCursor);
    case cursor::SizeNESW:
      return QCursor(Qt::SizeBDiagCursor);
    case cursor::SizeNWSE:
      return QCursor(Qt::SizeFDiagCursor);
    case cursor::IBeam:
      return QCursor(Qt::IBeamCursor);
    case cursor::Cross:
      return QCursor(Qt::CrossCursor);
    case cursor::No:
      return QCursor(Qt::ForbiddenCursor);
    case cursor::Help:
      return QCursor(Qt::WhatsThisCursor);
    case cursor::None:
      return QCursor(Qt::BlankCursor);
    default:
      return QCursor(Qt::ArrowCursor);
  }
}

// The Windows-1252 character a key typed; 0 when none.
int32_t typedCharacter(const QString& text) {
  if (text.isEmpty()) return 0;
  const QList<uint> codes = text.toUcs4();
  if (codes.isEmpty()) return 0;
  // Only the first code point of the text counts. One that Windows-1252 cannot encode gives a
  // negative byte and so no character message.
  const int byte = zvac::Cp1252Byte(char32_t(codes.front()));
  return byte < 0 ? 0 : byte;
}

}  // namespace

class WindowFilter;

// State of one Window, owned through m_d. widget is a QPointer, so it reads null once the toolkit
// deletes the widget, and every method checks it.
struct Window::Impl {
  Window& owner;
  QPointer<QWidget> widget;
  bool ownsWidget = false;
  platform::gfx::Surface* surface = nullptr;
  Options options;
  std::string title;
  std::string className;
  WindowFilter* filter = nullptr;
  Procedure procedure;
  DropHandler dropHandler;
  bool doubleClicks = false;
  bool charMessages = false;
  bool wantAllKeys = false;
  bool acceptFiles = false;
  bool settingState = false;  // a state change of our own: no msg::SysCommand
  int32_t cursorShape = cursor::Arrow;
  std::map<int32_t, int> timers;  // our number -> the platform's
  struct SubclassEntry {
    int32_t id;
    std::shared_ptr<Subclass> proc;
  };
  std::vector<SubclassEntry> subclasses;
  int32_t nextSubclassId = 1;
  // Expires only when this Impl is destroyed. Callers keep a weak_ptr across a procedure call, and
  // an expired one tells them the window was destroyed meanwhile, so they must not touch it.
  std::shared_ptr<int> alive = std::make_shared<int>(0);

  explicit Impl(Window& w) : owner(w) {}

  // Flags for a top-level window. Without the taskbar option it is a tool window, and topMost
  // keeps it above others.
  Qt::WindowFlags topLevelFlags() const {
    Qt::WindowFlags f = Qt::Window | Qt::FramelessWindowHint;
    if (!options.taskbar) f |= Qt::Tool;
    if (options.topMost) f |= Qt::WindowStaysOnTopHint;
    return f;
  }

  // Runs a message through the subclasses, newest first, down to innermost.
  int32_t dispatch(Message& m, const std::function<int32_t(Message&)>& innermost) {
    // A snapshot of the chain, so a subclass that adds or removes subclasses during the call does
    // not change this dispatch.
    std::vector<std::shared_ptr<Subclass>> chain;
    chain.reserve(subclasses.size());
    for (const SubclassEntry& s : subclasses) chain.push_back(s.proc);
    DispatchScope scope;
    // call(i) runs subclass i-1 and gives it call(i-1) as its old procedure. With A then B added,
    // B runs first, then A, then innermost, unless one of them returns without calling on.
    std::function<int32_t(size_t, Message&)> call = [&](size_t i, Message& mm) -> int32_t {
      if (i == 0) return innermost(mm);
      const CallOld next = [&call, i](Message& x) { return call(i - 1, x); };
      return (*chain[i - 1])(mm, next);
    };
    return call(chain.size(), m);
  }

  // The window's own procedure, and the default processing of the wheel:
  // passed on to the parent window.
  int32_t runProcedure(Message& m, bool forwardWheel) {
    const Procedure proc = procedure;  // the procedure may replace itself
    // Checked after the procedure, which may destroy this very window.
    const std::weak_ptr<int> token = alive;
    const int32_t result = proc ? proc(m) : 0;
    if (forwardWheel && m.message == msg::MouseWheel && !token.expired()) {
      if (Window* parent = Window::fromHandle(owner.parent())) {
        Message copy = m;
        return parent->send(copy);
      }
    }
    return result;
  }

  // A message that a platform event made. True when the chain reached the
  // procedure (the message was not swallowed).
  bool deliver(Message& m, const std::function<void(Message&)>& platform = {}) {
    // Stays false when a subclass returns without calling its old procedure, which is what makes a
    // platform event count as swallowed.
    bool reached = false;
    dispatch(m, [&](Message& mm) -> int32_t {
      reached = true;
      const std::weak_ptr<int> token = alive;
      // When the caller brings its own platform processing (the wheel does), that processing
      // decides about the parent, so runProcedure does not forward as well.
      const int32_t r = runProcedure(mm, !platform);
      if (platform && !token.expired()) platform(mm);
      return r;
    });
    return reached;
  }
};

// Turns the platform events of one window into messages.
class WindowFilter : public QObject {
 public:
  explicit WindowFilter(Window* owner) : m_owner(owner) {}
  void release() { m_owner = nullptr; }

  // Timers run on this object, so that they end with the window.
  void timerEvent(QTimerEvent* e) override {
    if (!m_owner) return;
    Window::Impl& d = m_owner->impl();
    // Maps the toolkit's timer id back to the number the program gave setTimer; ticks of an id no
    // longer in the map are dropped.
    for (const auto& [id, qtId] : d.timers)
      if (qtId == e->timerId()) {
        Message m{msg::Timer, id, 0};
        d.deliver(m);
        return;
      }
  }

  // Returning true stops the toolkit from processing the event further. Most cases notify and
  // return false so the widget still acts; only mouse, wheel, drag and a refused close can stop
  // it.
  bool eventFilter(QObject* o, QEvent* e) override {
    if (!m_owner) return false;
    Window::Impl& d = m_owner->impl();
    if (o != d.widget) return false;
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseMove:
        return mouse(d, static_cast<QMouseEvent*>(e));
      case QEvent::Wheel:
        return wheel(d, static_cast<QWheelEvent*>(e));
      case QEvent::Resize: {
        const QSize s = static_cast<QResizeEvent*>(e)->size();
        // The size message carries windowState() in wParam (0 normal, 1 minimised, 2 maximised)
        // and the new width and height packed in lParam.
        Message m{msg::Size, m_owner->windowState(), makeParam(s.width(), s.height())};
        d.deliver(m);
        return false;
      }
      case QEvent::Move: {
        const QPoint p = static_cast<QMoveEvent*>(e)->pos();
        Message m{msg::Move, 0, makeParam(p.x(), p.y())};
        d.deliver(m);
        return false;
      }
      case QEvent::Show:
      case QEvent::Hide: {
        Message m{msg::ShowWindow, e->type() == QEvent::Show ? 1 : 0, 0};
        d.deliver(m);
        return false;
      }
      // The focus-out case asks focusWindow(), which names our window holding the focus at that
      // moment, or 0 for none.
      case QEvent::FocusIn:
      case QEvent::FocusOut: {
        // Losing the focus names the window of ours that takes it.
        Message m{e->type() == QEvent::FocusIn ? msg::SetFocus : msg::KillFocus,
                  e->type() == QEvent::FocusOut ? focusWindow() : 0, 0};
        d.deliver(m);
        return false;
      }
      case QEvent::ShortcutOverride:
        // Accepting the override makes the toolkit deliver the key as an ordinary key press
        // instead of letting a shortcut consume it.
        if (d.wantAllKeys) e->accept();
        return false;
      case QEvent::WindowStateChange: {
        // Changes made through setWindowState raise no msg::SysCommand.
        if (d.settingState) return false;
        const Qt::WindowStates now = d.widget ? d.widget->windowState() : Qt::WindowNoState;
        Message m{msg::SysCommand,
                  (now & Qt::WindowMinimized)   ? sc::Minimize
                  : (now & Qt::WindowMaximized) ? sc::Maximize
                                                : sc::Restore,
                  0};
        d.deliver(m);
        return false;
      }
      case QEvent::WindowActivate:
      case QEvent::WindowDeactivate: {
        Message m{msg::Activate, e->type() == QEvent::WindowActivate ? 1 : 0, 0};
        d.deliver(m);
        return false;
      }
      case QEvent::DragEnter:
      case QEvent::DragMove:
      case QEvent::Drop:
        return drag(d, static_cast<QDropEvent*>(e));
      case QEvent::DragLeave: {
        if (!d.dropHandler) return false;
        DropEvent leave;
        leave.state = dragstate::Leave;
        detail::dispatchDrag(m_owner->handle(), leave);
        return true;
      }
      case QEvent::Close: {
        Message m{msg::Close, 0, 0};
        // A close the chain let through to the procedure goes ahead; one a subclass swallowed is
        // ignored, so the window stays open.
        if (d.deliver(m)) return false;
        e->ignore();
        return true;
      }
      default:
        return false;
    }
  }

 private:
  // A drag over the window or a drop on it: the handler's effect decides.
  // The entering drag is always taken, so that the window keeps seeing the
  // drag as it moves on, also where it refuses the data.
  bool drag(Window::Impl& d, QDropEvent* e) {
    DropEvent ev;
    // Drop events come as an Over state with drop set, and enter as Enter; DragLeave is handled
    // apart in eventFilter.
    ev.drop = e->type() == QEvent::Drop;
    ev.state = e->type() == QEvent::DragEnter ? dragstate::Enter : dragstate::Over;
    ev.data = detail::dataObjectOf(e->mimeData());
    ev.effect = int32_t(e->possibleActions());
    ev.button = buttonsFromQt(uint32_t(e->buttons()));
    ev.shift = shiftMaskFromQt(uint32_t(e->modifiers()));
    ev.x = float(e->position().x());
    ev.y = float(e->position().y());
    const int32_t taken = detail::dispatchDrag(m_owner->handle(), ev);
    // When the handler allows several effects, Copy wins over Move and Move over Link; none gives
    // IgnoreAction.
    const Qt::DropAction action = (taken & dropeffect::Copy)   ? Qt::CopyAction
                                  : (taken & dropeffect::Move) ? Qt::MoveAction
                                  : (taken & dropeffect::Link) ? Qt::LinkAction
                                                               : Qt::IgnoreAction;
    e->setDropAction(action);
    // The enter is accepted even without an effect whenever a handler exists, or the toolkit would
    // not send the DragMove events that let the window accept later.
    if (action != Qt::IgnoreAction || (d.dropHandler && e->type() == QEvent::DragEnter)) {
      e->accept();
    } else {
      e->ignore();
    }
    return true;
  }

  bool mouse(Window::Impl& d, QMouseEvent* e) {
    Message m;
    if (e->type() == QEvent::MouseMove) {
      m.message = msg::MouseMove;
      m.button = buttonsFromQt(uint32_t(e->buttons()));
    } else {
      const bool down = e->type() != QEvent::MouseButtonRelease;
      // A toolkit double click becomes a double-click message only when setDoubleClicks is on;
      // otherwise it is sent as a second button-down.
      const bool twice = d.doubleClicks && e->type() == QEvent::MouseButtonDblClick;
      m.button = buttonFromQt(uint32_t(e->button()));
      switch (m.button) {
        case button::Left:
          m.message = twice ? msg::LButtonDblClk : down ? msg::LButtonDown : msg::LButtonUp;
          break;
        case button::Right:
          m.message = twice ? msg::RButtonDblClk : down ? msg::RButtonDown : msg::RButtonUp;
          break;
        case button::Middle:
          m.message = twice ? msg::MButtonDblClk : down ? msg::MButtonDown : msg::MButtonUp;
          break;
        default:
          return false;  // buttons the system does not know
      }
    }
    m.wParam = mouseFlags(e->buttons(), e->modifiers());
    m.shift = shiftMaskFromQt(uint32_t(e->modifiers()));
    m.x = float(e->position().x());
    m.y = float(e->position().y());
    // lParam packs the floored client coordinates; the exact float position stays in x and y.
    m.lParam = makeParam(floorToInt(m.x), floorToInt(m.y));
    // A swallowed mouse message is kept from the widget by returning true.
    return !d.deliver(m);
  }

  bool wheel(Window::Impl& d, QWheelEvent* e) {
    // Only the vertical delta counts, clamped to the 16-bit range it is packed into; a purely
    // horizontal scroll gives 0 and is left to the toolkit.
    const int delta = std::clamp(e->angleDelta().y(), -32768, 32767);
    if (delta == 0) return false;
    Message m;
    m.message = msg::MouseWheel;
    m.wParam = makeParam(mouseFlags(e->buttons(), e->modifiers()), delta);
    const QPointF g = e->globalPosition();
    // Unlike the mouse messages, the wheel's lParam holds screen coordinates.
    m.lParam = makeParam(floorToInt(g.x()), floorToInt(g.y()));
    m.shift = shiftMaskFromQt(uint32_t(e->modifiers()));
    m.x = float(e->position().x());
    m.y = float(e->position().y());
    // Both guards are read after the procedure runs, since it may destroy the window or its
    // widget.
    QPointer<QWidget> w = d.widget;
    const std::weak_ptr<int> token = d.alive;
    d.deliver(m, [&](Message& mm) {
      // The platform's own processing first; what it leaves unused goes
      // on to the parent window.
      if (!w) return;
      e->ignore();
      // Calling event() directly skips the event filters, so this runs the widget's own wheel
      // handling without re-entering this filter.
      static_cast<QObject*>(w.data())->event(e);
      if (e->isAccepted() || token.expired()) return;
      if (Window* parent = Window::fromHandle(m_owner ? m_owner->parent() : 0)) {
        Message copy = mm;
        parent->send(copy);
      }
    });
    return true;
  }

  Window* m_owner;
};

// Keys: routed once for the whole program, so that key preview and the
// focus rules hold whatever widget has the focus.
class KeyRouter : public QObject {
 public:
  // Installed on the application, so it sees every object's events before their own filters. It
  // only returns true when a key must not reach the toolkit further.
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::ApplicationStateChange) {
      // When the program loses activation, the recorded key states are forgotten, as their
      // releases may never arrive.
      if (QGuiApplication::applicationState() != Qt::ApplicationActive) detail::forgetKeys();
      return false;
    }
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick ||
        e->type() == QEvent::MouseButtonRelease) {
      noteButton(static_cast<QMouseEvent*>(e));
      return false;
    }
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) return false;
    if (!o->isWidgetType()) return false;
    auto* target = static_cast<QWidget*>(o);
    auto* k = static_cast<QKeyEvent*>(e);
    const bool down = e->type() == QEvent::KeyPress;
    const int32_t vk = virtualKeyFromQt(k->key(), k->modifiers() & Qt::KeypadModifier);

    // The widget the key was first sent to: a key the program made itself, else a keyboard grab,
    // else the focus widget.
    QWidget* first = detail::syntheticKeyReceiver();
    if (!first) first = QWidget::keyboardGrabber();
    if (!first) first = QApplication::focusWidget();
    // The toolkit passes an unused key on to the parent widgets. Such a repeat is stopped when it
    // reaches one of our windows, but only for keys with a virtual key code.
    if (first && target != first && target->isAncestorOf(first)) {
      // The key comes up from a child that left it unused: windows do not
      // pass keys to their parents.
      return vk != 0 && handleOfWidget(target) != 0;
    }

    if (vk == 0) return false;  // no code: the platform handles it alone
    // The toolkit reports auto-repeat as release and press pairs; only the presses are recorded
    // and the repeated releases are dropped entirely.
    if (!k->isAutoRepeat() || down) detail::noteKey(vk, down);
    if (k->isAutoRepeat() && !down) return false;

    // The scan code: the display's key number, or for a key the program
    // made itself (which has none) the code its virtual key has.
    bool extended = false;
    int32_t scan = k->nativeScanCode() != 0 ? scanCodeFromKeycode(k->nativeScanCode(), extended)
                                            : scanCodeFromVirtualKey(vk, extended);
    Message m;
    m.message = down ? msg::KeyDown : msg::KeyUp;
    m.wParam = vk;
    // lParam follows the system key layout: repeat count 1, scan code at bit 16, extended at 24,
    // previous state at 30, release at 31. A first press of scan 0x1E without extension gives
    // 0x001E0001.
    m.lParam = 1 | (scan << 16) | (extended ? (1 << 24) : 0) | (k->isAutoRepeat() ? (1 << 30) : 0) |
               (down ? 0 : int32_t(1u << 31));
    m.shift = shiftMaskFromQt(uint32_t(k->modifiers()));

    // Key preview: a control (a widget that is no window of ours) belongs to
    // the window it sits in, which sees the control's keys first. Windows
    // inside other windows are forms of their own: no preview across them.
    if (!handleOfWidget(target)) {
      // Starts at the parent, so the form is the nearest of our windows holding the control.
      Window* form = windowOfWidget(registeredAtOrAbove(target->parentWidget()));
      if (form && form->keyPreview()) {
        Message copy = m;
        // The form stops the key by swallowing it or by setting wParam to 0 in its copy; the
        // control then never sees it.
        if (!form->impl().deliver(copy) || copy.wParam == 0) return true;
      }
    }
    if (Window* own = windowOfWidget(target)) {
      const std::weak_ptr<int> token = own->impl().alive;
      const bool wantsAll = own->impl().wantAllKeys;
      // Computed before delivering because the key message may destroy the window; the character
      // message then follows only if the token shows it alive.
      const int32_t typed = down && own->impl().charMessages ? typedCharacter(k->text()) : 0;
      Message copy = m;
      const bool swallowed = !own->impl().deliver(copy) || copy.wParam == 0;
      if (typed != 0 && !token.expired()) {
        Message ch = m;
        ch.message = msg::Char;
        ch.wParam = typed;
        own->impl().deliver(ch);
      }
      // A window that wants all keys keeps every key from the toolkit, so focus moves and similar
      // default handling never see them.
      if (swallowed || wantsAll) return true;
    }
    return false;
  }

 private:
  // A mouse button in the key state: the buttons' numbers are their key
  // codes (the left button is key 1).
  static void noteButton(const QMouseEvent* e) {
    // A button that buttonFromQt does not map gives 0 and is not recorded.
    const int32_t code = buttonFromQt(uint32_t(e->button()));
    if (code != 0) detail::noteKey(code, e->type() != QEvent::MouseButtonRelease);
  }
};

namespace detail {
// Null both for unknown handles and for windows whose widget is gone.
QWidget* widgetOf(int32_t handle) {
  Window* w = Window::fromHandle(handle);
  return w ? w->impl().widget.data() : nullptr;
}

DataObject dataObjectOf(const QMimeData* mime) {
  DataObject data;
  if (!mime) return data;
  for (const QUrl& url : mime->urls()) {
    // Only local files enter the file list; other URLs are dropped.
    if (url.isLocalFile()) data.files.push_back(url.toLocalFile().toStdString());
  }
  // Only a text of its own: the platform also offers a file list as text.
  data.hasText = mime->hasFormat(QStringLiteral("text/plain"));
  if (data.hasText) data.text = mime->text().toStdString();
  return data;
}

int32_t dispatchDrag(int32_t window, DropEvent& ev) {
  Window* w = Window::fromHandle(window);
  if (!w || !w->impl().dropHandler) return dropeffect::None;
  // The handler sees only effects the source offers, and the result is masked again. If the source
  // offers only Copy and the handler asks for Move, the drag gets no effect.
  const int32_t allowed = ev.effect & (dropeffect::Copy | dropeffect::Move | dropeffect::Link);
  ev.effect = allowed;
  const DropHandler handler = w->impl().dropHandler;  // the handler may replace itself
  handler(ev);
  // Windows without a handler never reach here with a result other than dropeffect::None.
  return ev.effect & allowed;
}

void ensureKeyRouter() {
  static KeyRouter* router = nullptr;
  // Does nothing until a GUI application can be made; the next window created then tries again.
  if (router || !platform::gfx::ensureGuiApplication()) return;
  router = new KeyRouter;  // lives for the rest of the process
  qApp->installEventFilter(router);
}
}  // namespace detail

// ---------------------------------------------------------------- Window

Window::Window(const Options& options) : m_d(std::make_unique<Impl>(*this)) {
  // Handles come from nextHandleNumber. Without a GUI application the window still gets a handle
  // and registers, but has no widget, so its methods do nothing or report failure.
  m_d->options = options;
  m_handle = platform::gfx::nextHandleNumber();
  if (platform::gfx::ensureGuiApplication()) {
    Window* parent = options.parent ? fromHandle(options.parent) : nullptr;
    QWidget* pw = parent ? parent->impl().widget.data() : nullptr;
    // A parent that is not one of our windows, or has no widget, leaves this a top-level window.
    auto* w = new WindowWidget(pw, pw ? Qt::WindowFlags(Qt::Widget) : m_d->topLevelFlags());
    // Starts at zero size, so the window shows nothing until it is given a geometry.
    w->resize(0, 0);
    m_d->widget = w;
    // Needs the widget set first, as setBackground paints the widget's palette.
    setBackground(options.background);
  }
  init(true);
}

Window::Window(platform::gfx::Surface& surface) : m_d(std::make_unique<Impl>(*this)) {
  // Shares the surface's handle; the widget belongs to the surface, so init(false) leaves its
  // deletion to the surface.
  m_handle = surface.handle();
  m_d->surface = &surface;
  m_d->options.background = 0;
  // May be null; init then registers the handle but installs nothing.
  m_d->widget = platform::gfx::widgetOf(surface);
  init(false);
}

// Registers the handle before anything else, so even a window without a widget can be found by
// fromHandle.
void Window::init(bool ownsWidget) {
  registry()[m_handle] = this;
  m_d->ownsWidget = ownsWidget;
  QWidget* w = m_d->widget;
  if (!w) return;
  detail::ensureKeyRouter();
  w->setProperty(kHandleProperty, m_handle);
  // Showing a window must not take the activation from the current one.
  w->setAttribute(Qt::WA_ShowWithoutActivating);
  // Mouse events this widget leaves unused do not climb to its parent widget.
  w->setAttribute(Qt::WA_NoMousePropagation);
  w->setFocusPolicy(Qt::ClickFocus);
  w->setMouseTracking(true);  // moves arrive without a held button, as on the system
  // One filter per window. It also owns the window's timers, so they stop when it is deleted.
  m_d->filter = new WindowFilter(this);
  w->installEventFilter(m_d->filter);
}

Window::~Window() {
  // Unregistering first makes fromHandle miss this window during the rest of teardown.
  registry().erase(m_handle);
  QWidget* w = m_d->widget;
  // A capture held by this window is released, so g_capture never names a dead handle.
  if (g_capture == m_handle) {
    g_capture = 0;
    if (w) w->releaseMouse();
  }
  if (m_d->filter) {
    m_d->filter->release();
    if (w) w->removeEventFilter(m_d->filter);
    // release() keeps a still-queued event from reaching the dead owner; during dispatch the
    // filter may be on the call stack, so deletion waits for the event loop.
    if (g_dispatchDepth > 0)
      m_d->filter->deleteLater();
    else
      delete m_d->filter;
  }
  if (!w) return;
  // Child windows of others are handed back as hidden top-level windows:
  // their owners destroy them, the platform never does.
  for (QWidget* child : w->findChildren<QWidget*>()) {
    // Only windows whose nearest window of ours is this one are handed back; deeper ones travel
    // with their own parent.
    if (handleOfWidget(child) && registeredAtOrAbove(child->parentWidget()) == w) {
      child->hide();
      child->setParent(nullptr, Qt::Window | Qt::FramelessWindowHint);
    }
  }
  // Clearing the handle makes a surviving, unowned widget count as a plain control from now on.
  w->setProperty(kHandleProperty, QVariant());
  if (!m_d->ownsWidget) return;
  w->hide();
  // Detaching now takes the widget out of its parent at once, even though the delete waits for the
  // event loop.
  if (g_dispatchDepth > 0) {
    w->setParent(nullptr);
    w->deleteLater();
  } else {
    delete w;
  }
}

Window* Window::fromHandle(int32_t handle) {
  // Handle 0 never names a window.
  if (handle == 0) return nullptr;
  auto it = registry().find(handle);
  return it == registry().end() ? nullptr : it->second;
}

bool Window::exists() const { return m_d->widget != nullptr; }

// Parent 0 makes the window top-level again. Refused without a widget, for an unknown parent and
// for a parent that would form a cycle.
bool Window::setParent(int32_t parent) {
  QWidget* w = m_d->widget;
  if (!w) return false;
  QWidget* np = nullptr;
  if (parent != 0) {
    Window* p = fromHandle(parent);
    np = p ? p->impl().widget.data() : nullptr;
    // Parenting to itself or to one of its own descendants would loop the widget tree.
    if (!np || np == w || w->isAncestorOf(np)) return false;
  }
  const QRect g = w->geometry();
  const bool shown = !w->isHidden();
  // A control of this window that holds its old top-level window's focus
  // gives it up first: the old window would keep pointing at it.
  if (QWidget* top = w->window(); top != nullptr && top != w) {
    QWidget* focus = top->focusWidget();
    if (focus != nullptr && (focus == w || w->isAncestorOf(focus))) focus->clearFocus();
  }
  // Reparenting in the toolkit hides the widget and may move it, which is why geometry and
  // visibility were saved above.
  w->setParent(np, np ? Qt::WindowFlags(Qt::Widget) : m_d->topLevelFlags());
  w->setGeometry(g);
  // Only a window shown before the move is shown again.
  if (shown) w->show();
  return true;
}

int32_t Window::parent() const {
  QWidget* w = m_d->widget;
  // Plain widgets between this window and the next window of ours up the tree are skipped; 0 when
  // there is none.
  return w ? handleOfWidget(registeredAtOrAbove(w->parentWidget())) : 0;
}

void Window::move(int32_t x, int32_t y) {
  if (QWidget* w = m_d->widget) w->move(x, y);
}

void Window::resize(int32_t width, int32_t height) {
  // Negative sizes are treated as 0.
  width = std::max(width, 0);
  height = std::max(height, 0);
  // A surface resizes through its own canvas, which then sizes the widget.
  if (m_d->surface && m_d->widget)
    m_d->surface->resize(width, height);
  else if (QWidget* w = m_d->widget)
    w->resize(width, height);
}

void Window::setGeometry(int32_t x, int32_t y, int32_t width, int32_t height) {
  move(x, y);
  resize(width, height);
}

platform::gfx::Rect Window::geometry() const {
  QWidget* w = m_d->widget;
  return w ? toRect(w->geometry()) : platform::gfx::Rect{};
}

platform::gfx::Rect Window::screenRect() const {
  QWidget* w = m_d->widget;
  if (!w) return {};
  // Screen position of the client origin; the size is that of the widget.
  const QPoint p = w->mapToGlobal(QPoint(0, 0));
  return platform::gfx::Rect::sized(p.x(), p.y(), w->width(), w->height());
}

void Window::clientToScreen(int32_t& x, int32_t& y) const {
  const platform::gfx::Rect r = screenRect();
  x += r.left;
  y += r.top;
}

void Window::screenToClient(int32_t& x, int32_t& y) const {
  const platform::gfx::Rect r = screenRect();
  x -= r.left;
  y -= r.top;
}

void Window::raise() {
  if (QWidget* w = m_d->widget) w->raise();
}

// True when a sibling of this child window, or a widget inside such a sibling, has its own native
// window. Top-level windows and child windows without a parent give false.
bool Window::coveredBySiblingSurfaces() const {
  QWidget* w = m_d->widget;
  QWidget* parent = w && !w->isWindow() ? w->parentWidget() : nullptr;
  if (!parent) return false;
  // Native widgets, and containers of another platform window (a GL
  // surface).
  const auto ownsSurface = [](const QWidget* v) {
    // A QWindowContainer holds another platform window even when it has no native id of its own.
    return v->internalWinId() != 0 || v->inherits("QWindowContainer");
  };
  for (QObject* o : parent->children()) {
    auto* sibling = qobject_cast<QWidget*>(o);
    if (!sibling || sibling == w || sibling->isWindow()) continue;
    if (ownsSurface(sibling)) return true;
    for (QWidget* inner : sibling->findChildren<QWidget*>())
      if (!inner->isWindow() && ownsSurface(inner)) return true;
  }
  return false;
}

void Window::lower() {
  if (QWidget* w = m_d->widget) w->lower();
}

bool Window::stackUnder(int32_t sibling) {
  Window* s = fromHandle(sibling);
  QWidget* w = m_d->widget;
  QWidget* sw = s ? s->impl().widget.data() : nullptr;
  // Only siblings under the same parent widget can be restacked.
  if (!w || !sw || sw == w || sw->parentWidget() != w->parentWidget()) return false;
  w->stackUnder(sw);
  return true;
}

void Window::setTopMost(bool topMost) {
  // The option is stored even for child windows, so a later move to the top level applies it.
  m_d->options.topMost = topMost;
  QWidget* w = m_d->widget;
  if (!w || !w->isWindow()) return;
  const bool shown = !w->isHidden();
  w->setWindowFlag(Qt::WindowStaysOnTopHint, topMost);  // hides the window
  if (shown) w->show();
}

void Window::show() {
  if (QWidget* w = m_d->widget) w->show();
}

void Window::hide() {
  if (QWidget* w = m_d->widget) w->hide();
}

bool Window::isVisible() const {
  QWidget* w = m_d->widget;
  return w && w->isVisible();
}

void Window::setEnabled(bool enabled) {
  QWidget* w = m_d->widget;
  if (!w) return;
  w->setEnabled(enabled);
  // A disabled window also lets mouse events pass through to whatever lies beneath it.
  w->setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
}

bool Window::isEnabled() const {
  QWidget* w = m_d->widget;
  return w && w->isEnabled();
}

void Window::activate() {
  if (QWidget* w = m_d->widget) w->activateWindow();
}

void Window::setFocus() {
  if (QWidget* w = m_d->widget) w->setFocus(Qt::OtherFocusReason);
}

bool Window::hasFocus() const {
  QWidget* w = m_d->widget;
  return w && w->hasFocus();
}

int32_t Window::windowState() const {
  QWidget* w = m_d->widget;
  if (!w) return 0;
  const Qt::WindowStates s = w->windowState();
  // Minimised wins when the toolkit reports both states.
  if (s & Qt::WindowMinimized) return 1;
  if (s & Qt::WindowMaximized) return 2;
  return 0;
}

void Window::setWindowState(int32_t state) {
  QWidget* w = m_d->widget;
  if (!w) return;
  // Covers the toolkit's state-change event, which is sent during the call, so the filter raises
  // no msg::SysCommand for it.
  m_d->settingState = true;
  w->setWindowState(state == 1   ? Qt::WindowMinimized
                    : state == 2 ? Qt::WindowMaximized
                                 : Qt::WindowNoState);
  m_d->settingState = false;
}

void Window::setTitle(const std::string& title) {
  m_d->title = title;
  if (QWidget* w = m_d->widget) w->setWindowTitle(QString::fromStdString(title));
}

const std::string& Window::title() const { return m_d->title; }

void Window::setClassName(const std::string& className) { m_d->className = className; }

const std::string& Window::className() const { return m_d->className; }

namespace {
// Searches only top-level windows. A null className matches any class, and among several matches
// the lowest handle wins, whatever order the map keeps.
int32_t findTopLevel(const std::string* className, const std::string& title) {
  int32_t found = 0;
  for (const auto& [handle, window] : registry()) {
    if (window->parent() == 0 && (className == nullptr || window->className() == *className) &&
        window->title() == title && (found == 0 || handle < found)) {
      found = handle;
    }
  }
  return found;
}
}  // namespace

int32_t findWindow(const std::string& className, const std::string& title) {
  return findTopLevel(&className, title);
}

int32_t findWindowByTitle(const std::string& title) { return findTopLevel(nullptr, title); }

bool Window::setIcon(const std::string& path) {
  QWidget* w = m_d->widget;
  if (!w) return false;
  std::unique_ptr<platform::gfx::Canvas> picture = platform::gfx::loadPicture(path);
  if (!picture) return false;
  w->setWindowIcon(QIcon(QPixmap::fromImage(platform::gfx::qimage(*picture))));
  return true;
}

void Window::setBackground(platform::gfx::Colour colour) {
  m_d->options.background = colour;
  QWidget* w = m_d->widget;
  if (!w || m_d->surface) return;  // a surface shows its canvas
  QPalette p = w->palette();
  p.setColor(QPalette::Window, platform::gfx::toQColor(colour));
  w->setPalette(p);
  w->setAutoFillBackground(true);
}

void Window::repaint() {
  if (QWidget* w = m_d->widget) w->repaint();
}

void Window::setTaskbar(bool taskbar) {
  m_d->options.taskbar = taskbar;
  QWidget* w = m_d->widget;
  if (!w || !w->isWindow()) return;
  const bool shown = !w->isHidden();
  // Keeps the hint flags, such as frameless and stay-on-top, and swaps only the window type.
  const Qt::WindowFlags hints = w->windowFlags() & ~Qt::WindowType_Mask;
  w->setWindowFlags(hints | (taskbar ? Qt::Window : Qt::Tool));  // hides the window
  if (shown) w->show();
}

void Window::setDropHandler(DropHandler handler) {
  m_d->dropHandler = std::move(handler);
  if (QWidget* w = m_d->widget) w->setAcceptDrops(m_d->dropHandler != nullptr);
}

void Window::setDoubleClicks(bool on) { m_d->doubleClicks = on; }

void Window::setCharMessages(bool on) { m_d->charMessages = on; }

void Window::setWantAllKeys(bool on) { m_d->wantAllKeys = on; }

bool Window::wantAllKeys() const { return m_d->wantAllKeys; }

void Window::setAcceptFiles(bool on) {
  if (!on) {
    setDropHandler(nullptr);
    return;
  }
  setDropHandler([this](DropEvent& e) {
    // A drag without local files is refused; with files, the only effect offered is a copy.
    if (e.data.files.empty()) {
      e.effect = dropeffect::None;
      return;
    }
    e.effect = dropeffect::Copy;
    if (!e.drop) return;
    Message m{msg::DropFiles, 0, makeParam(floorToInt(e.x), floorToInt(e.y))};
    // Points at the drop's file list, which lives only for this delivery; the procedure must copy
    // what it keeps.
    m.files = &e.data.files;
    m_d->deliver(m);
  });
}

bool Window::setTimer(int32_t id, uint32_t intervalMs) {
  if (!m_d->filter) return false;
  // Restarting an existing number replaces its old timer instead of adding a second.
  killTimer(id);
  // Intervals above INT32_MAX milliseconds are clamped to it.
  const int qtId = m_d->filter->startTimer(int(std::min<uint32_t>(intervalMs, INT32_MAX)));
  // The toolkit returns 0 when it cannot start a timer; the number then stays unset.
  if (qtId == 0) return false;
  m_d->timers[id] = qtId;
  return true;
}

bool Window::killTimer(int32_t id) {
  auto it = m_d->timers.find(id);
  if (it == m_d->timers.end()) return false;
  if (m_d->filter) m_d->filter->killTimer(it->second);
  m_d->timers.erase(it);
  return true;
}

bool Window::setCapture() {
  QWidget* w = m_d->widget;
  if (!w || !w->isVisible()) return false;
  // Only one window holds the capture; taking it from another releases that one first.
  if (g_capture != 0 && g_capture != m_handle) releaseCapture();
  w->grabMouse();
  g_capture = m_handle;
  return true;
}

int32_t captureWindow() { return g_capture; }

void releaseCapture() {
  const int32_t held = g_capture;
  // Cleared before releasing, so nothing run by the release still sees the old holder.
  g_capture = 0;
  if (QWidget* w = detail::widgetOf(held)) w->releaseMouse();
}

void Window::setCursorShape(int32_t shape) {
  m_d->cursorShape = shape;
  if (QWidget* w = m_d->widget) w->setCursor(cursorOf(shape));
}

int32_t Window::cursorShape() const { return m_d->cursorShape; }

bool Window::present(const platform::gfx::DibSection& dib, const platform::gfx::Rect& source,
                     int32_t x, int32_t y) {
  // Only windows of their own have a WindowWidget; surfaces give false here.
  auto* w = dynamic_cast<WindowWidget*>(m_d->widget.data());
  if (!w) return false;
  QImage& image = w->presented;
  // When the widget's size changed, the image is remade at the new size: old pixels stay at the
  // top-left and the rest takes the background colour.
  if (image.size() != w->size()) {
    QImage resized(w->size(), QImage::Format_RGB32);
    resized.fill(platform::gfx::toQRgb(m_d->options.background));
    if (!image.isNull()) QPainter(&resized).drawImage(0, 0, image);
    image = std::move(resized);
  }
  // The source inside the bitmap, then its place inside the window.
  const platform::gfx::Rect src =
      source.intersected(platform::gfx::Rect{0, 0, dib.width(), dib.height()});
  // Maps bitmap to window: with source at 10,10 and x,y at 0,0, dx and dy are -10, so bitmap pixel
  // 10,10 lands on window pixel 0,0. The result is then clipped to the image, in 64 bits against
  // overflow.
  const int64_t dx = int64_t(x) - source.left, dy = int64_t(y) - source.top;
  const int64_t left = std::max<int64_t>(src.left + dx, 0);
  const int64_t top = std::max<int64_t>(src.top + dy, 0);
  const int64_t right = std::min<int64_t>(src.right + dx, image.width());
  const int64_t bottom = std::min<int64_t>(src.bottom + dy, image.height());
  if (src.isEmpty() || left >= right || top >= bottom) return true;
  const int32_t bpp = dib.bytesPerPixel();
  for (int64_t ty = top; ty < bottom; ++ty) {
    // Reads each clipped row of the bitmap back through dx and dy.
    const uint8_t* s = dib.row(int32_t(ty - dy)) + (left - dx) * bpp;
    auto* d = reinterpret_cast<QRgb*>(image.scanLine(int(ty))) + left;
    if (bpp == 2) {
      for (int64_t n = right - left; n > 0; --n, s += 2) {
        const uint32_t v = uint32_t(s[0]) | (uint32_t(s[1]) << 8);
        // A 16-bit pixel holds 5 bits each of red, green and blue; (r<<3)|(r>>2) widens each to 8
        // bits, so 31 gives 255 and 0 gives 0.
        const uint32_t r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
        *d++ = qRgb(int((r << 3) | (r >> 2)), int((g << 3) | (g >> 2)), int((b << 3) | (b >> 2)));
      }
    } else {
      // Other depths are read as blue, green, red bytes, stepping bpp bytes per pixel; any fourth
      // byte is skipped and alpha is set opaque.
      for (int64_t n = right - left; n > 0; --n, s += bpp)
        *d++ = 0xFF000000u | (uint32_t(s[2]) << 16) | (uint32_t(s[1]) << 8) | s[0];
    }
  }
  w->update(QRect(int(left), int(top), int(right - left), int(bottom - top)));
  return true;
}

platform::gfx::Colour Window::presentedPixel(int32_t x, int32_t y) const {
  auto* w = dynamic_cast<WindowWidget*>(m_d->widget.data());
  // Outside the image, or before anything was presented, the pixel reads as 0.
  if (!w || !w->presented.valid(x, y)) return 0;
  return platform::gfx::fromQRgb(w->presented.pixel(x, y));
}

void Window::setProcedure(Procedure procedure) { m_d->procedure = std::move(procedure); }

int32_t Window::addSubclass(Subclass subclass) {
  if (!subclass) return 0;
  // Ids start at 1 and only grow, so 0 can mean "none added" and a removed id never returns.
  const int32_t id = m_d->nextSubclassId++;
  m_d->subclasses.push_back({id, std::make_shared<Subclass>(std::move(subclass))});
  return id;
}

bool Window::removeSubclass(int32_t id) {
  auto& list = m_d->subclasses;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->id == id) {
      list.erase(it);
      return true;
    }
  return false;
}

int32_t Window::addHook(Before before, After after) {
  return addSubclass(
      [before = std::move(before), after = std::move(after)](Message& m, const CallOld& callOld) {
        int32_t result = 0;
        if (before) before(m, result);
        // A before hook that sets the message to 0 stops the chain here, returning the result it
        // set; after then does not run.
        if (m.message == 0) return result;
        result = callOld(m);
        if (after) after(m);
        return result;
      });
}

int32_t Window::send(Message& message) {
  // Unlike platform events, a sent message has no platform processing, so runProcedure forwards an
  // unused wheel to the parent itself.
  return m_d->dispatch(message, [this](Message& m) { return m_d->runProcedure(m, true); });
}

// ---------------------------------------------------------------- queries

int32_t windowFromPoint(int32_t x, int32_t y) {
  if (!platform::gfx::ensureGuiApplication()) return 0;
  // The display is asked again only after a change (window/events/PointerState.h).
  static detail::PointerReading<int32_t, Point> reading;
  // Finds the widget under the screen point and climbs to the nearest enabled window of ours; 0
  // when there is none.
  return reading.Get(Point{x, y}, [x, y] {
    QWidget* w = QApplication::widgetAt(QPoint(x, y));
    for (; w; w = w->parentWidget()) {
      const int32_t h = handleOfWidget(w);
      // A disabled window is passed over, and the search climbs on to its ancestors.
      if (h && w->isEnabled()) return h;
    }
    return 0;
  });
}

int32_t childWindowFromPoint(int32_t parent, int32_t x, int32_t y, uint32_t flags) {
  QWidget* pw = detail::widgetOf(parent);
  if (!pw || !pw->rect().contains(x, y)) return 0;
  const QObjectList& kids = pw->children();
  // Children are listed bottom to top in stacking order, so walking backwards finds the topmost
  // hit first; x and y are in the parent's client coordinates.
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    if (!(*it)->isWidgetType()) continue;
    auto* c = static_cast<QWidget*>(*it);
    const int32_t h = handleOfWidget(c);
    if (!h) continue;
    if ((flags & cwp::SkipInvisible) && c->isHidden()) continue;
    if ((flags & cwp::SkipDisabled) && !c->isEnabled()) continue;
    if (c->geometry().contains(x, y)) return h;
  }
  // A point inside the parent but on none of its child windows gives the parent itself; a point
  // outside it gives 0.
  return parent;
}

int32_t focusWindow() {
  if (!platform::gfx::ensureGuiApplication()) return 0;
  // The focus may sit on a plain control, so the nearest window of ours at or above it is named.
  QWidget* w = registeredAtOrAbove(QApplication::focusWidget());
  return handleOfWidget(w);
}

}  // namespace platform::win
