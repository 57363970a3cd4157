// The bridge's composite methods and the answers it passes on.
#include "BridgeSupport.h"

#include <cstdio>

namespace korvan::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_F(BridgeTest, CompositesConvertWhatTheyHandOn) {
  Start();
  struct Case {
    std::function<void(zv_Vandrel&)> call;
    std::string engineCall;
  };
  // In the last case the closing argument 1 reaches the engine as -1.
  const Case cases[] = {
      {[](zv_Vandrel& b) { b.R_SetDisplayYPos(5, 0); }, "SetDisplayYPos(0)"},
      {[](zv_Vandrel& b) { b.R_SetDisplayYPos(5, 10); }, "SetDisplayYPos(0.5)"},
      {[](zv_Vandrel& b) { b.R_SeekToBar(2.5); }, "SeekToBar(2)"},
      {[](zv_Vandrel& b) { b.R_SeekToBar(3.5); }, "SeekToBar(4)"},
      {[](zv_Vandrel& b) { b.R_MainPlay(1); }, "MainPlay(1)"},
      {[](zv_Vandrel& b) { b.R_SendProxyCommand(std::string("UpdateArranger"), 3); },
       "SendProxyCommand(\"UpdateArranger\", 3)"},
      {[](zv_Vandrel& b) {
         std::string name = "Kick", path = "/s/kick.wav";
         b.R_ArrangerCreateNewClip(2, 8.5f, 4, name, path, 1, 3, 10, 20, 30, 40, 1);
       },
       "ArrangerCreateNewClip(2, 8.5, 4, \"Kick\", \"/s/kick.wav\", 1, 3, 10, 20, 30, 40, -1)"},
  };
  for (const Case& c : cases) {
    fake.Clear();
    c.call(bridge);
    EXPECT_THAT(Calls(), ElementsAre(c.engineCall));
  }
  // The engine's two values come back as one: 100 and 100 give 1000, and 30 and 50 give 400.
  fake.Answer("GetEditorVolume", 0, 100.0, 100.0);
  EXPECT_EQ(bridge.R_GetEditorVolume(), 1000.0);
  fake.Answer("GetEditorVolume", 0, 30.0, 50.0);
  EXPECT_EQ(bridge.R_GetEditorVolume(), 400.0);
}

// With no engine the bar is still shown: ShowPlayTime gets bar 5, and the bar display, element 4,
// gets the text "Takt 5" and is refreshed.
TEST_F(BridgeTest, SeekingPlaybackShowsTheBarAlsoBeforeTheStart) {
  UniMatrix::currentBar = 5;
  UniMatrix::barWord = "Takt";
  EXPECT_EQ(bridge.R_AudioSeekToBar(4.0, true), 0);
  EXPECT_THAT(host.playTimes, ElementsAre(5.0));
  EXPECT_EQ(UniMatrix::displayTexts[1].taktText, "Takt 5");
  EXPECT_THAT(skin.calls, ElementsAre("SetText(4, Takt 5, , )", "RefreshElement(4)"));
  EXPECT_THAT(Calls(), IsEmpty());

  Start();
  bridge.R_AudioSeekToBar(4.0, true);
  // With the engine started, one call with true as its second argument gives two AudioSeekToBar
  // lines.
  EXPECT_THAT(Calls(), ElementsAre("AudioSeekToBar(4)", "AudioSeekToBar(4)"));
}

// The view sits at the sample window, element 5, inside the pool scene's window 107, and a first
// track and clip are made after it.
TEST_F(BridgeTest, TheArchiveViewIsMadeInThePoolSceneWithATierFileAndAFirstClip) {
  skin.grafik = "grafikg\\";
  skin.elements[5] = {12, 34, 560, 78};
  fake.Answer("DoVandrelInit", 0);
  Start();
  EXPECT_EQ(bridge.R_CreateArchiveView(), 0);
  EXPECT_THAT(
      Calls(),
      ElementsAre(
          "CreateArchiveView(\"ArrangerConstants\\ArchiveConstants_g.txt\", 12, 34, 560, 78, "
          "107, 1)",
          "CreateArchiveTrack()",
          "CreateArchiveClip(1, 0, \"Sample1\", \"\", 0, 4, 4, 1, 0, 0, 0, 0, -1)"));
}

