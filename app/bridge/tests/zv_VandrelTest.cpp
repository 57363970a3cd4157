// The bridge's frame: binding, the readiness guard, texts, start-up and the
// routines called directly.
#include "BridgeSupport.h"

#include <functional>

#include "foundation/toolbox/YR_ToolBox.h"

namespace korvan::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Before the start the guarded methods give their defaults: 0 for statuses, -1 for the mix load
// and 0.0 for numbers. Every reference they were given stays untouched, and the library is not
// even opened.
TEST_F(BridgeTest, BeforeTheStartGuardedMethodsLeaveTheEngineAndTheCallersValuesAlone) {
  double pos = 7.5;
  EXPECT_EQ(bridge.R_GetPlayPos(pos), 0);
  EXPECT_EQ(pos, 7.5);

  int32_t x = 11, y = 12;
  std::string text = "caller's text";
  bridge.R_GetQuickTippInfo(x, y, text);
  EXPECT_EQ(x, 11);
  EXPECT_EQ(y, 12);
  EXPECT_EQ(text, "caller's text");

  std::string mix = "song.mix", scene = "MAIN";
  int32_t bars = 2;
  EXPECT_EQ(bridge.R_LoadMix(mix), -1);
  EXPECT_EQ(bridge.R_MainCanUndo(), 0);
  EXPECT_EQ(bridge.R_GetMixLength(), 0.0);
  EXPECT_EQ(bridge.R_NumberToBeShown(), 0.0);
  bridge.R_ShowScene(scene);
  bridge.R_SetScrollFlags();
  bridge.R_CreateArchiveClip(1, 4, bars, 0.0f);
  // The const overload returns before copying the command.
  EXPECT_EQ(bridge.R_SendProxyCommand(std::string("UpdateArranger"), 0), 0);
  EXPECT_FALSE(library.Library().IsOpen());
  EXPECT_FALSE(library.Library().Missing());
  EXPECT_THAT(Calls(), IsEmpty());

  // Block-type folders reach the engine before its start.
  std::string folder = "/samples/";
  // Block-type folders take the unguarded path, so this call opens the library and reaches the
  // engine.
  EXPECT_EQ(bridge.R_SetPathForBlockType(folder, 1), 0);
  EXPECT_TRUE(library.Library().IsOpen());
  EXPECT_THAT(Calls(), ElementsAre("SetPathForBlockType(\"/samples/\", 1)"));
}

// Skin element 3 at 10, 20 gives a left edge of 10 + 2000 = 2010. The tempo goes as 140 / 60 =
// 2.3333333333333335 beats a second, and the modules folder is the application path plus
// "Modules".
TEST_F(BridgeTest, StartPassesTheTrackWindowTheTierFileAndTheTempo) {
  UniMatrix::appPath = "/app/Prog/Main/";
  UniMatrix::bpmBase = 140.0;
  skin.elements[3] = {10, 20, 300, 200};
  fake.Answer("DoVandrelInit", 0);

  EXPECT_EQ(bridge.R_DoVandrelInit(), 0);
  // audioPI is set, and the engine's status 0 gives Ready.
  EXPECT_TRUE(bridge.audioPI);
  EXPECT_EQ(bridge.engineStartResult, EngineStart::Ready);
  EXPECT_THAT(
      Calls(),
      ElementsAre("DoVandrelInit(\"/app/Prog/Main/Modules\", "
                  "\"ArrangerConstants\\ArrangerConstants_e.txt\", \"\", 2010, 20, 300, 200, "
                  "2.3333333333333335, 48, 1, 1, 1)"));
}

