// Inserting samples, renaming, moving and deleting entries, reading the
// catalogue at start-up.
#include "Fakes.h"
#include "media/allSamples.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"
#include "testsupport/WaveBytes.h"

#include <gtest/gtest.h>

namespace korvan::test {
namespace {

// Holds a catalogue in PXD/ and the recording neighbours. The special sets the base for new record
// numbers to 1000.
struct Rig {
  testsupport::TempDir dir{"insert"};
  RecordingNeighbours neighbours;
  AllSamples samples;

  explicit Rig(const std::string& catalogue = Header()) {
    testsupport::WriteFile(dir / "PXD/Korvand.inf", catalogue);
    samples.pxdPath = dir.Folder() + "PXD/";
    neighbours.specials["INSERT_SAMPLE_NUMMER"] = "1000";
    samples.SetNeighbours(&neighbours);
    samples.ReadInfFile();
  }
  // A 16-bit wave of that many frames.
  std::string Wave(const std::string& name, size_t frames, int channels = 2) {
    // Every sample value is 1, so the data size follows from frames × channels × 2 bytes alone.
    const std::string path = dir / name;
    testsupport::WriteFile(
        path, testsupport::WaveBytes(std::vector<int16_t>(frames * channels, 1), channels));
    return path;
  }
  // Refers directly into sampleRecords. Later inserts can grow the array and invalidate the
  // reference.
  const CatalogueRecord& At(int32_t i) { return samples.sampleRecords[static_cast<size_t>(i)]; }
};

TEST(InsertSample, MeasuresBeats) {
  struct Case {
    size_t frames;
    int channels;
    float beats;
  };
  // At 18900 frames a beat, 75600 frames are 4 beats, in mono as in stereo. Up to 3000 extra
  // frames still round down to 4, while 3001 extra frames reach the next length of 8. 2000 frames
  // give 0.
  const Case cases[] = {{75600, 2, 4}, {75600 + 3001, 2, 8}, {75600 + 3000, 2, 4},
                        {2000, 2, 0},  {75600, 1, 4},        {151200, 1, 8}};
  Rig rig;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.frames) + "x" + std::to_string(c.channels));
    const int32_t at = rig.samples.InsertSample(
        rig.Wave("w" + std::to_string(c.frames) + "x" + std::to_string(c.channels) + ".wav",
                 c.frames, c.channels),
        false, "", 0);
    ASSERT_GT(at, 0);
    EXPECT_EQ(rig.At(at).sampleLength, c.beats);
    EXPECT_EQ(rig.At(at).clipLength, c.beats);
    // New samples land in group 12 with type 99 unless a group is given.
    EXPECT_EQ(rig.At(at).group, 12);
    EXPECT_EQ(rig.At(at).sampleType, 99);
  }
  // 3000 data bytes, a missing file: refused, nothing changes.
  const auto before = rig.samples.alphaIndex.size();
  // 750 stereo frames make only 3000 data bytes, so the insert is refused and returns 0, as it
  // does for a missing file. Neither call adds an index entry.
  EXPECT_EQ(rig.samples.InsertSample(rig.Wave("small.wav", 750), true, "", 0), 0);
  EXPECT_EQ(rig.samples.InsertSample(rig.dir / "missing.wav", true, "", 0), 0);
  EXPECT_EQ(rig.samples.alphaIndex.size(), before);
  // A header with block align 0 gives 0 beats.
  std::string bytes = testsupport::WaveBytes(std::vector<int16_t>(4000, 1), 1);
  // Bytes 32 and 33 of the canonical 44-byte header hold the block align.
  bytes[32] = 0;
  bytes[33] = 0;
  testsupport::WriteFile(rig.dir / "zero.wav", bytes);
  const int32_t zero = rig.samples.InsertSample(rig.dir / "zero.wav", false, "", 0);
  ASSERT_GT(zero, 0);
  EXPECT_EQ(rig.At(zero).sampleLength, 0);
  // When an empty name is passed, the display name is the file name with its extension.
  EXPECT_EQ(rig.At(zero).displayName, "zero.wav");

  // A chunk between the format and the data does not count as sample data.
  std::string listed = testsupport::WaveBytes(std::vector<int16_t>((75600 + 3000) * 2, 1), 2);
  const std::string list = "LIST" + std::string("\x10\0\0\0", 4) + std::string(16, 'i');
  // Puts a 24-byte LIST chunk after the format chunk and patches the RIFF size in bytes 4 to 7. If
  // its 24 bytes were counted as 6 more frames, 78600 would become 78606 and give 8 beats.
  listed.insert(36, list);
  const uint32_t riff = static_cast<uint32_t>(listed.size() - 8);
  for (int b = 0; b < 4; ++b) listed[4 + b] = static_cast<char>(riff >> (8 * b));
  testsupport::WriteFile(rig.dir / "listed.wav", listed);
  const int32_t withList = rig.samples.InsertSample(rig.dir / "listed.wav", false, "", 0);
  ASSERT_GT(withList, 0);
  EXPECT_EQ(rig.At(withList).sampleLength, 4);
}

