/*
 * Provides GL windows that sit inside the program's table windows, plus offscreen GL contexts that
 * draw into a frame buffer object. GlWindow::create builds a win::Window frame and puts a
 * GlSurface into it through a widget container. It also registers the handle and makes a context.
 * A hook on the frame keeps the container and surface sized to it. GlSurface::event turns Qt
 * events into GlWindowListener calls and forwards keys to the host window. GlOffscreen pairs an
 * offscreen surface and context with a GlFrameBuffer, which makeCurrent binds again.
 */
#include "gl/GlWindow.h"

#include <QCursor>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPointer>
#include <QSurfaceFormat>
#include <QUrl>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <unordered_map>

#include "gfx/GuiApp.h"
#include "gl/GlFrameBuffer.h"
#include "gl/GlQt.h"
#include "window/Message.h"
#include "window/Window.h"
#include "window/events/InputState.h"
#include "window/events/Keys.h"

namespace platform::gl {

namespace {

// Events of GL windows being delivered at the moment: a window destroyed
// meanwhile leaves its platform objects to the event loop to delete.
int g_dispatchDepth = 0;
// Counts nested event deliveries while GlSurface::event runs. teardown reads the count to choose
// deferred deletion of the container.
struct DispatchScope {
  DispatchScope() { ++g_dispatchDepth; }
  ~DispatchScope() { --g_dispatchDepth; }
};

// Maps each live window's handle to its GlWindow for fromHandle. create adds the entry; teardown
// and surfaceGone remove it.
std::unordered_map<int32_t, GlWindow*>& registry() {
  static std::unordered_map<int32_t, GlWindow*> windows;
  return windows;
}

// Asks for an OpenGL 2.1 compatibility context with 8 bits per colour channel and no alpha or
// stencil. Swap interval 0 means no wait for vertical sync. Depth bits are clamped, so -5 asks for
// none and 40 for 32.
QSurfaceFormat contextFormat(bool doubleBuffered, int32_t depthBits = 0) {
  QSurfaceFormat format;
  format.setRenderableType(QSurfaceFormat::OpenGL);
  format.setVersion(2, 1);
  format.setProfile(QSurfaceFormat::CompatibilityProfile);
  format.setRedBufferSize(8);
  format.setGreenBufferSize(8);
  format.setBlueBufferSize(8);
  format.setAlphaBufferSize(0);
  format.setDepthBufferSize(std::clamp(depthBits, 0, 32));
  format.setStencilBufferSize(0);
  format.setSwapBehavior(doubleBuffered ? QSurfaceFormat::DoubleBuffer
                                        : QSurfaceFormat::SingleBuffer);
  format.setSwapInterval(0);
  return format;
}

// Returns 0 for NaN and for values outside int32 range. Otherwise it floors rather than truncates,
// so -0.3 gives -1, not 0.
int32_t floorToInt(double v) {
  if (!(v > -2147483648.0 && v < 2147483647.0)) return 0;
  return static_cast<int32_t>(std::floor(v));
}

// The return after the switch covers values outside the enum.
Qt::CursorShape shapeOf(GlCursor cursor) {
  switch (cursor) {
    case GlCursor::Arrow:
      return Qt::ArrowCursor;
    case GlCursor::Forbidden:
      return Qt::ForbiddenCursor;
    case GlCursor::AppStarting:
      return Qt::BusyCursor;
    case GlCursor::Wait:
      return Qt::WaitCursor;
    case GlCursor::SizeAll:
      return Qt::SizeAllCursor;
    case GlCursor::SizeVertical:
      return Qt::SizeVerCursor;
    case GlCursor::SizeHorizontal:
      return Qt::SizeHorCursor;
    case GlCursor::SizeNeSw:
      return Qt::SizeBDiagCursor;
    case GlCursor::SizeNwSe:
      return Qt::SizeFDiagCursor;
    case GlCursor::Cross:
      return Qt::CrossCursor;
    case GlCursor::IBeam:
      return Qt::IBeamCursor;
    case GlCursor::Help:
      return Qt::WhatsThisCursor;
    case GlCursor::None:
      return Qt::BlankCursor;
  }
  return Qt::ArrowCursor;
}

}  // namespace

// The platform window with the OpenGL surface; it turns its events into
// listener calls.
class GlSurface : public QWindow {
 public:
  // The format matches the one create asks of the context, including the depth bits set before
  // create, so that context can draw to this surface.
  GlSurface(GlWindow::Impl* owner, int32_t depthBits) : m_owner(owner) {
    setSurfaceType(QSurface::OpenGLSurface);
    setFormat(contextFormat(true, depthBits));
    // A click would otherwise give it the keyboard focus.
    setFlag(Qt::WindowDoesNotAcceptFocus);
  }
  // Called by teardown. Later events then fall through to QWindow::event instead of reaching an
  // Impl that may be gone.
  void release() { m_owner = nullptr; }

