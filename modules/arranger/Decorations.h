// Three small elements of the arranger screen without document objects: the
// crosses column (its fade between playing and stopped; the cross rows come
// with the decoration), the blend layer that holds the tracks' play glows
// and sets their blending, and the edge fade that darkens a soft frame
// around the visible area.
#pragma once

#include <algorithm>

#include "arranger/ArrangeItem.h"
#include "gltoolkit/GLUtilities.h"

namespace plivor {

class CCrossesColumn : public CArrangeItem {
 public:
  // Per second; negative dims towards 0.35, positive brightens towards 1.
  void SetFadeSpeed(float speed) { m_fadeSpeed = speed; }
  float GetFadeSpeed() const { return m_fadeSpeed; }
  float GetFadeValue() const { return m_fadeValue; }
  // The fade step: the value moves by the frame time times the speed, held
  // within 0.35..1.
  void Draw() override {
    m_fadeValue = std::clamp(m_fadeValue + GetFrameTime() * m_fadeSpeed, 0.35f, 1.0f);
  }
  bool IsBackground() override { return false; }

 private:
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
  bool Intersects(const CGLRect& r) override { return true; }

  float m_fadeSize = 0.1f;
  CGLFrameShape m_frame;
  float m_colour[3] = {0, 0, 0};
};

}  // namespace plivor
