/*
 * Provides vector component access and scaling, random vectors from one generator shared by the
 * toolkit, and conversions between packed integers, text and float colours. The parsers read
 * comma-separated numbers with a chained scanner into results that start at zero.
 */
#include "gltoolkit/Vector.h"

#include <cmath>

#include "gltoolkit/resources/Scan.h"
#include "zvac/ZvRand15.h"

namespace plivor {

zvac::ZvRand15& ToolkitRandom() {
  // Seeded with 1 on first use, so the values Randomize produces follow the same sequence every
  // run.
  static zvac::ZvRand15 generator(1);
  return generator;
}

void CVector3::SetAt(int32_t index, float value) {
  if (index == 0) x = value;
  if (index == 1) y = value;
  if (index == 2) z = value;
}

float CVector3::GetAt(int32_t index) const {
  return index == 0 ? x : index == 1 ? y : index == 2 ? z : 0.0f;
}

void CVector3::TakeNonZero(const CVector3& other) {
  if (other.x != 0) x = other.x;
  if (other.y != 0) y = other.y;
  if (other.z != 0) z = other.z;
}

float CVector3::Length() const { return std::sqrt(x * x + y * y + z * z); }

void CVector3::Rescale(float a, float b) {
  if (a == 0) return;
  // Rescale(5, 10) doubles every component.
  const float f = b / a;
  x *= f;
  y *= f;
  z *= f;
}

void CVector3::Randomize(float scale) {
  zvac::ZvRand15& random = ToolkitRandom();
  // x, y and z take draws in that order, so each call uses three consecutive values of the shared
  // sequence.
  x = static_cast<float>(random.Next()) / 32768.0f * scale;
  y = static_cast<float>(random.Next()) / 32768.0f * scale;
  z = static_cast<float>(random.Next()) / 32768.0f * scale;
}

Float4 ColourFromRgba(uint32_t packed) {
  constexpr float kStep = 1.0f / 255.0f;
  // 0xFF800000 gives (1, 128/255 ≈ 0.502, 0, 0).
  return {static_cast<float>((packed >> 24) & 0xFF) * kStep,
          static_cast<float>((packed >> 16) & 0xFF) * kStep,
          static_cast<float>((packed >> 8) & 0xFF) * kStep,
          static_cast<float>(packed & 0xFF) * kStep};
}

CVector3 ColourFromRgb(int32_t packed) {
  // Red is not masked, so any bits above bit 23 become part of red.
  return {static_cast<float>(packed >> 16) / 255.0f,
          static_cast<float>((packed >> 8) & 0xFF) / 255.0f,
          static_cast<float>(packed & 0xFF) / 255.0f};
}

int32_t PackRgb(int32_t r, int32_t g, int32_t b) {
  // Unsigned arithmetic: the bits of every component land as they are.
  const uint32_t v =
      ((static_cast<uint32_t>(r) << 8 | static_cast<uint32_t>(g)) << 8) | static_cast<uint32_t>(b);
  return static_cast<int32_t>(v);
}

int32_t ParseRgb(const char* text) {
  int32_t r = 0, g = 0, b = 0;
  // Blanks after each comma let "255, 128, 0" parse as well as "255,128,0".
  CScanner(text).Int(r).Lit(',').Blanks().Int(g).Lit(',').Blanks().Int(b);
  return PackRgb(r, g, b);
}

Float2 ParseVector2(const char* text) {
  Float2 v{};
  CScanner(text).Float(v[0]).Lit(',').Float(v[1]);
  return v;
}

CVector3 ParseVector3(const char* text) {
  CVector3 v;
  CScanner(text).Float(v.x).Lit(',').Float(v.y).Lit(',').Float(v.z);
  return v;
}

Float4 ParseVector4(const char* text) {
  Float4 v{};
  CScanner(text).Float(v[0]).Lit(',').Float(v[1]).Lit(',').Float(v[2]).Lit(',').Float(v[3]);
  return v;
}

}  // namespace plivor
