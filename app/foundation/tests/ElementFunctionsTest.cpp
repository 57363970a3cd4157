// The word parsers of element descriptions, the shared hit test and the copy
// of a description into an element.
#include "foundation/elementbridge/ElementFunctions.h"

#include "foundation/skinrecords/SkinFields.h"

#include <gtest/gtest.h>

namespace korvan {
namespace {

// ParseStateWord matches the whole word without regard to case. A trailing space, a missing last
// letter or an extra letter all give 0, the same as Passive and the empty text.
TEST(ParseStateWord, WordsOfTheTableInAnyCaseAndZeroForOthers) {
  const struct {
    const char* word;
    int32_t state;
  } cases[] = {
      {"", 0},       {"Passive", 0},        {"passive", 0},        {"PassiveRollover", 1},
      {"ACTIVE", 2}, {"ActiveRollover", 3}, {"activerollover", 3}, {"Invisible", 4},
      {"on", 0},     {"Active ", 0},        {"invisibl", 0},       {"ActiveRolloverX", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CF::ParseStateWord(c.word), c.state) << '"' << c.word << '"';
}

// A word sets its bit when found as a substring of its own text, in any case. In the alignment,
// topleft gives 0x3, right 0x4 and bottom 0x8; in the direction, vertical gives 0x10 and
// horizontal 0x20; in the mode, stretch gives 0x100, tile 0x200, pattern 0x400 and brush 0x800. So
// "brushes" still counts.
TEST(ParseResizeFlags, EachWordFoundInItsOwnTextSetsItsBit) {
  const struct {
    const char* alignment;
    const char* direction;
    const char* mode;
    int32_t flags;
  } cases[] = {
      {"right", "", "pattern", 0x404},
      {"", "", "", 0},
      {"topleft", "", "", 0x3},
      {"LEFT RIGHT TOP BOTTOM", "Horizontal vertical", "stretch tile pattern brush", 0xF3F},
      {"", "vertical", "Tile", 0x210},
      // words count only in their own text
      {"stretch", "left", "horizontal", 0},
      {"bottom", "", "brushes", 0x808},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CF::ParseResizeFlags(c.alignment, c.direction, c.mode), c.flags)
        << c.alignment << "|" << c.direction << "|" << c.mode;
}

// Builds the expected record by setting each listed bool member through its member pointer.
// Members not listed keep the record's defaults.
BehaviourRecord Flags(std::initializer_list<bool BehaviourRecord::*> set) {
  BehaviourRecord r;
  for (auto f : set) r.*f = true;
  return r;
}

// One "button" is removed before the other words are sought, so they are found only in what
// remains. The rollover words also yield their plain on or off, as the onrolloverbutton and
// offrollover rows expect.
TEST(ParseBehaviour, FlagsOfTheBehaviourText) {
  using R = BehaviourRecord;
  const struct {
    const char* text;
    BehaviourRecord expected;
  } cases[] = {
      {"onoffbutton", Flags({&R::on, &R::off})},
      {"pushbutton", Flags({&R::push})},  // "button" removed first, so no "on"
      {"onrolloverbutton", Flags({&R::on, &R::onrollover})},
      {"offrollover", Flags({&R::off, &R::offrollover})},
      {"button", Flags({})},
      {"BUTTONnotouchinvisibleNOFADE", Flags({&R::notouch, &R::invisible, &R::nofade})},
      {"holdpressanimatedshaped", Flags({&R::hold, &R::press, &R::animated, &R::shaped})},
      // the second "button" is no longer removed and holds "on"
      {"buttonbutton", Flags({&R::on})},
      {"", Flags({})},
  };
  for (const auto& c : cases) EXPECT_EQ(CF::ParseBehaviour(c.text), c.expected) << c.text;
}

// Only the first match is removed, found without regard to case. A failed search returns false and
// leaves the text as it was.
TEST(ExtractWord, RemovesTheFirstOccurrenceIgnoringCase) {
  std::string text = "pushButton";
  EXPECT_TRUE(CF::ExtractWord(text, "button"));
  EXPECT_EQ(text, "push");
  EXPECT_FALSE(CF::ExtractWord(text, "button"));
  EXPECT_EQ(text, "push");
  text = "a-on-b-on";
  EXPECT_TRUE(CF::ExtractWord(text, "ON"));
  EXPECT_EQ(text, "a--b-on");
}

// ElementHit needs x strictly between BLeft and BLeft + BWidth and y strictly between BTop and
// BTop + BHeight. With 10, 20, 30 and 40, points from 11 to 39 by 21 to 59 hit, while the edges
// 10, 40, 20 and 60 miss.
TEST(HitTest, StrictlyInsideAnActiveUnlockedVisibleElement) {
  RQElement e;
  e.BLeft = 10;
  e.BTop = 20;
  e.BWidth = 30;
  e.BHeight = 40;
  e.ActiveElement = true;
  const struct {
    int32_t x, y;
    bool hit;
  } points[] = {
      {10, 30, false}, {11, 21, true},  {39, 59, true}, {40, 59, false},
      {39, 60, false}, {25, 20, false}, {9, 30, false}, {25, 40, true},
  };
  for (const auto& p : points) EXPECT_EQ(CF::ElementHit(e, p.x, p.y), p.hit) << p.x << "," << p.y;

  // InsideElement is the geometry alone. ElementHit adds the active, unlocked and not-invisible
  // checks, each tested by changing one of them in turn.
  e.ActiveElement = false;
  EXPECT_FALSE(CF::ElementHit(e, 25, 40));
  EXPECT_TRUE(CF::InsideElement(e, 25, 40));
  e.ActiveElement = true;
  e.buttonlocked = true;
  EXPECT_FALSE(CF::ElementHit(e, 25, 40));
  e.buttonlocked = false;
  e.BStatus = ElementState::Invisible;
  EXPECT_FALSE(CF::ElementHit(e, 25, 40));

  // Coordinates at the ends of the number range neither wrap nor trap.
  e.BStatus = ElementState::Active;
  // BLeft + BWidth is 2147484600, past the int32 maximum, yet a point at the maximum still counts
  // as inside.
  e.BLeft = 2147483600;
  e.BWidth = 1000;
  EXPECT_TRUE(CF::InsideElement(e, 2147483647, 40));
}

// A plain RQElement answers every mouse, fade, value and command query with false or no value, and
// gives an empty special value. Its state stays Passive after PushMe and ShortcutEvent.
TEST(ElementProtocol, AMemberAClassLacksAnswersTheDefault) {
  RQElement e;
  e.BLeft = 0;
  e.BWidth = 100;
  e.BHeight = 100;
  e.ActiveElement = true;
  EXPECT_FALSE(e.MausDownCheck(50, 50, 1, 0));
  EXPECT_FALSE(e.MausUpCheck(50, 50));
  EXPECT_FALSE(e.MausMoveCheck(50, 50));
  EXPECT_FALSE(e.DoFadeControl(0, 0));
  EXPECT_FALSE(e.GetValue("x").has_value());
  EXPECT_FALSE(e.UniversalObjectBefehl("OLEDragDrop").has_value());
  EXPECT_EQ(e.GetSpecialValue("KEY"), "");
  e.PushMe();
  e.ShortcutEvent("msg", 65, 0, -1, -1);
  EXPECT_EQ(e.BStatus, ElementState::Passive);
}

// A local record with only the shared element fields and no tables, enough for both copy
// functions.
struct Description : skindb::ElementFields {};

Description SomeDescription() {
  Description d;
  d.Buttonsubtyp = "BUTTON pushbutton";
  d.buttonname = "PLAY";
  d.left = 10;
  d.top = 20;
  d.width = 30;
  d.height = 40;
  d.Phases = 3;
  d.QuickTip = "Plays";
  d.scene = "MAIN";
  d.QuicktipWait = 500;
  d.ClickMaskPath = "mask.bmp";
  d.FunctionName = "Play";
  d.FunctionValue = "1";
  d.RadioGroup = "transport";
  d.MausPos = 7;
  d.fadeStartTime = 9;
  d.Order = "second";
  d.Persistent = "playkey";
  d.state = "Active";
  return d;
}

// The edges are sums: BRight = 10 + 30 = 40 and BBottom = 20 + 40 = 60. The integer MausPos
// becomes a float.
TEST(CopyElementProperties, CopiesTheFieldsAndComputesTheEdges) {
  RQElement e;
  e.resizeFlags = 0x55;
  e.BStatus = ElementState::Invisible;
  const Description d = SomeDescription();
  CF::CopyElementProperties(e, d);
  EXPECT_EQ(e.BSubTyp, "BUTTON pushbutton");
  EXPECT_EQ(e.BName, "PLAY");
  EXPECT_EQ(e.BRight, 40);
  EXPECT_EQ(e.BBottom, 60);
  EXPECT_EQ(e.Phases, 3);
  EXPECT_EQ(e.BQuicktipWait, 500);
  EXPECT_EQ(e.BRadiogroup, "transport");
  EXPECT_FLOAT_EQ(e.BMausPos, 7.0f);
  EXPECT_EQ(e.BFadestarttime, 9);
  EXPECT_EQ(e.BOrder, "second");
  EXPECT_EQ(e.BPersistenz, "playkey");
  EXPECT_EQ(e.resizeFlags, 0x55);                 // no resize text: unchanged
  EXPECT_EQ(e.BStatus, ElementState::Invisible);  // the state word is not copied

  // With a resize text present the flags are replaced, not combined, so they become 0x100 rather
  // than 0x155.
  Description r = d;
  r.ResizeMode = "stretch";
  CF::CopyElementProperties(e, r);
  EXPECT_EQ(e.resizeFlags, 0x100);
}

// Every field gets a distinct value, so any swapped mapping fails. Several targets are named
// differently from their fields, such as PoinerWidth into Pointerwith and Defaultphase into
// ScrollerMBMDefaultPhase.
TEST(CopyScrollerProperties, FillsTheScrollerMembersFromTheirFields) {
  Description d;
  d.ChildIndex = 1;
  d.Defaultphase = 2;
  d.max = 3;
  d.Med = 4;
  d.min = 5;
  d.PoinerWidth = 6;
  d.Pointerheight = 7;
  d.PointerMed = 8;
  d.Behave = "jump";
  d.Direction = "up";
  d.LowerCurve = "lin";
  d.orientation = "vertical";
  d.UpperCurve = "log";
  d.ScrollerHeadMinSize = 9;
  ScrollerMembers s;
  CF::CopyScrollerProperties(s, d);
  EXPECT_EQ(s.ChildIndex, 1);
  EXPECT_EQ(s.ScrollerMBMDefaultPhase, 2);
  EXPECT_EQ(s.ScrollerMax, 3);
  EXPECT_EQ(s.ScrollerMed, 4);
  EXPECT_EQ(s.ScrollerMin, 5);
  EXPECT_EQ(s.Pointerwith, 6);
  EXPECT_EQ(s.Pointerheight, 7);
  EXPECT_EQ(s.PointerMed, 8);
  EXPECT_EQ(s.Sliderbehave, "jump");
  EXPECT_EQ(s.ScrollerDirection, "up");
  EXPECT_EQ(s.LowerCurve, "lin");
  EXPECT_EQ(s.ScrollerOrientation, "vertical");
  EXPECT_EQ(s.UpperCurve, "log");
  EXPECT_EQ(s.ScrollerHeadMinSize, 9);
}

}  // namespace
}  // namespace korvan
