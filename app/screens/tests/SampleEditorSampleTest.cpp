// The effects studio's edited sample on the shell's recording fakes: the two
// wave editors set up, drops into the editor or to the vocoder, the copy into
// the engine's edit buffer (bounded to the span the engine lent), playback,
// and the save with its name question.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "MixerScreenSupport.h"
#include "component/Component.h"
#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "screens/effects/zv_SampleEditor.h"
#include "testsupport/Files.h"

namespace korvan::test {
namespace {

using test::program::Has;

// A wave editor control with a wave of `frames` frames: answers the
// studio's questions and streams frame i as the sample pair (i, -i).
class RecordingWaveEditor : public WaveEditorElement {
 public:
  Log calls;
  int32_t frames = 0;
  // The length LoadMix gives a file that exists. At the rate of 44100, 88200 frames is the "2.0 s"
  // that the set-up test expects on the time display.
  int32_t framesOnLoad = 88200;
  int32_t rate = 44100;
  int32_t selStart = 0;
  int32_t selEnd = 0;
  // Scroll and zoom in thousandths, answered to the studio. The tests expect the wave scroller to
  // read scroll1000 / 1000 and the zoom scroller to read 1 - zoom1000 / 1000. For example, 250 and
  // 1000 give 0.25 and 0.0, and 400 and 200 give 0.4 and 0.8.
  int32_t scroll1000 = 0;
  int32_t zoom1000 = 1000;
  // Set by every Method or MethodL call, which are the editing calls such as Cut(), and answered
  // by DataChangedSinceLastPlayback. The fake never clears it, so one edit keeps it true for the
  // rest of a test.
  bool changed = false;

  // Query commands answer from the fields and are not logged. Every other one-word command, such
  // as Play, Stop or ReDraw, is logged and answered with 1.
  int32_t Word(const std::string& command) override {
    if (command == "GetSelectionStart") return selStart;
    if (command == "GetSelectionEnd") return selEnd;
    if (command == "GetLengthSamples") return frames;
    if (command == "GetFrequency") return rate;
    if (command == "DataChangedSinceLastPlayback") return changed ? 1 : 0;
    if (command == "GetScroll1000") return scroll1000;
    if (command == "GetZoom1000") return zoom1000;
    calls.push_back(command);
    return 1;
  }
  int32_t WordL(const std::string& command, int32_t value) override {
    calls.push_back(command + " " + std::to_string(value));
    return 1;
  }
  int32_t WordLL(const std::string& command, int32_t a, int32_t b) override {
    // SetSelection takes a start and a length, so the end is a + b. "SetSelection 3000 0" leaves
    // selStart and selEnd both at 3000, which is an empty selection at the cursor.
    if (command == "SetSelection") {
      selStart = a;
      selEnd = a + b;
      calls.push_back(command + " " + std::to_string(a) + " " + std::to_string(b));
      return 1;
    }
    // Any two-argument command other than SetSelection and Stream answers 0 and is not logged.
    if (command != "Stream") return 0;
    calls.push_back("Stream " + std::to_string(b));
    // a is the buffer handle and b the frame count. Each frame is two 16-bit channels, so b * 4
    // bytes are looked up. The product is widened to 64 bits first, and a failed lookup answers 0
    // without writing.
    void* buffer = platform::component::BufferTable::Instance().Lookup(a, int64_t{b} * 4);
    if (buffer == nullptr) return 0;
    auto* out = static_cast<int16_t*>(buffer);
    // Frame i carries selStart + i on the left and its negative on the right, so a test can tell
    // where the copy began. A selection from 1000 gives 1000 and -1000 first, and frame 499 gives
    // 1499.
    for (int32_t i = 0; i < b; ++i) {
      out[2 * i] = static_cast<int16_t>(selStart + i);
      out[2 * i + 1] = static_cast<int16_t>(-(selStart + i));
    }
    return 1;
  }
  int32_t WordF(const std::string& command, float value) override {
    char text[32];
    // %g keeps short values short: a zoom of 0.75 logs as "Zoom 0.75", which the scroller test
    // compares.
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    calls.push_back(command + " " + text);
    return 1;
  }
  int32_t WordS(const std::string& command, const std::string& text) override {
    calls.push_back(command + " " + text);
    return 1;
  }
  int32_t WordSSS(const std::string& command, const std::string& a, const std::string& b,
                  const std::string& c) override {
    calls.push_back(command + " " + a + "|" + b + "|" + c);
    return 1;
  }
  int32_t Method(const std::string& method) override {
    calls.push_back(method + "()");
    changed = true;
    return 1;
  }
  int32_t MethodL(const std::string& method, int32_t value) override {
    calls.push_back(method + "(" + std::to_string(value) + ")");
    changed = true;
    return 1;
  }
  // The frame count depends only on whether the path exists. A missing file, such as the vocoder's
  // "null" wave, loads as 0 frames. Every load also clears the selection.
  int32_t LoadMix(const std::string& path) override {
    calls.push_back("LoadMix " + path);
    frames = testsupport::Exists(path) ? framesOnLoad : 0;
    selStart = selEnd = 0;
    return 1;
  }
  int32_t Save(const std::string& path, bool header) override {
    calls.push_back("Save " + path);
    return 1;
  }
  // Hands back everything logged so far and leaves the log empty, so each check sees only the
  // calls since the previous Take.
  Log Take() {
    Log out;
    out.swap(calls);
    return out;
  }
};

// Samples with a wave file of their own and samples of the block file.
class StudioCatalogue : public CatalogueModule {
 public:
  // Name to record index. An unknown name, such as "gone", answers 0.
  std::map<std::string, int32_t> records;
  // Record to wave path. A record without an entry answers an empty path. Records 11 and 12 have
  // none, and the block-sample test expects them to be unpacked through DecompressSample.
  std::map<int32_t, std::string> waves;
  Log unpacked;
  Log inserted;

