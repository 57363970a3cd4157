// The scene registry, the screen switch (the main screen's transport and pool
// buttons, the recording studio's wave input and playback type), the
// transport rule and the captions.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "SceneSupport.h"

namespace korvan::test {
namespace {

using namespace element;

// For each skin a fresh organizer registers the scenes. An empty skin counts 0, and every name
// gives 0. In the second skin, "Main" and "MAIN" both exist, and lookups of "MAIN" and "main" give
// 1, the first. "SamplePool" gives 2, and the empty name gives 0.
TEST_F(SceneTest, TheRegistryKeepsTheFirstOfTwoNamesAndIgnoresAnEmptySkin) {
  struct Case {
    std::vector<std::string> skinScenes;
    int32_t count;
    std::vector<std::pair<std::string, int32_t>> indices;
  };
  const Case cases[] = {
      {{}, 0, {{"MAIN", 0}, {"", 0}}},
      {{"Main", "SAMPLEPOOL", "MAIN", ""},
       4,
       {{"MAIN", 1}, {"main", 1}, {"SamplePool", 2}, {"", 0}}},
  };
  for (const Case& c : cases) {
    sceneSkin.scenes = c.skinScenes;
    // This organizer reads c.skinScenes, while the fixture's own organizer keeps the product list
    // it registered in the constructor.
    RQSceneOrganizer registry(&toolLibrary);
    EXPECT_EQ(registry.GetScenes(), c.count);
    for (const auto& [name, index] : c.indices)
      EXPECT_EQ(registry.GetSceneIndex(name), index) << name;
    // The second skin counts 4 scenes, but its collection holds 2, since the duplicate and the
    // empty name are not kept separately.
    EXPECT_EQ(registry.szenenCol().Count(), c.count == 0 ? 0 : 2);
    // Every scene is registered as not loaded; only registered indices load.
    registry.SzeneLaden(3, true);
    registry.SzeneLaden(0, true);
    registry.SzeneLaden(5, true);
    // Lines also empties the log, so each case starts clean.
    EXPECT_EQ(Lines({"skin.LoadSources"}), c.count == 0
                                               ? std::vector<std::string>{}
                                               : std::vector<std::string>{"skin.LoadSources 3"});
  }
}

// "mixer" in small letters resolves to MIXER's index 5, sent as "i5". "NOWHERE" yields no value
// and sends no command, so exactly one line is expected.
TEST_F(SceneTest, TheSceneWindowIsAskedForByTheRegisteredIndex) {
  scenes.GetSceneWindow("mixer");
  EXPECT_FALSE(scenes.GetSceneWindow("NOWHERE").has_value());
  EXPECT_EQ(Lines({"skin.UniversalBefehl"}),
            (std::vector<std::string>{"skin.UniversalBefehl YR_GetSceneWindow i5"}));
}

// A sequence of switches from the main screen: what the switches do to the
// main screen's transport and pool buttons, the LOOP button, the tools
// library and the engine's playback type.
struct Sequence {
  const char* name;
  std::vector<std::string> before;  // switches whose lines are not looked at
  std::vector<std::string> switches;
  std::vector<std::string> lines;
  // The organizer's actualScene after the last switch. A name with no routine, or IMPRESSUM,
  // leaves it on the previous screen.
  std::string actualScene;
  bool noPlay;
};
// Gives each instantiated case its name in gtest's failure output.
std::ostream& operator<<(std::ostream& out, const Sequence& s) { return out << s.name; }

// The seven transport elements, in the order the organizer changes their visibility.
const std::vector<std::string> kTransport = {"115", "116", "119", "113", "120", "114", "121"};
// For example, TransportButtons(" hidden") gives seven lines, from "skin.SetElementVisible 115
// hidden" to "skin.SetElementVisible 121 hidden".
std::vector<std::string> TransportButtons(const char* how) {
  std::vector<std::string> lines;
  for (const std::string& e : kTransport) lines.push_back("skin.SetElementVisible " + e + how);
  return lines;
}
// Concatenates the parts in the given order.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}
using V = std::vector<std::string>;

class SwitchSequence : public SceneTest, public ::testing::WithParamInterface<Sequence> {};

TEST_P(SwitchSequence, ButtonsWaveInputAndPlaybackType) {
  const Sequence& s = GetParam();
  // The expected SetPlaybackType values 5 and 1 are these two bits together (1 + 4) and the first
  // bit alone.
  UniMatrix::playbackSwitchBit = 1;
  UniMatrix::countInSwitchBit = 4;
  // With looping on, returning to the main screen sets the LOOP button (119) silently active.
  arranger.isLooping = true;
  for (const std::string& scene : s.before) Switch(scene);
  // The lines and engine calls from the preparatory switches are discarded.
  Take();
  Engine();
  std::vector<std::string> lines;
  for (const std::string& scene : s.switches) {
    Switch(scene);
    // Lines are gathered per switch, and each switch's engine calls are appended after its skin
    // and tools lines. The relative order within a switch is therefore not checked.
    for (std::string& line :
         Lines({"skin.SetElementVisible", "skin.SetButtonStateSilent 119", "tools."}))
      lines.push_back(line);
    for (const std::string& call : EngineCalls({"SetPlaybackType"}))
      lines.push_back("engine." + call);
  }
  EXPECT_EQ(lines, s.lines);
  EXPECT_EQ(scenes.actualScene, s.actualScene);
  EXPECT_EQ(scenes.noPlay, s.noPlay);
}

// Entering the recording studio starts wave input and sets type 5; leaving it stops input and sets
// type 1. Showing the studio again restarts input. The pool over the studio stops input but keeps
// RECORDINGSTUDIO as the actual scene. IMPRESSUM logs nothing.
const Sequence kSequences[] = {
    {"main, recording studio, main",
     {},
     {"RECORDINGSTUDIO", "MAIN"},
     Join({{"tools.AStartInput", "skin.SetElementVisible 110 hidden"},
           TransportButtons(" hidden"),
           {"engine.SetPlaybackType(5)", "tools.AStopInput", "skin.SetElementVisible 110 shown"},
           TransportButtons(" shown"),
           {"skin.SetButtonStateSilent 119 active paint", "engine.SetPlaybackType(1)"}}),
     "MAIN",
     false},
    {"recording studio shown again",
     {"RECORDINGSTUDIO"},
     {"RECORDINGSTUDIO"},
     {"tools.AStopInput", "tools.AStartInput", "engine.SetPlaybackType(1)",
      "engine.SetPlaybackType(5)"},
     "RECORDINGSTUDIO",
     true},
    {"the pool over the recording studio",
     {"RECORDINGSTUDIO"},
     {"SAMPLEPOOL"},
     {"tools.AStopInput", "skin.SetElementVisible 110 shown", "engine.SetPlaybackType(1)"},
     "RECORDINGSTUDIO",
     true},
    {"FX studio to the mixer with loop on",
     {"FXBOX"},
     {"MIXER"},
     Join({TransportButtons(" shown"),
           {"skin.SetButtonStateSilent 119 active paint", "skin.SetElementVisible 110 hidden"}}),
     "MIXER",
     false},
    {"the mixer in small letters",
     {},
     {"mixer"},
     {"skin.SetElementVisible 110 hidden"},
     "MIXER",
     false},
    {"noise and voice generators hide both, the FX studio gives the pool back",
     {},
     {"NOISEGENERATOR", "VOICEGENERATOR", "FXBOX"},
     Join({{"skin.SetElementVisible 110 hidden"},
           TransportButtons(" hidden"),
           {"skin.SetElementVisible 110 shown"}}),
     "FXBOX",
     true},
    {"names without a routine show both again and keep the screen",
     {"RECORDINGSTUDIO"},
     {"DRUMPADS", "DIALOGBOX"},
     Join({{"tools.AStopInput", "skin.SetElementVisible 110 shown"},
           TransportButtons(" shown"),
           {"skin.SetButtonStateSilent 119 active paint", "engine.SetPlaybackType(1)",
            "tools.AStopInput", "engine.SetPlaybackType(1)"}}),
     "RECORDINGSTUDIO",
     false},
    {"the imprint leaves both as they are",
     {"NOISEGENERATOR"},
     {"IMPRESSUM"},
     {},
     "NOISEGENERATOR",
     true},
};
INSTANTIATE_TEST_SUITE_P(Scenes, SwitchSequence, ::testing::ValuesIn(kSequences));

// A scene with no routine, and a name that is no scene at all, behave alike. Neither logs a
// SetScene, the last command is YR_SetFocus, MAIN stays the actual scene and no report is raised.
TEST_F(SceneTest, ANameWithoutARoutineShowsNothingAndEndsWithTheFocusOnTheBackground) {
  for (const char* name : {"DRUMPADS", "DIALOGBOX", "Nowhere"}) {
    Switch(name);
    const std::vector<std::string> lines = Lines({"skin.SetScene", "skin.UniversalBefehl"});
    // ASSERT stops the case before lines.back() could be read from an empty vector.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "skin.UniversalBefehl YR_SetFocus") << name;
    for (const std::string& line : lines) EXPECT_NE(line.rfind("skin.SetScene", 0), 0u) << name;
    EXPECT_EQ(scenes.actualScene, "MAIN");
  }
  EXPECT_TRUE(s_reports.empty());
}

// With a library path that cannot load, the switch still composes MAIN with RECORDINGSTUDIO (11)
// and RECORD (12), sets playback type 0 and moves to RECORDINGSTUDIO. The only extra effect is a
// report.
TEST_F(SceneTest, AMissingToolsLibraryFailsOnlyTheWaveInput) {
  ZvToolLibrary missing("/nonexistent/libZv_Tool.so");
  RQSceneOrganizer organizer(&missing);
  // The global is redirected so that whatever the organizer reaches through UniMatrix uses this
  // organizer and not the fixture's.
  UniMatrix::organizer = &organizer;
  organizer.actualScene = "MAIN";
  organizer.GetScenes();
  Take();
  organizer.SzenenUmschalten("RECORDINGSTUDIO");
  EXPECT_EQ(Shown(), "1 [11 12 0 0 0 0 0 0 0 0]");
  EXPECT_EQ(EngineCalls({"SetPlaybackType"}), (std::vector<std::string>{"SetPlaybackType(0)"}));
  EXPECT_EQ(organizer.actualScene, "RECORDINGSTUDIO");
  EXPECT_FALSE(s_reports.empty());  // the binder's report of the missing library
}

// What keeps playing: the lines of the song's stop, the buttons pressed or
// set passive, the previews stopped and the engine's playback stop.
struct PlayCase {
  const char* name;
  std::vector<std::string> before;
  // Applied after the `before` switches, so those switches cannot undo it.
  std::function<void(SceneTest&)> state;
  std::string next;  // the scene switched to; "Ende": the program ends
  std::vector<std::string> lines;
};
std::ostream& operator<<(std::ostream& out, const PlayCase& t) { return out << t.name; }

class TransportRule : public SceneTest, public ::testing::WithParamInterface<PlayCase> {};

// After the prepared state, a switch to `next`, or the end through OrganizePlay, should stop only
// what the case lists.
TEST_P(TransportRule, StopsWhatTheScreenLeftPlays) {
  const PlayCase& t = GetParam();
  for (const std::string& scene : t.before) Switch(scene);
  t.state(*this);
  Take();
  Engine();
  if (t.next == "Ende") {
    scenes.OrganizePlay(t.next);
  } else {
    Switch(t.next);
  }
  // The trailing space in "skin.SetButtonState " keeps SetButtonStateSilent lines out.
  std::vector<std::string> lines = Lines(
      {"arranger.TuStop", "skin.PushButton", "skin.SetButtonState ", "pxdPreview.", "mp3_Player."});
  // MainPlay calls are appended after the skin lines, so their order relative to those lines is
  // not checked.
  for (const std::string& call : EngineCalls({"MainPlay"})) lines.push_back("engine." + call);
  EXPECT_EQ(lines, t.lines);
}

void SongPlays(SceneTest& t) { t.arranger.isPlaying = true; }

const PlayCase kTransportCases[] = {
    {"the song goes on from the main screen to the mixer", {}, SongPlays, "MIXER", {}},
    {"and back", {"MIXER"}, SongPlays, "MAIN", {}},
    {"to the hyper generator the stop button is pressed",
     {},
     SongPlays,
     "HYPERGENERATOR",
     {"skin.PushButton 114"}},
    {"to a screen with its own transport the song stops directly",
     {"MIXER"},
     SongPlays,
     "FXBOX",
     {"arranger.TuStop"}},
    {"the pool opens over all players",
     {"HYPERGENERATOR"},
     [](SceneTest& t) {
       SongPlays(t);
       t.sceneSkin.states[HG_PLAY] = "active";
       // Button states are read back through SceneSkin::GetButtonState.
       t.sceneSkin.states[MA_SAMPLEPOOL] = "active";
       t.preview.imPlaying = true;
     },
     "SAMPLEPOOL",
     {}},
    {"only the previews stop while the pool is shown",
     {},
     [](SceneTest& t) {
       SongPlays(t);
       t.scenes.poolInUse = true;
       t.preview.imPlaying = t.mp3.imPlaying = true;
     },
     "SAMPLEPOOL",
     {"pxdPreview.PlayerStop", "mp3_Player.PlayerStop"}},
    {"the hyper generator shown again stops the song, its player and its metronome",
     {"HYPERGENERATOR"},
     [](SceneTest& t) {
       SongPlays(t);
       t.sceneSkin.states[HG_PLAY] = "active";
       t.hyperGenerator.isClicky = true;
     },
     "HYPERGENERATOR",
     {"skin.PushButton 114", "skin.PushButton 1102", "skin.SetButtonState 1103 passive paint"}},
    {"leaving the animator stops the engine's playback",
     {"ANIMATOR"},
     [](SceneTest&) {},
     "MAIN",
     {"engine.MainPlay(0)"}},
    {"the end question on the recording studio",
     {"RECORDINGSTUDIO"},
     [](SceneTest& t) {
       SongPlays(t);
       // The four flags correspond to the expected presses of 404 and 405 and the passive state of
       // 406.
       t.studio.Playing = t.studio.grabPlay = t.studio.isClicky = t.studio.fillList = true;
     },
     "Ende",
     {"skin.PushButton 114", "skin.PushButton 404", "skin.PushButton 405",
      "skin.SetButtonState 406 passive paint"}},
    {"leaving the FX studio",
     {"FXBOX"},
     [](SceneTest& t) {
       t.sampleEditor.playEditor = t.sampleEditor.isClicky = t.sampleEditor.isA = true;
     },
     "MAIN",
     {"skin.PushButton 202", "skin.SetButtonState 219 passive paint",
      "skin.SetButtonState 220 passive paint"}},
    {"the FX studio's page changes: the editor plays on",
     {"FXBOX"},
     [](SceneTest& t) {
       t.sampleEditor.playEditor = t.sampleEditor.isClicky = t.sampleEditor.isA = true;
     },
     "FXBOX",
     {"skin.SetButtonState 219 passive paint", "skin.SetButtonState 220 passive paint"}},
    {"the FX studio's time page changes nothing",
     {"FXBOX"},
     [](SceneTest& t) {
       t.sampleEditor.playEditor = t.sampleEditor.isClicky = true;
       // The sub-scene is "time" in small letters, and the switch is expected to log nothing for
       // it.
       t.sampleEditor.actualSubScene = "time";
     },
     "FXBOX",
     {}},
    {"leaving the voice generator while it speaks",
     {"VOICEGENERATOR"},
     [](SceneTest& t) { t.voice.isSpeaking = true; },
     "MAIN",
     {"skin.PushButton 1401"}},
    {"leaving the groove matrix",
     {"GrooveGenerator"},
     [](SceneTest& t) {
       // "GrooveGenerator" is not a product scene, so the actual scene is set to DRUMMATRIX
       // directly.
       t.scenes.actualScene = "DRUMMATRIX";
       t.sceneSkin.states[DM_PLAY] = "active";
       t.drumMatrix.isClicky = true;
     },
     "MAIN",
     {"skin.PushButton 1302", "skin.SetButtonState 1303 passive paint"}},
    {"leaving the bass and noise generators stops their players",
     {"BASSGENERATOR"},
     [](SceneTest& t) {
       t.sceneSkin.states[BG_PLAY] = "active";
       // The noise player is also active, but the switch goes to NOISEGENERATOR, so only the bass
       // generator's lines are expected.
       t.sceneSkin.states[NG_PLAY] = "active";
       t.bassGenerator.isClicky = true;
     },
     "NOISEGENERATOR",
     {"skin.PushButton 1202", "skin.SetButtonState 1203 passive paint"}},
};
INSTANTIATE_TEST_SUITE_P(Scenes, TransportRule, ::testing::ValuesIn(kTransportCases));

// fillList is cleared when the studio is left. afterPlayBack is also cleared on a switch from MAIN
// to MIXER, when the studio is not the current screen.
TEST_F(SceneTest, RecordingStudioPlayersAreReleasedWhenItIsLeft) {
  Switch("RECORDINGSTUDIO");
  studio.fillList = true;
  Switch("MAIN");
  EXPECT_FALSE(studio.fillList);
  studio.afterPlayBack = true;
  Switch("MIXER");
  EXPECT_FALSE(studio.afterPlayBack);
}

// The archive browser and the explorer are windows of their own over the
// pool: they go when a screen without the pool is shown, and stay while the
// pool does.
TEST_F(SceneTest, TheArchiveBrowserAndTheExplorerGoWithThePool) {
  // These counters read the log without emptying it, unlike Lines, so the counts grow over the
  // whole test.
  const auto hidden = [] {
    return std::count(test::Log().begin(), test::Log().end(), "samplePool.HideArchiv");
  };
  const auto explorerHidden = [] {
    return std::count(test::Log().begin(), test::Log().end(), "samplePool.HideExplorer");
  };
  sceneSkin.states[MA_SAMPLEPOOL] = "active";
  Switch("MAIN");
  Switch("SAMPLEPOOL");
  samplePool.archivDa = true;
  // The hyper generator keeps the archive open, while the mixer hides it exactly once and leaves
  // the explorer alone.
  Switch("HYPERGENERATOR");
  EXPECT_EQ(hidden(), 0);
  EXPECT_TRUE(samplePool.archivDa);
  Switch("MIXER");
  EXPECT_EQ(hidden(), 1);
  EXPECT_FALSE(samplePool.archivDa);
  EXPECT_EQ(explorerHidden(), 0);
  Switch("MAIN");
  Switch("SAMPLEPOOL");
  samplePool.explorerDa = true;
  Switch("VOICEGENERATOR");
  EXPECT_EQ(explorerHidden(), 1);
  EXPECT_FALSE(samplePool.explorerDa);
}

TEST_F(SceneTest, TheCaptionOfAScreenButtonGoesIntoTheNameField) {
  // The name field's COLOR2 and the mixer button's CAPTION are expected in SetText 118 as the
  // caption, then the colour, then an empty third argument.
  sceneSkin.specials[{MA_WORKINGAREA_NAME, "COLOR2"}] = "&H00FF00";
  sceneSkin.specials[{MA_MIXER, "CAPTION"}] = "Mixer";
  Switch("MIXER");
  EXPECT_EQ(Lines({"skin.SetText 118", "skin.RefreshElement 118"}),
            (std::vector<std::string>{"skin.SetText 118 'Mixer' '&H00FF00' ''",
                                      "skin.RefreshElement 118"}));
  EXPECT_EQ(scenes.lastButton, MA_MIXER);
  scenes.ShowCaption(MA_PLAY);  // not a screen button: remembered, nothing shown
  EXPECT_EQ(Lines({"skin.SetText", "skin.RefreshElement"}), std::vector<std::string>{});
  EXPECT_EQ(scenes.lastButton, MA_PLAY);
}

}  // namespace
}  // namespace korvan::test
