// Inside the toolkit: the state it keeps once per process, and the steps of
// its services that the window routing calls.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "waveeditor/toolkit/Services.h"
#include "waveeditor/toolkit/WidgetWindow.h"

namespace waveeditor::detail {

struct WidgetTimer {
  CWidget* widget = nullptr;
  uint32_t interval = 100;
  uint32_t due = 0;
};

struct ToolTipState {
  bool showing = false;
  CWidgetWindow* window = nullptr;
  CRect box;  // in the window's client coordinates
  CToolTip tip;
  CWidget* asked = nullptr;  // the hover widget asked since the last move
};

struct ToolkitState {
  bool classRegistered = false;
  std::vector<std::pair<int32_t, CWidgetWindow*>> windows;  // the handle map
  CWidget* capture = nullptr;
  CWidget* hover = nullptr;
  CWidgetWindow* pointerWindow = nullptr;
  CWidget* keyFocus = nullptr;
  bool quit = false;
  // Platform cursor shapes by number; empty entries show no pointer.
  std::array<std::optional<int32_t>, 25> cursors{};
  BusyCounters busy;
  DragState drag;
  // The shift mask of the message being handled (Shift 1, Control 2, Alt 4).
  std::optional<int16_t> messageShift;
  uint32_t lastMoveTick = 0;
  CPoint lastMovePoint;  // client coordinates of the pointer window
  ToolTipState toolTip;
  std::vector<WidgetTimer> timers;
  CWidgetApp* app = nullptr;
  ToolkitSettings settings;
};

ToolkitState& State();

// A widget is going: it stops holding any of the toolkit's input state.
void ForgetWidget(CWidget* widget);
// Platform capture of the window the widget lies in (none: release).
void SetCapture(CWidget* widget);

// Drag steps of the window routing.
void ArmDrag(CWidget* source, CPoint start, CPoint windowStart);
void TrackDrag(CWidgetWindow& window, CPoint windowPoint);
void FinishDrag(CWidgetWindow& window, int32_t modifiers, CPoint windowPoint);
void CancelDrag();

// Tooltips: hidden at the end of every input message and by a move over
// another widget; drawn over a window's present.
void HideToolTip();
void DrawToolTip(CWidgetWindow& window);
void ToolTipStep();

}  // namespace waveeditor::detail
