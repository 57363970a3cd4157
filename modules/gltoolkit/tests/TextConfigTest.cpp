/*
 * Drives CTextConfig through real files: each case writes its bytes to a temporary config.txt,
 * loads it, then queries the root or a named section. The cases fix the text format: groups prefix
 * keys, sections hold their own keys, and a statement needs a line ending. They also cover quoting
 * and Windows-1252 text stored as UTF-8. Later tests cover the typed readers, merging loads, the
 * nesting limit, name-ordered iteration and locale-independent number parsing. HasKey makes a name
 * current, and the getters called without a name read that current name.
 */
#include <gtest/gtest.h>
#include <locale.h>

#include <cstdlib>
#include <string>

#include "gltoolkit/resources/FileStream.h"
#include "gltoolkit/resources/TextConfig.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

namespace plivor {
namespace {

class TextConfigTest : public ::testing::Test {
 protected:
  // Parses the bytes as a configuration file.
  void Parse(CTextConfig& config, const std::string& bytes) {
    // m_dir / name gives the full path of a file in the temporary folder.
    const std::string path = m_dir / "config.txt";
    testsupport::WriteFile(path, bytes);
    // An ASSERT in a void helper only returns from the helper; the calling test keeps running with
    // whatever was loaded.
    ASSERT_TRUE(config.Load(path));
  }

