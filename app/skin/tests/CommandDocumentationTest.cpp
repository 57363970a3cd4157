// The documentation of the universal commands and the debug lists: what spy
// mode writes, and that every path stays inside the product folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "SurfaceSupport.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/forms/Cp1252.h"
#include "foundation/forms/FileSystem.h"
#include "foundation/forms/Forms.h"
#include "foundation/persistence/RQTextMaster.h"
#include "foundation/pictures/RQSourceMaster.h"
#include "skin/elementops/UniversalCommands.h"

namespace korvan::test {
namespace {

namespace fs = std::filesystem;

// When the variable is unset the directory part is empty, so the name is resolved from the working
// directory.
std::string Fixture(const std::string& name) {
  const char* dir = std::getenv("KORVAN_SKIN_FIXTURES");
  return (fs::path(dir != nullptr ? dir : "") / name).string();
}

class CommandDocumentationTest : public Surface {
 protected:
  // Each test builds product/Prog/Main as the application path, with a trailing slash, plus an
  // empty Docs folder. Spy mode starts off.
  void SetUp() override {
    product = fs::path(dir.Path()) / "Korvan";
    fs::create_directories(product / "Prog" / "Main");
    fs::create_directories(product / "Docs");
    engine.m_applicationPath = (product / "Prog" / "Main").string() + "/";
    engine.m_interfaceObject->SPY = false;
  }
  void Spy(bool on) { engine.m_interfaceObject->SPY = on; }
  // Every list command must answer the 16-bit 1, including when it writes nothing.
  void Run(const std::string& word, const std::string& path) {
    EXPECT_EQ(std::any_cast<int16_t>(engine.UniversalBefehl(word, {path})), 1);
  }
  std::string In(const std::string& relative) { return (product / relative).string(); }

  testsupport::TempDir dir{"commanddoc"};
  fs::path product;
};

TEST_F(CommandDocumentationTest, InSpyModeTheDocumentationEqualsTheGoldenFileOutsideOneLineEnd) {
  Spy(true);
  // The relative path is taken inside the product folder and may use backslashes.
  Run("YR_GetUniversalbefehle", "Docs\\Universal.txt");
  const std::string golden = ReadFile(Fixture("universal_commands.txt"));
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(ReadFile(In("Docs/Universal.txt")), golden);
  // Handed back (in memory, UTF-8) when the path is empty.
  EXPECT_EQ(engine.WriteUniversalCommandDoc(""), Cp1252ToUtf8(golden.substr(0, golden.size() - 2)));

  // Every documented word is a command.
  int32_t documented = 0;
  // Only lines that begin with "Functionname: " count; substr(14) drops that 14-character prefix.
  for (const std::string& line : SplitLines(golden)) {
    if (line.rfind("Functionname: ", 0) != 0) continue;
    ++documented;
    const std::string word = line.substr(14);
    bool known = false;
    for (const auto& command : UniversalCommands::Table()) known |= EqualsText(word, command.word);
    EXPECT_TRUE(known) << word;
  }
  EXPECT_EQ(documented, 44);

  Spy(false);
  Run("YR_GetUniversalbefehle", "Docs/Universal.txt");  // an existing file is replaced
  // With spy mode off, the file is replaced by a lone line end.
  EXPECT_EQ(ReadFile(In("Docs/Universal.txt")), "\r\n");
  EXPECT_EQ(engine.WriteUniversalCommandDoc(""), "");
}

TEST_F(CommandDocumentationTest, ListsAreWrittenOnlyInsideTheProductFolder) {
  Spy(true);
  const std::string outside = (fs::path(dir.Path()) / "out.txt").string();
  // Each path must write nothing for all three words: an absolute path outside, escapes with
  // backslash and with slash, a missing folder, and a folder itself.
  for (const std::string& path :
       {outside, std::string("..\\out.txt"), std::string("Docs/../../out.txt"),
        std::string("Missing/list.txt"), std::string("Docs")}) {
    for (const char* word : {"YR_GetUniversalbefehle", "YR_PrintKonstListe", "YR_PrintBMPListe"}) {
      Run(word, path);
    }
  }
  EXPECT_FALSE(fs::exists(outside));
  EXPECT_FALSE(fs::exists(In("Missing")));
  // A link in the folder that leads out writes nothing either.
  fs::create_symlink(outside, In("Docs/link.txt"));
  Run("YR_GetUniversalbefehle", "Docs/link.txt");
  EXPECT_FALSE(fs::exists(outside));
  // Without a value nothing is written.
  EXPECT_EQ(std::any_cast<int16_t>(engine.UniversalBefehl("YR_PrintKonstListe", {})), 1);
}

TEST_F(CommandDocumentationTest, PictureListOnlyInSpyModeKeyListAlways) {
  engine.m_textMaster = std::make_unique<RQTextMaster>();
  // Only K_TITLE is set; "plain" is only asked for, and it must not show in the key list written
  // below.
  engine.m_textMaster->SetText("K_TITLE", "Titel");
  engine.m_textMaster->GetText("K_TITLE");
  engine.m_textMaster->GetText("plain");
  fs::create_directories(product / "pics");
  WriteFile(In("pics/MA_Play.bmp"), "BM");
  engine.m_sourceMaster->SetAppPath(product.string() + "/");
  // The picture must be registered before the list can name it.
  ASSERT_GT(engine.m_sourceMaster->AddSource("pics/MA_Play.bmp", false), 0);

  Run("YR_PrintBMPListe", "Docs/pictures.txt");
  EXPECT_FALSE(fs::exists(In("Docs/pictures.txt")));
  Run("YR_PrintKonstListe", "Docs/keys.txt");
  EXPECT_EQ(ReadFile(In("Docs/keys.txt")), "K_TITLE\r\n");

  Spy(true);
  Run("YR_PrintBMPListe", "Docs/pictures.txt");
  EXPECT_EQ(ReadFile(In("Docs/pictures.txt")), "MA_Play.bmp\r\n");
}

}  // namespace
}  // namespace korvan::test