// The engine gets the record's group less one (13 gives 12, 12 gives 11, 30 gives 29); a left
// channel also passes on the offset and length of the record after it (300, 60); kind 5 passes -1
// or 1 depending on the shown group, and kinds 5 and 7 can create nothing.
TEST_F(BridgeTest, ArchiveClipsByKindAndShownGroup) {
  UniMatrix::sampleBlockFile = "/lib/PXD/data01.pxd";
  SampleRecord mono;
  mono.index = 1, mono.displayName = "Kick", mono.sampleLength = 4, mono.clipLength = 4,
  mono.group = 13;
  mono.pxdOffset = 100, mono.pxdLength = 50, mono.windowX = 2;
  SampleRecord left = mono;
  left.index = 2, left.displayName = "Pad (L)", left.stereo = 1, left.pxdOffset = 200;
  SampleRecord right;
  right.index = 3, right.pxdOffset = 300, right.pxdLength = 60;
  SampleRecord wave = mono;
  wave.wavePath = "/u/my.wav", wave.group = 12;
  SampleRecord object = mono;
  object.sourcePath = "/3d/ob.mix", object.group = 30;
  // Record 3 follows the left channel as its partner; record 0 stays empty.
  host.records = {SampleRecord(), mono, left, right};

  struct Case {
    SampleRecord slot;
    int32_t kind;
    int32_t shownGroup;
    std::string engineCall;  // empty: nothing created
  };
  const Case cases[] = {
      {mono, 3, 13,
       "CreateArchiveClip(0, 0, \"Kick\", \"data01.pxd\", 3, 4, 4, 12, 100, 50, 0, 0, 1)"},
      {left, 3, 13,
       "CreateArchiveClip(0, 0, \"Pad (L)\", \"data01.pxd\", 3, 4, 4, 12, 200, 50, 300, 60, 1)"},
      {wave, 4, 12,
       "CreateArchiveClip(1, 0, \"Kick\", \"/u/my.wav\", 3, 4, 4, 11, 0, 0, 0, 0, -1)"},
      {object, 5, 27,
       "CreateArchiveClip(0, 1, \"Kick\", \"/3d/ob.mix\", 3, 8, 8, 29, -1, 0, 0, 0, -1)"},
      {object, 5, 30,
       "CreateArchiveClip(0, 1, \"Kick\", \"/3d/ob.mix\", 3, 8, 8, 29, 1, 0, 0, 0, -1)"},
      {object, 5, 12, ""},
      {object, 6, 22,
       "CreateArchiveClip(0, 0, \"Kick\", \"/3d/ob.mix\", 3, 4, 4, 29, 0, 0, 0, 0, -1)"},
      {object, 7, 22, ""},
  };
  Start();
  for (const Case& c : cases) {
    // Slot 1 is the one named by the item number 1 passed below.
    host.slots[1] = c.slot;
    host.shownGroup = c.shownGroup;
    fake.Clear();
    int32_t bars = -1;
    EXPECT_EQ(bridge.R_CreateArchiveClip(1, c.kind, bars, 1.0f), 0);
    // bars takes the slot's clipLength, 4 in every case, even when no clip is created.
    EXPECT_EQ(bars, 4);
    if (c.engineCall.empty()) {
      EXPECT_THAT(Calls(), IsEmpty()) << c.kind << " " << c.shownGroup;
    } else {
      EXPECT_THAT(Calls(), ElementsAre(c.engineCall));
    }
  }
}

// Items -1 and 11 find no slot; item 1 is a left channel with no record after it; none of the
// three sets bars or reaches the engine.
TEST_F(BridgeTest, AnArchiveClipThatCannotBeReadChangesNothing) {
  SampleRecord left;
  left.index = 1, left.displayName = "Pad (L)", left.stereo = 1, left.clipLength = 8;
  host.records = {SampleRecord(), left};  // no record after the left channel
  host.slots[1] = left;
  Start();
  for (int32_t item : {-1, 11, 1}) {
    int32_t bars = -1;
    EXPECT_EQ(bridge.R_CreateArchiveClip(item, 3, bars, 0.0f), 0);
    EXPECT_EQ(bars, -1) << item;
  }
  EXPECT_THAT(Calls(), IsEmpty());

  // Before the start, the slot's room still reaches the caller.
  zv_Vandrel notStarted(library);
  notStarted.SetHost(&host);
  host.slots[2].clipLength = 6;
  int32_t bars = -1;
  notStarted.R_CreateArchiveClip(2, 4, bars, 0.0f);
  EXPECT_EQ(bars, 6);
}

// -1 as the parent is taken as the pool scene's window 107; before the start nothing reaches the
// engine.
TEST_F(BridgeTest, TheArchiveParentIsRememberedAlsoBeforeTheStart) {
  bridge.R_SetArchiveParent(-1, 1);
  EXPECT_THAT(Calls(), IsEmpty());
  Start();
  bridge.R_SetArchiveParent(0, 0);
  bridge.R_SetArchiveParent(-1, 1);
  EXPECT_THAT(Calls(), ElementsAre("SetArchiveParent(0, 0)", "SetArchiveParent(107, 1)"));
}