TEST(InsertSample, NumbersFollowTheCatalogueAndTheBase) {
  // A new number is one past the last record's number, but never below the base of 1000 plus one.
  for (const auto& [last, expected] : {std::pair{1200, 1201}, std::pair{20, 1001}}) {
    Rig rig(Header() + RecordText{.number = 5}.Bytes() +
            RecordText{.number = last, .name = "last"}.Bytes());
    const int32_t at = rig.samples.InsertSample(rig.Wave("a.wav", 80000), false, "", 0);
    // The new entry goes straight after the two records read in.
    EXPECT_EQ(at, 3);
    EXPECT_EQ(rig.At(at).number, expected);
    EXPECT_EQ(rig.samples.InsertSample(rig.Wave("b.wav", 80000), false, "", 0), 4);
    EXPECT_EQ(rig.At(4).number, expected + 1);
  }
}

TEST(InsertSample, RefreshSortsRefreshesTheShownGroupAndWrites) {
  Rig rig(Header() + RecordText{.name = "Mid"}.Bytes() + RecordText{.name = "Zed"}.Bytes());
  rig.neighbours.shownGroup = 3;
  const int32_t a = rig.samples.InsertSample(rig.Wave("Alpha.wav", 80000), true, "", 0);
  // No pool refresh happens while the pool shows group 3.
  EXPECT_TRUE(rig.neighbours.calls.empty());  // the pool shows another group
  // The index is sorted again at once: "Alpha" sorts ahead of "Mid" and "Zed".
  EXPECT_EQ(rig.samples.alphaIndex[1].recordIndex, a);
  EXPECT_EQ(rig.samples.harmonyIndex.back().recordIndex, a);
  EXPECT_EQ(rig.samples.groupCount[12], 1);

  rig.neighbours.shownGroup = 12;
  // The pool shows group 12 and the sample goes there, so the pool is refreshed. The name "Mid" is
  // already taken and becomes "Mid (1)".
  rig.samples.InsertSample(rig.Wave("Beta.wav", 80000), true, "Mid", 0);
  EXPECT_EQ(rig.neighbours.calls, std::vector<std::string>{"ChangePool"});
  EXPECT_EQ(rig.At(4).displayName, "Mid (1)");

  AllSamples back;
  back.pxdPath = rig.samples.pxdPath;
  // A second object reads the written file. This shows the insert saved the catalogue, including
  // the wave path.
  back.ReadInfFile();
  ASSERT_EQ(back.recordCount, 4);
  EXPECT_EQ(back.sampleRecords[3].wavePath, rig.dir / "Alpha.wav");
  EXPECT_EQ(back.sampleRecords[4].displayName, "Mid (1)");
}

TEST(InsertSample, SamePathAgainIsInsertedAnew) {
  Rig rig;
  const std::string path = rig.Wave("Take.wav", 80000);
  const int32_t first = rig.samples.InsertSample(path, true, "First", 5);
  std::string upper = path;
  // Turns "Take" into "TAKE" in the file name, so the path differs only in case.
  upper.replace(upper.size() - 8, 4, "TAKE");
  const int32_t second = rig.samples.InsertSample(upper, true, "ignored", 0);
  EXPECT_EQ(second, first + 1);
  // Inserting the same file again retires the earlier entry and appends a new one. The name passed
  // is ignored and the file name used, and the old group 5 is kept because 0 was passed. Text
  // naming the old entry is replaced with the new name.
  EXPECT_EQ(rig.At(first).index, 0);
  EXPECT_EQ(rig.At(second).displayName, "TAKE.wav");
  EXPECT_EQ(rig.At(second).group, 5);
  EXPECT_EQ(rig.samples.sampleNames.Find("First"), 0);
  EXPECT_EQ(rig.neighbours.calls.back(), "ReplaceText First -> TAKE.wav");
}

