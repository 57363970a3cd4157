// Three small elements of the arranger screen without document objects: the
// crosses column (a row of cross marks along every boundary between tracks,
// one per bar, dimmed while playing), the blend layer that holds the tracks' play glows
// and sets their blending, and the edge fade that darkens a soft frame
// around the visible area.
#pragma once

#include <algorithm>
#include <vector>

#include "arranger/items/ArrangeItem.h"
#include "gltoolkit/GLQuadBatch.h"
#include "gltoolkit/GLUtilities.h"
#include "gltoolkit/nodes/GLPicture.h"

namespace plivor {

class CTrackArea;

// One row of crosses: a start mark, a cross at every step in view, an end
// mark at the row's length. The first of its kind's three textures: top 0,
// middle 3, bottom 6.
class CCrossRow : public CArrangeItem {
 public:
  static constexpr int32_t kTop = 0, kMiddle = 3, kBottom = 6;
  explicit CCrossRow(int32_t firstTexture) : m_first(firstTexture) {}
  // The colour from the constants, the length from the rect, the cross.
  bool OnCreate() override;
  void OnMoved(float dx, float dy) override { PlaceCross(); }
  void GatherChildrenInRect(const CGLRect& r) override { m_visibleRect = r; }
  void Render() override { DrawRow(m_first); }
  bool IsBackground() override { return false; }
  bool IsClickTransparent() override { return true; }
  bool ExcludeFromTargetSearch() override { return true; }
  void DrawRow(int32_t first);
  void SetStep(float step) { m_step = step; }
  void SetLength(float length) { m_length = length; }
  // Where the repeated crosses go for the visible rect: every step from the
  // one at or before its left edge (never 0) while before its right edge
  // and the length.
  std::vector<float> CrossPositions() const;
  int32_t GetFirstTexture() const { return m_first; }

  CGLQuad m_cross;
  CGLQuadBatch m_batch;  // the repeated crosses of the last frame
  float m_step = 4.0f;
  float m_length = 1000.0f;
  CGLRect m_visibleRect;

 private:
  // A square as high as the row, centred on x = 0.
  void PlaceCross();
  int32_t m_first;
};

class CCrossesColumn : public CArrangeItem {
 public:
  explicit CCrossesColumn(CTrackArea* area = nullptr) : m_area(area) {}
  void SetArea(CTrackArea* area) { m_area = area; }
  // Width := x1 - x0, then Rebuild.
  bool OnCreate() override;
  // Top and bottom rows on the track area's lower edge, then a boundary for
  // each track already there.
  void Rebuild();
  // The bottom row one track lower; from the second track on a middle row
  // where it was.
  void AddTrack();
  // The bottom row one track higher; the last middle row goes.
  void RemoveTrack();
  int32_t GetTrackCount() const { return m_trackCount; }
  CCrossRow* GetBottomRow() const { return m_bottom; }

  // Per second; negative dims towards 0.35, positive brightens towards 1.
  void SetFadeSpeed(float speed) { m_fadeSpeed = speed; }
  float GetFadeSpeed() const { return m_fadeSpeed; }
  float GetFadeValue() const { return m_fadeValue; }
  // The fade step: the value moves by the frame time times the speed, held
  // within 0.35..1. Draws nothing itself.
  void Draw() override { FadeStep(GetFrameTime()); }
  void FadeStep(float seconds) {
    m_fadeValue = std::clamp(m_fadeValue + seconds * m_fadeSpeed, 0.35f, 1.0f);
  }
  void GatherChildrenInRect(const CGLRect& r) override { GatherSortedByTop(r); }
  bool IsBackground() override { return false; }
  bool IsClickTransparent() override { return true; }
  bool ExcludeFromTargetSearch() override { return true; }

 private:
  float TrackHeight() const;

  CCrossRow* m_bottom = nullptr;
  int32_t m_trackCount = 0;
  float m_width = 0.0f;
  CTrackArea* m_area;
  float m_fadeValue = 1.0f;
  float m_fadeSpeed = 0.0f;
};

class CBlendLayer : public CArrangeItem {
 public:
  // Written by the view each frame while playing; the play glows read it.
  float m_playPosition = 0.0f;
  // Blending for the children: added light with "Screen_PlayLine_BlendedAdded",
  // else plain alpha blending.
  void Draw() override;
  // The glows sorted by their tops, then those meeting r.
  void GatherChildrenInRect(const CGLRect& r) override;
  bool IsBackground() override { return false; }
  bool IsClickTransparent() override { return true; }
  bool ExcludeFromTargetSearch() override { return true; }
};

class CEdgeFade : public CArrangeItem {
 public:
  // Fade size := "Screen_FadeOutSize" of the constants.
  bool OnCreate() override;
  // The frame follows the visible area.
  void GatherChildrenInRect(const CGLRect& r) override { m_frame.SetRect(r); }
  // The frame with the inner rect (s, 1.33 s, 1 - s, 1 - 1.33 s).
  void Draw() override;
  bool IsBackground() override { return false; }
  bool IsClickTransparent() override { return true; }
  bool ExcludeFromTargetSearch() override { return true; }
  bool Intersects(const CGLRect& r) override { return true; }

  float m_fadeSize = 0.1f;
  CGLFrameShape m_frame;
  float m_colour[3] = {0, 0, 0};
};

}  // namespace plivor
