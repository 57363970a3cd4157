// The sample window fill, unpacking block-file samples and previews.
#include "Fakes.h"
#include "media/allSamples.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"
#include "testsupport/WaveBytes.h"

#include <gtest/gtest.h>

namespace korvan::test {
namespace {

// Each Rig gets its own temporary folder holding the catalogue and a block file, and wires the
// recording fakes into one AllSamples.
struct Rig {
  testsupport::TempDir dir{"fill"};
  RecordingNeighbours neighbours;
  RecordingPreview preview;
  RecordingTools tools;
  AllSamples samples;

  explicit Rig(const std::string& catalogue) {
    testsupport::WriteFile(dir / "PXD/Korvand.inf", catalogue);
    // The block file is 300 bytes long, so a block that starts at 250 and runs 100 bytes goes past
    // its end.
    testsupport::WriteFile(dir / "PXD/Sounds.pxD", std::string(300, 'x'));
    samples.pxdPath = dir.Folder() + "PXD/";
    samples.appPath = dir.Folder();
    samples.sampleBlockFile = dir / "PXD/Sounds.pxD";
    // 16 bars of 16 pixels; gap and margin of 8 pixels are 2 beats each.
    neighbours.windowWidth = 256;
    // A window 256 px wide with 16 px bars holds 16 bars, or 64 beats. The 8 px gap and edge are
    // half a bar, which is 2 beats.
    neighbours.windowSpecials = {{"TAKTWIDTH", "16"}, {"XDIV", "8"}, {"XEDGE", "8"}};
    // Gives the fake the x and name of the slot being placed from the module's own rowSlots, so
    // Clips() shows what the layout produced.
    neighbours.slotOf = [this](int32_t slot) {
      const CatalogueRecord& r = samples.rowSlots[static_cast<size_t>(slot)];
      return std::pair{r.windowX, r.displayName};
    };
    // Makes pitched previews leave a real file behind, so the cleanup of that file can be checked.
    tools.writeFile = [](const std::string& path) { testsupport::WriteFile(path, "w"); };
    samples.SetNeighbours(&neighbours);
    samples.SetPreviewPlayer(&preview);
    samples.SetSampleTools(&tools);
    // The settings must be in place before this call, because the window geometry comes from them.
    samples.ReadInfFile();
  }

  // Clips as "track:name@x".
  std::vector<std::string> Clips() const {
    std::vector<std::string> out;
    for (const Clip& c : neighbours.clips) {
      char x[16];
      // %g prints whole beat positions without decimals, as in "s0@6".
      std::snprintf(x, sizeof x, "%g", c.x);
      out.push_back(std::to_string(c.track) + ":" + c.name + "@" + x);
    }
    return out;
  }
};

// Gives every record the name s0, s1 and so on in one group. The records are then distinct in
// alpha order.
std::string Records(int count, int bars, int group = 1) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += RecordText{.name = "s" + std::to_string(i), .bars = bars, .group = group}.Bytes();
  }
  return text;
}

TEST(FillSampleWindow, RowsAreLaidOutAndCentred) {
  Rig rig(Header() + Records(4, 4));
  EXPECT_EQ(rig.samples.windowBeats, 64);
  EXPECT_EQ(rig.samples.slotGap, 2);
  rig.samples.FillSampleWindow("alpha", 1);
  // Each sample is 16 beats. Three in a row take 3×16 + 2×2 = 52 of the 60 beats left between the
  // edges, and a fourth would need 70. The row is centred at (64 − 52)/2 = 6, which puts the next
  // samples at 24 and 42. The lone second row starts at (64 − 16)/2 = 24.
  EXPECT_EQ(rig.Clips(), (std::vector<std::string>{"1:s0@6", "1:s1@24", "1:s2@42", "2:s3@24"}));
  // Only two rows are filled, but six tracks are created.
  EXPECT_EQ(rig.neighbours.tracks, 6);
  EXPECT_EQ(rig.samples.groupTrackCount[1], 2);

  struct Case {
    int count;
    int bars;
    int rows;
    int tracks;
    int firstRow;
  };
  // 16-beat samples fit three to a row, so 25 need 9 rows. 4-beat samples fit ten to a row, since
  // 10×4 + 9×2 = 58 ≤ 60, so 12 need 2 rows and still get 6 tracks.
  for (const Case& c : {Case{25, 4, 9, 9, 3}, Case{12, 1, 2, 6, 10}}) {
    Rig many(Header() + Records(c.count, c.bars));
    many.samples.FillSampleWindow("SIZE", 1);
    EXPECT_EQ(many.samples.groupTrackCount[1], c.rows);
    EXPECT_EQ(many.neighbours.tracks, c.tracks);
    EXPECT_EQ(many.neighbours.clips.size(), static_cast<size_t>(c.count));
    int first = 0;
    for (const Clip& clip : many.neighbours.clips) first += clip.track == 1 ? 1 : 0;
    EXPECT_EQ(first, c.firstRow);
  }
}

