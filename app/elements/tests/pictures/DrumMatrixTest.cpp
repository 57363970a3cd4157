// The step matrix over a recording engine: its specials, presses and drag
// painting, the tie, accent and slide shortcuts with the events they send,
// the cells the engine's operations write and read, the grid rules of a
// repaint, hostile grid sizes, and the playhead on a stepped clock.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "LookupEngine.h"
#include "elements/pictures/RQDrumMatrix.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "testsupport/ManualClock.h"

namespace korvan {
namespace {

using Log = std::vector<std::string>;
using Specials = std::vector<std::pair<std::string, std::string>>;

constexpr int32_t kIndex = 7;

class StepMatrix : public ::testing::Test {
 protected:
  StepMatrix() {
    engine.scenes = {{"DRUMMATRIX", 2}};
    bridge.SetAppMaster(&engine);
  }
  // "DM_Grid" at (10, 20), 80 x 30: with 4 columns and 3 rows each cell is
  // 20 x 10 pixels. The engine scales numbers to 8/10.
  RQDrumMatrix& Make(const Specials& specials, int32_t tempo = 0, int32_t width = 80,
                     int32_t height = 30) {
    RQTransferbutton d;
    d.Buttonsubtyp = "DRUMMATRIX";
    d.buttonname = "DM_Grid";
    d.scene = "DRUMMATRIX";
    d.left = 10, d.top = 20, d.width = width, d.height = height;
    for (const auto& [name, value] : specials) d.AddSpecial(name, value);
    d.AddShortCut("connect", "LBUTTON+SHIFT");
    matrix = std::make_unique<RQDrumMatrix>();
    matrix->CreateElement(d, nullptr, &persistence, nullptr, tempo, &bridge, kIndex, &dragList);
    engine.calls.clear();
    return *matrix;
  }
  RQDrumMatrix& MakeGrid(Specials more = {}) {
    more.insert(more.begin(), {{"Elements_X", "4"}, {"Elements_Y", "3"}});
    return Make(more);
  }
  // The middle of cell (x, y) of MakeGrid's grid.
  static int32_t X(int32_t column) { return 10 + (column - 1) * 20 + 10; }
  static int32_t Y(int32_t row) { return 20 + (row - 1) * 10 + 5; }
  void Press(int32_t column, int32_t row) { matrix->MausDownCheck(X(column), Y(row), 1, 0); }
  void Drag(int32_t column, int32_t row) { matrix->DoMatrixControl(X(column), Y(row)); }
  void Shortcut(const std::string& message, int32_t column, int32_t row) {
    matrix->ShortcutEvent(message, 1, 1, X(column), Y(row));
  }
  // Row y of the grid as its cell words.
  std::vector<int32_t> Row(int32_t y) {
    std::vector<int32_t> words;
    for (int32_t x = 1; x <= matrix->Columns; ++x) words.push_back(matrix->GetMatrixElement(x, y));
    return words;
  }
  // The matrix events the engine was given since the last call, each as
  // "x,y=word" with " k<kind>" for a kind other than 0.
  Log Events() {
    Log events;
    for (const std::string& call : engine.calls) {
      std::istringstream s(call);
      std::string what, name, index, cell;
      int32_t word = 0, kind = 0;
      s >> what >> name >> index >> cell >> word;
      if (what != "SendMatrixBefehl" && what != "SendMatrixBefehlEvent") continue;
      EXPECT_EQ(name + " " + index, "DM_Grid " + std::to_string(kIndex));
      std::string event = cell + "=" + std::to_string(word);
      if (what == "SendMatrixBefehlEvent" && s >> kind) event += " k" + std::to_string(kind);
      events.push_back(event);
    }
    engine.calls.clear();
    return events;
  }

