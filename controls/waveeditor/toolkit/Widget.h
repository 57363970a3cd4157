// The widget toolkit of the wave editor control: widgets form a tree of
// rectangles inside windows; a window widget (WidgetWindow.h) turns its
// window's messages into the virtual operations below, each of whose default
// behaviour raises an event that the widget's owner may connect.
//
// Everything here runs on the user-interface thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "waveeditor/toolkit/EventSlot.h"
#include "waveeditor/toolkit/Geometry.h"
#include "waveeditor/toolkit/PaintContext.h"

namespace waveeditor {

class CSurface;
class CWidget;
class CWidgetWindow;
struct CStyle;
struct GlyphBlock;

// What a widget answers when asked for its tooltip: the text and where the
// tip goes from the pointer.
struct CToolTip {
  std::string text;
  int32_t horizontal = 0;  // 0 right of the pointer, 1 centred, 2 left of it
  int32_t vertical = 0;    // 0 below the pointer, 1 centred, 2 above it
};

// The events of a widget, one slot each, with their arguments (the datum
// follows them).
struct CWidgetEvents {
  CEventSlot<> tick;
  CEventSlot<int32_t> activate;  // active flag
  CEventSlot<int32_t> character;
  CEventSlot<> canClose;
  CEventSlot<intptr_t> create;  // creation parameter
  CEventSlot<> destroy;
  CEventSlot<CDragData*, CPoint> beginDrag;
  CEventSlot<CDragData*, CPoint, int32_t> drop;  // move flag
  CEventSlot<int32_t> enable;
  CEventSlot<CPaintContext*> paint;
  CEventSlot<CPoint> hitTest;
  CEventSlot<> created;
  CEventSlot<int32_t, int32_t, int32_t> keyDown;  // modifiers, key code, scan code
  CEventSlot<int32_t, int32_t, int32_t> keyUp;
  CEventSlot<CWidget*> killFocus;  // the widget that gets the focus
  CEventSlot<int32_t, CPoint> lButtonDblClk, lButtonDown, lButtonUp;  // modifiers, point
  CEventSlot<int32_t, CPoint> mButtonDblClk, mButtonDown, mButtonUp;
  CEventSlot<> mouseEnter, mouseLeave;
  CEventSlot<int32_t, CPoint> mouseMove;
  CEventSlot<int32_t, CPoint, int32_t> mouseWheel;  // modifiers, point, wheel word
  CEventSlot<CPoint> move;
  CEventSlot<> releaseOutside;
  CEventSlot<> notify1, notify2;
  CEventSlot<CPaintContext*> paintOver;
  CEventSlot<CDragData*, CPoint> dragOver;
  CEventSlot<CToolTip*> toolTip;
  CEventSlot<int32_t, CPoint> rButtonDblClk, rButtonDown, rButtonUp;
  CEventSlot<> release, press, acceptFocus;
  CEventSlot<CSize> size;
  CEventSlot<int32_t> showStateChanged;  // 1 shown, 0 not
};

// Bits of the modifier word of input events.
inline constexpr int32_t kModShift = 0x1, kModCapsLock = 0x2, kModCtrl = 0x4, kModAlt = 0x8;

// A windowless widget: a rectangle in its parent's coordinates. Widgets do
// not own each other: their creators own them, and a widget leaves its
// parent's child list when it is destroyed.
class CWidget {
 public:
  // Flags: anchors (how the widget follows its parent's size), surfaces and
  // the kind of window.
  static constexpr int32_t kGrowRight = 0x1, kGrowBottom = 0x2, kMoveHalfX = 0x8, kMoveX = 0x10,
                           kMoveHalfY = 0x20, kMoveY = 0x40, kProportional = 0x7,
                           kBackgroundSave = 0x200, kOwnSurface = 0x400, kAlphaSurface = 0x800,
                           kChildWindow = 0x10000, kFramed = 0x20000;
  // Show states; 3 (maximise) and 4 (restore) are requests, kept as 1.
  static constexpr int32_t kHidden = 0, kShown = 1, kMinimised = 2, kMaximise = 3, kRestore = 4;
  // The command that destroys a widget.
  static constexpr int32_t kDestroyCommand = 0x8000000;

  CWidget();
  // Kills the widget's timer and destroys it.
  virtual ~CWidget();
  CWidget(const CWidget&) = delete;
  CWidget& operator=(const CWidget&) = delete;

