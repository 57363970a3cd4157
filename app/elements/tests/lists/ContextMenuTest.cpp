// The context menu over a recording engine: which window it opens, what a
// pick in its real windows sends up, the texts by row, the skinned look and
// the list window that answers later.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "elements/lists/ContextMenuForms.h"
#include "elements/lists/RQContextMenu.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "gfx/Canvas.h"
#include "gfx/Surface.h"
#include "testsupport/FakeSkinEngine.h"
#include "testsupport/Screen.h"
#include "window/Message.h"
#include "window/Window.h"
#include "window/events/Keys.h"
#include "window/events/Synthetic.h"

namespace korvan {
namespace {

namespace gfx = platform::gfx;
namespace win = platform::win;

using Specials = std::vector<std::pair<std::string, std::string>>;
using Act = std::function<void(ContextPopupWindow&)>;

// A press and a release on a row of an open menu.
void ClickRow(ContextPopupWindow& popup, int32_t row) {
  // The point is two pixels below the row's top and four in from the left, which lands inside the
  // row. A press followed by a release is what the cases below count as a pick.
  const float y = float(popup.RowTop(row) + 2);
  win::sendMouse(popup.Handle(), win::msg::LButtonDown, 4, y);
  win::sendMouse(popup.Handle(), win::msg::LButtonUp, 4, y);
}
void Escape(ContextPopupWindow& popup) { win::sendKey(popup.Handle(), win::vk::Escape, 0, true); }

// The real windows; while a popup menu waits, the script acts on it once
// (and a script that leaves it open is ended without a pick).
class ScriptedForms {
 public:
  // Every kind the maker was asked for, in order. The switch test expects exactly one per
  // ShowContext.
  std::vector<ContextFormKind> kinds;
  Act act;
  ContextMenuForm* last = nullptr;
  // The factory captures this. The fixture declares forms before menu, so the menu and its maker
  // are destroyed first.
  ContextFormMaker Maker() {
    return [this](ContextFormKind kind) -> std::unique_ptr<ContextMenuForm> {
      kinds.push_back(kind);
      std::unique_ptr<ContextMenuForm> form;
      // The list kind gets no script. It waits for input that the test sends later through its
      // popup.
      if (kind == ContextFormKind::List) {
        form = std::make_unique<RQContextListForm>();
      } else {
        // The wait callback is built before the form exists, so self is a shared cell filled in
        // after construction to reach the form's popup. rounds counts the waits across copies of
        // the callback.
        auto self = std::make_shared<ContextMenuForm*>(nullptr);
        auto rounds = std::make_shared<int>(0);
        form = std::make_unique<ContextPopupMenu>(kind == ContextFormKind::Skinned,
                                                  [this, self, rounds] {
                                                    ContextPopupWindow* popup = (*self)->Popup();
                                                    if ((*rounds)++ == 0 && act)
                                                      act(*popup);
                                                    else
                                                      popup->Close(-1);
                                                  });
        *self = form.get();
      }
      // last points at the newest form, which the menu owns. Tests read it only while that menu is
      // alive.
      last = form.get();
      return form;
    };
  }
};

class ContextMenu : public ::testing::Test {
 protected:
  // MA_TEST_CM gets number 7, which appears as "#7" in every command. With appPath "/app/" the
  // skin path becomes "/app/zvskn.skn".
  ContextMenu() {
    engine.elements = {{"MA_TEST_CM", 7}};
    engine.texts = {{"K_ONE", "One"}, {"K_TWO", "Two"}, {"K_THREE", "Three"}, {"K_FOUR", "Four"}};
    bridge.SetAppMaster(&engine);
    bridge.appPath = "/app/";
  }
  RQContextMenu& Make(const Specials& specials) {
    RQTransferbutton d;
    d.Buttonsubtyp = "CONTEXTMENU";
    d.buttonname = "MA_TEST_CM";
    for (const auto& [name, value] : specials) d.AddSpecial(name, value);
    // Every Make builds a new menu with a new maker from the same ScriptedForms, so kinds and last
    // keep running across menus.
    menu = std::make_unique<RQContextMenu>(forms.Maker());
    menu->CreateElement(d, &owner, &bridge);
    engine.calls.clear();
    return *menu;
  }
  // Unlike the combo test, this returns the whole log unfiltered and then clears it.
  std::vector<std::string> Calls() {
    std::vector<std::string> calls = engine.calls;
    engine.calls.clear();
    return calls;
  }

