// The step matrix inside the engine: a press and the polled drag light cells
// and reach the application as matrix events; the engine's operations and
// universal commands write, read and clear its cells, switch its end tie,
// set its tempo and drive its playhead.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SurfaceSupport.h"
#include "elements/pictures/RQDrumMatrix.h"
#include "foundation/elementbridge/RQInterface.h"

namespace korvan::test {
namespace {

namespace vk = platform::win::vk;

class StepMatrixEngine : public Surface {
 protected:
  // "DM_Steps": 16 x 4 cells of 10 x 10 at (20, 30) of the scene, made as
  // the factory makes it at 120 beats per minute.
  void SetUp() override {
    ASSERT_EQ(AddScene("DRUMMATRIX", 100, 50, 400, 300), 1);
    RQTransferbutton d;
    d.Buttonsubtyp = "DRUMMATRIX";
    d.buttonname = "DM_Steps";
    d.scene = "DRUMMATRIX";
    d.left = 20, d.top = 30, d.width = 160, d.height = 40;
    d.AddSpecial("Elements_X", "16");
    d.AddSpecial("Elements_Y", "4");
    d.AddSpecial("connect", "TRUE");
    auto made = std::make_unique<RQDrumMatrix>();
    matrix = made.get();
    engine.m_elements.push_back(std::move(made));
    index = int32_t(engine.m_elements.size()) - 1;
    const std::string key = std::to_string(index);
    matrix->CreateElement(d, nullptr, nullptr, nullptr, 120, engine.m_interfaceObject.get(), index,
                          &engine.m_matrixColl);
    engine.m_lastElements[1]->Add(index, key);
    engine.m_activeElementLists[1]->Add(index, "DM_Steps");
    engine.m_nameIndexColl.Add(index, "DM_Steps");
    engine.m_drumMatrixColl.Add(index, key);
    engine.SetScene(1);
    Taken();
  }
  // The middle of cell (x, y) in the scene.
  static int32_t X(int32_t column) { return 20 + (column - 1) * 10 + 5; }
  static int32_t Y(int32_t row) { return 30 + (row - 1) * 10 + 5; }
  std::string Event(int32_t x, int32_t y, int32_t word) {
    return "MatrixEvent DM_Steps " + std::to_string(index) + " " + std::to_string(x) + "," +
           std::to_string(y) + " " + std::to_string(word);
  }

  RQDrumMatrix* matrix = nullptr;
  int32_t index = 0;
};

TEST_F(StepMatrixEngine, APressAndTheDragThatFollowsReachTheApplication) {
  engine.mausDown(1, 0, X(2), Y(3), "DRUMMATRIX", 1);
  EXPECT_EQ(engine.GetDrumMatrixElement(index, 2, 3), 1);
  EXPECT_EQ(IndexItems(engine.m_matrixColl), std::vector<int32_t>{index});
  // Each tick with the button held is one drag step at the cursor.
  Hold(vk::LButton);
  for (const int32_t column : {3, 4, 4, 6}) {
    CursorAt(1, X(column), Y(3));
    RunTicks();
  }
  EXPECT_EQ(Taken(), (Log{Event(2, 3, 1), Event(3, 3, 1), Event(4, 3, 1), Event(6, 3, 1)}));
  Release(vk::LButton);
  CursorAt(1, X(8), Y(3));
  RunTicks();
  EXPECT_TRUE(engine.m_matrixColl.Empty());
  EXPECT_EQ(engine.GetDrumMatrixElement(index, 8, 3), 0);
  // A tie from the application's shortcut: its kind travels with it.
  matrix->ShortcutEvent("connect", 1, 1, X(6), Y(3));
  EXPECT_EQ(Taken(), (Log{Event(6, 3, 5) + " sc1", Event(7, 3, 1)}));
}

TEST_F(StepMatrixEngine, TheOperationsWriteReadAndClearItsCells) {
  EXPECT_EQ(engine.SetDrumMatrixElement(index, 5, 2, 9), 0);
  engine.DrumMatrix_SetMatrixElement(index, 16, 4, 1);
  EXPECT_EQ(engine.DrumMatrix_GetMatrixElement(index, 5, 2), 9);
  EXPECT_EQ(engine.GetDrumMatrixElement(index, 16, 4), 1);
  EXPECT_EQ(engine.GetDrumMatrixElement(index, 17, 4), 0);
  EXPECT_EQ(engine.GetDrumMatrixElement(index + 1, 5, 2), 0);  // no such element
  // The end tie switch goes through the element's value.
  engine.DrumMatrix_SetNoEndConnect(index, true);
  EXPECT_TRUE(matrix->noEndConnect);
  matrix->ShortcutEvent("connect", 1, 1, X(16), Y(4));
  EXPECT_EQ(engine.GetDrumMatrixElement(index, 16, 4), 1);
  engine.DrumMatrix_SetNoEndConnect(index, false);
  EXPECT_FALSE(matrix->noEndConnect);
  EXPECT_EQ(Taken(), Log{});
  // Clearing empties the grid and stops the playhead, without events.
  engine.UniversalBefehl("YR_StartDrumMatrix", {index});
  engine.UniversalBefehl("YR_ResetDrumMatrix", {index});
  EXPECT_EQ(engine.GetDrumMatrixElement(index, 5, 2), 0);
  EXPECT_EQ(engine.GetDrumMatrixElement(index, 16, 4), 0);
  EXPECT_TRUE(engine.m_matrixPlayColl.Empty());
  EXPECT_FALSE(matrix->Running);
  EXPECT_EQ(Taken(), Log{});
}

TEST_F(StepMatrixEngine, TheEngineDrivesThePlayheadAndTheTempo) {
  // Started by the universal command, stepped by every tick.
  engine.UniversalBefehl("YR_StartDrumMatrix", {index});
  EXPECT_EQ(matrix->StartTime, int32_t(clock.Get()));
  clock.Advance(1000);
  RunTicks();
  EXPECT_EQ(matrix->PlayColumn, 9);
  // A new tempo for every tempo receiver keeps the column.
  engine.SetBPM(60, 0);
  EXPECT_EQ(matrix->BPMZahl, 60);
  RunTicks();
  EXPECT_EQ(matrix->PlayColumn, 9);
  engine.UniversalBefehl("YR_StopDrumMatrix", {index});
  EXPECT_TRUE(engine.m_matrixPlayColl.Empty());
  // The play position of a generator screen: beats into a bar of four.
  engine.PlayMe(index, 5.5, 4);
  EXPECT_EQ(matrix->PlayColumn, 7);
  engine.SetBPM(140, index);
  EXPECT_EQ(matrix->BPMZahl, 140);
}

}  // namespace
}  // namespace korvan::test