  testsupport::TempDir m_dir{"textconfig"};
};

struct StoredCase {
  const char* name;
  const char* file;
  const char* section;  // "" for the root section
  const char* key;
  const char* value;  // nullptr: the key is not stored
};

TEST_F(TextConfigTest, StatementsStoreWhatTheFileSays) {
  // A statement counts only once its line ends in CR LF, so a last line without it, or with a bare
  // CR, is dropped. A lone LF stays inside the token, and the middle token is ignored, so ':'
  // works like '='. An #end at top level stops the reading.
  const StoredCase cases[] = {
      {"later value wins", "x = 5\r\nx = 7\r\n", "", "x", "7"},
      {"group prefixes keys", "#begin G\r\nK = 4\r\n#end\r\n", "", "G_K", "4"},
      {"group is no section", "#begin G\r\nK = 4\r\n#end\r\n", "G", "K", nullptr},
      {"section holds its keys", "#begin_ G\r\nK = 4\r\n#end\r\n", "G", "K", "4"},
      {"section key not in root", "#begin_ G\r\nK = 4\r\n#end\r\n", "", "G_K", nullptr},
      {"nested groups", "#begin A\r\n#begin B\r\nK = 1\r\n#end\r\n#end\r\n", "", "A_B_K", "1"},
      {"section inside a group", "#begin A\r\n#begin_ S\r\nK = 1\r\n#end\r\n#end\r\n", "A_S", "K",
       "1"},
      {"keys after a group", "#begin A\r\nK = 1\r\n#end\r\nL = 2\r\n", "", "L", "2"},
      {"top-level end stops the file", "a = 1\r\n#end\r\nb = 2\r\n", "", "b", nullptr},
      {"before the top-level end", "a = 1\r\n#end\r\nb = 2\r\n", "", "a", "1"},
      {"last line without line end", "a = 1\r\nb = 2", "", "b", nullptr},
      {"earlier lines stay", "a = 1\r\nb = 2", "", "a", "1"},
      {"last line with a bare CR", "a = 1\r\nb = 2\r", "", "b", nullptr},
      {"quoted blank", "t = \"a b\"\r\n", "", "t", "a b"},
      {"two quotes: empty", "e = \"\"\r\nf = 1\r\n", "", "e", ""},
      {"trailing blank", "k = v \r\nl = w\r\n", "", "k", "v"},
      {"line after a trailing blank", "k = v \r\nl = w\r\n", "", "l", "w"},
      {"lone LF stays in the token", "a = 1\nb = 2\r\n", "", "a", "1\nb"},
      {"separator text ignored", "k : v\r\n", "", "k", "v"},
      {"tabs separate", "k\t=\tv\r\n", "", "k", "v"},
      {"keys are case-sensitive", "Key = 1\r\n", "", "key", nullptr},
      {"empty lines skipped", "\r\n\r\nk = v\r\n", "", "k", "v"},
      // Windows-1252 in the file, UTF-8 in memory: names and values.
      {"Windows-1252 value",
       "t = \"Gr\xFC\xDF"
       "e \x80 \x93x\x94\"\r\n",
       "", "t", "Gr\u00fc\u00dfe \u20ac \u201cx\u201d"},
      {"Windows-1252 key", "\xC4nderung = 1\r\n", "", "\u00c4nderung", "1"},
      {"Windows-1252 section", "#begin_ \xD6l\r\nK = 4\r\n#end\r\n", "\u00d6l", "K", "4"},
  };
  for (const StoredCase& c : cases) {
    SCOPED_TRACE(c.name);
    CTextConfig config;
    Parse(config, c.file);
    // An empty section name means the root itself.
    CTextConfig* section = *c.section ? config.FindSection(c.section) : &config;
    if (!c.value) {
      // Absent either because the section does not exist or because it lacks the key.
      EXPECT_TRUE(!section || !section->HasKey(c.key));
      continue;
    }
    ASSERT_NE(section, nullptr);
    ASSERT_TRUE(section->HasKey(c.key));
    // GetString without a name reads the key HasKey just made current.
    EXPECT_EQ(section->GetString(), c.value);
  }
}

TEST_F(TextConfigTest, NestingBeyondTheLimitEndsTheReading) {
  // Far deeper than any stack would take when each level recursed.
  std::string file = "a = 1\r\n";
  // 100000 nested sections with no #end.
  for (int i = 0; i < 100000; ++i) file += "#begin_ S\r\n";
  file += "deep = 1\r\n";
  CTextConfig config;
  Parse(config, file);
  EXPECT_TRUE(config.HasKey("a"));
  int depth = 0;
  // Walks down the chain of S sections: only the first kMaxDepth levels are kept, and the key read
  // before them survives.
  for (CTextConfig* s = &config; s->HasSection("S"); s = s->FindSection("S")) ++depth;
  EXPECT_EQ(depth, CTextConfig::kMaxDepth);

  // The limit itself still reads.
  std::string deepest;
  // Groups nested exactly kMaxDepth deep still store their key, prefixed into the root, so the
  // root holds one key.
  for (int i = 0; i < CTextConfig::kMaxDepth; ++i) deepest += "#begin G\r\n";
  deepest += "k = 1\r\n";
  CTextConfig grouped;
  Parse(grouped, deepest);
  EXPECT_EQ(grouped.GetKeyCount(), 1);
}

TEST_F(TextConfigTest, LoadMergesAndMissingFileChangesNothing) {
  CTextConfig config;
  Parse(config, "a = 1\r\nb = 2\r\n");
  // A second Load merges: b is overwritten, a is kept and c is added.
  Parse(config, "b = 3\r\nc = 4\r\n");
  EXPECT_EQ(config.GetInt("a"), 1);
  EXPECT_EQ(config.GetInt("b"), 3);
  EXPECT_EQ(config.GetInt("c"), 4);
  // A missing file returns false and leaves the three keys.
  EXPECT_FALSE(config.Load(m_dir / "missing.txt"));
  EXPECT_EQ(config.GetKeyCount(), 3);
}

TEST_F(TextConfigTest, TypedValues) {
  CTextConfig config;
  Parse(config,
        "yes = true\r\nbig = True\r\nhash = #ff00ff80\r\nprefixed = 0xff00ff80\r\n"
        "rgb = \"255, 128, 0\"\r\nf = 2.5\r\nbad = abc\r\nv3 = 1,2\r\nv4 = \"1, 2, 3, 4\"\r\n"
        "v2 = 0.5,-1\r\ni = -12\r\nhuge = 99999999999\r\n");
  EXPECT_TRUE(config.GetBool("yes"));
  // Only lower-case "true" reads as true.
  EXPECT_FALSE(config.GetBool("big"));
  // Hex accepts a leading '#' or '0x'.
  EXPECT_EQ(config.GetHex("hash"), 0xff00ff80u);
  EXPECT_EQ(config.GetHex("prefixed"), 0xff00ff80u);
  // The same RRGGBBAA value as a colour: each byte over 255, so 0x80 gives an alpha of 128/255.
  const Float4 colour = config.GetColour("hash");
  EXPECT_FLOAT_EQ(colour[0], 1.0f);
  EXPECT_FLOAT_EQ(colour[1], 0.0f);
  EXPECT_FLOAT_EQ(colour[2], 1.0f);
  EXPECT_FLOAT_EQ(colour[3], 128.0f / 255.0f);
  // Three decimal components pack as 0xRRGGBB: 255, 128, 0 becomes 0xFF8000.
  EXPECT_EQ(config.GetPackedRgb("rgb"), 0xFF8000);
  EXPECT_FLOAT_EQ(config.GetFloat("f"), 2.5f);
  EXPECT_FLOAT_EQ(config.GetFloat("bad"), 0.0f);
  // Two components for a vector of three: the missing z is 0.
  const CVector3 v3 = config.GetVector3("v3");
  EXPECT_EQ(v3.x, 1);
  EXPECT_EQ(v3.y, 2);
  EXPECT_EQ(v3.z, 0);
  EXPECT_EQ(config.GetVector4("v4"), (Float4{1, 2, 3, 4}));
  EXPECT_EQ(config.GetVector2("v2"), (Float2{0.5f, -1}));
  EXPECT_EQ(config.GetInt("i"), -12);
  // A value beyond int32 clamps to INT32_MAX.
  EXPECT_EQ(config.GetInt("huge"), INT32_MAX);

  // A key that is missing leaves the output as it was; a text that does not
  // parse still counts as present.
  CConfigValue out;
  out.number = 9;
  EXPECT_FALSE(config.GetTyped("none", out, ConfigType::Float));
  EXPECT_EQ(out.number, 9);
  // Present but unparsable: returns true and leaves the output at 9.
  EXPECT_TRUE(config.GetTyped("bad", out, ConfigType::Float));
  EXPECT_EQ(out.number, 9);
  EXPECT_EQ(config.GetValueText("none"), nullptr);
  EXPECT_STREQ(config.GetValueText("f"), "2.5");
}

TEST_F(TextConfigTest, HasKeyMakesTheNameCurrentFoundOrNot) {
  CTextConfig config;
  Parse(config, "x = 3\r\nw = 4\r\n");
  ASSERT_TRUE(config.HasKey("x"));
  EXPECT_FLOAT_EQ(config.GetFloat(), 3);
  // A failed HasKey still replaces the current name, so the getters without a name now give
  // defaults.
  EXPECT_FALSE(config.HasKey("h"));
  EXPECT_FLOAT_EQ(config.GetFloat(), 0);  // the missing "h", not "x"
  EXPECT_EQ(config.GetString(), "");
}

TEST_F(TextConfigTest, RectangleReaders) {
  CTextConfig config;
  Parse(config,
        "#begin_ xywh\r\nx = 1\r\ny = 2\r\nw = 3\r\nh = 4\r\n#end\r\n"
        "#begin_ corners\r\nx0 = 1\r\ny0 = 2\r\nx1 = 5\r\ny1 = 7\r\n#end\r\n"
        "#begin_ partial\r\nw = 10\r\n#end\r\n");
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // With x, y, w, h the far corner is x + w, y + h: 1, 2, 3, 4 gives corners (1, 2) and (4, 6).
  ReadConfigRect(x0, y0, x1, y1, config.GetSection("xywh"));
  EXPECT_EQ((Float4{x0, y0, x1, y1}), (Float4{1, 2, 4, 6}));
  ReadConfigRect(x0, y0, x1, y1, config.GetSection("corners"));
  EXPECT_EQ((Float4{x0, y0, x1, y1}), (Float4{1, 2, 5, 7}));
  // What is not there stays; "w" adds to the x0 held.
  ReadConfigRect(x0, y0, x1, y1, config.GetSection("partial"));
  EXPECT_EQ((Float4{x0, y0, x1, y1}), (Float4{1, 2, 11, 7}));

  Float2 size{0, 0};
  ReadConfigSize(size, config.GetSection("xywh"));
  EXPECT_EQ(size, (Float2{1, 2}));

  CGLConfigRect rect;
  // GetSection gives the shared empty section for a missing name, and Configure returns false on
  // it.
  EXPECT_FALSE(rect.Configure(config.GetSection("missing"), nullptr));
  EXPECT_TRUE(rect.Configure(config.GetSection("corners"), nullptr));
  EXPECT_EQ(rect.x1, 5);
}

TEST_F(TextConfigTest, SectionsAndKeysInNameOrder) {
  CTextConfig config;
  Parse(
      config,
      "#begin_ b\r\nk = 1\r\n#end\r\n#begin_ a\r\nk = 2\r\n#end\r\n#begin_ ab\r\nk = 3\r\n#end\r\n"
      "z = 1\r\ny = 2\r\n");
  ASSERT_EQ(config.GetSectionCount(), 3);
  std::string order;
  // FirstSection and NextSection walk the sections in name order, "a", "ab", "b", whatever the
  // file order; CurrentSectionName names the section the walk stands on.
  for (CTextConfig* s = config.FirstSection(); s; s = config.NextSection()) {
    order += config.CurrentSectionName();
    order += s->GetString("k");
  }
  EXPECT_EQ(order, "a2ab3b1");
  // Once the walk has ended there is no current section.
  EXPECT_EQ(config.CurrentSectionName(), nullptr);
  EXPECT_EQ(config.SectionAt(1)->GetInt("k"), 3);
  // Index 3 of three sections yields the shared empty section rather than nullptr.
  EXPECT_EQ(config.SectionAt(3), CTextConfig::SharedEmpty());
  EXPECT_EQ(config.GetSection("none"), CTextConfig::SharedEmpty());
  EXPECT_TRUE(CTextConfig::SharedEmpty()->IsEmpty());
  // Keys come in name order too: y before z, though z was written first.
  EXPECT_STREQ(config.FirstKey(), "y");
  EXPECT_STREQ(config.NextKey(), "z");
  EXPECT_EQ(config.NextKey(), nullptr);
}

// Numbers read the same whatever locale the program runs in: here one whose
// decimal separator is a comma, built for the test.
TEST_F(TextConfigTest, NumbersIgnoreTheProgramsLocale) {
  const std::string source = m_dir / "comma.src";
  testsupport::WriteFile(source,
                         "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3;3\n"
                         "END LC_NUMERIC\n");
  // localedef compiles the comma-decimal definition into a locale named "comma" inside the
  // temporary folder.
  const std::string command = "localedef -c -f ANSI_X3.4-1968 -i '" + source + "' '" +
                              (m_dir / "comma") + "' >/dev/null 2>&1";
  (void)std::system(command.c_str());  // warns (exit 1) about the categories left out
  const char* oldPath = std::getenv("LOCPATH");
  const std::string savedPath = oldPath ? oldPath : "";
  // LOCPATH makes setlocale look for locales in the temporary folder; its old value is kept for
  // restoring.
  setenv("LOCPATH", m_dir.Path().c_str(), 1);
  const std::string saved = setlocale(LC_NUMERIC, nullptr);
  // localedef's exit status is ignored; whether the locale was built is checked here.
  ASSERT_NE(setlocale(LC_NUMERIC, "comma"), nullptr) << "localedef did not build the locale";
  ASSERT_STREQ(localeconv()->decimal_point, ",");

  CTextConfig config;
  // A parser that followed this locale would read "0.5" only up to the '.'.
  Parse(config, "f = 0.5\r\nv = 0.5,1.5\r\n");
  const float f = config.GetFloat("f");
  const Float2 v = config.GetVector2("v");

  // Locale and LOCPATH go back before anything is checked, so later tests run in the original
  // locale.
  setlocale(LC_NUMERIC, saved.c_str());
  if (oldPath)
    setenv("LOCPATH", savedPath.c_str(), 1);
  else
    unsetenv("LOCPATH");
  EXPECT_FLOAT_EQ(f, 0.5f);
  EXPECT_EQ(v, (Float2{0.5f, 1.5f}));
}

}  // namespace
}  // namespace plivor