  testsupport::FakeSkinEngine engine;
  RQInterface bridge;
  RQCommon owner;
  ScriptedForms forms;
  std::unique_ptr<RQContextMenu> menu;
};

TEST_F(ContextMenu, OpensThePlainMenuTheListOrTheSkinnedMenuBySwitches) {
  struct Case {
    const char* noSkin;
    const char* list;
    bool bridgeNoSkin, bridgeList;
    ContextFormKind kind;
  };
  using K = ContextFormKind;
  // useNoSkin matches "TRUE" in any case, and "yes" does not count. Plain wins over List when both
  // are set. The bridge switches act like the specials. "tRuE" with "FALSE" still gives List.
  const Case cases[] = {
      {"", "", false, false, K::Skinned},       {"TRUE", "", false, false, K::Plain},
      {"true", "", false, false, K::Plain},     {"yes", "", false, false, K::Skinned},
      {"", "TRUE", false, false, K::List},      {"TRUE", "TRUE", false, false, K::Plain},
      {"", "", true, true, K::Plain},           {"", "", false, true, K::List},
      {"FALSE", "tRuE", false, false, K::List},
  };
  // Escape makes every popup return, so ShowContext comes back for each case.
  forms.act = Escape;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.noSkin) + "/" + c.list);
    bridge.useNoSkin = c.bridgeNoSkin;
    bridge.useContextList = c.bridgeList;
    forms.kinds.clear();
    Make({{"context01", "K_ONE"}, {"useNoSkin", c.noSkin}, {"useContextList", c.list}})
        .ShowContext(10, 20);
    EXPECT_EQ(forms.kinds, std::vector<K>{c.kind});
    // The menu is dropped at the end of each case, before the next case changes the bridge
    // switches.
    menu.reset();
  }
}

