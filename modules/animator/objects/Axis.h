#pragma once
// The three axes every placement starts from, the rotation of a vector about
// an axis, and the record of the GL projection that maps between scene and
// window coordinates.
#include <cmath>
#include <cstdint>

namespace animator {

struct Vec3 {
  double x = 0.0, y = 0.0, z = 0.0;

  Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator*(double k) const { return {x * k, y * k, z * k}; }
  Vec3 operator-() const { return {-x, -y, -z}; }
  bool operator==(const Vec3& o) const = default;
  double Dot(const Vec3& o) const { return x * o.x + y * o.y + z * o.z; }
  Vec3 Cross(const Vec3& o) const {
    return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
  }
  double Length() const { return std::sqrt(Dot(*this)); }
  // The vector of length 1 in the same direction; a zero vector stays zero.
  Vec3 Normalized() const {
    const double l = Length();
    return l > 0.0 ? Vec3{x / l, y / l, z / l} : *this;
  }
};

// Default direction (0, 0, -1), up (0, 1, 0) and right (1, 0, 0).
extern const Vec3 kDefaultDirection;
extern const Vec3 kDefaultUp;
extern const Vec3 kDefaultRight;

// Rotates v about axis by angle radians (right-handed), in place. The axis
// need not have length 1; a zero axis leaves cos(angle) * v.
void RotateAboutAxis(Vec3& v, const Vec3& axis, double angle);

// The GL matrices, viewport and depth range as they are now (read when
// Capture is called, with a context current).
struct CapturedProjection {
  double modelview[16] = {};
  double projection[16] = {};
  int32_t viewport[4] = {};
  double depthRange[2] = {};

  void Capture();
  // Window coordinates of a scene point; false when the point cannot be
  // projected.
  bool Project(const Vec3& point, Vec3& window) const;
  // The scene point under window coordinates (x, y, depth).
  bool UnProject(const Vec3& window, Vec3& point) const;
};

}  // namespace animator
