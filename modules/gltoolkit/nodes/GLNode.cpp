/*
 * Base node of a scene tree. Each node holds a rect, an ordered child list and a draw list, which
 * is the visible children meeting the current visible rect. The gather methods rebuild the draw
 * list; Render, LeaveTree and some selection walks follow it. Children marked as owned are deleted
 * by their parent. Detaching stops a node's timer and has the root forget it. Timers, commands,
 * refreshes and the window size are all handled by the root, reached by walking parents.
 * Sorted-children helpers binary search a range, and static anchors move their parent to follow
 * the visible rect.
 */
#include "gltoolkit/nodes/GLNode.h"

#include <algorithm>
#include <cfloat>
#include <new>

#include "gltoolkit/GLState.h"
#include "gltoolkit/nodes/GLRoot.h"

namespace plivor {

namespace {

// Constructed minus destroyed nodes, reported by LiveCount.
int64_t g_liveNodes = 0;

// Skip predicates for HitTestWith; a true result passes over that child.
bool SkipNothing(CGLNode*) { return false; }
bool SkipClickTransparent(CGLNode* n) { return n->IsClickTransparent(); }
bool SkipExcludedFromTargets(CGLNode* n) { return n->ExcludeFromTargetSearch(); }

}  // namespace

CGLNode::CGLNode() { ++g_liveNodes; }

CGLNode::~CGLNode() {
  // Children go first, while this node is still linked, so their detaching still reaches the root;
  // then this node stops its timer and is forgotten.
  DeleteChildren();
  Detach();
  --g_liveNodes;
}

int64_t CGLNode::LiveCount() { return g_liveNodes; }

// ---------------------------------------------------------------- virtual members

void CGLNode::DeleteChildren() {
  // Taken out first: a child's destructor may reach back into this node.
  NodeList children;
  children.swap(m_children);
  m_drawList.clear();
  // Null entries are skipped. Owned children are deleted along with their subtrees. Unowned ones
  // survive and are unlinked only if they still point here.
  for (CGLNode* child : children) {
    if (!child) continue;
    child->Detach();
    if (child->m_ownedByParent)
      delete child;
    else if (child->m_parent == this)
      child->m_parent = nullptr;
  }
}

void CGLNode::AddChild(CGLNode* child, float x, float y, bool owned) {
  if (!child) return;
  // The move runs before attaching, so it shifts the child's subtree but triggers nothing on this
  // node; the child goes last in the list.
  child->MoveTo(x, y);
  AttachChild(child, owned);
}

// Nothrow new, so the result is null when allocation fails.
CGLNode* CGLNode::NewNode() { return new (std::nothrow) CGLNode(); }

void CGLNode::ChildrenBounds() {
  if (m_children.empty()) {
    // No children collapses the rect to a zero-size point at its top-left.
    m_rect = CGLRect(m_rect.x0, m_rect.y0, m_rect.x0, m_rect.y0);
  } else {
    // The union of the children's rects, seeded with the first one.
    CGLRect u = m_children.front()->m_rect;
    for (const CGLNode* c : m_children) {
      u.x0 = std::min(u.x0, c->m_rect.x0);
      u.y0 = std::min(u.y0, c->m_rect.y0);
      u.x1 = std::max(u.x1, c->m_rect.x1);
      u.y1 = std::max(u.y1, c->m_rect.y1);
    }
    m_rect = u;
  }
  // 15 sets all four edge bits (1|2|4|8, as CGLBlock's flags), reporting every edge as changed.
  OnResize(15);
}

int32_t CGLNode::IndexOfChild(const CGLNode* node) {
  auto it = std::find(m_children.begin(), m_children.end(), node);
  // A missing node yields the child count rather than -1; RemoveChildAt and DeleteChildAt reject
  // that index, and DeleteNode compares against it.
  return static_cast<int32_t>(it - m_children.begin());
}

bool CGLNode::Intersects(const CGLRect& r) { return RectsMeet(m_rect, r); }

void CGLNode::LeaveTree(int32_t value) {
  OnMouseLeave();
  // A copy, since OnMouseLeave code may change the draw list; only drawn children are visited.
  const NodeList drawn = m_drawList;
  for (CGLNode* n : drawn) n->LeaveTree(value);
}

// Minimum width and height 0 with no maximum, in the order CGLBlock reads them.
Float4 CGLNode::GetSizeLimits() { return {0, 0, FLT_MAX, FLT_MAX}; }

// No edge limits: every edge may go anywhere.
Float4 CGLNode::GetLowestEdges() { return {-FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX}; }

Float4 CGLNode::GetHighestEdges() { return {FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX}; }

void CGLNode::ResetTree() {
  // Parent first, then each child's subtree.
  Reset();
  for (CGLNode* c : m_children) c->ResetTree();
}

bool CGLNode::SelectIfMeets(const CGLRect& r, NodeList& list) {
  // Nodes already selected are not listed again, so repeated walks add no duplicates from here.
  if (!IsSelectable() || IsSelected() || !RectsMeet(r, m_rect)) return false;
  Select();
  list.push_back(this);
  return true;
}

void CGLNode::UpdateSelectionInRect(const CGLRect& r, NodeList& list) {
  if (!m_visible) return;
  if (IsSelectable()) {
    const bool meets = RectsMeet(r, m_rect);
    // Brings selection in line with r: nodes that no longer meet it are deselected, and those that
    // do are selected and listed.
    if (!meets && IsSelected()) Deselect();
    if (meets) {
      if (!IsSelected()) Select();
      list.push_back(this);
    }
  }
  // Descends through the draw list only, so children that were not gathered keep their selection.
  for (CGLNode* n : m_drawList) n->UpdateSelectionInRect(r, list);
}

void CGLNode::AddToSelectionInRect(const CGLRect& r, NodeList& list) {
  if (!m_visible) return;
  SelectIfMeets(r, list);
  // Walks all children, drawn or not, and never deselects.
  for (CGLNode* c : m_children) c->AddToSelectionInRect(r, list);
}

void CGLNode::Detach() {
  StopTimer();
  CGLNode* root = GetRoot();
  // A node without a parent is its own root and forgets nothing.
  if (root != this) root->ForgetNode(this);
}

void CGLNode::Render() {
  // Self first, then drawn children, so children paint over their parent; the draw list must have
  // been gathered.
  Draw();
  for (CGLNode* n : m_drawList) n->Render();
}

Int2 CGLNode::GetWindowSize() {
  CGLNode* root = GetRoot();
  // The root answers 0 by 0 unless it overrides this; any other node asks the root.
  return root == this ? Int2{0, 0} : root->GetWindowSize();
}

void CGLNode::GatherChildrenInRect(const CGLRect& r) {
  m_drawList.clear();
  m_drawList.reserve(m_children.size());
  for (size_t i = 0; i < m_children.size(); ++i) {
    CGLNode* c = m_children[i];
    // Hidden children, and those whose rect misses r, are left out along with their subtrees.
    if (!c->m_visible || !c->Intersects(r)) continue;
    m_drawList.push_back(c);
    c->GatherChildrenInRect(r);
  }
}

void CGLNode::RegatherVisible() { GatherChildrenInRect(GLGetVisibleWorldRect(0)); }

bool CGLNode::HasTimer(CGLNode* node) {
  CGLNode* root = GetRoot();
  // The root itself answers false unless overridden, which ends the delegation.
  return root != this && root->HasTimer(node);
}

// ---------------------------------------------------------------- placement

bool CGLNode::Create(float x0, float y0, float x1, float y1, CGLNode* parent, int32_t position,
                     bool owned) {
  // Linked and inserted before OnCreate so OnCreate can see its place in the tree.
  m_parent = parent;
  m_rect = CGLRect(x0, y0, x1, y1);
  m_ownedByParent = owned;
  int32_t index = -1;
  if (parent) index = parent->InsertChild(this, position);
  if (OnCreate()) {
    // On success every edge is reported resized, and a zero move lets subclasses place dependent
    // parts; CGLAnimatedPicture rebuilds its corners there.
    OnResize(15);
    OnMoved(0, 0);
    return true;
  }
  if (parent) {
    // Where it was inserted, unless OnCreate moved it meanwhile.
    if (index < 0 || index >= static_cast<int32_t>(parent->m_children.size()) ||
        parent->m_children[static_cast<size_t>(index)] != this)
      index = parent->IndexOfChild(this);
    // On failure the node is unlinked and its parent pointer cleared but not deleted; the caller
    // deletes it, as AddStaticAnchor does.
    parent->RemoveChildAt(index, true);
  }
  return false;
}

bool CGLNode::CreateRelative(float fx0, float fy0, float fx1, float fy1, CGLNode* parent) {
  // Without a parent the values are used as absolute coordinates.
  if (!parent) return Create(fx0, fy0, fx1, fy1, nullptr, -1, true);
  const CGLRect& p = parent->m_rect;
  const Float2 a = p.PointAt(fx0, fy0);
  const Float2 b = p.PointAt(fx1, fy1);
  return Create(a[0], a[1], b[0], b[1], parent, -1, true);
}

bool CGLNode::CreateOffset(float dx0, float dy0, float dx1, float dy1, CGLNode* parent) {
  // Offsets from the parent's top-left, or from the origin without a parent.
  const float px = parent ? parent->m_rect.x0 : 0;
  const float py = parent ? parent->m_rect.y0 : 0;
  return Create(px + dx0, py + dy0, px + dx1, py + dy1, parent, -1, true);
}

int32_t CGLNode::InsertChild(CGLNode* child, int32_t position) {
  // Any out-of-range position, negative included, appends; the index actually used is returned.
  if (position < 0 || position >= static_cast<int32_t>(m_children.size())) {
    m_children.push_back(child);
    return static_cast<int32_t>(m_children.size()) - 1;
  }
  m_children.insert(m_children.begin() + position, child);
  return position;
}

void CGLNode::AttachChild(CGLNode* child, bool owned) {
  if (!child) return;
  // Only links the child: nothing is created, moved or resized.
  m_children.push_back(child);
  child->m_parent = this;
  child->m_ownedByParent = owned;
}

void CGLNode::SetRect(const CGLRect& r, int32_t edgeFlags) {
  // Moves first when the top-left changes, so OnMoved and the children follow; then the size is
  // applied. Children are moved, not resized.
  if (r.x0 != m_rect.x0 || r.y0 != m_rect.y0) MoveTo(r.x0, r.y0);
  m_rect = r;
  OnResize(edgeFlags);
}

void CGLNode::MoveTo(float x, float y) { MoveBy(x - m_rect.x0, y - m_rect.y0); }

void CGLNode::MoveBy(float dx, float dy) {
  // Own rect, then OnMoved, then each child's subtree by the same delta.
  m_rect.Offset(dx, dy);
  OnMoved(dx, dy);
  for (size_t i = 0; i < m_children.size(); ++i) m_children[i]->MoveBy(dx, dy);
}

void CGLNode::ToggleVisible() {
  m_visible = !m_visible;
  // The parent is refreshed with its children; draw lists are not regathered here.
  if (m_parent) m_parent->Refresh(true, 0);
}

// The order matters: hit tests take the first matching child, and the sorted helpers expect
// children ordered by an edge.
void CGLNode::ReverseChildren() { std::reverse(m_children.begin(), m_children.end()); }

// ---------------------------------------------------------------- removal

void CGLNode::RemoveChildAt(int32_t index, bool clearParent) {
  // Rejects the child-count index that IndexOfChild returns for a missing node.
  if (index < 0 || index >= static_cast<int32_t>(m_children.size())) return;
  CGLNode* child = m_children[static_cast<size_t>(index)];
  child->Detach();
  // Detach may have run code that changed the list: take the child out
  // wherever it is now (most often still at index).
  const auto at = static_cast<size_t>(index);
  auto it = at < m_children.size() && m_children[at] == child
                ? m_children.begin() + index
                : std::find(m_children.begin(), m_children.end(), child);
  if (it != m_children.end()) m_children.erase(it);
  auto drawn = std::find(m_drawList.begin(), m_drawList.end(), child);
  // Also dropped from the draw list, so Render no longer reaches it.
  if (drawn != m_drawList.end()) m_drawList.erase(drawn);
  // Without clearing, the child still points here although it is no longer listed.
  if (clearParent) child->m_parent = nullptr;
}

void CGLNode::RemoveChild(CGLNode* node, bool clearParent) {
  RemoveChildAt(IndexOfChild(node), clearParent);
}

void CGLNode::DeleteChildAt(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(m_children.size())) return;
  // Kept before removal; deleted afterwards only if owned, so an unowned child survives unlinked.
  CGLNode* child = m_children[static_cast<size_t>(index)];
  RemoveChildAt(index, true);
  DeleteIfOwned(child);
}

