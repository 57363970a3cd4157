// The document controller, the arranger display glue, the archive view and
// the undo and clipboard routines, played through the stand-in arranger's
// script as the arranger would call them.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "FacadeSupport.h"
#include "arrangement/DocCommandInterpreter.h"
#include "arrangement/MixGenerator.h"
#include "interfaces/ZvGuids.h"
#include "testkit/StandInArranger.h"

using namespace quillet;
using vandrel::Facade;

namespace vandrel::test {
namespace {

// A step generator that only owns its track, at the end of the top level.
class FakeGenerator : public vandrel::MixGenerator {
 public:
  // The track is typed with the hyper track, clip and stroke kinds and has no object until
  // CreateTrackObject binds one, so a freshly made FakeGenerator owns nothing in the document.
  FakeGenerator() : m_track(GUID_HyperTrack, GUID_HyperClip, GUID_HyperStroke) {}
  // The destructor and Detach only call Forget on the track; nothing here removes the bound object
  // from the document.
  ~FakeGenerator() override { m_track.Forget(); }
  vandrel::CTrack& Track() override { return m_track; }
  // The index argument is ignored: the track object is always inserted at -1, the end of the top
  // level, which AddGenerator's 48 only matches because the song then holds 48 top-level tracks.
  int32_t CreateTrackObject(int32_t) override {
    ILoaderTarget& doc = vandrel::Target();
    void* object = doc.CreateArrangeObj(GUID_HyperTrack);
    m_track.Bind(doc.InsertArrangeObj(object, -1));
    return 0;
  }
  // Loading from a mix is always refused with -1, and ClearCells below does nothing; the tests
  // only need the generator's track.
  int32_t LoadFromMix(void*) override { return -1; }
  void Detach(bool) override { m_track.Forget(); }
  void ClearCells(bool) override {}

 private:
  vandrel::CTrack m_track;
};

class ControllerTest : public FacadeTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(Init(modules, 10, 140.0 / 60, 0), 0);
    // The flag members have no initialiser, so they must be zeroed before their addresses are
    // handed out; a test that reads a flag as 1 then knows a callback wrote it.
    for (int32_t* flag : {&dragFlag, &dropFlag, &clipMenu, &otherMenu, &tipFlag, &shownNumber})
      *flag = 0;
    SetDragAndDropFlags(&dragFlag, &dropFlag);
    SetContexMenuFlags(&clipMenu, &otherMenu);
    SetQuickTippFlag(&tipFlag);
    SetShownNumberFlag(&shownNumber);
  }

  // Dereferences without a check, so it is only valid after SetUp's Init has made the controller.
  static vandrel::CDocCommandInterpreter& Controller() { return *Facade().controller; }
  static vandrel::CTrack& AudioTrack(int n) { return *Facade().tracks->TrackAt(n); }
  // The script text goes through StandInScriptParam; each line is played as the calls the real
  // arranger would make, and Play without a module uses the main arranger.
  static void Play(IModule* arranger, const std::string& script) {
    arranger->SetParam(testkit::StandInScriptParam, UNIPARAM::FromText(script.c_str()));
  }
  static void Play(const std::string& script) { Play(Facade().mainArranger, script); }
  // A 4-beat clip with an empty file path; the ASSERT inside a void helper only returns from the
  // helper, so the test itself continues after a failure.
  static void AddClip(int track, float position, const char* name = "Kick") {
    ASSERT_EQ(ArrangerCreateNewClip(track, position, 4.0, name, "", 1, -1, 0, 0, 0, 0, -1), 0);
  }
  // Positions of a track's clips as the track lists them and as they lie
  // under its track object, each sorted.
  static std::vector<double> ListedPositions(int n) {
    // A track keeps its own clip list apart from the document's children of its track object;
    // comparing this list with PlacedPositions catches the two drifting apart.
    std::vector<double> at;
    for (const auto& clip : AudioTrack(n).Clips()) at.push_back(clip->GetPosition());
    std::sort(at.begin(), at.end());
    return at;
  }
  static std::vector<double> PlacedPositions(int n) {
    CDoc& doc = *Facade().document;
    void* track = AudioTrack(n).GetTrackObject();
    std::vector<double> at;
    for (int i = 0; i < doc.GetChildPosCnt(track); ++i)
      at.push_back(doc.GetPosition(track, doc.GetChildPos(track, i)));
    std::sort(at.begin(), at.end());
    return at;
  }
  // Checks both views against the same sorted list, so an edit must update the track and the
  // document alike to pass.
  static void ExpectPositions(int n, const std::vector<double>& expected) {
    EXPECT_EQ(ListedPositions(n), expected) << "listed on track " << n;
    EXPECT_EQ(PlacedPositions(n), expected) << "placed on track " << n;
  }
  // Searches the whole arranger log, so a match can come from any earlier call in the same test,
  // not only the last one.
  static bool Logged(const std::string& line) {
    return ArrangerLog().find(line) != std::string::npos;
  }
  static std::string Hex(const ZVGUID& id) { return testkit::Hex(id); }
  // The archive view with one track of clips (name, wave flag).
  static void MakeArchive(const std::vector<std::pair<std::string, int>>& clips) {
    ASSERT_EQ(CreateArchiveView("ArchiveConstants.txt", 0, 0, 400, 100, 0, 0), 0);
    ASSERT_EQ(CreateArchiveTrack(), 0);
    // Clips are laid end to end, 4 beats apart from 0, so clip i of the archive track starts at 4
    // * i.
    float at = 0.0f;
    for (const auto& [name, wave] : clips) {
      ASSERT_EQ(CreateArchiveClip(wave, 0, name.c_str(), (name + ".wav").c_str(), at, 4.0, 4, 7, 0,
                                  0, 0, 0, -1),
                0);
      at += 4.0f;
    }
  }
  // A generator owning a track at the end of the top level (index 48).
  static FakeGenerator& AddGenerator() {
    // The reference is taken before ownership moves into Facade().hyper; it stays valid as long as
    // the facade keeps the generator.
    auto g = std::make_unique<FakeGenerator>();
    FakeGenerator& raw = *g;
    raw.CreateTrackObject(48);
    Facade().hyper = std::move(g);
    // Binding comes after the move and after the track object exists, so the controller learns of
    // the generator's track at index 48.
    vandrel::BindTracksToController();
    return raw;
  }

