/*
 * Places an element's list in its own top-level window and drives a list held in a separately
 * loaded library, calling that library's routines by name and skipping any routine the library
 * lacks. A KessanListForm is used in order: the Init methods fill its font, column and icon
 * tables, CreateElement places the window and creates the list from those tables, and the item and
 * column methods then change it, most of them first selecting the list by the owner element's
 * name. Mouse and key messages on the host window go back to the owner element as named commands
 * carrying its scene and index. The listview helpers read numbered icon and font settings and
 * std::any arguments, while KessanTreeForm only holds its owner and a hidden window.
 */
#include "elements/lists/KessanListForm.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <vector>

#include "foundation/elementbridge/RQElement.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/forms/Cp1252.h"
#include "foundation/forms/DeclaredRoutines.h"
#include "foundation/forms/Forms.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "window/Message.h"
#include "window/Window.h"

namespace korvan {

namespace win = platform::win;

namespace {

constexpr int32_t kHeaderlessStyle = 16389;  // report view, single selection, no header
constexpr int32_t kListStyle = 5;            // report view, single selection
// Bytes offered to GetListItemTextVB on the first ask, terminator included; a text that does not
// fit is read again with a buffer sized from the length the routine reported.
constexpr int32_t kTextBuffer = 1024;

// The library every routine is looked up in, kept as a function-local static so UseListLibrary can
// rename it; each lookup made after a rename uses the new name.
std::string& ListLibrary() {
  static std::string library = "ZorvoTreeList";
  return library;
}

// Each caller checks the result for null and skips the call when the library lacks the routine, so
// a missing routine makes the operation do nothing instead of failing.
template <class Fn>
Fn* Routine(const char* name) {
  return DeclaredRoutine<Fn>(ListLibrary(), name);
}

// Every text handed to the library passes through here from UTF-8 to Windows-1252; texts read back
// are converted the other way with Cp1252ToUtf8.
std::string Narrow(const std::string& text) { return Utf8ToCp1252(text); }

// Booleans reach the library as -1 for true and 0 for false, not as 1.
int32_t Flag(bool value) { return value ? -1 : 0; }

// Selects a list by name; methods whose routines take only item or column numbers call this first.
void SwitchTo(const std::string& list) {
  if (auto* fn = Routine<void(const char*)>("SwitchToListVB")) fn(list.c_str());
}

// Gives none when the routine is missing, so a caller cannot tell an absent routine from a real
// answer equal to none; each caller in this file passes 0.
int32_t NamedNumber(const char* routine, const std::string& list, int32_t none) {
  auto* fn = Routine<int32_t(const char*)>(routine);
  return fn != nullptr ? fn(list.c_str()) : none;
}

void NamedCall(const char* routine, const std::string& list, int32_t value) {
  if (auto* fn = Routine<void(const char*, int32_t)>(routine)) fn(list.c_str(), value);
}

using InsertColumnFn = int32_t(int32_t, const char*, int32_t, int32_t, const char*, int32_t,
                               int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, const char*,
                               int32_t, int32_t, int32_t, int32_t, int32_t, int32_t);

// The mouse buttons of a message: 1 left, 2 right, 4 middle.
int16_t ButtonsOf(const win::Message& m) {
  // A press, release or double click names its own button; any other message, such as a move,
  // reports every button held, read from the low word of wParam. A move with left and right held
  // gives 1 | 2 = 3.
  switch (m.message) {
    case win::msg::LButtonDown:
    case win::msg::LButtonUp:
    case win::msg::LButtonDblClk:
      return 1;
    case win::msg::RButtonDown:
    case win::msg::RButtonUp:
    case win::msg::RButtonDblClk:
      return 2;
    case win::msg::MButtonDown:
    case win::msg::MButtonUp:
    case win::msg::MButtonDblClk:
      return 4;
    default: {
      const int32_t held = win::lowWord(m.wParam);
      return int16_t(((held & win::mk::LButton) ? 1 : 0) | ((held & win::mk::RButton) ? 2 : 0) |
                     ((held & win::mk::MButton) ? 4 : 0));
    }
  }
}

}  // namespace

// Joins a skin-relative name onto folder by plain concatenation, so folder must already end in a
// separator. An empty name gives the folder itself; a name starting with a slash or backslash,
// with a colon as its second character, or holding a ".." segment anywhere gives an empty path.
// Example: folder "skin/" and name "icons/a.png" give "skin/icons/a.png", while "icons/../a.png"
// gives "".
std::string SkinPicturePath(const std::string& folder, const std::string& name) {
  if (name.empty()) return folder;
  if (name.front() == '/' || name.front() == '\\' || (name.size() > 1 && name[1] == ':')) return {};
  size_t start = 0;
  // Walks the segments between separators one by one; a name ending in a separator yields a last
  // empty segment, and finding no further separator ends the walk.
  while (start <= name.size()) {
    const size_t end = name.find_first_of("/\\", start);
    const std::string part = name.substr(start, end == std::string::npos ? end : end - start);
    if (part == "..") return {};
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return folder + name;
}

namespace listview {

// Non-numeric text gives no value; a number is clamped to the int32 range before CLng, so
// "3000000000" gives 2147483647.
std::optional<int32_t> NumberOf(const std::string& value) {
  if (!IsNumeric(value)) return std::nullopt;
  return CLng(std::clamp(Val(value), -2147483648.0, 2147483647.0));
}

// After RGBHexen, when a toolbox is given, the digits are read in pairs from position 2 as blue,
// then green, then red. Example: "&H0000FF" gives blue 0, green 0, red 255. A pair missing from a
// short text, or one that is not numeric, gives 0.
void SplitColour(const RQToolBox2* tool, std::string text, int32_t& red, int32_t& green,
                 int32_t& blue) {
  if (tool != nullptr) text = tool->RGBHexen(text);
  const auto part = [&text](size_t at) {
    if (text.size() < at + 2) return 0;
    const std::string digits = "&H" + text.substr(at, 2);
    return IsNumeric(digits) ? CLng(Val(digits)) & 0xFF : 0;
  };
  blue = part(2);
  green = part(4);
  red = part(6);
}

// Reads ICONNAME1, ICONPATH1 and REG1, then the keys numbered 2 and so on up to most, stopping at
// the first number whose name is empty, so a gap ends the list; fonts are read the same way from
// FONTNAME1 on. Results are appended after whatever icons and fonts already hold.
void ReadIconsAndFonts(const SpecialLookup& special, const std::string& folder,
                       const std::function<int32_t(int32_t)>& scale, const RQToolBox2* tool,
                       int32_t most, std::vector<ListViewIcon>& icons,
                       std::vector<ListViewFont>& fonts) {
  const auto numbered = [&special](const char* key, int32_t n) {
    return special(key + std::to_string(n));
  };
  for (int32_t n = 1; n <= most; ++n) {
    const std::string name = numbered("ICONNAME", n);
    if (name.empty()) break;
    icons.push_back({name, SkinPicturePath(folder, numbered("ICONPATH", n)), numbered("REG", n)});
  }
  for (int32_t n = 1; n <= most; ++n) {
    const std::string name = numbered("FONTNAME", n);
    if (name.empty()) break;
    ListViewFont f;
    f.name = name;
    const std::string colour = numbered("FONTCOLOR", n);
    // A font without FONTCOLOR is black; BOLD and ITALIC count only when EqualsText finds them
    // equal to "true".
    SplitColour(tool, colour.empty() ? "&H000000" : colour, f.red, f.green, f.blue);
    f.bold = EqualsText(numbered("BOLD", n), "true");
    f.italic = EqualsText(numbered("ITALIC", n), "true");
    // A missing size means 10 before scaling; a size that is not a number scales 0.
    std::string size = numbered("FONTSIZE", n);
    if (size.empty()) size = "10";
    f.height = scale(NumberOf(size).value_or(0));
    fonts.push_back(f);
  }
}

// These read arguments passed as std::any, accepting only the two types each one checks and giving
// 0 or an empty text for anything else; Int16Of narrows an int32 to 16 bits.
int16_t Int16Of(const std::any& v) {
  if (const auto* p = std::any_cast<int16_t>(&v)) return *p;
  if (const auto* p = std::any_cast<int32_t>(&v)) return int16_t(*p);
  return 0;
}
int32_t Int32Of(const std::any& v) {
  if (const auto* p = std::any_cast<int32_t>(&v)) return *p;
  if (const auto* p = std::any_cast<int16_t>(&v)) return *p;
  return 0;
}
float FloatOf(const std::any& v) {
  if (const auto* p = std::any_cast<float>(&v)) return *p;
  if (const auto* p = std::any_cast<double>(&v)) return float(*p);
  return 0;
}
std::string TextOf(const std::any& v) {
  if (const auto* p = std::any_cast<std::string>(&v)) return *p;
  return {};
}

}  // namespace listview

// ---- KessanListForm

void KessanListForm::UseListLibrary(const std::string& name) { ListLibrary() = name; }

// The host window is created hidden and off the taskbar, with all its messages going to Procedure;
// Form_Load then seeds the tables.
KessanListForm::KessanListForm() {
  win::Window::Options options;
  options.taskbar = false;
  options.background = 0;  // the window-frame colour
  m_window = std::make_unique<win::Window>(options);
  m_window->hide();
  m_window->setProcedure([this](win::Message& m) { return Procedure(m); });
  Form_Load();
}

KessanListForm::~KessanListForm() = default;

// Puts one default entry at index 0 of the font, column and icon tables, so entries added later
// start at index 1. CreateElement skips index 0 of columns and icons, while font index 0 stays
// usable as a default font.
void KessanListForm::Form_Load() {
  m_fonts.assign(1, ListViewFont{});
  m_columns.assign(1, ListViewColumn{});
  m_icons.assign(1, ListViewIcon{});
}

// Only records the column; it reaches the list when CreateElement runs, so a column added after
// CreateElement needs InsertColumn instead.
void KessanListForm::InitColumn(const std::string& columnTitle, int32_t columnWidth,
                                int32_t columnFontindex, const std::string& columnBGPicture,
                                int32_t columnBGPictureHeight, int32_t columnBGPictureWidth,
                                int32_t columnBGBlue, int32_t columnBGGreen, int32_t columnBGRed) {
  ListViewColumn c;
  c.title = columnTitle;
  c.width = columnWidth;
  c.fontIndex = columnFontindex;
  c.bgPicture = columnBGPicture;
  c.bgPictureWidth = columnBGPictureWidth;
  c.bgPictureHeight = columnBGPictureHeight;
  c.bgRed = columnBGRed, c.bgGreen = columnBGGreen, c.bgBlue = columnBGBlue;
  m_columns.push_back(c);
}

// Appended after the default entry, so the first font added here has index 1, the number columns
// and items then pass as their font.
void KessanListForm::InitFont(const std::string& NewFontName, int32_t fontRed, int32_t fontGreen,
                              int32_t fontBlue, bool fontBold, bool fontItalic, int32_t FontHeight,
                              int32_t fontWidth) {
  m_fonts.push_back(
      {NewFontName, fontRed, fontGreen, fontBlue, fontBold, fontItalic, FontHeight, fontWidth});
}

// The icon's table position less one becomes its image number when CreateElement adds it.
void KessanListForm::InitIcon(const std::string& iconName, const std::string& iconPath,
                              const std::string& iconType) {
  m_icons.push_back({iconName, iconPath, iconType});
}

// Without an owner, every routine gets an empty list name.
std::string KessanListForm::ListName() const { return m_owner ? Narrow(m_owner->BName) : ""; }

// Stores the collaborators, then, only when there is a caller, places the host window and creates
// the list inside it. Sums are made in 64 bits and clamped, keeping sizes in 0..32767 and
// positions in -32768..32767: BWidth 40000 with wOffset 0 gives width 32767, and BLeft -40000 with
// xOffset 0 gives -32768.
void KessanListForm::CreateElement(RQElement* caller, RQPersistanceMaster2* PersistanceMaster,
                                   RQToolBox2* toolobject, RQInterface* interfaceobject,
                                   int32_t elementindex, const std::string& applikationsPath,
                                   int32_t xOffset, int32_t yOffset, int32_t wOffset,
                                   int32_t hOffset) {
  m_owner = caller;
  m_persistence = PersistanceMaster;
  m_tool = toolobject;
  m_bridge = interfaceobject;
  m_elementIndex = elementindex;
  m_appPath = applikationsPath;
  if (m_owner == nullptr) return;
  const auto extent = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, 0, 32767)); };
  const auto place = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, -32768, 32767)); };
  m_width = extent(int64_t(m_owner->BWidth) + wOffset);
  const int32_t height = extent(int64_t(m_owner->BHeight) + hOffset);
  m_window->setGeometry(place(int64_t(m_owner->BLeft) + xOffset),
                        place(int64_t(m_owner->BTop) + yOffset), m_width, height);
  m_window->raise();

  // An owner that is not a ListViewOwner gets a header, an empty background picture path and the
  // standard-header flag off.
  const auto* look = dynamic_cast<ListViewOwner*>(m_owner);
  const std::string name = ListName();
  if (auto* create = Routine<void(const char*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                  int32_t, int32_t, const char*)>("CreateExtendedListVB")) {
    const bool noHeader = look != nullptr && look->NoHeader;
    create(name.c_str(), m_window->handle(), 0, 0, m_width, height,
           noHeader ? kHeaderlessStyle : kListStyle, 0, 0,
           Narrow(look != nullptr ? look->BGPicPath : "").c_str());
  }
  // An image list is set up only when icons beyond the default exist; icon i is added as image
  // number i - 1.
  if (m_icons.size() > 1) {
    if (auto* init =
            Routine<void(const char*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)>(
                "InitImageListVB"))
      init(name.c_str(), 16, 16, 33, 0, 4, 1);
    auto* add = Routine<void(const char*, const char*, int32_t*)>("AddIconVB");
    for (size_t i = 1; add != nullptr && i < m_icons.size(); ++i) {
      int32_t number = int32_t(i) - 1;
      add(name.c_str(), Narrow(m_icons[i].path).c_str(), &number);
    }
  }
  // Defined columns are inserted in table order; with none, one untitled column at index 0 spans
  // the whole window width.
  if (m_columns.size() > 1) {
    for (size_t i = 1; i < m_columns.size(); ++i) InsertDefinedColumn(int32_t(i));
  } else if (auto* insert = Routine<InsertColumnFn>("InsertColumnVB")) {
    insert(0, "", 0 + m_width, 0, "", 0, 0, 0, 0, 0, 0, 0, "", 0, 0,
           Flag(look != nullptr && look->UseStandardHeader), 0, 0, 0);
  }
}

