/*
 * Tests the forms-language helpers of Forms.h, the Windows-1252 conversion, PathInside and
 * KeyedList. Most tests are tables of input and expected output run in a loop that prints the
 * input on failure. The expectations pin down rules other code relies on: half-to-even rounding,
 * saturating conversions, 1-based text positions and case-insensitive keys.
 */
#include "foundation/forms/Cp1252.h"
#include "foundation/forms/FileSystem.h"
#include "foundation/forms/Forms.h"
#include "foundation/forms/KeyedList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace korvan {
namespace {

// RoundHalfEven sends exact halves to the even neighbour and rounds everything else to nearest:
// 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. The row 1e15 + 0.5 checks a large value that is
// still exactly representable.
TEST(Forms, RoundHalfEvenAndConversions) {
  struct Case {
    double in;
    double out;
  } cases[] = {{0.5, 0},   {1.5, 2},   {2.5, 2},          {3.5, 4},    {-0.5, 0},
               {-1.5, -2}, {-2.5, -2}, {2.4999, 2},       {2.5001, 3}, {61.5, 62},
               {62.5, 62}, {-7.2, -7}, {1e15 + 0.5, 1e15}};
  for (const auto& c : cases) {
    EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
  }
  EXPECT_EQ(CLng(2.5), 2);
  // CLng and CInt saturate at their type's limits instead of wrapping, and NaN gives 0.
  EXPECT_EQ(CLng(1e12), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(CLng(-1e12), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(CLng(std::nan("")), 0);
  EXPECT_EQ(CInt(40000.0), 32767);
  // IntDiv truncates toward zero and answers 0 for a zero divisor. IntMod takes the sign of the
  // dividend, and the int32 minimum mod -1 gives 0 instead of trapping.
  EXPECT_EQ(IntDiv(7, 0), 0);
  EXPECT_EQ(IntDiv(-7, 2), -3);
  EXPECT_EQ(IntMod(-7, 2), -1);
  EXPECT_EQ(IntMod(std::numeric_limits<int32_t>::min(), -1), 0);
}

// Val skips white space anywhere, even between digits, so "1615 198th" reads 1615198. It stops at
// the first character that cannot continue the number: a second dot, a comma or a letter. E or D
// start an exponent that is ignored when no digits follow, and an overflowing exponent gives 0. &H
// values of up to four digits are 16-bit signed, so &HFFFF is -1, while longer ones are 32-bit
// signed and more than 32 bits gives 0.
TEST(Forms, ValReadsTheLeadingNumber) {
  struct Case {
    const char* in;
    double out;
  } cases[] = {
      {"", 0},
      {"abc", 0},
      {"12", 12},
      {"  12  ", 12},
      {"1 2 3", 123},
      {"1615 198th", 1615198},
      {"-3.5x", -3.5},
      {"+4", 4},
      {".5", 0.5},
      {"-.25", -0.25},
      {"1.2.3", 1.2},
      {"1,5", 1},
      {"1e3", 1000},
      {"2D2", 200},
      {"1e", 1},
      {"1e+", 1},
      {"3E-1", 0.3},
      {"&HFF", 255},
      {"&hff", 255},
      {"&HFFFF", -1},
      {"&H8000", -32768},
      {"&H10000", 65536},
      {"&HFFFFFFFF", -1},
      {"&H1FFFFFFFF", 0},
      {"&O17", 15},
      {"&H", 0},
      {"&HG", 0},
      {"\t7\n8", 78},
      {"-", 0},
      {".", 0},
      {"1e400", 0},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(Val(c.in), c.out) << '"' << c.in << '"';
  }
}

// IsNumeric needs the whole text, apart from outer spaces, to be one number. So "1 2" fails here
// although Val reads it as 12.
TEST(Forms, IsNumeric) {
  struct Case {
    const char* in;
    bool out;
  } cases[] = {{"12", true},     {" 12 ", true}, {"-1.5", true},   {"1e5", true}, {"&HFF", true},
               {".5", true},     {"", false},    {" ", false},     {"-", false},  {".", false},
               {"1.2.3", false}, {"12a", false}, {"1,000", false}, {"&H", false}, {"1 2", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(IsNumeric(c.in), c.out) << '"' << c.in << '"';
  }
}

// Letters beyond ASCII also compare and change case, and in these rows UCase keeps each
// character's byte length.
TEST(Forms, CaseInsensitiveTextKeepsBytePositions) {
  EXPECT_TRUE(EqualsText("Scene", "SCENE"));
  EXPECT_TRUE(
      EqualsText("Gr\xC3\xBC\xC3\x9F"
                 "e",
                 "GR\xC3\x9C\xC3\x9F"
                 "E"));                              // Grüße / GRÜßE
  EXPECT_TRUE(EqualsText("\xC5\xB8", "\xC3\xBF"));   // Ÿ / ÿ
  EXPECT_FALSE(EqualsText("\xC3\x97", "\xC3\xB7"));  // × is no letter
  EXPECT_EQ(UCase("Gr\xC3\xBC\xC3\x9F"
                  "e \xC5\xA1\xC5\x93\xC5\xBE\xC3\xBF\xC3\xB7\xC2\xB5"),
            "GR\xC3\x9C\xC3\x9F"
            "E \xC5\xA0\xC5\x92\xC5\xBD\xC5\xB8\xC3\xB7\xC2\xB5");  // ß ÷ µ stay
  // CompareText returns -1 or 1 without regard to case.
  EXPECT_EQ(CompareText("abc", "ABD"), -1);
  EXPECT_EQ(CompareText("B", "a"), 1);
  // InStr positions are 1-based byte offsets: a match starting at the third byte gives 3. A start
  // past the end gives 0, an empty search text returns the start, and InStrBinary compares with
  // case.
  EXPECT_EQ(InStrText("xx\xC3\x84pfel", "\xC3\xA4PF"), 3);  // Äpfel found as äPF
  EXPECT_EQ(InStrText("abcabc", "BC", 3), 5);
  EXPECT_EQ(InStrText("abc", "", 2), 2);
  EXPECT_EQ(InStrText("abc", "x"), 0);
  EXPECT_EQ(InStrBinary("abc", "B"), 0);
  EXPECT_EQ(InStrText("abc", "c", 9), 0);
  // Mid, Left and Right are 1-based and clip at the ends of the text. A start of 0 gives an empty
  // text.
  EXPECT_EQ(Mid("abcdef", 2, 3), "bcd");
  EXPECT_EQ(Mid("abc", 0, 3), "");
  EXPECT_EQ(Left("abc", 5), "abc");
  EXPECT_EQ(Right("abc", 2), "bc");
  // SecondCharIs counts UTF-8 characters, not bytes, and is false when there is no second
  // character.
  EXPECT_TRUE(SecondCharIs("K_SAVE", '_'));
  EXPECT_TRUE(SecondCharIs("\xC3\x84_x", '_'));  // Ä_x: the first character has two bytes
  EXPECT_FALSE(SecondCharIs("_", '_'));
  EXPECT_FALSE(SecondCharIs("", '_'));
}

// Twips are pixels times 15. Going back to pixels, 22.5 twips is 1.5 and rounds to 2, and 37.5 is
// 2.5 and also rounds to 2.
TEST(Forms, TwipsAreFifteenPerPixel) {
  EXPECT_EQ(PixelsToTwips(312), 4680);
  EXPECT_EQ(TwipsToPixels(3240), 216);
  EXPECT_EQ(TwipsToPixels(22.5), 2);  // 1.5 pixels: half to even
  EXPECT_EQ(TwipsToPixels(37.5), 2);  // 2.5 pixels
}

// The exact first values fix each generator's sequence. The loop then checks over 10000 draws that
// Rand15 stays within 0 to kRand15Max and Rnd within [0, 1).
TEST(Forms, RandomSequencesMatchTheirOrigins) {
  SeedRnd(0x50000);
  EXPECT_FLOAT_EQ(Rnd(), 0.7055475f);  // the forms language's first Rnd without seeding
  SRand15(1);
  EXPECT_EQ(Rand15(), 41);
  EXPECT_EQ(Rand15(), 18467);
  EXPECT_EQ(Rand15(), 6334);
  SRand15(99);
  for (int i = 0; i < 10000; ++i) {
    const int32_t r = Rand15();
    ASSERT_GE(r, 0);
    ASSERT_LE(r, kRand15Max);
    const float f = Rnd();
    ASSERT_GE(f, 0.0f);
    ASSERT_LT(f, 1.0f);
  }
}

// ClockDiff is the signed difference modulo 2^32, so 5 - 0xFFFFFFF0 wraps to 21 and swapping the
// arguments gives -21.
TEST(Forms, ClockDifferencesSurviveTheWrap) {
  EXPECT_EQ(ClockDiff(5u, 0xFFFFFFF0u), 21);
  EXPECT_EQ(ClockDiff(0xFFFFFFF0u, 5u), -21);
  EXPECT_EQ(ClockDiff(1000u, 200u), 800);
  const uint32_t a = TimeGetTime();
  EXPECT_GE(ClockDiff(TimeGetTime(), a), 0);
}

// Seconds count from the Unix epoch. A leap day survives the round trip, and -1 lands in the year
// before the epoch.
TEST(Forms, DateTimeAsUtcSeconds) {
  EXPECT_EQ(DateTimeToUnixSeconds(DateTime{1970, 1, 1, 0, 0, 0}), 0);
  EXPECT_EQ(DateTimeToUnixSeconds(DateTime{}), -11644473600LL);  // 1601-01-01
  const DateTime leap{2024, 2, 29, 23, 59, 58};
  const DateTime back = UnixSecondsToDateTime(DateTimeToUnixSeconds(leap));
  EXPECT_EQ(back.year, 2024);
  EXPECT_EQ(back.month, 2);
  EXPECT_EQ(back.day, 29);
  EXPECT_EQ(back.second, 58);
  EXPECT_EQ(UnixSecondsToDateTime(-1).year, 1969);
}

// All 256 bytes survive the round trip through UTF-8. A character with no byte, an invalid byte
// and a cut sequence each become one '?'.
TEST(Cp1252, EveryByteRoundTrips) {
  std::string all;
  for (int b = 0; b < 256; ++b) {
    all += static_cast<char>(b);
  }
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
  EXPECT_EQ(Cp1252ToUtf8("\xB0"), "\xC2\xB0");      // degree sign
  EXPECT_EQ(Cp1252ToUtf8("\x80"), "\xE2\x82\xAC");  // euro sign
  EXPECT_EQ(Cp1252ToUtf8("\xE4"), "\xC3\xA4");      // ä
  EXPECT_EQ(Utf8ToCp1252("\xE2\x86\x92"), "?");     // an arrow has no byte
  EXPECT_EQ(Utf8ToCp1252("a\xFF"
                         "b"),
            "a?b");                                             // invalid UTF-8
  EXPECT_EQ(Utf8ToCp1252("\xC3"), "?");                         // cut sequence
  EXPECT_EQ(Utf8ToCp1252("\xC5\xA0\xE2\x80\x9C"), "\x8A\x93");  // Š and a left quote
}

// Backslashes become slashes and one separator joins folder and name. An empty name, a name
// starting with two separators or any ".." path step gives an empty result, while ".." inside a
// longer name is kept.
TEST(FileSystem, NamesFromFilesStayInsideTheirFolder) {
  const struct {
    const char* folder;
    const char* name;
    const char* expected;
  } cases[] = {
      {"/app/", "fonts\\a.ttf", "/app/fonts/a.ttf"},
      {"/app", "\\skin\\x.txt", "/app/skin/x.txt"},  // one leading separator is dropped
      {"/app/", "a..b/c", "/app/a..b/c"},
      {"/app/", "", ""},
      {"/app/", "//etc/passwd", ""},
      {"/app/", "..\\outside.ttf", ""},
      {"/app/", "skin/../../x", ""},
      {"/app/", "skin/..", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(PathInside(c.folder, c.name), c.expected) << c.name;
}

// Positions are 1-based. A duplicate key is refused without adding the item, unkeyed items still
// count, and At answers nullptr outside 1 to Count.
TEST(KeyedList, KeysAreUniqueAndCaseInsensitive) {
  KeyedList<int> list;
  EXPECT_TRUE(list.Add(1, "Scene"));
  EXPECT_FALSE(list.Add(2, "SCENE"));  // the first item keeps the name
  list.Add(3);                         // no key
  EXPECT_TRUE(list.Add(4, "other"));
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(*list.Find("scene"), 1);
  EXPECT_EQ(list.IndexOf("OTHER"), 3);
  EXPECT_EQ(list.KeyAt(1).value(), "Scene");
  EXPECT_FALSE(list.KeyAt(2).has_value());
  EXPECT_EQ(list.At(0), nullptr);
  EXPECT_EQ(list.At(4), nullptr);

  // Removing item 1 moves later items up and frees its key.
  EXPECT_TRUE(list.Remove(1));
  EXPECT_EQ(list.IndexOf("other"), 2);  // later positions move up
  EXPECT_FALSE(list.Contains("scene"));
  EXPECT_TRUE(list.Add(5, "Scene"));  // a removed key is free again
  EXPECT_TRUE(list.Remove("OTHER"));
  EXPECT_FALSE(list.Remove("missing"));
  EXPECT_EQ(*list.At(1), 3);
  EXPECT_EQ(*list.At(2), 5);
  EXPECT_EQ(list.IndexOf("scene"), 2);
}

}  // namespace
}  // namespace korvan
