/*
 * Draws a lit box as a unit cube under its transform, either immediately through Draw or as
 * transformed quads added to a batch. Each face's colour is its base plus its delta scaled by a
 * light factor and the brightness. UpdateLight must run after the axes or the shared light
 * direction change, because FaceColour only reads the stored factors. ScaleAxes and MultiplyAxes
 * refresh the cached axis lengths. The static clip helpers let a caller skip boxes that lie wholly
 * beyond one clip plane.
 */
#include "arranger/view/LitBox.h"

#include <GL/gl.h>

#include <cmath>

namespace plivor {

namespace {

// Only the drawing thread touches it.
CVector3 g_lightDirection{1.0f, 0.0f, 0.0f};

// The cube spans -0.5..0.5 on each axis; the indices into this array are what kFaces and
// FaceCorners refer to.
const CVector3 kCorners[8] = {{-0.5f, -0.5f, 0.5f}, {-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, 0.5f},
                              {0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f},    {0.5f, 0.5f, -0.5f},
                              {-0.5f, 0.5f, 0.5f},  {-0.5f, 0.5f, -0.5f}};

struct Face {
  int corners[4];
  int light;  // index into the light factors
};

// y = -0.5, x = +0.5, y = +0.5, x = -0.5, z = +0.5, z = -0.5.
const Face kFaces[6] = {{{0, 1, 3, 2}, 0}, {{2, 3, 5, 4}, 1}, {{4, 5, 7, 6}, 0},
                        {{6, 7, 1, 0}, 1}, {{0, 2, 4, 6}, 2}, {{3, 1, 7, 5}, 2}};

float Dot(const CVector3& a, const CVector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

}  // namespace

CLitBox::CLitBox() : CGLTransform(CGLTransform::Identity()) {}

void CLitBox::SetColours(const Colour& from, const Colour& to) {
  for (int face = 0; face < 6; ++face) {
    for (int i = 0; i < 4; ++i) {
      // All six faces get the same pair. Delta alpha is stored, but FaceColour takes alpha from
      // m_alpha instead.
      m_base[face][i] = from[i];
      m_delta[face][i] = to[i] - from[i];
    }
  }
}

void CLitBox::KeepLengths() {
  for (int i = 0; i < 3; ++i) m_lengths[i] = GetAxis(i).Length();
}

void CLitBox::ScaleAxes(float a, float b, float c) {
  CGLTransform::ScaleAxes(a, b, c);
  KeepLengths();
}

void CLitBox::MultiplyAxes(float a, float b, float c) {
  const float factors[3] = {a, b, c};
  CVector3 axes[3];
  for (int i = 0; i < 3; ++i) {
    axes[i] = GetAxis(i);
    // Scaling a whole axis vector by a multiplies its length by |a|: axis (0, 2, 0) with factor 3
    // becomes (0, 6, 0), length 6.
    axes[i].x *= factors[i];
    axes[i].y *= factors[i];
    axes[i].z *= factors[i];
  }
  SetAxes(axes[0], axes[1], axes[2]);
  KeepLengths();
}

void CLitBox::UpdateLight() {
  // Light factor order: across y, across x, across z.
  const int axisOf[3] = {1, 0, 2};
  for (int i = 0; i < 3; ++i) {
    const CVector3 axis = GetAxis(axisOf[i]);
    const float length = axis.Length();
    // The absolute cosine between axis and light, given a normalised light: axis (2, 0, 0) with
    // light (1, 0, 0) gives 2 / 2 = 1, and an axis at right angles gives 0.
    m_light[i] = length == 0.0f ? 0.0f : std::fabs(Dot(axis, g_lightDirection)) / length;
  }
}

CLitBox::Colour CLitBox::FaceColour(int32_t face) const {
  if (face < 0 || face > 5) return {};
  // Example: factor 0.5, brightness 2, base red 0.2 and delta red 0.4 give 0.2 + 0.4 x 1 = 0.6. No
  // clamping happens here.
  const float f = m_light[kFaces[face].light] * m_brightness;
  Colour c;
  for (int i = 0; i < 3; ++i) c[i] = m_base[face][i] + m_delta[face][i] * f;
  c[3] = m_alpha;
  return c;
}

float CLitBox::GetAxisLength(int32_t axis) const {
  return axis >= 0 && axis < 3 ? m_lengths[axis] : 0.0f;
}

float CLitBox::GetLightFactor(int32_t index) const {
  return index >= 0 && index < 3 ? m_light[index] : 0.0f;
}

void CLitBox::Draw() const {
  // LoadMatrix comes before glBegin because GL allows no matrix changes inside a Begin/End pair.
  LoadMatrix();
  glBegin(GL_QUADS);
  for (int face = 0; face < 6; ++face) {
    const Colour c = FaceColour(face);
    glColor4f(c[0], c[1], c[2], c[3]);
    for (int corner : kFaces[face].corners) {
      const CVector3& p = kCorners[corner];
      glVertex3f(p.x, p.y, p.z);
    }
  }
  glEnd();
}

CLitBox::Corners CLitBox::TransformedCorners() const {
  // The transform is affine (its last row 0 0 0 1).
  const float* m = GetMatrix();
  Corners corners;
  for (int i = 0; i < 8; ++i) {
    const CVector3& p = kCorners[i];
    // The matrix is column-major, with m[12..14] as the translation: under an identity rotation
    // with translation (1, 2, 3), corner (-0.5, -0.5, 0.5) lands at (0.5, 1.5, 3.5).
    corners[i] = CVector3(m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
                          m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]);
  }
  return corners;
}

std::array<float, 4> CLitBox::ToClip(const CVector3& p, const float* clip) {
  return {clip[0] * p.x + clip[4] * p.y + clip[8] * p.z + clip[12],
          clip[1] * p.x + clip[5] * p.y + clip[9] * p.z + clip[13],
          clip[2] * p.x + clip[6] * p.y + clip[10] * p.z + clip[14],
          clip[3] * p.x + clip[7] * p.y + clip[11] * p.z + clip[15]};
}

bool CLitBox::OutsideClipVolume(const Corners& corners, const float* clip) {
  // Bits of the planes each corner lies beyond (-x, +x, -y, +y, -z, +z);
  // a plane all eight lie beyond hides the box.
  unsigned beyondAll = 0x3F;
  for (const CVector3& p : corners) {
    const std::array<float, 4> c = ToClip(p, clip);
    unsigned beyond = 0;
    for (size_t axis = 0; axis < 3; ++axis) {
      // A corner lies inside a plane pair while -w <= c <= w. Bit 2 x axis marks the minus plane
      // and the next bit marks the plus plane.
      if (c[axis] < -c[3]) beyond |= 1u << (2 * axis);
      if (c[axis] > c[3]) beyond |= 2u << (2 * axis);
    }
    beyondAll &= beyond;
    // Stops as soon as no plane is shared by every corner seen so far.
    if (beyondAll == 0) return false;
  }
  return true;
}

std::array<int32_t, 4> CLitBox::FaceCorners(int32_t face) {
  if (face < 0 || face > 5) return {};
  const int* c = kFaces[face].corners;
  return {c[0], c[1], c[2], c[3]};
}

void CLitBox::AddFaces(CGLQuadBatch& batch, const Corners& corners, unsigned faces) const {
  for (int face = 0; face < 6; ++face) {
    // The default 0x3F adds all six faces; 0x21, for example, adds only faces 0 and 5.
    if ((faces & (1u << face)) == 0) continue;
    const Colour c = FaceColour(face);
    for (int corner : kFaces[face].corners) {
      const CVector3& p = corners[static_cast<size_t>(corner)];
      batch.AddVertex({0, 0, c[0], c[1], c[2], c[3], p.x, p.y, p.z});
    }
  }
}

void CLitBox::SetLightDirection(const CVector3& direction) {
  g_lightDirection = direction;
  const float length = direction.Length();
  // A zero direction stays zero, and then UpdateLight gives every factor 0.
  if (length != 0.0f) g_lightDirection.Rescale(length, 1.0f);
}

CVector3 CLitBox::GetLightDirection() { return g_lightDirection; }

}  // namespace plivor
