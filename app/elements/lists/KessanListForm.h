// The list view windows. KessanListForm carries one list of the outside
// list-view library (ZorvoTreeList, bound by name) for its owner element:
// the owner hands it column, font and icon definitions, lets it create the
// list under the owner's name inside its window, lays the window over its
// scene and drives the list through the members below. The form keeps no
// items: they live in the library's list, addressed by the owner's name,
// read afresh for every call. Mouse and key input over the list reaches the
// window and goes to the owner as "ListMouseDown", "ListMouseMove",
// "ListMouseUp", "ListKeyDown" and "ListKeyUp".
//
// KessanTreeForm is the tree view's window: it shows nothing.
//
// Without the library every list member does nothing and the queries answer
// 0 or the empty text; the window and the reports still work.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::win {
class Window;
struct Message;
}  // namespace platform::win

namespace korvan {

class RQElement;
class RQInterface;
class RQPersistanceMaster2;
class RQToolBox2;

// One column definition; widths, sizes and the font index in scene pixels.
struct ListViewColumn {
  std::string title;
  int32_t width = 0;
  int32_t fontIndex = 0;
  std::string bgPicture;
  int32_t bgPictureWidth = 0, bgPictureHeight = 0;
  int32_t bgRed = 0, bgGreen = 0, bgBlue = 0;
};

struct ListViewFont {
  std::string name;
  int32_t red = 0, green = 0, blue = 0;
  bool bold = false, italic = false;
  int32_t height = 0;  // also the row height of the items inserted with it
  int32_t width = 0;
};

struct ListViewIcon {
  std::string name;
  std::string path;
  std::string type;
};

// What the list view windows read of their owner besides the common fields.
class ListViewOwner {
 public:
  virtual ~ListViewOwner() = default;
  std::string BGPicPath;  // the list's background picture; empty for none
  bool NoHeader = false;
  bool UseStandardHeader = false;
};

// A path made of the picture folder and a name from the skin: nothing when
// the name is absolute or climbs out of the folder.
std::string SkinPicturePath(const std::string& folder, const std::string& name);

// What the owners of list view windows share in reading their specials and
// the window's reports.
namespace listview {
// A whole number; nothing for a value that is no number.
std::optional<int32_t> NumberOf(const std::string& value);
// Red, green and blue of a colour text ("&H" and the digits blue, green,
// red), each 0 where its digits are no hexadecimal number.
void SplitColour(const RQToolBox2* tool, std::string text, int32_t& red, int32_t& green,
                 int32_t& blue);
// The numbered specials "ICONNAME"n ("ICONPATH"n under the folder, "REG"n)
// and "FONTNAME"n ("FONTCOLOR"n, "BOLD"n, "ITALIC"n, "FONTSIZE"n scaled),
// each list to its first gap and at most `most`.
using SpecialLookup = std::function<std::string(const std::string& key)>;
void ReadIconsAndFonts(const SpecialLookup& special, const std::string& folder,
                       const std::function<int32_t(int32_t)>& scale, const RQToolBox2* tool,
                       int32_t most, std::vector<ListViewIcon>& icons,
                       std::vector<ListViewFont>& fonts);
int16_t Int16Of(const std::any& v);
int32_t Int32Of(const std::any& v);
float FloatOf(const std::any& v);
std::string TextOf(const std::any& v);
}  // namespace listview

class KessanListForm {
 public:
  KessanListForm();
  ~KessanListForm();
  KessanListForm(const KessanListForm&) = delete;
  KessanListForm& operator=(const KessanListForm&) = delete;

  // The list-view library the forms bind by name ("ZorvoTreeList"); tests
  // name one that is not there to see the forms without it.
  static void UseListLibrary(const std::string& name);

  // The load step: each table back to its empty entry 0.
  void Form_Load();
  void InitColumn(const std::string& columnTitle, int32_t columnWidth, int32_t columnFontindex,
                  const std::string& columnBGPicture, int32_t columnBGPictureHeight,
                  int32_t columnBGPictureWidth, int32_t columnBGBlue, int32_t columnBGGreen,
                  int32_t columnBGRed);
  void InitFont(const std::string& NewFontName, int32_t fontRed, int32_t fontGreen,
                int32_t fontBlue, bool fontBold, bool fontItalic, int32_t FontHeight,
                int32_t fontWidth);
  void InitIcon(const std::string& iconName, const std::string& iconPath,
                const std::string& iconType);
  // Places the window at the owner's rectangle grown by the offsets and
  // creates the list with its icons and columns (one default column when
  // none is defined).
  void CreateElement(RQElement* caller, RQPersistanceMaster2* PersistanceMaster,
                     RQToolBox2* toolobject, RQInterface* interfaceobject, int32_t elementindex,
                     const std::string& applikationsPath, int32_t xOffset = 0, int32_t yOffset = 0,
                     int32_t wOffset = 0, int32_t hOffset = 0);

