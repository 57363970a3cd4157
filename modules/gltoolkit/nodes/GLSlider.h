// Sliders and scroll bars: a picture with a grip that the user drags along a
// track (the space) or moves by page jumps, its value kept in step with the
// grip's place, coloured by where the mouse is. A scroll bar's grip is as
// long as the visible part of its range, and its receiver hears that part.
#pragma once

#include <cstdint>
#include <memory>

#include "gltoolkit/nodes/GLPicture.h"
#include "gltoolkit/nodes/GLValue.h"

namespace plivor {

class CGLSlider : public CGLPicture {
 public:
  // Colour sets: 0 normal, 1 mouse over the slider outside the space, 2 in
  // the space, 3 on the grip, 4 grip grabbed.
  static constexpr int32_t kColourSets = 5;

  // The grip, when given, is the slider's from now on (it deletes it).
  explicit CGLSlider(CGLPicture* grip = nullptr);

  // The quad follows the rect; a grip is made when there is none. False only
  // without a grip.
  bool OnCreate() override;
  void OnMoved(float dx, float dy) override;
  void OnResize(int32_t edgeFlags) override;
  void OnMouseEnter(float x, float y) override { ApplyHoverColours(x, y); }
  void OnMouseLeave() override { ApplyColourSet(0); }
  // A press on the grip grabs it; one elsewhere in the space moves the grip
  // by a page towards the press. False without a grip or outside the space
  // (its edges are inside).
  bool OnMouseDown(float x, float y) override;
  void OnMouseMove(float x, float y) override;
  void OnMouseUp(float x, float y) override { m_grabbed = false; }
  // Itself as a picture, then the grip; nodes under it are not drawn.
  void Render() override;
  bool IsBackground() override { return false; }
  bool ExcludeFromTargetSearch() override { return true; }

  virtual CGLPicture* CreateGrip();
  // The space as fractions of the rect.
  virtual void SetSpaceRel(float x0, float y0, float x1, float y1);

  // The grip's size; across the direction of travel it spans the space.
  void SetGripSize(float width, float height);
  void SetGripSizeRel(float fx, float fy);

  // The picture's settings, the colour sets ("Colour", "Colour_BackRollOver",
  // "Colour_GripSpaceRollOver", "Colour_GripRollOver", "Colour_GripGrabbed"),
  // the grip from "Grip" with its colour sets and its "Space", "XMode" and
  // "PageJumpRel". True.
  bool ConfigureOwn(CTextConfig* section, CTextureManager* textures) override;
  void CopySettingsTo(IGLConfigurable* other) override;

  CGLPicture* GetGrip() const { return m_grip.get(); }
  const CGLRect& GetSpace() const { return m_space; }
  bool IsGrabbed() const { return m_grabbed; }

  // The value holder: setting the value places the grip.
  class SliderValue : public CGLValue {
   public:
    explicit SliderValue(CGLSlider& owner) : m_owner(owner) {}
    void SetValue(float value, bool notify) override;
    void Notify() override { m_owner.NotifyValue(); }
    // The holder's own notification (OnBeforeNotify, OnValueChanged).
    void NotifyAsValue() { CGLValue::Notify(); }

   private:
    CGLSlider& m_owner;
  };

  SliderValue m_value{*this};
  bool m_xMode = true;
  Float4 m_spaceRel{0, 0, 1, 1};
  float m_gripWidth = 1, m_gripHeight = 1;
  Float2 m_gripPos{};
  Float4 m_backColours[kColourSets] = {};
  Float4 m_gripColours[kColourSets] = {};
  float m_pageJump = 1.0f;

 protected:
  // What the value holder's Notify does: here the holder's own notification.
  virtual void NotifyValue() { m_value.NotifyAsValue(); }
  void ComputeSpace();
  void UpdateGripSize();
  // The grip at the value's place, with the grip size.
  void PlaceGrip();
  // The grip moved to a point, held inside the space; its size stays.
  void MoveGripTo(float x, float y);
  // The value taken from the grip's place (placing it again), then notified
  // when asked.
  void ValueFromGrip(bool notify);
  void ApplyHoverColours(float x, float y);
  void ApplyColourSet(int32_t set);

  std::unique_ptr<CGLPicture> m_grip;
  CGLRect m_space;
  bool m_grabbed = false;
  Float2 m_gripAtPress{}, m_pointAtPress{};
};

// A slider whose grip shows the visible part of the range.
class CGLScrollBar : public CGLSlider {
 public:
  // The slider's, then the grip fills the whole space (taken up the next
  // time the grip is placed).
  void SetSpaceRel(float x0, float y0, float x1, float y1) override;
  // The grip as long as (b - a) over the range, the value a (the receiver is
  // not told); nothing unless b > a and the range is not empty.
  void SetVisibleRange(float a, float b);
  void SetVisibleRangeRel(float fa, float fb);
  // value + range * grip length / space length (value for an empty space).
  float GetVisibleEnd() const;
  // The slider's, then SetSpaceRel with the configured fractions.
  bool ConfigureOwn(CTextConfig* section, CTextureManager* textures) override;

 protected:
  // OnRangeChanged (value, visible end) without OnBeforeNotify.
  void NotifyValue() override;
};

}  // namespace plivor
