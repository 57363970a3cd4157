// The button over a recording engine: what a click does by behaviour words,
// the hit test, the state kept in a persistence scope, radio and transport
// members, the sending and silent state setters and anchored resizing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LookupEngine.h"
#include "elements/buttons/RQButton.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "testsupport/FakeSkinEngine.h"

namespace korvan {
namespace {

using Log = std::vector<std::string>;
// What the recording engine logs for one push of the button Make builds: function Play with value
// 1, name B_Play and index 3.
constexpr const char* kCommand = "SendBefehl Play=1 B_Play#3 []";

// Logs each radio report as the member index and whether it was loud or silent.
class RecordingRadio : public RQElement, public RadioGroupFamily {
 public:
  Log calls;
  void Memberpushed(int32_t mindex, bool loud) override {
    calls.push_back(std::to_string(mindex) + (loud ? " loud" : " silent"));
  }
};

// Logs each transport report by its slot.
class RecordingTransport : public RQElement, public PlayerGroupFamily {
 public:
  Log calls;
  void Memberpushed(int32_t slot) override { calls.push_back("slot " + std::to_string(slot)); }
};

class Button : public ::testing::Test {
 protected:
  Button() {
    // Registers the scene MAIN that every button here names.
    engine.scenes = {{"MAIN", 1}};
    bridge.SetAppMaster(&engine);
  }
  // A button "B_Play" at (10, 20), 50 x 30, index 3, with its keyword.
  RQButton& Make(const std::string& keyword, const std::string& state = "",
                 const std::string& scope = "",
                 const std::vector<std::pair<std::string, std::string>>& specials = {}) {
    RQTransferbutton d;
    d.Buttonsubtyp = keyword;
    d.buttonname = "B_Play";
    d.scene = "MAIN";
    d.FunctionName = "Play";
    d.FunctionValue = "1";
    d.left = 10, d.top = 20, d.width = 50, d.height = 30;
    // Ten phases; the animated case steps back from the last of them.
    d.Phases = 10;
    d.state = state;
    d.Persistent = scope;
    for (const auto& [name, value] : specials) d.AddSpecial(name, value);
    button = std::make_unique<RQButton>();
    // Index 3 shows up in the command and in AddToPushColl. The engine log is cleared so that only
    // calls made after creation are checked.
    button->CreateElement(d, nullptr, nullptr, &persistence, nullptr, &tool, &bridge, &engine, 3);
    engine.calls.clear();
    return *button;
  }
  Log Calls() {
    // Returns the calls since the previous check and clears them, so each expectation sees only
    // its own step.
    Log calls = engine.calls;
    engine.calls.clear();
    return calls;
  }

