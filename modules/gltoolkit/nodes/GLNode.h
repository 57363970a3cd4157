// The scene node tree. Everything the arranger draws and everything the mouse
// touches is a node: a rectangle in world coordinates with a parent, an
// ordered list of children and virtual members that subclasses override
// (drawing, mouse, selection, drag and drop, timers). The root of a tree
// (GLRoot.h) keeps the per-scene state; several node members only forward
// to it.
//
// A node owns the children whose m_ownedByParent is set; the others belong to
// whoever made them. Every removal path detaches a node (its timer stops and
// the root forgets it) before it leaves the tree.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gltoolkit/GLMath.h"
#include "gltoolkit/nodes/GLRect.h"
#include "gltoolkit/resources/TextConfig.h"

namespace plivor {

struct CGLEffectStyle;
class CGLNode;

// The root class of all scene objects.
class CGLObject {
 public:
  virtual ~CGLObject() = default;

  CGLNode* m_parent = nullptr;  // null for a root or a free node
  CGLRect m_rect;
};

class CGLNode : public CGLObject, public IGLConfigurable {
 public:
  using NodeList = std::vector<CGLNode*>;
  using KeyAccessor = float (*)(const CGLNode*);

  CGLNode();
  CGLNode(const CGLNode&) = delete;
  CGLNode& operator=(const CGLNode&) = delete;

  // ---- virtual members, in the order of the node's table
  // Deletes the owned children (detaching every child), then detaches itself.
  ~CGLNode() override;
  virtual void DeleteChildren();
  // Moves the child's top-left corner to (x, y), then AttachChild.
  virtual void AddChild(CGLNode* child, float x, float y, bool owned);
  // The point, relative to the top-left corner, that must land on a target.
  virtual Float2 GetDragAnchor() { return {0, 0}; }
  // A new node of the same kind (a copy of a dragged node); a plain node here.
  virtual CGLNode* NewNode();
  virtual bool OnCreate() { return true; }
  virtual int32_t GetTypeFlags() { return 0; }
  // The type flags of the nodes this node may be dropped into.
  virtual int32_t GetAcceptMask() { return 0; }
  // Called by the root's countdown; true keeps the timer.
  virtual bool OnTimer() { return false; }
  // The rect becomes the union of the children's (a point at the own top-left
  // corner without children), then OnResize(15).
  virtual void ChildrenBounds();
  virtual void StartTimerFor(CGLNode* node, int32_t ticks, int32_t argument) {}
  virtual void OnNotify(int32_t a, int32_t b, int32_t c, int32_t d) {}
  virtual void StopTimerFor(CGLNode* node) {}
  // The child's index; the child count for a stranger.
  virtual int32_t IndexOfChild(const CGLNode* node);
  virtual bool Intersects(const CGLRect& r);
  virtual void OnMouseEnter(float x, float y) {}
  virtual void OnMouseLeave() {}
  virtual void LeaveTree(int32_t value);
  virtual void OnMoved(float dx, float dy) {}
  virtual bool OnMouseDown(float x, float y) { return false; }
  virtual void OnMouseUp(float x, float y) {}
  virtual void OnDoubleClick(float x, float y) {}
  virtual void OnAuxClick(float x, float y) {}
  virtual bool OnRightMouseDown(float x, float y) { return false; }
  virtual void OnRightMouseUp(float x, float y) {}
  // One snap step per edge x0, y0, x1, y1; 0 or less: no snapping.
  virtual Float4 GetEdgeSnapSteps() { return {-1, -1, -1, -1}; }
  // Edge flags: 1 x0, 2 x1, 4 y0, 8 y1 (15 all).
  virtual void OnResize(int32_t edgeFlags) {}
  // Minimum width, minimum height, maximum width, maximum height.
  virtual Float4 GetSizeLimits();
  virtual Float4 GetLowestEdges();
  virtual Float4 GetHighestEdges();
  virtual void OnEdgeDragEnd(int32_t edgeFlags, const CGLRect& pressRect) {}
  virtual void RequestRefreshFor(CGLNode* node, bool recurse, int32_t flags) {}
  virtual void CancelRefreshFor(CGLNode* node) {}
  virtual void Invalidate(int32_t flags) { RegatherVisible(); }
  virtual void ResetTree();
  virtual void Reset() {}
  virtual void UpdateSelectionInRect(const CGLRect& r, NodeList& list);
  virtual void AddToSelectionInRect(const CGLRect& r, NodeList& list);
  // A press on a background node starts a rubber band.
  virtual bool IsBackground() { return true; }
  virtual bool IsSelectable() { return false; }
  virtual void Select() {}
  virtual void Deselect() {}
  virtual bool IsSelected() { return false; }
  virtual void ForgetNode(CGLNode* node) {}
  virtual void ForgetDeletedNode(CGLNode* node) {}
  // Stops the node's timer and has the root forget it; the node stays in its
  // parent.
  virtual void Detach();
  virtual void OnMouseMove(float x, float y) {}
  // Draw, then Render of every gathered child.
  virtual void Render();
  virtual void SendCommandFrom(CGLNode* sender, const std::string& name, const std::string& data,
                               int32_t v1, int32_t v2, int32_t v3, int32_t v4, int32_t v5) {}
  virtual bool ExcludeFromTargetSearch() { return false; }
  virtual bool IsClickTransparent() { return false; }
  virtual void Draw() {}
  virtual void DrawOverlay() {}
  virtual bool GetQuickTip(CGLEffectStyle& style) { return false; }
  virtual bool OnContextMenu(Float2 point) { return false; }
  virtual void DrawDropAllowed() { Draw(); }
  virtual void DrawDropRefused() { Draw(); }
  // The window size in pixels, as the root knows it; (0, 0) in a tree
  // without root.
  virtual Int2 GetWindowSize();
  virtual bool CanAccept(int32_t a, int32_t b) { return true; }
  // The draw list: the visible children that meet r, each gathered in turn.
  virtual void GatherChildrenInRect(const CGLRect& r);
  // Gathers with the world rectangle visible at depth 0.
  virtual void RegatherVisible();
  virtual void OnTimerStarted(int32_t argument) {}
  // Whether the root runs a timer for node; false in a tree without root.
  virtual bool HasTimer(CGLNode* node);
  virtual Int2 GetAutoScroll() { return {0, 0}; }