  int32_t dragFlag, dropFlag, clipMenu, otherMenu, tipFlag, shownNumber;
};

// ---- the controller ------------------------------------------------------------

TEST_F(ControllerTest, SelectionRoundsThePasteOriginToTheNearestBar) {
  // With 4-beat bars the selection's origin rounds to the nearest bar and a tie goes down: 6 lies
  // halfway between 4 and 8 and gives 4, 7 gives 8, 2 gives 0.
  const struct {
    float position;
    double origin;
  } cases[] = {{6.0f, 4.0}, {7.0f, 8.0}, {2.0f, 0.0}};
  for (const auto& c : cases) {
    // Each case starts from an empty clipboard, and the track is emptied at the end, so "select 0
    // 0" always picks that case's only clip.
    Controller().ClearClipboard();
    AddClip(0, c.position);
    Play("clear\nselect 0 0");
    EXPECT_EQ(Controller().PasteOrigin(), c.origin) << c.position;
    ASSERT_EQ(AudioTrack(0).RemoveAllClips(true), 0);
  }
}

TEST_F(ControllerTest, CopyAndPasteTwiceShiftTheOrigin) {
  AddClip(0, 5.5f);
  AddClip(1, 9.0f);
  Play("select 0 0\nselect 1 0");
  ASSERT_EQ(CopyClips(), 0);
  EXPECT_EQ(Controller().PasteOrigin(), 5.5);
  // The paste shifts by 16 - 5.5 = 10.5: 5.5 lands on 16.0 and 9.0 on 19.5.
  ASSERT_EQ(PasteClips(16.0), 0);
  ExpectPositions(0, {5.5, 16.0});
  ExpectPositions(1, {9.0, 19.5});
  // After the paste the origin reads 5.0, so the second paste shifts by 11: 5.5 lands on 16.5 and
  // 9.0 on 20.0.
  EXPECT_EQ(Controller().PasteOrigin(), 5.0);
  ASSERT_EQ(PasteClips(16.0), 0);
  ExpectPositions(0, {5.5, 16.0, 16.5});
  ExpectPositions(1, {9.0, 19.5, 20.0});
  // The paste asked the arranger to mark following objects, and the controller listens to
  // notifications again once the edit is over.
  EXPECT_TRUE(Logged("value(" + Hex(GUID_MarkFollowingObjects) + ")=1"));
  EXPECT_EQ(Controller().GetReactionFlag(), 1);
}

