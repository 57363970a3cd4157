// The program's skin engine on the default skin: the main screen's elements
// found by name, pressed into the event sink and routed to the main screen's
// module, the main scene shown centred on black, and the window manager's
// close asking the end question; the engine's loop pass showing quicktips
// and running rollover fades; keys taken by the scenes' shortcuts before the
// event sink, and no key delivered before the sink is set or after release.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>

#include "StartUpSupport.h"
#include "foundation/elementbridge/RQElement.h"
#include "foundation/windows/Hintergrund.h"
#include "foundation/windows/QuicktipForm.h"
#include "gfx/GuiApp.h"
#include "shell/handlers/UniMatrixHandlers.h"
#include "shell/seams/ProgramSkin.h"
#include "shell/seams/RQCommunicationObject.h"
#include "skin/scenes/RQSceneWindow.h"
#include "testsupport/ManualClock.h"
#include "window/Window.h"
#include "window/events/Keys.h"

namespace korvan::test::program {
namespace {

namespace fs = std::filesystem;

// A screen of 1280 by 1024 pixels; pauses take no time. The cursor, the
// window under it and the held keys are the test's.
class QuietSeam : public EngineSeam {
 public:
  ScreenPoint cursor{0, 0};
  int32_t windowUnder = 0;
  std::set<int32_t> keysDown;
  ScreenMetrics Screen() override { return {1280, 1024, 15, 15}; }
  void Sleep(int32_t) override {}
  ScreenPoint CursorPos() override { return cursor; }
  int32_t WindowFromPoint(int32_t, int32_t) override { return windowUnder; }
  bool IsKeyDown(int32_t key) override { return keysDown.count(key) != 0; }
};

// The default skin copied from the program folder into the rig's folder.
std::string CopyDefaultSkin(const ShellRig& rig) {
  const char* program = std::getenv("KORVAN_PROGRAM_DIR");
  EXPECT_NE(program, nullptr);
  const std::string folder = rig.dir.Folder() + "skin/";
  if (program == nullptr) return folder;
  fs::create_directories(folder);
  for (const char* entry : {"Zorvo_AM.ini", "skin", "db", "t_zorvo4", "fonts"}) {
    fs::copy(fs::path(program) / entry, folder + entry, fs::copy_options::recursive);
  }
  return folder;
}

// What reaches the event sink: commands and keys.
class KeySink : public IEventSink {
 public:
  Log calls;
  void RQBefehl(const std::string& befehl, const std::string& befehlvalue,
                const std::string& elementname, int32_t,
                const std::optional<std::string>&) override {
    calls.push_back("RQBefehl " + befehl + " " + befehlvalue + " " + elementname);
  }
  void KeyDownEvent(int32_t keyCode, int32_t shift) override {
    calls.push_back("KeyDown " + std::to_string(keyCode) + " " + std::to_string(shift));
  }
  void KeyUpEvent(int32_t keyCode, int32_t shift) override {
    calls.push_back("KeyUp " + std::to_string(keyCode) + " " + std::to_string(shift));
  }
};

class RecordingMessage : public MessageModule {
 public:
  Log shown;  // "<answer code> <text>"
  void ShowMessage(const std::string& title, const std::string& message, const std::string& button1,
                   const std::string& button2, const std::string& label1,
                   const std::string& checkLabel, bool checkState) override {
    shown.push_back(std::to_string(answerTo) + " " + message);
  }
};

TEST(ProgramSkin, FindsRoutesAndShowsTheMainScreen) {
  ASSERT_TRUE(platform::gfx::ensureGuiApplication());
  ShellRig rig;
  const std::string folder = CopyDefaultSkin(rig);
  ProgramSkinEngine skin(std::make_unique<QuietSeam>());
  skin.SetFlags("Nointro");
  ASSERT_NE(skin.init("Zorvo_AM.ini", "Korvan", folder, "", true, "", false, 0), -1);

  // Live elements by name, with their rectangles and specials.
  const int32_t mainButton = skin.GetElementIndex("ma_main");
  ASSERT_GT(mainButton, 0);
  EXPECT_EQ((ElementRect{skin.GetElemetLeft(mainButton), skin.GetElemetTop(mainButton),
                         skin.GetElemetWidth(mainButton), skin.GetElemetHeight(mainButton)}),
            (ElementRect{408, 72, 112, 40}));
  EXPECT_EQ(skin.GetElemetSpecial(skin.GetElementIndex("MA_CONTEXT"), "contextmenu2"),
            "MA_MIXER_CM");
  EXPECT_EQ(skin.GetApplicationSpecialValue("BPMBASE"), "140");
  EXPECT_EQ(skin.GetKonstante("M_ENDPROGRAMM"), "Do you really want to quit Korvan?");

  // Presses reach the main screen's module through the event sink.
  RQCommunicationObject sink;
  RecordingMessage message;
  Shell().skin = &skin;
  UniMatrix::skinEngine = &skin;
  UniMatrix::nameIndexCollection = skin.GetNameIndexCollection();
  UniMatrix::InitProdukt();
  UniMatrix::modules.message = &message;
  UniMatrix::modules.arranger->FirstInit();
  skin.SetComObject(&sink);
  rig.log.clear();
  skin.PushButton(mainButton);
  EXPECT_EQ(Only(rig.log, "organizer."), Log{"SzenenUmschalten MAIN"});
  skin.PushButton(skin.GetElementIndex("MA_CLOSE"));
  // The window manager's close of the background window asks the same.
  platform::win::Message close{platform::win::msg::Close, 0, 0};
  platform::win::Window::fromHandle(skin.GetSceneWindowHwnd(0))->send(close);
  EXPECT_EQ(message.shown, (Log{"11 Do you really want to quit Korvan?",
                                "11 Do you really want to quit Korvan?"}));

  // The main scene, 1280 by 960, centred on the black screen.
  const int32_t mainScene = skin.GetSceneIndex("main");
  skin.PaintScene(mainScene);
  skin.SetScene({mainScene});
  EXPECT_EQ(skin.GetCenterX(), 0);
  EXPECT_EQ(skin.GetCenterY(), 32);
  EXPECT_TRUE(skin.GetSceneWindow(mainScene)->Visible());
  skin.UniversalBefehl("YR_SetAppInvisible", {});
  EXPECT_FALSE(skin.GetSceneWindow(mainScene)->Visible());
  skin.UnloadAll();
}

// The engine on the default skin with its main scene shown, the cursor and
// the clock in the test's hand and a sink that records what reaches it.
class RunningMainScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::gfx::ensureGuiApplication());
    auto owned = std::make_unique<QuietSeam>();
    seam = owned.get();
    skin = std::make_unique<ProgramSkinEngine>(std::move(owned));
    skin->SetFlags("Nointro NoSleep");
    ASSERT_NE(skin->init("Zorvo_AM.ini", "Korvan", CopyDefaultSkin(rig), "", true, "", false, 0),
              -1);
    mainScene = skin->GetSceneIndex("main");
    skin->PaintScene(mainScene);
    skin->SetScene({mainScene});
    skin->SetComObject(&sink);
  }
  void TearDown() override {
    if (skin) skin->UnloadAll();
  }

  // The cursor at a point of the main scene, over its window.
  void CursorAt(int32_t x, int32_t y) {
    RQSceneWindow& window = *skin->GetSceneWindow(mainScene);
    window.Window().clientToScreen(x, y);
    seam->cursor = {x, y};
    seam->windowUnder = window.hWnd();
  }
  // A key message to the background window, which has the keyboard focus.
  void Key(uint32_t message, int32_t key, int16_t shift = 0) {
    platform::win::Message m{message, key, 0, shift};
    platform::win::Window::fromHandle(skin->GetSceneWindowHwnd(0))->send(m);
  }
  RQElement& Element(const std::string& name) { return *skin->GetElement(name); }

  testsupport::ManualClock clock{100000};
  ShellRig rig;
  QuietSeam* seam = nullptr;
  std::unique_ptr<ProgramSkinEngine> skin;
  KeySink sink;
  int32_t mainScene = 0;
};