  // ---- operations, in the order of the toolkit's table
  // The tick handler's answer; 0 also ends a widget timer.
  virtual int32_t Tick();
  // A windowless child of parent over rect (in parent's coordinates, size
  // adjusted to the limits). flags -1 keeps the current flags. 1 when made.
  virtual int32_t Create(const CRect& rect, CWidget* parent, int32_t showBits, int32_t flags,
                         intptr_t param);
  // 1 when gone (or never made), 0 when CanClose refused.
  virtual int32_t Destroy();
  virtual void SetShowState(int32_t state, int32_t redraw);
  virtual void Enable(int32_t enabled, int32_t redraw);
  virtual void SetFocus();
  virtual void SetTitle(const std::string& title);
  virtual void Move(const CRect& rect, int32_t repaint);
  virtual void SetZOrder(int32_t order) {}
  virtual void SetStyleHook1(int32_t index, intptr_t record) {}
  virtual void SetFramePicture(int32_t index, CSurface* picture) {}
  virtual void SetItemStyle(int32_t index, const CStyle& style) {}
  virtual std::unique_ptr<CStyle> GetDefaultStyle();
  virtual void SetGlyphFont(const GlyphBlock* block) {}
  virtual void SetStyleHook2(int32_t index, intptr_t record) {}
  virtual void SetStyleHook3(int32_t index, intptr_t record, intptr_t extra) {}
  virtual void SetStyleHook4(int32_t index, intptr_t record) {}
  virtual void SetScrollOffset(CPoint offset, int32_t redraw);
  // Paints the rectangle (widget coordinates) into the widget's surface or
  // the nearest ancestor's.
  virtual void PaintRect(const CRect& rect);
  virtual void Invalidate();
  // Brings the painted rectangle to the screen through the ancestors.
  virtual void PresentRect(const CRect& rect);
  virtual void Present();
  // PaintRect, then every child that meets the rectangle repaints.
  virtual void RepaintRect(const CRect& rect);
  virtual void Repaint();
  // Null when no surface is found up the chain.
  virtual std::unique_ptr<CPaintContext> GetPaintContext(const CRect& rect);
  virtual std::unique_ptr<CPaintContext> GetPaintContext();
  virtual void ReleasePaintContext(std::unique_ptr<CPaintContext> context);
  virtual void ScrollBy(CPoint by, int32_t flag);
  virtual int32_t Spare1() { return 0; }
  virtual std::string GetTypeName() const { return std::string(); }
  virtual int32_t HasWindow() const { return 0; }
  virtual void Spare2(void* first, void* second) {}
  virtual int32_t RestoreBackground(const CRect& rect);
  virtual void BackgroundSave();
  virtual int32_t OnActivate(int32_t active);
  virtual int32_t OnChar(int32_t code);
  virtual int32_t CanClose();
  virtual int32_t OnCreate(intptr_t param);
  virtual int32_t OnDestroy();
  virtual int32_t OnBeginDrag(CDragData* data, CPoint start);
  virtual int32_t OnDrop(CDragData* data, CPoint point, int32_t move);
  virtual int32_t OnEnable(int32_t enabled);
  virtual int32_t OnPaint(CPaintContext& context);
  virtual int32_t HitTest(CPoint point);
  virtual int32_t OnCreated();
  virtual int32_t KeyDown(int32_t modifiers, int32_t key, int32_t scan);
  virtual int32_t KeyUp(int32_t modifiers, int32_t key, int32_t scan);
  virtual int32_t OnKillFocus(CWidget* next);
  virtual int32_t LButtonDblClk(int32_t modifiers, CPoint point);
  virtual int32_t LButtonDown(int32_t modifiers, CPoint point);
  virtual int32_t LButtonUp(int32_t modifiers, CPoint point);
  virtual int32_t MButtonDblClk(int32_t modifiers, CPoint point);
  virtual int32_t MButtonDown(int32_t modifiers, CPoint point);
  virtual int32_t MButtonUp(int32_t modifiers, CPoint point);
  virtual int32_t MouseEnter();
  virtual int32_t MouseLeave();
  virtual int32_t MouseMove(int32_t modifiers, CPoint point);
  virtual int32_t MouseWheel(int32_t modifiers, CPoint point, int32_t wheel);
  virtual int32_t OnMove(CPoint position);
  virtual int32_t OnReleaseOutside();
  virtual int32_t OnNotify1();
  virtual int32_t OnNotify2();
  virtual int32_t OnPaintOver(CPaintContext& context);
  virtual int32_t OnDragOver(CDragData* data, CPoint point);
  virtual int32_t GetToolTip(CToolTip& tip);
  virtual int32_t RButtonDblClk(int32_t modifiers, CPoint point);
  virtual int32_t RButtonDown(int32_t modifiers, CPoint point);
  virtual int32_t RButtonUp(int32_t modifiers, CPoint point);
  virtual int32_t OnRelease();
  virtual int32_t OnPress();
  virtual void QueryCursor(int32_t& number) {}
  virtual int32_t AcceptFocus();
  virtual int32_t OnSize(CSize size);
  // Clamps to the limits and lets the children adjust it.
  virtual void AdjustSize(CSize& size);
  virtual int32_t OnShowStateChanged(int32_t shown);

  // ---- commands: kDestroyCommand destroys the widget; any other code goes
  // to the command handler, then to each child in order until one handles
  // it. 1 when someone did.
  int32_t Command(int32_t code, intptr_t param);

  // ---- the run loop: pumps the toolkit's messages and calls the idle
  // handler until EndRun; -1 when the pump ends it (or there is no
  // application object to pump).
  int32_t Run();
  void EndRun(int32_t result);

