/*
 * Exercises the utility box YR_ToolBox and the SaveBeside helper inside a temporary folder laid
 * out as a product folder. Each fixture resets the static UniMatrix state, points appPath two
 * levels down at Prog/Main/ and hands the box a fake skin engine, which supplies texts by key and
 * special values such as TASKBARNAME. The save-folder, overwrite and CD-block tests therefore find
 * their files in the temporary folder, and the reset in the destructor keeps values from leaking
 * into later tests. Message, shell and reporter fakes record what the box sends so that it can be
 * compared as strings.
 */
#include "foundation/elementbridge/MessageScene.h"
#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/toolbox/SaveBeside.h"
#include "foundation/toolbox/YR_ToolBox.h"

#include "foundation/tests/Fakes.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <set>

namespace korvan {
namespace {

using testsupport::Exists;
using testsupport::TempDir;
using testsupport::WriteFile;

// The program folder two levels below a product folder, as the application
// folder is laid out.
class UtilityBoxTest : public ::testing::Test {
 protected:
  // Reset comes before appPath is set, because Reset clears it; the save folders then resolve to
  // dir itself, as dir/RECSAV.
  UtilityBoxTest() {
    UniMatrix::Reset();
    std::filesystem::create_directories(dir / "Prog/Main");
    UniMatrix::appPath = dir / "Prog/Main/";
    box.SetSkinEngine(&engine);
  }
  ~UtilityBoxTest() override { UniMatrix::Reset(); }

