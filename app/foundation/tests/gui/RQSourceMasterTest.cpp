/*
 * Tests the picture cache, which maps names under the application and picture folders to loaded
 * pictures numbered from 1. A fake library records each load, close and block call and hands out
 * rising memory DC numbers from 100. This lets the tests count loads and tell entries apart. A
 * counting engine behind the bridge counts the LoadBreak events that fresh loads raise. The last
 * test uses the default library on real files: it saves a block and then serves pictures from it
 * after the files are removed.
 */
#include "foundation/debug/CF.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/pictures/RQSourceMaster.h"
#include "foundation/tests/gui/PictureTestSupport.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "gfx/Canvas.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace korvan {
namespace {

namespace fs = std::filesystem;

// Counts the picture-loaded notifications that reach the skin engine.
class CountingEngine : public ISkinEngine {
 public:
  int loadBreaks = 0;
  std::any Universalereignis(const std::string& eventName, const EventArgs&) override {
    if (eventName == "LoadBreak") {
      // Raised once for each real load unless NoLoadBreakEvents is set; a name served from the
      // index raises nothing.
      ++loadBreaks;
    }
    return {};
  }
};

// A picture library that records its calls and hands out made-up numbers.
struct FakeLibrary {
  std::vector<std::string> calls;
  // Each load takes the next number, so the first load gets 100 and the second 101.
  int32_t nextDC = 100;

  PictureLibrary Routines() {
    PictureLibrary lib;
    lib.LoadRGBBitmap = [this](const std::string& path, int32_t& w, int32_t& h, int32_t& pitch,
                               intptr_t& data, int32_t& memDC) {
      calls.push_back("load " + path);
      w = 10;
      h = 20;
      pitch = 40;
      data = 0x1000;
      memDC = nextDC++;
      // The returned 7 is what the cache keeps as the picture's memTop, as GetmemTop shows.
      return 7;
    };
    lib.CloseRGB = [this](int32_t memDC) {
      calls.push_back("close " + std::to_string(memDC));
      return 1;
    };
    lib.Load_Information = [this](const std::string& folder, const std::string& name) {
      calls.push_back("load block " + folder + " " + name);
      return 1;
    };
    lib.Save_Information = [this](const std::string& folder, const std::string& name) {
      calls.push_back("save block " + folder + " " + name);
      return 1;
    };
    return lib;
  }
};

// A cache on a folder with the pictures g/a.bmp and g/b.bmp.
class SourceMasterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pictures lie under skin, matching the picture path set below, and SetPicPath is given a
    // leading backslash.
    test::SavePicture(test::ProbePicture(2, 2, 0), dir / "skin" / "g" / "a.bmp");
    test::SavePicture(test::ProbePicture(2, 2, 1), dir / "skin" / "g" / "b.bmp");
    // Linking the engine to the bridge and the bridge to the cache lets the cache's LoadBreak
    // events reach the counter.
    bridge.SetAppMaster(&engine);
    cache.SetInterface(&bridge);
    cache.SetAppPath(dir.string());
    cache.SetPicPath("\\skin");
  }

  const testsupport::TempDir scratch{"sourcemaster"};
  const fs::path dir{scratch.Path()};
  CountingEngine engine;
  RQInterface bridge;
  FakeLibrary lib;
  // Built on the fake routines, so the fixture tests never decode a real picture, though AddSource
  // still needs the file on disk.
  RQSourceMaster cache{lib.Routines()};
};

TEST_F(SourceMasterTest, SecondRequestSharesTheFirstLoad) {
  const int32_t n = cache.AddSource("\\g\\a.bmp", false);
  EXPECT_EQ(n, 1);
  // The index ignores letter case, so the second request loads nothing and raises no second event.
  EXPECT_EQ(cache.AddSource("\\G\\A.BMP", false), n);
  // The full path joins the application folder, the picture folder and the name with backslashes.
  EXPECT_EQ(lib.calls, std::vector<std::string>{"load " + dir.string() + "\\skin\\g\\a.bmp"});
  EXPECT_EQ(engine.loadBreaks, 1);
  EXPECT_EQ(cache.GetPath(n), dir.string() + "\\skin\\g\\a.bmp");
  EXPECT_EQ(cache.GetWidth(n), 10);
  EXPECT_EQ(cache.GetHeight(n), 20);
  EXPECT_EQ(cache.GetPitch(n), 40);
  EXPECT_EQ(cache.GetData(n), 0x1000);
  // Each field is taken straight from the fake loader's outputs.
  EXPECT_EQ(cache.GetMemDC(n), 100);
  EXPECT_EQ(cache.GetmemTop(n), 7);
  EXPECT_TRUE(cache.GetState(n));
}

