/*
 * Backs each Surface with a Canvas and, when asked for and a GUI application exists, a frameless
 * SurfaceWidget that paints from that canvas. Surfaces enter a mutex-guarded map under their
 * handle for fromHandle. While the window is hidden, resizes wait in m_pendingSize and reach the
 * canvas on show, on a resize while visible, or when a new size cannot merge.
 */
#include "gfx/Surface.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QPainter>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <mutex>
#include <unordered_map>

#include "gfx/GuiApp.h"
#include "gfx/HandleTable.h"
#include "gfx/QtBridge.h"

namespace platform::gfx {

namespace {

class SurfaceWidget : public QWidget {
 public:
  explicit SurfaceWidget(Surface& owner)
      : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), m_owner(&owner) {
    // The canvas copy covers every damaged pixel, so Qt need not clear the area first;
    // WA_ShowWithoutActivating keeps show from taking focus.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
  }
  // The surface is gone; the widget only waits to be deleted.
  void Forget() { m_owner = nullptr; }

 protected:
  void paintEvent(QPaintEvent* event) override {
    // After Forget the surface and its canvas may be gone, so a late paint draws nothing.
    if (!m_owner) return;
    QPainter p(this);
    const QRect r = event->rect();
    p.drawImage(r, qimage(m_owner->canvas()), r);
  }

 private:
  Surface* m_owner;
};

int g_deliveryDepth = 0;

struct Registry {
  std::mutex mutex;
  std::unordered_map<int32_t, Surface*> surfaces;
};
Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

// The widget goes with the surface; while an event is being delivered (a
// window may be closed by its own handler) the event loop deletes it once
// the delivery is over.
struct Surface::Window {
  SurfaceWidget& widget;
  // The widget has no parent, so ~Window alone decides when it is freed.
  explicit Window(Surface& s) : widget(*new SurfaceWidget(s)) {}
  ~Window() {
    // Cleared first, so a paint still queued before deleteLater runs does not reach the destroyed
    // surface's canvas.
    widget.Forget();
    if (g_deliveryDepth > 0) {
      widget.hide();
      widget.deleteLater();
    } else {
      delete &widget;
    }
  }
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
};

QWidget* widgetOf(Surface& s) { return s.window() ? &s.window()->widget : nullptr; }

DeliveryScope::DeliveryScope() { ++g_deliveryDepth; }
DeliveryScope::~DeliveryScope() { --g_deliveryDepth; }

Surface::Surface(int32_t width, int32_t height, bool window)
    : m_canvas(std::make_unique<Canvas>(width, height)) {
  m_handle = nextHandleNumber();
  {
    std::lock_guard lock(registry().mutex);
    registry().surfaces[m_handle] = this;
  }
  if (window && ensureGuiApplication()) {
    m_window = std::make_unique<Window>(*this);
    m_window->widget.resize(std::max(width, 1), std::max(height, 1));
  }
}

Surface::~Surface() {
  std::lock_guard lock(registry().mutex);
  registry().surfaces.erase(m_handle);
}

Surface* Surface::fromHandle(int32_t handle) {
  std::lock_guard lock(registry().mutex);
  auto it = registry().surfaces.find(handle);
  return it == registry().surfaces.end() ? nullptr : it->second;
}

bool Surface::hasWindow() const { return m_window != nullptr; }

void Surface::invalidate(const Rect& r) {
  // A rectangle partly off the surface is cut to it; one wholly off sends no update.
  const Rect area = r.intersected(Rect{0, 0, width(), height()});
  if (m_window && !area.isEmpty())
    m_window->widget.update(area.left, area.top, area.width(), area.height());
}

void Surface::setRegion(const Region* region) {
  if (region)
    m_region = *region;
  else
    m_region.reset();
  if (!m_window) return;
  if (!region) {
    m_window->widget.clearMask();
  } else if (region->isEmpty()) {
    // Qt takes an empty mask for "no mask": a mask that lies wholly outside
    // the window leaves nothing of it visible.
    m_window->widget.setMask(QRegion(-1, -1, 1, 1));
  } else {
    m_window->widget.setMask(toQRegion(*region));
  }
  // A new mask can uncover pixels the old shape hid, so the whole widget is repainted.
  m_window->widget.update();
}

void Surface::show() {
  if (m_pendingSize) applyPendingSize();
  if (m_window) m_window->widget.show();
}
void Surface::hide() {
  if (m_window) m_window->widget.hide();
}
bool Surface::isVisible() const { return m_window && m_window->widget.isVisible(); }
void Surface::move(int32_t x, int32_t y) {
  if (m_window) m_window->widget.move(x, y);
}
void Surface::resize(int32_t width, int32_t height) {
  // While hidden, the canvas resize is put off so that a run of sizes costs one canvas resize.
  if (m_window && !m_window->widget.isVisible()) {
    // Two sizes in a row are one when the first kept all that the second
    // keeps of the drawing and both fill with one colour.
    const bool merges =
        !m_pendingSize || (m_pendingSize->fill == backColour &&
                           m_pendingSize->width >= std::min(m_canvas->width(), width) &&
                           m_pendingSize->height >= std::min(m_canvas->height(), height));
    // E.g. canvas 100x100, pending 200x50, new 80x80: 50 is below min(100, 80), so the first size
    // is applied now, leaving the canvas as two resizes in a row would.
    if (!merges) applyPendingSize();
    m_pendingSize = PendingSize{width, height, backColour};
  } else {
    if (m_pendingSize) applyPendingSize();
    m_canvas->resize(width, height, backColour);
  }
  if (m_window) m_window->widget.resize(std::max(width, 1), std::max(height, 1));
}

void Surface::applyPendingSize() {
  const PendingSize size = *m_pendingSize;
  m_pendingSize.reset();
  m_canvas->resize(size.width, size.height, size.fill);
}
void Surface::raise() {
  if (m_window) m_window->widget.raise();
}

bool Surface::waitExposed(int timeoutMs) {
  if (!m_window) return false;
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < timeoutMs) {
    // Runs the event loop for up to 20 ms per pass, so the window's expose event can arrive.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const QWindow* w = m_window->widget.windowHandle();
    if (w && w->isExposed()) {
      // One more pass lets the paint that follows exposure be handled before returning.
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      return true;
    }
    QThread::msleep(5);
  }
  // False also when timeoutMs is 0 or less, as the loop never runs.
  return false;
}

}  // namespace platform::gfx
