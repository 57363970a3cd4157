/*
 * Column-major 4 x 4 matrix arithmetic and the transforms the arranger's load animations are built
 * from. EffectMatrix and TurnMatrix compose translations, scales and rotations about a pivot with
 * About. Each is driven by u = 1 - sin(x·π/2), which is 1 at progress 0 and 0 at progress 1, so
 * the motion eases out. ApplyEffect and ApplyTurn multiply the result onto GL's current matrix.
 * CCascadeRecord::Make picks duration, effect, amplitude and step per style and writes the shared
 * CEffectState (g and the axis) that every later EffectMatrix call reads.
 */
#include "arranger/items/ItemAnimation.h"

#include <GL/gl.h>

#include <cmath>

namespace plivor {

namespace {

// π/2; degrees · kHalfPi / 90 gives radians, and sin(x · kHalfPi) runs from 0 to 1 as x goes from
// 0 to 1.
constexpr float kHalfPi = 1.570796f;

// A value in [0, 1).
float Unit(zvac::ZvRand15& random) { return static_cast<float>(random.Next()) / 32768.0f; }

// -1 when a further value lies below 0.5, else 1.
float Sign(zvac::ZvRand15& random) { return Unit(random) < 0.5f ? -1.0f : 1.0f; }

// The transform f about the point (x, y, 0).
template <class F>
void About(CAnimMatrix& m, float x, float y, F f) {
  // Because each call multiplies on the right, the pivot is moved to the origin, f acts there, and
  // the pivot moves back: with x = 10 and a scale by 2, the point 11 goes to 12, not 22.
  m.Translate(x, y, 0);
  f(m);
  m.Translate(-x, -y, 0);
}

}  // namespace

// This = this · b: r(row, col) sums this(row, k) · b(k, col), with element (row, col) stored at
// col * 4 + row; the result goes into r because m is still read for every later element.
void CAnimMatrix::Multiply(const CAnimMatrix& b) {
  std::array<float, 16> r{};
  for (int col = 0; col < 4; ++col)
    for (int row = 0; row < 4; ++row) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += m[k * 4 + row] * b.m[col * 4 + k];
      r[col * 4 + row] = sum;
    }
  m = r;
}

void CAnimMatrix::Translate(float x, float y, float z) {
  CAnimMatrix t;
  t.m[12] = x;
  t.m[13] = y;
  t.m[14] = z;
  Multiply(t);
}

void CAnimMatrix::Scale(float x, float y, float z) {
  CAnimMatrix s;
  s.m[0] = x;
  s.m[5] = y;
  s.m[10] = z;
  Multiply(s);
}

void CAnimMatrix::Rotate(float degrees, float x, float y, float z) {
  const float length = std::sqrt(x * x + y * y + z * z);
  // A zero axis cannot be normalised, so the matrix is left as it was.
  if (length <= 0.0f) return;
  x /= length;
  y /= length;
  z /= length;
  // Degrees to radians: 90 degrees gives π/2.
  const float a = degrees * kHalfPi / 90.0f;
  const float c = std::cos(a), s = std::sin(a), t = 1.0f - c;
  CAnimMatrix r;
  // The axis-angle rotation matrix, written four values per column.
  r.m = {t * x * x + c,
         t * x * y + s * z,
         t * x * z - s * y,
         0,
         t * x * y - s * z,
         t * y * y + c,
         t * y * z + s * x,
         0,
         t * x * z + s * y,
         t * y * z - s * x,
         t * z * z + c,
         0,
         0,
         0,
         0,
         1};
  Multiply(r);
}

std::array<float, 3> CAnimMatrix::Apply(float x, float y, float z) const {
  const float in[4] = {x, y, z, 1.0f};
  float out[4] = {0, 0, 0, 0};
  for (int row = 0; row < 4; ++row)
    for (int k = 0; k < 4; ++k) out[row] += m[k * 4 + row] * in[k];
  // A w of 0 is treated as 1, so a degenerate matrix never divides by zero.
  const float w = out[3] != 0.0f ? out[3] : 1.0f;
  return {out[0] / w, out[1] / w, out[2] / w};
}

// Compared element by element with the identity; ApplyEffect and ApplyTurn pass 0, so only an
// exact identity counts.
bool CAnimMatrix::IsIdentity(float tolerance) const {
  const CAnimMatrix one;
  for (size_t i = 0; i < 16; ++i)
    if (std::fabs(m[i] - one.m[i]) > tolerance) return false;
  return true;
}

CEffectState& SharedEffectState() {
  // One state for the library, created at first use.
  static CEffectState state;
  return state;
}

