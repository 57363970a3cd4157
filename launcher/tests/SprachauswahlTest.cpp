// The launcher's form against a temporary application folder, a recording
// starter and a scripted reporter: flags and hits, the file switch, what is
// started, the quit question and the damaged layout.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <QImage>
#include <filesystem>

#include "Fakes.h"
#include "LauncherTestSupport.h"
#include "foundation/forms/Forms.h"
#include "foundation/windows/RQCursor.h"
#include "gfx/GuiApp.h"
#include "launcher/Sprachauswahl.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"
#include "window/events/Input.h"

namespace launcher {
namespace {

namespace win = platform::win;
using test::FakeStarter;
using test::ScriptedReporter;
using testsupport::Exists;
using testsupport::ReadFile;
using testsupport::WriteFile;

// Appends CRLF after every entry, the last included, so {"a", "b"} gives "a\r\nb\r\n" and an empty
// list gives an empty string.
std::string Lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) {
    out += l + "\r\n";
  }
  return out;
}

// Three flags in one row: x from 20 to 60, 70 to 110 and 120 to 160, y from
// 10 to 40; the middle cell has no picture unless told.
std::vector<std::string> ThreeFlags(const std::string& distanceX = "10",
                                    const std::string& middlePicture = "") {
  // Each tag line is followed by its value. After #FLAGS&LANGUAGES# come pairs of language code
  // and picture name, one pair per cell in row order. Going by the edges above, cell i starts at x
  // = 20 + i * (40 + distanceX).
  return {"#FORMWIDTH#",
          "200",
          "#FORMHEIGHT#",
          "100",
          "#FLAGSIZE_X#",
          "40",
          "#FLAGSIZE_Y#",
          "30",
          "#DISTANCE_X#",
          distanceX,
          "#DISTANCE_Y#",
          "0",
          "#STARTPOSITION_X#",
          "20",
          "#STARTPOSITION_Y#",
          "10",
          "#COLOUMS#",
          "3",
          "#ROWS#",
          "1",
          "#FLAGS&LANGUAGES#",
          "en",
          "en.bmp",
          "fr",
          middlePicture,
          "de",
          "de.bmp"};
}

// Each test gets a fresh temporary folder, starter and reporter. TearDown puts the application
// pointer back to Default, since a form that showed its own pointer would otherwise leave it set
// for the next test.
class SprachauswahlTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(platform::gfx::ensureGuiApplication()); }
  void TearDown() override { win::setAppPointer(win::Pointer::Default); }

  // The product folder is the temporary folder; the application folder lies
  // two levels below it.
  std::string Product() const { return m_tmp.Folder(); }
  // Ends in a slash, like Folder(); tests that need the bare path cut off the last character.
  std::string App() const { return m_tmp.Folder() + "Prog/Main/"; }

  void Layout(const std::vector<std::string>& lines) {
    WriteFile(App() + "langinfo", Lines(lines));
  }

  // Form_Load is where the layout is read, and for some command lines the program is already
  // started there, so a test may have to check the starter right after Load.
  std::unique_ptr<Sprachauswahl> Load(std::vector<std::string> commandLine) {
    auto form = std::make_unique<Sprachauswahl>(m_starter, std::move(commandLine), App());
    form->Form_Load();
    return form;
  }

  // The tests vary only the file's name and mode; a mode such as 0644 gives a file that exists but
  // is not executable.
  void MakeProgram(const std::string& name, mode_t mode = 0755) {
    WriteFile(App() + name, "#!/bin/sh\n");
    ::chmod((App() + name).c_str(), mode);
  }

  testsupport::TempDir m_tmp{"launcher"};
  FakeStarter m_starter;
  ScriptedReporter m_reporter;
};

