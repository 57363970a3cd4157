// A box of the 3D background: a unit cube placed, turned and stretched by its
// transform, each pair of opposite faces flat-coloured by how squarely it
// meets the one light direction shared by every box.
#pragma once

#include <array>
#include <cstdint>

#include "gltoolkit/GLQuadBatch.h"
#include "gltoolkit/GLUtilities.h"
#include "gltoolkit/Vector.h"

namespace plivor {

class CLitBox : public CGLTransform {
 public:
  using Colour = std::array<float, 4>;

  CLitBox();

  // Every face: base := from, delta := to - from (alpha included).
  void SetColours(const Colour& from, const Colour& to);
  // The axes rescaled (axes of length 0 stay), then their lengths kept.
  void ScaleAxes(float a, float b, float c);
  // Each axis multiplied component-wise; then the lengths kept.
  void MultiplyAxes(float a, float b, float c);
  // The light factors from the current axes and light direction. An axis of
  // length 0 gives its faces the factor 0.
  void UpdateLight();
  // Loads the transform and draws the six faces as one quad sequence.
  void Draw() const;
  // The eight corners of the unit cube carried through the transform, in
  // the order the faces name them.
  using Corners = std::array<CVector3, 8>;
  Corners TransformedCorners() const;
  // The faces (bit i: face i, in drawing order) as Draw sends them, with
  // corners already carried through the transform, for a batch drawn under
  // the identity.
  void AddFaces(CGLQuadBatch& batch, const Corners& corners, unsigned faces = 0x3F) const;
  // The corners of a face (0..5, in drawing order) in the order drawn.
  static std::array<int32_t, 4> FaceCorners(int32_t face);
  // A point carried through a column-major clip matrix (as GL gives it):
  // its clip coordinates x, y, z, w.
  static std::array<float, 4> ToClip(const CVector3& p, const float* clip);
  // Whether all eight points lie beyond one plane of the clip volume of a
  // column-major clip matrix (as GL gives it): GL would draw none of the box.
  static bool OutsideClipVolume(const Corners& corners, const float* clip);

  // The colour face (0..5, in drawing order) is drawn with: base + delta x
  // factor x brightness for red, green and blue, the box's alpha.
  Colour FaceColour(int32_t face) const;
  float GetAxisLength(int32_t axis) const;
  // 0: faces across y, 1: across x, 2: across z.
  float GetLightFactor(int32_t index) const;

  void SetAlpha(float alpha) { m_alpha = alpha; }
  void SetBrightness(float brightness) { m_brightness = brightness; }

  // The direction shared by every box, normalised unless it is zero.
  static void SetLightDirection(const CVector3& direction);
  static CVector3 GetLightDirection();

 private:
  void KeepLengths();

  std::array<Colour, 6> m_base{};
  std::array<Colour, 6> m_delta{};
  std::array<float, 3> m_lengths{1.0f, 1.0f, 1.0f};
  float m_alpha = 1.0f;
  std::array<float, 3> m_light{1.0f, 1.0f, 1.0f};  // across y, x, z
  float m_brightness = 1.0f;
};

}  // namespace plivor
