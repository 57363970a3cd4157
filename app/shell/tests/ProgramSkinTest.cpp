// The program's skin engine on the default skin: the main screen's elements
// found by name, pressed into the event sink and routed to the main screen's
// module, the main scene shown centred on black, and the window manager's
// close asking the end question.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "StartUpSupport.h"
#include "gfx/GuiApp.h"
#include "shell/handlers/UniMatrixHandlers.h"
#include "shell/seams/ProgramSkin.h"
#include "shell/seams/RQCommunicationObject.h"
#include "skin/scenes/RQSceneWindow.h"
#include "window/Window.h"

namespace korvan::test::program {
namespace {

namespace fs = std::filesystem;

// A screen of 1280 by 1024 pixels; pauses take no time.
class QuietSeam : public EngineSeam {
 public:
  ScreenMetrics Screen() override { return {1280, 1024, 15, 15}; }
  void Sleep(int32_t) override {}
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
  const char* program = std::getenv("KORVAN_PROGRAM_DIR");
  ASSERT_NE(program, nullptr);
  const std::string folder = rig.dir.Folder() + "skin/";
  for (const char* entry : {"Zorvo_AM.ini", "skin", "db", "t_zorvo4", "fonts"}) {
    fs::create_directories(folder);
    fs::copy(fs::path(program) / entry, folder + entry, fs::copy_options::recursive);
  }
  ProgramSkinEngine skin(std::make_unique<QuietSeam>());
  skin.SetFlags("Nointro");
  ASSERT_NE(skin.init("Zorvo_AM.ini", "Korvan", folder, "", true, "", false, 0), -1);

  // Element records by name, with their rectangles and specials.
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

}  // namespace
}  // namespace korvan::test::program