// Edges are exclusive: x 120 and 160 and y 10 and 40 lie on the German cell's border and miss,
// while 121, 159.5 and 11 hit. With distance -20 the cells are 20–60, 40–80 and 60–100, so x 50
// lies in en and fr, and fr is expected.
TEST_F(SprachauswahlTest, AFlagIsHitStrictlyInsideItsEdges) {
  const struct {
    std::string distanceX;
    std::string middlePicture;
    float x;
    float y;
    std::string chosen;
  } cases[] = {
      {"10", "", 120, 25, ""},
      {"10", "", 160, 25, ""},
      {"10", "", 121, 25, "de"},
      {"10", "", 159.5f, 25, "de"},
      {"10", "", 140, 10, ""},
      {"10", "", 140, 40, ""},
      {"10", "", 140, 11, "de"},
      {"10", "", 21, 39, "en"},
      {"10", "", 90, 25, ""},  // a cell without picture never hits
      {"10", "fr.bmp", 90, 25, "fr"},
      {"-20", "fr.bmp", 50, 25, "fr"},  // overlapping flags: the later one wins
  };
  // Each case gets a new starter and form, so the count of starts belongs to that case alone.
  for (const auto& c : cases) {
    Layout(ThreeFlags(c.distanceX, c.middlePicture));
    FakeStarter starter;
    Sprachauswahl form(starter, {"--demo"}, App());
    form.Form_Load();
    ASSERT_NE(form.Surface(), nullptr);
    form.Form_MouseUp(1, 0, c.x, c.y);
    EXPECT_EQ(form.ChosenLanguage(), c.chosen) << c.x << "," << c.y;
    EXPECT_EQ(form.Ended(), !c.chosen.empty()) << c.x << "," << c.y;
    EXPECT_EQ(starter.calls.size(), c.chosen.empty() ? 0u : 1u) << c.x << "," << c.y;
  }
}

// Once a language is chosen, later clicks, even on the German flag, neither change it nor start
// the program again.
TEST_F(SprachauswahlTest, AChoiceStaysAndStartsOnce) {
  Layout(ThreeFlags());
  auto form = Load({"--demo"});
  form->Form_MouseUp(1, 0, 5, 5);  // outside every flag, nothing chosen yet
  EXPECT_FALSE(form->Ended());
  EXPECT_TRUE(m_starter.calls.empty());

  form->Form_MouseUp(2, 0, 40, 25);  // any button
  EXPECT_EQ(form->ChosenLanguage(), "en");
  EXPECT_TRUE(form->Ended());
  form->Form_MouseUp(1, 0, 5, 5);
  form->Form_MouseUp(1, 0, 140, 25);
  EXPECT_EQ(form->ChosenLanguage(), "en");
  EXPECT_EQ(m_starter.calls.size(), 1u);
}

// Each generic file has a German variant: _de before the extension for the htm files, _de appended
// for t_zorvo4, and ._de appended for the pictures. A click on German should copy every variant
// over its generic file, then start Korvan from the application folder with no arguments.
TEST_F(SprachauswahlTest, TheSwitchPutsTheChosenLanguageInPlaceAndStartsTheNamedProgram) {
  const std::string a = App();
  const std::string grafik = a + "db/pics/grafike/";  // found in any letter case
  const std::string generic[] = {Product() + "korvan.htm", a + "t_zorvo4",
                                 Product() + "ShopLink.htm", grafik + "!IM_BACKGROUND.bmp",
                                 grafik + "!MA_LOGO.bmp"};
  const std::string variant[] = {Product() + "korvan_de.htm", a + "t_zorvo4_de",
                                 Product() + "ShopLink_de.htm", grafik + "!IM_BACKGROUND.bmp._de",
                                 grafik + "!MA_LOGO.bmp._de"};
  for (int i = 0; i < 5; ++i) {
    WriteFile(generic[i], "en");
    WriteFile(variant[i], "de");
  }
  Layout(ThreeFlags());
  MakeProgram("Korvan");

  auto form = Load({"Korvan"});
  form->Form_MouseUp(1, 0, 140, 25);
  for (const std::string& g : generic) {
    EXPECT_EQ(ReadFile(g), "de") << g;
  }
  ASSERT_EQ(m_starter.calls.size(), 1u);
  EXPECT_EQ(m_starter.calls[0].program, a + "Korvan");
  EXPECT_TRUE(m_starter.calls[0].arguments.empty());
  // Path() has no trailing slash, so the expected folder is the application folder without its
  // final slash.
  EXPECT_EQ(m_starter.calls[0].workingFolder, m_tmp.Path() + "/Prog/Main");
  EXPECT_EQ(form->ExitStatus(), 0);
  EXPECT_TRUE(form->Ended());
}