TEST_F(BridgeTest, MixAndExportMethodsReportTheEnginesStatus) {
  std::string file = "/tmp/x.mix";
  struct Case {
    const char* routine;
    std::function<int32_t()> call;
  };
  const Case cases[] = {
      {"SaveMix", [&] { return bridge.R_SaveMix(file, 1); }},
      {"LoadMix", [&] { return bridge.R_LoadMix(file); }},
      {"ExportAudioMix", [&] { return bridge.R_ExportAudioMix(file); }},
      {"HyperExportClip", [&] { return bridge.R_HyperExportClip(file); }},
      {"MainCanUndo", [&] { return bridge.R_MainCanUndo(); }},
  };
  // With no engine every routine answers -1 except MainCanUndo, which answers 0.
  for (const Case& c : cases)
    EXPECT_EQ(c.call(), c.routine == std::string("MainCanUndo") ? 0 : -1) << c.routine;
  Start();
  // Once started, the engine's own answer is passed back unchanged.
  for (const Case& c : cases) {
    fake.Answer(c.routine, -1);
    EXPECT_EQ(c.call(), -1) << c.routine;
    fake.Answer(c.routine, 0);
    EXPECT_EQ(c.call(), 0) << c.routine;
  }
  fake.Answer("MainCanUndo", 1);
  EXPECT_EQ(bridge.R_MainCanUndo(), 1);
}

// Not started: the call answers 1, empties the codec and gives back w3D, h3D and f3D as width,
// height and frame rate.
TEST_F(BridgeTest, TheLive3DExportNeverPassesAMissingVideoForDone) {
  UniMatrix::screenWidth = 1024, UniMatrix::screenHeight = 768;
  host.videoWidth = 320, host.videoHeight = 240;
  bridge.w3D = 400, bridge.h3D = 300, bridge.f3D = 25;

  std::string file = "/tmp/none.avi", codec = "NONE";
  int32_t width = -1, height = -1, fps = -1;
  EXPECT_EQ(bridge.R_DoLive3DExport(file, 0, 0, width, height, fps, codec),
            1);  // engine not started
  EXPECT_EQ(codec, "");
  EXPECT_EQ(width, 400);
  EXPECT_EQ(height, 300);
  EXPECT_EQ(fps, 25);
  EXPECT_THAT(Calls(), IsEmpty());

  Start();
  struct Case {
    int32_t answer;
    int32_t result;
  };
  // Any answer other than 0 from the engine becomes 1.
  for (const Case& c : {Case{0, 0}, Case{3, 1}, Case{-1, 1}}) {
    fake.Clear();
    fake.Answer("DoLive3DExport", c.answer);
    codec = "", host.compressor = "XVID";
    width = -1, height = 200, fps = -1;
    EXPECT_EQ(bridge.R_DoLive3DExport(file, 5, 9, width, height, fps, codec), c.result);
    EXPECT_EQ(codec, "XVID");
    // The window is moved to 704, 528 (1024 - 320, 768 - 240); width -1 takes w3D's 400 while
    // height 200 stays; afterwards it goes back to 0, 0 at 400 x 300.
    EXPECT_THAT(Calls(),
                ElementsAre("Set3DParent(0, 1)", "Move3DWindow(704, 528, 400, 200)",
                            "DoLive3DExport(400, 200, \"/tmp/none.avi\", -1, -1, 25, \"XVID\")",
                            "Move3DWindow(0, 0, 400, 300)", "Set3DParent(0, 1)"));
  }
}

// Writes to a temporary file; each line's text lies between its first tab and the carriage return,
// and the rounded bar appears as "SeekToBar: 2".
TEST_F(BridgeTest, DebugLinesAreWrittenAlsoBeforeTheStart) {
  UniMatrix::debugOn = UniMatrix::debugToFile = true;
  UniMatrix::logFile = std::tmpfile();
  ASSERT_NE(UniMatrix::logFile, nullptr);
  bridge.R_MainPlay(1);
  bridge.R_SeekToBar(2.5);
  bridge.R_SetDisplayYPos(5, 0);
  bridge.R_AudioSeekToBar(4.5, false);
  bridge.R_ArchiveSeekToTrak(3);  // to the debug list only
  std::rewind(UniMatrix::logFile);
  std::vector<std::string> lines;
  char line[256];
  while (std::fgets(line, sizeof line, UniMatrix::logFile) != nullptr) {
    const std::string text = line;
    lines.push_back(text.substr(text.find('\t') + 1, text.find('\r') - text.find('\t') - 1));
  }
  EXPECT_THAT(lines, ElementsAre("MainPlay: 1", "SeekToBar: 2", "SetDisplayYPos: 0",
                                 "AudioSeekToBar: 4.5"));
  EXPECT_THAT(Calls(), IsEmpty());
}

// With no remembered position, -1 for parent and x gives 0, y 5 is kept, and width and height take
// w3D and h3D, all written back to the caller.
TEST_F(BridgeTest, MinusOneTakesThe3DWindowsRememberedPlaceAlsoForTheCaller) {
  bridge.w3D = 400, bridge.h3D = 300;
  int32_t parent = -1, x = -1, y = 5, width = -1, height = -1;
  bridge.R_Set3DParent(parent, 1);
  bridge.R_Move3DWindow(x, y, width, height);
  EXPECT_EQ(parent, 0);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 5);
  EXPECT_EQ(width, 400);
  EXPECT_EQ(height, 300);
  EXPECT_THAT(Calls(), IsEmpty());
}

}  // namespace
}  // namespace korvan::test
