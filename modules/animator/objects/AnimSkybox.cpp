/*
 * Draws a cube of six textured quads from a fixed face table, with one picture slot per face,
 * depth testing off and a tint of five times the ambient colour. Setting a face stores its picture
 * and node and forces the node's wrap and filter settings, asking for a re-upload only when those
 * change.
 */
#include "animator/objects/AnimSkybox.h"

#include <GL/gl.h>

#include <new>

#include "animator/TextureObj.h"
#include "animator/graphics/TextureList.h"
#include "interfaces/ZvGuids.h"

namespace animator {

namespace {

// One face: its slot name, its slot identifier and four corners in texture-coordinate order.
struct Face {
  const char* name;
  const quillet::ZVGUID* slot;
  float corners[4][3];
};

// Slot order; every face seen counter-clockwise from inside, texture
// coordinates (0, 0), (1, 0), (1, 1), (0, 1) at the corners in order.
const Face kFaceTable[CAnimSkybox::kFaces] = {
    {"Textur vorne",
     &quillet::GUID_TextureFront,
     {{-10, -10, -10}, {10, -10, -10}, {10, 10, -10}, {-10, 10, -10}}},
    {"Textur links",
     &quillet::GUID_TextureLeft,
     {{-10, -10, 10}, {-10, -10, -10}, {-10, 10, -10}, {-10, 10, 10}}},
    {"Textur hinten",
     &quillet::GUID_TextureBack,
     {{10, -10, 10}, {-10, -10, 10}, {-10, 10, 10}, {10, 10, 10}}},
    {"Textur rechts",
     &quillet::GUID_TextureRight,
     {{10, -10, -10}, {10, -10, 10}, {10, 10, 10}, {10, 10, -10}}},
    {"Textur oben",
     &quillet::GUID_TextureTop,
     {{-10, 10, -10}, {10, 10, -10}, {10, 10, 10}, {-10, 10, 10}}},
    {"Textur unten",
     &quillet::GUID_TextureBottom,
     {{-10, -10, 10}, {10, -10, 10}, {10, -10, -10}, {-10, -10, -10}}},
};

// The drawing order: front, back, left, right, bottom, top.
const int kDrawOrder[CAnimSkybox::kFaces] = {0, 2, 1, 3, 5, 4};

}  // namespace

// Slot i feeds face i of the table; the lambdas capture the index.
CAnimSkybox::CAnimSkybox() {
  for (int i = 0; i < kFaces; ++i)
    AddPropertySlot(
        kFaceTable[i].name, *kFaceTable[i].slot, [this, i] { return m_pictures[i]; },
        [this, i](quillet::IPropertyObj* obj) { SetFace(i, obj); });
}

void CAnimSkybox::GetGUID(quillet::ZVGUID& id) { id = quillet::GUID_SkyboxClip; }

quillet::IArrangeObj* CAnimSkybox::Clone() { return FinishClone(new (std::nothrow) CAnimSkybox); }

CAnimTextureNode* CAnimSkybox::FaceNode(int face) const {
  if (face < 0 || face >= kFaces) return nullptr;
  // A face without a picture binds the list's shared empty node, so drawing always has a node to
  // bind.
  return m_nodes[face] ? m_nodes[face] : &CAnimTextureList::EmptyNode();
}

void CAnimSkybox::SetFace(int face, quillet::IPropertyObj* obj) {
  m_pictures[face] = obj;
  auto* texture = dynamic_cast<CAnimTextureObj*>(obj);
  CAnimTextureNode* node = texture ? texture->Node() : nullptr;
  m_nodes[face] = node;
  if (!node) return;
  // Clamped, edges kept and mipmapped: seamless cube edges.
  const bool changed = node->clampH != 1 || node->clampV != 1 || node->keepEdgeColumns != 1 ||
                       node->keepEdgeRows != 1 || node->filter != 1;
  node->clampH = node->clampV = node->keepEdgeColumns = node->keepEdgeRows = node->filter = 1;
  if (changed) {
    node->uploaded = 0;
    if (node->list) node->list->MarkOutOfDate();
  }
}

void CAnimSkybox::DrawScene(RenderContext& c) {
  glPushMatrix();
  // With the test off, the quads write no depth either, so everything drawn later lands in front
  // of the box.
  glDisable(GL_DEPTH_TEST);
  glColor4f(c.ambient[0] * 5.0f, c.ambient[1] * 5.0f, c.ambient[2] * 5.0f, c.ambient[3] * 5.0f);
  static const float kCoords[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int face : kDrawOrder) {
    CAnimTextureNode* node = FaceNode(face);
    CAnimTextureList::BindNode(node);
    glBegin(GL_QUADS);
    for (int k = 0; k < 4; ++k) {
      glTexCoord2fv(kCoords[k]);
      glVertex3fv(kFaceTable[face].corners[k]);
    }
    glEnd();
  }
  // Resets the colour for later objects; depth testing stays off.
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  glPopMatrix();
}

}  // namespace animator
