/*
 * Tests of the product set-up that SetUpProduct and InitProduktSecond perform from skin values.
 * They cover context menu numbering, the volume popup's half sizes, tempo, texts and folders taken
 * from skin specials, the block folders sent to the engine, and element lookup by name. Each case
 * uses a fresh ShellRig whose skin elements or specials are set before the set-up runs.
 */
#include <gtest/gtest.h>

#include "StartUpSupport.h"

namespace korvan::test::program {
namespace {

// Menus are read from CONTEXTMENU1 on and numbered by position, and names match in any letter
// case. An empty or unrecognised name ends the reading, so every later slot stays 0. A name seen
// twice keeps the later position, as ma_mixer_cm at 1 and MA_MIXER_CM at 3 give the mixer 3.
TEST(ProductSetup, ContextMenusAreNumberedUpToTheFirstUnknownName) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> specials;
    int32_t arranger, mixer, fxStudio;  // numbers of the first three menus
  };
  const Case cases[] = {
      {"two and an empty third",
       {{"CONTEXTMENU1", "MA_ARRANGER_CM"},
        {"CONTEXTMENU2", "MA_MIXER_CM"},
        {"CONTEXTMENU3", ""},
        {"CONTEXTMENU4", "MA_SAMPLEEDITOR_CM"}},
       1,
       2,
       0},
      {"an unknown name hides the rest",
       {{"CONTEXTMENU1", "MA_ARRANGER_CM"},
        {"CONTEXTMENU2", "MA_CHORDS_CM"},
        {"CONTEXTMENU3", "MA_MIXER_CM"}},
       1,
       0,
       0},
      {"letter case ignored, a name twice keeps the later",
       {{"CONTEXTMENU1", "ma_mixer_cm"},
        {"CONTEXTMENU2", "MA_SAMPLEEDITOR_CM"},
        {"CONTEXTMENU3", "MA_MIXER_CM"}},
       0,
       3,
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShellRig rig;
    rig.skin.elements["MA_CONTEXT"].specials = c.specials;
    rig.SetUpProduct();
    UniMatrix::InitProduktSecond();
    const auto& numbers = UniMatrix::contextMenuNumbers;
    EXPECT_EQ(numbers[0], c.arranger);
    EXPECT_EQ(numbers[1], c.mixer);
    EXPECT_EQ(numbers[2], c.fxStudio);
    for (size_t i = 3; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], 0) << i;
  }
}

// 13 halves to 6 (6.5 down) and 15 to 8 (7.5 up). The track window rect stays the same for every
// popup size.
TEST(ProductSetup, PopupHalfSizesRoundHalfToEven) {
  struct Case {
    int32_t width, height, halfWidth, halfHeight;
  };
  for (const Case& c : {Case{13, 15, 6, 8}, Case{15, 13, 8, 6}, Case{14, 0, 7, 0}}) {
    ShellRig rig;
    rig.skin.elements["MA_SAMPLEVOLUME_SCROLL"].rect = {0, 0, c.width, c.height};
    rig.SetUpProduct();
    UniMatrix::InitProduktSecond();
    EXPECT_EQ(UniMatrix::volumeScrollerHalfWidth, c.halfWidth) << c.width;
    EXPECT_EQ(UniMatrix::volumeScrollerHalfHeight, c.halfHeight) << c.height;
    EXPECT_EQ(UniMatrix::trackWindowRect, (ElementRect{16, 152, 1248, 672}));
  }
}

// BPMBASE sets both the base and the starting tempo. The BLOCK name is placed in the PXD folder
// with a D appended. The help file stays korvan.htm whatever HELPFILE says.
TEST(ProductSetup, ProductValuesComeFromTheSkinAndTheBlockFolderGoesToTheEngine) {
  ShellRig rig;
  UniMatrix::appPath = rig.program;
  rig.skin.specials = {{"BPMBASE", "140"}, {"BLOCK", "Sounds.px"}, {"HELPFILE", "gone.html"}};
  rig.skin.texts = {{"T_TAKTTEXT", "Bar"}};
  rig.SetUpProduct();
  const std::string pxd = rig.dir.Folder() + "app/Prog/PXD/";
  EXPECT_EQ(UniMatrix::bpmBase, 140.0);
  EXPECT_EQ(UniMatrix::tempo, 140);
  EXPECT_EQ(UniMatrix::barWord, "Bar");
  EXPECT_EQ(UniMatrix::pxdFolder, pxd);
  EXPECT_EQ(UniMatrix::sampleBlockFile, pxd + "Sounds.pxD");
  EXPECT_EQ(UniMatrix::helpFile, "korvan.htm");
  // Before the engine's start: the folder of both block types, then the
  // bundled sample folders of this application folder.
  const std::string samples = rig.dir.Folder() + "app/Prog/Samples/";
  // Block types 1 and 2 share the PXD folder, and types 3 to 6 each get one bundled sample folder.
  EXPECT_EQ(rig.engine.Calls(), (Log{"SetPathForBlockType(\"" + pxd + "\", 1)",
                                     "SetPathForBlockType(\"" + pxd + "\", 2)",
                                     "SetPathForBlockType(\"" + samples + "Drums/\", 3)",
                                     "SetPathForBlockType(\"" + samples + "Bass/\", 4)",
                                     "SetPathForBlockType(\"" + samples + "Pads/\", 5)",
                                     "SetPathForBlockType(\"" + samples + "Effects/\", 6)"}));
  EXPECT_EQ(UniMatrix::modules.samplePool->sortMode, "NO");
}

TEST(ProductSetup, ElementNamesAreFoundInAnyLetterCase) {
  ShellRig rig;
  testsupport::WriteFile(rig.program + "MakeMSG.txt", "1");
  rig.SetUpProduct();
  UniMatrix::appPath = rig.program;
  ToolBox().MakeMSG("startTime", true, true, true, true);
  // Lookup ignores letter case. An unknown name answers -1 and writes a line to the protocol,
  // which is opened because MakeMSG.txt exists. Without a name collection even a known name
  // answers -1.
  EXPECT_EQ(UniMatrix::GetElementIndexByName("ma_main"), 1);
  EXPECT_EQ(UniMatrix::GetElementIndexByName("MA_NONE"), -1);
  UniMatrix::CloseLogFile();
  EXPECT_EQ(rig.Protocol(), (Log{"startTime", "MA_NONE konnte keinem Index zugeordnet werden"}));
  UniMatrix::nameIndexCollection = nullptr;
  EXPECT_EQ(UniMatrix::GetElementIndexByName("MA_MAIN"), -1);
}

}  // namespace
}  // namespace korvan::test::program
