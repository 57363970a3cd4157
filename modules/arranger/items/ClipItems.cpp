/*
 * Lays out, draws and animates the arranger's clip items. Each clip is drawn as a left cap, a
 * tiled middle, a right cap, a mark frame, a glow and a text line, all laid out from the scene
 * context's part templates. Without a context, most methods fall back to defaults or return early.
 * Mouse-enter lights the middle and the glow at once; mouse-leave starts a timer that fades them
 * back over the context's glow time. Resizable clips add two edge handles, only in the document
 * arranger. Handle drags are bounded by the lane's neighbours and the minimum clip length; audio
 * clips are also bounded by their material, and 3D clips grow their full length. After a drag, the
 * root is told of the move and the lane is refreshed.
 */
#include "arranger/items/ClipItems.h"

#include <GL/gl.h>

#include <algorithm>
#include <cfloat>

#include "arranger/ArrangerResources.h"
#include "arranger/ArrangerRoot.h"
#include "arranger/items/ClipLane.h"
#include "arranger/view/SceneChanges.h"
#include "arranger/view/SceneContext.h"
#include "gltoolkit/GLState.h"
#include "gltoolkit/nodes/GLRoot.h"
#include "gltoolkit/nodes/GLText.h"
#include "zvac/ZvClock.h"