TEST(CatalogueEdits, RenameMoveDelete) {
  Rig rig(Header() + RecordText{.name = "Block", .group = 3}.Bytes());
  const std::string path = rig.Wave("voice.wav", 80000);
  const int32_t at = rig.samples.InsertSample(path, true, "Voice", 7);
  rig.neighbours.calls.clear();

  // Samples of the block file are never changed.
  rig.samples.RenameSampleEntry("Block", "New");
  rig.samples.MoveSampleToGroup("Block", 9);
  rig.samples.DeleteSampleEntry("Block", true);
  rig.samples.DeleteSampleEntry("", true);
  rig.samples.RenameSampleEntry("nobody", "x");
  EXPECT_EQ(rig.samples.sampleNames.Find("Block"), 1);
  EXPECT_TRUE(rig.neighbours.calls.empty());

  // A move to the entry's current group changes nothing, not even the slot.
  rig.samples.MoveSampleToGroup("voice", 7);  // its own group
  EXPECT_EQ(rig.samples.sampleNames.Find("Voice"), at);

  rig.samples.RenameSampleEntry("Voice", "Choir");
  const int32_t renamed = rig.samples.sampleNames.Find("Choir");
  // A rename retires the entry and inserts it anew, so it moves to the next free slot.
  EXPECT_EQ(renamed, at + 1);
  EXPECT_EQ(rig.neighbours.calls.back(), "ReplaceText Voice -> Choir");
  // Shown, its group is filled again after the rename.
  rig.neighbours.shownGroup = 7;
  rig.neighbours.calls.clear();
  rig.samples.RenameSampleEntry("Choir", "Voice");
  // When its group is showing, a rename ends with a simple pool refresh.
  EXPECT_EQ(rig.neighbours.calls.back(), "ChangePool simply");
  rig.samples.RenameSampleEntry("Voice", "Choir");
  rig.neighbours.shownGroup = 0;

  rig.samples.MoveSampleToGroup("Choir", 9);
  const int32_t moved = rig.samples.sampleNames.Find("Choir");
  EXPECT_EQ(rig.At(moved).group, 9);
  // The move also re-inserts the entry, and both group counts follow.
  EXPECT_EQ(rig.samples.groupCount[7], 0);
  EXPECT_EQ(rig.samples.groupCount[9], 1);

  // A file that the insert would now refuse keeps its entry.
  testsupport::WriteFile(path, "too short");
  // A rename or move re-inserts the file. Once the file is too short, both are refused and the
  // entry stays in its slot.
  rig.samples.RenameSampleEntry("Choir", "Lost");
  rig.samples.MoveSampleToGroup("Choir", 4);
  EXPECT_EQ(rig.samples.sampleNames.Find("Choir"), moved);

  // A delete takes the sample out of the song while the entry still stands.
  bool heldDuringDelete = false;
  rig.neighbours.onDeleteSound = [&](const std::string& name) {
    // Records whether the name could still be found while the sound was being deleted.
    heldDuringDelete = rig.samples.sampleNames.Find(name) != 0;
  };
  rig.neighbours.calls.clear();
  rig.samples.DeleteSampleEntry("choir", true);
  EXPECT_TRUE(heldDuringDelete);
  // The lower-case name is passed on as given. The pool refresh comes after the song delete even
  // though no group is showing.
  EXPECT_EQ(rig.neighbours.calls, (std::vector<std::string>{"DeleteSound choir", "ChangePool"}));
  // The entry is retired and its group count drops to 0.
  EXPECT_EQ(rig.At(moved).index, 0);
  EXPECT_EQ(rig.samples.groupCount[9], 0);
}

TEST(ReadInfFile, EntriesWhoseWaveIsGoneAreRemoved) {
  testsupport::TempDir waves("waves");
  testsupport::WriteFile(waves / "here.wav", testsupport::WaveBytes(std::vector<int16_t>(9000)));
  // The catalogue holds a missing wave, an existing wave written with backslashes and other letter
  // case, and a relative path that climbs out of the folder. The block entry has no wave at all.
  Rig rig(Header() + RecordText{.name = "Gone", .wave = waves / "gone.wav"}.Bytes() +
          RecordText{.name = "Here", .wave = ToWindows(waves / "HERE.wav")}.Bytes() +
          RecordText{.name = "Outside", .wave = "..\\..\\etc\\passwd"}.Bytes() +
          RecordText{.name = "Block"}.Bytes());
  EXPECT_EQ(rig.samples.sampleNames.Find("Gone"), 0);
  EXPECT_EQ(rig.samples.sampleNames.Find("Outside"), 0);
  // The differently cased Windows path still finds the file, so the entry is kept at slot 2.
  EXPECT_EQ(rig.samples.sampleNames.Find("Here"), 2);
  EXPECT_EQ(rig.samples.sampleNames.Find("Block"), 4);
  // Removed entries have empty names, which sort first in the alpha index.
  EXPECT_EQ(rig.samples.alphaIndex[1].name, "");  // removed entries first
  // Only the two kept records count for group 1.
  EXPECT_EQ(rig.samples.groupCount[1], 2);
}

TEST(ReadInfFile, TracesItsSteps) {
  Rig rig(Header() + RecordText{.name = "a"}.Bytes() +
          RecordText{.name = "a", .group = 50}.Bytes());
  rig.neighbours.tracing = true;
  rig.samples.ReadInfFile();
  std::vector<std::string> lines = rig.neighbours.traceLines;
  for (std::string& line : lines) {
    if (line.find("Stack: ") != std::string::npos) {
      // Keeps each stack line only up to and including its first blank, so the comparison does not
      // depend on the recorded depth.
      line = line.substr(0, line.find(' ') + 1);  // the depth varies with the input
    }
  }
  // The order of the steps is fixed: read, with a line for the group-50 record and for the renamed
  // duplicate "a (1)", then the three sorts, the combined name sorts, the object scan and the
  // pattern read.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "bReadInf", "Sample ohne GruppenNummer! 50", "a (1)\t1", "aReadInf",
                       "bAlphaSort", "AlphaSortStack: ", "bSizeSort",
                       "SizeSortStack: ", "bHarmonySort", "HarmonySortStack: ", "bAlphaSortNow",
                       "AlphaSortNowSizeStack: ", "AlphaSortNowHarmonyStack: ", "bScan3DSamples",
                       "bReadPattern", "aReadPattern"}));
}

}  // namespace
}  // namespace korvan::test
