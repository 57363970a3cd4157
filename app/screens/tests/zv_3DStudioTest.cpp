// The 3D animator settings screen on the shell's recording fakes: a skin
// whose set scrollers send their command back to the screen, the fake engine
// library behind the real bridge, a palette file of known colours.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "StartUpSupport.h"
#include "foundation/pictures/zv_Color.h"
#include "screens/video/zv_3DStudio.h"
#include "testsupport/Files.h"

namespace korvan::test {
namespace {

using test::program::Log;
using test::program::Only;

// A fake skin that also sends back each scroller value set on a registered element to the module
// as a command, so the screen sees its own slider moves as if the user made them. Until module is
// assigned, or for an index that was never named, only the base fake records the value.
class AnimatorSettingsSkin : public test::program::FakeSkin {
 public:
  explicit AnimatorSettingsSkin(Log& log) : FakeSkin(log) {}
  IAppModule* module = nullptr;
  std::map<int32_t, std::string> names;

  // Registers the element through Add and keeps its name under the index Add returned, so
  // SetScrollerValue can turn an index back into the command name.
  void Name(const std::string& name) { names[Add(name).index] = name; }
  // The base records the value first, so the stored scroller already holds it when the module
  // handles the command; %g turns 100.0 into "100" and 0.5 into "0.5".
  void SetScrollerValue(int32_t elementindex, double value) override {
    FakeSkin::SetScrollerValue(elementindex, value);
    const auto name = names.find(elementindex);
    if (module == nullptr || name == names.end()) return;
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    module->TakeCommand("", "", name->second, elementindex, text);
  }
};

class StudioScreen : public ::testing::Test {
 protected:
  // The order matters: the names go in before init, and the skin is installed in the shell and the
  // UniMatrix globals before FirstInit. The palette file is loaded before FirstInit too, and the
  // log is cleared last so each test sees only its own calls.
  StudioScreen() {
    rig.SetUpProduct();
    rig.StartEngine();
    for (const char* name :
         {"AN_FULLSCREEN", "AN_COLOUR01", "AN_INTENSITY01", "AN_BRIGHTNESS01", "AN_SCALE01",
          "AN_SCALE02", "AN_SCALE03", "AN_BACKGROUND", "AN_PREVIEWWINDOW", "AN_COLOUR_PIC_1",
          "AN_COLOUR_PIC_2", "AN_ANIMATORTRACK", "MA_STOP"})
      skin.Name(name);
    skin.init("", "", "", "", true, "", false, 0);
    Shell().skin = &skin;
    UniMatrix::nameIndexCollection = skin.GetNameIndexCollection();
    UniMatrix::persistenceMaster = &skin.store;
    skin.module = &studio;
    // Entry 0 a pure red, entry 1 a grey-floored orange, the rest black.
    std::string palette(768, '\0');
    palette[0] = char(255);
    palette[3] = char(200), palette[4] = char(100), palette[5] = char(50);
    testsupport::WriteFile(rig.dir.Folder() + "regenbogen.raw", palette);
    SharedColor().InitColors(rig.dir.Folder() + "regenbogen.raw");
    studio.FirstInit();
    rig.log.clear();
  }

  int32_t Index(const std::string& name) { return skin.elements.at(name).index; }
  // Sends the command the way a click on the element would, with "FN" and the element's own index;
  // Index throws for a name that was never added.
  int32_t Send(const std::string& name, const std::string& value = "") {
    return studio.TakeCommand("FN", "", name, Index(name), value);
  }
  // Hands back the engine calls made since the last call to Engine, leaving out the pointer-wait
  // calls, and clears the fake so the next check starts empty.
  Log Engine() {
    Log calls;
    for (const std::string& call : rig.engine.Calls()) {
      if (call.find("MousePointerWait") == std::string::npos) calls.push_back(call);
    }
    rig.engine.Clear();
    return calls;
  }

