// The main-loop tick: everything on the surface that moves by itself moves
// here, once per pass of the application's loop. The engine owns no timer and
// no thread; times are milliseconds of the foundation's clock.
#include <charconv>
#include <string>

#include "foundation/elementbridge/RQElement.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/forms/Forms.h"
#include "foundation/forms/ResumeNext.h"
#include "foundation/windows/Hintergrund.h"
#include "skin/RQAppMaster2.h"
#include "skin/scenes/RQSceneWindow.h"
#include "window/Window.h"
#include "window/events/Keys.h"

namespace korvan {

namespace {

constexpr const char* kSource = "skin engine tick";
constexpr int32_t kTickSleep = 2;
constexpr int32_t kOwnLoopSleep = 1;

// A value as the command of a scroller carries it: the shortest text that
// reads back the same ("120", "120.5").
std::string ValueText(double value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

}  // namespace

int16_t RQAppMaster2::MainLoop() {
  if (!m_noSleep) m_seam->Sleep(kTickSleep);
  ResumeNext(kSource, [&] { AdoptDialog(); });
  ResumeNext(kSource, [&] { ApplyMouseWheel(); });
  ResumeNext(kSource, [&] { FollowCursor(); });
  ResumeNext(kSource, [&] { QuicktipStep(); });
  ResumeNext(kSource, [&] { RunControls(); });
  return 0;
}

int32_t RQAppMaster2::StartMainLoop() {
  m_stopMainLoop = false;
  while (!m_stopMainLoop) {
    MainLoop();
    if (!m_noSleep) m_seam->Sleep(kOwnLoopSleep);
  }
  return 0;
}

int32_t RQAppMaster2::StopMainLoop() {
  m_stopMainLoop = true;
  return 0;
}

bool RQAppMaster2::AnyMouseButtonDown() {
  namespace vk = platform::win::vk;
  return m_seam->IsKeyDown(vk::LButton) || m_seam->IsKeyDown(vk::RButton) ||
         m_seam->IsKeyDown(vk::MButton);
}

// A dialog the engine waits for (the file dialog's host names it by its
// title) becomes a child of the background window with the keyboard focus.
// The name stays, and is searched for again next tick, until such a window
// exists.
void RQAppMaster2::AdoptDialog() {
  if (!m_interfaceObject || m_interfaceObject->findDialogName.empty()) return;
  const int32_t hwnd = m_seam->FindWindowByTitle(m_interfaceObject->findDialogName);
  if (hwnd == 0) return;
  m_interfaceObject->findDialogName.clear();
  if (platform::win::Window* dialog = platform::win::Window::fromHandle(hwnd)) {
    dialog->setParent(Background().hWnd());
    dialog->setFocus();
  }
}

// The wheel notches turned since the last tick move the scroller that owns
// the wheel by a third of its jump step each; its command follows as if the
// user had moved it. While the surface is locked the notches are dropped.
void RQAppMaster2::ApplyMouseWheel() {
  RQInterface* bridge = m_interfaceObject.get();
  if (bridge == nullptr) return;
  if (m_surfaceLocked) {
    if (bridge->MouseWheelElement > 0) bridge->MouseWheelValue = 0;
    return;
  }
  if (!bridge->SendMouseWheelEvent) return;
  const int32_t e = bridge->MouseWheelElement;
  if (e > 0) {
    RQElement* element = ElementAt(e);
    const ScrollerFamily* scroller = Family<ScrollerFamily>(element);
    if (scroller != nullptr) {
      const double value =
          GetScrollerValue(e) + double(bridge->MouseWheelValue) * scroller->JumpStep / 3;
      SetScrollerValueSilent(e, value, true);
      bridge->BefehlDown(element->BFunctionName, element->BFunctionValue, element->BName, e,
                         ValueText(scroller->StartWert));
    }
  }
  bridge->SendMouseWheelEvent = false;
  bridge->MouseWheelValue = 0;
}

// Reads the cursor, watches the mouse-position lock, finds the scene under the
// cursor (hover, quicktips) and drags scene windows; all but the reading only
// in ticks in which the cursor moved. While the surface is locked the cursor
// keeps its last reading.
void RQAppMaster2::FollowCursor() {
  if (!m_surfaceLocked) {
    const ScreenPoint cursor = m_seam->CursorPos();
    m_cursorX = cursor.x;
    m_cursorY = cursor.y;
    if (m_mouseLockActive) CheckMousePosLock(m_cursorX, m_cursorY);
    if (m_cursorX != m_lastCursorX || m_cursorY != m_lastCursorY) {
      // The first shown scene whose rectangle holds the cursor and whose own
      // window lies under it; else the last whose rectangle holds it.
      int32_t hit = 0;
      RQSceneWindow* hitWindow = nullptr;
      for (int32_t s : IndexItems(m_shownScenes)) {
        RQSceneWindow* window = GetSceneWindow(s);
        if (window == nullptr || !window->CheckRect(m_cursorX, m_cursorY)) continue;
        hit = s;
        hitWindow = window;
        if (m_seam->WindowFromPoint(m_cursorX, m_cursorY) == window->hWnd()) break;
      }
      if (hit != m_hoverScene) m_rolloverElement = 0;
      if (hitWindow != nullptr) {
        m_clientX = m_cursorX;
        m_clientY = m_cursorY;
        hitWindow->Window().screenToClient(m_clientX, m_clientY);
        MausMove(0, 0, m_clientX, m_clientY, hitWindow->mvarSceneName, hitWindow->mvarSceneIndex);
      } else {
        HideQuicktips(-1);
      }
      if (m_hoverScene != hit && m_quicktipShown) HideQuicktips(-1);
      m_hoverScene = hit;
      DragSceneWindows();
    }
  }
  m_lastCursorX = m_cursorX;
  m_lastCursorY = m_cursorY;
}

void RQAppMaster2::CheckMousePosLock(int32_t x, int32_t y) {
  if (x > m_mouseLockX + m_mouseLockXRange || x < m_mouseLockX - m_mouseLockXRange ||
      y > m_mouseLockY + m_mouseLockYRange || y < m_mouseLockY - m_mouseLockYRange) {
    m_mouseLockActive = false;
    SendBefehl("YR_MausPosLockOff", "", "", 0, "");
  }
}

// The scene windows grabbed by a window-mover element follow the cursor; the
// drag ends when the left button is found up.
void RQAppMaster2::DragSceneWindows() {
  if (m_moveSceneColl.Empty()) return;
  if (!m_seam->IsKeyDown(platform::win::vk::LButton)) {
    for (int32_t guard = m_moveSceneColl.Count(); guard > 0 && !m_moveSceneColl.Empty(); --guard) {
      const int32_t s = *m_moveSceneColl.At(1);
      RQSceneWindow* window = GetSceneWindow(s);
      if (window == nullptr || !window->Free) ReshowScenes(m_parentScene);
      SceneClosed();
      UpdateSceneRects(-1);
      if (window != nullptr) window->Window().setFocus();
      m_moveSceneColl.Remove(std::to_string(s));
      m_mouseButtonDown = false;
    }
  }
  if (m_twipsPerPixelX == 0 || m_twipsPerPixelY == 0) return;
  for (int32_t s : IndexItems(m_moveSceneColl)) {
    RQSceneWindow* window = GetSceneWindow(s);
    if (window == nullptr) continue;
    const int32_t w = CLng(double(window->width()) / m_twipsPerPixelX);
    const int32_t h = CLng(double(window->height()) / m_twipsPerPixelY);
    const int32_t x = m_cursorX - m_moveOffsetX;
    const int32_t y = m_cursorY - m_moveOffsetY;
    if (window->Free) {
      window->Window().setGeometry(x, y, w, h);
      window->Window().raise();
      window->Window().activate();
      UpdateSceneRects(s);
    } else if (window->freeMoveable) {
      // Inside its parent, flush with an edge it would pass.
      int32_t left = CLng(x - double(m_centerOffsetX) / m_twipsPerPixelX);
      int32_t top = CLng(y - double(m_centerOffsetY) / m_twipsPerPixelY);
      platform::win::Window* parent = platform::win::Window::fromHandle(window->parent_Hwnd);
      const platform::gfx::Rect area =
          parent != nullptr ? parent->screenRect() : platform::gfx::Rect{};
      if (left < 0) left = 0;
      if (top < 0) top = 0;
      if (left + w > area.width()) left = area.width() - w;
      if (top + h > area.height()) top = area.height() - h;
      window->Window().setGeometry(left, top, w, h);
      window->Window().raise();
      window->Window().activate();
      UpdateSceneRects(s);
    } else {
      // The whole application moves.
      Hintergrund& background = Background();
      background.Window().setGeometry(x, y, background.GetMyWidth(), background.GetMyHeight());
      background.Window().raise();
      background.Window().activate();
      UpdateSceneRects(-1);
    }
  }
}

void RQAppMaster2::QuicktipStep() {
  if (m_animationsOff || m_quicktipsOff || m_quicktipLockIntern) {
    HideFreeSceneTips(false);
    if (BackgroundTipVisible()) m_hintergrund->HideQuickTip();
  } else if (!m_quicktipText.empty()) {
    QuicktipControl();
  }
}

void RQAppMaster2::RunControls() {
  if (!m_popupScrollerColl.Empty() && !m_surfaceLocked) ScrollControl();
  if (!m_fadeColl.Empty() && !m_animationsOff) {
    if (m_surfaceLocked) {
      FadeShutdown();
    } else {
      FadeControl();
    }
  }
  if (!m_animColl.Empty() && !m_animationsOff) AnimControl();
  if (!m_matrixPlayColl.Empty()) PlayMeControl();
  if (!m_openListColl.Empty()) ListControl();
  if (!m_holdColl.Empty()) HoldControl();
  if (!m_matrixColl.Empty()) MatrixControl(m_cursorX, m_cursorY);
  if (!m_resizeColl.Empty()) ResizeControl();
  if (!m_animationOnColl.Empty()) AnimationOnControl();
  if (!m_animationOffColl.Empty()) AnimationOffControl();
  if (!m_pushColl.Empty()) PushControl();
  if (!m_playControlColl.Empty()) PlayControl();
}

bool RQAppMaster2::AtRest() const {
  const bool tipWaits = !m_quicktipText.empty() && !m_quicktipShown;
  const bool dialogAwaited = m_interfaceObject && !m_interfaceObject->findDialogName.empty();
  const bool wheelTurned = m_interfaceObject && m_interfaceObject->SendMouseWheelEvent;
  return !tipWaits && !dialogAwaited && !wheelTurned && m_moveSceneColl.Empty() &&
         m_popupScrollerColl.Empty() && m_fadeColl.Empty() && m_animColl.Empty() &&
         m_matrixPlayColl.Empty() && m_openListColl.Empty() && m_holdColl.Empty() &&
         m_matrixColl.Empty() && m_resizeColl.Empty() && m_animationOnColl.Empty() &&
         m_animationOffColl.Empty() && m_pushColl.Empty() && m_playControlColl.Empty();
}

}  // namespace korvan