  test::LookupEngine engine;
  RQInterface bridge;
  RQPersistanceMaster2 persistence;
  RQToolBox2 tool;
  std::unique_ptr<RQButton> button;
};

TEST_F(Button, AClickChangesTheStateByItsBehaviourWordsAndReportsOnce) {
  struct Case {
    const char* keyword;
    int32_t from, to;
  };
  // States: 0 passive, 1 rollover, 2 active, 3 active rollover, 4 hidden. "on off" takes 0 to 2
  // and 3 to 0. "onrollover" activates only from rollover. "offrollover" takes 2 to 0. "off" alone
  // leaves 0, and no word changes nothing. "on" leaves the hidden state 4. "hold" and "press"
  // still activate. Words match in any case.
  for (const Case& c :
       {Case{"BUTTON on off", 0, 2}, Case{"BUTTON on off", 3, 0}, Case{"button ONROLLOVER", 1, 2},
        Case{"BUTTON onrollover", 2, 2}, Case{"BUTTON offrollover", 2, 0}, Case{"BUTTON off", 0, 0},
        Case{"BUTTON", 0, 0}, Case{"BUTTON", 2, 2}, Case{"BUTTON on", 4, 4},
        Case{"BUTTON on hold", 0, 2}, Case{"BUTTON on press", 0, 2}}) {
    SCOPED_TRACE(std::string(c.keyword) + " from " + std::to_string(c.from));
    RQButton& b = Make(c.keyword);
    b.BStatus = c.from;
    b.PushMe();
    EXPECT_EQ(b.BStatus, c.to);
    // Every loud push sends the command once, whether the state changed or not.
    EXPECT_EQ(Calls(), Log{kCommand});
    b.PushMe(false);  // silent: the state only
    EXPECT_EQ(Calls(), Log{});
  }
}

TEST_F(Button, PushButtonsWaitForTheEngineAndAnimatedOnesStepBackAPhase) {
  RQButton& push = Make("BUTTON on push");
  push.PushMe();
  // A push button also enters the engine's push collection under its index 3.
  EXPECT_EQ(push.BStatus, 2);
  EXPECT_EQ(Calls(), (Log{kCommand, "AddToPushColl 3"}));

  RQButton& animated = Make("BUTTON on off animated");
  // An animated button starts at phase 1.
  EXPECT_EQ(animated.ActualPhase, 1);
  animated.BStatus = 2;
  animated.PushMe();
  // Pushed while active, it goes to rollover 1 at phase 9, one back from the last of ten, so it
  // can fade from there.
  EXPECT_EQ(animated.BStatus, 1);
  EXPECT_EQ(animated.ActualPhase, 9);
  // Setting an active animated button passive shows its rollover, from which
  // it fades back.
  animated.BStatus = 2;
  animated.SetElementState(0);
  EXPECT_EQ(animated.BStatus, 1);
}

TEST_F(Button, OnlyAPointStrictlyInsideAVisibleFreeButtonHitsWithAnyMouseButton) {
  struct Case {
    const char* keyword;
    int32_t x, y;
    bool locked;
    int32_t state;
    bool hit;
  };
  // The button spans x 10..60 and y 20..50. Edges miss, so (11, 21) and (59, 49) are the outermost
  // points that hit. A locked button, the hidden state 4 and the notouch word never hit.
  for (const Case& c :
       {Case{"BUTTON on", 11, 21, false, 0, true}, Case{"BUTTON on", 59, 49, false, 0, true},
        Case{"BUTTON on", 10, 30, false, 0, false}, Case{"BUTTON on", 60, 30, false, 0, false},
        Case{"BUTTON on", 30, 50, false, 0, false}, Case{"BUTTON on", 30, 30, true, 0, false},
        Case{"BUTTON on", 30, 30, false, 4, false},
        Case{"BUTTON on notouch", 30, 30, false, 0, false}}) {
    SCOPED_TRACE(std::string(c.keyword) + " " + std::to_string(c.x) + "," + std::to_string(c.y));
    RQButton& b = Make(c.keyword);
    b.buttonlocked = c.locked;
    b.BStatus = c.state;
    EXPECT_EQ(b.MausMoveCheck(c.x, c.y), c.hit);
    EXPECT_EQ(b.MausDownCheck(c.x, c.y, 2, 0), c.hit);  // the right button pushes too
    // A hit on mouse down pushes, so exactly one command is logged; a miss logs none.
    EXPECT_EQ(Calls().size(), c.hit ? 1u : 0u);
  }
  // The notouch word also clears ActiveElement.
  EXPECT_FALSE(Make("BUTTON notouch").ActiveElement);
}

TEST_F(Button, APersistentButtonStartsFromItsScopeAndKeepsOnlyTheRealStates) {
  // The description says Active, but with a scope and no stored entry the button starts passive
  // and writes "passive" into the scope.
  RQButton& b = Make("BUTTON on off", "Active", "Mix");  // no entry: passive
  const int32_t mix = RQPersistanceMaster2::CPersistenz("Mix");
  EXPECT_EQ(b.BStatus, 0);
  EXPECT_EQ(persistence.GetPersistantValue("B_Play", mix), "passive");
  b.PushMe();
  // Each real state change is stored in the scope as lower-case text.
  EXPECT_EQ(persistence.GetPersistantValue("B_Play", mix), "active");
  b.SetElementState(3);  // rollover states are not kept
  EXPECT_EQ(persistence.GetPersistantValue("B_Play", mix), "active");
  EXPECT_EQ(Make("BUTTON", "", "Mix").BStatus, 2);  // read back
  EXPECT_EQ(Make("BUTTON", "Active").BStatus, 2);   // not persistent: the description
}

TEST_F(Button, RadioMembersEndActiveAndTellTheGroupOnlyWhenTheClickDidIt) {
  RecordingRadio radio;
  RQButton& b = Make("BUTTON on");
  b.SetRadioGroup(&radio, 4);
  b.PushMe();
  b.PushMe();  // active already: stays, told again
  EXPECT_EQ(b.BStatus, 2);
  // With only the "on" word the button stays active and reports to both the group and the engine
  // on every push.
  EXPECT_EQ(radio.calls, (Log{"4 loud", "4 loud"}));
  EXPECT_EQ(Calls(), (Log{kCommand, kCommand}));

  RQButton& off = Make("BUTTON on off");
  radio.calls.clear();
  off.SetRadioGroup(&radio, 5);
  off.BStatus = 2;
  off.PushMe();  // through passive back to active, the group not told
  EXPECT_EQ(off.BStatus, 2);
  EXPECT_EQ(radio.calls, Log{});
  off.SetElementState(0);
  off.SetElementStateLoud(2);
  // The silent setter still tells the group, marked silent; the loud setter marks the report loud.
  EXPECT_EQ(radio.calls, (Log{"5 silent", "5 loud"}));
}

TEST_F(Button, TheTransportGroupHearsOfTheClickBeforeTheCommand) {
  RecordingTransport transport;
  RQButton& b = Make("BUTTON on off");
  b.SetPlayerGroup(&transport, 2);
  b.PushMe();
  // The transport hears its slot 2 once, and the engine gets the command once.
  EXPECT_EQ(transport.calls, Log{"slot 2"});
  EXPECT_EQ(Calls(), Log{kCommand});
}

TEST_F(Button, TheLoudSetterReportsWheneverItPaints) {
  RQButton& b = Make("BUTTON");
  b.SetElementStateLoud(0, false);  // same state, no force: nothing
  EXPECT_EQ(Calls(), Log{});
  // Forced, the same state is painted and reported; a new state is reported without force.
  b.SetElementStateLoud(0, true);
  b.SetElementStateLoud(2, false);
  EXPECT_EQ(Calls(), (Log{kCommand, kCommand}));
  b.SetElementState(0);
  // The plain setter never sends anything.
  EXPECT_EQ(Calls(), Log{});
}

TEST_F(Button, InvisibleButtonsShowAndHideOnlyWithTheirWord) {
  RQButton& plain = Make("BUTTON");
  // Without the invisible word, hiding leaves the state as it was.
  plain.SetElementVisible(false);
  EXPECT_EQ(plain.BStatus, 0);
  RQButton& b = Make("BUTTON invisible");
  b.BStatus = 2;
  // With the word, hiding sets state 4, and showing returns to passive 0 instead of the active
  // state it had.
  b.SetElementVisible(false);
  EXPECT_EQ(b.BStatus, 4);
  b.SetElementVisible(true);
  EXPECT_EQ(b.BStatus, 0);
}

TEST_F(Button, AnchoredButtonsKeepTheirDistanceToTheEdge) {
  RQButton& b = Make("BUTTON");
  b.OrganizeResize(1500, 1000);
  EXPECT_EQ(b.BLeft, 10);  // not anchored
  RQTransferbutton d;      // a right-anchored button at left 100, width 50
  d.Buttonsubtyp = "BUTTON";
  d.left = 100, d.top = 20, d.width = 50, d.height = 30;
  d.ResizeAlignment = "right bottom";
  RQButton anchored;
  anchored.CreateElement(d, nullptr, nullptr, nullptr, nullptr, &tool, &bridge, &engine, 4);
  anchored.OrganizeResize(1500, 1000);
  // At 1500 × 1000 the right-anchored button moves from left 100 to 175 and keeps its width. Its
  // top stays 20 until the height grows to 2000, which moves it to 70.
  EXPECT_EQ(anchored.BLeft, 175);
  EXPECT_EQ(anchored.BWidth, 50);
  EXPECT_EQ(anchored.BTop, 20);
  anchored.OrganizeResize(1500, 2000);
  EXPECT_EQ(anchored.BTop, 70);
}

TEST_F(Button, SpecialsAndShortcutsTakeEffect) {
  // Special names match in any case, as "resizer" setting Resizer and "color" finding "Color"
  // show.
  RQButton& b = Make("BUTTON on", "", "",
                     {{"resizer", "true"}, {"TRANSPARENCY", "&H00FFFF"}, {"Color", "blue"}});
  EXPECT_TRUE(b.Resizer);
  EXPECT_EQ(b.TransparencyColour(), 0x00FFFF);  // all six digits, not a 16-bit literal
  EXPECT_EQ(b.GetSpecialValue("color"), "blue");
  // Only the "push" shortcut pushes; "Other" does nothing, so there is one active state and one
  // command.
  b.ShortcutEvent("push", 1, 0, 0, 0);
  b.ShortcutEvent("Other", 1, 0, 0, 0);
  EXPECT_EQ(b.BStatus, 2);
  EXPECT_EQ(Calls(), Log{kCommand});
}

TEST_F(Button, ContextMenusAreMadeFromTheirDescriptionsAndShownAtTheirPlaces) {
  RQTransferbutton main, one;
  main.buttonname = "M_Main";
  one.buttonname = "M_One";
  // Context menus are looked up by name in this list when the button is created.
  KeyedList<RQTransferbutton*> descriptions;
  descriptions.Add(&main, "M_Main");
  descriptions.Add(&one, "M_One");
  RQTransferbutton d;
  d.Buttonsubtyp = "BUTTON";
  d.buttonname = "B_Play";
  d.scene = "MAIN";
  d.FunctionName = "Play";
  d.FunctionValue = "1";
  d.left = 10, d.top = 20, d.width = 50, d.height = 30;
  // Menus 1, 2 and 4: the scan stops at the missing 3. Menu 2 names no
  // description and stays unmade.
  for (const auto& [name, value] :
       std::vector<std::pair<std::string, std::string>>{{"CONTEXTMENU", "M_Main"},
                                                        {"ContextStartX", "100"},
                                                        {"ContextStartY", "50"},
                                                        {"CONTEXTMENU1", "M_One"},
                                                        {"ContextStartX1", "10"},
                                                        {"ContextStartY1", "high"},
                                                        {"CONTEXTMENU2", "M_Gone"},
                                                        {"CONTEXTMENU4", "M_One"}})
    d.AddSpecial(name, value);
  RQButton b;
  b.CreateElement(d, nullptr, &descriptions, nullptr, nullptr, &tool, &bridge, &engine, 3);
  // Numbered menus 1 and 2 count: the main menu is not numbered, and menu 4 lies past the gap at
  // 3.
  EXPECT_EQ(b.NumberedMenuCount(), 2);
  // Only menus with a description are made, so M_Gone makes no call.
  EXPECT_EQ(Calls(), (Log{"Menu M_Main made for B_Play", "Menu M_One made for B_Play"}));

  // A click pushes, then shows the main menu at its place on the background
  // (skin 100 x 50 is 80 x 40 here, plus the scene's place 12, 11).
  EXPECT_TRUE(b.MausDownCheck(30, 30, 2, 0));
  EXPECT_EQ(Calls(), (Log{kCommand, "Menu M_Main shown at 94,52"}));
  // Asked for, a menu shows at its place plus the scene's, without a push.
  b.PopUpContextmenu(0);
  b.PopUpContextmenu(1);  // y not a number: -1
  b.PopUpContextmenu(2);
  b.PopUpContextmenu(3);  // none
  EXPECT_EQ(Calls(), (Log{"Menu M_Main shown at 106,63", "Menu M_One shown at 22,11",
                          "Menu (unmade) shown at 13,11"}));
  // UnloadAll unloads every menu, the unmade one included.
  b.UnloadAll();
  EXPECT_EQ(Calls(),
            (Log{"Menu M_Main unloaded", "Menu M_One unloaded", "Menu (unmade) unloaded"}));

  // Without a main menu, menu 0 is nothing and a click only pushes.
  RQButton& plain = Make("BUTTON", "", "", {{"CONTEXTMENU1", "M_One"}});
  // Make clears the log, so the making of M_One is not seen; without a main menu, menu 0 shows
  // nothing.
  plain.PopUpContextmenu(0);
  // A left-button click with no main menu only pushes.
  plain.MausDownCheck(30, 30, 1, 0);
  EXPECT_EQ(Calls(), Log{kCommand});
}

}  // namespace
}  // namespace korvan
