/*
 * Animates a mesh placement from the context's time. Create maps a number to one motion class, and
 * each frame's Apply writes into the placement that the motion holds by reference. Constructing a
 * motion resets the placement, so fields a motion never writes stay at their defaults and nothing
 * carries over from a previous motion. RandomTurn and Jump keep their own state and start a new
 * stretch when the time passes the stretch's end or jumps back before its start.
 */
#include "animator/objects/ObjectMotion.h"

#include <cmath>

#include "animator/graphics/ModuleUtilities.h"
#include "zvac/ZvRand15.h"

namespace animator {

namespace {

constexpr double kTwoPi = 2.0 * 3.14159265358979323846;

// A pseudo-random number from 0 to 1 (the module's generator).
double Rnd(RenderContext& c) {
  static zvac::ZvRand15 fallback;
  return (c.random ? c.random->Next() : fallback.Next()) / 32767.0;
}

double Frac(double x) { return x - std::floor(x); }

// The pulse on every beat, 1.3 at the beat fading to 1.
double PulseScale(double t) {
  // At each whole t, Frac is 0 and the cosine is 1, giving 1.3. The ±0.3 swing decays within the
  // unit, to about ±0.025 halfway (exp(−2.5) ≈ 0.08).
  return 1.0 + 0.3 * std::exp(-5.0 * Frac(t)) * std::cos(kTwoPi * 4.0 * t);
}

// Scales the default axes by s, with direction still pointing along −z.
void WritePulse(CAnimMeshPlacement& p, double s) {
  p.direction.z = -s;
  p.up.y = s;
  p.right.x = s;
}

// Turns the default axes about y by a; a = 0 restores (0, 0, −1) and (1, 0, 0).
void WriteTurn(CAnimMeshPlacement& p, double a) {
  p.direction.x = std::sin(a);
  p.direction.z = -std::cos(a);
  p.right.x = std::cos(a);
  p.right.z = std::sin(a);
}

class None : public CObjectMotion {
 public:
  using CObjectMotion::CObjectMotion;
  void Apply(RenderContext&) override {}
};

class Pulse : public CObjectMotion {
 public:
  using CObjectMotion::CObjectMotion;
  void Apply(RenderContext& c) override { WritePulse(m_placement, PulseScale(c.time)); }
};

class Sway : public CObjectMotion {
 public:
  using CObjectMotion::CObjectMotion;
  void Apply(RenderContext& c) override {
    // Swings ±0.4π with a period of 2.
    WriteTurn(m_placement, 0.4 * kPi * std::sin(kTwoPi * 0.5 * c.time));
  }
};

// A turn to a random angle every two beats, easing out.
class RandomTurn : public CObjectMotion {
 public:
  using CObjectMotion::CObjectMotion;
  void Apply(RenderContext& c) override {
    const double t = c.time;
    // At t = 5.3, end becomes 7, so the stretch runs from 5 to 7 and the weight on the previous
    // angle is exp(−1.2) ≈ 0.3. Previous is the angle currently shown, so the motion carries on
    // from there. Targets lie within ±0.4π.
    if (t >= m_end || t < m_end - 2.0) {
      m_end = std::floor(t + 2.0);
      m_previous = m_angle;
      m_target = (Rnd(c) - 0.5) * 0.8 * kPi;
    }
    m_angle = m_target + std::exp(-4.0 * (t - m_end + 2.0)) * (m_previous - m_target);
    WriteTurn(m_placement, m_angle);
  }