  TempDir dir;
  test::FakeSkinEngine engine;
  YR_ToolBox box;
};

TEST_F(UtilityBoxTest, SearchSavePathNumbersNamesInTheSaveFolder) {
  std::string line2 = "unchanged";
  // With an empty folder the first number is 001, and line2 receives the number with the name in
  // brackets.
  EXPECT_EQ(box.SearchSavePath("any", "Groove", line2), dir / "RECSAV/Groove_001.wav");
  EXPECT_EQ(line2, "001 [Groove]");
  EXPECT_TRUE(std::filesystem::is_directory(dir / "RECSAV"));  // created on demand

  for (int n = 1; n <= 3; ++n) {
    WriteFile(dir / ("TIMESAV/time_00" + std::to_string(n) + ".wav"), "x");
  }
  // With 001 to 003 already present, the next free number is 004.
  EXPECT_EQ(box.SearchSavePath("", "time", line2), dir / "TIMESAV/time_004.wav");
  EXPECT_EQ(line2, "004 [time]");
  // Another extension numbers its own files.
  EXPECT_EQ(box.SearchSavePath("", "TIME", line2, ".mp3"), dir / "TIMESAV/TIME_001.mp3");

  const struct {
    const char* scene;
    const char* folder;
  } folders[] = {{"effect", "EFFECSAV"}, {"scratch", "SCRATCHSAV"}, {"rap", "RAPSAV"},
                 {"record", "RECSAV"},   {"voice", "RECSAV"},       {"bass", "RECSAV"},
                 {"chord", "RECSAV"},    {"hyper", "RECSAV"},       {"moph", "NOISESAV"}};
  for (const auto& f : folders) {
    EXPECT_EQ(box.SearchSavePath("", f.scene, line2),
              dir / (std::string(f.folder) + "/" + f.scene + "_001.wav"));
  }

  // An unknown scene word gives a bare name; path characters cannot lead anywhere.
  EXPECT_EQ(box.SearchSavePath("", "unknown", line2), "unknown_001.wav");
  EXPECT_EQ(box.SearchSavePath("", "../x", line2), "..x_001.wav");

  // A full folder: no name, line2 kept.
  for (int n = 1; n <= 999; ++n) {
    // The names are zero-padded to three digits, as the box writes them; 999 files leave no number
    // free.
    char name[32];
    std::snprintf(name, sizeof name, "NOISESAV/moph_%03d.wav", n);
    WriteFile(dir / name, "");
  }
  line2 = "kept";
  EXPECT_EQ(box.SearchSavePath("", "moph", line2), "");
  EXPECT_EQ(line2, "kept");
}

TEST_F(UtilityBoxTest, TimeTexts) {
  struct Case {
    int32_t ms;
    int32_t bis;
    bool cd;
    const char* out;
  } cases[] = {
      {-1500, 0, false, "-1.5 s"},
      {999, 0, false, "0.9 s"},
      {1234, 5678, false, "1.2 s - 5.6 s"},
      {0, 0, false, "0.0 s"},
      {61499, 0, true, "01:01"},
      {61500, 0, true, "01:02"},
      {62500, 0, true, "01:02"},
      {125000, 0, true, "02:05"},
      {7500000, 0, true, "125:00"},
      {-61500, 0, true, "-01:02"},
      {INT32_MIN, 0, false, "-2147483.6 s"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(box.TimeToString(c.ms, c.bis, c.cd), c.out) << c.ms;
  }
  // TimeToString2 rounds halves to the even second: 500 gives 0:00:00 and 1500 gives 0:00:02,
  // while hours go past 99.
  struct Case2 {
    int32_t ms;
    const char* out;
  } cases2[] = {{3900000, "1:05:00"},    {59999, "0:01:00"}, {0, "0:00:00"},
                {3723000, "1:02:03"},    {500, "0:00:00"},   {1500, "0:00:02"},
                {360000000, "100:00:00"}};
  for (const auto& c : cases2) {
    EXPECT_EQ(box.TimeToString2(c.ms), c.out) << c.ms;
  }
}

TEST_F(UtilityBoxTest, Replacements) {
  EXPECT_EQ(box.Ersetzen("aXA", "a", "b"), "bXb");
  // Ersetzen repeats its pass at most 100 times: "a" to "aa" adds one a per pass, giving
  // 1+100=101, and an empty pattern puts 100 dashes before the x.
  EXPECT_EQ(box.Ersetzen("a", "a", "aa"), std::string(101, 'a'));  // the 100-round limit ends it
  EXPECT_EQ(box.Ersetzen("x", "", "-"), std::string(100, '-') + "x");
  EXPECT_EQ(box.Ersetzen("", "", "-"), "");
  // The match ignores letter case even in UTF-8, so "Ä" is found by "ä".
  EXPECT_EQ(box.Ersetzen("\xC3\x84pfel", "\xC3\xA4", "Ae"), "Aepfel");

  EXPECT_EQ(box.SubstituteString("aXA", "a", "b"), "bXb");
  EXPECT_EQ(box.SubstituteString("aabb", "AB", ""), "");       // joined parts are searched again
  EXPECT_EQ(box.SubstituteString("text", "", "x"), "text");    // ends
  // The inserted text is not searched again, so "aa" is not doubled again even though it contains
  // the pattern.
  EXPECT_EQ(box.SubstituteString("aXa", "A", "aa"), "aaXaa");  // ends: each occurrence once
  EXPECT_EQ(box.SubstituteString("abab", "ab", "xABy"), "xAByxABy");
  EXPECT_EQ(box.SubstituteString("", "a", "b"), "");

  EXPECT_EQ(box.Check4Mist("a\\b/c:d*e\"f<g>h|i?j"), "abcdefghij");
  // TrimNull cuts the text at its first NUL byte.
  EXPECT_EQ(box.TrimNull(std::string("abc\0def", 7)), "abc");
  EXPECT_EQ(box.TrimNull("abc"), "abc");
}

TEST_F(UtilityBoxTest, CheckFile4ExtCleansTheNameAndAsksBeforeAnExistingFile) {
  test::RecordingReporter reporter;
  engine.texts = {{"K_OVERWRITE_FILE1", "Datei existiert."},
                  {"K_OVERWRITE_FILE2",
                   "\xC3\x9C"
                   "berschreiben?"}};
  // The question is built as TASKBARNAME, ": ", the K_OVERWRITE_FILE1 text, "\r\n", then the
  // K_OVERWRITE_FILE2 text.
  engine.specials = {{"TASKBARNAME", "Korvan"}};

  std::string path = dir / "Samples/my:take?";
  // The forbidden characters are removed and ".wav" is added when there is no extension; a name
  // that already ends in .WAV is kept as written.
  EXPECT_EQ(box.CheckFile4Ext(path), dir / "Samples/mytake.wav");
  EXPECT_EQ(path, dir / "Samples/mytake");  // the caller's variable holds the cleaned path
  EXPECT_TRUE(reporter.asked.empty());      // nothing there, nothing asked

  path = dir / "Samples/loop.WAV";
  EXPECT_EQ(box.CheckFile4Ext(path), dir / "Samples/loop.WAV");
  path = "";
  EXPECT_EQ(box.CheckFile4Ext(path), "");

  WriteFile(dir / "Samples/take.wav", "old");
  path = dir / "Samples/take";
  reporter.answer = false;
  EXPECT_EQ(box.CheckFile4Ext(path), "");  // no consent: nothing to write to
  EXPECT_TRUE(Exists(dir / "Samples/take.wav"));
  ASSERT_EQ(reporter.asked.size(), 1u);
  EXPECT_EQ(reporter.asked[0],
            "Korvan: Datei existiert.\r\n\xC3\x9C"
            "berschreiben?");

  // Consent: the path to save to; the old file stays until the new one is
  // renamed over it.
  reporter.answer = true;
  EXPECT_EQ(box.CheckFile4Ext(path), dir / "Samples/take.wav");
  EXPECT_EQ(testsupport::ReadFile(dir / "Samples/take.wav"), "old");
  EXPECT_EQ(reporter.asked.size(), 2u);

  // The question for a name that differs only in letter case.
  path = dir / "Samples/TAKE";
  reporter.answer = false;
  EXPECT_EQ(box.CheckFile4Ext(path), "");
  EXPECT_EQ(reporter.asked.size(), 3u);

  // An empty path is refused, while a file that does not exist may be written without asking.
  EXPECT_FALSE(box.OverwriteFile(""));
  EXPECT_TRUE(box.OverwriteFile(dir / "Samples/free.wav"));
  // Consent given but the file cannot be deleted: not writable.
  EXPECT_FALSE(box.OverwriteFile("/proc/version"));
}

// A save written beside its target replaces the target only once committed.
TEST_F(UtilityBoxTest, ASaveBesideReplacesItsTargetOnlyWhenCommitted) {
  namespace fs = std::filesystem;
  const std::string target = dir / "Samples/take.wav";
  WriteFile(target, "old");
  // leftovers counts every entry beside take.wav, so that a file left behind by SaveBeside shows
  // up.
  const auto leftovers = [&] {
    size_t n = 0;
    for (const auto& entry : fs::directory_iterator(dir / "Samples"))
      n += entry.path().filename() != "take.wav";
    return n;
  };
  {
    SaveBeside save(target);
    ASSERT_FALSE(save.Path().empty());
    // The file is written in the target's own folder and keeps its extension.
    EXPECT_EQ(fs::path(save.Path()).parent_path(), dir / "Samples");
    EXPECT_EQ(fs::path(save.Path()).extension(), ".wav");  // writers choose by extension
    WriteFile(save.Path(), "new");
    EXPECT_EQ(testsupport::ReadFile(target), "old");  // untouched while writing
    EXPECT_TRUE(save.Commit());
    // A second Commit fails: there is nothing left to move.
    EXPECT_FALSE(save.Commit());
  }
  EXPECT_EQ(testsupport::ReadFile(target), "new");
  EXPECT_EQ(leftovers(), 0u);

  // A render that fails (nothing written) or is never committed leaves the
  // old file and nothing beside it.
  {
    SaveBeside save(target);
    // Nothing was written, so Commit fails and the old target stays.
    EXPECT_FALSE(save.Commit());
  }
  {
    // Destroyed without Commit: the half-written file is removed and the target stays.
    SaveBeside save(target);
    WriteFile(save.Path(), "half");
  }
  EXPECT_EQ(testsupport::ReadFile(target), "new");
  EXPECT_EQ(leftovers(), 0u);

  // A name of another letter case replaces the file there; a new name is
  // made; a folder that is missing gives nowhere to write.
  {
    SaveBeside save(dir / "Samples/TAKE.WAV");
    WriteFile(save.Path(), "upper");
    EXPECT_TRUE(save.Commit());
  }
  EXPECT_EQ(testsupport::ReadFile(target), "upper");
  {
    SaveBeside save(dir / "Samples/fresh");
    WriteFile(save.Path(), "x");
    EXPECT_TRUE(save.Commit());
  }
  EXPECT_EQ(testsupport::ReadFile(dir / "Samples/fresh"), "x");
  // When the folder is missing, Path is empty and Commit fails.
  SaveBeside nowhere(dir / "Missing/take.wav");
  EXPECT_TRUE(nowhere.Path().empty());
  EXPECT_FALSE(nowhere.Commit());
  EXPECT_EQ(leftovers(), 1u);  // "fresh"
}

// WavHeader builds a 44-byte mono header: RIFF, a size, WAVE, then a "fmt " chunk whose length,
// format and sample rate come from the arguments, with every 32-bit field split into two
// little-endian 16-bit halves. The byte rate and block align stay zero, then comes an empty "data"
// chunk.
std::string WavHeader(uint16_t fmtSize, uint16_t format, uint32_t rate) {
  std::string h = std::string("RIFF") + std::string("\x24\0\0\0", 4) + "WAVEfmt ";
  auto put16 = [&](uint16_t v) {
    h += static_cast<char>(v & 0xFF);
    h += static_cast<char>(v >> 8);
  };
  put16(fmtSize);
  put16(0);
  put16(format);
  put16(1);  // mono
  put16(static_cast<uint16_t>(rate & 0xFFFF));
  put16(static_cast<uint16_t>(rate >> 16));
  h += std::string(8, '\0');  // byte rate, block align, 8 bits
  return h + "data" + std::string(4, '\0');
}

TEST_F(UtilityBoxTest, WavCheck) {
  struct Case {
    std::string bytes;
    bool ok;
  } cases[] = {{WavHeader(16, 1, 44100), true},
               {WavHeader(16, 1, 48000), false},
               {WavHeader(18, 1, 44100), false},
               {WavHeader(16, 3, 44100), false},
               {WavHeader(16, 1, 44100).substr(0, 27), false}};
  int n = 0;
  for (const auto& c : cases) {
    const std::string path = dir / ("w" + std::to_string(n++) + ".wav");
    WriteFile(path, c.bytes);
    EXPECT_EQ(box.WavCheck(path), c.ok) << n;
  }
  EXPECT_FALSE(box.WavCheck(dir / "missing.wav"));
}

TEST_F(UtilityBoxTest, RandomRanges) {
  std::set<int32_t> zufall, minMax;
  int32_t quadMin = 0, quadMax = 0;
  // The 20000 draws are enough for every value in these small ranges to appear at least once.
  for (int i = 0; i < 20000; ++i) {
    zufall.insert(box.Zufall(12));
    minMax.insert(box.ZufallMin2Max(3, 5));
    const int32_t q = box.ZufallMinusMax2MaxQUAD(10, true);
    quadMin = std::min(quadMin, q);
    quadMax = std::max(quadMax, q);
    ASSERT_GE(box.ZufallMinusMax2MaxQUAD(10, false), 0);
  }
  // Zufall(12) gives 2 to 13, which is 12 values.
  EXPECT_EQ(*zufall.begin(), 2);  // never 1
  EXPECT_EQ(*zufall.rbegin(), 13);
  EXPECT_EQ(zufall.size(), 12u);
  EXPECT_EQ(minMax, (std::set<int32_t>{3, 4, 5}));
  EXPECT_EQ(quadMin, -10);
  EXPECT_EQ(quadMax, 10);
  // Equal or reversed bounds give 0 rather than a number from the range.
  EXPECT_EQ(box.ZufallMin2Max(5, 5), 0);
  EXPECT_EQ(box.ZufallMin2Max(5, 1), 0);
  const int32_t wide = box.ZufallMin2Max(INT32_MIN, INT32_MAX);
  EXPECT_GE(wide, INT32_MIN);
}

TEST_F(UtilityBoxTest, SwitchDimTakesRowsOfSixteen) {
  std::vector<int32_t> source(32);
  for (int i = 0; i < 32; ++i) {
    source[static_cast<size_t>(i)] = i;
  }
  std::vector<std::vector<int32_t>> out{{99}};
  // The source is read as rows of 16: row r, column c is source[r*16+c]. out is replaced whole, so
  // the {99} row is gone.
  box.SwitchDim(source, out, 2, 4);
  EXPECT_EQ(out, (std::vector<std::vector<int32_t>>{{0, 1, 2, 3}, {16, 17, 18, 19}}));
  // Row 2 would start at index 32, past the 32 values, so it is filled with zeros.
  box.SwitchDim(source, out, 3, 2);  // row 2 lies outside the source
  EXPECT_EQ(out[2], (std::vector<int32_t>{0, 0}));
  box.SwitchDim(source, out, -1, 4);
  EXPECT_TRUE(out.empty());
}

// Each message is joined with '|' into one string, so the empty buttons show up as empty fields.
class RecordingScene : public IMessageScene {
 public:
  std::vector<std::string> calls;
  void SetAnswerTo(int32_t code) override { calls.push_back("answerTo " + std::to_string(code)); }
  void ShowMessage(const std::string& title, const std::string& message, const std::string& b1,
                   const std::string& b2, const std::string& l1, const std::string& check,
                   bool state) override {
    calls.push_back(title + "|" + message + "|" + b1 + "|" + b2 + "|" + l1 + "|" + check + "|" +
                    (state ? "1" : "0"));
  }
};

class RecordingShell : public IShellServices {
 public:
  int asked = 0;
  bool confirm = false;
  // Asking to end sets UniMatrix::endProgram to confirm and counts the questions.
  void AskEndProgram() override {
    ++asked;
    UniMatrix::endProgram = confirm;
  }
};

TEST_F(UtilityBoxTest, MessagesAndTheSoundCd) {
  RecordingScene scene;
  box.SetMessageScene(&scene);
  UniMatrix::messageTitle = "Korvan";
  UniMatrix::messageOK = "OK";
  engine.texts = {{"M_WAVE_SAMLEPOOL_DELETED", "Sample fehlt:"}};
  // NoFileFound first sets the answer code -1, then shows the title, the text with the path after
  // "\r\n", and only the OK button, unchecked.
  box.NoFileFound("/x/y.wav");
  EXPECT_EQ(scene.calls,
            (std::vector<std::string>{"answerTo -1", "Korvan|Sample fehlt:\r\n/x/y.wav|OK||||0"}));

  EXPECT_EQ(box.FindCDDirectory(), "b");
  WriteFile(dir / "media/stick/x.bin", "");
  WriteFile(dir / "media/cd2/Korvan/Data00.bin", "");
  // The stored Windows path is matched by its last folder and file name under each media root,
  // ignoring letter case; "stick" has no such file and is passed over.
  box.SetMediaRoots({dir / "media"});
  UniMatrix::soundCDBlockFile = "d:\\korvan\\data00.bin";
  box.FindCDBlock();
  EXPECT_EQ(UniMatrix::soundCDBlockFile, dir / "media/cd2/Korvan/Data00.bin");
  box.FindCDBlock();  // found: stays
  EXPECT_EQ(UniMatrix::soundCDBlockFile, dir / "media/cd2/Korvan/Data00.bin");
  // The stored path no longer exists, so the next call searches again and finds the file under
  // cd3.
  std::filesystem::rename(dir / "media/cd2", dir / "media/cd3");  // the medium came back elsewhere
  box.FindCDBlock();
  EXPECT_EQ(UniMatrix::soundCDBlockFile, dir / "media/cd3/Korvan/Data00.bin");
  UniMatrix::soundCDBlockFile = "e:\\other.bin";
  box.FindCDBlock();
  EXPECT_EQ(UniMatrix::soundCDBlockFile, "e:\\other.bin");  // nowhere: unchanged

  RecordingShell shell;
  UniMatrix::shell = &shell;
  // Answer 1 does not ask the shell, while answer 2 asks it once to end the program.
  box.FindDirectoryCD_Answer(1);
  EXPECT_EQ(shell.asked, 0);
  box.FindDirectoryCD_Answer(2);
  EXPECT_EQ(shell.asked, 1);
}

TEST_F(UtilityBoxTest, FoldersAndSingleInstance) {
  // Each folder is given with a trailing slash so that names can be appended to it.
  EXPECT_EQ(box.FindApplicationPath().back(), '/');
  EXPECT_EQ(box.GetWindowsDir().back(), '/');
  EXPECT_EQ(box.GetSysDir(), "/usr/lib/");

  const std::string lockFolder = dir.Folder();
  // The same process asking again is not counted as an earlier instance.
  EXPECT_FALSE(box.CheckPrevinstance(lockFolder));  // the first instance
  EXPECT_FALSE(box.CheckPrevinstance(lockFolder));  // asked again by itself
  // A forked child is a second process; its exit code reports whether it saw the lock, with 7 for
  // seen and 3 for not seen. _exit skips atexit handlers and stdio flushing in the child.
  const pid_t child = ::fork();
  if (child == 0) {
    YR_ToolBox other;
    ::_exit(other.CheckPrevinstance(lockFolder) ? 7 : 3);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 7);  // a second program sees the first
}

}  // namespace
}  // namespace korvan
