#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Fakes.h"
#include "gltoolkit/nodes/GLRoot.h"
#include "gltoolkit/resources/TextConfig.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

namespace plivor {
namespace {

using test::Item;
using test::Lane;
using test::Place;

// A node that cannot be created, or that says which edge flags it got.
class Picky : public CGLNode {
 public:
  explicit Picky(bool ok = true) : m_ok(ok) {}
  bool OnCreate() override { return m_ok; }
  void OnResize(int32_t flags) override { m_resized |= flags; }
  bool ExcludeFromTargetSearch() override { return m_excluded; }
  bool IsClickTransparent() override { return m_transparent; }
  bool m_ok;
  int32_t m_resized = 0;
  bool m_excluded = false, m_transparent = false;
};

TEST(GLNode, HitTestsFollowTheFirstMatchingChild) {
  CGLNode root;
  root.Create(0, 0, 100, 100, nullptr, -1, false);
  Picky* a = Place<Picky>(&root, 10, 10, 20, 20);
  Picky* b = Place<Picky>(&root, 15, 15, 30, 30);  // overlaps a, later in the list
  Picky* inner = Place<Picky>(a, 12, 12, 14, 14);
  Picky* hidden = Place<Picky>(&root, 40, 40, 50, 50);
  hidden->m_visible = false;
  Picky* glass = Place<Picky>(&root, 60, 60, 70, 70);
  glass->m_transparent = true;
  glass->m_excluded = true;

  struct Case {
    float x, y;
    CGLNode* hit;
    CGLNode* enabled;
    CGLNode* drop;
  };
  const Case cases[] = {
      {20, 20, a, a, a},              // right and bottom edges are inside
      {16, 16, a, a, a},              // the earlier sibling wins
      {25, 25, b, b, b},              // only b holds it
      {13, 13, inner, inner, inner},  // deepest
      {45, 45, &root, &root, &root},  // invisible children are passed over
      {65, 65, glass, &root, &root},  // transparent for clicks and drops
      {90, 90, &root, &root, &root},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(root.HitTest(c.x, c.y), c.hit);
    EXPECT_EQ(root.HitTestEnabled(c.x, c.y), c.enabled);
    EXPECT_EQ(root.HitTestForDrop(c.x, c.y), c.drop);
  }
}

TEST(GLNode, SortedGatherFindsTheChildrenInRange) {
  // Children at [0,1], [2,3], [4,5], [6,7] on x.
  CGLNode lane;
  lane.Create(0, 0, 10, 1, nullptr, -1, false);
  for (int i = 0; i < 4; ++i) Place<CGLNode>(&lane, 2.0f * i, 0, 2.0f * i + 1, 1);
  struct Case {
    float x0, x1;
    int32_t returned;
    std::string gathered;  // left edges
  };
  const Case cases[] = {
      {-5, -1, 0, ""},         {0.5f, 2.5f, 2, "0 2"},
      {1, 2, 1, "0"},    // a right edge equal to R.x0 is gathered; a left edge equal to R.x1 is not
      {3, 6, 3, "2 4"},  // ends at the lower bound of 6
      {8, 9, 4, ""},     // entirely to the right: the child count
      {-1, 100, 4, "0 2 4 6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x0 << ".." << c.x1);
    EXPECT_EQ(lane.GatherSortedByLeft(CGLRect(c.x0, 0, c.x1, 1)), c.returned);
    std::string gathered;
    for (CGLNode* n : lane.m_drawList)
      gathered += (gathered.empty() ? "" : " ") + std::to_string(static_cast<int>(n->m_rect.x0));
    EXPECT_EQ(gathered, c.gathered);
  }
  CGLNode empty;
  EXPECT_EQ(empty.GatherSortedByLeft(CGLRect(0, 0, 1, 1)), 0);

  CGLNode::NodeList range;
  lane.CollectChildrenInXRange(2, 6, range);
  ASSERT_EQ(range.size(), 2u);
  EXPECT_EQ(range[0]->m_rect.x0, 2);
  EXPECT_EQ(range[1]->m_rect.x0, 4);
}

TEST(GLNode, UpdateSelectionDeselectsWhatTheRectangleLeft) {
  CGLNode lane;
  lane.Create(0, 0, 100, 10, nullptr, -1, false);
  Item* a = Place<Item>(&lane, 0, 0, 5, 5);
  Item* b = Place<Item>(&lane, 20, 0, 25, 5);
  lane.GatherChildrenInRect(CGLRect(0, 0, 100, 10));

  CGLNode::NodeList list;
  lane.UpdateSelectionInRect(CGLRect(0, 0, 30, 10), list);
  EXPECT_TRUE(a->m_selected && b->m_selected);
  list.clear();
  lane.UpdateSelectionInRect(CGLRect(10, 0, 30, 10), list);
  EXPECT_FALSE(a->m_selected);
  EXPECT_TRUE(b->m_selected);
  EXPECT_EQ(list, CGLNode::NodeList{b});
  list.clear();
  lane.UpdateSelectionInRect(CGLRect(10, 0, 30, 10), list);
  EXPECT_FALSE(a->m_selected);
  EXPECT_TRUE(b->m_selected);

  // Collecting selects nothing.
  a->m_selected = b->m_selected = false;
  list.clear();
  lane.CollectSelectableInRect(CGLRect(0, 0, 100, 10), list);
  EXPECT_EQ(list.size(), 2u);
  EXPECT_FALSE(a->m_selected || b->m_selected);
}

TEST(GLNode, PlacementVariants) {
  CGLNode parent;
  parent.Create(10, 20, 110, 220, nullptr, -1, false);
  auto* whole = new CGLNode;
  ASSERT_TRUE(whole->CreateRelative(0, 0, 1, 1, &parent));
  EXPECT_EQ(whole->m_rect, parent.m_rect);
  EXPECT_TRUE(whole->m_ownedByParent);
  auto* offset = new CGLNode;
  ASSERT_TRUE(offset->CreateOffset(1, 2, 3, 4, &parent));
  EXPECT_EQ(offset->m_rect, CGLRect(11, 22, 13, 24));

  // A node that fails to be created leaves its parent again.
  Picky refused(false);
  EXPECT_FALSE(refused.Create(0, 0, 1, 1, &parent, 0, false));
  EXPECT_EQ(parent.m_children.size(), 2u);
  EXPECT_EQ(refused.m_parent, nullptr);

  Picky* first = new Picky;
  ASSERT_TRUE(first->Create(0, 0, 1, 1, &parent, 0, true));
  EXPECT_EQ(parent.m_children.front(), first);
  EXPECT_EQ(first->m_resized, 15);

  // Bounds of the children; collapsed to the corner without any.
  parent.ChildrenBounds();
  EXPECT_EQ(parent.m_rect, CGLRect(0, 0, 110, 220));
  CGLNode lonely;
  lonely.Create(5, 6, 9, 9, nullptr, -1, false);
  lonely.ChildrenBounds();
  EXPECT_EQ(lonely.m_rect, CGLRect(5, 6, 5, 6));

  // Moving carries the subtree.
  parent.MoveTo(100, 100);
  EXPECT_EQ(offset->m_rect, CGLRect(111, 122, 113, 124));
}

TEST(GLNode, DeletionFollowsOwnership) {
  const int64_t before = CGLNode::LiveCount();
  auto parent = std::make_unique<CGLNode>();
  parent->Create(0, 0, 10, 10, nullptr, -1, false);
  Place<CGLNode>(parent.get(), 0, 0, 1, 1);  // owned
  CGLNode kept;
  kept.Create(0, 0, 1, 1, parent.get(), -1, false);  // not owned
  CGLNode* doomed = Place<CGLNode>(parent.get(), 2, 0, 3, 1);
  parent->GatherChildrenInRect(CGLRect(0, 0, 10, 10));
  ASSERT_EQ(parent->m_drawList.size(), 3u);

  DeleteNode(doomed);
  EXPECT_EQ(parent->m_children.size(), 2u);
  // The deleted node is no longer drawn: the draw list forgot it.
  EXPECT_EQ(parent->m_drawList.size(), 2u);
  parent->Render();

  parent.reset();
  EXPECT_EQ(kept.m_parent, nullptr);  // its parent is gone
  EXPECT_EQ(CGLNode::LiveCount(), before + 1);
  DeleteNode(nullptr);
  DeleteIfOwned(&kept);  // not owned by anyone's children: nothing happens
}

class AnchorTest : public ::testing::Test {
 protected:
  void Configure(CGLNode& node, const std::string& file) {
    const std::string path = m_dir / "node.txt";
    testsupport::WriteFile(path, file);
    ASSERT_TRUE(m_config.Load(path));
    ASSERT_TRUE(node.Configure(&m_config, nullptr));
  }
  testsupport::TempDir m_dir{"anchor"};
  CTextConfig m_config;
};

TEST_F(AnchorTest, StaticAnchorPinsOnlyTheGivenAxis) {
  CGLNode world;
  world.Create(-1000, -1000, 1000, 1000, nullptr, -1, false);
  auto* label = new CGLNode;
  ASSERT_TRUE(label->Create(0, 0, 0, 0, &world, -1, true));
  Configure(*label, "x = 10\r\ny = 20\r\nw = 5\r\nh = 5\r\n#begin_ Static\r\nx = 1\r\n#end\r\n");
  EXPECT_EQ(label->m_rect, CGLRect(10, 20, 15, 25));
  ASSERT_EQ(label->m_children.size(), 1u);
  CGLNode* anchor = label->m_children.front();
  EXPECT_EQ(anchor->m_rect, CGLRect(10, 20, 10, 20));

  // The world scrolls: the label keeps its x relative to the visible area,
  // its y moves with the world.
  label->MoveBy(3, 4);
  EXPECT_EQ(anchor->m_rect, CGLRect(10, 20, 10, 20));  // the anchor keeps its rect
  world.GatherChildrenInRect(CGLRect(5, 10, 300, 400));
  EXPECT_EQ(label->m_rect.x0, 15);
  EXPECT_EQ(label->m_rect.y0, 24);
}

TEST_F(AnchorTest, PixelAnchorKeepsPixelsAndSkipsAnAxisWithoutSize) {
  test::FakeViewport viewport;
  viewport.SetSize(200, 0);  // no height yet
  CGLRoot root;
  root.SetHost(&viewport);
  auto* label = new CGLNode;
  ASSERT_TRUE(label->Create(0, 0, 0, 0, &root, -1, true));
  Configure(*label,
            "x = 1\r\ny = 2\r\nw = 3\r\nh = 4\r\n#begin_ Static_Pixel\r\nx = 20\r\ny = 10\r\n"
            "w = 40\r\nh = 10\r\n#end\r\n");
  // Visible area of 100 x 50 world units from (0, 0): 2 pixels a unit on x.
  root.GatherChildrenInRect(CGLRect(0, 0, 100, 50));
  EXPECT_EQ(label->m_rect, CGLRect(10, 2, 30, 6));  // y left alone without a window height

  viewport.SetSize(200, 100);
  root.GatherChildrenInRect(CGLRect(0, 0, 100, 50));
  EXPECT_EQ(label->m_rect, CGLRect(10, 5, 30, 10));

  viewport.SetSize(0, 0);
  root.GatherChildrenInRect(CGLRect(0, 0, 50, 25));
  EXPECT_EQ(label->m_rect, CGLRect(10, 5, 30, 10));
}

}  // namespace
}  // namespace plivor
