// The catalogue file, its records, display names, sort indexes and scans.
#include "Fakes.h"
#include "media/catalogue/SampleCatalogue.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace korvan::test {
namespace {

// Reads a hand-built file and writes it back, and the output must equal the input byte for byte.
// The header keeps its quoted and bare lines. The marker line is recognised even in lower case and
// inside other text. Record 3 has type 10, so its wave path is a bare line that holds a comma.
// Record 4's info number is negative.
TEST(CatalogueFile, GoldenFileRoundTripsByteIdentical) {
  const std::string golden =
      "\"Korvan sample library\"\r\n"
      "\"a,b\"\r\n"
      "3\r\n"
      "\"Build 7\"\r\n"
      "list of [samples] follows\r\n" +
      RecordText{1, 0, "Kick$Cm(l)", 0, 100, "Kick", " hard", 1, 13, "", 0, ""}.Bytes() +
      RecordText{2, 0, "Kick R", 100, 120, "Kick", " hard", 1, 13, "", 0, ""}.Bytes() +
      RecordText{3, 10, "Loop", 0, 0, "Gr\xFCn", "", 2, 3, "/lib/x,y.wav", 5, "a, b"}.Bytes() +
      RecordText{4, 0, "Pad", 0, 0, "Pad", "", 4, 99, "/lib/p,q.wav", -2, ""}.Bytes();
  SampleCatalogue cat;
  cat.ReadCatalogueText(golden);
  // The marker line is kept as the fifth header item, so the writer can reproduce it exactly
  // rather than adding a marker of its own.
  ASSERT_EQ(cat.infHeader.size(), 5U);
  EXPECT_EQ(cat.infHeader[1], "a,b");
  ASSERT_EQ(cat.recordCount, 4);
  // The single non-ASCII byte in the file reads back as the text compared here. The byte-identical
  // check on the last line shows that it is written back as that same byte.
  EXPECT_EQ(cat.sampleRecords[3].sampleName, "Grün");
  // The type-10 wave line is unquoted, so the comma must not end the field. The whole line becomes
  // the path.
  EXPECT_EQ(cat.sampleRecords[3].wavePath, "/lib/x,y.wav");
  EXPECT_EQ(cat.sampleRecords[3].infoText, "a, b");
  EXPECT_EQ(cat.sampleRecords[4].wavePath, "/lib/p,q.wav");
  // The display name joins name and second text, giving "Kick hard". Record 1 already holds that
  // name, so record 2 takes the number (1).
  EXPECT_EQ(cat.sampleRecords[2].displayName, "Kick hard (1)");
  // Records 1 and 2 have no wave path, so the first record that carries one is at 3.
  EXPECT_EQ(cat.firstWaveIndex, 3);
  // The record count is passed in. The writer therefore emits only slots 1 to 4, whatever else the
  // record array holds.
  EXPECT_EQ(FormatCatalogue(cat.infHeader, cat.sampleRecords, cat.recordCount), golden);
}

// Each case reads a single record after Header() and checks the values the reader derives from the
// raw text, the bars and the group.
TEST(CatalogueFile, RecordFieldsAreDerived) {
  struct Case {
    RecordText text;
    std::string harmony;
    int32_t stereo;
    std::string suffix;
    float length;
    float clip;
  };
  // Traced through: "$Cm" gives harmony "C", a bare "$" gives none, and no "$" defaults to "G".
  // "(l)" or "(L)" anywhere sets stereo. The second text loses its trailing blank. Bars become
  // four beats each, so 2 bars give 8. Group 13 caps the clip at 8 beats while the length stays
  // 16.
  const Case cases[] = {
      {{.raw = "Pad$Cm(l)", .bars = 2, .group = 3}, "C", 1, "", 8, 8},
      {{.raw = "x$", .group = 5}, "", 0, "", 4, 4},
      {{.raw = "plain (L)x", .group = 12}, "G", 1, "", 4, 4},
      {{.second = " x ", .group = 99}, "G", 0, " x", 4, 4},
      {{.bars = 4, .group = 13}, "G", 0, "", 16, 8},
      {{.bars = 2, .group = 24}, "G", 0, "", 8, 8},
      {{.bars = 2, .group = 40}, "G", 0, "", 8, 8},   // unlisted group: its own length
      {{.bars = 9000, .group = 1}, "G", 0, "", 0, 0}  // does not fit four beats to the bar
  };
  for (const Case& c : cases) {
    // Tags each failure with raw text and group, because several cases share the same defaults.
    SCOPED_TRACE(c.text.raw + "/" + std::to_string(c.text.group));
    SampleCatalogue cat;
    cat.ReadCatalogueText(Header() + c.text.Bytes());
    ASSERT_EQ(cat.recordCount, 1);
    const CatalogueRecord& r = cat.sampleRecords[1];
    EXPECT_EQ(r.harmony, c.harmony);
    EXPECT_EQ(r.stereo, c.stereo);
    EXPECT_EQ(r.nameSuffix, c.suffix);
    EXPECT_EQ(r.sampleLength, c.length);
    EXPECT_EQ(r.clipLength, c.clip);
  }
}

// Names are compared without regard to case but keep their own spelling. The empty name and a
// group beyond the counted range are both left out of the bookkeeping.
TEST(CatalogueFile, NamesAreUniqueAndCountsGrow) {
  std::string text = Header() + RecordText{.name = "Loop"}.Bytes() +
                     RecordText{.name = "Loop"}.Bytes() + RecordText{.name = "loop"}.Bytes() +
                     RecordText{.name = ""}.Bytes() + RecordText{.group = 150}.Bytes();
  SampleCatalogue cat;
  cat.ReadCatalogueText(text);
  EXPECT_EQ(cat.sampleRecords[1].displayName, "Loop");
  EXPECT_EQ(cat.sampleRecords[2].displayName, "Loop (1)");
  // "loop" collides with "Loop" once case is ignored. The numbering goes on from the existing
  // "Loop (1)" to (2).
  EXPECT_EQ(cat.sampleRecords[3].displayName, "loop (2)");
  EXPECT_EQ(cat.sampleRecords[4].displayName, "");
  // Lookup ignores case and returns the record slot, here 3.
  EXPECT_EQ(cat.sampleNames.Find("LOOP (2)"), 3);
  // Four map entries: the three Loop names plus record 5's default "name". The empty display name
  // is not stored.
  EXPECT_EQ(cat.sampleNames.Size(), 4U);
  // Records 1 to 4 are in group 1. Record 5 is in group 150 and adds to no counter.
  EXPECT_EQ(cat.groupCount[1], 4);  // group 150 is not counted anywhere

  std::string many = Header();
  for (int i = 0; i < 500; ++i) {
    many += RecordText{.number = i + 1, .name = "s" + std::to_string(i)}.Bytes();
  }
  // Reading again into the same object replaces the earlier 5 records with the new 500. Slot 0 of
  // the record array stays unused, hence the minus one.
  cat.ReadCatalogueText(many);
  EXPECT_EQ(cat.sampleRecords.size() - 1, 500U);
  cat.BuildIndexes();
  // The array is full at 500 entries. Appending one more doubles it to 1000 slots and puts the new
  // entry right after the last record, at 501.
  cat.AppendEntry(CatalogueRecord{.sampleName = "new"});
  EXPECT_EQ(cat.sampleRecords.size() - 1, 1000U);
  EXPECT_EQ(cat.sampleRecords[501].displayName, "new");
}

TEST(CatalogueFile, UniqueNamesTakeTheFirstFreeNumber) {
  // Numbers given up by retired entries are taken again, lowest first; names
  // that already look numbered are skipped over.
  std::string text = Header();
  for (const char* name : {"Hit", "hit", "HIT", "Hit (4)", "Hit"}) {
    text += RecordText{.name = name}.Bytes();
  }
  SampleCatalogue cat;
  cat.ReadCatalogueText(text);
  // "hit" and "HIT" clash with "Hit" and take (1) and (2). Record 5 cannot take (4), because
  // record 4 already spells "Hit (4)", so it gets (3).
  EXPECT_EQ(cat.sampleRecords[2].displayName, "hit (1)");
  EXPECT_EQ(cat.sampleRecords[3].displayName, "HIT (2)");
  EXPECT_EQ(cat.sampleRecords[5].displayName, "Hit (3)");
  cat.BuildIndexes();
  // Retiring records 3 and 2 frees (2) and (1), in the order shown.
  cat.RetireEntry(3);
  cat.RetireEntry(2);
  // The first two appends reuse the freed (1) and (2). Numbers 3 and 4 are still held by records 5
  // and 4, so the third append moves on to (5).
  const std::string expected[] = {"Hit (1)", "Hit (2)", "Hit (5)"};
  for (const std::string& name : expected) {
    const int32_t at = cat.AppendEntry(CatalogueRecord{.sampleName = "Hit"});
    EXPECT_EQ(cat.sampleRecords[static_cast<size_t>(at)].displayName, name);
  }

  // Many records of one name, numbered in order.
  std::string same = Header();
  for (int i = 0; i < 300; ++i) {
    same += RecordText{.number = i + 1, .name = "Same"}.Bytes();
  }
  cat.ReadCatalogueText(same);
  // The first "Same" stays bare, so record 300 carries the 299th number.
  EXPECT_EQ(cat.sampleRecords[300].displayName, "Same (299)");
  EXPECT_EQ(cat.sampleNames.Size(), 300U);
}

TEST(CatalogueFile, DamagedFilesReadSafely) {
  SampleCatalogue cat;
  // No marker: all header, no records; the writer adds the marker so that
  // records written behind it survive the next start.
  cat.ReadCatalogueText("\"a\"\r\n\"b\"\r\n");
  // Without a marker every line counts as header: two items and no records. firstWaveIndex falls
  // back to 1.
  EXPECT_EQ(cat.infHeader.size(), 2U);
  EXPECT_EQ(cat.recordCount, 0);
  EXPECT_EQ(cat.firstWaveIndex, 1);
  cat.BuildIndexes();
  // BuildIndexes comes first, as in the other append calls.
  cat.AppendEntry(CatalogueRecord{.number = 0, .sampleName = "kept", .group = 12});
  cat.ReadCatalogueText(FormatCatalogue(cat.infHeader, cat.sampleRecords, cat.recordCount));
  ASSERT_EQ(cat.recordCount, 1);
  EXPECT_EQ(cat.sampleRecords[1].sampleName, "kept");

  // A record cut short at the end is dropped; quotes and line breaks in texts
  // cannot be written and become "'" and a blank.
  cat.ReadCatalogueText(Header() + RecordText{.name = "one"}.Bytes() + "2\r\n0\r\n\"cut");
  // The second record stops inside an open quote, so only record 1 survives.
  EXPECT_EQ(cat.recordCount, 1);
  cat.sampleRecords[1].sampleName = "say \"hi\"\r\nnow";
  cat.ReadCatalogueText(FormatCatalogue(cat.infHeader, cat.sampleRecords, cat.recordCount));
  // The double quotes become single quotes. CR and LF each turn into one blank, which gives the
  // two spaces before "now".
  EXPECT_EQ(cat.sampleRecords[1].sampleName, "say 'hi'  now");

  // The third and the last header item stand bare unless that would change them.
  cat.infHeader = {"a", "b", "c,d", " e"};
  // Item 3 needs quotes because of its comma, and the last item because of its leading blank. The
  // writer appends "[SAMPLES]" since no header item is a marker.
  EXPECT_EQ(FormatCatalogue(cat.infHeader, cat.sampleRecords, 0),
            "\"a\"\r\n\"b\"\r\n\"c,d\"\r\n\" e\"\r\n[SAMPLES]\r\n");
}

// Retiring an entry takes it out of the name map and the group count, and the next write leaves it
// out.
TEST(CatalogueFile, RetiredEntryLeavesMapAndNextWrite) {
  testsupport::TempDir dir("catalogue");
  SampleCatalogue cat;
  cat.ReadCatalogueText(Header() + RecordText{.name = "gone", .wave = "/x.wav"}.Bytes() +
                        RecordText{.name = "stays"}.Bytes());
  cat.infFile = dir / "Korvand.inf";
  // RetireEntry hands back the retired entry's wave path. It is called here without BuildIndexes.
  EXPECT_EQ(cat.RetireEntry(1), "/x.wav");
  EXPECT_EQ(cat.sampleNames.Find("gone"), 0);
  // Group 1 held two records and drops to one.
  EXPECT_EQ(cat.groupCount[1], 1);
  ASSERT_TRUE(cat.WriteSampleCatalogue());
  // The writer goes through "temp_Korvand.inf" next to the target, and that file must be gone once
  // the write succeeds.
  EXPECT_FALSE(testsupport::Exists(dir / "temp_Korvand.inf"));
  SampleCatalogue back;
  back.ReadCatalogueFile(dir / "Korvand.inf");
  ASSERT_EQ(back.recordCount, 1);
  // The surviving record moves up to slot 1 when read back.
  EXPECT_EQ(back.sampleRecords[1].displayName, "stays");
}

// ------------------------------------------------------------------ sorts

std::vector<std::string> Names(const IndexArray& index) {
  std::vector<std::string> out;
  // Starts at 1, because slot 0 of every index is an empty placeholder.
  for (size_t i = 1; i < index.size(); ++i) {
    out.push_back(index[i].name);
  }
  return out;
}

// Each sort takes inclusive index bounds, from 1 to the last entry.
TEST(CatalogueSorts, IndexesComeOutInTheirOrders) {
  SampleCatalogue cat;
  cat.alphaIndex = {{}, {1, 0, "Bass", ""}, {2, 0, "acid", ""}, {3, 0, "Chord", ""}};
  cat.AlphaSort(1, 3);
  // The alpha order ignores case, so "acid" comes before "Bass".
  EXPECT_EQ(Names(cat.alphaIndex), (std::vector<std::string>{"acid", "Bass", "Chord"}));

  cat.sizeIndex = {{}, {1, 8, "zeta", ""}, {2, 4, "beta", ""}, {3, 8, "alpha", ""}};
  cat.SizeSort(1, 3);
  // The sort word is matched regardless of case. Within the equal sizes of 8, the entries are put
  // into name order, so "alpha" comes before "zeta".
  cat.AlphaSortNow("SIZE");
  EXPECT_EQ(Names(cat.sizeIndex), (std::vector<std::string>{"beta", "alpha", "zeta"}));

  cat.harmonyIndex = {
      {}, {1, 0, "d", "G"}, {2, 0, "b", "C"}, {3, 0, "a", "c"}, {4, 0, "c", "G"}, {5, 0, "", "C"}};
  cat.HarmonySort(1, 5);
  cat.AlphaSortNow("harmony");
  // Harmony is compared ignoring case, so "C" and "c" form one run holding "", "a" and "b". "c"
  // and "d" follow under "G".
  EXPECT_EQ(Names(cat.harmonyIndex), (std::vector<std::string>{"", "a", "b", "c", "d"}));

  const IndexArray before = cat.harmonyIndex;
  // An unknown sort word and a reversed range (3 to 2) both leave the index as it was.
  cat.AlphaSortNow("colour");
  cat.HarmonySort(3, 2);
  EXPECT_EQ(Names(cat.harmonyIndex), Names(before));
}

// Five inputs of 50000 keys that tend to make a naive quicksort recurse deeply. The recorded depth
// must stay at 17 or below, which is close to log2(50000), about 15.6.
TEST(CatalogueSorts, FiftyThousandCraftedEntriesSortWithShallowRecursion) {
  const int n = 50000;
  std::vector<std::vector<float>> inputs;
  std::vector<float> keys(n);
  for (int i = 0; i < n; ++i) keys[i] = static_cast<float>(i);
  inputs.push_back(keys);  // sorted
  std::reverse(keys.begin(), keys.end());
  inputs.push_back(keys);                      // reversed
  inputs.push_back(std::vector<float>(n, 4));  // all equal
  // Keys rise to n/2 and fall back, so every key value except 0 and n/2 appears twice.
  for (int i = 0; i < n; ++i) keys[i] = static_cast<float>(i < n / 2 ? i : n - i);
  inputs.push_back(keys);  // organ pipe
  // The fixed seed makes the shuffled input the same on every run.
  std::mt19937 random(7);
  std::shuffle(keys.begin(), keys.end(), random);
  inputs.push_back(keys);
  for (const std::vector<float>& input : inputs) {
    SampleCatalogue cat;
    cat.sizeIndex.assign(1, IndexEntry{});
    for (int i = 0; i < n; ++i) {
      cat.sizeIndex.push_back(IndexEntry{i + 1, input[i], "n" + std::to_string(i), ""});
    }
    cat.SizeSort(1, n);
    // TakeSortDepth reports the deepest recursion the sort recorded.
    EXPECT_LE(cat.TakeSortDepth(), 17);
    EXPECT_TRUE(
        std::is_sorted(cat.sizeIndex.begin() + 1, cat.sizeIndex.end(),
                       [](const IndexEntry& a, const IndexEntry& b) { return a.size < b.size; }));
  }
}

// ------------------------------------------------------------------ scans

TEST(CatalogueScans, MixAndPatternFilesBecomeEntries) {
  // Besides normal names, the files include one with two dots, one starting with a dot, an
  // upper-case extension and a file of another type.
  testsupport::TempDir dir("scans");
  for (const char* f : {"OBJECTS/OB1/a.b.mix", "OBJECTS/OB1/.x.mix", "OBJECTS/OB1/beat.MIX",
                        "OBJECTS/OB1/drum.mix", "OBJECTS/OB1/note.txt", "OBJECTS/OB2/beat.mix",
                        "OBJECTS/OB2/drum.mix", "BACKGROUNDS/BG3/sky.mix", "PATTERNS/beat_2.pat",
                        "PATTERNS/beat_12.pat", "PATTERNS/plain.pat"}) {
    testsupport::WriteFile(dir / f, "x");
  }
  SampleCatalogue cat;
  cat.Scan3DSamples(dir.Folder());
  cat.ReadPattern(dir.Folder());
  std::vector<std::string> objects;
  for (int32_t i = 1; i <= cat.objectCount; ++i) {
    objects.push_back(cat.objectRecords[i].displayName + "/" +
                      std::to_string(cat.objectRecords[i].group));
  }
  // A name ends at its first dot unless that dot leads, as in ".x.mix". The ".MIX" ending is
  // accepted and note.txt is ignored. OB1 maps to group 28, OB2 to 29 and BG3 to 27. The OB2
  // duplicates carry one running number: the second "drum" gets (2), not (1).
  EXPECT_EQ(objects, (std::vector<std::string>{".x.mix/28", "a/28", "beat/28", "drum/28",
                                               "beat (1)/29", "drum (2)/29", "sky/27"}));
  // sourcePath is the full path of the scanned file.
  EXPECT_EQ(cat.objectRecords[1].sourcePath, dir / "OBJECTS/OB1/.x.mix");
  EXPECT_EQ(cat.groupCount[28], 4);
  EXPECT_EQ(cat.groupCount[25], 0);

  ASSERT_EQ(cat.patternCount, 3);
  // The "_N" ending is cut from the display name. beat_12 sorts first by file name, and its length
  // is 4.
  EXPECT_EQ(cat.patternRecords[1].displayName, "beat");  // beat_12 before beat_2 by name
  EXPECT_EQ(cat.patternRecords[1].sampleLength, 4);
  EXPECT_EQ(cat.patternRecords[2].displayName, "beat (1)");
  // beat_2 has length 8 and a 16-beat clip, and it is numbered as the duplicate of "beat".
  EXPECT_EQ(cat.patternRecords[2].sampleLength, 8);
  EXPECT_EQ(cat.patternRecords[2].clipLength, 16);
  EXPECT_EQ(cat.patternRecords[3].displayName, "plain");
  // All three pattern files are counted in group 22.
  EXPECT_EQ(cat.groupCount[22], 3);
}

}  // namespace
}  // namespace korvan::test
