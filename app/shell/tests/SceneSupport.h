// The fixture of the scene organizer's tests: the shell's fixture with the
// real organizer in place of its fake, a skin engine with the product's
// scenes, the tools library's recording stand-in, the sample catalogue, the
// preview players, and the elements the organizer reaches numbered.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ShellSupport.h"
#include "shell/scenes/RQSceneOrganizer.h"
#include "shell/seams/ZvToolLibrary.h"
#include "shell/startup/StartUpState.h"

namespace korvan::test {

namespace element {
// The main screen's element numbers, given to the arranger's fields in the constructor below. The
// switch tests spell several of these groups out as literals: 404 to 406, 219 and 220, 1102 and
// 1103, 1202 and 1203, 1302 and 1303, and 1401. Changing a value here means changing those
// expected lines too.
constexpr int32_t MA_LOOP = 119, MA_REWIND = 120, MA_WIND = 121, MA_TRACKWINDOW = 122,
                  MA_DISPLAY_NAME = 123, MA_DISPLAY_TIME = 124, MA_DISPLAY_POS = 125,
                  MA_DISPLAY_NAME_LAB = 126, MA_DISPLAY_TIME_LAB = 127, MA_DISPLAY_POS_LAB = 128;
constexpr int32_t FX_METRO = 219, FX_A = 220;
constexpr int32_t RS_STOP = 404, RS_GRABBING_STOP = 405, RS_METRO = 406;
constexpr int32_t NG_PLAY = 503, NG_STOP = 504;
constexpr int32_t AN_ANIMATORTRACK = 902;
// SP_SKYBOX is given to the pool's BACKGROUNDS_01_I field in the constructor, not to a field of
// its own name.
constexpr int32_t SP_BEATS = 1001, SP_SKYBOX = 1002, SP_SAMPLES = 1003, SP_ACID = 1004,
                  SP_KICK = 1005;
constexpr int32_t HG_PLAY = 1101, HG_STOP = 1102, HG_METRO = 1103, HG_HYPERTRACK = 1104;
constexpr int32_t BG_PLAY = 1201, BG_STOP = 1202, BG_METRO = 1203, BG_BASSTRACK = 1204;
constexpr int32_t DM_PLAY = 1301, DM_STOP = 1302, DM_METRONOME = 1303, DM_DRUMTRACK = 1304;
constexpr int32_t VG_STOP = 1401;
}  // namespace element

// The skin's scenes, numbered from 1 in this order.
inline const std::vector<std::string> kProductScenes = {
    "MAIN",           "ANIMATOR",        "SAMPLEPOOL",
    "DIALOGBOX",      "MIXER",           "MIXERBOOSTER",
    "MIXEREFFECTS",   "FXBOX",           "EQ",
    "TIME",           "RECORDINGSTUDIO", "RECORD",
    "VOICEGENERATOR", "NOISEGENERATOR",  "HYPERGENERATOR",
    "BASSGENERATOR",  "DRUMPADS",        "DRUMMATRIX",
    "IMPRESSUM",      "VIDEOEXPORT",     "VIDEOEXPORTADVANCED",
    "SHORTCUTBOX",    "OPTIONBOX"};

// The index of a product scene.
inline int32_t Scene(const std::string& name) {
  // This is an exact, case-sensitive linear search, and position i gives index i + 1. For example,
  // "MAIN" gives 1 and "RECORDINGSTUDIO" gives 11.
  for (size_t i = 0; i < kProductScenes.size(); ++i) {
    if (kProductScenes[i] == name) return static_cast<int32_t>(i + 1);
  }
  // A name not in the list gives 0. GetSceneName below answers index 0 with an empty name.
  return 0;
}

// A skin engine with scenes, button states, element rectangles and scene
// windows (scene n has the window 100 + n); coordinates scale by two. Its
// scene and element operations are logged.
class SceneSkin : public FakeSkin {
 public:
  // It starts as the product list, and a test can replace it to model another skin. The scene
  // count and the names follow the replacement at once.
  std::vector<std::string> scenes = kProductScenes;
  std::map<int32_t, std::string> states;  // element -> "active" or "passive"
  // Read through operator[], so an element without an entry reads as the rectangle {0, 0, 0, 0}
  // and is added to the map.
  std::map<int32_t, std::array<int32_t, 4>> rects;

