// The song through the facade's routines: audio tracks and their clips,
// sample folders and the import list, mix files saved, reopened, damaged,
// and the song cleared.
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <vector>

#include "FacadeSupport.h"
#include "arrangement/SamplePaths.h"
#include "facade/ArrangerTracks.h"
#include "interfaces/ZvGuids.h"
#include "testkit/StandInArranger.h"
#include "testsupport/Files.h"

using namespace quillet;
using vandrel::Facade;

namespace vandrel::test {
namespace {

// Passed as the last argument of SetPathForBlockType and ArrangerCreateNewClip; the snare clip
// passes -1 instead.
constexpr int32_t kSamples = 1;  // the block type of the test's samples

// Each test owns a temporary `song` folder and must call Start before any song routine. The
// destructor clears the block-type folders so that a folder set by one test does not carry into
// the next.
class SongTest : public FacadeTest {
 protected:
  // Runs before each test body, so song/Samples already exists when Start points the block type at
  // it.
  SongTest() {
    for (const char* name : {"Drums/kick.wav", "Drums/snare.wav", "loops.pxd"})
      testsupport::WriteFile(song / (std::string("Samples/") + name), "sample");
  }
  ~SongTest() override { vandrel::ClearBlockTypeFolders(); }

  // A failed ASSERT here returns only from Start, not from the test that called it.
  void Start() {
    ASSERT_EQ(Init(modules, 10, 140.0 / 60, 0), 0);
    ASSERT_EQ(SetPathForBlockType((song / "Samples").c_str(), kSamples), 0);
  }
  // Uses a 65536-character buffer. DescribeSong must answer 0, and the text is taken up to its
  // terminator.
  static std::string Describe() {
    std::vector<char> text(1 << 16);
    EXPECT_EQ(DescribeSong(text.data(), static_cast<int32_t>(text.size())), 0);
    return text.data();
  }
  // Both accessors dereference the facade's pointers unchecked, so they are valid only after
  // Start.
  static CDoc& Doc() { return *Facade().document; }
  static vandrel::CArrangerTracks& Tracks() { return *Facade().tracks; }
  // Calls GetImportSample until it answers non-zero. The ending call must leave the buffer empty,
  // which the check below the loop asserts.
  static std::vector<std::string> Imports() {
    std::vector<std::string> names;
    char name[256];
    while (GetImportSample(name, sizeof name) == 0) names.push_back(name);
    EXPECT_STREQ(name, "");
    return names;
  }
  // The track set and the document's top level hold the same audio
  // tracks, and each clip lies under its track.
  static void ExpectConsistent(const std::string& when) {
    SCOPED_TRACE(when);
    CDoc& doc = Doc();
    size_t inDocument = 0;
    // Counts only the document's top-level audio tracks, and requires each one to be registered in
    // the track set.
    for (int i = 0; i < doc.GetChildPosCnt(&doc); ++i) {
      void* object = doc.GetArrangeObjAt(doc.GetChildPos(&doc, i));
      ZVGUID type{};
      doc.GetObjGUID(object, type);
      if (type != GUID_AudioTrack) continue;
      ++inDocument;
      EXPECT_NE(Tracks().FindTrack(object), nullptr);
    }
    size_t inSet = 0;
    // The track set can hold null slots for numbers with no audio track, so those are skipped.
    for (const auto& track : Tracks().Tracks()) {
      if (!track) continue;
      ++inSet;
      // A clip's location under its track object must lead the document back to that clip's own
      // arrange object.
      for (const auto& clip : track->Clips())
        EXPECT_EQ(doc.GetArrangeObjAt(track->GetTrackObject(), clip->GetLocation()),
                  clip->GetArrangeObj());
    }
    // Equal counts mean neither the track set nor the document holds an audio track the other
    // lacks.
    EXPECT_EQ(inSet, inDocument);
  }

