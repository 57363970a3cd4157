// The transport group over real "on off" buttons: the six cases of record,
// play, stop and loop with their commands in order, empty slots, and the
// bound on members that push each other without end.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "LookupEngine.h"
#include "elements/buttons/RQButton.h"
#include "elements/buttons/RQPlayerControl.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/skinrecords/RQTransferRecords.h"

namespace korvan {
namespace {

using Log = std::vector<std::string>;

using Engine = test::LookupEngine;

class Transport : public ::testing::Test {
 protected:
  Transport() { bridge.SetAppMaster(&engine); }
  // Members named after their slot special, toggling "on off" unless told.
  void Make(const std::vector<std::string>& slots, const std::string& words = "on off") {
    RQTransferbutton group;
    group.Buttonsubtyp = "PLAYERCONTROL";
    int32_t index = 1;
    for (const std::string& slot : slots) {
      RQTransferbutton d;
      d.Buttonsubtyp = "BUTTON " + words;
      d.buttonname = slot;
      d.FunctionName = slot;
      buttons[slot] = std::make_unique<RQButton>();
      buttons[slot]->CreateElement(d, nullptr, nullptr, nullptr, nullptr, nullptr, &bridge, &engine,
                                   index++);
      engine.byName[slot] = buttons[slot].get();
      group.AddSpecial(slot, slot);
    }
    control = std::make_unique<RQPlayerControl>();
    control->CreateElement(group, nullptr, nullptr, nullptr, &bridge, &engine);
    engine.calls.clear();
  }
  int32_t State(const std::string& slot) { return buttons[slot]->BStatus; }
  Log Commands() {
    Log commands;
    for (const std::string& call : engine.calls) {
      if (call.rfind("SendBefehl ", 0) == 0)
        commands.push_back(call.substr(11, call.find('=') - 11));
    }
    engine.calls.clear();
    return commands;
  }

  Engine engine;
  RQInterface bridge;
  std::map<std::string, std::unique_ptr<RQButton>> buttons;
  std::unique_ptr<RQPlayerControl> control;
};

TEST_F(Transport, PushesKeepRecordPlayStopAndLoopConsistentInCommandOrder) {
  struct Case {
    const char* name;
    std::vector<std::string> active;  // before the push
    const char* pushed;
    std::vector<std::string> after;  // active after it
    Log commands;
  };
  const std::vector<Case> cases = {
      {"stop while playing", {"PLAY"}, "STOP", {}, {"STOP", "PLAY", "STOP"}},
      {"record", {}, "RECORD", {"PLAY", "RECORD"}, {"PLAY", "RECORD"}},
      {"loop", {}, "LOOP", {"LOOP", "PLAY"}, {"PLAY", "LOOP"}},
      {"loop off, play off", {"LOOP"}, "LOOP", {"PLAY"}, {"PLAY", "LOOP"}},
      {"play off", {"PLAY"}, "PLAY", {"STOP"}, {"STOP", "PLAY"}},
      {"play off while looping",
       {"PLAY", "LOOP"},
       "PLAY",
       {"PLAY", "STOP"},
       {"PLAY", "LOOP", "STOP", "PLAY"}},
      {"rewind", {"PLAY"}, "REWIND", {"PLAY", "REWIND"}, {"REWIND"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make({"RECORD", "REWIND", "PLAY", "STOP", "LOOP"});
    for (const std::string& slot : c.active) buttons[slot]->BStatus = 2;
    buttons[c.pushed]->PushMe();
    std::vector<std::string> after;
    for (const char* slot : {"PLAY", "RECORD", "REWIND", "STOP", "LOOP"}) {
      if (State(slot) == 2) after.push_back(slot);
    }
    std::vector<std::string> expected = c.after;
    std::sort(expected.begin(), expected.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, expected);
    EXPECT_EQ(Commands(), c.commands);
  }
}

TEST_F(Transport, EmptySlotsAndInvisibleMembersAreNeverPushed) {
  Make({"PLAY", "STOP"});  // no loop, no record
  buttons["PLAY"]->BStatus = 2;
  buttons["STOP"]->PushMe();
  EXPECT_EQ(Commands(), (Log{"STOP", "PLAY", "STOP"}));
  buttons["PLAY"]->BStatus = 2;
  buttons["STOP"]->BStatus = 4;
  buttons["PLAY"]->PushMe();  // STOP is pushed (and reports) but stays invisible
  EXPECT_EQ(State("STOP"), 4);
  EXPECT_EQ(Commands(), (Log{"STOP", "PLAY"}));
  buttons["PLAY"]->BStatus = 4;  // neither active nor passive: no rule pushes it
  buttons["STOP"]->BStatus = 0;
  buttons["STOP"]->PushMe();
  EXPECT_EQ(State("PLAY"), 4);
  buttons["STOP"]->SetElementStateLoud(0);  // state changes run no rule
  EXPECT_EQ(Commands(), (Log{"STOP", "STOP"}));
}

TEST_F(Transport, MembersThatNeverChangeStopPushingEachOtherAtTheBound) {
  // A push changes no state: PLAY stays passive, LOOP and STOP active.
  Make({"PLAY", "STOP", "LOOP"}, "");
  buttons["STOP"]->BStatus = buttons["LOOP"]->BStatus = 2;
  buttons["LOOP"]->PushMe();
  const Log commands = Commands();
  EXPECT_GT(commands.size(), 3u);
  EXPECT_LT(commands.size(), 100u);
  EXPECT_EQ(commands.back(), "LOOP");  // the user's push reports last
}

}  // namespace
}  // namespace korvan