// With sort word "NO" the group is shown in record order, which must hold for 905 records.
TEST(FillSampleWindow, UnsortedOrderAndClipKinds) {
  testsupport::TempDir waves("waves");
  testsupport::WriteFile(waves / "w.wav", testsupport::WaveBytes(std::vector<int16_t>(9000)));
  std::string text = Header();
  for (int i = 1; i <= 905; ++i) {
    // Only records 10, 20, 900 and 905 are in group 5. The last two carry a wave file.
    const bool shown = i == 10 || i == 20 || i == 900 || i == 905;
    text += RecordText{.number = i,
                       .name = "s" + std::to_string(i),
                       .bars = 4,
                       .group = shown ? 5 : 1,
                       .wave = i >= 900 && shown ? waves / "w.wav" : ""}
                .Bytes();
  }
  Rig rig(text);
  rig.samples.FillSampleWindow("NO", 5);
  // The wave-backed entries come first, last record first. The block entries follow in record
  // order.
  EXPECT_EQ(rig.Clips(),
            (std::vector<std::string>{"1:s905@6", "1:s900@24", "1:s10@42", "2:s20@24"}));
  std::vector<int32_t> kinds;
  for (const Clip& c : rig.neighbours.clips) kinds.push_back(c.kind);
  // Wave-backed clips have kind 4, block-file clips kind 3.
  EXPECT_EQ(kinds, (std::vector<int32_t>{4, 4, 3, 3}));

  // An unknown sort word fills nothing; the view is still cleared.
  rig.neighbours.clips.clear();
  rig.samples.FillSampleWindow("colour", 5);
  EXPECT_TRUE(rig.neighbours.clips.empty());
}

// ReadInfFile runs again after the pattern file is written, so that the scan finds it.
TEST(FillSampleWindow, OverlongSamplesAndScannedGroups) {
  Rig rig(Header() + Records(1, 20) + Records(1, 15, 13));
  testsupport::WriteFile(rig.dir / "PXD/PATTERNS/beat_2.pat", "p");
  rig.samples.ReadInfFile();
  rig.samples.FillSampleWindow("ALPHA", 1);
  ASSERT_EQ(rig.neighbours.clips.size(), 1U);
  // 20 bars give 80 beats, more than the 64-beat window. The clip is cut to the 60 beats between
  // the edges and starts at the 2-beat edge.
  EXPECT_EQ(rig.neighbours.clips[0].length, 60);  // cut to the window
  EXPECT_EQ(rig.neighbours.clips[0].x, 2);

  // Group 13 holds a 60-beat sample in an 8-beat clip: centred.
  rig.neighbours.clips.clear();
  rig.samples.FillSampleWindow("ALPHA", 13);
  ASSERT_EQ(rig.neighbours.clips.size(), 1U);
  // Group 13 caps the clip at 8 beats, so the clip is centred at (64 − 8)/2 = 28. The length
  // passed for this overlong sample is −1.
  EXPECT_EQ(rig.neighbours.clips[0].length, -1);
  EXPECT_EQ(rig.neighbours.clips[0].x, 28);

  rig.neighbours.clips.clear();
  // Group 22 is filled from the scanned patterns even with an unknown sort word, as a clip of kind
  // 6.
  rig.samples.FillSampleWindow("whatever", 22);
  ASSERT_EQ(rig.neighbours.clips.size(), 1U);
  EXPECT_EQ(rig.neighbours.clips[0].kind, 6);
  EXPECT_EQ(rig.neighbours.clips[0].name, "beat");
}

TEST(FillSampleWindow, MissingBarWidthGivesNoGeometry) {
  Rig rig(Header() + Records(2, 1));
  rig.neighbours.windowSpecials.clear();
  rig.samples.ReadInfFile();
  EXPECT_EQ(rig.samples.windowBeats, 0);
  EXPECT_EQ(rig.samples.slotGap, 0);
  rig.samples.FillSampleWindow("ALPHA", 1);
  // With no bar width the window holds 0 beats, so no second sample fits beside the first.
  EXPECT_EQ(rig.samples.groupTrackCount[1], 2);  // each sample alone in a row
  EXPECT_EQ(rig.neighbours.clips.size(), 2U);
}