void CGLNode::DeleteChild(CGLNode* node) { DeleteChildAt(IndexOfChild(node)); }

void CGLNode::RemoveFromParent(CGLNode* node, bool clearParent) {
  // Does nothing for null or parentless nodes.
  if (node && node->m_parent) node->m_parent->RemoveChild(node, clearParent);
}

void DeleteIfOwned(CGLNode* node) {
  // Ownership is the only test, so an owned node with no parent is still deleted.
  if (node && node->m_ownedByParent) delete node;
}

void DeleteNode(CGLNode* node) {
  if (!node) return;
  if (node->m_parent) {
    CGLNode* parent = node->m_parent;
    // Goes through the parent when it is listed there, so it is unlinked before deletion;
    // otherwise it is deleted only if owned.
    if (parent->IndexOfChild(node) < static_cast<int32_t>(parent->m_children.size())) {
      parent->DeleteChild(node);
      return;
    }
  }
  DeleteIfOwned(node);
}

void DeleteNodes(const CGLNode::NodeList& nodes) {
  for (CGLNode* n : nodes) DeleteNode(n);
}

// ---------------------------------------------------------------- queries

CGLNode* CGLNode::GetRoot() {
  CGLNode* n = this;
  while (n->m_parent) n = n->m_parent;
  return n;
}