TEST_F(RunningMainScreen, ItsLoopPassShowsQuicktipsAndFadesRollovers) {
  // Over PLAY (40, 880, 96 by 48): its rollover at once, its quicktip once
  // the cursor has rested half a second.
  CursorAt(88, 904);
  skin->MainLoop();
  EXPECT_EQ(Element("MA_PLAY").BStatus, ElementState::PassiveRollover);
  QuicktipForm& tip = *skin->GetBGWindow()->QT();
  clock.Advance(499);
  skin->MainLoop();
  EXPECT_FALSE(tip.Visible());
  clock.Advance(1);
  skin->MainLoop();
  ASSERT_TRUE(tip.Visible());
  EXPECT_EQ(tip.HelpText.Caption, "Play");

  // Away from it: the tip goes at once, the rollover fades back to passive
  // over half a second.
  CursorAt(8, 500);
  skin->MainLoop();
  EXPECT_FALSE(tip.Visible());
  clock.Advance(250);
  skin->MainLoop();
  EXPECT_EQ(Element("MA_PLAY").BStatus, ElementState::PassiveRollover);
  clock.Advance(260);
  skin->MainLoop();
  EXPECT_EQ(Element("MA_PLAY").BStatus, ElementState::Passive);
}

TEST_F(RunningMainScreen, KeysGoToTheShownScenesShortcutsBeforeTheEventSink) {
  namespace key = platform::win::vk;
  namespace msg = platform::win::msg;
  struct Case {
    const char* what;
    uint32_t message;
    int32_t key;
    Log reached;
  };
  const Case cases[] = {
      {"Space presses PLAY", msg::KeyDown, key::Space, {"RQBefehl Transport Play MA_PLAY"}},
      {"S presses STOP", msg::KeyDown, 'S', {"RQBefehl Transport Stop MA_STOP"}},
      {"a key no scene takes", msg::KeyDown, 'Q', {"KeyDown 81 0"}},
      {"a release never looks at shortcuts", msg::KeyUp, key::Space, {"KeyUp 32 0"}},
  };
  for (const Case& c : cases) {
    sink.calls.clear();
    Key(c.message, c.key);
    EXPECT_EQ(sink.calls, c.reached) << c.what;
  }
}