// A pasted clip replaces one lying closer than an eighth beat: 16.1 is 0.1 from 16.0 and goes,
// 16.25 is 0.25 away and stays.
TEST_F(ControllerTest, PastingReplacesAClipWithinAnEighthBeat) {
  AddClip(0, 2.0f);
  AddClip(0, 16.1f);
  AddClip(0, 16.25f);
  Play("select 0 0");
  ASSERT_EQ(CopyClips(), 0);
  ASSERT_EQ(PasteClips(16.0), 0);
  // 16.1 lay too close and went; 16.25 stays.
  ExpectPositions(0, {2.0, 16.0, 16.25});
}

TEST_F(ControllerTest, DeletingNothingStillWarnsTheArrangerAndClosesTheEdit) {
  // With an empty selection DeleteClips still sends BeforeDelete and SelectionWasKilled, and the
  // holder is given back the document target.
  ASSERT_EQ(DeleteClips(), 0);
  EXPECT_TRUE(Logged("SetParam(" + Hex(GUID_BeforeDelete) + ")"));
  EXPECT_TRUE(Logged("SetParam(" + Hex(GUID_SelectionWasKilled) + ")"));
  EXPECT_EQ(Facade().holder->Get(), Facade().documentTarget);
  EXPECT_EQ(Controller().GetReactionFlag(), 1);

  AddClip(2, 4.0f);
  // The arranger's own delete, played from the script, removes the clip and empties the
  // controller's selection too.
  Play("select 2 0\ndelete");
  ExpectPositions(2, {});
  EXPECT_TRUE(Controller().Selection().empty());
}

// An object on a track nobody owns is cut only from a 3D track.
TEST_F(ControllerTest, CutTakesUnownedObjectsOnlyFrom3DTracks) {
  // The same steps are run on a track that is and then is not listed among the 3D tracks; no
  // CTrack owns either track.
  for (const bool threeD : {false, true}) {
    SCOPED_TRACE(threeD);
    ILoaderTarget& doc = vandrel::Target();
    void* track = doc.CreateArrangeObj(GUID_AudioTrack);
    void* location = doc.InsertArrangeObj(track, -1);
    void* clip = doc.CreateArrangeObj(GUID_AudioClip);
    doc.InsertArrangeObj(clip, track, 8.0, 4.0, 0.0);
    // Listing the track in threeDTracks, with number 0, is the only difference between the two
    // passes.
    if (threeD) Facade().threeDTracks.push_back({track, location, 0});
    ArrangerObjectPair pair{clip, track};
    Controller().ClearSelection(GUID_Selection);
    Controller().AddToSelection(GUID_Selection, &pair);
    ASSERT_EQ(CutClips(), 0);
    EXPECT_EQ(doc.GetChildPosCnt(track), threeD ? 0 : 1);
    EXPECT_EQ(Controller().Clipboard().size(), threeD ? 1u : 0u);
  }
  // A cut 3D object comes back where it is pasted.
  ASSERT_EQ(PasteClips(12.0), 0);
  // The last entry is the track of the 3D pass, whose clip the paste at 12.0 put back, since the
  // first pass cut nothing.
  void* track = Facade().threeDTracks.back().object;
  ASSERT_EQ(Facade().document->GetChildPosCnt(track), 1);
  EXPECT_EQ(Facade().document->GetPosition(track, Facade().document->GetChildPos(track, 0)), 12.0);
}

// Seeking to 9.7 moves the hyper generator's track to 8.0, the start of its 4-beat bar, and sets
// the left mouse flag.
TEST_F(ControllerTest, SeekGoesToTheBarAndTellsTheGenerators) {
  int32_t left = 0, right = 0;
  SetArrangerMouseFlags(&left, &right, nullptr);
  FakeGenerator& hyper = AddGenerator();
  auto chord = std::make_unique<FakeGenerator>();
  FakeGenerator& chordRaw = *chord;
  Facade().chord = std::move(chord);
  Play("seek 9.7");
  EXPECT_EQ(left, 1);
  EXPECT_EQ(hyper.Track().GetCurrentPosition(), 8.0);
  // The chord generator's track stays at 0.0: unlike hyper's, its CreateTrackObject was never
  // called and it was not bound to the controller.
  EXPECT_EQ(chordRaw.Track().GetCurrentPosition(), 0.0);
}

