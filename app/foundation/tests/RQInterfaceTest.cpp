/*
 * Tests RQInterface, the bridge through which elements send commands, events and queries to a skin
 * engine and, through it or directly, to an event sink. A FakeSkinEngine records each call it gets
 * as a text line and answers lookups from its element and scene tables. A RecordingSink records
 * what reaches the application, so comparing both lists shows which path each call takes. Commands
 * pass through the engine's relay, which forwards to the sink only after SetSink, while drops use
 * the bridge's ComObject directly. Without an engine, every call shown returns a default.
 */
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/pictures/RQBrushManager.h"

#include "foundation/tests/Fakes.h"

#include <gtest/gtest.h>

namespace korvan {
namespace {

using test::FakeSkinEngine;
using test::RecordingSink;

class BridgeTest : public ::testing::Test {
 protected:
  BridgeTest() {
    // MA_Play has database index 12, which fills in for index 0 in the commands below; scene MIXER
    // has index 3.
    engine.elements = {{"MA_Play", 12}};
    engine.scenes = {{"MAIN", 1}, {"MIXER", 3}};
    bridge.SetAppMaster(&engine);
  }
  FakeSkinEngine engine;
  RecordingSink sink;
  RQInterface bridge;
};

TEST_F(BridgeTest, CommandsReachTheSinkAsPairsInOrderOnlyOnceASinkIsSet) {
  bridge.BefehlDown("Play%&%Loop%&%Tempo", "1%&%0", "MA_Play", 0);
  EXPECT_TRUE(sink.calls.empty());  // no event sink yet: nothing is delivered
  ASSERT_EQ(engine.calls.size(), 1u);
  // The engine gets the names and values whole, in one call, with the element's looked-up index
  // after #.
  EXPECT_EQ(engine.calls[0], "SendBefehl Play%&%Loop%&%Tempo=1%&%0 MA_Play#12 []");

  engine.relay.SetSink(&sink);
  // The optional fifth argument reaches each command in brackets.
  bridge.BefehlDown("Play%&%Loop%&%Tempo", "1%&%0", "MA_Play", 0, "750");
  // Two values make a list of exactly two commands: the third name is dropped.
  EXPECT_EQ(sink.calls, (std::vector<std::string>{"RQBefehl Play=1 MA_Play#12 [750]",
                                                  "RQBefehl Loop=0 MA_Play#12 [750]"}));
  // Cleared so the next check sees only the two Stop commands.
  sink.calls.clear();

  // An unknown name keeps index 0; an empty scroller value gives the four-value form.
  bridge.BefehlDown("Stop", "", "XX_Unknown", 0);
  bridge.BefehlDown("Stop", "x", "MA_Play", 5);  // a given index is kept
  EXPECT_EQ(sink.calls,
            (std::vector<std::string>{"RQBefehl Stop= XX_Unknown#0", "RQBefehl Stop=x MA_Play#5"}));
}

TEST_F(BridgeTest, MatrixEventsPickTheirForm) {
  engine.relay.SetSink(&sink);
  bridge.MatrixEvent("DM_Matrix", 4, 2, 3, 1);
  // Passing the last argument selects the Event form; the sink shows that value with an sc prefix.
  bridge.MatrixEvent("DM_Matrix", 4, 2, 3, 1, 9);
  EXPECT_EQ(engine.calls, (std::vector<std::string>{"SendMatrixBefehl DM_Matrix 4 2,3 1",
                                                    "SendMatrixBefehlEvent DM_Matrix 4 2,3 1 9"}));
  EXPECT_EQ(sink.calls, (std::vector<std::string>{"MatrixEvent DM_Matrix 4 2,3 1",
                                                  "MatrixEvent DM_Matrix 4 2,3 1 sc9"}));
}

TEST_F(BridgeTest, GenericEventsCarryTheirValuesInOrder) {
  engine.relay.SetSink(&sink);
  // Each engine line has ten slots after the name. From the empty std::any on, the int 3 included,
  // every slot shows as -, and the sink's line ends there.
  bridge.SendUniversalereignis("Custom", {std::string("a"), std::any(), int32_t{3}});
  bridge.SendMouseDown(1, 2, 10.5f, 20.0f, "MAIN", 1, 12, "MA_List", "ListDown", 4);
  bridge.SendKeyUp(65, 1, "MAIN", 1, 12, "MA_List", "ListKey");
  bridge.TimeAndTuneEvent("XYMoved", "17", 0.25, 0.75);
  // ImbrastEvent carries no values and is sent under the name LoadBreak.
  bridge.ImbrastEvent();
  EXPECT_EQ(engine.calls,
            (std::vector<std::string>{
                "Universalereignis Custom s'a' - - - - - - - - -",
                "Universalereignis ListDown i12 h1 h2 f10.5 f20 s'MAIN' i1 s'MA_List' i4 -",
                "Universalereignis ListKey i12 h65 h1 s'MAIN' i1 s'MA_List' - - - -",
                "Universalereignis XYMoved s'17' d0.25 d0.75 - - - - - - -",
                "Universalereignis LoadBreak - - - - - - - - - -",
            }));
  // The sink gets the values up to the first missing one.
  EXPECT_EQ(sink.calls[0], "Universalereignis Custom s'a'");
  EXPECT_EQ(sink.calls[4], "Universalereignis LoadBreak");
}

TEST_F(BridgeTest, DropsGoStraightToTheEventSink) {
  // Without a ComObject the drop returns 0 and nothing is recorded anywhere.
  EXPECT_EQ(bridge.DragDropEvent("OLEDragDrop", std::string("data"), int32_t{1}, int16_t{1},
                                 int16_t{0}, 5.0f, 6.0f),
            0);  // no sink yet: fails quietly
  bridge.ComObject = &sink;
  bridge.DragDropEvent("OLEDragDrop", std::string("data"), int32_t{1}, int16_t{1}, int16_t{0}, 5.0f,
                       6.0f);
  // The drop bypasses the engine entirely.
  EXPECT_TRUE(engine.calls.empty());
  EXPECT_EQ(sink.calls,
            (std::vector<std::string>{"Universalereignis OLEDragDrop s'data' i1 h1 h0 f5 f6"}));
}

TEST_F(BridgeTest, RelaysAndQueries) {
  bridge.KeyDown(65, 2);
  bridge.KeyUp(-1, 0);  // widened with its sign
  bridge.AddtoPushCollection(12);
  bridge.EnableQuicktip(true);
  bridge.EnableQuicktip(false);
  bridge.SetFocusTo();
  bridge.SetFocusTo(3);
  // Only a positive MouseWheelElement makes the wheel reset that element's quicktip timer; 0 and
  // -2 send nothing.
  bridge.MouseWheelElement = 0;
  bridge.MouseWheelEvent(120, 0);
  bridge.MouseWheelElement = -2;
  bridge.MouseWheelEvent(120, 0);
  bridge.MouseWheelElement = 12;
  bridge.MouseWheelEvent(120, 0);
  EXPECT_EQ(bridge.ElementMouse_Down(1, 0, 3.5f, 4.5f, "MAIN", 1, 12), 7);
  EXPECT_EQ(engine.calls,
            (std::vector<std::string>{
                "KeyDown 65 2", "KeyUp -1 0", "AddToPushColl 12", "UniversalBefehl YR_QuicktipsOn",
                "UniversalBefehl YR_QuicktipsOff", "UniversalBefehl YR_SetFocus i0",
                "UniversalBefehl YR_SetFocus i3", "ResetQuickTipStartTime 12",
                "ElementMausDown 1 0 3.5 4.5 MAIN 1 12"}));

  EXPECT_EQ(bridge.GetDBIndex("MA_Play"), 12);
  EXPECT_EQ(bridge.GetSceneIndex("MIXER"), 3);
  EXPECT_EQ(bridge.GetHintergrundHwnd(), 100);
  EXPECT_EQ(bridge.GetsceneHwnd(""), 100);         // the background window
  EXPECT_EQ(bridge.GetsceneHwnd("nowhere"), 100);  // an unknown name as well
  EXPECT_EQ(bridge.GetsceneHwnd("MIXER"), 103);
  // Scene position queries fall back to the background window in the same way.
  EXPECT_EQ(bridge.GetSceneTop(""), 1);
  EXPECT_EQ(bridge.GetSceneTop("nowhere"), 1);
  EXPECT_EQ(bridge.GetSceneLeft("MIXER"), 32);
  EXPECT_EQ(bridge.GetPicPath(), "db/pics/");
  EXPECT_EQ(bridge.GetMainLoopMausX(), 640);
}

// Each round runs queries and commands with no engine set. The second round follows UnloadAll,
// which shows that it detaches the engine and leaves the same defaults.
TEST(Bridge, EverythingDefaultsWithoutASkinEngine) {
  RQInterface bridge;
  EXPECT_EQ(bridge.BrushManager, nullptr);
  // The brush manager exists only after InitBrushManager, and it starts with no brushes.
  bridge.InitBrushManager();
  ASSERT_NE(bridge.BrushManager, nullptr);
  EXPECT_EQ(bridge.BrushManager->RGBBrushCount(), 0);
  ASSERT_NE(bridge.FontCollection, nullptr);
  ASSERT_NE(bridge.mytool, nullptr);
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(bridge.GetDBIndex("x"), 0);
    EXPECT_EQ(bridge.GetHintergrundHwnd(), 0);
    EXPECT_EQ(bridge.GetPicPath(), "");
    EXPECT_EQ(bridge.GetGrafikstring(), "");
    EXPECT_EQ(bridge.CalcKoord(100), 0);
    EXPECT_EQ(bridge.GetText("K_X"), "");
    EXPECT_EQ(bridge.GetsceneHwnd("MAIN"), 0);
    EXPECT_EQ(bridge.GetSceneTop(""), 0);
    EXPECT_EQ(bridge.Get_CenterX(), 0);
    EXPECT_EQ(bridge.BefehlDown("a", "b", "c", 0), 0);
    EXPECT_EQ(bridge.MatrixEvent("m", 1, 1, 1, 1, 1), 0);
    EXPECT_EQ(bridge.ElementMouse_Up(1, 0, 0, 0, "", 0, 0), 0);
    EXPECT_FALSE(bridge.SendUniversalereignis("x", {int32_t{1}}).has_value());
    bridge.MouseWheelElement = 3;
    bridge.MouseWheelEvent(0, 0);

    // After UnloadAll the bridge is as before SetAppMaster.
    FakeSkinEngine engine;
    bridge.SetAppMaster(&engine);
    // UnloadAll releases the font collection, tool box and context forms, and sends nothing to the
    // engine.
    bridge.UnloadAll();
    EXPECT_EQ(bridge.FontCollection, nullptr);
    EXPECT_EQ(bridge.mytool, nullptr);
    EXPECT_EQ(bridge.activeContextFormColl, nullptr);
    EXPECT_TRUE(engine.calls.empty());
  }
}

}  // namespace
}  // namespace korvan
