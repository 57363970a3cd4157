// The toolkit's popup menu: a window of text items under the pointer that
// highlights the item under the pointer and sends the chosen item's number
// as a command to its owner.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "waveeditor/toolkit/Text.h"
#include "waveeditor/toolkit/WidgetWindow.h"

namespace waveeditor {

class CPopupMenu : public CWidgetWindow {
 public:
  // Styles: item text, highlighted item text, item background, highlighted
  // item background, separator line, menu background.
  static constexpr int32_t kItemText = 0, kHighlightedText = 1, kItemBackground = 2,
                           kHighlightedBackground = 3, kSeparator = 4, kMenuBackground = 5;
  // The number of a separator.
  static constexpr int32_t kSeparatorId = -1;

  struct Item {
    int32_t id = 0;
    std::string text;
  };

  void AddItem(int32_t id, const std::string& text) { m_items.push_back({id, text}); }
  void AddSeparator() { m_items.push_back({kSeparatorId, std::string()}); }
  void ClearItems();
  const std::vector<Item>& GetItems() const { return m_items; }
  // The highlighted item's index; -1 for none.
  int32_t GetHighlighted() const { return m_highlighted; }
  CGlyphFont& GetFont() { return m_font; }

  void SetItemStyle(int32_t index, const CStyle& style) override;
  void SetGlyphFont(const GlyphBlock* block) override { m_font.SetGlyphData(block); }
  std::string GetTypeName() const override { return "MENU"; }
  // Losing the activation destroys the menu (a deferred call).
  int32_t OnActivate(int32_t active) override;
  int32_t OnPaint(CPaintContext& context) override;
  // Swallows every key; Escape's release closes the menu.
  int32_t KeyDown(int32_t modifiers, int32_t key, int32_t scan) override;
  int32_t KeyUp(int32_t modifiers, int32_t key, int32_t scan) override;
  // With an item highlighted: closes and sends Command(item number, menu)
  // to the owner.
  int32_t LButtonUp(int32_t modifiers, CPoint point) override;
  int32_t MouseLeave() override;
  int32_t MouseMove(int32_t modifiers, CPoint point) override;
  int32_t OnPaintOver(CPaintContext& context) override;
  int32_t RButtonUp(int32_t modifiers, CPoint point) override;
  // At the pointer (centre is not used); parent also receives the command.
  // 0 without a glyph block.
  int32_t CreateCentred(CPoint centre, CWidget* parent, int32_t showBits, int32_t flags,
                        intptr_t param) override;
  // The item block: widest text + 2 line heights by a line height per item
  // (and a pixel between items).
  CSize GetFrameExtra() override;

 private:
  int32_t LineHeight() const;
  void Highlight(int32_t index);

  std::vector<Item> m_items;
  int32_t m_highlighted = -1;
  CGlyphFont m_font;
  std::array<CStyle, 6> m_styles;
  CWidget* m_commandTarget = nullptr;
};

}  // namespace waveeditor
