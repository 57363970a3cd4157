/*
 * Implements the angle helper, the multi-state button and the value control. The button keeps a
 * state index that wraps modulo the state count, shows picture 2 * state (+1 under the mouse) and
 * tells its receiver, guarded against re-entry. The control turns a pointer position into a
 * normalised value along x, along y, or around a mid point within an angle arc. It writes that
 * value through its holder, which shows the matching picture. ConfigureOwn reads every area,
 * switch, angle and mode from a config section.
 */
#include "gltoolkit/nodes/GLButton.h"

#include <algorithm>
#include <cmath>

#include "gltoolkit/resources/TextConfig.h"

namespace plivor {

double AngleDegrees(double dx, double dy) {
  // 180 over pi as a single-precision number.
  constexpr double kDegrees = 57.29577791868204;
  // For dx > 0, atan gives (-90, 90), so angles below the axis get 360 added: (1, -1) gives 315.
  if (dx > 0) {
    const double t = std::atan(dy / dx) * kDegrees;
    return dy < 0 ? t + 360 : t;
  }
  // For dx < 0, adding 180 covers (90, 270): (-1, 1) gives 135.
  if (dx < 0) return std::atan(dy / dx) * kDegrees + 180;
  // On the y axis the sign picks 90 or 270; (0, 0) gives 0.
  return dy > 0 ? 90 : dy < 0 ? 270 : 0;
}

// ---------------------------------------------------------------- button

void CGLButton::OnMouseEnter(float x, float y) {
  m_mouseOver = true;
  ShowState();
}

void CGLButton::OnMouseLeave() {
  m_mouseOver = false;
  ShowState();
}

bool CGLButton::OnMouseDown(float x, float y) {
  if (!m_clickable) return false;
  m_pressed = true;
  SetState(m_state + 1, true);
  return true;
}

void CGLButton::SetState(int32_t state, bool notify) {
  // Any SetState call made while the receiver is being told, including one from the receiver
  // itself, is dropped; this prevents recursion.
  if (m_notifying) return;
  // The double modulo keeps negative states in range: -1 with 3 states gives 2. A count of 0
  // forces 0.
  m_state = m_stateCount > 0 ? ((state % m_stateCount) + m_stateCount) % m_stateCount : 0;
  ShowState();
  if (!notify || !m_receiver) return;
  m_notifying = true;
  OnBeforeNotify();
  m_receiver->OnButtonChanged(this, m_identifier);
  m_notifying = false;
}

bool CGLButton::ConfigureOwn(CTextConfig* section, CTextureManager* textures) {
  if (!CGLMultiPic::ConfigureOwn(section, textures)) return false;
  if (section && section->HasKey("InitialState")) m_initialState = section->GetInt();
  // Two pictures per state, so 5 pictures give 2 states; ResetTree then applies the initial state
  // and tells the receiver.
  m_stateCount = m_count / 2;
  ResetTree();
  return true;
}

bool CGLToggleButton::ConfigureOwn(CTextConfig* section, CTextureManager* textures) {
  const bool configured = CGLButton::ConfigureOwn(section, textures);
  // Forced to 2 after the base has derived the count from the picture count and reset the tree
  // with that count.
  m_stateCount = 2;
  return configured;
}

// ---------------------------------------------------------------- value control

void CGLMultiPicControl::ControlValue::SetValue(float value, bool notify) {
  CGLValue::SetValue(value, notify);
  m_owner.ShowPictureRel(GetNormalized());
}

CGLRect CGLMultiPicControl::AreaRect(const Float4& f) const {
  const CGLRect& r = m_rect;
  const float w = r.Width(), h = r.Height();
  // Fractions pick a sub-rect: (0.25, 0, 0.75, 1) of a rect spanning x 0 to 100 covers x 25 to 75.
  return {r.x0 + w * f[0], r.y0 + h * f[1], r.x0 + w * f[2], r.y0 + h * f[3]};
}

float CGLMultiPicControl::ValueFromPoint(float x, float y, const Float4& fractions) {
  const CGLRect e = AreaRect(fractions);
  double result = 0;
  if (m_mode == kHorizontal) {
    // The position as a fraction of the area, less the press offset; a zero-width area gives 0
    // before the offset. x 50 in 25 to 75 gives 0.5.
    result = (e.x0 == e.x1 ? 0.0 : (x - e.x0) / double(e.x1 - e.x0)) - m_pressOffset;
  } else if (m_mode == kVertical) {
    result = (e.y0 == e.y1 ? 0.0 : (y - e.y0) / double(e.y1 - e.y0)) - m_pressOffset;
  } else {
    const double mx = e.x0 + double(e.x1 - e.x0) * m_midRel[0];
    const double my = e.y0 + double(e.y1 - e.y0) * m_midRel[1];
    // Negating y makes points with smaller y than the mid point give angles near 90.
    double t = AngleDegrees(x - mx, -(y - my));
    const double a0 = m_minAngle, a1 = m_maxAngle;
    // An arc starting below 0 is measured on a shifted turn: angles above a0 + 360 are pulled down
    // by 360 into it.
    if (a0 < 0 && t > a0 + 360) t -= 360;
    // In the gap outside the arc: the nearer end.
    if (a1 < t && t < a0 + 360) t = (a0 + 360 - t) <= (t - a1) ? a0 : a1;
    t = std::min(std::max(t, a0), a1);
    result = a0 == a1 ? 0.0 : (t - a0) / (a1 - a0);
  }
  // The inversion comes after the offset is subtracted, which OnMouseDown accounts for.
  if (m_inverse) result = 1 - result;
  return static_cast<float>(result);
}

bool CGLMultiPicControl::OnGrip(float x, float y) const {
  const CGLRect r = AreaRect(m_hitRel);
  const float w = r.Width(), h = r.Height();
  const float n = m_value.GetNormalized();
  const float gw = m_gripRel[0] * w, gh = m_gripRel[1] * h;
  // The grip slides with the value: n = 0 puts it at the area's top-left and n = 1 at its
  // bottom-right. A grip size of 1 covers the whole area for any n.
  const float gx = r.x0 + n * (w - gw), gy = r.y0 + n * (h - gh);
  return CGLRect(gx, gy, gx + gw, gy + gh).Contains(x, y);
}

bool CGLMultiPicControl::OnMouseDown(float x, float y) {
  // A press off the grip is refused and leaves the drag flag as it was.
  if (!OnGrip(x, y)) return false;
  if (!AreaRect(m_hitRel).Contains(x, y)) {
    m_dragging = false;
    return false;
  }
  const float current = m_value.GetNormalized();
  // Cleared first so the ValueFromPoint call below returns the raw position.
  m_pressOffset = 0;
  if (m_noJump) {
    // The offset is the gap between the point and the current value, so later ValueFromPoint calls
    // return the current value plus the pointer's movement. With inverse values the sign is
    // flipped because ValueFromPoint inverts after subtracting: raw r gives offset current - 1 +
    // r, and the next call yields 1 - current, inverted back to current.
    m_pressOffset = ValueFromPoint(x, y, m_editRel) - current;
    if (m_inverse) m_pressOffset = -m_pressOffset;
  }
  // With no jump this sets the value it already had; otherwise the value jumps to the point.
  m_value.SetValueNorm(ValueFromPoint(x, y, m_editRel), m_sendOnDown);
  m_dragging = true;
  return true;
}

void CGLMultiPicControl::OnMouseMove(float x, float y) {
  // A control that just reacts on the press ignores moves and the release.
  if (m_justDown || !m_dragging) return;
  m_value.SetValueNorm(ValueFromPoint(x, y, m_editRel), m_sendOnMove);
}

void CGLMultiPicControl::OnMouseUp(float x, float y) {
  if (m_justDown || !m_dragging) return;
  m_value.SetValueNorm(ValueFromPoint(x, y, m_editRel), m_sendOnUp);
  m_dragging = false;
}

bool CGLMultiPicControl::ConfigureOwn(CTextConfig* section, CTextureManager* textures) {
  CTextConfig* strip = section ? section->FindSection("MultiPic") : nullptr;
  // The picture strip lives in a nested "MultiPic" section; without a usable one nothing else is
  // read. All other keys come from the outer section.
  if (!IsUsableSection(strip) || !CGLMultiPic::ConfigureOwn(strip, textures)) return false;
  const auto readRect = [section](const char* name, Float4& f) {
    if (CTextConfig* s = section->FindSection(name)) ReadConfigRect(f[0], f[1], f[2], f[3], s);
  };
  const auto readBool = [section](const char* key, bool& flag) {
    if (section->HasKey(key)) flag = section->GetBool();
  };
  readRect("HitSpaceRel", m_hitRel);
  readRect("EditSpaceRel", m_editRel);
  readBool("SendOnMouseDown", m_sendOnDown);
  readBool("SendOnMouseUp", m_sendOnUp);
  readBool("SendOnMouseMove", m_sendOnMove);
  readBool("JustReactOnMouseDown", m_justDown);
  readBool("InverseValues", m_inverse);
  // The grip size is a fraction of the hit area's width and height, as OnGrip uses it.
  if (section->HasKey("GripSizeRel")) m_gripRel = section->GetVector2();
  if (section->HasKey("MinAngle")) m_minAngle = section->GetFloat();
  if (section->HasKey("MaxAngle")) m_maxAngle = section->GetFloat();
  if (CTextConfig* mid = section->FindSection("MidPointRel")) ReadConfigSize(m_midRel, mid);
  readBool("NoJumpOnMouseDown", m_noJump);
  // The last true one of the three sets the mode.
  const auto isTrue = [section](const char* key) {
    return section->HasKey(key) && section->GetBool();
  };
  if (isTrue("SpinMode")) m_mode = kRotary;
  if (isTrue("XMode")) m_mode = kHorizontal;
  if (isTrue("YMode")) m_mode = kVertical;
  m_value.Configure(section);
  ResetTree();
  return true;
}

}  // namespace plivor