TEST_F(ControllerTest, FollowDragAnswersByWhatLiesUnderThePoint) {
  AddGenerator();
  MakeArchive({{"Loop", 1}, {"Tree", 0}});
  ILoaderTarget& doc = vandrel::Target();
  void* objectTrack = doc.CreateArrangeObj(GUID_AnimObjTrack);
  doc.InsertArrangeObj(objectTrack, -1);  // top-level index 49
  // Each drop script line maps a point to a top-level index and a position: (100,110) to track 3
  // at 8.0, (200,210) to the generator's track 48, (300,310) to the object track 49.
  Facade().mainArranger->SetParam(testkit::StandInDropScriptParam,
                                  UNIPARAM::FromText("100 110 3 8.0\n200 210 48 0\n300 310 49 0"));
  // The drag rectangle is 20 high: the point asked is 10 lower.
  Play(Facade().archiveArranger, "drag 0 0 40 20 5 6");
  EXPECT_EQ(IsArchiveDragging(), 1);
  EXPECT_EQ(dragFlag, 1);
  // Answers as the tests read them: 1 where the script maps no point, 2 over the generator's
  // track, 0 once the clip is placed, here on track 3 at 8.0.
  EXPECT_EQ(DoDrag(5, 5), 1);
  EXPECT_EQ(DoDrag(200, 200), 2);
  ASSERT_EQ(DoDrag(100, 100), 0);
  ExpectPositions(3, {8.0});

  // A 3D object of the background kind over an object track is refused.
  ASSERT_EQ(CreateArchiveClip(0, 1, "Sky", "sky.mix", 8.0f, 4.0, 4, 7, -1, 0, 0, 0, -1), 0);
  // Clip index 2 is the Sky clip just added after Loop and Tree.
  Play(Facade().archiveArranger, "drag 0 2 40 20 5 6");
  EXPECT_EQ(DoDrag(300, 300), 3);
  EXPECT_EQ(Facade().document->GetChildPosCnt(objectTrack), 0);

  // The drop keeps its point for GetDropPos, ends the dragging, sets dropFlag and resets dragFlag
  // to 0.
  Play(Facade().archiveArranger, "drop 640 480");
  int32_t x = 0, y = 0;
  EXPECT_EQ(GetDropPos(&x, &y), 0);
  EXPECT_EQ(x, 640);
  EXPECT_EQ(y, 480);
  EXPECT_EQ(DidArchiveDrop(), 1);
  EXPECT_EQ(IsArchiveDragging(), 0);
  EXPECT_EQ(dropFlag, 1);
  EXPECT_EQ(dragFlag, 0);
}

TEST_F(ControllerTest, ContextClickChoosesTheClipWhoseVolumeIsSet) {
  AddClip(0, 0.0f);
  void* hyperClip = Facade().document->CreateArrangeObj(GUID_HyperClip);
  ArrangerObjectPair other{hyperClip, AudioTrack(0).GetTrackObject()};
  // A context click on the audio clip raises clipMenu; the direct ContextClick on a hyper clip
  // then makes ApplyClickedClipVolume answer 1 and change nothing.
  Play("context 0 0");
  EXPECT_EQ(clipMenu, 1);
  Controller().ContextClick(GUID_Selection, &GUID_HyperClip, &other);
  EXPECT_EQ(Controller().ApplyClickedClipVolume(0.5), 1);
  Play("context 0 0");
  // After the audio clip is clicked again the call answers 0, and applying 0.5 leaves the clip's
  // volume reading 0.25.
  ASSERT_EQ(Controller().ApplyClickedClipVolume(0.5), 0);
  UNIPARAM v = UNIPARAM::FromDouble(0.0);
  Facade().document->GetObjParam(AudioTrack(0).Clips()[0]->GetArrangeObj(), GUID_ClipVolume, v);
  EXPECT_EQ(v.dValue, 0.25);
}

TEST_F(ControllerTest, RelaysReachTheProgramsFlags) {
  // show-number 257 raises shownNumber; "number 8" reads back as 3.0; the tip keeps its point and
  // text; the explorer path fits the 16-byte buffer with its terminator.
  Play("show-number 257\nnumber 8\ntip 3 4 Bar 3\nexplorer C:\\mix.wav");
  EXPECT_EQ(shownNumber, 1);
  double number = 0;
  EXPECT_EQ(NumberToBeShowm(&number), 0);
  EXPECT_EQ(number, 3.0);
  EXPECT_EQ(tipFlag, 1);
  int32_t x = 0, y = 0;
  char text[16];
  EXPECT_EQ(GetQuickTippInfo(&x, &y, text, sizeof text), 0);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 4);
  EXPECT_STREQ(text, "Bar 3");
  EXPECT_EQ(GetExplorerFile(text, sizeof text), 0);
  EXPECT_STREQ(text, "C:\\mix.wav");
  Play("hide-tip");
  // hide-tip writes -1 rather than 0 into the tip flag.
  EXPECT_EQ(tipFlag, -1);
  // The archive view's kind does not write the shown number.
  MakeArchive({{"Loop", 1}});
  // The flag stays 1 from before: the archive view's show-number does not write it.
  Play(Facade().archiveArranger, "show-number 0");
  EXPECT_EQ(shownNumber, 1);
}

