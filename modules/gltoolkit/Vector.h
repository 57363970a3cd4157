// Three-float vectors and the colour conversions of the toolkit: colours are
// four floats 0..1 (red, green, blue, alpha) in memory, packed integers or
// decimal triples in files.
#pragma once

#include <cstdint>

#include "gltoolkit/GLMath.h"

namespace zvac {
class ZvRand15;
}

namespace plivor {

// The toolkit's own 15-bit generator (seed 1 at start).
zvac::ZvRand15& ToolkitRandom();

class CVector3 {
 public:
  CVector3() = default;
  CVector3(float x, float y, float z) : x(x), y(y), z(z) {}

  void Set(float nx, float ny, float nz) {
    x = nx;
    y = ny;
    z = nz;
  }
  // Index 0, 1 or 2; other indices are ignored (GetAt gives 0).
  void SetAt(int32_t index, float value);
  float GetAt(int32_t index) const;
  // Copies each component of other that is not 0.
  void TakeNonZero(const CVector3& other);
  float Length() const;
  // Multiplies every component by b / a; nothing when a is 0.
  void Rescale(float a, float b);
  // Each component (x, y, z in turn) becomes a draw of the toolkit's
  // generator / 32768 times scale: in [0, scale).
  void Randomize(float scale);

  float x = 0, y = 0, z = 0;
};

// 0xRRGGBBAA as four floats, each byte times the float nearest to 1/255.
Float4 ColourFromRgba(uint32_t packed);
// 0xRRGGBB (higher bits belong to red) as red, green, blue over 255.
CVector3 ColourFromRgb(int32_t packed);
// ((r << 8) | g) << 8 | b, without masking.
int32_t PackRgb(int32_t r, int32_t g, int32_t b);

// The text parsers of the configuration getters: "%d, %d, %d" packed with
// PackRgb (components not read are 0), "%f,%f", "%f,%f,%f", "%f,%f,%f,%f"
// (components not read are 0).
int32_t ParseRgb(const char* text);
Float2 ParseVector2(const char* text);
CVector3 ParseVector3(const char* text);
Float4 ParseVector4(const char* text);

}  // namespace plivor
