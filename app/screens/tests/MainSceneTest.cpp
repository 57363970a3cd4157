// The scenes of the default skin the build generates: every element name
// the main screen's and the mixer's modules resolve is there at every screen
// tier, and the mixer's type buttons follow one another.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "foundation/forms/Forms.h"
#include "screens/arranger/zv_Arranger.h"
#include "screens/mixer/zv_Mixer.h"
#include "screens/video/zv_VideoExport.h"
#include "skindb/RQDataBaseMaster.h"
#include "skindb/SkinTiers.h"
#include "skindb/tests/SkinTestSupport.h"

namespace korvan {
namespace {

// For each tier: the skin's element names in upper case, in index order
// (slot 0 empty).
void ForEachTier(const std::function<void(const std::vector<std::string>&)>& check) {
  // The program folder comes from the KORVAN_PROGRAM_DIR environment variable, and each tier
  // copies its files into a fresh temporary folder, so no tier's start sees files written by
  // another.
  const std::filesystem::path program = skindb::test::EnvPath("KORVAN_PROGRAM_DIR");
  for (const skindb::SkinTier& tier : skindb::kSkinTiers) {
    SCOPED_TRACE(tier.width);
    testsupport::TempDir dir("mainscene");
    for (const char* file : {"Zorvo_AM.ini", "t_zorvo4"}) {
      std::filesystem::copy_file(program / file, dir.Folder() + file);
    }
    for (const char* folder : {"skin", "db"}) {
      std::filesystem::copy(program / folder, dir.Folder() + folder,
                            std::filesystem::copy_options::recursive);
    }
    RQDataBaseMaster db;
    // Start must not report "dbError", and the loaded tier must match the one asked for; an ASSERT
    // failure returns from ForEachTier and skips the remaining tiers.
    ASSERT_NE(skindb::test::Start(db, dir.Folder(), tier.width, tier.height).result, "dbError");
    ASSERT_EQ(db.Tier().TierWidth, tier.width);
    // The leading empty entry puts each name at its element index (element 3 lands at names[3]);
    // element 0 is never read.
    std::vector<std::string> names(1);
    for (size_t i = 1; i < db.Elements().size(); ++i)
      names.push_back(UCase(db.Elements()[i].buttonname));
    check(names);
  }
}

// Gives the first position of the upper-cased name, or -1 when it is absent.
int32_t IndexOf(const std::vector<std::string>& names, const std::string& name) {
  const auto found = std::find(names.begin(), names.end(), UCase(name));
  return found == names.end() ? -1 : int32_t(found - names.begin());
}

// The main screen's names only need to be present, so duplicates pass here.
TEST(MainScene, EveryNameOfTheMainScreenResolvesAtEveryTier) {
  ForEachTier([](const std::vector<std::string>& names) {
    for (const std::string& name : zv_Arranger::ElementNames()) {
      EXPECT_NE(IndexOf(names, name), -1) << name;
    }
  });
}

TEST(MixerScene, EveryNameOfTheMixerResolvesAndTheTypeButtonsFollowOneAnother) {
  ForEachTier([](const std::vector<std::string>& names) {
    // Mixer names must occur exactly once, because a duplicate would make IndexOf's position
    // ambiguous.
    for (const std::string& name : zv_Mixer::ElementNames()) {
      EXPECT_EQ(std::count(names.begin(), names.end(), UCase(name)), 1) << name;
    }
    // Each later name must sit one index past the previous: if MX_ECHO_EINS is at 40, FUENF must
    // be at 44; a missing EINS gives -1, so the expected positions become 0 to 3.
    for (const char* effect : {"MX_ECHO_", "MX_REVERB_"}) {
      const int32_t first = IndexOf(names, std::string(effect) + "EINS");
      int32_t step = 0;
      for (const char* word : {"ZWEI", "DREI", "VIER", "FUENF"}) {
        EXPECT_EQ(IndexOf(names, std::string(effect) + word), first + ++step) << effect << word;
      }
    }
  });
}

TEST(VideoExportScenes, EveryNameOfTheVideoExportIsThereOnceAtEveryTier) {
  ForEachTier([](const std::vector<std::string>& names) {
    for (const std::string& name : zv_VideoExport::ElementNames())
      EXPECT_EQ(std::count(names.begin(), names.end(), UCase(name)), 1) << name;
  });
}

}  // namespace
}  // namespace korvan