 protected:
  bool event(QEvent* e) override;

 private:
  GlWindow::Impl* m_owner;
};

// State shared by GlWindow, its surface's event handler and the lambdas set in create, all of
// which hold a raw pointer to it.
struct GlWindow::Impl {
  GlWindow& owner;
  GlWindowListener* listener = nullptr;
  std::unique_ptr<win::Window> frame;  // the window in the table; holds the container
  QPointer<QWidget> container;
  QPointer<GlSurface> surface;
  std::unique_ptr<QOpenGLContext> context;
  int32_t handle = 0;
  // Starting at -1 makes the first real size, even 0x0, always reported.
  int32_t reportedWidth = -1, reportedHeight = -1;
  bool acceptDrops = false;
  int32_t depthBits = 0;
  bool alive = false;  // a window exists and its end was not reported yet

  explicit Impl(GlWindow& o) : owner(o) {}

  // The hook's fit and the surface's Resize event can both report the same size; only the first
  // one calls onResize.
  void reportSize(int32_t w, int32_t h) {
    if (w == reportedWidth && h == reportedHeight) return;
    reportedWidth = w;
    reportedHeight = h;
    if (listener) listener->onResize(w, h);
  }

  // Fits the container and the surface to the window.
  void fit(int32_t w, int32_t h) {
    if (container) container->setGeometry(0, 0, w, h);
    if (surface) surface->resize(w, h);
    reportSize(w, h);
  }

  // The platform took the surface away (its parent went): the context goes
  // with it and the listener hears of it once.
  void surfaceGone() {
    // Runs from the surface's destroyed signal. Resetting the context and removing the handle are
    // harmless if teardown already did them; alive makes onDestroyed happen at most once.
    context.reset();
    registry().erase(handle);
    if (!alive) return;
    alive = false;
    if (listener) listener->onDestroyed();
  }

