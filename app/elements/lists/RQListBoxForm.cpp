/*
 * ListControl keeps the entries in memory together with a parallel vector of selection flags, a
 * current index (m_listIndex, -1 for none) and a top row (m_top). It lays itself out, paints
 * itself, and takes clicks, keys and the wheel; every change calls onChange. RQListBoxForm builds
 * four such lists and, in CreateElement, picks one as List1 according to multiSelect and
 * FullHeight. It hooks that list's callbacks, applies the text settings, and sizes a drawing
 * surface and a platform window; from then on each change repaints the surface. Window messages
 * pass through Procedure to List1, and the list's click, double-click and key callbacks turn into
 * commands on the owning element or on the bridge. The text fields, multiSelect and FullHeight are
 * set before CreateElement; UnloadAll unhooks everything.
 */
#include "elements/lists/RQListBoxForm.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/elementbridge/RQElement.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/forms/Forms.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "gfx/Canvas.h"
#include "gfx/Colour.h"
#include "gfx/Surface.h"
#include "window/Message.h"
#include "window/Window.h"
#include "window/events/Keys.h"

namespace korvan {

namespace gfx = platform::gfx;
namespace win = platform::win;

namespace {

constexpr uint32_t kListRowFlags = gfx::TextFlag::SingleLine | gfx::TextFlag::NoPrefix;
constexpr gfx::Colour kListBorder = gfx::rgb(128, 128, 128);
constexpr int32_t kListTextInset = 2;  // pixels between a row's left edge and its text
// Entry indexes are 16-bit in the list control.
constexpr int32_t kListIndexLimit = 32767;

// The colour of a colour text, through the tool box's normal form.
std::optional<gfx::Colour> ListColour(const RQToolBox2* tool, std::string& text) {
  // The text is rewritten in place, so the caller's stored setting keeps the normalised form. A
  // text that is not a colour gives no value, and the caller keeps its previous colour.
  if (tool != nullptr) text = tool->RGBHexen(text);
  return gfx::colourFromText(text);
}

// Sizes and places of the window stay within what a screen can hold, whatever
// the skin's numbers add up to.
constexpr int64_t kFormLimit = 32767;
// Example: an element width of 40000 plus 30 becomes 32767, and a negative width becomes 0.
// Positions pass -kFormLimit as the lowest value, so they may be negative.
int32_t FormExtent(int64_t value, int64_t lowest = 0) {
  return int32_t(std::clamp(value, lowest, kFormLimit));
}

bool IsNavigationKey(int16_t keyCode) {
  switch (keyCode) {
    case win::vk::Up:
    case win::vk::Down:
    case win::vk::Left:
    case win::vk::Home:
    case win::vk::End:
    case win::vk::Right:
    case win::vk::PageDown:
    case win::vk::PageUp:
      return true;
    default:
      return false;
  }
}

}  // namespace

// ---- the list control

ListControl::ListControl(bool multiSelect, bool integralHeight)
    : m_multiSelect(multiSelect), m_integralHeight(integralHeight) {}

void ListControl::Changed() {
  if (onChange) onChange();
}

void ListControl::AddItem(const std::string& text) {
  m_items.push_back(text);
  m_selected.push_back(false);
  Changed();
}

void ListControl::AddItems(const std::vector<std::string>& texts) {
  m_items.insert(m_items.end(), texts.begin(), texts.end());
  // New entries start unselected, which keeps m_selected exactly as long as m_items.
  m_selected.resize(m_items.size(), false);
  Changed();
}

bool ListControl::RemoveItem(int32_t index) {
  if (index < 0 || index >= ListCount()) return false;
  m_items.erase(m_items.begin() + index);
  m_selected.erase(m_selected.begin() + index);
  // The current index follows its entry. Example: with entries 0 to 4 and current 3, removing 1
  // makes the current index 2, while removing 3 makes it -1.
  if (m_listIndex == index) {
    m_listIndex = -1;
  } else if (m_listIndex > index) {
    --m_listIndex;
  }
  m_top = std::min(m_top, MaxTop());
  Changed();
  return true;
}

void ListControl::Clear() {
  m_items.clear();
  m_selected.clear();
  m_listIndex = -1;
  m_top = 0;
  Changed();
}

std::string ListControl::List(int32_t index) const {
  return index >= 0 && index < ListCount() ? m_items[size_t(index)] : std::string();
}

bool ListControl::Selected(int32_t index) const {
  return index >= 0 && index < ListCount() && m_selected[size_t(index)];
}

// The index must already be checked against the list by the caller.
void ListControl::SelectOnly(int32_t index) {
  std::fill(m_selected.begin(), m_selected.end(), false);
  m_selected[size_t(index)] = true;
  m_listIndex = index;
}

bool ListControl::SetSelected(int32_t index, bool selected) {
  if (index < 0 || index >= ListCount()) return false;
  if (!selected) {
    m_selected[size_t(index)] = false;
    // In multi-select, unmarking leaves the current index where it is.
    if (!m_multiSelect && m_listIndex == index) m_listIndex = -1;
    Changed();
    return true;
  }
  if (m_multiSelect) {
    m_selected[size_t(index)] = true;
    m_listIndex = index;
  } else {
    SelectOnly(index);
  }
  Changed();
  // Selecting reports a click even when the entry was already selected. The callback is copied
  // before the call so it survives a report that clears onClick.
  if (const auto click = onClick) click();
  return true;
}

// The 2 is the one-pixel border at top and bottom. Example: height 102 with item height 16 gives 6
// rows.
int32_t ListControl::VisibleRows() const { return std::max(0, (m_height - 2) / ItemHeight()); }

int32_t ListControl::MaxTop() const {
  // Example: 10 entries and 6 rows give a deepest top of 4. Zero rows count as 1, so no page is
  // empty.
  return std::max(0, ListCount() - std::max(1, VisibleRows()));
}

bool ListControl::SetTopIndex(int32_t index) {
  if (index < 0 || index >= ListCount()) return false;
  // Example: 10 entries, 6 rows and index 8 give a top of 4.
  m_top = std::min(index, MaxTop());
  Changed();
  return true;
}

// The list scrolls only as far as needed: with top 0, 6 rows and index 8, the top becomes 3.
void ListControl::ShowEntry(int32_t index) {
  const int32_t rows = std::max(1, VisibleRows());
  if (index < m_top) {
    m_top = index;
  } else if (index >= m_top + rows) {
    m_top = std::min(index - rows + 1, MaxTop());
  }
}

double ListControl::FontSize() const {
  // The asked size is rounded to whole pixels. If TwipsPerPixel() is 15, 8 points becomes 10.67
  // and then 11 pixels, which is reported as 8.25 points.
  const double pixels = std::round(m_askedSize * 20.0 / TwipsPerPixel());
  return pixels * TwipsPerPixel() / 20.0;
}

void ListControl::SetFontSize(double points) {
  // The negated comparison also rejects NaN.
  if (!(points > 0) || points > 2048) return;  // the control refuses such a size
  m_askedSize = points;
  Relayout();
}

gfx::Font ListControl::TextFont() const {
  gfx::Font font;
  font.face = FontName;
  font.pixelSize = std::max(1, int32_t(std::lround(FontSize() * 20.0 / TwipsPerPixel())));
  font.weight = FontBold ? 700 : 400;
  font.italic = FontItalic;
  font.underline = FontUnderline;
  font.strikeOut = FontStrikethru;
  return font;
}

int32_t ListControl::ItemHeight() const {
  // Relayout stores the measured height; the measurement is repeated only while none is stored.
  return m_itemHeight > 0 ? m_itemHeight : MeasureItemHeight();
}

int32_t ListControl::MeasureItemHeight() const {
  const gfx::Rect r =
      gfx::measureText("Ag", gfx::Rect{0, 0, 4096, 4096}, TextFont(), kListRowFlags);
  return std::max(1, r.height());
}

void ListControl::Move(int32_t left, int32_t top, int32_t width, int32_t height) {
  m_x = left;
  m_y = top;
  m_width = std::max(0, width);
  m_askedHeight = std::max(0, height);
  Relayout();
}

void ListControl::Relayout() {
  m_itemHeight = MeasureItemHeight();
  m_height = m_askedHeight;
  // Integral height trims the list to whole rows plus the border: asking for 100 with an item
  // height of 16 gives (98 / 16) * 16 + 2 = 98. Asked heights of 2 or less are kept as they are.
  if (m_integralHeight && m_askedHeight > 2) {
    const int32_t item = ItemHeight();
    m_height = (m_askedHeight - 2) / item * item + 2;
  }
  m_top = std::min(m_top, MaxTop());
  Changed();
}

int32_t ListControl::EntryAt(float x, float y) const {
  const float clientLeft = float(m_x + 1), clientTop = float(m_y + 1);
  if (x < clientLeft || x >= float(m_x + m_width - 1)) return -1;
  if (y < clientTop || y >= float(m_y + m_height - 1)) return -1;
  // The client area leaves out the one-pixel border. Example: with m_y -1, top 0 and an item
  // height of 16, y 20 falls in row 1. A point below the last entry gives -1.
  const int32_t row = m_top + int32_t((y - clientTop) / float(ItemHeight()));
  return row < ListCount() ? row : -1;
}

void ListControl::MouseDown(float x, float y) {
  const int32_t row = EntryAt(x, y);
  if (row < 0) return;
  // Multi-select toggles the entry, single-select makes it the only one selected; either way a
  // click is reported, even when nothing changed.
  if (m_multiSelect) {
    m_selected[size_t(row)] = !m_selected[size_t(row)];
    m_listIndex = row;
  } else {
    SelectOnly(row);
  }
  Changed();
  if (const auto click = onClick) click();
}

void ListControl::DoubleClick(float x, float y) {
  if (EntryAt(x, y) < 0) return;
  if (const auto dbl = onDblClick) dbl();
}

void ListControl::KeyDown(int16_t keyCode, int16_t shift) {
  // Every key is reported first, even on an empty list and even for keys that move nothing.
  if (const auto key = onKeyDown) key(keyCode, shift);
  const int32_t n = ListCount();
  if (n == 0) return;
  if (m_multiSelect && keyCode == win::vk::Space) {
    if (m_listIndex < 0) return;
    m_selected[size_t(m_listIndex)] = !m_selected[size_t(m_listIndex)];
    Changed();
    if (const auto click = onClick) click();
    return;
  }
  // A page is one row less than the visible rows, and at least 1. With no current entry, every
  // movement key except End lands on 0, because Down gives -1 + 1 = 0.
  const int32_t page = std::max(1, VisibleRows() - 1);
  const int32_t current = m_listIndex;
  int32_t target = current;
  switch (keyCode) {
    case win::vk::Up:
    case win::vk::Left:
      target = current < 0 ? 0 : current - 1;
      break;
    case win::vk::Down:
    case win::vk::Right:
      target = current + 1;
      break;
    case win::vk::Home:
      target = 0;
      break;
    case win::vk::End:
      target = n - 1;
      break;
    case win::vk::PageUp:
      target = current < 0 ? 0 : current - page;
      break;
    case win::vk::PageDown:
      target = current < 0 ? 0 : current + page;
      break;
    default:
      return;
  }
  // Example: 10 entries, current 8 and a page of 5 give 13, which is clamped to 9.
  target = std::clamp(target, 0, n - 1);
  if (target == current) return;  // nothing moves, so no click either
  // In multi-select, the keys move only the current index: no flag changes and no click is
  // reported.
  if (m_multiSelect) {
    m_listIndex = target;
    ShowEntry(target);
    Changed();
    return;
  }
  SelectOnly(target);
  ShowEntry(target);
  Changed();
  if (const auto click = onClick) click();
}

void ListControl::Wheel(int32_t delta) {
  // One notch of kWheelDelta moves 3 rows, and a positive delta scrolls up. Integer division turns
  // a delta below a third of a notch into 0 rows, so nothing changes.
  const int32_t rows = delta * 3 / win::kWheelDelta;
  const int32_t top = std::clamp(m_top - rows, 0, MaxTop());
  if (top == m_top) return;
  m_top = top;
  Changed();
}

void ListControl::Paint(gfx::Canvas& canvas) const {
  // The whole rectangle is filled with the border colour and the client area is painted inside it,
  // which leaves a one-pixel frame. Rows are drawn from m_top until the client area ends, and the
  // last row is cut to fit.
  const gfx::Rect outer = gfx::Rect::sized(m_x, m_y, m_width, m_height);
  canvas.fillRect(outer, kListBorder);
  const gfx::Rect client{m_x + 1, m_y + 1, m_x + m_width - 1, m_y + m_height - 1};
  if (client.isEmpty()) return;
  canvas.fillRect(client, BackColor);
  const gfx::Font font = TextFont();
  const int32_t item = ItemHeight();
  for (int32_t i = m_top, y = client.top; i < ListCount() && y < client.bottom; ++i, y += item) {
    const gfx::Rect row{client.left, y, client.right, std::min(y + item, client.bottom)};
    const bool lit = m_selected[size_t(i)];
    if (lit) canvas.fillRect(row, kHighlightBack);
    const gfx::Rect text{row.left + kListTextInset, row.top, row.right, row.bottom};
    gfx::drawText(canvas, m_items[size_t(i)], text, font, lit ? kHighlightFore : ForeColor,
                  kListRowFlags);
  }
}

// ---- the window

RQListBoxForm::RQListBoxForm() {
  // The order of the four lists matters: CreateElement picks list multiSelect + 2 * FullHeight.
  m_lists.push_back(std::make_unique<ListControl>(false, true));   // List_SingleSelect
  m_lists.push_back(std::make_unique<ListControl>(true, true));    // List_Multiselect
  m_lists.push_back(std::make_unique<ListControl>(false, false));  // List_SingleSelect_Full
  m_lists.push_back(std::make_unique<ListControl>(true, false));   // List_Multiselect_Full
}

RQListBoxForm::~RQListBoxForm() {
  // The window wraps the surface's platform window: it goes first.
  m_window.reset();
  m_form.reset();
}

void RQListBoxForm::MakeWindow(int32_t width, int32_t height) {
  // The window is never smaller than 1 by 1. A second call resizes the existing surface and window
  // instead of making new ones.
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (m_form) {
    if (m_form->width() != width || m_form->height() != height) m_form->resize(width, height);
    if (m_window) m_window->resize(width, height);
    return;
  }
  m_form = std::make_unique<gfx::Surface>(width, height);
  // Without a platform window, m_window stays empty and every window call is skipped; the list
  // still paints onto the surface.
  if (!m_form->hasWindow()) return;
  m_window = std::make_unique<win::Window>(*m_form);
  m_window->hide();
  m_window->setTaskbar(false);
  m_window->setDoubleClicks(true);
  m_window->setKeyPreview(true);
  // The handlers capture this, which is why the destructor drops the window before the form's
  // members.
  m_window->setProcedure([this](win::Message& m) { return Procedure(m); });
  // The list takes the wheel itself: it goes no further.
  m_window->addSubclass([this](win::Message& m, const win::Window::CallOld& callOld) {
    if (m.message != win::msg::MouseWheel) return callOld(m);
    if (List1 != nullptr) List1->Wheel(win::highWord(m.wParam));
    return 0;
  });
}

int32_t RQListBoxForm::CreateElement(RQElement* caller, RQPersistanceMaster2*, RQToolBox2* tool,
                                     RQInterface* bridge, int32_t elementindex, const std::string&,
                                     int32_t xOffset, int32_t yOffset, int32_t widthOffset,
                                     int32_t heightOffset) {
  parentobject = caller;
  m_tool = tool;
  m_bridge = bridge;
  m_ownerIndex = elementindex;
  m_ownerName = caller != nullptr ? caller->BName : std::string();
  m_ownerFunctionName = caller != nullptr ? caller->BFunctionName : std::string();

  // Example: single-select with FullHeight gives 0 + 2, so list 2.
  const size_t pick = (multiSelect ? 1 : 0) + (FullHeight ? 2 : 0);
  // All four lists are unhooked, so after a repeated CreateElement only the new List1 reports
  // anything.
  for (auto& list : m_lists) {
    list->onClick = nullptr;
    list->onDblClick = nullptr;
    list->onKeyDown = nullptr;
    list->onChange = nullptr;
  }
  List1 = m_lists[pick].get();
  List1->twipsPerPixelY = twipsPerPixelY;
  List1->onClick = [this] { List_Click(); };
  List1->onDblClick = [this] { List_DblClick(); };
  List1->onKeyDown = [this](int16_t key, int16_t shift) { List_KeyDown(key, shift); };

  if (const auto back = ListColour(m_tool, TEBackcolor)) List1->BackColor = *back;
  // An application-wide default font overrides the owner's font.
  if (m_bridge != nullptr && !m_bridge->DefaultFont.empty()) TEFont = m_bridge->DefaultFont;
  // A font the bridge cannot find is replaced by the bridge's fallback font, NotSchrift.
  if (m_bridge != nullptr && !m_bridge->CheckFont(TEFont)) TEFont = m_bridge->NotSchrift;
  List1->FontName = TEFont;
  if (m_bridge != nullptr && List1->FontCharset != m_bridge->QT_CharSet)
    List1->FontCharset = m_bridge->QT_CharSet;
  ApplyStyle();
  // The size is scaled by twipsPerPixelY / 15: size 8 stays 8 at 15, and becomes 6.4 at 12.
  List1->SetFontSize(double(TEFontSize) * twipsPerPixelY / 15.0);
  if (const auto fore = ListColour(m_tool, TEForeColor)) List1->ForeColor = *fore;

  if (caller != nullptr) {
    // The list starts at -1,-1 and is made 30 pixels wider and 2 taller than the element, while
    // the window below is 30 narrower and 3 shorter than the list. So the window shows neither the
    // border nor the right strip: an element of 200 by 100 gives a list of 230 by 102 and a window
    // of 200 by 99.
    List1->Move(-1, -1, FormExtent(int64_t(caller->BWidth) + 30 + widthOffset),
                FormExtent(int64_t(caller->BHeight) + 2 + heightOffset));
  }
  const double reported = List1->FontSize();
  if (reported > 0) {
    // The list height is turned into points, divided by the font size and scaled by three
    // quarters. If the font size is 8.25, a height of 102 at 15 twips gives 76.5 / 8.25 * 0.75 =
    // 6.95, so 6.
    elementsvisible =
        int32_t(std::floor(double(List1->Height()) * twipsPerPixelY / 20.0 / reported * 3.0 / 4.0));
  }
  if (caller != nullptr) {
    m_left = FormExtent(int64_t(caller->BLeft) + xOffset, -kFormLimit);
    m_top = FormExtent(int64_t(caller->BTop) + yOffset, -kFormLimit);
  }
  MakeWindow(List1->Width() - 30, List1->Height() - 3);
  if (m_window) {
    m_window->move(m_left, m_top);
    m_window->raise();
  }
  // onChange is hooked only after the layout steps, so the single Redraw below paints the finished
  // list.
  List1->onChange = [this] { Redraw(); };
  Redraw();
  return 0;
}

bool RQListBoxForm::TakeTextSpecial(const std::string& name, const std::string& value) {
  if (EqualsText(name, "BACKCOLOR")) {
    TEBackcolor = value;
  } else if (EqualsText(name, "FONT")) {
    TEFont = value;
  } else if (EqualsText(name, "STYLE")) {
    TEStyle = value;
  } else if (EqualsText(name, "FontSize")) {
    // A non-numeric size is still taken, so it is not passed on to other specials, but the size is
    // left as it was.
    if (IsNumeric(value)) TEFontSize = CLng(Val(value));
  } else if (EqualsText(name, "ForeColor")) {
    TEForeColor = value;
  } else {
    return false;
  }
  return true;
}

void RQListBoxForm::FillTextDefaults(const std::string& font) {
  if (TEAlignment.empty()) TEAlignment = "CENTER";
  if (TEBackcolor.empty()) TEBackcolor = "&HFFFFFF";
  if (TEFont.empty()) TEFont = font;
  // Only empty settings are filled in; a style of "NORMAL" becomes "STANDARD" and a size of 0
  // becomes 8.
  if (TEStyle.empty() || EqualsText(TEStyle, "NORMAL")) TEStyle = "STANDARD";
  if (TEFontSize == 0) TEFontSize = 8;
  if (TEForeColor.empty()) TEForeColor = "&H000000";
}

void RQListBoxForm::ApplyStyle() {
  if (List1 == nullptr) return;
  // A style changed from "Bold" to "Italic" keeps bold as well; only an empty, Normal or Standard
  // style clears the attributes.
  if (TEStyle.empty() || EqualsText(TEStyle, "Normal") || EqualsText(TEStyle, "Standard")) {
    List1->FontBold = List1->FontItalic = List1->FontStrikethru = List1->FontUnderline = false;
    return;
  }
  // Each word found switches its attribute on; nothing is switched off here.
  if (InStrText(TEStyle, "Bold") > 0) List1->FontBold = true;
  if (InStrText(TEStyle, "Italic") > 0) List1->FontItalic = true;
  if (InStrText(TEStyle, "Strikethru") > 0) List1->FontStrikethru = true;
  if (InStrText(TEStyle, "underline") > 0) List1->FontUnderline = true;
}

int32_t RQListBoxForm::RefreshLB() {
  if (List1 == nullptr) return 0;
  if (const auto back = ListColour(m_tool, TEBackcolor)) List1->BackColor = *back;
  List1->FontName = TEFont;
  ApplyStyle();
  // Unlike CreateElement, the size is applied without the twipsPerPixelY / 15 scaling. Relayout
  // runs even when SetFontSize refuses the size, so the colours and style still take effect. The
  // window's size and elementsvisible stay as they were.
  List1->SetFontSize(double(TEFontSize));
  if (const auto fore = ListColour(m_tool, TEForeColor)) List1->ForeColor = *fore;
  List1->Relayout();
  return 0;
}

int32_t RQListBoxForm::SetSelectedIndex(int32_t index, bool sendEvent) {
  // The flag makes List_Click swallow one report and is cleared afterwards in every case. An index
  // that passes the range check but names no entry changes nothing.
  m_suppressClick = !sendEvent;
  if (List1 != nullptr && index >= -kListIndexLimit - 1 && index <= kListIndexLimit) {
    List1->SetSelected(index, true);
    // The form may have been unloaded by the click's report.
    if (List1 != nullptr) List1->SetTopIndex(index);
  }
  m_suppressClick = false;
  return 0;
}

int32_t RQListBoxForm::UnloadAll() {
  Hide();
  // Out of the scene window, which may go before this form does.
  if (m_window) m_window->setParent(0);
  // With its callbacks cleared, later changes to the list neither redraw nor report anything. The
  // window and the surface remain until the destructor runs.
  if (List1 != nullptr) {
    List1->onClick = nullptr;
    List1->onDblClick = nullptr;
    List1->onKeyDown = nullptr;
    List1->onChange = nullptr;
  }
  m_tool = nullptr;
  m_bridge = nullptr;
  parentobject = nullptr;
  List1 = nullptr;
  return 0;
}

int32_t RQListBoxForm::Handle() const { return m_window ? m_window->handle() : 0; }

void RQListBoxForm::Move(int32_t left, int32_t top) {
  m_left = left;
  m_top = top;
  if (m_window) m_window->move(left, top);
}

void RQListBoxForm::SetParent(int32_t parentHandle) {
  if (m_window) m_window->setParent(parentHandle);
}

void RQListBoxForm::Show() {
  m_shown = true;
  if (m_window) m_window->show();
}

void RQListBoxForm::Hide() {
  m_shown = false;
  if (m_window) m_window->hide();
}

void RQListBoxForm::SetFocus() {
  if (m_window) m_window->setFocus();
}

int32_t RQListBoxForm::Width() const { return m_form ? m_form->width() : 0; }
int32_t RQListBoxForm::Height() const { return m_form ? m_form->height() : 0; }

const gfx::Canvas& RQListBoxForm::Drawing() const {
  // Without a surface, callers get a 1 by 1 canvas instead.
  static const gfx::Canvas empty(1, 1);
  return m_form ? m_form->canvas() : empty;
}

void RQListBoxForm::Redraw() {
  if (!m_form) return;
  gfx::Canvas& canvas = m_form->canvas();
  // The whole surface is filled first, so any area beyond the list shows the background colour.
  canvas.fill(List1 != nullptr ? List1->BackColor : gfx::rgb(255, 255, 255));
  if (List1 != nullptr) List1->Paint(canvas);
  m_form->invalidate(canvas.bounds());
}

int32_t RQListBoxForm::OwnerSceneIndex() const {
  // Without a bridge or an owner, the scene index is 0.
  return m_bridge != nullptr && parentobject != nullptr
             ? m_bridge->GetSceneIndex(parentobject->scene)
             : 0;
}

void RQListBoxForm::List_Click() {
  // The current entry is scrolled to the top before the suppress check, so a silent selection
  // still scrolls.
  if (List1 != nullptr && List1->ListIndex() >= 0) List1->SetTopIndex(List1->ListIndex());
  if (m_suppressClick) {
    m_suppressClick = false;
    return;
  }
  // Either the owner receives "ListClick" with its index, scene, scene index and name, or the
  // bridge receives "ListClicked" under the names kept at creation.
  if (SendEventsToParent) {
    if (parentobject == nullptr) return;
    RQElement* owner = parentobject;
    owner->UniversalObjectBefehl("ListClick",
                                 {m_ownerIndex, owner->scene, OwnerSceneIndex(), owner->BName});
  } else if (m_bridge != nullptr) {
    m_bridge->BefehlDown(m_ownerFunctionName, "ListClicked", m_ownerName, m_ownerIndex, "");
  }
}

void RQListBoxForm::List_DblClick() {
  if (parentobject == nullptr) return;
  RQElement* owner = parentobject;
  owner->UniversalObjectBefehl("ListDblClick",
                               {m_ownerIndex, owner->scene, OwnerSceneIndex(), owner->BName});
}

void RQListBoxForm::List_KeyDown(int16_t keyCode, int16_t shift) {
  if (parentobject == nullptr) return;
  RQElement* owner = parentobject;
  owner->UniversalObjectBefehl(
      "ListKeyDown", {m_ownerIndex, keyCode, shift, owner->scene, OwnerSceneIndex(), owner->BName});
}

void RQListBoxForm::Form_KeyDown(int16_t keyCode, int16_t shift) {
  // For a combo-box list, a movement key marks the click that the following List1->KeyDown may
  // report as one to be swallowed.
  if (comboBoxListe && IsNavigationKey(keyCode)) m_suppressClick = true;
  if (m_bridge != nullptr) m_bridge->KeyDown(keyCode, shift);
}

int32_t RQListBoxForm::Procedure(win::Message& m) {
  switch (m.message) {
    case win::msg::LButtonDown:
      // The window takes the focus first, so the key messages that follow reach this procedure.
      SetFocus();
      if (List1 != nullptr) List1->MouseDown(m.x, m.y);
      break;
    case win::msg::LButtonDblClk:
      if (List1 != nullptr) List1->DoubleClick(m.x, m.y);
      break;
    case win::msg::KeyDown: {
      // The key code is the low 16 bits of wParam.
      const auto key = int16_t(m.wParam);
      const int16_t shift = m.shift;
      Form_KeyDown(key, shift);  // the window sees each key before its list
      if (List1 != nullptr) List1->KeyDown(key, shift);
      // Handed on already: the key goes no further, also not to the window
      // under the list when the key closed it.
      m.wParam = 0;
      break;
    }
    default:
      break;
  }
  return 0;
}

}  // namespace korvan
