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
  if (constants && constants->m_playLineBlendedAdded)
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  else
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

bool CEdgeFade::OnCreate() {
  if (const CArrangerResources* constants = Constants(m_context))
    m_fadeSize = constants->m_fadeOutSize;
  return true;
}

void CEdgeFade::Draw() {
  const float s = m_fadeSize;
  m_frame.Draw(CGLRect(s, 1.33f * s, 1 - s, 1 - 1.33f * s), m_colour[0], m_colour[1], m_colour[2]);
}

}  // namespace plivor