  void teardown() {
    // First the context is dropped, then the surface is released and its signals disconnected.
    // Only after that is the container deleted, so neither event() nor the destroyed lambda
    // reaches this Impl during deletion.
    registry().erase(handle);
    if (context) {
      if (QOpenGLContext::currentContext() == context.get()) context->doneCurrent();
      context.reset();
    }
    if (surface) {
      surface->release();
      QObject::disconnect(surface, nullptr, nullptr, nullptr);
    }
    if (QWidget* c = container) {
      c->hide();
      // Deleting the container here would destroy the GlSurface whose event() is still on the
      // stack. deleteLater waits for the event loop.
      if (g_dispatchDepth > 0) {
        // Its surface is delivering an event right now.
        c->setParent(nullptr);
        c->deleteLater();
      } else {
        delete c;
      }
    }
    frame.reset();
    handle = 0;
    reportedWidth = reportedHeight = -1;
    // alive is cleared before the call. A listener that calls destroy from onDestroyed then does
    // not hear it twice.
    const bool report = alive;
    alive = false;
    if (report && listener) listener->onDestroyed();
  }
};

// The DispatchScope lasts for the whole switch, so a listener that destroys the window only defers
// deleting the container.
bool GlSurface::event(QEvent* e) {
  GlWindow::Impl* d = m_owner;
  if (!d || !d->listener) return QWindow::event(e);
  DispatchScope scope;
  GlWindowListener* l = d->listener;
  switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
      auto* m = static_cast<QMouseEvent*>(e);
      GlMouseEvent ev;
      if (e->type() == QEvent::MouseMove) {
        ev.kind = GlMouseEvent::Kind::Move;
      } else {
        ev.button = win::buttonFromQt(uint32_t(m->button()));
        if (ev.button == 0) return true;  // buttons the system does not know
        ev.kind = e->type() == QEvent::MouseButtonPress     ? GlMouseEvent::Kind::Down
                  : e->type() == QEvent::MouseButtonRelease ? GlMouseEvent::Kind::Up
                                                            : GlMouseEvent::Kind::DoubleClick;
      }
      ev.buttons = win::buttonsFromQt(uint32_t(m->buttons()));
      ev.shift = win::shiftMaskFromQt(uint32_t(m->modifiers()));
      // Local positions are floored: 10.7 gives 10.
      ev.x = floorToInt(m->position().x());
      ev.y = floorToInt(m->position().y());
      l->onMouse(ev);
      return true;
    }
    case QEvent::Wheel: {
      auto* w = static_cast<QWheelEvent*>(e);
      // Only the vertical angle delta is passed on, in eighths of a degree. Horizontal-only wheel
      // events give no call.
      const int delta = w->angleDelta().y();
      if (delta == 0) return true;
      // Unlike mouse events, the wheel passes global screen coordinates.
      const QPointF g = w->globalPosition();
      l->onWheel(delta, floorToInt(g.x()), floorToInt(g.y()),
                 win::shiftMaskFromQt(uint32_t(w->modifiers())),
                 win::buttonsFromQt(uint32_t(w->buttons())));
      return true;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      auto* k = static_cast<QKeyEvent*>(e);
      const bool down = e->type() == QEvent::KeyPress;
      const int32_t vk =
          win::virtualKeyFromQt(k->key(), (k->modifiers() & Qt::KeypadModifier) != 0);
      const int16_t shift = win::shiftMaskFromQt(uint32_t(k->modifiers()));
      // The window the GL window sits in, asked before the listener runs
      // (which may destroy this window).
      const int32_t parent = m_owner && m_owner->frame ? m_owner->frame->parent() : 0;
      // Presses, auto-repeat ones included, and real releases are noted. Auto-repeat releases are
      // skipped, so a held key stays down in the shared key state.
      if (vk != 0 && (!k->isAutoRepeat() || down)) win::detail::noteKey(vk, down);
      // A child GL window never takes the focus by itself (a click leaves it
      // where it was): the display hears keys only while it was given the
      // focus. Keys that reach it under the pointer without the focus are
      // the host's alone, as if typed on the host.
      const bool own = parent == 0 || QGuiApplication::focusWindow() == this;
      if (own && vk != 0) l->onKey(down, vk, shift, k->isAutoRepeat());
      // m_owner is checked again because onKey may have destroyed the window, and teardown clears
      // m_owner through release.
      if (own && down && m_owner && m_owner->listener) {
        // Characters below 32 and 127 are skipped, so Enter or Backspace give onKey but no onChar.
        for (const uint c : k->text().toUcs4())
          if (c >= 32 && c != 127) m_owner->listener->onChar(c);
      }
      // The key goes on to the window the GL window sits in, so that the
      // host's keys (its shortcuts) work whatever the pointer is over.
      if (vk != 0 && parent != 0) {
        if (win::Window* host = win::Window::fromHandle(parent)) {
          win::Message m;
          m.message = down ? win::msg::KeyDown : win::msg::KeyUp;
          m.wParam = vk;
          // Repeat count 1 in the low bits, bit 30 set for an auto-repeat, bit 31 set on release.
          m.lParam = 1 | (k->isAutoRepeat() ? (1 << 30) : 0) | (down ? 0 : int32_t(1u << 31));
          m.shift = shift;
          host->send(m);
        }
      }
      return true;
    }
    case QEvent::Expose:
      // Expose events also come when the window becomes hidden; onExpose is called only when it is
      // exposed.
      if (isExposed()) l->onExpose();
      return QWindow::event(e);
    case QEvent::Resize: {
      const QSize s = static_cast<QResizeEvent*>(e)->size();
      d->reportSize(s.width(), s.height());
      return QWindow::event(e);
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* drag = static_cast<QDropEvent*>(e);
      // Accepting on enter and move marks the drag as droppable; ignoring refuses it.
      if (d->acceptDrops && drag->mimeData() && drag->mimeData()->hasUrls())
        drag->acceptProposedAction();
      else
        drag->ignore();
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(e);
      if (!d->acceptDrops || !drop->mimeData()) return true;
      const QList<QUrl> urls = drop->mimeData()->urls();
      // Only the first file of a drop is handed on.
      if (urls.isEmpty() || !urls.front().isLocalFile()) return true;
      drop->acceptProposedAction();
      const QPointF p = drop->position();
      l->onDropFile(urls.front().toLocalFile().toStdString(), floorToInt(p.x()), floorToInt(p.y()));
      return true;
    }
    default:
      return QWindow::event(e);
  }
}

// ---------------------------------------------------------------- GlWindow

GlWindow::GlWindow(GlWindowListener* listener) : m_d(std::make_unique<Impl>(*this)) {
  m_d->listener = listener;
}

GlWindow::~GlWindow() {
  m_d->listener = nullptr;  // the owner is going: nobody to tell
  m_d->teardown();
}

// Finds only windows that were created and not yet torn down. 0 and unknown handles give nullptr.
GlWindow* GlWindow::fromHandle(int32_t handle) {
  auto it = registry().find(handle);
  return it == registry().end() ? nullptr : it->second;
}