TEST_F(SourceMasterTest, ExclusiveCopiesAreLoadedAgainButNotIndexed) {
  const int32_t first = cache.AddSource("\\g\\a.bmp", false);
  // An exclusive request for an indexed path loads again and gets its own number, here with memory
  // DC 101, while the index still points at the first entry.
  const int32_t copy = cache.AddSource("\\g\\a.bmp", true);
  EXPECT_NE(copy, first);
  EXPECT_EQ(cache.GetMemDC(copy), 101);
  EXPECT_EQ(cache.AddSource("\\g\\a.bmp", false), first);
  // Exclusive for a path not yet indexed behaves as a plain request.
  const int32_t b = cache.AddSource("\\g\\b.bmp", true);
  EXPECT_EQ(cache.AddSource("\\g\\b.bmp", false), b);
  // Three loads: a, its exclusive copy, and b once.
  EXPECT_EQ(lib.calls.size(), 3u);
  EXPECT_EQ(engine.loadBreaks, 3);
}

TEST_F(SourceMasterTest, MissingFileIsReportedAsMinusOneAndLeavesNoTrace) {
  const auto debugFile = dir / "vdebug.txt";
  CF::SetDebugLineFile(debugFile.string());
  // With SPY set on the bridge, a missing name is written as one line to the debug line file.
  bridge.SPY = true;
  EXPECT_EQ(cache.AddSource("\\g\\none.bmp", false), -1);
  // No entry is made, no load is tried and no event is raised.
  EXPECT_EQ(cache.HighestEntry(), 0);
  EXPECT_TRUE(lib.calls.empty());
  EXPECT_EQ(engine.loadBreaks, 0);
  EXPECT_EQ(cache.AddSource("\\g\\b.bmp", false), 1);  // takes the number the failed one had
  std::ifstream in(debugFile, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // The line carries the name as given rather than the full path, and ends with CR LF.
  EXPECT_EQ(text.str(), "zVAutor: \\g\\none.bmp\r\n");
  CF::SetDebugLineFile("");
}

TEST_F(SourceMasterTest, NamesThatStepOutOfTheProgramFolderAreRefused) {
  test::SavePicture(test::ProbePicture(1, 1, 0), dir / "outside.bmp");
  // A parent step refuses the name even though the file exists, whether it is in the name or,
  // below, in the picture path.
  EXPECT_EQ(cache.AddSource("\\..\\outside.bmp", false), -1);
  EXPECT_EQ(cache.AddSource("\\g\\..\\..\\outside.bmp", false), -1);
  cache.SetPicPath("skin\\..");
  // skin\.. resolves back to the application folder, yet it is still refused, so any .. step
  // counts and not only those that leave.
  EXPECT_EQ(cache.AddSource("\\outside.bmp", false), -1);
  cache.SetPicPath("");
  EXPECT_EQ(cache.AddSource("\\outside.bmp", false), 1);  // the same file, named inside
  EXPECT_EQ(cache.AddSource("\\..more.bmp", false), -1);  // missing, but no parent step
}

TEST_F(SourceMasterTest, BlockModeLoadsTheBlockAndPassesMissingFilesOn) {
  // CheckBlockDatei reports whether data00.bin is present in the given folder.
  EXPECT_FALSE(cache.CheckBlockDatei(dir.string()));
  std::ofstream(dir / "data00.bin") << "block";
  EXPECT_TRUE(cache.CheckBlockDatei(dir.string()));
  cache.BMPBlockbearbeitung(true, dir.string() + "\\");
  // The folder was passed with a trailing backslash, and BlockFolder returns it without one.
  EXPECT_EQ(cache.BlockFolder(), dir.string());
  // In block mode a name missing on disk is not refused; it is handed to the loader and gets
  // number 1.
  EXPECT_EQ(cache.AddSource("\\g\\gone.bmp", false), 1);
  cache.SaveGrafikBlock();
  // The block is loaded when block mode is switched on, before any picture, and it is saved under
  // the name data.
  EXPECT_EQ(lib.calls, (std::vector<std::string>{"load block " + dir.string() + " data",
                                                 "load " + dir.string() + "\\skin\\g\\gone.bmp",
                                                 "save block " + dir.string() + " data"}));
  // Without block processing nothing is loaded; saving still runs.
  RQSourceMaster plain{lib.Routines()};
  // With false no block is loaded, yet SaveGrafikBlock still calls the save routine with the
  // folder as given.
  plain.BMPBlockbearbeitung(false, "x");
  plain.SaveGrafikBlock();
  EXPECT_EQ(lib.calls.back(), "save block x data");
  EXPECT_EQ(lib.calls.size(), 4u);
}

TEST_F(SourceMasterTest, DeLoadAllClosesEveryPictureAndKeepsTheNumbers) {
  const int32_t a = cache.AddSource("\\g\\a.bmp", false);
  cache.AddSource("\\g\\b.bmp", false);
  lib.calls.clear();
  // DeLoadAll closes each loaded memory DC in number order but keeps the entries.
  cache.DeLoadAll();
  EXPECT_EQ(lib.calls, (std::vector<std::string>{"close 100", "close 101"}));
  EXPECT_EQ(cache.AddSource("\\g\\a.bmp", false), a);
  // The entry keeps its number but now reads as not loaded, and asking for it again does not
  // reload it.
  EXPECT_FALSE(cache.GetState(a));
  EXPECT_EQ(lib.calls.size(), 2u);  // nothing loaded again
}

TEST_F(SourceMasterTest, PathsAccessorsAndThePictureList) {
  RQSourceMaster other{lib.Routines()};
  other.SetAppPath("");
  // An empty application path falls back to the toolbox's program folder, and a trailing backslash
  // is added in both cases.
  EXPECT_EQ(other.AppPath(), SharedToolBox2().FindAppPath() + "\\");
  other.SetAppPath("C:\\x");
  EXPECT_EQ(other.AppPath(), "C:\\x\\");
  other.SetPicPath("\\skin");
  // The leading backslash is stripped from the picture path.
  EXPECT_EQ(other.PicPath(), "skin");

  cache.NoLoadBreakEvents = true;
  cache.AddSource("\\g\\a.bmp", false);
  cache.AddSource("\\g\\b.bmp", false);
  cache.AddSource("\\g\\a.bmp", true);
  EXPECT_EQ(engine.loadBreaks, 0);
  cache.PrintBmpListe((dir / "list.txt").string());
  std::ifstream in(dir / "list.txt", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // The list holds only file names, one for each indexed entry, so the exclusive copy of a is not
  // listed.
  EXPECT_EQ(text.str(), "a.bmp\r\nb.bmp\r\n");

  // 0, a number past the highest entry (here 4 against 3) and -1 all yield empty values.
  for (int32_t n : {0, 4, -1}) {
    EXPECT_EQ(cache.GetPath(n), "") << n;
    EXPECT_EQ(cache.GetMemDC(n), 0) << n;
    EXPECT_EQ(cache.GetWidth(n), 0) << n;
    EXPECT_FALSE(cache.GetState(n)) << n;
  }
  cache.UnloadAll();
  // Unlike DeLoadAll, UnloadAll clears the whole table.
  EXPECT_EQ(cache.HighestEntry(), 0);
}

TEST(SourceMasterWithImbrast, BlockSavedOnceServesPicturesWhoseFilesAreGone) {
  const testsupport::TempDir scratch{"sourcemaster-block"};
  const std::filesystem::path dir = scratch.Path();
  const QImage a = test::ProbePicture(4, 3, 1), b = test::ProbePicture(5, 2, 2);
  test::SavePicture(a, dir / "skin" / "grafikc" / "a.bmp");
  test::SavePicture(b, dir / "skin" / "grafikc" / "b.bmp");
  const std::string block = dir.string() + "\\skin\\grafikc";
  {
    RQSourceMaster first;  // bound by name to the library
    first.SetAppPath(dir.string());
    first.SetPicPath("\\skin");
    EXPECT_FALSE(first.CheckBlockDatei(block));
    // In this first pass block mode is off, so the pictures come from their files.
    first.BMPBlockbearbeitung(false, block);
    const int32_t n = first.AddSource("\\grafikc\\a.bmp", false);
    ASSERT_EQ(n, 1);
    platform::gfx::Canvas* c = platform::gfx::memoryCanvas(first.GetMemDC(n));
    ASSERT_NE(c, nullptr);
    // GetData is the address of the memory canvas's pixel bits.
    EXPECT_EQ(first.GetData(n), reinterpret_cast<intptr_t>(c->bits()));
    EXPECT_EQ(c->pixel(3, 2), platform::gfx::rgb(3, 2, 1));
    first.AddSource("\\grafikc\\b.bmp", false);
    // Saving after both loads stores a and b in the block for the second cache.
    first.SaveGrafikBlock();
    first.DeLoadAll();
    // DeLoadAll releases the memory canvas, so its DC no longer resolves.
    EXPECT_EQ(platform::gfx::memoryCanvas(first.GetMemDC(n)), nullptr);
    first.UnloadAll();
  }
  fs::remove(dir / "skin" / "grafikc" / "a.bmp");
  fs::remove(dir / "skin" / "grafikc" / "b.bmp");

  RQSourceMaster second;
  second.SetAppPath(dir.string());
  second.SetPicPath("\\skin");
  ASSERT_TRUE(second.CheckBlockDatei(block));
  // Block mode is on and the files are deleted, so b can only come from the block.
  second.BMPBlockbearbeitung(true, block);
  const int32_t nb = second.AddSource("\\grafikc\\b.bmp", false);
  ASSERT_EQ(nb, 1);
  ASSERT_EQ(second.GetWidth(nb), 5);
  ASSERT_EQ(second.GetHeight(nb), 2);
  EXPECT_TRUE(second.GetState(nb));
  const platform::gfx::Canvas* c = platform::gfx::memoryCanvas(second.GetMemDC(nb));
  ASSERT_NE(c, nullptr);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 5; ++x) {
      // Within the block, pictures sit at a vertical offset given by GetmemTop, so the rows are
      // read from there.
      EXPECT_EQ(c->pixel(x, y + second.GetmemTop(nb)),
                platform::gfx::rgb(uint8_t(x), uint8_t(y), 2));
    }
  }
  second.DeLoadAll();
}

}  // namespace
}  // namespace korvan
