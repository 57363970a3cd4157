// Ties the camera and the screen's two scroll bars together: moving a bar
// sets the camera's scroll fraction on that axis, and whenever the camera
// moves by other means the bars follow, their grips as large as the visible
// share of the arrangement. It also gives the camera its bounds and snap grid
// for the window size and resets it to the start of a replaced arrangement.
#pragma once

#include <cstdint>

#include "gltoolkit/nodes/GLNode.h"
#include "gltoolkit/nodes/GLValue.h"

namespace plivor {

class CArrangerCamera;
class CArrangerView;
class CArrangerResources;
class CGLScrollBar;
class CTrackArea;

class CScrollFollower : public CGLNode, public IGLValueReceiver {
 public:
  CScrollFollower(CArrangerView* view, CArrangerCamera* camera, CTrackArea* area,
                  const CArrangerResources* constants);
  // The bars whose moves it follows (horizontal: identifier 0, vertical: 1).
  void Connect(CGLScrollBar* horizontal, CGLScrollBar* vertical);

  // The camera's bounds, snap steps and snap origin for a window of w x h
  // pixels with the margins of space (world units).
  void SetRanges(int32_t w, int32_t h, const CGLRect& space);
  // SetRanges with the stored values and both bars updated; nothing before
  // the first SetRanges.
  void Sync();
  // Both scroll fractions 0 without soft scrolling, then Sync.
  void Reset();
  // The arrangement's scrollable width: its length + 60, at least 160, at
  // most the mix length + the right margin.
  double GetExtent();

  void GatherChildrenInRect(const CGLRect& r) override { m_visibleRect = r; }
  void OnValueChanged(CGLValue* sender, int32_t identifier, float value) override {}
  void OnRangeChanged(CGLValue* sender, int32_t identifier, float from, float to) override;

  const CGLRect& GetSpace() const { return m_space; }

 private:
  void UpdateHorizontalBar();
  void UpdateVerticalBar();

  CArrangerView* m_view;
  CArrangerCamera* m_camera;
  CTrackArea* m_area;
  const CArrangerResources* m_constants;
  CGLScrollBar* m_horizontal = nullptr;
  CGLScrollBar* m_vertical = nullptr;
  CGLRect m_space;
  int32_t m_width = -1, m_height = -1;
  CGLRect m_visibleRect;
};

}  // namespace plivor