bool GlWindow::create(int32_t x, int32_t y, int32_t width, int32_t height, int32_t parent,
                      bool child, bool visible) {
  // Any earlier window is torn down first, so its onDestroyed comes before the new window exists.
  destroy();
  if (!gfx::ensureGuiApplication()) return false;
  win::Window::Options options;
  // A parent handle with no window behind it gives a top-level window rather than a failure.
  options.parent = child && win::Window::fromHandle(parent) ? parent : 0;
  options.taskbar = false;
  options.background = 0;
  auto frame = std::make_unique<win::Window>(options);
  QWidget* host = win::detail::widgetOf(frame->handle());
  if (!host) return false;

  Impl& d = *m_d;
  d.frame = std::move(frame);
  d.handle = d.frame->handle();
  // The surface holds the Impl, not the GlWindow, which is why teardown must release it.
  auto* surface = new GlSurface(m_d.get(), m_d->depthBits);
  d.surface = surface;
  d.container = QWidget::createWindowContainer(surface, host);
  d.container->setFocusPolicy(Qt::NoFocus);
  // When destroyed fires, the QPointer may already read null. So both null and this same surface
  // count as current, and a surface from an earlier create is ignored.
  QObject::connect(surface, &QObject::destroyed, [impl = m_d.get(), surface]() {
    if (impl->surface == nullptr || impl->surface == surface) impl->surfaceGone();
  });
  // Sizes and position follow the window in the table, also when a host
  // moves or sizes it by handle.
  d.frame->addHook(nullptr, [impl = m_d.get()](const win::Message& m) {
    // Width and height are in the low and high words of lParam. Masking with 0xFFFF keeps each in
    // 0..65535.
    if (m.message == win::msg::Size)
      impl->fit(win::lowWord(m.lParam) & 0xFFFF, win::highWord(m.lParam) & 0xFFFF);
    else if (m.message == win::msg::Move && impl->listener)
      impl->listener->onMove(win::lowWord(m.lParam), win::highWord(m.lParam));
  });
  // The window counts as existing from here, so exists() holds in listener calls that setGeometry
  // triggers through the hook.
  d.alive = true;
  registry()[d.handle] = this;
  d.frame->setGeometry(x, y, width, height);
  // fit is also called directly, with negative sizes clamped to 0. If the hook already fitted the
  // same size, reportSize makes this call silent.
  d.fit(std::max(width, 0), std::max(height, 0));
  surface->create();

  auto context = std::make_unique<QOpenGLContext>();
  context->setFormat(contextFormat(true, d.depthBits));
  // If the context fails, the window still exists without one. hasContext is then false, and
  // makeCurrent, swapBuffers and readFrame do nothing.
  if (context->create()) d.context = std::move(context);
  if (d.listener) d.listener->onMove(x, y);
  if (visible) d.frame->show();
  return true;
}

void GlWindow::destroy() { m_d->teardown(); }

// Used by the next create only; an existing surface keeps its format.
void GlWindow::setDepthBits(int32_t bits) { m_d->depthBits = std::clamp(bits, 0, 32); }

// alive turns false on teardown or surfaceGone, and the QPointer turns null once the platform
// deletes the surface.
bool GlWindow::exists() const { return m_d->alive && m_d->surface; }

int32_t GlWindow::handle() const { return exists() ? m_d->handle : 0; }

bool GlWindow::setParent(int32_t parent, bool child) {
  if (!exists()) return false;
  return m_d->frame->setParent(child ? parent : 0);
}

void GlWindow::setGeometry(int32_t x, int32_t y, int32_t width, int32_t height) {
  if (!exists()) return;
  m_d->frame->setGeometry(x, y, width, height);
  m_d->fit(std::max(width, 0), std::max(height, 0));
}

void GlWindow::show(bool on) {
  if (!exists()) return;
  if (on)
    m_d->frame->show();
  else
    m_d->frame->hide();
}

bool GlWindow::isVisible() const { return exists() && m_d->frame->isVisible(); }

bool GlWindow::isExposed() const { return isVisible() && m_d->surface->isExposed(); }

int32_t GlWindow::width() const { return exists() ? m_d->surface->width() : 0; }

int32_t GlWindow::height() const { return exists() ? m_d->surface->height() : 0; }

void GlWindow::setCursor(GlCursor cursor) {
  if (exists()) m_d->surface->setCursor(QCursor(shapeOf(cursor)));
}

void GlWindow::setAcceptDrops(bool on) { m_d->acceptDrops = on; }

// Clears the flag set in the GlSurface constructor so the window can take the focus when asked.
void GlWindow::setFocus() {
  if (!exists()) return;
  m_d->surface->setFlag(Qt::WindowDoesNotAcceptFocus, false);
  m_d->surface->requestActivate();
}

