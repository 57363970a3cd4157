/*
 * Tests the caption element in two parts. First come the static helpers that parse alignment,
 * style, orientation and colour words, escape ampersands and shorten text. Then comes painting
 * through CreateText and Paint on a surface, with the element rectangle taken from the BLeft,
 * BTop, BWidth and BHeight members. Paint keeps ink inside that rectangle and shortens a caption
 * that does not fit with few measurements, while leaving TText whole. The face falls back to the
 * bridge's NotSchrift when the record's face is unknown or fails the font check.
 */
#include "foundation/elementbridge/ElementMembers.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/pictures/RQText.h"
#include "foundation/windows/FontChecks.h"
#include "gfx/GuiApp.h"
#include "gfx/Surface.h"

#include <gtest/gtest.h>

namespace korvan {
namespace {

TEST(RQTextWords, AlignmentWithCutWords) {
  // Words match without letter case and in any order. LCUT gives cut 2 and CCUT 1, while two cut
  // words, or a word containing a space, yield 0 and 0.
  const struct {
    const char* word;
    int32_t alignment, cut;
  } cases[] = {
      {"", 0, 0},
      {"Center", 0, 0},
      {"centertop", 1, 0},
      {"CenterBottom", 2, 0},
      {"LeftTop", 3, 0},
      {"Left", 4, 0},
      {"LeftBottom", 5, 0},
      {"RightTop", 6, 0},
      {"Right", 7, 0},
      {"RightBottom", 8, 0},
      {"Middle", 0, 0},
      {"RightCenterLCUT", 7, 2},
      {"LCUTRightCenter", 7, 2},
      {"CCUTRCUT", 0, 0},
      {"LeftCCUT", 4, 1},
      {"LeftCenter RCUT", 0, 0},
  };
  for (const auto& c : cases) {
    // cut starts at -5, so each case shows that ParseAlignment writes it, 0 included.
    int32_t cut = -5;
    EXPECT_EQ(RQText::ParseAlignment(c.word, cut), c.alignment) << c.word;
    EXPECT_EQ(cut, c.cut) << c.word;
  }
}

TEST(RQTextWords, StylesColoursAndAmpersands) {
  int32_t weight = 0;
  bool italic = true, underline = true;
  // bold returns 1 and sets weight 700, and italic and underline are cleared when not named.
  EXPECT_EQ(RQText::ParseStyle("bold", weight, italic, underline), 1);
  EXPECT_EQ(weight, 700);
  EXPECT_FALSE(italic);
  // Bold, italic and underline together return 6.
  EXPECT_EQ(RQText::ParseStyle("BoldItalicUnderline", weight, italic, underline), 6);
  EXPECT_TRUE(italic && underline);
  weight = 0;
  // An unknown word returns 0 and leaves weight alone, but still clears italic and underline.
  EXPECT_EQ(RQText::ParseStyle("Heavy", weight, italic, underline), 0);
  EXPECT_EQ(weight, 0);  // unchanged
  EXPECT_FALSE(italic || underline);

  EXPECT_EQ(RQText::ParseOrientation("VERTICAL"), 1);
  EXPECT_EQ(RQText::ParseOrientation("Horizontal"), 0);

  EXPECT_EQ(RQText::NormaliseColour("&H00FF00"), "&H00FF00");
  // 0xFF becomes &H0000FF: the 0x prefix is replaced by &H and the digits are padded to six, while
  // empty text gives black.
  EXPECT_EQ(RQText::NormaliseColour("0xFF"), "&H0000FF");
  EXPECT_EQ(RQText::NormaliseColour(""), "&H000000");
  EXPECT_EQ(RQText::NormaliseColour("&H0x12"), "&H&H0x12");

  EXPECT_EQ(RQText::EscapeAmpersands("A & B"), "A && B");
  // Doubling stops after 100 ampersands, so 101 of them come back as 201 characters.
  const std::string many(101, '&');
  const std::string escaped = RQText::EscapeAmpersands(many);
  EXPECT_EQ(escaped.size(), 201u);  // the 101st stays single
}

TEST(RQTextWords, ShorteningRounds) {
  const struct {
    const char* name;
    int32_t mode, leading;
    const char* steps[3];
  } cases[] = {
      {"right", 0, -1, {"abcdef", "abcde...", "abcd..."}},
      {"left", 2, -1, {"abcdef", "...bcdef", "...cdef"}},
      {"centre after two", 1, 2, {"abcdefgh", "ab...defgh", "ab...efgh"}},
      {"centre without count falls back to right", 1, -1, {"abcdef", "abcdef", "abcde..."}},
  };
  for (const auto& c : cases) {
    // mode is passed by reference: centre cutting with no leading count switches it to right in
    // the first round, which returns the text unchanged.
    int32_t mode = c.mode;
    std::string t = c.steps[0];
    for (int i = 1; i < 3; ++i) {
      // Right mode keeps the start, left mode keeps the end, and centre keeps the leading count
      // before the marker. On text that already carries the marker, each round removes one more
      // character.
      t = RQText::ShortenText(t, "...", mode, c.leading);
      EXPECT_EQ(t, c.steps[i]) << c.name << " round " << i;
    }
  }
  int32_t mode = 0;
  EXPECT_EQ(RQText::ShortenText("äöüß", "...", mode, -1), "äöü...");  // characters, not bytes
}

TEST(RQTextPaint, DrawsInsideTheElementAndShortensWhatDoesNotFit) {
  ASSERT_TRUE(platform::gfx::ensureGuiApplication());
  RQInterface bridge;
  // The fallback face, used here because the record names none.
  bridge.NotSchrift = "DejaVu Sans";
  RQTransferBitmap record;
  record.text = "A very long caption that cannot fit";
  record.Size = 10;
  record.Color = "&H000000";
  record.Alignment = "LeftCenter";
  RQText text;
  text.CreateText(record, &bridge);
  EXPECT_EQ(text.TFont, "DejaVu Sans");  // no face named: the fallback
  EXPECT_EQ(text.DT_Flags, 32 + 4);

  ElementMemberTable e;
  // The element lies at (10, 5) and is 60 wide and 20 high; the check below accepts ink only from
  // x 11 to 67 and y 6 to 24.
  e.numbers = {{"BLeft", 10}, {"BTop", 5}, {"BWidth", 60}, {"BHeight", 20}};
  platform::gfx::Surface canvas(100, 40, false);
  canvas.canvas().fill(0xFFFFFF);
  text.Paint(&canvas, nullptr, e);
  int ink = 0;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 100; ++x) {
      if (canvas.canvas().pixel(x, y) != 0xFFFFFFu) {
        ++ink;
        EXPECT_TRUE(x >= 11 && x < 68 && y >= 6 && y < 25) << x << "," << y;
      }
    }
  }
  EXPECT_GT(ink, 30);
  EXPECT_EQ(text.TText, record.text);  // the property is never shortened
  EXPECT_EQ(canvas.font.size, 10);
  // Paint set the canvas's font size and foreground colour from the record.
  EXPECT_EQ(canvas.foreColour, 0u);