CGLNode* CGLNode::HitTestWith(float x, float y, bool (*skip)(CGLNode*)) {
  CGLNode* current = this;
  for (;;) {
    CGLNode* next = nullptr;
    for (CGLNode* c : current->m_children) {
      // The first qualifying child in list order wins over later overlapping ones. The search
      // covers all children, not just drawn ones.
      if (c->m_visible && c->m_rect.Contains(x, y) && !skip(c)) {
        next = c;
        break;
      }
    }
    // Returns the deepest hit, or this node when no child contains the point; this node's own rect
    // is never tested.
    if (!next) return current;
    current = next;
  }
}

CGLNode* CGLNode::HitTest(float x, float y) { return HitTestWith(x, y, SkipNothing); }

CGLNode* CGLNode::HitTestEnabled(float x, float y) {
  return HitTestWith(x, y, SkipClickTransparent);
}

CGLNode* CGLNode::HitTestForDrop(float x, float y) {
  return HitTestWith(x, y, SkipExcludedFromTargets);
}

bool CGLNode::FindAncestorOfType(int32_t mask, CGLNode* start, CGLNode*& found) {
  // Starts with start itself; a null start finds nothing.
  for (CGLNode* n = start; n; n = n->m_parent) {
    if (n->GetTypeFlags() & mask) {
      found = n;
      return true;
    }
  }
  return false;
}

