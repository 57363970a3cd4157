// Smaller pieces of the toolkit: a 4 x 4 transform loaded into GL, the soft
// frame drawn around a rectangle, the mouse position on the screen, a
// start-time record and an optional text.
#pragma once

#include <cstdint>
#include <string>

#include "gltoolkit/GLMath.h"
#include "gltoolkit/Vector.h"
#include "gltoolkit/nodes/GLRect.h"

namespace plivor {

// Three axes and a position in GL's column order: columns 0 to 2 the x, y
// and z axes (w 0), column 3 the position (w 1).
class CGLTransform {
 public:
  CGLTransform(const CVector3& position, const CVector3& xAxis, const CVector3& yAxis,
               const CVector3& zAxis);
  // The axes (1, 0, 0), (0, 1, 0), (0, 0, 1) at (0, 0, 0).
  static CGLTransform Identity();

  void SetPosition(const CVector3& position);
  CVector3 GetPosition() const { return {m_matrix[12], m_matrix[13], m_matrix[14]}; }
  void SetAxes(const CVector3& xAxis, const CVector3& yAxis, const CVector3& zAxis);
  CVector3 GetAxis(int32_t i) const;
  // Each axis that is not of length 0 gets the length a, b or c in turn.
  void ScaleAxes(float a, float b, float c);
  // glLoadMatrixf with the 16 floats.
  void LoadMatrix() const;
  const float* GetMatrix() const { return m_matrix; }

 private:
  float m_matrix[16] = {};
};

// A soft frame: four textured strips from 2 % outside the rect to an inner
// rect, the texture's v running from the outer to the inner edge.
class CGLFrameShape {
 public:
  void SetRect(const CGLRect& rect) { m_rect = rect; }
  // inner: the inner rect as fractions of the rect; drawn in (r, g, b, 1),
  // blended, the texture clamped at its edges.
  void Draw(const CGLRect& inner, float r, float g, float b) const;

  int32_t m_texture = 0;
  CGLRect m_rect;
};

// The mouse position in screen pixels; (0, 0) when the platform cannot tell.
Int2 GLGetCursorPos();

// A counter, a text and the millisecond clock when it was made.
struct CGLStopwatch {
  CGLStopwatch();
  int32_t counter = 0;
  std::string text;
  uint32_t startTicks;
};

// A text that may be absent.
class COptionalString {
 public:
  // An empty text clears the flag and keeps the stored text; any other text
  // is stored and sets the flag.
  void Set(const std::string& text);
  bool HasValue() const { return m_hasValue; }
  const std::string& Get() const { return m_text; }

 private:
  bool m_hasValue = false;
  std::string m_text;
};

}  // namespace plivor