  int32_t InsertColumn(const std::string& coltitle, int32_t colwidth, int32_t colFontindex,
                       const std::string& colBGPicture, int32_t colBGPictureHeight,
                       int32_t colBGPictureWidth, int32_t colBGBlue, int32_t colBGGreen,
                       int32_t colBGRed);
  // A font outside the table inserts nothing.
  void InsertListItem(int32_t elementindex, const std::string& itemtext, int32_t icon,
                      int32_t Font);
  void SetListItemFont(int32_t elementindex, int32_t Font);
  void SetListItemColor(int32_t elementindex, int32_t Red, int32_t Green, int32_t Blue);
  void SetListItemText(int32_t elementindex, int32_t subindex, const std::string& text);
  std::string GetListItemText(int32_t elementindex, int32_t subindex);
  void DeleteColumn(int32_t colindex);
  void DeleteListItem(int32_t elementindex);
  void SelectListItem(int32_t elementindex);
  int32_t GetSelectedListItem();
  int32_t LastClickedListItem();
  int32_t GetListItemCount();
  int32_t GetListItemsPerPage();
  void ScrollListPixels(int32_t x, int32_t y);
  void ScrollListToTop();
  void ScrollListToBottom();
  void ScrollListLineUp();
  void ScrollListLineDown();
  void GetListScrollRange(int32_t& pos, int32_t& all);
  void ListSetListFocus();
  // -1 shows the window and the list and gives it the focus; any other value
  // only sets the window's visibility.
  void Zeigen(int32_t visiblestate);
  // Hides the window and lets go of the owner and the services; the tables
  // and the library's list stay.
  void UnloadAll();

  int32_t hWnd() const;
  platform::win::Window* Window() const { return m_window.get(); }
  bool Visible() const { return m_shown; }
  const std::vector<ListViewColumn>& Columns() const { return m_columns; }
  const std::vector<ListViewFont>& Fonts() const { return m_fonts; }
  const std::vector<ListViewIcon>& Icons() const { return m_icons; }

  // ---- the window's events
  void Form_MouseDown(int16_t button, int16_t shift, float x, float y);
  void Form_MouseMove(int16_t button, int16_t shift, float x, float y);
  void Form_MouseUp(int16_t button, int16_t shift, float x, float y);
  void Form_KeyDown(int16_t keyCode, int16_t shift);
  void Form_KeyUp(int16_t keyCode, int16_t shift);

 private:
  std::string ListName() const;
  void InsertDefinedColumn(int32_t i);
  void MouseReport(const char* name, int16_t button, int16_t shift, float x, float y);
  void KeyReport(const char* name, int16_t keyCode, int16_t shift);
  int32_t Procedure(platform::win::Message& m);

  RQElement* m_owner = nullptr;
  RQPersistanceMaster2* m_persistence = nullptr;
  RQToolBox2* m_tool = nullptr;
  RQInterface* m_bridge = nullptr;
  int32_t m_elementIndex = 0;
  std::string m_appPath;
  std::vector<ListViewFont> m_fonts;
  std::vector<ListViewColumn> m_columns;
  std::vector<ListViewIcon> m_icons;
  int32_t m_width = 0;  // the window's width in pixels
  bool m_shown = false;
  std::unique_ptr<platform::win::Window> m_window;
};

class KessanTreeForm {
 public:
  KessanTreeForm();
  ~KessanTreeForm();
  void CreateElement(RQElement* caller, RQPersistanceMaster2* PersistanceMaster,
                     RQToolBox2* toolobject, RQInterface* interfaceobject, int32_t elementindex,
                     const std::string& applikationsPath);
  void Zeigen(int32_t visiblestate) {}
  void UnloadAll();
  int32_t hWnd() const;
  platform::win::Window* Window() const { return m_window.get(); }

 private:
  RQElement* m_owner = nullptr;
  RQToolBox2* m_tool = nullptr;
  RQInterface* m_bridge = nullptr;
  std::unique_ptr<platform::win::Window> m_window;
};

}  // namespace korvan
