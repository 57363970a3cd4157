// The 3D view's full-screen switch and its end by a keystroke at the key
// receiver, a hidden window on the real X screen; the screen-mode routines
// are the fake tools library's, bound by name.
#include <dlfcn.h>

#include "BridgeSupport.h"
#include "foundation/toolbox/YR_ToolBox.h"
#include "foundation/windows/ScreenModes.h"
#include "testsupport/Screen.h"
#include "window/Window.h"
#include "window/events/Keys.h"
#include "window/events/Synthetic.h"

namespace korvan::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace win = platform::win;

// The fake tools library's record of calls.
class FakeZvTool {
 public:
  FakeZvTool() : m_handle(::dlopen(KORVAN_FAKE_ZV_TOOL, RTLD_NOW | RTLD_LOCAL)) {
    m_reset = reinterpret_cast<void (*)()>(::dlsym(m_handle, "FakeZvTool_Reset"));
    m_count = reinterpret_cast<int32_t (*)()>(::dlsym(m_handle, "FakeZvTool_CallCount"));
    m_call = reinterpret_cast<const char* (*)(int32_t)>(::dlsym(m_handle, "FakeZvTool_Call"));
    m_reset();
  }
  ~FakeZvTool() { ::dlclose(m_handle); }
  // The calls so far, forgotten.
  std::vector<std::string> Take() {
    std::vector<std::string> calls;
    for (int32_t i = 0; i < m_count(); ++i) calls.emplace_back(m_call(i));
    m_reset();
    return calls;
  }

 private:
  void* m_handle;
  void (*m_reset)() = nullptr;
  int32_t (*m_count)() = nullptr;
  const char* (*m_call)(int32_t) = nullptr;
};

class FullScreenTest : public BridgeTest {
 protected:
  FullScreenTest() {
    UniMatrix::windowsVersion = "winxp";
    UniMatrix::screenWidth = 1280;
    UniMatrix::screenHeight = 1024;
    ToolBox().switchModeUsed = false;
    ToolBox().SetScreenModes(&modes);
    skin.elements[8] = {5, 6, 320, 240};  // the 3D screen's preview
    host.scenes["ANIMATOR"] = 4;          // its window: 104
  }
  ~FullScreenTest() override {
    ToolBox().SetScreenModes(nullptr);
    ToolBox().switchModeUsed = false;
  }
  // One keystroke at the key receiver, as the animator sends it.
  void Keystroke() {
    const int32_t receiver = bridge.FullScreenReceiver().Handle();
    ASSERT_TRUE(win::sendKey(receiver, win::vk::Escape, 0, true));
    ASSERT_TRUE(win::sendKey(receiver, win::vk::Escape, 0, false));
  }
  std::vector<std::string> SkinCalls() { return std::exchange(skin.calls, {}); }

  FakeZvTool zvTool;
  ZvToolScreenModes modes{KORVAN_FAKE_ZV_TOOL};
};

