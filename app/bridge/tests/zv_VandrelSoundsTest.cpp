// The generators' sounds from the sample catalogue, the per-bar memory of the
// hyper and bass sounds, the chord sound memory, the pad volume limit and the
// generator methods that convert what they hand on.
#include <functional>
#include <vector>

#include "BridgeSupport.h"

namespace korvan::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Six catalogue records: 0 stays default, 1 is a wave file and 2 a mono block-file sample. Records
// 3 and 4 are a stereo pair whose right channel is the next record, and 5 is a stereo left channel
// with no record after it.
class SoundsTest : public BridgeTest {
 protected:
  SoundsTest() {
    // The expected calls show two forms of this path: the matrix, pad, hyper and bass methods send
    // only the file name, and the chord method sends the whole path.
    UniMatrix::sampleBlockFile = "/lib/PXD/data01.pxd";
    host.records.resize(6);
    Record(1, "acid 001", 16, 0, 0, "/lib/acid 001.wav");
    Record(2, "Kick", 4, 100, 50);
    Record(3, "Pad (L)", 8, 200, 60).stereo = 1;
    Record(4, "Pad (R)", 8, 260, 61);
    Record(5, "Lonely (L)", 4, 400, 70).stereo = 1;  // the last record: no right channel
  }
  // Fills one slot by index and returns it, so a caller can mark it stereo; at() throws for an
  // index past the six records.
  SampleRecord& Record(int32_t index, const std::string& name, float beats, int32_t offset,
                       int32_t size, const std::string& wave = {}) {
    SampleRecord& r = host.records.at(static_cast<size_t>(index));
    r.index = index, r.displayName = name, r.sampleLength = beats;
    r.pxdOffset = offset, r.pxdLength = size, r.wavePath = wave;
    return r;
  }
  std::string Persistent(const char* key) { return skin.persistence.GetPersistantValue(key, 2); }
};

// A wave record sends its path, flag 1, zero offsets and -1 last. A block record sends the block
// file, flag 0 and its own offset and size, and when it is stereo also the next record's. For
// example, "Pad (L)" sends 200, 60 and then record 4's 260, 61.
TEST_F(SoundsTest, TheFiveSoundMethodsSendAWaveFileOrTheBlockFilesPart) {
  Start();
  using Call = std::function<void(zv_Vandrel&, std::string&)>;
  struct Case {
    Call call;
    std::string sample;
    std::string engineCall;
  };
  const Call matrix1 = [](zv_Vandrel& b, std::string& s) { b.R_SetMatrixDefaultSound(1, s); };
  const Call matrix2 = [](zv_Vandrel& b, std::string& s) { b.R_SetMatrixDefaultSound(2, s); };
  const Call pad = [](zv_Vandrel& b, std::string& s) { b.R_GrooveSetPadSound(3, s); };
  const Call hyper = [](zv_Vandrel& b, std::string& s) { b.R_HyperSetSound(s); };
  const Call bass = [](zv_Vandrel& b, std::string& s) { b.R_BassSetSound(s); };
  const Call chord = [](zv_Vandrel& b, std::string& s) { b.R_ChordSetSound(s); };
  // Each stereo case is followed by a mono one, which must not keep its
  // right channel.
  const Case cases[] = {
      {matrix1, "ACID 001",
       "SetMatrixDefaultSound(1, \"ACID 001\", \"/lib/acid 001.wav\", 1, 0, 0, 0, 0, 1, -1)"},
      {matrix2, "Pad (L)",
       "SetMatrixDefaultSound(2, \"Pad (L)\", \"data01.pxd\", 0, 200, 60, 260, 61, 8, 1)"},
      {pad, "Kick", "GrooveSetPadSound(3, \"Kick\", \"data01.pxd\", 0, 4, 100, 50, 0, 0, 1)"},
      {pad, "acid 001",
       "GrooveSetPadSound(3, \"acid 001\", \"/lib/acid 001.wav\", 1, 16, 0, 0, 0, 0, -1)"},
      {hyper, "acid 001", "HyperSetSound(\"acid 001\", \"/lib/acid 001.wav\", 1, 0, 0, 0, 0, -1)"},
      {hyper, "Pad (L)", "HyperSetSound(\"Pad (L)\", \"data01.pxd\", 0, 200, 60, 260, 61, 1)"},
      {bass, "Kick", "BassSetSound(\"Kick\", \"data01.pxd\", 0, 100, 50, 0, 0, 1)"},
      {chord, "acid 001", "ChordSetSound(\"/lib/acid 001.wav\", 1, 0, 0, 0, 0, 16)"},
      {chord, "Pad (L)", "ChordSetSound(\"/lib/PXD/data01.pxd\", 0, 200, 60, 260, 61, 8)"},
  };
  for (const Case& c : cases) {
    fake.Clear();
    // The methods take the name by non-const reference, so each case works on a copy.
    std::string sample = c.sample;
    c.call(bridge, sample);
    EXPECT_THAT(Calls(), ElementsAre(c.engineCall));
    // The caller's spelling is sent and kept: "ACID 001" finds record 1 but still goes out in
    // capitals.
    EXPECT_EQ(sample, c.sample);
  }
}

