/*
 * Moves the shared camera and light of a RenderContext with the song time and turns them into
 * fixed-function GL state. Each camera or light function is built by number in the two factories,
 * and each Apply writes the context's camera or light and may scale the context's diffuse colour.
 * Most camera functions re-aim at the loudest record, and every one rebuilds right and up with
 * Basis. Several keep a Segment: when the time leaves the current stretch of whole beats they draw
 * random targets and blend from wherever the camera or light then stood. CAnimCamera's methods
 * then multiply the view into the GL matrices, and ApplyGlLight hands the light to GL_LIGHT0 plus
 * its number.
 */
#include "animator/CameraLight.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <QOpenGLContext>
#include <cmath>

#include "animator/graphics/ModuleUtilities.h"
#include "zvac/ZvRand15.h"

namespace animator {

namespace {

// 2π from atan(1) = π/4; the angles below are this times a fraction of a period measured in beats.
const double kTwoPi = 8.0 * std::atan(1.0);

// Multiplies the current GL matrix by the rotation whose rows are right, up and -direction, then
// by a translation. With translation -position this gives the whole view matrix; with zero it
// gives only the rotation.
void MultRows(const Vec3& right, const Vec3& up, const Vec3& direction, const Vec3& translation) {
  // Column-major: the rows of the upper 3 x 3 part are right, up and
  // -direction.
  const double m[16] = {right.x, up.x, -direction.x, 0.0, right.y, up.y, -direction.y, 0.0,
                        right.z, up.z, -direction.z, 0.0, 0.0,     0.0,  0.0,          1.0};
  glMultMatrixd(m);
  // The translation comes after the rotation in the product, so it acts first on scene points:
  // view = R · T(translation).
  glTranslated(translation.x, translation.y, translation.z);
}

// The fractional part, always in [0, 1): Frac(2.75) = 0.75 and Frac(-0.25) = 0.75.
double Frac(double x) { return x - std::floor(x); }

// Decays from 1 at x = 0 toward a floor of 0.1; at x = 1 it is about 0.116.
double Pulse(double x) { return std::exp(-4.0 * x) * 0.9 + 0.1; }

int32_t Rnd(RenderContext& c) {
  // Used only when the context has no generator; being function-static, it is one sequence shared
  // by every caller.
  static zvac::ZvRand15 fallback;
  return c.random ? c.random->Next() : fallback.Next();
}

// A linear map of Rnd in which 0 gives a and 32767 gives b; for example, U(c, -100, 100) with
// 16383 gives about 0.
double U(RenderContext& c, double a, double b) { return a + Rnd(c) * (b - a) / 32767.0; }

// A stretch of L beats; a new one begins when the time leaves the current
// one (forward past its end, or back before its start).
struct Segment {
  double end = -1.0;
  bool Next(double t, double length) {
    // Example with length 4: the first call at t = 5.3 sees end = -1, so end becomes floor(9.3) =
    // 9 and the stretch is [5, 9). A later t of 9 or of 4.9 starts a new one. For the whole-beat
    // lengths used here, stretches start at floor(t) of the first time seen, not at multiples of
    // the length.
    if (t >= end || t < end - length) {
      end = std::floor(t + length);
      return true;
    }
    return false;
  }
  // The beats since the stretch's start, end - length; this is 0.3 at t = 5.3 in the example
  // above.
  double Elapsed(double t, double length) const { return t - (end - length); }
};

// The direction toward the first record with the highest level (the origin
// without records).
void AimAtLoudest(RenderContext& c) {
  Vec3 target;
  if (c.records && c.recordCount > 0) {
    // The strict > keeps the first record among several with the same highest level.
    int32_t best = 0;
    for (int32_t i = 1; i < c.recordCount; ++i)
      if (c.records[i].level > c.records[best].level) best = i;
    target = c.records[best].position;
  }
  // Only direction changes here; right and up stay stale until Basis runs.
  c.camera->direction = (target - c.camera->position).Normalized();
}

void Basis(CAnimCamera& cam) {
  // right is perpendicular to the direction and to kDefaultUp. up = right × direction is then
  // perpendicular to both, and of unit length when direction is a unit vector.
  cam.right = cam.direction.Cross(kDefaultUp).Normalized();
  cam.up = cam.right.Cross(cam.direction);
}

Vec3 Orbit(double t) {
  // Once every 32 beats the eye goes round a circle of radius 100 in x and z. Meanwhile y swings
  // with a 64-beat period between about ±42 (50·sin 1).
  const double a = kTwoPi * t / 32.0;
  return {100.0 * std::sin(a), 50.0 * std::sin(std::sin(kTwoPi * t / 64.0)), 100.0 * std::cos(a)};
}

void ScaleDiffuse(RenderContext& c, double k) {
  // Scales every element of the context's diffuse array in place, so later readers of c.diffuse in
  // the frame see the scaled colour.
  for (float& channel : c.diffuse) channel = static_cast<float>(channel * k);
}

// ---------------------------------------------------------------- cameras

class CameraDefault : public CAnimCameraFunction {
 public:
  void Apply(RenderContext& c) override {
    c.camera->fieldOfView = 90.0;
    c.camera->position = {0.0, 0.0, 100.0};
    AimAtLoudest(c);
    Basis(*c.camera);
  }
};

class CameraOrbit : public CAnimCameraFunction {
 public:
  void Apply(RenderContext& c) override {
    CAnimCamera& cam = *c.camera;
    const double t = c.time;
    // The eye circles at radius 100 in the y = 0 plane once every 16 beats. Right and up are then
    // swung around each other with a 32-beat period, their phases one beat apart.
    const double a = kTwoPi * t / 16.0;
    cam.fieldOfView = 90.0;
    cam.position = {100.0 * std::sin(a), 0.0, 100.0 * std::cos(a)};
    AimAtLoudest(c);
    Basis(cam);
    const Vec3 q = cam.right;
    // p equals the up that Basis has just made, recomputed from q.
    const Vec3 p = q.Cross(cam.direction);
    const double ca = kTwoPi * (t + 1.0) / 32.0, da = kTwoPi * (t + 2.0) / 32.0;
    // right becomes q·(1 + 0.5 cos ca) + p·0.5 sin ca, so its length √(1.25 + cos ca) swings
    // between 0.5 and 1.5. It is then no longer orthogonal to up, and views built from these rows
    // scale and shear the picture.
    cam.right = q + q * (0.5 * std::cos(ca)) + p * (0.5 * std::sin(ca));
    cam.up = p + p * (0.4 * std::cos(da)) + q * (0.4 * std::sin(da));
  }
};

class CameraRoll : public CAnimCameraFunction {
 public:
  void Apply(RenderContext& c) override {
    CAnimCamera& cam = *c.camera;
    cam.fieldOfView = 90.0;
    cam.position = Orbit(c.time);
    AimAtLoudest(c);
    Basis(cam);
    // The roll angle swings between -0.5 and 0.5 with a 16-beat period. Right and up turn by the
    // same angle about the viewing direction, so they stay a pair.
    const double angle = 0.5 * std::sin(kTwoPi * c.time / 16.0);
    RotateAboutAxis(cam.right, cam.direction, angle);
    RotateAboutAxis(cam.up, cam.direction, angle);
  }
};

// Glides toward a new random point every few beats: eye = target +
// (start - target) * exp(-rate * e).
class CameraGlide : public CAnimCameraFunction {
 public:
  CameraGlide(double fov, double length, double z, double rate)
      : m_fov(fov), m_length(length), m_z(z), m_rate(rate) {}
  void Apply(RenderContext& c) override {
    CAnimCamera& cam = *c.camera;
    cam.fieldOfView = m_fov;
    // Each new stretch picks a target with x and y from U in [-100, 100] and a fixed z. It starts
    // from wherever the shared camera stands at that moment, which another function may have left.
    // With rate 2, one beat in, the eye has covered 1 - e^-2 ≈ 86% of the way.
    if (m_segment.Next(c.time, m_length)) {
      m_target.x = U(c, -100.0, 100.0);
      m_target.y = U(c, -100.0, 100.0);
      m_target.z = m_z;
      m_start = cam.position;
    }
    // Kept in m_e so that CameraBounce can time its bounce from the same stretch.
    m_e = m_segment.Elapsed(c.time, m_length);
    cam.position = m_target + (m_start - m_target) * std::exp(-m_rate * m_e);
    AimAtLoudest(c);
    Basis(cam);
  }