TEST_F(FullScreenTest, FullScreenEndsAtOneKeystrokeAndGoesBackIntoThePreview) {
  if (!testsupport::HasXScreen()) GTEST_SKIP() << "needs the X screen";
  Start();
  bridge.R_Do3DInit();
  fake.Clear();
  host.poolInUse = true;

  EXPECT_EQ(bridge.R_AnimatorFullScreen(800, 600), 0);
  const int32_t receiver = bridge.FullScreenReceiver().Handle();
  EXPECT_TRUE(UniMatrix::animatorFullScreen);
  EXPECT_TRUE(bridge.FullScreenReceiver().fullScreenInUse);
  EXPECT_THAT(SkinCalls(), ElementsAre("SetButtonState(6, passive, paint)", "YR_UpdateWindow(0)"));
  EXPECT_THAT(zvTool.Take(), ElementsAre("AScreenMode(640, 480, 16)"));
  EXPECT_THAT(Calls(), ElementsAre("AnimatorFullScreen(640, 480, " + std::to_string(receiver) + ")",
                                   "Set3DParent(100, 1)"));
  // The key receiver is hidden, out of the task bar, at 0,0 with 320 x 240.
  win::Window* window = win::Window::fromHandle(receiver);
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(window->title(), "Receiver");
  EXPECT_EQ(window->geometry().width(), 320);
  EXPECT_EQ(window->geometry().height(), 240);

  fake.Clear();
  Keystroke();
  EXPECT_FALSE(UniMatrix::animatorFullScreen);
  EXPECT_FALSE(bridge.FullScreenReceiver().fullScreenInUse);
  EXPECT_THAT(zvTool.Take(), ElementsAre("AScreenChange(1280, 1024, 16)"));
  EXPECT_THAT(SkinCalls(),
              ElementsAre("SetButtonStateSilent(9, passive, paint)", "YR_SetFocus(0)"));
  EXPECT_THAT(Calls(), ElementsAre("Move3DWindow(5, 6, 320, 240)", "Set3DParent(104, 1)"));

  // A key while the view is not full screen does nothing.
  fake.Clear();
  Keystroke();
  EXPECT_THAT(zvTool.Take(), IsEmpty());
  EXPECT_THAT(SkinCalls(), IsEmpty());
  EXPECT_THAT(Calls(), IsEmpty());

  // The engine's clean-up takes the key window with it.
  bridge.R_DoVandrelCleanUp();
  EXPECT_EQ(win::Window::fromHandle(receiver), nullptr);
}

TEST_F(FullScreenTest, TheModeRoutineFollowsThePlatformWordUntilAModeWasSet) {
  if (!testsupport::HasXScreen()) GTEST_SKIP() << "needs the X screen";
  struct Case {
    const char* platformWord;
    bool modeSetBefore;
    const char* routine;
  };
  const Case cases[] = {{"winxp", false, "AScreenMode(640, 480, 16)"},
                        {"WIN2000", false, "AScreenMode(640, 480, 16)"},
                        {"WIN95", false, "AScreenMode98(640, 480, 16)"},
                        {"win98", true, "AScreenChange(640, 480, 16)"}};
  Start();
  bridge.R_Do3DInit();
  for (const Case& c : cases) {
    UniMatrix::windowsVersion = c.platformWord;
    ToolBox().switchModeUsed = c.modeSetBefore;
    bridge.R_AnimatorFullScreen(0, 0);
    EXPECT_THAT(zvTool.Take(), ElementsAre(c.routine)) << c.platformWord;
    EXPECT_TRUE(ToolBox().switchModeUsed);
    Keystroke();
    zvTool.Take();
  }
}

// No animator sends the ending key: before the start, or when the engine
// could not make the animator, the switch ends at once and leaves the
// arranger's and pool's updates on.
TEST_F(FullScreenTest, WithoutAnAnimatorFullScreenEndsAtOnce) {
  if (!testsupport::HasXScreen()) GTEST_SKIP() << "needs the X screen";
  for (const bool started : {false, true}) {
    SCOPED_TRACE(started ? "animator refused" : "before the start");
    if (started) {
      Start();
      fake.Answer("Do3DInit", -1);
    }
    bridge.R_Do3DInit();
    fake.Clear();
    SkinCalls();

    bridge.R_AnimatorFullScreen(640, 480);  // the pool is not shown: its button stays
    EXPECT_FALSE(UniMatrix::animatorFullScreen);
    EXPECT_FALSE(bridge.FullScreenReceiver().fullScreenInUse);
    EXPECT_THAT(SkinCalls(),
                ElementsAre("YR_UpdateWindow(0)", "SetButtonStateSilent(9, passive, paint)",
                            "YR_SetFocus(0)"));
    EXPECT_THAT(zvTool.Take(),
                ElementsAre(started ? "AScreenChange(640, 480, 16)" : "AScreenMode(640, 480, 16)",
                            "AScreenChange(1280, 1024, 16)"));
    for (const std::string& call : Calls())
      EXPECT_EQ(call.rfind("AnimatorFullScreen", 0), std::string::npos) << call;
  }
}

}  // namespace
}  // namespace korvan::test
