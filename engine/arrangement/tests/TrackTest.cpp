// Tracks: clips made, loaded, found, moved and removed in the document, the
// samples' names, and the controller kept quiet on every way out.
#include <cmath>

#include "SongSupport.h"
#include "arrangement/DocCommandInterpreter.h"

namespace vandrel::test {
namespace {

using TrackTest = SongTest;

// Clips sit at 4000 and 4000.25. Binding a reader loads only the one at 4000, while the later clip
// stays in the document.
TEST_F(TrackTest, LoadsClipsUpTo4000Beats) {
  CTrack& writer = MakeTrack(kAudio);
  void* trackObject = writer.GetTrackObject();
  for (double at : {4000.0, 4000.25}) {
    void* clip = doc.CreateArrangeObj(GUID_AudioClip);
    doc.InsertArrangeObj(clip, trackObject, at, 4.0, 0.0);
  }
  CTrack reader(GUID_AudioTrack, GUID_AudioClip, ZVGUID{});
  reader.Bind(writer.GetTopLevelLocation());
  ASSERT_EQ(reader.Clips().size(), 1u);
  EXPECT_EQ(reader.Clips()[0]->GetPosition(), 4000.0);
  EXPECT_EQ(doc.GetChildPosCnt(trackObject), 2);  // the clip beyond stays untouched
  reader.Forget();
}

// An audio track places a clip asked for at 5.7 at 5.5, and asking again there adds a second clip.
// A generator track places it at 4.0 and answers the existing clip, keeping one per position.
// Either way the track's current position follows the new clip.
TEST_F(TrackTest, CreateClipAtSnapsAndGeneratorsKeepOneClipPerPosition) {
  const struct {
    const char* name;
    TrackTypes types;
    double placed;   // where a clip asked for at 5.7 lies
    bool sameAgain;  // asking again at that position answers the same clip
  } cases[] = {{"audio", kAudio, 5.5, false}, {"generator", kHyper, 4.0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CTrack& track = MakeTrack(c.types);
    CClip* first = track.CreateClipAt(5.7, 3.0, 0.0, "A", "", true, -1, 0, 0, 0, 0, -1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetPosition(), c.placed);
    EXPECT_EQ(doc.GetPosition(track.GetTrackObject(), first->GetLocation()), c.placed);
    EXPECT_EQ(doc.GetLength(track.GetTrackObject(), first->GetLocation()), 3.0);
    EXPECT_EQ(track.GetCurrentPosition(), c.placed);
    CClip* again = track.CreateClipAt(c.placed, 3.0, 0.0, "A", "", true, -1, 0, 0, 0, 0, -1);
    EXPECT_EQ(again == first, c.sameAgain);
    EXPECT_EQ(track.Clips().size(), c.sameAgain ? 1u : 2u);
    EXPECT_EQ(doc.GetChildPosCnt(track.GetTrackObject()), c.sameAgain ? 1 : 2);
  }
}

// A distance of 0.1 finds the clip at 8, while 0.125 and 0.2 find nothing, so the tolerance is
// below 0.125. The clip at 0 is never matched.
TEST_F(TrackTest, FindsClipsWithinHalfAStep) {
  CTrack& track = MakeTrack(kAudio);
  CClip& atEight = AudioClip(track, 8.0);
  AudioClip(track, 0.0);
  const struct {
    double asked;
    CClip* found;
  } cases[] = {{8.1, &atEight}, {7.9, &atEight}, {8.2, nullptr}, {8.125, nullptr}};
  for (const auto& c : cases) EXPECT_EQ(track.FindClipAt(c.asked), c.found) << c.asked;
}

// A clip object the track never placed answers 1 and leaves the list alone. Removing the track's
// own clip answers 0, detaches it from the track object and destroys it, so its GUID reads back
// empty. It also clears the current clip.
TEST_F(TrackTest, RemovesOnlyItsOwnClips) {
  CTrack& track = MakeTrack(kAudio);
  CClip& clip = AudioClip(track, 0.0);
  void* object = clip.GetArrangeObj();
  void* foreign = doc.CreateArrangeObj(GUID_AudioClip);
  EXPECT_EQ(track.RemoveClip(foreign, true, true), 1);
  EXPECT_EQ(track.Clips().size(), 1u);
  EXPECT_EQ(track.RemoveClip(object, true, true), 0);
  EXPECT_TRUE(track.Clips().empty());
  EXPECT_EQ(doc.GetChildPosCnt(track.GetTrackObject()), 0);
  EXPECT_EQ(doc.IsArrangeObjUsed(object), 0);
  ZVGUID type{};
  doc.GetObjGUID(object, type);
  EXPECT_EQ(type, ZVGUID{});  // destroyed
  EXPECT_EQ(track.GetCurrentClip(), nullptr);
}

// Each case uses a fresh track whose clip starts with length 4.0 and offset 1.0. A -1 keeps the
// old value; anything else, including an offset of 0.0, replaces it on the clip and in the
// document. The moved clip becomes current.
TEST_F(TrackTest, MoveKeepsWhatIsGivenAsMinusOne) {
  const struct {
    double length, offset;
    double keptLength, keptOffset;
  } cases[] = {{-1.0, -1.0, 4.0, 1.0}, {2.0, 0.5, 2.0, 0.5}, {-1.0, 0.0, 4.0, 0.0}};
  for (const auto& c : cases) {
    CTrack& track = MakeTrack(kAudio);
    CClip* clip = track.CreateClipAt(0.0, 4.0, 1.0, "A", "", true, -1, 0, 0, 0, 0, -1);
    ASSERT_NE(clip, nullptr);
    ASSERT_EQ(track.MoveClip(clip->GetArrangeObj(), 12.0, c.length, c.offset), 0);
    EXPECT_EQ(clip->GetPosition(), 12.0);
    EXPECT_EQ(clip->GetLength(), c.keptLength);
    EXPECT_EQ(clip->GetOffset(), c.keptOffset);
    void* trackObject = track.GetTrackObject();
    EXPECT_EQ(doc.GetPosition(trackObject, clip->GetLocation()), 12.0);
    EXPECT_EQ(doc.GetLength(trackObject, clip->GetLocation()), c.keptLength);
    EXPECT_EQ(doc.GetOffset(trackObject, clip->GetLocation()), c.keptOffset);
    EXPECT_EQ(track.GetCurrentClip(), clip);
  }
  CTrack& track = MakeTrack(kAudio);
  // An object the track does not hold answers 1.
  EXPECT_EQ(track.MoveClip(doc.CreateArrangeObj(GUID_AudioClip), 1.0, -1.0, -1.0), 1);
}

// The name is the part after the last slash of either kind, with a .wav extension dropped in any
// case. loop.pxd keeps its extension, a bare "wav" stays as is, and a trailing separator yields an
// empty name.
TEST(SampleNames, FromPath) {
  const struct {
    const char* path;
    const char* name;
  } cases[] = {{"C:\\Samples\\Kick.WAV", "Kick"}, {"loop.pxd", "loop.pxd"},
               {"/x/snare.wav", "snare"},         {"wav", "wav"},
               {"a\\b/Hat.Wav", "Hat"},           {"C:\\Samples\\", ""}};
  for (const auto& c : cases) EXPECT_EQ(CTrack::SampleNameFromPath(c.path), c.name) << c.path;
}

// An empty name removes nothing, so the unnamed clip survives. "kick" removes both Kick and the
// KICK block clip, leaving only the clip at 4.0.
TEST_F(TrackTest, RemovingASampleKeepsUnnamedClips) {
  CTrack& track = MakeTrack(kAudio);
  AudioClip(track, 0.0, "Kick", "kick.wav");
  AudioClip(track, 4.0, "", "other.wav");
  track.CreateClipAt(8.0, 4.0, 0.0, "KICK", "drums.pxd", false, -1, 0, 100, 0, 0, -1);
  track.RemoveClipsOfSample("");
  EXPECT_EQ(track.Clips().size(), 3u);
  track.RemoveClipsOfSample("kick");
  ASSERT_EQ(track.Clips().size(), 1u);
  EXPECT_EQ(track.Clips()[0]->GetPosition(), 4.0);
  EXPECT_EQ(doc.GetChildPosCnt(track.GetTrackObject()), 1);
}

// A document call that fails halfway leaves the controller's reaction flag
// as it was, whatever the operation.
TEST_F(TrackTest, AFailureLeavesTheControllerFlagAsItWas) {
  // The hook records the controller's reaction flag mid-edit and then throws, so CreateClipAt
  // fails inside the document call. The flag must read 0 during the edit and 1 afterwards.
  vandrel::CDocCommandInterpreter controller;
  CTrack& track = MakeTrack(kAudio);
  track.SetController(&controller);
  CClip& clip = AudioClip(track, 0.0);
  int quietDuringEdit = -1;
  doc.onPlaced = [&](void*) {
    quietDuringEdit = controller.GetReactionFlag();
    throw zvac::CZvMessageException("placing failed");
  };
  // A reporter that drops every report keeps the thrown message out of the output; the previous
  // reporter is restored at the end.
  zvac::ZvReporter previous = zvac::ZvSetReporter([](const zvac::ZvReport&) {});
  EXPECT_EQ(track.CreateClipAt(4.0, 4.0, 0.0, "B", "", true, -1, 0, 0, 0, 0, -1), nullptr);
  EXPECT_EQ(quietDuringEdit, 0);
  EXPECT_EQ(controller.GetReactionFlag(), 1);
  doc.onPlaced = nullptr;
  // The half-made clip left the song again.
  EXPECT_EQ(track.Clips().size(), 1u);
  EXPECT_EQ(track.GetCurrentClip(), &clip);
  EXPECT_EQ(doc.GetChildPosCnt(track.GetTrackObject()), 1);

  // A holder without a document makes MoveClip, RemoveAllClips and RemoveClip answer -1. The flag
  // still ends at 1, and when the caller set it to 0 beforehand it stays 0.
  vandrel::DocumentHolder none(nullptr);
  CTrack::SetDocumentHolder(&none);
  EXPECT_EQ(track.MoveClip(clip.GetArrangeObj(), 8.0, -1.0, -1.0), -1);
  EXPECT_EQ(track.RemoveAllClips(true), -1);
  EXPECT_EQ(controller.GetReactionFlag(), 1);
  controller.SetReactionFlag(0);  // a quiet caller stays quiet
  EXPECT_EQ(track.RemoveClip(clip.GetArrangeObj(), true, true), -1);
  EXPECT_EQ(controller.GetReactionFlag(), 0);
  // The fixture's holder is put back and the test-local controller detached before the fixture
  // destructor runs.
  CTrack::SetDocumentHolder(&holder);
  track.SetController(nullptr);
  zvac::ZvSetReporter(previous);
}

}  // namespace
}  // namespace vandrel::test
