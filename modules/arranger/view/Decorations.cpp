/*
 * Implements the crosses column, its rows, the blend layer and the edge fade. Each reads its
 * constants through the scene context and falls back on built-in defaults when there is none. The
 * column creates a top and a bottom row centred on the track area's y0 edge. AddTrack moves the
 * bottom row by one track height and, from the second track on, leaves a middle row at its old
 * place; RemoveTrack undoes this. Each row draws a start cross, a batch of repeated crosses and an
 * end cross with three consecutive textures, and its alpha comes from the column's fade value.
 */
#include "arranger/view/Decorations.h"

#include <GL/gl.h>

#include <cmath>

#include "arranger/ArrangerResources.h"
#include "arranger/items/ClipItems.h"
#include "arranger/items/TrackArea.h"
#include "arranger/view/SceneContext.h"
#include "gltoolkit/GLState.h"

namespace plivor {

namespace {

// A null context gives null, and every caller then uses its own default.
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

void CBlendLayer::GatherChildrenInRect(const CGLRect& r) {
  // Tracks move when others come and go: keep the order the bisection needs.
  std::stable_sort(m_children.begin(), m_children.end(),
                   [](const CGLNode* a, const CGLNode* b) { return a->m_rect.y0 < b->m_rect.y0; });
  GatherSortedByTop(r);
}

bool CEdgeFade::OnCreate() {
  if (const CArrangerResources* constants = Constants(m_context))
    m_fadeSize = constants->m_fadeOutSize;
  // Without constants the fade size keeps its default of 0.1.
  return true;
}

void CEdgeFade::Draw() {
  const float s = m_fadeSize;
  // With s = 0.1 the inner rect is (0.1, 0.133, 0.9, 0.867).
  m_frame.Draw(CGLRect(s, 1.33f * s, 1 - s, 1 - 1.33f * s), m_colour[0], m_colour[1], m_colour[2]);
}

// ---------------------------------------------------------------- crosses

bool CCrossRow::OnCreate() {
  const CArrangerResources* constants = Constants(m_context);
  const uint32_t rgb = constants ? constants->m_crossesColourRgb : 0x0000CD;
  const float alpha = constants ? constants->m_crossesColourAlpha : 0.75f;
  // The colour is unpacked from 0xRRGGBB bytes. For example, 0x804020 gives about 0.502, 0.251 and
  // 0.125.
  m_cross.m_colour = {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
                      static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
                      static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
  // The length is taken from the rect at creation. SetLength can change it later.
  m_length = m_rect.x1 - m_rect.x0;
  PlaceCross();
  return true;
}

void CCrossRow::PlaceCross() {
  const float h = m_rect.y1 - m_rect.y0;
  m_cross.m_rect = CGLRect(-h / 2, m_rect.y0, h / 2, m_rect.y1);
  m_cross.m_depth = 0.0f;
}

std::vector<float> CCrossRow::CrossPositions() const {
  std::vector<float> positions;
  // A step that is zero, negative or NaN gives no crosses.
  if (!(m_step > 0)) return positions;
  const float a = std::max(m_step, m_visibleRect.x0);
  const float b = std::min(m_length, m_visibleRect.x1);
  // With step 4, a visible x range of 10 to 25 and length 1000, a = 10 and positions start at
  // floor(10/4)*4 = 8, giving 8, 12, 16, 20 and 24. With visible x0 at 0, a = 4, so 0 is never a
  // position.
  for (float p = std::floor(a / m_step) * m_step; p < b; p += m_step) positions.push_back(p);
  return positions;
}

void CCrossRow::DrawRow(int32_t first) {
  // The three texture indices first to first + 2 must stay below 9. Top uses 0 to 2, middle 3 to
  // 5, and bottom 6 to 8.
  if (!m_context || first < 0 || first + 2 >= 9) return;
  const auto* column = dynamic_cast<CCrossesColumn*>(m_parent);
  // This overwrites the alpha set in OnCreate. Outside a crosses column it is 1.
  m_cross.m_colour[3] = column ? column->GetFadeValue() : 1.0f;
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  GLTranslate(m_rect.x0, 0, 0, GL_MODELVIEW, false, true);
  glEnable(GL_TEXTURE_2D);
  const auto bind = [this](int32_t index) {
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(m_context->m_crossTextures[index]));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  };
  const auto cross = [this] { clipdraw::Glow(m_cross); };
  bind(first);
  cross();
  bind(first + 1);
  // The repeated crosses in one draw, each moved to its place.
  glLoadIdentity();
  m_batch.Clear();
  for (float p : CrossPositions()) {
    CGLQuad placed = m_cross;
    placed.m_rect.x0 += p;
    placed.m_rect.x1 += p;
    m_batch.AddQuadWholeTexture(placed);
  }
  m_batch.Draw(true);
  glTranslatef(m_length, 0, 0);
  bind(first + 2);
  cross();
  glDisable(GL_TEXTURE_2D);
  glPopMatrix();
}

float CCrossesColumn::TrackHeight() const {
  const CArrangerResources* constants = Constants(m_context);
  return constants ? constants->m_trackHeight : 0.0f;
}

bool CCrossesColumn::OnCreate() {
  m_width = m_rect.x1 - m_rect.x0;
  Rebuild();
  return true;
}

void CCrossesColumn::Rebuild() {
  DeleteChildren();
  m_bottom = nullptr;
  m_trackCount = 0;
  ChildrenBounds();
  // The rect's width is restored from m_width after the children bounds were taken.
  m_rect.x1 = m_rect.x0 + m_width;
  const CArrangerResources* constants = Constants(m_context);
  const float size = constants ? constants->m_crossesSize : 0.5f;
  // The area's upper edge: with tracks already there, a boundary for each
  // follows.
  const CGLRect a = m_area ? m_area->m_rect : CGLRect(m_rect.x0, 0, m_rect.x0 + m_width, 0);
  const CGLRect row(a.x0, a.y0 - size / 2, a.x1, a.y0 + size / 2);
  for (int32_t kind : {CCrossRow::kTop, CCrossRow::kBottom}) {
    auto* r = new CCrossRow(kind);
    r->SetContext(m_context);
    if (!r->Create(row.x0, row.y0, row.x1, row.y1, this, -1, true)) {
      delete r;
      continue;
    }
    // If the bottom row fails to create, m_bottom stays null, and AddTrack and RemoveTrack then do
    // nothing.
    if (kind == CCrossRow::kBottom) m_bottom = r;
  }
  ChildrenBounds();
  const int32_t tracks = m_area ? m_area->GetTrackCnt() : 0;
  for (int32_t i = 0; i < tracks; ++i) AddTrack();
}

void CCrossesColumn::AddTrack() {
  if (!m_bottom) return;
  const CGLRect before = m_bottom->m_rect;
  // For the first track only the bottom row moves. From the second on, a middle row takes the
  // bottom row's previous rect.
  m_bottom->MoveBy(0, TrackHeight());
  ++m_trackCount;
  if (m_trackCount >= 2) {
    auto* r = new CCrossRow(CCrossRow::kMiddle);
    r->SetContext(m_context);
    // The bottom row's child index is passed. RemoveTrack relies on this by deleting the child
    // just before the bottom row.
    if (!r->Create(before.x0, before.y0, before.x1, before.y1, this, IndexOfChild(m_bottom), true))
      delete r;
  }
  ChildrenBounds();
}

void CCrossesColumn::RemoveTrack() {
  if (!m_bottom || m_trackCount <= 0) return;
  m_bottom->MoveBy(0, -TrackHeight());
  // With one track left there is no middle row to delete, only the bottom row to move back.
  if (m_trackCount > 1) {
    const int32_t last = IndexOfChild(m_bottom) - 1;
    if (last >= 0) DeleteChildAt(last);
  }
  --m_trackCount;
  ChildrenBounds();
}

}  // namespace plivor
