// The rubber-band frame of a scene window: four one-pixel picture boxes
// (members 7 to 10: left, top, right and bottom edge) that outline the
// rectangle from the anchor to the free corner.
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "skin/RQAppMaster2.h"
#include "skin/scenes/RQSceneWindow.h"
#include "window/Window.h"

namespace korvan {

namespace {
// One edge of the outline, placed and shown over the other children.
void PlaceEdge(platform::win::Window* edge, int32_t x, int32_t y, int32_t w, int32_t h) {
  if (edge == nullptr) return;
  edge->setGeometry(x, y, w, h);
  edge->raise();
  edge->show();
}
}  // namespace

void RQSceneWindow::StartFrame(int32_t x, int32_t y, int32_t LockLeft, int32_t LockRight,
                               int32_t LockTop, int32_t LockBottom, int32_t constWidth,
                               int32_t constHeight) {
  if (ichDarfNichtSenden) return;
  const platform::gfx::Rect client = m_window.geometry();
  Frame& f = m_frame;
  f.lockLeft = LockLeft == -1 ? 0 : LockLeft;
  f.lockRight = LockRight == -1 ? client.width() : LockRight;
  f.lockTop = LockTop == -1 ? 0 : LockTop;
  f.lockBottom = LockBottom == -1 ? client.height() : LockBottom;
  f.constHeight = constHeight == -1 ? 0 : constHeight;
  f.constWidth = constWidth == -1 ? 0 : constWidth;
  // A lock rectangle turned inside out holds no point: no frame.
  if (f.lockLeft > f.lockRight || f.lockTop > f.lockBottom) return;
  if (x < f.lockLeft || x > f.lockRight || y < f.lockTop || y > f.lockBottom) return;
  f.active = true;
  if (f.constWidth != 0) {
    f.startX = f.lockLeft, f.startY = y;
  } else if (f.constHeight != 0) {
    f.startX = x, f.startY = f.lockTop;
  } else {
    f.startX = x, f.startY = y;
  }
  // The free corner starts on the anchor: a frame ended before any move is
  // empty, not the last frame's corner.
  f.endX = f.startX;
  f.endY = f.startY;
}

void RQSceneWindow::DragFrame(int32_t x, int32_t y) {
  if (ichDarfNichtSenden) return;
  Frame& f = m_frame;
  const auto hit = [this](const char* border) {
    // Not subject to the window's own switch for generic events.
    if (m_appMaster != nullptr) m_appMaster->Universalereignis(border, EventArgs(10));
  };
  if (x < f.lockLeft) x = f.lockLeft, hit("FrameLeftBorderHit");
  if (x > f.lockRight) x = f.lockRight, hit("FrameRightBorderHit");
  if (y < f.lockTop) y = f.lockTop, hit("FrameTopBorderHit");
  if (y > f.lockBottom) y = f.lockBottom, hit("FrameBottomBorderHit");
  f.endX = x;
  f.endY = y;
  const int32_t left = std::min(f.startX, x), right = std::max(f.startX, x);
  const int32_t top = std::min(f.startY, y), bottom = std::max(f.startY, y);
  const int32_t w = right - left, h = bottom - top;
  PlaceEdge(Picture1(7), left, top, 1, h);
  PlaceEdge(Picture1(8), left, top, w, 1);
  PlaceEdge(Picture1(9), right - 1, top, 1, h);
  PlaceEdge(Picture1(10), left, bottom - 1, w, 1);
  Refresh();
}

void RQSceneWindow::HideFrame(int32_t& frameLeft, int32_t& frameTop, int32_t& frameRight,
                              int32_t& frameBottom) {
  Frame& f = m_frame;
  if (f.endX < f.startX) std::swap(f.startX, f.endX);
  if (f.endY < f.startY) std::swap(f.startY, f.endY);
  frameLeft = f.startX;
  frameTop = f.startY;
  frameRight = f.endX;
  frameBottom = f.endY;
  f.active = false;
  f.startX = 0;
  f.startY = 0;
  for (int32_t i = 7; i <= 10; ++i)
    if (platform::win::Window* edge = Picture1(i)) edge->hide();
}

}  // namespace korvan
