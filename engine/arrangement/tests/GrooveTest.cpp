// The groove generator: pads with their placeholder and real sounds and
// settings, pad strokes toggled in the matrix, and the pad set kept in one
// hidden clip of the track.
#include "SongSupport.h"
#include "arrangement/GrooveGenerator.h"
#include "arrangement/SamplePaths.h"

namespace vandrel::test {
namespace {

using vandrel::CGrooveGenerator;

// Each test gets a generator bound to a new track object (created with 50) and a fresh pad set
// from CreatePads(false); both calls answer 0 on success.
class GrooveTest : public SongTest {
 protected:
  GrooveTest() {
    EXPECT_EQ(groove.CreateTrackObject(50), 0);
    EXPECT_EQ(groove.CreatePads(false), 0);
  }
  // The pads are released in this destructor body, which runs before the SongTest destructor
  // empties the document.
  ~GrooveTest() override { groove.ReleasePads(); }

  // Reads the file path stored on the pad's sound object; a null path becomes an empty string so
  // the comparisons below still work.
  std::string SoundPath(int pad) {
    const char* path = doc.GetPropertyFilePath(groove.Pads()[static_cast<size_t>(pad)].sound);
    return path ? path : "";
  }
  // Counts the track's children placed beyond kLastLoadedPosition; the container tests expect
  // exactly one such child after each save.
  int Containers() {
    int n = 0;
    void* track = groove.GetTrackObject();
    for (int i = 0; i < doc.GetChildPosCnt(track); ++i)
      if (doc.GetPosition(track, doc.GetChildPos(track, i)) > vandrel::kLastLoadedPosition) ++n;
    return n;
  }