  // Folder() ends with a separator, as the paths built from it show: Folder() + "Samples/".
  testsupport::TempDir song{"song"};
};

// The song of most tests: a wave on track 0 named in another case than on
// disk, a pxd sample on track 5, a wave of another system's drive on track 9.
void BuildSong() {
  ASSERT_EQ(
      ArrangerCreateNewClip(0, 0.0f, 4.0, "Kick", "DRUMS\\KICK.wav", 1, 255, 0, 0, 0, 0, kSamples),
      0);
  // The four numbers 0, 1000, 1000 and 900 reappear at the end of track 5's described line.
  ASSERT_EQ(
      ArrangerCreateNewClip(5, 8.0f, 4.0, "Loop", "loops.pxd", 0, -1, 0, 1000, 1000, 900, kSamples),
      0);
  // Created at 2.3, this clip is expected to be described at position 2.25.
  ASSERT_EQ(
      ArrangerCreateNewClip(9, 2.3f, 2.0, "Snare", "C:\\Samples\\Snare.WAV", 1, -1, 0, 0, 0, 0, -1),
      0);
}

// The kick clip's file "DRUMS\\KICK.wav" differs from the file on disk in case and separator, yet
// it is described with the on-disk "Drums/kick.wav". The pxd clip's sound is named after the clip.
// The snare clip passes -1 as its block type, so its foreign path is described unchanged.
TEST_F(SongTest, ClipsGetTheirSoundsFromTheBlockTypesFolder) {
  Start();
  BuildSong();
  const std::string samples = song.Folder() + "Samples/";
  EXPECT_EQ(Describe(),
            "audio tracks 48 of 48\n"
            "track 0: clip 0 4 0 \"Kick\" sample \"Kick\" file \"" +
                samples + "Drums/kick.wav\" sound \"" + samples +
                "Drums/kick.wav\"\n"
                "track 5: clip 8 4 0 \"Loop\" sample \"Loop\" file \"" +
                samples + "loops.pxd\" sound \"Loop\" pxd \"" + samples +
                "loops.pxd\" 0 1000 1000 900\n"
                "track 9: clip 2.25 2 0 \"Snare\" sample \"Snare\" file "
                "\"C:\\Samples\\Snare.WAV\" sound \"C:\\Samples\\Snare.WAV\"\n");
  // Clip creation goes through the undo proxy, after which the holder must be back on the document
  // target.
  EXPECT_EQ(Facade().undoProxy->CanUndo(), 1);
  EXPECT_EQ(Facade().holder->Get(), Facade().documentTarget);

  // A new folder for the block type moves the song's samples with it.
  testsupport::TempDir moved("moved");
  ASSERT_EQ(SetPathForBlockType(moved.Path().c_str(), kSamples), 0);
  // The moved path keeps the clip's own spelling, "DRUMS/KICK.wav", with '/' separators, rather
  // than the on-disk case.
  EXPECT_NE(Describe().find("sound \"" + moved.Folder() + "DRUMS/KICK.wav\""), std::string::npos);
  EXPECT_NE(Describe().find("pxd \"" + moved.Folder() + "loops.pxd\""), std::string::npos);
}

// Clips that share one wave all follow a new folder of its block type, not
// only the first one re-pathed.
TEST_F(SongTest, ClipsSharingAWaveAllFollowANewFolder) {
  Start();
  // Three clips share "a.wav", a file absent from Samples: two are on track 3 and one on track 7.
  for (const auto& [track, at] : {std::pair{3, 0.0f}, {3, 4.0f}, {7, 0.0f}})
    ASSERT_EQ(ArrangerCreateNewClip(track, at, 4.0, "Ay", "a.wav", 1, -1, 0, 0, 0, 0, kSamples), 0);
  testsupport::TempDir moved("moved");
  ASSERT_EQ(SetPathForBlockType(moved.Path().c_str(), kSamples), 0);
  const std::string wanted = moved.Folder() + "a.wav";
  for (int track : {3, 7})
    for (const auto& clip : Tracks().TrackAt(track)->Clips()) {
      EXPECT_EQ(clip->GetFilePath(), wanted) << track;
      EXPECT_STREQ(Doc().GetPropertyFilePath(clip->GetSound()), wanted.c_str()) << track;
    }
  // After the move, no sound remains loaded under the old folder's path.
  EXPECT_EQ(Doc().IsPropertyLoaded((song.Folder() + "Samples/a.wav").c_str()), -1);
}

TEST_F(SongTest, ImportSamplesInTrackOrderThenTheEndThenAgain) {
  Start();
  ASSERT_EQ(ArrangerCreateNewClip(7, 0.0f, 4.0, "Bee", "b.wav", 1, -1, 0, 0, 0, 0, kSamples), 0);
  ASSERT_EQ(ArrangerCreateNewClip(3, 0.0f, 4.0, "Ay", "a.wav", 1, -1, 0, 0, 0, 0, kSamples), 0);
  ASSERT_EQ(ArrangerCreateNewClip(3, 4.0f, 4.0, "Ay", "a.wav", 1, -1, 0, 0, 0, 0, kSamples), 0);
  ASSERT_EQ(ArrangerCreateNewClip(4, 0.0f, 4.0, "Pxd", "loops.pxd", 0, -1, 0, 8, 0, 0, kSamples),
            0);
  // Clips were created on tracks 7, 3, 3 and 4. The walk follows track order, lists "Ay" once, and
  // leaves out the pxd clip.
  const std::vector<std::string> walk = {"Ay", "Bee"};
  EXPECT_EQ(Imports(), walk);
  EXPECT_EQ(Imports(), walk);  // the walk starts over
  // A three-byte buffer holds "Ay" plus its terminator. The next call, given a size of 2, gets
  // "Bee" cut to "B".
  char tiny[3];
  ASSERT_EQ(GetImportSample(tiny, sizeof tiny), 0);
  EXPECT_STREQ(tiny, "Ay");
  ASSERT_EQ(GetImportSample(tiny, 2), 0);
  EXPECT_STREQ(tiny, "B");  // cut to the buffer
}

TEST_F(SongTest, ClipsPlacedAtAPointOfTheArranger) {
  Start();
  void* threeD = vandrel::Target().CreateArrangeObj(GUID_AnimObjTrack);
  // There are 48 audio tracks ahead of it, so it lands at top-level index 48.
  vandrel::Target().InsertArrangeObj(threeD, -1);  // top-level index 48
  // From the cases below, x 100 drops onto track 2 at position 8.5, and x 500 drops onto the 3D
  // track at index 48.
  Facade().mainArranger->SetParam(testkit::StandInDropScriptParam,
                                  UNIPARAM::FromText("100 10 2 8.5\n500 10 48 0\n"));
  const struct {
    const char* name;
    int32_t x;
    int32_t result;
    size_t clipsOnTrack2;
  } cases[] = {{"a track", 100, 0, 1}, {"empty space", 300, 0, 1}, {"a 3D track", 500, -1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ArrangerCreateNewClipAt(c.x, 10, 4.0, "Kick", "Drums/kick.wav", 1, -1, 0, 0, 0, 0,
                                      kSamples),
              c.result);
    EXPECT_EQ(Tracks().TrackAt(2)->Clips().size(), c.clipsOnTrack2);
    EXPECT_EQ(Facade().holder->Get(), Facade().documentTarget);
  }
  EXPECT_EQ(Tracks().TrackAt(2)->Clips()[0]->GetPosition(), 8.5);
}

TEST_F(SongTest, ClipsRemovedAndMovedBetweenTracks) {
  Start();
  BuildSong();
  vandrel::CTrack& from = *Tracks().TrackAt(0);
  vandrel::CTrack& to = *Tracks().TrackAt(1);
  void* clip = from.Clips()[0]->GetArrangeObj();
  // A null destination track fails and leaves the clip where it was.
  EXPECT_EQ(ArrangerMoveClip(clip, from.GetTrackObject(), nullptr, 4), -1);
  ASSERT_EQ(ArrangerMoveClip(clip, from.GetTrackObject(), to.GetTrackObject(), 12), 0);
  EXPECT_TRUE(from.Clips().empty());
  ASSERT_EQ(to.Clips().size(), 1u);
  // The clip lies under its new track in the document too.
  EXPECT_EQ(Doc().GetChildPosCnt(from.GetTrackObject()), 0);
  ASSERT_EQ(Doc().GetChildPosCnt(to.GetTrackObject()), 1);
  void* location = to.Clips()[0]->GetLocation();
  EXPECT_EQ(Doc().GetArrangeObjAt(to.GetTrackObject(), location), clip);
  EXPECT_EQ(Doc().GetPosition(to.GetTrackObject(), location), 12.0);
  EXPECT_EQ(Doc().GetLength(to.GetTrackObject(), location), 4.0);
  ExpectConsistent("after the move");

  // Track 48 is outside the audio tracks 0..47, so the removal fails there and succeeds on track
  // 1.
  EXPECT_EQ(ArrangerRemoveClip(clip, 48), -1);
  EXPECT_EQ(ArrangerRemoveClip(clip, 1), 0);
  EXPECT_TRUE(to.Clips().empty());
  EXPECT_EQ(Doc().GetChildPosCnt(to.GetTrackObject()), 0);
}

TEST_F(SongTest, SampleRenamedRepathedAndDeleted) {
  Start();
  BuildSong();
  // "kick" matches the clip "Kick" regardless of case. Only the clip's text changes; its sample
  // keeps the name "Kick".
  ASSERT_EQ(ReplaceText("kick", "Bass Drum"), 0);
  EXPECT_NE(Describe().find("\"Bass Drum\" sample \"Kick\""), std::string::npos);
  ASSERT_EQ(ReplacePath("C:\\Samples\\Snare.WAV", "/lib/snare.wav"), 0);
  EXPECT_NE(Describe().find("sound \"/lib/snare.wav\""), std::string::npos);
  // "LOOP" removes the clip on track 5 and unloads the sound "Loop", again regardless of case.
  ASSERT_EQ(DeleteSound("LOOP"), 0);
  EXPECT_TRUE(Tracks().TrackAt(5)->Clips().empty());
  EXPECT_EQ(Doc().IsPropertyLoaded("Loop"), -1);
}

// What a loaded mix's audio tracks are numbered.
TEST_F(SongTest, LoadedTracksKeepTheirNumbers) {
  Start();
  ILoaderTarget& doc = vandrel::Target();
  vandrel::ClearAllTracks();
  doc.EmptyAll();
  // Audio tracks sit at positions 0, 1 and 5. After the round trip, those same numbers are the
  // set's only non-null slots, and the two anim tracks plus the back track make three 3D tracks,
  // the first numbered 2.
  const ZVGUID order[] = {GUID_AudioTrack,   GUID_AudioTrack,    GUID_AnimObjTrack,
                          GUID_AnimObjTrack, GUID_AnimBackTrack, GUID_AudioTrack};
  for (const ZVGUID& type : order) doc.InsertArrangeObj(doc.CreateArrangeObj(type), -1);
  const std::string path = song / "numbers.mix";
  ASSERT_EQ(SaveMix(path.c_str(), 1), 0);
  ASSERT_EQ(LoadMix(path.c_str()), 0);
  const auto& tracks = Tracks().Tracks();
  ASSERT_EQ(tracks.size(), 6u);
  for (size_t n = 0; n < tracks.size(); ++n)
    EXPECT_EQ(tracks[n] != nullptr, n == 0 || n == 1 || n == 5) << n;
  EXPECT_EQ(Facade().audioTrackCount, 3);
  ASSERT_EQ(Facade().threeDTracks.size(), 3u);
  EXPECT_EQ(Facade().threeDTracks[0].number, 2);
  ExpectConsistent("loaded");
}

TEST_F(SongTest, TracksWithoutAUsableNumberTakeTheNextFreeOne) {
  Start();
  ILoaderTarget& doc = vandrel::Target();
  vandrel::ClearAllTracks();
  doc.EmptyAll();
  const struct {
    int32_t stored;  // -2: none
    int32_t number;
  } cases[] = {{3, 3}, {-2, 4}, {70000, 5}, {3, 6}, {-7, 7}, {0, 0}};
  std::vector<void*> objects;
  for (const auto& c : cases) {
    void* object = doc.CreateArrangeObj(GUID_AudioTrack);
    if (c.stored != -2) doc.SetObjParam(object, GUID_TopLevelIndex, UNIPARAM::FromInt(c.stored));
    ASSERT_EQ(Tracks().LoadTrack(doc.InsertArrangeObj(object, -1)), 0);
    objects.push_back(object);
  }
  Tracks().PlaceWaitingTracks();
  for (size_t i = 0; i < std::size(cases); ++i) {
    vandrel::CTrack* track = Tracks().TrackAt(cases[i].number);
    ASSERT_NE(track, nullptr) << i;
    EXPECT_EQ(track->GetTrackObject(), objects[i]) << i;
    UNIPARAM stored = UNIPARAM::FromInt(-1);
    // Each placed track's number is also written back to its GUID_TopLevelIndex parameter.
    doc.GetObjParam(objects[i], GUID_TopLevelIndex, stored);
    EXPECT_EQ(stored.iValue, cases[i].number) << i;
  }
}

TEST_F(SongTest, ClearAllMakesA48TrackSongWithNothingToUndo) {
  Start();
  BuildSong();
  ASSERT_EQ(Facade().undoProxy->CanUndo(), 1);
  // ClearAll rebuilds 48 empty audio tracks, each numbered by its index, and empties the undo
  // history.
  ASSERT_EQ(ClearAll(), 0);
  const auto& tracks = Tracks().Tracks();
  ASSERT_EQ(tracks.size(), 48u);
  CDoc& doc = Doc();
  ASSERT_EQ(doc.GetChildPosCnt(&doc), 48);
  for (int32_t n = 0; n < 48; ++n) {
    ASSERT_NE(tracks[static_cast<size_t>(n)], nullptr);
    EXPECT_TRUE(tracks[static_cast<size_t>(n)]->Clips().empty());
    UNIPARAM number = UNIPARAM::FromInt(-1);
    doc.GetObjParam(tracks[static_cast<size_t>(n)]->GetTrackObject(), GUID_TopLevelIndex, number);
    EXPECT_EQ(number.iValue, n);
  }
  EXPECT_EQ(Facade().undoProxy->CanUndo(), 0);
  EXPECT_EQ(Facade().audioTrackCount, 48);
  EXPECT_EQ(Describe(), "audio tracks 48 of 48\n");
}

TEST_F(SongTest, SavingWhilePlayingStopsSavesAndPlaysOn) {
  Start();
  BuildSong();
  ASSERT_EQ(MainPlay(1), 0);
  Facade().mainArranger->SetParam(testkit::FakeLogParam, UNIPARAM::FromInt(0));
  const std::string path = song / "playing.mix";
  ASSERT_EQ(SaveMix(path.c_str(), 0), 0);
  EXPECT_TRUE(testsupport::Exists(path));
  EXPECT_EQ(Doc().IsPlaying(), 1);
  // The log must show Play(0) and, after it, Play(1): playback stops for the save and then
  // resumes.
  const std::string log = ArrangerLog();
  const size_t stop = log.find("Play(0)");
  ASSERT_NE(stop, std::string::npos) << log;
  EXPECT_NE(log.find("Play(1)", stop), std::string::npos) << log;
  ASSERT_EQ(MainPlay(0), 0);
}

// A save that cannot be written answers failure and leaves nothing behind.
TEST_F(SongTest, ASaveThatFailsSaysSo) {
  Start();
  BuildSong();
  const std::string path = song / "no such folder/song.mix";
  EXPECT_EQ(SaveMix(path.c_str(), 1), -1);
  EXPECT_FALSE(testsupport::Exists(path));
}

TEST_F(SongTest, SavedSongsReopenTheSameAlsoFromAnotherFolder) {
  Start();
  BuildSong();
  const std::string before = Describe();
  const std::string path = song / "song.mix";
  ASSERT_EQ(SaveMix(path.c_str(), 1), 0);
  ASSERT_EQ(ClearAll(), 0);
  ASSERT_EQ(LoadMix(path.c_str()), 0);
  EXPECT_EQ(Describe(), before);
  // The pxd clip "Loop" is not listed; the import walk holds only "Kick" and "Snare".
  EXPECT_EQ(Imports(), (std::vector<std::string>{"Kick", "Snare"}));
  ExpectConsistent("reopened");

  // The song's folder copied elsewhere, the original gone.
  testsupport::TempDir elsewhere("elsewhere");
  // The copy takes the whole folder, Samples included, and removing the originals forces the
  // reopened song to use the copies.
  std::filesystem::copy(song.Path(), elsewhere / "copy", std::filesystem::copy_options::recursive);
  std::filesystem::remove_all(song / "Samples");
  ASSERT_EQ(ClearAll(), 0);
  ASSERT_EQ(SetPathForBlockType((elsewhere / "copy/Samples").c_str(), kSamples), 0);
  ASSERT_EQ(LoadMix((elsewhere / "copy/song.mix").c_str()), 0);
  std::string expected = before;
  // Every occurrence of the old folder prefix becomes elsewhere/copy/; the snare's foreign path
  // contains no such prefix and stays as it was.
  for (size_t at; (at = expected.find(song.Folder())) != std::string::npos;)
    expected.replace(at, song.Folder().size(), elsewhere.Folder() + "copy/");
  EXPECT_EQ(Describe(), expected);
}

// The engine module's objects write what they read: a saved song opened
// again saves to the same bytes, up to the loop chunk that ends the file
// (opening loops the song's whole length).
TEST_F(SongTest, AReopenedSongSavesToTheSameBytes) {
  Start();
  BuildSong();
  const std::string first = song / "first.mix", second = song / "second.mix";
  ASSERT_EQ(SaveMix(first.c_str(), 1), 0);
  ASSERT_EQ(ClearAll(), 0);
  ASSERT_EQ(LoadMix(first.c_str()), 0);
  ASSERT_EQ(SaveMix(second.c_str(), 1), 0);
  // Only the final 23 bytes, described above as the loop chunk, may differ between the two saves.
  constexpr size_t kLoopChunk = 23;
  const std::string bytes = testsupport::ReadFile(first);
  const std::string again = testsupport::ReadFile(second);
  // The size floor keeps the comparison from passing on a near-empty save.
  ASSERT_GT(bytes.size(), 1000u);
  ASSERT_EQ(again.size(), bytes.size());
  EXPECT_TRUE(again.compare(0, again.size() - kLoopChunk, bytes, 0, bytes.size() - kLoopChunk) ==
              0);
  // Of the differing tail, only its first two bytes are checked.
  EXPECT_EQ(again.substr(again.size() - kLoopChunk, 2), std::string("\x00\xa2", 2));
}

TEST_F(SongTest, APathThatNamesNoFileLeavesTheSong) {
  Start();
  BuildSong();
  const std::string before = Describe();
  // The three paths tried are a missing file, the song's folder itself, and an empty string.
  for (const std::string& path : {song / "missing.mix", song.Path(), std::string()}) {
    EXPECT_EQ(LoadMix(path.c_str()), -1) << path;
    EXPECT_EQ(Describe(), before) << path;
  }
}

// A mix damaged in transit or made to escape the sample folder loads what
// it can: the answer is -1 or every sound lies in the folder (or keeps its
// other system's name); tracks and document agree.
TEST_F(SongTest, DamagedMixesLoadWhatTheyCan) {
  Start();
  BuildSong();
  const std::string good = song / "good.mix";
  ASSERT_EQ(SaveMix(good.c_str(), 1), 0);
  // The pxd sound as another system would have stored it, with a name that
  // climbs out of the sample folder.
  void* sound = Doc().GetPropertyObj("Loop");
  ASSERT_NE(sound, nullptr);
  Doc().SetObjParam(sound, GUID_PxdPathVariable, UNIPARAM::FromText("C:\\Korvan\\Samples\\"));
  Doc().SetObjParam(sound, GUID_PxdPathConstant, UNIPARAM::FromText("..\\..\\secret.pxd"));
  const std::string climbing = song / "climbing.mix";
  ASSERT_EQ(SaveMix(climbing.c_str(), 1), 0);
  const std::string bytes = testsupport::ReadFile(good);
  ASSERT_GT(bytes.size(), 200u);

  const auto cut = [&](size_t size) { return bytes.substr(0, size); };
  std::string tiny = bytes;  // the first chunk's size below 6
  // Four bytes starting at offset 2 are overwritten, giving the first chunk a size below 6.
  tiny.replace(2, 4, std::string("\x03\0\0\0", 4));
  const struct {
    const char* name;
    std::string contents;  // empty: the climbing mix as saved
    int32_t result;
  } cases[] = {
      {"cut inside the first chunk", cut(9), -1},
      {"cut at a third", cut(bytes.size() / 3), -1},
      {"cut at a half", cut(bytes.size() / 2), -1},
      {"cut before the end", cut(bytes.size() - 7), -1},
      {"a chunk size below 6", tiny, -1},
      {"a name that climbs out of the folder", std::string(), 0},
  };
  const std::string folder = song.Folder() + "Samples/";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = song / "damaged.mix";
    // Every case rewrites the same damaged.mix; an empty contents string selects the climbing mix.
    testsupport::WriteFile(path, c.contents.empty() ? testsupport::ReadFile(climbing) : c.contents);
    EXPECT_EQ(LoadMix(path.c_str()), c.result);
    ExpectConsistent(c.name);
    for (const auto& track : Tracks().Tracks()) {
      if (!track) continue;
      for (const auto& clip : track->Clips()) {
        if (!clip->GetSound()) continue;
        const std::string file = clip->GetFilePath();
        // Every clip that still has a sound must lie under Samples, or be the snare's kept foreign
        // path, and no path may contain "..".
        EXPECT_TRUE(file.rfind(folder, 0) == 0 || file == "C:\\Samples\\Snare.WAV") << file;
        EXPECT_EQ(file.find(".."), std::string::npos) << file;
      }
    }
  }
  // The climbing clip is kept, without sound.
  ASSERT_EQ(Tracks().TrackAt(5)->Clips().size(), 1u);
  EXPECT_EQ(Tracks().TrackAt(5)->Clips()[0]->GetSound(), nullptr);
}

TEST_F(SongTest, AStartMixIsTheFirstSong) {
  Start();
  BuildSong();
  const std::string before = Describe();
  const std::string path = song / "start.mix";
  ASSERT_EQ(SaveMix(path.c_str(), 1), 0);
  vandrel::ResetFacade();
  // The block-type folder is set after the reset and before Init, and it is kept for the start mix
  // to use.
  ASSERT_EQ(SetPathForBlockType((song / "Samples").c_str(), kSamples), 0);
  ASSERT_EQ(Init(modules, 10, 140.0 / 60, 0, path.c_str()), 0);
  EXPECT_EQ(Describe(), before);
  vandrel::ResetFacade();
  // A missing start mix still lets Init answer 0, and the song is a new empty one.
  ASSERT_EQ(Init(modules, 10, 140.0 / 60, 0, (song / "missing.mix").c_str()), 0);
  EXPECT_EQ(Describe(), "audio tracks 48 of 48\n");  // a new song instead
}

TEST_F(SongTest, AnUndoableEditGivesTheHolderBackOnEveryExit) {
  Start();
  vandrel::FacadeState& f = Facade();
  try {
    // Passing true switches the holder to the undo proxy; a nested edit passing false switches it
    // to the document target. Each edit restores the previous holder when it leaves scope.
    vandrel::UndoableEdit edit(true);
    EXPECT_EQ(f.holder->Get(), f.undoProxy.get());
    {
      vandrel::UndoableEdit inner(false);
      EXPECT_EQ(f.holder->Get(), f.documentTarget);
    }
    EXPECT_EQ(f.holder->Get(), f.undoProxy.get());
    throw zvac::CZvMessageException("an edit failed");
  } catch (const zvac::_CZvException&) {
  }
  // When the exception unwinds the outer edit, the holder returns to the document target.
  EXPECT_EQ(f.holder->Get(), f.documentTarget);
}

TEST_F(SongTest, RoutinesOfTheSongAnswerTheirFailureValueBeforeTheStart) {
  char text[16] = "unchanged";
  EXPECT_EQ(LoadMix("x.mix"), -1);
  EXPECT_EQ(SaveMix("x.mix", 1), -1);
  EXPECT_EQ(ClearAll(), -1);
  EXPECT_EQ(ClearAudio(), -1);
  EXPECT_EQ(GetMixInfo(0, 0, 0, 0), -1);
  EXPECT_EQ(ArrangerCreateNewClip(0, 0.0f, 4.0, "a", "a.wav", 1, -1, 0, 0, 0, 0, -1), -1);
  EXPECT_EQ(ArrangerCreateNewClipAt(0, 0, 4.0, "a", "a.wav", 1, -1, 0, 0, 0, 0, -1), -1);
  EXPECT_EQ(ArrangerRemoveClip(nullptr, 0), -1);
  EXPECT_EQ(ArrangerMoveClip(nullptr, nullptr, nullptr, 0), -1);
  EXPECT_EQ(ReplacePath("a", "b"), -1);
  EXPECT_EQ(DeleteSound("a"), -1);
  EXPECT_EQ(GetImportSample(text, sizeof text), -1);
  EXPECT_STREQ(text, "");
  // Only SetPathForBlockType works before Init. It stores the folder with a trailing '/' added, so
  // "/lib" becomes "/lib/".
  EXPECT_EQ(SetPathForBlockType("/lib", 4), 0);  // kept for the start
  ASSERT_NE(vandrel::BlockTypeFolder(4), nullptr);
  EXPECT_EQ(*vandrel::BlockTypeFolder(4), "/lib/");
}

}  // namespace
}  // namespace vandrel::test