  int32_t GetSceneNumber() const override { return static_cast<int32_t>(scenes.size()); }
  // An index outside 1..count gives an empty name. With the 23 product scenes, both 0 and 24 give
  // "".
  std::string GetSceneName(int32_t sceneIndex) override {
    return sceneIndex >= 1 && sceneIndex <= GetSceneNumber() ? scenes[size_t(sceneIndex - 1)]
                                                             : std::string();
  }
  // It only logs the index it was given and reports 0; sceneIndex is left as it came.
  int32_t LoadSources(int32_t& sceneIndex) override {
    Note("skin.LoadSources " + std::to_string(sceneIndex));
    return 0;
  }
  int32_t PaintScene(int32_t sceneIndex) override {
    Note("skin.PaintScene " + std::to_string(sceneIndex));
    return 0;
  }
  // All ten child slots are logged, zeros included, for example "skin.SetScene 1 [11 12 0 0 0 0 0
  // 0 0 0]". Shown() keeps the text after the 14-character "skin.SetScene " prefix.
  int32_t SetScene(int32_t parent, std::array<int32_t, 10>& children) override {
    std::string line = "skin.SetScene " + std::to_string(parent) + " [";
    for (size_t i = 0; i < children.size(); ++i)
      line += (i == 0 ? "" : " ") + std::to_string(children[i]);
    Note(line + "]");
    return 0;
  }
  void Scene_ResetScenePos(int32_t sceneIndex) override {
    Note("skin.Scene_ResetScenePos " + std::to_string(sceneIndex));
  }
  void Scene_SetFreeSceneOnTop(int32_t sceneIndex) override {
    Note("skin.Scene_SetFreeSceneOnTop " + std::to_string(sceneIndex));
  }
  void SetElementVisible(int32_t element, bool visible) override {
    Note("skin.SetElementVisible " + std::to_string(element) + (visible ? " shown" : " hidden"));
  }
  std::string GetButtonState(int32_t element) override {
    const auto it = states.find(element);
    return it == states.end() ? "passive" : it->second;
  }
  // A fixed mapping with no lookup: MAIN, scene 1, gets window 101.
  int32_t GetSceneWindowHwnd(int32_t sceneIndex) override { return 100 + sceneIndex; }
  int32_t GetElemetLeft(int32_t element) override { return rects[element][0]; }
  int32_t GetElemetTop(int32_t element) override { return rects[element][1]; }
  int32_t GetElemetWidth(int32_t element) override { return rects[element][2]; }
  int32_t GetElemetHeight(int32_t element) override { return rects[element][3]; }
  // The resolution is ignored, so a value of 10 becomes 20.
  int32_t CalcKoordinate(int32_t value, int32_t xResolution) override { return value * 2; }
};

// The tools library's stand-in: its calls go into the log as "tools.<routine>".
class FakeZvTool {
 public:
  // Loads the library at KORVAN_FAKE_ZVTOOL and passes a captureless lambda, as a plain function
  // pointer, to its exported FakeZvTool_Listen. Each routine the library reports through it
  // becomes a "tools.<routine>" log line.
  FakeZvTool() : m_handle(::dlopen(KORVAN_FAKE_ZVTOOL, RTLD_NOW | RTLD_LOCAL)) {
    Control<void(void (*)(const char*))>("FakeZvTool_Listen")(
        [](const char* routine) { Note(std::string("tools.") + routine); });
  }
  // The listener is set back to null before the handle is released, so the library keeps no
  // pointer to the lambda once this object is gone.
  ~FakeZvTool() {
    Control<void(void (*)(const char*))>("FakeZvTool_Listen")(nullptr);
    ::dlclose(m_handle);
  }
  // Copying is deleted because the destructor closes m_handle; two copies would close it twice.
  FakeZvTool(const FakeZvTool&) = delete;
  FakeZvTool& operator=(const FakeZvTool&) = delete;