  // ---- placement
  // Sets parent, rect and ownership, inserts the node into the parent's
  // children (a negative position appends), then OnCreate; on success
  // OnResize(15) and OnMoved(0, 0). On failure the node leaves the parent
  // again and false comes back; the caller keeps the node.
  bool Create(float x0, float y0, float x1, float y1, CGLNode* parent, int32_t position,
              bool owned);
  // The rect as fractions of the parent's (as given without a parent);
  // appended, owned.
  bool CreateRelative(float fx0, float fy0, float fx1, float fy1, CGLNode* parent);
  // The rect as offsets from the parent's top-left corner; appended, owned.
  bool CreateOffset(float dx0, float dy0, float dx1, float dy1, CGLNode* parent);
  // Inserts before position (a negative one appends); the child's parent is
  // not set. The index.
  int32_t InsertChild(CGLNode* child, int32_t position);
  void AttachChild(CGLNode* child, bool owned);
  void SetRect(const CGLRect& r, int32_t edgeFlags);
  void MoveTo(float x, float y);
  // Moves the node, then its subtree (depth first), calling OnMoved on each.
  void MoveBy(float dx, float dy);
  void ToggleVisible();
  void ReverseChildren();

  // ---- removal
  void RemoveChildAt(int32_t index, bool clearParent);
  void RemoveChild(CGLNode* node, bool clearParent);
  void DeleteChildAt(int32_t index);
  void DeleteChild(CGLNode* node);
  static void RemoveFromParent(CGLNode* node, bool clearParent);

  // ---- queries and forwarders to the root
  CGLNode* GetRoot();
  CGLNode* HitTest(float x, float y);
  // Passes over click-transparent children.
  CGLNode* HitTestEnabled(float x, float y);
  // Passes over children excluded from target searches.
  CGLNode* HitTestForDrop(float x, float y);
  // From start up the parents: the first node whose type flags meet mask.
  static bool FindAncestorOfType(int32_t mask, CGLNode* start, CGLNode*& found);
  // Hit-tests for a drop from start at this node's top-left corner + (dx, dy),
  // then the first ancestor of the hit that this node may be dropped into.
  bool FindTargetAt(CGLNode* start, float dx, float dy, CGLNode*& found);
  void SendCommand(const std::string& name, const std::string& data, int32_t v1, int32_t v2,
                   int32_t v3, int32_t v4, int32_t v5);
  void StartTimer(int32_t ticks, int32_t argument);
  void StopTimer();
  void RequestRefresh(bool recurse, int32_t flags);
  void CancelRefresh();
  bool IsHovered();
  bool IsPressed();
  // The root's last measured seconds per frame; 0 without root.
  float GetFrameTime();
  void Refresh(bool recurse, int32_t flags);
  void RefreshDepth(int32_t depth, int32_t flags);
  void RenderChildren();

