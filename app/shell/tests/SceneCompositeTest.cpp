// The composite of scenes (message box, loading on first use, the engine's
// displays), the arranger display's placement, the display texts, and the
// boxes over the screens.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "SceneSupport.h"

namespace korvan::test {
namespace {

using namespace element;
using V = std::vector<std::string>;

// The box is shown with SceneSwitch(-1, {}, true) and closed with SceneSwitch(-1, {}, false);
// while it is up, UniMatrix::dialogOpen and message.messageInUse are both set, and the screen's
// scenes stay in the lower slots.
TEST_F(SceneTest, TheMessageBoxComesAndGoesOverTheComposite) {
  Switch("MAIN");
  // The pool opens only while the main screen's pool button reads active; set to passive, the same
  // switch closes it, as the pool tests below show.
  sceneSkin.states[MA_SAMPLEPOOL] = "active";
  Switch("SAMPLEPOOL");
  Take();

  // Shown twice: back at its place each time, in slot 9.
  for (int i = 0; i < 2; ++i) scenes.SceneSwitch(-1, {}, true);
  // Each showing resets scene 4's position before it is added, so a second showing puts the box
  // back at its place; the pool's scene 3 stays in slot 5 beside it.
  EXPECT_EQ(Lines({"skin.Scene_ResetScenePos", "skin.SetScene"}),
            (V{"skin.Scene_ResetScenePos 4", "skin.SetScene 1 [0 0 0 0 0 3 0 0 0 4]",
               "skin.Scene_ResetScenePos 4", "skin.SetScene 1 [0 0 0 0 0 3 0 0 0 4]"}));
  EXPECT_TRUE(UniMatrix::dialogOpen);
  EXPECT_TRUE(message.messageInUse);

  // A full composite keeps the dialog state; the screens keep slot 9.
  scenes.SceneSwitch(1, {2, 0, 0, 0, 0, 3, 0, 0, 0, 4}, false);
  // A full composite with the box flag false does not clear the dialog state; only the close with
  // -1 does.
  EXPECT_TRUE(UniMatrix::dialogOpen);
  Switch("MIXER");
  // Changing screens rebuilds slots 0 to 8 (the pool is gone over the mixer) but carries the box
  // in slot 9 across.
  EXPECT_EQ(Shown(), "1 [0 0 0 0 0 0 0 0 0 4]");
  EXPECT_TRUE(message.messageInUse);

  // Closed (also when none is shown): slot 9 alone, the background redrawn.
  for (int i = 0; i < 2; ++i) {
    // The second round runs with no box shown and still empties slot 9, redraws the background and
    // leaves both flags false, so closing twice does no harm.
    scenes.SceneSwitch(-1, {}, false);
    EXPECT_EQ(Lines({"skin.SetScene", "skin.UniversalBefehl YR_UpdateWindow"}),
              (V{"skin.SetScene 1 [0 0 0 0 0 0 0 0 0 0]", "skin.UniversalBefehl YR_UpdateWindow"}));
    EXPECT_FALSE(UniMatrix::dialogOpen);
    EXPECT_FALSE(message.messageInUse);
  }
}

// SzeneLaden's second argument asks for the module's SecondInit; a scene's sources are loaded and
// painted only the first time it is loaded, whatever that argument says.
TEST_F(SceneTest, AScenesPicturesLoadOnceAndItsModuleIsSetUpThen) {
  scenes.SzeneLaden(Scene("MAIN"), false);
  // Only loading, painting and module set-up calls are kept, so each expectation shows exactly
  // what a load did.
  const auto loading = [&] {
    return Lines({"skin.LoadSources", "skin.PaintScene", "mixer.SecondInit",
                  "hyperGenerator.SecondInit", "drumPads.SecondInit", "videoExport.SecondInit",
                  "arranger.SecondInit"});
  };
  // With set-up off, MAIN still runs the arranger's SecondInit; scene 1 is loaded and painted
  // once.
  EXPECT_EQ(loading(), (V{"skin.LoadSources 1", "skin.PaintScene 1", "arranger.SecondInit"}));

  scenes.SzeneLaden(Scene("MIXER"), true);
  scenes.SzeneLaden(Scene("MIXEREFFECTS"), true);
  // Two loads, two scenes loaded and painted, but only one mixer.SecondInit across them.
  EXPECT_EQ(loading(), (V{"skin.LoadSources 5", "skin.PaintScene 5", "skin.LoadSources 7",
                          "skin.PaintScene 7", "mixer.SecondInit"}));

  // Loaded without set-up (every scene at start on some platforms): the
  // modules that always set up do; the others never do later.
  scenes.SzeneLaden(Scene("HYPERGENERATOR"), false);
  scenes.SzeneLaden(Scene("DRUMPADS"), false);
  // DRUMPADS sets up despite the false flag, while HYPERGENERATOR does not; the switch below
  // proves it is not set up later either.
  EXPECT_EQ(loading(), (V{"skin.LoadSources 15", "skin.PaintScene 15", "skin.LoadSources 17",
                          "skin.PaintScene 17", "drumPads.SecondInit"}));
  Switch("HYPERGENERATOR");
  EXPECT_EQ(loading(), V{});

  // Both video export boxes load with the first.
  Switch("VIDEOEXPORT");
  // Showing the first video export box also loads scene 21, the advanced box, and sets up the
  // module once for both.
  EXPECT_EQ(loading(), (V{"skin.LoadSources 20", "skin.PaintScene 20", "skin.LoadSources 21",
                          "skin.PaintScene 21", "videoExport.SecondInit"}));
  Switch("VIDEOEXPORTADVANCED");
  // Already loaded with the first box, the advanced one loads nothing now.
  EXPECT_EQ(loading(), V{});
  EXPECT_TRUE(scenes.SceneLoaded(21));

  // A name the skin lacks loads nothing.
  EXPECT_EQ(scenes.LoadScene("NOWHERE"), 0);
  // LoadScene returns the scene index, 23 here, and 0 for a name the skin lacks.
  EXPECT_EQ(scenes.LoadScene("OPTIONBOX"), 23);
  // Unlike SzeneLaden, LoadScene only loads sources: no painting and no module set-up.
  EXPECT_EQ(loading(), V{"skin.LoadSources 23"});
  EXPECT_TRUE(scenes.SceneLoaded(23));
}

// Each case sets the current screen and the pool flag directly, then a full composite switch
// triggers that screen's refresh calls to the engine and, for the generator screens,
// ShowGeneratorMatrix.
TEST_F(SceneTest, TheEngineDisplaysOfTheScreenAreRefreshed) {
  struct Case {
    const char* screen;
    bool pool;
    V engine;
    V log;
  };
  const Case cases[] = {
      {"ANIMATOR",
       false,
       {"SendProxyCommand(\"Update3D\", 0)", "SendProxyCommand(\"UpdateArranger\", 0)"},
       {}},
      {"Mixer", false, {"SendProxyCommand(\"UpdateArranger\", 0)"}, {}},
      {"DRUMMATRIX", false, {"SendProxyCommand(\"UpdateArranger\", 0)"}, {"ShowGeneratorMatrix"}},
      {"BASSGENERATOR",
       false,
       {"SendProxyCommand(\"UpdateArranger\", 0)"},
       {"ShowGeneratorMatrix"}},
      {"DRUMPADS", false, {}, {}},
      {"FXBOX", true, {"SendProxyCommand(\"UpdateSampleWindow\", 0)"}, {}},
  };
  for (const Case& c : cases) {
    scenes.actualScene = c.screen;
    // With the pool in use over FXBOX only the sample window is refreshed, not the arranger;
    // DRUMPADS refreshes nothing.
    scenes.poolInUse = c.pool;
    Engine();
    scenes.SceneSwitch(1, {}, false);
    EXPECT_EQ(EngineCalls({"SendProxyCommand"}), c.engine) << c.screen;
    EXPECT_EQ(Lines({"ShowGeneratorMatrix"}), c.log) << c.screen;
  }
}

// The mixer's layout is built from two specials of the track window: with MIXERLEFT 30 and
// MIXERWIDTH 250 the display goes to left 60 and width 500, both doubled, with top 20 and height
// 300 kept from the main placement.
TEST_F(SceneTest, TheArrangerDisplayFollowsTheScreens) {
  sceneSkin.specials[{MA_TRACKWINDOW, "MIXERLEFT"}] = "30";
  sceneSkin.specials[{MA_TRACKWINDOW, "MIXERWIDTH"}] = "250";
  sceneSkin.rects[DM_DRUMTRACK] = {1, 2, 3, 4};
  sceneSkin.rects[HG_HYPERTRACK] = {7, 8, 9, 10};
  sceneSkin.rects[BG_BASSTRACK] = {11, 12, 13, 14};
  struct Step {
    const char* scene;
    const char* drumPage;
    V engine;
    int32_t margin, page;
    const char* placeScene;          // where the display is afterwards
    std::array<int32_t, 4> placeAt;  // left, top, width, height
    V hooks;
  };
  // The expected engine calls for a placed display: the scene is shown, the display is detached
  // from its parent (0), moved, then attached to the scene's window; an empty rect leaves only
  // ShowScene.
  const auto placed = [](const char* show, int32_t window, const char* rect) {
    V calls{std::string("ShowScene(\"") + show + "\")"};
    if (rect[0] != '\0') {
      calls.push_back("SetArrangerParent(0, 1)");
      calls.push_back(std::string("MoveArranger(") + rect + ")");
      calls.push_back("SetArrangerParent(" + std::to_string(window) + ", 1)");
    }
    return calls;
  };
  // Screens without an arranger view send only this move to zero size, with no ShowScene and no
  // parent change.
  const V kAway{"MoveArranger(0, 0, 0, 0)"};
  constexpr std::array<int32_t, 4> kMainPlace{10, 20, 600, 300};
  constexpr std::array<int32_t, 4> kMixerPlace{60, 20, 500, 300};
  // Steps run in order and depend on each other: FXBOX keeps the margin 4 and page 8 the mixer
  // set, and RECORDINGSTUDIO keeps the 11 and 20 from MAIN, so screens without a view leave both
  // values alone. The groove generator places the display only on its DRUMMATRIX page, at the drum
  // track's rect, and fires OnBarChanged.
  const Step steps[] = {
      {"MAIN", "DRUMPADS", placed("Main", 101, "10, 20, 600, 300"), 11, 20, "MAIN", kMainPlace, {}},
      {"MIXER",
       "DRUMPADS",
       placed("Mixer", 101, "60, 20, 500, 300"),
       4,
       8,
       "MAIN",
       kMixerPlace,
       {}},
      // Screens without an arranger view take the display out of view; the
      // next screen with a layout gives it its place again.
      {"FXBOX", "DRUMPADS", kAway, 4, 8, "", {}, {}},
      {"MAIN", "DRUMPADS", placed("Main", 101, "10, 20, 600, 300"), 11, 20, "MAIN", kMainPlace, {}},
      {"RECORDINGSTUDIO", "DRUMPADS", kAway, 11, 20, "", {}, {}},
      {"MIXER",
       "DRUMPADS",
       placed("Mixer", 101, "60, 20, 500, 300"),
       4,
       8,
       "MAIN",
       kMixerPlace,
       {}},
      {"GrooveGenerator", "DRUMPADS", kAway, 11, 20, "", {}, {}},
      {"NOISEGENERATOR", "DRUMPADS", kAway, 11, 20, "", {}, {}},
      {"VOICEGENERATOR", "DRUMPADS", kAway, 11, 20, "", {}, {}},
      {"GrooveGenerator",
       "DRUMMATRIX",
       {"ShowScene(\"Drum\")", "FirstTrackShouldBe(3)", "SetArrangerParent(0, 1)",
        "MoveArranger(1, 2, 3, 4)", "SetArrangerParent(118, 1)"},
       11,
       20,
       "DRUMMATRIX",
       {1, 2, 3, 4},
       {"OnBarChanged"}},
      {"ANIMATOR",
       "DRUMMATRIX",
       {"ShowScene(\"3DAnimator\")", "FirstTrackShouldBe(4)", "SetArrangerParent(0, 1)",
        "MoveArranger(5, 6, 400, 200)", "SetArrangerParent(102, 1)"},
       10,
       20,
       "ANIMATOR",
       {5, 6, 400, 200},
       {}},
      {"HYPERGENERATOR",
       "DRUMMATRIX",
       {"ShowScene(\"Hyper\")", "FirstTrackShouldBe(1)", "SetArrangerParent(0, 1)",
        "MoveArranger(7, 8, 9, 10)", "SetArrangerParent(115, 1)"},
       11,
       20,
       "HYPERGENERATOR",
       {7, 8, 9, 10},
       {"OnBarChanged"}},
      {"BASSGENERATOR",
       "DRUMMATRIX",
       {"ShowScene(\"Bass\")", "FirstTrackShouldBe(2)", "SetArrangerParent(0, 1)",
        "MoveArranger(11, 12, 13, 14)", "SetArrangerParent(116, 1)"},
       11,
       20,
       "BASSGENERATOR",
       {11, 12, 13, 14},
       {"OnBarChanged"}},
  };
  for (const Step& s : steps) {
    drumPads.actualSubScene = s.drumPage;
    Engine();
    Switch(s.scene);
    EXPECT_EQ(EngineCalls({"ShowScene", "FirstTrackShouldBe", "SetArrangerParent", "MoveArranger"}),
              s.engine)
        << s.scene;
    // cursorMargin and scrollPage are the values the last placing screen chose: 11 and 20 for
    // MAIN, 4 and 8 for the mixer, 10 and 20 for the animator.
    EXPECT_EQ(UniMatrix::cursorMargin, s.margin) << s.scene;
    EXPECT_EQ(UniMatrix::scrollPage, s.page) << s.scene;
    const auto [left, top, width, height] = s.placeAt;
    // The mixer's placement is recorded under MAIN; a screen that moves the display away leaves an
    // empty place.
    EXPECT_EQ(scenes.ArrangerPlacedAt(), (ArrangerPlace{s.placeScene, left, top, width, height}))
        << s.scene;
    EXPECT_EQ(Lines({"OnBarChanged"}), s.hooks) << s.scene;
  }
}

// A track element index of 0 or -1 both count as missing: the generator screen then takes the
// display away as if it had no arranger view.
TEST_F(SceneTest, AGeneratorWhoseSkinLacksItsTrackElementHasNoArrangerView) {
  const char* const screens[] = {"HYPERGENERATOR", "BASSGENERATOR", "GrooveGenerator"};
  hyperGenerator.HYPERTRACK_I = 0;
  bassGenerator.BASSTRACK_I = -1;
  drumMatrix.DRUMTRACK_I = 0;
  drumPads.actualSubScene = "DRUMMATRIX";
  for (const char* screen : screens) {
    Switch("MAIN");
    // Each round starts on MAIN so that the display is placed before the switch has to take it
    // away.
    ASSERT_EQ(scenes.ArrangerPlacedAt().scene, "MAIN");
    Engine();
    Switch(screen);
    EXPECT_EQ(EngineCalls({"ShowScene", "FirstTrackShouldBe", "SetArrangerParent", "MoveArranger"}),
              V{"MoveArranger(0, 0, 0, 0)"})
        << screen;
    EXPECT_EQ(scenes.ArrangerPlacedAt(), ArrangerPlace{}) << screen;
    std::string scene;
    int32_t left = 0, top = 0;
    // ArrangerOrigin reports false when the display has no place, leaving its out-parameters to
    // the caller.
    EXPECT_FALSE(scenes.ArrangerOrigin(scene, left, top)) << screen;
  }
}

// A box shown over a screen without an arranger view does not bring the
// display back.
TEST_F(SceneTest, BoxesOverAScreenWithoutArrangerViewLeaveTheDisplayAway) {
  Switch("FXBOX");
  Engine();
  scenes.ShowOptions();
  scenes.ShowShorts();
  // The message box is shown and closed as well; even that close, which redraws the background,
  // does not bring the display back.
  scenes.SceneSwitch(-1, std::array<int32_t, 10>{}, true);
  scenes.SceneSwitch(-1, std::array<int32_t, 10>{}, false);
  EXPECT_EQ(EngineCalls({"SetArrangerParent", "MoveArranger"}), V{});
  EXPECT_EQ(scenes.ArrangerPlacedAt(), ArrangerPlace{});
}

// Each special is read as a whole number and the result doubled: "12.5" reads 12 and gives 24, " 7
// " gives 14, "" and "abc" give 0, "99999999999" gives 0, and "-3" gives -6.
TEST_F(SceneTest, TheMixerLayoutReadsItsSpecialsAsWholeNumbers) {
  const struct {
    const char* left;
    const char* width;
    const char* move;
  } cases[] = {
      {"30", "250", "MoveArranger(60, 20, 500, 300)"},
      {"12.5", " 7 ", "MoveArranger(24, 20, 14, 300)"},
      {"", "abc", "MoveArranger(0, 20, 0, 300)"},
      {"99999999999", "-3", "MoveArranger(0, 20, -6, 300)"},
  };
  for (const auto& c : cases) {
    sceneSkin.specials[{MA_TRACKWINDOW, "MIXERLEFT"}] = c.left;
    sceneSkin.specials[{MA_TRACKWINDOW, "MIXERWIDTH"}] = c.width;
    Engine();
    // JustDoIt("mixer") applies the mixer layout alone, so one MoveArranger is the whole result.
    scenes.JustDoIt("mixer");
    EXPECT_EQ(EngineCalls({"MoveArranger"}), V{c.move}) << c.left << " " << c.width;
  }
}

// The skin here has only MAIN and SAMPLEPOOL; a separate organizer reads that list through
// GetScenes before switching.
TEST_F(SceneTest, AScreenTheSkinLacksShowsNoSceneAndTakesTheBackgroundWindow) {
  sceneSkin.scenes = {"MAIN", "SAMPLEPOOL"};
  RQSceneOrganizer organizer(&toolLibrary);
  organizer.actualScene = "MAIN";
  organizer.GetScenes();
  Take();
  organizer.SzenenUmschalten("HYPERGENERATOR");
  // No scene exists for the generator, so the composite is empty, the display is detached and
  // attached to window 100, and the current screen still becomes HYPERGENERATOR.
  EXPECT_EQ(Shown(), "1 [0 0 0 0 0 0 0 0 0 0]");
  EXPECT_EQ(EngineCalls({"SetArrangerParent"}),
            (V{"SetArrangerParent(0, 1)", "SetArrangerParent(100, 1)"}));
  EXPECT_EQ(organizer.actualScene, "HYPERGENERATOR");
}

// The display fields (name 123, time 124, bar 125) and labels (name 126,
// time 127, bar 128) as each screen shows them after the main screen.
TEST_F(SceneTest, EachScreenShowsTheDisplayTextsOfItsMode) {
  // Each entry is {time, name, bar}, indexed by display mode; entry 1 is the one the main screen's
  // mode uses.
  UniMatrix::DisplayText* texts = UniMatrix::displayTexts;
  texts[1] = {"00:12", "my mix", "Takt 3"};
  texts[2] = {"0:02", "kick.wav", ""};
  texts[3] = {"0:09", "take 1", "Takt 9"};
  texts[4] = {"", "Hello.txt", ""};
  texts[7] = {"Set 4", "my mix", ""};
  struct Case {
    const char* screen;
    V lines;
  };
  const Case cases[] = {
      {"MIXER",
       {"skin.SetText 126 'T_DISPLAY_NAME_MIX' '' ''",
        "skin.SetText 128 'T_DISPLAY_TAKT_PLAY' '' ''",
        "skin.SetText 127 'T_DISPLAY_TIME_MIX' '' ''"}},
      {"FXBOX",
       {"skin.SetText 126 'T_DISPLAY_NAME_SAM' '' ''",
        "skin.SetText 128 'T_DISPLAY_TAKT_SEL' '' ''",
        "skin.SetText 127 'T_DISPLAY_TIME_SAM' '' ''", "skin.SetText 123 'KICK.WAV' '' ''",
        "skin.SetText 125 '' '' ''", "skin.SetText 124 '0:02' '' ''"}},
      {"RECORDINGSTUDIO",
       {"skin.SetText 126 'T_DISPLAY_NAME_REC' '' ''",
        "skin.SetText 128 'T_DISPLAY_TAKT_PLAY' '' ''",
        "skin.SetText 127 'T_DISPLAY_TIME_REC' '' ''", "skin.SetText 123 'TAKE 1' '' ''",
        "skin.SetText 125 'Takt 3' '' ''", "skin.SetText 124 '0:09' '' ''"}},
      {"VOICEGENERATOR",
       {"skin.SetText 126 'T_DISPLAY_NAME_TEXT' '' ''", "skin.SetText 128 '' '' ''",
        "skin.SetText 127 '' '' ''", "skin.SetText 123 'Hello.txt' '' ''",
        "skin.SetText 125 '' '' ''", "skin.SetText 124 '' '' ''"}},
      {"NOISEGENERATOR",
       {"skin.SetText 126 'T_DISPLAY_NAME_MIX' '' ''", "skin.SetText 128 '' '' ''",
        "skin.SetText 127 'T_DISPLAY_TIME_SET' '' ''", "skin.SetText 123 'my mix' '' ''",
        "skin.SetText 125 '' '' ''", "skin.SetText 124 'Set 4' '' ''"}},
  };
  // Every round starts from MAIN: labels 126, 128 and 127 are written first, then fields 123, 125
  // and 124. The mixer writes labels only; FXBOX and the recording studio upper-case the name,
  // while the voice and noise generators keep it as it is; the recording studio takes its bar from
  // entry 1.
  for (const Case& c : cases) {
    Switch("MAIN");
    Take();
    Switch(c.screen);
    EXPECT_EQ(Lines({"skin.SetText 12"}), c.lines) << c.screen;
  }

  // A screen without a display mode: the name field emptied once, the rest
  // left as it is.
  scenes.actualScene = "ELSEWHERE";
  Switch("DIALOGBOX");
  // Switching into a screen with no display mode from ELSEWHERE empties only the name field.
  EXPECT_EQ(Lines({"skin.SetText 12"}), V{"skin.SetText 123 '' '' ''"});
  Switch("DIALOGBOX");
  // A repeat switch to the same box writes no text at all.
  EXPECT_EQ(Lines({"skin.SetText 12"}), V{});
}

// hyperSoundAtBar[0] holds the last sound chosen and hyperSoundAtBar[bar] the sound set at the
// current bar; the name shown is that catalogue entry upper-cased, and when neither gives a usable
// entry the previous name stays, upper-cased.
TEST_F(SceneTest, TheHyperGeneratorShowsTheSoundAtTheBarOrTheLastOneChosen) {
  UniMatrix::displayTexts[1] = {"00:12", "my mix", "Takt 3"};
  catalogue.names = {{0, ""}, {7, "Acid Loop"}, {8, "Bass Drop"}};
  struct Case {
    int32_t bar;
    int32_t atBar;
    int32_t last;
    const char* shown;  // the name field; "old sound" was shown before
  };
  // Traced: bar 3 with sound 7 shows ACID LOOP; no sound at bar 3 falls back to the last, 8, BASS
  // DROP; both 0 give catalogue entry 0, whose name is empty; a bar out of range, an unknown sound
  // 99999 or a last sound of -5 keep OLD SOUND.
  const Case cases[] = {
      {3, 7, 8, "ACID LOOP"},    {3, 0, 8, "BASS DROP"},  {3, 0, 0, ""},
      {1001, 7, 8, "OLD SOUND"}, {-1, 7, 8, "OLD SOUND"}, {3, 99999, 8, "OLD SOUND"},
      {3, 0, -5, "OLD SOUND"},
  };
  for (const Case& c : cases) {
    UniMatrix::displayTexts[5].nameText = "old sound";
    UniMatrix::currentBar = c.bar;
    UniMatrix::hyperSoundAtBar.fill(0);
    if (c.bar >= 0 && c.bar <= UniMatrix::kSoundBars)
      UniMatrix::hyperSoundAtBar[size_t(c.bar)] = c.atBar;
    // For a bar outside 0 to kSoundBars the sound is put at bar 3, so a correct result cannot come
    // from reading the nearest valid bar.
    if (c.bar > UniMatrix::kSoundBars || c.bar < 0) UniMatrix::hyperSoundAtBar[3] = c.atBar;
    UniMatrix::hyperSoundAtBar[0] = c.last;
    Switch("MAIN");
    Take();
    Switch("HYPERGENERATOR");
    EXPECT_EQ(Lines({"skin.SetText 12"}),
              (V{"skin.SetText 126 'T_DISPLAY_NAME_SAM' '' ''",
                 "skin.SetText 128 'T_DISPLAY_TAKT_PLAY' '' ''",
                 "skin.SetText 127 'T_DISPLAY_TIME_MIX' '' ''",
                 std::string("skin.SetText 123 '") + c.shown + "' '' ''",
                 "skin.SetText 125 'Takt 3' '' ''", "skin.SetText 124 '00:12' '' ''"}))
        << c.bar << " " << c.atBar << " " << c.last;
  }
  // None of these cases, bad bars and unknown sounds included, leaves a report.
  EXPECT_TRUE(s_reports.empty());
}

TEST_F(SceneTest, ThePoolStaysOverTheScreensThatHaveOne) {
  Switch("MAIN");
  sceneSkin.states[MA_SAMPLEPOOL] = "active";
  Take();
  Switch("SAMPLEPOOL");
  // Opening over MAIN: the pool is switched to the screen first, then shown in slot 5 and raised.
  EXPECT_EQ(Lines({"skin.SetScene", "samplePool.ChangePool", "skin.Scene_SetFreeSceneOnTop"}),
            (V{"samplePool.ChangePool MAIN", "skin.SetScene 1 [0 0 0 0 0 3 0 0 0 0]",
               "skin.Scene_SetFreeSceneOnTop 3"}));
  EXPECT_TRUE(scenes.poolInUse);

  Engine();
  // Over the generator the pool is kept, the generator's scene 15 goes into slot 0, the pool is
  // switched to HYPERGENERATOR and given the focus, and the sample window is refreshed.
  Switch("HYPERGENERATOR");
  // Raised over the generator's scene, whose index is higher.
  EXPECT_EQ(Lines({"skin.SetScene", "skin.Scene_SetFreeSceneOnTop", "samplePool.",
                   "skin.UniversalBefehl YR_SetFocus i"}),
            (V{"skin.SetScene 1 [15 0 0 0 0 3 0 0 0 0]", "skin.Scene_SetFreeSceneOnTop 3",
               "samplePool.ChangePool HYPERGENERATOR", "skin.UniversalBefehl YR_SetFocus i3"}));
  EXPECT_EQ(EngineCalls({"SendProxyCommand(\"UpdateSampleWindow\""}),
            V{"SendProxyCommand(\"UpdateSampleWindow\", 0)"});

  Switch("MIXER");
  // Leaving for a screen without a pool sets the pool button passive without an event before the
  // composite drops scene 3.
  EXPECT_EQ(
      Lines({"skin.SetScene", "skin.SetButtonStateSilent 110"}),
      (V{"skin.SetButtonStateSilent 110 passive paint", "skin.SetScene 1 [0 0 0 0 0 0 0 0 0 0]"}));
  EXPECT_FALSE(scenes.poolInUse);

  // Closed by its button: the preview stops.
  sceneSkin.states[MA_SAMPLEPOOL] = "active";
  Switch("MAIN");
  Switch("SAMPLEPOOL");
  sceneSkin.states[MA_SAMPLEPOOL] = "passive";
  preview.imPlaying = true;
  Take();
  Switch("SAMPLEPOOL");
  // A preview that is playing is stopped before the pool leaves the composite.
  EXPECT_EQ(Lines({"skin.SetScene", "pxdPreview."}),
            (V{"pxdPreview.PlayerStop", "skin.SetScene 1 [0 0 0 0 0 0 0 0 0 0]"}));
  EXPECT_FALSE(scenes.poolInUse);
}

// On these screens opening the pool only applies its defaults, clears the first-opening flag and
// turns the button back off; no group is pressed and the pool's slot stays empty.
TEST_F(SceneTest, ThePoolIsRefusedOnTheScreensWithoutOne) {
  for (const char* screen : {"MIXER", "VOICEGENERATOR", "RECORDINGSTUDIO", "NOISEGENERATOR"}) {
    samplePool.firstPool = true;
    Switch(screen);
    sceneSkin.states[MA_SAMPLEPOOL] = "active";
    Take();
    Switch("SAMPLEPOOL");
    EXPECT_EQ(Lines({"skin.PushButton", "samplePool.", "skin.SetButtonStateSilent 110"}),
              (V{"samplePool.SetPoolDefaults", "skin.SetButtonStateSilent 110 passive paint"}))
        << screen;
    EXPECT_FALSE(scenes.poolInUse) << screen;
    EXPECT_FALSE(samplePool.firstPool) << screen;
    EXPECT_EQ(scenes.shownScenes()[6], 0) << screen;
  }
}

// The first opening presses the group button that fits the screen before the pool's defaults are
// set; MAIN and FXBOX share the beats group, and the groove generator takes the kick group on
// either drum page.
TEST_F(SceneTest, ThePoolsFirstOpeningPressesTheScreensGroup) {
  struct Case {
    const char* screen;
    const char* drumPage;
    int32_t group;
  };
  const Case cases[] = {
      {"MAIN", "DRUMPADS", SP_BEATS},
      {"FXBOX", "DRUMPADS", SP_BEATS},
      {"ANIMATOR", "DRUMPADS", SP_SKYBOX},
      {"BASSGENERATOR", "DRUMPADS", SP_SAMPLES},
      {"HYPERGENERATOR", "DRUMPADS", SP_ACID},
      {"GrooveGenerator", "DRUMPADS", SP_KICK},
      {"GrooveGenerator", "DRUMMATRIX", SP_KICK},
  };
  for (const Case& c : cases) {
    drumPads.actualSubScene = c.drumPage;
    samplePool.firstPool = true;
    scenes.poolInUse = false;
    Switch(c.screen);
    sceneSkin.states[MA_SAMPLEPOOL] = "active";
    Take();
    Switch("SAMPLEPOOL");
    EXPECT_EQ(Lines({"skin.PushButton", "samplePool.SetPoolDefaults", "samplePool.ChangePool"}),
              (V{"skin.PushButton " + std::to_string(c.group), "samplePool.SetPoolDefaults"}))
        << c.screen;
    // Later openings choose the group through the pool.
    Switch("SAMPLEPOOL");
    // With firstPool now cleared, the second opening presses nothing and applies no defaults; it
    // only switches the pool to the current screen.
    EXPECT_EQ(Lines({"skin.PushButton", "samplePool.SetPoolDefaults", "samplePool.ChangePool"}),
              V{std::string("samplePool.ChangePool ") + scenes.actualScene})
        << c.screen;
  }
}

TEST_F(SceneTest, TheImprintOpensOverTheScreenAndClosesOnTheSecondRequest) {
  Switch("MAIN");
  sceneSkin.states[MA_SAMPLEPOOL] = "active";
  Switch("SAMPLEPOOL");
  arranger.isPlaying = true;
  platform.cursorX = 300;
  platform.cursorY = 200;
  Take();
  Switch("IMPRESSUM");
  // The imprint presses button 114, locks the mouse to a 50 by 50 area at the cursor (300, 200),
  // goes into slot 8 beside the pool, and is raised over it.
  EXPECT_EQ(Lines({"skin.SetScene", "skin.UniversalBefehl YR_LockMousePos", "skin.PushButton",
                   "skin.Scene_SetFreeSceneOnTop"}),
            (V{"skin.PushButton 114", "skin.UniversalBefehl YR_LockMousePos i300 i200 i50 i50",
               "skin.SetScene 1 [0 0 0 0 0 3 0 0 19 0]", "skin.Scene_SetFreeSceneOnTop 3",
               "skin.Scene_SetFreeSceneOnTop 19"}));
  EXPECT_TRUE(UniMatrix::impressumShown);
  // A second request closes it, matched here in lower case, and restores the composite with the
  // pool over MAIN.
  Switch("impressum");
  EXPECT_EQ(Shown(), "1 [0 0 0 0 0 3 0 0 0 0]");
  EXPECT_FALSE(UniMatrix::impressumShown);
  EXPECT_EQ(scenes.actualScene, "MAIN");
}

// The options box, scene 23, uses slot 7 and the shortcut box, scene 22, slot 6; each call toggles
// its box.
TEST_F(SceneTest, TheOptionAndShortcutBoxesToggleOnTheirOwnSlots) {
  Switch("MAIN");
  Take();
  scenes.ShowOptions();
  scenes.ShowShorts();
  scenes.ShowOptions();
  // The third call takes the options box out yet still raises scene 23, so after it only the
  // shortcut box is in use.
  EXPECT_EQ(Lines({"skin.SetScene", "skin.Scene_SetFreeSceneOnTop"}),
            (V{"skin.SetScene 1 [0 0 0 0 0 0 0 23 0 0]", "skin.Scene_SetFreeSceneOnTop 23",
               "skin.SetScene 1 [0 0 0 0 0 0 22 23 0 0]", "skin.Scene_SetFreeSceneOnTop 22",
               "skin.SetScene 1 [0 0 0 0 0 0 22 0 0 0]", "skin.Scene_SetFreeSceneOnTop 23"}));
  EXPECT_FALSE(scenes.optionsInUse);
  EXPECT_TRUE(scenes.shortsInUse);
  // Screens keep the boxes over them.
  Switch("ANIMATOR");
  // Over the animator, whose scene 2 fills slot 0, the shortcut box stays in slot 6.
  EXPECT_EQ(Shown(), "1 [2 0 0 0 0 0 22 0 0 0]");
}

TEST_F(SceneTest, ScreensAndBoxesSetUpTheirModulesOnTheFirstShowing) {
  const auto setUp = [&] {
    return Lines({"skin.SetScene", "skin.UniversalBefehl YR_UpdateWindow", "recordingStudio.",
                  "voiceGenerator.", "videoExport."});
  };
  Switch("RECORDINGSTUDIO");
  // The recording studio is set up before its first composite, and only on that first showing.
  EXPECT_EQ(setUp(), (V{"recordingStudio.SecondInit", "skin.SetScene 1 [11 12 0 0 0 0 0 0 0 0]"}));
  Switch("RECORDINGSTUDIO");
  EXPECT_EQ(setUp(), V{"skin.SetScene 1 [11 12 0 0 0 0 0 0 0 0]"});

  Switch("VOICEGENERATOR");
  // The voice generator redraws the window and sets up before its first composite; a repeat shows
  // it without either.
  EXPECT_EQ(setUp(), (V{"skin.UniversalBefehl YR_UpdateWindow", "voiceGenerator.SecondInit",
                        "skin.SetScene 1 [13 0 0 0 0 0 0 0 0 0]"}));
  Switch("VOICEGENERATOR");
  EXPECT_EQ(setUp(), V{"skin.SetScene 1 [13 0 0 0 0 0 0 0 0 0]"});

  // The video export boxes over the screen; back to the screen closes both.
  Switch("VIDEOEXPORT");
  // The first video export box goes into slot 4 over the screen and opens the dialog state; its
  // set-up runs after the composite, unlike the two screens above.
  EXPECT_EQ(setUp(), (V{"skin.SetScene 1 [13 0 0 0 20 0 0 0 0 0]",
                        "skin.UniversalBefehl YR_UpdateWindow", "videoExport.SecondInit"}));
  EXPECT_TRUE(UniMatrix::dialogOpen);
  Switch("VIDEOEXPORTADVANCED");
  // The advanced box is added in slot 3; showing the first box again removes it.
  EXPECT_EQ(setUp(), V{"skin.SetScene 1 [13 0 0 21 20 0 0 0 0 0]"});
  Switch("VIDEOEXPORT");
  EXPECT_EQ(setUp(), V{"skin.SetScene 1 [13 0 0 0 20 0 0 0 0 0]"});
  // Switching back to the current screen closes both boxes and ends the dialog state.
  Switch(scenes.actualScene);
  EXPECT_EQ(setUp(), V{"skin.SetScene 1 [13 0 0 0 0 0 0 0 0 0]"});
  EXPECT_FALSE(UniMatrix::dialogOpen);
}

TEST_F(SceneTest, TheMixerShowsItsPageOnlyWhileTheMainScreensMixerButtonIsOn) {
  for (const char* state : {"active", "passive"}) {
    sceneSkin.states[MA_MIXER] = state;
    Switch("MIXER");
    // The mixer's scene 7 goes into slot 1 only while the main screen's mixer button is active;
    // either way the current screen becomes MIXER.
    EXPECT_EQ(Shown(), std::string(state) == "active" ? "1 [0 7 0 0 0 0 0 0 0 0]"
                                                      : "1 [0 0 0 0 0 0 0 0 0 0]");
    EXPECT_EQ(scenes.mixerInUse, std::string(state) == "active");
    EXPECT_EQ(scenes.actualScene, "MIXER");
  }
}

TEST_F(SceneTest, WithoutTheImprintTheCurrentScreenComesBackBare) {
  const struct {
    const char* screen;
    const char* drumPage;
    const char* shown;
  } cases[] = {
      {"MAIN", "DRUMPADS", "1 [0 0 0 0 0 0 0 0 0 0]"},
      {"MIXER", "DRUMPADS", "1 [7 0 0 0 0 0 0 0 0 0]"},
      {"FXBOX", "DRUMPADS", "1 [8 9 0 0 0 0 0 0 0 0]"},
      {"GrooveGenerator", "DRUMMATRIX", "1 [18 0 0 0 0 0 0 0 0 0]"},
      {"ANIMATOR", "DRUMPADS", "1 [2 0 0 0 0 0 0 0 0 0]"},
  };
  // Each round opens the options box and the imprint over the screen, then DestroyImpressum leaves
  // the screen's own scenes alone: FXBOX brings back 8 and 9, the groove generator on its matrix
  // page 18.
  for (const auto& c : cases) {
    drumPads.actualSubScene = c.drumPage;
    Switch(c.screen);
    scenes.ShowOptions();
    Switch("IMPRESSUM");
    Take();
    scenes.DestroyImpressum();
    EXPECT_EQ(Shown(), c.shown) << c.screen;
    EXPECT_FALSE(UniMatrix::impressumShown);
    // Reset so that the next round's ShowOptions opens the box again instead of toggling it off.
    scenes.optionsInUse = false;
  }
}

}  // namespace
}  // namespace korvan::test