 protected:
  double m_fov, m_length, m_z, m_rate;
  Segment m_segment;
  Vec3 m_target, m_start;
  double m_e = 0.0;
};

class CameraSweep : public CAnimCameraFunction {
 public:
  void Apply(RenderContext& c) override {
    CAnimCamera& cam = *c.camera;
    cam.fieldOfView = 40.0;
    // Each 4-beat stretch puts m_end on a circle of radius 170 at a random angle, with y in [-100,
    // 100]. m_start lies within ±40 of it on every axis.
    if (m_segment.Next(c.time, 4.0)) {
      const double a = U(c, 0.0, kTwoPi);
      m_end.x = 170.0 * std::sin(a);
      m_end.y = U(c, -100.0, 100.0);
      m_end.z = 170.0 * std::cos(a);
      m_start.x = m_end.x + U(c, -40.0, 40.0);
      m_start.y = m_end.y + U(c, -40.0, 40.0);
      m_start.z = m_end.z + U(c, -40.0, 40.0);
    }
    // k runs from 0 to 1 over the stretch, so the eye moves in a straight line from m_end (k = 0)
    // to m_start (k = 1); two beats in, it is halfway.
    const double k = m_segment.Elapsed(c.time, 4.0) / 4.0;
    cam.position = m_start * k + m_end * (1.0 - k);
    AimAtLoudest(c);
    Basis(cam);
  }

