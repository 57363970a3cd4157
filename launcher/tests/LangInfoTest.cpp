// Reading the layout file: keys, numbers, the grid, and what makes it corrupt.
#include <gtest/gtest.h>

#include <string>

#include "launcher/LangInfo.h"

namespace launcher {
namespace {

// Lines joined with CR LF, as the installation writes the file.
std::string Lines(std::initializer_list<const char*> lines) {
  // Each line gets CR LF, including the last, so the parser sees an empty final line.
  std::string out;
  for (const char* l : lines) {
    out += std::string(l) + "\r\n";
  }
  return out;
}

// The key "#PICTURE#" on the last line has no value, so the picture stays as it was and the parse
// still succeeds.
TEST(LangInfo, KeysInAnyCaseAndOrderTheLaterWins) {
  LangInfo info;
  ASSERT_TRUE(ParseLangInfo(
      Lines({"#formheight#", "200", "comment line", "#FormWidth#", "300", "#BACKGROUND#", "a.bmp",
             "#windowtitle#", "First", "#WINDOWTITLE#", "Second", "#FORMWIDTH#", "480",
             "#PICTURE#"}),  // a key on the last line has no value
      info));
  EXPECT_EQ(info.formWidth, 480);
  EXPECT_EQ(info.formHeight, 200);
  EXPECT_EQ(info.background, "a.bmp");
  EXPECT_EQ(info.windowTitle, "Second");
}

// Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. Blanks around the
// number are allowed, "&H10" reads as hexadecimal 16, and "1E2" as 100.
TEST(LangInfo, NumbersRoundHalfToEven) {
  const struct {
    const char* text;
    int32_t value;
  } cases[] = {{"2.5", 2}, {"3.5", 4}, {"-2.5", -2}, {" 7 ", 7}, {"&H10", 16}, {"1E2", 100}};
  for (const auto& c : cases) {
    LangInfo info;
    ASSERT_TRUE(ParseLangInfo(Lines({"#DISTANCE_X#", c.text}), info)) << c.text;
    EXPECT_EQ(info.distanceX, c.value) << c.text;
  }
}

// The file lists cells row by row, while storage is column-major: Cell(2, 1) sits at 2 * 2 + 1 =
// 5.
TEST(LangInfo, TheGridIsReadRowByRow) {
  LangInfo info;
  ASSERT_TRUE(ParseLangInfo(Lines({"#COLOUMS#", "3", "#ROWS#", "2", "#FLAGS&LANGUAGES#", "a0",
                                   "a0.bmp", "b0", "b0.bmp", "c0", "c0.bmp",  // row 0
                                   "a1", "a1.bmp", "b1", "b1.bmp", "c1", "",  // row 1
                                   "#FORMWIDTH#", "99"}),
                            info));
  ASSERT_EQ(info.gridColumns, 3);
  ASSERT_EQ(info.gridRows, 2);
  EXPECT_EQ(info.Cell(0, 0).language, "a0");
  EXPECT_EQ(info.Cell(2, 0).picture, "c0.bmp");
  EXPECT_EQ(info.Cell(0, 1).language, "a1");
  EXPECT_EQ(info.Cell(1, 1).picture, "b1.bmp");
  EXPECT_EQ(info.Cell(2, 1).language, "c1");
  EXPECT_FALSE(info.Cell(2, 1).IsFlag());  // an empty picture line: no flag
  EXPECT_EQ(info.formWidth, 99);           // lines after the grid are keys again
}

// Two columns and one row; the file ends after "de", so the second cell has a language but no
// picture.
TEST(LangInfo, AGridCutInACellKeepsWhatWasRead) {
  LangInfo info;
  ASSERT_TRUE(ParseLangInfo(
      Lines({"#COLOUMS#", "2", "#ROWS#", "1", "#FLAGS&LANGUAGES#", "en", "en.bmp", "de"}), info));
  EXPECT_TRUE(info.Cell(0, 0).IsFlag());
  EXPECT_EQ(info.Cell(1, 0).language, "de");
  EXPECT_FALSE(info.Cell(1, 0).IsFlag());
}

// The first grid is made with counts 0 x 0 and reads no cells, so the next lines are keys again.
// The second grid is 1 x 1.
TEST(LangInfo, TheGridTakesTheCountsReadBeforeIt) {
  LangInfo info;
  ASSERT_TRUE(ParseLangInfo(Lines({"#FLAGS&LANGUAGES#", "#COLOUMS#", "1", "#ROWS#", "1",
                                   "#FLAGS&LANGUAGES#", "en", "en.bmp", "#COLOUMS#", "5"}),
                            info));
  EXPECT_EQ(info.gridColumns, 1);  // a later count does not resize the grid
  EXPECT_EQ(info.coloums, 5);
  EXPECT_EQ(info.Cell(0, 0).language, "en");
}

// A Windows-1252 byte above 0x7F comes out as its two-byte UTF-8 form.
TEST(LangInfo, TextsAreWindows1252) {
  LangInfo info;
  ASSERT_TRUE(ParseLangInfo("#WINDOWTITLE#\r\nSprache w\xE4hlen\r\n", info));
  EXPECT_EQ(info.windowTitle, "Sprache w\xC3\xA4hlen");
}

// Limits: 101 x 100 = 10100 cells exceeds 10000, 40000 does not fit 16 bits, and 3000000000 does
// not fit 32 bits.
TEST(LangInfo, ValuesThatFailTheirCheckMakeItCorrupt) {
  const struct {
    const char* why;
    std::string text;
  } cases[] = {
      {"number with #", Lines({"#FORMWIDTH#", "#12"})},
      {"no number", Lines({"#FORMHEIGHT#", "abc"})},
      {"empty number", Lines({"#FLAGSIZE_X#", ""})},
      {"beyond 32 bits", Lines({"#FLAGSIZE_Y#", "3000000000"})},
      {"text with #", Lines({"#WINDOWTITLE#", "#x"})},
      {"picture with #", Lines({"#PICTURE#", "#pic.bmp"})},
      {"negative count", Lines({"#COLOUMS#", "-1"})},
      {"count beyond 16 bits", Lines({"#ROWS#", "40000"})},
      {"too many cells", Lines({"#COLOUMS#", "101", "#ROWS#", "100", "#FLAGS&LANGUAGES#"})},
      {"background outside", Lines({"#BACKGROUND#", "..\\..\\x.bmp"})},
      {"absolute picture", Lines({"#PICTURE#", "/etc/x.bmp"})},
      {"drive letter", Lines({"#PICTURE#", "C:\\x.bmp"})},
      {"program folder above", Lines({"#EXETOCALLDOWNPFAD#", "..\\outside\\"})},
      {"program folder absolute", Lines({"#EXETOCALLDOWNPFAD#", "/usr/bin/"})},
      {"flag outside",
       Lines({"#COLOUMS#", "1", "#ROWS#", "1", "#FLAGS&LANGUAGES#", "en", "pics/../../x.bmp"})},
      {"flag without code",
       Lines({"#COLOUMS#", "1", "#ROWS#", "1", "#FLAGS&LANGUAGES#", "", "en.bmp"})},
      {"code with separator",
       Lines({"#COLOUMS#", "1", "#ROWS#", "1", "#FLAGS&LANGUAGES#", "../de", "de.bmp"})},
      {"code of 17",
       Lines({"#COLOUMS#", "1", "#ROWS#", "1", "#FLAGS&LANGUAGES#", "abcdefghijklmnopq", "x.bmp"})},
      {"code with blank", Lines({"#COLOUMS#", "1", "#ROWS#", "1", "#FLAGS&LANGUAGES#", "d e", ""})},
  };
  for (const auto& c : cases) {
    LangInfo info;
    std::string why;
    // A failed parse must also name a reason.
    EXPECT_FALSE(ParseLangInfo(c.text, info, &why)) << c.why;
    EXPECT_FALSE(why.empty()) << c.why;
  }
}

// Exactly 100 x 100 = 10000 cells, a 16-character code using "-" and "_", and a picture name with
// a backslash are all accepted.
TEST(LangInfo, TheLimitsThemselvesAreAccepted) {
  LangInfo info;
  ASSERT_TRUE(ParseLangInfo(Lines({"#COLOUMS#", "100", "#ROWS#", "100", "#FLAGS&LANGUAGES#",
                                   "pt-BR_16charsxyz", "flags\\pt.bmp"}),
                            info));
  EXPECT_EQ(info.cells.size(), 10000u);
  EXPECT_EQ(info.Cell(0, 0).language, "pt-BR_16charsxyz");
}

}  // namespace
}  // namespace launcher