// Words match regardless of case, and a trailing '/' counts as '\'. An unknown word leaves the
// file name empty, so only the prefix is sent.
TEST_F(BridgeTest, TheGraphicsFolderWordChoosesTheArrangerConstantsFile) {
  struct Case {
    std::vector<std::string> words;  // one start per word
    std::string file;                // what the last start passes
  };
  const Case cases[] = {
      {{"GRAFIKE\\"}, "ArrangerConstants\\ArrangerConstants_e.txt"},
      {{"grafika\\"}, "ArrangerConstants\\ArrangerConstants_a.txt"},
      {{"grafikk/"}, "ArrangerConstants\\ArrangerConstants_k.txt"},
      {{"grafikz\\"}, "ArrangerConstants\\"},
      {{"grafikc\\", "grafikz\\"}, "ArrangerConstants\\ArrangerConstants\\ArrangerConstants_c.txt"},
  };
  for (const Case& c : cases) {
    // A fresh bridge per case starts with no file name, so earlier cases cannot leak into this
    // one.
    zv_Vandrel fresh(library);
    fresh.SetSkinEngine(&skin);
    // The last case starts twice: the unknown second word keeps the first start's prefixed name,
    // which then gets the prefix again.
    for (const std::string& word : c.words) {
      skin.grafik = word;
      fake.Clear();
      fresh.R_DoVandrelInit();
    }
    // The fake is cleared before each start, so only the last start's call remains.
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_NE(Calls()[0].find("\"" + c.file + "\""), std::string::npos) << Calls()[0];
  }
}

// The five kept flags are the three arranger mouse flags and the two context menu flags.
TEST_F(BridgeTest, StartClearsFourteenFlagsAndKeepsFive) {
  using namespace UniMatrix;
  int32_t* cleared[] = {
      &dragFlag,         &dropFlag,           &bassClipFlag,  &hyperClipFlag,  &grooveClipFlag,
      &newBarFlag,       &newTrackFlag,       &scrollXFlag,   &scrollYFlag,    &archiveReleaseFlag,
      &archiveCloseFlag, &archivePreviewFlag, &quickTippFlag, &shownNumberFlag};
  int32_t* kept[] = {&arrangerClickFlag, &arrangerCloseFlag, &arrangerSpareFlag, &clipVolumeFlag,
                     &archiveMenuFlag};
  for (int32_t* flag : cleared) *flag = 7;
  for (int32_t* flag : kept) *flag = 7;
  bridge.R_DoVandrelInit();
  for (int32_t* flag : cleared) EXPECT_EQ(*flag, 0);
  for (int32_t* flag : kept) EXPECT_EQ(*flag, 7);
}

// An engine status of -1 still sets audioPI and gives Failed. The test skin answers 0 for the
// rectangle, so the call carries 2000, 0, 0, 0.
TEST_F(BridgeTest, TheStartResultTellsWhatWentWrong) {
  // A measured left edge of 0 still becomes 2000; one the skin cannot give
  // stays 0.
  fake.Answer("DoVandrelInit", -1);
  bridge.R_DoVandrelInit();
  EXPECT_TRUE(bridge.audioPI);
  EXPECT_EQ(bridge.engineStartResult, EngineStart::Failed);
  EXPECT_NE(Calls().at(0).find("\"\", 2000, 0, 0, 0,"), std::string::npos) << Calls()[0];

  // A library that cannot be loaded still lets the start return 0 and set audioPI. Guarded calls
  // still reach nothing and leave the position alone.
  VandrelLibrary missing("/no/such/folder/libVandrel.so");
  zv_Vandrel withoutLibrary(missing);
  EXPECT_EQ(withoutLibrary.R_DoVandrelInit(), 0);
  EXPECT_TRUE(withoutLibrary.audioPI);
  EXPECT_EQ(withoutLibrary.engineStartResult, EngineStart::LibraryMissing);
  double pos = 7.5;
  EXPECT_EQ(withoutLibrary.R_GetPlayPos(pos), 0);
  EXPECT_EQ(pos, 7.5);

  // Without a skin engine the measurement fails: the left edge stays 0.
  fake.Clear();
  zv_Vandrel withoutSkin(library);
  withoutSkin.R_DoVandrelInit();
  EXPECT_NE(Calls().at(0).find("\"\", 0, 0, 0, 0,"), std::string::npos) << Calls()[0];

  // A library found by a relative name is never loaded.
  VandrelLibrary relative("libVandrel.so");
  zv_Vandrel searched(relative);
  std::string folder = "/samples/";
  searched.R_SetPathForBlockType(folder, 1);
  // Setting a folder before any start is what records the missing library here.
  EXPECT_EQ(searched.engineStartResult, EngineStart::LibraryMissing);
  EXPECT_TRUE(relative.Library().Missing());
}

