// The root of a scene tree. The hosting view hands it the window's mouse
// events in world coordinates (with the mouse flags below), asks it to draw
// the tree once per frame, and gives it a host (the view's viewport) and a
// command receiver. The root keeps the node under the mouse, the node that
// took a press, a queue of nodes waiting to be refreshed, per-node countdown
// timers, a frame timer and a quick tip; CGLRoot adds the rubber-band
// selection and dragging the selection, moved or copied, onto the node under
// the dragged node's anchor.
//
// Per frame the view calls ProcessRefreshQueue, Render, TickCountdowns,
// DrawQuickTip and UpdateQuickTipAtMouse. A node may stop timers, queue
// refreshes or delete nodes from any of its callbacks: the walks in progress
// skip what left meanwhile.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "gltoolkit/FrameTimer.h"
#include "gltoolkit/nodes/GLNode.h"
#include "gltoolkit/nodes/GLPicture.h"
#include "gltoolkit/nodes/GLText.h"
#include "gltoolkit/nodes/GLValue.h"

namespace plivor {

class CBitmapFont;
class CGLFontFace;
class CGLViewport;

// Mouse flags of the root's mouse events.
namespace MouseFlag {
inline constexpr int32_t AltGrid = 1;  // snap to the alternative grid
inline constexpr int32_t Copy = 2;     // a drag copies instead of moving
inline constexpr int32_t Extend = 4;   // keep and extend the selection
}  // namespace MouseFlag

// Receives the commands nodes send to their host.
class IGLCommandReceiver {
 public:
  virtual void OnNodeCommand(CGLNode* sender, const std::string& name, const std::string& data,
                             int32_t v1, int32_t v2, int32_t v3, int32_t v4, int32_t v5) = 0;

 protected:
  ~IGLCommandReceiver() = default;
};

// The quick tip: a text with a filled and outlined frame, laid out with the
// root's font face. Without a font it takes the description and lays nothing
// out.
class CGLQuickTip : public CGLText {
 public:
  // The font whose texture the tip binds and the face that lays it out.
  void SetFont(CBitmapFont* font, CGLFontFace* face) {
    m_font = font;
    m_face = face;
  }
  CBitmapFont* GetFont() const { return m_font; }
  // Takes a copy of the description: the text colour, the frame's fill and a
  // random outline colour below its outline brightness. With a font the text
  // is laid out, the tip moved to (x, y) plus the description's offset and
  // its bounds widened by the tip margin.
  void SetTip(const CGLEffectStyle& description, float x, float y);
  const CGLEffectStyle& GetDescription() const { return m_description; }
  // Blended, with the font's texture clamped at its edges; nothing without a
  // font.
  void Draw() override;

  CGLEffectStyle m_description;

 private:
  CBitmapFont* m_font = nullptr;
  CGLFontFace* m_face = nullptr;
};

// The rubber band: shows the band while the user drags it open.
class CGLSelectionFrame : public CGLNode {
 public:
  CGLSelectionFrame();
  bool Intersects(const CGLRect& r) override { return true; }
  void GatherChildrenInRect(const CGLRect& r) override;
  void Draw() override;

  using CGLNode::SetRect;
  // The two corners as given (not sorted).
  void SetRect(float x0, float y0, float x1, float y1) { m_band = {x0, y0, x1, y1}; }
  void ClearRect() { m_band = {0, 0, 0, 0}; }
  CGLRect GetNormalizedRect() const;
  void SetStyle(int32_t texture, float r, float g, float b, float a, float s1, float s2, float s3,
                float s4);
  void SetColour(bool fill, float r, float g, float b, float a);

  Float4 m_band{};
  float m_z = 0;
  CGLQuad m_quad;
  bool m_fill = true;
  bool m_frameOn = true;
  int32_t m_frameTexture = 0;
  Float4 m_frameColour{1, 1, 1, 1};
  Float4 m_style{};  // kept, not used in drawing
  CGLRect m_seenRect;
};

// The current selection: its child list holds the selected nodes without
// owning them or being their parent (their parent pointers stay), except the
// copies a copying drag makes, which it owns until they are dropped.
class CGLSelectionGroup : public CGLNode {
 public:
  // Frees the copies and lifted nodes it still holds; leaves the others.
  ~CGLSelectionGroup() override;
  bool Intersects(const CGLRect& r) override { return true; }
  // While dragging: the selection at the snapped offset, each node drawn as
  // a node that can or cannot be dropped where it is.
  void Render() override;
  // Draws the dragged nodes inside the visible world rect, already moved to
  // the snapped offset; Render sets up and restores the GL state around it.
  virtual void DrawDragged(const CGLRect& visible);

  // Each selected node is replaced by a copy of itself (NewNode) that the
  // group owns; the sources are deselected.
  virtual void CopySelection();
  // Each selected node leaves its parent (not deleted).
  virtual void LiftSelection();
  // Each selected node goes into the target under its anchor, replacing what
  // the target holds at its left edge (within 0.125); a node without target
  // is deleted.
  virtual void Drop();
  virtual void StartDrag(bool move);
  // Empties the selection without telling the nodes (a drag not dropped
  // frees its copies and lifted nodes).
  virtual void ClearAll();
  virtual void OnDragOffsetChanged() {}
  virtual CGLRect GetDragRect() { return {}; }

