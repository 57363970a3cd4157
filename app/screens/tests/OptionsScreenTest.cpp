// The option box: the stored settings it applies when its scene first
// loads, what each button sends to the engine and stores, the help file it
// opens; and the shortcut box's pages.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MixerScreenSupport.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "screens/boxes/zv_Options.h"
#include "screens/boxes/zv_ShortCuts.h"
#include "testsupport/Files.h"

namespace korvan {
namespace {

using test::MixerSkin;
using test::program::Log;

// This is the store section that Stored and Store both use, so tests read exactly what the box
// saved.
constexpr int32_t kGlobale = 2;

// Records what the boxes ask of the scene organizer.
class BoxOrganizer : public SceneOrganizer {
 public:
  explicit BoxOrganizer(Log& log) : m_log(log) {}
  void ShowOptions() override { m_log.push_back("organizer.ShowOptions"); }
  void ShowShorts() override { m_log.push_back("organizer.ShowShorts"); }

 private:
  Log& m_log;
};

// Only the context-menu request is recorded, with its key.
class MenuArranger : public ArrangerModule {
 public:
  explicit MenuArranger(Log& log) : m_log(log) {}
  void OrganizeContextMenu(const std::string& key) override {
    m_log.push_back("arranger.OrganizeContextMenu " + key);
  }

 private:
  Log& m_log;
};

class OptionsScreen : public ::testing::Test {
 protected:
  OptionsScreen() {
    // Both makers are installed before the rig's set-up; Options() and Shorts() cast to these
    // types.
    Shell().makers.options = [] { return std::make_unique<zv_Options>(); };
    Shell().makers.shortCuts = [] { return std::make_unique<zv_ShortCuts>(); };
    rig.SetUpProduct();
    rig.StartEngine();
    for (const std::string& name : zv_Options::ElementNames()) skin.Name(name);
    // The shortcut box's elements are named as well, so its own commands resolve to indices.
    for (const char* name : {"SC_CLOSE", "SC_BUTTON1", "SC_BUTTON2", "SC_BACKGROUND", "SC_LABEL1",
                             "SC_LABEL2", "SC_TITLEMOVER"})
      skin.Name(name);
    skin.init("", "", "", "", true, "", false, 0);
    Shell().skin = &skin;
    UniMatrix::nameIndexCollection = skin.GetNameIndexCollection();
    UniMatrix::persistenceMaster = &skin.store;
    // The fakes are installed so that the boxes' requests land in rig.log.
    UniMatrix::organizer = &organizer;
    UniMatrix::modules.arranger = &arranger;
    // Only the options box hears the skin's commands; the tests drive the shortcut box through
    // TakeCommand directly.
    skin.module = &Options();
    // Paths are recorded and reported as opened, so no document is really opened.
    Options().openDocument = [this](const std::string& path) {
      opened.push_back(path);
      return true;
    };
    // Both boxes are first-initialised, and the log and engine calls that caused are then cleared.
    Options().FirstInit();
    Shorts().FirstInit();
    rig.log.clear();
    rig.engine.Clear();
  }

  zv_Options& Options() { return static_cast<zv_Options&>(*UniMatrix::modules.options); }
  zv_ShortCuts& Shorts() { return static_cast<zv_ShortCuts&>(*UniMatrix::modules.shortCuts); }
  int32_t Index(const std::string& name) { return skin.elements.at(name).index; }
  std::string I(const std::string& name) { return std::to_string(Index(name)); }
  int32_t Send(const std::string& name) {
    return Options().TakeCommand("FN", "", name, Index(name), "");
  }
  // A key that was never stored reads as "", as the empty-store test shows for trackOrder.
  std::string Stored(const char* key) { return skin.store.GetPersistantValue(key, kGlobale); }
  void Store(const char* key, const char* value) {
    skin.store.SetPersistantValue(kGlobale, key, value);
  }
  // The engine calls so far without the pointer's, forgotten.
  Log Engine() {
    Log calls;
    for (const std::string& call : rig.engine.Calls()) {
      // This drops every MousePointer call, which is broader than the mixer fixture's
      // MousePointerWait filter.
      if (call.find("MousePointer") == std::string::npos) calls.push_back(call);
    }
    rig.engine.Clear();
    return calls;
  }
  // The skin's and the organizer's calls so far, forgotten.
  Log Calls(const char* prefix) {
    Log out;
    for (const std::string& line : rig.log) {
      // rfind with position 0 matches only at the start, so this is a prefix test. Matching lines
      // keep their order.
      if (line.rfind(prefix, 0) == 0) out.push_back(line);
    }
    return out;
  }

