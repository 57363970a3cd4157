// The camera of the arranger's scene. It keeps a target point that the view,
// the scroll bars and edge scrolling move, shows the weighted mean of its
// last targets (soft scrolling), keeps the target inside bounds and, when
// asked, on a grid of bars and tracks, carries a velocity that pushes the
// target and decays, and once a frame loads the projection for its eye point
// and tells its host when the eye has moved.
//
// The camera stands at a negative z and looks towards +z at the plane
// z = 0 with the up axis (0, -1, 0): larger y is lower on the screen.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "gltoolkit/Vector.h"

namespace plivor {

class CScrollFollower;

// The camera's host (the view). The camera calls only the first two.
class ICameraHost {
 public:
  // The mean seconds per frame.
  virtual float GetFrameTime() = 0;
  // The eye moved; the camera passes 1, 1, 1 and its notice flag.
  virtual void OnCameraMoved(int32_t a, int32_t b, int32_t c, uint8_t notice) = 0;
  virtual int32_t GetFrameCount() = 0;
  virtual void HostReserved(int32_t a, int32_t b, int32_t c, int32_t d) = 0;
  // The window's rectangle in screen pixels: left, top, right, bottom.
  virtual void GetWindowRect(float& left, float& top, float& right, float& bottom) = 0;
  virtual void NumbersChanged(int32_t a, int32_t b, int32_t c) = 0;

 protected:
  ~ICameraHost() = default;
};

class CArrangerCamera {
 public:
  // Shared by every camera; each construction sets them again.
  static constexpr float kDeceleration = 20;  // world units per frame per second
  static constexpr float kMaximumSpeed = 1;   // world units per frame

  CArrangerCamera(ICameraHost* host, CScrollFollower* follower);

  // ---- positions
  // SetTarget (target), then both axes are stored.
  void LookAt(const CVector3& target, const CVector3& right, const CVector3& up);
  // target := Snapped (point).
  void SetTarget(const CVector3& point);
  const CVector3& GetTarget() const { return m_target; }
  // The eye point last used.
  const CVector3& GetPosition() const { return m_position; }
  const CVector3& GetLookPoint() const { return m_look; }
  // SnapToGrid (point) while snapping is on, else the point.
  CVector3 Snapped(const CVector3& point) const;
  // Per axis with a step s above 0: origin + s * round((v - origin) / s),
  // halves away from zero; other axes keep v.
  CVector3 SnapToGrid(const CVector3& point) const;
  void SetSnapping(bool on) { m_snapping = on; }
  bool IsSnapping() const { return m_snapping; }
  void SetSnapStep(const CVector3& step) { m_snapStep = step; }
  void SetSnapOrigin(const CVector3& origin) { m_snapOrigin = origin; }
  // Axis 0, 1 or 2; other axes are ignored.
  void SetBounds(int32_t axis, float minimum, float maximum);
  const CVector3& GetMinimum() const { return m_minimum; }
  const CVector3& GetMaximum() const { return m_maximum; }
  // The axis's fraction := value (limited to 0..1); the target becomes
  // minimum + (maximum - minimum) * fraction on every axis; the notice flag
  // is kept for the next moved notice.
  void SetScrollFraction(int32_t axis, float value, uint8_t notice);
  // (target - minimum) / (maximum - minimum) per axis; 0 on an axis whose
  // bounds are equal.
  CVector3 GetScrollFraction() const;
  // The fractions as of the last step.
  const CVector3& GetScrollFractions() const { return m_fractions; }

  // ---- motion
  // velocity += vector * acceleration, each component limited to the
  // maximum speed.
  void Push(const CVector3& vector);
  const CVector3& GetVelocity() const { return m_velocity; }
  void SetVelocity(const CVector3& velocity) { m_velocity = velocity; }
  void SetAcceleration(float a) { m_acceleration = a; }
  float GetAcceleration() const { return m_acceleration; }
  void SetFriction(float f) { m_friction = f; }
  float GetFriction() const { return m_friction; }
  // aspect := width / height unless height is 0.
  void SetAspect(float width, float height);
  float GetAspect() const { return m_aspect; }
  // The rotation angle in degrees; the turn stops; the process-wide
  // view-rotated flag follows.
  void SetAngle(float degrees);
  float GetAngle() const { return m_angle; }
  CVector3 GetRightAxis() const;
  CVector3 GetUpAxis() const;

  // ---- soft scrolling
  // N past targets averaged (1: none). Values below 1 and the current one
  // are ignored; surplus oldest entries go, or the newest is repeated until
  // there are N; the weights follow (1, 2, ... up to N / 2 + 1, then down).
  void SetHistoryLength(int32_t n);
  int32_t GetHistoryLength() const { return m_historyLength; }
  void ClearHistory() { m_history.clear(); }
  void AppendHistory(const CVector3& point) { m_history.push_back(point); }
  const std::vector<float>& GetWeights() const { return m_weights; }
  // Snapped (point) appended to the history; while the history holds more
  // than N entries the oldest goes and the result is the weighted mean of
  // the N left, else the snapped point itself.
  CVector3 SmoothedPosition(const CVector3& point);

  // ---- per frame
  // PlaceEye, the perspective for the eye with the field of view (degrees)
  // and the aspect loaded into the projection matrix, then Step. Needs the
  // GL context.
  void Apply(float fieldOfView);
  // The eye (the smoothed target) and the look point straight ahead on the
  // plane z = 0.
  void PlaceEye();
  // Turn and velocity taken into angle and target, the target kept inside
  // the bounds, the fractions taken, the velocity decayed by the host's
  // frame time, and the moved notice when the eye or the look point moved
  // by more than 0.001 since the last notice.
  void Step();

 private:
  CVector3 m_right{1, 0, 0};
  CVector3 m_up{0, -1, 0};
  float m_friction = 0.95f;
  float m_angle = 0;
  float m_angularVelocity = 0;
  float m_acceleration = 0.1f;
  CVector3 m_velocity{0, 0, 0};
  CVector3 m_look{0, 0, 0};
  CVector3 m_lastLook{0, 0, 1};
  CVector3 m_lastPosition{0, 0, 1};
  float m_aspect = 1.3333334f;
  CVector3 m_fractions{0, 0, 0};
  uint8_t m_notice = 1;
  CVector3 m_target{0, 0, -20};
  CVector3 m_position{0, 0, 0};
  CVector3 m_snapStep{-1, -1, -1};
  CVector3 m_snapOrigin{0, 0, 0};
  CVector3 m_minimum{0, -1, -100};
  CVector3 m_maximum{20, 55, 100};
  bool m_snapping = true;
  ICameraHost* m_host;
  CScrollFollower* m_follower;
  int32_t m_historyLength = 20;
  std::deque<CVector3> m_history;
  std::vector<float> m_weights;

  void ComputeWeights();
};

}  // namespace plivor