 private:
  Segment m_segment;
  Vec3 m_end, m_start;
};

class CameraWobble : public CAnimCameraFunction {
 public:
  void Apply(RenderContext& c) override {
    CAnimCamera& cam = *c.camera;
    cam.fieldOfView = 90.0;
    cam.position = {0.0, 0.0, 100.0};
    AimAtLoudest(c);
    Basis(cam);
    const Vec3 q = cam.right.Normalized();
    const Vec3 p = q.Cross(cam.direction);
    // Works as in CameraOrbit but from a still eye, with a 16-beat period and smaller swings, so
    // right's length stays between 0.85 and 1.15.
    const double ca = kTwoPi * (c.time + 1.0) / 16.0, da = kTwoPi * (c.time + 2.0) / 16.0;
    cam.right = q + q * (0.15 * std::cos(ca)) + p * (0.15 * std::sin(ca));
    cam.up = p + p * (0.1 * std::cos(da)) + q * (0.1 * std::sin(da));
  }
};

class CameraShake : public CAnimCameraFunction {
 public:
  void Apply(RenderContext& c) override {
    CAnimCamera& cam = *c.camera;
    cam.fieldOfView = 90.0;
    // The shake's scale w is 10 at each whole beat and falls to about 0.18 (10·e^-4) just before
    // the next.
    const double w = 10.0 * std::exp(-4.0 * Frac(c.time));
    // Each axis takes its own Rnd draw, so three are consumed per frame.
    const double x = Rnd(c) * w / 32767.0;
    const double y = Rnd(c) * w / 32767.0;
    const double z = Rnd(c) * w / 32767.0 + 100.0;
    cam.position = {x, y, z};
    AimAtLoudest(c);
    Basis(cam);
  }
};

class CameraCorners : public CAnimCameraFunction {
 public:
  void Apply(RenderContext& c) override {
    CAnimCamera& cam = *c.camera;
    const double cycle = std::fmod(c.time, 8.0);
    // A triangle wave over 8 beats: 60 degrees at cycle 0, rising 15 per beat to 120 at cycle 4,
    // then falling back. For example, cycle 6 gives 180 - 90 = 90.
    cam.fieldOfView = cycle >= 4.0 ? 180.0 - 15.0 * cycle : 60.0 + 15.0 * cycle;
    if (m_segment.Next(c.time, 1.0)) {
      int32_t x = 0, y = 0;
      // Rerolls until the corner differs from the last one. On the first stretch m_lastX and
      // m_lastY are -1, so the first draw is always taken.
      do {
        x = Rnd(c) & 1;
        y = Rnd(c) & 1;
      } while (x == m_lastX && y == m_lastY);
      m_lastX = x;
      m_lastY = y;
      m_target = {50.0 * x - 25.0, 50.0 * y - 25.0, 100.0};
      m_start = cam.position;
    }
    // sin²(π·e/2) runs from 0 at the stretch start to 1 at its end (0.5 at e = 0.5), so within
    // each beat the eye eases from m_start onto the corner.
    const double s = std::sin(kTwoPi * m_segment.Elapsed(c.time, 1.0) / 4.0);
    const double k = s * s;
    cam.position = m_target * k + m_start * (1.0 - k);
    AimAtLoudest(c);
    Basis(cam);
  }