  CGrooveGenerator groove;
};

// Pad n's placeholder is "SomeName" plus the letter 'A'+n plus "ini", so pad 0 is SomeNameAini and
// pad 3 is SomeNameDini. These all agree for each pad: the sound's path, the clip's path, the pad
// object's wave slot and FindPad. FindPad answers -1 for null.
TEST_F(GrooveTest, FreshPadsHoldPlaceholders) {
  ASSERT_EQ(groove.Pads().size(), 16u);
  for (int pad = 0; pad < 16; ++pad) {
    const std::string expected = std::string("SomeName") + static_cast<char>('A' + pad) + "ini";
    EXPECT_EQ(SoundPath(pad), expected);
    const auto& p = groove.Pads()[static_cast<size_t>(pad)];
    EXPECT_EQ(p.clip->GetFilePath(), expected);
    EXPECT_EQ(doc.GetPropertyObj(p.padObject, GUID_WaveClipSlot), p.sound);
    EXPECT_EQ(groove.FindPad(p.padObject), pad);
  }
  EXPECT_EQ(groove.FindPad(nullptr), -1);
}

TEST_F(GrooveTest, PadSounds) {
  ASSERT_EQ(groove.SetPadVolume(1, 0.5), 0);
  ASSERT_EQ(groove.SetPadSound(0, "Kick", "drums.pxd", false, -1, 1, 0, 100, 100, 100), 0);
  // Pad 1 asks for the name pad 0 already uses, so it receives a suffixed copy, Kick000, instead
  // of sharing pad 0's sound object.
  ASSERT_EQ(groove.SetPadSound(1, "Kick", "drums.pxd", false, -1, 1, 0, 100, 100, 100), 0);
  EXPECT_EQ(SoundPath(0), "Kick");
  EXPECT_EQ(SoundPath(1), "Kick000");      // every pad has a sound of its own
  EXPECT_EQ(groove.GetPadVolume(1), 0.5);  // the new sound keeps the pad's volume
  // The sound object is kept so the check below can show that setting the same sample again keeps
  // the object and the pitch set on it.
  void* before = groove.Pads()[1].sound;
  ASSERT_EQ(groove.SetPadPitch(1, 2.0), 0);
  // The pad's sample again changes nothing.
  ASSERT_EQ(groove.SetPadSound(1, "Kick000", "drums.pxd", false, -1, 1, 0, 100, 100, 100), 0);
  EXPECT_EQ(groove.Pads()[1].sound, before);
  EXPECT_EQ(groove.GetPadPitch(1), 2.0);

  // A wave sound (true) this time. Setting it again after SetPadReverse keeps both the object and
  // its reverse flag, as pitch was kept for pad 1.
  ASSERT_EQ(groove.SetPadSound(2, "Snare", "snare.wav", true, -1, 0, 0, 0, 0, 0), 0);
  void* wave = groove.Pads()[2].sound;
  ASSERT_EQ(groove.SetPadReverse(2, 1), 0);
  ASSERT_EQ(groove.SetPadSound(2, "Snare", "snare.wav", true, -1, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(groove.Pads()[2].sound, wave);
  EXPECT_EQ(groove.GetPadReverse(2), 1);

  // Paths that leave their block type's folder are refused.
  vandrel::SetBlockTypeFolder(5, "/samples");
  // With block type 5 tied to /samples, a name climbing out with .. and an absolute path both
  // answer -1, and pad 3 keeps SomeNameDini. A plain name is joined to the folder.
  EXPECT_EQ(groove.SetPadSound(3, "X", "../x.wav", true, 5, 0, 0, 0, 0, 0), -1);
  EXPECT_EQ(groove.SetPadSound(3, "X", "/etc/x.pxd", false, 5, 1, 0, 0, 0, 0), -1);
  EXPECT_EQ(SoundPath(3), "SomeNameDini");
  ASSERT_EQ(groove.SetPadSound(3, "Hat", "hat.wav", true, 5, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(SoundPath(3), "/samples/hat.wav");
  // The block-type folder setting is not part of the generator, so it is cleared here to keep
  // /samples out of later tests.
  vandrel::ClearBlockTypeFolders();
  // -1 and 16 lie just outside the pad range; every pad call refuses them, with GetPadVolume
  // answering -1.0.
  for (int pad : {-1, 16}) {
    EXPECT_EQ(groove.SetPadVolume(pad, 1.0), -1);
    EXPECT_EQ(groove.GetPadVolume(pad), -1.0);
    EXPECT_EQ(groove.SetPadSound(pad, "K", "k.wav", true, -1, 0, 0, 0, 0, 0), -1);
    EXPECT_EQ(groove.PadInMatrixToggle(pad, 0, 1), -1);
  }
}

// Pad 3 at column 4 is switched on twice and then off twice. After each step, the clip's stroke
// list, the document's children of the clip and the cell must agree. On twice leaves one stroke
// and off twice leaves none, so the flag sets the state rather than flipping it.
TEST_F(GrooveTest, PadStrokesToggle) {
  const struct {
    int32_t on;
    size_t strokes;
    uint32_t cell;
  } steps[] = {{1, 1, 0x01}, {1, 1, 0x01}, {0, 0, 0}, {0, 0, 0}};
  for (const auto& s : steps) {
    ASSERT_EQ(groove.PadInMatrixToggle(3, 4, s.on), 0);
    const CClip* clip = groove.GetCurrentClip();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Strokes().size(), s.strokes);
    EXPECT_EQ(doc.GetChildPosCnt(clip->GetArrangeObj()), static_cast<int>(s.strokes));
    EXPECT_EQ(groove.Cell(3, 4), s.cell);
  }
  // Column 16 lies past the last column and is refused.
  EXPECT_EQ(groove.PadInMatrixToggle(3, 16, 1), -1);
  // A stroke read back from the document lands on its pad's row.
  ASSERT_EQ(groove.PadInMatrixToggle(7, 9, 1), 0);
  void* clip = groove.GetCurrentClip()->GetArrangeObj();
  // A second generator loads the same top-level location from the document. After moving to
  // position 0.0, it finds the stroke in row 7, column 9 and the same clip object.
  CGrooveGenerator reader;
  reader.SetCurrentPosition(-1.0);
  reader.LoadFromMix(groove.GetTopLevelLocation());
  reader.SetCurrentPosition(0.0);
  EXPECT_EQ(reader.Cell(7, 9), 0x01u);
  EXPECT_EQ(reader.FindClip(clip), reader.GetCurrentClip());
  reader.Forget();
}

// A drum clip is built by hand, with the row count set to 1e9. It holds four strokes whose pad
// objects carry indices 40, -3, 1e12 and 5. Only index 5 falls within the sixteen pads; the other
// strokes are skipped instead of indexing out of range.
TEST_F(GrooveTest, StrokesOfPadsBeyondThePadsAreSkipped) {
  doc.SetObjParam(groove.GetTrackObject(), GUID_MatrixRowCount, UNIPARAM::FromDouble(1e9));
  void* clip = doc.CreateArrangeObj(GUID_DrumClip);
  doc.InsertArrangeObj(clip, groove.GetTrackObject(), 0.0, 4.0, 0.0);
  for (double pad : {40.0, -3.0, 1e12, 5.0}) {
    void* padObject = doc.CreateArrangeObj(GUID_SampleWave);
    doc.SetObjParam(padObject, GUID_DrumPadIndex, UNIPARAM::FromDouble(pad));
    void* stroke = doc.CreateArrangeObj(GUID_DrumStroke);
    doc.InsertArrangeObj(stroke, clip, 0.5, 0.5, 0.0);
    doc.InsertArrangeObj(padObject, stroke, 0.0, 1.0, 0.0);
  }
  CGrooveGenerator reader;
  reader.SetCurrentPosition(-1.0);
  // LoadFromMix answers 50, the value the fixture created the track object with.
  EXPECT_EQ(reader.LoadFromMix(groove.GetTopLevelLocation()), 50);
  EXPECT_EQ(reader.CreatePads(true), 0);
  EXPECT_EQ(reader.Pads().size(), 16u);
  reader.SetCurrentPosition(0.0);
  // Each stroke lies at 0.5 in the clip, which lands in column 2. Only pad 5's cell, index 5*16+2
  // = 82, holds 0x01; every other cell is 0.
  std::vector<int32_t> expected(16 * 16, 0);
  expected[5 * 16 + 2] = 0x01;
  // Filled with -1 so any cell GetMatrixState leaves unwritten shows up as a mismatch.
  std::vector<int32_t> state(16 * 16, -1);
  ASSERT_EQ(reader.GetMatrixState(state.data(), 16, 16), 0);
  EXPECT_EQ(state, expected);
  reader.ReleasePads();
  reader.Forget();
}

// A second save replaces the container rather than adding another.
TEST_F(GrooveTest, SavingTwiceLeavesOnePadContainer) {
  ASSERT_EQ(groove.SavePads(), 0);
  ASSERT_EQ(groove.SavePads(), 0);
  EXPECT_EQ(Containers(), 1);
  // A second container left by a damaged save goes too.
  void* extra = doc.CreateArrangeObj(GUID_DrumClip);
  // A stray drum clip at 4005, beyond kLastLoadedPosition, counts as a second container until the
  // next save removes it.
  doc.InsertArrangeObj(extra, groove.GetTrackObject(), 4005.0, 4.0, 0.0);
  ASSERT_EQ(groove.SavePads(), 0);
  EXPECT_EQ(Containers(), 1);
}

}  // namespace
}  // namespace vandrel::test
