// Rotary pictures: a value control that turns a picture around the node's
// centre to follow the mouse, and the variant that shows the angle by one
// picture of a strip instead of turning one.
#pragma once

#include <cstdint>

#include "gltoolkit/Vector.h"
#include "gltoolkit/nodes/GLNode.h"
#include "gltoolkit/nodes/GLPicture.h"
#include "gltoolkit/nodes/GLValue.h"

namespace plivor {

class CGLAnimatedPicture : public CGLNode {
 public:
  bool OnCreate() override;
  void OnMoved(float dx, float dy) override { SetAngle(m_angle); }
  // Grabs, turns to the mouse, takes the value from the angle; true.
  bool OnMouseDown(float x, float y) override;
  void OnMouseMove(float x, float y) override;
  void OnMouseUp(float x, float y) override;
  // Blended, the texture (texturing stays as earlier drawing left it) on one
  // quad through the four corners.
  void Draw() override;
  bool IsBackground() override { return false; }

  // The angle (radians) held inside [angle at minimum, angle at maximum];
  // the corners turn with it.
  virtual void SetAngle(float angle);

  void SetNotifyFlags(bool press, bool move, bool release) {
    m_notifyDown = press;
    m_notifyMove = move;
    m_notifyUp = release;
  }
  float GetAngle() const { return m_angle; }
  const CVector3& GetCorner(int32_t i) const { return m_corners[i & 3]; }

  // The value holder: setting the value turns the picture.
  class RotaryValue : public CGLValue {
   public:
    explicit RotaryValue(CGLAnimatedPicture& owner) : m_owner(owner) {}
    void SetValue(float value, bool notify) override;

   private:
    CGLAnimatedPicture& m_owner;
  };

  RotaryValue m_value{*this};
  float m_angleMin = 0, m_angleMax = 6.2831853f;  // radians
  float m_sizeFactor = 1.0f;                      // half size: factor * half the smaller side
  bool m_upwardY = false;                         // the mouse's y grows upwards
  Float4 m_colour{1, 1, 1, 1};
  int32_t m_texture = 0;

 protected:
  // The angle towards the mouse; nothing for the centre itself.
  void TurnToMouse(float x, float y);
  // The value from the angle, written into the holder without notifying.
  void ValueFromAngle();

  float m_angle = 0;
  bool m_notifyDown = true, m_notifyMove = true, m_notifyUp = false;
  CVector3 m_corners[4];
  bool m_grabbed = false;
};

class CGLAnimatedStrip : public CGLAnimatedPicture {
 public:
  // The strip takes the centred rect scaled by the size factor, then the
  // minimum angle is shown.
  bool OnCreate() override;
  void OnMoved(float dx, float dy) override { m_strip.MoveBy(dx, dy); }
  void Draw() override { m_strip.Draw(); }
  // The strip shows the picture of the angle's place in the arc.
  void SetAngle(float angle) override;
  // The strip's configuration.
  bool ConfigureOwn(CTextConfig* section, CTextureManager* textures) override {
    return m_strip.ConfigureOwn(section, textures);
  }
  void CopySettingsTo(IGLConfigurable* other) override;

  CGLMultiPic m_strip;
};

}  // namespace plivor
