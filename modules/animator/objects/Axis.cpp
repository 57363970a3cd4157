/*
 * Implements the axis rotation and the capture of GL state, projecting through GLU.
 */
#include "animator/objects/Axis.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace animator {

const Vec3 kDefaultDirection{0.0, 0.0, -1.0};
const Vec3 kDefaultUp{0.0, 1.0, 0.0};
const Vec3 kDefaultRight{1.0, 0.0, 0.0};

// Splits v into its part along the unit axis (a·l) and the part perpendicular to it. It turns the
// perpendicular part in its plane using w = a × perpendicular, then adds the parallel part back.
// For example, v = (1, 0, 0) about (0, 0, 1) by π/2 gives (0, 1, 0).
void RotateAboutAxis(Vec3& v, const Vec3& axis, double angle) {
  const Vec3 a = axis.Normalized();
  const double l = v.Dot(a);
  const Vec3 perpendicular = v - a * l;
  const Vec3 w = a.Cross(perpendicular);
  v = w * std::sin(angle) + perpendicular * std::cos(angle) + a * l;
}

void CapturedProjection::Capture() {
  glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  glGetIntegerv(GL_VIEWPORT, viewport);
  glGetDoublev(GL_DEPTH_RANGE, depthRange);
}

bool CapturedProjection::Project(const Vec3& point, Vec3& window) const {
  return gluProject(point.x, point.y, point.z, modelview, projection, viewport, &window.x,
                    &window.y, &window.z) == GL_TRUE;
}

bool CapturedProjection::UnProject(const Vec3& window, Vec3& point) const {
  return gluUnProject(window.x, window.y, window.z, modelview, projection, viewport, &point.x,
                      &point.y, &point.z) == GL_TRUE;
}

}  // namespace animator
