/*
 * Tests the skin database's start on a copied fixture skin and on small skins written in place. A
 * parsing start reads the XML descriptions and writes two raw caches; a later start of the same
 * tier reads those caches while their modification times still match the set. The tests edit,
 * damage, remove or resize files between starts of fresh RQDataBaseMaster objects, then compare
 * DumpSkinRecords output with a golden file or with an earlier start. Further groups check how
 * screen size, probe pictures and a forced width choose a tier, how CalcCoordinate scales by tier
 * and scale mode, and some description quirks that are kept.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/elementbridge/RQInterface.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "skindb/RQDataBaseMaster.h"
#include "skindb/SkinCache.h"
#include "skindb/SkinRecordDump.h"
#include "skindb/tests/SkinTestSupport.h"

namespace korvan::skindb::test {
namespace {

// A parsing start loads this many documents and a cache start loads none, so XmlDocumentsLoaded
// tells the two paths apart alongside ParsedLastRead.
constexpr std::int32_t kXmlFilesOfFixture = 3;  // the application XML and two scene files

// Relative to the copied skin. A Start without a size lands on the 1024 tier, as the golden file
// name shows, so these are the caches the default start writes.
const char* const kAppCache1024 = "db/xml/skin1024.raw";
const char* const kElementCache1024 = "db/xml/elements1024.raw";
const char* const kDialogXml = "db/xml/scenes/dialog.xml";

// Gives only whole seconds, or -1 when stat fails. The time checks below compare stamps at that
// precision.
std::int64_t MTime(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<std::int64_t>(st.st_mtim.tv_sec) : -1;
}

// Gives the file the modification time of another, so that only its content
// differs from what the last start left.
void KeepTime(const std::string& path, const std::string& like) {
  // The file giving the time comes first and the file to change second, the reverse of KeepTime's
  // parameter order.
  RQToolBox2().SetFileTimeEqual(like, path);
}

// The first start on a fresh copy must parse, and its record dump must equal the golden text
// exactly, so any change to parsing or record layout shows up as a diff of that file.
TEST(SkinDatabase, FixtureReadsIntoTheGoldenRecords) {
  SkinCopy skin(FixturePath("skin"));
  RQDataBaseMaster db;
  const ReadResult r = Start(db, skin.Path());
  EXPECT_EQ(r.result, "Fixture, two scenes");
  EXPECT_FALSE(r.useOnlyRaw);
  EXPECT_TRUE(db.ParsedLastRead());
  EXPECT_EQ(DumpSkinRecords(db), ReadFile(FixturePath("skin-1024.golden.txt")));
}

TEST(SkinDatabase, CacheWritingOffReadsTheSameAndLeavesTheFolder) {
  SkinCopy skin(FixturePath("skin"));
  RQDataBaseMaster db;
  // Must be set before Start. The records still come from a parse identical to the default run;
  // only the two cache files are absent afterwards.
  db.SetCacheWriting(false);
  const ReadResult r = Start(db, skin.Path());
  EXPECT_EQ(r.result, "Fixture, two scenes");
  EXPECT_TRUE(db.ParsedLastRead());
  EXPECT_EQ(DumpSkinRecords(db), ReadFile(FixturePath("skin-1024.golden.txt")));
  EXPECT_FALSE(std::filesystem::exists(skin.File(kAppCache1024)));
  EXPECT_FALSE(std::filesystem::exists(skin.File(kElementCache1024)));
}

// Each case copies the skin afresh, so the first start always parses and the second start of the
// same size takes the cache path.
TEST(SkinDatabase, SecondStartReadsTheCachesWithoutParsing) {
  struct Case {
    std::int32_t width, height;
    std::int32_t scaleMode;
  };
  // The 1280 description sets SCALEMODE 5; its cache start must keep it.
  for (const Case& c : {Case{1024, 768, 0}, Case{1280, 1024, 5}}) {
    SCOPED_TRACE(c.width);
    SkinCopy skin(FixturePath("skin"));
    RQDataBaseMaster first;
    Start(first, skin.Path(), c.width, c.height);
    EXPECT_EQ(first.XmlDocumentsLoaded(), kXmlFilesOfFixture);
    EXPECT_EQ(first.Tier().ScaleMode, c.scaleMode);

    RQDataBaseMaster second;
    const ReadResult r = Start(second, skin.Path(), c.width, c.height);
    EXPECT_EQ(r.result, "Fixture, two scenes");
    EXPECT_FALSE(second.ParsedLastRead());
    EXPECT_EQ(second.XmlDocumentsLoaded(), 0);
    EXPECT_EQ(DumpSkinRecords(second), DumpSkinRecords(first));
    // An explicit x resolution of 800 forces that tier's factor. Equal results show that the tier
    // data restored from the caches matches the parsed data.
    EXPECT_EQ(second.CalcCoordinate(100, 800), first.CalcCoordinate(100, 800));
  }
}

TEST(SkinDatabase, CachesRewriteByteForByte) {
  SkinCopy skin(FixturePath("skin"));
  RQDataBaseMaster first;
  Start(first, skin.Path());
  const std::string app = ReadFile(skin.File(kAppCache1024));
  const std::string elements = ReadFile(skin.File(kElementCache1024));
  ASSERT_FALSE(app.empty());
  ASSERT_FALSE(elements.empty());

  RQDataBaseMaster second;
  Start(second, skin.Path());
  ASSERT_FALSE(second.ParsedLastRead());
  // Encoding what the caches decoded must reproduce their bytes exactly. Any field dropped on
  // reading or any nondeterminism in the encoders would break this.
  EXPECT_EQ(EncodeApplicationCache(second.Version, second.Application(), second.Scenes()), app);
  EXPECT_EQ(EncodeElementCache(second.Version, second.Elements(), second.Pictures()), elements);
  // A start from the caches writes nothing.
  EXPECT_TRUE(second.RawWriteBlocked());
}

// One limit for reading and writing: a set with a file the next start would
// refuse is never written, and the set an earlier start left is removed.
TEST(SkinDatabase, CachesLargerThanTheLimitAreNotWritten) {
  SkinCopy skin(FixturePath("skin"));
  RQDataBaseMaster first;
  Start(first, skin.Path());
  // One byte below the larger cache, so at least that file exceeds the limit and the whole set has
  // to go.
  const std::uintmax_t larger = std::max(std::filesystem::file_size(skin.File(kAppCache1024)),
                                         std::filesystem::file_size(skin.File(kElementCache1024)));
  // Start 0 finds the set the first start wrote and must delete it; start 1 finds none. Both must
  // fall back to parsing.
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start);
    RQDataBaseMaster db;
    db.SetCacheLimit(larger - 1);
    const ReadResult r = Start(db, skin.Path());
    EXPECT_EQ(r.result, "Fixture, two scenes");
    EXPECT_TRUE(db.ParsedLastRead());
    EXPECT_FALSE(std::filesystem::exists(skin.File(kAppCache1024)));
    EXPECT_FALSE(std::filesystem::exists(skin.File(kElementCache1024)));
  }
  // With the limit equal to the larger size, both files fit: this start writes them and the next
  // one reads them.
  RQDataBaseMaster fits;
  fits.SetCacheLimit(larger);
  Start(fits, skin.Path());
  RQDataBaseMaster cached;
  cached.SetCacheLimit(larger);
  Start(cached, skin.Path());
  EXPECT_FALSE(cached.ParsedLastRead());
}

TEST(SkinDatabase, AChangedSceneFileIsParsedAgainWithoutGrowingTheOrderLists) {
  SkinCopy skin(FixturePath("skin"));
  RQDataBaseMaster first;
  Start(first, skin.Path());

  // Changing one attribute also makes the dialog file newer than the cache stamp, which forces the
  // second start to parse.
  std::string dialog = ReadFile(skin.File(kDialogXml));
  const std::string from = R"(QUICKTIPWAIT="250")";
  dialog.replace(dialog.find(from), from.size(), R"(QUICKTIPWAIT="900")");
  WriteFile(skin.File(kDialogXml), dialog);

  RQDataBaseMaster second;
  Start(second, skin.Path());
  EXPECT_TRUE(second.ParsedLastRead());
  EXPECT_EQ(second.XmlDocumentsLoaded(), kXmlFilesOfFixture);
  // The edited QUICKTIPWAIT belongs to element 4 of the fixture, so the new value shows that the
  // file was really read again.
  EXPECT_EQ(second.Elements()[4].QuicktipWait, 900);
  // Records start at index 1. Equal lists show that a reparse rebuilds each scene's order lists
  // rather than appending to them.
  for (std::size_t i = 1; i < first.Scenes().size(); ++i) {
    EXPECT_EQ(second.Scenes()[i].firstElements, first.Scenes()[i].firstElements);
    EXPECT_EQ(second.Scenes()[i].secondElements, first.Scenes()[i].secondElements);
    EXPECT_EQ(second.Scenes()[i].lastElements, first.Scenes()[i].lastElements);
  }

  // The second start rewrote the caches after its parse, so this start reads them and must see the
  // same records.
  RQDataBaseMaster third;
  Start(third, skin.Path());
  EXPECT_FALSE(third.ParsedLastRead());
  EXPECT_EQ(DumpSkinRecords(third), DumpSkinRecords(second));
}

TEST(SkinDatabase, DamagedCachesFallBackToParsing) {
  struct Case {
    const char* label;
    const char* file;
    std::string (*damage)(std::string bytes);
  };
  // Each damage runs on a fresh copy, and KeepTime then restores the time of the application XML.
  // The times alone would therefore accept the damaged file, and only a check of its content can
  // reject it.
  const std::vector<Case> cases = {
      {"application cache cut short", kAppCache1024,
       [](std::string b) { return b.substr(0, b.size() / 2); }},
      {"element cache cut short", kElementCache1024,
       [](std::string b) { return b.substr(0, b.size() - 1); }},
      {"element cache with a byte more", kElementCache1024, [](std::string b) { return b + '\0'; }},
      {"application cache of another version", kAppCache1024,
       [](std::string b) {
         // Raises the byte at offset 8 by one; the case label calls this another version.
         b[8] = static_cast<char>(b[8] + 1);
         return b;
       }},
      {"element cache empty", kElementCache1024, [](std::string) { return std::string(); }},
      {"element cache holding an application cache", kElementCache1024,
       [](std::string) {
         // A well-formed application cache with one empty scene, written where the element cache
         // belongs, so the reader must reject a cache of the wrong kind.
         return EncodeApplicationCache(ProgramCacheVersion(), {}, {SceneRecord{}});
       }},
      {"huge element count", kElementCache1024,
       [](std::string b) { return b.replace(12, 4, std::string("\xFF\xFF\xFF\x7F", 4)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    SkinCopy skin(FixturePath("skin"));
    RQDataBaseMaster first;
    Start(first, skin.Path());
    const std::string damaged = skin.File(c.file);
    WriteFile(damaged, c.damage(ReadFile(damaged)));
    // Without this the rewrite would leave a newer time, and the start would reparse for that
    // reason alone.
    KeepTime(damaged, skin.File("db/xml/skin1024.xml"));

    RQDataBaseMaster second;
    const ReadResult r = Start(second, skin.Path());
    EXPECT_EQ(r.result, "Fixture, two scenes");
    EXPECT_TRUE(second.ParsedLastRead());
    EXPECT_EQ(DumpSkinRecords(second), DumpSkinRecords(first));

    RQDataBaseMaster third;  // the rewritten caches serve again
    Start(third, skin.Path());
    EXPECT_FALSE(third.ParsedLastRead());
  }
}

// With the application XML gone, Start sets useOnlyRaw and serves the caches even though a scene
// file is newer. A damaged cache then has nothing to fall back on, and the start fails with
// "dbError".
TEST(SkinDatabase, WithoutTheApplicationXmlOnlyTheCachesServe) {
  SkinCopy skin(FixturePath("skin"));
  RQDataBaseMaster first;
  Start(first, skin.Path());
  std::filesystem::remove(skin.File("db/xml/skin1024.xml"));
  WriteFile(skin.File(kDialogXml), "<SCENE/>");  // newer than the caches, yet not read

  RQDataBaseMaster second;
  const ReadResult r = Start(second, skin.Path());
  EXPECT_TRUE(r.useOnlyRaw);
  EXPECT_FALSE(second.ParsedLastRead());
  EXPECT_EQ(DumpSkinRecords(second), DumpSkinRecords(first));

  // A damaged cache cannot be replaced by a parse now.
  WriteFile(skin.File(kElementCache1024), "damaged");
  RQDataBaseMaster third;
  EXPECT_EQ(Start(third, skin.Path()).result, "dbError");
}

// An empty folder holds no ini, no descriptions and no caches. With SPY on, the failure reaches
// the recording reporter as exactly these two messages, in this order.
TEST(SkinDatabase, NothingToReadGivesDbErrorAndSpyMessages) {
  TempDir empty;
  RecordingReporter reporter;
  RQInterface bridge;
  bridge.SPY = true;
  RQDataBaseMaster db;
  db.SetInterface(&bridge);
  const ReadResult r = Start(db, empty.Folder());
  EXPECT_EQ(r.result, "dbError");
  EXPECT_TRUE(r.useOnlyRaw);
  EXPECT_EQ(reporter.messages, (std::vector<std::string>{"DataBase is missing", "Database Error"}));
}

// With one scene file gone, both scenes still exist but only MAIN's elements are read. Writing is
// blocked so that the partial skin is not cached, and two messages report both steps.
TEST(SkinDatabase, AMissingSceneFileBlocksTheCaches) {
  SkinCopy skin(FixturePath("skin"));
  std::filesystem::remove(skin.File(kDialogXml));
  RecordingReporter reporter;
  RQInterface bridge;
  bridge.SPY = true;
  RQDataBaseMaster db;
  db.SetInterface(&bridge);
  Start(db, skin.Path());
  EXPECT_TRUE(db.RawWriteBlocked());
  EXPECT_EQ(db.GetSceneNumber(), 2);
  EXPECT_EQ(db.GetButtonNumber(), 3);  // MAIN's elements only
  EXPECT_FALSE(std::filesystem::exists(skin.File(kElementCache1024)));
  ASSERT_EQ(reporter.messages.size(), 2u);
  EXPECT_NE(reporter.messages[0].find("XML-DataBase missing or RAW-FileTimes inconsistent: "),
            std::string::npos);
  EXPECT_EQ(reporter.messages[1], "could not write RawFiles");
}

// A malformed description file is named to the user with the parser's
// position, and the reduced skin read past it is not kept in the caches.
TEST(SkinDatabase, AMalformedFileIsReportedAndWritesNoCache) {
  for (const char* file : {kDialogXml, "db/xml/skin1024.xml"}) {
    SCOPED_TRACE(file);
    SkinCopy skin(FixturePath("skin"));
    std::string xml = ReadFile(skin.File(file));
    // Inserting '<' before the last '>' turns, for example, a closing "</S>" into "</S<>", which
    // is no longer well-formed.
    xml.insert(xml.rfind('>'), "<");
    WriteFile(skin.File(file), xml);
    RecordingReporter reporter;
    RQDataBaseMaster db;
    Start(db, skin.Path());
    EXPECT_TRUE(db.RawWriteBlocked());
    EXPECT_FALSE(std::filesystem::exists(skin.File(kElementCache1024)));
    EXPECT_FALSE(std::filesystem::exists(skin.File(kAppCache1024)));
    // Exactly one message, which must carry the full file path and the ", column " part of the
    // parser's position.
    ASSERT_EQ(reporter.messages.size(), 1u);
    EXPECT_NE(reporter.messages[0].find(skin.File(file)), std::string::npos)
        << reporter.messages[0];
    EXPECT_NE(reporter.messages[0].find(", column "), std::string::npos) << reporter.messages[0];
  }
}

// RAWPATH is rewritten to a relative path leading to a file outside the skin copy. The start must
// leave that file's content and time unchanged and still read both scenes.
TEST(SkinDatabase, NamesFromTheSkinCannotLeaveTheApplicationFolder) {
  TempDir outside;
  const std::string victim = outside / "victim.raw";
  WriteFile(victim, "precious");
  const std::int64_t victimTime = MTime(victim);

  SkinCopy skin(FixturePath("skin"));
  // Relative to the skin folder, so it climbs out with ".." steps.
  const std::filesystem::path rel = std::filesystem::relative(victim, skin.Path());
  std::string app = ReadFile(skin.File("db/xml/skin1024.xml"));
  const std::string from = R"(RAWPATH="db\xml\elements1024.raw")";
  app.replace(app.find(from), from.size(), "RAWPATH=\"" + rel.string() + "\"");
  WriteFile(skin.File("db/xml/skin1024.xml"), app);

  RQDataBaseMaster db;
  Start(db, skin.Path());
  EXPECT_EQ(ReadFile(victim), "precious");
  EXPECT_EQ(MTime(victim), victimTime);
  EXPECT_EQ(db.GetSceneNumber(), 2);

  struct PathCase {
    const char* name;
    bool inside;
  };
  // Backslash and slash both act as separators, and a leading separator stays inside. "..b" is a
  // plain name, not a step up. A climbing "..", a double leading separator and an empty name all
  // give an empty path.
  for (const PathCase& p :
       {PathCase{"a\\b.xml", true}, PathCase{"\\a/b.xml", true}, PathCase{"a\\..b.xml", true},
        PathCase{"..\\b.xml", false}, PathCase{"a/../../b", false}, PathCase{"\\\\srv\\b", false},
        PathCase{"//etc/passwd", false}, PathCase{"", false}}) {
    EXPECT_EQ(db.SkinFilePath(p.name).empty(), !p.inside) << p.name;
  }
}

// After a parsing start, the application XML, both caches and both scene files share the
// application cache's time. The next start recognises the set by that shared value.
TEST(SkinDatabase, TheSetSharesOneTimeThatAFreshEditDoesNotMatch) {
  SkinCopy skin(FixturePath("skin"));
  RQDataBaseMaster db;
  Start(db, skin.Path());
  const std::int64_t stamp = MTime(skin.File(kAppCache1024));
  for (const char* f :
       {"db/xml/skin1024.xml", kElementCache1024, "db/xml/scenes/main.xml", kDialogXml}) {
    EXPECT_EQ(MTime(skin.File(f)), stamp) << f;
  }
  // An edit right after the start lies in a later second than the stamp.
  WriteFile(skin.File(kDialogXml), ReadFile(skin.File(kDialogXml)));
  EXPECT_NE(MTime(skin.File(kDialogXml)), stamp);
}

// --- tiers and coordinates ----------------------------------------------------

struct TierSkin {
  TempDir dir;
  explicit TierSkin(const std::vector<const char*>& probes, const std::string& scaleMode = "") {
    WriteFile(dir / "Zorvo_AM.ini", "db\r\npics\r\nxml\r\nskin\r\n");
    // The probes are empty files, so only their presence can count.
    for (const char* p : probes) WriteFile(dir / (std::string("pics/") + p + "/zorvo.bmp"), "");
    for (int w : {640, 800, 1024, 1152, 1280, 1600}) {
      WriteFile(dir / ("xml/skin" + std::to_string(w) + ".xml"),
                "<A><APPLICATION RAWPATH='e.raw'><SPECIAL SCALEMODE='" + scaleMode +
                    "'/></APPLICATION></A>");
    }
  }
};

// The probes limit the tier: 1024x768 with probes only up to grafikc falls to 800, and with no
// probes at all the screen alone decides. A forced width overrides the screen, but 1366 is no tier
// width, so no tier is chosen and the result is "dbError". With the screen unknown, the largest
// probe, grafikg, gives 1152.
TEST(SkinDatabase, TierFollowsScreenAndProbePictures) {
  struct Case {
    std::int32_t width, height;
    std::vector<const char*> probes;
    std::int32_t force;
    std::int32_t tierWidth;  // 0: no tier
  };
  const std::vector<const char*> all = {"grafika", "grafikc", "grafike",
                                        "grafikg", "grafiki", "grafikk"};
  const std::vector<Case> cases = {
      {1024, 768, {"grafika", "grafikc", "grafike"}, 0, 1024},
      {1024, 768, {"grafika", "grafikc"}, 0, 800},
      {1024, 768, {}, 0, 1024},
      {1000, 700, all, 0, 1024},
      {1366, 768, all, 0, 1024},
      {1280, 1024, all, 0, 1280},
      {2560, 1440, all, 0, 1600},
      {320, 200, all, 0, 640},  // below the smallest tier: still the smallest
      {1024, 768, {}, 1152, 1152},
      {640, 480, {}, 1600, 1600},
      {1024, 768, all, 1366, 0},
      {0, 0, {"grafika", "grafikg"}, 0, 1152},  // screen unknown: the probe pictures decide
  };
  for (const Case& c : cases) {
    TierSkin skin(c.probes);
    RQDataBaseMaster db;
    const ReadResult r = Start(db, skin.dir.Folder(), c.width, c.height, c.force);
    EXPECT_EQ(db.Tier().TierWidth, c.tierWidth)
        << c.width << "x" << c.height << " force " << c.force;
    EXPECT_EQ(r.result, c.tierWidth ? "db" : "dbError");
  }
}

TEST(SkinDatabase, TierGivesFilesFolderWordAndFactor) {
  struct Case {
    std::int32_t width;
    const char* xml;
    const char* raw;
    const char* grafik;
    std::int32_t factor;
  };
  // The factor is the tier width over 32, for example 1024 / 32 = 32 and 1600 / 32 = 50. The raw
  // file sits next to the XML, with a different extension.
  const Case cases[] = {
      {640, "xml/skin640.xml", "xml/skin640.raw", "grafika\\", 20},
      {800, "xml/skin800.xml", "xml/skin800.raw", "grafikc\\", 25},
      {1024, "xml/skin1024.xml", "xml/skin1024.raw", "grafike\\", 32},
      {1152, "xml/skin1152.xml", "xml/skin1152.raw", "grafikg\\", 36},
      {1280, "xml/skin1280.xml", "xml/skin1280.raw", "grafiki\\", 40},
      {1600, "xml/skin1600.xml", "xml/skin1600.raw", "grafikk\\", 50},
  };
  TierSkin skin({});
  for (const Case& c : cases) {
    RQDataBaseMaster db;
    bool useOnlyRaw = false;
    EXPECT_EQ(db.ReadDataBase(skin.dir.Folder(), "Zorvo_AM.ini", false, c.width, useOnlyRaw), "db");
    EXPECT_EQ(db.Tier().XmlFile, c.xml);
    EXPECT_EQ(db.Tier().RawFile, c.raw);
    EXPECT_EQ(db.GetGrafikstring(), c.grafik);
    EXPECT_EQ(db.Tier().ScaleFactor, c.factor);
    EXPECT_EQ(db.GetPicPath(), "pics/");
  }
  // Without resizing, the files stay the tier's; factor and folder are the 1280 tier's.
  RQDataBaseMaster db;
  bool useOnlyRaw = false;
  // The fourth argument stays 1024, so the XML file follows it. Scaling uses the 1280 factor of 40
  // over itself, which keeps 100 at 100.
  db.ReadDataBase(skin.dir.Folder(), "Zorvo_AM.ini", true, 1024, useOnlyRaw);
  EXPECT_EQ(db.Tier().XmlFile, "xml/skin1024.xml");
  EXPECT_EQ(db.GetGrafikstring(), "grafiki\\");
  EXPECT_EQ(db.CalcCoordinate(100, 0), 100);
}

TEST(SkinDatabase, CalcCoordinateOverTiersAndScaleModes) {
  struct Case {
    std::int32_t value;
    std::int32_t mode0[6];  // at the tiers 640 to 1600
    std::int32_t mode5[6];
  };
  // Each entry pins the exact rounding of one value at one tier, for example 100 at the 800 tier
  // gives 62 in mode 0 but 60 in mode 5. Negative values do not simply mirror positive ones.
  const Case cases[] = {
      {100, {50, 62, 80, 90, 100, 125}, {50, 60, 80, 90, 100, 120}},
      {1280, {640, 800, 1024, 1152, 1280, 1600}, {640, 768, 1024, 1152, 1280, 1536}},
      {1, {0, 1, 1, 1, 1, 1}, {0, 1, 1, 1, 1, 1}},
      {33, {16, 21, 26, 30, 33, 41}, {16, 20, 26, 30, 33, 40}},
      {25, {12, 16, 20, 22, 25, 31}, {12, 15, 20, 22, 25, 30}},
      {35, {17, 22, 28, 31, 35, 44}, {18, 21, 28, 32, 35, 42}},
      {-10, {-4, -5, -7, -8, -9, -12}, {-5, -6, -8, -9, -10, -12}},
  };
  const std::int32_t widths[] = {640, 800, 1024, 1152, 1280, 1600};
  for (const char* mode : {"", "5"}) {
    TierSkin skin({}, mode);
    for (int t = 0; t < 6; ++t) {
      RQDataBaseMaster db;
      bool useOnlyRaw = false;
      db.ReadDataBase(skin.dir.Folder(), "Zorvo_AM.ini", false, widths[t], useOnlyRaw);
      for (const Case& c : cases) {
        // An empty SCALEMODE string yields mode 0, so the first row set applies.
        const std::int32_t expected = *mode ? c.mode5[t] : c.mode0[t];
        EXPECT_EQ(db.CalcCoordinate(c.value, 0), expected)
            << "mode '" << mode << "' tier " << widths[t] << " value " << c.value;
        // An explicit x resolution uses that tier's factor, whatever was chosen.
        EXPECT_EQ(db.CalcCoordinate(c.value, widths[t]), expected);
      }
      EXPECT_EQ(db.CalcCoordinate(100, 1366), 100);  // no tier of that width: the 1280 factor
    }
  }
}

}  // namespace
}  // namespace korvan::skindb::test

namespace korvan::skindb::test {
namespace {

// Odd but kept rules of the descriptions, on a small skin written here.
TEST(SkinDatabase, DescriptionRulesKeptAsTheyWere) {
  TempDir dir;
  WriteFile(dir / "Zorvo_AM.ini", "db\r\npics\r\nxml\r\nskin\r\n");
  // Two SPECIALs compete for SCALEMODE, two scenes named MAIN and main share one scene file, and
  // the first WINDOW is followed by a second.
  WriteFile(dir / "xml/skin1024.xml", R"(<A>
    <APPLICATION RAWPATH="e.raw"><SPECIAL SCALEMODE="" /><SPECIAL X="1" SCALEMODE="five" Y="5"/></APPLICATION>
    <SCENES>
      <MAIN PATH="xml\s.xml"><WINDOW LEFT="1280" WINDOWNAME="first"/><WINDOW TOP="40" WINDOWNAME="second"/></MAIN>
      <main PATH="xml\s.xml"/>
    </SCENES></A>)");
  // A DEFAULT nested inside DEFAULT/BITMAP supplies SubTyp to its sibling Twice, and the BUTTON
  // below DEFAULT lies within the default pass's reach.
  WriteFile(dir / "xml/s.xml", R"(<S>
    <DEFAULT>
      <BITMAP><DEFAULT SUBTYP="MBM"/><Twice/></BITMAP>
      <BUTTON><Shadow ORDER="first"/></BUTTON>
    </DEFAULT>
    <BUTTON><Plain/></BUTTON>
  </S>)");
  RQDataBaseMaster db;
  ASSERT_EQ(Start(db, dir.Folder()).result, "db");
  EXPECT_EQ(db.XmlDocumentsLoaded(), 2);  // the scene file of both scenes is loaded once

  // The first non-empty SCALEMODE ends the search; "five" is no number.
  EXPECT_EQ(db.Tier().ScaleMode, 0);
  // Two scenes of one name: both exist, the name finds the first.
  ASSERT_EQ(db.GetSceneNumber(), 2);
  EXPECT_EQ(*db.SceneIndex().Find("MAIN"), 1);
  // A second WINDOW overwrites what it gives; LEFT, not given again, is scaled again.
  const SceneRecord& main = db.Scenes()[1];
  EXPECT_EQ(main.windowName, "second");
  // TOP 40 from the second WINDOW is scaled at the 1024 tier: 40 * 32 / 40 = 32.
  EXPECT_EQ(main.windowTop, 32);
  EXPECT_EQ(main.windowLeft, 819);  // 1280 -> 1024 -> 819
  // A node below DEFAULT/BITMAP other than DEFAULT is a picture too, with the defaults.
  ASSERT_EQ(db.GetBitmapNumber(), 2);  // each scene reads the shared file
  // Index 1 is the first picture. Twice takes SubTyp MBM from the nested DEFAULT.
  EXPECT_EQ(db.Pictures()[1].name, "Twice");
  EXPECT_EQ(db.Pictures()[1].SubTyp, "MBM");
  // An element below DEFAULT/BUTTON is read by the default pass and again by
  // the element pass, so its name stands twice in the order list.
  EXPECT_EQ(main.firstElements, (NameList{"Shadow", "Shadow", "Shadow", "Shadow"}));
  EXPECT_EQ(main.lastElements, (NameList{"Plain", "Plain"}));
  RQTransferScene transfer;
  // Fills the transfer object for scene 2, the lower-case main, which shares the file but keeps
  // empty order lists.
  db.GetScene(transfer, 2);
  EXPECT_EQ(transfer.GetFirstElementNumber(), 0);  // the second MAIN gets no names
}

}  // namespace
}  // namespace korvan::skindb::test
