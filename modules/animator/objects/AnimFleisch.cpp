/*
 * Grows a bundle of 20 tubes, each a chain of 99 segments whose frames stack, so every segment's
 * rotation carries all earlier ones. Fill seeds bases, axes, bends and twists from a generator at
 * construction and on Activate. DrawObject then nudges the bends and twists by a small random step
 * every frame, so the bundle keeps drifting from its seed.
 */
#include "animator/objects/AnimFleisch.h"

#include <GL/gl.h>

#include <cmath>
#include <new>

#include "animator/TextureObj.h"
#include "animator/graphics/ModuleUtilities.h"
#include "animator/graphics/TextureList.h"
#include "interfaces/ZvGuids.h"

namespace animator {

CAnimFleisch::CAnimFleisch() {
  AddPropertySlot(
      "Fleisch", quillet::GUID_TextureFront, [this] { return m_texture; },
      [this](quillet::IPropertyObj* obj) { SetPropertyObjByIndex(0, obj); });
  // The 15 entries at k * pi / 7 run from 0 to 2 pi, so entry 14 repeats entry 0 and closes the
  // ring while its texture u reaches 1.
  for (int k = 0; k < 15; ++k) {
    m_ringSin[k] = std::sin(k * kPi / 7.0);
    m_ringCos[k] = std::cos(k * kPi / 7.0);
  }
  Fill(m_ownRandom);
}

void CAnimFleisch::GetGUID(quillet::ZVGUID& id) { id = quillet::GUID_TunnelClip; }

quillet::IArrangeObj* CAnimFleisch::Clone() { return FinishClone(new (std::nothrow) CAnimFleisch); }

void CAnimFleisch::SetPropertyObj(const quillet::ZVGUID&, quillet::IPropertyObj* obj) {
  // One slot, whatever the identifier.
  SetPropertyObjByIndex(0, obj);
}

void CAnimFleisch::SetPropertyObjByIndex(int, quillet::IPropertyObj* obj) { m_texture = obj; }

void CAnimFleisch::Fill(zvac::ZvRand15& random) {
  const auto rnd = [&] { return static_cast<double>(random.Next()); };
  for (int i = 0; i < kTubes; ++i) {
    for (int j = 0; j < kPoints; ++j) {
      Vec3& bend = m_bends[i * kPoints + j];
      // With Next at most 32767, as the other divisions here assume, each bend component lies in
      // about -0.25 to 0.25 and each twist in -0.05 to 0.05.
      bend.x = rnd() / 65534.0 - 0.25;
      bend.y = rnd() / 65534.0 - 0.25;
      bend.z = rnd() / 65534.0 - 0.25;
      m_twists[i * kPoints + j] = rnd() / 327670.0 - 0.05;
    }
    const double x = rnd() * 100.0 / 32767.0 - 50.0;
    const double z = rnd() * 100.0 / 32767.0 - 50.0;
    m_bases[i] = {x, -80.0, z};
    const double ax = rnd() * 2.0 / 32767.0 - 1.0;
    const double ay = rnd() * 2.0 / 32767.0 - 1.0;
    const double az = rnd() * 2.0 / 32767.0 - 1.0;
    m_axes[i] = Vec3{ax, ay, az}.Normalized();
  }
}

void CAnimFleisch::Activate(RenderContext& context) {
  Fill(context.random ? *context.random : m_ownRandom);
}

void CAnimFleisch::DrawObject(RenderContext& c) {
  zvac::ZvRand15& random = c.random ? *c.random : m_ownRandom;
  const auto rnd = [&] { return static_cast<double>(random.Next()); };
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  auto* texture = dynamic_cast<CAnimTextureObj*>(m_texture);
  CAnimTextureNode* node = texture ? texture->Node() : nullptr;
  if (node) {
    glEnable(GL_TEXTURE_2D);
    CAnimTextureList::BindNode(node);
  } else {
    glDisable(GL_TEXTURE_2D);
  }
  glEnable(GL_COLOR_MATERIAL);
  // Ring radii follow a wave that runs along the tube with time and stays within 0.9 to 1.1; all
  // tubes share them.
  for (int j = 0; j < kPoints; ++j) m_radii[j] = 1.0 + 0.1 * std::sin(0.2 * j + 3.0 * c.time);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  for (int i = 0; i < kTubes; ++i) {
    glPushMatrix();
    glTranslated(m_bases[i].x, m_bases[i].y, m_bases[i].z);
    Vec3 a = m_axes[i];
    double b = 5.0;
    for (int j = 0; j + 1 < kPoints; ++j) {
      Vec3& bend = m_bends[i * kPoints + j];
      // A random walk of at most 0.0005 per bend component and 0.0001 per twist each frame, never
      // clamped.
      bend.x += rnd() * 0.001 / 32767.0 - 0.0005;
      bend.y += rnd() * 0.001 / 32767.0 - 0.0005;
      bend.z += rnd() * 0.001 / 32767.0 - 0.0005;
      double& twist = m_twists[i * kPoints + j];
      twist += rnd() * 0.0002 / 32767.0 - 0.0001;
      // The axis sums the bends and the angle (degrees, from 5) sums the twists along the tube,
      // while the rotations stack under the pushed matrix.
      a = (a + bend).Normalized();
      b += twist;
      // Steps of 2.7 against segments 3 high make neighbouring segments overlap by 0.3.
      glTranslated(0.0, 2.7, 0.0);
      glRotated(b, a.x, a.y, a.z);
      glBegin(GL_QUAD_STRIP);
      for (int k = 0; k < 15; ++k) {
        glNormal3d(m_ringSin[k], 0.0, m_ringCos[k]);
        // v = j * 10 / 99 repeats the picture 10 times along the 99 segments.
        glTexCoord2d(k / 14.0, j * 10.0 / 99.0);
        glVertex3d(3.0 * m_radii[j] * m_ringSin[k], 0.0, 3.0 * m_radii[j] * m_ringCos[k]);
        glTexCoord2d(k / 14.0, (j + 1) * 10.0 / 99.0);
        glVertex3d(3.0 * m_radii[j + 1] * m_ringSin[k], 3.0, 3.0 * m_radii[j + 1] * m_ringCos[k]);
      }
      glEnd();
    }
    glPopMatrix();
  }
  glEnable(GL_TEXTURE_2D);
}

}  // namespace animator
