// Edge handles: a node on an edge of its parent (the arranger puts one on
// each end of a clip) that the user drags to move that edge, within limits
// the parent gives, snapped to the parent's grid.
#pragma once

#include <cstdint>

#include "gltoolkit/nodes/GLNode.h"

namespace plivor {

class CGLBlock : public CGLNode {
 public:
  // Edge flags: the parent's x0, x1, y0, y1.
  static constexpr int16_t kLeft = 1, kRight = 2, kTop = 4, kBottom = 8;

  // "ChangeCursor" to the host: 6 over a left or right handle, 5 over the
  // others; 0 when the mouse leaves.
  void OnMouseEnter(float x, float y) override;
  void OnMouseLeave() override;
  // Stays on its edge of the parent (left before right).
  void OnMoved(float dx, float dy) override;
  // Takes the parent's edge limits and rect for the drag; false without a
  // parent.
  bool OnMouseDown(float x, float y) override;
  // The edge follows the pointer (one horizontal and one vertical edge at
  // most), snapped to the parent's step for it and then held inside the
  // limits: those taken at the press in limit mode, else the parent's size
  // limits now.
  void OnMouseMove(float x, float y) override;
  // The parent hears OnEdgeDragEnd with the rect it had at the press.
  void OnMouseUp(float x, float y) override;
  bool IsBackground() override { return false; }

  int16_t m_edges = kLeft;
  bool m_limitMode = true;
  Float2 m_pressPoint{};
  bool m_pressed = false;
};

// The drag state shared by every handle of the process: the parent's lowest
// and highest edges (x0, y0, x1, y1) and its rect at the last press.
struct EdgeDragState {
  Float4 lowest{}, highest{};
  CGLRect pressRect;
};
EdgeDragState& GetEdgeDragState();

}  // namespace plivor
