/*
 * Keeps all toolkit-wide state in one static object reached through State(): pointer capture,
 * hover and key focus, the drag, the tooltip, the timers and the installed application. Widgets
 * feed it from their event handlers: ArmDrag on a left press, TrackDrag on each move and
 * FinishDrag on release. PumpMessages drives RunWidgetTimers, which fires due ticks, notices the
 * pointer leaving its window and steps the tooltip. ForgetWidget must run when a widget goes away,
 * so that no stored pointer outlives it.
 */
#include "waveeditor/toolkit/Services.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "gfx/DibSection.h"
#include "waveeditor/toolkit/ToolkitState.h"
#include "waveeditor/toolkit/Widget.h"
#include "waveeditor/toolkit/WidgetWindow.h"
#include "window/Window.h"
#include "window/events/Input.h"
#include "zvac/ZvClock.h"

namespace waveeditor {

namespace detail {

ToolkitState& State() {
  // Built on first use and kept for the life of the program.
  static ToolkitState state;
  return state;
}

void SetCapture(CWidget* widget) {
  ToolkitState& s = State();
  s.capture = widget;
  CWidgetWindow* window = widget ? widget->GetWindowWidget() : nullptr;
  // A widget whose window has a platform window takes the system capture too. With none, the
  // system capture is released only when it belongs to a toolkit window, so another window's
  // capture is left alone.
  if (window && window->GetPlatformWindow()) {
    window->GetPlatformWindow()->setCapture();
  } else if (WidgetFromWindow(platform::win::captureWindow())) {
    platform::win::releaseCapture();
  }
}

void ForgetWidget(CWidget* widget) {
  ToolkitState& s = State();
  if (s.capture == widget) SetCapture(nullptr);
  if (s.hover == widget) s.hover = nullptr;
  if (s.keyFocus == widget) s.keyFocus = nullptr;
  if (s.pointerWindow == widget) s.pointerWindow = nullptr;
  if (s.drag.source == widget || s.drag.target == widget) CancelDrag();
  if (s.toolTip.asked == widget) s.toolTip.asked = nullptr;
  if (s.toolTip.window == widget) s.toolTip = {};
  // Windows owned by the widget lose their owner link; they are not closed.
  for (const auto& [handle, window] : s.windows)
    if (window->GetOwner() == widget) window->SetOwner(nullptr);
}

// ------------------------------------------------------------ drag and drop

void ArmDrag(CWidget* source, CPoint start, CPoint windowStart) {
  DragState& d = State().drag;
  // A new press does not restart a drag that is already in progress.
  if (d.dragging) return;
  d.armed = true;
  d.source = source;
  d.start = start;
  d.windowStart = windowStart;
  d.data.clear();
  d.target = nullptr;
  d.accepts = false;
}

void CancelDrag() {
  DragState& d = State().drag;
  // The cursor set by SetDragCursor and the delivering flag outlive the reset, so a cancel during
  // a drop's delivery keeps both.
  const int32_t cursor = d.cursor;
  const bool delivering = d.delivering;
  d = DragState{};
  d.cursor = cursor;
  d.delivering = delivering;
}

void TrackDrag(CWidgetWindow& window, CPoint windowPoint) {
  ToolkitState& s = State();
  DragState& d = s.drag;
  if (d.armed && !d.dragging) {
    const int32_t threshold = s.settings.dragThreshold;
    // The drag starts once either axis reaches the threshold: with 4, a move of (3, 3) stays armed
    // and (4, 0) starts it.
    if (std::abs(windowPoint.x - d.windowStart.x) < threshold &&
        std::abs(windowPoint.y - d.windowStart.y) < threshold)
      return;
    d.data.clear();
    // The source fills the drag data; a refusal ends the whole drag.
    if (!d.source || !d.source->OnBeginDrag(&d.data, d.start)) {
      CancelDrag();
      return;
    }
    d.dragging = true;
  }
  if (!d.dragging) return;
  CPoint local;
  CWidget* target = window.HitTestAt(windowPoint, local);
  d.accepts = target->OnDragOver(&d.data, local) != 0;
  if (window.GetPlatformWindow()) {
    // Accepting targets show the cursor number set by SetDragCursor and others a fixed table
    // entry; either number is clamped to 0 through 24 before the lookup.
    const int32_t number = d.accepts ? d.cursor : 13;
    const std::optional<int32_t>& entry = s.cursors[static_cast<size_t>(std::clamp(number, 0, 24))];
    window.GetPlatformWindow()->setCursorShape(entry ? *entry : platform::win::cursor::None);
  }
  // The target left behind is repainted, since its paint context carries drag data only while it
  // is the current target.
  if (target != d.target) {
    CWidget* previous = d.target;
    d.target = target;
    if (previous) {
      previous->Invalidate();
      previous->Present();
    }
  }
}

void FinishDrag(CWidgetWindow& window, int32_t modifiers, CPoint windowPoint) {
  DragState& d = State().drag;
  d.delivering = true;
  // A move unless Ctrl alone of Shift and Ctrl is held.
  const int32_t move = (modifiers & (kModShift | kModCtrl)) == kModCtrl ? 0 : 1;
  // move is 0 only for Ctrl without Shift; Shift with Ctrl, Shift alone or no key all give 1.
  CWidget* target = d.target;
  CWidget* source = d.source;
  if (target && source && d.accepts) {
    CWidgetWindow* targetWindow = target->GetWindowWidget();
    // The window point is carried into the target's own window and then into the target's
    // coordinates.
    const CPoint point = PointFromWindow(
        *target, targetWindow ? window.ToWindow(*targetWindow, windowPoint) : windowPoint);
    if (target == source) {
      target->OnDrop(&d.data, point, move);
    } else {
      target->OnDrop(&d.data, point, 0);
      // A move between two widgets takes two calls. The target receives the data as a copy, then
      // the source is called with no data at its drag start so it can remove what was moved.
      if (move && d.source) d.source->OnDrop(nullptr, d.start, 1);
    }
    for (CWidget* w : {d.target, d.source}) {
      if (!w) continue;
      w->Invalidate();
      w->Present();
    }
  }
  d.delivering = false;
  CancelDrag();
}

// ------------------------------------------------------------ tooltips

void HideToolTip() {
  ToolTipState& t = State().toolTip;
  if (!t.showing) return;
  t.showing = false;
  // Presenting the box again from the window's own picture paints over the tip.
  if (t.window) t.window->PresentRect(t.box);
}

void DrawToolTip(CWidgetWindow& window) {
  const ToolTipState& t = State().toolTip;
  if (!t.showing || t.window != &window || !window.GetPlatformWindow()) return;
  CDibSurface tip;
  // The tip is drawn into its own three-byte surface and presented straight to the window, without
  // touching the window's picture.
  if (!tip.Create(t.box.Size(), 3, 1, 0)) return;
  CPaintContext context;
  context.target = &tip;
  context.clip = CRect::Sized({0, 0}, t.box.Size());
  CBrush(GetToolTipStyle(0)).FillRect(context, context.clip);
  CBrush(GetToolTipStyle(1)).FrameRect(context, context.clip);
  CGlyphFont& font = GetToolkitFont();
  font.SetAlignment(CGlyphFont::kCentre, CGlyphFont::kCentre);
  font.DrawText(t.tip.text, context.clip, context);
  window.GetPlatformWindow()->present(*tip.GetSection(),
                                      platform::gfx::Rect{0, 0, t.box.Width(), t.box.Height()},
                                      t.box.left, t.box.top);
}

void ToolTipStep() {
  ToolkitState& s = State();
  ToolTipState& t = s.toolTip;
  CWidget* hover = s.hover;
  // asked records the last widget asked, so a widget is asked again only after another hovered
  // widget has been asked.
  if (!s.settings.toolTips || t.showing || !hover || t.asked == hover || !s.pointerWindow) return;
  // The pointer must have rested for the delay since its last move.
  if (zvac::ClockDiff(zvac::TimeGetTime(), s.lastMoveTick) <
      static_cast<int32_t>(s.settings.toolTipDelayMs))
    return;
  t.asked = hover;
  CToolTip tip;
  if (!hover->GetToolTip(tip) || tip.text.empty()) return;
  constexpr int32_t kMargin = 3, kOffset = 16;
  const CSize text = GetToolkitFont().TextSize(tip.text);
  // The box holds the text, a 3-pixel margin on each side and one extra pixel: text 50 by 12 gives
  // a box 57 by 19.
  const CSize size{text.width + 2 * kMargin + 1, text.height + 2 * kMargin + 1};
  CPoint at = s.lastMovePoint + CPoint{0, kOffset};
  if (tip.horizontal == 1) at.x -= size.width / 2;
  if (tip.horizontal == 2) at.x -= size.width;
  // Placement starts 16 pixels below the pointer. Vertical 1 centres the box on the pointer and 2
  // puts its bottom 16 pixels above it; horizontal 1 centres it and 2 ends it at the pointer.
  if (tip.vertical == 1) at.y -= kOffset + size.height / 2;
  if (tip.vertical == 2) at.y -= 2 * kOffset + size.height;
  CWidgetWindow& window = *s.pointerWindow;
  const CSize area = window.GetSize();
  // The box is then pulled inside the window; the left and top edges win when the box is larger
  // than the window.
  at.x = std::max(0, std::min(at.x, area.width - size.width));
  at.y = std::max(0, std::min(at.y, area.height - size.height));
  t.showing = true;
  t.window = &window;
  t.box = CRect::Sized(at, size);
  t.tip = tip;
  DrawToolTip(window);
}

}  // namespace detail

// ------------------------------------------------------------ application

void InstallWidgetApp(CWidgetApp* app) { detail::State().app = app; }

CWidgetApp* GetWidgetApp() { return detail::State().app; }

ToolkitSettings& GetToolkitSettings() { return detail::State().settings; }

CGlyphFont& GetToolkitFont() {
  static CGlyphFont font;
  return font;
}

CStyle& GetToolTipStyle(int32_t index) {
  static CStyle styles[2] = {CStyle::Solid(0xFFFFE1), CStyle::Solid(0x000000)};
  // Index 0 is the fill; every other index gives the outline.
  return styles[index == 0 ? 0 : 1];
}

const DragState& GetDragState() { return detail::State().drag; }

void SetDragCursor(int32_t number) { detail::State().drag.cursor = number; }

int32_t PostCall(int32_t code, intptr_t data, CWidget* target) {
  CWidgetApp* app = GetWidgetApp();
  if (!app) return 0;
  // Calls are delivered in the order posted, one per pump pass.
  app->Queue().push_back({code, data, target});
  return 1;
}

void ForgetDeferredCalls(CWidget* target) {
  if (CWidgetApp* app = GetWidgetApp()) {
    auto& queue = app->Queue();
    queue.erase(
        std::remove_if(queue.begin(), queue.end(),
                       [target](const CWidgetApp::DeferredCall& c) { return c.target == target; }),
        queue.end());
  }
}

int32_t PumpMessages() {
  detail::ToolkitState& s = detail::State();
  if (!s.app) return 0;
  // One pass over what is waiting stands for taking one message of any
  // kind, one pointer message and one paint.
  const bool found = platform::win::pumpOnce();
  RunWidgetTimers();
  if (s.settings.pumpSleepMs)
    std::this_thread::sleep_for(std::chrono::milliseconds(s.settings.pumpSleepMs));
  if (s.quit) return 1;
  // A deferred call runs only on a pass that found no message, so waiting input is handled first.
  if (!found && s.app && !s.app->Queue().empty()) {
    // The call is copied before the pop, because Command may post more calls onto the queue.
    const CWidgetApp::DeferredCall call = s.app->Queue().front();
    s.app->Queue().pop_front();
    if (call.target) call.target->Command(call.code, call.data);
  }
  return 0;
}

// ------------------------------------------------------------ timers

void SetWidgetTimer(CWidget* widget, uint32_t interval, bool fireAtOnce) {
  if (!widget) return;
  auto& timers = detail::State().timers;
  auto it = std::find_if(timers.begin(), timers.end(),
                         [widget](const detail::WidgetTimer& t) { return t.widget == widget; });
  if (it == timers.end()) {
    // A widget has at most one timer; a new entry starts with the default interval.
    timers.push_back({widget});
    it = timers.end() - 1;
  }
  if (interval != 0) it->interval = interval;
  const uint32_t now = zvac::TimeGetTime();
  it->due = fireAtOnce ? now : now + it->interval;
}

void KillWidgetTimer(CWidget* widget) {
  auto& timers = detail::State().timers;
  timers.erase(
      std::remove_if(timers.begin(), timers.end(),
                     [widget](const detail::WidgetTimer& t) { return t.widget == widget; }),
      timers.end());
}

bool HasWidgetTimer(const CWidget* widget) {
  const auto& timers = detail::State().timers;
  return std::any_of(timers.begin(), timers.end(),
                     [widget](const detail::WidgetTimer& t) { return t.widget == widget; });
}

void RunWidgetTimers() {
  detail::ToolkitState& s = detail::State();
  const uint32_t now = zvac::TimeGetTime();
  std::vector<CWidget*> due;
  // Due widgets are collected first because a Tick may add or remove timers, which would disturb a
  // walk over the vector itself.
  for (const detail::WidgetTimer& t : s.timers)
    if (zvac::ClockDiff(now, t.due) > 0) due.push_back(t.widget);
  for (CWidget* widget : due) {
    // A tick may set or kill timers: each is looked up again.
    auto find = [&] {
      return std::find_if(s.timers.begin(), s.timers.end(),
                          [widget](const detail::WidgetTimer& t) { return t.widget == widget; });
    };
    auto it = find();
    if (it == s.timers.end()) continue;
    it->due += it->interval;
    // A timer that fell behind fires once, not once per missed interval. With interval 100, due
    // 1000 and now 1350, due becomes 1100, which is still behind, so it is reset to 1450.
    if (zvac::ClockDiff(now, it->due) > 0) it->due = now + it->interval;
    if (!widget->Tick()) {
      it = find();
      if (it != s.timers.end()) s.timers.erase(it);
    }
  }
  // The pointer left the pointer window: it hears so here.
  if (CWidgetWindow* w = s.pointerWindow; w && !s.capture && w->GetPlatformWindow()) {
    // This runs only while no widget holds the capture, so a captured drag keeps its pointer
    // window when the pointer leaves it.
    const platform::win::Point p = platform::win::cursorPos();
    const platform::gfx::Rect r = w->GetPlatformWindow()->screenRect();
    if (!r.contains(p.x, p.y)) {
      s.pointerWindow = nullptr;
      w->MouseLeave();
    }
  }
  detail::ToolTipStep();
}

}  // namespace waveeditor
