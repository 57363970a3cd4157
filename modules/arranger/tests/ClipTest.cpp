// Clips on their lanes: placing, cutting at the next clip, finding the clip
// at a time, moving between tracks, the clip's colour and text parameters.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "arranger/ArrangerResources.h"
#include "arranger/items/ClipItems.h"
#include "arranger/items/ClipLane.h"
#include "arranger/items/TrackItems.h"
#include "arranger/view/SceneContext.h"
#include "zvac/ZvClock.h"

namespace plivor {
namespace {

// Two drum tracks, each 100 long and 2 high, are their own owners. Clips go in through the tracks,
// and the first track's lane is read back.
class ClipLaneTest : public ::testing::Test {
 protected:
  ClipLaneTest() {
    for (auto* track : {&first, &second}) {
      track->Create(0.0f, 0.0f, 100.0f, 2.0f, nullptr, -1, false);
      track->SetOwner(track);
    }
  }
  // Insertion must give back the clip's own facet pointer, which the tests later compare with lane
  // children and move results.
  CDrumClipItem* Insert(CLaneTrack& track, double position, double length) {
    auto* clip = new CDrumClipItem;
    clip->SetOwner(clip);
    EXPECT_EQ(track.InsertArrangeObj(CArrangeItem::Facet(clip), position, length, 0.0),
              CArrangeItem::Facet(clip));
    return clip;
  }
  CClipLane& Lane() { return first.GetLane(); }

