// The main-loop tick and its per-tick element controls over a scripted
// machine: sleeping, dialog adoption, the wheel, the cursor with the
// mouse-position lock and window drags, timed pushes, held buttons, surplus
// lists, fades, drags and the resize frame.
#include <gtest/gtest.h>

#include "SurfaceSupport.h"
#include "elements/buttons/RQScroller.h"
#include "foundation/elementbridge/RQInterface.h"
#include "skin/scenes/RQFrameForm.h"
#include "window/Window.h"

namespace korvan::test {
namespace {

namespace gfx = platform::gfx;
namespace win = platform::win;
namespace vk = platform::win::vk;

// MAIN is the parent: 800 x 600 at (100, 50) inside the background window.
class MainLoopTick : public Surface {
 protected:
  // Scene 0 is the background, so the first scene added must get index 1.
  void SetUp() override { ASSERT_EQ(AddScene("MAIN", 100, 50, 800, 600), 1); }
  void Show() { engine.SetScene(1); }
};

// The probe stops the engine's own loop on its third play. Each loop pass adds a sleep of 2 and
// then a sleep of 1, so three passes record six sleeps.
TEST_F(MainLoopTick, SleepsUnlessNoSleepAndItsOwnLoopRunsUntilStopped) {
  Probe& steps = AddProbe(1, "MA_Steps", "DRUMMATRIX", 0, 0, 1, 1);
  int plays = 0;
  steps.onPlay = [&] {
    if (++plays == 3) engine.StopMainLoop();
  };
  // Members of m_matrixPlayColl get PlayMe once per tick, as the drag test's log also shows.
  engine.m_matrixPlayColl.Add(steps.index, std::to_string(steps.index));
  Show();
  RunTicks();
  EXPECT_TRUE(engine.seam.sleeps.empty());  // NoSleep
  // RunTicks has already played the probe, so the count is reset before the counted loop.
  plays = 0;
  engine.m_noSleep = false;
  EXPECT_EQ(engine.StartMainLoop(), 0);
  EXPECT_EQ(plays, 3);
  EXPECT_EQ(engine.seam.sleeps, (std::vector<int32_t>{2, 1, 2, 1, 2, 1}));
}

// While no window has the awaited title, the name is kept and searched again on every tick. Once
// such a window exists, the next tick parents it to the background and clears the name.
TEST_F(MainLoopTick, AnAwaitedDialogBecomesAChildOfTheBackgroundOnceItExists) {
  Show();
  RQInterface& bridge = *engine.m_interfaceObject;
  bridge.findDialogName = "Open a mix";
  RunTicks();
  EXPECT_EQ(bridge.findDialogName, "Open a mix");  // searched again next tick
  win::Window dialog;
  dialog.setTitle("Open a mix");
  RunTicks();
  EXPECT_EQ(dialog.parent(), Background().hWnd());
  EXPECT_EQ(bridge.findDialogName, "");
}

// Each notch moves the value by JumpStep / 3. Two notches with a jump step of 30 give 2 × 10 = 20,
// and 100 + 20 = 120. The value is set and then reported as a command.
TEST_F(MainLoopTick, WheelNotchesMoveTheOwnerAThirdOfItsJumpStepEach) {
  Probe& tempo = AddProbe(1, "MA_Tempo", "scroller", 10, 10, 100, 20);
  tempo.JumpStep = 30;
  tempo.StartWert = 100;
  tempo.BFunctionName = "Tempo";
  Show();
  RQInterface& bridge = *engine.m_interfaceObject;
  const auto turn = [&](int32_t notches) {
    bridge.MouseWheelElement = tempo.index;
    bridge.MouseWheelValue = notches;
    bridge.SendMouseWheelEvent = true;
  };
  turn(2);
  RunTicks();
  EXPECT_EQ(Taken(),
            (Log{"MA_Tempo SetScrollerByValue 120 true,true", "RQBefehl Tempo= MA_Tempo#1 [120]"}));
  EXPECT_FALSE(bridge.SendMouseWheelEvent);
  EXPECT_EQ(bridge.MouseWheelValue, 0);

  // Locked: the notches are dropped, the event stays pending; at the unlock
  // it is applied with no notch and sent once.
  turn(3);
  // While locked, the tick zeroes the notch count but leaves SendMouseWheelEvent set, so the event
  // is applied later with zero notches.
  engine.m_surfaceLocked = true;
  RunTicks();
  EXPECT_TRUE(Taken().empty());
  EXPECT_EQ(bridge.MouseWheelValue, 0);
  EXPECT_TRUE(bridge.SendMouseWheelEvent);
  engine.m_surfaceLocked = false;
  // Three ticks still give one pair of entries: the first unlocked tick clears the pending flag.
  RunTicks(3);
  EXPECT_EQ(Taken(),
            (Log{"MA_Tempo SetScrollerByValue 120 true,true", "RQBefehl Tempo= MA_Tempo#1 [120]"}));

  // Without an owner the wheel fields are only cleared.
  turn(1);
  // Element 0 stands for no owner, so the tick only clears the fields.
  bridge.MouseWheelElement = 0;
  RunTicks();
  EXPECT_TRUE(Taken().empty());
  EXPECT_FALSE(bridge.SendMouseWheelEvent);
}

// A real slider on MAIN at (10, 10), 220 x 20 with a 20-pixel head, added
// as the factory would; the keyword decides popup or not.
template <class Engine>
RQScroller& AddScroller(Engine& engine, const std::string& keyword,
                        const std::vector<std::pair<std::string, std::string>>& specials) {
  // The record is filled as the factory would fill it. Buttonsubtyp carries the keyword that
  // decides popup or not.
  RQTransferbutton d;
  d.Buttonsubtyp = keyword;
  d.buttonname = "MA_Volume";
  d.scene = "MAIN";
  d.FunctionName = "Volume";
  d.orientation = "horizontal";
  d.left = 10, d.top = 10, d.width = 220, d.height = 20;
  d.PoinerWidth = 20;
  d.StartWert = 100;
  for (const auto& [name, value] : specials) d.AddSpecial(name, value);
  auto made = std::make_unique<RQScroller>();
  RQScroller& scroller = *made;
  engine.m_elements.push_back(std::move(made));
  // The index is read after push_back, so it is the new scroller's slot in m_elements.
  const auto index = int32_t(engine.m_elements.size()) - 1;
  scroller.CreateElement(d, nullptr, nullptr, nullptr, engine.m_interfaceObject.get(), index,
                         &engine);
  return scroller;
}

// Three notches of a 30 jump step: 3 × 30 / 3 = 30, so 100 becomes 130. A real scroller reports
// only the command, not the SetScrollerByValue seen with the probe.
TEST_F(MainLoopTick, ThreeWheelNotchesMoveARealScrollerByItsJumpStep) {
  RQScroller& volume = AddScroller(engine, "scroller", {{"jumpstep", "30"}});
  Show();
  RQInterface& bridge = *engine.m_interfaceObject;
  bridge.MouseWheelElement = volume.ElementIndex();
  bridge.MouseWheelValue = 3;
  bridge.SendMouseWheelEvent = true;
  RunTicks();
  EXPECT_EQ(volume.StartWert, 130);
  EXPECT_EQ(Taken(), (Log{"RQBefehl Volume= MA_Volume#" + std::to_string(volume.ElementIndex()) +
                          " [130]"}));
}

// Popping up moves the cursor onto the head and stores where it was. Releasing the left button
// hides the popup on the next tick and returns the cursor to (700, 500).
TEST_F(MainLoopTick, APoppedUpScrollerTakesThePointerToItsHeadAndBackOnRelease) {
  RQScroller& volume = AddScroller(engine, "popup scroller", {});
  Show();
  engine.seam.cursor = ScreenPoint{700, 500};
  Hold(vk::LButton);
  engine.PopupScroller_Popup(volume.ElementIndex());
  // The head's centre on the screen: MAIN's place plus the element's.
  const ScreenPoint head = engine.seam.cursor;
  // The screen x is the centre offset plus the background's and MAIN's lefts, plus the element's
  // left of 10, plus 30 into the element.
  EXPECT_EQ(head.x,
            engine.GetCenterX() + engine.GetSceneLeft(1) + engine.GetSceneLeft(0) + 10 + 30);
  EXPECT_NE(head.x, 700);
  ASSERT_NE(volume.PopupWindow(), nullptr);
  EXPECT_TRUE(volume.PopupWindow()->IsShown());
  RunTicks();
  EXPECT_TRUE(volume.PopupWindow()->IsShown());  // held: still up
  Release(vk::LButton);
  RunTicks();
  EXPECT_FALSE(volume.PopupWindow()->IsShown());
  EXPECT_EQ(engine.seam.cursor.x, 700);
  EXPECT_EQ(engine.seam.cursor.y, 500);

  // Shown to stay, it outlives the release until it is hidden.
  engine.PopupScroller_ShowPopUpScrollerAtPos(volume.ElementIndex(), 40, 50, true, false);
  engine.PopupScroller_Popup(volume.ElementIndex());
  RunTicks();
  EXPECT_TRUE(volume.PopupWindow()->IsShown());
  engine.PopupScroller_HidePopUpScroller(volume.ElementIndex());
  EXPECT_FALSE(volume.PopupWindow()->IsShown());
}

// The lock box is 500 ± 50 by 400 ± 50 with inclusive edges. At x = 551 the cursor is outside, so
// YR_MausPosLockOff is sent once and the lock switches off. After that, (700, 700) reports
// nothing.
TEST_F(MainLoopTick, TheMousePositionLockReportsOnceWhenTheCursorLeavesItsBox) {
  Show();
  engine.m_mouseLockActive = true;
  engine.m_mouseLockX = 500;
  engine.m_mouseLockY = 400;
  engine.m_mouseLockXRange = 50;
  engine.m_mouseLockYRange = 50;
  const struct {
    int32_t x, y;
    bool reported;
  } cases[] = {
      {550, 400, false},                                       // on the edges: inside
      {450, 350, false}, {500, 450, false}, {551, 400, true},  // out: reported
      {700, 700, false},                                       // only once
  };
  for (const auto& c : cases) {
    engine.seam.cursor = {c.x, c.y};
    RunTicks();
    EXPECT_EQ(Taken(), c.reported ? Log{"RQBefehl YR_MausPosLockOff= #0"} : Log{})
        << c.x << "," << c.y;
  }
  EXPECT_FALSE(engine.m_mouseLockActive);
}

// While locked, the tick keeps the last cursor reading, (300, 200), and asks every fade to end
// with DoFadeControl 0,0. The fade leaves its collection only when it reports that no steps
// remain.
TEST_F(MainLoopTick, WhileTheSurfaceIsLockedTheCursorKeepsItsLastReadingAndFadesAreShutDown) {
  Probe& fading = AddProbe(1, "MA_Fade", "BUTTON rollover", 10, 10, 10, 10);
  fading.fadeSteps = 5;
  Show();
  engine.seam.cursor = {300, 200};
  RunTicks();
  engine.m_fadeColl.Add(fading.index, std::to_string(fading.index));
  engine.m_surfaceLocked = true;
  engine.seam.cursor = {310, 210};
  RunTicks();
  EXPECT_EQ(engine.GetMainLoopMouseX(), 300);
  EXPECT_EQ(engine.GetMainLoopMouseY(), 200);
  EXPECT_EQ(Taken(), Log{"MA_Fade DoFadeControl 0,0"});  // asked to end; it goes on
  fading.fadeSteps = 0;
  RunTicks();
  EXPECT_EQ(engine.m_fadeColl.Count(), 0);
  EXPECT_FALSE(fading.AnimationActive);
}

// Without a press offset, the dragged window takes the cursor's position. After the release the
// drag goes on until the cursor moves. That first move ends the drag and empties the collection
// without moving the window.
TEST_F(MainLoopTick, AWindowDragFollowsOnlyMovesOfTheCursorAndEndsOnTheFirstMoveAfterTheRelease) {
  const int32_t tool = AddScene("TOOL", 300, 300, 120, 90, {{"PARENT", "false"}});
  engine.SetScene(1, {tool});
  Window(tool).UpdateRect();
  engine.m_moveSceneColl.Add(tool, std::to_string(tool));
  // Index 0 has no scene window; the tick skips it without ending the drag.
  engine.m_moveSceneColl.Add(0, "0");  // no window: passed over
  Hold(vk::LButton);
  engine.seam.cursor = {400, 320};
  RunTicks();
  EXPECT_EQ(Window(tool).Window().geometry(), gfx::Rect::sized(400, 320, 120, 90));

  // The button is released, the cursor rests: nothing moves, the drag goes on.
  Release(vk::LButton);
  Window(tool).Window().move(0, 0);
  RunTicks();
  EXPECT_EQ(Window(tool).Window().geometry().left, 0);
  EXPECT_EQ(engine.m_moveSceneColl.Count(), 2);
  engine.seam.cursor = {401, 320};
  RunTicks();
  EXPECT_EQ(engine.m_moveSceneColl.Count(), 0);
  EXPECT_EQ(Window(tool).Window().geometry().left, 0);
}

// Each scene is grabbed 5 pixels into its mover, so cursor (400, 320) places it at (395, 315).
// MOVABLE is clamped inside MAIN's 800 × 600: 800 − 120 = 680, 600 − 90 = 510, and (2, 2) − 5 is
// clamped to 0. CHILD moves the whole application window instead.
TEST_F(MainLoopTick, AWindowMoverDragsAFreeSceneAMovableChildInsideItsParentOrTheApplication) {
  const int32_t free = AddScene("FREE", 300, 300, 120, 90, {{"PARENT", "false"}});
  const int32_t movable = AddScene("MOVABLE", 50, 50, 120, 90, {{"FREEMOVEABLE", "true"}});
  const int32_t child = AddScene("CHILD", 20, 20, 120, 90);
  for (int32_t s : {free, movable, child}) {
    AddProbe(s, "Mover" + std::to_string(s), "windowmover", 0, 0, 20, 20);
  }
  engine.SetScene(1, {free, movable, child});
  const struct {
    int32_t scene;
    ScreenPoint cursor;
    gfx::Rect moved;  // the scene window's place; for CHILD the application's
  } cases[] = {
      {free, {400, 320}, gfx::Rect::sized(395, 315, 120, 90)},
      {movable, {401, 321}, gfx::Rect::sized(396, 316, 120, 90)},    // in MAIN's client pixels
      {movable, {2000, 2000}, gfx::Rect::sized(680, 510, 120, 90)},  // flush right and bottom
      {movable, {2, 2}, gfx::Rect::sized(0, 0, 120, 90)},
      {child, {400, 320}, gfx::Rect::sized(395, 315, 800, 600)},
  };
  for (const auto& c : cases) {
    const std::string name = engine.GetSceneWindow(c.scene)->mvarSceneName;
    engine.mausDown(1, 0, 5, 5, name, c.scene);  // grabbed 5 pixels into the mover
    Hold(vk::LButton);
    engine.seam.cursor = c.cursor;
    RunTicks();
    EXPECT_EQ(
        c.scene == child ? Background().Window().screenRect() : Window(c.scene).Window().geometry(),
        c.moved)
        << name << " " << c.cursor.x;
    Release(vk::LButton);
    // MausUp ends the drag, so the collection must be empty before the next case.
    engine.MausUp(1, 0, 5, 5, name, c.scene);
    EXPECT_TRUE(engine.m_moveSceneColl.Empty());
  }
}

// ---- the controls

TEST_F(MainLoopTick, APushSpringsBackSilentlyOnceOlderThan250MsWithTheLeftButtonUp) {
  // A push springs back when now − pushed exceeds 250 and the left button is up. The difference is
  // unsigned, so 0x7B − 0xFFFFFF80 wraps to 123 + 128 = 251, which springs back, and 0x7A gives
  // 250, which stays.
  Probe& push = AddProbe(1, "MA_Push", "BUTTON", 10, 10, 10, 10);
  Show();
  const struct {
    uint32_t pushed, now;
    bool held, stays;
  } cases[] = {
      {1000, 1250, false, true},
      {1000, 1251, false, false},
      {1000, 9000, true, true},
      {0xFFFFFF80u, 0x0000007Bu, false, false},  // 251 across the wrap
      {0xFFFFFF80u, 0x0000007Au, false, true},
  };
  for (const auto& c : cases) {
    push.PushStartTime = c.pushed;
    engine.AddToPushColl(push.index);
    // Adding the same index twice keeps one entry, which is why a count of 1 is expected.
    engine.AddToPushColl(push.index);  // once
    clock.Set(c.now);
    if (c.held) Hold(vk::LButton);
    RunTicks();
    Release(vk::LButton);
    EXPECT_EQ(engine.m_pushColl.Count(), c.stays ? 1 : 0) << c.pushed << " " << c.now;
    EXPECT_EQ(Taken(), c.stays ? Log{} : Log{"MA_Push SetElementState 0,true"});
    engine.m_pushColl.Clear();
  }
}

TEST_F(MainLoopTick, AHeldHoldButtonReportsInEveryTickUntilTheRelease) {
  Probe& hold = AddProbe(1, "MA_Wind", "BUTTONHOLD", 10, 10, 50, 20);
  hold.BFunctionName = "Wind";
  hold.BFunctionValue = "1";
  Show();
  engine.mausDown(1, 0, 20, 20, "MAIN", 1);
  // Discards the press's own log entries, so only the tick reports are counted.
  Taken();
  RunTicks(10);
  EXPECT_EQ(Taken(), Log(10, "RQBefehl Wind=1 MA_Wind#1"));
  engine.MausUp(1, 0, 20, 20, "MAIN", 1);
  RunTicks();
  EXPECT_EQ(Taken(), Log{"MA_Wind SetElementState 0,true"});
}

// Each tick closes every open list but the newest. A list that does not remove itself from the
// collection is still dropped by the engine, so one entry remains either way.
TEST_F(MainLoopTick, OnlyTheNewestOpenListStaysOpenEvenWhenAListDoesNotClose) {
  for (bool closes : {true, false}) {
    engine.m_openListColl.Clear();
    for (const char* name : {"L1", "L2", "L3"}) {
      Probe& list = AddProbe(1, std::string(name) + (closes ? "c" : "k"), "COMBOBOX", 0, 0, 1, 1);
      if (closes) list.openLists = &engine.m_openListColl;
      engine.m_openListColl.Add(list.index, std::to_string(list.index));
    }
    // At is 1-based: the third of three is the newest, and after the tick the survivor is at 1.
    const int32_t newest = *engine.m_openListColl.At(3);
    RunTicks();
    const std::string k = closes ? "c" : "k";
    EXPECT_EQ(Taken(), (Log{"L1" + k + " UniversalObjectBefehl CloseList",
                            "L2" + k + " UniversalObjectBefehl CloseList"}));
    ASSERT_EQ(engine.m_openListColl.Count(), 1);
    EXPECT_EQ(*engine.m_openListColl.At(1), newest);
  }
}

// With two steps left, the element stays through two ticks and leaves its collection on the third.
// A fade whose call throws leaves its collection on that tick.
TEST_F(MainLoopTick, SteppingElementsLeaveTheirCollectionWhenDoneOrWhenTheirCallFails) {
  Probe& probe = AddProbe(1, "MA_Probe", "BUTTON", 0, 0, 1, 1);
  Show();
  struct Case {
    const char* what;
    IndexCollection& collection;
    int32_t& steps;
  };
  const Case cases[] = {
      {"fade", engine.m_fadeColl, probe.fadeSteps},
      {"rollover", engine.m_animColl, probe.animSteps},
      {"switch-on", engine.m_animationOnColl, probe.onSteps},
      {"switch-off", engine.m_animationOffColl, probe.offSteps},
      {"turntable", engine.m_playControlColl, probe.playSteps},
  };
  for (const Case& c : cases) {
    c.steps = 2;
    c.collection.Add(probe.index, std::to_string(probe.index));
    RunTicks(2);
    EXPECT_EQ(c.collection.Count(), 1) << c.what;
    RunTicks();
    EXPECT_EQ(c.collection.Count(), 0) << c.what;
    // A finished step may leave the probe in m_fadeColl, as a rollover does when active. Clearing
    // it keeps each case's count free of earlier ones.
    engine.m_fadeColl.Clear();
  }
  probe.throwOnFade = true;
  engine.m_fadeColl.Add(probe.index, std::to_string(probe.index));
  RunTicks();
  EXPECT_EQ(engine.m_fadeColl.Count(), 0);
}

// An active element's finished rollover moves to m_fadeColl with its fade start time set to the
// clock. An inactive one just leaves. Both end with AnimationActive false.
TEST_F(MainLoopTick, ARolloverThatEndsWhileItsElementIsActiveGoesOnAsAFade) {
  Probe& probe = AddProbe(1, "MA_Anim", "BUTTON rollover animated", 0, 0, 1, 1);
  Show();
  for (bool active : {true, false}) {
    engine.m_fadeColl.Clear();
    probe.AnimationActive = active;
    probe.BFadestarttime = 0;
    engine.m_animColl.Add(probe.index, std::to_string(probe.index));
    RunTicks();
    EXPECT_EQ(engine.m_animColl.Count(), 0);
    EXPECT_EQ(engine.m_fadeColl.Count(), active ? 1 : 0);
    EXPECT_EQ(probe.BFadestarttime, active ? int32_t(clock.Get()) : 0);
    EXPECT_FALSE(probe.AnimationActive);
  }
}

// Drag controls get coordinates relative to MAIN. When the button goes up in the same tick as a
// move, the scroller is first moved to the release point and then popped down. The matrix gets no
// further call, and both collections empty, while PlayMe goes on.
TEST_F(MainLoopTick, DragsFollowTheCursorWhileAnyButtonIsHeldAndToTheReleaseWhenAllAreUp) {
  Probe& scroller = AddProbe(1, "MA_Pop", "popupscroller", 0, 0, 1, 1);
  scroller.PopUpScroller = true;
  Probe& matrix = AddProbe(1, "MA_Matrix", "DRUMMATRIX", 0, 0, 1, 1);
  Probe& playing = AddProbe(1, "MA_Steps", "DRUMMATRIX", 0, 0, 1, 1);
  Show();
  // MAIN's (0, 0) on the screen, so the cursor offsets below come out as element coordinates.
  const ScreenPoint origin = OnScreen(1, 0, 0);
  engine.m_popupScrollerColl.Add(scroller.index, std::to_string(scroller.index));
  engine.m_matrixColl.Add(matrix.index, std::to_string(matrix.index));
  engine.m_matrixPlayColl.Add(playing.index, std::to_string(playing.index));
  engine.seam.cursor = {origin.x + 30, origin.y + 40};
  Hold(vk::RButton);
  RunTicks();
  EXPECT_EQ(Taken(), (Log{"MA_Pop DoScrollControl 30,40", "MA_Steps PlayMe",
                          "MA_Matrix DoMatrixControl 30,40"}));
  // The last move and the release within one tick: the scroller follows to
  // where the button went up before it is let go.
  engine.seam.cursor = {origin.x + 50, origin.y + 60};
  Release(vk::RButton);
  RunTicks();
  EXPECT_EQ(Taken(), (Log{"MA_Pop DoScrollControl 50,60", "MA_Pop PopdownScroller",
                          "MA_Pop MausUpCheck 0,0", "MA_Steps PlayMe"}));
  EXPECT_TRUE(engine.m_popupScrollerColl.Empty());
  EXPECT_TRUE(engine.m_matrixColl.Empty());
}

// The resizer button frames the 800 x 600 background at (100, 50); the frame
// follows the cursor, and the release rescales the surface.
TEST_F(MainLoopTick, TheResizeFrameFollowsTheCursorAndTheReleaseRescalesTheSurface) {
  // SMALL has a width of 200; rescaling by 1.5 makes it 300 while its height stays 100.
  const int32_t small = AddScene("SMALL", 10, 10, 200, 100);
  Probe& resizer = AddProbe(1, "MA_Resize", "BUTTON", 780, 580, 20, 20);
  resizer.Resizer = true;
  Show();
  ASSERT_EQ(Background().Window().screenRect(), gfx::Rect::sized(100, 50, 800, 600));
  // (790, 590) lies inside the resizer, which spans 780 to 800 by 580 to 600.
  engine.seam.cursor = {890, 640};
  engine.mausDown(1, 0, 790, 590, "MAIN", 1);
  const auto edges = [&] {
    return std::vector<gfx::Rect>{
        engine.m_frameLeft->Window().geometry(), engine.m_frameTop->Window().geometry(),
        engine.m_frameRight->Window().geometry(), engine.m_frameBottom->Window().geometry()};
  };
  // The frame is four one-pixel edges around (100, 50) 800 × 600. The right edge sits at 100 + 800
  // − 1 = 899 and the bottom at 50 + 600 − 1 = 649. Meanwhile the background is parked at (3000,
  // 3000) as 1 × 1.
  EXPECT_EQ(edges(), (std::vector<gfx::Rect>{
                         gfx::Rect::sized(100, 50, 1, 600), gfx::Rect::sized(100, 50, 800, 1),
                         gfx::Rect::sized(899, 50, 1, 600), gfx::Rect::sized(100, 649, 800, 1)}));
  EXPECT_TRUE(engine.m_frameLeft->Visible());
  EXPECT_EQ(Background().Window().geometry(), gfx::Rect::sized(3000, 3000, 1, 1));

  // Left of the window's left edge the frame keeps one pixel of width.
  engine.seam.cursor = {90, 700};
  RunTicks();
  EXPECT_EQ(engine.m_frameTop->Window().geometry().width(), 1);
  // With the width kept at 1, the right edge lies at 100 + 1 = 101.
  EXPECT_EQ(engine.m_frameRight->Window().geometry().left, 101);
  // 1.5 times the width.
  engine.seam.cursor = {1300, 650};
  RunTicks();
  EXPECT_EQ(edges(), (std::vector<gfx::Rect>{
                         gfx::Rect::sized(100, 50, 1, 600), gfx::Rect::sized(100, 50, 1200, 1),
                         gfx::Rect::sized(1299, 50, 1, 600), gfx::Rect::sized(100, 649, 1200, 1)}));
  Taken();
  engine.MausUp(1, 0, 790, 590, "MAIN", 1);
  EXPECT_EQ(Taken(),
            (Log{"MA_Resize OrganizeResize 1500,1000", "MA_Resize SetElementStateLoud 0,true"}));
  // The release rescales MAIN to 1200 × 600 and SMALL to 300 × 100, moves the background back to
  // (100, 50) at the new size, hides the frame and empties m_resizeColl.
  EXPECT_EQ(Window(1).Window().geometry(), gfx::Rect::sized(0, 0, 1200, 600));
  EXPECT_EQ(Window(small).Window().geometry(), gfx::Rect::sized(0, 0, 300, 100));
  EXPECT_EQ(Background().Window().screenRect(), gfx::Rect::sized(100, 50, 1200, 600));
  EXPECT_FALSE(engine.m_frameLeft->Visible());
  EXPECT_TRUE(engine.m_resizeColl.Empty());
}

}  // namespace
}  // namespace korvan::test
