/*
 * Tests UniMatrix's drag and drop jobs: starting a drag from the engine, moving and dropping the
 * drag image, and handing an archive drop to the scene under the point. It also covers turning an
 * untaken drop into an arranger clip or a message, and importing dropped wave files, MP3s and web
 * addresses. DropRig plugs recording fakes for the pool, pads, 3D studio, sample editor, message
 * box, drag image and organizer into UniMatrix's pointers, all writing into the rig's log, and
 * sets the rectangles the coordinate sums use. Web drops run in the background, so tests poll them
 * with FinishWebDrops until none is running; MP3s decode through a real decoder driven by
 * TickingWindow's modal loop.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "FollowSupport.h"
#include "Vexar_kom/Vexar_kom.h"
#include "media/convert/MP3Decode.h"
#include "media/fixture/Mp3Fixture.h"
#include "shell/handlers/DragsAndDrops.h"
#include "testsupport/Files.h"
#include "testsupport/TinyHttpServer.h"
#include "testsupport/WaveBytes.h"

namespace korvan::test::program {
namespace {

// Button id given to the arranger's FXSTUDIO_I; a drop on the button is expected to log
// skin.PushButton with this id.
constexpr int32_t kFxStudioButton = 120;

// A module that takes drops, recorded as "<name>.TakeDropEvent x,y name index".
template <class Base>
class DropModule : public Base {
 public:
  // The log is held by reference, so it has to outlive the module; DropRig's log is declared in
  // FollowRig, before these members.
  DropModule(Log& log, std::string name) : m_log(log), m_name(std::move(name)) {}
  void TakeDropEvent(int32_t x, int32_t y, const std::string& sampleName,
                     int32_t sampleIndex) override {
    m_log.push_back(m_name + ".TakeDropEvent " + std::to_string(x) + "," + std::to_string(y) + " " +
                    sampleName + " " + std::to_string(sampleIndex));
  }

 protected:
  Log& m_log;
  std::string m_name;
};

class Pool : public DropModule<SamplePoolModule> {
 public:
  explicit Pool(Log& log) : DropModule(log, "pool") {}
  // The pool's answer to a sample dropped on its own window, logged apart from TakeDropEvent.
  void DropInNewGroup(const std::string& sampleName) override {
    m_log.push_back("pool.DropInNewGroup " + sampleName);
  }
};

class Pads : public DropModule<DrumPadsModule> {
 public:
  explicit Pads(Log& log) : DropModule(log, "pads") {}
  // Hover call that the move job makes over DRUMMATRIX during a drag.
  void OnLabel(int32_t x, int32_t y) override {
    m_log.push_back("pads.OnLabel " + std::to_string(x) + "," + std::to_string(y));
  }
};

class Messages : public MessageModule {
 public:
  explicit Messages(Log& log) : m_log(log) {}
  // Logs answerTo, the title, the text and the two buttons; the label and the check box are left
  // out of the line.
  void ShowMessage(const std::string& title, const std::string& message, const std::string& button1,
                   const std::string& button2, const std::string& label1,
                   const std::string& checkLabel, bool checkState) override {
    m_log.push_back("message " + std::to_string(answerTo) + " " + title + "|" + message + "|" +
                    button1 + "|" + button2);
  }

 private:
  Log& m_log;
};

// The real form shows its image when it loads and marks it shown.
class DragImage : public DragDropForm {
 public:
  explicit DragImage(Log& log) : m_log(log) {}
  // Marks the drag as running and the image as shown, the two states the move and drop jobs read.
  void Load() override {
    m_log.push_back("drag.Load " + std::to_string(xSample) + "," + std::to_string(ySample) + " " +
                    std::to_string(wSample) + "x" + std::to_string(hSample));
    isDrag = true;
    UniMatrix::dragImageShown = true;
  }
  // Clears only isDrag; the drop job is expected to clear dragImageShown on its own.
  void Unload() override {
    m_log.push_back("drag.Unload");
    isDrag = false;
  }
  void MoveDD(int32_t x, int32_t y) override {
    m_log.push_back("drag.MoveDD " + std::to_string(x) + "," + std::to_string(y));
  }

 private:
  Log& m_log;
};

class Catalogue : public CatalogueModule {
 public:
  // Kick Loop is record 7 and object 3, and drops pass one of them on as the index: the studio
  // gets 3, the pads and editor 7. Any other name maps to 0.
  int32_t RecordIndex(const std::string& name) override { return name == "Kick Loop" ? 7 : 0; }
  int32_t ObjectIndex(const std::string& name) override { return name == "Kick Loop" ? 3 : 0; }
};

// The organizer placed the arranger view at a rectangle of its own.
class PlacingOrganizer : public FakeOrganizer {
 public:
  using FakeOrganizer::FakeOrganizer;
  bool placed = false;
  int32_t left = 0;
  int32_t top = 0;
  // Until placed it answers false, and the drop uses the scene's own rectangle. Once placed it
  // reports the MAIN scene with the set origin.
  bool ArrangerOrigin(std::string& scene, int32_t& l, int32_t& t) override {
    if (!placed) return false;
    scene = "MAIN";
    l = left;
    t = top;
    return true;
  }
};

class DropRig : public FollowRig {
 public:
  DropRig() {
    UniMatrix::modules.samplePool = &pool;
    UniMatrix::modules.drumPads = &pads;
    UniMatrix::modules.studio3D = &studio;
    UniMatrix::modules.sampleEditor = &editor;
    UniMatrix::modules.message = &messages;
    UniMatrix::dragDrop = &image;
    UniMatrix::catalogue = &catalogue;
    UniMatrix::organizer = &placing;
    Arranger().FXSTUDIO_I = kFxStudioButton;
    // The pool's scene window (scene 2) lies at 800,100 to 1000,400.
    UniMatrix::samplePoolSceneIndex = 2;
    skin.sceneWindows[2] = {800, 100, 200, 300};
    // The pads' scene (6) lies at 20,30; the mouse is over it.
    skin.scenes.push_back("DRUMPADS");
    skin.sceneWindows[6] = {20, 30, 600, 400};
    skin.hitScene = 6;
    // The button spans 50 to 90 across and 60 to 80 down, and a hit must be strictly inside.
    UniMatrix::fxStudioButtonRect = {50, 60, 40, 20};
    // The origins taken off drop points: the track window 16,152 for MAIN and the animator track
    // 5,6 for ANIMATOR.
    UniMatrix::trackWindowRect = {16, 152, 1248, 672};
    UniMatrix::animatorTrackRect = {5, 6, 400, 200};
    UniMatrix::screenCenterX = 10;
    UniMatrix::screenCenterY = 32;
    UniMatrix::textTitle = "Title";
    UniMatrix::textOk = "OK";
    // Only M_NO_BG_DROP has a skin text, so the expected messages show M_NO_SAMPLE_DROP by its
    // key.
    skin.texts["M_NO_BG_DROP"] = "No background here";
    placing.actualScene = "MAIN";
  }

  // The fakes that record all append to the one rig log, so a test sees the order of deliveries
  // and skin calls.
  Pool pool{log};
  Pads pads{log};
  DropModule<Studio3DModule> studio{log, "studio"};
  DropModule<SampleEditorModule> editor{log, "editor"};
  Messages messages{log};
  DragImage image{log};
  Catalogue catalogue;
  PlacingOrganizer placing{log, skin};
};

TEST(DragsAndDrops, ADragShowsItsImageOnlyOnceTheMouseMovedWithTheButtonDown) {
  DropRig rig;
  rig.arrows.cursorX = 300;
  rig.arrows.cursorY = 200;
  rig.engine.Answer("GetDragInfo", 0, 12.0, 40.0, "Kick Loop");
  // -1000 in dragStartPoint.x means no press point recorded yet.
  UniMatrix::dragStartPoint.x = -1000;
  UniMatrix::dragFlag = 1;

  // Button down, not moved yet: the flag stays and the job looks again.
  rig.arrows.held = {1};
  // The first call with the button down only stores the cursor as the start point and keeps the
  // flag so the job looks again next pass.
  UniMatrix::HandleEngineDragStart();
  EXPECT_EQ(UniMatrix::dragFlag, 1);
  EXPECT_EQ(UniMatrix::dragStartPoint.x, 300);
  EXPECT_FALSE(Has(rig.log, "drag.Load 12,12 40x40"));

  rig.arrows.cursorX = 305;
  // A 5 pixel move loads the image with the grip and size from GetDragInfo's 12.0 and 40.0, clears
  // the flag and puts the start point back at -1000.
  UniMatrix::HandleEngineDragStart();
  EXPECT_TRUE(Has(rig.log, "drag.Load 12,12 40x40"));
  EXPECT_TRUE(Has(rig.engine.Calls(), "GetDragInfo(513)"));
  EXPECT_EQ(UniMatrix::dragFlag, 0);
  EXPECT_EQ(UniMatrix::dragStartPoint.x, -1000);
  EXPECT_TRUE(UniMatrix::dragImageShown);
}

TEST(DragsAndDrops, APressReleasedWithoutAMoveShowsNoImage) {
  DropRig rig;
  rig.arrows.cursorX = 300;
  UniMatrix::dragStartPoint.x = -1000;
  UniMatrix::dragFlag = 1;
  rig.arrows.held.clear();
  // Released before any move: the flag is cleared and the engine is not asked for drag info.
  UniMatrix::HandleEngineDragStart();
  EXPECT_EQ(UniMatrix::dragFlag, 0);
  EXPECT_EQ(UniMatrix::dragStartPoint.x, -1000);
  EXPECT_TRUE(rig.log.empty()) << rig.log.front();
  EXPECT_FALSE(Has(rig.engine.Calls(), "GetDragInfo(513)"));
}

TEST(DragsAndDrops, TheImageFollowsTheMouseUntilTheButtonIsUp) {
  struct Case {
    const char* scene;
    bool buttonDown;
    int32_t sampleMode;
    Log expected;
    int32_t cursorX;  // UniMatrix::cursorPoint afterwards
  };
  // With the button down the image follows to 70,80. DRUMMATRIX also tells the pads the point, and
  // DRUMPADS passes the skin a mouse move at 50,50, the point less the pads' scene origin 20,30.
  // With the button up the image unloads, and cursorPoint is updated only in sample mode 2.
  const Case cases[] = {
      {"MAIN", true, 0, {"drag.MoveDD 70,80"}, 70},
      {"DRUMMATRIX", true, 0, {"drag.MoveDD 70,80", "pads.OnLabel 70,80"}, 70},
      {"DRUMPADS", true, 0, {"drag.MoveDD 70,80", "skin.MausMove 0 0 50,50 DRUMPADS 6"}, 70},
      {"MAIN", false, 0, {"drag.Unload"}, -1},
      {"MAIN", false, 2, {"drag.Unload"}, 70},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.scene << " down " << c.buttonDown << " mode " << c.sampleMode);
    DropRig rig;
    rig.placing.actualScene = c.scene;
    rig.image.isDrag = true;
    rig.image.sampleMode = c.sampleMode;
    rig.arrows.cursorX = 70;
    rig.arrows.cursorY = 80;
    if (c.buttonDown) rig.arrows.held = {1};
    UniMatrix::cursorPoint = {-1, -1};
    UniMatrix::MoveDragImage();
    EXPECT_EQ(rig.log, c.expected);
    EXPECT_EQ(UniMatrix::cursorPoint.x, c.cursorX);
  }
}

TEST(DragsAndDrops, ADroppedSampleGoesToTheSceneUnderThePoint) {
  struct Case {
    const char* scene;
    int32_t x, y;
    const char* name;
    Log expected;  // deliveries and skin calls
    bool taken;
  };
  // The pool's window wins on any scene for points strictly inside it. Empty or blank names
  // deliver nothing but count as taken. A false taken leaves the drop for the clip path.
  const Case cases[] = {
      // Over the pool's window on any screen: the sample changes group.
      {"MIXER", 900, 200, "Kick Loop", {"pool.DropInNewGroup Kick Loop"}, true},
      {"MAIN", 900, 200, "Kick Loop", {"pool.DropInNewGroup Kick Loop"}, true},
      // The window's edge is outside.
      {"MIXER", 800, 200, "Kick Loop", {}, false},
      {"MAIN", 300, 300, "", {}, true},
      {"MAIN", 300, 300, "   ", {}, true},
      {"DRUMPADS", 300, 300, "Kick Loop", {"pads.TakeDropEvent 300,300 Kick Loop 7"}, true},
      {"drummatrix", 300, 300, "Kick Loop", {"pads.TakeDropEvent 300,300 Kick Loop 7"}, true},
      {"ANIMATOR", 300, 300, "Kick Loop", {"studio.TakeDropEvent 300,300 Kick Loop 3"}, false},
      {"FXBOX", 300, 300, "Kick Loop", {"editor.TakeDropEvent 300,300 Kick Loop 7"}, true},
      // On the FXSTUDIO button the FX studio takes it and the button is pressed.
      {"MAIN",
       70,
       70,
       "Kick Loop",
       {"editor.TakeDropEvent 70,70 Kick Loop 7",
        "skin.PushButton " + std::to_string(kFxStudioButton)},
       true},
      {"MAIN", 300, 300, "Kick Loop", {}, false},
      {"BASSGENERATOR",
       300,
       300,
       "Kick Loop",
       {"skin.SetText " + std::to_string(kNameDisplay) + " KICK LOOP"},
       true},
      {"HYPERGENERATOR",
       300,
       300,
       "Kick Loop",
       {"skin.SetText " + std::to_string(kNameDisplay) + " KICK LOOP"},
       true},
      {"RECORDINGSTUDIO", 300, 300, "Kick Loop", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.scene << " " << c.x << "," << c.y << " '" << c.name << "'");
    DropRig rig;
    rig.placing.actualScene = c.scene;
    // Starts opposite to the expected result, so each case proves that the dispatch sets it.
    UniMatrix::dropTaken = !c.taken;
    // The name carries a NUL and trailing text, and the dispatch is expected to cut it at the NUL
    // in place.
    std::string name = std::string(c.name) + std::string(1, '\0') + "rest";
    UniMatrix::DispatchArchiveDrop(c.x, c.y, name);
    EXPECT_EQ(rig.log, c.expected);
    EXPECT_EQ(UniMatrix::dropTaken, c.taken);
    EXPECT_EQ(name, c.name);
  }
}

TEST(DragsAndDrops, AGeneratorTakesTheSoundAndKeepsItsNameForItsDisplay) {
  struct Case {
    const char* scene;
    const char* routine;
    int entry;
  };
  // Each generator makes a single engine call that starts with its set sound routine. It stores
  // the upper-cased name in display entry 6 for the bass generator and 5 for the hyper generator.
  for (const Case& c : {Case{"BASSGENERATOR", "BassSetSound(\"Kick Loop\"", 6},
                        Case{"HYPERGENERATOR", "HyperSetSound(\"Kick Loop\"", 5}}) {
    SCOPED_TRACE(c.scene);
    DropRig rig;
    rig.placing.actualScene = c.scene;
    std::string name = "Kick Loop";
    UniMatrix::DispatchArchiveDrop(300, 300, name);
    const Log calls = rig.engine.Calls();
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls.empty() ? "" : calls[0].substr(0, std::string(c.routine).size()), c.routine);
    EXPECT_EQ(UniMatrix::displayTexts[c.entry].nameText, "KICK LOOP");
  }
}

TEST(DragsAndDrops, AnUntakenDropBecomesAClipAtThePointInTheArrangerView) {
  struct Case {
    const char* scene;
    bool placed;  // the organizer placed the view at 200,150
    int32_t groupShown;
    int32_t engineAnswer;
    const char* expectedDrag;
    const char* expectedMessage;      // empty: none
    bool animatorInsideMain = false;  // its scene window 16, 192 into the main one
  };
  const Case cases[] = {
      // 400 - 16 - 10 - 12, 300 - 152 - 32 - 12
      {"MAIN", false, 12, 1, "DoDrag(362, 104)", ""},
      // The ANIMATOR scene's view lies over the 3D studio's track strip.
      {"ANIMATOR", false, 12, 1, "DoDrag(373, 250)", ""},
      // ... and that strip in the 3D studio's window: 373 - 16, 250 - 192.
      {"ANIMATOR", false, 28, 0, "DoDrag(357, 58)", "", true},
      // Where the organizer placed the view, e.g. the mixer strip.
      {"MIXER", true, 12, 1, "DoDrag(178, 106)", ""},
      {"MAIN", false, 26, 2, "DoDrag(362, 104)", "message -1 Title|No background here|OK|"},
      {"MAIN", false, 12, 2, "DoDrag(362, 104)", "message -1 Title|M_NO_SAMPLE_DROP|OK|"},
      {"MAIN", false, 40, 2, "DoDrag(362, 104)", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.scene << " group " << c.groupShown << " answer " << c.engineAnswer);
    DropRig rig;
    rig.placing.actualScene = c.scene;
    rig.placing.placed = c.placed;
    rig.placing.left = 200;
    rig.placing.top = 150;
    rig.pool.actualGroupNum = c.groupShown;
    if (c.animatorInsideMain) {
      // MAIN's window at 10,32 and ANIMATOR's at 26,224 put the animator 16,192 into the main
      // scene; the expected point is 373 - 16, 250 - 192.
      rig.skin.sceneWindows[rig.skin.GetSceneIndex("MAIN")] = {10, 32, 1280, 960};
      rig.skin.sceneWindows[rig.skin.GetSceneIndex("ANIMATOR")] = {26, 224, 1248, 632};
    }
    rig.image.xSample = rig.image.ySample = 12;
    rig.engine.Answer("GetDropPos", 0, 400.0, 300.0);
    // The engine's DoDrag answer is kept in dragResult. Answer 2 brings a message keyed by the
    // pool's shown group, except group 40, which has no key.
    rig.engine.Answer("DoDrag", c.engineAnswer);
    // Kick Loop followed by 504 NULs, 513 characters in all; afterwards the job is expected to
    // leave 513 spaces in the buffer.
    UniMatrix::sampleNameBuffer = std::string("Kick Loop") + std::string(504, '\0');
    UniMatrix::dragImageShown = true;
    UniMatrix::dropFlag = 1;
    UniMatrix::HandleEngineDrop();
    EXPECT_TRUE(Has(rig.engine.Calls(), c.expectedDrag));
    EXPECT_EQ(UniMatrix::dragResult, c.engineAnswer);
    // An empty expected message means no message line at all; otherwise there is just one.
    EXPECT_EQ(Has(rig.log, c.expectedMessage), *c.expectedMessage != '\0');
    const auto messages = std::count_if(rig.log.begin(), rig.log.end(), [](const std::string& l) {
      return l.rfind("message ", 0) == 0;
    });
    EXPECT_EQ(messages, *c.expectedMessage != '\0' ? 1 : 0);
    EXPECT_EQ(UniMatrix::dropFlag, 0);
    EXPECT_FALSE(UniMatrix::dragImageShown);
    EXPECT_EQ(UniMatrix::sampleNameBuffer, std::string(513, ' '));
  }
}

TEST(DragsAndDrops, ADropWithoutAnImageOrTakenByAScreenMakesNoClip) {
  struct Case {
    const char* scene;
    bool imageShown;
    double x;
  };
  // No image; the FX studio's button; a taken drop.
  for (const Case& c :
       {Case{"MAIN", false, 400.0}, Case{"MAIN", true, 70.0}, Case{"FXBOX", true, 400.0}}) {
    SCOPED_TRACE(testing::Message() << c.scene << " image " << c.imageShown << " x " << c.x);
    DropRig rig;
    rig.placing.actualScene = c.scene;
    // With x at 70 the point 70,70 lies on the FX studio button; the other cases keep x at 400.
    rig.engine.Answer("GetDropPos", 0, c.x, 70.0);
    UniMatrix::sampleNameBuffer = "Kick Loop";
    UniMatrix::dragImageShown = c.imageShown;
    UniMatrix::dropFlag = 1;
    UniMatrix::HandleEngineDrop();
    for (const std::string& call : rig.engine.Calls())
      EXPECT_EQ(call.find("DoDrag"), std::string::npos) << call;
    EXPECT_EQ(UniMatrix::dropFlag, 0);
    EXPECT_FALSE(UniMatrix::dragImageShown);
  }
}

TEST(DragsAndDrops, APointFarOutsideTheScreenStaysInsideThirtyTwoBits) {
  DropRig rig;
  // Taking the origins off INT32_MIN would fall below the 32-bit range, and x is expected to stay
  // at INT32_MIN while y gives 300 - 152 - 32 = 116.
  rig.engine.Answer("GetDropPos", 0, double(std::numeric_limits<int32_t>::min()), 300.0);
  rig.image.xSample = 12;
  UniMatrix::sampleNameBuffer = "Kick Loop";
  UniMatrix::dragImageShown = true;
  UniMatrix::HandleEngineDrop();
  EXPECT_TRUE(Has(rig.engine.Calls(), "DoDrag(-2147483648, 116)"));
}

TEST(DragsAndDrops, TheFxStudioButtonIsHitStrictlyInsideItsRectangle) {
  struct Case {
    int32_t x, y;
    bool on;
  };
  // The button: 50,60 with size 40x20.
  for (const Case& c : {Case{51, 61, true}, Case{89, 79, true}, Case{50, 70, false},
                        Case{90, 70, false}, Case{70, 60, false}, Case{70, 80, false}}) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    DropRig rig;
    // The edge cases miss on every side: x 50 and 90, y 60 and 80.
    EXPECT_EQ(UniMatrix::IsOnFxStudioButton(c.x, c.y), c.on);
  }
}

TEST(DragsAndDrops, ARefusedClipIsExplainedByTheGroupThePoolShows) {
  struct Case {
    int32_t group;
    const char* key;
  };
  // The cases probe the ends of each band: 1 to 24 give the sample key, 25 to 27 the background
  // key and 28 to 32 the object key, while 0 and 33 give none.
  for (const Case& c : {Case{0, ""}, Case{1, "M_NO_SAMPLE_DROP"}, Case{24, "M_NO_SAMPLE_DROP"},
                        Case{25, "M_NO_BG_DROP"}, Case{27, "M_NO_BG_DROP"},
                        Case{28, "M_NO_OBJECT_DROP"}, Case{32, "M_NO_OBJECT_DROP"}, Case{33, ""}}) {
    EXPECT_EQ(UniMatrix::RefusedDropTextKey(c.group), c.key) << c.group;
  }
}

// A catalogue that takes every inserted file as record 40 of 4.5 beats, or
// refuses it.
class ImportingCatalogue : public CatalogueModule {
 public:
  // Logs the path, whether to refresh, the name and the group; a 0 answer makes the insert fail.
  int32_t InsertSample(const std::string& path, bool refresh, const std::string& name,
                       int32_t group) override {
    inserted.push_back(path + " " + (refresh ? "refresh" : "") + " '" + name + "' " +
                       std::to_string(group));
    return answer;
  }
  // Only record 40 has a clip, so a failed insert (0) leads to no clip.
  std::optional<ClipSource> ClipOf(int32_t record) override {
    if (record != 40) return std::nullopt;
    return ClipSource{"Loop", "/waves/LOOP.wav", 4.5, 12};
  }
  int32_t answer = 40;
  Log inserted;
};

TEST(DragsAndDrops, ADroppedWaveFileBecomesASampleAndAClipAtTheMouse) {
  struct Case {
    const char* name;
    std::string bytes;
    int32_t catalogueAnswer;
    bool inserted;
    bool clip;
  };
  const std::string wave = testsupport::WaveBytes(std::vector<int16_t>(1000, 100));
  // Only wave files of at least 200 bytes reach the catalogue. The 22050 Hz wave and the .txt name
  // are skipped before any insert.
  const Case cases[] = {
      {"LOOP.WAV", wave, 40, true, true},
      // Too little sample data for the catalogue: no clip of the empty record.
      {"short.wav", wave, 0, true, false},
      {"slow.wav", testsupport::WaveBytes(std::vector<int16_t>(1000, 100), 1, 22050), 40, false,
       false},
      // 199 bytes are too short, 200 are not.
      {"tiny.wav", testsupport::WaveBytes(std::vector<int16_t>(77, 1)) + "x", 40, false, false},
      {"small.wav", testsupport::WaveBytes(std::vector<int16_t>(78, 1)), 40, true, true},
      {"notes.txt", wave, 40, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DropRig rig;
    ImportingCatalogue samples;
    samples.answer = c.catalogueAnswer;
    UniMatrix::catalogue = &samples;
    rig.image.xSample = rig.image.ySample = 12;
    rig.arrows.cursorX = 400;
    rig.arrows.cursorY = 300;
    std::string path = rig.dir.Folder() + c.name;
    testsupport::WriteFile(path, c.bytes);
    // An inserted file goes in with refresh, an empty name and group 12, and the clip lands at the
    // mouse point in arranger coordinates.
    UniMatrix::DropFileIntoArranger(path);
    EXPECT_EQ(samples.inserted, c.inserted ? Log{path + " refresh '' 12"} : Log{});
    // 400 - 16 - 10 - 12, 300 - 152 - 32 - 12; 4.5 beats to the even 4
    EXPECT_EQ(Has(rig.engine.Calls(),
                  "ArrangerCreateNewClipAt(362, 104, 4, \"Loop\", "
                  "\"/waves/LOOP.wav\", 1, 12, 0, 0, 0, 0, -1)"),
              c.clip);
  }
}

TEST(DragsAndDrops, OtherAddressesAreNeitherFetchedNorOpened) {
  for (const char* address :
       {"ftp://host/LOOP.wav", "file:///tmp/LOOP.wav", "//host/share/LOOP.wav"}) {
    SCOPED_TRACE(address);
    DropRig rig;
    ImportingCatalogue samples;
    UniMatrix::catalogue = &samples;
    UniMatrix::webWavesFolder = rig.dir.Folder() + "WEBWAVES/";
    std::string path = address;
    // An address that is not http or https starts no transfer, inserts nothing and leaves the path
    // as it was given.
    UniMatrix::DropFileIntoArranger(path);
    EXPECT_FALSE(UniMatrix::WebDropsRunning());
    EXPECT_TRUE(samples.inserted.empty());
    EXPECT_EQ(path, address);
  }
}

TEST(DragsAndDrops, AWebAddressGivesAFileNameThatStaysInItsFolder) {
  struct Case {
    const char* address;
    const char* name;  // empty: refused
  };
  // The name is the last path segment without query or fragment, ending in .wav or .mp3 in any
  // case. It is refused if it starts with a dot, ends in a slash, is empty or holds a backslash, a
  // newline or an encoded slash. The scheme is matched in any case.
  for (const Case& c : {
           Case{"http://host/LOOP.wav", "LOOP.wav"},
           Case{"HTTPS://host/a/b/Loop.WAV?take=1#end", "Loop.WAV"},
           Case{"http://host/Zorvo_AM.ini", ""},
           Case{"http://host/loop.mp3", "loop.mp3"},
           Case{"http://host/a%2F..%2Fb.wav", ""},
           Case{"http://host/..wav", ""},
           Case{"http://host/.wav", ""},
           Case{"http://host/.hidden.wav", ""},
           Case{"http://host/a\\b.wav", ""},
           Case{"http://host/a\nb.wav", ""},
           Case{"http://host/loop.wav/", ""},
           Case{"http://host", ""},
           Case{"ftp://host/loop.wav", ""},
       }) {
    EXPECT_EQ(UniMatrix::WebFileName(c.address), c.name) << c.address;
  }
}

// A progress window whose modal run ticks the decoder as the window's timer
// would, until the decoder closes it, or presses Cancel at the first bar.
class TickingWindow final : public IProgressWindow {
 public:
  MP3Decode* decode = nullptr;
  bool cancelAtFirstBar = false;
  bool cancel = false;
  // Counts ShowModal runs; each converted MP3 is expected to add one.
  int shows = 0;

  // Clears any earlier Cancel so each conversion starts with it unpressed.
  void Starten(const std::string&) override { cancel = false; }
  void ShowModal() override {
    ++shows;
    m_open = true;
    // The tick cap only ends a run that would otherwise never close.
    for (int ticks = 0; m_open && ticks < 100000; ++ticks) {
      // Once SetProzent has been called, the loop sets Cancel and leaves without ticking again.
      if (cancelAtFirstBar && m_bars > 0) {
        cancel = true;
        break;
      }
      decode->DTimer_Timer();
    }
    m_open = false;
  }
  void SetProzent(double) override { ++m_bars; }
  void Beenden() override { m_open = false; }
  bool GetCancelClick() const override { return cancel; }
  void SetCancelClick(bool c) override { cancel = c; }

 private:
  bool m_open = false;
  int m_bars = 0;
};

class NoTimer final : public IFormTimer {
 public:
  // Never fires, so only TickingWindow's loop drives the decoder.
  void Start(uint32_t, std::function<void()>) override {}
  void Stop() override {}
};

// The outside decoder library, linked into the test.
class LinkedConverter final : public IMp3Converter {
 public:
  int32_t SoundPlay(const std::string& source, int32_t unused,
                    const std::string& destination) override {
    // Forwards to the linked library's global functions.
    return ::SoundPlay(source.c_str(), unused, destination.c_str());
  }
  int32_t SoundSchritt(int32_t command) override { return ::SoundSchritt(command); }
};

// The drops decode through a real decoder behind a ticking window.
struct Mp3Rig {
  // The window ticks this decoder and UniMatrix converts through it. The destructor clears the
  // global so a later test does not reach a destroyed decoder.
  Mp3Rig() {
    window.decode = &decode;
    UniMatrix::mp3Decode = &decode;
  }
  ~Mp3Rig() { UniMatrix::mp3Decode = nullptr; }
  TickingWindow window;
  LinkedConverter converter;
  NoTimer timer;
  // Declared last because it takes the window, converter and timer by reference.
  MP3Decode decode{window, converter, timer};
};

// Collects the transfers until none runs (the guard only ends a hang).
void FinishWebDrops() {
  // 6000 rounds with 5 ms sleeps bound the wait to about 30 seconds.
  for (int i = 0; i < 6000 && UniMatrix::WebDropsRunning(); ++i) {
    // Polling hands finished transfers on before the next check of whether any is running.
    UniMatrix::PollWebDrops();
    if (UniMatrix::WebDropsRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_FALSE(UniMatrix::WebDropsRunning());
}

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  // A folder that was never made gives an empty list.
  if (!std::filesystem::is_directory(folder)) return names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  // Sorted so tests can compare against a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(DragsAndDrops, ADroppedWaveAddressIsFetchedIntoItsFolderAndPlaced) {
  testsupport::TinyServer server;
  const std::string wave = testsupport::WaveBytes(std::vector<int16_t>(1000, 100));
  server.Serve("/LOOP.wav", wave);
  DropRig rig;
  ImportingCatalogue samples;
  UniMatrix::catalogue = &samples;
  rig.arrows.cursorX = 400;
  rig.arrows.cursorY = 300;
  rig.image.xSample = rig.image.ySample = 12;
  const std::string folder = rig.dir.Folder() + "WEBWAVES/";
  UniMatrix::webWavesFolder = folder;
  // The same address twice: two files, neither replaced.
  for (int i = 0; i < 2; ++i) {
    std::string path = server.Url("/LOOP.wav");
    UniMatrix::DropFileIntoArranger(path);
    FinishWebDrops();
  }
  // The second fetch of the same name gets " (2)" before the extension instead of replacing the
  // first.
  EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"LOOP (2).wav", "LOOP.wav"}));
  EXPECT_TRUE(testsupport::ReadFile(folder + "LOOP (2).wav") == wave);
  EXPECT_EQ(samples.inserted,
            (Log{folder + "LOOP.wav refresh '' 12", folder + "LOOP (2).wav refresh '' 12"}));
  EXPECT_TRUE(Has(rig.engine.Calls(),
                  "ArrangerCreateNewClipAt(362, 104, 4, \"Loop\", "
                  "\"/waves/LOOP.wav\", 1, 12, 0, 0, 0, 0, -1)"));
}

TEST(DragsAndDrops, AWebDropThatIsRefusedOrFailsLeavesNoFile) {
  testsupport::TinyServer server;
  struct Case {
    const char* name;
    std::string address;
    int requests;
  };
  // Refused names and the ftp address make no request; the 404, the endless address and the
  // damaged MP3 each make one.
  const Case cases[] = {
      {"program settings", server.Url("/Zorvo_AM.ini"), 0},
      {"leaving the folder", server.Url("/x/..%2F..%2Fb.wav"), 0},
      {"ftp", "ftp://127.0.0.1:1/loop.wav", 0},
      {"404", server.Url("/missing.wav"), 1},
      {"endless", server.Url("/endless.wav"), 1},
      {"damaged mp3", server.Url("/damaged.mp3"), 1},
  };
  // 5000 'U' bytes, which the decoder cannot read as MP3.
  server.Serve("/damaged.mp3", std::string(5000, 'U'));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Requests are counted as a difference because the server lives across the cases.
    const int before = server.Requests();
    DropRig rig;
    Mp3Rig mp3;
    ImportingCatalogue samples;
    UniMatrix::catalogue = &samples;
    // Limits a fetch to 1 MiB.
    UniMatrix::webDropMaxBytes = 1024 * 1024;
    const std::string folder = rig.dir.Folder() + "WEBWAVES/";
    UniMatrix::webWavesFolder = folder;
    std::string path = c.address;
    UniMatrix::DropFileIntoArranger(path);
    FinishWebDrops();
    EXPECT_EQ(server.Requests() - before, c.requests);
    EXPECT_TRUE(FilesIn(folder).empty());
    EXPECT_TRUE(samples.inserted.empty());
  }
}

TEST(DragsAndDrops, ADroppedMp3BecomesAWaveInItsFolderAndAClip) {
  struct Case {
    const char* name;
    double seconds;  // 0: a damaged file
    bool cancel;
    std::vector<std::string> files;  // in WEBWAVES afterwards
  };
  const Case cases[] = {
      {"LOOP.MP3", 1, false, {"LOOP.wav"}},
      {"damaged.mp3", 0, false, {}},
      // 60 s take more than one tick of the window's timer.
      {"cancelled.mp3", 60, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DropRig rig;
    Mp3Rig mp3;
    mp3.window.cancelAtFirstBar = c.cancel;
    ImportingCatalogue samples;
    UniMatrix::catalogue = &samples;
    rig.image.xSample = rig.image.ySample = 12;
    rig.arrows.cursorX = 400;
    rig.arrows.cursorY = 300;
    const std::string folder = rig.dir.Folder() + "WEBWAVES/";
    UniMatrix::webWavesFolder = folder;
    const std::string source = rig.dir.Folder() + c.name;
    if (c.seconds > 0)
      ASSERT_TRUE(mp3fixture::WriteMp3(source, mp3fixture::Sine(c.seconds, 44100, 2), 2, 44100));
    else
      testsupport::WriteFile(source, std::string(5000, 'U'));
    std::string path = source;
    // The conversion runs inside this call through the modal window, so the folder is checked
    // right after it without polling. LOOP.MP3 becomes LOOP.wav.
    UniMatrix::DropFileIntoArranger(path);
    EXPECT_EQ(FilesIn(folder), c.files);
    const bool imported = !c.files.empty();
    // The conversion shows its progress window.
    if (c.seconds > 0) {
      EXPECT_EQ(mp3.window.shows, 1);
    }
    EXPECT_EQ(samples.inserted, imported ? Log{folder + "LOOP.wav refresh '' 12"} : Log{});
    EXPECT_EQ(Has(rig.engine.Calls(),
                  "ArrangerCreateNewClipAt(362, 104, 4, \"Loop\", "
                  "\"/waves/LOOP.wav\", 1, 12, 0, 0, 0, 0, -1)"),
              imported);
    // The dropped file stays where it was.
    EXPECT_TRUE(std::filesystem::exists(source));
  }
}

TEST(DragsAndDrops, ADroppedMp3AddressIsFetchedConvertedAndPlaced) {
  testsupport::TinyServer server;
  DropRig rig;
  Mp3Rig mp3;
  const std::string made = rig.dir.Folder() + "made.mp3";
  ASSERT_TRUE(mp3fixture::WriteMp3(made, mp3fixture::Sine(1, 44100, 2), 2, 44100));
  server.Serve("/LOOP.MP3", testsupport::ReadFile(made));
  ImportingCatalogue samples;
  UniMatrix::catalogue = &samples;
  const std::string folder = rig.dir.Folder() + "WEBWAVES/";
  UniMatrix::webWavesFolder = folder;
  // Twice: two WAVs, neither replaced; the fetched MP3s are gone.
  for (int i = 0; i < 2; ++i) {
    std::string path = server.Url("/LOOP.MP3");
    UniMatrix::DropFileIntoArranger(path);
    FinishWebDrops();
  }
  EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"LOOP (2).wav", "LOOP.wav"}));
  EXPECT_EQ(samples.inserted,
            (Log{folder + "LOOP.wav refresh '' 12", folder + "LOOP (2).wav refresh '' 12"}));
  // One progress window per fetched MP3.
  EXPECT_EQ(mp3.window.shows, 2);
}

}  // namespace
}  // namespace korvan::test::program