bool CGLNode::FindTargetAt(CGLNode* start, float dx, float dy, CGLNode*& found) {
  if (!start) return false;
  // Probes at this node's top-left shifted by (dx, dy), then climbs from the hit towards the root
  // for a node whose type flags meet this node's accept mask.
  CGLNode* hit = start->HitTestForDrop(m_rect.x0 + dx, m_rect.y0 + dy);
  return FindAncestorOfType(GetAcceptMask(), hit, found);
}

void CGLNode::SendCommand(const std::string& name, const std::string& data, int32_t v1, int32_t v2,
                          int32_t v3, int32_t v4, int32_t v5) {
  GetRoot()->SendCommandFrom(this, name, data, v1, v2, v3, v4, v5);
}

void CGLNode::StartTimer(int32_t ticks, int32_t argument) {
  GetRoot()->StartTimerFor(this, ticks, argument);
}

void CGLNode::StopTimer() { GetRoot()->StopTimerFor(this); }

bool CGLNode::IsHovered() {
  const auto* root = dynamic_cast<const CGLRootBase*>(GetRoot());
  // A root that is not a CGLRootBase never reports a hovered node.
  return root && root->GetHoverNode() == this;
}

void CGLNode::RequestRefresh(bool recurse, int32_t flags) {
  GetRoot()->RequestRefreshFor(this, recurse, flags);
}

void CGLNode::CancelRefresh() { GetRoot()->CancelRefreshFor(this); }

void CGLNode::Refresh(bool recurse, int32_t flags) {
  // Children first, then this node.
  if (recurse)
    for (size_t i = 0; i < m_children.size(); ++i) m_children[i]->Refresh(true, flags);
  Invalidate(flags);
}

void CGLNode::RefreshDepth(int32_t depth, int32_t flags) {
  // This node, then children down to depth levels: depth 0 refreshes only this node, depth 1 its
  // children too.
  Invalidate(flags);
  if (depth > 0)
    for (size_t i = 0; i < m_children.size(); ++i) m_children[i]->RefreshDepth(depth - 1, flags);
}

void CGLNode::RenderChildren() {
  // Uses every child, not the gathered draw list.
  for (CGLNode* c : m_children) c->Render();
}