  using TickFunction = CEventSlot<>::Function;
  using CommandFunction = CEventSlot<int32_t, intptr_t>::Function;
  using IdleFunction = CEventSlot<>::Function;
  // The tick handler goes before the tick event.
  void SetTickHandler(TickFunction function, intptr_t datum) { m_tick.Set(function, datum); }
  void SetCommandHandler(CommandFunction function, intptr_t datum) {
    m_command.Set(function, datum);
  }
  void SetIdleHandler(IdleFunction function, intptr_t datum) { m_idle.Set(function, datum); }
  CWidgetEvents& Events() { return m_events; }

  // ---- state
  bool IsCreated() const { return m_handle != 0; }
  // The window's handle for a window widget, 1 for a created windowless one.
  int32_t GetHandle() const { return m_handle; }
  CWidget* GetParent() const { return m_parent; }
  const std::vector<CWidget*>& GetChildren() const { return m_children; }
  const CRect& GetRect() const { return m_rect; }
  const CRect& GetLayoutRect() const { return m_layoutRect; }
  const CRect& GetClientRect() const { return m_clientRect; }
  CSize GetSize() const { return m_rect.Size(); }
  // The whole widget in its own coordinates.
  CRect GetArea() const { return CRect::Sized({0, 0}, m_rect.Size()); }
  int32_t GetShowState() const { return m_showState; }
  bool IsShown() const { return m_showState != kHidden && m_showState != kMinimised; }
  bool IsEnabled() const { return m_enabled; }
  bool IsMouseInside() const { return m_mouseInside; }
  int32_t GetFlags() const { return m_flags; }
  void SetFlags(int32_t flags) { m_flags = flags; }
  CSurface* GetSurface() const { return m_ownSurface.get(); }
  CPoint GetScrollOffset() const { return m_scrollOffset; }
  const std::string& GetTitle() const { return m_title; }
  void SetAlphaThreshold(uint32_t threshold) { m_alphaThreshold = threshold; }
  void SetMinimumSize(CSize size) { m_minimum = size; }
  void SetMaximumSize(CSize size) { m_maximum = size; }
  CSize GetMinimumSize() const { return m_minimum; }
  CSize GetMaximumSize() const { return m_maximum; }
  // With the key barrier set (the default) keys handled in this widget's
  // subtree do not go on to its parent, and only such children are offered
  // keys.
  void SetKeyBarrier(bool on) { m_keyBarrier = on; }
  bool GetKeyBarrier() const { return m_keyBarrier; }
  // Proportional anchors (flags kProportional): numerators of the size
  // change for each edge over a denominator per axis; a denominator of 0
  // leaves the old one.
  void SetAnchors(int32_t left, int32_t right, int32_t top, int32_t bottom, int32_t xDenominator,
                  int32_t yDenominator);
  // The window widget this widget lies in (itself for a window widget).
  CWidgetWindow* GetWindowWidget();

 protected:
  friend class CWidgetWindow;

  // The rectangle a child gets for a size change of this widget.
  CRect AnchoredRect(const CWidget& child, int32_t dw, int32_t dh) const;
  // Moves every child by its anchors for a size change.
  void LayoutChildren(int32_t dw, int32_t dh);
  // Client rectangle, own surface and background save for a new size (a
  // window widget keeps its own surface: its double buffer).
  void SizeSurfaces(CSize size, bool ownSurfaceToo);
  // Toolkit key routing in this widget.
  int32_t RouteKey(bool down, int32_t modifiers, int32_t key, int32_t scan);
  // True when this widget and all its ancestors are shown.
  bool ChainShown() const;
  // True when all ancestors (not this widget) are shown.
  bool AncestorsShown() const;
  // Removes this widget from its parent's child list.
  void LeaveParent();
  // Teardown of a created widget without asking CanClose.
  void TearDown();

  CEventSlot<> m_tick;
  CEventSlot<> m_idle;
  bool m_running = false;
  int32_t m_runResult = 0;
  CEventSlot<int32_t, intptr_t> m_command;
  CWidgetEvents m_events;
  int32_t m_handle = 0;
  CWidget* m_parent = nullptr;
  std::unique_ptr<CSurface> m_ownSurface;
  CPoint m_scrollOffset;
  std::unique_ptr<CSurface> m_backgroundSave;
  CRect m_rect;
  CRect m_layoutRect;
  bool m_mouseInside = false;
  bool m_enabled = true;
  int32_t m_showState = kHidden;
  int32_t m_flags = 0;
  uint32_t m_alphaThreshold = 128;
  std::vector<CWidget*> m_children;
  CSize m_minimum{4, 4};
  CSize m_maximum{4096, 3072};
  CRect m_clientRect;
  std::string m_title;
  bool m_keyBarrier = true;
  int32_t m_anchorLeft = 0, m_anchorRight = 0, m_anchorTop = 0, m_anchorBottom = 0;
  int32_t m_anchorXDenominator = 1, m_anchorYDenominator = 1;
};

// The point of a window widget's client area in a widget's coordinates
// (through each rectangle and scroll offset down from the window).
CPoint PointFromWindow(const CWidget& widget, CPoint windowPoint);

}  // namespace waveeditor