zvac::ZvRand15& ModuleRandom() {
  // Seeded once with the clock at the first call; every later caller shares and advances the same
  // sequence.
  static zvac::ZvRand15 random(zvac::TimeGetTime());
  return random;
}

CAnimMatrix CItemAnimation::EffectMatrix(int32_t v, int32_t effect, float a, float x,
                                         const CGLRect& r, const CGLRect& node) {
  const CEffectState& state = SharedEffectState();
  const float g = state.g;
  const auto& axis = state.axis;
  // At x = 0.5, sin(π/4) ≈ 0.707 and u ≈ 0.293; at x = 1, u = 0, so every case below reduces to
  // the identity at the end (case 11 through its sin(x·π/2) scale, which reaches 1).
  const float u = 1.0f - std::sin(x * kHalfPi);
  // c runs from 51 at the start down to 1 at the end; at x = 0.5 it is about 15.6.
  const float c = 50.0f * u + 1.0f;
  const float w = r.x1 - r.x0, h = r.y1 - r.y0;
  const float cx = (r.x0 + r.x1) / 2, cy = (r.y0 + r.y1) / 2;
  const float py = (node.y0 + node.y1) / 2;
  CAnimMatrix m;
  switch (effect) {
    case 0:
      m.Translate(0, u * h * 1.5f, 0);
      break;
    case 3:
      m.Translate(0, u * h * 1.5f * a, 0);
      break;
    case 4:
    case 5: {
      // Effect 5 picks the side by the value's lowest bit, so neighbouring tracks come in from
      // opposite sides; effect 4 always uses 1.
      const float side = effect == 5 ? ((v & 1) ? 1.0f : -1.0f) : 1.0f;
      m.Translate(a * u * side * w * 1.5f, 0, 0);
      // The pivot has the node's middle y, so the stretch by g · u + 1 grows about the track
      // itself rather than about r's centre.
      About(m, cx, py, [&](CAnimMatrix& n) { n.Scale(1, g * u + 1, 1); });
      break;
    }
    case 10:
      About(m, cx, cy, [&](CAnimMatrix& n) { n.Scale(c, 1, 1); });
      break;
    case 11:
      About(m, cx, cy, [&](CAnimMatrix& n) {
        n.Rotate(a * u * 90.0f, axis[0], axis[1], axis[2]);
        const float s = std::sin(x * kHalfPi);
        n.Scale(s, s, 1);
      });
      break;
    case 12:
      About(m, cx, cy, [&](CAnimMatrix& n) { n.Scale(1, c, 1); });
      break;
    case 13:
      if (x > 0) {
        About(m, cx, py, [&](CAnimMatrix& n) {
          n.Rotate(u * a * 90.0f, axis[0], axis[1], axis[2]);
          n.Scale(1, g * u + 1, 1);
        });
      } else {
        // Scaling by 0 collapses the node to a point, hiding it at progress 0.
        m.Scale(0, 0, 0);  // not visible before it starts
      }
      break;
    case 14:
      About(m, cx, cy, [&](CAnimMatrix& n) {
        n.Rotate(u * a * 360.0f, 0, 0, 1);
        n.Scale(u * g + 1, u * g + 1, 1);
      });
      break;
    case 15:
      // The x shift scales with g · u; the y shift is a bounce of amplitude · |u · cos| times 1.5
      // heights that dies away with u.
      m.Translate(w * g * u * 1.5f, a * std::fabs(u * std::cos(x * 7.85398f)) * h * 1.5f, 0);
      break;
    case 16: {
      // Its own sequence seeded with the value: every frame the same
      // displacement for the same track, and no other sequence disturbed.
      zvac::ZvRand15 random(static_cast<uint32_t>(v));
      // The first draw is discarded before the displacement values are taken.
      random.Next();
      const float size = std::max(w, h);
      // hx and hy lie in [0, 2), so the start offset is up to twice the larger side of r.
      const float hx = Unit(random) * 2, hy = Unit(random) * 2;
      Unit(random);  // the third component moves nothing
      m.Translate(u * size * hx, u * size * hy, 0);
      // Declarators run in order, so r2 takes the earlier draw; at the start r1 & 7 stretches x by
      // up to 8 times and r2 & 15 stretches y by up to 16 times.
      const int32_t r2 = random.Next(), r1 = random.Next();
      About(m, cx, py, [&](CAnimMatrix& n) {
        n.Scale(u * static_cast<float>(r1 & 7) + 1, u * static_cast<float>(r2 & 15) + 1, 1);
      });
      break;
    }
    default:
      break;
  }
  return m;
}

