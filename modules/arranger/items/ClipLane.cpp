/*
 * Handles the document's child operations on a track's lane and draws the lane's clips. Each
 * change calls NoteSceneChange first, keeps m_children ordered by left edge, and ends with
 * ScheduleRefresh, so that Refresh sorts again and ClampEnds cuts each clip at its successor's
 * start on a later frame. GetPrevEnd, GetNextStart, ClipAt and the reordering in MoveArrangeObj
 * search that order with LowerBoundBy, so they rely on it. DrawClips collects the gathered clips
 * and issues one batched draw per part, using the function-static buffers below.
 */
#include "arranger/items/ClipLane.h"

#include <GL/gl.h>

#include <algorithm>

#include "arranger/ArrangerResources.h"
#include "arranger/items/ClipItems.h"
#include "arranger/view/SceneChanges.h"
#include "arranger/view/SceneContext.h"
#include "gltoolkit/GLQuadBatch.h"
#include "gltoolkit/GLState.h"

namespace plivor {

namespace {

// A single static default set serves every lane that has no context, or a context without
// resources.
const CArrangerResources& ConstantsOf(CSceneContext* context) {
  static const CArrangerResources defaults;
  return context && context->m_resources ? *context->m_resources : defaults;
}

// The clips of the lane being drawn and the quads of one part; only the
// drawing thread touches them, and they keep their capacity between frames.
std::vector<CClipItem*>& LaneClips() {
  static std::vector<CClipItem*> clips;
  return clips;
}

CGLQuadBatch& LaneBatch() {
  static CGLQuadBatch batch;
  return batch;
}

}  // namespace

// Null for an index past the end and for a child that is not a clip.
CClipItem* CClipLane::ClipOf(size_t index) const {
  return index < m_children.size() ? dynamic_cast<CClipItem*>(m_children[index]) : nullptr;
}

void* CClipLane::GetParentDocObject() {
  auto* track = dynamic_cast<CArrangeItem*>(m_parent);
  return track ? track->GetDocObject() : nullptr;
}

bool CClipLane::GetQuickTip(CGLEffectStyle& style) {
  return m_parent ? m_parent->GetQuickTip(style) : false;
}

// Empties the lane: the scene change is noted, every child is deleted, and then the refresh
// scheduled for them is cancelled.
void CClipLane::ModuleSpecific15() {
  NoteSceneChange();
  DeleteChildren();
  CancelRefresh();
}

// Example: clips ending at 4 and at 4000.5 give 4, because 4000.5 is not below kLengthLimit.
double CClipLane::GetTotalLength() {
  for (auto it = m_children.rbegin(); it != m_children.rend(); ++it)
    if ((*it)->m_rect.x1 < kLengthLimit) return (*it)->m_rect.x1;
  return 0.0;
}

bool CClipLane::PlaceClip(CClipItem* clip, float position, float length, float offset) {
  if (!clip) return false;
  const CArrangerResources& constants = ConstantsOf(m_context);
  // The clip is the clip height times the grab factor, centred in the lane: a lane from 0 to 20
  // with a height of 12 gives a top of 4.
  const float height = constants.m_clipHeight * constants.m_clipBigger4Grab;
  const float top = m_rect.y0 + ((m_rect.y1 - m_rect.y0) - height) / 2;
  const float width = std::max(length, constants.m_clipMinLength);
  // A clip that already has a context keeps it.
  if (!clip->GetContext()) clip->SetContext(m_context);
  if (!clip->Create(position, top, position + width, top + height, this, -1, true)) return false;
  // The full length is only set when it is still unset, so a clip placed again keeps its earlier
  // one. Example: offset 2 and width 6 give 8. The base clip ignores the left offset; only an
  // audio clip stores it.
  clip->SetFullLength(offset + width);
  clip->SetLeftOffset(offset);
  ScheduleRefresh();
  return true;
}

void* CClipLane::InsertArrangeObj(quillet::IArrangeObj* child, double position, double length,
                                  double offset) {
  NoteSceneChange();
  // A facet that is not a clip fails the cast, PlaceClip then returns false, and the call returns
  // null without marking anything pending.
  auto* clip = dynamic_cast<CClipItem*>(FromFacet(child));
  if (!PlaceClip(clip, static_cast<float>(position), static_cast<float>(length),
                 static_cast<float>(offset)))
    return nullptr;
  clip->NotePendingInsert();
  return Facet(clip);
}

void CClipLane::MoveArrangeObj(void* handle, double position, double length, double offset) {
  NoteSceneChange();
  CArrangeItem* clip = FromHandle(handle);
  // A null handle yields the child count, so the check below returns early.
  const int32_t i = clip ? IndexOfChild(clip) : static_cast<int32_t>(m_children.size());
  if (i >= static_cast<int32_t>(m_children.size())) return;
  // d is the insertion point for the new left edge in the old order. When d equals i or i + 1, the
  // clip already sits between the right neighbours. Otherwise it is erased and reinserted, with d
  // - 1 when d lies after it because the erase shifts later indices down. Example: left edges 0,
  // 4, 8, 12 with clip 0 moved to 10 gives d = 3, and the order becomes 4, 8, clip, 12.
  const int32_t d = LowerBoundBy(m_children, GetLeft, static_cast<float>(position));
  clip->MoveTo(static_cast<float>(position), clip->m_rect.y0);
  if (d != i && d != i + 1) {
    m_children.erase(m_children.begin() + i);
    m_children.insert(m_children.begin() + (d < i ? d : d - 1), clip);
  }
  clip->NotePendingInsert();
  ScheduleRefresh();
}

void* CClipLane::MoveArrangeObjToOther(void* handle, quillet::IArrangeObj* newParent,
                                       double position) {
  NoteSceneChange();
  auto* clip = dynamic_cast<CClipItem*>(FromHandle(handle));
  if (!clip || !newParent) return nullptr;
  // Onto its own track, the clip only moves within this lane and keeps its handle. Otherwise its
  // played length and offset carry over, so the new lane shows the same window of material.
  if (FromFacet(newParent) == m_parent) {
    MoveArrangeObj(handle, position, clip->GetTotalLength(), 0.0);
    return handle;
  }
  const double played = clip->GetPlayedLength();
  const double offset = clip->GetOffset();
  RemoveArrangeObj(handle);
  return newParent->InsertArrangeObj(Facet(clip), position, played, offset);
}

void CClipLane::RemoveArrangeObj(void* handle) {
  NoteSceneChange();
  CArrangeItem* clip = FromHandle(handle);
  // Handles of clips that are not in this lane are ignored.
  if (!clip || IndexOfChild(clip) >= static_cast<int32_t>(m_children.size())) return;
  if (clip->IsSelected()) clip->Deselect();
  RemoveChild(clip, true);
  // The same clip object may be inserted into another lane right after this, as
  // MoveArrangeObjToOther does.
  clip->m_ownedByParent = false;
  ScheduleRefresh();
}

void CClipLane::Refresh() {
  // std::sort is not stable, so clips with equal left edges may swap places.
  std::sort(m_children.begin(), m_children.end(),
            [](const CGLNode* a, const CGLNode* b) { return a->m_rect.x0 < b->m_rect.x0; });
  ClampEnds();
}

void CClipLane::ClampEnds() {
  const size_t n = m_children.size();
  // Example: clips at [0, 6] and [4, 9] in a lane ending at 8 leave the first ending at 4 at most.
  // The second is clamped to 8 because it starts before the lane's end.
  for (size_t i = 0; i + 1 < n; ++i)
    if (CClipItem* clip = ClipOf(i)) clip->SetEndClamped(m_children[i + 1]->m_rect.x0);
  CClipItem* last = n ? ClipOf(n - 1) : nullptr;
  if (last && m_rect.x1 > last->m_rect.x0) last->SetEndClamped(m_rect.x1);
}

float CClipLane::GetPrevEnd(CClipItem* clip) {
  // The lower bound of the clip's own left edge is its index, or the first clip sharing that edge.
  const int32_t i = LowerBoundBy(m_children, GetLeft, clip->m_rect.x0);
  return i > 0 ? m_children[static_cast<size_t>(i - 1)]->m_rect.x1 : 0.0f;
}

float CClipLane::GetNextStart(CClipItem* clip) {
  const size_t i = static_cast<size_t>(LowerBoundBy(m_children, GetLeft, clip->m_rect.x0)) + 1;
  return i < m_children.size() ? m_children[i]->m_rect.x0 : m_rect.x1;
}

CClipItem* CClipLane::ClipAt(double position) {
  const auto p = static_cast<float>(position);
  const size_t i = static_cast<size_t>(LowerBoundBy(m_children, GetLeft, p));
  // An exact start wins over a clip that covers the position. Example: with [0, 4] and [4, 8],
  // position 4 gives the second clip, 3 gives the first and 9 gives null.
  if (i < m_children.size() && m_children[i]->m_rect.x0 == p) return ClipOf(i);
  if (i == 0) return nullptr;
  CClipItem* before = ClipOf(i - 1);
  return before && p <= before->m_rect.x1 ? before : nullptr;
}

void CClipLane::DrawClips() {
  if (!m_context || m_drawList.empty()) return;
  std::vector<CClipItem*>& clips = LaneClips();
  clips.clear();
  for (CGLNode* node : m_drawList)
    if (auto* clip = dynamic_cast<CClipItem*>(node)) clips.push_back(clip);
  CSceneContext& c = *m_context;
  CGLQuadBatch& batch = LaneBatch();
  glEnable(GL_TEXTURE_2D);
  GLSetEnable(GL_BLEND, false);
  GLSetEnable(GL_DEPTH_TEST, false);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Each part of every clip in one draw, part after part as before.
  const auto pass = [&](int32_t texture, int wrap, const auto& add) {
    batch.Clear();
    for (CClipItem* clip : clips) add(*clip);
    clipdraw::BindTexture(texture, wrap);
    batch.Draw(true);
  };
  // The left and right ends clamp their texture, while the middle repeats it so that its pattern
  // tiles along the clip.
  pass(c.m_partLeft.m_quad.m_texture, GL_CLAMP_TO_EDGE,
       [&](const CClipItem& clip) { batch.AddQuad(clip.m_left); });
  pass(c.m_partRight.m_quad.m_texture, GL_CLAMP_TO_EDGE,
       [&](const CClipItem& clip) { batch.AddQuad(clip.m_right); });
  pass(c.m_partMid.m_quad.m_texture, GL_REPEAT,
       [&](const CClipItem& clip) { batch.AddQuad(clip.m_mid); });
  // The mark frame and the glow add their light. Only selected clips get a mark, and only glowing
  // clips get a glow unless the constants ask for it always.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  pass(c.m_markFrame.m_quad.m_texture, GL_CLAMP_TO_EDGE, [&](CClipItem& clip) {
    if (clip.IsSelected()) batch.AddQuad(clip.m_mark);
  });
  const bool always = ConstantsOf(m_context).m_clipAlwaysRenderGlow;
  pass(c.m_glowTexture, GL_CLAMP_TO_EDGE, [&](const CClipItem& clip) {
    if (always || clip.m_glowing) batch.AddQuadWholeTexture(clip.m_glow);
  });
  // Alpha blending returns for the text, whose glyph vertices carry their own texture coordinates
  // over the font texture.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  pass(c.m_clipFace.GetTexture(), GL_CLAMP_TO_EDGE, [&](const CClipItem& clip) {
    const CGLTextLine& line = clip.m_textLine;
    if (line.GetQuads())
      batch.AddTexVertices(&line.GetQuads()->v[0], line.GetVertexCount(), line.m_colour);
  });
}

}  // namespace plivor
