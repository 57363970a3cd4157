// The mouse and drag handlers: presses on the archive view, the start of the
// drag image, what a release ends, and data dragged in from outside.
#include "ShellSupport.h"

namespace korvan::test {
namespace {

using Lines = std::vector<std::string>;
constexpr int16_t kLeft = 1, kRight = 2;

class MouseEventsTest : public ShellTest {
 protected:
  MouseEventsTest() {
    samplePool.archivLeft = 10;
    samplePool.archivTop = 20;
    samplePool.archivWidth = 100;
    samplePool.archivHeight = 50;
  }
  void Down(float x, float y, int32_t scene = kSamplePoolIndex) {
    UniMatrix::HandleMausDown(kLeft, 0, x, y, "SAMPLEPOOL", scene);
  }
  void Move(int16_t button, float x, float y) {
    UniMatrix::HandleMausMove(button, 0, x, y, "SAMPLEPOOL", kSamplePoolIndex);
  }
  void Up() { UniMatrix::HandleMausUp(kLeft, 0, 0, 0, "MAIN", 1); }
  void DragOver(int16_t button) {
    platform::win::DataObject data;
    data.text = "dragged";
    int32_t effect = 1;
    UniMatrix::HandleOLEDragOver(data, effect, button, 0, 5, 5, 2, "MAIN", 1);
    EXPECT_EQ(effect, 0);  // this handler never accepts the data itself
  }
};

TEST_F(MouseEventsTest, APressOnTheSamplePoolMarksTheArchiveViewWithItsEdgesInside) {
  struct Case {
    float x, y;
    bool inside;
  };
  const Case cases[] = {
      {10, 20, true},      {110, 70, true},     {60, 45, true},  {9.5f, 45, false},
      {110.5f, 45, false}, {60, 70.25f, false}, {60, 19, false},
  };
  for (const Case& c : cases) {
    Down(c.x, c.y);
    EXPECT_EQ(UniMatrix::archivePress, c.inside) << c.x << "," << c.y;
    EXPECT_TRUE(UniMatrix::mouseIsDown);
  }
  // A press on another scene clears the mark (a drag there starts no image).
  Down(60, 45);
  Down(60, 45, 1);
  EXPECT_FALSE(UniMatrix::archivePress);
}

TEST_F(MouseEventsTest, TheDragImageStartsOnceTheMouseLeftThePressOnBothAxes) {
  Down(50.5f, 30);  // rounds to 50 (half to even)
  EXPECT_EQ(UniMatrix::mouseDownX, 50);
  Move(kLeft, 60, 30);  // y unchanged
  Move(kLeft, 50, 40);  // x back on the press
  EXPECT_EQ(Take(), Lines{});
  Move(kLeft, 61, 41);
  Move(kLeft, 70, 50);
  EXPECT_EQ(Take(), Lines{"drag.Load"});
  Move(0, 80, 60);  // no button: the image goes
  EXPECT_EQ(Take(), Lines{"drag.Unload"});

  Down(60, 45, 1);  // elsewhere: no drag
  Move(kLeft, 70, 55);
  EXPECT_EQ(Take(), Lines{});
}

TEST_F(MouseEventsTest, AReleaseEndsTheImageTheHeldPadAndBarSteppingRestoringPlay) {
  drag.isDrag = true;
  drumMatrix.padActive = 3;
  recordingStudio.repeat = recordingStudio.reverse = recordingStudio.grabPlay = true;
  sampleEditor.Hold = true;
  UniMatrix::mouseIsDown = true;
  UniMatrix::stepForwardHeld = true;
  UniMatrix::playPausedByStep = true;
  UniMatrix::barStepCount = 4;
  Up();
  EXPECT_EQ(Take(), (Lines{"drag.Unload", "drumPads.MakeDrumPassive 3",
                           "skin.SetButtonState 402 passive paint"}));
  EXPECT_FALSE(recordingStudio.repeat || recordingStudio.reverse || sampleEditor.Hold ||
               UniMatrix::mouseIsDown || UniMatrix::stepForwardHeld || UniMatrix::playPausedByStep);
  EXPECT_TRUE(arranger.isPlaying);
  EXPECT_EQ(UniMatrix::barStepCount, 0);

  // Without stepping the play flag is left alone.
  arranger.isPlaying = false;
  UniMatrix::playPausedByStep = true;
  Up();
  EXPECT_FALSE(arranger.isPlaying);
  EXPECT_EQ(Take(), Lines{"drumPads.MakeDrumPassive 3"});
}

TEST_F(MouseEventsTest, APressHidesTheClipVolumePopupWhoseFlagThePopupJobsClear) {
  UniMatrix::volumeScrollerShown = true;
  Down(0, 0, 1);
  EXPECT_EQ(Take(), Lines{"skin.HidePopUpScroller 117"});
  EXPECT_TRUE(UniMatrix::volumeScrollerShown);
}

TEST_F(MouseEventsTest, DataDraggedInIsTakenThenFollowedAndGoesWithoutTheLeftButton) {
  platform.cursorX = 300;
  platform.cursorY = 200;
  DragOver(kLeft);
  EXPECT_EQ(Take(), (Lines{"drag.TakeData dragged effect 0", "drag.Load"}));
  DragOver(kLeft);
  EXPECT_EQ(Take(), Lines{"drag.MoveDD 300,200"});
  EXPECT_EQ(Engine(), Lines{"UpdateDisplayWindows()"});
  DragOver(kRight);
  EXPECT_EQ(Take(), Lines{"drag.Unload"});
  DragOver(kRight);
  EXPECT_EQ(Take(), Lines{});
}

}  // namespace
}  // namespace korvan::test