// Three outcomes in one run: t_zorvo4 has no variant, ShopLink_de.htm is a folder so its copy
// fails, and korvan.htm has a plain variant; only the last may change.
TEST_F(SprachauswahlTest, AMissingVariantOrAFailedCopyLeavesTheGenericFile) {
  const std::string a = App();
  WriteFile(a + "t_zorvo4", "en");  // no t_zorvo4_de
  WriteFile(Product() + "ShopLink.htm", "en");
  std::filesystem::create_directories(Product() + "ShopLink_de.htm");  // cannot be copied
  WriteFile(Product() + "korvan.htm", "en");
  WriteFile(Product() + "korvan_de.htm", "de");
  Layout(ThreeFlags());
  MakeProgram("Korvan");

  auto form = Load({"korvan"});
  form->Form_MouseUp(1, 0, 140, 25);
  EXPECT_EQ(ReadFile(a + "t_zorvo4"), "en");
  EXPECT_EQ(ReadFile(Product() + "ShopLink.htm"), "en");
  EXPECT_EQ(ReadFile(Product() + "korvan.htm"), "de");
  EXPECT_FALSE(Exists(a + "db/pics/GrafikE/!MA_LOGO.bmp"));  // neither file: none made
  // No temporary file is left beside the generic files.
  for (const auto& e : std::filesystem::directory_iterator(Product())) {
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
  }
  ASSERT_EQ(m_starter.calls.size(), 1u);  // "korvan" finds "Korvan"
  EXPECT_EQ(m_starter.calls[0].program, a + "Korvan");
}

// Each refused line names something other than a lone executable file in the application folder: a
// parent or subfolder path with either separator, a 0644 file, an absolute path, or Korvan with an
// extra argument. Each one must end with status 1 and start nothing.
TEST_F(SprachauswahlTest, OnlyAnExecutableFileOfTheApplicationFolderIsStarted) {
  const std::vector<std::vector<std::string>> refused = {{"../Korvan"},    {"sub/korvan"},
                                                         {"sub\\korvan"},  {"korvan.txt"},
                                                         {"Korvan", "-x"}, {"/bin/korvan"}};
  Layout(ThreeFlags());
  MakeProgram("Korvan");
  MakeProgram("korvan.txt", 0644);
  MakeProgram("sub/korvan");
  for (const auto& commandLine : refused) {
    FakeStarter starter;
    Sprachauswahl form(starter, commandLine, App());
    form.Form_Load();
    form.Form_MouseUp(1, 0, 140, 25);
    EXPECT_TRUE(starter.calls.empty()) << commandLine[0];
    EXPECT_TRUE(form.Ended()) << commandLine[0];
    EXPECT_EQ(form.ExitStatus(), 1) << commandLine[0];
  }
}