// Each registration passes the flags' addresses, not their values, in the order listed.
TEST_F(BridgeTest, FlagRegistrationsHandOverTheAddressesOfTheProgramsFlags) {
  using namespace UniMatrix;
  Start();
  bridge.R_SetSceneClipFlags();
  bridge.R_SetDragAndDropFlags();
  bridge.R_SetContexMenuFlags();
  bridge.R_SetPositionFlags();
  bridge.R_SetScrollFlags();
  bridge.R_SetArchiveMouseFlags();
  bridge.R_SetArrangerMouseFlags();
  bridge.R_SetQuickTippFlag();
  bridge.R_SetShownNumberFlag();
  const auto a = [](const int32_t& flag) { return Address(&flag); };
  EXPECT_THAT(
      Calls(),
      ElementsAre("SetSceneClipFlags(" + a(hyperClipFlag) + ", " + a(bassClipFlag) + ", " +
                      a(grooveClipFlag) + ")",
                  "SetDragAndDropFlags(" + a(dragFlag) + ", " + a(dropFlag) + ")",
                  "SetContexMenuFlags(" + a(clipVolumeFlag) + ", " + a(archiveMenuFlag) + ")",
                  "SetPositionFlags(" + a(newBarFlag) + ", " + a(newTrackFlag) + ")",
                  "SetScrollFlags(" + a(scrollXFlag) + ", " + a(scrollYFlag) + ")",
                  "SetArchiveMouseFlags(" + a(archiveReleaseFlag) + ", " + a(archiveCloseFlag) +
                      ", " + a(archivePreviewFlag) + ")",
                  "SetArrangerMouseFlags(" + a(arrangerClickFlag) + ", " + a(arrangerCloseFlag) +
                      ", " + a(arrangerSpareFlag) + ")",
                  "SetQuickTippFlag(" + a(quickTippFlag) + ")",
                  "SetShownNumberFlag(" + a(shownNumberFlag) + ")"));
}

// The engine is told the caller's text length, 513 here, and writes at most 512 characters and a
// null. Whatever follows the null keeps the caller's spaces. The buffer is then converted back
// from Windows-1252, so each accented letter grows to two bytes and the last case ends 515 bytes
// long.
TEST_F(BridgeTest, TextAnswersComeBackBoundedInsideTheCallersText) {
  Start();
  struct Case {
    std::string answer;
    std::string expected;  // the caller's text afterwards
  };
  const Case cases[] = {
      {"Sample1", "Sample1" + std::string(1, '\0') + std::string(505, ' ')},
      {std::string(600, 'x'), std::string(512, 'x') + std::string(1, '\0')},
      {"", std::string(1, '\0') + std::string(512, ' ')},
      {"\xE9t\xE9", "\xC3\xA9t\xC3\xA9" + std::string(1, '\0') + std::string(509, ' ')},
  };
  for (const Case& c : cases) {
    fake.Answer("GetArchiveSampleName", 0, 0, 0, c.answer);
    std::string name(513, ' ');
    bridge.R_GetArchiveSampleName(name);
    EXPECT_EQ(name, c.expected);
  }
  // TrimNull cuts a text at its first null, which is how callers read these answers.
  EXPECT_EQ(ToolBox().TrimNull(std::string("Sample1") + '\0' + "   "), "Sample1");
  EXPECT_EQ(Calls().at(0), "GetArchiveSampleName(513)");

  // An empty text has no room for an answer.
  std::string empty;
  fake.Clear();
  bridge.R_GetArchiveSampleName(empty);
  // With length 0 the engine is still called, but nothing is written.
  EXPECT_EQ(empty, "");
  EXPECT_THAT(Calls(), ElementsAre("GetArchiveSampleName(0)"));

  int32_t x = 0, y = 0;
  std::string tip(500, ' ');
  fake.Answer("GetQuickTippInfo", 0, 40, 50, "Q_ARRANGER");
  bridge.R_GetQuickTippInfo(x, y, tip);
  EXPECT_EQ(x, 40);
  EXPECT_EQ(y, 50);
  EXPECT_EQ(ToolBox().TrimNull(tip), "Q_ARRANGER");
  // The caller's 500 characters keep their count; only the answer and its null replace the start.
  EXPECT_EQ(tip.size(), 500u);
}

