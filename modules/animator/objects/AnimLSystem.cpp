/*
 * Keeps a text description and a depth clamped to 1 to 20 as parameters, grows its shape from them
 * at construction and again on each Realize, and draws the shape's faces as lit triangles with one
 * normal per face and the slot's picture when it is a texture.
 */
#include "animator/objects/AnimLSystem.h"

#include <GL/gl.h>

#include <algorithm>
#include <new>

#include "animator/TextureObj.h"
#include "animator/graphics/TextureList.h"
#include "interfaces/ZvGuids.h"

namespace animator {

using quillet::UNIPARAM;
using quillet::ZVGUID;

CAnimLSystem::CAnimLSystem() {
  // The getter hands out a pointer into m_description, valid until the text is next set; a null
  // text sets an empty description.
  AddParam(
      quillet::PT_TEXT, "Description", quillet::GUID_AnimFunction,
      [this](UNIPARAM& v) { v.text = m_description.c_str(); },
      [this](const UNIPARAM& v) { m_description = v.text ? v.text : ""; });
  AddParam(
      quillet::PT_INTEGER, "Depth", quillet::GUID_AnimDepth,
      [this](UNIPARAM& v) { v.iValue = m_depth; },
      [this](const UNIPARAM& v) { m_depth = std::clamp(v.iValue, 1, 20); });
  AddPropertySlot(
      "Textur", quillet::GUID_TextureFront, [this] { return m_picture; },
      [this](quillet::IPropertyObj* obj) { SetPropertyObjByIndex(0, obj); });
  // Grown once here so that a fresh object has a shape before its first Realize.
  m_shape.Generate(m_description, m_depth);
}

void CAnimLSystem::GetGUID(ZVGUID& id) { id = quillet::GUID_LSystemClip; }

void CAnimLSystem::Realize() { m_shape.Generate(m_description, m_depth); }

quillet::IArrangeObj* CAnimLSystem::Clone() {
  return FinishClone(new (std::nothrow) CAnimLSystem());
}

void CAnimLSystem::SetPropertyObj(const ZVGUID&, quillet::IPropertyObj* obj) {
  // One slot, whatever the identifier.
  SetPropertyObjByIndex(0, obj);
}

void CAnimLSystem::SetPropertyObjByIndex(int, quillet::IPropertyObj* obj) {
  m_picture = obj;
  // The node is looked up once here; DrawObject only binds it.
  auto* texture = dynamic_cast<CAnimTextureObj*>(obj);
  m_texture = texture ? texture->Node() : nullptr;
}

void CAnimLSystem::DrawObject(RenderContext&) {
  glColor3ub(255, 255, 255);
  // The pop restores only the enable flags; the colour and the colour-material mode set here stay
  // in place.
  glPushAttrib(GL_ENABLE_BIT);
  glEnable(GL_LIGHTING);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glEnable(GL_COLOR_MATERIAL);
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
  if (m_texture) {
    CAnimTextureList::BindNode(m_texture);
    glEnable(GL_TEXTURE_2D);
  } else {
    glDisable(GL_TEXTURE_2D);
  }
  const auto& vertices = m_shape.Vertices();
  glBegin(GL_TRIANGLES);
  for (const CLSystemFace& f : m_shape.Faces()) {
    glNormal3d(f.normal.x, f.normal.y, f.normal.z);
    for (int32_t i : f.index) {
      const CLSystemVertex& v = vertices[static_cast<size_t>(i)];
      glTexCoord2d(v.u, v.v);
      glVertex3d(v.position.x, v.position.y, v.position.z);
    }
  }
  glEnd();
  glPopAttrib();
}

}  // namespace animator