 private:
  Segment m_segment;
  Vec3 m_target, m_start;
  int32_t m_lastX = -1, m_lastY = -1;
};

class CameraZoomOrbit : public CAnimCameraFunction {
 public:
  void Apply(RenderContext& c) override {
    CAnimCamera& cam = *c.camera;
    const double a = std::fmod(c.time, 4.0);
    double b = 0.0;
    // Only in the last beat of each 4: b = sin²(π(a - 3)) rises to 1 at a = 3.5 and falls back.
    // That widens the view to 130 degrees and pulls the orbit in to 70% of its size.
    if (a >= 3.0) {
      const double s = std::sin(kPi * (a - 3.0));
      b = s * s;
    }
    cam.fieldOfView = 90.0 + 40.0 * b;
    cam.position = Orbit(c.time) * (1.0 - 0.3 * b);
    AimAtLoudest(c);
    Basis(cam);
  }
};

class CameraBounce : public CameraGlide {
 public:
  CameraBounce() : CameraGlide(90.0, 2.0, 100.0, 4.0) {}
  void Apply(RenderContext& c) override {
    CameraGlide::Apply(c);
    // m_e lies in [0, 2), so u is m_e + 1 in the first beat and m_e - 1 in the second. The damped
    // bounce therefore restarts from u = 0 one beat into each stretch.
    const double u = std::fmod(m_e + 1.0, 2.0);
    CAnimCamera& cam = *c.camera;
    // The offset lies along the direction already aimed by CameraGlide::Apply, so the eye stays on
    // the same line of sight. It oscillates four times per beat with amplitude 10·e^-4u.
    cam.position =
        cam.position + cam.direction * (std::exp(-4.0 * u) * std::sin(kTwoPi * 4.0 * u) * 10.0);
  }
};

class CameraLookAround : public CAnimCameraFunction {
 public:
  void Apply(RenderContext& c) override {
    CAnimCamera& cam = *c.camera;
    cam.fieldOfView = 90.0;
    // Every 4 beats the eye glides as in CameraGlide but at rate 1, about 63% of the way after one
    // beat. There is no AimAtLoudest; the direction is steered separately below.
    if (m_eyeSegment.Next(c.time, 4.0)) {
      m_target.x = U(c, -100.0, 100.0);
      m_target.y = U(c, -100.0, 100.0);
      m_target.z = 100.0;
      m_start = cam.position;
    }
    cam.position = m_target + (m_start - m_target) * std::exp(-m_eyeSegment.Elapsed(c.time, 4.0));
    // Every beat a look point with x and y in [-25, 25] is picked on the z = 0 plane, and the
    // direction at that moment is kept as the one to fade from.
    if (m_lookSegment.Next(c.time, 1.0)) {
      m_look.x = U(c, -25.0, 25.0);
      m_look.y = U(c, -25.0, 25.0);
      m_look.z = 0.0;
      m_startDirection = cam.direction;
    }
    // Computed from the eye as already moved this frame.
    const Vec3 toLook = (m_look - cam.position).Normalized();
    const double fade = std::exp(-4.0 * m_lookSegment.Elapsed(c.time, 1.0));
    // fade = e^-4e blends from the kept direction toward the look point: a quarter beat in, e^-1 ≈
    // 37% of the old direction remains before normalising.
    cam.direction = (toLook + (m_startDirection - toLook) * fade).Normalized();
    Basis(cam);
  }

