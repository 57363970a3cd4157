/*
 * Drawing code of the blend layer and the edge fade. The blend layer sets GL blending for its
 * children and sorts them by top before gathering. The edge fade takes its size from the resources
 * once created and draws its frame inside the visible area.
 */
#include "arranger/Decorations.h"

#include <GL/gl.h>

#include "arranger/ArrangerResources.h"
#include "arranger/SceneContext.h"
#include "gltoolkit/GLState.h"

namespace plivor {

namespace {

const CArrangerResources* Constants(const CSceneContext* context) {
  return context ? context->m_resources : nullptr;
}

}  // namespace

void CBlendLayer::Draw() {
  const CArrangerResources* constants = Constants(m_context);
  glEnable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glEnable(GL_TEXTURE_2D);
  // Without resources plain alpha blending is used.
  if (constants && constants->m_playLineBlendedAdded)
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  else
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void CBlendLayer::GatherChildrenInRect(const CGLRect& r) {
  // Tracks move when others come and go: keep the order the bisection needs.
  std::stable_sort(m_children.begin(), m_children.end(),
                   [](const CGLNode* a, const CGLNode* b) { return a->m_rect.y0 < b->m_rect.y0; });
  GatherSortedByTop(r);
}

bool CEdgeFade::OnCreate() {
  if (const CArrangerResources* constants = Constants(m_context))
    m_fadeSize = constants->m_fadeOutSize;
  return true;
}

void CEdgeFade::Draw() {
  const float s = m_fadeSize;
  // The vertical margin is 1.33 times the horizontal one: s = 0.1 gives the inner rect (0.1,
  // 0.133, 0.9, 0.867).
  m_frame.Draw(CGLRect(s, 1.33f * s, 1 - s, 1 - 1.33f * s), m_colour[0], m_colour[1], m_colour[2]);
}

}  // namespace plivor