  // Members are built in declaration order, so rig must come first: the skin writes into rig.log.
  test::program::ShellRig rig;
  AnimatorSettingsSkin skin{rig.log};
  zv_3DStudio studio;
};

TEST_F(StudioScreen, ScalesGoToTheObjectTracks) {
  const struct {
    const char* slider;
    const char* value;
    const char* call;
  } cases[] = {{"AN_SCALE01", "0", "SetTrackScale(51, 0.5)"},
               {"AN_SCALE02", "500", "SetTrackScale(52, 1.25)"},
               {"AN_SCALE03", "1000", "SetTrackScale(53, 2)"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Send(c.slider, c.value), 1);
    EXPECT_EQ(Engine(), Log{c.call}) << c.slider;
  }
  // The preview window is handled but sends nothing to the engine; the track and the colour
  // picture are not handled at all.
  EXPECT_EQ(Send("AN_PREVIEWWINDOW"), 1);
  EXPECT_EQ(Send("AN_ANIMATORTRACK"), 0);
  EXPECT_EQ(Send("AN_COLOUR_PIC_1"), 0);
  EXPECT_TRUE(Engine().empty());
}

TEST_F(StudioScreen, TheAmbientLightMixesPaletteIntensityAndBrightness) {
  // Intensity and brightness 0: black, whatever the colour.
  Send("AN_COLOUR01", "0");
  EXPECT_EQ(Engine(), Log{"SetAmbientColors(0, 0, 0)"});
  // Each slider send makes its own SetAmbientColors call, so only the last one, after both sends,
  // shows red at full intensity and brightness.
  Send("AN_INTENSITY01", "100");
  Send("AN_BRIGHTNESS01", "100");
  EXPECT_EQ(Engine().back(), "SetAmbientColors(255, 0, 0)");
  Send("AN_COLOUR01", "1");
  EXPECT_EQ(Engine(), Log{"SetAmbientColors(200, 100, 50)"});
  // Brightness 200: white for any entry and intensity.
  Send("AN_BRIGHTNESS01", "200");
  Send("AN_INTENSITY01", "37");
  EXPECT_EQ(Engine().back(), "SetAmbientColors(255, 255, 255)");
  // The settings travel with the mix and come back through the sliders.
  skin.scrollers[Index("AN_SCALE02")] = 640;
  studio.GetAnimPresets();
  EXPECT_EQ(skin.store.GetPersistantValue("anAmbColour", 5), "1");
  EXPECT_EQ(skin.store.GetPersistantValue("anAmbInt", 5), "37");
  EXPECT_EQ(skin.store.GetPersistantValue("anAmbBright", 5), "200");
  EXPECT_EQ(skin.store.GetPersistantValue("scale02", 5), "640");
}

TEST_F(StudioScreen, AMixWithoutTheKeysSendsTheColourOnce) {
  // The store is empty here, so no slider is set and only the colour is sent.
  studio.SetAnimPresets();
  EXPECT_EQ(Engine(), Log{"SetAmbientColors(0, 0, 0)"});
  EXPECT_TRUE(Only(rig.log, "skin.SetScrollerValue ").empty());
  // With the keys: each slider is set (sending), the colour goes once more.
  skin.store.SetPersistantValue(5, "anAmbColour", "1");
  skin.store.SetPersistantValue(5, "anAmbInt", "100");
  skin.store.SetPersistantValue(5, "anAmbBright", "x");  // not a number: kept
  skin.store.SetPersistantValue(5, "scale03", "0");
  studio.SetAnimPresets();
  const Log engine = Engine();
  ASSERT_FALSE(engine.empty());
  EXPECT_EQ(engine.back(), "SetAmbientColors(0, 0, 0)");  // brightness still 0
  // scale03 at 0 gives track 53 a factor of 0.5, the same mapping the scale test checks.
  EXPECT_NE(std::find(engine.begin(), engine.end(), "SetTrackScale(53, 0.5)"), engine.end());
}

TEST_F(StudioScreen, MenuPicksInAnyCaseStopTheSongFirst) {
  // Points the arranger's stop index at this skin's MA_STOP, so the pushed button can be matched
  // in the log.
  UniMatrix::modules.arranger->STOP_I = Index("MA_STOP");
  UniMatrix::modules.arranger->isPlaying = true;
  for (const char* name : {"KontextMenu", "kontextmenu", "KONTEXTMENU"}) {
    rig.log.clear();
    // The first argument differs only in case in each round; each time the song is stopped, the
    // two proxy updates are sent and the 3D scene is cleared.
    EXPECT_EQ(studio.TakeCommand(name, "k_reset_video", "MA_DREIDSTUDIO_CM", 3, ""), 0);
    EXPECT_EQ(Engine(), (Log{"SendProxyCommand(\"Update3D\", 0)",
                             "SendProxyCommand(\"UpdateArranger\", 0)", "Clear3D()"}))
        << name;
    EXPECT_EQ(Only(rig.log, "skin.PushButton "), Log{std::to_string(Index("MA_STOP"))});
  }
  rig.log.clear();
  // The export key switches to the video export scene.
  studio.OrganizeContextMenu("K_EXPORT_AVI");
  EXPECT_EQ(Only(rig.log, "organizer.SzenenUmschalten "), Log{"VIDEOEXPORT"});
  // Full screen: the button is passive again right after.
  rig.log.clear();
  // A full-screen click leaves exactly one silent state change, which turns the button passive.
  Send("AN_FULLSCREEN");
  EXPECT_EQ(Only(rig.log, "skin.SetButtonStateSilent "),
            Log{std::to_string(Index("AN_FULLSCREEN")) + " passive"});
}

}  // namespace
}  // namespace korvan::test