  CGLNode* First();
  CGLNode* Next();
  void TellSelected();
  void TellDeselected();
  void ReselectSaved();
  // The selection is appended to the saved nodes (the caller then empties
  // the selection); MergeSaved brings them back.
  void SaveSelection();
  void MergeSaved();
  // Deletes every selected node (a node selected together with an ancestor
  // goes with the ancestor) and empties the selection.
  void DeleteSelection();
  void SetDragOffset(float dx, float dy);
  void SetGrid(float x, float y) { m_gridStep = {x, y}; }
  Float2 Snap(float x, float y) const;
  Float2 SnappedOffset() const { return Snap(m_dragOffset[0], m_dragOffset[1]); }
  bool FindTarget(CGLNode* node, CGLNode*& target);
  bool Contains(const CGLNode* node) const;

  int32_t m_cursor = 0;
  NodeList m_saved;
  Float2 m_dragOffset{};
  Float2 m_gridStep{};

 private:
  // Empties the selection and deletes the nodes that nobody else owns: the
  // copies and lifted nodes of a drag that was not dropped.
  void FreeHeld();

  NodeList m_held;
};

class CGLRootBase : public CGLNode, public IGLValueReceiver {
 public:
  CGLRootBase();
  ~CGLRootBase() override;

  // ---- node members the root implements
  void RequestRefreshFor(CGLNode* node, bool recurse, int32_t flags) override;
  void CancelRefreshFor(CGLNode* node) override;
  void ForgetNode(CGLNode* node) override;
  void ForgetDeletedNode(CGLNode* node) override { ForgetNode(node); }
  void Render() override;
  void SendCommandFrom(CGLNode* sender, const std::string& name, const std::string& data,
                       int32_t v1, int32_t v2, int32_t v3, int32_t v4, int32_t v5) override;
  Int2 GetWindowSize() override;
  void GatherChildrenInRect(const CGLRect& r) override;
  void RegatherVisible() override { GatherChildrenInRect(m_visibleRect); }

  void OnValueChanged(CGLValue* sender, int32_t identifier, float value) override {}
  void OnRangeChanged(CGLValue* sender, int32_t identifier, float from, float to) override {}

  // ---- virtual members added by the root
  using CGLNode::OnAuxClick;
  using CGLNode::OnDoubleClick;
  using CGLNode::OnMouseDown;
  using CGLNode::OnMouseMove;
  using CGLNode::OnMouseUp;
  using CGLNode::OnRightMouseDown;
  using CGLNode::OnRightMouseUp;
  virtual void OnMouseDown(float x, float y, int32_t flags);
  virtual void OnMouseUp(float x, float y, int32_t flags);
  virtual void OnMouseMove(float x, float y, int32_t flags);
  virtual void OnDoubleClick(float x, float y, int32_t flags);
  virtual void OnAuxClick(float x, float y, int32_t flags);
  // The mouse left the window: hides the tip when asked; true while a button
  // is held, else the hover node is told that the mouse left.
  virtual bool OnMouseOutside(bool hideTip);
  virtual void OnRightMouseDown(float x, float y, int32_t flags);
  // With menu set: whether a node showed a context menu.
  virtual bool OnRightMouseUp(float x, float y, int32_t flags, bool menu);
  virtual void ResetInput();
  virtual bool IsMouseBusy();
  Int2 GetAutoScroll() override;
  virtual void OnQuickTip(bool show, const CGLEffectStyle& description) {}

  // ---- set-up
  void SetHost(CGLViewport* host) { m_host = host; }
  CGLViewport* GetHost() const { return m_host; }
  void SetCommandReceiver(IGLCommandReceiver* receiver) { m_commandReceiver = receiver; }

  // ---- other operations
  void SetHoverNode(CGLNode* node, float x, float y);
  CGLNode* GetHoverNode() const { return m_hover; }
  CGLNode* GetPressedNode() const { return m_pressed; }
  void ClearHover() { m_hover = nullptr; }
  void ClearPressed() { m_pressed = nullptr; }
  // From the node under the point up: the first that takes the press.
  CGLNode* FindClickTarget(float x, float y);
  // A left press given to one node, whatever lies under the point: it is
  // the pressed node when it takes the press (moves and the release follow).
  void PressNode(CGLNode* node, float x, float y);
  bool ContextMenuAt(float x, float y);
  void UpdateQuickTip(float x, float y);
  void HideQuickTip();
  void ShowQuickTip(bool on);
  void DrawQuickTip();
  void ProcessRefreshQueue();
  void ClearRefreshQueue();
  bool IsRefreshPending() const { return m_refreshPending; }
  // The pointer has rested for the tip's delay and no frame has looked for
  // its quick tip yet: one frame is needed to look.
  bool IsQuickTipPending() const;
  float GetFrameTime() const { return m_frameTimer.GetFrameTime(); }
  CGLQuickTip& GetQuickTipNode() { return m_quickTip; }

