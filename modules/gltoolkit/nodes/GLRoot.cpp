/*
 * Implements the scene root's mouse routing, refresh queue, countdown timers and quick tip,
 * together with the selection group and rubber-band frame used for selecting and dragging. CGLRoot
 * sees each mouse event first and chooses one path: start a band, toggle the selection, wait for
 * the drag threshold, or pass the event to CGLRootBase, which tracks the hover and pressed nodes.
 * On release, a band merges the saved selection back, and a drag that has started asks the group
 * to drop each node into the target found under its anchor. Refreshes and timers are served from
 * snapshots, so callbacks may queue, stop or delete nodes while a walk is running.
 */
#include "gltoolkit/nodes/GLRoot.h"

#include <GL/gl.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <new>
#include <set>
#include <vector>

#include "gltoolkit/GLState.h"
#include "gltoolkit/GLUtilities.h"
#include "gltoolkit/nodes/GLViewport.h"
#include "gltoolkit/resources/BitmapFont.h"
#include "zvac/ZvClock.h"

namespace plivor {

namespace {

// Null for a null node, or when the node's root is not a CGLRootBase.
CGLRootBase* RootBaseOf(CGLNode* node) {
  return node ? dynamic_cast<CGLRootBase*>(node->GetRoot()) : nullptr;
}

// A selection node placed at (0, 0, 1, 1) under parent (appended, owned),
// hidden; null, the node deleted, when it cannot be placed.
template <class T>
T* PlaceHidden(T* node, CGLNode* parent) {
  // Failure covers both a null allocation and a refused Create; in either case nothing else holds
  // the node, so it is deleted here.
  if (node && parent && node->Create(0, 0, 1, 1, parent, -1, true)) {
    node->m_visible = false;
    return node;
  }
  delete node;
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- quick tip

void CGLQuickTip::SetTip(const CGLEffectStyle& description, float x, float y) {
  // The description is copied first and read through the copy, so the caller's object may be a
  // temporary.
  m_description = description;
  const CGLEffectStyle& d = m_description;
  SetColour(d.textColour[0], d.textColour[1], d.textColour[2], d.textAlpha);
  m_frame.m_colour = {d.fillColour[0], d.fillColour[1], d.fillColour[2], d.fillAlpha};
  CVector3 outline;
  // Randomize is given the outline brightness, so each call may pick a different outline colour.
  outline.Randomize(d.outlineBrightness);
  m_frame.m_outline[0] = outline.x;
  m_frame.m_outline[1] = outline.y;
  m_frame.m_outline[2] = outline.z;
  // Colours are set even without a font or face; only the layout, move and margin need both.
  if (!m_font || !m_face) return;
  SetText(d.text, m_face);
  UpdateFrame();
  MoveTo(x + d.offsetX, y + d.offsetY);
  ExpandBounds(d.tipMargin);
}

void CGLQuickTip::Draw() {
  // Without a font there is no texture to bind, so no GL state is touched.
  if (!m_font) return;
  GLSetEnable(GL_BLEND, true);
  GLSetBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(m_font->GetTexture()));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  CGLText::Draw();
  // Restored in reverse order of the Set calls.
  GLRestoreBlendFunc();
  GLRestoreEnable(GL_BLEND);
}

// ---------------------------------------------------------------- rubber band

CGLSelectionFrame::CGLSelectionFrame() {
  // A unit quad at the origin, opaque white, serves as the fill template; Draw copies it and
  // overrides its rect and depth.
  m_quad.m_rect = CGLRect(-0.5f, -0.5f, 0.5f, 0.5f);
  m_quad.m_colour = {1, 1, 1, 1};
}

void CGLSelectionFrame::GatherChildrenInRect(const CGLRect& r) {
  m_seenRect = r;
  CGLNode::GatherChildrenInRect(r);
}

// Each axis is sorted: a band from (5, 8) to (2, 3) gives (2, 3, 5, 8).
CGLRect CGLSelectionFrame::GetNormalizedRect() const {
  return {std::min(m_band[0], m_band[2]), std::min(m_band[1], m_band[3]),
          std::max(m_band[0], m_band[2]), std::max(m_band[1], m_band[3])};
}

void CGLSelectionFrame::SetStyle(int32_t texture, float r, float g, float b, float a, float s1,
                                 float s2, float s3, float s4) {
  m_frameTexture = texture;
  m_frameColour = {r, g, b, a};
  m_style = {s1, s2, s3, s4};
}

void CGLSelectionFrame::SetColour(bool fill, float r, float g, float b, float a) {
  m_fill = fill;
  m_quad.m_colour = {r, g, b, a};
}

void CGLSelectionFrame::Draw() {
  // The sorted band is used, so a band dragged up or left still draws a positive rect.
  const CGLRect band = GetNormalizedRect();
  GLSetEnable(GL_BLEND, true);
  GLSetBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  if (m_fill) {
    // A local copy leaves m_quad's own rect unchanged between frames.
    CGLQuad quad = m_quad;
    quad.m_rect = band;
    quad.m_depth = m_z;
    quad.Draw();
  }
  if (m_frameOn) {
    CGLRectOutline outline(m_z);
    outline.m_rect = band;
    outline.m_outline = m_frameColour;
    glDisable(GL_TEXTURE_2D);
    outline.DrawOutline();
  }
  GLRestoreBlendFunc();
  GLRestoreEnable(GL_BLEND);
}

// ---------------------------------------------------------------- selection group

CGLSelectionGroup::~CGLSelectionGroup() {
  // FreeHeld already empties the children and the draw list; the saved nodes are dropped without
  // being told.
  FreeHeld();
  m_saved.clear();
}

bool CGLSelectionGroup::Contains(const CGLNode* node) const {
  return std::find(m_children.begin(), m_children.end(), node) != m_children.end();
}

void CGLSelectionGroup::FreeHeld() {
  // The held list is swapped out first, so m_held is already empty while nodes are deleted.
  NodeList held;
  held.swap(m_held);
  m_children.clear();
  m_drawList.clear();
  for (CGLNode* n : held)
    if (n->m_ownedByParent && (n->m_parent == this || n->m_parent == nullptr)) {
      // Only owned nodes whose parent is this group or none are deleted, so a node already placed
      // elsewhere stays with its new parent.
      n->m_parent = nullptr;
      delete n;
    }
}

void CGLSelectionGroup::Render() {
  // The model-view matrix is saved, reset and moved by the snapped drag offset, so the dragged
  // nodes draw at their own rects plus the offset.
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  const Float2 offset = SnappedOffset();
  glTranslatef(offset[0], offset[1], 0);
  glEnable(GL_TEXTURE_2D);
  glDisable(GL_BLEND);
  const CGLRect visible = GLGetVisibleWorldRect(0);
  // Gathering fills the draw list that DrawDragged walks.
  GatherChildrenInRect(visible);
  DrawDragged(visible);
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
}

void CGLSelectionGroup::DrawDragged(const CGLRect&) {
  // Copied so that a callback changing the draw list cannot break the loop.
  const NodeList drawn = m_drawList;
  for (CGLNode* n : drawn) {
    if (!Contains(n)) continue;
    CGLNode* target = nullptr;
    // Each node is checked against the node under its anchor at the current snapped offset.
    if (FindTarget(n, target))
      n->DrawDropAllowed();
    else
      n->DrawDropRefused();
  }
}

void CGLSelectionGroup::CopySelection() {
  NodeList copies, deselected;
  const NodeList sources = m_children;
  for (CGLNode* source : sources) {
    CGLNode* copy = source->NewNode();
    // The source is deselected by updating it against (0, 0, -1, -1), which IsEmpty reports as
    // empty because 0 > -1.
    source->UpdateSelectionInRect(CGLRect(0, 0, -1, -1), deselected);
    // A source that could not be copied leaves the selection but is still deselected.
    if (!copy) continue;
    // The copy takes the group as parent and is owned, which is exactly what FreeHeld checks
    // before deleting.
    copy->m_parent = this;
    copy->m_ownedByParent = true;
    copies.push_back(copy);
    m_held.push_back(copy);
  }
  m_children = std::move(copies);
  m_drawList.clear();
}

void CGLSelectionGroup::LiftSelection() {
  const NodeList selected = m_children;
  for (CGLNode* n : selected) {
    // The node stays alive in m_held, so FreeHeld can free it if it is never dropped.
    RemoveFromParent(n, true);
    m_held.push_back(n);
  }
}

void CGLSelectionGroup::Drop() {
  CGLNode* root = m_parent;
  const Float2 offset = SnappedOffset();
  NodeList doomed;
  const NodeList selected = m_children;
  for (CGLNode* n : selected) {
    // Deleting an earlier node in this loop may already have removed this one.
    if (!Contains(n)) continue;  // gone meanwhile
    CGLNode* target = nullptr;
    if (!root || !FindTarget(n, target)) {
      // A node without a target leaves both lists before deletion, so neither list keeps a
      // dangling pointer.
      const auto it = std::find(m_children.begin(), m_children.end(), n);
      if (it != m_children.end()) m_children.erase(it);
      const auto held = std::find(m_held.begin(), m_held.end(), n);
      if (held != m_held.end()) m_held.erase(held);
      if (n->m_parent == this) n->m_parent = nullptr;
      DeleteIfOwned(n);
      continue;
    }
    // The landing point is the node's own corner plus the offset: with x0 = 3 and offset 2 it
    // lands at x = 5 and replaces the target's children between 4.875 and 5.125.
    const float x = n->m_rect.x0 + offset[0];
    const float y = n->m_rect.y0 + offset[1];
    target->CollectChildrenInXRange(x - 0.125f, x + 0.125f, doomed);
    target->AddChild(n, x, y, n->m_ownedByParent);
  }
  m_held.clear();  // every node held is in a target now, or gone
  // What the dropped nodes replace goes, once each; the dropped nodes stay,
  // also where one landed on another, and so does a node that holds one.
  const auto holdsSelected = [this](const CGLNode* d) {
    // True when d is a dropped node or one of its ancestors; such a node is spared.
    for (const CGLNode* n : m_children)
      for (const CGLNode* p = n; p; p = p->m_parent)
        if (p == d) return true;
    return false;
  };
  NodeList unique;
  // Duplicates are removed so that DeleteNodes sees each node once.
  for (CGLNode* d : doomed)
    if (!holdsSelected(d) && std::find(unique.begin(), unique.end(), d) == unique.end())
      unique.push_back(d);
  DeleteNodes(unique);
}

void CGLSelectionGroup::StartDrag(bool move) {
  if (move)
    LiftSelection();
  else
    CopySelection();
  ChildrenBounds();
}

void CGLSelectionGroup::ClearAll() {
  FreeHeld();
  m_cursor = 0;
}

CGLNode* CGLSelectionGroup::First() {
  m_cursor = 0;
  return Next();
}

CGLNode* CGLSelectionGroup::Next() {
  // Null for a negative cursor or past the end, and the cursor advances only on a hit: with three
  // nodes, First and then three calls to Next return the three nodes and then null.
  if (m_cursor < 0 || m_cursor >= static_cast<int32_t>(m_children.size())) return nullptr;
  return m_children[static_cast<size_t>(m_cursor++)];
}

void CGLSelectionGroup::TellSelected() {
  // Iterates a copy so Select callbacks may change the list.
  const NodeList selected = m_children;
  for (CGLNode* n : selected) n->Select();
}

void CGLSelectionGroup::TellDeselected() {
  const NodeList selected = m_children;
  for (CGLNode* n : selected) n->Deselect();
}

void CGLSelectionGroup::ReselectSaved() {
  const NodeList saved = m_saved;
  for (CGLNode* n : saved) n->Select();
}

void CGLSelectionGroup::SaveSelection() {
  // Appended, so saving twice without MergeSaved keeps duplicates.
  m_saved.insert(m_saved.end(), m_children.begin(), m_children.end());
}

void CGLSelectionGroup::MergeSaved() {
  m_children.insert(m_children.end(), m_saved.begin(), m_saved.end());
  m_saved.clear();
}

void CGLSelectionGroup::DeleteSelection() {
  // The hover is cleared first, so no deleted node remains the root's hover.
  if (CGLRootBase* root = RootBaseOf(this)) root->SetHoverNode(nullptr, 0, 0);
  NodeList selected;
  selected.swap(m_children);
  m_drawList.clear();
  const std::set<CGLNode*> chosen(selected.begin(), selected.end());
  NodeList doomed;
  for (CGLNode* n : selected) {
    bool underChosen = false;
    // A node is deleted on its own only when no ancestor is also chosen: selecting a parent P and
    // its child C dooms only P, and C goes with it.
    for (CGLNode* p = n->m_parent; p && !underChosen; p = p->m_parent)
      underChosen = chosen.count(p);
    if (!underChosen) doomed.push_back(n);
  }
  DeleteNodes(doomed);
}

void CGLSelectionGroup::SetDragOffset(float dx, float dy) {
  m_dragOffset = {dx, dy};
  // OnDragOffsetChanged runs only while the group is visible, that is while a drag is shown.
  if (m_visible) OnDragOffsetChanged();
}

Float2 CGLSelectionGroup::Snap(float x, float y) const {
  Float2 p{x, y};
  for (int i = 0; i < 2; ++i) {
    const float s = m_gridStep[static_cast<size_t>(i)];
    // Each axis is rounded to a multiple of its step, halves away from zero; a step of 0 leaves
    // that axis as it is. With step 10, 15 gives 20, -15 gives -20 and 14 gives 10.
    if (s != 0) p[static_cast<size_t>(i)] = s * static_cast<float>(RoundHalfAway(p[i] / s));
  }
  return p;
}

bool CGLSelectionGroup::FindTarget(CGLNode* node, CGLNode*& target) {
  if (!node || !m_parent) return false;
  const Float2 offset = SnappedOffset();
  const Float2 anchor = node->GetDragAnchor();
  return node->FindTargetAt(m_parent, offset[0] + anchor[0], offset[1] + anchor[1], target);
}

// ---------------------------------------------------------------- root base

CGLRootBase::CGLRootBase() {
  m_rect = CGLRect(-10000, -10000, 10000, 10000);
  // The tip has no parent and starts hidden; only DrawQuickTip renders it.
  m_quickTip.Create(0, 0, 4, 4, nullptr, -1, false);
  m_quickTip.m_visible = false;
}

CGLRootBase::~CGLRootBase() {
  m_refreshQueue.clear();
  m_refreshBatch.clear();
  m_hover = m_pressed = nullptr;
}

void CGLRootBase::RequestRefreshFor(CGLNode* node, bool recurse, int32_t flags) {
  if (!node) return;
  m_refreshPending = true;
  auto it = m_refreshQueue.find(node);
  // A node queued twice keeps its first recurse choice and ORs in the new flags: flags 1 then 4
  // give 5.
  if (it != m_refreshQueue.end())
    it->second.flags |= flags;
  else
    m_refreshQueue.emplace(node, RefreshEntry{recurse, flags});
}

void CGLRootBase::CancelRefreshFor(CGLNode* node) {
  // Removed from both maps, so a batch being served does not refresh the node.
  m_refreshQueue.erase(node);
  m_refreshBatch.erase(node);
}

void CGLRootBase::ForgetNode(CGLNode* node) {
  CancelRefreshFor(node);
  // The hover and pressed pointers are dropped, so no later event reaches the forgotten node.
  if (m_hover == node) m_hover = nullptr;
  if (m_pressed == node) m_pressed = nullptr;
}

void CGLRootBase::ProcessRefreshQueue() {
  if (!m_refreshPending) return;
  // Served from a batch of its own: a refresh may queue, cancel or delete
  // nodes meanwhile. Requests made now wait for the next frame.
  m_refreshBatch.swap(m_refreshQueue);
  m_refreshQueue.clear();
  m_refreshPending = false;
  while (!m_refreshBatch.empty()) {
    // Each entry is erased before its Refresh, so a refresh that cancels nodes can only remove
    // entries still waiting.
    const auto it = m_refreshBatch.begin();
    CGLNode* node = it->first;
    const RefreshEntry entry = it->second;
    m_refreshBatch.erase(it);
    node->Refresh(entry.recurse, entry.flags);
  }
  if (m_host) m_host->RequestRedraw(true);
  // Pending again only if refreshes were requested during the batch.
  m_refreshPending = !m_refreshQueue.empty();
}

void CGLRootBase::ClearRefreshQueue() {
  m_refreshQueue.clear();
  m_refreshBatch.clear();
  m_refreshPending = false;
}

// Zero when the node's root is not a CGLRootBase.
float CGLNode::GetFrameTime() {
  const auto* root = dynamic_cast<const CGLRootBase*>(GetRoot());
  return root ? root->GetFrameTime() : 0.0f;
}

void CGLRootBase::Render() {
  m_frameTimer.Measure();
  if (m_processRefreshInRender) ProcessRefreshQueue();
  CGLNode::Render();
  // Drawn last, over the tree.
  if (m_renderTip) DrawQuickTip();
}

void CGLRootBase::SendCommandFrom(CGLNode* sender, const std::string& name, const std::string& data,
                                  int32_t v1, int32_t v2, int32_t v3, int32_t v4, int32_t v5) {
  if (m_commandReceiver) m_commandReceiver->OnNodeCommand(sender, name, data, v1, v2, v3, v4, v5);
}

Int2 CGLRootBase::GetWindowSize() { return m_host ? m_host->GetSize() : Int2{0, 0}; }

void CGLRootBase::GatherChildrenInRect(const CGLRect& r) {
  // Remembered so that RegatherVisible can repeat the gather.
  m_visibleRect = r;
  CGLNode::GatherChildrenInRect(r);
}

void CGLRootBase::SetHoverNode(CGLNode* node, float x, float y) {
  if (node == m_hover) return;
  CGLNode* old = m_hover;
  m_hover = node;
  if (old) old->OnMouseLeave();
  // OnMouseLeave may have changed the hover, so enter fires only when the new node is still the
  // hover.
  if (node && m_hover == node) node->OnMouseEnter(x, y);
}

CGLNode* CGLRootBase::FindClickTarget(float x, float y) {
  // Climbs the parent chain from the hit node until one node accepts the press.
  for (CGLNode* n = HitTestEnabled(x, y); n; n = n->m_parent)
    if (n->OnMouseDown(x, y)) return n;
  return nullptr;
}

bool CGLRootBase::ContextMenuAt(float x, float y) {
  for (CGLNode* n = HitTestEnabled(x, y); n; n = n->m_parent)
    if (n->OnContextMenu({x, y})) return true;
  return false;
}

void CGLRootBase::OnMouseDown(float x, float y, int32_t flags) {
  m_pressPos = {x, y};
  HoldPress(FindClickTarget(x, y), x, y);
}

void CGLRootBase::PressNode(CGLNode* node, float x, float y) {
  m_pressPos = {x, y};
  // Only the given node is asked, with no climbing; if it refuses, no node is pressed, but the
  // button still counts as held.
  HoldPress(node && node->OnMouseDown(x, y) ? node : nullptr, x, y);
}

void CGLRootBase::HoldPress(CGLNode* pressed, float x, float y) {
  m_pressed = pressed;
  m_leftDown = true;
  UpdateQuickTip(x, y);
  if (m_host) m_host->OnMousePressed();
}

void CGLRootBase::OnMouseMove(float x, float y, int32_t flags) {
  // While the button is held, moves go only to the pressed node and the hover does not change.
  if (m_leftDown) {
    if (m_pressed) m_pressed->OnMouseMove(x, y);
    return;
  }
  CGLNode* hit = HitTestEnabled(x, y);
  SetHoverNode(hit, x, y);
  // The hover callbacks may have taken the node away.
  if (hit && hit == m_hover) hit->OnMouseMove(x, y);
}

void CGLRootBase::OnMouseUp(float x, float y, int32_t flags) {
  // m_leftDown is still true here, so this restarts the tip delay and hides the tip.
  UpdateQuickTip(x, y);
  // Cleared before OnMouseUp so the callback sees no pressed node, and cleared again after in case
  // the callback set one.
  if (CGLNode* pressed = m_pressed) {
    m_pressed = nullptr;
    pressed->OnMouseUp(x, y);
  }
  m_pressed = nullptr;
  m_leftDown = false;
  if (m_host) m_host->OnMouseReleased();
}

void CGLRootBase::OnDoubleClick(float x, float y, int32_t flags) {
  HitTestEnabled(x, y)->OnDoubleClick(x, y);
}

void CGLRootBase::OnAuxClick(float x, float y, int32_t flags) {
  HitTestEnabled(x, y)->OnAuxClick(x, y);
}

void CGLRootBase::OnRightMouseDown(float x, float y, int32_t flags) {
  m_pressPos = {x, y};
  // The hover moves to the root itself, so the previous hover node receives OnMouseLeave.
  SetHoverNode(this, x, y);
  HitTestEnabled(x, y)->OnRightMouseDown(x, y);
  m_rightDown = true;
}

bool CGLRootBase::OnRightMouseUp(float x, float y, int32_t flags, bool menu) {
  HitTestEnabled(x, y)->OnRightMouseUp(x, y);
  // The context menu is asked for only when menu is set, after the release has been delivered.
  const bool shown = menu && ContextMenuAt(x, y);
  m_rightDown = false;
  return shown;
}

bool CGLRootBase::OnMouseOutside(bool hideTip) {
  if (hideTip) HideQuickTip();
  if (m_leftDown || m_rightDown) return true;
  // A move to (FLT_MAX, FLT_MAX) makes the hover follow whatever the hit test finds at that far
  // point.
  OnMouseMove(FLT_MAX, FLT_MAX, 0);
  return false;
}

void CGLRootBase::ResetInput() {
  ClearRefreshQueue();
  ClearHover();
}

bool CGLRootBase::IsMouseBusy() { return m_pressed != nullptr; }

Int2 CGLRootBase::GetAutoScroll() {
  if ((m_leftDown || m_rightDown) && m_pressed) return m_pressed->GetAutoScroll();
  return {0, 0};
}

void CGLRootBase::UpdateQuickTip(float x, float y) {
  if (!m_quickTipsEnabled) return;
  const uint32_t now = zvac::TimeGetTime();
  // Uses the sum of the x and y distances from the last rest point: with threshold 0.01, moving
  // from (1, 1) to (1.006, 1.006) gives 0.012 and restarts the delay.
  if (std::fabs(x - m_tipPos[0]) + std::fabs(y - m_tipPos[1]) > m_tipMoveThreshold || m_leftDown) {
    m_tipClock = now;
    m_tipPos = {x, y};
    // The root as owner means no node owns the tip yet.
    m_tipOwner = this;
    m_tipLookedFor = false;
    ShowQuickTip(false);
    return;
  }
  // The clock difference is scaled by 0.001 before the comparison: with a delay of 0.6, a
  // difference of 599 waits and 600 looks.
  if (static_cast<float>(zvac::ClockDiff(now, m_tipClock)) * 0.001f < m_tipDelay) return;
  m_tipLookedFor = true;
  // The search stops at the current owner, so a node already showing its tip keeps it.
  for (CGLNode* n = HitTestEnabled(x, y); n && n != m_tipOwner; n = n->m_parent) {
    CGLEffectStyle description;
    description.pointerX = x;
    description.pointerY = y;
    if (n->GetQuickTip(description)) {
      m_quickTip.SetTip(description, x, y);
      m_tipOwner = n;
      ShowQuickTip(true);
      return;
    }
  }
}

bool CGLRootBase::IsQuickTipPending() const {
  if (!m_quickTipsEnabled || m_quickTip.m_visible || m_tipOwner != this || m_tipLookedFor)
    return false;
  // One frame once the delay has run out looks for the tip; none before.
  const float waited =
      static_cast<float>(zvac::ClockDiff(zvac::TimeGetTime(), m_tipClock)) * 0.001f;
  return waited >= m_tipDelay;
}

// FLT_MAX is further than any threshold, so the tip hides and the delay restarts.
void CGLRootBase::HideQuickTip() { UpdateQuickTip(FLT_MAX, FLT_MAX); }

void CGLRootBase::ShowQuickTip(bool on) {
  // Nothing happens when the state does not change, so OnQuickTip fires once per show or hide.
  if (!m_quickTipsEnabled || m_quickTip.m_visible == on) return;
  m_quickTip.m_visible = on;
  OnQuickTip(on, m_quickTip.m_description);
}

void CGLRootBase::DrawQuickTip() {
  if (m_tipDrawable && m_quickTip.m_visible) m_quickTip.Render();
}

// ---------------------------------------------------------------- root

CGLRoot::CGLRoot() : m_bandParent(this) {}

// The group's lists are emptied without deleting or telling the nodes.
CGLRoot::~CGLRoot() {
  if (m_group) {
    m_group->m_children.clear();
    m_group->m_drawList.clear();
    m_group->m_saved.clear();
  }
  m_timers.clear();
}

void CGLRoot::ForgetNode(CGLNode* node) {
  CGLRootBase::ForgetNode(node);
  if (node == m_group) m_group = nullptr;
  if (node == m_frame) m_frame = nullptr;
}

CGLSelectionGroup* CGLRoot::NewSelectionGroup() { return new (std::nothrow) CGLSelectionGroup(); }

CGLSelectionFrame* CGLRoot::NewSelectionFrame() { return new (std::nothrow) CGLSelectionFrame(); }

bool CGLRoot::CreateSelectionNodes() {
  // Each node is created only when missing; the result is true either way.
  if (!m_group) m_group = PlaceHidden(NewSelectionGroup(), this);
  if (!m_frame) m_frame = PlaceHidden(NewSelectionFrame(), m_bandParent);
  return true;
}

void CGLRoot::StartTimerFor(CGLNode* node, int32_t ticks, int32_t argument) {
  if (!node) return;
  // Restarting replaces the countdown with a new serial, so a tick in progress skips it; ticks is
  // both the first count and the reload.
  m_timers[node] = Countdown{ticks, ticks, m_nextTimerSerial++};
  node->OnTimerStarted(argument);
}

void CGLRoot::StopTimerFor(CGLNode* node) { m_timers.erase(node); }

bool CGLRoot::HasTimersBesides(const CGLNode* node) const {
  return std::any_of(m_timers.begin(), m_timers.end(),
                     [node](const auto& timer) { return timer.first != node; });
}

bool CGLRoot::HasTimer(CGLNode* node) { return m_timers.count(node) != 0; }

void CGLRoot::TickCountdowns() {
  // The timers as this tick found them; a timer stopped, restarted or
  // started by a callback meanwhile is not served by this tick.
  std::vector<std::pair<CGLNode*, uint64_t>> due;
  due.reserve(m_timers.size());
  for (const auto& [node, countdown] : m_timers) due.emplace_back(node, countdown.serial);
  for (const auto& [node, serial] : due) {
    auto it = m_timers.find(node);
    // Skipped when the timer was stopped or restarted after the snapshot.
    if (it == m_timers.end() || it->second.serial != serial) continue;
    // With ticks 3, the timer fires on every third tick.
    if (--it->second.counter > 0) continue;
    // Reloaded before the callback, so a restart inside OnTimer keeps its own new count.
    it->second.counter = it->second.reload;
    const bool keep = node->OnTimer();
    if (keep) continue;
    // Looked up again, because the callback may have changed the map.
    it = m_timers.find(node);
    if (it != m_timers.end() && it->second.serial == serial) m_timers.erase(it);
  }
}

void CGLRoot::SetMousePos(float x, float y, int32_t flags) {
  m_mousePos = {x, y};
  m_mouseFlags = flags;
  if (!m_group) return;
  // The offset is measured from the press point; the grid is chosen per event by the AltGrid flag.
  m_group->SetDragOffset(x - m_dragPressPos[0], y - m_dragPressPos[1]);
  const Float2& grid = (flags & MouseFlag::AltGrid) ? m_altGrid : m_grid;
  m_group->SetGrid(grid[0], grid[1]);
}

void CGLRoot::UpdateRubberBand(const CGLRect& r, bool moveFrame) {
  if (m_group) {
    // The old selection is deselected and cleared, and the saved nodes are selected again before
    // the band's nodes are added.
    m_group->TellDeselected();
    m_group->ClearAll();
    m_group->ReselectSaved();
  }
  if (!m_frame) return;
  const CGLRect band(std::min(r.x0, r.x1), std::min(r.y0, r.y1), std::max(r.x0, r.x1),
                     std::max(r.y0, r.y1));
  if (moveFrame) m_frame->SetRect(band.x0, band.y0, band.x1, band.y1);
  if (m_group) AddToSelectionInRect(band, m_group->m_children);
}

bool CGLRoot::ToggleSelection(CGLNode* node) {
  if (!node || !m_group) return false;
  if (node->IsSelected()) {
    node->Deselect();
    auto& list = m_group->m_children;
    const auto it = std::find(list.begin(), list.end(), node);
    if (it != list.end()) {
      list.erase(it);
      // Detached only when the node was in the group's list.
      node->Detach();
    }
    return false;
  }
  node->Select();
  m_group->m_children.push_back(node);
  return true;
}

void CGLRoot::SetBandActive(bool on) {
  m_bandActive = on;
  if (m_frame) m_frame->m_visible = on;
  RegatherVisible();
}

void CGLRoot::SetDragPending(bool on) {
  m_dragPending = on;
  if (m_group) m_group->m_visible = on;
  RegatherVisible();
}

void CGLRoot::StartDrag(bool move) {
  if (m_group) m_group->StartDrag(move);
  GatherChildrenInRect(GLGetVisibleWorldRect(0));
  OnDragStarted();
}

Int2 CGLRoot::GetScreenCursorPos() const { return GLGetCursorPos(); }

Float2 CGLRoot::SnapPoint(float x, float y) const {
  return m_group ? m_group->Snap(x, y) : Float2{x, y};
}

void CGLRoot::OnMouseDown(float x, float y, int32_t flags) {
  m_dragPressPos = {x, y};
  m_pressFlags = flags;
  SetMousePos(x, y, flags);
  CGLNode* hit = HitTestEnabled(x, y);
  if (hit->IsBackground()) {
    // With Extend, the current selection is set aside; every band update reselects it, and the
    // release merges it back.
    if ((flags & MouseFlag::Extend) && m_group) {
      m_group->SaveSelection();
      m_group->m_children.clear();
    }
    UpdateRubberBand(CGLRect(x, y, x, y), true);
    SetBandActive(true);
    return;
  }
  if (!hit->IsSelectable()) {
    CGLRootBase::OnMouseDown(x, y, flags);
    return;
  }
  // With Extend the hit node is toggled, and a node just deselected starts no drag.
  if (flags & MouseFlag::Extend) {
    const bool selected = ToggleSelection(hit);
    OnSelectionChanged();
    if (!selected) return;
  } else if (!hit->IsSelected()) {
    UpdateRubberBand(CGLRect(x, y, x, y), true);
    OnSelectionChanged();
  }
  // The drag waits for the threshold, and the group stays hidden until then.
  m_dragPending = true;
  if (m_group) m_group->m_visible = false;
  m_dragWaiting = true;
  SetBandActive(false);
}

void CGLRoot::OnMouseMove(float x, float y, int32_t flags) {
  Float2 p{x, y};
  if (m_bandActive) {
    const CGLRect& v = m_visibleRect;
    // While banding, the point is clamped inside the visible rect less the margins.
    p[0] = std::max(std::min(x, v.x1 - m_bandMargins[0]), v.x0 + m_bandMargins[0]);
    p[1] = std::max(std::min(y, v.y1 - m_bandMargins[1]), v.y0 + m_bandMargins[1]);
  }
  SetMousePos(p[0], p[1], flags);
  if (m_bandActive) {
    UpdateRubberBand(CGLRect(m_dragPressPos[0], m_dragPressPos[1], p[0], p[1]), true);
    return;
  }
  if (!m_dragPending) {
    CGLRootBase::OnMouseMove(p[0], p[1], flags);
    return;
  }
  if (!m_dragWaiting || !m_host) return;
  // The move since the press is converted to pixels: with threshold (5, 5), 5 pixels on either
  // axis starts the drag.
  const Float2 pixels = m_host->WorldToPixels({p[0] - m_dragPressPos[0], p[1] - m_dragPressPos[1]});
  if (std::fabs(pixels[0]) >= m_dragThreshold[0] || std::fabs(pixels[1]) >= m_dragThreshold[1]) {
    m_dragWaiting = false;
    if (m_group) m_group->m_visible = true;
    // The copy flag comes from the press, not from this move.
    StartDrag(!(m_pressFlags & MouseFlag::Copy));
  }
}

void CGLRoot::OnMouseUp(float x, float y, int32_t flags) {
  if (m_bandActive) {
    if (m_group) m_group->MergeSaved();
    OnSelectionChanged();
    SetBandActive(false);
  } else if (m_dragPending) {
    // A drag that never passed the threshold is just a click, so nothing is dropped.
    if (!m_dragWaiting) {
      if (m_group) m_group->Drop();
      OnDropped();
      if (m_host) m_host->OnDragEnded();
    }
    SetDragPending(false);
    // Cleared so that the base release does not send OnMouseUp to the pressed node.
    m_pressed = nullptr;
    GatherChildrenInRect(GLGetVisibleWorldRect(0));
  }
  CGLRootBase::OnMouseUp(x, y, flags);
}

void CGLRoot::ResetInput() {
  CGLRootBase::ResetInput();
  if (m_group) m_group->ClearAll();
}

bool CGLRoot::IsMouseBusy() { return CGLRootBase::IsMouseBusy() || m_bandActive || m_dragPending; }

Int2 CGLRoot::GetAutoScroll() {
  // {1, 1} while dragging or banding with the matching flag set; otherwise the pressed node
  // decides.
  if ((m_dragPending && m_autoScrollWhileDragging) || (m_bandActive && m_autoScrollWhileBanding))
    return {1, 1};
  return CGLRootBase::GetAutoScroll();
}

}  // namespace plivor