// Afterwards the record's path holds the text read back from the engine's copy. Letters
// Windows-1252 holds survive, and the others turn into '?'.
TEST_F(SoundsTest, AWaveFilesPathComesBackIntoTheCatalogueAsItsWindows1252Copy) {
  host.records[1].wavePath = "/lib/\xC3\x84rger \xE2\x98\x83.wav";  // "Ärger ☃.wav"
  Start();
  std::string sample = "acid 001";
  bridge.R_HyperSetSound(sample);
  EXPECT_THAT(Calls(), ElementsAre("HyperSetSound(\"acid 001\", \"/lib/\xC4rger ?.wav\", 1, 0, 0, "
                                   "0, 0, -1)"));
  EXPECT_EQ(host.records[1].wavePath, "/lib/\xC3\x84rger ?.wav");
}

TEST_F(SoundsTest, ARightChannelOutsideTheCatalogueLeavesTheRightChannelAsItWas) {
  Start();
  std::string pad = "Pad (L)", lonely = "Lonely (L)", ghost = "ghost";
  // When the new sound has no right channel to read, the last one is sent again. Record 5 has no
  // successor and the ghost's index 99 has no record, so both calls repeat 260, 61.
  bridge.R_HyperSetSound(pad);
  bridge.R_HyperSetSound(lonely);
  host.unknownIndex = 99;  // a collection that names a record the catalogue lacks
  bridge.R_HyperSetSound(ghost);
  EXPECT_THAT(Calls(),
              ElementsAre("HyperSetSound(\"Pad (L)\", \"data01.pxd\", 0, 200, 60, 260, 61, 1)",
                          "HyperSetSound(\"Lonely (L)\", \"data01.pxd\", 0, 400, 70, 260, 61, 1)",
                          "HyperSetSound(\"ghost\", \"data01.pxd\", 0, 0, 0, 260, 61, 1)"));
  // Index 0 stores the collection's index even though the catalogue has no such record.
  EXPECT_EQ(UniMatrix::hyperSoundAtBar[0], 99);
  EXPECT_EQ(s_reports.size(), 2u);
}

// A sound set at bar 5 is stored at index 5 and at index 0, with its name under "hgSamName". This
// happens even before the start, while the engine is sent nothing.
TEST_F(SoundsTest, HyperAndBassRememberTheSoundAtTheBarAndUnderTheirKey) {
  std::string acid = "acid 001", kick = "Kick";
  // Before the start: remembered, nothing sent.
  UniMatrix::currentBar = 5;
  bridge.R_HyperSetSound(acid);
  EXPECT_EQ(UniMatrix::hyperSoundAtBar[5], 1);
  EXPECT_EQ(UniMatrix::hyperSoundAtBar[0], 1);
  EXPECT_EQ(Persistent("hgSamName"), "acid 001");
  EXPECT_THAT(Calls(), IsEmpty());

  UniMatrix::currentBar = 1001;
  bridge.R_BassSetSound(kick);
  // Bar 1001 writes only index 0, and index 1000 stays 0; the bass leaves the hyper memory
  // untouched.
  EXPECT_EQ(UniMatrix::bassSoundAtBar[0], 2);
  EXPECT_EQ(UniMatrix::bassSoundAtBar[1000], 0);
  EXPECT_EQ(Persistent("bgSamName"), "Kick");
  EXPECT_EQ(UniMatrix::hyperSoundAtBar[0], 1);

  // A name the catalogue lacks: record 0, the name kept, zeros sent.
  Start();
  UniMatrix::currentBar = 7;
  std::string unknown = "nothing";
  bridge.R_HyperSetSound(unknown);
  // An unknown name stores record 0 at bar 7 and at index 0, leaves bar 5's 1, and keeps the
  // caller's name under the key.
  EXPECT_EQ(UniMatrix::hyperSoundAtBar[7], 0);
  EXPECT_EQ(UniMatrix::hyperSoundAtBar[5], 1);
  EXPECT_EQ(UniMatrix::hyperSoundAtBar[0], 0);
  EXPECT_EQ(Persistent("hgSamName"), "nothing");
  // Record 0 is mono with offset and size 0, so every number after the block file is 0.
  EXPECT_THAT(Calls(), ElementsAre("HyperSetSound(\"nothing\", \"data01.pxd\", 0, 0, 0, 0, 0, 1)"));
}

