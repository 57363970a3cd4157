// The radio group over real buttons and a recording engine: the choice, the
// master's first switch-on, gaps in the member specials; and the fade step
// that every group element shares, on a stepped clock.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "LookupEngine.h"
#include "elements/buttons/RQButton.h"
#include "elements/buttons/RQRadioGroup.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "testsupport/ManualClock.h"

namespace korvan {
namespace {

using Log = std::vector<std::string>;
using Specials = std::vector<std::pair<std::string, std::string>>;

using Engine = test::LookupEngine;

class RadioGroup : public ::testing::Test {
 protected:
  RadioGroup() { bridge.SetAppMaster(&engine); }
  // A passive button ("BUTTON on" unless named) named name, index as given.
  RQButton& Button(const std::string& name, int32_t index,
                   const std::string& subtyp = "BUTTON on") {
    RQTransferbutton d;
    d.Buttonsubtyp = subtyp;
    d.buttonname = name;
    d.FunctionName = "Pick";
    d.FunctionValue = name;
    d.width = d.height = 10;
    buttons.push_back(std::make_unique<RQButton>());
    buttons.back()->CreateElement(d, nullptr, nullptr, nullptr, nullptr, nullptr, &bridge, &engine,
                                  index);
    engine.byName[name] = buttons.back().get();
    return *buttons.back();
  }
  RQRADIOGROUP& Group(const Specials& specials) {
    RQTransferbutton d;
    d.Buttonsubtyp = "RADIOGROUP";
    d.buttonname = "G_Radio";
    for (const auto& [name, value] : specials) d.AddSpecial(name, value);
    group = std::make_unique<RQRADIOGROUP>();
    group->CreateElement(d, nullptr, nullptr, nullptr, &engine);
    return *group;
  }
  Log Commands() {
    Log commands;
    for (const std::string& call : engine.calls) {
      if (call.rfind("SendBefehl", 0) == 0)
        commands.push_back(call.substr(11, call.find(' ', 11) - 11));
    }
    engine.calls.clear();
    return commands;
  }
  std::vector<int32_t> States() {
    std::vector<int32_t> states;
    for (const auto& b : buttons) states.push_back(b->BStatus);
    return states;
  }

