/*
 * Lets the user drag one edge of the parent node. A press stores the parent's edge limits and rect
 * in one drag state shared by every handle. Each move snaps the pointer coordinate to the parent's
 * step for that edge, clamps it and resizes the parent through SetRect. The release hands the
 * parent the rect from the press. Entering and leaving send "ChangeCursor" commands to the host.
 */
#include "gltoolkit/nodes/GLBlock.h"

#include <algorithm>

namespace plivor {

namespace {

float Snap(float v, float step) {
  // Rounds to the nearest multiple of step with halves away from zero: with step 5, 7.5 gives 10
  // and 7 gives 5. A step of 0 or less leaves v as it is.
  return step > 0 ? step * static_cast<float>(RoundHalfAway(v / step)) : v;
}

}  // namespace

EdgeDragState& GetEdgeDragState() {
  // One instance serves every handle, and each press overwrites it, so only one drag is tracked at
  // a time.
  static EdgeDragState state;
  return state;
}

void CGLBlock::OnMouseEnter(float x, float y) {
  // 15 masks all four edge flags, so a handle with no edge changes no cursor.
  if (!m_parent || !(m_edges & 15)) return;
  SendCommand("ChangeCursor", "", (m_edges & (kLeft | kRight)) ? 6 : 5, 0, 0, 0, 0);
}

void CGLBlock::OnMouseLeave() {
  if (m_parent) SendCommand("ChangeCursor", "", 0, 0, 0, 0, 0);
}

void CGLBlock::OnMoved(float dx, float dy) {
  if (!m_parent) return;
  const float width = m_rect.Width();
  if (m_edges & kLeft) {
    // Left wins when both horizontal flags are set; the width is kept so the handle rides on the
    // parent's edge.
    m_rect.x0 = m_parent->m_rect.x0;
    m_rect.x1 = m_rect.x0 + width;
  } else if (m_edges & kRight) {
    m_rect.x1 = m_parent->m_rect.x1;
    m_rect.x0 = m_rect.x1 - width;
  }
}

bool CGLBlock::OnMouseDown(float x, float y) {
  if (!m_parent) return false;
  m_pressPoint = {x, y};
  m_pressed = true;
  EdgeDragState& drag = GetEdgeDragState();
  drag.lowest = m_parent->GetLowestEdges();
  drag.highest = m_parent->GetHighestEdges();
  drag.pressRect = m_parent->m_rect;
  return true;
}

void CGLBlock::OnMouseMove(float x, float y) {
  if (!m_pressed || !m_parent) return;
  CGLRect r = m_parent->m_rect;
  const Float4& low = GetEdgeDragState().lowest;
  const Float4& high = GetEdgeDragState().highest;
  // In limit mode the size limits are not consulted, so a zeroed Float4 stands in.
  const Float4 size = m_limitMode ? Float4{} : m_parent->GetSizeLimits();
  const Float4 steps = m_parent->GetEdgeSnapSteps();
  // Snapped, then held inside the limits: those of the press in limit mode,
  // else the size limits (minimum width, minimum height, maximum width,
  // maximum height) from the opposite edge.
  const auto moveEdge = [&](size_t edge, float v, float sizeLow, float sizeHigh) {
    v = Snap(v, steps[edge]);
    return m_limitMode ? LimitTo(v, low[edge], high[edge]) : LimitTo(v, sizeLow, sizeHigh);
  };
  // The opposite edge stays fixed. With the right edge at 100 and widths limited to 10 through 50,
  // the left edge clamps to 50 through 90.
  if (m_edges & kLeft)
    r.x0 = moveEdge(0, x, r.x1 - size[2], r.x1 - size[0]);
  else if (m_edges & kRight)
    r.x1 = moveEdge(2, x, r.x0 + size[0], r.x0 + size[2]);
  if (m_edges & kTop)
    r.y0 = moveEdge(1, y, r.y1 - size[3], r.y1 - size[1]);
  else if (m_edges & kBottom)
    r.y1 = moveEdge(3, y, r.y0 + size[1], r.y0 + size[3]);
  // The moved edges are passed on so the parent's OnResize knows which ones changed.
  m_parent->SetRect(r, m_edges);
}

void CGLBlock::OnMouseUp(float x, float y) {
  if (!m_parent || !m_pressed) return;
  // Only a handle that took the press reports the end of the drag.
  m_pressed = false;
  m_parent->OnEdgeDragEnd(m_edges, GetEdgeDragState().pressRect);
}

}  // namespace plivor
