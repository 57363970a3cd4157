// The drum track over a recording engine: the strict hit test, the command
// of a click before its context menu, the state that no setter changes,
// drops passed on only when switched on, and the menu released with it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "LookupEngine.h"
#include "elements/pictures/RQDrumTrack.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "testsupport/FakeSkinEngine.h"

namespace korvan {
namespace {

using TrackLog = std::vector<std::string>;
constexpr const char* kTrackCommand = "SendBefehl ShowTrack=drums DM_DRUMTRACK#4 []";

class DrumTrack : public ::testing::Test {
 protected:
  DrumTrack() {
    bridge.SetAppMaster(&engine);
    bridge.ComObject = &sink;
    menuDescription.buttonname = "DM_TrackMenu";
    descriptions.Add(&menuDescription, "DM_TrackMenu");
  }
  // "DM_DRUMTRACK" at (10, 20), 50 x 30, index 4.
  RQDrumTrack& Make(const std::vector<std::pair<std::string, std::string>>& specials = {},
                    const std::string& state = "") {
    RQTransferbutton d;
    d.Buttonsubtyp = "DRUMTRACK";
    d.buttonname = "DM_DRUMTRACK";
    d.FunctionName = "ShowTrack";
    d.FunctionValue = "drums";
    d.left = 10, d.top = 20, d.width = 50, d.height = 30;
    d.state = state;
    d.PassiveRollover = "PR";
    for (const auto& [name, value] : specials) d.AddSpecial(name, value);
    track = std::make_unique<RQDrumTrack>([this] { return engine.MakeContextMenu(); });
    track->CreateElement(d, nullptr, &descriptions, nullptr, nullptr, nullptr, &bridge, 4);
    return *track;
  }
  TrackLog Calls() {
    TrackLog calls = std::move(engine.calls);
    engine.calls.clear();
    return calls;
  }

  test::LookupEngine engine;
  testsupport::RecordingSink sink;
  RQInterface bridge;
  RQTransferbutton menuDescription;
  KeyedList<RQTransferbutton*> descriptions;
  std::unique_ptr<RQDrumTrack> track;
};

TEST_F(DrumTrack, OnlyAPointStrictlyInsideIsAHit) {
  RQDrumTrack& t = Make();
  const struct {
    int32_t x, y;
    bool hit;
  } points[] = {{10, 35, false}, {11, 35, true}, {59, 35, true},  {60, 35, false}, {30, 20, false},
                {30, 21, true},  {30, 49, true}, {30, 50, false}, {-5, -5, false}, {11, 21, true}};
  for (const auto& p : points) {
    SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
    EXPECT_EQ(t.MausMoveCheck(p.x, p.y), p.hit);
    EXPECT_EQ(t.MausUpCheck(p.x, p.y), p.hit);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(t.MausDownCheck(p.x, p.y, 1, 0), p.hit);
    EXPECT_EQ(Calls(), p.hit ? TrackLog{kTrackCommand} : TrackLog{});
  }
}

TEST_F(DrumTrack, AClickSendsItsCommandAndThenOpensItsMenu) {
  // Any button: the right one too.
  RQDrumTrack& t = Make({{"contextmenu", "DM_TrackMenu"}});
  EXPECT_EQ(Calls(), TrackLog{"Menu DM_TrackMenu made for DM_DRUMTRACK"});
  EXPECT_TRUE(t.MausDownCheck(30, 30, 2, 1));
  EXPECT_EQ(Calls(), (TrackLog{kTrackCommand, "Menu DM_TrackMenu shown at -1,-1"}));
  // Without the special there is no menu; a name without a description
  // still gives one, without entries, that opens.
  Make();
  EXPECT_FALSE(track->HasMenu());
  track->MausDownCheck(30, 30, 1, 0);
  EXPECT_EQ(Calls(), TrackLog{kTrackCommand});
  Make({{"CONTEXTMENU", "DM_Nowhere"}});
  EXPECT_TRUE(track->HasMenu());
  track->MausDownCheck(30, 30, 1, 0);
  EXPECT_EQ(Calls(), (TrackLog{kTrackCommand, "Menu (unmade) shown at -1,-1"}));
  // A second special replaces the menu; unloading releases it.
  Make({{"CONTEXTMENU", "DM_Nowhere"}, {"CONTEXTMENU", "DM_TrackMenu"}});
  Calls();
  track->MausDownCheck(30, 30, 1, 0);
  EXPECT_EQ(Calls(), (TrackLog{kTrackCommand, "Menu DM_TrackMenu shown at -1,-1"}));
  track->UnloadAll();
  EXPECT_EQ(Calls(), TrackLog{"Menu DM_TrackMenu unloaded"});
  EXPECT_FALSE(track->HasMenu());
  EXPECT_FALSE(track->MausDownCheck(0, 0, 1, 0));
  // The program's own menu is the context menu element.
  RQDrumTrack own;
  RQTransferbutton d;
  d.AddSpecial("CONTEXTMENU", "DM_TrackMenu");
  own.CreateElement(d, nullptr, &descriptions, nullptr, nullptr, nullptr, &bridge, 5);
  EXPECT_TRUE(own.HasMenu());
  own.UnloadAll();
}

TEST_F(DrumTrack, ItKeepsTheStateOfItsDescriptionAndSendsOnlyWhenAsked) {
  RQDrumTrack& t = Make({}, "active");
  EXPECT_EQ(t.BStatus, 2);
  // A rollover picture named: a second object of the passive picture (none
  // is found here, so none is made).
  EXPECT_FALSE(t.HasPicture(RQDrumTrack::kPassiveCopy));
  t.SetElementState(0);
  t.SetElementStateLoud(4);
  t.PaintSilent(1);
  t.SetElementVisible(false);
  t.ResetElement();
  t.StartFade();
  EXPECT_FALSE(t.DoFadeControl(30, 30));
  EXPECT_EQ(t.BStatus, 2);
  EXPECT_TRUE(Calls().empty());
  t.PushMe(false);
  EXPECT_TRUE(Calls().empty());
  t.PushMe(true);
  EXPECT_EQ(Calls(), TrackLog{kTrackCommand});
  EXPECT_EQ(Make({}, "Invisible").BStatus, 4);
}

TEST_F(DrumTrack, DropsGoOnOnlyOnceSwitchedOn) {
  RQDrumTrack& t = Make();
  const EventArgs drop = {std::string("a.wav"), int32_t{1}, int16_t{1}, int16_t{0}, 3.0f, 4.0f};
  t.UniversalObjectBefehl("OLEDragDrop", drop);
  EXPECT_TRUE(sink.calls.empty());
  t.ActivateDragDrop(true);
  EXPECT_FALSE(t.UniversalObjectBefehl("oledragdrop", drop).has_value());
  ASSERT_EQ(sink.calls.size(), 1u);
  EXPECT_EQ(sink.calls[0].rfind("Universalereignis OLEDragDrop s'a.wav' i1", 0), 0u)
      << sink.calls[0];
  t.UniversalObjectBefehl("SomethingElse", drop);
  t.ActivateDragDrop(false);
  t.UniversalObjectBefehl("OLEDragDrop", drop);
  EXPECT_EQ(sink.calls.size(), 1u);
}

}  // namespace
}  // namespace korvan
