// The slider over a recording engine: head and value mapping, drags, the
// three press modes, the setters and their clamps, shortcuts, a persisted
// value, empty ranges, the master button, an event target, and the popup's
// window and pointer.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "LookupEngine.h"
#include "elements/buttons/RQButton.h"
#include "elements/buttons/RQScroller.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "foundation/skinrecords/RQTransferRecords.h"

namespace korvan {
namespace {

using Log = std::vector<std::string>;
using Specials = std::vector<std::pair<std::string, std::string>>;

// Scene "MAIN" at (100, 50) on a background window at (0, 0).
class SceneEngine : public test::LookupEngine {
 public:
  int32_t GetSceneLeft(int32_t sceneIndex) override { return sceneIndex == 1 ? 100 : 0; }
  int32_t GetSceneTop(int32_t sceneIndex) override { return sceneIndex == 1 ? 50 : 0; }
  int32_t ElementMausUp(int16_t button, int16_t shift, float x, float y, const std::string& scene,
                        int32_t sceneIndex, int32_t element) override {
    calls.push_back("ElementMausUp " + std::to_string(button) + " " + std::to_string(int(x)) + " " +
                    std::to_string(int(y)) + " " + scene + " " + std::to_string(element));
    return 0;
  }
};

// Records the events another element gets.
class Target : public RQElement {
 public:
  Log calls;
  std::any UniversalObjectBefehl(const std::string& name, const EventArgs& values) override {
    std::string call = name;
    for (const std::any& v : values) {
      if (const auto* s = std::any_cast<std::string>(&v)) call += " " + *s;
      if (const auto* i = std::any_cast<int32_t>(&v)) call += " " + std::to_string(*i);
      if (const auto* d = std::any_cast<double>(&v)) call += " d" + std::to_string(*d);
    }
    calls.push_back(call);
    return {};
  }
};

struct Shape {
  const char* keyword = "scroller";
  const char* orientation = "horizontal";
  int32_t width = 220, height = 30;  // at (10, 20)
  int32_t head = 20;                 // head width (horizontal) or height (vertical)
  int32_t min = 0, max = 0, start = 500;
  const char* behave = "";
};

class Scroller : public ::testing::Test {
 protected:
  Scroller() {
    engine.scenes = {{"MAIN", 1}};
    bridge.SetAppMaster(&engine);
  }
  RQScroller& Make(const Shape& shape, const Specials& specials = {},
                   const std::string& scope = "") {
    RQTransferbutton d;
    d.Buttonsubtyp = shape.keyword;
    d.buttonname = "S_Vol";
    d.scene = "MAIN";
    d.FunctionName = "Vol";
    d.FunctionValue = "1";
    d.left = 10, d.top = 20, d.width = shape.width, d.height = shape.height;
    d.orientation = shape.orientation;
    (EqualsText(shape.orientation, "vertical") ? d.Pointerheight : d.PoinerWidth) = shape.head;
    d.min = shape.min;
    d.max = shape.max;
    d.StartWert = shape.start;
    d.Behave = shape.behave;
    d.Persistent = scope;
    for (const auto& [name, value] : specials) d.AddSpecial(name, value);
    scroller = std::make_unique<RQScroller>();
    scroller->CreateElement(d, nullptr, &persistence, nullptr, &bridge, 4, &engine);
    engine.calls.clear();
    return *scroller;
  }
  // The values reported, in order.
  Log Reports() {
    Log reports;
    for (const std::string& call : engine.calls) {
      if (call.rfind("SendBefehl Vol=1 S_Vol#4 [", 0) == 0)
        reports.push_back(call.substr(26, call.size() - 27));
      else
        reports.push_back(call);
    }
    engine.calls.clear();
    return reports;
  }