 private:
  // Looks up an exported symbol by name and casts the address to the function type Fn.
  template <class Fn>
  Fn* Control(const char* name) {
    return reinterpret_cast<Fn*>(::dlsym(m_handle, name));
  }
  // Taken from dlopen in the constructor and closed only in the destructor.
  void* m_handle;
};

// DisplayName answers only for records present in names and gives nullopt for the rest. Record 0
// is present from the start, with an empty name.
class FakeCatalogue : public CatalogueModule {
 public:
  std::map<int32_t, std::string> names = {{0, ""}};
  std::optional<std::string> DisplayName(int32_t recordIndex) override {
    const auto it = names.find(recordIndex);
    if (it == names.end()) return std::nullopt;
    return it->second;
  }
};

// PlayerStop logs "<name>.PlayerStop" and clears imPlaying. The fixture names its two players
// "pxdPreview" and "mp3_Player", which are the prefixes TransportRule filters on.
class FakePreview : public PreviewPlayer {
 public:
  explicit FakePreview(std::string name) : m_name(std::move(name)) {}
  void PlayerStop() override {
    Note(m_name + ".PlayerStop");
    imPlaying = false;
  }

 private:
  std::string m_name;
};

// The modules whose second set-up marks itself done.
class SceneRecordingStudio : public FakeRecordingStudio {
 public:
  // Only the first call does anything, as in the studio itself.
  void SecondInit() override {
    // After the first call, later calls neither log nor change anything.
    if (secondInitFlag) return;
    Call("SecondInit");
    secondInitFlag = true;
  }
};
// Unlike SceneRecordingStudio, every call logs and sets gabEsMichSchon; there is no early return.
template <class Base>
class SetUpOnce : public FakeModule<Base> {
 public:
  using FakeModule<Base>::FakeModule;
  void SecondInit() override {
    this->Call("SecondInit");
    this->gabEsMichSchon = true;
  }
};

// Everything open to the tables of cases.
class SceneTest : public ShellTest {
 public:
  using ShellTest::arranger;
  using ShellTest::bassGenerator;
  using ShellTest::drumMatrix;
  using ShellTest::drumPads;
  using ShellTest::hyperGenerator;
  using ShellTest::message;
  using ShellTest::mixer;
  using ShellTest::noiseGenerator;
  using ShellTest::sampleEditor;
  using ShellTest::samplePool;

  SceneTest();

  // The switch; its log and the engine's calls follow it.
  void Switch(const std::string& scene) { scenes.SzenenUmschalten(scene); }
  // The lines so far that begin with one of the prefixes, emptied.
  std::vector<std::string> Lines(std::initializer_list<const char*> prefixes) {
    // Take() hands over the whole log and empties it. Lines that match no prefix are dropped as
    // well, so each call discards everything logged so far.
    std::vector<std::string> lines;
    for (const std::string& line : Take()) {
      for (const char* prefix : prefixes) {
        // rfind with position 0 is a starts-with test. The break keeps a line that matches two
        // prefixes from being added twice.
        if (line.rfind(prefix, 0) == 0) {
          lines.push_back(line);
          break;
        }
      }
    }
    return lines;
  }
  // The engine calls so far that begin with one of the prefixes, forgotten.
  std::vector<std::string> EngineCalls(std::initializer_list<const char*> prefixes) {
    // Works like Lines, but over Engine()'s list of calls.
    std::vector<std::string> calls;
    for (const std::string& call : Engine()) {
      for (const char* prefix : prefixes) {
        if (call.rfind(prefix, 0) == 0) {
          calls.push_back(call);
          break;
        }
      }
    }
    return calls;
  }
  // The composite of the last SetScene in the log, emptied.
  std::string Shown() {
    std::string last;
    // The last match wins, and the result is "" when no SetScene was logged. The other log lines
    // are discarded too.
    for (const std::string& line : Lines({"skin.SetScene"})) last = line.substr(14);
    return last;
  }

