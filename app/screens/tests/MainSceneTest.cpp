// The main scene of the default skin the build generates: every element name
// the main screen's module resolves is there at every screen tier.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "foundation/forms/Forms.h"
#include "screens/zv_Arranger.h"
#include "skindb/RQDataBaseMaster.h"
#include "skindb/SkinTiers.h"
#include "skindb/tests/SkinTestSupport.h"

namespace korvan {
namespace {

TEST(MainScene, EveryNameOfTheMainScreenResolvesAtEveryTier) {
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
    ASSERT_NE(skindb::test::Start(db, dir.Folder(), tier.width, tier.height).result, "dbError");
    ASSERT_EQ(db.Tier().TierWidth, tier.width);
    std::set<std::string> names;
    for (size_t i = 1; i < db.Elements().size(); ++i)
      names.insert(UCase(db.Elements()[i].buttonname));
    for (const std::string& name : zv_Arranger::ElementNames()) {
      EXPECT_EQ(names.count(UCase(name)), 1u) << name;
    }
  }
}

}  // namespace
}  // namespace korvan