  int32_t RecordIndex(const std::string& name) override {
    const auto found = records.find(name);
    return found != records.end() ? found->second : 0;
  }
  std::string WavePath(int32_t record) override {
    const auto found = waves.find(record);
    return found != waves.end() ? found->second : std::string();
  }
  // Writes a stub wave at the target, so the following LoadMix finds the file and gets
  // framesOnLoad frames.
  void DecompressSample(int32_t record, const std::string& target) override {
    unpacked.push_back(std::to_string(record) + " " + target);
    testsupport::WriteFile(target, "RIFF");
  }
  // Logs only the path and answers the fixed record 20000, whatever the name or group.
  int32_t InsertSample(const std::string& path, bool refresh, const std::string& name,
                       int32_t group) override {
    inserted.push_back(path);
    return 20000;
  }
};

// Hands the studio the main editor for FX_WAVEEDITOR and the vocoder display for FX_VOCODERWAVE,
// and null for any other name.
class EditorSkin : public MixerSkin {
 public:
  using MixerSkin::MixerSkin;
  RecordingWaveEditor main;
  RecordingWaveEditor vocoder;
  WaveEditorElement* WaveEditor(const std::string& name) override {
    if (name == "FX_WAVEEDITOR") return &main;
    if (name == "FX_VOCODERWAVE") return &vocoder;
    return nullptr;
  }
  // Reads the scroller map with operator[], so a scroller that was never set reads 0.0 and is
  // added to the map.
  double GetScrollerValueDbl(int32_t elementindex) override { return scrollers[elementindex]; }
};

class EditedSample : public ::testing::Test {
 protected:
  // The order matters. The maker is registered before SetUpProduct so that the product builds a
  // zv_SampleEditor, and every element is named before init. The holow file and its catalogue
  // record exist before FirstInit, so the sample that SecondInit loads by default resolves to a
  // real file.
  EditedSample() {
    Shell().makers.sampleEditor = [] { return std::make_unique<zv_SampleEditor>(); };
    rig.SetUpProduct();
    rig.StartEngine();
    for (const std::string& name : zv_SampleEditor::ElementNames()) skin.Name(name);
    skin.Name("MA_DISPLAY_NAME");
    skin.Name("MA_DISPLAY_TIME");
    skin.scenes.push_back("VOCODER");
    // The top of the vocoder page's window. The drop test uses y 600 as the edge between the
    // editor and the vocoder.
    skin.sceneWindows[skin.GetSceneIndex("VOCODER")].top = 600;
    skin.init("", "", "", "", true, "", false, 0);
    Shell().skin = &skin;
    UniMatrix::nameIndexCollection = skin.GetNameIndexCollection();
    UniMatrix::persistenceMaster = &skin.store;
    UniMatrix::appPath = rig.program;
    UniMatrix::catalogue = &catalogue;
    // Points the arranger's display fields at the named elements, so the name and time texts show
    // up as SetText lines with those indices.
    UniMatrix::modules.arranger->DISPLAY_NAME_I = Index("MA_DISPLAY_NAME");
    UniMatrix::modules.arranger->DISPLAY_TIME_I = Index("MA_DISPLAY_TIME");
    skin.module = &Studio();
    UniMatrix::bpmBase = 140.0;
    holow = rig.dir.Folder() + "samples/holow 01.wav";
    testsupport::WriteFile(holow, "RIFF");
    catalogue.records["holow 01"] = 5;
    catalogue.waves[5] = holow;
    Studio().FirstInit();
  }
  // Clears the globals that the constructor set, so the next fixture does not reach this one's
  // catalogue, path or skin engine after they are destroyed.
  ~EditedSample() override {
    UniMatrix::effectPresetStrings.clear();
    UniMatrix::catalogue = nullptr;
    UniMatrix::appPath.clear();
    ToolBox().SetSkinEngine(nullptr);
  }

