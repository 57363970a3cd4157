/*
 * Wraps a platform GL window for the module's window interface. Interface calls create, move,
 * reparent, show and destroy the layer's window, and the layer's listener events become virtual
 * operations with key flags and points. Nearly every call and event sets m_frameWanted, which
 * Redraw clears when it draws, so an idle window draws only when NeedsFrame asks. Events that
 * arrive while CreateWindow runs are dropped through m_creating, and CreateWindow then sends
 * OnCreated, OnSize and OnMove itself. Pointer records live in one table shared by all windows;
 * the first CreateWindow fills it, and it is marked unloaded when the last object dies.
 */
#include "arranger/view/GLWindow.h"

#include <GL/gl.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "gfx/Types.h"
#include "window/Screen.h"
#include "window/Window.h"
#include "window/events/Keys.h"

namespace plivor {

namespace {

using platform::gl::GlCursor;

// Window objects alive, and whether the pointer records are loaded: they
// are loaded by the first window made and dropped with the last object.
int32_t g_liveWindows = 0;
bool g_cursorsLoaded = false;
// Indexed by cursor number and read only while g_cursorsLoaded is set; otherwise callers keep the
// default record, which shows no pointer.
std::array<CGLWindow::CursorRecord, CGLWindow::kCursorCount> g_cursors;

// The kind of each cursor number, and the pointer of each kind.
constexpr int32_t kKindOfNumber[CGLWindow::kCursorCount] = {0, 13, 1, 2, 3,  4,  5,
                                                            6, 7,  8, 9, 10, 11, 12};
// Indexed by kind, not by number: a number reaches its shape through kKindOfNumber, so several
// numbers can share one shape.
constexpr GlCursor kShapeOfKind[CGLWindow::kCursorCount] = {
    GlCursor::Arrow,        GlCursor::AppStarting,    GlCursor::Wait,     GlCursor::SizeAll,
    GlCursor::SizeVertical, GlCursor::SizeHorizontal, GlCursor::SizeNeSw, GlCursor::SizeNwSe,
    GlCursor::Cross,        GlCursor::IBeam,          GlCursor::Arrow,    GlCursor::Arrow,
    GlCursor::Help,         GlCursor::Forbidden};

void LoadCursors() {
  // Later CreateWindow calls do nothing here until the last window object has gone.
  if (g_cursorsLoaded) return;
  for (int32_t n = 0; n < CGLWindow::kCursorCount; ++n) {
    g_cursors[n].kind = kKindOfNumber[n];
    g_cursors[n].cursor = kShapeOfKind[kKindOfNumber[n]];
  }
  g_cursorsLoaded = true;
}

// A window handle of the module interfaces as a handle of the window table;
// 0 (no window) for values the table cannot hold.
int32_t TableHandle(quillet::WindowHandle handle) {
  // Example: a handle of 2^31 does not fit int32_t and maps to 0, the same as no parent, so the
  // window becomes top-level.
  if (handle <= 0 || handle > std::numeric_limits<int32_t>::max()) return 0;
  return static_cast<int32_t>(handle);
}

// Frames drawn by every window of the module. With KORVAN_FRAME_COUNT_FILE
// set, the count is written to that file after each frame, for tests that
// watch a running program draw.
std::atomic<int64_t> g_framesDrawn{0};

void CountFrame() {
  const int64_t count = g_framesDrawn.fetch_add(1) + 1;
  // Read once, on the first frame of any window, so changing the variable later has no effect. The
  // file is rewritten each time, not appended to, so it holds only the latest count.
  static const char* const file = std::getenv("KORVAN_FRAME_COUNT_FILE");
  if (file == nullptr || *file == '\0') return;
  if (std::FILE* f = std::fopen(file, "w")) {
    std::fprintf(f, "%lld\n", static_cast<long long>(count));
    std::fclose(f);
  }
}

}  // namespace

int64_t CGLWindow::FramesDrawn() { return g_framesDrawn.load(); }

CGLWindow::CGLWindow() : m_window(this) { ++g_liveWindows; }

CGLWindow::~CGLWindow() {
  if (m_window.exists()) {
    ReleaseContext();
    m_window.destroy();
  }
  // The records stay in the array and only the flag drops, so CursorOf and GetCursor report no
  // pointer until a new window loads them again.
  if (--g_liveWindows == 0) g_cursorsLoaded = false;
}

CGLWindow::CursorRecord CGLWindow::CursorOf(int32_t number) {
  CursorRecord record;
  // Returns the default record (kind kCursorCount, cursor None) before loading, or for a number
  // outside 0..13.
  if (g_cursorsLoaded && number >= 0 && number < kCursorCount) record = g_cursors[number];
  return record;
}

void CGLWindow::Redraw() {
  if (!m_window.isExposed() || !m_window.hasContext()) return;
  // A frame only when something visible may have changed: an idle window
  // costs nothing.
  if (!m_frameWanted && !NeedsFrame()) return;
  if (!m_window.makeCurrent()) return;
  // Cleared before OnDraw, so a WantFrame or an event during drawing schedules the next frame
  // instead of being lost.
  m_frameWanted = false;
  OnDraw();
  m_window.swapBuffers();
  m_window.doneCurrent();
  // Only frames that reached swapBuffers are counted, and only after the context is released.
  CountFrame();
  AfterDraw();
}

int CGLWindow::CreateWindow(int x, int y, int w, int h, quillet::WindowHandle parent, int child,
                            int visible) {
  LoadCursors();
  // Makes sure the first Redraw after creation draws, whatever NeedsFrame says.
  m_frameWanted = true;
  if (m_window.exists()) {
    ReleaseContext();
    m_window.destroy();
  }
  // Layer events during create are ignored. OnSize and OnMove below give the derived class the
  // starting geometry instead.
  m_creating = true;
  // Only child == 1 asks for a child window; 2, for example, gives a top-level popup just as 0
  // does.
  const bool made = m_window.create(x, y, w, h, TableHandle(parent), child == 1, visible != 0);
  m_creating = false;
  if (!made) return 0;
  ApplyCursor();
  OnCreated();
  OnSize(w, h);
  // Runs after OnSize, so the derived class sees the size before the position.
  return OnMove(x, y);
}

int CGLWindow::DestroyWindow() {
  if (!m_window.exists()) return 0;
  ReleaseContext();
  m_window.destroy();
  return 1;
}

int CGLWindow::FullScreen(int w, int h) {
  if (!m_window.exists()) return 0;
  const platform::win::ScreenInfo screen = platform::win::screenInfo();
  if (w <= 0 || h <= 0 || w > screen.width || h > screen.height) return 0;
  // Only the first entry into full screen saves the rect, so calling FullScreen again at another
  // size keeps the rect that LeaveFullScreen returns to. If the layer has no Window for the
  // handle, the saved rect stays as it was.
  if (!m_fullScreen) {
    if (platform::win::Window* window = platform::win::Window::fromHandle(m_window.handle())) {
      const platform::gfx::Rect r = window->screenRect();
      m_savedLeft = r.left;
      m_savedTop = r.top;
      m_savedWidth = r.width();
      m_savedHeight = r.height();
    }
  }
  // Handle 0 maps to no parent, which makes the window top-level before it is placed at the
  // screen's origin.
  SetParent(0, 0);
  Move(0, 0, w, h);
  Show(1);
  m_fullScreen = 1;
  return 1;
}

void CGLWindow::Move(int x, int y, int w, int h) {
  m_frameWanted = true;
  m_window.setGeometry(x, y, w, h);
}

int CGLWindow::LeaveFullScreen() {
  if (!m_fullScreen) return 0;
  m_fullScreen = 0;
  // Restores only position and size. A former parent is not restored, so the window stays
  // top-level.
  Move(m_savedLeft, m_savedTop, m_savedWidth, m_savedHeight);
  Show(1);
  return 1;
}

void CGLWindow::SetParent(quillet::WindowHandle parent, int child) {
  m_frameWanted = true;
  m_window.setParent(TableHandle(parent), child == 1);
}

void CGLWindow::Show(int visible) {
  m_frameWanted = true;
  m_window.show(visible != 0);
}

int32_t CGLWindow::OnCreated() {
  if (!m_window.exists() || !m_window.hasContext()) return 0;
  // If the context cannot be made current, OnContextCreated is skipped, yet 1 is still returned
  // because a context exists.
  if (m_window.makeCurrent()) {
    OnContextCreated();
    m_window.doneCurrent();
  }
  return 1;
}

void CGLWindow::OnDestroyed() {
  // Returns 0 and does nothing when the window is not in full screen.
  LeaveFullScreen();
  ReleaseContext();
}

void CGLWindow::GetCursor(CursorRecord& record) {
  // Leaves record untouched for an out-of-range number, so the default that ApplyCursor passes in
  // (no pointer) stands.
  if (m_cursorNumber >= 0 && m_cursorNumber < kCursorCount && g_cursorsLoaded) {
    record = g_cursors[m_cursorNumber];
  }
}

void CGLWindow::OnSize(int32_t width, int32_t height) {
  // Called both from CreateWindow and from resize events. Without a current context the viewport
  // is left unchanged.
  if (!m_window.makeCurrent()) return;
  glViewport(0, 0, width, height);
  m_window.doneCurrent();
}

bool CGLWindow::MakeCurrent(bool on) {
  if (!on) {
    m_window.doneCurrent();
    return true;
  }
  return m_window.makeCurrent();
}

void CGLWindow::ReleaseContext() {
  if (!m_window.exists() || !m_window.hasContext()) return;
  // OnContextReleasing runs only when the context can be made current, so the derived class's GL
  // calls there act on this window's context.
  if (m_window.makeCurrent()) {
    OnContextReleasing();
    m_window.doneCurrent();
  }
}

void CGLWindow::SetCursorNumber(int32_t number) {
  m_cursorNumber = number;
  ApplyCursor();
}

void CGLWindow::ApplyCursor() {
  CursorRecord record;  // no pointer unless the number has a record
  GetCursor(record);
  // A number without a record passes GlCursor::None.
  m_window.setCursor(record.cursor);
}

int32_t CGLWindow::KeyFlags(int16_t shift) {
  namespace s = platform::win::shift;
  int32_t flags = 0;
  // Example: Shift with Alt gives 1 | 8 = 9; Caps Lock is never set here.
  if (shift & s::Shift) flags |= kShift;
  if (shift & s::Control) flags |= kCtrl;
  if (shift & s::Alt) flags |= kAlt;
  return flags;
}

void CGLWindow::onMouse(const platform::gl::GlMouseEvent& e) {
  // While creating, the frame flag stays unset here, unlike onChar, onResize and onMove, which set
  // it first.
  if (m_creating) return;
  m_frameWanted = true;
  using Kind = platform::gl::GlMouseEvent::Kind;
  namespace b = platform::win::button;
  const int32_t flags = KeyFlags(e.shift);
  const CGLPoint p{e.x, e.y};
  if (e.kind == Kind::Move) {
    OnMouseMove(flags, p);
    return;
  }
  // The down, up and double-click operations of each button.
  struct Handlers {
    void (CGLWindow::*down)(int32_t, CGLPoint);
    void (CGLWindow::*up)(int32_t, CGLPoint);
    void (CGLWindow::*twice)(int32_t, CGLPoint);
  };
  Handlers h;
  if (e.button == b::Left) {
    h = {&CGLWindow::OnLeftDown, &CGLWindow::OnLeftUp, &CGLWindow::OnLeftDoubleClick};
  } else if (e.button == b::Right) {
    h = {&CGLWindow::OnRightDown, &CGLWindow::OnRightUp, &CGLWindow::OnRightDoubleClick};
  } else if (e.button == b::Middle) {
    h = {&CGLWindow::OnMiddleDown, &CGLWindow::OnMiddleUp, &CGLWindow::OnMiddleDoubleClick};
  } else {
    // Other buttons are dropped, though the frame flag has already been set.
    return;
  }
  // Any kind other than Move, Down or Up runs the double-click operation.
  const auto handler = e.kind == Kind::Down ? h.down : e.kind == Kind::Up ? h.up : h.twice;
  (this->*handler)(flags, p);
}

void CGLWindow::onWheel(int32_t delta, int32_t screenX, int32_t screenY, int16_t shift,
                        int16_t buttons) {
  if (m_creating) return;
  m_frameWanted = true;
  // Only the low 16 bits of delta survive, read as unsigned; buttons is not passed on.
  OnWheel(KeyFlags(shift), CGLPoint{screenX, screenY},
          static_cast<uint32_t>(static_cast<uint16_t>(delta)));
}

// repeat is not passed on, so auto-repeated presses reach OnKeyDown like fresh ones.
void CGLWindow::onKey(bool down, int32_t virtualKey, int16_t shift, bool repeat) {
  if (m_creating) return;
  m_frameWanted = true;
  if (down)
    OnKeyDown(KeyFlags(shift), virtualKey);
  else
    OnKeyUp(KeyFlags(shift), virtualKey);
}

void CGLWindow::onChar(uint32_t character) {
  m_frameWanted = true;
  if (!m_creating) OnChar(character);
}

void CGLWindow::onResize(int32_t width, int32_t height) {
  m_frameWanted = true;
  if (!m_creating) OnSize(width, height);
}

void CGLWindow::onMove(int32_t x, int32_t y) {
  m_frameWanted = true;
  if (!m_creating) OnMove(x, y);
}

void CGLWindow::onDropFile(const std::string& path, int32_t x, int32_t y) {
  m_frameWanted = true;
  // The whole name goes on, however long it is.
  if (!m_creating && !path.empty()) OnDropFile(path, CGLPoint{x, y});
}

void CGLWindow::onDestroyed() { OnDestroyed(); }

}  // namespace plivor
