// Interactive picture strips: a button that cycles through its states on each
// click and shows two pictures a state (normal and under the mouse), the
// two-state toggle button, and a value control (knob, horizontal or vertical
// slider) whose value comes from where the mouse is in its edit area and is
// shown by one picture of its strip.
#pragma once

#include <cstdint>

#include "gltoolkit/nodes/GLPicture.h"
#include "gltoolkit/nodes/GLValue.h"

namespace plivor {

class CGLButton;

class IGLButtonReceiver {
 public:
  // The receiver reads the button's state.
  virtual void OnButtonChanged(CGLButton* button, int32_t identifier) = 0;

 protected:
  ~IGLButtonReceiver() = default;
};

class CGLButton : public CGLMultiPic {
 public:
  explicit CGLButton(IGLButtonReceiver* receiver = nullptr, int32_t identifier = 0)
      : m_receiver(receiver), m_identifier(identifier) {}

  void OnMouseEnter(float x, float y) override;
  void OnMouseLeave() override;
  // When clickable: pressed, the next state with notification; true.
  bool OnMouseDown(float x, float y) override;
  void OnMouseUp(float x, float y) override { m_pressed = false; }
  // The initial state, with notification.
  void Reset() override { SetState(m_initialState, true); }
  bool IsBackground() override { return false; }
  // Called before the receiver is told; nothing here.
  virtual void OnBeforeNotify() {}

  // The state modulo the state count (0 without states), showing picture
  // 2 * state, + 1 under the mouse; the receiver told when asked. Ignored
  // while the receiver is being told.
  void SetState(int32_t state, bool notify);
  int32_t GetState() const { return m_state; }
  void SetStateCount(int32_t count) { m_stateCount = count; }
  int32_t GetStateCount() const { return m_stateCount; }
  void SetClickable(bool on) { m_clickable = on; }
  bool IsClickable() const { return m_clickable; }
  void SetReceiver(IGLButtonReceiver* receiver) { m_receiver = receiver; }
  void SetIdentifier(int32_t identifier) { m_identifier = identifier; }
  bool IsPressed() const { return m_pressed; }

  // The strip's settings (false ends it), "InitialState", state count =
  // pictures / 2, then the tree reset (initial state, receiver told).
  bool ConfigureOwn(CTextConfig* section, CTextureManager* textures) override;

 protected:
  void ShowState() { ShowPicture(2 * m_state + (m_mouseOver ? 1 : 0)); }

  IGLButtonReceiver* m_receiver;
  int32_t m_identifier;
  int32_t m_state = 0, m_stateCount = 0, m_initialState = 0;
  bool m_clickable = true, m_pressed = false, m_mouseOver = false, m_notifying = false;
};

// Two states, whatever the picture count.
class CGLToggleButton : public CGLButton {
 public:
  CGLToggleButton() : CGLButton(nullptr, 0) { m_stateCount = 2; }
  bool ConfigureOwn(CTextConfig* section, CTextureManager* textures) override;
};

class CGLMultiPicControl : public CGLMultiPic {
 public:
  // Modes.
  static constexpr int16_t kHorizontal = 0, kVertical = 1, kRotary = 2;

  // A press on the grip inside the hit area sets the value from the point
  // (or keeps it, with no jump on press) and starts a drag; false otherwise.
  bool OnMouseDown(float x, float y) override;
  void OnMouseMove(float x, float y) override;
  void OnMouseUp(float x, float y) override;
  // Back to the initial value, with notification.
  void Reset() override { m_value.Reset(); }
  void OnDoubleClick(float x, float y) override { m_value.Reset(); }
  bool IsBackground() override { return false; }

  // The normalised value of a point in the area given as fractions of the
  // rect: along x or y less the press offset, or the angle around the mid
  // point within the arc from the minimum to the maximum angle; inverted with
  // inverse values.
  virtual float ValueFromPoint(float x, float y, const Float4& fractions);

  // The strip from "MultiPic" (false when that fails), the areas, switches,
  // angles and mode, the value settings, then the tree reset. True.
  bool ConfigureOwn(CTextConfig* section, CTextureManager* textures) override;

  // The value holder: setting the value shows the matching picture (after
  // the receiver was told).
  class ControlValue : public CGLValue {
   public:
    explicit ControlValue(CGLMultiPicControl& owner) : m_owner(owner) {}
    void SetValue(float value, bool notify) override;

   private:
    CGLMultiPicControl& m_owner;
  };

  ControlValue m_value{*this};
  Float4 m_hitRel{0, 0, 1, 1}, m_editRel{0, 0, 1, 1};
  int16_t m_mode = kHorizontal;
  float m_minAngle = 90, m_maxAngle = 450;  // degrees
  Float2 m_gripRel{1, 1}, m_midRel{0.5f, 0.5f};
  bool m_sendOnDown = true, m_sendOnMove = true, m_sendOnUp = true;
  bool m_inverse = false, m_justDown = false, m_noJump = false;
  bool m_dragging = false;
  float m_pressOffset = 0;

 protected:
  CGLRect AreaRect(const Float4& fractions) const;
  bool OnGrip(float x, float y) const;
};

// The angle of (dx, dy) in degrees in [0, 360): 0 along +x, 90 along +y.
double AngleDegrees(double dx, double dy);

}  // namespace plivor