namespace plivor {

namespace clipdraw {

// The filter and wrap are set on every bind because the parts need different wraps: repeat for the
// tiled middle, clamp elsewhere.
void BindTexture(int32_t texture, int wrap) {
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

void Quad(const CGLQuad& q) {
  const CGLRect& r = q.m_rect;
  glColor4f(q.m_colour[0], q.m_colour[1], q.m_colour[2], q.m_colour[3]);
  glBegin(GL_QUADS);
  // v1 is paired with y0 and v0 with y1, so the texture's v runs opposite to y.
  glTexCoord2f(q.m_u0, q.m_v1);
  glVertex3f(r.x0, r.y0, q.m_depth);
  glTexCoord2f(q.m_u0, q.m_v0);
  glVertex3f(r.x0, r.y1, q.m_depth);
  glTexCoord2f(q.m_u1, q.m_v0);
  glVertex3f(r.x1, r.y1, q.m_depth);
  glTexCoord2f(q.m_u1, q.m_v1);
  glVertex3f(r.x1, r.y0, q.m_depth);
  glEnd();
}

void Glow(const CGLQuad& q) {
  // The glow texture is always drawn whole, whatever texture coordinates the quad holds.
  CGLQuad whole = q;
  whole.SetTexCoords(CGLRect(0, 0, 1, 1));
  Quad(whole);
}

void Text(const CGLTextLine& line) {
  if (!line.GetQuads() || line.GetVertexCount() <= 0) return;
  const Float4& c = line.m_colour;
  glColor4f(c[0], c[1], c[2], c[3]);
  // glInterleavedArrays enables the vertex and texture-coordinate arrays itself; they are disabled
  // afterwards so the later immediate-mode quads are not affected.
  glInterleavedArrays(GL_T2F_V3F, 0, line.GetQuads());
  glDrawArrays(GL_QUADS, 0, line.GetVertexCount());
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

}  // namespace clipdraw

const CArrangerResources& CClipItem::Constants() const {
  // These are the fallback resources when there is no context, or the context has none.
  static const CArrangerResources defaults;
  return m_context && m_context->m_resources ? *m_context->m_resources : defaults;
}

bool CClipItem::OnCreate() {
  if (m_context) {
    // Each clip copies the templates' quads so it has its own rects and colours to lay out and
    // tint.
    m_context->m_partLeft.m_quad.CopyTo(m_left);
    m_context->m_partRight.m_quad.CopyTo(m_right);
    m_context->m_partMid.m_quad.CopyTo(m_mid);
    m_context->m_markFrame.m_quad.CopyTo(m_mark);
    m_pattern = m_context->m_partMid.m_texRepeat;
    m_textLine.m_colour = m_context->m_clipTextColour;
  }
  // The stored index is applied again now that the context's colouring rules are known. It changes
  // nothing while the palette is empty or the index is out of range.
  SetColourIndex(m_colourIndex);
  if (m_text.empty()) SetText("...");
  // Created under the resting mouse: lit at once.
  if (IsHovered()) OnMouseEnter(0, 0);
  return true;
}

bool CClipItem::GetQuickTip(CGLEffectStyle& style) {
  style.text = "Clip";
  if (const char* key = GetQuickTipKey()) {
    style.text.clear();
    if (m_context) m_context->GetQuickTipText(style.text, key);
  }
  return true;
}

bool CClipItem::GetBodyRect(CGLRect& body) {
  const float grab = Constants().m_clipBigger4Grab;
  const float h = m_rect.y1 - m_rect.y0;
  // The body is 1/grab of the full height, centred, so the rect stays taller than the drawn clip
  // for grabbing. For example, h=30 and grab=1.5 give f=5 and a body 20 high; grab<=0 keeps the
  // whole rect.
  const float f = grab > 0 ? (h - h / grab) / 2 : 0.0f;
  body = CGLRect(m_rect.x0, m_rect.y0 + f, m_rect.x1, m_rect.y1 - f);
  return true;
}

void* CClipItem::GetTrackDocObject() {
  auto* lane = dynamic_cast<CArrangeItem*>(m_parent);
  return lane ? lane->GetParentDocObject() : nullptr;
}

void CClipItem::SetEndClamped(float limit) {
  // For example, x0=100, full length 80, offsets 10 and 5 give natural=165; with limit=150, x1
  // becomes 150.
  const float natural = m_rect.x0 + GetFullLength() - static_cast<float>(GetOffset()) -
                        static_cast<float>(GetRightOffset());
  m_rect.x1 = std::min(natural, limit);
  OnResize(2);
  if (m_children.size() >= 2) m_children[1]->MoveTo(m_rect.x0, m_rect.y0);
}

std::vector<uint32_t>& CClipItem::Palette() {
  // The palette is shared by every clip.
  static std::vector<uint32_t> palette;
  return palette;
}

void CClipItem::SetColourIndex(int32_t index) {
  const std::vector<uint32_t>& palette = Palette();
  if (index < 0 || static_cast<size_t>(index) >= palette.size()) return;
  m_colourIndex = index;
  const uint32_t rgb = palette[static_cast<size_t>(index)];
  // Packed as 0xRRGGBB; 0xFF8000 gives (1, 0.502, 0).
  SetColour(((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f);
}

void CClipItem::SetColour(float r, float g, float b) {
  m_colour[0] = r;
  m_colour[1] = g;
  m_colour[2] = b;
  ApplyColour(r, g, b);
}

void CClipItem::ApplyColour(float r, float g, float b) {
  const auto paint = [&](Float4& c, float f) {
    c[0] = r * f;
    c[1] = g * f;
    c[2] = b * f;
  };
  // Without a context only the middle takes the colour; the glow always takes it, at half
  // strength.
  const bool left = m_context ? m_context->m_leftTakesColour : false;
  const bool mid = m_context ? m_context->m_midTakesColour : true;
  const bool right = m_context ? m_context->m_rightTakesColour : false;
  const bool text = m_context ? m_context->m_textTakesColour : false;
  if (left) paint(m_left.m_colour, 1.0f);
  if (mid) paint(m_mid.m_colour, 1.0f);
  if (right) paint(m_right.m_colour, 1.0f);
  if (text) paint(m_textLine.m_colour, 1.0f);
  paint(m_glow.m_colour, 0.5f);
}

void CClipItem::OnMoved(float dx, float dy) {
  for (CGLQuad* q : {&m_left, &m_mid, &m_right, &m_mark, &m_glow}) q->m_rect.Offset(dx, dy);
  m_textLine.Translate(dx, dy, 0);
}

void CClipItem::Layout() {
  CGLRect b;
  GetBodyRect(b);
  const float w = b.x1 - b.x0, h = b.y1 - b.y0;
  const CGLRect none;
  const CGLRect& l = m_context ? m_context->m_partLeft.m_quad.m_rect : none;
  const CGLRect& r = m_context ? m_context->m_partRight.m_quad.m_rect : none;
  const CGLRect& m = m_context ? m_context->m_partMid.m_quad.m_rect : none;
  const CGLRect& k = m_context ? m_context->m_markFrame.m_quad.m_rect : none;
  m_left.m_rect = CGLRect(b.x0 + l.x0, b.y0, b.x0 + l.x1, b.y1);
  m_mid.m_rect = CGLRect(b.x0 + m.x0, b.y0, b.x1 + m.x1, b.y1);
  m_right.m_rect = CGLRect(b.x1 + r.x0, b.y0, b.x1 + r.x1, b.y1);
  m_mid.m_u0 = 0;
  // The texture repeats once per pattern unit instead of stretching. For example, a width of 200
  // with pattern 0.05 gives u1=10, so there are ten repeats under GL_REPEAT.
  m_mid.m_u1 = (m_mid.m_rect.x1 - m_mid.m_rect.x0) * m_pattern[0];
  // The mark frame's template rect is read as fractions of the body's width and height.
  m_mark.m_rect = CGLRect(b.x0 + w * k.x0, b.y0 + h * k.y0, b.x0 + w * k.x1, b.y0 + h * k.y1);
  const CArrangerResources& c = Constants();
  const float gx = c.m_clipGlowBorderX, gy = c.m_clipGlowBorderY;
  // The glow extends past the body by gx of its width on each side, and by gy of its height above
  // and below.
  m_glow.m_rect = CGLRect(b.x0 - w * gx, b.y0 - h * gy, b.x0 + w * (1 + gx), b.y0 + h * (1 + gy));
  LayoutText();
}

void CClipItem::LayoutText() {
  if (!m_context) return;
  const CArrangerResources& c = Constants();
  // The text may use the width left after the left distance and 1.25 border widths.
  const float width =
      (m_rect.x1 - m_rect.x0) - c.m_clipTextDistanceLeft - 1.25f * c.m_clipBorderWidth;
  m_textLine.Layout(m_text, &m_context->m_clipFace, 0.0f, width);
  CGLRect b;
  GetBodyRect(b);
  // The line's origin is moved to the left and top distances inside the body, and its z is set to
  // zero.
  m_textLine.Translate(b.x0 + c.m_clipTextDistanceLeft - m_textLine.m_origin.x,
                       b.y0 + c.m_clipTextDistanceTop - m_textLine.m_origin.y,
                       -m_textLine.m_origin.z);
}

void CClipItem::SetText(const char* text) {
  if (!text) return;
  m_text = text;
  // Without a context, texts are always upper-cased.
  if (!m_context || m_context->m_clipTextsUpper) StrToUpper(m_text);
  LayoutText();
}

const CItemParamTable& CClipItem::GetParamTable() {
  static const CItemParamTable table = [] {
    CItemParamTable t;
    t.Add(quillet::PT_INTEGER, "ClipColourRgb", quillet::GUID_ClipColourRgb);
    t.Add(quillet::PT_TEXT, "ClipText", quillet::GUID_ClipText);
    return t;
  }();
  return table;
}

void CClipItem::GetParamByIndex(int index, quillet::UNIPARAM& value) {
  if (index == 0) value.iValue = m_colourIndex;
  if (index == 1) value.text = m_text.c_str();
}

void CClipItem::SetParamByIndex(int index, const quillet::UNIPARAM& value) {
  // A scene change is noted for any index, even one that neither branch handles.
  NoteSceneChange();
  if (index == 0) SetColourIndex(value.iValue);
  if (index == 1) SetText(value.text);
}

void CClipItem::OnMouseEnter(float x, float y) {
  SendCommand("ChangeCursor", "", 4, 0, 0, 0, 0);
  // Stopping the timer halts a running fade, so it cannot overwrite the lit colours.
  StopTimer();
  const float f = m_context ? m_context->m_rollOverFactorMid : 1.0f;
  for (int i = 0; i < 3; ++i) m_mid.m_colour[static_cast<size_t>(i)] = m_colour[i] * f;
  m_glow.m_colour[3] = m_context ? m_context->m_rollOverGlowAlpha : 0.0f;
  m_glowing = true;
}

void CClipItem::OnMouseLeave() {
  SendCommand("ChangeCursor", "", 0, 0, 0, 0, 0);
  // Stored in milliseconds; OnTimer measures the elapsed time from here.
  m_fadeStart = zvac::TimeGetTime();
  StartTimer(1, 0);
}

bool CClipItem::OnTimer() {
  const float time = m_context ? m_context->m_glowTime : 0.0f;
  const float elapsed = static_cast<float>(zvac::TimeGetTime() - m_fadeStart) * 0.001f;
  // A zero glowing time ends the fade at once.
  const float t = time > 0 ? std::clamp(elapsed / time, 0.0f, 1.0f) : 1.0f;
  const float e = 1.0f - t;
  const float f = m_context ? m_context->m_rollOverFactorMid : 1.0f;
  for (int i = 0; i < 3; ++i)
    m_mid.m_colour[static_cast<size_t>(i)] = m_colour[i] * ((f - 1.0f) * e + 1.0f);
  m_glow.m_colour[3] = e * (m_context ? m_context->m_rollOverGlowAlpha : 0.0f);
  m_glowing = e > 0;
  return m_glowing;
}

void CClipItem::OnDoubleClick(float x, float y) {
  if (auto* root = dynamic_cast<CArrangerRoot*>(GetRoot())) root->PreviewObject(this);
  SendCommand("DoubleClickLeft", m_text, 0, 0, 0, 0, 0);
}

bool CClipItem::OnRightMouseDown(float x, float y) {
  SendCommand("MouseDownRght", m_text, 0, 0, 0, 0, 0);
  return false;
}

void CClipItem::OnRightMouseUp(float x, float y) {
  SendCommand("MouseUpRght", m_text, 0, 0, 0, 0, 0);
}

bool CClipItem::OnContextMenu(Float2 point) {
  if (auto* root = dynamic_cast<CArrangerRoot*>(GetRoot())) {
    quillet::ZVGUID type;
    GetGUID(type);
    const quillet::ArrangerObjectPair pair = GetDocPair();
    root->ContextClick(type, &pair);
  }
  return true;
}

CClipItem* CClipItem::Clone() {
  auto* copy = dynamic_cast<CClipItem*>(CreateNew());
  if (!copy) return nullptr;
  CGLNode* root = GetRoot();
  copy->SetContext(m_context);
  // On failure the copy is deleted and null is returned.
  if (!copy->Create(m_rect.x0, m_rect.y0, m_rect.x1, m_rect.y1, root, -1, true)) {
    delete copy;
    return nullptr;
  }
  // Out of the root's list again, its parent kept: it reaches the root
  // (commands, timers) but the root does not draw it.
  root->RemoveChild(copy, false);
  // The copy is no longer owned by its parent; it is handed to the caller.
  copy->m_ownedByParent = false;
  // The text colour is copied before SetColourIndex, which repaints the text when texts take the
  // colour.
  copy->m_textLine.m_colour = m_textLine.m_colour;
  copy->SetColourIndex(m_colourIndex);
  copy->SetText(m_text.c_str());
  copy->SetFullLength(GetFullLength());
  copy->SetLeftOffset(static_cast<float>(GetOffset()));
  copy->SetRightOffset(static_cast<float>(GetRightOffset()));
  return copy;
}

void CClipItem::Draw() {
  if (!m_context) return;
  // The caps and middle use normal alpha blending; the mark and glow add light (GL_ONE); the text
  // goes back to normal blending.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  clipdraw::BindTexture(m_context->m_partLeft.m_quad.m_texture, GL_CLAMP_TO_EDGE);
  clipdraw::Quad(m_left);
  clipdraw::BindTexture(m_context->m_partRight.m_quad.m_texture, GL_CLAMP_TO_EDGE);
  clipdraw::Quad(m_right);
  clipdraw::BindTexture(m_context->m_partMid.m_quad.m_texture, GL_REPEAT);
  clipdraw::Quad(m_mid);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  clipdraw::BindTexture(m_context->m_markFrame.m_quad.m_texture, GL_CLAMP_TO_EDGE);
  clipdraw::Quad(m_mark);
  clipdraw::BindTexture(m_context->m_glowTexture, GL_CLAMP_TO_EDGE);
  clipdraw::Glow(m_glow);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  clipdraw::BindTexture(m_context->m_clipFace.GetTexture(), GL_CLAMP_TO_EDGE);
  clipdraw::Text(m_textLine);
}

void CClipItem::DrawRefused() {
  if (!m_context) return;
  // The parts are drawn at half colour with additive blending, then the full colour is restored so
  // Draw is unchanged.
  ApplyColour(m_colour[0] / 2, m_colour[1] / 2, m_colour[2] / 2);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  const CClipPartTemplate* parts[] = {&m_context->m_partLeft, &m_context->m_partRight,
                                      &m_context->m_partMid};
  const CGLQuad* quads[] = {&m_left, &m_right, &m_mid};
  for (int i = 0; i < 3; ++i) {
    // The texture is bound directly, so the filter and wrap last set remain in force.
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(parts[i]->m_quad.m_texture));
    clipdraw::Quad(*quads[i]);
  }
  ApplyColour(m_colour[0], m_colour[1], m_colour[2]);
}

// ---------------------------------------------------------------- resizable clips

CResizableClipItem::CResizableClipItem() {
  m_leftHandle.m_edges = CGLBlock::kLeft;
  m_rightHandle.m_edges = CGLBlock::kRight;
}

CResizableClipItem::~CResizableClipItem() {
  // The handles are members: out of the tree before they go.
  DeleteChildren();
}

// Handles exist only in the document arranger.
bool CResizableClipItem::HasHandles() { return m_context && m_context->IsDocumentArranger(); }

bool CResizableClipItem::OnCreate() {
  if (!CClipItem::OnCreate()) return false;
  if (!HasHandles()) return true;
  const float bw = Constants().m_clipBorderWidth;
  const CGLRect r = m_rect;
  // When the clip is created again, the existing handles are moved, not created a second time.
  if (!m_children.empty()) {
    m_leftHandle.MoveTo(r.x0, r.y0);
    m_rightHandle.MoveTo(r.x1 - bw, r.y0);
    return true;
  }
  m_leftHandle.Create(r.x0, r.y0, r.x0 + bw, r.y1, this, -1, false);
  m_rightHandle.Create(r.x1 - bw, r.y0, r.x1, r.y1, this, -1, false);
  return true;
}

void CResizableClipItem::OnResize(int32_t edgeFlags) {
  CClipItem::OnResize(edgeFlags);
  // The handles are updated only while they are still this clip's children.
  if (m_rightHandle.m_parent == this) m_rightHandle.OnMoved(0, 0);
  if (m_leftHandle.m_parent == this) m_leftHandle.OnMoved(0, 0);
}

float CResizableClipItem::PrevEnd() {
  auto* lane = dynamic_cast<CClipLane*>(m_parent);
  // Outside a clip lane there is no neighbour: the lower limit is 0 and the upper limit is
  // FLT_MAX.
  return lane ? lane->GetPrevEnd(this) : 0.0f;
}

float CResizableClipItem::NextStart() {
  auto* lane = dynamic_cast<CClipLane*>(m_parent);
  return lane ? lane->GetNextStart(this) : FLT_MAX;
}

Float4 CResizableClipItem::GetLowestEdges() {
  // The left edge may go down to the previous clip's end; the right edge must stay at least the
  // minimum length past x0.
  return {PrevEnd(), -1.0f, m_rect.x0 + Constants().m_clipMinLength, -1.0f};
}

Float4 CResizableClipItem::GetHighestEdges() {
  // The left edge must stay the minimum length before x1; the right edge may reach the next clip's
  // start.
  return {m_rect.x1 - Constants().m_clipMinLength, -1.0f, NextStart(), -1.0f};
}

void CResizableClipItem::OnResizedByHandle(int32_t edgeFlags, const CGLRect& pressRect) {
  if (auto* root = dynamic_cast<CArrangerRoot*>(GetRoot()))
    root->MoveObject(this, m_rect.x0, GetPlayedLength(), GetOffset());
  if (auto* lane = dynamic_cast<CClipLane*>(m_parent)) lane->ScheduleRefresh();
}

Float4 CAudioClipItem::GetLowestEdges() {
  Float4 low = CResizableClipItem::GetLowestEdges();
  // The left edge cannot go before the material's start. For example, x0=100 with a start offset
  // of 30 limits it to 70 or more.
  low[0] = std::max(low[0], m_rect.x0 - m_startOffset);
  return low;
}

Float4 CAudioClipItem::GetHighestEdges() {
  Float4 high = CResizableClipItem::GetHighestEdges();
  // The right edge cannot pass the material's end.
  high[2] = std::min(high[2], m_rect.x0 + GetFullLength() - m_startOffset);
  return high;
}

void CAudioClipItem::OnEdgeDragEnd(int32_t edgeFlags, const CGLRect& pressRect) {
  if (edgeFlags & CGLBlock::kLeft) {
    // Never below 0: no material lies before its start.
    m_startOffset = std::max(0.0f, m_startOffset + (m_rect.x0 - pressRect.x0));
  } else if (edgeFlags & CGLBlock::kRight) {
    // This is the material left after the start offset and the visible width. For example, full
    // length 100, width 60 and start offset 10 give 30.
    m_endOffset = GetFullLength() - (m_rect.x1 - m_rect.x0) - m_startOffset;
  }
  OnResizedByHandle(edgeFlags, pressRect);
}

const CItemParamTable& CAudioClipItem::GetParamTable() {
  static const CItemParamTable table = [this] {
    // The added entries take indices 2 and 3, after the base class's 0 and 1.
    CItemParamTable t = CClipItem::GetParamTable();
    t.Add(quillet::PT_DOUBLE, "ClipOffsetRght", quillet::GUID_ClipOffsetRght);
    t.Add(quillet::PT_DOUBLE, "ClipStartSize", quillet::GUID_ClipStartSize);
    return t;
  }();
  return table;
}

void CAudioClipItem::GetParamByIndex(int index, quillet::UNIPARAM& value) {
  if (index == 2)
    value.dValue = m_endOffset;
  else if (index == 3)
    value.dValue = GetFullLength();
  else
    CClipItem::GetParamByIndex(index, value);
}

void CAudioClipItem::SetParamByIndex(int index, const quillet::UNIPARAM& value) {
  NoteSceneChange();
  if (index == 2)
    m_endOffset = static_cast<float>(value.dValue);
  else if (index == 3)
    ReplaceFullLength(static_cast<float>(value.dValue));
  else
    CClipItem::SetParamByIndex(index, value);
}

void C3DClipItem::OnResize(int32_t edgeFlags) {
  CResizableClipItem::OnResize(edgeFlags);
  // While resizing, the full length never becomes shorter than the visible width.
  ReplaceFullLength(std::max(GetFullLength(), m_rect.x1 - m_rect.x0));
}

void C3DClipItem::OnEdgeDragEnd(int32_t edgeFlags, const CGLRect& pressRect) {
  // After the drag, the full length becomes exactly the width, and may shrink.
  ReplaceFullLength(m_rect.x1 - m_rect.x0);
  OnResizedByHandle(edgeFlags, pressRect);
}

}  // namespace plivor