  Engine engine;
  RQInterface bridge;
  std::vector<std::unique_ptr<RQButton>> buttons;
  std::unique_ptr<RQRADIOGROUP> group;
};

TEST_F(RadioGroup, TheFirstMemberStartsChosenAndAPickPaintsThePreviousPassiveSilently) {
  Button("B1", 1), Button("B2", 2);
  RQButton& third = Button("B3", 3);
  RQRADIOGROUP& g = Group({{"member01", "B1"}, {"member02", "B2"}, {"member03", "B3"}});
  EXPECT_EQ(g.MemberCount(), 3);
  EXPECT_EQ(g.ActualMember(), 1);
  EXPECT_EQ(States(), (std::vector<int32_t>{2, 0, 0}));
  EXPECT_EQ(Commands(), Log{});  // the default choice sends nothing

  third.PushMe();
  EXPECT_EQ(States(), (std::vector<int32_t>{0, 0, 2}));
  EXPECT_EQ(g.ActualMember(), 3);
  EXPECT_EQ(Commands(), Log{"Pick=B3"});
  third.PushMe();  // the choice already: nothing changes, it still reports
  EXPECT_EQ(States(), (std::vector<int32_t>{0, 0, 2}));
  EXPECT_EQ(Commands(), Log{"Pick=B3"});

  g.ResetMe();  // paints the choice passive and keeps it
  EXPECT_EQ(States(), (std::vector<int32_t>{0, 0, 0}));
  EXPECT_EQ(g.ActualMember(), 3);
}

TEST_F(RadioGroup, AHiddenChoiceStaysHiddenWhenAnotherMemberIsPicked) {
  // Two members share a place; the chosen one is hidden, the other shown.
  RQButton& hidden = Button("B1", 1, "BUTTON on invisible");
  RQButton& shown = Button("B2", 2, "BUTTON on invisible");
  RQRADIOGROUP& g = Group({{"member01", "B1"}, {"member02", "B2"}});
  hidden.SetElementVisible(false);
  EXPECT_EQ(States(), (std::vector<int32_t>{ElementState::Invisible, 0}));

  shown.PushMe();
  EXPECT_EQ(g.ActualMember(), 2);
  EXPECT_EQ(States(), (std::vector<int32_t>{ElementState::Invisible, 2}));
  // Hidden as the choice, then reset: still hidden; shown again, passive.
  shown.SetElementVisible(false);
  g.ResetMe();
  EXPECT_EQ(States(), (std::vector<int32_t>{ElementState::Invisible, ElementState::Invisible}));
  shown.SetElementVisible(true);
  EXPECT_EQ(States(), (std::vector<int32_t>{ElementState::Invisible, 0}));
}

TEST_F(RadioGroup, AGapEndsTheMembersAndAMissingNameHoldsItsSlot) {
  Button("B1", 1), Button("B2", 2);
  RQButton& fourth = Button("B4", 4);
  RQRADIOGROUP& g = Group({{"member01", "B1"}, {"member02", "B2"}, {"member04", "B4"}});
  EXPECT_EQ(g.MemberCount(), 2);
  fourth.PushMe();  // not a member: the choice stays
  EXPECT_EQ(g.ActualMember(), 1);
  EXPECT_EQ(States(), (std::vector<int32_t>{2, 0, 2}));

  RQRADIOGROUP& none = Group({{"member02", "B2"}});
  EXPECT_EQ(none.MemberCount(), 0);
  EXPECT_EQ(none.ActualMember(), 0);

  // A name no element has: the empty slot counts as chosen, no default.
  buttons.clear();
  Button("C2", 2);
  RQRADIOGROUP& holed = Group({{"member01", "Nobody"}, {"member02", "C2"}});
  EXPECT_EQ(holed.MemberCount(), 2);
  EXPECT_EQ(holed.ActualMember(), 1);
  EXPECT_EQ(States(), std::vector<int32_t>{0});
  buttons[0]->PushMe();
  EXPECT_EQ(holed.ActualMember(), 2);
}

TEST_F(RadioGroup, TheUsersFirstPickSwitchesTheMasterOnAndASilentOneNever) {
  RQButton& one = Button("B1", 1);
  RQButton& two = Button("B2", 2);
  RQButton& master = Button("M", 3);
  RQRADIOGROUP& g = Group({{"member01", "B1"}, {"member02", "B2"}, {"MASTER", "M"}});
  two.SetElementState(2);  // silent: the choice moves, the master stays
  EXPECT_EQ(g.ActualMember(), 2);
  EXPECT_EQ(master.BStatus, 0);
  EXPECT_EQ(one.BStatus, 0);
  one.PushMe();  // the master's command goes first
  EXPECT_EQ(master.BStatus, 2);
  EXPECT_EQ(Commands(), (Log{"Pick=M", "Pick=B1"}));
  two.PushMe();
  EXPECT_EQ(Commands(), Log{"Pick=B2"});

  master.BStatus = 0;
  master.buttonlocked = true;  // a locked master is never switched
  one.PushMe();
  EXPECT_EQ(master.BStatus, 0);
  EXPECT_EQ(g.ActualMember(), 1);
  master.PushMe();  // the master is no member
  EXPECT_EQ(g.ActualMember(), 1);
}

TEST(GroupFade, TheRolloverHoldsWhileInsideAndEndsHalfASecondAfterLeaving) {
  testsupport::ManualClock clock(5000);
  for (const char* keyword : {"RADIOGROUP", "RADIOGROUP nofade"}) {
    SCOPED_TRACE(keyword);
    RQRADIOGROUP g;
    g.BSubTyp = keyword;
    g.BLeft = 10, g.BTop = 10, g.BWidth = 20, g.BHeight = 20;
    g.BStatus = 2;
    g.StartFade();
    EXPECT_EQ(g.BStatus, 3);
    clock.Advance(600);
    EXPECT_TRUE(g.DoFadeControl(15, 15));  // inside: starts again
    const bool nofade = keyword[10] != 0;
    clock.Advance(500);
    EXPECT_EQ(g.DoFadeControl(0, 0), !nofade);  // 500 ms: the last step
    EXPECT_EQ(g.BStatus, nofade ? 2 : 3);
    clock.Advance(1);
    EXPECT_FALSE(g.DoFadeControl(0, 0));
    EXPECT_EQ(g.BStatus, 2);
  }
}

}  // namespace
}  // namespace korvan