// Only positions 1 and 3 reach the unpack tool.
TEST(DecompressSample, BlocksAndByteCounts) {
  Rig rig(Header() + RecordText{.raw = "Pad(L)", .offset = 0, .length = 100, .bars = 2}.Bytes() +
          RecordText{.raw = "Pad R", .offset = 100, .length = 100, .bars = 2}.Bytes() +
          RecordText{.raw = "Mono", .offset = 200, .length = 50, .bars = 2}.Bytes() +
          RecordText{.raw = "Far", .offset = 250, .length = 100, .bars = 2}.Bytes() +
          RecordText{.raw = "Huge(L)", .offset = 0, .length = 10, .bars = 8191}.Bytes() +
          RecordText{.raw = "Huge R", .offset = 0, .length = 10, .bars = 8191}.Bytes() +
          RecordText{.raw = "Last(L)", .offset = 0, .length = 10, .bars = 2}.Bytes());
  const std::string target = rig.dir / "out.wav";
  testsupport::WriteFile(target, "old");
  // Mono, a block past the end of the block file, more than 2^31 - 1 bytes,
  // a stereo entry without a right channel, positions outside the catalogue.
  for (int32_t position : {1, 3, 4, 5, 7, 0, 8}) {
    rig.samples.DecompressSample(position, target);
  }
  ASSERT_EQ(rig.tools.unpacks.size(), 2U);
  // Position 1 is "Pad(L)": 2 bars, or 8 beats. As the insert test shows, 8 beats are 151200
  // frames, and 151200 stereo frames of 4 bytes make 604800. Its right channel is the "Pad R"
  // block at offset 100.
  EXPECT_EQ(rig.tools.unpacks[0].bytes, 604800);
  EXPECT_EQ(rig.tools.unpacks[0].offset2, 100);
  EXPECT_EQ(rig.tools.unpacks[0].size2, 100);
  // The mono entry needs half as many bytes and no second block, so size2 is 0.
  EXPECT_EQ(rig.tools.unpacks[1].bytes, 302400);
  EXPECT_EQ(rig.tools.unpacks[1].size2, 0);
  // The earlier target was deleted before unpacking, and the fake tool writes nothing in its
  // place.
  EXPECT_FALSE(testsupport::Exists(target));  // the old file went first
}

TEST(PreviewSample, WavesPlayAsTheyAreBlocksAtTheTempo) {
  // The factor is the tempo divided by 140: 70 halves the speed and 140 leaves it unchanged.
  EXPECT_EQ(AllSamples::PreviewPitchFactor(140), 1.0F);
  EXPECT_EQ(AllSamples::PreviewPitchFactor(70), 0.5F);
  EXPECT_NEAR(AllSamples::PreviewPitchFactor(180), 180.0F / 140.0F, 1e-6);

  testsupport::TempDir waves("waves");
  testsupport::WriteFile(waves / "own.wav", testsupport::WaveBytes(std::vector<int16_t>(9000)));
  Rig rig(Header() + RecordText{.name = "Own", .wave = waves / "own.wav"}.Bytes() +
          RecordText{.offset = 0, .length = 100, .name = "Block", .bars = 1}.Bytes());
  rig.neighbours.tempo = 70;
  // Matched ignoring case. A sample with its own wave file is played from its own path without
  // pitching.
  rig.samples.PreviewSample("own");
  rig.samples.PreviewSample("Block");
  rig.samples.PreviewSample("nobody");
  // The player loads once. Each later preview stops the current one before doing anything else,
  // and an unknown name only stops it.
  EXPECT_EQ(rig.preview.calls,
            (std::vector<std::string>{"Load", "Start " + waves / "own.wav", "Stop",
                                      "Start " + rig.dir / "PitchPxdTemp.wav", "Stop"}));
  // Only the block-file sample goes through the pitch tool, at 70/140.
  EXPECT_EQ(rig.tools.factors, std::vector<float>{0.5F});
  ASSERT_EQ(rig.tools.unpacks.size(), 1U);
  // The unpacked file and the pitched copy are placed in appPath, which is the Rig folder, not the
  // PXD folder.
  EXPECT_EQ(rig.tools.unpacks[0].target, rig.dir / "pxdTemp.wav");
  // The pitched copy written during the second preview is gone by the end.
  EXPECT_FALSE(testsupport::Exists(rig.dir / "PitchPxdTemp.wav"));
}

}  // namespace
}  // namespace korvan::test
