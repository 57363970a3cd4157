// A list view and a text edit as the real engine builds them from a small
// skin and shows them on the X screen: the list's rows with their icons, a
// click that selects a row and reports it, and typed letters that each reach
// the application as a change. Leaves screenshots.
#include <gtest/gtest.h>

#include <QColor>
#include <QPainter>
#include <QRect>
#include <QTreeWidget>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "FixtureSkinSupport.h"
#include "SkinScreenSupport.h"
#include "elements/lists/RQKessan.h"
#include "elements/lists/RQTextEdit.h"
#include "elements/lists/TextBoxForms.h"
#include "foundation/windows/Hintergrund.h"
#include "gfx/Canvas.h"
#include "gfx/Surface.h"
#include "skin/scenes/RQSceneWindow.h"
#include "window/Screen.h"
#include "window/Window.h"
#include "window/dialogs/TextBox.h"
#include "window/events/Input.h"
#include "window/events/InputState.h"

namespace korvan::test {
namespace {

namespace gfx = platform::gfx;
namespace win = platform::win;
using fixture::Colour;
using fixture::Element;
using skingen::PictureSpec;

// The same magenta fills L_Icon, so magenta pixels inside the list mark drawn row icons.
constexpr gfx::Colour kIconColour = gfx::rgb(255, 0, 255);

skingen::SkinSpec ListSkin() {
  skingen::SkinSpec skin;
  skin.databaseName = "List skin";
  skin.baseName = "lists";
  skin.title = "Lists";
  skin.application = {{"BPM", "120"}};
  skin.texts = {{"K_NAME", "Name", ""}, {"K_SIZE", "Size", ""}};
  skingen::SceneSpec s;
  s.name = "T";
  s.file = "t.xml";
  s.window = {0, 0, 400, 300};
  s.defaultSubtyp = "Bitmap";
  s.pictures = {Colour("L_Grey", "&H404040"),
                PictureSpec{"BITMAP",
                            "L_Icon",
                            "",
                            "icon.bmp",
                            {0, 0, 16, 16},
                            [](QPainter& p, const QRect& r) { p.fillRect(r, QColor(255, 0, 255)); },
                            {}}};
  skingen::ElementSpec back = Element("T_BACK", "BUTTON notouch", {0, 0, 400, 300}, "first");
  back.group = "BUTTON";
  back.source = {{"PASSIVE", "L_Grey"}};
  skingen::ElementSpec list = Element("T_LIST", "LISTVIEW", {20, 20, 240, 200}, "second");
  list.function = {{"FUNCTIONNAME", "List"}};
  // The two columns, 150 and 90 pixels wide, together fill the list's 240; ICONPATH1 names the
  // icon.bmp that the skin writes for L_Icon.
  list.specials = {{"COLUMN1", "K_NAME"},        {"COLUMNWIDTH1", "150"},
                   {"COLUMNFONTINDEX1", "1"},    {"COLUMNBGCOLOR1", "&HE0C0A0"},
                   {"COLUMN2", "K_SIZE"},        {"COLUMNWIDTH2", "90"},
                   {"COLUMNFONTINDEX2", "1"},    {"COLUMNBGCOLOR2", "&HE0C0A0"},
                   {"FONTNAME1", "DejaVu Sans"}, {"FONTSIZE1", "14"},
                   {"FONTCOLOR1", "&H202020"},   {"ICONNAME1", "wave"},
                   {"ICONPATH1", "icon.bmp"}};
  // FUNCTIONNAME T_EDIT gives the prefix "RQBefehl T_EDIT=" of each change that the second test
  // counts.
  skingen::ElementSpec edit = Element("T_EDIT", "TEXTEDIT", {20, 240, 240, 30}, "second");
  edit.function = {{"FUNCTIONNAME", "T_EDIT"}};
  edit.specials = {{"FONT", "DejaVu Sans"}, {"FontSize", "12"}};
  s.elements = {back, list, edit};
  skin.scenes.push_back(std::move(s));
  return skin;
}

class ListViewScreen : public SkinScreen {
 protected:
  ListViewScreen() { Show(ListSkin()); }
  // The number of recorded calls that begin with prefix.
  int32_t Count(const std::string& prefix) const { return int32_t(Taken(prefix).size()); }
};

TEST_F(ListViewScreen, TheListShowsItsRowsWithIconsAndAClickSelectsARow) {
  ASSERT_TRUE(engine.m_hintergrund->Surface().waitExposed());
  const int32_t index = engine.Index("T_LIST");
  auto* view = dynamic_cast<RQKessan*>(engine.ElementAt(index));
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->Icons().size(), 2u);
  EXPECT_TRUE(std::filesystem::exists(view->Icons()[1].path)) << view->Icons()[1].path;
  // Six rows, "beat 01" to "beat 06", each with a size in column 1 from "100 kB" to "105 kB"; row
  // 2 therefore reads "beat 03".
  for (int32_t i = 0; i < 6; ++i) {
    engine.ListView_InsertListItem(index, i, "beat 0" + std::to_string(i + 1), 0, 1);
    engine.ListView_SetListItemText(index, i, 1, std::to_string(100 + i) + " kB");
  }
  EXPECT_EQ(engine.ListView_GetListItemCount(index), 6);
  EXPECT_EQ(engine.ListView_GetListItemText(index, 2, 0), "beat 03");
  ASSERT_TRUE(view->ListForm()->Visible());
  std::unique_ptr<gfx::Canvas> screen = Grab("list-view.png");
  ASSERT_NE(screen, nullptr);
  // The icon of the first row at the list's left edge.
  int32_t x = 20, y = 20;
  Scene().Window().clientToScreen(x, y);
  int32_t icon = 0;
  // Scans 30 x 80 pixels from that corner; more than 160 magenta pixels, ten lines of a
  // 16-pixel-wide icon, shows that icons are drawn in the first rows.
  for (int32_t dy = 0; dy < 80; ++dy)
    for (int32_t dx = 0; dx < 30; ++dx) icon += screen->pixel(x + dx, y + dy) == kIconColour;
  EXPECT_GT(icon, 16 * 10);