  // An empty text draws nothing and leaves the canvas's font alone.
  RQText empty;
  // A default record has empty text.
  empty.CreateText(RQTransferBitmap{}, &bridge);
  platform::gfx::Surface untouched(20, 20, false);
  untouched.canvas().fill(0xFFFFFF);
  untouched.font.size = 33;
  empty.Paint(&untouched, nullptr, e);
  EXPECT_EQ(untouched.font.size, 33);
  EXPECT_EQ(untouched.canvas().pixel(10, 10), 0xFFFFFFu);
}

// A long caption is cut by halving the number of rounds: a few measurements
// find the longest cut that fits, and a wider box never shows less of it.
TEST(RQTextPaint, ALongCaptionIsCutWithFewMeasurements) {
  ASSERT_TRUE(platform::gfx::ensureGuiApplication());
  RQTransferBitmap record;
  for (int i = 0; i < 2000; ++i) record.text += static_cast<char>('a' + i % 26);
  record.Size = 10;
  record.Alignment = "LeftCenter";
  size_t shown = 0;
  // 60 and 61 differ by one pixel, so a single pixel more must not show fewer characters.
  for (const int32_t width : {30, 60, 61, 90, 200}) {
    SCOPED_TRACE(width);
    RQText text;
    text.CreateText(record, nullptr);
    ElementMemberTable e;
    e.numbers = {{"BLeft", 0}, {"BTop", 0}, {"BWidth", width}, {"BHeight", 20}};
    platform::gfx::Surface canvas(220, 30, false);
    canvas.canvas().fill(0xFFFFFF);
    text.Paint(&canvas, nullptr, e);
    const std::string& drawn = text.LastDrawnText();
    ASSERT_GT(drawn.size(), 3U);
    // Each width is too narrow for 2000 letters, so the drawn text ends in the marker after a
    // prefix of the caption.
    EXPECT_EQ(drawn.substr(drawn.size() - 3), "...");
    const size_t kept = drawn.size() - 3;
    EXPECT_EQ(drawn.substr(0, kept), record.text.substr(0, kept));
    // Each wider box keeps at least as many characters as the narrower one before it.
    EXPECT_GE(kept, shown);
    shown = kept;
    // log2 of 2000 is about 11, so the halving search stays within 14 measurements.
    EXPECT_LE(text.MeasurementsOfLastPaint(), 14);
    for (int y = 0; y < 30; ++y) {
      // Nothing is drawn from x equal to the box width onward.
      for (int x = width; x < 220; ++x) {
        EXPECT_EQ(canvas.canvas().pixel(x, y), 0xFFFFFFu) << x << "," << y;
      }
    }
  }
  // A caption that fits is measured once and drawn whole.
  RQTransferBitmap fitting;
  fitting.text = "ab";
  fitting.Size = 10;
  RQText text;
  text.CreateText(fitting, nullptr);
  ElementMemberTable e;
  e.numbers = {{"BLeft", 0}, {"BTop", 0}, {"BWidth", 100}, {"BHeight", 20}};
  platform::gfx::Surface canvas(120, 30, false);
  text.Paint(&canvas, nullptr, e);
  EXPECT_EQ(text.LastDrawnText(), "ab");
  EXPECT_EQ(text.MeasurementsOfLastPaint(), 1);
}