// Indexes outside the table, including the default column 0, are ignored.
void KessanListForm::InsertDefinedColumn(int32_t i) {
  if (i < 1 || size_t(i) >= m_columns.size()) return;
  const ListViewColumn& c = m_columns[size_t(i)];
  // A column whose font is not in the table is left out.
  if (c.fontIndex < 0 || size_t(c.fontIndex) >= m_fonts.size()) return;
  const ListViewFont& f = m_fonts[size_t(c.fontIndex)];
  auto* insert = Routine<InsertColumnFn>("InsertColumnVB");
  if (insert == nullptr) return;
  const auto* look = dynamic_cast<ListViewOwner*>(m_owner);
  insert(i, Narrow(c.title).c_str(), c.width, i - 1, Narrow(f.name).c_str(), f.width, f.height,
         Flag(f.italic), Flag(f.bold), f.red, f.green, f.blue, Narrow(c.bgPicture).c_str(),
         c.bgPictureWidth, c.bgPictureHeight, Flag(look != nullptr && look->UseStandardHeader),
         c.bgRed, c.bgGreen, c.bgBlue);
}

// Adds a column to a list that already exists. The column is recorded with InitColumn first, so it
// stays in the table even when this returns 0 for a bad font index, a missing owner or a missing
// routine; otherwise the routine's result is returned.
int32_t KessanListForm::InsertColumn(const std::string& coltitle, int32_t colwidth,
                                     int32_t colFontindex, const std::string& colBGPicture,
                                     int32_t colBGPictureHeight, int32_t colBGPictureWidth,
                                     int32_t colBGBlue, int32_t colBGGreen, int32_t colBGRed) {
  SwitchTo(ListName());
  InitColumn(coltitle, colwidth, colFontindex, colBGPicture, colBGPictureHeight, colBGPictureWidth,
             colBGBlue, colBGGreen, colBGRed);
  // The new column's index is its table position, which counts the default at 0, so the first
  // column added gets 1.
  const auto n = int32_t(m_columns.size()) - 1;
  if (colFontindex < 0 || size_t(colFontindex) >= m_fonts.size() || m_owner == nullptr) return 0;
  const ListViewColumn& c = m_columns[size_t(n)];
  const ListViewFont& f = m_fonts[size_t(colFontindex)];
  auto* insert = Routine<InsertColumnFn>("InsertColumnVB");
  if (insert == nullptr) return 0;
  const auto* look = dynamic_cast<ListViewOwner*>(m_owner);
  return insert(n, Narrow(c.title).c_str(), c.width, n - 1, Narrow(f.name).c_str(), f.width,
                f.height, Flag(f.italic), Flag(f.bold), f.red, f.green, f.blue,
                Narrow(c.bgPicture).c_str(), c.bgPictureWidth, c.bgPictureHeight,
                Flag(look != nullptr && look->UseStandardHeader), c.bgRed, c.bgGreen, c.bgBlue);
}