TEST_F(RunningMainScreen, APressSetsTheButtonsStateAndSendsItsCommand) {
  const int32_t play = skin->GetElementIndex("MA_PLAY");
  skin->PushButton(play);
  EXPECT_EQ(skin->GetButtonState(play), "active");
  EXPECT_EQ(sink.calls, (Log{"RQBefehl Transport Play MA_PLAY"}));
  // Geometry and values are the live elements': the tempo scroller moved
  // by its command reads back where it was put.
  const int32_t tempo = skin->GetElementIndex("MA_PITCH_SCROLL");
  skin->SetScrollerValueSilent(tempo, 150);
  EXPECT_EQ(skin->GetScrollerValue(tempo), 150);
  skin->SetScrollerValue(tempo, 999);
  EXPECT_EQ(skin->GetScrollerValue(tempo), 240);
}

TEST(ProgramSkin, NoKeyReachesTheSinkBeforeItIsSetOrAfterTheRelease) {
  ASSERT_TRUE(platform::gfx::ensureGuiApplication());
  ShellRig rig;
  ProgramSkinEngine skin(std::make_unique<QuietSeam>());
  skin.SetFlags("Nointro NoSleep");
  KeySink sink;
  // Keys during the build's pauses: no sink yet.
  ASSERT_NE(skin.init("Zorvo_AM.ini", "Korvan", CopyDefaultSkin(rig), "", true, "", false, 0), -1);
  skin.KeyDown('Q', 0);
  skin.SetComObject(&sink);
  skin.KeyDown('Q', 0);
  EXPECT_EQ(sink.calls, (Log{"KeyDown 81 0"}));
  skin.UnloadAll();
  skin.KeyDown('Q', 0);
  skin.KeyUp('Q', 0);
  EXPECT_EQ(sink.calls, (Log{"KeyDown 81 0"}));
}

}  // namespace
}  // namespace korvan::test::program