// ---------------------------------------------------------------- sorted children

int32_t CGLNode::LowerBoundBy(const NodeList& children, KeyAccessor key, float value) {
  // First index whose key is at least value, for children sorted by key in ascending order;
  // returns the count when all keys are smaller.
  const int32_t count = static_cast<int32_t>(children.size());
  if (count == 0) return 0;
  // After this the answer lies in [0, count - 1], so hi can start as a valid candidate.
  if (key(children.back()) < value) return count;
  int32_t lo = 0, hi = count - 1;
  // Keeps key(hi) >= value while narrowing to two neighbours. For keys 0, 10, 20, 30 and value 15:
  // mid 1 sets lo = 1, mid 2 sets hi = 2, and since key(1) < 15 the result is 2.
  while (hi - lo > 1) {
    const int32_t mid = (lo + hi) / 2;
    if (value <= key(children[static_cast<size_t>(mid)]))
      hi = mid;
    else
      lo = mid;
  }
  // The lo test covers a value at or below the first key.
  return value <= key(children[static_cast<size_t>(lo)]) ? lo : hi;
}

void CGLNode::CollectChildrenInXRange(float a, float b, NodeList& out) {
  // Children whose left edge lies in [a, b), for children sorted by left edge.
  const int32_t from = LowerBoundBy(m_children, GetLeft, a);
  const int32_t to = LowerBoundBy(m_children, GetLeft, b);
  for (int32_t i = from; i < to; ++i) out.push_back(m_children[static_cast<size_t>(i)]);
}

int32_t CGLNode::GatherSortedRange(const CGLRect& r, KeyAccessor start, KeyAccessor end, float a,
                                   float b) {
  m_drawList.clear();
  m_drawList.reserve(m_children.size());
  // From the first child whose end reaches a to the first whose start reaches b, which relies on
  // children being sorted by both keys. A child starting exactly at b is left out.
  const int32_t lo = LowerBoundBy(m_children, end, a);
  const int32_t hi = LowerBoundBy(m_children, start, b);
  for (int32_t i = lo; i < hi && i < static_cast<int32_t>(m_children.size()); ++i) {
    CGLNode* c = m_children[static_cast<size_t>(i)];
    // Children in range are not checked against the other axis, unlike GatherChildrenInRect, but
    // each still gathers its own children against r.
    if (!c->m_visible) continue;
    m_drawList.push_back(c);
    c->GatherChildrenInRect(r);
  }
  // One past the last child considered.
  return hi;
}

int32_t CGLNode::GatherSortedByLeft(const CGLRect& r) {
  return GatherSortedRange(r, GetLeft, GetRight, r.x0, r.x1);
}

int32_t CGLNode::GatherSortedByTop(const CGLRect& r) {
  return GatherSortedRange(r, GetTop, GetBottom, r.y0, r.y1);
}

// ---------------------------------------------------------------- selection walks

void CGLNode::AddToSelectionSorted(const CGLRect& r, NodeList& list, KeyAccessor start,
                                   KeyAccessor end, float a, float b) {
  if (!m_visible) return;
  // This node is considered first, then only children in the sorted range, each by the full walk.
  SelectIfMeets(r, list);
  const int32_t lo = LowerBoundBy(m_children, end, a);
  const int32_t hi = LowerBoundBy(m_children, start, b);
  for (int32_t i = lo; i < hi && i < static_cast<int32_t>(m_children.size()); ++i)
    m_children[static_cast<size_t>(i)]->AddToSelectionInRect(r, list);
}

void CGLNode::AddToSelectionSortedByTop(const CGLRect& r, NodeList& list) {
  AddToSelectionSorted(r, list, GetTop, GetBottom, r.y0, r.y1);
}

void CGLNode::AddToSelectionSortedByLeft(const CGLRect& r, NodeList& list) {
  AddToSelectionSorted(r, list, GetLeft, GetRight, r.x0, r.x1);
}

void CGLNode::CollectSelectableInRect(const CGLRect& r, NodeList& list) {
  // Prunes whole subtrees that miss r and follows drawn children only. Selectable nodes are listed
  // whether or not they are selected, and nothing is selected.
  if (!m_visible || !RectsMeet(r, m_rect)) return;
  if (IsSelectable()) list.push_back(this);
  for (CGLNode* n : m_drawList) n->CollectSelectableInRect(r, list);
}

// ---------------------------------------------------------------- configuration