  // Runs the second set-up and then throws away everything it logged on both editors, in the shell
  // log and at the engine, so a test's checks cover only its own steps.
  void SetUpStudio() {
    Studio().SecondInit();
    skin.main.Take();
    skin.vocoder.Take();
    rig.log.clear();
    Engine();
  }
  zv_SampleEditor& Studio() {
    return static_cast<zv_SampleEditor&>(*UniMatrix::modules.sampleEditor);
  }
  int32_t Index(const std::string& name) { return skin.elements.at(name).index; }
  std::string I(const std::string& name) { return std::to_string(Index(name)); }
  // Sends an "FN" command for the element, addressed by its name and its skin index, with an
  // optional value.
  int32_t Send(const std::string& name, const std::string& value = "") {
    return Studio().TakeCommand("FN", "", name, Index(name), value);
  }
  // The studio reads the button's state: "active" starts playback, and "passive" stops it, as the
  // second half of the play test shows with EditPlay(0).
  int32_t Play() {
    skin.states[Index("FX_PLAY")] = "active";
    return Send("FX_PLAY");
  }
  // Returns the engine calls without the MousePointer ones and clears the engine's record.
  Log Engine() {
    Log calls;
    for (const std::string& call : rig.engine.Calls()) {
      if (call.find("MousePointer") == std::string::npos) calls.push_back(call);
    }
    rig.engine.Clear();
    return calls;
  }
  std::string SaveFolder() { return rig.dir.Folder() + "app/EFFECSAV/"; }