  SceneSkin sceneSkin;
  // Declared before toolLibrary, so the listener is installed before that member loads the same
  // path, and it is removed only after that member is destroyed.
  FakeZvTool tools;
  ZvToolLibrary toolLibrary{KORVAN_FAKE_ZVTOOL};
  // Takes toolLibrary's address; the member order guarantees toolLibrary is constructed first.
  RQSceneOrganizer scenes{&toolLibrary};
  FakeCatalogue catalogue;
  FakePreview preview{"pxdPreview"};
  FakePreview mp3{"mp3_Player"};
  SceneRecordingStudio studio;
  SetUpOnce<VoiceGeneratorModule> voice{"voiceGenerator"};
  SetUpOnce<VideoExportModule> video{"videoExport"};
};

inline SceneTest::SceneTest() {
  using namespace element;
  arranger.LOOP_I = MA_LOOP;
  arranger.REWIND_I = MA_REWIND;
  arranger.WIND_I = MA_WIND;
  arranger.TRACKWINDOW_I = MA_TRACKWINDOW;
  arranger.DISPLAY_NAME_I = MA_DISPLAY_NAME;
  arranger.DISPLAY_TIME_I = MA_DISPLAY_TIME;
  arranger.DISPLAY_TAKT_I = MA_DISPLAY_POS;
  arranger.DISPLAY_NAME_LAB_I = MA_DISPLAY_NAME_LAB;
  arranger.DISPLAY_TIME_LAB_I = MA_DISPLAY_TIME_LAB;
  arranger.DISPLAY_TAKT_LAB_I = MA_DISPLAY_POS_LAB;
  arranger.mp3_Player = &mp3;
  sampleEditor.METRO_I = FX_METRO;
  sampleEditor.A_I = FX_A;
  // The sub-scenes the modules start on. The FX studio's "time" case in the transport rule
  // overrides this value.
  sampleEditor.actualSubScene = "EQ";
  studio.RECORD_I = RS_RECORD;
  studio.STOP_I = RS_STOP;
  studio.GRABBING_STOP_I = RS_GRABBING_STOP;
  studio.METRO_I = RS_METRO;
  studio.actualSubScene = "RECORD";
  noiseGenerator.PLAY_I = NG_PLAY;
  noiseGenerator.STOP_I = NG_STOP;
  studio3D.ANIMATORTRACK_I = AN_ANIMATORTRACK;
  samplePool.BEATS_I = SP_BEATS;
  samplePool.BACKGROUNDS_01_I = SP_SKYBOX;
  samplePool.SAMPLES_I = SP_SAMPLES;
  samplePool.ACID_I = SP_ACID;
  samplePool.KICK_I = SP_KICK;
  hyperGenerator.PLAY_I = HG_PLAY;
  hyperGenerator.STOP_I = HG_STOP;
  hyperGenerator.METRO_I = HG_METRO;
  hyperGenerator.HYPERTRACK_I = HG_HYPERTRACK;
  bassGenerator.PLAY_I = BG_PLAY;
  bassGenerator.STOP_I = BG_STOP;
  bassGenerator.METRO_I = BG_METRO;
  bassGenerator.BASSTRACK_I = BG_BASSTRACK;
  drumMatrix.PLAY_I = DM_PLAY;
  drumMatrix.STOP_I = DM_STOP;
  drumMatrix.METRONOME_I = DM_METRONOME;
  drumMatrix.DRUMTRACK_I = DM_DRUMTRACK;
  voice.STOP_I = VG_STOP;
  mixer.actualSubScene = "MIXEREFFECTS";
  drumPads.actualSubScene = "DRUMPADS";

  // Points the globals at this fixture's members, so everything the organizer reaches through
  // UniMatrix lands on these fakes.
  UniMatrix::modules.recordingStudio = &studio;
  UniMatrix::modules.voiceGenerator = &voice;
  UniMatrix::modules.videoExport = &video;
  UniMatrix::skinEngine = &sceneSkin;
  UniMatrix::organizer = &scenes;
  UniMatrix::catalogue = &catalogue;
  UniMatrix::pxdPreview = &preview;
  UniMatrix::trackWindowRect = ElementRect{10, 20, 600, 300};
  UniMatrix::animatorTrackRect = ElementRect{5, 6, 400, 200};
  ToolBox().SetSkinEngine(&sceneSkin);

  // The organizer starts on MAIN with the scenes registered. The log and the reports are cleared
  // after that, so the set-up's own lines never reach a test.
  scenes.actualScene = "MAIN";
  scenes.GetScenes();
  Log().clear();
  s_reports.clear();
}

}  // namespace korvan::test
