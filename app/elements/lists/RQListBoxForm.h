// The list window of the list box and the combo box: a hidden, borderless
// window that carries a list control in the skin's colours and font. The
// control's one-pixel border lies outside the window and its scroll bar is
// cut off by the window's right edge, so only the entries show; scrolling
// happens through the owner (the top entry), the keyboard or the wheel.
//
// The owner writes the settings, runs CreateElement, then drives List1
// directly and lays the window into its scene window. The window reports
// clicks, double clicks and keys to its owner, swallows the click that a
// selection made by program raises, and hands every key to the skin engine.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gfx/Text.h"
#include "gfx/Types.h"

namespace platform::gfx {
class Canvas;
class Surface;
}  // namespace platform::gfx
namespace platform::win {
class Window;
struct Message;
}  // namespace platform::win

namespace korvan {

class RQElement;
class RQInterface;
class RQPersistanceMaster2;
class RQToolBox2;

// The list control: text entries (0-based, -1 for none) with a selection,
// drawn one row per entry from the top entry down. A single-selection list
// has at most one selected entry; a multiple-selection list toggles entries
// one by one and keeps a focus entry. Every failing step (an index outside
// the list) changes nothing and answers false.
class ListControl {
 public:
  ListControl(bool multiSelect, bool integralHeight);

  // Raised when the selection is set: by a press on an entry, a key that
  // moves it, or Selected(i, true) by program; at once, inside the call.
  std::function<void()> onClick;
  std::function<void()> onDblClick;
  // Every key press, before the list acts on it.
  std::function<void(int16_t keyCode, int16_t shift)> onKeyDown;
  // The list's look or content changed.
  std::function<void()> onChange;

  bool MultiSelect() const { return m_multiSelect; }
  bool IntegralHeight() const { return m_integralHeight; }

  // ---- entries
  int32_t ListCount() const { return int32_t(m_items.size()); }
  void AddItem(const std::string& text);
  // Appends several entries with one redraw.
  void AddItems(const std::vector<std::string>& texts);
  bool RemoveItem(int32_t index);
  void Clear();
  // "" outside the list.
  std::string List(int32_t index) const;

  // ---- selection
  // The selected entry (single selection) or the focus entry (multiple).
  int32_t ListIndex() const { return m_listIndex; }
  bool Selected(int32_t index) const;
  // Marks or unmarks an entry; marking raises the click.
  bool SetSelected(int32_t index, bool selected);

  // ---- scrolling
  int32_t TopIndex() const { return m_top; }
  // Fails outside the list; kept within the scroll range (the last entries
  // fill the list at most).
  bool SetTopIndex(int32_t index);
  // Whole rows that fit.
  int32_t VisibleRows() const;

  // ---- look
  platform::gfx::Colour BackColor = 0xFFFFFF;
  platform::gfx::Colour ForeColor = 0;
  std::string FontName = "Arial";
  double FontSize() const;  // points, as the list realises the size asked
  double AskedFontSize() const { return m_askedSize; }
  void SetFontSize(double points);
  bool FontBold = false, FontItalic = false, FontStrikethru = false, FontUnderline = false;
  int32_t FontCharset = 0;
  int32_t twipsPerPixelY = 15;
  // Colours of the selected rows.
  static constexpr platform::gfx::Colour kHighlightBack = platform::gfx::rgb(49, 106, 197);
  static constexpr platform::gfx::Colour kHighlightFore = platform::gfx::rgb(255, 255, 255);

  // ---- geometry in its window; a list that snaps to whole entries comes
  // out lower than asked.
  void Move(int32_t left, int32_t top, int32_t width, int32_t height);
  int32_t Left() const { return m_x; }
  int32_t Top() const { return m_y; }
  int32_t Width() const { return m_width; }
  int32_t Height() const { return m_height; }
  int32_t ItemHeight() const;
  platform::gfx::Font TextFont() const;
  // The entry at a point of the window; -1 where there is none.
  int32_t EntryAt(float x, float y) const;

  // ---- input, as the window receives it (window coordinates)
  void MouseDown(float x, float y);
  void DoubleClick(float x, float y);
  void KeyDown(int16_t keyCode, int16_t shift);
  // Scrolls three rows per notch (120); negative towards the user.
  void Wheel(int32_t delta);

  void Paint(platform::gfx::Canvas& canvas) const;
  // Re-applies the geometry after a change of the font.
  void Relayout();

