// The further element families over recording fakes: the context-menu
// popup closing menus and lists, image colours, popup scrollers and the
// by-reference results.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>

#include "SurfaceSupport.h"
#include "foundation/elementbridge/RQInterface.h"

namespace korvan::test {
namespace {

// A button with a context menu, an image, a popup scroller and an XY pad in
// one; a combo box's open list that may keep its entry when told to close.
class FakeB : public RQElement,
              public ScrollerFamily,
              public ImageFamily,
              public TimeAndTuneFamily {
 public:
  FakeB(Log& log, const std::string& name) : m_log(log) { BName = name; }
  // When set, every command word makes the fake remove its own index, as decimal text, from this
  // collection, the way a closing list leaves the engine's open-list collection.
  IndexCollection* openLists = nullptr;
  // When true the fake stays in openLists after a command, so any loop that waits for elements to
  // remove themselves would never end.
  bool keepsEntry = false;
  // Set by Add to the fake's slot in engine.m_elements; it is both the engine index and, as text,
  // the key in openLists.
  int32_t index = 0;

  // Logs "name word" for any command and answers an empty any; the context-popup test expects the
  // word CloseList.
  std::any UniversalObjectBefehl(const std::string& word, const EventArgs&) override {
    m_log.push_back(BName + " " + word);
    if (openLists != nullptr && !keepsEntry) openLists->Remove(std::to_string(index));
    return {};
  }
  void PopUpContextmenu(int32_t menu) override {
    m_log.push_back(BName + " PopUpContextmenu " + std::to_string(menu));
  }
  void ImageSetBGColor(const std::string& color) override {
    m_log.push_back(BName + " ImageSetBGColor " + color);
  }
  void PopScroller(int32_t, int32_t) override { m_log.push_back(BName + " PopScroller"); }
  // Writes the fixed values 1, 2, 3 and 4 through the references so a test can see that the
  // engine's by-reference results were really written.
  void GetPopUpPosition(int32_t& l, int32_t& t, int32_t& w, int32_t& h) override {
    l = 1, t = 2, w = 3, h = 4;
  }
  // y takes the slider number the engine passed, so the test sees which slider was asked for; x is
  // always 0.5.
  void GetTTValues(double& x, double& y, int32_t regler) override { x = 0.5, y = regler; }

 private:
  Log& m_log;
};

class ElementFamiliesB : public Surface {
 protected:
  void SetUp() override {
    ASSERT_EQ(AddScene("MAIN", 100, 50, 800, 600), 1);
    // The vector holds null in slot 0, so the first fake added gets index 1 and index 0 names no
    // element.
    engine.m_elements.resize(1);
  }
  // The engine's vector owns the fake; the returned reference stays valid as the vector grows
  // because the unique_ptr's target never moves.
  FakeB& Add(const std::string& name) {
    auto fake = std::make_unique<FakeB>(log, name);
    FakeB& f = *fake;
    engine.m_elements.push_back(std::move(fake));
    // Index is the slot just filled: the first Add gives 1, the second 2.
    f.index = int32_t(engine.m_elements.size()) - 1;
    return f;
  }
};

TEST_F(ElementFamiliesB, TheContextPopupClosesMenusAndListsAlsoForIndexZero) {
  FakeB& button = Add("MA_Sample");
  FakeB& list = Add("MA_Combo");
  FakeB& stubborn = Add("MA_Keeps");  // keeps its entry: must not hang the loop
  // Both fakes answer CloseList by editing the engine's own open-list collection.
  list.openLists = stubborn.openLists = &engine.m_openListColl;
  stubborn.keepsEntry = true;
  // Target 0 names no element: menus and lists must still be closed, only the popup call is
  // skipped.
  for (const int32_t target : {button.index, 0}) {
    SCOPED_TRACE(target);
    auto& menus = engine.m_interfaceObject->activeContextFormColl;
    menus->Add(std::any(1), "menu1");
    menus->Add(std::any(2), "menu2");
    // Keys are the decimal text of the index, matching what the fake removes.
    engine.m_openListColl.Add(list.index, std::to_string(list.index));
    engine.m_openListColl.Add(stubborn.index, std::to_string(stubborn.index));
    engine.ContextMenu_PopupContextMenu(target, 2);
    EXPECT_EQ(engine.m_interfaceObject->activeContextFormColl->Count(), 0);
    // Zero although MA_Keeps never removes its entry, so emptying the collection does not depend
    // on the elements.
    EXPECT_EQ(engine.m_openListColl.Count(), 0);
    // Lists close in the order they were added, and the popup is asked for only after them.
    Log expected{"MA_Combo CloseList", "MA_Keeps CloseList"};
    if (target != 0) expected.push_back("MA_Sample PopUpContextmenu 2");
    EXPECT_EQ(Taken(), expected);
  }
}

TEST_F(ElementFamiliesB, ImageColoursAreTakenOnlyAsAmpersandHText) {
  FakeB& image = Add("MA_Cover");
  struct Case {
    const char* text;
    bool taken;
  };
  // Only text starting with &H or &h followed by digits is passed on; decimal, 0x text, a lone
  // ampersand and empty text are not.
  for (const Case& c : {Case{"&HFF00FF", true}, Case{"&hFF00FF", true}, Case{"16711935", false},
                        Case{"0xFF00FF", false}, Case{"&", false}, Case{"", false}}) {
    engine.Image_SetBGColor(image.index, c.text);
    // A colour that is taken yields exactly one logged call, one that is refused yields none.
    EXPECT_EQ(Taken().size(), c.taken ? 1u : 0u) << c.text;
  }
}

TEST_F(ElementFamiliesB, APopupScrollerIsKeptOnceAndByReferenceResultsAreWritten) {
  FakeB& scroller = Add("MA_Pop");
  engine.PopupScroller_Popup(scroller.index);
  // A second popup of the same scroller still reaches it, but the collection below keeps its index
  // once.
  engine.PopupScroller_Popup(scroller.index);
  EXPECT_EQ(IndexItems(engine.m_popupScrollerColl), std::vector<int32_t>{scroller.index});
  EXPECT_EQ(Taken(), (Log{"MA_Pop PopScroller", "MA_Pop PopScroller"}));

  int32_t l = 0, t = 0, w = 0, h = 0;
  engine.PopUpScroller_GetPopUpPosition(scroller.index, l, t, w, h);
  EXPECT_EQ((std::vector<int32_t>{l, t, w, h}), (std::vector<int32_t>{1, 2, 3, 4}));
  double x = 9, y = 9;
  // With no slider named, the engine asks for slider 1, which the fake returns as y.
  engine.TimeAndTune_GetValues(scroller.index, x, y);
  EXPECT_EQ(x, 0.5);
  EXPECT_EQ(y, 1.0);  // the first slider by default
  // x is reset to a marker so the next call can show that index 0 writes nothing.
  x = 9;
  engine.TimeAndTune_GetValues(0, x, y);  // no element: nothing written
  EXPECT_EQ(x, 9);
}

}  // namespace
}  // namespace korvan::test
