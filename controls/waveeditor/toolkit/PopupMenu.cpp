/*
 * Runs the popup menu window. Items are laid out from the client top, one line height each, with a
 * one-pixel gap after every item but the last. A separator takes no row of its own; it is drawn as
 * a line in the gap above the next item. GetFrameExtra, MouseMove and OnPaintOver all walk the
 * items with this same step, so sizing, hit testing and drawing stay in line. m_highlighted links
 * the pointer tracking to the painting, and a left release sends the highlighted item's number to
 * the parent given to CreateCentred.
 */
#include "waveeditor/toolkit/PopupMenu.h"

#include <algorithm>

#include "waveeditor/toolkit/Services.h"
#include "window/events/Input.h"
#include "window/events/Keys.h"

namespace waveeditor {

void CPopupMenu::ClearItems() {
  m_items.clear();
  // The old index could point past the emptied list; -1 means no item is lit.
  m_highlighted = -1;
}

void CPopupMenu::SetItemStyle(int32_t index, const CStyle& style) {
  if (index >= 0 && index < static_cast<int32_t>(m_styles.size()))
    m_styles[static_cast<size_t>(index)] = style;
}

int32_t CPopupMenu::LineHeight() const {
  const GlyphBlock* g = m_font.GetGlyphData();
  return g ? g->lineHeight : 0;
}

CSize CPopupMenu::GetFrameExtra() {
  if (!m_font.GetGlyphData()) return {0, 0};
  const int32_t h = LineHeight();
  int32_t widest = 0, height = 0;
  for (size_t i = 0; i < m_items.size(); ++i) {
    if (m_items[i].id == kSeparatorId) continue;
    widest = std::max(widest, m_font.TextWidth(m_items[i].text));
    // Each item but the last adds one gap pixel: items A, separator, B with a line height of 12
    // give 13 + 12 = 25.
    height += h + (i + 1 < m_items.size() ? 1 : 0);
  }
  return {widest + 2 * h, height};
}

int32_t CPopupMenu::CreateCentred(CPoint centre, CWidget* parent, int32_t showBits, int32_t flags,
                                  intptr_t param) {
  if (!m_font.GetGlyphData()) return 0;
  m_commandTarget = parent;
  m_highlighted = -1;
  const CSize block = GetFrameExtra();
  const CRect frame = FrameBorders();
  const CSize size{block.width + frame.left + frame.right, block.height + frame.top + frame.bottom};
  // The first item centred vertically on the pointer.
  const platform::win::Point pointer = platform::win::cursorPos();
  // The menu's left edge lies 35% of the item block's width left of the pointer, so a block 200
  // wide puts it 70 pixels left.
  const CPoint at{pointer.x - static_cast<int32_t>(0.35 * block.width),
                  pointer.y - LineHeight() / 2};
  return Create(CRect::Sized(at, size), parent, showBits, flags, param);
}

int32_t CPopupMenu::OnActivate(int32_t active) {
  const int32_t r = CWidgetWindow::OnActivate(active);
  // The destroy is queued for the pump rather than done inside the activation handler; without an
  // application object PostCall queues nothing.
  if (!active) PostCall(kDestroyCommand, 0, this);
  return r;
}

int32_t CPopupMenu::OnPaint(CPaintContext& context) {
  CBrush(m_styles[kMenuBackground]).FillRect(context, context.clip);
  return CWidgetWindow::OnPaint(context);
}

int32_t CPopupMenu::KeyDown(int32_t modifiers, int32_t key, int32_t scan) { return 1; }

int32_t CPopupMenu::KeyUp(int32_t modifiers, int32_t key, int32_t scan) {
  if (key == platform::win::vk::Escape) Destroy();
  return 1;
}

int32_t CPopupMenu::LButtonUp(int32_t modifiers, CPoint point) {
  const int32_t r = CWidgetWindow::LButtonUp(modifiers, point);
  // With no item lit, the release neither closes the menu nor sends a command.
  if (m_highlighted < 0 || m_highlighted >= static_cast<int32_t>(m_items.size())) return r;
  // The id and target are taken before Destroy, and only these copies are used after it.
  const int32_t id = m_items[static_cast<size_t>(m_highlighted)].id;
  CWidget* target = m_commandTarget;
  Destroy();
  if (target) target->Command(id, reinterpret_cast<intptr_t>(this));
  return 1;
}

int32_t CPopupMenu::RButtonUp(int32_t modifiers, CPoint point) {
  CWidgetWindow::RButtonUp(modifiers, point);
  Destroy();
  return 1;
}

void CPopupMenu::Highlight(int32_t index) {
  // Repaints only on a change, so moves within one row cost no redraw.
  if (index == m_highlighted) return;
  m_highlighted = index;
  Invalidate();
  Present();
}

int32_t CPopupMenu::MouseLeave() {
  const int32_t r = CWidgetWindow::MouseLeave();
  Highlight(-1);
  return r;
}

int32_t CPopupMenu::MouseMove(int32_t modifiers, CPoint point) {
  const int32_t r = CWidgetWindow::MouseMove(modifiers, point);
  const int32_t h = LineHeight();
  int32_t top = GetClientRect().top, found = -1;
  for (size_t i = 0; i < m_items.size(); ++i) {
    if (m_items[i].id == kSeparatorId) continue;
    // The gap pixel below each row belongs to no item, so pointing at it clears the highlight.
    if (point.y >= top && point.y < top + h) {
      found = static_cast<int32_t>(i);
      break;
    }
    top += h + 1;
  }
  Highlight(found);
  return r;
}

int32_t CPopupMenu::OnPaintOver(CPaintContext& context) {
  const int32_t r = CWidgetWindow::OnPaintOver(context);
  const int32_t h = LineHeight();
  const CRect client = GetClientRect();
  int32_t top = client.top;
  for (size_t i = 0; i < m_items.size(); ++i) {
    if (m_items[i].id == kSeparatorId) continue;
    const bool lit = static_cast<int32_t>(i) == m_highlighted;
    const CRect row{client.left, top, client.right, top + h - 1};
    CBrush(m_styles[lit ? kHighlightedBackground : kItemBackground]).FillRect(context, row);
    // The font's text style is set again for every row, because lit and unlit rows use different
    // styles.
    m_font.SetStyle(CGlyphFont::kText, m_styles[lit ? kHighlightedText : kItemText]);
    m_font.DrawText(m_items[i].text, row, context);
    top += h + 1;
    if (i + 1 < m_items.size() && m_items[i + 1].id == kSeparatorId) {
      // The line lies in the pixel between this row and the next.
      CBrush line(m_styles[kSeparator]);
      line.MoveTo({client.left, top - 1});
      line.LineTo(context, {client.right, top - 1});
    }
  }
  return r;
}

}  // namespace waveeditor