  testsupport::ManualClock clock{50000};
  test::LookupEngine engine;
  RQInterface bridge;
  RQPersistanceMaster2 persistence;
  KeyedList<int32_t> dragList;
  std::unique_ptr<RQDrumMatrix> matrix;
};

TEST_F(StepMatrix, CreationReadsItsSpecialsByFamilyAndExactName) {
  RQDrumMatrix& m = Make({{"Elements_X", "16"},
                          {"elements_y", "5"},
                          {"Elementborder_Left", "10"},
                          {"ElementBorder_Top", "wide"},  // no number: the default stays
                          {"Elementborder_right", "5"},
                          {"Elementborder_bottom", "2.5"},  // 2 (halves to even), scaled
                          {"Elements", "9"},                // the family word alone names nothing
                          {"accent", "true"},
                          {"connect", "yes"},  // only "TRUE" sets a flag
                          {"slideUP", "TRUE"},
                          {"slideup", "FALSE"},  // nothing clears a flag
                          {"monophone", "TRUE"},
                          {"notouch", "no"},
                          {"BPM", "120"},
                          {"Elements_Y", "4"}});  // a later count replaces an earlier one
  EXPECT_EQ(m.Columns, 16);
  EXPECT_EQ(m.Rows, 4);
  EXPECT_EQ(m.CellLeft, 8);  // scaled by the engine; the counts are not
  EXPECT_EQ(m.CellTop, 0);
  EXPECT_EQ(m.CellRight, 4);
  EXPECT_EQ(m.CellBottom, 1);
  EXPECT_TRUE(m.FeatureOn(RQDrumMatrix::kAccentFeature));
  EXPECT_FALSE(m.FeatureOn(RQDrumMatrix::kConnectFeature));
  EXPECT_TRUE(m.FeatureOn(RQDrumMatrix::kSlideUpFeature));
  EXPECT_FALSE(m.FeatureOn(RQDrumMatrix::kSlideDownFeature));
  EXPECT_TRUE(m.Monophone);
  EXPECT_FALSE(m.NoTouchMode);
  EXPECT_FALSE(m.Integral);
  EXPECT_EQ(m.ColumnPitch, 5);  // 80 / 16
  EXPECT_EQ(m.RowPitch, 7);     // 30 / 4, truncated
  // Without the application's tempo the special gives it: a bar of 16
  // steps at 120 beats per minute is 125 ms a step.
  EXPECT_EQ(m.BPMZahl, 120);
  EXPECT_DOUBLE_EQ(m.StepTime, 125.0);
  EXPECT_EQ(Make({{"Elements_X", "16"}, {"BPM", "120"}}, 90).BPMZahl, 90);
  // The shortcut is registered with the scene window of the element's scene.
  RQTransferbutton d;
  d.scene = "DRUMMATRIX";
  d.AddShortCut("accent", "A");
  RQDrumMatrix fresh;
  fresh.CreateElement(d, nullptr, nullptr, nullptr, 0, &bridge, 9, &dragList);
  ASSERT_EQ(engine.calls.size(), 1u);
  EXPECT_EQ(engine.calls[0].rfind("SetShortcut 2 9 accent ", 0), 0u) << engine.calls[0];
}

TEST_F(StepMatrix, TheStateComesFromItsScopeElseTheDescription) {
  const int32_t scope = RQPersistanceMaster2::CPersistenz("Mix");
  persistence.SetPersistantValue(scope, "DM_Grid", "ActiveRollover");
  struct Case {
    const char* scope;
    const char* state;
    int32_t status;
  };
  for (const Case& c : {Case{"Mix", "Active", 3}, Case{"", "Active", 2},
                        Case{"", "PassiveRollover", 1}, Case{"", "Invisible", 0},
                        Case{"Hyper", "Active", 0}}) {  // a scope without an entry: passive
    RQTransferbutton d;
    d.buttonname = "DM_Grid";
    d.Persistent = c.scope;
    d.state = c.state;
    RQDrumMatrix m;
    m.CreateElement(d, nullptr, &persistence, nullptr, 0, &bridge, 1, &dragList);
    EXPECT_EQ(m.BStatus, c.status) << c.scope << " " << c.state;
  }
}

TEST_F(StepMatrix, HostileGridSizesAreRefusedAndAnEmptyGridDoesNothing) {
  struct Case {
    const char* columns;
    int32_t taken;
  };
  for (const Case& c :
       {Case{"-3", 0}, Case{"5000", 0}, Case{"1e12", 0}, Case{"0", 0}, Case{"1024", 1024}}) {
    SCOPED_TRACE(c.columns);
    RQDrumMatrix& m = Make({{"Elements_X", c.columns}, {"Elements_Y", "3"}}, 120);
    EXPECT_EQ(m.Columns, c.taken);
    // Every member still answers; an empty grid changes and shows nothing.
    EXPECT_TRUE(m.MausDownCheck(X(1), Y(1), 1, 0));
    m.DoMatrixControl(X(2), Y(1));
    m.ShortcutEvent("connect", 1, 1, -1, -1);
    m.SetMatrixElement(1, 1, 1);
    EXPECT_EQ(m.GetMatrixElement(1, 1), c.taken > 0 ? 1 : 0);
    m.StartMe(0);
    clock.Advance(500);
    m.PlayMe();
    m.PlayMeExtern(1.0, 4.0);
    m.SetBPMZahl(60);
    m.Paint();
    m.ResetMe();
    EXPECT_EQ(m.GetMatrixElement(1, 1), 0);
  }
  // No rows either: nothing to hit, nothing to hold.
  RQDrumMatrix& none = Make({});
  EXPECT_EQ(none.ColumnPitch, 0);
  EXPECT_TRUE(none.MausDownCheck(X(1), Y(1), 1, 0));
  EXPECT_EQ(none.GetMatrixElement(1, 1), 0);
  EXPECT_EQ(Events(), Log{});
}

TEST_F(StepMatrix, APressTogglesTheCellItHitsWithAnyButton) {
  RQDrumMatrix& m = MakeGrid({{"Elementborder_Left", "5"}});  // 4 pixels of margin
  // A dark cell becomes exactly 1, with any button.
  EXPECT_TRUE(m.MausDownCheck(X(2), Y(3), 2, 1));
  EXPECT_EQ(m.GetMatrixElement(2, 3), 1);
  EXPECT_EQ(m.DragValue, 1);
  EXPECT_EQ(Events(), Log{"2,3=1"});
  // A lit tied cell becomes 0; its left neighbour tied into it loses the tie
  // without an event.
  m.SetMatrixElement(1, 1, 5);
  m.SetMatrixElement(2, 1, 13);
  Press(2, 1);
  EXPECT_EQ(Row(1), (std::vector<int32_t>{1, 0, 0, 0}));
  EXPECT_EQ(m.DragValue, 0);
  EXPECT_EQ(Events(), Log{"2,1=0"});
  // The margin, the border lines and points outside change nothing.
  m.DragValue = 1;
  EXPECT_TRUE(m.MausDownCheck(10 + 20 + 2, Y(1), 1, 0));  // in the margin of cell 2
  EXPECT_FALSE(m.MausDownCheck(10, Y(1), 1, 0));          // the left border line
  EXPECT_FALSE(m.MausDownCheck(X(1), 50, 1, 0));          // the bottom border line
  EXPECT_FALSE(m.MausDownCheck(200, 200, 1, 0));
  EXPECT_EQ(Row(1), (std::vector<int32_t>{1, 0, 0, 0}));
  EXPECT_EQ(m.DragValue, 1);
  EXPECT_EQ(Events(), Log{});
  // "notouch" ignores the pointer and shortcuts; the application still writes.
  RQDrumMatrix& untouchable = MakeGrid({{"notouch", "TRUE"}, {"connect", "TRUE"}});
  EXPECT_FALSE(untouchable.MausDownCheck(X(1), Y(1), 1, 0));
  untouchable.SetMatrixElement(1, 1, 1);
  Shortcut("connect", 1, 1);
  Drag(2, 1);
  EXPECT_EQ(Row(1), (std::vector<int32_t>{1, 0, 0, 0}));
  EXPECT_EQ(Events(), Log{});
}

TEST_F(StepMatrix, ThePixelsPastTheLastWholeCellBelongToNoCell) {
  // 500 pixels over 16 columns: 31 a column, 4 pixels left over.
  RQDrumMatrix& m = Make({{"Elements_X", "16"}, {"Elements_Y", "1"}}, 0, 500, 10);
  EXPECT_EQ(m.ColumnPitch, 31);
  for (const int32_t x : {10 + 496, 10 + 499}) {
    EXPECT_TRUE(m.MausDownCheck(x, 25, 1, 0));
    EXPECT_EQ(Events(), Log{}) << x;
  }
  m.MausDownCheck(10 + 495, 25, 1, 0);
  EXPECT_EQ(Events(), Log{"16,1=1"});
  // With "INTEGRAL" the pitch is fractional and the grid fills the element.
  RQDrumMatrix& whole =
      Make({{"Elements_X", "16"}, {"Elements_Y", "1"}, {"INTEGRAL", "TRUE"}}, 0, 500, 10);
  EXPECT_DOUBLE_EQ(whole.ColumnPitch, 31.25);
  whole.MausDownCheck(10 + 499, 25, 1, 0);
  EXPECT_EQ(Events(), Log{"16,1=1"});
}

TEST_F(StepMatrix, ADragPaintsTheValueOfThePress) {
  RQDrumMatrix& m = MakeGrid({{"Elementborder_Left", "5"}});
  Press(1, 2);
  Drag(2, 2);
  Drag(2, 2);  // the cell holds the value already
  Drag(3, 2);
  Drag(4, 1);
  EXPECT_EQ(Row(2), (std::vector<int32_t>{1, 1, 1, 0}));
  EXPECT_EQ(m.GetMatrixElement(4, 1), 1);
  EXPECT_EQ(Events(), (Log{"1,2=1", "2,2=1", "3,2=1", "4,1=1"}));
  // Pressing a lit cell clears; so does the drag after it.
  Press(2, 2);
  Drag(3, 2);
  EXPECT_EQ(Row(2), (std::vector<int32_t>{1, 0, 0, 0}));
  EXPECT_EQ(Events(), (Log{"2,2=0", "3,2=0"}));
  // A press in a margin keeps the earlier value for the drag that follows;
  // a drag step in a margin does nothing.
  Press(4, 3);
  m.MausDownCheck(10 + 40 + 1, Y(3), 1, 0);
  m.DoMatrixControl(10 + 20 + 1, Y(3));
  Drag(1, 3);
  EXPECT_EQ(Row(3), (std::vector<int32_t>{1, 0, 0, 1}));
  EXPECT_EQ(Events(), (Log{"4,3=1", "1,3=1"}));
}

TEST_F(StepMatrix, TheConnectShortcutTiesANoteIntoTheNextStep) {
  RQDrumMatrix& m = MakeGrid({{"connect", "TRUE"}, {"accent", "TRUE"}, {"slideup", "TRUE"}});
  // A lit cell is tied; its dark neighbour lit; the neighbours it ties into
  // lose their accents and slides (not the dark ones or those past the tie).
  m.SetMatrixElement(1, 1, 1);
  m.SetMatrixElement(2, 1, 1 + 8);
  m.SetMatrixElement(3, 1, 1 + 16);
  Events();
  Shortcut("connect", 1, 1);
  EXPECT_EQ(Row(1), (std::vector<int32_t>{5, 1, 17, 0}));
  EXPECT_EQ(m.DragValue, 5);
  EXPECT_EQ(Events(), (Log{"1,1=5 k1", "2,1=1"}));
  // The drag list is this element's alone now.
  EXPECT_EQ(dragList.Count(), 1);
  EXPECT_EQ(*dragList.Find(std::to_string(kIndex)), kIndex);
  // A tie drag ties every cell it enters and lights the one after it.
  Drag(2, 1);
  EXPECT_EQ(Row(1), (std::vector<int32_t>{5, 5, 1, 0}));
  EXPECT_EQ(Events(), (Log{"2,1=5 k1", "3,1=1", "2,1=5"}));
  // The shortcut on a tied cell unties it; the neighbour stays lit.
  Shortcut("connect", 2, 1);
  EXPECT_EQ(Row(1), (std::vector<int32_t>{5, 1, 1, 0}));
  EXPECT_EQ(m.DragValue, 1);
  EXPECT_EQ(Events(), (Log{"2,1=1 k1"}));
  // On a dark cell it changes nothing but takes the drag: the drag clears.
  dragList.Clear();
  Shortcut("connect", 4, 2);
  EXPECT_EQ(m.DragValue, 0);
  EXPECT_EQ(dragList.Count(), 1);
  Drag(1, 1);
  EXPECT_EQ(m.GetMatrixElement(1, 1), 0);
  EXPECT_EQ(Events(), (Log{"1,1=0"}));
  // A keyboard shortcut (no pointer) works on the last cell hit.
  m.SetMatrixElement(4, 3, 1);
  Press(3, 3);
  Events();
  m.ShortcutEvent("CONNECT", 0, 0, -1, -1);
  EXPECT_EQ(Row(3), (std::vector<int32_t>{0, 0, 5, 1}));
  EXPECT_EQ(Events(), (Log{"3,3=5 k1"}));
}

TEST_F(StepMatrix, NoEndConnectKeepsTheShortcutOffTheLastColumn) {
  RQDrumMatrix& m = MakeGrid({{"connect", "TRUE"}});
  for (const auto& [value, on] : std::vector<std::pair<std::any, bool>>{{true, true},
                                                                        {int32_t{-1}, true},
                                                                        {std::string("True"), true},
                                                                        {int32_t{1}, false},
                                                                        {false, false},
                                                                        {std::any(), false}}) {
    m.SetValue("NOENDCONNECT", value);
    EXPECT_EQ(m.noEndConnect, on);
  }
  m.SetValue("noEndConnect", true);
  m.SetMatrixElement(4, 1, 1);
  Events();
  Shortcut("connect", 4, 1);
  EXPECT_EQ(m.GetMatrixElement(4, 1), 1);
  EXPECT_EQ(Events(), Log{});
  // A tie drag into the last column still ties it.
  m.SetMatrixElement(3, 1, 1);
  Shortcut("connect", 3, 1);
  Drag(4, 1);
  EXPECT_EQ(Row(1), (std::vector<int32_t>{0, 0, 5, 5}));
  // Without the switch the shortcut ties the last column too.
  m.SetValue("noEndConnect", false);
  m.SetMatrixElement(4, 2, 1);
  Shortcut("connect", 4, 2);
  EXPECT_EQ(m.GetMatrixElement(4, 2), 5);
}

TEST_F(StepMatrix, AccentAndSlidesMarkTheFirstCellOfTheNote) {
  RQDrumMatrix& m = MakeGrid({{"accent", "TRUE"}, {"slideup", "TRUE"}, {"slidedown", "TRUE"}});
  m.SetMatrixElement(1, 2, 5);
  m.SetMatrixElement(2, 2, 5);
  m.SetMatrixElement(3, 2, 1);
  Events();
  Shortcut("accent", 3, 2);
  EXPECT_EQ(Row(2), (std::vector<int32_t>{13, 5, 1, 0}));
  EXPECT_EQ(m.CurrentCellX, 1);
  EXPECT_EQ(Events(), Log{"1,2=13 k2"});
  // Slide up and down exclude each other; the second slide up clears both.
  m.SetMatrixElement(1, 3, 1 + 32);
  for (const auto& [message, word, event] :
       std::vector<std::tuple<const char*, int32_t, const char*>>{{"SLIDEUP", 17, "1,3=17 k4"},
                                                                  {"slideup", 1, "1,3=1 k4"},
                                                                  {"slidedown", 33, "1,3=33 k8"},
                                                                  {"SlideUp", 17, "1,3=17 k4"}}) {
    Shortcut(message, 1, 3);
    EXPECT_EQ(m.GetMatrixElement(1, 3), word) << message;
    EXPECT_EQ(Events(), Log{event}) << message;
  }
  // A dark cell gets nothing; an unknown message does nothing.
  Shortcut("accent", 4, 1);
  Shortcut("Slidedown", 4, 1);
  Shortcut("wobble", 1, 2);
  EXPECT_EQ(m.GetMatrixElement(4, 1), 0);
  EXPECT_EQ(Events(), Log{});
  // A feature that is not switched on ignores its shortcut.
  RQDrumMatrix& plain = MakeGrid();
  plain.SetMatrixElement(1, 1, 1);
  Shortcut("accent", 1, 1);
  Shortcut("slideup", 1, 1);
  EXPECT_EQ(plain.GetMatrixElement(1, 1), 1);
}

TEST_F(StepMatrix, TheOperationsWriteAndReadCellsWithoutEventsOfTheirOwn) {
  RQDrumMatrix& m = MakeGrid();
  m.SetMatrixElement(2, 3, 9);
  EXPECT_EQ(m.GetMatrixElement(2, 3), 9);
  for (const auto& [x, y] : std::vector<std::pair<int32_t, int32_t>>{
           {0, 1}, {1, 0}, {5, 1}, {1, 4}, {-1, -1}, {std::numeric_limits<int32_t>::max(), 1}}) {
    m.SetMatrixElement(x, y, 1);
    EXPECT_EQ(m.GetMatrixElement(x, y), 0) << x << "," << y;
  }
  // A dark word is not kept: an unlit cell repaints as 0, and its left
  // neighbour's tie goes.
  m.SetMatrixElement(1, 1, 5);
  m.SetMatrixElement(2, 1, 8);
  EXPECT_EQ(Row(1), (std::vector<int32_t>{1, 0, 0, 0}));
  EXPECT_EQ(Events(), Log{});
  // Clearing empties every cell, without events.
  m.ResetMe();
  EXPECT_EQ(Row(1), (std::vector<int32_t>{0, 0, 0, 0}));
  EXPECT_EQ(m.GetMatrixElement(2, 3), 0);
  EXPECT_EQ(Events(), Log{});
}

TEST_F(StepMatrix, AMonophoneGridKeepsOneNotePerColumn) {
  RQDrumMatrix& m = MakeGrid({{"monophone", "TRUE"}});
  m.SetMatrixElement(2, 1, 1);
  m.SetMatrixElement(2, 3, 9);
  EXPECT_EQ(m.GetMatrixElement(2, 1), 0);
  EXPECT_EQ(Events(), Log{"2,1=0"});
  // A press lights its cell and clears the column first.
  Press(2, 2);
  EXPECT_EQ(m.GetMatrixElement(2, 3), 0);
  EXPECT_EQ(m.GetMatrixElement(2, 2), 1);
  EXPECT_EQ(Events(), (Log{"2,3=0", "2,2=1"}));
  // Repainting and clearing change no other cell.
  m.SetMatrixElement(3, 1, 1);
  Events();
  m.Paint();
  m.PlayElement(2);
  EXPECT_EQ(m.GetMatrixElement(2, 2), 1);
  EXPECT_EQ(m.GetMatrixElement(3, 1), 1);
  EXPECT_EQ(Events(), Log{});
}

TEST_F(StepMatrix, TheOwnClockStepsThePlayheadAtTheTempo) {
  RQDrumMatrix& m = Make({{"Elements_X", "16"}, {"Elements_Y", "1"}}, 120);
  // Not started, the element takes the clock, not the time given.
  EXPECT_EQ(m.StartMeAt(123), int32_t(clock.Get()));
  EXPECT_TRUE(m.Running);
  const struct {
    uint32_t after;
    int32_t column;
  } steps[] = {{0, 1}, {124, 1}, {125, 2}, {1000, 9}, {1999, 16}, {2000, 1}};
  const uint32_t start = clock.Get();
  for (const auto& s : steps) {
    clock.Set(start + s.after);
    m.PlayMe();
    EXPECT_EQ(m.PlayColumn, s.column) << s.after;
  }
  // Started already, it restarts from the time given: a start in the future
  // shows columns of 0 and below.
  m.StartMeAt(int32_t(clock.Get() + 300));
  m.PlayMe();
  EXPECT_EQ(m.PlayColumn, -1);
  // Half the tempo after a second keeps the column and halves the speed;
  // a second change keeps it as well.
  m.StartMeAt(int32_t(clock.Get()));
  clock.Advance(1000);
  m.PlayMe();
  EXPECT_EQ(m.PlayColumn, 9);
  m.SetBPMZahl(60);
  EXPECT_DOUBLE_EQ(m.StepTime, 250.0);
  m.PlayMe();
  EXPECT_EQ(m.PlayColumn, 9);
  clock.Advance(250);
  m.PlayMe();
  EXPECT_EQ(m.PlayColumn, 10);
  m.SetBPMZahl(240);
  m.PlayMe();
  EXPECT_EQ(m.PlayColumn, 10);
  clock.Advance(63);
  m.PlayMe();
  EXPECT_EQ(m.PlayColumn, 11);
  // Stopping clears the start but not the column; a tempo of 0 is ignored.
  m.StopMe();
  EXPECT_EQ(m.StartTime, 0);
  EXPECT_FALSE(m.Running);
  EXPECT_EQ(m.PlayColumn, 11);
  m.SetBPMZahl(0);
  EXPECT_EQ(m.BPMZahl, 240);
  // Without a tempo there is no column.
  RQDrumMatrix& still = Make({{"Elements_X", "16"}, {"Elements_Y", "1"}});
  still.StartMeAt(0);
  clock.Advance(5000);
  still.PlayMe();
  EXPECT_EQ(still.PlayColumn, 0);
}

TEST_F(StepMatrix, AnOutsidePositionPlacesThePlayheadInTheBar) {
  RQDrumMatrix& m = Make({{"Elements_X", "16"}, {"Elements_Y", "1"}});
  const struct {
    double time, bar;
    int32_t column;
  } cases[] = {{5.5, 4, 7},
               {-1, 4, 13},
               {7, 0, 13},  // no bar: unchanged
               {std::nan(""), 4, 13},
               {std::numeric_limits<double>::infinity(), 4, 13},
               {0, 4, 1},
               {3.99, 4, 16},
               {8.25, 4, 2}};
  for (const auto& c : cases) {
    m.PlayMeExtern(c.time, c.bar);
    EXPECT_EQ(m.PlayColumn, c.column) << c.time << " / " << c.bar;
    EXPECT_FALSE(m.Running);
  }
}

TEST_F(StepMatrix, PushAndFadeSwitchTheStateOnly) {
  RQDrumMatrix& m = MakeGrid();
  m.SetMatrixElement(1, 1, 1);
  for (const auto& [from, to] :
       std::vector<std::pair<int32_t, int32_t>>{{0, 2}, {1, 2}, {2, 0}, {3, 0}, {4, 4}}) {
    m.BStatus = from;
    m.PushMe();
    EXPECT_EQ(m.BStatus, to) << from;
  }
  m.BStatus = 2;
  m.StartFade();
  EXPECT_EQ(m.BStatus, 3);
  EXPECT_TRUE(m.DoFadeControl(X(1), Y(1)));  // over the element: the fade waits
  clock.Advance(500);
  EXPECT_TRUE(m.DoFadeControl(0, 0));
  clock.Advance(1);
  EXPECT_FALSE(m.DoFadeControl(0, 0));
  EXPECT_EQ(m.BStatus, 2);
  m.BRadiogroup = "Pads";
  m.ResetRadioGroup("PADS");
  EXPECT_EQ(m.BStatus, 0);
  EXPECT_EQ(m.GetMatrixElement(1, 1), 1);
  EXPECT_EQ(Events(), Log{});
}

}  // namespace
}  // namespace korvan