// An item whose font index is outside the table is not inserted at all; otherwise the row height
// is set to the font's height before the insert.
void KessanListForm::InsertListItem(int32_t elementindex, const std::string& itemtext, int32_t icon,
                                    int32_t Font) {
  const std::string name = ListName();
  SwitchTo(name);
  if (Font < 0 || size_t(Font) >= m_fonts.size()) return;
  const ListViewFont& f = m_fonts[size_t(Font)];
  NamedCall("SetItemHeightVB", name, f.height);
  if (auto* insert = Routine<void(int32_t, const char*, int32_t, const char*, int32_t, int32_t,
                                  int32_t, int32_t, int32_t, int32_t, int32_t)>("InsertListItemVB"))
    insert(elementindex, Narrow(itemtext).c_str(), icon, Narrow(f.name).c_str(), f.width, f.height,
           Flag(f.italic), Flag(f.bold), f.red, f.green, f.blue);
}

// The font is copied, and its colour is applied through SetListItemColor, which switches to the
// list again.
void KessanListForm::SetListItemFont(int32_t elementindex, int32_t Font) {
  SwitchTo(ListName());
  if (Font < 0 || size_t(Font) >= m_fonts.size()) return;
  const ListViewFont f = m_fonts[size_t(Font)];
  if (auto* set = Routine<void(int32_t, const char*, int32_t, int32_t, int32_t, int32_t)>(
          "SetListItemFontVB"))
    set(elementindex, Narrow(f.name).c_str(), f.width, f.height, Flag(f.italic), Flag(f.bold));
  SetListItemColor(elementindex, f.red, f.green, f.blue);
}

