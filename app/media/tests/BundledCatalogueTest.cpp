// The catalogue of the bundled sample library, once the build has made it:
// every block lies inside the block file and begins a pxd block, and the
// tools library unpacks and pitches its samples for the preview.
#include "Fakes.h"
#include "media/allSamples.h"
#include "media/catalogue/SampleCatalogue.h"
#include "sound/PxdDecoder.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"
#include "testsupport/WaveBytes.h"

#include <cstring>

#include <gtest/gtest.h>

namespace korvan::test {
namespace {

TEST(BundledCatalogue, BlocksLieInsideTheBlockFileAndNamesAreFound) {
  const std::string folder = KORVAN_BUNDLED_PXD;
  // Without the built library the test is skipped rather than failed.
  if (!testsupport::Exists(folder + "Korvand.inf")) {
    GTEST_SKIP() << "no bundled sample library in " << folder;
  }
  SampleCatalogue cat;
  cat.ReadCatalogueFile(folder + "Korvand.inf");
  const std::string blocks = testsupport::ReadFile(folder + "Sounds.pxD");
  ASSERT_GT(cat.recordCount, 0);
  ASSERT_FALSE(blocks.empty());
  // The loop reads records 1 through recordCount.
  for (int32_t i = 1; i <= cat.recordCount; ++i) {
    const CatalogueRecord& r = cat.sampleRecords[static_cast<size_t>(i)];
    SCOPED_TRACE(r.displayName);
    // Records with a wave path are kept outside the block file, so they have no block to check.
    if (!r.wavePath.empty()) {
      continue;
    }
    ASSERT_GE(r.pxdOffset, 0);
    ASSERT_GT(r.pxdLength, 0);
    // The sum is done in size_t so that offset plus length cannot overflow int32.
    ASSERT_LE(static_cast<size_t>(r.pxdOffset) + static_cast<size_t>(r.pxdLength), blocks.size());
    const auto* block = reinterpret_cast<const uint8_t*>(blocks.data()) + r.pxdOffset;
    EXPECT_TRUE(vandrel::PxdHasMagic(block, static_cast<size_t>(r.pxdLength)));
    // A stereo record is followed by its right channel, so it can never be the last record.
    if (r.stereo == 1) {
      EXPECT_LT(i, cat.recordCount);  // the right channel follows
    }
  }
  // A nonzero index counts as found.
  EXPECT_NE(cat.sampleNames.Find("snare 01"), 0);
  EXPECT_NE(cat.sampleNames.Find("holow 01"), 0);
}

TEST(BundledCatalogue, PreviewsUnpackAndPitchThroughTheToolsLibrary) {
  const std::string folder = KORVAN_BUNDLED_PXD;
  if (!testsupport::Exists(folder + "Korvand.inf")) {
    GTEST_SKIP() << "no bundled sample library in " << folder;
  }
  testsupport::TempDir dir("bundled");
  RecordingNeighbours neighbours;
  RecordingPreview preview;
  AllSamples samples;
  samples.ReadCatalogueFile(folder + "Korvand.inf");
  samples.pxdPath = folder;
  samples.appPath = dir.Folder();
  samples.sampleBlockFile = folder + "Sounds.pxD";
  samples.SetNeighbours(&neighbours);
  samples.SetPreviewPlayer(&preview);
  samples.SetSampleTools(&ZvToolSampleTools());

  for (const char* name : {"bass 01", "holow 01"}) {
    SCOPED_TRACE(name);
    // Each sample is previewed at tempo 140 and then at half of that.
    for (const int32_t tempo : {140, 70}) {
      neighbours.tempo = tempo;
      preview.calls.clear();
      samples.PreviewSample(name);
      // The last call on the player must start the pitched temp file.
      ASSERT_EQ(preview.calls.back(), "Start " + dir / "PitchPxdTemp.wav");
      const CatalogueRecord& r =
          samples.sampleRecords[static_cast<size_t>(samples.sampleNames.Find(name))];
      const int32_t channels = r.stereo == 1 ? 2 : 1;
      // Example: a mono sample with sampleLength 8 gives 8/4*2*75600 = 302400 bytes.
      const auto bytes = static_cast<size_t>(r.sampleLength / 4 * 2 * 75600 * channels);
      const std::string unpacked = testsupport::ReadFile(dir / "pxdTemp.wav");
      const testsupport::WaveData wave = testsupport::ReadWaveBytes(unpacked);
      // The unpacked file is the 44-byte header followed by exactly that data.
      ASSERT_EQ(unpacked.size(), 44 + bytes);
      EXPECT_EQ(wave.channels, channels);
      EXPECT_EQ(wave.rate, 44100);
      // Not silence: the block was decoded.
      EXPECT_NE(std::count(wave.samples.begin(), wave.samples.end(), 0),
                static_cast<std::ptrdiff_t>(wave.samples.size()));
      // At half the tempo the preview holds twice the data.
      const std::string pitched = testsupport::ReadFile(dir / "PitchPxdTemp.wav");
      uint32_t dataSize = 0;
      ASSERT_GE(pitched.size(), 44u);
      // This reads the data-size field at offset 40 of the 44-byte header of the pitched file.
      std::memcpy(&dataSize, pitched.data() + 40, 4);
      // At 140 the pitched data matches the unpacked size; at 70 it doubles.
      EXPECT_EQ(dataSize, tempo == 140 ? bytes : 2 * bytes);
    }
  }
}

}  // namespace
}  // namespace korvan::test