bool GlWindow::hasFocus() const {
  return exists() && QGuiApplication::focusWindow() == m_d->surface.data();
}

bool GlWindow::hasContext() const { return exists() && m_d->context != nullptr; }

bool GlWindow::makeCurrent() {
  if (!hasContext()) return false;
  return m_d->context->makeCurrent(m_d->surface);
}

void GlWindow::doneCurrent() {
  if (m_d->context && QOpenGLContext::currentContext() == m_d->context.get())
    m_d->context->doneCurrent();
}

namespace {
// Counts swaps of all GlWindows together. Relaxed ordering is used because it is only a tally.
std::atomic<uint64_t> g_framesShown{0};
}  // namespace

uint64_t GlWindow::framesShown() { return g_framesShown.load(std::memory_order_relaxed); }

void GlWindow::swapBuffers() {
  // Does nothing unless this window's context is current, so a call made while another context is
  // drawing is ignored.
  if (!hasContext() || QOpenGLContext::currentContext() != m_d->context.get()) return;
  m_d->context->swapBuffers(m_d->surface);
  g_framesShown.fetch_add(1, std::memory_order_relaxed);
}

GlFrame GlWindow::readFrame() {
  if (!hasContext() || QOpenGLContext::currentContext() != m_d->context.get()) return {};
  // Reads the read buffer at the surface's current size.
  return readCurrentFrame(width(), height());
}

QWindow* surfaceWindow(GlWindow& window) {
  // Returns nullptr once the window no longer exists.
  return window.exists() ? window.m_d->surface.data() : nullptr;
}

// ---------------------------------------------------------------- GlOffscreen

struct GlOffscreen::Impl {
  std::unique_ptr<QOffscreenSurface> surface;
  std::unique_ptr<QOpenGLContext> context;
  GlFrameBuffer target;
  bool depth = false;

  // The frame buffer objects can only be deleted with their context current, so it is made current
  // first. If that fails, the second release just forgets the names.
  void release() {
    if (context && surface && context->makeCurrent(surface.get())) {
      target.release();
      context->doneCurrent();
    }
    target.release();
    context.reset();
    surface.reset();
  }
};

GlOffscreen::GlOffscreen() : m_d(std::make_unique<Impl>()) {}

GlOffscreen::~GlOffscreen() { m_d->release(); }

bool GlOffscreen::create(int32_t width, int32_t height, int32_t depthBits) {
  m_d->release();
  if (width <= 0 || height <= 0 || !gfx::ensureGuiApplication()) return false;
  auto surface = std::make_unique<QOffscreenSurface>();
  surface->setFormat(contextFormat(false));
  surface->create();
  auto context = std::make_unique<QOpenGLContext>();
  context->setFormat(contextFormat(false));
  // On failure the local surface and context are freed by their unique_ptrs; m_d stays released.
  if (!surface->isValid() || !context->create() || !context->makeCurrent(surface.get()))
    return false;
  m_d->surface = std::move(surface);
  m_d->context = std::move(context);
  // Only whether depth is wanted is kept. The frame buffer's depth is 24 bits whatever depthBits
  // asks.
  m_d->depth = depthBits > 0;
  if (!m_d->target.bind(width, height, m_d->depth)) {
    m_d->release();
    return false;
  }
  // The viewport covers the whole target. The context is then left not current, so callers must
  // call makeCurrent before drawing.
  m_d->context->functions()->glViewport(0, 0, width, height);
  m_d->context->doneCurrent();
  return true;
}

bool GlOffscreen::hasContext() const { return m_d->context != nullptr; }

bool GlOffscreen::makeCurrent() {
  if (!hasContext() || !m_d->context->makeCurrent(m_d->surface.get())) return false;
  // Binding after makeCurrent sends drawing to the target. Same size and depth reuse the existing
  // objects, so nothing is rebuilt.
  return m_d->target.bind(m_d->target.width(), m_d->target.height(), m_d->depth);
}

void GlOffscreen::doneCurrent() {
  if (m_d->context && QOpenGLContext::currentContext() == m_d->context.get())
    m_d->context->doneCurrent();
}

int32_t GlOffscreen::width() const { return m_d->target.width(); }

int32_t GlOffscreen::height() const { return m_d->target.height(); }

GlFrame GlOffscreen::readFrame() {
  if (!hasContext() || QOpenGLContext::currentContext() != m_d->context.get()) return {};
  // Reads the whole target, which makeCurrent left bound.
  return readCurrentFrame(m_d->target.width(), m_d->target.height());
}

}  // namespace platform::gl
