// Start-up, clean-up and the transport routines of the facade, with the
// engine module and the stand-in arranger loaded from a module folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "arrangement/Positions.h"
#include "editor/MasterTempo.h"
#include "facade/Exports.h"
#include "facade/FacadeState.h"
#include "facade/SampleEditorHost.h"
#include "interfaces/ZvGuids.h"
#include "testkit/FakeModule.h"
#include "testsupport/ManualSound.h"
#include "testsupport/TempDir.h"
#include "zvac/ZvException.h"

#include "FacadeSupport.h"

using namespace quillet;
using namespace vandrel::test;

namespace {

TEST_F(FacadeTest, StartsOnceAndCleansUpOnce) {
  EXPECT_EQ(DoVandrelCleanUp(), 0);  // before any start: nothing to do
  ASSERT_EQ(Init(modules), 0);
  CDoc* document = vandrel::Facade().document.get();
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(document->GetMasterClock(), vandrel::Facade().engineModule);
  EXPECT_EQ(Init(modules), 0);
  EXPECT_EQ(vandrel::Facade().document.get(), document);  // nothing built twice
  EXPECT_EQ(DoVandrelCleanUp(), 0);
  EXPECT_EQ(vandrel::Facade().document, nullptr);
  EXPECT_EQ(DoVandrelCleanUp(), 0);
  EXPECT_EQ(Init(modules), 0);  // once per process: builds nothing
  EXPECT_EQ(vandrel::Facade().document, nullptr);
  EXPECT_EQ(MainPlay(1), -1);
}

TEST_F(FacadeTest, FailedStartReleasesWhatItBuiltAndMayBeTriedAgain) {
  ModuleFolder noEngine(false);
  EXPECT_EQ(Init(noEngine), -1);
  EXPECT_GT(s_reports, 0);
  EXPECT_EQ(vandrel::Facade().document, nullptr);
  EXPECT_FALSE(vandrel::IsReady());
  noEngine.Link(AUDIO_MODULE_PATH, "Audio.so");
  EXPECT_EQ(Init(noEngine), 0);
  EXPECT_TRUE(vandrel::IsReady());
}

// Every routine of this part answers its failure value when the engine is not
// there, and leaves the caller's variables as they were.
void ExpectFailureValues(const std::string& when) {
  SCOPED_TRACE(when);
  double out = 7.5;
  EXPECT_EQ(MainPlay(1), -1);
  EXPECT_EQ(AudioMainLoop(1, 0.0, 8.0), -1);
  EXPECT_EQ(AudioSeekToBar(1.0), -1);
  EXPECT_EQ(GetPlayPos(&out), -1);
  EXPECT_EQ(GetMixLength(), -1.0);
  EXPECT_EQ(GetOfflinePlayPos(&out), -1);
  EXPECT_EQ(SetPlaybackType(1), -1);
  EXPECT_EQ(SetCountInWave("count.wav"), -1);
  EXPECT_EQ(GetCountInPlayPos(&out), -1);
  EXPECT_EQ(SetMasterPitch(1.0), -1);
  EXPECT_EQ(AudioUseMetronome(1), -1);
  EXPECT_EQ(SetMetronomeWave("metro.wav"), -1);
  EXPECT_EQ(out, 7.5);
  // Kept for later, as the program sets it before the start.
  EXPECT_EQ(SetMasterBeatRate(120), 0);
  EXPECT_EQ(vandrel::Facade().beatRate, 120.0);
  EXPECT_EQ(vandrel::MasterTempo().Load(), 120.0);
}

TEST_F(FacadeTest, RoutinesAnswerTheirFailureValueWithoutAnEngine) {
  ExpectFailureValues("before the start");
  ModuleFolder noEngine(false);
  ASSERT_EQ(Init(noEngine), -1);
  ExpectFailureValues("after a failed start");
  ASSERT_EQ(Init(modules), 0);
  ASSERT_EQ(DoVandrelCleanUp(), 0);
  ExpectFailureValues("after clean-up");
}

TEST_F(FacadeTest, AnUndoableEditGoesThroughTheUndoProxy) {
  ASSERT_EQ(Init(modules), 0);
  vandrel::FacadeState& f = vandrel::Facade();
  vandrel::EndUndoableEdit();  // nothing begun: the document stays
  EXPECT_EQ(f.holder->Get(), f.documentTarget);
  vandrel::BeginUndoableEdit(true);
  EXPECT_EQ(f.holder->Get(), f.undoProxy.get());
  void* track = vandrel::Target().CreateArrangeObj(GUID_AudioTrack);
  vandrel::Target().InsertArrangeObj(track, -1);
  vandrel::EndUndoableEdit();
  EXPECT_EQ(f.holder->Get(), f.documentTarget);
  EXPECT_EQ(f.undoProxy->CanUndo(), 1);
  vandrel::BeginUndoableEdit(false);
  EXPECT_EQ(f.holder->Get(), f.documentTarget);
  vandrel::EndUndoableEdit();
}

TEST_F(FacadeTest, ArrangerWindowLeftEdgeBeyond2000IsShifted) {
  const struct {
    int32_t x;
    const char* window;
  } cases[] = {{2001, "CreateWindow(1,20,800,600"}, {2000, "CreateWindow(2000,20,800,600"}};
  for (const auto& c : cases) {
    ASSERT_EQ(Init(modules, c.x), 0);
    EXPECT_NE(ArrangerLog().find(c.window), std::string::npos) << c.x;
    vandrel::ResetFacade();
  }
}

TEST_F(FacadeTest, PlayPositionFollowsTheFramesPlayed) {
  ASSERT_EQ(Init(modules), 0);
  ASSERT_EQ(MainPlay(1), 0);
  outputs.Pull(44100);
  double position = 0.0;
  ASSERT_EQ(GetPlayPos(&position), 0);
  EXPECT_NEAR(position, 140.0 / 60.0, 1e-6);
  // Stopping returns once the arranger was told every block, the last one last.
  ASSERT_EQ(MainPlay(0), 0);
  IModule& arranger = *vandrel::Facade().mainArranger;
  UNIPARAM told = UNIPARAM::FromInt(-1);
  UNIPARAM last = UNIPARAM::FromDouble(-1.0);
  arranger.GetParam(testkit::FakeTimeIsCountParam, told);
  arranger.GetParam(testkit::FakeLastTimeParam, last);
  EXPECT_EQ(told.iValue, 50);
  EXPECT_NEAR(last.dValue, position, 1e-6);
}

TEST_F(FacadeTest, TransportEdges) {
  ASSERT_EQ(Init(modules), 0);
  CDoc& doc = *vandrel::Facade().document;
  double start = -1, end = -1;

  EXPECT_EQ(AudioMainLoop(1, 0.0, 12.0), 0);
  doc.GetLoop(start, end);
  EXPECT_EQ(start, 0.0);
  EXPECT_EQ(end, 16.0);
  EXPECT_EQ(AudioMainLoop(0, 8.0, 8.0), -1);  // the switch is done, the range kept
  EXPECT_EQ(AudioMainLoop(1, 8.0, 8.0), -1);
  EXPECT_EQ(doc.IsLooping(), 1);
  doc.GetLoop(start, end);
  EXPECT_EQ(start, 0.0);
  EXPECT_EQ(end, 16.0);

  double position = -1.0;
  EXPECT_EQ(AudioSeekToBar(2.75), 0);
  ASSERT_EQ(GetPlayPos(&position), 0);
  EXPECT_EQ(position, 8.0);
  EXPECT_EQ(AudioSeekToBar(-0.5), -1);
  ASSERT_EQ(GetPlayPos(&position), 0);
  EXPECT_EQ(position, 8.0);

  EXPECT_EQ(SetMasterPitch(0.0), 0);
  EXPECT_EQ(doc.GetTempo(), 0.0);
  EXPECT_EQ(SetMasterPitch(1.5), 0);
  EXPECT_DOUBLE_EQ(doc.GetTempo(), 1.5 * 140.0 / 60.0);
  EXPECT_EQ(SetMasterPitch(-1.0), -1);
  EXPECT_DOUBLE_EQ(doc.GetTempo(), 1.5 * 140.0 / 60.0);

  // A beat rate below 1 is refused: the count-in seconds divide by it.
  EXPECT_EQ(SetMasterBeatRate(0), -1);
  EXPECT_EQ(SetMasterBeatRate(-5), -1);
  EXPECT_EQ(vandrel::Facade().beatRate, 140.0);
  EXPECT_EQ(vandrel::MasterTempo().Load(), 140.0);
}

TEST_F(FacadeTest, CountInSecondsAtTheBeatRate) {
  ASSERT_EQ(Init(modules), 0);
  ASSERT_EQ(SetMasterBeatRate(120), 0);
  ASSERT_EQ(MainPlay(1), 0);
  outputs.Pull(44100);  // two beats at 120 bpm
  double seconds = -1.0;
  ASSERT_EQ(GetCountInPlayPos(&seconds), 0);
  EXPECT_NEAR(seconds, 1.0, 1e-6);
  ASSERT_EQ(MainPlay(0), 0);
}

// The start builds no sample editor; the first routine that needs it does,
// with the tempo the start began with as the original rate and today's as its
// clock, as if it had been built at the start and followed every change.
TEST_F(FacadeTest, TheSampleEditorIsBuiltOnItsFirstUse) {
  ASSERT_EQ(SetMasterBeatRate(120), 0);
  ASSERT_EQ(Init(modules, 10, 2.0), 0);  // 120 bpm
  EXPECT_EQ(vandrel::BuiltSampleEditor(), nullptr);
  ASSERT_EQ(SetMasterBeatRate(240), 0);
  EXPECT_EQ(vandrel::BuiltSampleEditor(), nullptr);
  EXPECT_EQ(TimeTuneGetOriginalRate(), 120);
  EXPECT_NE(vandrel::BuiltSampleEditor(), nullptr);

  // Its clock runs at today's tempo: a looped second of sample wraps after a
  // second (a clock left at the start's tempo would take two), so 33 pulls
  // of 2048 frames end 23484 frames past the wrap.
  int16_t* buffer = nullptr;
  ASSERT_EQ(SetEditorSampleRate(44100), 0);
  ASSERT_EQ(AlocateEditSample(44100, &buffer), 0);
  ASSERT_EQ(TimeTuneSetNewRate(120), 0);  // played at its own tempo
  ASSERT_EQ(EditLoop(1), 0);
  ASSERT_EQ(EditPlay(1), 0);
  EXPECT_EQ(GetNoStreamedSamples(), 0);
  outputs.Pull(66150);
  EXPECT_NEAR(GetNoStreamedSamples(), 23484, 2);

  ASSERT_EQ(DoVandrelCleanUp(), 0);
  EXPECT_EQ(vandrel::BuiltSampleEditor(), nullptr);
  EXPECT_EQ(TimeTuneGetOriginalRate(), -1);
}

TEST(FacadeFolders, ARelativeFolderStartsAtTheProgramsFolder) {
  char exe[4096];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  ASSERT_GT(n, 0);
  std::string program(exe, static_cast<size_t>(n));
  program.erase(program.rfind('/'));
  const struct {
    const char* given;
    std::string absolute;
  } cases[] = {
      {"/opt/korvan/Modules/", "/opt/korvan/Modules"},
      {"Modules", program + "/Modules"},
      {"..\\Prog\\Modules\\", program + "/../Prog/Modules"},
      {"", program},
  };
  for (const auto& c : cases) EXPECT_EQ(vandrel::AbsoluteFolder(c.given), c.absolute) << c.given;
}

TEST(Positions, RoundAndSnapInBeats) {
  const struct {
    double x, barStart, roundToBar, quarterBeat;
  } cases[] = {
      {9.5, 8.0, 8.0, 9.5},     {2.0, 0.0, 0.0, 2.0},    {2.01, 0.0, 4.0, 2.0},
      {5.37, 4.0, 4.0, 5.25},   {5.999, 4.0, 4.0, 5.75}, {-1.0, -4.0, -4.0, -1.0},
      {14.0, 12.0, 12.0, 14.0}, {0.74, 0.0, 0.0, 0.5},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(vandrel::BarStart(c.x), c.barStart) << c.x;
    EXPECT_EQ(vandrel::RoundToBar(c.x), c.roundToBar) << c.x;
    EXPECT_DOUBLE_EQ(vandrel::SnapToQuarterBeat(c.x), c.quarterBeat) << c.x;
  }
}

}  // namespace