  CDrumTrackItem first, second;
};

TEST_F(ClipLaneTest, ClipsAreCutAtTheNextAndGrowBackWhenItLeaves) {
  // A clip of length 0 is widened to the minimum of 0.75, both as drawn and as its full length.
  CDrumClipItem* empty = Insert(second, 50.0, 0.0);
  EXPECT_FLOAT_EQ(empty->m_rect.x1 - empty->m_rect.x0, 0.75f);  // the minimum length
  EXPECT_FLOAT_EQ(empty->GetFullLength(), 0.75f);

  // b is inserted before a; after Refresh the lane lists them by position, a first.
  CDrumClipItem* b = Insert(first, 4.0, 8.0);
  CDrumClipItem* a = Insert(first, 0.0, 8.0);
  Lane().Refresh();
  ASSERT_EQ(Lane().m_children, (CGLNode::NodeList{a, b}));
  // a, 8 long from 0, is cut at b's start of 4. b, as the last clip, keeps 4 + 8 = 12.
  EXPECT_EQ(a->m_rect.x1, 4.0f);
  EXPECT_EQ(b->m_rect.x1, 12.0f);
  EXPECT_EQ(Lane().GetPrevEnd(a), 0.0f);
  EXPECT_EQ(Lane().GetPrevEnd(b), 4.0f);
  EXPECT_EQ(Lane().GetNextStart(a), 4.0f);
  // The last clip's next start is the lane's end of 100, and the first clip's previous end is 0.
  EXPECT_EQ(Lane().GetNextStart(b), 100.0f);
  // Centred on the lane, as high as the grab factor times the clip height.
  const CArrangerResources defaults;
  // y0 + y1 = 2 puts the clip's centre at 1, the middle of a track 2 high.
  EXPECT_FLOAT_EQ(a->m_rect.y0 + a->m_rect.y1, 2.0f);
  EXPECT_FLOAT_EQ(a->m_rect.y1 - a->m_rect.y0, defaults.m_clipHeight * defaults.m_clipBigger4Grab);

  // Once b moves to 16, a is no longer cut and grows back to its full 8.
  first.MoveArrangeObj(CArrangeItem::Facet(b), 16.0, 8.0, 0.0);
  Lane().Refresh();
  EXPECT_EQ(a->m_rect.x1, 8.0f);
  EXPECT_EQ(b->m_rect.x0, 16.0f);
  EXPECT_EQ(b->m_rect.x1, 24.0f);
  // The last clip stops at the lane's end.
  first.MoveArrangeObj(CArrangeItem::Facet(a), 96.0, 8.0, 0.0);
  Lane().Refresh();
  EXPECT_EQ(Lane().m_children, (CGLNode::NodeList{b, a}));
  EXPECT_EQ(a->m_rect.x1, 100.0f);
}

// Both ends of a clip count: 4.0 finds a and 14.0 finds b. The gap at 7.0 and the points past
// either end find nothing.
TEST_F(ClipLaneTest, ClipAtFindsTheClipCoveringAPosition) {
  CDrumClipItem* a = Insert(first, 0.0, 4.0);
  CDrumClipItem* b = Insert(first, 10.0, 4.0);
  Lane().Refresh();
  const struct {
    double position;
    CClipItem* found;
  } cases[] = {{-1.0, nullptr}, {0.0, a},  {2.0, a},  {4.0, a},
               {7.0, nullptr},  {10.0, b}, {14.0, b}, {14.5, nullptr}};
  for (const auto& c : cases) EXPECT_EQ(Lane().ClipAt(c.position), c.found) << c.position;
}

TEST_F(ClipLaneTest, MovingToAnotherTrackKeepsThePlayedLength) {
  CDrumClipItem* a = Insert(first, 2.0, 6.0);
  // Moving to its own track only changes the position and gives back the same facet.
  void* own = first.MoveArrangeObjToOther(CArrangeItem::Facet(a), &first, 3.0);
  EXPECT_EQ(own, CArrangeItem::Facet(a));
  EXPECT_EQ(a->m_rect.x0, 3.0f);

  a->Select();
  // Moving to the other track clears the selection and keeps the length: 20 + 6 = 26. It also
  // repoints the parent, the document pair and the track document object to the second track.
  void* moved = first.MoveArrangeObjToOther(CArrangeItem::Facet(a), &second, 20.0);
  EXPECT_EQ(moved, CArrangeItem::Facet(a));
  EXPECT_FALSE(a->IsSelected());
  EXPECT_EQ(first.GetChildPosCnt(), 0);
  ASSERT_EQ(second.GetChildPosCnt(), 1);
  EXPECT_EQ(a->m_rect.x0, 20.0f);
  EXPECT_EQ(a->m_rect.x1, 26.0f);
  EXPECT_EQ(a->GetParent(), &second);
  EXPECT_EQ(a->GetDocPair().track, &second);
  EXPECT_EQ(a->GetTrackDocObject(), &second);

  second.RemoveArrangeObj(CArrangeItem::Facet(a));
  EXPECT_EQ(second.GetChildPosCnt(), 0);
  delete a;  // the document's part once the lane let it go
}

// Totals traced: 0 + 4 and 10 + 2 give 12. A clip ending at 3990 + 10.125 = 4000.125 is past the
// limit and left out, so only the first clip's 4 counts. When both clips reach past the limit, the
// total is 0.
TEST_F(ClipLaneTest, TotalLengthSkipsClipsAtTheEndLimit) {
  const struct {
    std::vector<std::pair<double, double>> clips;  // position, length
    double total;
  } cases[] = {{{}, 0.0},
               {{{0.0, 4.0}, {10.0, 2.0}}, 12.0},
               {{{0.0, 4.0}, {3990.0, 10.125}}, 4.0},
               {{{3990.0, 12.0}, {4002.0, 8.0}}, 0.0}};
  for (const auto& c : cases) {
    // Called before each case; the totals expected show that clips from the previous case no
    // longer count.
    first.ModuleSpecific15();
    for (auto [position, length] : c.clips) Insert(first, position, length);
    Lane().Refresh();
    EXPECT_EQ(first.GetTotalLength(), c.total) << c.clips.size();
  }
}

TEST(ClipItem, ColourTextAndBody) {
  CArrangerResources constants;
  // Index 0 picks 0xFF8000: red 1, green 0x80 = 128/255, blue 0.
  CClipItem::Palette() = {0xFF8000, 0x0000FF};
  constants.m_clipBigger4Grab = 2.0f;
  CSceneContext context;
  context.m_resources = &constants;
  CBassClipItem clip;
  clip.SetContext(&context);

  quillet::UNIPARAM value;
  clip.GetParam(quillet::GUID_ClipColourRgb, value);
  EXPECT_EQ(value.iValue, -1);  // no colour until the document sets one
  clip.SetParam(quillet::GUID_ClipColourRgb, quillet::UNIPARAM::FromInt(0));
  EXPECT_FLOAT_EQ(clip.GetColour()[0], 1.0f);
  EXPECT_FLOAT_EQ(clip.GetColour()[1], 128 / 255.0f);
  EXPECT_FLOAT_EQ(clip.GetColour()[2], 0.0f);
  // With a palette of two colours, 2 and -1 are outside it and are stored as 0, so the colour
  // stays palette entry 0.
  for (int32_t outside : {2, -1}) {
    clip.SetParam(quillet::GUID_ClipColourRgb, quillet::UNIPARAM::FromInt(outside));
    clip.GetParam(quillet::GUID_ClipColourRgb, value);
    EXPECT_EQ(value.iValue, 0);
    EXPECT_FLOAT_EQ(clip.GetColour()[0], 1.0f);
  }

  quillet::UNIPARAM text;
  text.text = "intro 2b";
  // The text is kept in capitals. The null that follows is ignored, so "intro 2b" reads back as
  // "INTRO 2B".
  clip.SetParam(quillet::GUID_ClipText, text);
  text.text = nullptr;  // a null text keeps the text
  clip.SetParam(quillet::GUID_ClipText, text);
  clip.GetParam(quillet::GUID_ClipText, value);
  EXPECT_STREQ(value.text, "INTRO 2B");

  clip.SetFullLength(4.0f);
  // The second length is ignored; only the first full length set is kept.
  clip.SetFullLength(8.0f);
  EXPECT_EQ(clip.GetFullLength(), 4.0f);

  // With a grab factor of 2, the body is the rect's height of 1 divided by 2, centred: 0.25 to
  // 0.75. The drag anchor sits on the centre line at 0.5.
  clip.m_rect = {0.0f, 0.0f, 4.0f, 1.0f};
  CGLRect body;
  ASSERT_TRUE(clip.GetBodyRect(body));
  EXPECT_EQ(body.y0, 0.25f);
  EXPECT_EQ(body.y1, 0.75f);
  EXPECT_EQ(clip.GetDragAnchor()[1], 0.5f);
}

uint32_t g_now = 0;
uint32_t ManualClock() { return g_now; }

TEST(ClipItem, GlowFadesLinearlyAfterTheMouseLeaves) {
  // The clock is replaced so the test sets the time itself through g_now; it is restored at the
  // end so later tests use the real clock.
  const zvac::ClockSource previous = zvac::SetClockOverride(&ManualClock);
  CArrangerResources constants;
  CClipItem::Palette() = {0x808080};
  CSceneContext context;
  context.m_resources = &constants;
  context.m_glowTime = 0.5f;
  context.m_rollOverFactorMid = 2.0f;
  context.m_rollOverGlowAlpha = 0.8f;
  CHyperClipItem clip;
  clip.SetContext(&context);
  clip.SetColourIndex(0);
  const float grey = 128 / 255.0f;

  g_now = 1000;
  clip.OnMouseEnter(0, 0);
  EXPECT_FLOAT_EQ(clip.m_mid.m_colour[0], 2 * grey);
  EXPECT_FLOAT_EQ(clip.m_glow.m_colour[3], 0.8f);
  clip.OnMouseLeave();
  const struct {
    uint32_t after;
    float factor, alpha;
    bool goesOn;
  } cases[] = {{250, 1.5f, 0.4f, true}, {500, 1.0f, 0.0f, false}, {900, 1.0f, 0.0f, false}};
  for (const auto& c : cases) {
    g_now = 1000 + c.after;
    EXPECT_EQ(clip.OnTimer(), c.goesOn) << c.after;
    EXPECT_EQ(clip.m_glowing, c.goesOn);
    EXPECT_FLOAT_EQ(clip.m_mid.m_colour[0], c.factor * grey) << c.after;
    EXPECT_NEAR(clip.m_glow.m_colour[3], c.alpha, 1e-6f) << c.after;
  }
  zvac::SetClockOverride(previous);
}

TEST(ClipItem, EveryGeneratorClipMakesMoreOfItsKind) {
  // Chord clips included: without a new object they could never be shown.
  const std::vector<std::unique_ptr<CClipItem>> clips = [] {
    std::vector<std::unique_ptr<CClipItem>> v;
    v.emplace_back(new CChordClipItem);
    v.emplace_back(new CBassClipItem);
    v.emplace_back(new CHyperClipItem);
    v.emplace_back(new CDrumClipItem);
    return v;
  }();
  for (const auto& clip : clips) {
    // The test owns the made object and frees it through unique_ptr. It must carry the same GUID,
    // and an accept mask equal to the type flags shifted left by 8.
    std::unique_ptr<CArrangeItem> made(clip->CreateNew());
    ASSERT_TRUE(made);
    quillet::ZVGUID a, b;
    clip->GetGUID(a);
    made->GetGUID(b);
    EXPECT_EQ(a, b);
    EXPECT_EQ(made->GetAcceptMask(), clip->GetTypeFlags() << 8);
  }
}

}  // namespace
}  // namespace plivor