TEST_F(ControllerTest, SelectedWavesComeOneByOneThenStartOver) {
  MakeArchive({{"Kick", 1}, {"Tree", 0}, {"Snare", 1}});
  // All three clips are selected, but Tree has wave flag 0: the reads give Kick, Snare, then -1
  // with an empty name, then start over at Kick.
  Play(Facade().archiveArranger, "select 0 0\nselect 0 1\nselect 0 2");
  char name[32];
  std::vector<std::string> got;
  for (int i = 0; i < 4; ++i) {
    const int32_t r = GetArchiveSelectedWave(name, sizeof name);
    got.push_back(std::to_string(r) + ":" + name);
  }
  EXPECT_EQ(got, (std::vector<std::string>{"0:Kick", "0:Snare", "-1:", "0:Kick"}));
}

TEST_F(ControllerTest, QuietControllerIgnoresNotifications) {
  AddClip(0, 0.0f);
  vandrel::CTrack& track = AudioTrack(0);
  void* object = track.Clips()[0]->GetArrangeObj();
  void* location = track.Clips()[0]->GetLocation();
  // With the reaction flag 0 the controller ignores OnDispose and OnReload; with 1 a dispose drops
  // the clip from the track's list and a reload at its old location brings it back.
  Controller().SetReactionFlag(0);
  Controller().OnDispose(track.GetTrackObject(), GUID_AudioTrack, object);
  EXPECT_EQ(track.Clips().size(), 1u);
  Controller().SetReactionFlag(1);
  Controller().OnDispose(track.GetTrackObject(), GUID_AudioTrack, object);
  EXPECT_EQ(track.Clips().size(), 0u);
  Controller().SetReactionFlag(0);
  Controller().OnReload(track.GetTrackObject(), GUID_AudioTrack, location);
  EXPECT_EQ(track.Clips().size(), 0u);
  Controller().SetReactionFlag(1);
  Controller().OnReload(track.GetTrackObject(), GUID_AudioTrack, location);
  EXPECT_EQ(track.Clips().size(), 1u);
}

TEST_F(ControllerTest, DraggedClipsMoveBetweenTracksAndUndo) {
  AddClip(0, 0.0f);
  AddClip(0, 8.0f);
  AddClip(1, 4.0f);
  AddClip(2, 0.0f);
  // The clip additions are cleared from the undo list, so the single undo below takes back only
  // the scripted edit.
  ASSERT_EQ(ClearUndoStack(), 0);
  // The moves, the removal to track -1 and the copy end in one commit, so one MainUndo restores
  // all three tracks and one MainRedo redoes them all.
  Play("move 0 0 2 12\nmove 0 1 0 16\nmove 2 0 -1 0\ncopy 1 0 1 20\ncommit");
  ExpectPositions(0, {16.0});
  ExpectPositions(1, {4.0, 20.0});
  ExpectPositions(2, {12.0});
  ASSERT_EQ(MainUndo(), 0);
  ExpectPositions(0, {0.0, 8.0});
  ExpectPositions(1, {4.0});
  ExpectPositions(2, {0.0});
  ASSERT_EQ(MainRedo(), 0);
  ExpectPositions(0, {16.0});
  ExpectPositions(1, {4.0, 20.0});
  ExpectPositions(2, {12.0});
}

