// The animations of an arrangement loaded or replaced: tracks fly, swing,
// stretch, spin or tumble into place one after the other while the whole
// track area may turn once. A record says how long an animation runs, when
// it starts (a delay after its start tick) and which effect it applies; the
// effects and turns are matrices multiplied onto GL's current one.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "gltoolkit/nodes/GLRect.h"
#include "zvac/ZvClock.h"
#include "zvac/ZvRand15.h"

namespace plivor {

// A 4 x 4 matrix in GL's column-major order. Translate, Scale and Rotate
// multiply on the right, as their GL namesakes do.
struct CAnimMatrix {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  void Multiply(const CAnimMatrix& b);
  void Translate(float x, float y, float z);
  void Scale(float x, float y, float z);
  // Degrees about the axis, normalised; an axis of length 0 turns nothing.
  void Rotate(float degrees, float x, float y, float z);
  // The point (x, y, z, 1) transformed; w divided out.
  std::array<float, 3> Apply(float x, float y, float z) const;
  bool IsIdentity(float tolerance = 1e-6f) const;
};

// What every running effect reads: written when a record is made, so all
// effects use the values of the record made last.
struct CEffectState {
  float g = 0.0f;
  std::array<float, 3> axis{0.0f, 0.0f, 0.0f};
};
CEffectState& SharedEffectState();

// The arranger's own 15-bit generator (one for the library, seeded with the
// time at first use): animation choices, random styles and box positions.
zvac::ZvRand15& ModuleRandom();

struct CItemAnimation {
  float duration = 0.0f;  // seconds
  int32_t effect = 0;
  float amplitude = 0.0f;
  float delay = 0.0f;  // seconds
  uint32_t startTick = 0;
  int32_t value = 0;   // the track's place in the cascade
  int32_t offset = 0;  // the number of tracks

  // clamp(((now - start tick) / 1000 - delay) / duration, 0, 1); a duration
  // of 0 or less is over at once.
  float Progress(uint32_t now) const {
    const float elapsed = static_cast<float>(zvac::ClockDiff(now, startTick)) / 1000.0f - delay;
    if (duration <= 0.0f) return 1.0f;
    return std::clamp(elapsed / duration, 0.0f, 1.0f);
  }

  // The effect's transform at progress x: r is the rect it works around
  // (its centre c), node the animated node's rect (the pivot p has c's x
  // and the node's middle y). Effects without a transform give the identity.
  static CAnimMatrix EffectMatrix(int32_t v, int32_t effect, float amplitude, float x,
                                  const CGLRect& r, const CGLRect& node);
  // The area's turn about r's centre: kind 1 about x, 2 about (0, 1, 1), 3
  // about z; other kinds nothing.
  static CAnimMatrix TurnMatrix(int32_t kind, float amplitude, float x, const CGLRect& r);
  // Both multiplied onto GL's current matrix.
  static void ApplyEffect(int32_t v, int32_t effect, float amplitude, float x, const CGLRect& r,
                          const CGLRect& node);
  static void ApplyTurn(int32_t kind, float amplitude, float x, const CGLRect& r);
};

// The arrangement's animation: what every track's flash gets (duration,
// effect, amplitude, delay), the turn of the whole area, the delay added per
// track of the cascade, and the first shown track and the number of tracks
// in view from which the cascade counts.
struct CCascadeRecord {
  float duration = 0.0f;  // seconds
  int32_t effect = 0;
  float amplitude = 0.0f;
  float delay = 0.0f;  // seconds
  uint32_t startTick = 0;
  int32_t turnKind = 0;
  float step = 0.0f;  // seconds per track
  int32_t firstIndex = 0;
  int32_t maxSteps = 0;

  // The record of style for the turn kind variant; row 0 (the document
  // arranger) runs 1.5 times as long. The random parts of a style draw on
  // random. Styles without an entry are over at once.
  static CCascadeRecord Make(int32_t row, int32_t variant, int32_t style, uint32_t now,
                             zvac::ZvRand15& random);
  float Progress(uint32_t now) const {
    CItemAnimation a;
    a.duration = duration;
    a.delay = delay;
    a.startTick = startTick;
    return a.Progress(now);
  }
};

}  // namespace plivor