TEST_F(SprachauswahlTest, ACommandLineWithoutKorvanStartsTheMainProgramWithIt) {
  const std::string app = App().substr(0, App().size() - 1);
  const std::string product = Product().substr(0, Product().size() - 1);
  const std::string productName = product.substr(product.rfind('/') + 1) + "/";
  // Going by the expected folders, upp is cut from the end of the application folder in any letter
  // case and with either separator, and down is added to what remains. For T/Prog/Main, upp
  // "Prog/Main/" leaves T/, and down "Prog/Other" gives T/Prog/Other. An upp that is not found, is
  // empty, or reaches above the product folder falls back to the application folder.
  const struct {
    const char* upp;
    const char* down;
    std::string folder;
  } cases[] = {
      {"prog\\main\\", "Prog\\Main\\", app},
      {"Prog/Main/", "Prog/Other", Product() + "Prog/Other"},
      {"Elsewhere\\", "Prog\\Other\\", app},  // not found: the application folder
      {"", "Prog\\Other\\", app},
      // Cut above the product folder: the application folder.
      {productName.c_str(), "Elsewhere\\", app},
  };
  for (const auto& c : cases) {
    std::vector<std::string> lines = ThreeFlags();
    lines.insert(lines.begin(), {"#EXETOCALLUPPFAD#", c.upp, "#EXETOCALLDOWNPFAD#", c.down});
    Layout(lines);
    FakeStarter starter;
    Sprachauswahl form(starter, {"--demo", "two words"}, App());
    form.Form_Load();
    form.Form_MouseUp(1, 0, 40, 25);
    ASSERT_EQ(starter.calls.size(), 1u) << c.upp;
    EXPECT_EQ(starter.calls[0].program, c.folder + "/Korvan") << c.upp;
    // The whole command line goes to Korvan unchanged, with "two words" still one argument.
    EXPECT_EQ(starter.calls[0].arguments, (std::vector<std::string>{"--demo", "two words"}));
    EXPECT_EQ(starter.calls[0].workingFolder, c.folder) << c.upp;
  }
}

// An empty command line starts Korvan without arguments during Form_Load and makes no surface.
TEST_F(SprachauswahlTest, WithoutACommandLineTheProgramStartsAtOnceWithoutWindow) {
  Layout(ThreeFlags());
  auto form = Load({});
  EXPECT_TRUE(form->Ended());
  EXPECT_EQ(form->Surface(), nullptr);
  ASSERT_EQ(m_starter.calls.size(), 1u);
  EXPECT_EQ(m_starter.calls[0].program, App() + "Korvan");
  EXPECT_TRUE(m_starter.calls[0].arguments.empty());

  // So does a launcher whose layout file is missing; a failed start ends with 1.
  std::filesystem::remove(App() + "langinfo");
  // A starter set to fail still records the call; the form then ends with status 1.
  FakeStarter failing;
  failing.succeed = false;
  Sprachauswahl second(failing, {"Korvan"}, App());
  second.Form_Load();
  EXPECT_TRUE(second.Ended());
  EXPECT_EQ(second.Surface(), nullptr);
  ASSERT_EQ(failing.calls.size(), 1u);
  EXPECT_EQ(failing.calls[0].program, App() + "Korvan");
  EXPECT_TRUE(failing.calls[0].arguments.empty());
  EXPECT_EQ(second.ExitStatus(), 1);
}

// A width that is not a number marks the layout damaged. The reporter gets one message, and the
// form ends with status 1, has no surface and starts nothing, even though a valid program is
// named.
TEST_F(SprachauswahlTest, ADamagedLayoutIsToldAndEnds) {
  Layout({"#FORMWIDTH#", "abc"});
  auto form = Load({"Korvan"});
  EXPECT_EQ(m_reporter.messages,
            (std::vector<std::string>{"language|The File langinfo is corrupted. Can't open "
                                      "Languagemenu !!"}));
  EXPECT_TRUE(form->Ended());
  EXPECT_EQ(form->ExitStatus(), 1);
  EXPECT_EQ(form->Surface(), nullptr);
  EXPECT_TRUE(m_starter.calls.empty());
}

// Keys 27 and 115 are Esc and F4, as the test name says; each asks once, and answering no keeps
// the form open. Key 13 asks nothing. The status stays 0 throughout and nothing is started.
TEST_F(SprachauswahlTest, EscAndF4AskBeforeQuitting) {
  const struct {
    int16_t key;
    bool answer;
    bool asked;
    bool ended;
  } cases[] = {{27, true, true, true},
               {115, true, true, true},
               {27, false, true, false},
               {13, true, false, false}};
  Layout(ThreeFlags());
  for (const auto& c : cases) {
    // The fixture's reporter serves every case, so its questions are cleared and its answer set
    // before each form is made.
    m_reporter.questions.clear();
    m_reporter.answer = c.answer;
    auto form = Load({"Korvan"});
    form->Form_KeyDown(c.key, 0);
    EXPECT_EQ(m_reporter.questions.size(), c.asked ? 1u : 0u) << c.key;
    if (c.asked) {
      EXPECT_EQ(m_reporter.questions[0], "Exit program|Do you really want to quit the program?");
    }
    EXPECT_EQ(form->Ended(), c.ended) << c.key;
    EXPECT_EQ(form->ExitStatus(), 0);
  }
  EXPECT_TRUE(m_starter.calls.empty());
}