  SceneEngine engine;
  RQInterface bridge;
  RQPersistanceMaster2 persistence;
  std::unique_ptr<RQScroller> scroller;
};

TEST_F(Scroller, HeadAndValueMapLinearlyAndADragReportsTheExactValue) {
  RQScroller& s = Make({});
  EXPECT_EQ(s.ScrollerMax, 1000);  // both bounds 0: the range 0..1000
  EXPECT_EQ(s.Pointermin, 10);
  EXPECT_EQ(s.Pointermax, 210);
  EXPECT_EQ(s.Pointerposition, 110);
  // A press on the head, then the head's centre dragged one pixel on.
  EXPECT_TRUE(s.MausDownCheck(10 + 110, 30, 1, 0));
  EXPECT_EQ(s.BStatus, 2);
  EXPECT_EQ(s.ScrollerHeadOffset, 0);
  EXPECT_EQ(Reports(), Log{"500"});
  s.DoScrollControl(10 + 111, 30);
  EXPECT_EQ(s.StartWert, 505);
  EXPECT_EQ(Reports(), Log{"505"});
  s.DoScrollControl(10 + 111, 30);  // no move, no report
  EXPECT_EQ(Reports(), Log{});
  // Past the ends the head stops at them.
  s.DoScrollControl(400, 30);
  EXPECT_EQ(s.Pointerposition, 210);
  EXPECT_EQ(Reports(), Log{"1000"});
  EXPECT_FALSE(s.MausUpCheck(0, 0));
  EXPECT_EQ(s.BStatus, 0);

  // An odd head keeps half a head (rounded down) at either end; a vertical
  // scroller has its maximum at the top.
  EXPECT_EQ(Make({.head = 21}).Pointermax, 220 - 10);
  RQScroller& v = Make({.orientation = "Vertical", .width = 30, .height = 220, .start = 1000});
  EXPECT_EQ(v.Pointerposition, v.Pointermin);
  v.ScrollerHeadOffset = 0;
  v.DoScrollControl(0, 20 + 210);
  EXPECT_EQ(v.StartWert, 0);
  // Another orientation has no travel: the head stays at 0, values still set.
  RQScroller& other = Make({.orientation = "diagonal"});
  EXPECT_EQ(other.Pointerposition, 0);
  other.SetScrollerByValue(700);
  EXPECT_EQ(other.Pointerposition, 0);
  EXPECT_EQ(other.GetScrollerByPromille(), 700);
}

TEST_F(Scroller, SharesRoundHalfToEvenAndSettersClampToEitherRange) {
  RQScroller& s = Make({});
  for (const auto& [value, promille] : {std::pair{2.5, 2}, {3.5, 4}, {999.6, 1000}}) {
    s.StartWert = value;
    EXPECT_EQ(s.GetScrollerByPromille(), promille) << value;
  }
  s.SetScrollerByPromille(1200, true);
  EXPECT_EQ(s.GetScrollerByPromille(), 1000);
  s.SetScrollerByPromille(-5, true);
  EXPECT_EQ(s.GetScrollerByPromille(), 0);
  s.SetScrollerByPercent(150, true);
  EXPECT_EQ(s.GetScrollerByPercent(), 100);

  RQScroller& inverted = Make({.min = 1000, .max = 0});
  inverted.SetScrollerByValue(-5, true);
  EXPECT_EQ(inverted.StartWert, 0);
  inverted.SetScrollerByValue(1200, true);
  EXPECT_EQ(inverted.StartWert, 1000);
  EXPECT_EQ(Reports(), Log{});  // silent
}

TEST_F(Scroller, ALoudSetReportsAndTogglesAndASilentOneOnlyPaints) {
  RQScroller& s = Make({});
  s.SetScrollerByValue(500);  // the value it has: still reported
  EXPECT_EQ(Reports(), Log{"500"});
  EXPECT_EQ(s.BStatus, 2);
  s.SetScrollerByValue(500, true, true);
  s.SetScrollerByValue(500, true, false);
  EXPECT_EQ(Reports(), Log{});
  s.SetScrollerByValue(250, true, false);
  EXPECT_EQ(s.Pointerposition, 60);
  s.SetStartWert(900);  // the property: value only, the head stays
  EXPECT_EQ(s.Pointerposition, 60);
}

TEST_F(Scroller, ThePressModesGrabJumpToTheMouseOrPage) {
  // Grab mode: the track beside the head is no hit.
  RQScroller& grab = Make({});
  EXPECT_FALSE(grab.MausDownCheck(10 + 50, 30, 1, 0));
  EXPECT_EQ(Reports(), Log{});
  // A press on the head keeps its distance to the mouse while dragging.
  EXPECT_TRUE(grab.MausDownCheck(10 + 115, 30, 1, 0));
  EXPECT_EQ(grab.ScrollerHeadOffset, 5);
  grab.DoScrollControl(10 + 125, 30);
  EXPECT_EQ(grab.Pointerposition, 120);
  Reports();

  // Jump to the mouse: any press on the track takes the head (reporting the
  // old value) and the first drag step centres the head under the mouse.
  RQScroller& jump = Make({.behave = "JUMP"});
  EXPECT_TRUE(jump.MausDownCheck(10 + 50, 30, 1, 0));
  EXPECT_EQ(jump.ScrollerHeadOffset, 0);
  jump.DoScrollControl(10 + 50, 30);
  EXPECT_EQ(jump.Pointerposition, 50);
  EXPECT_EQ(Reports(), (Log{"500", "200"}));

  // Page jumps: JumpStep 100 over 200 pixels of travel is 20 pixels; never
  // past the mouse, reported every time, no drag.
  struct Case {
    int32_t from, click, to;
  };
  for (const Case& c :
       {Case{110, 125, 125}, Case{110, 160, 130}, Case{110, 60, 90}, Case{200, 215, 210}}) {
    RQScroller& page = Make({.behave = "jump"}, {{"jumpstep", "100"}});
    page.Pointerposition = c.from;
    EXPECT_FALSE(page.MausDownCheck(10 + c.click, 30, 1, 0)) << c.click;
    EXPECT_EQ(page.Pointerposition, c.to) << c.click;
    EXPECT_EQ(Reports().size(), 1u) << c.click;
  }
}

TEST_F(Scroller, ShortcutsStepInValuesOrPromilleAndTheLastSpecialWins) {
  RQScroller& s = Make({.min = 20, .max = 200, .start = 50},
                       {{"SHORTCUTMINUSSTEPPROMILLE", "50"},
                        {"SHORTCUTPLUSSTEP", "5"},
                        {"SHORTCUTPLUSSTEPPROMILLE", "10"},
                        {"SHORTCUTNEUTRALVALUE", "x"}});  // not a number: ignored
  s.ShortcutEvent("plus", 0, 0, 0, 0);
  EXPECT_EQ(s.GetScrollerByPromille(), 167 + 10);
  s.SetScrollerByPromille(30, true);
  s.ShortcutEvent("MINUS", 0, 0, 0, 0);
  EXPECT_EQ(s.GetScrollerByPromille(), 0);
  s.ShortcutEvent("MAX", 0, 0, 0, 0);
  EXPECT_EQ(s.StartWert, 200);
  s.ShortcutEvent("NEUTRAL", 0, 0, 0, 0);  // no neutral special: the value 0, clamped
  EXPECT_EQ(s.StartWert, 20);
  EXPECT_EQ(Reports().size(), 4u);
  EXPECT_EQ(s.GetSpecialValue("shortcutplusstep"), "5");
}

TEST_F(Scroller, APersistedValueStartsTheScrollerAndEveryStepRewritesIt) {
  const int32_t mix = RQPersistanceMaster2::CPersistenz("Mix");
  persistence.SetPersistantValue(mix, "S_Vol", "12.5");
  RQScroller& s = Make({}, {}, "Mix");
  EXPECT_EQ(s.StartWert, 12.5);
  s.ScrollerHeadOffset = 0;
  s.DoScrollControl(10 + 111, 30);
  EXPECT_EQ(persistence.GetPersistantValue("S_Vol", mix), "505");
  // A text that is no number gives way to the description's start.
  persistence.SetPersistantValue(mix, "S_Vol", "loud");
  EXPECT_EQ(Make({}, {}, "Mix").StartWert, 500);
  EXPECT_EQ(persistence.GetPersistantValue("S_Vol", mix), "500");
}

TEST_F(Scroller, AnEmptyRangeOrANonFiniteValueNeverMovesTheHead) {
  RQScroller& s = Make({.min = 300, .max = 300, .start = 300});
  EXPECT_EQ(s.GetScrollerByPromille(), 0);
  EXPECT_EQ(s.GetScrollerByPercent(), 0);
  const int32_t head = s.Pointerposition;
  s.SetScrollerByValue(900, true);
  s.SetScrollerByPromille(700, true);
  EXPECT_EQ(s.Pointerposition, head);
  EXPECT_EQ(s.StartWert, 300);
  s.ScrollerHeadOffset = 0;
  s.DoScrollControl(10 + 150, 30);  // the head moves, the value stays
  EXPECT_EQ(s.Pointerposition, 150);
  EXPECT_EQ(s.StartWert, 300);

  RQScroller& n = Make({});
  n.StartWert = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(n.GetScrollerByPromille(), 0);
  n.SetScrollerByValue(std::numeric_limits<double>::quiet_NaN(), true);
  EXPECT_EQ(n.Pointerposition, 110);
  n.SetScrollerByValue(std::numeric_limits<double>::infinity(), true);
  EXPECT_EQ(n.StartWert, 1000);  // clamped into the range
  EXPECT_EQ(n.Pointerposition, 210);
}

TEST_F(Scroller, TheFirstTouchSwitchesAnOffMasterButtonOn) {
  struct Case {
    int32_t state;
    bool locked;
    bool pushed;
  };
  for (const Case& c : {Case{0, false, true}, Case{1, false, true}, Case{2, false, false},
                        Case{3, false, false}, Case{0, true, false}}) {
    RQTransferbutton d;
    d.Buttonsubtyp = "BUTTON on off";
    d.buttonname = "B_Power";
    d.FunctionName = "Power";
    RQButton master;
    master.CreateElement(d, nullptr, nullptr, nullptr, nullptr, nullptr, &bridge, &engine, 2);
    master.BStatus = c.state;
    master.buttonlocked = c.locked;
    engine.byName["B_Power"] = &master;
    RQScroller& s = Make({}, {{"MASTER", "B_Power"}});
    s.PushMe();
    EXPECT_EQ(master.BStatus, c.pushed ? 2 : c.state) << c.state << c.locked;
    s.UnloadAll();
  }
  RQScroller& none = Make({}, {{"MASTER", "B_Nothing"}});
  none.PushMe();
  EXPECT_EQ(Reports(), Log{"500"});
}

TEST_F(Scroller, AnEventTargetGetsTheDragStepsAndPushesStillReport) {
  Target target;
  RQScroller& s = Make({.behave = "jump"}, {{"jumpstep", "100"}});
  s.SetSendEventsToObject(&target);
  s.MausDownCheck(10 + 160, 30, 1, 0);  // a page jump
  EXPECT_EQ(Reports(), Log{"600"});
  s.ScrollerHeadOffset = 0;
  s.DoScrollControl(10 + 111, 30);
  EXPECT_EQ(Reports(), Log{});
  EXPECT_EQ(target.calls, Log{"ScrollerChanged Vol 1 S_Vol 4 d505.000000"});
}

TEST_F(Scroller, AnInvisibleScrollerIsNeverHitAndSwitchesByItsKeyword) {
  RQScroller& s = Make({.keyword = "scroller invisible"});
  s.SetElementVisible(false);
  EXPECT_EQ(s.BStatus, 4);
  EXPECT_FALSE(s.MausDownCheck(10 + 110, 30, 1, 0));
  EXPECT_FALSE(s.MausMoveCheck(10 + 110, 30));
  s.SetElementVisible(true);
  EXPECT_EQ(s.BStatus, 0);
  EXPECT_TRUE(s.MausMoveCheck(10 + 110, 30));
  RQScroller& plain = Make({});
  plain.SetElementVisible(false);
  EXPECT_EQ(plain.BStatus, 0);
}

TEST_F(Scroller, APopupPutsThePointerOnTheHeadAndBackOnRelease) {
  RQScroller& s = Make({.keyword = "popup scroller"});
  ASSERT_NE(s.PopupWindow(), nullptr);
  EXPECT_TRUE(s.PopUpScroller);
  EXPECT_FALSE(s.PopupWindow()->IsShown());
  s.PopScroller(700, 400);
  // The head's centre on the screen: scene (100, 50) plus the element.
  EXPECT_EQ(Reports(), Log{"SetCursorPos 220,85"});
  EXPECT_TRUE(s.PopupWindow()->IsShown());
  s.PopdownScroller();
  EXPECT_EQ(Reports(), Log{"SetCursorPos 700,400"});
  EXPECT_FALSE(s.PopupWindow()->IsShown());

  // Shown at a place: stays until hidden, the pointer back only when asked.
  s.ShowPopUpScrollerAtPos(30, 40, true, false);
  EXPECT_TRUE(s.letVisible);
  EXPECT_TRUE(s.PopupWindow()->IsShown());
  EXPECT_EQ(s.PopupWindow()->WindowLeft(), 30);
  s.HidePopUpScroller();
  EXPECT_EQ(Reports(), Log{});
  EXPECT_FALSE(s.PopupWindow()->IsShown());
  s.ShowPopUpScrollerAtPos(30, 40, false, true);
  s.HidePopUpScroller();
  EXPECT_EQ(Reports(), Log{"SetCursorPos 700,400"});

  // A plain scroller only moves the pointer.
  RQScroller& plain = Make({});
  plain.PopScroller(1, 2);
  plain.ShowPopUpScrollerAtPos(0, 0, true, true);
  plain.HidePopUpScroller();
  EXPECT_EQ(Reports(), Log{"SetCursorPos 220,85"});
  EXPECT_TRUE(plain.SetCurPos);
}

TEST_F(Scroller, AFreePopupSitsOnTheBackgroundOverItsScene) {
  RQScroller& s = Make({.keyword = "popup scroller"}, {{"FREE", "true"}});
  EXPECT_TRUE(s.FreeScroller);
  s.ShowPopUpScrollerAtPos(10, 20, true, false);
  EXPECT_EQ(s.PopupWindow()->WindowLeft(), 110);
  EXPECT_EQ(s.PopupWindow()->WindowTop(), 70);
  // The position the engine sets first moves the element and the popup.
  s.SetPopUpPosition(10, 20);
  int32_t left = 0, top = 0, width = 0, height = 0;
  s.GetPopUpPosition(left, top, width, height);
  EXPECT_EQ((std::vector{left, top, width, height}), (std::vector{10, 20, 220, 30}));
  EXPECT_EQ(s.BLeft, 10);
}

TEST_F(Scroller, ThePopupWindowPassesLeftPressesAndEveryReleaseInSceneCoordinates) {
  RQScroller& s = Make({.keyword = "popup scroller"});
  PopUpScrollForm& form = *s.PopupWindow();
  form.Form_MouseDown(2, 0, 5, 5);  // right: ignored
  form.Form_MouseDown(1, 0, 4.5f, 5.5f);
  form.Form_MouseUp(2, 0, 4, 5);
  form.Form_KeyDown(38, 0);
  EXPECT_EQ(Reports(), (Log{"ElementMausDown 1 0 14 26 MAIN 1 4", "ElementMausUp 2 14 25 MAIN 4",
                            "KeyDown 38 0"}));
}

}  // namespace
}  // namespace korvan