TEST(RQTextPaint, CentreCuttingThatCannotCutStillEnds) {
  ASSERT_TRUE(platform::gfx::ensureGuiApplication());
  RQTransferBitmap record;
  record.text = "WWWWWWWWWWWWWWWWWWWW";
  record.Alignment = "LeftCCUT";
  record.Size = 12;
  RQText text;
  text.CreateText(record, nullptr);
  // 30 leading characters exceed the 20-character text, so centre cutting cannot shorten it, and
  // painting must still finish.
  text.SetLeadingChars(30);  // more than the text: no cut possible
  text.SetMultilineText(true);
  ElementMemberTable e;
  e.numbers = {{"BLeft", 0}, {"BTop", 0}, {"BWidth", 10}, {"BHeight", 5}};
  platform::gfx::Surface canvas(20, 10, false);
  text.Paint(&canvas, nullptr, e);
  // PartialPaint repaints the same rectangle, and the test passes if both calls return.
  text.PartialPaint(&canvas, nullptr, 0, 0, 10, 5);
  SUCCEED();
}

TEST(RQTextFont, TheRecordsFaceOnlyWhenTheFontCheckTakesIt) {
  // The stub measure gives a size only for the face Good, so Broken, although in the collection,
  // measures 0 by 0 and is rejected.
  SetFontMeasure(
      [](const std::string&, int32_t& w, int32_t& h, const std::string& font, int32_t, bool, bool) {
        w = font == "Good" ? 30 : 0;
        h = font == "Good" ? 16 : 0;
      });
  RQInterface bridge;
  bridge.NotSchrift = "Fallback";
  // A face is taken only when it is in the bridge's collection and measures nonzero; otherwise
  // NotSchrift is used.
  bridge.FontCollection->Add("Good", "Good");
  bridge.FontCollection->Add("Broken", "Broken");
  for (const auto& [face, used] : {std::pair{"Good", "Good"},
                                   {"Unknown Face", "Fallback"},
                                   {"Broken", "Fallback"},
                                   {"", "Fallback"}}) {
    RQTransferBitmap record;
    record.Font = face;
    RQText text;
    text.CreateText(record, &bridge);
    EXPECT_EQ(text.TFont, used) << face;
  }
  // Setting an empty function afterwards keeps this stub out of later tests.
  SetFontMeasure({});
}

}  // namespace
}  // namespace korvan
