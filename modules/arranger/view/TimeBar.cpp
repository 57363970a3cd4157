/*
 * Implements the bar-number strip, the time bar built on it and the play-line overlay. CBarNumbers
 * lays out one label per bar across the visible rect on every gather and draws the labels offset
 * to the bar at the rect's left edge. Each label's colour depends on whether its value falls in
 * the play range or the highlighted range. CTimeBar turns presses and drags into those ranges: a
 * press selects a bar, and a drag past the threshold shows a selection frame whose snapped ends
 * become the highlight. On release the highlight is committed as the loop and the song seeks to
 * the selected bar. Bar b starts at (b - 1) * 4 in the root's positions, and after hover a timer
 * fades the strip back to its normal colour.
 */
#include "arranger/view/TimeBar.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "arranger/ArrangerRoot.h"
#include "gltoolkit/GLState.h"
#include "gltoolkit/resources/BitmapFont.h"
#include "zvac/ZvClock.h"

namespace plivor {

// Examples: 2.5 gives 3, -2.5 gives -3, -2.4 gives -2.
double NearestHalfAway(double v) { return v >= 0 ? std::floor(v + 0.5) : std::ceil(v - 0.5); }

// SnapTo(5, 4) = round(1.25) * 4 = 4, and SnapTo(6, 4) = round(1.5) * 4 = 8.
double SnapTo(double v, double s) { return s > 0 ? NearestHalfAway(v / s) * s : v; }

namespace {

// Both ends are inclusive, so a range with first = last matches exactly one value.
bool InRange(double v, const float range[2]) { return v >= range[0] && v <= range[1]; }

void SetHexColour(CTextConfig* section, const char* key, Float4& out) {
  if (section->HasKey(key)) out = section->GetColour(key);
}

}  // namespace

// ---------------------------------------------------------------- bar numbers

CBarNumbers::CBarNumbers() = default;

CBarNumbers::~CBarNumbers() = default;

bool CBarNumbers::ConfigureOwn(CTextConfig* section, CTextureManager* textures) {
  // The picture settings are read first so that the quad colour they set becomes the normal
  // colour. A null section returns false only after that step.
  CGLPicture::ConfigureOwn(section, textures);
  if (!section) return false;
  m_normalColour = m_quad.m_colour;
  SetHexColour(section, "Colour1", m_hoverColour);
  // The strip starts in its normal colour; hovering switches it to Colour1 and the timer fades it
  // back.
  SetColour(m_normalColour[0], m_normalColour[1], m_normalColour[2], m_normalColour[3]);
  SetHexColour(section, "TextColour", m_labelColour);
  SetHexColour(section, "TextColourHighlighted", m_highlightColour);
  SetHexColour(section, "TextColourPlayPos", m_playColour);
  ReadConfigSize(m_numberOffset, section->FindSection("NumberOffset"));
  if (section->HasKey("FadeOutTimeSecs")) m_fadeOutTime = section->GetFloat("FadeOutTimeSecs");
  return CBitmapFont::Configure(m_face, m_font, section->FindSection("Font"), textures);
}

void CBarNumbers::LayoutLabels(const CGLRect& r) {
  const double bar = m_barWidth;
  const double left = SnapTo(r.x0 - bar, bar);
  const double right = SnapTo(r.x1 + bar, bar);
  // Example with bar width 4 and a rect from 10 to 30: left = SnapTo(6, 4) = 8, right = SnapTo(34,
  // 4) = 36, and count = 7 labels. The first label is SnapTo(12 / 4, 1) = 3, so the labels run
  // from bar 3 to bar 9.
  const double count = bar > 0 ? NearestHalfAway((right - left) / bar) : 0.0;
  const double first = bar > 0 ? SnapTo((r.x0 + bar / 2) / bar, m_numberStep) : 0.0;
  m_labels.clear();
  for (int32_t i = 0; i < static_cast<int32_t>(count); ++i) {
    Label label;
    label.value = SnapTo(first + i * m_numberStep, m_numberStep);
    // Only positive values up to a quarter of m_maximum get a number; with m_maximum 400 that is
    // bars 1 to 100. Other labels show one space but still exist with their colour.
    if (label.value > 0 && label.value <= 0.25 * m_maximum) {
      char text[32];
      std::snprintf(text, sizeof text, " %4.0f", label.value);
      label.text = text;
    } else {
      label.text = " ";
    }
    // The play range wins over the highlight when a bar lies in both.
    label.colour = InRange(label.value, m_playRange)     ? m_playColour
                   : InRange(label.value, m_highlighted) ? m_highlightColour
                                                         : m_labelColour;
    if (m_face) {
      // cx is measured from the bar start that ApplyLabelOffset adds at render time. In the
      // example above, label 3 sits at 8 + 2 = 10, the centre of bar 3 (8 to 12).
      const float cx = m_barWidth / 2 + static_cast<float>(i) * m_barWidth;
      const float cy = m_numberOffset[1];
      label.node = std::make_unique<CGLText>();
      label.node->m_rect = {cx - m_labelWidth / 2, cy - m_labelHeight / 2, cx + m_labelWidth / 2,
                            cy + m_labelHeight / 2};
      label.node->OnCreate();
      label.node->SetFrameStyle(false, false);
      label.node->SetText(label.text, m_face);
      label.node->OnCreate();
      label.node->SetColour(label.colour[0], label.colour[1], label.colour[2], label.colour[3]);
      // Centred on the label's left edge.
      const float half = (label.node->m_line.m_end.x - label.node->m_line.m_origin.x) / 2;
      label.node->OnMoved(-half, 0.0f);
    }
    m_labels.push_back(std::move(label));
  }
}

void CBarNumbers::GatherChildrenInRect(const CGLRect& r) {
  m_visibleRect = r;
  // Labels and their text nodes are rebuilt on every gather, so each move of the view recreates
  // them.
  LayoutLabels(r);
  CGLPicture::GatherChildrenInRect(r);
}

void CBarNumbers::ApplyLabelOffset() {
  // Floors to the start of the bar at or left of the rect's left edge, the same origin
  // LayoutLabels counts from: x0 = 10 with bar width 4 gives 8.
  const float left =
      m_barWidth > 0 ? std::floor(m_visibleRect.x0 / m_barWidth) * m_barWidth : m_visibleRect.x0;
  glTranslatef(left, m_visibleRect.y0, 0.0f);
}

void CBarNumbers::Render() {
  // The strip's own picture is drawn first, then the labels in the shifted frame, and the pushed
  // matrix is popped before the extras.
  CGLPicture::Draw();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  ApplyLabelOffset();
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  for (Label& label : m_labels)
    if (label.node) label.node->Render();
  glPopMatrix();
  // The extras lie at their own world places, not at the labels' offset.
  DrawExtras();
}

// ---------------------------------------------------------------- time bar

CTimeBar::CTimeBar(CArrangerRoot* root, ILengthSource* area)
    : m_root(root), m_area(area), m_leaveTick(zvac::TimeGetTime()) {}

void CTimeBar::CommitSelection() {
  // Commits only while the bar is visible; the loop is built from the current highlight.
  if (m_visible) CommitLoop();
}

void CTimeBar::DrawExtras() {
  // The selection frame is drawn only during a drag.
  if (m_selecting) m_frame.Render();
}

void CTimeBar::SetPlayPosition(double position) {
  if (!m_visible || position < 0) return;
  // Position p lies in bar floor(p / 4) + 1, so p = 9 gives bar 3. The highlight is then refreshed
  // so label colours follow.
  SelectBar(static_cast<float>(std::floor(position * 0.25) + 1));
  UpdateHighlight(false);
}

void CTimeBar::SetSelectionRect(float x0, float, float x1, float) {
  if (x0 > x1) std::swap(x0, x1);
  // The frame takes the strip's height less 20% at the top and at the bottom: a height of 10
  // leaves y0 + 2 to y1 - 2. The y arguments are ignored.
  const float inset = (m_rect.y1 - m_rect.y0) * 0.2f;
  m_frame.SetRect(x0, m_rect.y0 + inset, x1, m_rect.y1 - inset);
}

void CTimeBar::UpdateHighlight(bool outOfRange) {
  if (outOfRange) {
    m_frame.ClearRect();
    // Both ends at -1 mean that no bars are highlighted.
    m_highlighted[0] = m_highlighted[1] = -1.0f;
  } else {
    const CGLRect band = m_frame.GetNormalizedRect();
    const double bar = m_barWidth;
    const double fx0 = SnapTo(band.x0, bar);
    const double fx1 = SnapTo(band.x1, bar);
    // Band 8 to 20 with bar width 4 gives a highlight of (8 + 2) / 4 = 2.5 to (20 + 2) / 4 = 5.5,
    // so labels 3, 4 and 5 are highlighted. Both ends are at least 1.
    if (band.x1 - band.x0 > 0 && bar > 0) {
      m_highlighted[0] = static_cast<float>(std::max((fx0 + bar / 2) / bar, 1.0));
      m_highlighted[1] = static_cast<float>(std::max((fx1 + bar / 2) / bar, 1.0));
    } else {
      m_highlighted[0] = m_highlighted[1] = -1.0f;
    }
  }
  // Regathering lays the labels out again so their colours show the new ranges.
  RegatherVisible();
}

void CTimeBar::CommitLoop() {
  // With the highlight 2.5 to 5.5 and a step of 1, first = 3 and last = 6, giving a loop from 8 to
  // 20. If last is not above first, the loop runs from 0 to the area's length.
  const double first = std::max(SnapTo(m_highlighted[0], m_numberStep), 1.0);
  const double last = SnapTo(m_highlighted[1], m_numberStep);
  double start = 0.0, end = m_area ? m_area->GetLength() : 0.0;
  if (last - first > 0) {
    start = (first - 1) * 4.0;
    end = (last - 1) * 4.0;
  }
  if (m_root) m_root->SetLoop(start, end);
}

void CTimeBar::SeekToSelectedBar() {
  // Bar 3 seeks to 8; a selected bar below 1 sends nothing.
  if (m_playRange[0] >= 1 && m_root) m_root->SeekTo((m_playRange[0] - 1) * 4.0);
}

bool CTimeBar::OutsideHighlight() const {
  // With no highlight (both ends -1), any bar from 1 upward counts as outside.
  return m_playRange[0] < m_highlighted[0] || m_playRange[0] > m_highlighted[1];
}

bool CTimeBar::OnMouseDown(float x, float y) {
  m_pressX = x;
  m_pressY = y;
  m_pressing = true;
  m_moved = false;
  // x = 9 with bar width 4 selects bar 3. A press outside the highlight clears it; a press inside
  // keeps it as the frame gives it.
  SelectBar(std::floor(x / m_barWidth) + 1);
  UpdateHighlight(OutsideHighlight());
  return true;
}

void CTimeBar::OnMouseMove(float x, float y) {
  if (!m_pressing) return;
  // A drag starts only once x is the threshold away from the press; until then the press counts as
  // a click.
  if (!m_moved && std::fabs(x - m_pressX) >= m_dragThreshold) {
    m_moved = true;
    m_selecting = true;
  }
  if (!m_selecting) return;
  SetSelectionRect(m_pressX, m_pressY, x, y);
  UpdateHighlight(false);
  // With a range, the selected bar is the first whole bar in it (a ceil of 2.5 gives 3); otherwise
  // it is the bar under the pointer.
  if (m_highlighted[0] != m_highlighted[1])
    SelectBar(std::ceil(m_highlighted[0]));
  else
    SelectBar(std::floor(x / m_barWidth) + 1);
  RegatherVisible();
}

void CTimeBar::OnMouseUp(float x, float y) {
  if (!m_pressing) return;
  // A click without a drag selects the bar under the release point and keeps or clears the
  // highlight as a press does.
  if (!m_moved) {
    SelectBar(std::floor(x / m_barWidth) + 1);
    UpdateHighlight(OutsideHighlight());
  }
  // Both clicks and drags commit and then seek. A click outside any highlight clears it, so the
  // loop then covers everything from 0 to the area's length.
  CommitLoop();
  SeekToSelectedBar();
  m_pressing = false;
  m_selecting = false;
}

void CTimeBar::OnMouseEnter(float, float) {
  // Entering cancels a running fade and shows the hover colour at once.
  StopTimer();
  SetColour(m_hoverColour[0], m_hoverColour[1], m_hoverColour[2], m_hoverColour[3]);
}

void CTimeBar::OnMouseLeave() {
  StartTimer(1, 0);
  // The fade is measured from this moment.
  m_leaveTick = zvac::TimeGetTime();
}

bool CTimeBar::OnTimer() {
  const double elapsed = zvac::ClockDiff(zvac::TimeGetTime(), m_leaveTick) / 1000.0;
  // The fade moves from the hover colour to the normal colour as t goes from 0 to 1: 0.25 s into a
  // 0.5 s fade is halfway. A fade time that is not positive jumps straight to the normal colour.
  const double t = m_fadeOutTime > 0 ? std::clamp(elapsed / m_fadeOutTime, 0.0, 1.0) : 1.0;
  Float4 c;
  for (int i = 0; i < 4; ++i)
    c[i] = m_hoverColour[i] + (m_normalColour[i] - m_hoverColour[i]) * static_cast<float>(t);
  SetColour(c[0], c[1], c[2], c[3]);
  // True while the fade is still under way.
  return t < 1;
}

bool CTimeBar::GetQuickTip(CGLEffectStyle& style) {
  style.text.clear();
  if (m_root) m_root->GetContext().GetQuickTipText(style.text, "TimeBar");
  return true;
}

// ---------------------------------------------------------------- play line

CPlayLineOverlay::CPlayLineOverlay() {
  // The quad lies left of x = 0 by its width, so its right edge marks the position.
  m_quad.m_rect = {-m_width, 0.0f, 0.0f, 1.0f};
  m_quad.m_colour = {1, 1, 1, 0.5f};
}

void CPlayLineOverlay::SetWidth(float width) {
  m_width = width;
  m_quad.m_rect.x0 = -width;
  m_quad.m_rect.x1 = 0.0f;
}

void CPlayLineOverlay::SetPosition(float x) {
  m_position = x;
  // Both ends shift by the same dx, so the width stays: width 12.5 with x = 100 gives 87.5 to 100.
  const float dx = (x - m_width) - m_quad.m_rect.x0;
  m_quad.m_rect.x0 += dx;
  m_quad.m_rect.x1 += dx;
}

void CPlayLineOverlay::GatherChildrenInRect(const CGLRect& r) {
  // Only the height follows the visible rect; the x extent stays where SetPosition put it.
  m_quad.m_rect.y0 = r.y0;
  m_quad.m_rect.y1 = r.y1;
}

void CPlayLineOverlay::Draw() {
  GLSetEnable(GL_BLEND, true);
  GLSetEnable(GL_DEPTH_TEST, false);
  // Additive blending brightens whatever lies under the line, and with depth testing off no depth
  // value hides it.
  GLSetBlendFunc(GL_SRC_ALPHA, GL_ONE);
  glDisable(GL_CULL_FACE);
  const CGLRect& q = m_quad.m_rect;
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  // The identity modelview drops the current transform, then the drawing is shifted right by half
  // the quad's width.
  glLoadIdentity();
  glTranslatef((q.x1 - q.x0) / 2, 0.0f, 0.0f);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(m_quad.m_texture));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
  glColor4f(m_quad.m_colour[0], m_quad.m_colour[1], m_quad.m_colour[2], m_quad.m_colour[3]);
  glBegin(GL_QUADS);
  // v is 1 at the y0 edge and 0 at the y1 edge, as in CGLQuad::Draw.
  glTexCoord2f(0, 1);
  glVertex3f(q.x0, q.y0, m_quad.m_depth);
  glTexCoord2f(0, 0);
  glVertex3f(q.x0, q.y1, m_quad.m_depth);
  glTexCoord2f(1, 0);
  glVertex3f(q.x1, q.y1, m_quad.m_depth);
  glTexCoord2f(1, 1);
  glVertex3f(q.x1, q.y0, m_quad.m_depth);
  glEnd();
  glPopMatrix();
  // Restores the blend, depth-test and blend-function state saved by the GLSet calls above.
  GLRestoreEnable(GL_BLEND);
  GLRestoreEnable(GL_DEPTH_TEST);
  GLRestoreBlendFunc();
}

}  // namespace plivor