  CGLQuickTip m_quickTip;
  bool m_leftDown = false, m_rightDown = false;
  CGLRect m_visibleRect;
  float m_tipMoveThreshold = 0.01f;
  float m_tipDelay = 0.6f;
  bool m_processRefreshInRender = true;
  bool m_quickTipsEnabled = true;
  bool m_renderTip = true;
  bool m_tipDrawable = true;
  Float2 m_pressPos{};
  CFrameTimer m_frameTimer{10};

 protected:
  struct RefreshEntry {
    bool recurse = false;
    int32_t flags = 0;
  };

  CGLViewport* m_host = nullptr;
  IGLCommandReceiver* m_commandReceiver = nullptr;
  bool m_refreshPending = false;
  std::map<CGLNode*, RefreshEntry> m_refreshQueue;
  // The entries being served by ProcessRefreshQueue; cancelled ones leave it.
  std::map<CGLNode*, RefreshEntry> m_refreshBatch;
  CGLNode* m_hover = nullptr;
  CGLNode* m_pressed = nullptr;
  const CGLNode* m_tipOwner = nullptr;  // compared, never used
  uint32_t m_tipClock = 0;
  bool m_tipLookedFor = false;  // a frame after the delay looked for the tip
  Float2 m_tipPos{};

 private:
  // The left button held with its pressed node (or none).
  void HoldPress(CGLNode* pressed, float x, float y);
};

class CGLRoot : public CGLRootBase {
 public:
  CGLRoot();
  // Empties the selection without telling the nodes and stops every timer.
  ~CGLRoot() override;

  // ---- node members
  void ForgetNode(CGLNode* node) override;
  void StartTimerFor(CGLNode* node, int32_t ticks, int32_t argument) override;
  void StopTimerFor(CGLNode* node) override;
  bool HasTimer(CGLNode* node) override;

  // ---- the root's members
  void OnMouseDown(float x, float y, int32_t flags) override;
  void OnMouseUp(float x, float y, int32_t flags) override;
  void OnMouseMove(float x, float y, int32_t flags) override;
  void ResetInput() override;
  bool IsMouseBusy() override;
  Int2 GetAutoScroll() override;

  virtual CGLSelectionGroup* NewSelectionGroup();
  virtual CGLSelectionFrame* NewSelectionFrame();
  virtual void OnDropped() {}
  virtual void OnDragStarted() {}
  virtual void OnSelectionChanged() {}

  // The group under the root and the frame under m_bandParent, both placed
  // at (0, 0, 1, 1) and invisible.
  bool CreateSelectionNodes();
  // Every countdown goes down by one; at 0 it reloads and the node's OnTimer
  // runs, and the timer ends when that answers false.
  void TickCountdowns();
  void UpdateQuickTipAtMouse() { UpdateQuickTip(m_mousePos[0], m_mousePos[1]); }
  void SetMousePos(float x, float y, int32_t flags);
  // The selection becomes the saved nodes, selected again, plus every
  // selectable node meeting r (sorted first).
  void UpdateRubberBand(const CGLRect& r, bool moveFrame);
  // True when the node is selected now.
  bool ToggleSelection(CGLNode* node);
  void SetBandActive(bool on);
  void SetDragPending(bool on);
  void StartDrag(bool move);
  Float2 SnapPoint(float x, float y) const;
  // The mouse position in screen pixels (GLGetCursorPos).
  Int2 GetScreenCursorPos() const;

  CGLSelectionGroup* GetGroup() const { return m_group; }
  CGLSelectionFrame* GetFrame() const { return m_frame; }
  bool IsBandActive() const { return m_bandActive; }
  bool IsDragPending() const { return m_dragPending; }
  bool IsDragWaiting() const { return m_dragWaiting; }
  int32_t GetTimerCount() const { return static_cast<int32_t>(m_timers.size()); }
  // A countdown of a node other than `node` runs.
  bool HasTimersBesides(const CGLNode* node) const;

  Float2 m_grid{};
  Float2 m_altGrid{};
  Float2 m_dragThreshold{5, 5};
  int32_t m_mouseFlags = 0;
  int32_t m_pressFlags = 0;
  CGLNode* m_bandParent;
  Float2 m_bandMargins{};
  bool m_autoScrollWhileDragging = true;
  bool m_autoScrollWhileBanding = true;
  Float2 m_dragPressPos{};
  Float2 m_mousePos{};

 private:
  struct Countdown {
    int32_t counter = 0;
    int32_t reload = 0;
    uint64_t serial = 0;  // tells a restarted timer from the one a tick saw
  };

  std::map<CGLNode*, Countdown> m_timers;
  uint64_t m_nextTimerSerial = 1;
  bool m_bandActive = false;
  bool m_dragPending = false;
  bool m_dragWaiting = false;
  CGLSelectionFrame* m_frame = nullptr;
  CGLSelectionGroup* m_group = nullptr;
};

}  // namespace plivor
