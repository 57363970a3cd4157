#pragma once
// The stars object: glowing points (light sprites showing the "Textur"
// picture) thrown in one of four patterns ("Funktion"): a firework every
// four beats, a fountain from the centre, streaks crossing the scene, and
// slow single stars. Emission follows the song position in beats; flight
// and fading follow the frame duration in seconds.
#include <cstdint>
#include <functional>
#include <list>
#include <memory>

#include "animator/LightSprite.h"
#include "animator/objects/AnimPlainObject.h"

namespace animator {

struct CStar {
  Vec3 position;
  Vec3 velocity;
  float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  double life = 0.0;  // seconds left
};

class CStarProgramme {
 public:
  // number 0 to 3.
  explicit CStarProgramme(int32_t number);
  // Emits when due, moves and fades every star (dropping those whose life
  // ran out), and hands each remaining star to draw.
  void Update(RenderContext& context, const std::function<void(const CStar&)>& draw);
  const std::list<CStar>& Stars() const { return m_stars; }
  // The song position at which the next emission is due.
  double Due() const { return m_due; }

 private:
  void Emit(RenderContext& context);

  int32_t m_number;
  double m_due = -1.0;
  std::list<CStar> m_stars;
};

class CAnimSterne : public CAnimPlainObject {
 public:
  CAnimSterne();
  void GetGUID(quillet::ZVGUID& id) override;
  IArrangeObj* Clone() override;
  void SetPropertyObj(const quillet::ZVGUID& slot, quillet::IPropertyObj* obj) override;
  void SetPropertyObjByIndex(int index, quillet::IPropertyObj* obj) override;
  void DrawObject(RenderContext&) override {}
  // The stars, additively, each hidden behind what is nearer.
  void DrawObjectSecond(RenderContext& context) override;

  int32_t Function() const { return m_function; }
  const CStarProgramme& Programme() const { return *m_programme; }
  const CLightSprite& Sprite() const { return m_sprite; }

 private:
  void SetFunction(int32_t number);

  CLightSprite m_sprite;
  int32_t m_function = 0;
  std::unique_ptr<CStarProgramme> m_programme;
  quillet::IPropertyObj* m_picture = nullptr;
};

}  // namespace animator