TEST_F(SprachauswahlTest, TheFormsPointerShowsOverFlags) {
  // Magenta is transparent; the first black pixel is the hot spot.
  QImage pointer(4, 3, QImage::Format_RGB32);
  // With magenta as space, black as # and white as -, the 4 x 3 picture reads "  #-", "    ", "#
  // ". Scanning rows from the top, the black pixel at (2, 0) comes before the one at (0, 2), so it
  // is the hot spot.
  pointer.fill(qRgb(255, 0, 255));
  pointer.setPixel(2, 0, qRgb(0, 0, 0));
  pointer.setPixel(3, 0, qRgb(255, 255, 255));
  pointer.setPixel(0, 2, qRgb(0, 0, 0));
  std::filesystem::create_directories(App() + "langmenu");
  ASSERT_TRUE(pointer.save(QString::fromStdString(App() + "langmenu/pointer.bmp"), "BMP"));
  Layout(ThreeFlags());

  auto form = Load({"Korvan"});
  const win::PointerShape& shape = form->FlagPointer();
  EXPECT_EQ(shape.rows, (std::vector<std::string>{"  #-", "    ", "#   "}));
  EXPECT_EQ(shape.hotX, 2);
  EXPECT_EQ(shape.hotY, 0);

  // (5,5) lies outside every cell and (90,25) is the middle cell with no picture, so both show the
  // arrow. Both flags show the form's pointer, and destroying the form restores Default.
  form->Form_MouseMove(0, 0, 5, 5);
  EXPECT_EQ(win::appPointer(), win::Pointer::Arrow);
  form->Form_MouseMove(0, 0, 40, 25);
  EXPECT_EQ(win::appPointer(), win::Pointer::Custom);
  form->Form_MouseMove(0, 0, 90, 25);
  EXPECT_EQ(win::appPointer(), win::Pointer::Arrow);
  form->Form_MouseMove(0, 0, 140, 25);
  EXPECT_EQ(win::appPointer(), win::Pointer::Custom);
  form.reset();
  EXPECT_EQ(win::appPointer(), win::Pointer::Default);

  // Without the picture the foundation's hand is the form's pointer.
  std::filesystem::remove(App() + "langmenu/pointer.bmp");
  auto plain = Load({"Korvan"});
  EXPECT_EQ(plain->FlagPointer().rows, korvan::HandPointerPicture().rows);
}

// Runs the real starter on the recorder, which appends its working folder and arguments,
// tab-separated, to the file named by KORVAN_RECORD. The variable is set before Start so the child
// sees it.
TEST(SpawnProgramStarter, StartsTheProgramInItsFolderWithItsArguments) {
  testsupport::TempDir tmp("launcher-spawn");
  const std::string record = tmp / "record.txt";
  ::setenv("KORVAN_RECORD", record.c_str(), 1);
  SpawnProgramStarter starter;
  std::string error;
  ASSERT_TRUE(starter.Start(LAUNCHER_RECORDER, {"one", "two words", "$(x) ; y"}, tmp.Path(), error))
      << error;
  // Waits for the recorder's line, then reaps the child. "$(x) ; y" arriving as written shows the
  // arguments did not pass through a shell.
  EXPECT_TRUE(test::WaitUntil([&] { return !ReadFile(record).empty(); }, [] {}));
  ::wait(nullptr);
  ::unsetenv("KORVAN_RECORD");
  EXPECT_EQ(ReadFile(record), tmp.Path() + "\tone\ttwo words\t$(x) ; y\n");

  // A program that does not exist makes Start return false with a non-empty error text.
  EXPECT_FALSE(starter.Start(tmp / "missing", {}, tmp.Path(), error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace launcher