 private:
  void Changed();
  void SelectOnly(int32_t index);
  void ShowEntry(int32_t index);
  int32_t MaxTop() const;
  int32_t MeasureItemHeight() const;
  double TwipsPerPixel() const { return twipsPerPixelY > 0 ? twipsPerPixelY : 15; }

  bool m_multiSelect;
  bool m_integralHeight;
  std::vector<std::string> m_items;
  std::vector<bool> m_selected;
  int32_t m_listIndex = -1;
  int32_t m_top = 0;
  double m_askedSize = 8.25;
  int32_t m_itemHeight = 0;  // measured when the font or geometry changes
  int32_t m_x = 0, m_y = 0, m_width = 0, m_height = 0, m_askedHeight = 0;
};

class RQListBoxForm {
 public:
  RQListBoxForm();
  ~RQListBoxForm();
  RQListBoxForm(const RQListBoxForm&) = delete;
  RQListBoxForm& operator=(const RQListBoxForm&) = delete;

  // ---- settings the owner writes before CreateElement
  bool comboBoxListe = false;  // a combo box's drop list: navigation keys report no click
  std::string TEAlignment;     // kept; the list ignores it
  std::string TEBackcolor;
  std::string TEFont;
  std::string TEStyle;
  int32_t TEFontSize = 0;
  std::string TEForeColor;
  bool multiSelect = false;
  bool FullHeight = false;
  bool SendEventsToParent = false;
  // The screen's vertical twips per pixel (15 at 96 dots per inch).
  int32_t twipsPerPixelY = 15;

  RQElement* parentobject = nullptr;
  ListControl* List1 = nullptr;  // the chosen list
  int32_t elementsvisible = 0;

  // A text special of the owner's description ("BACKCOLOR", "FONT", "STYLE",
  // "FontSize", "ForeColor") into its setting; false for any other name. A
  // font size that is no number leaves the setting.
  bool TakeTextSpecial(const std::string& name, const std::string& value);
  // The owners' defaults for settings their specials left empty: centred,
  // white background, black text, the font given, standard style, 8 points.
  void FillTextDefaults(const std::string& font);

  // Picks the list, applies the settings, sizes list and window from the
  // owner's rectangle (grown by the offsets) and places the window at the
  // owner's place plus (xOffset, yOffset). The persistence store and the
  // application folder are not used.
  int32_t CreateElement(RQElement* caller, RQPersistanceMaster2* persistence, RQToolBox2* tool,
                        RQInterface* bridge, int32_t elementindex, const std::string& appPath,
                        int32_t xOffset, int32_t yOffset, int32_t widthOffset,
                        int32_t heightOffset);
  // Colours, font name, style and size (unscaled) again.
  int32_t RefreshLB();
  // Marks the entry selected and makes it the top entry; the click it raises
  // is reported only with sendEvent.
  int32_t SetSelectedIndex(int32_t index, bool sendEvent);
  // Hides the window and lets go of owner, services and list.
  int32_t UnloadAll();

  // ---- the window
  int32_t Handle() const;
  void Move(int32_t left, int32_t top);
  void SetParent(int32_t parentHandle);
  void Show();
  void Hide();
  bool Visible() const { return m_shown; }
  void SetFocus();
  int32_t Left() const { return m_left; }
  int32_t FormTop() const { return m_top; }
  int32_t Width() const;
  int32_t Height() const;
  bool SuppressClick() const { return m_suppressClick; }
  // What the window shows.
  const platform::gfx::Canvas& Drawing() const;

  // ---- the window's events
  void List_Click();
  void List_DblClick();
  void List_KeyDown(int16_t keyCode, int16_t shift);
  void Form_KeyDown(int16_t keyCode, int16_t shift);

 private:
  void MakeWindow(int32_t width, int32_t height);
  int32_t Procedure(platform::win::Message& m);
  void ApplyStyle();
  void Redraw();
  int32_t OwnerSceneIndex() const;

  std::vector<std::unique_ptr<ListControl>> m_lists;  // the four ready-made lists
  int32_t m_ownerIndex = 0;
  std::string m_ownerName, m_ownerFunctionName;
  bool m_suppressClick = false;
  RQInterface* m_bridge = nullptr;
  RQToolBox2* m_tool = nullptr;
  int32_t m_left = 0, m_top = 0;
  bool m_shown = false;
  std::unique_ptr<platform::gfx::Surface> m_form;
  std::unique_ptr<platform::win::Window> m_window;
};

}  // namespace korvan