// With no sound yet, a record at offset 0 sends an empty path and zeros. After a block sound, the
// same record sends that block sound again, length 8 included.
TEST_F(SoundsTest, TheChordGeneratorKeepsItsBlockSoundForSamplesAtOffsetZero) {
  Start();
  std::string none = "nothing", pad = "Pad (L)";
  bridge.R_ChordSetSound(none);
  bridge.R_ChordSetSound(pad);
  bridge.R_ChordSetSound(none);
  EXPECT_THAT(Calls(),
              ElementsAre("ChordSetSound(\"\", 0, 0, 0, 0, 0, 0)",
                          "ChordSetSound(\"/lib/PXD/data01.pxd\", 0, 200, 60, 260, 61, 8)",
                          "ChordSetSound(\"/lib/PXD/data01.pxd\", 0, 200, 60, 260, 61, 8)"));
}

// Volumes that compare above 0.99 become 0.99, both in the engine call and in the caller's
// variable; others, negatives included, pass unchanged.
TEST_F(SoundsTest, APadVolumeAbove099IsCutInTheCallersVariableToo) {
  Start();
  struct Case {
    double volume;
    double sent;  // also left in the caller's variable
    const char* engineCall;
  };
  const Case cases[] = {
      {1.0, 0.99, "GrooveSetPadVolume(4, 0.99)"},
      {0.99, 0.99, "GrooveSetPadVolume(4, 0.99)"},
      {0.5, 0.5, "GrooveSetPadVolume(4, 0.5)"},
      {0.9900000001, 0.9900000001, "GrooveSetPadVolume(4, 0.9900000001)"},  // 0.99 as a single
      {1e300, 0.99, "GrooveSetPadVolume(4, 0.99)"},  // too large for a single
      {-0.25, -0.25, "GrooveSetPadVolume(4, -0.25)"},
  };
  for (const Case& c : cases) {
    fake.Clear();
    double volume = c.volume;
    bridge.R_GrooveSetPadVolume(4, volume);
    EXPECT_EQ(volume, c.sent);
    EXPECT_THAT(Calls(), ElementsAre(c.engineCall));
  }
}

// Before the start the getters answer 0.0 and the matrix state 0, even though the fake already
// holds answers.
TEST_F(SoundsTest, GeneratorClipsMatricesPadsAndGetters) {
  fake.Answer("GetChordPlayPos", 0, 2.5);
  fake.Answer("GrooveGetPadVolume", 0, 0.7);
  EXPECT_EQ(bridge.R_GetChordPlayPos(), 0.0);
  EXPECT_EQ(bridge.R_GrooveGetPadVolume(1), 0.0);
  std::vector<int32_t> cells(400);
  EXPECT_EQ(bridge.R_HyperGetMatrixState(cells, 25, 16), 0);
  EXPECT_THAT(Calls(), IsEmpty());

  Start();
  fake.Answer("GetChordPlayPos", 0, 2.5);
  fake.Answer("GrooveGetPadVolume", 0, 0.7);
  EXPECT_EQ(bridge.R_GetChordPlayPos(), 2.5);
  EXPECT_EQ(bridge.R_GrooveGetPadVolume(1), 0.7);
  std::string name = "acid 001";
  bridge.R_HyperCreateNewClip(8.0f, name, 32);
  bridge.R_GroovePlayPad(16);
  // After the start, 25 by 16 asks for 400 cells, and the engine fills them from 1 to 400.
  bridge.R_HyperGetMatrixState(cells, 25, 16);
  EXPECT_EQ(cells.front(), 1);
  EXPECT_EQ(cells.back(), 400);
  // A matrix with fewer cells than asked for is left alone.
  std::vector<int32_t> small(399);
  bridge.R_HyperGetMatrixState(small, 25, 16);
  // A negative dimension is refused too, yet both refused calls still read the play position
  // first.
  bridge.R_HyperGetMatrixState(small, -1, 16);
  EXPECT_EQ(small.front(), 0);
  // Each matrix request calls GetPlayPos before anything else, and the refused ones do too.
  EXPECT_THAT(Calls(), ElementsAre("GetChordPlayPos()", "GrooveGetPadVolume(1)",
                                   "HyperCreateNewClip(8, \"acid 001\", \"\", 1, 32, 0, 0, 0, 0)",
                                   "GroovePlayPad(16)", "GetPlayPos()",
                                   "HyperGetMatrixState(25, 16)", "GetPlayPos()", "GetPlayPos()"));
}

}  // namespace
}  // namespace korvan::test