void KessanListForm::SetListItemColor(int32_t elementindex, int32_t Red, int32_t Green,
                                      int32_t Blue) {
  SwitchTo(ListName());
  if (auto* set = Routine<void(int32_t, int32_t, int32_t, int32_t)>("SetListItemColorVB"))
    set(elementindex, Red, Green, Blue);
}

void KessanListForm::SetListItemText(int32_t elementindex, int32_t subindex,
                                     const std::string& text) {
  SwitchTo(ListName());
  if (auto* set = Routine<void(int32_t, int32_t, const char*)>("SetListItemTextVB"))
    set(elementindex, subindex, Narrow(text).c_str());
}

// Returns the text as UTF-8, or an empty text when the routine is missing.
std::string KessanListForm::GetListItemText(int32_t elementindex, int32_t subindex) {
  SwitchTo(ListName());
  auto* get = Routine<int32_t(int32_t, int32_t, char*, int32_t)>("GetListItemTextVB");
  if (get == nullptr) return {};
  std::vector<char> buffer(kTextBuffer, 0);
  const int32_t length = get(elementindex, subindex, buffer.data(), int32_t(buffer.size()));
  // A longer text is asked for again with room for all of it.
  if (length >= int32_t(buffer.size())) {
    buffer.assign(size_t(length) + 1, 0);
    get(elementindex, subindex, buffer.data(), int32_t(buffer.size()));
  }
  // The last byte is forced to zero so the buffer ends as a C string whatever the routine wrote.
  buffer.back() = 0;
  return Cp1252ToUtf8(buffer.data());
}

