#include "foundation/persistence/RQPersistanceMaster2.h"

#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

namespace korvan {
namespace {

using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

// Marks as they stand in memory (UTF-8) and on disk (Windows-1252).
const std::string kSep = "#\xC2\xB0_#";
const std::string kEnd = "%\xC2\xB0_%";

std::string Entry(const std::string& key, const std::string& value) {
  return key + kSep + value + kEnd;
}

TEST(Persistence, ScopeNames) {
  struct Case {
    const char* name;
    int32_t n;
  } cases[] = {{"Preset", 1},  {"GLOBALE", 2}, {"mix", 3},    {"PresetSpecial", 4}, {"Gruppe1", 5},
               {"gruppe2", 6}, {"Gruppe3", 7}, {"Hyper", 8},  {"User1", 9},         {"USER2", 10},
               {"", 0},        {"Gruppe4", 0}, {"Preset ", 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(RQPersistanceMaster2::CPersistenz(c.name), c.n) << c.name;
  }
}

TEST(Persistence, EntriesMoveToTheEndWhenChanged) {
  RQPersistanceMaster2 p;
  EXPECT_EQ(p.SetPersistantValue(2, "maName", "Song"), 1);
  p.SetPersistantValue(2, "FXHiPass", "3");
  p.SetPersistantValue(2, "maName", "Other");
  EXPECT_EQ(p.GetPersistanceString(2), Entry("FXHiPass", "3") + Entry("maName", "Other"));

  // The same value, also in other letter case, changes nothing: the entry stays put.
  p.SetPersistantValue(2, "FXHiPass", "3");
  p.SetPersistantValue(2, "MANAME", "OTHER");
  EXPECT_EQ(p.GetPersistanceString(2), Entry("FXHiPass", "3") + Entry("maName", "Other"));

  // A key stored in other letter case is replaced; the new entry has the call's letters.
  p.SetPersistantValue(2, "FXHIPASS", "4");
  EXPECT_EQ(p.GetPersistanceString(2), Entry("maName", "Other") + Entry("FXHIPASS", "4"));
  EXPECT_EQ(p.GetPersistantValue("fxhipass", 2), "4");

  // A key that is the tail of a longer stored key is its own key.
  p.SetPersistantValue(2, "Name", "short");
  EXPECT_EQ(p.GetPersistantValue("maName", 2), "Other");
  EXPECT_EQ(p.GetPersistantValue("Name", 2), "short");

  // An empty value is stored for a present key, and nothing for an absent one.
  p.SetPersistantValue(2, "Name", "");
  EXPECT_EQ(p.GetPersistanceString(2),
            Entry("maName", "Other") + Entry("FXHIPASS", "4") + Entry("Name", ""));
  p.SetPersistantValue(2, "Absent", "");
  EXPECT_EQ(p.GetPersistantValue("Absent", 2), "");
  EXPECT_EQ(p.GetPersistanceString(2).find("Absent"), std::string::npos);

  // A value may hold the key separator; the entry still reads whole.
  p.SetPersistantValue(9, "k", "a" + kSep + "b");
  EXPECT_EQ(p.GetPersistantValue("k", 9), "a" + kSep + "b");

  // Scope numbers outside 0-10 do nothing.
  EXPECT_EQ(p.SetPersistantValue(11, "k", "v"), 0);
  EXPECT_EQ(p.SetPersistantValue(-1, "k", "v"), 0);
  EXPECT_EQ(p.GetPersistantValue("k", 11), "");
  EXPECT_EQ(p.GetPersistanceString(11), "");
  EXPECT_EQ(p.SetPersistanceString(11, ""), -1);
}

TEST(Persistence, KeysWithMarkLettersOrFoldedLettersFindTheirEntries) {
  RQPersistanceMaster2 p;
  const std::string upperA = "\xC3\x84", lowerA = "\xC3\xA4";  // "Ä", "ä"
  ASSERT_EQ(p.SetPersistanceString(5, Entry("a#b", "1") + Entry(upperA, "2") + Entry("a", "3") +
                                          Entry("A", "dup") + Entry("a%x", "4")),
            0);
  struct Lookup {
    std::string key;
    const char* value;
  };
  const Lookup before[] = {{"A#B", "1"}, {lowerA, "2"}, {"a", "3"},   {"a#", ""},
                           {"a%X", "4"}, {"b", ""},     {"a#b#", ""}, {"", ""}};
  for (const Lookup& l : before) EXPECT_EQ(p.GetPersistantValue(l.key, 5), l.value) << l.key;

  p.SetPersistantValue(5, "a#B", "5");
  p.SetPersistantValue(5, lowerA, "6");
  p.SetPersistantValue(5, "A", "7");  // both entries of "a" go
  EXPECT_EQ(p.GetPersistanceString(5),
            Entry("a%x", "4") + Entry("a#B", "5") + Entry(lowerA, "6") + Entry("A", "7"));
  const Lookup after[] = {{"a#b", "5"}, {upperA, "6"}, {"a", "7"}, {"A%x", "4"}};
  for (const Lookup& l : after) EXPECT_EQ(p.GetPersistantValue(l.key, 5), l.value) << l.key;

  // Many changes keep every key's latest value, whatever the order.
  for (int round = 0; round < 3; ++round) {
    for (int k = 0; k < 40; ++k) {
      p.SetPersistantValue(5, "K" + std::to_string((k * 7) % 40), std::to_string(round * 100 + k));
    }
  }
  for (int k = 0; k < 40; ++k) {
    const int set = (k * 23) % 40;  // 7 x 23 = 1 (mod 40): the k whose key is K<k>
    EXPECT_EQ(p.GetPersistantValue("k" + std::to_string(k), 5), std::to_string(200 + set)) << k;
  }
  EXPECT_TRUE(p.GetPersistanceString(5).ends_with(Entry("K33", "239")));  // 39 x 7 = 33 (mod 40)
}

TEST(Persistence, KeysAndValuesThatWouldBreakTheFileAreRefused) {
  RQPersistanceMaster2 p;
  // "x%°_" would read back as "x": its end and the terminator make one.
  const char* badValues[] = {"a\"b", "a\rb", "a\nb", "x%\xC2\xB0_%y", "x%\xC2\xB0_"};
  for (const char* v : badValues) {
    EXPECT_EQ(p.SetPersistantValue(3, "k", v), 0) << v;
  }
  const char* badKeys[] = {"k\"", "k\n", "k#\xC2\xB0_#", "k%\xC2\xB0_%"};
  for (const char* k : badKeys) {
    EXPECT_EQ(p.SetPersistantValue(3, k, "v"), 0) << k;
  }
  EXPECT_EQ(p.SetPersistantValue(3, "k", std::string("a\0b", 3)), 0);
  EXPECT_EQ(p.GetPersistanceString(3), "");
}

TEST(Persistence, ForeignScopeStringsAreCheckedOnImport) {
  RQPersistanceMaster2 p;
  const std::string good = Entry("anAmbColour", "&H00FF00") + Entry("x", "");
  ASSERT_EQ(p.SetPersistanceString(5, good), 0);
  EXPECT_EQ(p.GetPersistantValue("anambcolour", 5), "&H00FF00");
  EXPECT_EQ(p.SetPersistanceString(6, ""), 0);

  const std::string hostile[] = {
      Entry("a", "1") + "\"\r\n\"" + Entry("Injected", "1"),  // would start a new line of the file
      Entry("a", "1\n"),
      Entry("a", "x\"y"),
      Entry("a", "1") + "b" + kSep + "2",  // last entry without its terminator
      "novalue" + kEnd,                    // entry without a key separator
  };
  for (const auto& s : hostile) {
    EXPECT_EQ(p.SetPersistanceString(5, s), -1);
    EXPECT_EQ(p.GetPersistanceString(5), good);  // unchanged
  }
}

TEST(Persistence, FileRoundTripsByteForByte) {
  // Windows-1252: "°" is 0xB0, umlauts are single bytes.
  const std::string sep = "#\xB0_#";
  const std::string end = "%\xB0_%";
  const std::string fixture = "\"Strophe" + sep + "active" + end +
                              "\"\r\n"
                              "\"ledCollFX" +
                              sep + "1,0,1" + end + "maName" + sep +
                              "Gr\xFC\xDF"
                              "e M\xE4rz" +
                              end +
                              "\"\r\n"
                              "\"\"\r\n"
                              "\"\"\r\n"
                              "\"anAmbColour" +
                              sep + "&H8080FF" + end +
                              "\"\r\n"
                              "\"\"\r\n\"\"\r\n"
                              "\"Hyper1" +
                              sep + "\xC4\xD6\xDC" + end +
                              "\"\r\n"
                              "\"\"\r\n\"\"\r\n";
  TempDir dir;
  WriteFile(dir / "persist.ini", fixture);
  RQPersistanceMaster2 p;
  ASSERT_EQ(p.ReadIni(dir / "persist.ini"), 1);
  EXPECT_EQ(p.GetPersistantValue("maname", 2),
            "Gr\xC3\xBC\xC3\x9F"
            "e M\xC3\xA4rz");  // UTF-8 in memory
  EXPECT_EQ(p.GetPersistantValue("Hyper1", 8), "\xC3\x84\xC3\x96\xC3\x9C");
  ASSERT_EQ(p.WriteIni(dir / "out.ini"), 1);
  EXPECT_EQ(ReadFile(dir / "out.ini"), fixture);

  // Scope 0 lives for the run only.
  p.SetPersistantValue(RQPersistanceMaster2::CPersistenz("Elsewhere"), "k", "v");
  EXPECT_EQ(p.GetPersistantValue("k", 0), "v");
  p.WriteIni(dir / "out.ini");
  EXPECT_EQ(ReadFile(dir / "out.ini"), fixture);
}

TEST(Persistence, ReadingShortMissingAndOddFiles) {
  TempDir dir;
  RQPersistanceMaster2 p;
  p.SetPersistantValue(4, "keep", "me");
  EXPECT_EQ(p.ReadIni(dir / "missing.ini"), -1);
  EXPECT_EQ(p.GetPersistantValue("keep", 4), "me");

  // Two lines, LF ends, the second without quotes: the rest keep their values.
  WriteFile(dir / "short.ini", "\"a" + std::string("#\xB0_#") + "1%\xB0_%\"\nb#\xB0_#2%\xB0_%");
  EXPECT_EQ(p.ReadIni(dir / "SHORT.ini"), 1);
  EXPECT_EQ(p.GetPersistantValue("a", 1), "1");
  EXPECT_EQ(p.GetPersistantValue("b", 2), "2");
  EXPECT_EQ(p.GetPersistantValue("keep", 4), "me");

  // A last entry without its terminator (hand-edited) reads to the end and is replaced whole.
  WriteFile(dir / "odd.ini", "\"x#\xB0_#1%\xB0_%y#\xB0_#2\"\r\n");
  p.ReadIni(dir / "odd.ini");
  EXPECT_EQ(p.GetPersistantValue("y", 1), "2");
  p.SetPersistantValue(1, "y", "3");
  EXPECT_EQ(p.GetPersistanceString(1), Entry("x", "1") + Entry("y", "3"));

  // Damaged or hand-edited lines: an entry set reads back, whatever the line
  // held. A last entry without its terminator (or with part of one) is closed
  // first; duplicates of the key go. Found by fuzzing.
  struct Damaged {
    const char* line;
    const char* key;
    std::string scope;  // after setting the key to "9"
  } damaged[] = {
      {"\"y#\xB0_#2\"", "z", Entry("y", "2") + Entry("z", "9")},
      {"plain", "z", "plain" + kEnd + Entry("z", "9")},
      {"\"open", "z", "open" + kEnd + Entry("z", "9")},
      {"a%\xB0_", "z", "a%\xC2\xB0_" + kEnd + kEnd + Entry("z", "9")},
      {"k#\xB0_#1%\xB0_%x#\xB0_#0%\xB0_%K#\xB0_#2%\xB0_%", "k", Entry("x", "0") + Entry("k", "9")},
  };
  for (const auto& c : damaged) {
    WriteFile(dir / "odd.ini", std::string(c.line) + "\r\n");
    p.ReadIni(dir / "odd.ini");
    EXPECT_EQ(p.SetPersistantValue(1, c.key, "9"), 1) << c.line;
    EXPECT_EQ(p.GetPersistantValue(c.key, 1), "9") << c.line;
    EXPECT_EQ(p.GetPersistanceString(1), c.scope) << c.line;
  }

  // A file that cannot be written is reported, and nothing is created.
  EXPECT_EQ(p.WriteIni(dir / "no/such/folder/p.ini"), 0);
  EXPECT_FALSE(testsupport::Exists(dir / "no"));

  EXPECT_EQ(p.UnloadAll(), 0);
  EXPECT_EQ(p.GetPersistanceString(1), "");
  EXPECT_EQ(p.ReadIni(dir / "odd.ini"), -1);  // the tool box is gone
  EXPECT_EQ(p.SetPersistantValue(1, "z", "1"), 1);
}

}  // namespace
}  // namespace korvan
