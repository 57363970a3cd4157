// The list-view library: lists by name with one current list, columns and
// items, texts in Windows-1252 cut to the caller's buffer, the header hidden
// by its style bit, and input over a list reaching its parent window with the
// clicked item already known; numbers that name nothing change nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTreeWidget>
#include <memory>
#include <string>
#include <vector>

#include "ZorvoTreeList/ZorvoTreeList.h"
#include "gfx/GuiApp.h"
#include "window/Message.h"
#include "window/Window.h"
#include "window/events/Input.h"

namespace {

namespace win = platform::win;

// The buffer is prefilled with 'x' so that a missing terminator would show. A capacity of 0 or
// less yields the empty text without reading the buffer.
std::string Text(int32_t item, int32_t column, int32_t capacity = 64) {
  std::vector<char> buffer(size_t(std::max(capacity, 1)), 'x');
  GetListItemTextVB(item, column, buffer.data(), capacity);
  return capacity > 0 ? std::string(buffer.data()) : std::string();
}

class ZorvoTreeList : public ::testing::Test {
 protected:
  // Each test gets a shown 300 x 200 parent window to host its lists.
  void SetUp() override {
    ASSERT_TRUE(platform::gfx::ensureGuiApplication());
    parent = std::make_unique<win::Window>(win::Window::Options{});
    parent->setGeometry(0, 0, 300, 200);
    parent->show();
  }
  void TearDown() override {
    // Lists are released before the parent window, so each List still finds its view and deletes
    // it.
    UnloadAllVB();
    parent.reset();
    win::pumpMessages();
  }
  // Style 5 includes bit 4, single selection. The new list becomes current and gets two columns,
  // Name and Size.
  void Make(const char* name, int32_t style = 5) {
    CreateExtendedListVB(name, parent->handle(), 0, 0, 300, 200, style, 0, 0, "");
    InsertColumnVB(1, "Name", 150, 0, "", 0, 0, 0, 0, 0, 0, 0, "", 0, 0, 0, 0, 0, 0);
    InsertColumnVB(2, "Size", 100, 1, "", 0, 0, 0, 0, 0, 0, 0, "", 0, 0, 0, 0, 0, 0);
  }
  std::unique_ptr<win::Window> parent;
};

TEST_F(ZorvoTreeList, ListsAreKeptByNameAndTheRoutinesWithoutOneActOnTheCurrentList) {
  Make("A");
  InsertListItemVB(0, "a0", -1, "", 0, 0, 0, 0, 0, 0, 0);
  Make("B");  // made current
  InsertListItemVB(0, "b0", -1, "", 0, 0, 0, 0, 0, 0, 0);
  InsertListItemVB(0, "b1", -1, "", 0, 0, 0, 0, 0, 0, 0);   // before b0
  InsertListItemVB(99, "b2", -1, "", 0, 0, 0, 0, 0, 0, 0);  // at the end
  EXPECT_EQ(GetItemCountVB("A"), 1);
  EXPECT_EQ(GetItemCountVB("B"), 3);
  EXPECT_EQ(Text(0, 0), "b1");
  EXPECT_EQ(Text(2, 0), "b2");
  SwitchToListVB("A");
  SetListItemTextVB(0, 1, "12 \xE4");  // Windows-1252 a-umlaut
  EXPECT_EQ(Text(0, 1), "12 \xE4");
  // The view holds the text as Unicode, while the caller gets Windows-1252 back.
  EXPECT_EQ(zorvotreelist::ListView("A")->topLevelItem(0)->text(1).toStdString(), "12 \u00E4");
  SwitchToListVB("unknown");  // the current list stays
  EXPECT_EQ(Text(0, 0), "a0");
  SelectListItemVB(0);
  EXPECT_EQ(GetSelectedListItemVB("A"), 0);
  EXPECT_EQ(GetSelectedListItemVB("B"), -1);
  DeleteListItemVB(0);
  EXPECT_EQ(GetItemCountVB("A"), 0);
}

TEST_F(ZorvoTreeList, NumbersThatNameNothingChangeNothing) {
  // Before any list.
  InsertListItemVB(0, "x", 0, "", 0, 0, 0, 0, 0, 0, 0);
  // The text is empty because no current list exists yet.
  EXPECT_EQ(Text(0, 0), "");
  EXPECT_EQ(InsertColumnVB(1, "x", 10, 0, "", 0, 0, 0, 0, 0, 0, 0, "", 0, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(GetItemCountVB("A"), 0);
  int32_t pos = 7, range = 8;
  // The outputs keep their earlier values 7 and 8, showing that an unknown list writes nothing.
  GetScrollRangeVB("A", 1, &pos, &range);
  EXPECT_EQ(pos, 7);
  EXPECT_EQ(range, 8);

  Make("A");
  InsertListItemVB(0, "only", -1, "", 0, 0, 0, 0, 0, 0, 0);
  // A negative item number inserts nothing, so the list keeps one row.
  InsertListItemVB(-1, "never", -1, "", 0, 0, 0, 0, 0, 0, 0);
  // 1 is just past the single row, and 1 << 30 is far outside it.
  for (int32_t item : {-1, 1, 1 << 30}) {
    SetListItemTextVB(item, 0, "changed");
    SetListItemColorVB(item, 255, 0, 0);
    SetListItemFontVB(item, "Serif", 0, 30, -1, -1);
    SelectListItemVB(item);
    DeleteListItemVB(item);
    EXPECT_EQ(Text(item, 0), "") << item;
  }
  // With two columns, 2 is the first invalid index.
  for (int32_t column : {-1, 2, 99}) {
    SetListItemTextVB(0, column, "changed");
    EXPECT_EQ(Text(0, column), "") << column;
    DeleteColumnVB(column);
  }
  // Index 5 exceeds the column count of 2, so nothing is inserted and 0 is returned.
  EXPECT_EQ(InsertColumnVB(3, "far", 10, 5, "", 0, 0, 0, 0, 0, 0, 0, "", 0, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(GetItemCountVB("A"), 1);
  EXPECT_EQ(Text(0, 0), "only");
  EXPECT_EQ(GetSelectedListItemVB("A"), -1);
  EXPECT_EQ(zorvotreelist::ListView("A")->columnCount(), 2);
  // A negative icon number and a null number pointer are both refused without effect.
  int32_t number = -3;
  AddIconVB("A", "/nowhere.png", &number);
  AddIconVB("A", "/nowhere.png", nullptr);
  EXPECT_EQ(GetItemCountVB(nullptr), 0);
  EXPECT_EQ(LastClickedListItemVB("unknown"), -1);
}

TEST_F(ZorvoTreeList, TextsAreCutToTheCallersBufferNeverOverrun) {
  Make("A");
  InsertListItemVB(0, "abcdefgh", -1, "", 0, 0, 0, 0, 0, 0, 0);
  struct Case {
    int32_t capacity;
    const char* text;
  };
  // Capacity 9 fits all 8 bytes plus the terminator, 4 keeps 3 bytes, and 1 keeps only the
  // terminator.
  for (const Case& c : {Case{64, "abcdefgh"}, Case{9, "abcdefgh"}, Case{4, "abc"}, Case{1, ""}}) {
    std::vector<char> buffer(size_t(c.capacity) + 4, 'x');
    EXPECT_EQ(GetListItemTextVB(0, 0, buffer.data(), c.capacity), 8);
    EXPECT_EQ(std::string(buffer.data()), c.text) << c.capacity;
    // The byte at the capacity stays 'x', showing that nothing is written past the buffer.
    EXPECT_EQ(buffer[size_t(c.capacity)], 'x') << c.capacity;
  }
  // A null buffer still yields the full length.
  EXPECT_EQ(GetListItemTextVB(0, 0, nullptr, 0), 8);
}

TEST_F(ZorvoTreeList, TheStyleHidesTheHeaderAndColumnsGoInAtTheirIndex) {
  Make("Plain", 5);
  // 16389 is 16384 plus 5: no header and single selection. Bare is current afterward, so the items
  // and columns below go to it.
  Make("Bare", 16389);
  EXPECT_FALSE(zorvotreelist::ListView("Plain")->header()->isHidden());
  EXPECT_TRUE(zorvotreelist::ListView("Bare")->header()->isHidden());
  InsertListItemVB(0, "row", -1, "", 0, 0, 0, 0, 0, 0, 0);
  SetListItemTextVB(0, 1, "second");
  // Inserting at 1 moves "second" to column 2 and leaves three columns.
  EXPECT_EQ(InsertColumnVB(3, "Middle", 40, 1, "", 0, 0, 0, 0, 0, 0, 0, "", 0, 0, 0, 0, 0, 0), 3);
  QTreeWidget* view = zorvotreelist::ListView("Bare");
  EXPECT_EQ(view->headerItem()->text(1).toStdString(), "Middle");
  EXPECT_EQ(Text(0, 2), "second");
  EXPECT_EQ(view->columnWidth(1), 40);
  DeleteColumnVB(1);
  // Deleting column 1 shifts "second" back to column 1.
  EXPECT_EQ(Text(0, 1), "second");
  SetItemHeightVB("Bare", 24);
  InsertListItemVB(1, "tall", -1, "", 0, 0, 0, 0, 10, 20, 30);
  // The row height set before the insertion applies to the new row.
  EXPECT_EQ(view->visualItemRect(view->topLevelItem(1)).height(), 24);
  EXPECT_EQ(view->topLevelItem(1)->foreground(0).color(), QColor(10, 20, 30));
}

TEST_F(ZorvoTreeList, APressReachesTheParentWithTheClickedItemKnown) {
  Make("A");
  for (int32_t i = 0; i < 8; ++i)
    InsertListItemVB(i, ("item " + std::to_string(i)).c_str(), -1, "", 0, 0, 0, 0, 0, 0, 0);
  std::vector<int32_t> seen;
  // The procedure records the last clicked item at the moment the parent sees the button press.
  parent->setProcedure([&](win::Message& m) {
    if (m.message == win::msg::LButtonDown) seen.push_back(LastClickedListItemVB("A"));
    return 0;
  });
  QTreeWidget* view = zorvotreelist::ListView("A");
  view->resize(300, 200);
  const QPoint at = view->visualItemRect(view->topLevelItem(5)).center();
  QMouseEvent press(QEvent::MouseButtonPress, at, view->viewport()->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  // Sending to the viewport goes through the relay, which forwards the press to the parent and
  // leaves the original for the view to select the row.
  QCoreApplication::sendEvent(view->viewport(), &press);
  EXPECT_EQ(seen, std::vector<int32_t>{5});
  EXPECT_EQ(GetSelectedListItemVB("A"), 5);
}

}  // namespace