// A track's strip values are undoable: the changes of one drag (the same
// value of the same track, one after another) undo together, an earlier
// edit stays, and a change of another value is a step of its own.
TEST_F(ControllerTest, StripChangesUndoOneDragAtATime) {
  AddClip(0, 0.0f);
  vandrel::CTrack& track = AudioTrack(0);
  const double volume = track.GetVolume(), panorama = track.GetPanorama();
  const auto set = [&](const ZVGUID& param, double value) {
    const UNIPARAM v = UNIPARAM::FromDouble(value);
    Controller().SetObjParam(GUID_Selection, track.GetTrackObject(), &param, &v);
  };
  // The three volume changes follow each other on one value of one track and merge into one step;
  // the panorama change that follows is a step of its own.
  for (double v : {0.6, 0.4, 0.2}) set(GUID_TrackVolume, v);
  set(GUID_TrackPanorama, -0.5);
  EXPECT_EQ(track.GetVolume(), 0.2);
  EXPECT_EQ(track.GetPanorama(), -0.5);
  ASSERT_EQ(MainUndo(), 0);
  EXPECT_EQ(track.GetPanorama(), panorama);
  EXPECT_EQ(track.GetVolume(), 0.2);
  ASSERT_EQ(MainUndo(), 0);
  EXPECT_EQ(track.GetVolume(), volume);
  ExpectPositions(0, {0.0});
  // From another context nothing is written.
  const UNIPARAM v = UNIPARAM::FromDouble(0.1);
  // Only the GUID_Selection context writes; the same call with GUID_NotSelected leaves the volume
  // as it was.
  Controller().SetObjParam(GUID_NotSelected, track.GetTrackObject(), &GUID_TrackVolume, &v);
  EXPECT_EQ(track.GetVolume(), volume);
}

// ---- the display glue ------------------------------------------------------------

TEST_F(ControllerTest, CallbacksWriteOnlyRegisteredFlags) {
  // Before registration nothing is written or kept.
  Play("numbers 5 6 1 1\nscroll 0.25 0.5 1 1");
  int32_t bar = 0, track = 0;
  float x = -1, y = -1;
  // The getters still write: x and y start at -1 and read back summing 0, since nothing was kept
  // before registration.
  GetNewPositions(&bar, &track);
  GetNewScrollPos(&x, &y);
  EXPECT_EQ(bar + track, 0);
  EXPECT_EQ(x + y, 0.0f);

  int32_t barFlag = 0, trackFlag = 0, xFlag = 0, yFlag = 0, left = 0, right = 0;
  SetPositionFlags(&barFlag, &trackFlag);
  SetScrollFlags(&xFlag, &yFlag);
  SetArrangerMouseFlags(&left, &right, nullptr);
  // The last two numbers of a line say which values changed: x keeps 0.25 rather than 0.75, y
  // takes 0.125, and "numbers 5 6 0 257" updates only the track, so the bar reads 0.
  Play("scroll 0.25 0.5 1 0\nscroll 0.75 0.125 0 1\nnumbers 5 6 0 257\nright-click");
  GetNewScrollPos(&x, &y);
  EXPECT_EQ(x, 0.25f);
  EXPECT_EQ(y, 0.125f);
  EXPECT_EQ(xFlag + yFlag, 2);
  GetNewPositions(&bar, &track);
  EXPECT_EQ(bar, 0);
  EXPECT_EQ(track, 6);
  EXPECT_EQ(barFlag, 0);
  EXPECT_EQ(trackFlag, 1);
  EXPECT_EQ(right, 1);
  EXPECT_EQ(left, 0);
}

TEST_F(ControllerTest, ViewRoutinesSetTheArrangersSettings) {
  const auto value = [](const ZVGUID& id, const char* v) {
    return "value(" + testkit::Hex(id) + ")=" + v;
  };
  // 500 is written as a scroll of 0.5, and position 12.0 as shown bar 3; a negative position is
  // refused with -1.
  EXPECT_EQ(SetDisplayXPos(500), 0);
  EXPECT_TRUE(Logged(value(GUID_ScrollX, "0.5")));
  EXPECT_EQ(SetMainMixPos(12.0), 0);
  EXPECT_TRUE(Logged(value(GUID_ViewShownBar, "3")));
  EXPECT_EQ(SetMainMixPos(-1.0), -1);
  // 6 and -1 are refused and 2 accepted for the first shown track.
  EXPECT_EQ(FirstTrackShouldBe(6), -1);
  EXPECT_EQ(FirstTrackShouldBe(-1), -1);
  EXPECT_EQ(FirstTrackShouldBe(2), 0);
  EXPECT_EQ(SetBackground("sky.bmp", 1, 1.0, 1.0), -1);  // no archive view yet

  const auto redraws = [] {
    const std::string log = ArrangerLog();
    size_t n = 0;
    for (size_t at = log.find("Redraw"); at != std::string::npos; at = log.find("Redraw", at + 1))
      ++n;
    return n;
  };
  const size_t before = redraws();
  // Proxy words are matched case by case: "resetmixer" sends nothing and "ResetMixer" resets; an
  // unknown word still answers 0.
  EXPECT_EQ(SendProxyCommand("updatearranger", 0), 0);
  EXPECT_EQ(redraws(), before + 1);
  EXPECT_EQ(SendProxyCommand("resetmixer", 0), 0);
  EXPECT_FALSE(Logged("SetParam(" + testkit::Hex(GUID_ResetMixer) + ")"));
  EXPECT_EQ(SendProxyCommand("ResetMixer", 0), 0);
  EXPECT_TRUE(Logged("SetParam(" + testkit::Hex(GUID_ResetMixer) + ")"));
  EXPECT_EQ(SendProxyCommand("selectall", 1e300), 0);  // no integer holds it: 0
  EXPECT_TRUE(Logged(value(GUID_SelectAll, "0")));
  EXPECT_EQ(SendProxyCommand("no such word", 1), 0);
}

