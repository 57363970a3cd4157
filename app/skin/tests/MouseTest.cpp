// Mouse input and scene shortcuts over probe elements: which element a press
// reaches, what the press starts by the element's keyword, what the release
// ends, rollover, and the shortcut table of a scene window.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>

#include "SurfaceSupport.h"
#include "elements/lists/ContextMenuForms.h"
#include "foundation/elementbridge/RQInterface.h"
#include "window/events/Keys.h"

namespace korvan::test {
namespace {

namespace vk = platform::win::vk;

class Mouse : public Surface {
 protected:
  void SetUp() override { ASSERT_EQ(AddScene("MAIN", 100, 50, 800, 600), 1); }
  void Press(int32_t x, int32_t y, int32_t button = 1, int32_t shift = 0) {
    engine.mausDown(button, shift, x, y, "MAIN", 1);
  }
  void Up(int32_t x, int32_t y) { engine.MausUp(1, 0, x, y, "MAIN", 1); }
};

TEST_F(Mouse, TheTopLayerTakesThePressAndALockedSurfaceCallsNoElement) {
  AddProbe(1, "MA_First", "BUTTON", 100, 100, 50, 50, "first");
  AddProbe(1, "MA_Second", "BUTTON", 120, 120, 50, 50, "second");
  AddProbe(1, "MA_Last", "BUTTON", 100, 100, 50, 50, "last");
  Probe& deaf = AddProbe(1, "MA_Deaf", "BUTTON", 100, 100, 50, 50, "last");
  deaf.MAUSDOWNEVENT = false;
  engine.SetScene(1);

  engine.m_surfaceLocked = true;
  engine.m_interfaceObject->MouseWheelElement = 3;
  Press(125, 125);
  EXPECT_TRUE(Taken().empty());
  EXPECT_FALSE(engine.m_mouseButtonDown);
  EXPECT_EQ(engine.m_interfaceObject->MouseWheelElement, 0);  // the wheel is let go all the same

  engine.m_surfaceLocked = false;
  Press(125, 125);
  EXPECT_EQ(Taken(), Log{"MA_Last MausDownCheck 125,125"});  // LAST beats FIRST
  EXPECT_TRUE(engine.m_mouseButtonDown);
  Press(160, 160);  // only the SECOND one lies there
  EXPECT_EQ(Taken(), (Log{"MA_Last MausDownCheck 160,160", "MA_Second MausDownCheck 160,160"}));
  Press(300, 300);  // nothing: every element asked
  EXPECT_EQ(Taken(), (Log{"MA_Last MausDownCheck 300,300", "MA_Second MausDownCheck 300,300",
                          "MA_First MausDownCheck 300,300"}));
}

TEST_F(Mouse, WhatAPressStartsFollowsTheElementsKeyword) {
  struct Case {
    const char* keyword;
    int32_t status;
    IndexCollection* collection;
    Log log;  // besides the hit test
  };
  const Case cases[] = {
      {"BUTTONSCROLLER", 0, &engine.m_popupScrollerColl, {}},
      {"turner", 0, &engine.m_popupScrollerColl, {}},
      {"DrumMatrix", 0, &engine.m_matrixColl, {}},
      {"WindowMover", 0, &engine.m_moveSceneColl, {}},
      {"BUTTONHOLD", 0, &engine.m_holdColl, {}},
      {"PRESSBUTTON", 0, &engine.m_pressColl, {}},
      {"BUTTON HOLD animated", 1, &engine.m_holdColl, {}},  // the first row that matches
      {"BUTTON animated", 1, &engine.m_fadeColl, {}},
      {"BUTTON animated", 0, nullptr, {}},
      {"STRIP", 0, nullptr, {"E OrganiseAnimation"}},
      {"BUTTON", 0, nullptr, {}},
  };
  engine.SetScene(1);
  int n = 0;
  for (const Case& c : cases) {
    const std::string name = "E";
    Probe& probe = AddProbe(1, name, c.keyword, 10, 10 + 20 * n, 10, 10);
    probe.BStatus = c.status;
    Press(15, 15 + 20 * n);
    Log expected{name + " MausDownCheck 15," + std::to_string(15 + 20 * n)};
    expected.insert(expected.end(), c.log.begin(), c.log.end());
    EXPECT_EQ(Taken(), expected) << c.keyword;
    for (IndexCollection* coll :
         {&engine.m_popupScrollerColl, &engine.m_matrixColl, &engine.m_moveSceneColl,
          &engine.m_holdColl, &engine.m_pressColl, &engine.m_fadeColl}) {
      const int32_t expectedItem = coll == &engine.m_moveSceneColl ? 1 : probe.index;
      EXPECT_EQ(coll->Count(), coll == c.collection ? 1 : 0) << c.keyword;
      if (coll == c.collection) {
        EXPECT_EQ(*coll->At(1), expectedItem) << c.keyword;
      }
      coll->Clear();
    }
    EXPECT_TRUE(engine.m_resizeColl.Empty()) << c.keyword;
    probe.MAUSDOWNEVENT = false;  // out of the next cases' hit tests
    ++n;
  }
}

TEST_F(Mouse, AScrollerPressReleasesTheCapturedOneAndTakesTheWheel) {
  Probe& first = AddProbe(1, "MA_A", "scroller", 10, 10, 100, 10);
  first.PopUpScroller = true;
  Probe& second = AddProbe(1, "MA_B", "HScroller", 10, 30, 100, 10);
  second.MousewheelEvents = true;
  engine.SetScene(1);
  Press(50, 15);
  EXPECT_EQ(engine.m_interfaceObject->MouseWheelElement, 0);  // A takes no wheel
  Taken();
  Press(50, 35);
  EXPECT_EQ(Taken(), (Log{"MA_A MausDownCheck 50,35", "MA_B MausDownCheck 50,35",
                          "MA_A PopdownScroller", "MA_A MausUpCheck 0,0"}));
  EXPECT_EQ(IndexItems(engine.m_popupScrollerColl), std::vector<int32_t>{second.index});
  EXPECT_EQ(engine.m_interfaceObject->MouseWheelElement, second.index);
  EXPECT_TRUE(Background().HookActive());

  // A knob takes the wheel when it asks for it, as a scroller does.
  Probe& deaf = AddProbe(1, "MA_Deaf", "TURNER", 10, 50, 20, 20);
  Probe& knob = AddProbe(1, "MA_Knob", "TURNER", 40, 50, 20, 20);
  knob.MousewheelEvents = true;
  engine.SetScene(1);
  Press(20, 60);
  EXPECT_EQ(engine.m_interfaceObject->MouseWheelElement, 0);
  EXPECT_EQ(IndexItems(engine.m_popupScrollerColl), std::vector<int32_t>{deaf.index});
  Press(50, 60);
  EXPECT_EQ(engine.m_interfaceObject->MouseWheelElement, knob.index);
}

TEST_F(Mouse, TheReleaseEndsWhatThePressStarted) {
  Probe& table = AddProbe(1, "MA_Table", "TURNTABLE", 10, 10, 100, 100);
  Probe& held = AddProbe(1, "MA_Held", "BUTTONHOLD", 200, 10, 10, 10);
  Probe& young = AddProbe(1, "MA_Young", "BUTTON", 300, 10, 10, 10);
  Probe& old = AddProbe(1, "MA_Old", "BUTTON", 400, 10, 10, 10);
  Probe& list = AddProbe(1, "MA_List", "COMBOBOX", 500, 10, 10, 10);
  engine.SetScene(1);
  engine.m_openListColl.Add(list.index, std::to_string(list.index));
  young.PushStartTime = clock.Get() - 100;
  old.PushStartTime = clock.Get() - 300;
  engine.AddToPushColl(young.index);
  engine.AddToPushColl(old.index);
  Press(205, 15);
  engine.m_holdColl.Add(held.index, std::to_string(held.index));
  engine.m_popupScrollerColl.Add(table.index, std::to_string(table.index));
  Taken();
  Up(30, 40);
  // A turntable hears of the release twice; pushes younger than 250 ms stay.
  EXPECT_EQ(Taken(), (Log{"MA_Table MausUpCheck 30,40", "MA_Table MausUpCheck 0,0",
                          "MA_Held SetElementState 0,true", "MA_Old SetElementState 0,true",
                          "MA_List List_SetListFocus"}));
  EXPECT_EQ(IndexItems(engine.m_pushColl), std::vector<int32_t>{young.index});
  EXPECT_FALSE(engine.m_mouseButtonDown);
}

TEST_F(Mouse, RolloverStartsOnceAndMovesToTheSamePointDoNothing) {
  Probe& fade = AddProbe(1, "MA_Fade", "BUTTON rollover", 10, 10, 50, 50);
  Probe& anim = AddProbe(1, "MA_Anim", "BUTTON rollover animated", 100, 10, 50, 50, "second");
  engine.SetScene(1);
  engine.MausMove(0, 0, 20, 20, "MAIN", 1);
  EXPECT_EQ(Taken(), Log{"MA_Fade StartFade"});
  EXPECT_EQ(engine.m_rolloverElement, fade.index);
  engine.MausMove(0, 0, 20, 20, "MAIN", 1);  // the same point
  EXPECT_TRUE(Taken().empty());
  fade.BStatus = ElementState::PassiveRollover;
  engine.MausMove(0, 0, 21, 20, "MAIN", 1);  // still over it: faded again
  EXPECT_EQ(Taken(), Log{"MA_Fade StartFade"});
  engine.MausMove(0, 0, 110, 20, "MAIN", 1);
  engine.MausMove(0, 0, 111, 20, "MAIN", 1);  // started once
  EXPECT_EQ(Taken(), Log{"MA_Anim StartAnim"});
  EXPECT_EQ(engine.m_rolloverElement, anim.index);
  EXPECT_EQ(IndexItems(engine.m_animColl), std::vector<int32_t>{anim.index});
}

TEST_F(Mouse, ElementsWithWindowsOfTheirOwnNameThemselves) {
  Probe& pop = AddProbe(1, "MA_Pop", "popupscroller", 10, 10, 10, 10);
  Probe& strip = AddProbe(1, "MA_Strip", "STRIP", 30, 10, 10, 10);
  strip.NoTouch = true;
  Probe& image = AddProbe(1, "MA_Image", "IMAGE", 50, 10, 10, 10);
  engine.SetScene(1);
  engine.ElementMausDown(1, 0, 12.5f, 13.5f, "MAIN", 1, pop.index);  // no hit test of its own
  engine.ElementMausDown(1, 0, 32, 12, "MAIN", 1, strip.index);      // NoTouch: no animation
  engine.ElementMausDown(1, 0, 52, 12, "MAIN", 1, image.index);      // takes no press
  EXPECT_EQ(Taken(), Log{"MA_Strip MausDownCheck itsme 32,12"});
  EXPECT_EQ(IndexItems(engine.m_popupScrollerColl), std::vector<int32_t>{pop.index});

  // Its release is the scene's, and goes to the sink while the scene sends
  // mouse events; a move makes it the rollover element.
  Window(1).ActivateEvents();
  engine.ElementMausUp(1, 0, 32.5f, 12, "MAIN", 1, strip.index);
  EXPECT_EQ(Taken(), (Log{"MA_Pop MausUpCheck 0,0", "MausUp 1 0 32.5,12 MAIN#1"}));
  engine.ElementMausMove(0, 0, 33, 12, "MAIN", 1, strip.index);
  EXPECT_EQ(engine.m_rolloverElement, strip.index);
}

// ---- shortcuts of a scene window

TEST_F(Mouse, ShortcutsFireByKeyShiftAndForMouseButtonsInsideTheirElement) {
  Probe& target = AddProbe(1, "MA_Target", "BUTTON", 20, 30, 40, 10);
  Probe& other = AddProbe(1, "MA_Other", "BUTTON", 0, 0, 1, 1);
  RQSceneWindow& w = Window(1);
  engine.SetShortcut(1, target.index, "Left", 1, -1);
  engine.SetShortcut(1, target.index, "Middle", 4, 0);
  engine.SetShortcut(1, target.index, "Space", vk::Space, 0);
  engine.SetShortcut(1, other.index, "Twice", vk::Space, 0);  // the first one wins
  engine.SetShortcut(1, target.index, "ShiftA", 'A', 1);
  engine.SetShortcut(1, 99, "Nowhere", 2, -1);                // no such element: no rectangle
  engine.SetShortcut(0, target.index, "Background", 'B', 0);  // no window: nothing
  EXPECT_TRUE(w.SendShortcuts);
  const struct {
    int16_t code, shift;
    float x, y;
    const char* fired;  // nullptr: none
  } cases[] = {
      {1, 3, 21, 31, "Left"},    {1, 0, 59.5f, 39.5f, "Left"}, {1, 0, 20, 31, nullptr},
      {1, 0, 21, 30, nullptr},   {1, 0, 60, 31, nullptr},      {4, 0, 500, 400, "Middle"},
      {4, 1, 500, 400, nullptr}, {32, 0, -1, -1, "Space"},     {32, 1, -1, -1, nullptr},
      {'A', 0, -1, -1, nullptr}, {'A', 1, -1, -1, "ShiftA"},   {2, 0, 0.5f, 0.5f, nullptr},
      {'B', 0, -1, -1, nullptr},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(w.CheckShortcuts(c.code, c.shift, c.x, c.y), c.fired ? 1 : 0) << c.code << " " << c.x;
    const Log expected = c.fired
                             ? Log{"MA_Target ShortcutEvent " + std::string(c.fired) + " " +
                                   std::to_string(c.code) + "," + std::to_string(c.shift) + "," +
                                   std::to_string(CLng(c.x)) + "," + std::to_string(CLng(c.y))}
                             : Log{};
    EXPECT_EQ(Taken(), expected) << c.code << " " << c.x;
  }
  // A blocked window fires nothing and keeps its switch.
  w.ichDarfNichtSenden = true;
  EXPECT_EQ(w.CheckShortcuts(32, 0), 0);
  w.SendShortcutsToElements(false);
  EXPECT_TRUE(w.SendShortcuts);
  w.ichDarfNichtSenden = false;
  w.SendShortcutsToElements(false);
  EXPECT_FALSE(w.SendShortcuts);
}

TEST_F(Mouse, AShortcutKeyReachesNoKeyHandlerButItsReleaseDoes) {
  Probe& play = AddProbe(1, "MA_Play", "BUTTON", 20, 30, 40, 10);
  engine.SetShortcut(1, play.index, "PUSH", vk::Space, 0);
  engine.SetScene(1);
  const struct {
    int32_t code, shift;
    Log calls;
  } cases[] = {
      {vk::Space, 0, {"MA_Play ShortcutEvent PUSH 32,0,-1,-1"}},
      {vk::Space, 2, {"KeyDownEvent 32 2"}},
      // A code beyond 16 bits fails the scenes' tests: the key goes on.
      {0x10000 + vk::Space, 0, {"KeyDownEvent 65568 0"}},
  };
  for (const auto& c : cases) {
    engine.KeyDown(c.code, c.shift);
    EXPECT_EQ(Taken(), c.calls) << c.code;
    engine.KeyUp(c.code, c.shift);
    EXPECT_EQ(Taken(), Log{"KeyUpEvent " + std::to_string(c.code) + " " + std::to_string(c.shift)});
  }
  // A window that the platform gives the key fires its own table first.
  Window(1).Form_KeyDown(vk::Space, 0);
  EXPECT_EQ(Taken(), Log{"MA_Play ShortcutEvent PUSH 32,0,-1,-1"});
  // Blocked by a modal scene, the window passes nothing on; the engine's own
  // search goes on to the sink.
  Window(1).ichDarfNichtSenden = true;
  Window(1).Form_KeyDown(vk::Space, 0);
  EXPECT_TRUE(Taken().empty());
  engine.KeyDown(vk::Space, 0);
  EXPECT_EQ(Taken(), Log{"KeyDownEvent 32 0"});
}

// Escape while a drop-down list or a context list window is open closes it
// without a pick and goes no further; with nothing open it goes on.
TEST_F(Mouse, EscapeClosesTheOpenListsAndMenusAndGoesNoFurther) {
  Probe& list = AddProbe(1, "MA_List", "COMBOBOX", 20, 30, 40, 10);
  engine.SetScene(1);
  list.openLists = &engine.m_openListColl;
  engine.m_openListColl.Add(list.index, std::to_string(list.index));
  engine.KeyDown(vk::Escape, 0);
  EXPECT_EQ(Taken(), Log{"MA_List UniversalObjectBefehl closelist"});
  EXPECT_TRUE(engine.m_openListColl.Empty());

  class Menu : public ContextMenuForm {
   public:
    int32_t CreateElement(const std::string&, const ContextTexts&, const ContextTexts&) override {
      return 0;
    }
    int32_t MakeMenue(RQInterface*) override { return 0; }
    int32_t ShowmenU(int32_t, int32_t) override { return 0; }
    std::string GetMenuS(int32_t) override { return {}; }
    int32_t UnloadAll() override { return 0; }
    ContextPopupWindow* Popup() override { return &window; }
    ContextPopupWindow window{{"Open", "Save"}, ContextPopupWindow::Look{}};
  };
  auto menu = std::make_shared<Menu>();
  int32_t picked = 5;
  menu->window.onClose = [&](int32_t row) { picked = row; };
  menu->window.Open(10, 10, false);
  engine.m_interfaceObject->activeContextFormColl->Add(
      std::any(std::shared_ptr<ContextMenuForm>(menu)));
  engine.KeyDown(vk::Escape, 0);
  EXPECT_FALSE(menu->window.IsOpen());
  EXPECT_EQ(picked, -1);
  EXPECT_TRUE(Taken().empty());

  engine.KeyDown(vk::Escape, 0);  // nothing open: the application hears it
  EXPECT_EQ(Taken(), Log{"KeyDownEvent 27 0"});
}

TEST_F(Mouse, TheKeyRingTakesTheKeysInPlaceOfTheSinkAndWraps) {
  engine.SetFlags("UseKeyStack");
  engine.SetScene(1);
  for (int32_t i = 1; i <= 51; ++i) {
    if (i % 2 == 1) {
      engine.KeyDown(1000 + i, 1);
    } else {
      engine.KeyUp(1000 + i, 2);
    }
  }
  EXPECT_TRUE(Taken().empty());
  const KeyRecord& first = engine.m_keyStack[1];
  EXPECT_EQ(first.keyCode, 1051);  // the 51st overwrote slot 1
  EXPECT_EQ(first.direction, -1);
  EXPECT_EQ(engine.m_keyStack[2].keyCode, 1002);
  EXPECT_EQ(engine.m_keyStack[2].direction, 1);
  EXPECT_EQ(engine.m_keyStack[2].shift, 2);
  EXPECT_EQ(engine.m_keyStack[0].keyCode, 0);
}

}  // namespace
}  // namespace korvan::test
