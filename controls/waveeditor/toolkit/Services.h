// Services of the widget toolkit across widgets: the application object with
// its queue of deferred calls, the message pump, widget timers on the
// millisecond clock, drag and drop between widgets, and tooltips. The pump,
// the deferred calls, the modal loops and tooltips work only while an
// application installs an application object; the wave editor control
// installs none.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>

#include "waveeditor/toolkit/PaintContext.h"
#include "waveeditor/toolkit/Surface.h"
#include "waveeditor/toolkit/Text.h"

namespace waveeditor {

class CWidget;

class CWidgetApp {
 public:
  struct DeferredCall {
    int32_t code = 0;
    intptr_t data = 0;
    CWidget* target = nullptr;
  };

  // A memory surface for the application's own drawing.
  CSurface& GetSurface() { return m_surface; }
  std::deque<DeferredCall>& Queue() { return m_queue; }

 private:
  CSurface m_surface;
  std::deque<DeferredCall> m_queue;
};

// The application object the toolkit pumps for; null removes it. The caller
// keeps owning it.
void InstallWidgetApp(CWidgetApp* app);
CWidgetApp* GetWidgetApp();

// One pass: the window messages waiting now, the widget timers, a 2 ms
// sleep; 1 when the last toolkit window is gone. When no message was waiting
// the first deferred call is delivered. 0 at once without an application
// object.
int32_t PumpMessages();
// Queues Command(code, data) for target, delivered by the pump; 0 without an
// application object.
int32_t PostCall(int32_t code, intptr_t data, CWidget* target);
// A deferred call that no longer has a target is dropped (a destroyed widget).
void ForgetDeferredCalls(CWidget* target);

// The widget's Tick every interval ms of the millisecond clock while the
// pump runs (an interval of 0 keeps the old one; 100 at first); the first
// tick now with fireAtOnce, else after one interval. A timer whose due time
// fell behind fires once and is due again an interval after now; a Tick of 0
// removes it.
void SetWidgetTimer(CWidget* widget, uint32_t interval, bool fireAtOnce);
void KillWidgetTimer(CWidget* widget);
bool HasWidgetTimer(const CWidget* widget);
// The timer step of the pump (also the pointer-leave and tooltip steps).
void RunWidgetTimers();

// Settings of the services.
struct ToolkitSettings {
  uint32_t pumpSleepMs = 2;
  bool toolTips = true;
  uint32_t toolTipDelayMs = 400;
  int32_t dragThreshold = 4;
};
ToolkitSettings& GetToolkitSettings();

// The toolkit's font for tooltips (no glyph data unless given some) and
// the two tooltip styles (fill, outline).
CGlyphFont& GetToolkitFont();
CStyle& GetToolTipStyle(int32_t index);

// ---- drag and drop between widgets (armed by a left press)
struct DragState {
  bool armed = false;
  bool dragging = false;
  bool delivering = false;  // a drop is being delivered
  CWidget* source = nullptr;
  CPoint start;        // in the source's coordinates
  CPoint windowStart;  // in its window's client coordinates
  CDragData data;
  CWidget* target = nullptr;
  bool accepts = false;
  int32_t cursor = 0;  // the cursor shown over an accepting target
};
const DragState& GetDragState();
void SetDragCursor(int32_t number);

}  // namespace waveeditor