 private:
  double m_end = -1.0;
  double m_angle = 0.0, m_previous = 0.0, m_target = 0.0;
};

class Bounce : public CObjectMotion {
 public:
  using CObjectMotion::CObjectMotion;
  void Apply(RenderContext& c) override {
    // Height from 0 to 10 with period 1, touching 0 at every whole t.
    m_placement.position.y = 10.0 * std::fabs(std::sin(kPi * c.time));
  }
};

// A jump to a random point at the end of every stretch, easing out; the
// stretch ends are given by the programme.
class Jump : public CObjectMotion {
 public:
  Jump(CAnimMeshPlacement& placement, double length, double (*end)(double), bool pulse)
      : CObjectMotion(placement), m_length(length), m_endOf(end), m_pulse(pulse) {}
  void Apply(RenderContext& c) override {
    const double t = c.time;
    if (t >= m_end || t < m_end - m_length) {
      m_end = m_endOf(t);
      m_start = m_placement.position;
      m_target = {(Rnd(c) - 0.5) * 50.0, (Rnd(c) - 0.5) * 20.0, (Rnd(c) - 0.5) * 50.0};
    }
    // k is 1 at the stretch's start and exp(−4) ≈ 0.02 at its end. The point is therefore about 98
    // % of the way there when the next stretch starts from it.
    const double k = std::exp(-4.0 * (t - m_end + m_length));
    m_placement.position = m_target + (m_start - m_target) * k;
    if (m_pulse) WritePulse(m_placement, PulseScale(t));
  }

 private:
  double m_length;
  double (*m_endOf)(double);
  bool m_pulse;
  double m_end = -1.0;
  Vec3 m_start, m_target;
};

class Orbit : public CObjectMotion {
 public:
  using CObjectMotion::CObjectMotion;
  void Apply(RenderContext& c) override {
    const double t = c.time;
    // Swings ±20 along y once per unit of time, tilting about x by a tenth of a turn and spinning
    // about z by half a turn per unit.
    Vec3 v{0.0, 20.0 * std::sin(kTwoPi * t), 0.0};
    RotateAboutAxis(v, {1.0, 0.0, 0.0}, 0.1 * kTwoPi * t);
    RotateAboutAxis(v, {0.0, 0.0, 1.0}, 0.5 * kTwoPi * t);
    m_placement.position = v;
  }
};

class Breathe : public CObjectMotion {
 public:
  using CObjectMotion::CObjectMotion;
  void Apply(RenderContext& c) override {
    // up.y and right.x swing between 0.4 and 1.0, a quarter period apart.
    m_placement.up.y = 0.7 + 0.3 * std::cos(kTwoPi * c.time);
    m_placement.right.x = 0.7 + 0.3 * std::sin(kTwoPi * c.time);
  }
};

}  // namespace

// The placement is held by reference, so it must outlive the motion.
CObjectMotion::CObjectMotion(CAnimMeshPlacement& placement) : m_placement(placement) {
  m_placement = CAnimMeshPlacement{};
}

std::unique_ptr<CObjectMotion> CObjectMotion::Create(int32_t number,
                                                     CAnimMeshPlacement& placement) {
  switch (number) {
    case 1:
      return std::make_unique<Pulse>(placement);
    case 2:
      return std::make_unique<Sway>(placement);
    case 3:
      return std::make_unique<RandomTurn>(placement);
    case 4:
      return std::make_unique<Bounce>(placement);
    case 5:
      // Lambdas without captures convert to the function pointer that Jump takes. Motion 5 jumps
      // every whole unit; 6 every half unit (t = 3.3 gives floor(7.6)·0.5 = 3.5); 9 at the half
      // units (t = 3.7 gives 4.5) and adds the pulse.
      return std::make_unique<Jump>(
          placement, 1.0, [](double t) { return std::floor(t + 1.0); }, false);
    case 6:
      return std::make_unique<Jump>(
          placement, 0.5, [](double t) { return std::floor(2.0 * t + 1.0) * 0.5; }, false);
    case 7:
      return std::make_unique<Orbit>(placement);
    case 8:
      return std::make_unique<Breathe>(placement);
    case 9:
      return std::make_unique<Jump>(
          placement, 1.0, [](double t) { return std::floor(t + 0.5) + 0.5; }, true);
    // 0 and unknown numbers leave the placement at its defaults.
    default:
      return std::make_unique<None>(placement);
  }
}

}  // namespace animator
