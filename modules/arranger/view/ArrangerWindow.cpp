/*
 * Connects a GL window to the arranger view by turning window events into view calls. Most mouse
 * events go through Forward: Convert records the raw point, makes the context current and flips y
 * using m_height, then ToolkitFlags remaps the modifiers, the view's member is called and the
 * context is released. Move, OnCreated and OnSize keep the cached rect (m_left, m_top, m_width,
 * m_height). The client origin is refreshed on create, move and draw for ScreenToWindow. OnKeyDown
 * runs a fixed key switch first, then a second table read from the test constants file.
 */
#include "arranger/view/ArrangerWindow.h"

#include <GL/gl.h>

#include "gfx/Types.h"
#include "gltoolkit/GLState.h"
#include "gltoolkit/resources/TextConfig.h"
#include "interfaces/ZvGuids.h"
#include "window/Window.h"
#include "window/events/Input.h"
#include "window/events/Keys.h"

namespace plivor {

namespace {

// Library-wide state of the test keys: the box animation switch (O) and the
// position the next 0 seeks to.
bool g_boxAnimationOn = true;
// Shared by every window in the library: each 0 seeks here and then moves it 4 ahead, so
// successive presses seek to 0, 4, 8 and so on.
double g_seekPosition = 0.0;

}  // namespace

CArrangerWindow::CArrangerWindow(CArrangerDisplayModule* module) : m_view(this), m_module(module) {}

CArrangerWindow::~CArrangerWindow() {
  // The view's textures and fonts go while the context is current.
  MakeCurrent(true);
}

// The view is emptied while the context is current, and the context is released, before the base
// class's DestroyWindow runs.
int CArrangerWindow::DestroyWindow() {
  MakeCurrent(true);
  m_view.MarkEmptied();
  MakeCurrent(false);
  return CGLWindow::DestroyWindow();
}

void CArrangerWindow::Move(int x, int y, int w, int h) {
  // A display moved to another place or taken out of view (no size) leaves
  // no quick tip of its old place behind: the host hides the tip it shows.
  if (x != m_left || y != m_top || w != m_width || h != m_height) m_view.GetRoot().HideQuickTip();
  // The cached rect is what the change test above compares against. Convert and ScreenToWindow
  // also read m_height.
  m_left = x;
  m_top = y;
  m_width = w;
  m_height = h;
  CGLWindow::Move(x, y, w, h);
  // The base class has moved the window by now, so the client origin read here is the new one.
  UpdateClientOrigin();
}

int32_t CArrangerWindow::OnCreated() {
  // If the handle has no platform window, the rect keeps its earlier values.
  if (platform::win::Window* window = platform::win::Window::fromHandle(GetHandle())) {
    const platform::gfx::Rect r = window->screenRect();
    m_left = r.left;
    m_top = r.top;
    m_width = r.width();
    m_height = r.height();
  }
  UpdateClientOrigin();
  const int32_t made = CGLWindow::OnCreated();
  // The view's constants are loaded only after the base class's OnCreated has returned.
  m_view.LoadConstants();
  SetAcceptDrops(m_view.IsDocumentArranger());
  return made;
}

void CArrangerWindow::OnContextReleasing() { m_view.GetScreen().ReleaseBackdrop(); }

void CArrangerWindow::OnKeyDown(int32_t flags, int32_t key) {
  // With Ctrl or Alt held a key is a shortcut of the window the arranger sits
  // in, which gets every key after this one: no keyboard command here (Ctrl+E
  // would empty the display before the host's export runs).
  if ((flags & (kCtrl | kAlt)) != 0) return;
  MakeCurrent(true);
  quillet::IModulePlayer* player = m_view.GetPlayer();
  switch (key) {
    case 'Q':
      DestroyWindow();
      break;
    case 'P':
      player->Play(1);
      break;
    case 'S':
      player->Play(0);
      break;
    case 'F':
      m_view.ToggleFramesPerSecond();
      m_view.ViewportChanged();
      break;
    case 'Z':
      m_view.SelectScene("Main");
      break;
    case 'J':
      m_view.SelectScene("Mixer");
      break;
    case 'H':
      m_view.SelectScene("Hyper");
      MakeCurrent(true);
      m_view.ShowFirstTrackOfType(quillet::GUID_HyperTrack);
      break;
    case 'B':
      m_view.SelectScene("Bass");
      break;
    case 'D':
      m_view.SelectScene("Drum");
      break;
    case 'A':
      m_view.SelectScene("3DAnimator");
      break;
    case 'T':
      m_view.ToggleTracks();
      m_view.ViewportChanged();
      break;
    case '7':
    case '8':
    case '9':
      // Keys 7, 8 and 9 select box styles 0, 1 and 2.
      m_view.SelectBoxesStyle(key - '7');
      break;
    case 'O':
      g_boxAnimationOn = !g_boxAnimationOn;
      m_view.ShowBoxes(g_boxAnimationOn);
      break;
    case 'K':
      m_view.SetScrollByCurrentMouse(true);
      break;
    case 'V':
      m_view.SetScrollByCurrentMouse(false);
      break;
    case 'L':
      m_view.ResetMixer();
      break;
    case '0':
      player->Seek(g_seekPosition, quillet::MM_START);
      g_seekPosition += 4.0;
      break;
    case 'C':
      m_view.ShowTrack(10.0);
      break;
    case 'E':
      EmptyAll();
      m_view.ViewportChanged();
      break;
    default:  // R and the rest: the context made current
      break;
  }
  // The second table needs the test file; the context is released after
  // every key when the file is there and stays current when it is not.
  CTextConfig test;
  if (!test.Load(kTestConstantsFile)) return;
  CTextConfig* scenes = test.GetSection("Scenes");
  namespace vk = platform::win::vk;
  // Keys 1 to 6 have already passed through the switch's default case. Here they pick scene
  // section 0 to 5, so key 3 places the window at section 2's x, y, w and h.
  if (key >= '1' && key <= '6') {
    CTextConfig* scene = scenes->SectionAt(key - '1');
    MakeCurrent(true);
    Move(scene->GetInt("x"), scene->GetInt("y"), scene->GetInt("w"), scene->GetInt("h"));
  } else if (key == vk::Delete) {
    m_view.GetRoot().DeleteSelection();
    m_view.ViewportChanged();
  } else if (key == vk::Left) {
    // Arrows push the camera one unit along x or y, with Up as negative y. Page Up and Page Down
    // push two units along z.
    m_view.GetCamera().Push(CVector3(-1, 0, 0));
  } else if (key == vk::Right) {
    m_view.GetCamera().Push(CVector3(1, 0, 0));
  } else if (key == vk::Up) {
    m_view.GetCamera().Push(CVector3(0, -1, 0));
  } else if (key == vk::Down) {
    m_view.GetCamera().Push(CVector3(0, 1, 0));
  } else if (key == vk::PageUp) {
    m_view.GetCamera().Push(CVector3(0, 0, 2.0f));
  } else if (key == vk::PageDown) {
    m_view.GetCamera().Push(CVector3(0, 0, -2.0f));
  }
  MakeCurrent(false);
}

CGLPoint CArrangerWindow::Convert(CGLPoint point) {
  m_lastMouse = point;
  MakeCurrent(true);
  // The point is flipped so that y counts from the bottom. With a height of 600, y 0 becomes 599
  // and y 599 becomes 0. m_lastMouse keeps the unflipped point.
  return CGLPoint{point.x, m_height - 1 - point.y};
}

int32_t CArrangerWindow::ToolkitFlags(int32_t flags) {
  // Only Alt, Ctrl and Shift are carried over. Ctrl with Shift gives 2 | 4 = 6, and any other bit
  // is dropped.
  int32_t out = 0;
  if (flags & kAlt) out |= 1;
  if (flags & kCtrl) out |= 2;
  if (flags & kShift) out |= 4;
  return out;
}

void CArrangerWindow::Forward(int32_t flags, CGLPoint point, MouseOperation operation) {
  const CGLPoint p = Convert(point);
  (m_view.*operation)(p.x, p.y, ToolkitFlags(flags));
  MakeCurrent(false);
}

void CArrangerWindow::OnLeftDown(int32_t flags, CGLPoint point) {
  Forward(flags, point, &CArrangerView::OnLeftDown);
}

void CArrangerWindow::OnLeftUp(int32_t flags, CGLPoint point) {
  Forward(flags, point, &CArrangerView::OnLeftUp);
}

void CArrangerWindow::OnLeftDoubleClick(int32_t flags, CGLPoint point) {
  Forward(flags, point, &CArrangerView::OnLeftDoubleClick);
}

void CArrangerWindow::OnMouseMove(int32_t flags, CGLPoint point) {
  Forward(flags, point, &CArrangerView::OnMouseMove);
}

// Only the delta reaches the view: flags and point are ignored, and m_lastMouse is not updated.
void CArrangerWindow::OnWheel(int32_t flags, CGLPoint point, uint32_t delta) {
  MakeCurrent(true);
  m_view.OnWheel(delta);
  MakeCurrent(false);
}

void CArrangerWindow::OnRightDown(int32_t flags, CGLPoint point) {
  Forward(flags, point, &CArrangerView::OnRightDown);
}

void CArrangerWindow::OnRightUp(int32_t flags, CGLPoint point) {
  Forward(flags, point, &CArrangerView::OnRightUp);
}

void CArrangerWindow::OnRightDoubleClick(int32_t flags, CGLPoint point) {
  // The point is recorded and the context released, but the view gets no call.
  Convert(point);
  MakeCurrent(false);
}

void CArrangerWindow::OnDraw() {
  UpdateClientOrigin();
  // The result is kept for NeedsFrame. While the pointer is outside, OnMouseLeave is called on
  // every frame, not only the first.
  m_pointerOver = PointerOver();
  if (!m_pointerOver) m_view.OnMouseLeave();
  m_view.RenderFrame();
}

bool CArrangerWindow::PointerOver() const {
  const platform::win::Point cursor = platform::win::cursorPos();
  // This is true only when the window found at the cursor's screen point is this window's own
  // handle.
  return platform::win::windowFromPoint(cursor.x, cursor.y) == GetHandle();
}

bool CArrangerWindow::NeedsFrame() {
  const bool over = PointerOver();
  // If the last frame had the pointer over the window and it is now off, one more frame is asked
  // for. That frame's OnDraw calls OnMouseLeave and clears m_pointerOver, so after that only the
  // view decides.
  return m_view.NeedsFrame(over) || (m_pointerOver && !over);
}

void CArrangerWindow::OnSize(int32_t width, int32_t height) {
  // The size is stored even when empty. GL setup is skipped for a zero or negative dimension.
  m_width = width;
  m_height = height;
  if (width <= 0 || height <= 0) return;
  MakeCurrent(true);
  GLInitState();
  glViewport(0, 0, width, height);
  MakeCurrent(true);
  m_view.Resize(width, height);
  m_view.ApplyCamera();
  MakeCurrent(false);
}

int32_t CArrangerWindow::OnMove(int32_t x, int32_t y) {
  // Only the client origin follows: m_left and m_top change only in Move and OnCreated.
  UpdateClientOrigin();
  return 0;
}

void CArrangerWindow::OnDropFile(const std::string& file, CGLPoint point) {
  // Unlike mouse points, the drop point goes on without the y flip and without any context change.
  m_view.GetRoot().DropFile(file, point.x, point.y);
}

void CArrangerWindow::EmptyAll() {
  MakeCurrent(true);
  m_view.MarkEmptied();
}

void CArrangerWindow::SetArchive(uint16_t value) {
  // Accepting drops follows the view's kind after the switch, as it does at creation.
  m_view.SetArchive(value != 0);
  SetAcceptDrops(m_view.IsDocumentArranger());
}

void CArrangerWindow::DropRequest(quillet::ArrangerDropRequest* record) {
  if (!record) return;
  // The record's point is converted as a mouse point would be, which also overwrites m_lastMouse.
  const CGLPoint p = Convert(CGLPoint{record->x, record->y});
  m_view.DropTest(p.x, p.y, record);
  MakeCurrent(false);
}

void CArrangerWindow::GetWindowRectF(float& left, float& top, float& right, float& bottom) const {
  // All four stay 0 when the handle has no platform window.
  left = top = right = bottom = 0;
  if (platform::win::Window* window = platform::win::Window::fromHandle(GetHandle())) {
    const platform::gfx::Rect r = window->screenRect();
    left = static_cast<float>(r.left);
    top = static_cast<float>(r.top);
    right = static_cast<float>(r.right);
    bottom = static_cast<float>(r.bottom);
  }
}

CGLPoint CArrangerWindow::ScreenToWindow(CGLPoint screen) const {
  // With client origin (100, 50) and height 600, screen point (130, 70) gives x 30 and y 599 - 20
  // = 579.
  return CGLPoint{screen.x - m_clientOrigin.x, m_height - 1 - (screen.y - m_clientOrigin.y)};
}

void CArrangerWindow::UpdateClientOrigin() {
  if (platform::win::Window* window = platform::win::Window::fromHandle(GetHandle())) {
    int32_t x = 0, y = 0;
    // The client point (0, 0) is converted to screen coordinates. If there is no window, the old
    // origin stays.
    window->clientToScreen(x, y);
    m_clientOrigin = CGLPoint{x, y};
  }
}

}  // namespace plivor
