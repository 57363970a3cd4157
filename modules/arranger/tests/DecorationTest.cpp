// The crosses column: a row of crosses on every boundary between tracks,
// following the track area, the crosses in view, and the dimming while
// playing. The background boxes: their styles, flight, fading and camera.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ArrangerSupport.h"
#include "arranger/ArrangerResources.h"
#include "arranger/items/BackgroundLayers.h"
#include "arranger/items/TrackArea.h"
#include "arranger/items/TrackItems.h"
#include "arranger/view/Decorations.h"
#include "arranger/view/SceneContext.h"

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

TEST(BackgroundBoxes, StylesMakeTheirBoxesAtMost5000) {
  test::BaseFolder base;
  CTextConfig config;
  ASSERT_TRUE(config.Load(base.Write(
      "boxes.txt", test::Lines({"#begin_ A", "NumberOfBoxes = 8000", "BoxSizes = 2,1,0.5", "#end",
                                "#begin_ B", "NumberOfBoxes = 12", "Speed0 = 0.1", "Speed1 = 0.5",
                                "AccPos = 0.2", "AccNeg = 0.4", "ZFactor = 0.5,0",
                                "CameraAngle = 40", "CameraAngle1 = 70", "#end"}))));
  CBoxesBackground boxes;
  boxes.SelectStyle(0, &config, nullptr);
  EXPECT_EQ(boxes.m_children.size(), 5000u);
  for (CGLNode* child : boxes.m_children) {
    const auto& box = static_cast<CBackgroundBox*>(child)->m_box;
    const CVector3 p = box.GetPosition();
    for (float v : {p.x, p.y, p.z}) {
      ASSERT_GE(v, -20.0f);
      ASSERT_LT(v, 20.0f);
    }
    ASSERT_LE(box.GetAxisLength(0), 2.0f);
    ASSERT_LE(box.GetAxisLength(2), 0.5f);
  }
  boxes.m_numberOfBoxes = 3;
  boxes.SelectStyle(0, &config, nullptr);  // the current style: nothing
  boxes.SelectStyle(2, &config, nullptr);  // past the last: nothing
  EXPECT_EQ(boxes.m_children.size(), 5000u);
  boxes.SelectStyle(1, &config, nullptr);
  EXPECT_EQ(boxes.m_children.size(), 12u);
  EXPECT_EQ(boxes.GetStyle(), 1);
}

TEST(BackgroundBoxes, FlightSpeedsUpWhilePlayingAndScrollingPushesIt) {
  CBoxesBackground boxes;
  boxes.m_speed0 = 0.1f;
  boxes.m_speed1 = 0.5f;
  boxes.m_accPos = 0.2f;
  boxes.m_accNeg = 0.4f;
  boxes.m_cameraAngle = 40;
  boxes.m_cameraAngle1 = 70;
  boxes.m_zFactor = {0.5f, 0};
  boxes.Animate(0.5f);  // at rest: the lowest speed
  EXPECT_FLOAT_EQ(boxes.GetSpeed(), 0.1f);
  boxes.SetRunning(true);
  boxes.Animate(1.0f);
  EXPECT_FLOAT_EQ(boxes.GetSpeed(), 0.3f);
  // At 140 beats per minute the travel moves by the speed each frame and
  // the view angle stays, whatever the speed factor.
  const float before = boxes.GetTravel();
  boxes.Animate(1.0f);
  EXPECT_FLOAT_EQ(boxes.GetTravel(), before - 0.3f);
  EXPECT_GT(boxes.GetSpeedFactor(), 0.0f);
  EXPECT_FLOAT_EQ(boxes.GetViewAngle(), 40.0f);
  EXPECT_FLOAT_EQ(boxes.GetSpeed(), 0.5f);  // no faster than the top speed
  // Faster music, wider view.
  boxes.SetTempo(14.0 / 3.0);
  boxes.Animate(0.0f);
  EXPECT_GT(boxes.GetViewAngle(), 40.0f);
  boxes.SetRunning(false);
  boxes.Animate(0.5f);
  EXPECT_FLOAT_EQ(boxes.GetSpeed(), 0.3f);

  // Scrolling right by 2 with ZFactor (0.5, 0): travel -1.
  boxes.GatherChildrenInRect(CGLRect(10, 0, 50, 20));
  const float travel = boxes.GetTravel();
  boxes.GatherChildrenInRect(CGLRect(12, 0, 52, 20));
  EXPECT_FLOAT_EQ(boxes.GetTravel(), travel - 1.0f);
  EXPECT_TRUE(boxes.m_children.empty());  // nothing gathered
}

TEST(BackgroundBoxes, BoxesWrapIntoTheCubeAndFadeAtItsFaces) {
  CBoxesBackground boxes;
  EXPECT_NEAR(boxes.Fade(76), 0.742f, 0.001f);
  EXPECT_EQ(boxes.Fade(512), 1.0f);
  EXPECT_NEAR(boxes.Fade(1000), 0.234f, 0.001f);
  boxes.CreateBoxes(1, 1, 1, 1);
  ASSERT_EQ(boxes.m_children.size(), 1u);
  auto* box = static_cast<CBackgroundBox*>(boxes.m_children[0]);
  boxes.GatherChildrenInRect(CGLRect(-20, -20, 20, 20));  // the cube's origin at (0, 0, -10)
  // 3 inside the cube's lower x face, 50 beyond on y (10 into it), 20 deep.
  box->m_box.SetPosition({3.0f, 50.0f, 10.0f});
  boxes.PlaceBoxes();
  const CVector3 p = box->m_box.GetPosition();
  EXPECT_FLOAT_EQ(p.x, 3.0f);
  EXPECT_FLOAT_EQ(p.y, 10.0f);
  EXPECT_FLOAT_EQ(p.z, 10.0f);
  EXPECT_NEAR(box->m_alpha, boxes.Fade(76), 1e-6f);
}

TEST(BackgroundBoxes, CameraLooksAlongViewOrDownZWithoutOne) {
  CBoxesBackground boxes;
  boxes.GatherChildrenInRect(CGLRect(0, 0, 40, 20));
  CBoxesCamera cam = boxes.Camera();
  EXPECT_FLOAT_EQ(cam.eye.x, 40.0f);
  EXPECT_FLOAT_EQ(cam.eye.y, 30.0f);
  EXPECT_FLOAT_EQ(cam.eye.z, -10.0f);
  EXPECT_FLOAT_EQ(cam.target.z, cam.eye.z - 1.0f);
  EXPECT_FLOAT_EQ(cam.aspect, 2.0f);
  EXPECT_FLOAT_EQ(cam.depthBase, -25.0f);
  boxes.m_view = CVector3(0, 0, -2);  // rescaled to 20
  cam = boxes.Camera();
  EXPECT_FLOAT_EQ(cam.target.z, cam.eye.z - 20.0f);
  EXPECT_FLOAT_EQ(cam.depthBase, -45.0f);
  EXPECT_FLOAT_EQ(cam.up.y, 1.0f);
}

}  // namespace
}  // namespace plivor