// ---- the archive view ------------------------------------------------------------

TEST_F(ControllerTest, ArchiveViewIsMadeOnceAndNeedsATrack) {
  // A second CreateArchiveView answers 0 but keeps the first module; clips are refused until the
  // view has a track.
  ASSERT_EQ(CreateArchiveView("ArchiveConstants.txt", 0, 0, 400, 100, 0, 0), 0);
  IModule* first = Facade().archiveArranger;
  EXPECT_EQ(CreateArchiveClip(1, 0, "Kick", "", 0.0f, 4.0, 4, 1, 0, 0, 0, 0, -1), -1);
  EXPECT_EQ(CreateArchiveView("Other.txt", 0, 0, 400, 100, 0, 0), 0);
  EXPECT_EQ(Facade().archiveArranger, first);
  // With nothing selected the buffer is still emptied, so "x" reads back as "".
  char name[16] = "x";
  EXPECT_EQ(GetArchiveSelectedWave(name, sizeof name), -1);
  EXPECT_STREQ(name, "");
  ASSERT_EQ(CreateArchiveTrack(), 0);
  EXPECT_EQ(CreateArchiveClip(1, 0, "Kick", "", 0.0f, 4.0, 4, 1, 0, 0, 0, 0, -1), 0);
  EXPECT_EQ(SetBackground("sky.bmp", 1, 2.0, 1.0), 0);
  // Clearing drops the archive tracks, so clips are refused again until a new track is made.
  EXPECT_EQ(ClearArchive(), 0);
  EXPECT_TRUE(Facade().archiveTracks.empty());
  EXPECT_EQ(CreateArchiveClip(1, 0, "Kick", "", 0.0f, 4.0, 4, 1, 0, 0, 0, 0, -1), -1);
}

// A long sample name reaches a short buffer cut, with its terminator.
TEST_F(ControllerTest, LongNamesAreCutToTheBuffer) {
  // The preview flag is registered alone; the mouse flags passed as null are not written.
  int32_t preview = 0;
  SetArchiveMouseFlags(nullptr, nullptr, &preview);
  const std::string longName(300, 'a');
  MakeArchive({{longName, 1}});
  Play(Facade().archiveArranger, "preview 0 0\ndrag 0 0 10 10 1 1");
  EXPECT_EQ(preview, 1);
  char buffer[8];
  std::memset(buffer, 'x', sizeof buffer);
  // A 300-character name reaches an 8-byte buffer as 7 characters and a terminator.
  EXPECT_EQ(GetArchiveSampleName(buffer, sizeof buffer), 0);
  EXPECT_EQ(std::string(buffer), std::string(7, 'a'));
  int32_t dx = 0, dy = 0, w = 0, h = 0;
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_EQ(GetDragInfo(&dx, &dy, &w, &h, buffer, sizeof buffer), 0);
  EXPECT_EQ(std::string(buffer), std::string(7, 'a'));
  // The script's drag gives a 10 x 10 rectangle and a 1, 1 offset, which sum to 22.
  EXPECT_EQ(dx + dy + w + h, 22);
}

// ---- undo and the clipboard ------------------------------------------------------

