/*
 * Builds a column-major 4 x 4 matrix from three axes and a position for glLoadMatrixf, draws a
 * four-strip textured frame in immediate mode, and provides small helpers for the cursor position,
 * a start time and an optional text. The transform's setters write separate parts of the matrix:
 * SetAxes columns 0 to 2 including their w entries, SetPosition elements 12 to 14, while element
 * 15 is set once by the constructor.
 */
#include "gltoolkit/GLUtilities.h"

#include <GL/gl.h>

#include "window/events/Input.h"
#include "zvac/ZvClock.h"

namespace plivor {

// ---------------------------------------------------------------- transform

CGLTransform::CGLTransform(const CVector3& position, const CVector3& xAxis, const CVector3& yAxis,
                           const CVector3& zAxis) {
  SetAxes(xAxis, yAxis, zAxis);
  SetPosition(position);
  // SetAxes zeroes elements 3, 7 and 11 but leaves 15, which only becomes 1 here.
  m_matrix[15] = 1;
}

CGLTransform CGLTransform::Identity() {
  static const CVector3 kX(1, 0, 0), kY(0, 1, 0), kZ(0, 0, 1), kOrigin(0, 0, 0);
  return CGLTransform(kOrigin, kX, kY, kZ);
}

void CGLTransform::SetPosition(const CVector3& p) {
  m_matrix[12] = p.x;
  m_matrix[13] = p.y;
  m_matrix[14] = p.z;
}

void CGLTransform::SetAxes(const CVector3& xAxis, const CVector3& yAxis, const CVector3& zAxis) {
  const CVector3* axes[3] = {&xAxis, &yAxis, &zAxis};
  for (int i = 0; i < 3; ++i) {
    // Axis i fills column i from element 4 * i: the y axis goes to elements 4, 5 and 6.
    m_matrix[4 * i] = axes[i]->x;
    m_matrix[4 * i + 1] = axes[i]->y;
    m_matrix[4 * i + 2] = axes[i]->z;
    m_matrix[4 * i + 3] = 0;
  }
}

CVector3 CGLTransform::GetAxis(int32_t i) const {
  if (i < 0 || i > 2) return {};
  return {m_matrix[4 * i], m_matrix[4 * i + 1], m_matrix[4 * i + 2]};
}

void CGLTransform::ScaleAxes(float a, float b, float c) {
  const float lengths[3] = {a, b, c};
  for (int i = 0; i < 3; ++i) {
    CVector3 axis = GetAxis(i);
    // Rescale(length, target) multiplies by target / length: axis (3, 4, 0) with a = 10 becomes
    // (6, 8, 0), and a zero-length axis stays unchanged.
    axis.Rescale(axis.Length(), lengths[i]);
    m_matrix[4 * i] = axis.x;
    m_matrix[4 * i + 1] = axis.y;
    m_matrix[4 * i + 2] = axis.z;
  }
}

void CGLTransform::LoadMatrix() const { glLoadMatrixf(m_matrix); }

// ---------------------------------------------------------------- soft frame

void CGLFrameShape::Draw(const CGLRect& q, float r, float g, float b) const {
  struct Strip {
    float x0, y0, x1, y1;
    float uv[4][2];
  };
  // Fractions of the rect and the texture coordinates at the four corners;
  // v runs from 0.99 at the outer edge to 0.01 at the inner one.
  const Strip strips[4] = {
      {-0.02f,
       -0.02f,
       1.02f,
       q.y0,
       {{0.01f, 0.99f}, {0.01f, 0.01f}, {0.99f, 0.01f}, {0.99f, 0.99f}}},
      {-0.02f,
       -0.02f,
       q.x0,
       1.02f,
       {{0.99f, 0.99f}, {0.01f, 0.99f}, {0.01f, 0.01f}, {0.99f, 0.01f}}},
      {-0.02f,
       q.y1,
       1.02f,
       1.02f,
       {{0.01f, 0.01f}, {0.01f, 0.99f}, {0.99f, 0.99f}, {0.99f, 0.01f}}},
      {q.x1,
       -0.02f,
       1.02f,
       1.02f,
       {{0.99f, 0.01f}, {0.01f, 0.01f}, {0.01f, 0.99f}, {0.99f, 0.99f}}},
  };
  // The blend function is set with glBlendFunc directly, not through GLSetBlendFunc, so the
  // recorded factors do not change; texturing and blending stay enabled after the draw.
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(m_texture));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glColor4f(r, g, b, 1);
  const CGLRect& R = m_rect;
  const float w = R.Width(), h = R.Height();
  glBegin(GL_QUADS);
  // A fraction f becomes R.x0 + w * f or R.y0 + h * f: the first strip spans the full width from 2
  // % before y0 up to the inner rect's y0.
  for (const Strip& s : strips) {
    const float xs[4] = {s.x0, s.x0, s.x1, s.x1};
    const float ys[4] = {s.y0, s.y1, s.y1, s.y0};
    for (int i = 0; i < 4; ++i) {
      glTexCoord2f(s.uv[i][0], s.uv[i][1]);
      glVertex3f(R.x0 + w * xs[i], R.y0 + h * ys[i], 0);
    }
  }
  glEnd();
}

// ---------------------------------------------------------------- small utilities

Int2 GLGetCursorPos() {
  const platform::win::Point p = platform::win::cursorPos();
  return {p.x, p.y};
}

CGLStopwatch::CGLStopwatch() : startTicks(zvac::TimeGetTime()) {}

// Set("") clears the flag but keeps the stored text, so Get still returns the earlier value.
void COptionalString::Set(const std::string& text) {
  if (text.empty()) {
    m_hasValue = false;
    return;
  }
  m_hasValue = true;
  m_text = text;
}

}  // namespace plivor
