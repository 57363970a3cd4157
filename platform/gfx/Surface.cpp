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

namespace gfx {

namespace {

class SurfaceWidget : public QWidget {
 public:
  explicit SurfaceWidget(Surface& owner)
      : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), owner_(owner) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter p(this);
    const QRect r = event->rect();
    p.drawImage(r, qimage(owner_.canvas()), r);
  }

 private:
  Surface& owner_;
};

struct Registry {
  std::mutex mutex;
  std::unordered_map<int32_t, Surface*> surfaces;
};
Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

struct Surface::Window {
  SurfaceWidget widget;
  explicit Window(Surface& s) : widget(s) {}
};

QWidget* widgetOf(Surface& s) { return s.window() ? &s.window()->widget : nullptr; }

Surface::Surface(int32_t width, int32_t height, bool window)
    : canvas_(std::make_unique<Canvas>(width, height)) {
  handle_ = nextHandleNumber();
  {
    std::lock_guard lock(registry().mutex);
    registry().surfaces[handle_] = this;
  }
  if (window && ensureGuiApplication()) {
    window_ = std::make_unique<Window>(*this);
    window_->widget.resize(std::max(width, 1), std::max(height, 1));
  }
}

Surface::~Surface() {
  std::lock_guard lock(registry().mutex);
  registry().surfaces.erase(handle_);
}

Surface* Surface::fromHandle(int32_t handle) {
  std::lock_guard lock(registry().mutex);
  auto it = registry().surfaces.find(handle);
  return it == registry().surfaces.end() ? nullptr : it->second;
}

bool Surface::hasWindow() const { return window_ != nullptr; }

void Surface::invalidate(const Rect& r) {
  const Rect area = r.intersected(canvas_->bounds());
  if (window_ && !area.isEmpty()) window_->widget.update(area.left, area.top, area.width(), area.height());
}

void Surface::setRegion(const Region* region) {
  if (region) region_ = *region;
  else region_.reset();
  if (!window_) return;
  if (!region) {
    window_->widget.clearMask();
  } else if (region->isEmpty()) {
    // Qt takes an empty mask for "no mask": a mask that lies wholly outside
    // the window leaves nothing of it visible.
    window_->widget.setMask(QRegion(-1, -1, 1, 1));
  } else {
    window_->widget.setMask(toQRegion(*region));
  }
  window_->widget.update();
}

void Surface::show() {
  if (window_) window_->widget.show();
}
void Surface::hide() {
  if (window_) window_->widget.hide();
}
bool Surface::isVisible() const { return window_ && window_->widget.isVisible(); }
void Surface::move(int32_t x, int32_t y) {
  if (window_) window_->widget.move(x, y);
}
void Surface::resize(int32_t width, int32_t height) {
  canvas_->resize(width, height);
  if (window_) window_->widget.resize(std::max(width, 1), std::max(height, 1));
}
void Surface::raise() {
  if (window_) window_->widget.raise();
}

bool Surface::waitExposed(int timeoutMs) {
  if (!window_) return false;
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < timeoutMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const QWindow* w = window_->widget.windowHandle();
    if (w && w->isExposed()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      return true;
    }
    QThread::msleep(5);
  }
  return false;
}

}  // namespace gfx