TEST_F(ControllerTest, UndoOfNothingAndEmptyClipboards) {
  int32_t playing = 0;
  // Playback is started first: MainUndo stops it and sends SelectAll 0 before it undoes, even when
  // no step is left.
  ASSERT_EQ(MainPlay(1), 0);
  ASSERT_EQ(ClearUndoStack(), 0);
  EXPECT_EQ(MainCanUndo(), 0);
  AddClip(0, 0.0f);
  Play("select 0 0");
  EXPECT_EQ(MainUndo(), 0);  // undoes the clip
  EXPECT_EQ(MainUndo(), 0);  // nothing left
  playing = Facade().document->IsPlaying();
  EXPECT_EQ(playing, 0);
  EXPECT_TRUE(Logged("value(" + Hex(GUID_SelectAll) + ")=0"));
  EXPECT_TRUE(Controller().Selection().empty());
  ExpectPositions(0, {});

  AddClip(0, 4.0f);
  // Pasting with an empty clipboard answers 0 and places nothing.
  EXPECT_EQ(PasteClips(8.0), 0);
  ExpectPositions(0, {4.0});
  Play("select 0 0");
  // Adding the selection to the document clipboard leaves the controller's own clipboard empty.
  EXPECT_EQ(AddSelectionToDocClipboard(), 0);
  EXPECT_TRUE(Controller().Clipboard().empty());
  ASSERT_EQ(ClearUndoStack(), 0);
  EXPECT_EQ(MainCanUndo(), 0);
}

// The arranger sends every track's actual mute again whenever it builds its
// view: the value the track holds already is no edit (the song stays
// unchanged), a new one is, and undoing it leaves the song unchanged again.
TEST_F(ControllerTest, AnActualMuteSentAgainIsNoEdit) {
  ASSERT_EQ(ClearUndoStack(), 0);
  void* track = AudioTrack(0).GetTrackObject();
  const auto send = [&](int32_t mute) {
    const UNIPARAM value = UNIPARAM::FromInt(mute);
    Controller().SetObjParam(GUID_Selection, track, &GUID_TrackActualMute, &value);
  };
  // Sending the mute the track already has adds no step, so MainCanUndo stays 0; a change makes it
  // 1, and undoing it gives 0 again.
  send(0);
  EXPECT_EQ(MainCanUndo(), 0);
  send(1);
  EXPECT_EQ(MainCanUndo(), 1);
  send(1);
  ASSERT_EQ(MainUndo(), 0);
  EXPECT_EQ(MainCanUndo(), 0);
  UNIPARAM now = UNIPARAM::FromInt(-1);
  Facade().document->GetObjParam(track, GUID_TrackActualMute, now);
  EXPECT_EQ(now.iValue, 0);
}

TEST_F(ControllerTest, CutUndoRedoKeepTracksAndDocumentTogether) {
  AddClip(0, 0.0f);
  AddClip(0, 8.0f);
  AddClip(1, 4.0f);
  ASSERT_EQ(ClearUndoStack(), 0);
  Play("select 0 0\nselect 0 1\nselect 1 0");
  ASSERT_EQ(CutClips(), 0);
  ExpectPositions(0, {});
  ExpectPositions(1, {});
  // The cut moves all three selected clips to the clipboard and leaves both tracks empty; undo and
  // redo move them back and forth as one step.
  EXPECT_EQ(Controller().Clipboard().size(), 3u);
  ASSERT_EQ(MainUndo(), 0);
  ExpectPositions(0, {0.0, 8.0});
  ExpectPositions(1, {4.0});
  ASSERT_EQ(MainRedo(), 0);
  ExpectPositions(0, {});
  ExpectPositions(1, {});
  ASSERT_EQ(MainUndo(), 0);
  ExpectPositions(0, {0.0, 8.0});
}

// A placement that fails inside an edit ends it: the holder has the
// document again, the controller listens, and undo still works.
TEST_F(ControllerTest, AFailureInsideAnEditClosesIt) {
  AddClip(0, 0.0f);
  Play("select 0 0");
  ASSERT_EQ(CopyClips(), 0);
  ASSERT_EQ(PasteClips(8.0), 0);
  ExpectPositions(0, {0.0, 8.0});
  Facade().mainArranger->SetParam(testkit::StandInFailPlacementsParam, UNIPARAM::FromInt(1));
  // The failure is caught by WithController's guard, whose answer is -1; the holder and the
  // controller's reaction flag are back as after a good edit.
  EXPECT_EQ(PasteClips(16.0), -1);
  EXPECT_GT(s_reports, 0);
  EXPECT_EQ(Facade().holder->Get(), Facade().documentTarget);
  EXPECT_EQ(Controller().GetReactionFlag(), 1);
  ExpectPositions(0, {0.0, 8.0});
  // The first undo takes back what the failed edit did before it failed,
  // the next one the paste before it.
  ASSERT_EQ(MainUndo(), 0);
  ExpectPositions(0, {0.0, 8.0});
  ASSERT_EQ(MainUndo(), 0);
  ExpectPositions(0, {0.0});
}

}  // namespace
}  // namespace vandrel::test