void KessanListForm::DeleteColumn(int32_t colindex) {
  SwitchTo(ListName());
  if (auto* fn = Routine<void(int32_t)>("DeleteColumnVB")) fn(colindex);
}

void KessanListForm::DeleteListItem(int32_t elementindex) {
  SwitchTo(ListName());
  if (auto* fn = Routine<void(int32_t)>("DeleteListItemVB")) fn(elementindex);
}

void KessanListForm::SelectListItem(int32_t elementindex) {
  SwitchTo(ListName());
  if (auto* fn = Routine<void(int32_t)>("SelectListItemVB")) fn(elementindex);
}

// These counts and positions are 0 when the routine is missing.
int32_t KessanListForm::GetSelectedListItem() {
  return NamedNumber("GetSelectedListItemVB", ListName(), 0);
}

int32_t KessanListForm::LastClickedListItem() {
  return NamedNumber("LastClickedListItemVB", ListName(), 0);
}

int32_t KessanListForm::GetListItemCount() { return NamedNumber("GetItemCountVB", ListName(), 0); }

int32_t KessanListForm::GetListItemsPerPage() {
  return NamedNumber("GetItemsPerPageVB", ListName(), 0);
}

// The scroll and focus calls pass the list name themselves and do not switch to the list first.
void KessanListForm::ScrollListPixels(int32_t x, int32_t y) {
  if (auto* fn = Routine<void(const char*, int32_t, int32_t)>("ScrollListVB"))
    fn(ListName().c_str(), x, y);
}

