/*
 * Keeps the arranger's camera target, moves it by scroll fractions, pushes and velocity, and once
 * a frame turns it into an eye point and a projection. Apply drives each frame: PlaceEye smooths
 * the snapped target over a history weighted by ComputeWeights, the perspective is loaded, and
 * Step then advances the angle and the target, clamps the target to the bounds, refreshes the
 * scroll fractions, decays the velocity and notifies the host when the eye has moved. The history
 * deque and the weight vector must stay the same length for SmoothedPosition to index them
 * together.
 */
#include "arranger/view/ArrangerCamera.h"

#include <algorithm>
#include <cmath>

#include "gltoolkit/GLMath.h"
#include "gltoolkit/GLState.h"

namespace plivor {

namespace {

CVector3 Plus(const CVector3& a, const CVector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
CVector3 Minus(const CVector3& a, const CVector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
CVector3 Times(const CVector3& a, float f) { return {a.x * f, a.y * f, a.z * f}; }
CVector3 Cross(const CVector3& a, const CVector3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float LargestAbs(const CVector3& v) {
  return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
}
// Rotates about the z axis by degrees (0.017453292 is pi / 180); for example (1, 0, 0) turned by
// 90 gives about (0, 1, 0), and z is unchanged.
CVector3 Turned(const CVector3& v, float degrees) {
  const float a = degrees * 0.017453292f;
  const float c = std::cos(a), s = std::sin(a);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

}  // namespace

// Weights come first so that smoothing works for the default history length of 20; LookAt goes
// through SetTarget, but with the default snap steps of -1 no axis is snapped.
CArrangerCamera::CArrangerCamera(ICameraHost* host, CScrollFollower* follower)
    : m_host(host), m_follower(follower) {
  ComputeWeights();
  SetAngle(0);
  LookAt(CVector3(0, 0, -20), CVector3(1, 0, 0), CVector3(0, -1, 0));
}

void CArrangerCamera::LookAt(const CVector3& target, const CVector3& right, const CVector3& up) {
  SetTarget(target);
  m_right = right;
  m_up = up;
}

void CArrangerCamera::SetTarget(const CVector3& point) { m_target = Snapped(point); }

CVector3 CArrangerCamera::Snapped(const CVector3& point) const {
  return m_snapping ? SnapToGrid(point) : point;
}

CVector3 CArrangerCamera::SnapToGrid(const CVector3& point) const {
  CVector3 out = point;
  for (int32_t axis = 0; axis < 3; ++axis) {
    const float s = m_snapStep.GetAt(axis);
    // A step of 0, a negative step or NaN leaves this axis as it is; example: origin 0, step 4, v
    // = 6 gives 1.5 steps, rounded to 2, so 8.
    if (!(s > 0)) continue;
    const float origin = m_snapOrigin.GetAt(axis);
    const double steps = RoundHalfAway((static_cast<double>(point.GetAt(axis)) - origin) / s);
    out.SetAt(axis, static_cast<float>(origin + s * steps));
  }
  return out;
}

void CArrangerCamera::SetBounds(int32_t axis, float minimum, float maximum) {
  m_minimum.SetAt(axis, minimum);
  m_maximum.SetAt(axis, maximum);
}

void CArrangerCamera::SetScrollFraction(int32_t axis, float value, uint8_t notice) {
  // All three axes are rebuilt from the stored fractions, not just this one; example: bounds 0..20
  // and value 0.25 give target 5 on that axis, before snapping.
  m_fractions.SetAt(axis, std::min(std::max(value, 0.0f), 1.0f));
  CVector3 target;
  for (int32_t a = 0; a < 3; ++a) {
    const float low = m_minimum.GetAt(a), high = m_maximum.GetAt(a);
    target.SetAt(a, low + (high - low) * m_fractions.GetAt(a));
  }
  SetTarget(target);
  m_notice = notice;
}

CVector3 CArrangerCamera::GetScrollFraction() const {
  CVector3 out;
  for (int32_t a = 0; a < 3; ++a) {
    const float span = m_maximum.GetAt(a) - m_minimum.GetAt(a);
    // Equal bounds have no fraction to speak of: 0, not a division by zero.
    out.SetAt(a, span != 0 ? (m_target.GetAt(a) - m_minimum.GetAt(a)) / span : 0.0f);
  }
  return out;
}

void CArrangerCamera::Push(const CVector3& vector) {
  // Example with acceleration 0.1: a push of (5, 0, 0) adds 0.5 to x, and repeated pushes stop at
  // 1 per frame.
  m_velocity = Plus(m_velocity, Times(vector, m_acceleration));
  for (int32_t a = 0; a < 3; ++a) {
    m_velocity.SetAt(a, LimitTo(m_velocity.GetAt(a), -kMaximumSpeed, kMaximumSpeed));
  }
}

void CArrangerCamera::SetAspect(float width, float height) {
  // A zero height keeps the previous aspect instead of dividing by zero.
  if (height != 0) m_aspect = width / height;
}

void CArrangerCamera::SetAngle(float degrees) {
  m_angle = degrees;
  m_angularVelocity = 0;
  GLSetViewRotated(m_angle != 0);
}

CVector3 CArrangerCamera::GetRightAxis() const { return Turned(m_right, m_angle); }

CVector3 CArrangerCamera::GetUpAxis() const { return Turned(m_up, m_angle); }

// Triangular weights that add up to 1; for n = 5 they are 1, 2, 3, 2, 1 over 9, and for n = 20
// they rise 1..11 and fall 9..1, over 111.
void CArrangerCamera::ComputeWeights() {
  const int32_t n = m_historyLength;
  m_weights.assign(static_cast<size_t>(n), 0.0f);
  float sum = 0;
  for (int32_t i = 0; i < n; ++i) {
    const auto w = static_cast<float>(i <= n / 2 ? i + 1 : n - i);
    m_weights[static_cast<size_t>(i)] = w;
    sum += w;
  }
  for (float& w : m_weights) w /= sum;
}

void CArrangerCamera::SetHistoryLength(int32_t n) {
  if (n < 1 || n == m_historyLength) return;
  m_historyLength = n;
  while (static_cast<int32_t>(m_history.size()) > n) m_history.pop_front();
  // Padding repeats the newest entry, which pulls the mean towards the newest point; an empty
  // history stays empty.
  while (!m_history.empty() && static_cast<int32_t>(m_history.size()) < n) {
    m_history.push_back(m_history.back());
  }
  ComputeWeights();
}

CVector3 CArrangerCamera::SmoothedPosition(const CVector3& point) {
  const CVector3 p = Snapped(point);
  m_history.push_back(p);
  // Until the history holds more than N entries, the snapped point comes back unsmoothed; after
  // that each call pushes to N + 1 and pops back to N, so it matches the N weights.
  if (static_cast<int32_t>(m_history.size()) <= m_historyLength) return p;
  // Appended entries (soft scrolling switched on again) can leave more than
  // one too many.
  while (static_cast<int32_t>(m_history.size()) > m_historyLength) m_history.pop_front();
  CVector3 mean;
  for (size_t i = 0; i < m_history.size(); ++i) {
    mean = Plus(mean, Times(m_history[i], m_weights[i]));
  }
  return mean;
}

void CArrangerCamera::PlaceEye() {
  const CVector3 right = GetRightAxis(), up = GetUpAxis();
  m_position = SmoothedPosition(m_target);
  // With up (0, -1, 0) and right (1, 0, 0), Cross gives (0, 0, 1), so the look point is (x, y, 0),
  // straight ahead on the plane z = 0.
  m_look = Minus(m_position, Times(Cross(up, right), m_position.z));
}

void CArrangerCamera::Apply(float fieldOfView) {
  PlaceEye();
  const CVector3 up = GetUpAxis();
  GLSetPerspective(m_position.x, m_position.y, m_position.z, m_look.x, m_look.y, m_look.z, up.x,
                   up.y, up.z, false, fieldOfView, m_aspect);
  // Step runs after the projection is loaded, so its move of the target shows in the next frame.
  Step();
}

void CArrangerCamera::Step() {
  m_angle += m_angularVelocity;
  GLSetViewRotated(m_angle != 0);
  m_target = Plus(m_target, m_velocity);
  for (int32_t a = 0; a < 3; ++a) {
    const float low = m_minimum.GetAt(a);
    // Bounds given with the maximum below the minimum collapse to the minimum; the velocity on a
    // clamped axis is zeroed so it stops pressing against the bound.
    const float upper = std::max(m_maximum.GetAt(a), low);
    const float v = m_target.GetAt(a);
    if (v > upper || v < low) {
      m_target.SetAt(a, v > upper ? upper : low);
      m_velocity.SetAt(a, 0);
    }
  }
  m_fractions = GetScrollFraction();
  // Without a host t is 0 and the velocity does not decay. Example: v = 1, t = 0.02 gives 1 - 0.4
  // = 0.6, then 0.2, then 0; the clamp at 0 keeps the sign from flipping.
  const float t = m_host ? m_host->GetFrameTime() : 0.0f;
  for (int32_t a = 0; a < 3; ++a) {
    const float v = m_velocity.GetAt(a);
    const float slowed =
        v > 0 ? std::max(v - kDeceleration * t, 0.0f) : std::min(v + kDeceleration * t, 0.0f);
    m_velocity.SetAt(a, slowed);
  }
  // The comparison is with the last notified points, not the last frame, so slow drift is reported
  // once it adds up past 0.001; the stored points start at (0, 0, 1), so the first placed eye
  // triggers a notice, and the notice flag goes back to 1 once passed.
  const float lookMoved = LargestAbs(Minus(m_look, m_lastLook));
  const float eyeMoved = LargestAbs(Minus(m_position, m_lastPosition));
  if (lookMoved > 0.001f || eyeMoved > 0.001f) {
    m_lastLook = m_look;
    m_lastPosition = m_position;
    if (m_host) m_host->OnCameraMoved(1, 1, 1, m_notice);
    m_notice = 1;
  }
}

}  // namespace plivor
