// The catalogue of the bundled sample library, once the build has made it:
// every block lies inside the block file and begins a pxd block.
#include "media/catalogue/SampleCatalogue.h"
#include "sound/PxdDecoder.h"
#include "testsupport/Files.h"

#include <gtest/gtest.h>

namespace korvan::test {
namespace {

TEST(BundledCatalogue, BlocksLieInsideTheBlockFileAndNamesAreFound) {
  const std::string folder = KORVAN_BUNDLED_PXD;
  if (!testsupport::Exists(folder + "Korvand.inf")) {
    GTEST_SKIP() << "no bundled sample library in " << folder;
  }
  SampleCatalogue cat;
  cat.ReadCatalogueFile(folder + "Korvand.inf");
  const std::string blocks = testsupport::ReadFile(folder + "Sounds.pxD");
  ASSERT_GT(cat.recordCount, 0);
  ASSERT_FALSE(blocks.empty());
  for (int32_t i = 1; i <= cat.recordCount; ++i) {
    const CatalogueRecord& r = cat.sampleRecords[static_cast<size_t>(i)];
    SCOPED_TRACE(r.displayName);
    if (!r.wavePath.empty()) {
      continue;
    }
    ASSERT_GE(r.pxdOffset, 0);
    ASSERT_GT(r.pxdLength, 0);
    ASSERT_LE(static_cast<size_t>(r.pxdOffset) + static_cast<size_t>(r.pxdLength), blocks.size());
    const auto* block = reinterpret_cast<const uint8_t*>(blocks.data()) + r.pxdOffset;
    EXPECT_TRUE(vandrel::PxdHasMagic(block, static_cast<size_t>(r.pxdLength)));
    if (r.stereo == 1) {
      EXPECT_LT(i, cat.recordCount);  // the right channel follows
    }
  }
  EXPECT_NE(cat.sampleNames.Find("snare 01"), 0);
  EXPECT_NE(cat.sampleNames.Find("holow 01"), 0);
}

}  // namespace
}  // namespace korvan::test
