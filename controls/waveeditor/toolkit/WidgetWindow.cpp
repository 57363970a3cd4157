/*
 * Turns a platform window's messages into operations on a widget tree, and routes pointer, button
 * and key input to the widget that should get it. MakeWindow adds each window to the toolkit
 * state's list of (handle, widget) pairs, and WindowProcedure finds the widget in that list again
 * for every message. The window widget then finds the target with HitTestAt, with the toolkit
 * state's capture, hover, focus and pointer-window fields deciding who gets moves, releases and
 * keys. Each window widget keeps a double buffer made in OnSize, which PresentRect copies to the
 * screen. OnDestroy and DropWindow remove the list entry, so later messages find no widget and go
 * to default processing or are dropped.
 */
#include "waveeditor/toolkit/WidgetWindow.h"

#include <algorithm>
#include <cstdlib>

#include "gfx/DibSection.h"
#include "waveeditor/toolkit/Services.h"
#include "waveeditor/toolkit/Surface.h"
#include "waveeditor/toolkit/ToolkitState.h"
#include "window/Message.h"
#include "window/Screen.h"
#include "window/Window.h"
#include "window/events/Input.h"
#include "window/events/Keys.h"
#include "zvac/ZvClock.h"

namespace waveeditor {

namespace win = platform::win;

namespace {

constexpr const char* kClassName = "Zorvo";

// Platform rectangles have exclusive right and bottom edges and CRect inclusive ones, so a
// rectangle from 0 to 800 becomes 0 to 799.
CRect FromPlatform(const platform::gfx::Rect& r) {
  return {r.left, r.top, r.right - 1, r.bottom - 1};
}

// The modifier word of a shift mask (Shift 1, Control 2, Alt 4).
int32_t ModifiersOfShift(int16_t shift) {
  // Caps lock is not part of the shift mask, so its state is read from the system at the time of
  // the call.
  int32_t m = 0;
  if (shift & win::shift::Shift) m |= kModShift;
  if (shift & win::shift::Control) m |= kModCtrl;
  if (shift & win::shift::Alt) m |= kModAlt;
  if (win::capsLockOn()) m |= kModCapsLock;
  return m;
}

// Shows the cursor of the table's number over a window.
void ApplyCursor(CWidgetWindow& window, int32_t number) {
  // Numbers outside 0 to 24 are ignored. LoadCursors leaves entries from 17 on empty, so those
  // numbers show win::cursor::None.
  if (number < 0 || number > 24 || !window.GetPlatformWindow()) return;
  const std::optional<int32_t>& entry = detail::State().cursors[static_cast<size_t>(number)];
  window.GetPlatformWindow()->setCursorShape(entry ? *entry : win::cursor::None);
}

// The shift mask of the message being handled, for GetModifiers.
class MessageShiftScope {
 public:
  // Keeps the outer value, so a message sent while another is being handled restores the outer
  // message's shift mask when it ends.
  explicit MessageShiftScope(int16_t shift) : m_saved(detail::State().messageShift) {
    detail::State().messageShift = shift;
  }
  ~MessageShiftScope() { detail::State().messageShift = m_saved; }