  // ---- children held sorted (by left or top edge)
  static float GetLeft(const CGLNode* n) { return n->m_rect.x0; }
  static float GetRight(const CGLNode* n) { return n->m_rect.x1; }
  static float GetTop(const CGLNode* n) { return n->m_rect.y0; }
  static float GetBottom(const CGLNode* n) { return n->m_rect.y1; }
  // The first index whose key is at or above value (bisection).
  static int32_t LowerBoundBy(const NodeList& children, KeyAccessor key, float value);
  // The children with left edges in [a, b), appended in order.
  void CollectChildrenInXRange(float a, float b, NodeList& out);
  int32_t GatherSortedByLeft(const CGLRect& r);
  int32_t GatherSortedByTop(const CGLRect& r);
  // The draw list of sorted children without intersection tests; the index
  // after the last child gathered.
  int32_t GatherSortedRange(const CGLRect& r, KeyAccessor start, KeyAccessor end, float a, float b);

  // ---- selection walks
  void AddToSelectionSortedByTop(const CGLRect& r, NodeList& list);
  void AddToSelectionSortedByLeft(const CGLRect& r, NodeList& list);
  void CollectSelectableInRect(const CGLRect& r, NodeList& list);

  // ---- configuration
  // The rect, then a "Static_Pixel" or "Static" anchor child.
  bool ConfigureOwn(CTextConfig* section, CTextureManager* textures) override;
  void AddStaticAnchor(bool xStatic, bool yStatic);
  void AddStaticPixelAnchor(bool xStatic, bool yStatic, int32_t pixelX, int32_t pixelY,
                            int32_t pixelWidth, int32_t pixelHeight);

  // Nodes alive in the process.
  static int64_t LiveCount();

  bool m_ownedByParent = false;
  NodeList m_children;
  NodeList m_drawList;
  bool m_visible = true;

 private:
  CGLNode* HitTestWith(float x, float y, bool (*skip)(CGLNode*));
  void AddToSelectionSorted(const CGLRect& r, NodeList& list, KeyAccessor start, KeyAccessor end,
                            float a, float b);
  bool SelectIfMeets(const CGLRect& r, NodeList& list);
};

// Deletes the node when it is present and owned by its parent.
void DeleteIfOwned(CGLNode* node);
// Through its parent (DeleteChild) when it has one, else DeleteIfOwned.
void DeleteNode(CGLNode* node);
void DeleteNodes(const CGLNode::NodeList& nodes);

// A child that keeps its parent at a fixed place of the visible area on the
// static axes while the world scrolls.
class CGLStaticAnchor : public CGLNode {
 public:
  CGLStaticAnchor(bool xStatic, bool yStatic) : m_xStatic(xStatic), m_yStatic(yStatic) {}
  bool Intersects(const CGLRect& r) override { return true; }
  bool IsClickTransparent() override { return true; }
  // Keeps its own rect when the parent moves.
  void OnMoved(float dx, float dy) override { m_rect.Offset(-dx, -dy); }
  void GatherChildrenInRect(const CGLRect& r) override;

  bool m_xStatic, m_yStatic;
};

// An anchor that keeps its parent at a fixed pixel place and size.
class CGLStaticPixelAnchor : public CGLStaticAnchor {
 public:
  CGLStaticPixelAnchor(bool xStatic, bool yStatic, int32_t x, int32_t y, int32_t width,
                       int32_t height)
      : CGLStaticAnchor(xStatic, yStatic),
        m_pixelX(x),
        m_pixelY(y),
        m_pixelWidth(width),
        m_pixelHeight(height) {}
  // An axis whose window size is 0 is left alone.
  void GatherChildrenInRect(const CGLRect& r) override;

  int32_t m_pixelX, m_pixelY, m_pixelWidth, m_pixelHeight;
};

}  // namespace plivor