void KessanListForm::ScrollListToTop() { NamedCall("ScrollToTopVB", ListName(), 1); }
void KessanListForm::ScrollListToBottom() { NamedCall("ScrollToBottomVB", ListName(), 1); }

void KessanListForm::ScrollListLineUp() {
  if (auto* fn = Routine<void(const char*, int32_t, int32_t)>("ScrollLineVB"))
    fn(ListName().c_str(), 1, -1);
}

void KessanListForm::ScrollListLineDown() {
  if (auto* fn = Routine<void(const char*, int32_t, int32_t)>("ScrollLineVB"))
    fn(ListName().c_str(), 1, 0);
}

// pos and all keep what the caller put in them when the routine is missing.
void KessanListForm::GetListScrollRange(int32_t& pos, int32_t& all) {
  if (auto* fn = Routine<void(const char*, int32_t, int32_t*, int32_t*)>("GetScrollRangeVB"))
    fn(ListName().c_str(), 1, &pos, &all);
}

void KessanListForm::ListSetListFocus() {
  if (auto* fn = Routine<void(const char*)>("SetFocusVB")) fn(ListName().c_str());
}

// -1 shows the host window, tells the list to show and gives it the focus; any other nonzero value
// only shows the host window, and 0 hides it.
void KessanListForm::Zeigen(int32_t visiblestate) {
  const std::string name = ListName();
  SwitchTo(name);
  if (visiblestate == -1) {
    m_shown = true;
    m_window->show();
    NamedCall("ShowWindowVB", name, 1);
    if (auto* fn = Routine<void(const char*)>("SetFocusVB")) fn(name.c_str());
    return;
  }
  m_shown = visiblestate != 0;
  if (m_shown) {
    m_window->show();
  } else {
    m_window->hide();
  }
}

// Hides the window and drops the references: afterwards ListName is empty and mouse and key
// reports are dropped, while the tables and the window itself remain.
void KessanListForm::UnloadAll() {
  m_shown = false;
  m_window->hide();
  m_owner = nullptr;
  m_persistence = nullptr;
  m_tool = nullptr;
  m_bridge = nullptr;
}

int32_t KessanListForm::hWnd() const { return m_window->handle(); }

// ---- reports