  test::program::ShellRig rig;
  EditorSkin skin{rig.log};
  StudioCatalogue catalogue;
  std::string holow;
};

TEST_F(EditedSample, SetUpConfiguresBothEditorsAndLoadsTheDefaultSample) {
  skin.main.scroll1000 = 250;
  skin.main.zoom1000 = 1000;
  Studio().SecondInit();
  const Log main = skin.main.Take();
  // Table A for the main editor, then the default sample.
  const Log configured(main.begin(), main.begin() + 10);
  EXPECT_EQ(
      configured,
      (Log{"SetBackGroundPicture zorvo92.bmp", "SetForeGroundPicture zorvo93.bmp|DrawStretched|",
           "SetMemoryMappedMode 1", "SetUseMouseRghtOnOff 0", "SetUseMouseLeftOnOff 1",
           "SetVerticalTouchBorderSize 0", "SetTempWavsPathAndName " + rig.program + "|WEtemp|.tmp",
           "SetMouseInvertMask 32896", "SetZeroLineRgb 13948116", "SetLoopMode 1"}));
  EXPECT_TRUE(Has(main, "LoadMix " + holow));
  EXPECT_EQ(
      skin.vocoder.Take(),
      (Log{"SetBackGroundPicture zorvo94.bmp", "SetForeGroundPicture zorvo95.bmp|DrawStretched|",
           "SetMemoryMappedMode 1", "SetUseMouseRghtOnOff 0", "SetUseMouseLeftOnOff 0",
           "RenderCursor 0", "LoadMix " + rig.program + "null", "CloseAndEmptyButHoldGrafix",
           "SetZeroLineRgb 13948116"}));
  EXPECT_EQ(skin.store.GetPersistantValue("fxSamName", 2), "holow 01");
  // The scrollers at the editor's view: position 0.25, zoom 1 - 1.
  EXPECT_EQ(Studio().scrollValue, 0.25);
  EXPECT_EQ(Studio().zoomValue, 1.0);
  EXPECT_EQ(skin.scrollers[Index("FX_WAVE_SCROLL")], 0.25);
  EXPECT_EQ(skin.scrollers[Index("FX_ZOOM_SCROLL")], 0.0);
  // The whole wave went to the engine at the editor's rate.
  const Log engine = Engine();
  EXPECT_TRUE(Has(engine, "SetEditorSampleRate(44100)"));
  // The whole wave of 88200 frames is allocated, starting at position 0.
  EXPECT_TRUE(Has(engine, "AlocateEditSample(88200)"));
  EXPECT_TRUE(Has(engine, "EditSamplePosIs(0)"));
  EXPECT_EQ(Studio().handedStart, -1);
  EXPECT_TRUE(Studio().editFileSaved);
  EXPECT_TRUE(Has(rig.log, "skin.SetText " + I("MA_DISPLAY_NAME") + " HOLOW 01"));
  // 88200 frames / 44100 Hz = 2.0 s.
  EXPECT_TRUE(Has(rig.log, "skin.SetText " + I("MA_DISPLAY_TIME") + " 2.0 s"));
}

// "gone" has no record, so RecordIndex answers 0 and nothing is loaded or allocated.
TEST_F(EditedSample, ANameTheCatalogueLacksLoadsNothing) {
  skin.store.SetPersistantValue(2, "fxSamName", "gone");
  Studio().SecondInit();
  for (const std::string& call : skin.main.Take())
    EXPECT_EQ(call.rfind("LoadMix", 0), std::string::npos);
  EXPECT_FALSE(Has(Engine(), "AlocateEditSample(88200)"));
}

// The selection 1000 to 1500 is 500 frames. The engine lends 1000 int16 values, which are 500
// stereo frames, and only that many frames are streamed.
TEST_F(EditedSample, PlayHandsTheSelectionIntoTheLentSpanOnly) {
  SetUpStudio();
  skin.main.selStart = 1000;
  skin.main.selEnd = 1500;
  EXPECT_EQ(Play(), 1);
  EXPECT_TRUE(Studio().playEditor);
  EXPECT_EQ(Engine(), (Log{"EditorDataChanged()", "AlocateEditSample(500)", "EditSamplePosIs(1000)",
                           "EditPlay(1)"}));
  const std::span<int16_t> lent = rig.bridge.EditSample();
  ASSERT_EQ(lent.size(), 1000u);
  EXPECT_EQ(lent[0], 1000);
  EXPECT_EQ(lent[1], -1000);
  // Index 998 is the left channel of frame 499: 1000 + 499 = 1499.
  EXPECT_EQ(lent[998], 1499);
  EXPECT_EQ(skin.main.Take(), (Log{"Play", "Stream 500", "Stop"}));

  // The same selection unchanged: the engine is not told of a change.
  skin.states[Index("FX_PLAY")] = "passive";
  Send("FX_PLAY");
  EXPECT_FALSE(Studio().playEditor);
  EXPECT_TRUE(Has(Engine(), "EditPlay(0)"));
  // Play is logged through Word, which does not set changed. The same selection with no edit
  // therefore sends no EditorDataChanged.
  Play();
  EXPECT_FALSE(Has(Engine(), "EditorDataChanged()"));

  // A refused allocation: no copy, nothing plays, the button goes back.
  Send("FX_STOP");
  skin.main.Take();
  // The engine refuses the allocation with -1.
  rig.engine.Answer("AlocateEditSample", -1);
  EXPECT_EQ(Play(), 1);
  EXPECT_FALSE(Studio().playEditor);
  EXPECT_EQ(skin.states[Index("FX_PLAY")], "passive");
  EXPECT_FALSE(Has(Engine(), "EditPlay(1)"));
  EXPECT_FALSE(Has(skin.main.Take(), "Stream 500"));
}

TEST_F(EditedSample, BeforeTheEngineStartedNothingReachesItAndNothingPlays) {
  // The engine counts as not started. The wave still loads into the editor, but no call reaches
  // the engine.
  rig.bridge.audioPI = false;
  Studio().SecondInit();
  EXPECT_TRUE(Has(skin.main.Take(), "LoadMix " + holow));
  EXPECT_TRUE(Engine().empty());
  EXPECT_EQ(Play(), 1);
  EXPECT_FALSE(Studio().playEditor);
  EXPECT_EQ(skin.states[Index("FX_PLAY")], "passive");
  // Nothing is streamed, neither the whole wave of 88200 frames nor any part of it.
  EXPECT_FALSE(Has(skin.main.Take(), "Stream 88200"));
  EXPECT_TRUE(Engine().empty());
}

TEST_F(EditedSample, PlayWithThePlaceholderIsRefused) {
  SetUpStudio();
  // The placeholder flag makes Play answer 0 and leaves the button passive.
  Studio().nullFlag = true;
  EXPECT_EQ(Play(), 0);
  EXPECT_EQ(skin.states[Index("FX_PLAY")], "passive");
  EXPECT_FALSE(Studio().playEditor);
  EXPECT_TRUE(Engine().empty());
}

TEST_F(EditedSample, AnEditWhilePlayingStopsFirstAndTheNextPlaySavesTheWave) {
  SetUpStudio();
  Play();
  skin.main.Take();
  // A cut while playing logs Stop before Cut(). Cut() goes through Method, so changed becomes true
  // and the edited wave counts as unsaved.
  EXPECT_EQ(Send("FX_CUT"), 1);
  EXPECT_FALSE(Studio().playEditor);
  EXPECT_EQ(skin.states[Index("FX_PLAY")], "passive");
  EXPECT_EQ(skin.main.Take(), (Log{"Stop", "Cut()"}));
  EXPECT_FALSE(Studio().editFileSaved);
  // The next play first saves the edited wave to SampleEdit.wav in the program folder.
  Play();
  const Log calls = skin.main.Take();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front(), "Save " + rig.program + "SampleEdit.wav");
  // The wave changed: the engine hears of it although start and length stay.
  EXPECT_TRUE(Has(Engine(), "EditorDataChanged()"));
  // Copy changes nothing and does not stop.
  EXPECT_EQ(Send("FX_COPY"), 1);
  EXPECT_TRUE(Studio().playEditor);
  EXPECT_TRUE(Studio().editFileSaved);
}

TEST_F(EditedSample, DropsGoToTheEditorOrToTheVocoder) {
  SetUpStudio();
  const std::string beat = rig.dir.Folder() + "samples/beat.wav";
  testsupport::WriteFile(beat, "RIFF");
  catalogue.waves[9] = beat;
  // page is the current sub-page, yDrop the drop's height, and carrier whether the sample is
  // expected at the vocoder rather than the editor.
  struct Case {
    const char* page;
    int32_t yDrop;
    bool carrier;
  };
  // The vocoder page's window starts at y 600.
  const Case cases[] = {{"EQ", -1, true},        {"EQ", 700, false},      {"VOCODER", 700, true},
                        {"VOCODER", 500, false}, {"VOCODER", 600, false}, {"vocoder", -1, true}};
  // On the vocoder page, only drops below y 600 go to the vocoder, and 600 itself goes to the
  // editor. A y of -1 goes to the vocoder on either page, and the page name is matched without
  // regard to case.
  for (const Case& c : cases) {
    Studio().actualSubScene = c.page;
    // The vocoder button is reset each round, so "active" proves that this drop switched it on.
    skin.states[Index("FX_VOCODER_ON")] = "passive";
    Studio().TakeDropEvent(10, c.yDrop, "beat", 9);
    const Log main = skin.main.Take();
    const Log vocoder = skin.vocoder.Take();
    const Log engine = Engine();
    EXPECT_EQ(Has(vocoder, "LoadMix " + beat), c.carrier) << c.page << " " << c.yDrop;
    EXPECT_EQ(Has(main, "LoadMix " + beat), !c.carrier) << c.page << " " << c.yDrop;
    EXPECT_EQ(Has(engine, "VocoderSetSound(\"" + beat + "\")"), c.carrier);
    if (c.carrier) {
      EXPECT_EQ(skin.states[Index("FX_VOCODER_ON")], "active");
      EXPECT_EQ(Studio().vocSamName, "beat");
      EXPECT_TRUE(Has(rig.log, "skin.SetText " + I("FX_NAME_TEXT") + " beat"));
    }
  }
}

TEST_F(EditedSample, BlockSamplesAreUnpackedIntoTheFirstTemporaryWave) {
  SetUpStudio();
  const std::string first = rig.program + "pxdEditTemp1.wav";
  // Neither record has a wave path, so both are unpacked into the same first temporary file. The
  // second overwrites the first, and the stored name follows the last drop.
  Studio().TakeDropEvent(0, 0, "kick a", 11);
  Studio().TakeDropEvent(0, 0, "kick b", 12);
  EXPECT_EQ(catalogue.unpacked, (Log{"11 " + first, "12 " + first}));
  EXPECT_EQ(Only(skin.main.Take(), "LoadMix "), (Log{first, first}));
  EXPECT_FALSE(Studio().nullFlag);
  EXPECT_EQ(skin.store.GetPersistantValue("fxSamName", 2), "kick b");
}

TEST_F(EditedSample, SavesTheSelectionOrTheWholeWaveThroughTheEngine) {
  SetUpStudio();
  // The engine's render answers status 0 and the text that ends up in the saved file.
  rig.engine.Answer("EditSaveSample", 0, 0, 0, "RIFF-rendered");
  // The selection 1000 to 5000.
  skin.main.selStart = 1000;
  skin.main.selEnd = 5000;
  // The name question proposes effect_001.wav. Answering 1 with an empty name accepts the
  // proposal.
  Studio().OrganizeContextMenu("K_SAVE_SAMPLE");
  EXPECT_TRUE(Has(rig.log, "messenger.ShowEdit 6 effect_001.wav"));
  Studio().DLT001_SampleName_Answer(1, "");
  Log engine = Engine();
  // The allocation is the selection's length, 5000 - 1000 = 4000, and the position of 1000 is sent
  // after it.
  const Log::iterator allocated =
      std::find(engine.begin(), engine.end(), "AlocateEditSample(4000)");
  ASSERT_NE(allocated, engine.end());
  EXPECT_NE(std::find(allocated, engine.end(), "EditSamplePosIs(1000)"), engine.end());
  EXPECT_EQ(testsupport::ReadFile(SaveFolder() + "effect_001.wav"), "RIFF-rendered");
  EXPECT_EQ(catalogue.inserted, Log{SaveFolder() + "effect_001.wav"});

  // No selection, the cursor at 3000: the whole wave, the cursor back.
  skin.main.selStart = skin.main.selEnd = 3000;
  skin.main.Take();
  rig.engine.Answer("EditSaveSample", 0, 0, 0, "RIFF-rendered");
  Studio().OrganizeContextMenu("K_SAVE_SAMPLE");
  Studio().DLT001_SampleName_Answer(1, "whole");
  EXPECT_TRUE(Has(Engine(), "AlocateEditSample(88200)"));
  const Log calls = skin.main.Take();
  EXPECT_EQ(calls.front(), "SetSelection 0 0");
  EXPECT_EQ(Log(calls.end() - 2, calls.end()), (Log{"SetSelection 3000 0", "ReDraw"}));
  EXPECT_EQ(skin.main.selStart, 3000);
  EXPECT_TRUE(testsupport::Exists(SaveFolder() + "whole.wav"));
  EXPECT_EQ(catalogue.inserted.size(), 2u);
}

TEST_F(EditedSample, AnExistingFileIsKeptUnlessTheRenderCompletes) {
  SetUpStudio();
  const std::string mine = SaveFolder() + "mine.wav";
  testsupport::WriteFile(mine, "RIFF-old");
  // overwrite is the reply to the overwrite question, renderStatus the engine's answer, after the
  // file's expected content, and told whether M_SAMPLE_NOT_SAVED is shown.
  struct Case {
    bool overwrite;
    int32_t renderStatus;
    const char* after;
    bool told;
  };
  // No keeps the old file and renders nothing. Yes with a failed render keeps the old file and
  // reports it. Yes with status 0 replaces the file.
  const Case cases[] = {
      {false, 0, "RIFF-old", false}, {true, -1, "RIFF-old", true}, {true, 0, "RIFF-new", false}};
  for (const Case& c : cases) {
    rig.reporter.answer = c.overwrite;
    rig.engine.Answer("EditSaveSample", c.renderStatus, 0, 0,
                      c.renderStatus == 0 ? "RIFF-new" : "");
    rig.log.clear();
    Studio().OrganizeContextMenu("K_SAVE_SAMPLE");
    Studio().DLT001_SampleName_Answer(1, "mine");
    EXPECT_EQ(testsupport::ReadFile(mine), c.after) << c.overwrite << " " << c.renderStatus;
    // "No" renders nothing at all.
    EXPECT_EQ(Only(Engine(), "EditSaveSample").empty(), !c.overwrite);
    bool told = false;
    for (const std::string& line : Only(rig.log, "messenger.")) {
      told = told || line.find("M_SAMPLE_NOT_SAVED") != std::string::npos;
    }
    EXPECT_EQ(told, c.told) << c.overwrite << " " << c.renderStatus;
  }
  // A typed name with a folder is ignored: the proposal is used.
  rig.engine.Answer("EditSaveSample", 0, 0, 0, "RIFF-new");
  Studio().OrganizeContextMenu("K_SAVE_SAMPLE");
  // The proposal, effect_001.wav, is saved in the save folder, and nothing appears one level up.
  Studio().DLT001_SampleName_Answer(1, "../escape");
  EXPECT_TRUE(testsupport::Exists(SaveFolder() + "effect_001.wav"));
  EXPECT_FALSE(testsupport::Exists(rig.dir.Folder() + "app/escape.wav"));
}

TEST_F(EditedSample, ScrollersAndEditorFollowEachOther) {
  SetUpStudio();
  // The zoom given is turned into 1 - value, so 0.25 logs "Zoom 0.75". With -1 the zoom scroller's
  // own value of 0.5 is read, giving "Zoom 0.5". The wave scroller's text value is passed on as
  // "Scroll 0.75".
  Studio().UpDateEditorFromZoomScroller(0.25);
  skin.scrollers[Index("FX_ZOOM_SCROLL")] = 0.5;
  Studio().UpDateEditorFromZoomScroller(-1);
  Send("FX_WAVE_SCROLL", "0.75");
  EXPECT_EQ(skin.main.Take(), (Log{"Zoom 0.75", "Zoom 0.5", "Scroll 0.75"}));
  // A change reported by the vocoder display still reads the main editor.
  skin.main.scroll1000 = 400;
  skin.main.zoom1000 = 200;
  // scroll1000 400 gives 0.4, and zoom1000 200 gives 1 - 0.2 = 0.8.
  Studio().TakeCommand("FX_VOCODERWAVE", "WE_DataChanged", "FX_VOCODERWAVE",
                       Index("FX_VOCODERWAVE"), "");
  EXPECT_EQ(skin.scrollers[Index("FX_WAVE_SCROLL")], 0.4);
  EXPECT_EQ(skin.scrollers[Index("FX_ZOOM_SCROLL")], 0.8);
}

}  // namespace
}  // namespace korvan::test
