/*
 * Keeps the camera and the two scroll bars in step. SetRanges stores the window size and margins
 * and derives the camera's bounds and snap grid for each axis from them. Sync repeats that with
 * the stored values and then pushes the camera's scroll fractions into the bars. OnRangeChanged
 * carries a bar's move back into the camera. The rect recorded by GatherChildrenInRect sizes the
 * grips, so the bars reflect the last gathered view.
 */
#include "arranger/view/ScrollFollower.h"

#include <algorithm>

#include "arranger/ArrangerResources.h"
#include "arranger/items/TrackArea.h"
#include "arranger/view/ArrangerCamera.h"
#include "arranger/view/ArrangerView.h"
#include "gltoolkit/nodes/GLSlider.h"

namespace plivor {

CScrollFollower::CScrollFollower(CArrangerView* view, CArrangerCamera* camera, CTrackArea* area,
                                 const CArrangerResources* constants)
    : m_view(view), m_camera(camera), m_area(area), m_constants(constants) {}

void CScrollFollower::Connect(CGLScrollBar* horizontal, CGLScrollBar* vertical) {
  m_horizontal = horizontal;
  m_vertical = vertical;
  if (m_horizontal) m_horizontal->m_value.Connect(this, 0);
  if (m_vertical) m_vertical->m_value.Connect(this, 1);
}

double CScrollFollower::GetExtent() {
  // Example: a length of 50 gives max(110, 160) = 160. A length of 1000 with 800 mix ticks and a
  // right margin of 20 gives min(1060, 820) = 820.
  const double a = std::max(m_area->GetLength() + 60.0, 160.0);
  return std::min(a, static_cast<double>(m_constants->m_lengthTicks) + m_space.x1);
}

void CScrollFollower::SetRanges(int32_t w, int32_t h, const CGLRect& space) {
  m_width = w;
  m_height = h;
  m_space = space;
  const float k = m_constants->m_scale;
  // hx is half the window width in world units, so the lower bound is hx less the left margin.
  // With scale 0.5, width 800 and x0 = 10, that gives 200 - 10 = 190.
  const float hx = k * static_cast<float>(w) / 2;
  m_camera->SetBounds(0, hx - space.x0, static_cast<float>(GetExtent()) - hx + space.x1);
  const float hy = k * static_cast<float>(h) / 2;
  m_camera->SetBounds(1, hy - space.y0, m_area->GetVisibleBounds().y1 - hy + space.y1);
  // Snapping is by one bar horizontally and one track vertically, counted from the same lower
  // bounds the camera was just given.
  m_camera->SetSnapStep(CVector3(m_constants->m_barLengthWorld, m_constants->m_trackHeight, -1));
  m_camera->SetSnapOrigin(CVector3(hx - space.x0, hy - space.y0, 0));
}

void CScrollFollower::Sync() {
  // Width and height start at -1 and stay negative until SetRanges has run.
  if (m_width < 0 || m_height < 0) return;
  SetRanges(m_width, m_height, m_space);
  UpdateHorizontalBar();
  UpdateVerticalBar();
}

void CScrollFollower::Reset() {
  // Soft scrolling is off while both fractions go to 0, so the move to the start is not softened;
  // it is switched back on before the ranges and bars follow.
  m_view->SetSoftScroll(false);
  m_camera->SetScrollFraction(0, 0.0f, 0);
  m_camera->SetScrollFraction(1, 0.0f, 0);
  m_view->SetSoftScroll(true);
  Sync();
}

// The vertical bar runs opposite to the camera's vertical fraction: a bar value of 0.25 sets a
// fraction of 0.75.
void CScrollFollower::OnRangeChanged(CGLValue* sender, int32_t identifier, float from, float to) {
  if (!sender) return;
  if (identifier == 0)
    m_camera->SetScrollFraction(0, sender->GetNormalized(), 0);
  else if (identifier == 1)
    m_camera->SetScrollFraction(1, 1.0f - sender->GetNormalized(), 0);
}

void CScrollFollower::UpdateHorizontalBar() {
  // A grabbed bar is left to the drag, so following the camera does not fight the pointer.
  if (!m_horizontal || m_horizontal->IsGrabbed()) return;
  const float f = m_camera->GetScrollFraction().GetAt(0);
  const float v = m_visibleRect.Width();
  const float e = std::max(static_cast<float>(GetExtent()), v);
  m_horizontal->m_value.SetRange(0.0f, 1.0f);
  // The extent is at least the visible width, so the grip is at most half the bar. Visible 200
  // with extent 600 gives 200 / 800 = 0.25.
  if (v + e > 0) m_horizontal->SetGripSizeRel(v / (v + e), v / (v + e));
  m_horizontal->m_value.SetValue(f, false);
}

void CScrollFollower::UpdateVerticalBar() {
  if (!m_vertical || m_vertical->IsGrabbed() || !m_vertical->m_visible) return;
  const float f = m_camera->GetScrollFraction().GetAt(1);
  const float v = m_visibleRect.Height();
  // r is the camera's vertical travel plus the visible height. With fraction 0.8 and v / r = 0.2,
  // the visible range is 0.2 to 0.4.
  const float r = m_camera->GetMaximum().GetAt(1) - m_camera->GetMinimum().GetAt(1) + v;
  m_vertical->m_value.SetRange(0.0f, 1.0f);
  if (r > 0) m_vertical->SetVisibleRangeRel(1.0f - f, 1.0f - f + v / r);
}

}  // namespace plivor
