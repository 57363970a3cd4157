#include "foundation/debug/CF.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/persistence/RQTextMaster.h"

#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

namespace korvan {
namespace {

using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

class TextTableTest : public ::testing::Test {
 protected:
  TextTableTest() { table.SetToolObject(&tool); }
  std::string Load(const std::string& bytes, const std::string& name = "t_zorvo4") {
    WriteFile(dir / name, bytes);
    return dir / name;
  }
  TempDir dir;
  RQToolBox2 tool;
  RQTextMaster table;
};

TEST_F(TextTableTest, FileRoundTripsByteForByte) {
  // Windows-1252 with umlauts, a degree sign and a text over two lines.
  const std::string fixture =
      "K_SAVE_MIX\r\nMix speichern\r\n"
      "M_TEMP\r\nTemperatur 20\xB0 - \xFC\x62\x65r \xC4nderungen\r\nzweite Zeile\r\n"
      "\xC4_UMLAUTKEY\r\nSch\xF6n\r\n"
      "Q_TIP\r\n  einger\xFC\x63kt  \r\n";
  const std::string path = Load(fixture);
  EXPECT_EQ(table.ReadTexte(path), 4);
  EXPECT_EQ(table.GetText("m_temp"),
            "Temperatur 20\xC2\xB0 - \xC3\xBC"
            "ber \xC3\x84nderungen\r\nzweite Zeile");
  EXPECT_EQ(table.GetText("\xC3\xA4_umlautkey"),
            "Sch\xC3\xB6n");  // the key's first letter in other case
  EXPECT_EQ(table.WriteTexte(dir / "out"), 4);
  EXPECT_EQ(ReadFile(dir / "out"), fixture);
}

TEST_F(TextTableTest, LinesFormKeysAndTexts) {
  const std::string path = Load(
      "lead text\r\n"
      "K_FIRST\r\n\r\n\r\nfirst\r\n\r\nsecond\r\n\r\n"
      "K_EMPTY\r\n"
      "K_ONLYBLANK\r\n\r\n"
      "K_TRAIL \r\nwith blank\r\n"
      "M_LAST\nlast line without end");
  EXPECT_EQ(table.ReadTexte(path), 3);
  // Text before the first key joins the first key's text by the same rules:
  // once a text line has come, every empty line adds a line break.
  EXPECT_EQ(table.GetText("K_FIRST"), "lead text\r\n\r\n\r\nfirst\r\n\r\nsecond\r\n");
  EXPECT_EQ(table.ReadTexte(Load("K_X\r\n\r\n\r\nx\r\n", "dropped")), 4);
  EXPECT_EQ(table.GetText("K_X"), "x");  // empty lines before the first text line are dropped
  EXPECT_EQ(table.GetText("K_EMPTY"), "K_EMPTY");  // followed by a key line: not stored
  EXPECT_EQ(table.GetText("K_ONLYBLANK"), "K_ONLYBLANK");
  EXPECT_EQ(table.GetText("K_TRAIL"), "K_TRAIL");  // the trailing blank belongs to the key
  EXPECT_EQ(table.GetText("K_TRAIL "), "with blank");
  EXPECT_EQ(table.GetText("m_last"), "last line without end");
  EXPECT_EQ(table.GetText("Missing_Key"), "Missing_Key");
  EXPECT_EQ(table.GetText(""), "");

  EXPECT_EQ(table.ReadTexte(Load("no keys\r\nat all\r\n", "plain")), 4);
  RQTextMaster fresh;
  EXPECT_EQ(fresh.ReadTexte(dir / "plain"), 0);
  EXPECT_EQ(fresh.ReadTexte(dir / "missing"), -1);
}

TEST_F(TextTableTest, DuplicateKeysKeepTheFirstTextAndReportWhenSpying) {
  CF::SetDebugLineFile(dir / "vdebug.txt");
  RQInterface bridge;
  table.SetInterface(&bridge);
  const std::string path = Load("K_A\r\none\r\nk_a\r\ntwo\r\nK_B\r\nb\r\n");
  EXPECT_EQ(table.ReadTexte(path), 2);
  EXPECT_EQ(table.GetText("K_A"), "one");
  EXPECT_FALSE(testsupport::Exists(dir / "vdebug.txt"));  // SPY off: no debug line

  bridge.SPY = true;
  EXPECT_EQ(table.ReadTexte(path), 2);          // every pair is a duplicate now
  EXPECT_EQ(table.WriteTexte(dir / "out"), 6);  // rows of duplicates stay in the table
  EXPECT_EQ(ReadFile(dir / "vdebug.txt"),
            "zVAutor: Error in t_zorvo4\r\nzVAutor: Error in t_zorvo4\r\n"
            "zVAutor: Error in t_zorvo4\r\n");
  CF::SetDebugLineFile("");
}

TEST_F(TextTableTest, StartUpTableReportsThroughTheTraceLog) {
  const std::string path =
      Load("K_MINIMUM_RESOLUTION_TEXT\r\nzu klein\r\nk_minimum_resolution_text\r\nx\r\n");
  UniMatrix::Reset();
  YR_TextMaster startup;
  startup.SetToolObject(&tool);
  EXPECT_EQ(startup.ReadTexte(path), 1);  // debug switch off: nothing written anywhere
  UniMatrix::debugOn = UniMatrix::debugToFile = true;
  UniMatrix::logFile = std::fopen((dir / "log").c_str(), "wb");
  YR_TextMaster second;
  EXPECT_EQ(second.ReadTexte(path), 1);
  EXPECT_EQ(second.GetText("K_MINIMUM_RESOLUTION_TEXT"), "zu klein");
  UniMatrix::Reset();
  const std::string log = ReadFile(dir / "log");
  EXPECT_NE(log.find("\tError in t_zorvo4\r\n"), std::string::npos) << log;
}

TEST_F(TextTableTest, SetTextChangesOrAppends) {
  Load("K_A\r\none\r\n");
  table.ReadTexte(dir / "t_zorvo4");
  EXPECT_EQ(table.SetText("k_A", "uno"), 1);
  EXPECT_EQ(table.SetText("K_NEW", "neu"), 2);
  EXPECT_EQ(table.GetText("K_A"), "uno");
  EXPECT_EQ(table.GetTextCount(), 2);
  table.WriteTexte(dir / "out");
  EXPECT_EQ(ReadFile(dir / "out"),
            "K_A\r\nuno\r\nK_NEW\r\nneu\r\n");  // the row keeps its first key
}

TEST_F(TextTableTest, AskedKeysAreListedWithoutGrowingForever) {
  for (int i = 0; i < 3; ++i) {
    table.GetText("M_OK");
  }
  table.GetText("");
  table.GetText("plain");
  EXPECT_EQ(table.WriteKonstListe(dir / "keys"), 3);
  EXPECT_EQ(ReadFile(dir / "keys"), "M_OK\r\nM_OK\r\nM_OK\r\n");

  // Asked on every main-loop pass: the list stops growing once it is long.
  for (int i = 0; i < 100000; ++i) {
    table.GetText(i % 2 == 0 ? "Q_TIP" : "M_OK");
  }
  EXPECT_EQ(table.AskedKeys().size(), RQTextMaster::kAskedKeysInOrder);
  table.GetText("K_LATE");  // a key not asked before is still recorded
  EXPECT_EQ(table.AskedKeys().back(), "K_LATE");
  EXPECT_EQ(table.WriteKonstListe(dir / "no/folder/keys"), 0);
}

TEST_F(TextTableTest, NothingWorksAfterUnload) {
  table.ReadTexte(Load("K_A\r\none\r\n"));
  table.UnloadAll();
  EXPECT_EQ(table.GetText("K_A"), "K_A");
  EXPECT_EQ(table.GetTextCount(), 0);
  EXPECT_EQ(table.ReadTexte(dir / "t_zorvo4"), 0);
  EXPECT_EQ(table.SetText("K_A", "x"), 0);
  EXPECT_EQ(table.WriteKonstListe(dir / "keys"), 0);
  EXPECT_EQ(ReadFile(dir / "keys"), "");
}

}  // namespace
}  // namespace korvan