// The same ease as the effects: amplitude 1 starts the turn at 90 degrees and ends it at 0.
CAnimMatrix CItemAnimation::TurnMatrix(int32_t kind, float a, float x, const CGLRect& r) {
  CAnimMatrix m;
  float ax = 0, ay = 0, az = 0;
  if (kind == 1)
    ax = 1;
  else if (kind == 2)
    ay = az = 1;
  else if (kind == 3)
    az = 1;
  else
    return m;
  // Rotate normalises the axis, so kind 2 turns about the diagonal between y and z.
  About(m, (r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2,
        [&](CAnimMatrix& n) { n.Rotate((1.0f - std::sin(x * kHalfPi)) * a * 90.0f, ax, ay, az); });
  return m;
}

void CItemAnimation::ApplyEffect(int32_t v, int32_t effect, float amplitude, float x,
                                 const CGLRect& r, const CGLRect& node) {
  // The column-major array matches GL's layout, and glMultMatrixf multiplies onto whichever matrix
  // mode is current; an exact identity is not sent at all.
  const CAnimMatrix m = EffectMatrix(v, effect, amplitude, x, r, node);
  if (!m.IsIdentity(0.0f)) glMultMatrixf(m.m.data());
}

void CItemAnimation::ApplyTurn(int32_t kind, float amplitude, float x, const CGLRect& r) {
  const CAnimMatrix m = TurnMatrix(kind, amplitude, x, r);
  if (!m.IsIdentity(0.0f)) glMultMatrixf(m.m.data());
}

CCascadeRecord CCascadeRecord::Make(int32_t row, int32_t variant, int32_t style, uint32_t now,
                                    zvac::ZvRand15& random) {
  CCascadeRecord rec;
  rec.startTick = now;
  rec.turnKind = variant;
  CEffectState& state = SharedEffectState();
  // g goes back to 0 for every record, so styles that do not set it leave effects 4 and 5 without
  // any vertical stretch.
  state.g = 0.0f;
  // Fills the four timing fields; delay keeps the record's default of 0.
  const auto set = [&rec](float duration, int32_t effect, float amplitude, float step) {
    rec.duration = duration;
    rec.effect = effect;
    rec.amplitude = amplitude;
    rec.step = step;
  };
  // Three draws in [0, 1), so no axis component is ever negative.
  const auto randomAxis = [&] {
    for (float& v : state.axis) v = Unit(random);
  };
  // Each style draws from random in a fixed order; reordering the draws changes the values a given
  // generator state yields.
  switch (style) {
    case 0:
      set(0.75f, 12, 1, 0);
      break;
    case 3:
      set(0.75f, 10, 1, 0);
      break;
    case 5:
      set(0.5f, 0, 1, 0.1f);
      break;
    case 7:
      set(0.5f, 3, 1, 0);
      break;
    case 8:
      set(0.7f, 4, 1, 0.1f);
      break;
    case 9:
      set(0.7f, 4, -1, 0.1f);
      break;
    case 10:
      set(0.7f, 5, (random.Next() & 1) ? 1.0f : -1.0f, 0);
      break;
    case 11:
      set(0.55f, 11, -0.5f, 0.1f);
      state.axis = {1, 0, 0};
      break;
    case 12:
      set(0.75f, 11, -1, 0);
      state.axis = {1, 0.5f, 0};
      break;
    case 13:
      set(0.75f, 11, -1.5f, 0);
      randomAxis();
      break;
    case 14: {
      // g lies in [5, 30).
      state.g = Unit(random) * 25 + 5;
      randomAxis();
      state.axis[2] = 2;
      // (Next & 6) + 5 gives 5, 7, 9 or 11, and a random sign follows.
      float amplitude = static_cast<float>((random.Next() & 6) + 5);
      amplitude *= Sign(random);
      set(1 + Unit(random), 13, amplitude, 0.1f);
      break;
    }
    case 15: {
      state.g = 30;
      const float sign = Sign(random);
      set(1.5f + Unit(random), 14, 4 * sign, 0);
      break;
    }
    case 16: {
      state.g = Unit(random) * 4 - 2;
      // Between 0.05 and 0.1 seconds per track.
      const float step = (1 + Unit(random)) * 0.05f;
      const float sign = Sign(random);
      set(0.5f + Unit(random) / 2, 15, sign, step);
      break;
    }
    case 17:
      state.g = 2;
      set(1, 16, Sign(random), 0);
      break;
    case 18:
      state.g = 120;
      set(1, 17, 1, 0.1f);
      break;
    default:
      break;
  }
  // Example: style 8 gives a duration of 0.7 s, which becomes 1.05 s, and a step of 0.1 s, which
  // becomes 0.15 s.
  if (row == 0) {
    rec.delay = 0;
    rec.duration *= 1.5f;
    rec.step *= 1.5f;
  }
  return rec;
}

}  // namespace plivor