 private:
  std::optional<int16_t> m_saved;
};

// The window procedure of the class: the window's messages as operations of
// its widget tree. next is the default processing.
int32_t WindowProcedure(int32_t handle, win::Message& m, const win::Window::CallOld& next) {
  // Looked up again for every message, because a window that has gone through OnDestroy or
  // DropWindow is no longer in the list and its messages must not reach the widget.
  CWidgetWindow* w = WidgetFromWindow(handle);
  detail::ToolkitState& s = detail::State();
  MessageShiftScope shiftScope(m.shift);
  const CPoint client{win::lowWord(m.lParam), win::highWord(m.lParam)};
  switch (m.message) {
    case win::msg::Destroy:
      if (w) {
        KillWidgetTimer(w);
        w->OnDestroy();
      }
      // OnDestroy has already taken this window out of the list, so the quit flag is set when the
      // last window goes.
      if (s.windows.empty()) s.quit = true;
      return 0;
    case win::msg::Activate:
      if (!w) return 0;
      w->OnActivate((m.wParam & 0xFFFF) != 0 ? 1 : 0);
      // OnActivate may have destroyed the window, so default processing runs only while the handle
      // still maps to a widget.
      return WidgetFromWindow(handle) ? next(m) : 0;
    case win::msg::SetFocus:
      if (w) w->SetFocus();
      return 0;
    case win::msg::MouseActivate:
    case win::msg::CaptureChanged:
      return 0;
    case win::msg::KillFocus: {
      if (!w) return 0;
      // wParam holds the handle of the window taking the focus. The key focus becomes its window
      // widget, or null when that window is not one of the toolkit's.
      CWidget* taking = WidgetFromWindow(m.wParam);
      CWidget* previous = s.keyFocus;
      s.keyFocus = taking;
      if (previous && previous != taking) previous->OnKillFocus(taking);
      return 0;
    }
    case win::msg::Paint:
      if (w) w->Present();
      return 0;
    case win::msg::Close:
    case win::msg::QueryEndSession:
      // Closing destroys the window when it may close; else it stays.
      if (!w) return next(m);
      // Destroy asks CanClose itself and returns 0 on refusal, and the window then stays open.
      if (w->CanClose()) w->Destroy();
      return 0;
    case win::msg::ShowWindow:
      // Uses the base version so that the state is only recorded. The window override would show
      // the platform window again while it is still handling this message.
      if (w && m.wParam) w->CWidget::SetShowState(CWidget::kShown, 0);
      return next(m);
    case win::msg::SetCursor: {
      if (!w) return next(m);
      const win::Point p = win::cursorPos();
      // The pointer position is made relative to the window's screen rectangle, the same origin
      // HitTestAt uses.
      const platform::gfx::Rect r = w->GetPlatformWindow()->screenRect();
      w->SelectCursor({p.x - r.left, p.y - r.top});
      return 0;
    }
    case win::msg::KeyDown:
    case win::msg::SysKeyDown:
    case win::msg::KeyUp:
    case win::msg::SysKeyUp: {
      if (!w) return 0;
      const bool down = m.message == win::msg::KeyDown || m.message == win::msg::SysKeyDown;
      // The key code is the low byte of wParam and the scan code is bits 16 to 22 of lParam, so
      // lParam 0x00230001 gives scan 0x23.
      const int32_t key = m.wParam & 0xFF, scan = (m.lParam >> 16) & 0x7F;
      if (down)
        w->KeyDown(GetModifiers(), key, scan);
      else
        w->KeyUp(GetModifiers(), key, scan);
      detail::HideToolTip();
      return 0;
    }
    case win::msg::Char:
      if (!w) return 0;
      // Characters skip the window's routing and go straight to the key focus widget, which may
      // sit in another window.
      if (s.keyFocus) s.keyFocus->OnChar(m.wParam);
      return 0;
    case win::msg::SysCommand:
      if (!w) return next(m);
      // The low four bits of the command word are masked off before matching. Size, move and
      // keyboard-menu commands are swallowed, so the frame cannot be dragged or resized by the
      // system.
      switch (m.wParam & 0xFFF0) {
        case win::sc::Size:
        case win::sc::Move:
        case win::sc::KeyMenu:
          return 0;
        case win::sc::Minimize:
          w->SetShowState(CWidget::kMinimised, 1);
          return 0;
        case win::sc::Maximize:
          w->SetShowState(CWidget::kMaximise, 1);
          return 0;
        case win::sc::Restore:
          w->SetShowState(CWidget::kRestore, 1);
          return 0;
        default:
          return next(m);
      }
    case win::msg::MouseMove:
      if (!w) return next(m);
      w->SelectCursor(client);
      // Stores the time and point of the last move in the toolkit state, beside the cursor update
      // and before the widget handles the move.
      s.lastMoveTick = zvac::TimeGetTime();
      s.lastMovePoint = client;
      w->MouseMove(GetModifiers(), client);
      return 0;
    case win::msg::LButtonDown:
    case win::msg::LButtonUp:
    case win::msg::LButtonDblClk:
    case win::msg::RButtonDown:
    case win::msg::RButtonUp:
    case win::msg::RButtonDblClk:
    case win::msg::MButtonDown:
    case win::msg::MButtonUp:
    case win::msg::MButtonDblClk: {
      if (!w) return 0;
      // The operation of the same name, looked up by the message's place
      // in the button block.
      using Button = int32_t (CWidget::*)(int32_t, CPoint);
      static constexpr Button kButtons[] = {
          &CWidget::LButtonDown, &CWidget::LButtonUp, &CWidget::LButtonDblClk,
          &CWidget::RButtonDown, &CWidget::RButtonUp, &CWidget::RButtonDblClk,
          &CWidget::MButtonDown, &CWidget::MButtonUp, &CWidget::MButtonDblClk};
      // Works only because the nine button messages are consecutive in this order starting at
      // LButtonDown, with LButtonDown giving index 0 and MButtonDblClk index 8.
      const Button button = kButtons[m.message - win::msg::LButtonDown];
      const int32_t mods = GetModifiers();
      (w->*button)(mods, client);
      detail::HideToolTip();
      return 0;
    }
    case win::msg::MouseWheel: {
      if (!w) return 0;
      // The word as the system hands it: a turn towards the user is a
      // negative distance, read unsigned.
      const int32_t wheel = static_cast<uint16_t>(win::highWord(m.wParam));
      w->MouseWheel(GetModifiers(), client, wheel);
      // So that a pointer move follows.
      const win::Point p = win::cursorPos();
      // Setting the cursor to where it already is makes the system send a pointer move, so hover
      // and cursor follow content that the wheel scrolled.
      win::setCursorPos(p.x, p.y);
      return 0;
    }
    default:
      return next(m);
  }
}

// Calls the named button operation. When base is set, CWidget's own version is called, because
// calling the override on the window itself would come straight back into RouteButton. Index 0 is
// middle double-click and 1 to 4 are middle down, middle up, right double-click and right down.
// Any other index is right up.
int32_t CallButton(CWidget* target, bool base, int which, int32_t mods, CPoint p) {
  switch (which) {
    case 0:
      return base ? target->CWidget::MButtonDblClk(mods, p) : target->MButtonDblClk(mods, p);
    case 1:
      return base ? target->CWidget::MButtonDown(mods, p) : target->MButtonDown(mods, p);
    case 2:
      return base ? target->CWidget::MButtonUp(mods, p) : target->MButtonUp(mods, p);
    case 3:
      return base ? target->CWidget::RButtonDblClk(mods, p) : target->RButtonDblClk(mods, p);
    case 4:
      return base ? target->CWidget::RButtonDown(mods, p) : target->RButtonDown(mods, p);
    default:
      return base ? target->CWidget::RButtonUp(mods, p) : target->RButtonUp(mods, p);
  }
}

}  // namespace

// ------------------------------------------------------------ free functions

int32_t RegisterWindowClass(intptr_t instance) {
  // Registration is only a flag in the toolkit state. Registering again unregisters first and
  // always succeeds.
  if (detail::State().classRegistered) UnregisterWindowClass();
  detail::State().classRegistered = true;
  return 1;
}

void UnregisterWindowClass() { detail::State().classRegistered = false; }

bool IsWindowClassRegistered() { return detail::State().classRegistered; }

CWidgetWindow* WidgetFromWindow(int32_t handle) {
  // A linear search that returns the first widget paired with the handle, or null when there is
  // none.
  for (const auto& [h, w] : detail::State().windows)
    if (h == handle) return w;
  return nullptr;
}

void LoadCursors() {
  using namespace win::cursor;
  // Entries 0 to 16 of the cursor numbers. SelectCursor's busy overrides use numbers 1, 2 and 3.
  constexpr int32_t kTable[17] = {Arrow,  ArrowWait, Wait,     ArrowWait, SizeAll, SizeWE,
                                  SizeNS, SizeNESW,  SizeNWSE, IBeam,     Cross,   Arrow,
                                  Arrow,  No,        Arrow,    Arrow,     Help};
  auto& cursors = detail::State().cursors;
  for (size_t i = 0; i < cursors.size(); ++i)
    cursors[i] = i < 17 ? std::optional<int32_t>(kTable[i]) : std::nullopt;
}

void SetCursorByNumber(int32_t number) {
  // Does nothing until some window has taken the pointer in MouseMove.
  if (CWidgetWindow* w = detail::State().pointerWindow) ApplyCursor(*w, number);
}

int32_t GetModifiers() {
  const std::optional<int16_t> shift = detail::State().messageShift;
  // While a message is being handled, its own shift mask is used. Outside one, the Shift, Control
  // and Menu keys are polled directly.
  if (shift) return ModifiersOfShift(*shift);
  int16_t held = 0;
  if (win::isKeyDown(win::vk::Shift)) held |= win::shift::Shift;
  if (win::isKeyDown(win::vk::Control)) held |= win::shift::Control;
  if (win::isKeyDown(win::vk::Menu)) held |= win::shift::Alt;
  return ModifiersOfShift(held);
}

CWidget* GetCaptureWidget() { return detail::State().capture; }
CWidget* GetHoverWidget() { return detail::State().hover; }
CWidget* GetKeyFocusWidget() { return detail::State().keyFocus; }
CWidgetWindow* GetPointerWindow() { return detail::State().pointerWindow; }
bool GetQuitFlag() { return detail::State().quit; }
BusyCounters& GetBusyCounters() { return detail::State().busy; }

// ------------------------------------------------------------ CWidgetWindow

CWidgetWindow::CWidgetWindow() = default;

// The timer is killed before Destroy, so no tick reaches an object that is being torn down.
CWidgetWindow::~CWidgetWindow() {
  KillWidgetTimer(this);
  // When CanClose refuses, the window is torn down anyway. Otherwise the window list would keep a
  // pointer to this destroyed object.
  if (m_window && !CWidgetWindow::Destroy()) {
    // Going all the same: the object is.
    KillWidgetTimer(this);
    CWidgetWindow::OnDestroy();
    DropWindow();
  }
}

bool CWidgetWindow::MakeWindow(int32_t parentHandle, bool child, bool taskbar, const CRect& rect) {
  // A child window needs a platform window for its parent handle. For a top-level window the
  // handle is only the owner.
  if (child && !win::Window::fromHandle(parentHandle)) return false;
  win::Window::Options options;
  options.parent = child ? parentHandle : 0;
  options.taskbar = taskbar;
  auto window = std::make_unique<win::Window>(options);
  if (!window->exists()) return false;
  window->setClassName(kClassName);
  window->setDoubleClicks(true);
  window->setCharMessages(true);
  window->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
  const int32_t handle = window->handle();
  // Captures the handle rather than this, and WindowProcedure looks the widget up again for each
  // message, so messages after DropWindow cannot reach a dead widget.
  window->addSubclass([handle](win::Message& m, const win::Window::CallOld& next) {
    return WindowProcedure(handle, m, next);
  });
  detail::State().windows.emplace_back(handle, this);
  // A new window clears any quit flag left by an earlier last window closing.
  detail::State().quit = false;
  m_window = std::move(window);
  m_handle = handle;
  return true;
}

void CWidgetWindow::DropWindow() {
  auto& map = detail::State().windows;
  // Removes every pair for this widget. m_handle 0 then makes IsCreated false.
  map.erase(std::remove_if(map.begin(), map.end(),
                           [this](const auto& entry) { return entry.second == this; }),
            map.end());
  m_window.reset();
  m_handle = 0;
}

int32_t CWidgetWindow::Create(const CRect& rect, CWidget* parent, int32_t showBits, int32_t flags,
                              intptr_t param) {
  // Fails when the class is not registered or this widget already has a window, so a second Create
  // does not replace the first.
  if (!IsWindowClassRegistered() || m_window) return 0;
  CWidget* owner = parent;
  while (owner && owner->GetParent()) owner = owner->GetParent();
  const int32_t ownerHandle = owner && owner->HasWindow() ? owner->GetHandle() : 0;
  const int32_t useFlags = flags == -1 ? m_flags : flags;

  CSize size = rect.Size();
  AdjustSize(size);
  CRect r = CRect::Sized(rect.TopLeft(), size);
  const CRect work = FromPlatform(win::workArea());
  // Centring uses the work area's middle, or the pointer when both centring bits are set.
  if (showBits & kCentreOnWorkArea) {
    CPoint centre{(work.left + work.right) / 2, (work.top + work.bottom) / 2};
    if (showBits & kCentreOnPointer) {
      const win::Point p = win::cursorPos();
      centre = {p.x, p.y};
    }
    r = CRect::Sized({centre.x - size.width / 2, centre.y - size.height / 2}, size);
  }
  // Right and bottom are pulled in first and left and top last, so a window wider than the work
  // area ends at the work area's left edge. With a work area right of 1919, a 300-wide window at
  // left 1800 ends at 2099 and moves left by 180 to 1620.
  if (r.right > work.right) r = r.Offset({work.right - r.right, 0});
  if (r.bottom > work.bottom) r = r.Offset({0, work.bottom - r.bottom});
  if (r.left < work.left) r = r.Offset({work.left - r.left, 0});
  if (r.top < work.top) r = r.Offset({0, work.top - r.top});

  const bool child = (useFlags & kChildWindow) != 0;
  // Only a top-level window with no owner gets a taskbar entry.
  if (!MakeWindow(ownerHandle, child, !child && ownerHandle == 0, r)) return 0;
  m_window->setTitle(m_title);
  m_rect = r;
  m_layoutRect = r;
  RefreshRect();
  // A window widget is the root of its own tree. The widget passed as parent becomes its owner,
  // which gets unhandled keys and the repaint when this window is destroyed.
  m_parent = nullptr;
  m_owner = parent;
  // The centring bits are stripped so that only the show state is stored.
  m_showState = showBits & ~(kCentreOnWorkArea | kCentreOnPointer);
  m_flags = useFlags;
  if (!OnCreate(param)) {
    // When OnCreate refuses, the platform window is dropped again and Create returns 0 with
    // nothing made.
    DropWindow();
    return 0;
  }
  // OnSize must run before painting, since it builds the double buffer that Repaint draws into and
  // Present copies.
  OnSize(size);
  OnMove(r.TopLeft());
  if (m_window) m_window->setEnabled(m_enabled);
  OnCreated();
  Repaint();
  // Bit 0 of showBits shows the window only after the first Repaint, so it appears already
  // painted.
  if (m_window && (showBits & 1)) m_window->show();
  return 1;
}

int32_t CWidgetWindow::CreateWindow(const CRect& rect, int32_t parentWindow, int32_t showBits,
                                    int32_t flags, intptr_t param) {
  if (!IsWindowClassRegistered() || m_window) return 0;
  const int32_t useFlags = flags == -1 ? m_flags : flags;
  CSize size = rect.Size();
  AdjustSize(size);
  const CRect r = CRect::Sized(rect.TopLeft(), size);
  const bool child = (useFlags & kChildWindow) != 0;
  if (!MakeWindow(parentWindow, child, !child, r)) return 0;
  m_rect = r;
  m_layoutRect = r;
  m_flags = useFlags;
  if (!OnCreate(param)) {
    DropWindow();
    return 0;
  }
  OnSize(size);
  OnMove(r.TopLeft());
  m_parent = nullptr;
  m_showState = showBits;
  if (m_window) m_window->setEnabled(m_enabled);
  OnCreated();
  Repaint();
  if (m_window && (showBits & 1)) m_window->show();
  return 1;
}

int32_t CWidgetWindow::CreateCentred(CPoint centre, CWidget* parent, int32_t showBits,
                                     int32_t flags, intptr_t param) {
  const CSize extra = GetFrameExtra();
  const CRect frame = FrameBorders();
  // The size is the frame extra plus the frame pictures' borders. With extra 200 by 100 and
  // borders 4, 20, 4 and 4, the size is 208 by 124, and centre (500, 400) puts the top-left at
  // (396, 338).
  const CSize size{extra.width + frame.left + frame.right, extra.height + frame.top + frame.bottom};
  return Create(CRect::Sized({centre.x - size.width / 2, centre.y - size.height / 2}, size), parent,
                showBits, flags, param);
}

int32_t CWidgetWindow::RunModal(CPoint centre, CWidget* owner, int32_t showBits) {
  if (!GetWidgetApp()) return 0;
  // Bit 0 is forced on so that the modal window is visible.
  if (!m_window && !CreateCentred(centre, owner, showBits | 1, -1, 0)) return 0;
  // The owner is disabled while the loop runs, so it takes no input until the modal window ends.
  if (owner) owner->Enable(0, 0);
  m_modalRunning = true;
  // OnDestroy clears m_modalRunning, so destroying this window ends the loop. A non-zero result
  // from PumpMessages ends it too.
  while (m_modalRunning)
    if (PumpMessages()) break;
  if (owner) owner->Enable(1, 0);
  Destroy();
  return 1;
}

int32_t CWidgetWindow::Destroy() {
  if (!m_window) return 1;
  if (!CanClose()) return 0;
  const CRect covered = m_rect;
  // The destroy message runs OnDestroy, as the platform's destruction of
  // the window would.
  win::Message destroy{win::msg::Destroy, 0, 0};
  // When the procedure handles this message, OnDestroy takes the window out of the list, and the
  // check below then sees no entry and skips a second OnDestroy.
  m_window->send(destroy);
  if (WidgetFromWindow(m_handle) == this) {
    KillWidgetTimer(this);
    OnDestroy();
  }
  DropWindow();
  // The owner repaints the area this window covered. m_rect is in screen coordinates, so it is
  // made relative to the owner's window and then brought down into the owner's own coordinates.
  if (CWidget* owner = m_owner) {
    m_owner = nullptr;
    CWidgetWindow* ownerWindow = owner->GetWindowWidget();
    if (ownerWindow && ownerWindow->m_window) {
      const platform::gfx::Rect at = ownerWindow->m_window->screenRect();
      const CPoint topLeft =
          PointFromWindow(*owner, {covered.left - at.left, covered.top - at.top});
      owner->PresentRect(CRect::Sized(topLeft, covered.Size()));
    }
  }
  return 1;
}

int32_t CWidgetWindow::OnDestroy() {
  auto& map = detail::State().windows;
  map.erase(std::remove_if(map.begin(), map.end(),
                           [this](const auto& entry) { return entry.second == this; }),
            map.end());
  // Clearing the pointer window stops SetCursorByNumber and MouseMove from using a destroyed
  // window.
  if (detail::State().pointerWindow == this) detail::State().pointerWindow = nullptr;
  const int32_t r = CWidget::OnDestroy();
  // This ends a RunModal loop running on this window.
  m_modalRunning = false;
  return r;
}

void CWidgetWindow::SetShowState(int32_t state, int32_t redraw) {
  // Out-of-range states and a repeat of the stored state are ignored.
  if (state < kHidden || state > kRestore || state == m_showState) return;
  // Maximise and restore are requests, stored as shown.
  m_showState = state == kHidden || state == kMinimised ? state : kShown;
  if (redraw) {
    Repaint();
    Present();
  }
  if (m_window) {
    // Bit 0 is set for both shown (1) and maximise (3), so both show the platform window.
    if (state & 1) m_window->show();
    if (state == kHidden) m_window->hide();
    if (state == kMinimised) m_window->setWindowState(1);
    if (state == kMaximise) {
      // Over the whole work area, in normal display; restore brings the
      // rectangle back.
      if (!m_restoreSaved) m_restoreRect = m_rect;
      m_restoreSaved = true;
      m_window->setWindowState(0);
      Move(FromPlatform(win::workArea()), 1);
    }
    if (state == kRestore) {
      m_window->setWindowState(0);
      Move(m_restoreSaved ? m_restoreRect : m_rect, 1);
      m_restoreSaved = false;
    }
  }
  OnShowStateChanged(m_showState == kShown ? 1 : 0);
}

void CWidgetWindow::Enable(int32_t enabled, int32_t redraw) {
  m_enabled = enabled != 0;
  if (m_window) m_window->setEnabled(m_enabled);
  if (redraw) Repaint();
}

void CWidgetWindow::SetTitle(const std::string& title) {
  CWidget::SetTitle(title);
  if (m_window) m_window->setTitle(title);
}

void CWidgetWindow::Move(const CRect& rect, int32_t repaint) {
  CSize size = rect.Size();
  AdjustSize(size);
  const CRect moved = CRect::Sized(rect.TopLeft(), size);
  const CSize old = m_layoutRect.Size();
  // The show state drops to 0 around the changes, so that nothing paints
  // meanwhile; the platform window stays up (hiding it would take the
  // keyboard focus away) and is shown at the end.
  if (size != old) {
    CWidget::SetShowState(kHidden, 0);
    m_rect = moved;
    m_layoutRect = moved;
    LayoutChildren(size.width - old.width, size.height - old.height);
    OnSize(size);
    CWidget::SetShowState(kShown, 0);
  }
  m_rect = moved;
  m_layoutRect = moved;
  OnMove(moved.TopLeft());
  // The base show state is dropped again around the platform move, so painting during the geometry
  // change is suppressed.
  CWidget::SetShowState(kHidden, 0);
  if (m_window) m_window->setGeometry(moved.left, moved.top, size.width, size.height);
  CWidget::SetShowState(kShown, 0);
  if (m_window) m_window->show();
  if (repaint) {
    Repaint();
    Present();
  }
}

void CWidgetWindow::SetZOrder(int32_t order) {
  if (!m_window) return;
  // Order 0 lowers the window, 1 raises it and 2 keeps it on top. Other values do nothing.
  if (order == 0) m_window->lower();
  if (order == 1) m_window->raise();
  if (order == 2) m_window->setTopMost(true);
}

void CWidgetWindow::SetFramePicture(int32_t index, CSurface* picture) {
  // Indexes outside the frame array are ignored. The pointer is stored as given, so the caller
  // keeps the picture alive.
  if (index >= 0 && index < static_cast<int32_t>(m_frame.size()))
    m_frame[static_cast<size_t>(index)] = picture;
}

CRect CWidgetWindow::FrameBorders() const {
  const auto width = [this](int32_t i) {
    const CSurface* s = m_frame[static_cast<size_t>(i)];
    return s ? s->GetSize().width : 0;
  };
  const auto height = [this](int32_t i) {
    const CSurface* s = m_frame[static_cast<size_t>(i)];
    return s ? s->GetSize().height : 0;
  };
  // The fields are border thicknesses, not coordinates: left and right are the widths of the side
  // pictures, top and bottom the heights of the top and bottom pictures, and 0 where a picture is
  // unset.
  return {width(kFrameLeft), height(kFrameTop), width(kFrameRight), height(kFrameBottom)};
}

void CWidgetWindow::PresentRect(const CRect& rect) {
  if (!IsShown() || !m_window) return;
  // Only a buffer that is a CDibSurface with a section can be copied to the screen. Otherwise
  // nothing is presented.
  auto* buffer = dynamic_cast<CDibSurface*>(GetSurface());
  if (!buffer || !buffer->GetSection()) return;
  const CRect area = rect.Intersect(GetArea());
  if (area.IsEmpty()) return;
  CPaintContext context;
  context.window = m_window.get();
  buffer->BlitTo(context, {0, 0}, area);
  // The tooltip is drawn after the copy, so the copy does not cover it.
  detail::DrawToolTip(*this);
}

void CWidgetWindow::Present() { PresentRect(GetArea()); }

std::unique_ptr<CPaintContext> CWidgetWindow::GetPaintContext(const CRect& rect) {
  std::unique_ptr<CPaintContext> context = CWidget::GetPaintContext(rect);
  if (!context) {
    context = std::make_unique<CPaintContext>();
    // With no surface up the chain, a bare context clipped to the rectangle still lets the caller
    // draw straight to the window.
    context->clip = rect;
  }
  context->window = m_window.get();
  return context;
}

std::unique_ptr<CPaintContext> CWidgetWindow::GetPaintContext() {
  return GetPaintContext(GetArea());
}

int32_t CWidgetWindow::OnActivate(int32_t active) {
  m_active = active != 0;
  return CWidget::OnActivate(active);
}

int32_t CWidgetWindow::OnPaint(CPaintContext& context) {
  const int32_t r = CWidget::OnPaint(context);
  const CSize size = GetSize();
  const auto pic = [this](int32_t i) { return m_frame[static_cast<size_t>(i)]; };
  const auto w = [&](int32_t i) { return pic(i) ? pic(i)->GetSize().width : 0; };
  const auto h = [&](int32_t i) { return pic(i) ? pic(i)->GetSize().height : 0; };
  // Edges are tiled between the corner pictures. With width 300 and both top corners 8 wide, the
  // top edge covers x from 8 to 291. Corners are drawn last, on top of the edge ends.
  if (CSurface* s = pic(kFrameTop))
    s->Tile(context, {w(kFrameTopLeft), 0},
            {w(kFrameTopLeft), 0, size.width - w(kFrameTopRight) - 1, h(kFrameTop) - 1});
  if (CSurface* s = pic(kFrameBottom))
    s->Tile(context, {w(kFrameBottomLeft), size.height - h(kFrameBottom)},
            {w(kFrameBottomLeft), size.height - h(kFrameBottom),
             size.width - w(kFrameBottomRight) - 1, size.height - 1});
  if (CSurface* s = pic(kFrameLeft))
    s->Tile(context, {0, h(kFrameTopLeft)},
            {0, h(kFrameTopLeft), w(kFrameLeft) - 1, size.height - h(kFrameBottomLeft) - 1});
  if (CSurface* s = pic(kFrameRight))
    s->Tile(context, {size.width - w(kFrameRight), h(kFrameTopRight)},
            {size.width - w(kFrameRight), h(kFrameTopRight), size.width - 1,
             size.height - h(kFrameBottomRight) - 1});
  if (CSurface* s = pic(kFrameTopLeft)) s->DrawAt(context, {0, 0});
  if (CSurface* s = pic(kFrameTopRight)) s->DrawAt(context, {size.width - w(kFrameTopRight), 0});
  if (CSurface* s = pic(kFrameBottomLeft))
    s->DrawAt(context, {0, size.height - h(kFrameBottomLeft)});
  if (CSurface* s = pic(kFrameBottomRight))
    s->DrawAt(context, {size.width - w(kFrameBottomRight), size.height - h(kFrameBottomRight)});
  return r;
}

int32_t CWidgetWindow::OnSize(CSize size) {
  // The double buffer: a bitmap of the window's size, rows top first. A size
  // the bitmap cannot take leaves the window without one.
  m_ownSurface.reset();
  auto buffer = std::make_unique<CDibSurface>();
  // When the bitmap cannot be made, m_ownSurface stays empty and PresentRect shows nothing.
  if (buffer->Create(size, 3, 1, m_handle)) m_ownSurface = std::move(buffer);
  Invalidate();
  SizeSurfaces(size, false);
  const int32_t r = m_events.size.Call(0, size);
  const CRect frame = FrameBorders();
  // The client rectangle is inset by the frame pictures. A 300 by 200 window with borders 4, 20, 4
  // and 4 gets a client rectangle from (4, 20) to (295, 195).
  m_clientRect = {frame.left, frame.top, size.width - 1 - frame.right,
                  size.height - 1 - frame.bottom};
  return r;
}

int32_t CWidgetWindow::AcceptFocus() {
  if (m_window) m_window->setFocus();
  return 1;
}

// ------------------------------------------------------------ routing

void CWidgetWindow::RefreshRect() {
  // A child window's position is read back from the platform in screen coordinates, since its
  // parent may have moved it.
  if ((m_flags & kChildWindow) && m_window) m_rect = FromPlatform(m_window->screenRect());
}

// Walks down from the window. At each level the first child in list order that is shown, enabled
// and hit becomes current, and the hitTest event, when connected, decides in place of HitTest. The
// point loses the child's top-left and then its scroll offset, so a child at (10, 10) with scroll
// offset (0, 5) turns (30, 40) into (20, 25). The result is the deepest widget hit, which is the
// window itself when no child is hit, and local holds the point in its coordinates.
CWidget* CWidgetWindow::HitTestAt(CPoint point, CPoint& local) {
  CWidget* current = this;
  CPoint p = point;
  for (;;) {
    CWidget* next = nullptr;
    for (CWidget* child : current->GetChildren()) {
      if (!child->IsShown() || !child->IsEnabled()) continue;
      const CPoint at = p - child->GetRect().TopLeft();
      const auto& handler = child->Events().hitTest;
      if (handler.IsConnected() ? handler.Call(0, at) : child->HitTest(at)) {
        next = child;
        p = at - child->GetScrollOffset();
        break;
      }
    }
    if (!next) break;
    current = next;
  }
  local = p;
  return current;
}

CPoint CWidgetWindow::ToWindow(const CWidgetWindow& other, CPoint point) const {
  if (&other == this || !m_window || !other.m_window) return point;
  const platform::gfx::Rect from = m_window->screenRect(), to = other.m_window->screenRect();
  // Translates a point from this window's client to another window's through their screen
  // positions.
  return {point.x + from.left - to.left, point.y + from.top - to.top};
}

void CWidgetWindow::SelectCursor(CPoint point) {
  int32_t number = 0;
  // A disabled window asks no widget, so it starts from cursor 0.
  if (m_enabled) {
    CPoint local;
    HitTestAt(point, local)->QueryCursor(number);
  }
  const BusyCounters& busy = detail::State().busy;
  // A wait count above 0 always forces cursor 2. The background and third counts apply only when
  // the widget under the pointer asked for 0.
  if (busy.wait > 0)
    number = 2;
  else if (number == 0 && busy.background > 0)
    number = 1;
  else if (number == 0 && busy.third > 0)
    number = 3;
  ApplyCursor(*this, number);
}

int32_t CWidgetWindow::PressLeft(int32_t modifiers, CPoint point, bool twice) {
  RefreshRect();
  CPoint local;
  CWidget* target = HitTestAt(point, local);
  // The pressed widget takes the capture before its handlers run, so moves and the release come
  // back to it.
  detail::SetCapture(target);
  // A double-click does not move the focus again. The first press of the pair already did.
  if (!twice) target->SetFocus();
  target->OnPress();
  int32_t r;
  // The window itself gets CWidget's handlers, since its own overrides would route the press
  // again.
  if (target == this)
    r = twice ? CWidget::LButtonDblClk(modifiers, local) : CWidget::LButtonDown(modifiers, local);
  else
    r = twice ? target->LButtonDblClk(modifiers, local) : target->LButtonDown(modifiers, local);
  // The drag is armed with both the widget-local point and the window point.
  detail::ArmDrag(target, local, point);
  return r;
}

int32_t CWidgetWindow::LButtonDown(int32_t modifiers, CPoint point) {
  return PressLeft(modifiers, point, false);
}

int32_t CWidgetWindow::LButtonDblClk(int32_t modifiers, CPoint point) {
  return PressLeft(modifiers, point, true);
}

int32_t CWidgetWindow::LButtonUp(int32_t modifiers, CPoint point) {
  RefreshRect();
  CPoint local;
  CWidget* target = HitTestAt(point, local);
  detail::ToolkitState& s = detail::State();
  CWidget* holder = s.capture;
  // The capture is cleared before any handler runs, so a handler that presses again gets a fresh
  // capture. A release with no earlier press in this toolkit returns 0.
  detail::SetCapture(nullptr);
  if (!holder) return 0;
  holder->OnRelease();
  if (s.drag.dragging) detail::FinishDrag(*this, modifiers, point);
  s.drag.armed = false;
  // A release over another widget gives the holder OnReleaseOutside and no button-up.
  if (holder != target) return holder->OnReleaseOutside();
  return holder == this ? CWidget::LButtonUp(modifiers, local)
                        : holder->LButtonUp(modifiers, local);
}

int32_t CWidgetWindow::RouteButton(Button button, int32_t modifiers, CPoint point) {
  RefreshRect();
  CPoint local;
  CWidget* target = HitTestAt(point, local);
  return CallButton(target, target == this, static_cast<int>(button), modifiers, local);
}

int32_t CWidgetWindow::MButtonDblClk(int32_t m, CPoint p) {
  return RouteButton(Button::MDblClk, m, p);
}
int32_t CWidgetWindow::MButtonDown(int32_t m, CPoint p) { return RouteButton(Button::MDown, m, p); }
int32_t CWidgetWindow::MButtonUp(int32_t m, CPoint p) { return RouteButton(Button::MUp, m, p); }
int32_t CWidgetWindow::RButtonDblClk(int32_t m, CPoint p) {
  return RouteButton(Button::RDblClk, m, p);
}
int32_t CWidgetWindow::RButtonDown(int32_t m, CPoint p) { return RouteButton(Button::RDown, m, p); }
int32_t CWidgetWindow::RButtonUp(int32_t m, CPoint p) { return RouteButton(Button::RUp, m, p); }

int32_t CWidgetWindow::MouseMove(int32_t modifiers, CPoint point) {
  RefreshRect();
  detail::ToolkitState& s = detail::State();
  // The first move in a window makes the previous pointer window leave and this one enter.
  if (s.pointerWindow != this) {
    if (s.pointerWindow) s.pointerWindow->MouseLeave();
    MouseEnter();
    s.pointerWindow = this;
  }
  CPoint local;
  CWidget* target = HitTestAt(point, local);
  // The window itself never counts as hovered, so hover is null over its bare area.
  if (target == this) target = nullptr;
  detail::TrackDrag(*this, point);
  if (target != s.hover) {
    detail::HideToolTip();
    s.toolTip.asked = nullptr;
    if (s.hover) s.hover->MouseLeave();
    // While another widget holds the capture, the newly hovered widget is not told it was entered.
    if (target && (!s.capture || s.capture == target)) target->MouseEnter();
    s.hover = target;
  }
  if (CWidget* holder = s.capture) {
    if (holder == this) return CWidget::MouseMove(modifiers, point);
    CWidgetWindow* holderWindow = holder->GetWindowWidget();
    const CPoint inWindow = holderWindow ? ToWindow(*holderWindow, point) : point;
    // The capture holder gets every move, even outside its rectangle or its window. The point is
    // converted into its window's client area and then into its own coordinates.
    return holder->MouseMove(modifiers, PointFromWindow(*holder, inWindow));
  }
  return target ? target->MouseMove(modifiers, local) : 0;
}

int32_t CWidgetWindow::MouseWheel(int32_t modifiers, CPoint point, int32_t wheel) {
  RefreshRect();
  CPoint client = point;
  if (m_window) {
    const platform::gfx::Rect at = m_window->screenRect();
    // The wheel point is taken as a screen position and made relative to the window before hit
    // testing.
    client = {point.x - at.left, point.y - at.top};
  }
  CPoint local;
  CWidget* target = HitTestAt(client, local);
  return target == this ? CWidget::MouseWheel(modifiers, local, wheel)
                        : target->MouseWheel(modifiers, local, wheel);
}

int32_t CWidgetWindow::RouteKeyFromWindow(bool down, int32_t modifiers, int32_t key, int32_t scan) {
  CWidget* focus = detail::State().keyFocus;
  // The focus widget gets the key first. m_keyFromFocus marks that this call came from the window,
  // so when the focus widget passes the key back up to the window, the second call uses the
  // window's own routing and does not loop.
  if (focus && focus != this && !m_keyFromFocus) {
    // A key the focus widget passes up comes back here: it then takes the
    // window's own routing instead of going round again.
    m_keyFromFocus = true;
    const int32_t r =
        down ? focus->KeyDown(modifiers, key, scan) : focus->KeyUp(modifiers, key, scan);
    m_keyFromFocus = false;
    return r;
  }
  int32_t r = RouteKey(down, modifiers, key, scan);
  // A key nobody in this window handled goes to the owner's routing only when this window's key
  // barrier is off.
  if (!r && !m_keyBarrier && m_owner) r = m_owner->RouteKey(down, modifiers, key, scan);
  return r;
}

int32_t CWidgetWindow::KeyDown(int32_t modifiers, int32_t key, int32_t scan) {
  return RouteKeyFromWindow(true, modifiers, key, scan);
}

int32_t CWidgetWindow::KeyUp(int32_t modifiers, int32_t key, int32_t scan) {
  return RouteKeyFromWindow(false, modifiers, key, scan);
}

}  // namespace waveeditor