TEST_F(ContextMenu, APickSendsItsKeyUnderTheMenuNameAndNoPickAnEmptyKey) {
  struct Case {
    const char* what;
    Specials entries;
    bool plain;
    Act act;
    int32_t pick;
    const char* key;
  };
  const Specials oneAndThree = {{"context01", "K_ONE"}, {"context03", "K_THREE"}};
  const auto outside = [](ContextPopupWindow& p) {
    win::sendMouse(p.Handle(), win::msg::LButtonDown, float(p.Width() + 5), 2);
  };
  const auto keys = [](ContextPopupWindow& p) {
    win::sendKey(p.Handle(), win::vk::Down, 0, true);
    win::sendKey(p.Handle(), win::vk::Down, 0, true);
    win::sendKey(p.Handle(), win::vk::Return, 0, true);
  };
  // A pick is not the row number. With entries in slots 1 and 3, row 0 returns 1 and row 1 returns
  // 4. A skinned menu left by Escape, by an outside press or by a lone right release returns 0,
  // while a plain one left by Escape returns -1. A menu with no entries still returns 1 for row 0,
  // with an empty key.
  const Case cases[] = {
      {"first item", oneAndThree, false, [](auto& p) { ClickRow(p, 0); }, 1, "K_ONE"},
      {"entry 3 without 2", oneAndThree, false, [](auto& p) { ClickRow(p, 1); }, 4, "K_THREE"},
      {"keys", oneAndThree, false, keys, 4, "K_THREE"},
      {"Escape", oneAndThree, false, Escape, 0, ""},
      {"press outside", oneAndThree, false, outside, 0, ""},
      {"plain, Escape", oneAndThree, true, Escape, -1, ""},
      {"plain, entry 3", oneAndThree, true, [](auto& p) { ClickRow(p, 1); }, 4, "K_THREE"},
      {"no entries", {}, false, [](auto& p) { ClickRow(p, 0); }, 1, ""},
      {"a release alone", oneAndThree, false,
       [](auto& p) { win::sendMouse(p.Handle(), win::msg::RButtonUp, 4, 2); }, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Specials specials = c.entries;
    if (c.plain) specials.emplace_back("useNoSkin", "TRUE");
    Make(specials);
    forms.act = c.act;
    // Each case, picked or not, sends exactly one Kontextmenu command, and no form is left open
    // afterwards.
    EXPECT_EQ(menu->ShowContext(10, 20), c.pick);
    EXPECT_EQ(Calls(), std::vector<std::string>{"SendBefehl Kontextmenu=" + std::string(c.key) +
                                                " MA_TEST_CM#7 []"});
    EXPECT_EQ(menu->OpenForm(), nullptr);
  }
}

TEST_F(ContextMenu, ItemsKeepTheirSlotsAndTextsComeFromTheTextTableOnce) {
  // context02 has no text in the table, context04 appears twice, and "Other" is a special but not
  // an entry.
  Make({{"context01", "K_ONE"},
        {"context02", "K_NONE"},
        {"context04", "K_FOUR"},
        {"context04", "K_TWO"},
        {"Other", "x"}});
  EXPECT_EQ(menu->GetKontextText(1), "One");
  EXPECT_EQ(menu->GetKontextText(2), "K_NONE");  // no text: the key itself
  EXPECT_EQ(menu->GetKontextText(4), "Two");     // a later special replaces the row
  // "OTHER" finds the special written as "Other", so the lookup ignores case.
  EXPECT_EQ(menu->GetSpecialValue("OTHER"), "x");
  menu->SetKontextText(4, "Renamed");
  // Slots -1 and 11 lie outside: setting them is ignored and reading them gives an empty string.
  for (int32_t row : {-1, 11}) {
    menu->SetKontextText(row, "x");
    EXPECT_EQ(menu->GetKontextText(row), "");
  }
  // Slot 0 takes a text, yet the captions below list only the three slots 1, 2 and 4.
  menu->SetKontextText(0, "Zero");
  EXPECT_EQ(menu->GetKontextText(0), "Zero");
  std::vector<std::string> captions;
  std::string skin;
  forms.act = [&](ContextPopupWindow& p) {
    const auto* form = dynamic_cast<ContextPopupMenu*>(forms.last);
    captions = form->Captions();
    skin = form->SkinPath();
    // Row 2 is slot 4, after "One" and "K_NONE", and it returns 5. The key sent is K_TWO, which
    // replaced K_FOUR, even though the caption shows the renamed text.
    ClickRow(p, 2);
  };
  EXPECT_EQ(menu->ShowContext(0, 0), 5);
  // Each caption carries trailing spaces after its text.
  EXPECT_EQ(captions, (std::vector<std::string>{"One       ", "K_NONE      ", "Renamed      "}));
  // The skin path is the bridge's appPath with the skin file name appended.
  EXPECT_EQ(skin, "/app/zvskn.skn");
  EXPECT_EQ(Calls(), std::vector<std::string>{"SendBefehl Kontextmenu=K_TWO MA_TEST_CM#7 []"});
  // Unloading keeps the entries.
  menu->UnloadAll();
  // UnloadAll keeps the entries but clears the specials, so "Other" no longer answers.
  EXPECT_EQ(menu->GetKontextText(1), "One");
  EXPECT_EQ(menu->GetSpecialValue("Other"), "");
}

TEST_F(ContextMenu, TheSkinnedMenuIsDrawnInTheSkinsContextColours) {
  bridge.contextBgColor = "&H00FF00";    // green
  bridge.contextForeColor = "&H0000FF";  // red
  Make({{"context01", "K_ONE"}, {"context02", "K_TWO"}});
  std::vector<gfx::Colour> seen;
  forms.act = [&](ContextPopupWindow& p) {
    // The mouse is moved over row 1 before sampling, so that row is drawn as the hovered one.
    win::sendMouse(p.Handle(), win::msg::MouseMove, 4, float(p.RowTop(1) + 2));
    const gfx::Canvas& canvas = p.Surface().canvas();
    canvas.savePng(testsupport::ScreenshotPath("context-menu.png"));
    // The samples are the corner pixel, then a pixel two in from the right edge and one below the
    // top of row 0 and of row 1.
    seen = {canvas.pixel(0, 0), canvas.pixel(p.Width() - 2, p.RowTop(0) + 1),
            canvas.pixel(p.Width() - 2, p.RowTop(1) + 1)};
    // Escape closes the popup so ShowContext returns once the pixels are taken.
    Escape(p);
  };
  menu->ShowContext(30, 40);
  const gfx::Colour green = gfx::rgb(0, 255, 0), red = gfx::rgb(255, 0, 0);
  // Frame, a plain row, the row under the mouse.
  EXPECT_EQ(seen, (std::vector<gfx::Colour>{red, green, red}));
}

TEST_F(ContextMenu, TheListWindowAnswersLaterAndTheEngineOwnsIt) {
  Make({{"context01", "K_ONE"},
        {"context02", "K_TWO"},
        {"context04", "K_FOUR"},
        {"useContextList", "TRUE"}});
  // The list kind returns 0 at once and sends nothing. It registers one form in the bridge's
  // activeContextFormColl and answers later.
  EXPECT_EQ(menu->ShowContext(10, 20), 0);
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(bridge.activeContextFormColl->Count(), 1);
  auto* list = dynamic_cast<RQContextListForm*>(menu->OpenForm());
  ASSERT_NE(list, nullptr);
  // Each row is padded with two spaces on either side of its text.
  EXPECT_EQ(list->Rows(), (std::vector<std::string>{"  One  ", "  Two  ", "  Four  "}));
  // Clicking the third row sends K_FOUR at that moment. The menu then has no open form, and the
  // popup is closed.
  ClickRow(*list->Popup(), 2);
  EXPECT_EQ(Calls(), std::vector<std::string>{"SendBefehl Kontextmenu=K_FOUR MA_TEST_CM#7 []"});
  EXPECT_EQ(menu->OpenForm(), nullptr);
  EXPECT_FALSE(list->Popup()->IsOpen());

  // Losing the focus picks nothing; a new menu closes the open one unsent.
  menu->ShowContext(10, 20);
  // A KillFocus sent straight to the popup's window ends the menu with an empty key.
  win::Message lost;
  lost.message = win::msg::KillFocus;
  win::Window::fromHandle(menu->OpenForm()->Popup()->Handle())->send(lost);
  EXPECT_EQ(Calls(), std::vector<std::string>{"SendBefehl Kontextmenu= MA_TEST_CM#7 []"});
  menu->ShowContext(10, 20);
  ContextPopupWindow* open = menu->OpenForm()->Popup();
  // Opening again while a list is open closes the old popup without sending anything for it.
  menu->ShowContext(10, 20);
  EXPECT_FALSE(open->IsOpen());
  EXPECT_TRUE(Calls().empty());
  // OpenForm answers from the bridge's collection. A fresh empty collection leaves it nothing to
  // return.
  bridge.activeContextFormColl = std::make_unique<KeyedList<std::any>>();
  EXPECT_EQ(menu->OpenForm(), nullptr);
}

TEST_F(ContextMenu, AnEmptyListWindowIsThreeByOnePixels) {
  Make({{"useContextList", "TRUE"}});
  menu->ShowContext(0, 0);
  ContextPopupWindow* popup = menu->OpenForm()->Popup();
  // With no entries the list window keeps a 3 x 1 pixel size.
  EXPECT_EQ(popup->Width(), 3);
  EXPECT_EQ(popup->Height(), 1);
}

TEST_F(ContextMenu, AsASceneElementItNeitherTakesAClickNorPaints) {
  // The element is built without CreateElement. It takes no click, yields no value and reads every
  // slot as empty.
  RQContextMenu element;
  EXPECT_EQ(element.MausDownCheck(1, 0, 5, 5), 0);
  EXPECT_FALSE(element.GetValue("").has_value());
  EXPECT_EQ(element.GetKontextText(3), "");
}

}  // namespace
}  // namespace korvan
