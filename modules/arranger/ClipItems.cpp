/*
 * Clip display object behaviour. Its colour comes from the resources' palette by index. Its label
 * text is upper-cased unless the context says otherwise. Its body is a centred band within its
 * rect. It publishes colour index and text as its two parameters. Constants falls back to default
 * resources when there is no context or the context holds none, so every method here also works
 * before a context is set.
 */
#include "arranger/ClipItems.h"

#include "arranger/ArrangerResources.h"
#include "arranger/SceneContext.h"
#include "gltoolkit/GLRoot.h"
#include "gltoolkit/GLText.h"

namespace plivor {

const CArrangerResources& CClipItem::Constants() const {
  static const CArrangerResources defaults;
  return m_context && m_context->m_resources ? *m_context->m_resources : defaults;
}

bool CClipItem::OnCreate() {
  SetColourIndex(m_colourIndex);
  if (m_text.empty()) SetText("...");
  return true;
}

bool CClipItem::GetQuickTip(CGLEffectStyle& style) {
  style.text = "Clip";
  // With a tip key the text comes from the context alone; without a context it stays empty rather
  // than "Clip".
  if (const char* key = GetQuickTipKey()) {
    style.text.clear();
    if (m_context) m_context->GetQuickTipText(style.text, key);
  }
  return true;
}

bool CClipItem::GetBodyRect(CGLRect& body) {
  const float grab = Constants().m_clipBigger4Grab;
  const float h = m_rect.y1 - m_rect.y0;
  // The body is h / grab tall and centred: h = 40 and grab = 4 give f = 15, a 10-unit band from y0
  // + 15 to y1 - 15; a grab of 0 or less keeps the whole rect.
  const float f = grab > 0 ? (h - h / grab) / 2 : 0.0f;
  body = CGLRect(m_rect.x0, m_rect.y0 + f, m_rect.x1, m_rect.y1 - f);
  return true;
}

void* CClipItem::GetTrackDocObject() {
  auto* lane = dynamic_cast<CArrangeItem*>(m_parent);
  return lane ? lane->GetParentDocObject() : nullptr;
}

void CClipItem::SetEndClamped(float limit) {
  // The end the material reaches (start plus full length less both offsets), cut back to limit;
  // child 1, when present, then follows the left top corner.
  const float natural = m_rect.x0 + GetFullLength() - static_cast<float>(GetOffset()) -
                        static_cast<float>(GetRightOffset());
  m_rect.x1 = std::min(natural, limit);
  OnResize(2);
  if (m_children.size() >= 2) m_children[1]->MoveTo(m_rect.x0, m_rect.y0);
}

void CClipItem::SetColourIndex(int32_t index) {
  const std::vector<uint32_t>& palette = Constants().m_clipColours;
  // An index out of range leaves both index and colour unchanged.
  if (index < 0 || static_cast<size_t>(index) >= palette.size()) return;
  m_colourIndex = index;
  const uint32_t rgb = palette[static_cast<size_t>(index)];
  // 0xRRGGBB split into channels of 0..1: 0xFF8000 gives (1, 128/255, 0).
  SetColour(((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f);
}

void CClipItem::SetColour(float r, float g, float b) {
  m_colour[0] = r;
  m_colour[1] = g;
  m_colour[2] = b;
}

void CClipItem::SetText(const char* text) {
  if (!text) return;
  m_text = text;
  // Without a context the text is always upper-cased.
  if (!m_context || m_context->m_clipTextsUpper) StrToUpper(m_text);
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
  // Indices follow the table's order, 0 colour and 1 text; any other index, such as -1 for an
  // unknown identifier, does nothing.
  if (index == 0) value.iValue = m_colourIndex;
  if (index == 1) value.text = m_text.c_str();
}

void CClipItem::SetParamByIndex(int index, const quillet::UNIPARAM& value) {
  if (index == 0) SetColourIndex(value.iValue);
  if (index == 1) SetText(value.text);
}

}  // namespace plivor
