/*
 * Turns a textured quad around the node's centre to follow the mouse, and keeps a value holder in
 * step with the angle. A strip variant shows the angle by picture instead of turning the quad. The
 * clamped angle is the shared state. SetAngle rebuilds the corners from it, TurnToMouse derives it
 * from the pointer, and ValueFromAngle maps it linearly into the holder's range. Setting the
 * holder goes the other way and turns the picture. Mouse moves only act between a press and a
 * release. The strip's SetAngle and Draw leave the corners alone.
 */
#include "gltoolkit/nodes/GLAnimatedPicture.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "gltoolkit/nodes/GLButton.h"

namespace plivor {

void CGLAnimatedPicture::RotaryValue::SetValue(float value, bool notify) {
  CGLValue::SetValue(value, notify);
  // The base call runs first so GetNormalized already reflects the new value, which is then spread
  // linearly over the arc. With the default range 0 to 2π, a normalised 0.25 gives π/2. SetAngle
  // clamps the result again.
  m_owner.SetAngle(m_owner.m_angleMin +
                   GetNormalized() * (m_owner.m_angleMax - m_owner.m_angleMin));
}

bool CGLAnimatedPicture::OnCreate() {
  // The corners are only computed in SetAngle, so this fills them for the rect Create has just
  // set.
  SetAngle(m_angle);
  return true;
}

void CGLAnimatedPicture::SetAngle(float angle) {
  // Clamped first, so the corners always show an angle inside the arc.
  m_angle = std::min(std::max(angle, m_angleMin), m_angleMax);
  const CGLRect& r = m_rect;
  // Half the side of the drawn square: with a 100 by 60 rect and factor 1 the radius is 30.
  const float radius = m_sizeFactor * std::min(r.Width(), r.Height()) * 0.5f;
  const float c = std::cos(m_angle), s = std::sin(m_angle);
  // p = (radius, 0) and q = (0, -radius), turned by the angle.
  const float px = radius * c, py = radius * s;
  const float qx = radius * s, qy = -radius * c;
  const float cx = (r.x0 + r.x1) * 0.5f, cy = (r.y0 + r.y1) * 0.5f;
  // The corners are centre ± p ± q in order around the square, so GL_QUADS draws it. At angle 0
  // with centre (50, 30) and radius 30, corner 0 is (20, 60), corner 1 (20, 0), corner 2 (80, 0)
  // and corner 3 (80, 60).
  m_corners[0].Set(cx - px - qx, cy - py - qy, 0);
  m_corners[1].Set(cx - px + qx, cy - py + qy, 0);
  m_corners[2].Set(cx + px + qx, cy + py + qy, 0);
  m_corners[3].Set(cx + px - qx, cy + py - qy, 0);
}

void CGLAnimatedPicture::TurnToMouse(float x, float y) {
  const float dx = x - (m_rect.x0 + m_rect.x1) * 0.5f;
  float dy = y - (m_rect.y0 + m_rect.y1) * 0.5f;
  // Without upward y the mouse's y grows downwards, so dy is flipped to make positive dy point up
  // before the angle is measured.
  if (!m_upwardY) dy = -dy;
  // The centre gives no direction, so the angle stays as it was.
  if (dx == 0 && dy == 0) return;
  // AngleDegrees gives [0, 360); multiplying by π/180 gives radians in [0, 2π).
  auto angle = static_cast<float>(AngleDegrees(dx, dy) * 0.017453292);
  // Angles past 3π/2 wrap to negative by a full turn, so 300° becomes about -1.047. SetAngle then
  // clamps, which with the default range 0 to 2π pins such points to 0.
  if (angle > 4.71238911151886f) angle -= 6.2831855f;
  SetAngle(angle);
}

void CGLAnimatedPicture::ValueFromAngle() {
  const float span = m_angleMax - m_angleMin;
  // A zero-width arc maps to fraction 0 instead of dividing by zero.
  const float fraction = span == 0 ? 0.0f : (m_angle - m_angleMin) / span;
  const float low = m_value.GetMin(), high = m_value.GetMax();
  // Writing the member directly bypasses RotaryValue::SetValue, so the angle is not recomputed
  // from the value and nothing notifies. Angle π in 0 to 2π with a value range of 0 to 10 gives 5.
  m_value.m_value = std::min(std::max(low + fraction * (high - low), low), high);
}

bool CGLAnimatedPicture::OnMouseDown(float x, float y) {
  // The grab gates OnMouseMove, so moves without a press do nothing.
  m_grabbed = true;
  TurnToMouse(x, y);
  ValueFromAngle();
  if (m_notifyDown) m_value.Notify();
  return true;
}

void CGLAnimatedPicture::OnMouseMove(float x, float y) {
  if (!m_grabbed) return;
  TurnToMouse(x, y);
  ValueFromAngle();
  if (m_notifyMove) m_value.Notify();
}

void CGLAnimatedPicture::OnMouseUp(float x, float y) {
  m_grabbed = false;
  // The release point is not used: the value comes from the angle left by the last press or move.
  ValueFromAngle();
  if (m_notifyUp) m_value.Notify();
}

void CGLAnimatedPicture::Draw() {
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(m_texture));
  // The minifying filter is set on every draw for whatever texture is bound.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glColor4f(m_colour[0], m_colour[1], m_colour[2], m_colour[3]);
  // Texture coordinates follow the corner order, so corner 0 gets (0, 1) and corner 2 gets (1, 0).
  static const float kTexCoords[4][2] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
  glBegin(GL_QUADS);
  for (int i = 0; i < 4; ++i) {
    glTexCoord2f(kTexCoords[i][0], kTexCoords[i][1]);
    glVertex3f(m_corners[i].x, m_corners[i].y, m_corners[i].z);
  }
  glEnd();
}

// ---------------------------------------------------------------- strip

bool CGLAnimatedStrip::OnCreate() {
  const CGLRect& r = m_rect;
  const float w = r.Width(), h = r.Height(), s = m_sizeFactor;
  // Each side spans from fraction 1 - s to s of the rect. For s = 1 that is the whole rect, and
  // for s = 0.75 on x 0 to 100 it is 25 to 75.
  m_strip.m_rect = CGLRect(r.x0 + w * (1 - s), r.y0 + h * (1 - s), r.x0 + w * s, r.y0 + h * s);
  m_strip.OnCreate();
  // The strip is created before SetAngle uses it, and the control starts at the minimum angle
  // rather than m_angle.
  SetAngle(m_angleMin);
  return true;
}

void CGLAnimatedStrip::SetAngle(float angle) {
  m_angle = std::min(std::max(angle, m_angleMin), m_angleMax);
  const float span = m_angleMax - m_angleMin;
  // The angle's place in the arc, from 0 to 1; a zero-width arc passes 0.
  m_strip.ShowPictureRel(span == 0 ? 0.0f : (m_angle - m_angleMin) / span);
}

void CGLAnimatedStrip::CopySettingsTo(IGLConfigurable* other) {
  // Only a strip target is copied to, and only the picture strip's settings go across.
  if (auto* strip = dynamic_cast<CGLAnimatedStrip*>(other)) m_strip.CopySettingsTo(&strip->m_strip);
}

}  // namespace plivor
