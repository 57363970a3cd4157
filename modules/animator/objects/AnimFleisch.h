#pragma once
// The tunnel object: a bundle of 20 textured tubes rising from below the
// viewer, curling around slowly drifting axes and writhing; every frame
// each tube's bend, twist and ring radius change a little at random and
// with the song time. Its slot "Fleisch" gives the picture on all tubes.
#include <cstdint>

#include "animator/objects/AnimPlainObject.h"
#include "zvac/ZvRand15.h"

namespace animator {

struct CAnimTextureNode;

class CAnimFleisch : public CAnimPlainObject {
 public:
  static constexpr int kTubes = 20;
  static constexpr int kPoints = 100;

  // Starts from a shape of its own generator, renewed at every activation.
  CAnimFleisch();
  void GetGUID(quillet::ZVGUID& id) override;
  IArrangeObj* Clone() override;
  // Every property object is taken; a null one empties the slot.
  int AcceptsPropertyObj(const quillet::ZVGUID&, quillet::IPropertyObj* obj) override {
    return obj ? 1 : 0;
  }
  void SetPropertyObj(const quillet::ZVGUID& slot, quillet::IPropertyObj* obj) override;
  void SetPropertyObjByIndex(int index, quillet::IPropertyObj* obj) override;
  // A new random bundle.
  void Activate(RenderContext& context) override;
  void DrawObject(RenderContext& context) override;

  const Vec3& Base(int tube) const { return m_bases[tube]; }
  const Vec3& Axis(int tube) const { return m_axes[tube]; }
  const Vec3& Bend(int tube, int point) const { return m_bends[tube * kPoints + point]; }

 private:
  void Fill(zvac::ZvRand15& random);

  Vec3 m_bends[kTubes * kPoints];
  Vec3 m_axes[kTubes];
  Vec3 m_bases[kTubes];
  double m_radii[kPoints] = {};
  double m_twists[kTubes * kPoints] = {};
  quillet::IPropertyObj* m_texture = nullptr;
  double m_ringSin[15] = {}, m_ringCos[15] = {};
  zvac::ZvRand15 m_ownRandom;
};

}  // namespace animator