 private:
  Segment m_eyeSegment, m_lookSegment;
  Vec3 m_target, m_start, m_look, m_startDirection;
};

// ---------------------------------------------------------------- lights

const Vec3 kLightAbove{0.0, 500.0, 500.0};

class LightDefault : public CAnimLightFunction {
 public:
  // positional = 0 makes CAnimSceneObject give the GL position w = 0, a directional light along
  // kLightAbove.
  LightDefault() { positional = 0; }
  void Apply(RenderContext& c) override { c.light->position = kLightAbove; }
};

// A pulse of the diffuse colour; the factor is a function of the time.
class LightPulse : public CAnimLightFunction {
 public:
  using Factor = double (*)(RenderContext&);
  // The captureless lambdas in CreateLightFunction convert to this plain function pointer.
  explicit LightPulse(Factor factor) : m_factor(factor) {}
  void Apply(RenderContext& c) override {
    ScaleDiffuse(c, m_factor(c));
    c.light->position = kLightAbove;
  }

 private:
  Factor m_factor;
};

// Drifts toward a random point on a sphere of 200 every four beats.
class LightDrift : public CAnimLightFunction {
 public:
  explicit LightDrift(bool pulse) : m_pulse(pulse) {}
  void Apply(RenderContext& c) override {
    CAnimLight& light = *c.light;
    // Each 4-beat stretch normalises a random vector from the cube [-0.5, 0.5]³ to length 200 and
    // starts from the light's current position. At rate 2 the light is about 86% of the way there
    // one beat in.
    if (m_segment.Next(c.time, 4.0)) {
      Vec3 v;
      v.x = U(c, -0.5, 0.5);
      v.y = U(c, -0.5, 0.5);
      v.z = U(c, -0.5, 0.5);
      m_target = v.Normalized() * 200.0;
      m_start = light.position;
    }
    light.position =
        m_target + (m_start - m_target) * std::exp(-2.0 * m_segment.Elapsed(c.time, 4.0));
    // The optional beat pulse scales diffuse by 1 at each whole beat, fading toward 0.1.
    if (m_pulse) ScaleDiffuse(c, Pulse(Frac(c.time)));
  }

 private:
  bool m_pulse;
  Segment m_segment;
  Vec3 m_target, m_start;
};

class LightTumble : public CAnimLightFunction {
 public:
  // Each activation puts the light at radius 200 on the x axis.
  void Activate(RenderContext& c) override { c.light->position = {200.0, 0.0, 0.0}; }
  void Apply(RenderContext& c) override {
    // All three turns are proportional to frameDuration. The axis m_first wanders about m_second,
    // which itself turns about z.
    const double d = c.frameDuration;
    RotateAboutAxis(m_second, {0.0, 0.0, 1.0}, 0.05 * d);
    RotateAboutAxis(m_first, m_second, 0.2 * d);
    Vec3& p = c.light->position;
    RotateAboutAxis(p, m_first, 3.0 * d);
    // Rescaling to 200 after each turn keeps the radius from drifting over many frames.
    p = p.Normalized() * 200.0;
  }

 private:
  Vec3 m_first{0.0, 1.0, 0.0};
  Vec3 m_second{1.0, 0.0, 0.0};
};

class LightArc : public CAnimLightFunction {
 public:
  void Apply(RenderContext& c) override {
    CAnimLight& light = *c.light;
    if (m_segment.Next(c.time, 2.0)) {
      const double a = U(c, 0.0, kTwoPi);
      m_target = {200.0 * std::sin(a), 50.0, 200.0 * std::cos(a)};
      m_start = light.position;
    }
    // k runs from 0 to 1 over each 2-beat stretch. The k(1 - k) term lifts the path by up to 37.5
    // at k = 0.5, so the light hops in an arc to a point at height 50 on a circle of radius 200.
    const double k = m_segment.Elapsed(c.time, 2.0) / 2.0;
    light.position = m_start * (1.0 - k) + m_target * k + Vec3{0.0, 150.0, 0.0} * (k * (1.0 - k));
  }

