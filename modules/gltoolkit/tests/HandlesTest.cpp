/*
 * Tests edge handles (CGLBlock) that resize their parent by dragging, the picture cache of named
 * scenes, transforms and optional strings. EdgeParent answers the size, edge and snap queries a
 * handle makes of its parent and records each drag end. A test can therefore set limits for one
 * edge and read back where that edge landed. Cursor changes reach the host as "ChangeCursor" node
 * commands through the root's command receiver, which CursorRecorder captures. The cache is loaded
 * from one section per scene and looked up by name or by packed size.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ConfigSupport.h"
#include "gltoolkit/GLUtilities.h"
#include "gltoolkit/nodes/GLBlock.h"
#include "gltoolkit/nodes/GLRoot.h"
#include "gltoolkit/resources/GLPictureCache.h"

namespace plivor {
namespace {

using test::Section;

// A parent with the limits and steps a test gives, recording drag ends.
class EdgeParent : public CGLNode {
 public:
  Float4 GetSizeLimits() override { return m_size; }
  Float4 GetLowestEdges() override { return m_lowest; }
  Float4 GetHighestEdges() override { return m_highest; }
  Float4 GetEdgeSnapSteps() override { return m_steps; }
  void OnEdgeDragEnd(int32_t edges, const CGLRect& pressRect) override {
    m_ends.push_back(pressRect);
  }
  // The defaults leave sizes and edges practically unbounded.
  Float4 m_size{0, 0, 1e9f, 1e9f};
  Float4 m_lowest{-1e9f, -1e9f, -1e9f, -1e9f}, m_highest{1e9f, 1e9f, 1e9f, 1e9f};
  // A negative step turns snapping off for that edge.
  Float4 m_steps{-1, -1, -1, -1};
  std::vector<CGLRect> m_ends;
};

TEST(EdgeHandleTest, DragsTheEdgeWithinLimitsOnTheGrid) {
  struct Case {
    const char* name;
    int16_t edges;
    bool limitMode;
    float low, high;  // size limits, or the edge's lowest and highest positions
    float step;
    float dragTo;
    float edge;  // the dragged edge afterwards
  };
  // Worked cases: a step of 0.5 rounds 5.3 to 5.5 and rounds -1.25 away from zero to -1.5. With
  // the highest edge at 8.3, 8.4 snaps to 8.5 and is then held at 8.3. By size, a left edge
  // dragged to 9 stops at 8, keeping the minimum width of 2 against the right edge at 10.
  const Case cases[] = {
      {"right edge beyond the largest size", CGLBlock::kRight, false, 2, 8, -1, 12, 8},
      {"right edge below the smallest size", CGLBlock::kRight, false, 2, 8, -1, 1, 2},
      {"left edge below its lowest", CGLBlock::kLeft, true, 3, 9, -1, 1, 3},
      {"left edge snapped", CGLBlock::kLeft, true, 3, 9, 0.5f, 5.3f, 5.5f},
      {"negative halves away from zero", CGLBlock::kLeft, true, -5, 9, 0.5f, -1.25f, -1.5f},
      {"no step: no snapping", CGLBlock::kLeft, true, 3, 9, -1, 5.3f, 5.3f},
      {"snapped, then held inside", CGLBlock::kLeft, true, 3, 8.3f, 0.5f, 8.4f, 8.3f},
      {"left edge by size", CGLBlock::kLeft, false, 2, 8, -1, 9, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EdgeParent parent;
    ASSERT_TRUE(parent.Create(0, 0, 10, 1, nullptr, -1, false));
    // Float4 limits are indexed 0 for the left edge and 2 for the right.
    const int edge = c.edges == CGLBlock::kLeft ? 0 : 2;
    if (c.limitMode) {
      parent.m_lowest[static_cast<size_t>(edge)] = c.low;
      parent.m_highest[static_cast<size_t>(edge)] = c.high;
    } else {
      parent.m_size = {c.low, 0, c.high, 1e9f};
    }
    parent.m_steps[static_cast<size_t>(edge)] = c.step;
    auto* handle = new CGLBlock;
    handle->m_edges = c.edges;
    handle->m_limitMode = c.limitMode;
    ASSERT_TRUE(handle->Create(0, 0, 1, 1, &parent, -1, true));
    EXPECT_TRUE(handle->OnMouseDown(5, 0.5f));
    handle->OnMouseMove(c.dragTo, 0.5f);
    EXPECT_NEAR(c.edges == CGLBlock::kLeft ? parent.m_rect.x0 : parent.m_rect.x1, c.edge, 1e-5);
    handle->OnMouseUp(c.dragTo, 0.5f);
    ASSERT_EQ(parent.m_ends.size(), 1u);
    // The drag end reports the parent's rect as it was at the press, not after the drag.
    EXPECT_EQ(parent.m_ends[0], CGLRect(0, 0, 10, 1));  // the rect at the press
  }
  CGLBlock orphan;
  // A handle without a parent refuses the press.
  EXPECT_FALSE(orphan.OnMouseDown(1, 1));
}

// The cursor commands of the handles, as the host receives them.
struct CursorRecorder : IGLCommandReceiver {
  void OnNodeCommand(CGLNode*, const std::string& name, const std::string&, int32_t v1, int32_t,
                     int32_t, int32_t, int32_t) override {
    if (name == "ChangeCursor") cursors.push_back(v1);
  }
  std::vector<int32_t> cursors;
};

TEST(EdgeHandleTest, CursorsAndStayingOnTheEdge) {
  CGLRoot root;
  CursorRecorder recorder;
  root.SetCommandReceiver(&recorder);
  auto* parent = new CGLNode;
  ASSERT_TRUE(parent->Create(0, 0, 10, 1, &root, -1, true));
  auto* right = new CGLBlock;
  right->m_edges = CGLBlock::kRight;
  ASSERT_TRUE(right->Create(0, 0, 1, 1, parent, -1, true));
  // A right-edge handle is moved onto the parent's right edge, keeping its 1-unit width, and
  // follows the parent when it moves.
  EXPECT_EQ(right->m_rect, CGLRect(9, 0, 10, 1));
  parent->MoveBy(5, 0);
  EXPECT_EQ(right->m_rect, CGLRect(14, 0, 15, 1));
  auto* bottom = new CGLBlock;
  bottom->m_edges = CGLBlock::kBottom;
  ASSERT_TRUE(bottom->Create(5, 0, 6, 1, parent, -1, true));
  right->OnMouseEnter(0, 0);
  bottom->OnMouseEnter(0, 0);
  bottom->OnMouseLeave();
  // Two entries and one leave give three cursor commands, and the leave sends 0.
  EXPECT_EQ(recorder.cursors, (std::vector<int32_t>{6, 5, 0}));
}

TEST(PictureCacheTest, ScenesByNameAndSize) {
  auto scenes = Section(
      "#begin_ Mixer\r\nw = 800\r\nh = 600\r\n#end\r\n#begin_ Main\r\nw = 800\r\nh = 600\r\n"
      "#end\r\n#begin_ Small\r\nw = 640\r\n#end\r\n");
  int owner = 0;
  CGLPictureCache cache;
  ASSERT_TRUE(cache.Load(scenes.get(), &owner));
  ASSERT_NE(cache.FindByName("Mixer"), nullptr);
  ASSERT_NE(cache.FindByName("Main"), nullptr);
  // Size keys pack width above height, as (800 << 16) + 600. Both Main and Mixer match, and Main
  // comes first by name.
  EXPECT_EQ(cache.FindBySize((800 << 16) + 600)->GetName(), "Main");  // first in name order
  // A missing height counts as 0.
  EXPECT_EQ(cache.FindByName("Small")->GetSizeKey(), 640 << 16);
  EXPECT_EQ(cache.FindByName("Main")->GetOwner(), &owner);

  // Before any selection, the current scene is the unnamed empty one.
  EXPECT_EQ(cache.GetCurrent()->GetName(), "");
  cache.Select("Main");
  cache.Select("Mixer");
  EXPECT_EQ(cache.GetCurrent()->GetName(), "Mixer");
  EXPECT_EQ(cache.GetPrevious()->GetName(), "Main");
  // An unknown name selects the empty scene, with width 0 and an empty section.
  cache.Select("Nothing");
  EXPECT_EQ(cache.GetCurrent()->GetName(), "");
  EXPECT_EQ(cache.GetCurrent()->GetWidth(), 0);
  EXPECT_TRUE(cache.GetCurrent()->GetSection()->IsEmpty());
}

TEST(UtilitiesTest, TransformsAndOptionalTexts) {
  CGLTransform t = CGLTransform::Identity();
  // ScaleAxes sets each axis's length rather than multiplying it, so the unit axes become length
  // 2.
  t.ScaleAxes(2, 2, 2);
  for (int i = 0; i < 3; ++i) {
    const CVector3 a = t.GetAxis(i);
    EXPECT_FLOAT_EQ(std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z), 2) << i;
  }
  EXPECT_EQ(t.GetMatrix()[15], 1);
  CGLTransform flat(CVector3(1, 2, 3), CVector3(0, 0, 0), CVector3(0, 3, 4), CVector3(0, 0, 1));
  // Axis 1, (0, 3, 4), has length 5 and is set to length 10, giving (0, 6, 8). The zero axis has
  // no direction and stays zero, and the position (1, 2, 3) is untouched.
  flat.ScaleAxes(2, 10, 1);
  EXPECT_EQ(flat.GetAxis(0).x, 0);  // length 0 stays 0
  EXPECT_FLOAT_EQ(flat.GetAxis(1).y, 6);
  EXPECT_FLOAT_EQ(flat.GetPosition().z, 3);

  COptionalString text;
  EXPECT_FALSE(text.HasValue());
  text.Set("Bar");
  // Setting an empty string clears HasValue but leaves the stored text.
  text.Set("");
  EXPECT_FALSE(text.HasValue());
  EXPECT_EQ(text.Get(), "Bar");
}

}  // namespace
}  // namespace plivor
