/*
 * Runs and draws the star particles. CAnimSterne owns one CStarProgramme, chosen by the "Funktion"
 * number, and a single CLightSprite that it moves and recolours for every star. Each
 * DrawObjectSecond captures the GL projection and then calls the programme's Update. Update emits
 * when the song position reaches the due time, then ages, moves and fades the stars, and calls
 * back once per living star so the sprite can be drawn there. Changing the function replaces the
 * programme, which drops every star in flight.
 */
#include "animator/objects/AnimSterne.h"

#include <GL/gl.h>

#include <cmath>
#include <new>

#include "animator/CameraLight.h"
#include "animator/TextureObj.h"
#include "interfaces/ZvGuids.h"
#include "zvac/ZvRand15.h"

namespace animator {

using quillet::UNIPARAM;

namespace {

// Uses the context's generator when there is one. Otherwise it uses a single static fallback
// shared by every call, so fallback results depend on all earlier fallback draws.
int32_t Rand(RenderContext& c) {
  static zvac::ZvRand15 fallback;
  return c.random ? c.random->Next() : fallback.Next();
}

// Divides by 32767, so a draw from 0 to 32767 maps onto 0 to 1.
double Rnd(RenderContext& c) { return Rand(c) / 32767.0; }

// Each component lies from -0.5 to 0.5, so the vector lies in a cube around the origin. x, y and z
// are drawn in that order.
Vec3 RawRandom(RenderContext& c) {
  const double x = Rnd(c) - 0.5, y = Rnd(c) - 0.5, z = Rnd(c) - 0.5;
  return {x, y, z};
}

// A random vector of length 1 (zero stays zero).
Vec3 RandomDirection(RenderContext& c) { return RawRandom(c).Normalized(); }

// Emission timing, indexed by programme number. Update sets the next due time to floor(t + ahead).
// A song position more than window before the due time, as after moving the song back, emits at
// once.
struct Timing {
  double ahead;   // the next emission is due at floor(t + ahead)
  double window;  // a time before due - window emits again at once
};
// Programme 0 at t = 5.3 gets due = floor(9.3) = 9, and at t = 9 it gets 13, so it emits every
// four beats. Programme 3 emits every two beats.
const Timing kTimings[4] = {{4.0, 4.0}, {0.25, 0.25}, {0.5, 0.5}, {2.0, 2.0}};

CStar White(double life) {
  CStar s;
  s.life = life;
  return s;
}

}  // namespace

// Numbers outside 0 to 3 fall back to 0, which keeps kTimings[m_number] in range.
CStarProgramme::CStarProgramme(int32_t number) : m_number(number < 0 || number > 3 ? 0 : number) {}

void CStarProgramme::Emit(RenderContext& c) {
  switch (m_number) {
    // Firework: one origin above the centre (y from 25 to 75), then 1 to 4 groups of 7 to 12
    // stars. Each group has one grey, and its stars fly out at speed 50 for 1.5 to 7 seconds.
    case 0: {
      const double x = Rnd(c) * 100.0 - 50.0;
      const double y = Rnd(c) * 50.0 + 25.0;
      const double z = Rnd(c) * 100.0 - 50.0;
      const int32_t groups = Rand(c) % 4 + 1;
      static const float kGreys[4] = {0.25f, 0.5f, 0.75f, 1.0f};
      for (int32_t g = 0; g < groups; ++g) {
        const int32_t count = Rand(c) % 6 + 7;
        const float grey = kGreys[Rand(c) % 4];
        for (int32_t i = 0; i < count; ++i) {
          CStar s;
          s.position = {x, y, z};
          s.velocity = RandomDirection(c) * 50.0;
          s.life = 1.5 + 5.5 * Rnd(c);
          s.colour[0] = s.colour[1] = s.colour[2] = grey;
          m_stars.push_back(s);
        }
      }
      break;
    }
    // Fountain: one white star from the origin at speed 100, living 1.5 to 3 seconds.
    case 1: {
      CStar s = White(0.0);
      s.velocity = RandomDirection(c) * 100.0;
      s.life = 1.5 + 1.5 * Rnd(c);
      m_stars.push_back(s);
      break;
    }
    // Streak: the star starts at -200·r and flies along +r, so its path runs straight through the
    // centre.
    case 2: {
      CStar s = White(0.0);
      const Vec3 r = RawRandom(c);
      s.position = r * -200.0;
      s.velocity = r.Normalized() * 50.0;
      s.life = 1.5 + 1.5 * Rnd(c);
      m_stars.push_back(s);
      break;
    }
    // One star on the sphere of radius 100, flying in an independent random direction.
    default: {
      CStar s = White(0.0);
      s.position = RandomDirection(c) * 100.0;
      s.velocity = RandomDirection(c) * 50.0;
      s.life = 1.5 + 1.5 * Rnd(c);
      m_stars.push_back(s);
      break;
    }
  }
}

void CStarProgramme::Update(RenderContext& c, const std::function<void(const CStar&)>& draw) {
  const double t = c.time, dt = c.frameDuration;
  const Timing& timing = kTimings[m_number];
  // The second test catches a song moved back before the current window. Without it, a rewind
  // would emit nothing until the old due time came round again.
  if (t >= m_due || t < m_due - timing.window) {
    m_due = std::floor(t + timing.ahead);
    Emit(c);
  }
  for (auto it = m_stars.begin(); it != m_stars.end();) {
    CStar& s = *it;
    s.life -= dt;
    // Written as !(life > 0) so that a NaN life is dropped too.
    if (!(s.life > 0.0)) {
      it = m_stars.erase(it);
      continue;
    }
    if (m_number == 0) {
      // A flickering fade, gravity and drag.
      if (s.life <= 1.5) s.colour[3] = static_cast<float>(Rnd(c) * s.life * 2.0 / 3.0);
      s.velocity.y -= 10.0 * dt;
      // The drag removes 1 % of the velocity per frame, so its strength depends on the frame rate.
      s.velocity = s.velocity - s.velocity * 0.01;
    } else if (s.life <= 1.0) {
      s.colour[3] = static_cast<float>(s.life);
    }
    // The position uses the velocity just updated. Only stars still alive reach draw.
    s.position = s.position + s.velocity * dt;
    draw(s);
    ++it;
  }
}

CAnimSterne::CAnimSterne() : m_programme(std::make_unique<CStarProgramme>(0)) {
  m_sprite.SetSize(10.0);
  AddParam(
      quillet::PT_INTEGER, "Funktion", quillet::GUID_AnimFunction,
      [this](UNIPARAM& v) { v.iValue = m_function; },
      [this](const UNIPARAM& v) { SetFunction(v.iValue); });
  // The literal is split so the hex escape ends before "e"; otherwise \xDFe would be read as one
  // escape. Sizes below 1 are raised to 1.
  AddParam(
      quillet::PT_DOUBLE,
      "Gr\xF6\xDF"
      "e",
      quillet::GUID_AnimSize, [this](UNIPARAM& v) { v.dValue = m_sprite.size; },
      [this](const UNIPARAM& v) { m_sprite.SetSize(v.dValue < 1.0 ? 1.0 : v.dValue); });
  AddPropertySlot(
      "Textur", quillet::GUID_TextureFront, [this] { return m_picture; },
      [this](quillet::IPropertyObj* obj) { SetPropertyObjByIndex(0, obj); });
}

void CAnimSterne::GetGUID(quillet::ZVGUID& id) { id = quillet::GUID_StarsClip; }

// With std::nothrow, a failed allocation gives nullptr instead of throwing, and FinishClone
// receives that pointer.
quillet::IArrangeObj* CAnimSterne::Clone() { return FinishClone(new (std::nothrow) CAnimSterne); }

void CAnimSterne::SetFunction(int32_t number) {
  // 0 and below give 0, and 3 and above give 3, so 7 selects programme 3. The new programme starts
  // empty with due -1, so it emits on its first update.
  const int32_t n = number < 1 ? 0 : number > 2 ? 3 : number;
  m_programme = std::make_unique<CStarProgramme>(n);
  m_function = n;
}

void CAnimSterne::SetPropertyObj(const quillet::ZVGUID&, quillet::IPropertyObj* obj) {
  // One slot, whatever the identifier.
  SetPropertyObjByIndex(0, obj);
}

void CAnimSterne::SetPropertyObjByIndex(int, quillet::IPropertyObj* obj) {
  m_picture = obj;
  // m_picture keeps any object for the slot's getter, but the sprite gets a texture only from a
  // CAnimTextureObj.
  auto* texture = dynamic_cast<CAnimTextureObj*>(obj);
  m_sprite.texture = texture ? texture->Node() : nullptr;
}

void CAnimSterne::DrawObjectSecond(RenderContext& c) {
  // With depth testing off and GL_ONE as the destination factor, stars add up whatever the drawing
  // order.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  // The projection is read once, before any star is drawn, and every star's Test uses this copy.
  CapturedProjection projection;
  projection.Capture();
  m_programme->Update(c, [&](const CStar& star) {
    m_sprite.position = star.position;
    std::copy(star.colour, star.colour + 4, m_sprite.colour);
    std::copy(star.colour, star.colour + 4, m_sprite.displayColour);
    if (m_sprite.Test(projection) && c.camera) m_sprite.Draw(*c.camera);
  });
  glDisable(GL_BLEND);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  glEnable(GL_DEPTH_TEST);
}

}  // namespace animator