  // The rig is declared first because the other members take its log.
  test::program::ShellRig rig;
  MixerSkin skin{rig.log};
  BoxOrganizer organizer{rig.log};
  MenuArranger arranger{rig.log};
  std::vector<std::string> opened;
};

TEST_F(OptionsScreen, AnEmptyStoreLightsTheDefaultsAndStoresOnlyTheAnimation) {
  // This starts from false to show that SecondInit turns quick tips on.
  UniMatrix::quickTipsOn = false;
  Options().SecondInit();
  const Log pressed = {"skin.PushButton " + I("OB_ANIMATION"),
                       "skin.PushButton " + I("OB_ANIMATIONTYPE01")};
  EXPECT_EQ(Calls("skin.PushButton"), pressed);
  EXPECT_EQ(Calls("skin.SetButtonStateSilent"),
            (Log{"skin.SetButtonStateSilent " + I("OB_ATBOTTOM") + " active",
                 "skin.SetButtonStateSilent " + I("OB_QUICKTIPON") + " active"}));
  // Both animation switches get AnimationOn, the first style is sent as 0, and the track order
  // mode is 0.
  EXPECT_EQ(Engine(),
            (Log{"SendProxyCommand(\"AnimationOn\", 0)", "SendProxyCommand(\"AnimationOn\", 1)",
                 "SendProxyCommand(\"AnimationStyle\", 0)", "SetTrackOrderMode(0)"}));
  EXPECT_EQ(Stored("animOn"), "1");
  EXPECT_EQ(Stored("animType"), "1");
  EXPECT_EQ(Stored("trackOrder"), "");
  EXPECT_EQ(Options().offsetTracks, 3);
  EXPECT_TRUE(UniMatrix::quickTipsOn);
  EXPECT_FALSE(UniMatrix::animationOff);
  // No quick-tip command is sent at set-up.
  for (const std::string& line : Calls("skin.UniversalBefehl"))
    EXPECT_EQ(line.find("QuickTips"), std::string::npos) << line;
}

TEST_F(OptionsScreen, StoredSettingsChooseTheirButtons) {
  struct Case {
    const char* animOn;
    const char* animType;
    const char* trackOrder;
    const char* quickies;
    const char* animationButton;
    const char* styleButton;
    const char* style;
    const char* orderButton;
    const char* mode;
    const char* quickTipButton;
  };
  // In the first case, animOn "0" picks OB_PICTURE, animType "3" sends style 2, trackOrder "1"
  // sends mode 1 with OB_ONTOP, and "0" turns quick tips off. In the last case, the unknown values
  // "x", "7", "2" and "" all fall back to the defaults.
  const Case cases[] = {
      {"0", "3", "1", "0", "OB_PICTURE", "OB_ANIMATIONTYPE03", "2", "OB_ONTOP", "1",
       "OB_QUICKTIPOFF"},
      {"1", "2", "0", "1", "OB_ANIMATION", "OB_ANIMATIONTYPE02", "1", "OB_ATBOTTOM", "0",
       "OB_QUICKTIPON"},
      {"x", "7", "2", "", "OB_ANIMATION", "OB_ANIMATIONTYPE01", "0", "OB_ATBOTTOM", "0",
       "OB_QUICKTIPON"},
  };
  for (const Case& c : cases) {
    Store("animOn", c.animOn);
    Store("animType", c.animType);
    Store("trackOrder", c.trackOrder);
    Store("maQuickies", c.quickies);
    // The log and the engine calls are cleared before each SecondInit so that each case is seen
    // alone.
    rig.log.clear();
    Engine();
    Options().SecondInit();
    EXPECT_EQ(Calls("skin.PushButton"), (Log{"skin.PushButton " + I(c.animationButton),
                                             "skin.PushButton " + I(c.styleButton)}))
        << c.animOn << c.animType;
    EXPECT_EQ(Calls("skin.SetButtonStateSilent"),
              (Log{"skin.SetButtonStateSilent " + I(c.orderButton) + " active",
                   "skin.SetButtonStateSilent " + I(c.quickTipButton) + " active"}))
        << c.trackOrder << c.quickies;
    const Log engine = Engine();
    // The first two calls are the animation pair and are not checked here; only the style and the
    // order are checked.
    ASSERT_EQ(engine.size(), 4u);
    EXPECT_EQ(engine[2], "SendProxyCommand(\"AnimationStyle\", " + std::string(c.style) + ")");
    EXPECT_EQ(engine[3], "SetTrackOrderMode(" + std::string(c.mode) + ")");
    // Quick tips are off only for a stored "0"; an empty value counts as on.
    EXPECT_EQ(UniMatrix::quickTipsOn, std::string(c.quickies) != "0");
    // The track order as stored stays as it was: set-up stores nothing of it.
    EXPECT_EQ(Stored("trackOrder"), c.trackOrder);
  }
}

TEST_F(OptionsScreen, ThePictureSwitchesBothArrangersAndCtrlF12WouldTurnItBack) {
  // A result of 1 means the box took the command.
  EXPECT_EQ(Send("OB_PICTURE"), 1);
  EXPECT_EQ(Engine(), (Log{"SendProxyCommand(\"AnimationOff\", 0)",
                           "SendProxyCommand(\"AnimationOff\", 1)"}));
  EXPECT_EQ(Stored("animOn"), "0");
  // The keyboard's Ctrl+F12 presses OB_ANIMATION while this is set.
  EXPECT_TRUE(UniMatrix::animationOff);
  // The animation button undoes the picture's stored value and its global flag.
  EXPECT_EQ(Send("OB_ANIMATION"), 1);
  EXPECT_EQ(Stored("animOn"), "1");
  EXPECT_FALSE(UniMatrix::animationOff);
}

TEST_F(OptionsScreen, ButtonsActAndStoreEvenWhenAlreadyActive) {
  struct Case {
    const char* element;
    Log engine;
    const char* key;
    const char* value;
  };
  const Case cases[] = {
      {"OB_ANIMATIONTYPE02", {"SendProxyCommand(\"AnimationStyle\", 1)"}, "animType", "2"},
      {"OB_ANIMATIONTYPE03", {"SendProxyCommand(\"AnimationStyle\", 2)"}, "animType", "3"},
      {"OB_ONTOP", {"SetTrackOrderMode(1)"}, "trackOrder", "1"},
      {"OB_ATBOTTOM", {"SetTrackOrderMode(0)"}, "trackOrder", "0"},
  };
  for (const Case& c : cases) {
    // The key is emptied before each of the two presses, so the second press must store again even
    // though the button is already active.
    for (int twice = 0; twice < 2; ++twice) {
      Store(c.key, "");
      EXPECT_EQ(Send(c.element), 1);
      EXPECT_EQ(Engine(), c.engine) << c.element;
      EXPECT_EQ(Stored(c.key), c.value) << c.element;
    }
  }
  // The order buttons leave offsetTracks at its value from set-up.
  EXPECT_EQ(Options().offsetTracks, 3);
}

TEST_F(OptionsScreen, QuickTipsSwitchTheSkinAndStoreNothing) {
  Store("maQuickies", "1");
  // The stored "1" survives OB_QUICKTIPOFF, which shows that the box does not store this setting.
  EXPECT_EQ(Send("OB_QUICKTIPOFF"), 1);
  EXPECT_FALSE(UniMatrix::quickTipsOn);
  EXPECT_EQ(Send("OB_QUICKTIPON"), 1);
  EXPECT_TRUE(UniMatrix::quickTipsOn);
  EXPECT_EQ(Calls("skin.UniversalBefehl"),
            (Log{"skin.UniversalBefehl YR_QuickTipsOff", "skin.UniversalBefehl YR_QuickTipsOn"}));
  EXPECT_EQ(Stored("maQuickies"), "1");
  EXPECT_TRUE(Engine().empty());
}

TEST_F(OptionsScreen, BoxesAndTheBackgroundDialogAndElementsThatDoNothing) {
  EXPECT_EQ(Send("OB_CLOSE"), 1);
  EXPECT_EQ(Send("OB_OK"), 1);
  EXPECT_EQ(Send("OB_STARTSHORTCUT"), 1);
  EXPECT_EQ(Send("OB_BROWSE"), 1);
  for (const char* element : {"OB_BACKGROUND", "OB_LABEL_PATH", "OB_TITLEMOVER"})
    EXPECT_EQ(Send(element), 1) << element;
  // An unknown element returns 0, meaning the box did not take the command.
  EXPECT_EQ(Options().TakeCommand("FN", "", "OB_OTHER", 999, ""), 0);
  // OB_CLOSE and OB_OK each ask for ShowOptions, OB_STARTSHORTCUT asks for ShowShorts, and
  // OB_BROWSE asks the arranger for the K_STYLE menu.
  EXPECT_EQ(Calls("organizer."),
            (Log{"organizer.ShowOptions", "organizer.ShowOptions", "organizer.ShowShorts"}));
  EXPECT_EQ(Calls("arranger."), Log{"arranger.OrganizeContextMenu K_STYLE"});
  EXPECT_TRUE(Engine().empty());
}

TEST_F(OptionsScreen, HelpOpensOnlyADocumentOfTheProductFolder) {
  // The program folder is <product>/Prog/Main/; the help lies in <product>.
  UniMatrix::appPath = rig.program;
  // product is two folders above the program folder.
  const std::string product = rig.program + "../../";
  testsupport::WriteFile(product + "korvan.htm", "<html></html>");
  testsupport::WriteFile(product + "Prog/notes.html", "<html></html>");
  struct Case {
    const char* helpFile;
    bool opens;
  };
  // KORVAN.HTM opens although only korvan.htm was written. A climb out of the folder, a missing
  // file, an absolute path and an empty name open nothing. A file in a subfolder of the product
  // opens.
  const Case cases[] = {
      {"korvan.htm", true},  {"KORVAN.HTM", true},      {"../x.html", false}, {"gone.htm", false},
      {"/etc/hosts", false}, {"Prog/notes.html", true}, {"", false},
  };
  for (const Case& c : cases) {
    opened.clear();
    UniMatrix::helpFile = c.helpFile;
    EXPECT_EQ(Send("OB_STARTHELP"), 1);
    ASSERT_EQ(opened.size(), c.opens ? 1u : 0u) << c.helpFile;
    if (c.opens) {
      // "Prog/notes.html" is the only case that starts with 'P'. Every other opening case must
      // have resolved to korvan.htm.
      EXPECT_NE(opened[0].find(c.helpFile[0] == 'P' ? "notes.html" : "korvan.htm"),
                std::string::npos);
    }
  }
}

TEST_F(OptionsScreen, ShortcutPagesWrapAroundAndShowTheirKeys) {
  const auto label = [&](const char* name) { return skin.shownTexts[Index(name)]; };
  // Without a T_SHORT text, or with one that is not a number, there are 11 pages. SecondInit moves
  // page 0 to page 1.
  for (const char* count : {"", "x"}) {
    if (*count) skin.texts["T_SHORT"] = count;
    Shorts().currentPage = 0;
    Shorts().SecondInit();
    EXPECT_EQ(Shorts().pageCount, 11) << count;
    EXPECT_EQ(Shorts().currentPage, 1);
  }
  skin.texts["T_SHORT_01"] = "Playing";
  skin.texts["T_SHORT_11_T"] = "Last";
  Shorts().currentPage = 0;
  Shorts().SecondInit();
  // Labels show the texts of T_SHORT_NN and T_SHORT_NN_T for the two-digit page number.
  EXPECT_EQ(label("SC_LABEL1"), "Playing");
  // A key the text table lacks shows the key.
  EXPECT_EQ(label("SC_LABEL2"), "T_SHORT_01_T");
  const auto send = [&](const char* name) {
    return Shorts().TakeCommand("FN", "", name, Index(name), "");
  };
  // SC_BUTTON1 steps back, so from page 1 it wraps to the last page, 11. SC_BUTTON2 from 11 wraps
  // forward to 1.
  EXPECT_EQ(send("SC_BUTTON1"), 1);
  EXPECT_EQ(Shorts().currentPage, 11);
  EXPECT_EQ(label("SC_LABEL1"), "T_SHORT_11");
  EXPECT_EQ(label("SC_LABEL2"), "Last");
  EXPECT_EQ(send("SC_BUTTON2"), 1);
  EXPECT_EQ(Shorts().currentPage, 1);
  // Six forward steps from page 1 reach page 7.
  for (int i = 0; i < 6; ++i) send("SC_BUTTON2");
  EXPECT_EQ(label("SC_LABEL1"), "T_SHORT_07");
  EXPECT_EQ(label("SC_LABEL2"), "T_SHORT_07_T");
  // A page count of the text table.
  skin.texts["T_SHORT"] = "3";
  Shorts().currentPage = 0;
  Shorts().SecondInit();
  send("SC_BUTTON1");
  EXPECT_EQ(Shorts().currentPage, 3);
  // The largest count a text can give wraps without running past it.
  skin.texts["T_SHORT"] = "3000000000";
  Shorts().currentPage = 0;
  Shorts().SecondInit();
  send("SC_BUTTON1");
  EXPECT_EQ(Shorts().currentPage, 2147483647);
  EXPECT_EQ(label("SC_LABEL1"), "T_SHORT_2147483647");
  // A forward step from the largest page wraps to 1 instead of overflowing.
  send("SC_BUTTON2");
  EXPECT_EQ(Shorts().currentPage, 1);
  // This returns to 3 pages and steps back to page 3, which the final check expects to be
  // unchanged.
  skin.texts["T_SHORT"] = "3";
  Shorts().currentPage = 0;
  Shorts().SecondInit();
  send("SC_BUTTON1");
  // The close button hides the box; the label and the background take no
  // action but are the box's, the second label is not.
  rig.log.clear();
  EXPECT_EQ(send("SC_CLOSE"), 1);
  EXPECT_EQ(Calls("organizer."), Log{"organizer.ShowShorts"});
  EXPECT_EQ(send("SC_BACKGROUND"), 1);
  EXPECT_EQ(send("SC_LABEL1"), 1);
  EXPECT_EQ(send("SC_TITLEMOVER"), 1);
  // SC_LABEL2 returns 0, so the box does not take it; none of these elements changes the page.
  EXPECT_EQ(send("SC_LABEL2"), 0);
  EXPECT_EQ(Shorts().currentPage, 3);
}

}  // namespace
}  // namespace korvan
