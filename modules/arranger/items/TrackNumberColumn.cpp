/*
 * Builds and draws the column of track labels kept at the visible left edge of the arrangement.
 * Rebuild drops every label and makes one per described track at the track's corner plus the
 * number offset, then sets the column's width from the back position and places it again at the
 * last placed rect. ApplyLook gives a label its description's text colour and back picture, moved
 * to its track's corner, and Refresh repeats that for every label so it shows its track's current
 * solo and mute state. Render shifts by the placed left edge plus the shift and draws the labels
 * in per-texture batches when all are plain, else child by child.
 */
#include "arranger/items/TrackNumberColumn.h"

#include <GL/gl.h>

#include <algorithm>
#include <vector>

#include "arranger/items/TrackArea.h"
#include "arranger/items/TrackItems.h"
#include "arranger/view/SceneContext.h"
#include "gltoolkit/GLState.h"
#include "gltoolkit/resources/BitmapFont.h"

namespace plivor {

void CTrackNumberLabel::Render() {
  // A hidden label draws neither its back, its text nor its children.
  if (!m_visible) return;
  m_back.Render();
  Draw();
  RenderChildren();
}

CTrackNumberColumn::CTrackNumberColumn(CTrackArea* area) : m_area(area) {
  m_quad.m_colour = {1, 0, 0, 1};
}

void CTrackNumberColumn::Render() {
  // The glPopMatrix at the end undoes this translation, so the two must stay paired on every path
  // through Render.
  GLTranslate(m_placedRect.x0 + m_shift, 0, 0, GL_MODELVIEW, false, true);
  Draw();
  // Children are drawn one by one only when the batch path refused and drew nothing, so no label
  // is drawn twice.
  if (!DrawLabelsInBatches()) RenderChildren();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
}

bool CTrackNumberColumn::DrawLabelsInBatches() {
  // Only plain labels (textured back, no frame, nothing below them): what
  // each would draw on its own, gathered by texture. The labels lie in rows
  // of their own, so the backs first and then the texts cover the same
  // pixels as label after label.
  std::vector<const CTrackNumberLabel*> labels;
  labels.reserve(m_children.size());
  for (CGLNode* child : m_children) {
    // Any child that is not a plain label stops batching before a single GL call; hidden labels
    // are checked too but left out of the draws.
    const auto* label = dynamic_cast<const CTrackNumberLabel*>(child);
    if (!label || !label->m_back.m_hasTexture || label->m_fill || label->m_outlineOn ||
        !label->m_children.empty() || !label->m_back.m_drawList.empty())
      return false;
    if (label->m_visible) labels.push_back(label);
  }
  // Distinct textures in the order first met: labels on textures 7, 3, 7 give two draws, 7 and
  // then 3.
  std::vector<int32_t> textures;
  for (const CTrackNumberLabel* label : labels)
    if (std::find(textures.begin(), textures.end(), label->m_back.m_quad.m_texture) ==
        textures.end())
      textures.push_back(label->m_back.m_quad.m_texture);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_TEXTURE_2D);
  for (int32_t texture : textures) {
    // One batch object serves every texture, so it is emptied before each gathering.
    m_batch.Clear();
    for (const CTrackNumberLabel* label : labels) {
      if (label->m_back.m_quad.m_texture == texture) m_batch.AddPictureQuad(label->m_back.m_quad);
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    m_batch.Draw(true);
  }
  // The texts, by the texture of their faces.
  std::vector<const CGLFontFace*> faces;
  for (const CTrackNumberLabel* label : labels) {
    const CGLFontFace* face = label->m_line.GetFace();
    // A label without a face, quads or vertices adds no text.
    if (face && label->m_line.GetQuads() && label->m_line.GetVertexCount() > 0 &&
        std::find(faces.begin(), faces.end(), face) == faces.end())
      faces.push_back(face);
  }
  for (const CGLFontFace* face : faces) {
    m_batch.Clear();
    for (const CTrackNumberLabel* label : labels) {
      const CGLTextLine& line = label->m_line;
      if (line.GetFace() == face)
        m_batch.AddTexVertices(line.GetQuads()->v, line.GetVertexCount(), line.m_colour);
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(face->GetTexture()));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    // Clamping keeps glyphs at the edge of the face's texture from sampling its opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    m_batch.Draw(true);
  }
  // True tells Render that the children are already drawn.
  return true;
}

bool CTrackNumberColumn::GetQuickTip(CGLEffectStyle& style) {
  // Without a context the tip is empty but still reported as given.
  style.text.clear();
  if (m_context) m_context->GetQuickTipText(style.text, "TrackNumbers");
  return true;
}

void CTrackNumberColumn::GatherChildrenInRect(const CGLRect& r) {
  // Kept before the base gather so Render and Rebuild use the newest placement.
  m_placedRect = r;
  CGLNode::GatherChildrenInRect(r);
  // For example BackPos 0 to 30, r.x0 100 and shift 40 give a column from 140 to 170.
  const float width = m_backPos.x1 - m_backPos.x0;
  m_rect.x0 = r.x0 + m_shift;
  m_rect.x1 = m_rect.x0 + width;
}

bool CTrackNumberColumn::ConfigureOwn(CTextConfig* section, CTextureManager* textures) {
  if (!section) return false;
  // Only the font decides the result; the base picture's result is not used.
  CGLPicture::ConfigureOwn(section, textures);
  if (section->HasKey("NumberOffset")) m_numberOffset = section->GetVector2("NumberOffset");
  if (section->HasSection("BackPos"))
    ReadConfigRect(m_backPos.x0, m_backPos.y0, m_backPos.x1, m_backPos.y1,
                   section->GetSection("BackPos"));
  m_descriptions.AddAll(section, textures);
  // SetFont must come first, or configuring fails after the descriptions are read.
  if (!m_face || !m_font) return false;
  return CBitmapFont::Configure(m_face, m_font, section->GetSection("Font"), textures);
}

const CTrackDescription* CTrackNumberColumn::FindDescription(CTrackItem* track) const {
  if (!track) return nullptr;
  quillet::ZVGUID type;
  track->GetGUID(type);
  // The look depends on type and state, so two tracks of one type can look different.
  return m_descriptions.FindFor(type, track->IsSoloed(), track->IsActualMute());
}

void CTrackNumberColumn::Rebuild() {
  // Old labels go even when hidden, so a hidden column keeps none.
  DeleteChildren();
  if (!m_visible || !m_area) return;
  for (int32_t i = 0; i < m_area->GetTrackCnt(); ++i) {
    // A row that is no CTrackItem is skipped, yet its index still counts, so numbers follow the
    // area's rows.
    auto* track = dynamic_cast<CTrackItem*>(CArrangeItem::FromFacet(m_area->GetTrack(i)));
    if (!track) continue;
    const float x = track->m_rect.x0 + m_numberOffset[0];
    const float y = track->m_rect.y0 + m_numberOffset[1];
    CreateLabel(i, CGLRect(x, y, x + 2, y + 2), track);
  }
  // The children's bounds give the height; the width is then taken from the back position.
  ChildrenBounds();
  m_rect.x0 = m_backPos.x0;
  m_rect.x1 = m_backPos.x1;
  OnResize(15);
  // Gathering again applies the new width and the shift at the current placement.
  GatherChildrenInRect(m_placedRect);
}

void CTrackNumberColumn::CreateLabel(int32_t index, const CGLRect& rect, CTrackItem* track) {
  const CTrackDescription* description = FindDescription(track);
  if (!description) return;
  auto* label = new CTrackNumberLabel(track);
  // The label is parented to this column on success; on failure it is deleted here.
  if (!label->Create(rect.x0, rect.y0, rect.x1, rect.y1, this, -1, true)) {
    delete label;
    return;
  }
  label->SetFrameStyle(false, false);
  label->m_visible = track->m_visible;
  // Without a face the label stays, with neither text nor look.
  if (!m_face) return;
  quillet::ZVGUID type;
  track->GetGUID(type);
  label->SetText(description->MakeLabel(index, m_area->IndexOfType(type)), m_face);
  ApplyLook(*label, track);
}

void CTrackNumberColumn::ApplyLook(CTrackNumberLabel& label, CTrackItem* track) {
  const CTrackDescription* d = FindDescription(track);
  if (!d) return;
  label.SetColour(d->m_textColour[0], d->m_textColour[1], d->m_textColour[2], d->m_textColour[3]);
  const CGLRect& r = d->m_label.m_quad.m_rect;
  const float x = track->m_rect.x0, y = track->m_rect.y0;
  // The description's rect is relative to the track's corner: rect (0, 0, 30, 2) on a track at (0,
  // 12) becomes (0, 12, 30, 14).
  d->m_label.m_quad.CopyTo(label.m_back.m_quad);
  label.m_back.m_quad.m_rect = CGLRect(x + r.x0, y + r.y0, x + r.x1, y + r.y1);
  label.m_back.m_quad.m_depth = 0.0f;
}

void CTrackNumberColumn::Refresh() {
  if (!m_visible) return;
  // Only the look changes; the texts stay as Rebuild made them.
  for (CGLNode* child : m_children)
    if (auto* label = dynamic_cast<CTrackNumberLabel*>(child)) ApplyLook(*label, label->GetTrack());
}

CTrackNumberLabel* CTrackNumberColumn::LabelOf(CTrackItem* track) const {
  // A linear search; null when the track has no label.
  for (CGLNode* child : m_children)
    if (auto* label = dynamic_cast<CTrackNumberLabel*>(child); label && label->GetTrack() == track)
      return label;
  return nullptr;
}

std::string CTrackNumberColumn::LabelAt(int32_t row) const {
  if (!m_area) return {};
  // Works from the area alone, so it answers even while the column is hidden or the row has no
  // label.
  quillet::IArrangeObj* facet = m_area->GetTrack(row);
  if (!facet) return {};
  quillet::ZVGUID type;
  facet->GetGUID(type);
  auto* track = dynamic_cast<CTrackItem*>(CArrangeItem::FromFacet(facet));
  // A row whose object is no CTrackItem falls back to the type's description without a state.
  const CTrackDescription* description =
      track ? m_descriptions.FindFor(type, track->IsSoloed(), track->IsActualMute())
            : m_descriptions.Find(type);
  return description ? description->MakeLabel(row, m_area->IndexOfType(type)) : std::string();
}

}  // namespace plivor
