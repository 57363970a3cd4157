// The crosses column: a row of crosses on every boundary between tracks,
// following the track area, the crosses in view, and the dimming while
// playing.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "arranger/ArrangerResources.h"
#include "arranger/Decorations.h"
#include "arranger/SceneContext.h"
#include "arranger/TrackArea.h"
#include "arranger/TrackItems.h"

namespace plivor {
namespace {

class CrossesTest : public ::testing::Test {
 protected:
  CrossesTest() {
    constants.m_trackHeight = 2.0f;
    constants.m_crossesSize = 0.5f;
    context.m_resources = &constants;
    area.SetContext(&context);
    area.m_rect = {0.0f, 0.0f, 100.0f, 0.0f};
    area.OnCreate();
    crosses.SetContext(&context);
    crosses.Create(0, 0, 100, 0, nullptr, -1, false);
    area.SetCrosses(&crosses);
  }
  ~CrossesTest() override {
    area.SetCrosses(nullptr);
    while (area.GetTrackCnt() > 0) area.RemoveTrack(area.GetTrack(area.GetTrackCnt() - 1));
  }
  void Add(int n) {
    for (int i = 0; i < n; ++i) {
      tracks.push_back(std::make_unique<CDrumTrackItem>());
      area.InsertTrack(CArrangeItem::Facet(tracks.back().get()), -1);
    }
  }
  std::vector<int32_t> Kinds() const {
    std::vector<int32_t> kinds;
    for (CGLNode* row : crosses.m_children)
      kinds.push_back(static_cast<CCrossRow*>(row)->GetFirstTexture());
    return kinds;
  }

  CArrangerResources constants;
  CSceneContext context;
  CTrackArea area{constants};
  CCrossesColumn crosses{&area};
  std::vector<std::unique_ptr<CDrumTrackItem>> tracks;  // destroyed after the area lets go
};

TEST_F(CrossesTest, ARowOnEveryBoundaryBetweenTracks) {
  using R = CCrossRow;
  EXPECT_EQ(Kinds(), (std::vector<int32_t>{R::kTop, R::kBottom}));
  Add(1);
  EXPECT_EQ(Kinds(), (std::vector<int32_t>{R::kTop, R::kBottom}));
  Add(2);
  ASSERT_EQ(Kinds(), (std::vector<int32_t>{R::kTop, R::kMiddle, R::kMiddle, R::kBottom}));
  const float top = crosses.m_children[0]->m_rect.y0;
  EXPECT_EQ(top, -0.25f);  // centred on the area's edge
  for (size_t i = 1; i < 4; ++i)
    EXPECT_EQ(crosses.m_children[i]->m_rect.y0, top + 2.0f * static_cast<float>(i)) << i;

  area.RemoveTrack(area.GetTrack(2));
  area.RemoveTrack(area.GetTrack(1));
  EXPECT_EQ(Kinds(), (std::vector<int32_t>{R::kTop, R::kBottom}));
  EXPECT_EQ(crosses.GetBottomRow()->m_rect.y0, top + 2.0f);
  area.RemoveTrack(area.GetTrack(0));  // back onto the top row, nothing deleted
  EXPECT_EQ(Kinds(), (std::vector<int32_t>{R::kTop, R::kBottom}));
  EXPECT_EQ(crosses.GetBottomRow()->m_rect.y0, top);

  // Emptied and rebuilt; a column made over tracks already there counts them.
  Add(2);
  area.RemoveAllTracks();
  EXPECT_EQ(crosses.GetTrackCount(), 0);
  EXPECT_EQ(crosses.m_children.size(), 2u);
  Add(2);
  crosses.Rebuild();
  EXPECT_EQ(crosses.GetTrackCount(), 2);
  EXPECT_EQ(crosses.GetBottomRow()->m_rect.y0, top + 4.0f);
}

TEST_F(CrossesTest, CrossesAtEveryBarInViewUpToTheLength) {
  CCrossRow& row = *static_cast<CCrossRow*>(crosses.m_children[0]);
  EXPECT_EQ(row.m_length, 100.0f);
  EXPECT_EQ(row.m_cross.m_rect.x0, -0.25f);  // a square centred on 0
  EXPECT_EQ(row.m_cross.m_rect.x1, 0.25f);
  row.m_length = 1000.0f;
  const struct {
    float x0, x1;
    std::vector<float> crosses;
  } cases[] = {{10, 30, {8, 12, 16, 20, 24, 28}},
               {-5, 9, {4, 8}},  // never at 0, the start mark's place
               {990, 1010, {988, 992, 996}},
               {1000, 1010, {}}};  // nothing at or beyond the length
  for (const auto& c : cases) {
    row.GatherChildrenInRect(CGLRect(c.x0, 0, c.x1, 10));
    EXPECT_EQ(row.CrossPositions(), c.crosses) << c.x0;
  }
}

TEST_F(CrossesTest, DimsWhilePlayingAndBrightensAfter) {
  crosses.SetFadeSpeed(0.35f - 0.7f);
  float seconds = 0.0f;
  while (crosses.GetFadeValue() > 0.35f && seconds < 10.0f) {
    crosses.FadeStep(0.02f);
    seconds += 0.02f;
  }
  EXPECT_NEAR(seconds, 1.86f, 0.03f);
  crosses.FadeStep(1.0f);
  EXPECT_EQ(crosses.GetFadeValue(), 0.35f);
  crosses.SetFadeSpeed(0.35f);
  crosses.FadeStep(1.0f);
  crosses.FadeStep(1.0f);
  EXPECT_EQ(crosses.GetFadeValue(), 1.0f);
}

}  // namespace
}  // namespace plivor
