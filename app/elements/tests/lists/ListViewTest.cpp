// The list view element, its window and the list-view library bound by name:
// columns, fonts and icons from the numbered specials (stopping at the first
// gap and after 100), colours split blue, green, red, the header switch,
// items with their fonts, the press on an item reported with the item, the
// tree view that shows nothing, and picture names that leave the skin's
// folder refused.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTreeWidget>
#include <memory>
#include <string>
#include <vector>

#include "LookupEngine.h"
#include "elements/lists/KessanListForm.h"
#include "elements/lists/RQKessan.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/forms/DeclaredRoutines.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "gfx/Surface.h"
#include "window/Window.h"
#include "window/events/Input.h"
#include "window/events/InputState.h"

namespace korvan {
namespace {

namespace gfx = platform::gfx;
namespace win = platform::win;

using Specials = std::vector<std::pair<std::string, std::string>>;

// Each test builds one list element at a time through Make; the engine, bridge, tool box and
// persistence object live as long as the fixture and are shared by every element a test makes.
class ListView : public ::testing::Test {
 protected:
  ListView() {
    // The engine knows the scene "POOL" as index 3; a reported press carries that 3 after the
    // scene's name.
    engine.scenes = {{"POOL", 3}};
    bridge.SetAppMaster(&engine);
    bridge.appPath = "/app/";
  }
  // The list library is switched back to "ZorvoTreeList" and its UnloadAllVB routine is called
  // only if it resolves. A test that chose another library therefore doesn't leave that choice
  // behind. The message pump then lets pending window work finish.
  ~ListView() override {
    if (view) view->UnloadAll();
    KessanListForm::UseListLibrary("ZorvoTreeList");
    if (auto* unload = DeclaredRoutine<void()>("ZorvoTreeList", "UnloadAllVB")) unload();
    win::pumpMessages();
  }
  // Make describes the element as keyword and name in scene POOL with function LV_FN at (10, 20),
  // 240 x 120, and adds the specials in the given order. It unloads any previous element, creates
  // the new one with index 7 (the "i7" of reported events) and paints it. It then clears the
  // engine's calls, so a test sees only what follows creation.
  RQKessan& Make(const Specials& specials, const char* keyword = "LISTVIEW",
                 const char* name = "LV_LIST") {
    RQTransferbutton d;
    d.Buttonsubtyp = keyword;
    d.buttonname = name;
    d.scene = "POOL";
    d.FunctionName = "LV_FN";
    d.left = 10, d.top = 20, d.width = 240, d.height = 120;
    for (const auto& [n, v] : specials) d.AddSpecial(n, v);
    if (view) view->UnloadAll();
    view = std::make_unique<RQKessan>();
    view->CreateElement(d, nullptr, nullptr, &persistence, nullptr, &tool, &bridge, 7);
    view->SetLeinwand(&scene);
    view->Paint();
    engine.calls.clear();
    return *view;
  }
  // The library's list inside the element's window.
  QTreeWidget* Widget(RQKessan* element = nullptr) {
    // A null element means the fixture's current one; null comes back when there is no element, no
    // list form (a tree view) or no tree widget inside the form's window.
    element = element != nullptr ? element : view.get();
    if (element == nullptr || element->ListForm() == nullptr) return nullptr;
    QWidget* host = win::detail::widgetOf(element->ListForm()->hWnd());
    return host != nullptr ? host->findChild<QTreeWidget*>() : nullptr;
  }