bool CGLNode::ConfigureOwn(CTextConfig* section, CTextureManager* textures) {
  ReadConfigRect(m_rect.x0, m_rect.y0, m_rect.x1, m_rect.y1, section);
  if (!section) return true;
  // "Static_Pixel" wins over "Static", so at most one anchor is added.
  if (CTextConfig* p = section->FindSection("Static_Pixel")) {
    CGLConfigRect pixels;
    pixels.ConfigureOwn(p, textures);
    // An axis counts as static when any of its position or size keys is given; "XStatic" or
    // "YStatic" overrides that.
    bool xStatic = p->HasKey("x") || p->HasKey("x1") || p->HasKey("w");
    bool yStatic = p->HasKey("y") || p->HasKey("y1") || p->HasKey("h");
    if (p->HasKey("XStatic")) xStatic = p->GetBool();
    if (p->HasKey("YStatic")) yStatic = p->GetBool();
    AddStaticPixelAnchor(xStatic, yStatic, TruncToInt(pixels.x0), TruncToInt(pixels.y0),
                         TruncToInt(pixels.x1 - pixels.x0), TruncToInt(pixels.y1 - pixels.y0));
  } else if (CTextConfig* q = section->FindSection("Static")) {
    // Only position keys count here.
    const bool xStatic = q->HasKey("x") || q->HasKey("x1");
    const bool yStatic = q->HasKey("y") || q->HasKey("y1");
    AddStaticAnchor(xStatic, yStatic);
  }
  return true;
}

void CGLNode::AddStaticAnchor(bool xStatic, bool yStatic) {
  // The anchor is a zero-size owned child at this node's top-left; it is deleted when Create
  // fails, since Create only unlinks.
  auto* anchor = new (std::nothrow) CGLStaticAnchor(xStatic, yStatic);
  if (!anchor) return;
  if (!anchor->Create(m_rect.x0, m_rect.y0, m_rect.x0, m_rect.y0, this, -1, true)) delete anchor;
}

void CGLNode::AddStaticPixelAnchor(bool xStatic, bool yStatic, int32_t pixelX, int32_t pixelY,
                                   int32_t pixelWidth, int32_t pixelHeight) {
  auto* anchor = new (std::nothrow)
      CGLStaticPixelAnchor(xStatic, yStatic, pixelX, pixelY, pixelWidth, pixelHeight);
  if (!anchor) return;
  if (!anchor->Create(m_rect.x0, m_rect.y0, m_rect.x0, m_rect.y0, this, -1, true)) delete anchor;
}

// ---------------------------------------------------------------- anchors

void CGLStaticAnchor::GatherChildrenInRect(const CGLRect& r) {
  if (!m_parent) return;
  const CGLRect& p = m_parent->m_rect;
  // On a static axis the parent's top-left goes to the visible rect's corner plus this anchor's
  // own x0 or y0; the other axis keeps the parent's position.
  m_parent->MoveTo(m_xStatic ? r.x0 + m_rect.x0 : p.x0, m_yStatic ? r.y0 + m_rect.y0 : p.y0);
}

void CGLStaticPixelAnchor::GatherChildrenInRect(const CGLRect& r) {
  if (!m_parent) return;
  const Int2 size = GetWindowSize();
  const float w = static_cast<float>(size[0]), h = static_cast<float>(size[1]);
  const CGLRect p = m_parent->m_rect;
  float x = p.x0, width = p.x1 - p.x0, y = p.y0, height = p.y1 - p.y0;
  if (m_xStatic && w > 0) {
    // Pixels become world units by the ratio of the visible rect to the window: pixel 100 in an
    // 800-pixel window over world 0 to 4 gives x = 0.5.
    x = r.x0 + (static_cast<float>(m_pixelX) / w) * (r.x1 - r.x0);
    width = (static_cast<float>(m_pixelWidth) / w) * (r.x1 - r.x0);
  }
  if (m_yStatic && h > 0) {
    y = r.y0 + (static_cast<float>(m_pixelY) / h) * (r.y1 - r.y0);
    height = (static_cast<float>(m_pixelHeight) / h) * (r.y1 - r.y0);
  }
  // An axis that is not static, or whose window size is 0, keeps the parent's values; with both
  // sizes at 0 nothing changes.
  if (w <= 0 && h <= 0) return;
  // MoveTo runs first so OnMoved and the children follow; SetRect then applies the size with all
  // edges flagged.
  m_parent->MoveTo(x, y);
  m_parent->SetRect(CGLRect(x, y, x + width, y + height), 15);
}

}  // namespace plivor
