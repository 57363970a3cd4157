/*
 * Builds and runs a tree of widgets. Each widget is created under a parent, moves its children by
 * their anchors when it is resized, and is torn down together with its subtree. Painting goes into
 * the widget's own surface or else into the nearest ancestor's surface, through a paint context
 * whose origin and clip map widget coordinates into that surface. A background-save surface keeps
 * the parent pixels under the widget so they can be put back before repaints, moves and hiding,
 * and Present climbs the parents, blitting each own-surface widget into its parent. Events go to
 * connected handlers, keys route down to children and up to parents, and focus and drag state live
 * in the shared toolkit state.
 */
#include "waveeditor/toolkit/Widget.h"

#include <algorithm>
#include <cstring>

#include "waveeditor/toolkit/Services.h"
#include "waveeditor/toolkit/Surface.h"
#include "waveeditor/toolkit/Text.h"
#include "waveeditor/toolkit/ToolkitState.h"
#include "waveeditor/toolkit/WidgetWindow.h"

namespace waveeditor {

namespace {

bool HasPixels(const std::unique_ptr<CSurface>& s) { return s && s->HasPixels(); }

bool Contains(const std::vector<CWidget*>& list, const CWidget* w) {
  return std::find(list.begin(), list.end(), w) != list.end();
}

// Copies what the source shows at `at` into the whole of into, clipped to
// the source.
void CopyArea(const CSurface& from, CPoint at, CSurface& into) {
  const CSize fs = from.GetSize(), is = into.GetSize();
  const int32_t fb = from.GetBytesPerPixel(), ib = into.GetBytesPerPixel();
  const int32_t bytes = std::min({3, fb, ib});
  const CRect src = CRect::Sized(at, is).Intersect(CRect::Sized({0, 0}, fs));
  for (int32_t y = src.top; y <= src.bottom; ++y) {
    const uint8_t* s = from.Row(y) + static_cast<size_t>(src.left) * fb;
    // Only the part of into that lies over the source is written: at = (-2,0) with a 10-pixel-wide
    // into leaves its columns 0 and 1 untouched. At most 3 bytes per pixel are copied.
    uint8_t* d = into.Row(y - at.y) + static_cast<size_t>(src.left - at.x) * ib;
    for (int32_t x = src.left; x <= src.right; ++x, s += fb, d += ib)
      std::memcpy(d, s, static_cast<size_t>(bytes));
  }
}

}  // namespace

CPoint PointFromWindow(const CWidget& widget, CPoint windowPoint) {
  std::vector<const CWidget*> chain;
  // The chain holds this widget and each ancestor except the root. Each is undone outermost first
  // by subtracting its top-left and its own scroll offset. Example: window point (50,40) and a
  // widget at (10,10) with scroll offset (0,5), directly under the root, give (40,25).
  for (const CWidget* w = &widget; w && w->GetParent(); w = w->GetParent()) chain.push_back(w);
  CPoint p = windowPoint;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    p = p - (*it)->GetRect().TopLeft() - (*it)->GetScrollOffset();
  return p;
}

CWidget::CWidget() = default;

CWidget::~CWidget() {
  KillWidgetTimer(this);
  ForgetDeferredCalls(this);
  // Inside a destructor, virtual calls reach CWidget's own versions. If CanClose refuses, TearDown
  // still runs, so the widget leaves its parent before its memory goes.
  if (IsCreated() && !CWidget::Destroy()) TearDown();
  detail::ForgetWidget(this);
}

// ------------------------------------------------------------ lifecycle

int32_t CWidget::Tick() { return m_tick.IsConnected() ? m_tick.Call(0) : m_events.tick.Call(0); }

int32_t CWidget::Create(const CRect& rect, CWidget* parent, int32_t showBits, int32_t flags,
                        intptr_t param) {
  // Returns 0 without a parent, when already created, or when asked to be its own parent. Nothing
  // has changed yet in those cases.
  if (!parent || IsCreated() || parent == this) return 0;
  // The widget joins its parent before OnCreate so handlers already see it in the tree. A refusing
  // OnCreate undoes this below.
  parent->m_children.push_back(this);
  m_parent = parent;
  // -1 keeps the flags already set.
  if (flags != -1) m_flags = flags;
  m_showState = showBits;
  m_handle = 1;
  CSize size = rect.Size();
  // The requested size is clamped by AdjustSize before it becomes the rectangle. m_layoutRect is
  // the base from which later size changes are measured for anchoring.
  AdjustSize(size);
  m_rect = CRect::Sized(rect.TopLeft(), size);
  m_layoutRect = m_rect;
  if (m_flags & kBackgroundSave)
    m_backgroundSave = std::make_unique<CSurface>();
  else
    m_backgroundSave.reset();
  m_ownSurface.reset();
  if (m_flags & kOwnSurface) {
    if (m_flags & kAlphaSurface)
      m_ownSurface = std::make_unique<CAlphaSurface>();
    else
      m_ownSurface = std::make_unique<CSurface>();
  }
  if (!OnCreate(param)) {
    LeaveParent();
    m_handle = 0;
    m_backgroundSave.reset();
    m_ownSurface.reset();
    return 0;
  }
  // The order matters: OnSize makes the surfaces, and the parent's pixels are saved before the
  // widget first paints over them. Only then does Invalidate paint and Present copy the result up.
  OnSize(size);
  OnMove(m_rect.TopLeft());
  if (m_flags & kBackgroundSave) BackgroundSave();
  OnCreated();
  Invalidate();
  Present();
  return 1;
}

int32_t CWidget::Destroy() {
  // An uncreated widget counts as destroyed. Otherwise every descendant and this widget's handler
  // must agree through CanClose before OnDestroy tears it down.
  if (!IsCreated()) return 1;
  if (!CanClose()) return 0;
  OnDestroy();
  return 1;
}

void CWidget::TearDown() {
  // A child that refuses to close goes all the same: its parent is going.
  const std::vector<CWidget*> children = m_children;
  for (CWidget* child : children)
    if (Contains(m_children, child) && !child->Destroy()) child->OnDestroy();
  // Puts the saved parent pixels back and presents them, but only if there were any.
  if (RestoreBackground(GetArea())) Present();
  m_backgroundSave.reset();
  m_ownSurface.reset();
  LeaveParent();
  m_showState = kHidden;
  m_mouseInside = false;
  detail::ForgetWidget(this);
  m_handle = 0;
}

void CWidget::LeaveParent() {
  if (m_parent) {
    auto& list = m_parent->m_children;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  m_parent = nullptr;
}

int32_t CWidget::OnDestroy() {
  // The IsCreated test means a later call skips teardown and only fires the destroy handler.
  if (IsCreated()) TearDown();
  return m_events.destroy.Call(0);
}

// ------------------------------------------------------------ state

void CWidget::SetShowState(int32_t state, int32_t redraw) {
  // States outside kHidden to kRestore, and a repeat of the current value, are ignored. Any state
  // other than hidden or minimised is stored as kShown.
  if (state < kHidden || state > kRestore || state == m_showState) return;
  m_showState = state == kHidden || state == kMinimised ? state : kShown;
  OnShowStateChanged(m_showState == kShown ? 1 : 0);
  if (!redraw) return;
  if (m_showState == kShown) {
    Repaint();
  } else if (!RestoreBackground(GetArea()) && m_parent) {
    m_parent->PaintRect(m_rect);
  }
  Present();
}

void CWidget::Enable(int32_t enabled, int32_t redraw) {
  // OnEnable runs before m_enabled changes, so handlers still read the old state.
  OnEnable(enabled);
  m_enabled = enabled != 0;
  if (redraw) {
    Invalidate();
    Present();
  }
}

void CWidget::SetFocus() {
  detail::ToolkitState& s = detail::State();
  if (s.keyFocus == this) return;
  CWidget* previous = s.keyFocus;
  // Focus is set before AcceptFocus so the handler sees itself focused. A refusal restores the old
  // holder and offers focus to the parent, and so on up the tree. The previous holder hears
  // OnKillFocus only when focus really moved.
  s.keyFocus = this;
  if (!AcceptFocus()) {
    s.keyFocus = previous;
    if (m_parent) m_parent->SetFocus();
    return;
  }
  if (previous) previous->OnKillFocus(this);
}

void CWidget::SetTitle(const std::string& title) { m_title = title; }

std::unique_ptr<CStyle> CWidget::GetDefaultStyle() { return std::make_unique<CStyle>(); }

void CWidget::SetAnchors(int32_t left, int32_t right, int32_t top, int32_t bottom,
                         int32_t xDenominator, int32_t yDenominator) {
  m_anchorLeft = left;
  m_anchorRight = right;
  m_anchorTop = top;
  m_anchorBottom = bottom;
  // A zero denominator keeps the previous one, because AnchoredRect divides by these values.
  if (xDenominator != 0) m_anchorXDenominator = xDenominator;
  if (yDenominator != 0) m_anchorYDenominator = yDenominator;
}

CWidgetWindow* CWidget::GetWindowWidget() {
  CWidget* w = this;
  while (w->m_parent) w = w->m_parent;
  return w->HasWindow() ? static_cast<CWidgetWindow*>(w) : nullptr;
}

bool CWidget::AncestorsShown() const {
  for (const CWidget* p = m_parent; p; p = p->m_parent)
    if (!p->IsShown()) return false;
  return true;
}

bool CWidget::ChainShown() const { return IsShown() && AncestorsShown(); }

// ------------------------------------------------------------ layout

CRect CWidget::AnchoredRect(const CWidget& child, int32_t dw, int32_t dh) const {
  CRect r = child.m_rect;
  const int32_t f = child.m_flags;
  // Takes this path only when every proportional bit is set. Each edge moves by its share of the
  // change: dw = 30 with left 1, right 2 and denominator 3 moves left by 10 and right by 20. The
  // product is formed in 64 bits before dividing.
  if ((f & kProportional) == kProportional) {
    const auto share = [](int32_t change, int32_t numerator, int32_t denominator) {
      return static_cast<int32_t>(int64_t(change) * numerator / denominator);
    };
    r.left += share(dw, child.m_anchorLeft, child.m_anchorXDenominator);
    r.right += share(dw, child.m_anchorRight, child.m_anchorXDenominator);
    r.top += share(dh, child.m_anchorTop, child.m_anchorYDenominator);
    r.bottom += share(dh, child.m_anchorBottom, child.m_anchorYDenominator);
    return r;
  }
  // Otherwise the flags add up: edges grow by the full change, and moves use the full or half
  // change, so dw = 11 with kMoveHalfX shifts the widget by 5.
  if (f & kGrowRight) r.right += dw;
  if (f & kGrowBottom) r.bottom += dh;
  if (f & kMoveX) r = r.Offset({dw, 0});
  if (f & kMoveHalfX) r = r.Offset({dw >> 1, 0});
  if (f & kMoveY) r = r.Offset({0, dh});
  if (f & kMoveHalfY) r = r.Offset({0, dh >> 1});
  return r;
}

void CWidget::LayoutChildren(int32_t dw, int32_t dh) {
  if (dw == 0 && dh == 0) return;
  // The list is copied because Move runs handlers that may add or remove children.
  const std::vector<CWidget*> children = m_children;
  for (CWidget* child : children)
    if (Contains(m_children, child)) child->Move(AnchoredRect(*child, dw, dh), 0);
}

void CWidget::AdjustSize(CSize& size) {
  // Clamps to the minimum and maximum first. Each child then pushes back: the size its anchors
  // would give is passed through the child's own AdjustSize, and any difference is added here.
  size.width = std::max(m_minimum.width, std::min(size.width, m_maximum.width));
  size.height = std::max(m_minimum.height, std::min(size.height, m_maximum.height));
  const int32_t dw = size.width - m_layoutRect.Width(), dh = size.height - m_layoutRect.Height();
  for (CWidget* child : m_children) {
    const CSize wanted = AnchoredRect(*child, dw, dh).Size();
    CSize answer = wanted;
    child->AdjustSize(answer);
    // Example: this widget grows by 100, and a kGrowRight child would reach 150 but has a maximum
    // of 120, so 30 is taken off this widget's width.
    size.width += answer.width - wanted.width;
    size.height += answer.height - wanted.height;
  }
}

void CWidget::Move(const CRect& rect, int32_t repaint) {
  // The old area gets its parent pixels back before the move; they are presented right away only
  // when repainting.
  if (RestoreBackground(GetArea()) && repaint) Present();
  CSize size = rect.Size();
  AdjustSize(size);
  const CRect moved = CRect::Sized(rect.TopLeft(), size);
  // When the rectangle changes, children move by the difference from the previous layout size, and
  // OnSize fires only if the size changed. OnMove and the background save run every time.
  if (moved != m_rect) {
    const CSize old = m_layoutRect.Size();
    m_rect = moved;
    m_layoutRect = moved;
    LayoutChildren(size.width - old.width, size.height - old.height);
    if (size != old) OnSize(size);
  }
  OnMove(m_rect.TopLeft());
  if (m_flags & kBackgroundSave) BackgroundSave();
  if (repaint) {
    // With its own surface, only this widget's painting runs again. Otherwise Repaint also redraws
    // the children, each saving its background first.
    if (HasPixels(m_ownSurface))
      Invalidate();
    else
      Repaint();
    Present();
  }
}

void CWidget::SizeSurfaces(CSize size, bool ownSurfaceToo) {
  m_clientRect = CRect::Sized({0, 0}, size);
  if (ownSurfaceToo && m_ownSurface) {
    auto* alpha = dynamic_cast<CAlphaSurface*>(m_ownSurface.get());
    // An alpha surface that has pixels is resampled to the new size. Any other surface, or a
    // failed resample, is created afresh at that size.
    if (!alpha || !alpha->HasPixels() || !alpha->ResampleTo(size, nullptr))
      m_ownSurface->Create(size, 3, 1, 0);
  }
  if (m_flags & kBackgroundSave) {
    // The save surface is recreated at the new size and is refilled by a later BackgroundSave.
    if (!m_backgroundSave) m_backgroundSave = std::make_unique<CSurface>();
    m_backgroundSave->Create(size, 3, 1, 0);
  }
}

int32_t CWidget::OnSize(CSize size) {
  // The surfaces are resized before the size handler runs, so it sees them at the new size.
  SizeSurfaces(size, true);
  return m_events.size.Call(0, size);
}

// ------------------------------------------------------------ painting

void CWidget::SetScrollOffset(CPoint offset, int32_t redraw) {
  m_scrollOffset = offset;
  if (redraw) {
    Invalidate();
    Present();
  }
}

void CWidget::ScrollBy(CPoint by, int32_t flag) {
  // With flag 0 the offset stays as it is and only a redraw happens.
  if (flag) m_scrollOffset = m_scrollOffset + by;
  Invalidate();
  Present();
}

std::unique_ptr<CPaintContext> CWidget::GetPaintContext(const CRect& rect) {
  auto context = std::make_unique<CPaintContext>();
  context->clip = rect;
  context->origin = m_scrollOffset;
  CSurface* surface = HasPixels(m_ownSurface) ? m_ownSurface.get() : nullptr;
  // Climb to the nearest ancestor with pixels; offset: this widget's
  // coordinates in the ancestor's.
  const CWidget* w = this;
  // offset adds up only the rectangles' top-lefts, so the clip stays in this widget's coordinates,
  // while origin also adds each parent's scroll offset to reach surface pixels. Example: a widget
  // at (5,5) whose parent owns a surface and scrolls by (0,-10) gets origin (5,-5), and the
  // parent's area enters the clip shifted by (-5,-5).
  CPoint offset;
  while (!surface) {
    const CWidget* parent = w->m_parent;
    // No ancestor has pixels, so there is no context.
    if (!parent) return nullptr;
    context->origin = context->origin + w->m_rect.TopLeft() + parent->m_scrollOffset;
    offset = offset + w->m_rect.TopLeft();
    context->clip = context->clip.Intersect(parent->GetArea().Offset({-offset.x, -offset.y}));
    if (HasPixels(parent->m_ownSurface)) surface = parent->m_ownSurface.get();
    w = parent;
  }
  context->target = surface;
  detail::ToolkitState& s = detail::State();
  // The drag data is attached only for the widget that the current drag targets.
  if (s.drag.dragging && s.drag.target == this) context->dragData = &s.drag.data;
  return context;
}

std::unique_ptr<CPaintContext> CWidget::GetPaintContext() { return GetPaintContext(GetArea()); }

// The unique_ptr frees the context when this returns; nothing else is released.
void CWidget::ReleasePaintContext(std::unique_ptr<CPaintContext> context) {}

void CWidget::PaintRect(const CRect& rect) {
  // Nothing is painted unless this widget and all its ancestors are shown. The saved background is
  // restored first, so the handlers draw over the parent's pixels rather than over an earlier
  // frame.
  if (!ChainShown()) return;
  RestoreBackground(rect);
  std::unique_ptr<CPaintContext> context = GetPaintContext(rect);
  if (context && context->target) {
    OnPaint(*context);
    OnPaintOver(*context);
  }
  if (context) ReleasePaintContext(std::move(context));
}

void CWidget::Invalidate() { PaintRect(GetArea()); }

void CWidget::PresentRect(const CRect& rect) {
  // Only a widget with a parent and shown ancestors forwards anything. A shown widget with its own
  // surface first puts back the saved pixels under it, then blits itself into the parent's
  // surface. The rectangle, now in parent coordinates, is then presented by the parent, and so on
  // up the tree.
  if (!m_parent || !AncestorsShown()) return;
  const CRect inParent = rect.Offset(m_rect.TopLeft());
  if (IsShown() && HasPixels(m_ownSurface)) {
    RestoreBackground(rect);
    std::unique_ptr<CPaintContext> context = m_parent->GetPaintContext(inParent);
    if (context && context->target) m_ownSurface->BlitTo(*context, m_rect.TopLeft(), inParent);
    if (context) m_parent->ReleasePaintContext(std::move(context));
  }
  m_parent->PresentRect(inParent);
}

void CWidget::Present() { PresentRect(GetArea()); }

void CWidget::RepaintRect(const CRect& rect) {
  PaintRect(rect);
  // Each child that rect touches saves the freshly painted parent pixels as its background, then
  // repaints itself and its own children. A child's m_rect is in this widget's coordinates, like
  // rect.
  const std::vector<CWidget*> children = m_children;
  for (CWidget* child : children) {
    if (!Contains(m_children, child) || !child->m_rect.Intersects(rect)) continue;
    child->BackgroundSave();
    child->Repaint();
  }
  // Only a widget with its own surface has pixels to copy upward here.
  if (HasPixels(m_ownSurface)) Present();
}

void CWidget::Repaint() { RepaintRect(GetArea()); }

int32_t CWidget::RestoreBackground(const CRect& rect) {
  // Returns 1 only when saved pixels were drawn back. rect, in widget coordinates, is cut to the
  // widget and moved into the parent's coordinates.
  if (!HasPixels(m_backgroundSave) || !m_parent) return 0;
  const CRect inParent = rect.Intersect(GetArea()).Offset(m_rect.TopLeft());
  if (inParent.IsEmpty()) return 0;
  std::unique_ptr<CPaintContext> context = m_parent->GetPaintContext(inParent);
  if (!context || !context->target) return 0;
  m_backgroundSave->BlitTo(*context, m_rect.TopLeft(), inParent);
  m_parent->ReleasePaintContext(std::move(context));
  return 1;
}

void CWidget::BackgroundSave() {
  if (!m_backgroundSave || !m_parent) return;
  // The save surface follows the widget's size. A failed Create leaves the old pixels in place and
  // skips the copy.
  if (m_backgroundSave->GetSize() != m_rect.Size() && !m_backgroundSave->Create(m_rect.Size()))
    return;
  std::unique_ptr<CPaintContext> context = m_parent->GetPaintContext(m_rect);
  if (context && context->target)
    CopyArea(*context->target, m_rect.TopLeft() + context->origin, *m_backgroundSave);
  if (context) m_parent->ReleasePaintContext(std::move(context));
}

// ------------------------------------------------------------ events

int32_t CWidget::OnActivate(int32_t active) { return m_events.activate.Call(0, active); }
int32_t CWidget::OnChar(int32_t code) { return m_events.character.Call(0, code); }

int32_t CWidget::CanClose() {
  // Any refusing descendant, searched depth first, stops the close before this widget's own
  // handler is asked.
  for (CWidget* child : m_children)
    if (!child->CanClose()) return 0;
  return m_events.canClose.Call(1);
}

int32_t CWidget::OnCreate(intptr_t param) { return m_events.create.Call(1, param); }
int32_t CWidget::OnBeginDrag(CDragData* data, CPoint start) {
  return m_events.beginDrag.Call(0, data, start);
}
int32_t CWidget::OnDrop(CDragData* data, CPoint point, int32_t move) {
  return m_events.drop.Call(0, data, point, move);
}
int32_t CWidget::OnEnable(int32_t enabled) { return m_events.enable.Call(0, enabled); }
int32_t CWidget::OnPaint(CPaintContext& context) { return m_events.paint.Call(0, &context); }

int32_t CWidget::HitTest(CPoint point) {
  const CSize size = m_rect.Size();
  // point is in widget coordinates. With an alpha surface, only pixels that pass the opacity
  // threshold count as hits.
  if (point.x < 0 || point.y < 0 || point.x >= size.width || point.y >= size.height) return 0;
  if ((m_flags & kAlphaSurface) && m_ownSurface)
    return m_ownSurface->IsOpaqueAt(point, m_alphaThreshold);
  return 1;
}

int32_t CWidget::OnCreated() { return m_events.created.Call(0); }

int32_t CWidget::RouteKey(bool down, int32_t modifiers, int32_t key, int32_t scan) {
  const auto& handler = down ? m_events.keyDown : m_events.keyUp;
  // A non-zero answer from the handler ends routing. Enabled children with m_keyBarrier set are
  // offered the key next, and a widget without m_keyBarrier passes it to its parent. Because the
  // parent only descends into children with the flag, it never sends the key back down into the
  // child it came from.
  if (handler.IsConnected())
    if (const int32_t r = handler.Call(0, modifiers, key, scan)) return r;
  const std::vector<CWidget*> children = m_children;
  for (CWidget* child : children) {
    if (!Contains(m_children, child) || !child->m_enabled || !child->m_keyBarrier) continue;
    if (const int32_t r =
            down ? child->KeyDown(modifiers, key, scan) : child->KeyUp(modifiers, key, scan))
      return r;
  }
  if (m_keyBarrier || !m_parent) return 0;
  return down ? m_parent->KeyDown(modifiers, key, scan) : m_parent->KeyUp(modifiers, key, scan);
}

int32_t CWidget::KeyDown(int32_t modifiers, int32_t key, int32_t scan) {
  return RouteKey(true, modifiers, key, scan);
}
int32_t CWidget::KeyUp(int32_t modifiers, int32_t key, int32_t scan) {
  return RouteKey(false, modifiers, key, scan);
}

int32_t CWidget::OnKillFocus(CWidget* next) { return m_events.killFocus.Call(0, next); }
int32_t CWidget::LButtonDblClk(int32_t m, CPoint p) { return m_events.lButtonDblClk.Call(0, m, p); }
int32_t CWidget::LButtonDown(int32_t m, CPoint p) { return m_events.lButtonDown.Call(0, m, p); }
int32_t CWidget::LButtonUp(int32_t m, CPoint p) { return m_events.lButtonUp.Call(0, m, p); }
int32_t CWidget::MButtonDblClk(int32_t m, CPoint p) { return m_events.mButtonDblClk.Call(0, m, p); }
int32_t CWidget::MButtonDown(int32_t m, CPoint p) { return m_events.mButtonDown.Call(0, m, p); }
int32_t CWidget::MButtonUp(int32_t m, CPoint p) { return m_events.mButtonUp.Call(0, m, p); }

int32_t CWidget::MouseEnter() {
  // m_mouseInside is updated before the handler runs.
  m_mouseInside = true;
  return m_events.mouseEnter.Call(0);
}

int32_t CWidget::MouseLeave() {
  m_mouseInside = false;
  return m_events.mouseLeave.Call(0);
}

int32_t CWidget::MouseMove(int32_t m, CPoint p) { return m_events.mouseMove.Call(0, m, p); }
int32_t CWidget::MouseWheel(int32_t m, CPoint p, int32_t wheel) {
  return m_events.mouseWheel.Call(0, m, p, wheel);
}
int32_t CWidget::OnMove(CPoint position) { return m_events.move.Call(0, position); }
int32_t CWidget::OnReleaseOutside() { return m_events.releaseOutside.Call(0); }
int32_t CWidget::OnNotify1() { return m_events.notify1.Call(0); }
int32_t CWidget::OnNotify2() { return m_events.notify2.Call(0); }
int32_t CWidget::OnPaintOver(CPaintContext& context) {
  return m_events.paintOver.Call(0, &context);
}
int32_t CWidget::OnDragOver(CDragData* data, CPoint point) {
  return m_events.dragOver.Call(0, data, point);
}
int32_t CWidget::GetToolTip(CToolTip& tip) { return m_events.toolTip.Call(0, &tip); }
int32_t CWidget::RButtonDblClk(int32_t m, CPoint p) { return m_events.rButtonDblClk.Call(0, m, p); }
int32_t CWidget::RButtonDown(int32_t m, CPoint p) { return m_events.rButtonDown.Call(0, m, p); }
int32_t CWidget::RButtonUp(int32_t m, CPoint p) { return m_events.rButtonUp.Call(0, m, p); }
int32_t CWidget::OnRelease() { return m_events.release.Call(0); }
int32_t CWidget::OnPress() { return m_events.press.Call(0); }
int32_t CWidget::AcceptFocus() { return m_events.acceptFocus.Call(0); }
int32_t CWidget::OnShowStateChanged(int32_t shown) {
  return m_events.showStateChanged.Call(0, shown);
}

// ------------------------------------------------------------ commands, run

int32_t CWidget::Command(int32_t code, intptr_t param) {
  // The destroy command reports the command as handled whatever Destroy returns.
  if (code == kDestroyCommand) {
    Destroy();
    return 1;
  }
  // This widget's own command handler is asked first, then the children depth first; the first
  // non-zero answer stops the search.
  if (m_command.Call(0, code, param)) return 1;
  const std::vector<CWidget*> children = m_children;
  for (CWidget* child : children)
    if (Contains(m_children, child) && child->Command(code, param)) return 1;
  return 0;
}

int32_t CWidget::Run() {
  // Without an app, Run returns -1 at once.
  if (!GetWidgetApp()) return -1;
  m_running = true;
  // Pumps messages and runs the idle handler each pass until EndRun clears m_running. A non-zero
  // result from PumpMessages ends the loop with -1 instead of the result EndRun set.
  do {
    if (PumpMessages()) {
      m_running = false;
      return -1;
    }
    m_idle.Call(0);
  } while (m_running);
  return m_runResult;
}

void CWidget::EndRun(int32_t result) {
  // Meant to be called from a handler while Run is looping; Run returns this value once its
  // current pass finishes.
  m_runResult = result;
  m_running = false;
}

}  // namespace waveeditor
