// The animator's window in the 3D screen and the drags out of the archive
// view. The full-screen switch is tested on the X screen (tests/xcb).
#include "BridgeSupport.h"

namespace korvan::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_F(BridgeTest, TheAnimatorIsMadeAtThePreviewInTheAnimatorScene) {
  skin.elements[8] = {5, 6, 320, 240};  // the preview element
  host.scenes["ANIMATOR"] = 4;          // window 104
  // Before the start the rectangle and the window are remembered all the same.
  EXPECT_EQ(bridge.R_Do3DInit(), 0);
  EXPECT_EQ(bridge.w3D, 320);
  EXPECT_EQ(bridge.h3D, 240);
  EXPECT_EQ(bridge.f3D, 25);
  int32_t parent = -1;
  bridge.R_Set3DParent(parent, 1);
  EXPECT_EQ(parent, 104);
  EXPECT_EQ(bridge.R_Stop3DPreview(), 0);
  EXPECT_THAT(Calls(), IsEmpty());

  Start();
  bridge.R_Do3DInit();
  EXPECT_EQ(bridge.R_Stop3DPreview(), 0);  // not exported: never reaches the engine
  int32_t x = -1, y = 7, width = -1, height = -1;
  bridge.R_Move3DWindow(x, y, width, height);
  EXPECT_THAT(Calls(), ElementsAre("Do3DInit(\"3DResources\", \"textures.erf\", 5, 6, 320, 240, "
                                   "104, 3)",
                                   "Move3DWindow(5, 7, 320, 240)"));
}

TEST_F(BridgeTest, ADraggedNameStaysInsideTheCallersTextAndTheDropAnswerIsPassedOn) {
  fake.Answer("DoDrag", 2);
  EXPECT_EQ(bridge.R_DoDrag(10, 20), 0);  // not started

  Start();
  fake.Answer("DoDrag", 2);
  fake.Answer("GetDragInfo", 0, 12, 96, std::string(600, 'n'));
  EXPECT_EQ(bridge.R_DoDrag(10, 20), 2);
  int32_t x = 0, y = 0, width = 0, height = 0;
  std::string name(513, ' ');
  bridge.R_GetDragInfo(x, y, width, height, name);
  EXPECT_EQ(name, std::string(512, 'n') + '\0');
  EXPECT_EQ(x, 12);
  EXPECT_EQ(height, 96);
  EXPECT_THAT(Calls(), ElementsAre("DoDrag(10, 20)", "GetDragInfo(513)"));
}

}  // namespace
}  // namespace korvan::test