void KessanListForm::MouseReport(const char* name, int16_t button, int16_t shift, float x,
                                 float y) {
  // Without an owner nothing is sent. The command carries element index, button, shift, x, y,
  // scene, scene index and element name, with scene index 0 when there is no bridge.
  if (m_owner == nullptr) return;
  const int32_t sceneIndex = m_bridge != nullptr ? m_bridge->GetSceneIndex(m_owner->scene) : 0;
  RQElement* owner = m_owner;
  owner->UniversalObjectBefehl(
      name, {std::any(m_elementIndex), std::any(button), std::any(shift), std::any(x), std::any(y),
             std::any(owner->scene), std::any(sceneIndex), std::any(owner->BName)});
}

// Key reports carry the same arguments as mouse reports, with key code and shift in place of
// button, shift and position.
void KessanListForm::KeyReport(const char* name, int16_t keyCode, int16_t shift) {
  if (m_owner == nullptr) return;
  const int32_t sceneIndex = m_bridge != nullptr ? m_bridge->GetSceneIndex(m_owner->scene) : 0;
  RQElement* owner = m_owner;
  owner->UniversalObjectBefehl(
      name, {std::any(m_elementIndex), std::any(keyCode), std::any(shift), std::any(owner->scene),
             std::any(sceneIndex), std::any(owner->BName)});
}

void KessanListForm::Form_MouseDown(int16_t button, int16_t shift, float x, float y) {
  MouseReport("ListMouseDown", button, shift, x, y);
}
void KessanListForm::Form_MouseMove(int16_t button, int16_t shift, float x, float y) {
  MouseReport("ListMouseMove", button, shift, x, y);
}
void KessanListForm::Form_MouseUp(int16_t button, int16_t shift, float x, float y) {
  MouseReport("ListMouseUp", button, shift, x, y);
}
void KessanListForm::Form_KeyDown(int16_t keyCode, int16_t shift) {
  KeyReport("ListKeyDown", keyCode, shift);
}
void KessanListForm::Form_KeyUp(int16_t keyCode, int16_t shift) {
  KeyReport("ListKeyUp", keyCode, shift);
}

// Turns the host window's presses, releases, moves and key messages into the Form_ handlers, which
// report them to the owner; double clicks and other messages are not reported, and 0 is returned
// for every message. The key code is the low 16 bits of wParam.
int32_t KessanListForm::Procedure(win::Message& m) {
  switch (m.message) {
    case win::msg::LButtonDown:
    case win::msg::RButtonDown:
    case win::msg::MButtonDown:
      Form_MouseDown(ButtonsOf(m), m.shift, m.x, m.y);
      break;
    case win::msg::LButtonUp:
    case win::msg::RButtonUp:
    case win::msg::MButtonUp:
      Form_MouseUp(ButtonsOf(m), m.shift, m.x, m.y);
      break;
    case win::msg::MouseMove:
      Form_MouseMove(ButtonsOf(m), m.shift, m.x, m.y);
      break;
    case win::msg::KeyDown:
      Form_KeyDown(int16_t(m.wParam), m.shift);
      break;
    case win::msg::KeyUp:
      Form_KeyUp(int16_t(m.wParam), m.shift);
      break;
    default:
      break;
  }
  return 0;
}

// ---- KessanTreeForm

KessanTreeForm::KessanTreeForm() {
  // The tree form's window is created hidden with no procedure set and no tables seeded.
  win::Window::Options options;
  options.taskbar = false;
  options.background = 0;
  m_window = std::make_unique<win::Window>(options);
  m_window->hide();
}

KessanTreeForm::~KessanTreeForm() = default;

// Keeps only the caller, toolbox and bridge; the other arguments are ignored and the window is
// neither placed nor shown.
void KessanTreeForm::CreateElement(RQElement* caller, RQPersistanceMaster2*, RQToolBox2* toolobject,
                                   RQInterface* interfaceobject, int32_t, const std::string&) {
  m_owner = caller;
  m_tool = toolobject;
  m_bridge = interfaceobject;
}

// Hides the window and drops the three references.
void KessanTreeForm::UnloadAll() {
  m_window->hide();
  m_owner = nullptr;
  m_tool = nullptr;
  m_bridge = nullptr;
}

int32_t KessanTreeForm::hWnd() const { return m_window->handle(); }

}  // namespace korvan