  // A click on the middle of the third row.
  QWidget* host = win::detail::widgetOf(view->ListForm()->hWnd());
  auto* tree = host != nullptr ? host->findChild<QTreeWidget*>() : nullptr;
  ASSERT_NE(tree, nullptr);
  const QRect row = tree->visualItemRect(tree->topLevelItem(2));
  const QPoint middle = tree->viewport()->mapToGlobal(row.center());
  const int32_t clickY = middle.y();
  ASSERT_TRUE(Xdotool("mousemove " + std::to_string(middle.x()) + " " + std::to_string(clickY) +
                      " click 1"));
  // Pumps messages until the selection becomes row 2; on failure the stream shows the last
  // selected row.
  EXPECT_TRUE(PumpUntil([&] { return engine.ListView_GetSelectedListItem(index) == 2; }))
      << engine.ListView_GetSelectedListItem(index);
  EXPECT_EQ(engine.ListView_LastClickedListItem(index), 2);
  std::string down;
  // rfind(prefix, 0) == 0 tests whether the call starts with the prefix; the last ListMouseDown
  // call is kept, and it must name the list and row 2.
  for (const std::string& call : module.calls)
    if (call.rfind("Universalereignis ListMouseDown", 0) == 0) down = call;
  EXPECT_NE(down.find("s'T_LIST' i2"), std::string::npos) << down;
  Grab("list-view-clicked.png");
}

TEST_F(ListViewScreen, TypedLettersEachReachTheApplicationAsAChange) {
  ASSERT_TRUE(engine.m_hintergrund->Surface().waitExposed());
  auto* edit = dynamic_cast<RQTextEdit*>(engine.ElementAt(engine.Index("T_EDIT")));
  ASSERT_NE(edit, nullptr);
  ASSERT_NE(edit->Form(), nullptr);
  ASSERT_TRUE(edit->Form()->Visible());
  const gfx::Rect box = edit->Form()->Window()->screenRect();
  // A click 40 pixels in from the left edge at mid-height gives the edit keyboard focus; the test
  // waits until the text field reports focus before typing.
  ASSERT_TRUE(Xdotool("mousemove " + std::to_string(box.left + 40) + " " +
                      std::to_string(box.top + box.height() / 2) + " click 1"));
  ASSERT_TRUE(PumpUntil([&] { return edit->Form()->Text1()->hasFocus(); }));
  // Clearing the record after the focus click means that only the typed letters are counted.
  module.calls.clear();
  // Types a, b and c 40 ms apart; once the text reads "abc", each letter must have produced its
  // own textChanged, three in all.
  ASSERT_TRUE(Xdotool("type --delay 40 abc"));
  EXPECT_TRUE(PumpUntil([&] { return edit->GetEditText() == "abc"; })) << edit->GetEditText();
  EXPECT_EQ(Count("RQBefehl T_EDIT=textChanged T_EDIT#"), 3);
  Grab("text-edit.png");
}

}  // namespace
}  // namespace korvan::test