TEST_F(BridgeTest, TextsCrossInWindows1252AndComeBackAsTheEngineLeftThem) {
  Start();
  std::string from = "Caf\xC3\xA9 \xE2\x82\xAC",
              to = "\xE6\x97\xA5\xE6\x9C\xAC.wav";  // "Café €", two CJK letters
  // Both texts are sent as Windows-1252 and then read back from the buffers the engine saw. from
  // holds only letters Windows-1252 has, so it comes back identical.
  bridge.R_ReplacePath(from, to);
  EXPECT_THAT(Calls(), ElementsAre("ReplacePath(\"Caf\xE9 \x80\", \"??.wav\")"));
  EXPECT_EQ(from, "Caf\xC3\xA9 \xE2\x82\xAC");
  EXPECT_EQ(to, "??.wav");  // letters Windows-1252 cannot hold come back changed
}

// A routine the library does not export is looked up once per routine, so 9 calls make 3 lookups.
// Each call then returns 0 without reaching the engine.
TEST_F(BridgeTest, ARoutineTheLibraryLacksFailsEveryCallAfterOneLookup) {
  Start();
  const int lookups = library.Library().Lookups();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(bridge.R_SoloTrack(1, 1), 0);
    float x = 1.0f, y = 1.0f;
    EXPECT_EQ(bridge.R_GetNewScrollPos(x, y), 0);
    std::string file = "a.wav";
    EXPECT_EQ(bridge.R_DeleteSound(file), 0);
  }
  EXPECT_EQ(library.Library().Lookups(), lookups + 3);
  EXPECT_THAT(Calls(), IsEmpty());
}

// The library's own methods call the engine with no start. An unexported routine and a library
// that cannot be loaded both give -1.
TEST_F(BridgeTest, DirectRoutinesNeedNoStartAndFailWhenUnbound) {
  EXPECT_EQ(library.SetMasterBeatRate(140), 0);
  EXPECT_EQ(library.GroovePadInMatrixToggle(2, -1, 1), 0);
  fake.Answer("GetMatrixClipName", 0, 0, 0, "Bassline");
  std::string name(513, ' ');
  // The text's length, 513, is passed on just as for the bridge's text answers.
  EXPECT_EQ(library.GetMatrixClipName(2, 8.0, name), 0);
  EXPECT_EQ(ToolBox().TrimNull(name), "Bassline");
  EXPECT_THAT(Calls(), ElementsAre("SetMasterBeatRate(140)", "GroovePadInMatrixToggle(2, -1, 1)",
                                   "GetMatrixClipName(2, 8, 513)"));
  EXPECT_EQ(library.GetNoStreamedSamples(), -1);  // not exported by the fake

  VandrelLibrary missing("/no/such/folder/libVandrel.so");
  EXPECT_EQ(missing.SetMasterBeatRate(140), -1);
  EXPECT_EQ(missing.GetMatrixClipName(1, 0.0, name), -1);
}

}  // namespace
}  // namespace korvan::test