  test::LookupEngine engine;
  RQInterface bridge;
  RQToolBox2 tool;
  RQPersistanceMaster2 persistence;
  gfx::Surface scene{320, 200};
  // The list form's window is parented to this scene window's handle, as
  // WithoutColumnsTheListHasOneAsWideAsTheWindow checks.
  win::Window sceneWindow{scene};
  std::unique_ptr<RQKessan> view;
};

TEST_F(ListView, NumberedSpecialsStopAtTheFirstGapAndAfterAHundred) {
  // COLUMN3 and FONTNAME3 are never read because number 2 is missing. "&H0000FF" gives red 255, so
  // the lowest byte is red and the highest is blue.
  RQKessan& gap = Make({{"COLUMN1", "Name"},
                        {"COLUMN3", "Never"},
                        {"COLUMNBGCOLOR1", "&H0000FF"},
                        {"FONTNAME1", "DejaVu Sans"},
                        {"FONTNAME3", "Never"},
                        {"FONTCOLOR1", "&HFF0000"},
                        {"BOLD1", "TRUE"},
                        {"COLUMNFONTINDEX1", "1"}});
  // Two entries: entry 0, which exists even with no columns, plus COLUMN1 at index 1.
  ASSERT_EQ(gap.Columns().size(), 2u);
  EXPECT_EQ(gap.Columns()[1].title, "Name");
  EXPECT_EQ(gap.Columns()[1].bgRed, 255);
  EXPECT_EQ(gap.Columns()[1].bgGreen, 0);
  EXPECT_EQ(gap.Columns()[1].bgBlue, 0);
  ASSERT_EQ(gap.Fonts().size(), 2u);
  // "&HFF0000" puts 255 in the highest byte, which is read as blue.
  EXPECT_EQ(gap.Fonts()[1].blue, 255);
  EXPECT_EQ(gap.Fonts()[1].red, 0);
  EXPECT_TRUE(gap.Fonts()[1].bold);
  EXPECT_EQ(gap.Icons().size(), 1u);  // no icons: none handed on
  ASSERT_NE(Widget(), nullptr);
  // The widget shows only the numbered columns, so entry 0 adds no column there.
  EXPECT_EQ(Widget()->columnCount(), 1);
  EXPECT_EQ(Widget()->headerItem()->text(0).toStdString(), "Name");

  Specials many;
  // 101 numbered columns are offered; reading stops after 100, so 100 plus entry 0 gives 101.
  for (int n = 1; n <= 101; ++n) many.push_back({"COLUMN" + std::to_string(n), "c"});
  EXPECT_EQ(Make(many).Columns().size(), 101u);  // entry 0 and 100 columns
}

TEST_F(ListView, WithoutColumnsTheListHasOneAsWideAsTheWindow) {
  RQKessan& plain = Make({});
  EXPECT_EQ(plain.Columns().size(), 1u);
  ASSERT_NE(Widget(), nullptr);
  EXPECT_EQ(Widget()->columnCount(), 1);
  // With no columns the one column takes the element's full width of 240 from Make.
  EXPECT_EQ(Widget()->columnWidth(0), 240);
  EXPECT_FALSE(Widget()->header()->isHidden());
  EXPECT_FALSE(plain.NoHeader);
  // The lowercase "true" is accepted for NOHEADER.
  Make({{"NOHEADER", "true"}});
  EXPECT_TRUE(view->NoHeader);
  EXPECT_TRUE(Widget()->header()->isHidden());
  // The window lies over the element in its scene window, shown.
  const win::Window* window = view->ListForm()->Window();
  EXPECT_EQ(window->parent(), scene.handle());
  EXPECT_EQ(window->geometry().left, 10);
  EXPECT_EQ(window->geometry().width(), 240);
  EXPECT_TRUE(view->ListForm()->Visible());
}

TEST_F(ListView, ItemsTakeTheirFontAndAFontOutsideTheTableInsertsNothing) {
  RQKessan& l = Make({{"FONTNAME1", "DejaVu Sans"}, {"FONTCOLOR1", "&H00FF00"}});
  // Font index 0 names entry 0; index 1 is the FONTNAME1 font.
  l.ListViewInsertListItem(0, "plain", -1, 0);
  l.ListViewInsertListItem(1, "green", -1, 1);
  // With a table of two fonts, -1, 2 and 1 << 20 all fall outside it, and each such insert adds
  // nothing.
  for (int32_t font : {-1, 2, 1 << 20}) l.ListViewInsertListItem(0, "never", -1, font);
  EXPECT_EQ(l.ListViewGetListItemCount(), 2);
  EXPECT_EQ(l.ListViewGetListItemText(0, 0), "plain");
  EXPECT_EQ(l.ListViewGetListItemText(1, 0), "green");
  // "&H00FF00" puts 255 in the middle byte, which is green.
  EXPECT_EQ(Widget()->topLevelItem(1)->foreground(0).color(), QColor(0, 255, 0));
  l.ListViewSetListItemText(0, 0, std::string(3000, 'y'));  // longer than a first buffer
  EXPECT_EQ(l.ListViewGetListItemText(0, 0).size(), 3000u);
  l.ListViewSelectListItem(1);
  EXPECT_EQ(l.ListViewGetSelectedListItem(), 1);
  l.ListViewDeleteListItem(0);
  EXPECT_EQ(l.ListViewGetListItemCount(), 1);
  // A second list keeps its own items whatever list was current.
  RQKessan other;
  RQTransferbutton d;
  d.Buttonsubtyp = "LISTVIEW", d.buttonname = "LV_OTHER", d.width = 50, d.height = 50;
  other.CreateElement(d, nullptr, nullptr, nullptr, nullptr, &tool, &bridge, 8);
  other.ListViewInsertListItem(0, "o", -1, 0);
  l.ListViewInsertListItem(0, "again", -1, 0);
  // One item was left after the delete, so "again" makes 2.
  EXPECT_EQ(l.ListViewGetListItemCount(), 2);
  EXPECT_EQ(other.ListViewGetListItemCount(), 1);
  other.UnloadAll();
}

TEST_F(ListView, APressOnAnItemIsReportedWithThatItem) {
  RQKessan& l = Make({});
  for (int32_t i = 0; i < 8; ++i) l.ListViewInsertListItem(i, "row " + std::to_string(i), -1, 0);
  QTreeWidget* w = Widget();
  ASSERT_NE(w, nullptr);
  // The click point is the centre of row 5's rectangle in viewport coordinates, and the event goes
  // to the viewport that receives the tree's mouse input.
  const QPoint at = w->visualItemRect(w->topLevelItem(5)).center();
  QMouseEvent press(QEvent::MouseButtonPress, at, w->viewport()->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w->viewport(), &press);
  std::string down;
  // The last ListMouseDown call seen is kept.
  for (const std::string& c : engine.calls)
    if (c.rfind("Universalereignis ListMouseDown", 0) == 0) down = c;
  // value0 the element, value6 the scene's index, value8 the item.
  EXPECT_EQ(down.substr(0, down.find(" f")), "Universalereignis ListMouseDown i7 h1 h0");
  // The scene's name, its index 3, the element's name and the clicked item 5.
  EXPECT_NE(down.find("s'POOL' i3 s'LV_LIST' i5"), std::string::npos) << down;
  EXPECT_EQ(l.ListViewLastClickedListItem(), 5);
}

TEST_F(ListView, ATreeViewShowsNothingAndAnswersEmpty) {
  RQKessan& tree = Make({{"COLUMN1", "ignored"}}, "TREEVIEW", "LV_TREE");
  // A tree view gets a tree form and no list form, so Widget(&tree) below finds nothing.
  EXPECT_EQ(tree.ListForm(), nullptr);
  ASSERT_NE(tree.TreeForm(), nullptr);
  // The COLUMN1 special is ignored, leaving only entry 0.
  EXPECT_EQ(tree.Columns().size(), 1u);
  tree.ListViewInsertListItem(0, "x", -1, 0);
  EXPECT_EQ(tree.ListViewGetListItemCount(), 0);
  EXPECT_EQ(tree.ListViewGetListItemText(0, 0), "");
  EXPECT_EQ(Widget(&tree), nullptr);
}

TEST_F(ListView, PictureNamesThatLeaveTheSkinFolderAreRefused) {
  struct Case {
    const char* name;
    bool kept;
  };
  // Relative names inside the folder are kept. Names that climb out with "..", absolute paths,
  // drive paths and backslash climbs are refused.
  const Case cases[] = {{"list.bmp", true},       {"icons/a.png", true},
                        {"../secret.bmp", false}, {"icons/../../x.bmp", false},
                        {"/etc/passwd", false},   {"C:\\x.bmp", false},
                        {"..\\x.bmp", false}};
  for (const Case& c : cases) {
    // A refused name gives an empty path.
    EXPECT_EQ(SkinPicturePath("/skin/", c.name).empty(), !c.kept) << c.name;
    // The same name serves as background picture and as icon 1's path. ICONNAME1 makes icon entry
    // 1 exist even when its path is refused, hence the size of 2.
    Make({{"BGPICTURE", c.name}, {"ICONNAME1", "i"}, {"ICONPATH1", c.name}});
    EXPECT_EQ(view->BGPicPath.empty(), !c.kept) << c.name;
    ASSERT_EQ(view->Icons().size(), 2u);
    EXPECT_EQ(view->Icons()[1].path.empty(), !c.kept) << c.name;
  }
}

// Without the list-view library the element answers empty, and what the user
// does on its window is still reported.
TEST_F(ListView, WithoutTheLibraryCountsAreZeroAndPressesStillReported) {
  // A library name that resolves nothing; the fixture's destructor switches back.
  KessanListForm::UseListLibrary("NoSuchListLibrary");
  RQKessan& l = Make({{"COLUMN1", "Name"}});
  l.ListViewInsertListItem(0, "x", -1, 0);
  l.ListViewInsertListItem(1, "y", -1, 0);
  EXPECT_EQ(l.ListViewGetListItemCount(), 0);
  EXPECT_EQ(l.ListViewGetListItemText(0, 0), "");
  ASSERT_NE(l.ListForm(), nullptr);
  // Form_MouseDown is called directly with button 1 at (4, 5), since no library list exists to
  // click.
  l.ListForm()->Form_MouseDown(1, 0, 4.0f, 5.0f);
  std::string down;
  for (const std::string& c : engine.calls)
    if (c.rfind("Universalereignis ListMouseDown", 0) == 0) down = c;
  // The report starts the same as for a real press on a library list.
  EXPECT_EQ(down.substr(0, down.find(" f")), "Universalereignis ListMouseDown i7 h1 h0");
  EXPECT_NE(down.find("s'POOL' i3 s'LV_LIST'"), std::string::npos) << down;
}

TEST_F(ListView, AReleasedElementSendsNothingAndAnswersEmpty) {
  RQKessan& l = Make({});
  l.ListViewInsertListItem(0, "x", -1, 0);
  // After UnloadAll, inserts, reads, UniversalObjectBefehl and Paint must reach the engine with
  // nothing.
  l.UnloadAll();
  engine.calls.clear();
  l.ListViewInsertListItem(0, "y", -1, 0);
  EXPECT_EQ(l.ListViewGetListItemCount(), 0);
  EXPECT_EQ(l.ListViewGetListItemText(0, 0), "");
  l.UniversalObjectBefehl("ListMouseDown", {});
  l.Paint();
  EXPECT_TRUE(engine.calls.empty());
}

}  // namespace
}  // namespace korvan
