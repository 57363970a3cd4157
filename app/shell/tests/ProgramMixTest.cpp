// The program's mix file wired to the engine bridge (the fake engine
// library), the shell's settings scopes and program folder, and the main
// screen's check box.
#include <gtest/gtest.h>

#include "StartUpSupport.h"
#include "media/mix/MixContainer.h"
#include "shell/seams/ProgramMix.h"

namespace korvan::test::program {
namespace {

class ProgramMixTest : public ::testing::Test {
 protected:
  ProgramMixTest() {
    rig.SetUpProduct();
    rig.StartEngine();
    UniMatrix::appPath = rig.program;
  }
  ShellRig rig;
  zv_Mix container;
  IWavePacker noPacker;
  ProgramMix mix{container, noPacker};
};

TEST_F(ProgramMixTest, AContainerRestoresTheScopesAndGoesToTheEngine) {
  MixContents contents;
  contents.scopes[0] = "maPitch#\xC2\xB0_#120%\xC2\xB0_%";
  contents.engineBlock = "engine block";
  const std::string path = rig.dir / "song.mix";
  testsupport::WriteFile(path, *FormatMixContainer("Ann", "Song", contents));

  EXPECT_EQ(mix.MixErkennung(path), "Korvan4");
  EXPECT_EQ(mix.ReadPersistenz(path, false), MixRead::Loaded);
  EXPECT_EQ(UniMatrix::persistenceMaster->GetPersistantValue("maPitch", 5), "120");
  EXPECT_EQ(rig.engine.Calls(), Log{"LoadMix(\"" + rig.program + "mix4.tmp\")"});
  EXPECT_EQ(testsupport::ReadFile(rig.program + "mix4.tmp"), "engine block");

  // The engine refuses it: the load failed.
  rig.engine.Answer("LoadMix", -1);
  EXPECT_EQ(mix.ReadPersistenz(path, false), MixRead::Failed);
  // Not a container: nothing reaches the engine.
  rig.engine.Clear();
  testsupport::WriteFile(path, "engine block alone");
  EXPECT_EQ(mix.ReadPersistenz(path, false), MixRead::Failed);
  EXPECT_TRUE(rig.engine.Calls().empty());
}

TEST_F(ProgramMixTest, SavingAsksTheEngineAndTheCheckBox) {
  const std::string target = rig.dir / "old.mix";
  testsupport::WriteFile(target, "old");
  // The fake engine writes no document: the old file stays.
  EXPECT_FALSE(mix.SaveFinalMix(target, "A", "T", 1));
  EXPECT_EQ(rig.engine.Calls(), Log{"SaveMix(\"" + rig.program + "mix1.tmp\", 1)"});
  EXPECT_EQ(testsupport::ReadFile(target), "old");

  UniMatrix::modules.arranger->saveImports = true;
  EXPECT_TRUE(mix.SaveImports());
  UniMatrix::modules.arranger->saveImports = false;
  EXPECT_FALSE(mix.SaveImports());
  // An engine without the routine leaves the answer blank: the list ends.
  EXPECT_EQ(mix.NextImportSample(), "");
}

}  // namespace
}  // namespace korvan::test::program