 private:
  Segment m_segment;
  Vec3 m_target, m_start;
};

class LightColours : public CAnimLightFunction {
 public:
  void Apply(RenderContext& c) override {
    const double t = c.time;
    // Four e^-4 decays with different periods: every 2 beats, on each half beat between whole
    // beats, on each beat, and every half beat. Each channel averages two of them; at t = 0, red
    // and green are about (1 + 0.135)/2 = 0.57 and blue is 1.
    const double two = std::exp(-4.0 * std::fmod(t, 2.0));
    const double half = std::exp(-4.0 * Frac(t + 0.5));
    const double beat = std::exp(-4.0 * Frac(t));
    const double quaver = std::exp(-4.0 * std::fmod(t, 0.5));
    c.diffuse[0] = static_cast<float>(c.diffuse[0] * (two + half) / 2.0);
    c.diffuse[1] = static_cast<float>(c.diffuse[1] * (half + beat) / 2.0);
    c.diffuse[2] = static_cast<float>(c.diffuse[2] * (two + quaver) / 2.0);
    // Twice as far as kLightAbove along the same line.
    c.light->position = {0.0, 1000.0, 1000.0};
  }
};

}  // namespace

// ---------------------------------------------------------------- camera and light

void CAnimCamera::LookAt() {
  // Resets whichever matrix mode is current before the view is set.
  glLoadIdentity();
  // gluLookAt needs a point to look at, so the point one direction-length ahead of the eye is
  // used.
  const Vec3 at = position + direction;
  gluLookAt(position.x, position.y, position.z, at.x, at.y, at.z, up.x, up.y, up.z);
}

void CAnimCamera::LookAtRotation() {
  // There is no reset here, so the rotation multiplies onto the current matrix.
  gluLookAt(0.0, 0.0, 0.0, direction.x, direction.y, direction.z, up.x, up.y, up.z);
}

// After MultViewRotation this completes the same view as MultViewMatrix, R · T(-eye).
void CAnimCamera::TranslateEye() { glTranslated(-position.x, -position.y, -position.z); }

void CAnimCamera::MultViewMatrix() { MultRows(right, up, direction, -position); }

void CAnimCamera::MultViewRotation() { MultRows(right, up, direction, {}); }

void CAnimCamera::PlaceAtEye() {
  // Geometry drawn after this sits at the eye with the camera's orientation.
  TranslateToEye();
  MultInverseRotation();
}

void CAnimCamera::MultInverseRotation() {
  // The transpose of the view rotation, which is its inverse only while right, up and direction
  // are orthonormal.
  const double m[16] = {right.x,      right.y,      right.z,      0.0, up.x, up.y, up.z, 0.0,
                        -direction.x, -direction.y, -direction.z, 0.0, 0.0,  0.0,  0.0,  1.0};
  glMultMatrixd(m);
}

void CAnimCamera::TranslateToEye() { glTranslated(position.x, position.y, position.z); }

CAnimLight::~CAnimLight() {
  // GL calls need a current context; with none, the light is left as it is.
  if (HasCurrentContext()) glDisable(GL_LIGHT0 + lightNumber);
}

bool HasCurrentContext() { return QOpenGLContext::currentContext() != nullptr; }

void ApplyGlLight(CAnimLight& light, const RenderContext& c) {
  const GLenum id = GL_LIGHT0 + light.lightNumber;
  // Attenuation 1, 0, 0 means no fall-off with distance.
  glLightf(id, GL_CONSTANT_ATTENUATION, 1.0f);
  glLightf(id, GL_LINEAR_ATTENUATION, 0.0f);
  glLightf(id, GL_QUADRATIC_ATTENUATION, 0.0f);
  glLightfv(id, GL_AMBIENT, c.ambient);
  glLightfv(id, GL_DIFFUSE, c.diffuse);
  glLightfv(id, GL_SPECULAR, c.diffuse);
  // Only x, y and z are copied; w keeps what the caller set.
  light.glPosition[0] = static_cast<float>(light.position.x);
  light.glPosition[1] = static_cast<float>(light.position.y);
  light.glPosition[2] = static_cast<float>(light.position.z);
  // GL transforms the position by the modelview current at this call, so the caller's matrix
  // decides the frame the light is placed in.
  glLightfv(id, GL_POSITION, light.glPosition);
  const float spot[3] = {static_cast<float>(light.direction.x),
                         static_cast<float>(light.direction.y),
                         static_cast<float>(light.direction.z)};
  glLightfv(id, GL_SPOT_DIRECTION, spot);
}

std::unique_ptr<CAnimCameraFunction> CreateCameraFunction(int32_t number) {
  // Numbers 1 to 10 pick a function; 0, negative and larger numbers fall to CameraDefault. Every
  // call builds a new object with fresh segment state.
  switch (number) {
    case 1:
      return std::make_unique<CameraOrbit>();
    case 2:
      return std::make_unique<CameraRoll>();
    case 3:
      // A glide with a 70 degree view, 4-beat stretches, z 80 and rate 2.
      return std::make_unique<CameraGlide>(70.0, 4.0, 80.0, 2.0);
    case 4:
      return std::make_unique<CameraSweep>();
    case 5:
      return std::make_unique<CameraWobble>();
    case 6:
      return std::make_unique<CameraShake>();
    case 7:
      return std::make_unique<CameraCorners>();
    case 8:
      return std::make_unique<CameraZoomOrbit>();
    case 9:
      return std::make_unique<CameraBounce>();
    case 10:
      return std::make_unique<CameraLookAround>();
    default:
      return std::make_unique<CameraDefault>();
  }
}

std::unique_ptr<CAnimLightFunction> CreateLightFunction(int32_t number) {
  switch (number) {
    case 1:
      return std::make_unique<LightPulse>([](RenderContext& c) { return Pulse(Frac(c.time)); });
    case 2:
      return std::make_unique<LightPulse>([](RenderContext& c) {
        // Odd beats (t mod 2 in [1, 2)) fade slowly and even beats quickly. An odd beat ends at
        // about 0.43 and an even one at about 0.12.
        const double f = std::fmod(c.time, 2.0) >= 1.0 ? -1.0 : -4.0;
        return std::exp(f * Frac(c.time)) * 0.9 + 0.1;
      });
    case 3:
      return std::make_unique<LightPulse>(
          [](RenderContext& c) { return Pulse(std::fmod(c.time, 0.25)); });
    case 4:
      return std::make_unique<LightPulse>([](RenderContext& c) {
        // With each r in [0, 1] the factor lies in [0.1, 1], and it is near 1 whenever any of the
        // three draws is small.
        const double r1 = Rnd(c) / 32767.0, r2 = Rnd(c) / 32767.0, r3 = Rnd(c) / 32767.0;
        return 1.0 - 0.9 * r1 * r2 * r3;
      });
    case 5:
      return std::make_unique<LightDrift>(false);
    case 6:
      return std::make_unique<LightTumble>();
    case 7:
      return std::make_unique<LightArc>();
    case 8:
      return std::make_unique<LightColours>();
    case 9:
      return std::make_unique<LightDrift>(true);
    default:
      return std::make_unique<LightDefault>();
  }
}

void DrawEmptyScene(RenderContext& c, CAnimCamera& camera, CAnimLight& light) {
  // The context keeps the camera and the light for the rest of the frame.
  c.camera = &camera;
  c.light = &light;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(90.0, c.aspect, 1.0, 1000.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // A fixed eye at (0, 0, 100) looking down -z, whatever the camera holds.
  glTranslated(0.0, 0.0, -100.0);
  // Only the colour buffer is cleared; the depth buffer is left as it was.
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_LIGHTING);
  // w = 1 gives a positional light, placed by ApplyGlLight under this modelview.
  light.glPosition[3] = 1.0f;
  ApplyGlLight(light, c);
}

}  // namespace animator
