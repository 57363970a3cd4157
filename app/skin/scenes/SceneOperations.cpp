// Scene operations of the element interface: described positions, frames,
// free and modal scenes, shape boxes and the centring offset. A bad scene
// index changes nothing and gives the default.
#include <string>

#include "foundation/forms/Forms.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "foundation/windows/Hintergrund.h"
#include "skin/RQAppMaster2.h"
#include "skin/scenes/RQSceneWindow.h"

namespace korvan {

// Scene 0 is the background window: its left edge in pixels as of its last UpdateRect, or 0
// without one. Every other scene gives the left edge written in its scene record, not where its
// window is now.
int32_t RQAppMaster2::GetSceneLeft(int32_t sceneIndex) {
  if (sceneIndex == 0) return m_hintergrund ? m_hintergrund->GetMyLeft() : 0;
  const RQTransferScene* record = SceneRecord(sceneIndex);
  return record != nullptr ? record->windowLeft : 0;
}

int32_t RQAppMaster2::GetSceneTop(int32_t sceneIndex) {
  if (sceneIndex == 0) return m_hintergrund ? m_hintergrund->GetMyTop() : 0;
  const RQTransferScene* record = SceneRecord(sceneIndex);
  return record != nullptr ? record->windowTop : 0;
}

namespace {
// A measure of the scene window in twips; 0 without a window.
int32_t Twips(const RQSceneWindow* window, int32_t (RQSceneWindow::*measure)() const) {
  return window != nullptr ? (window->*measure)() : 0;
}
}  // namespace

// Unlike GetSceneLeft, this asks the live scene window for its position in twips, so it shows
// where the window is now. It gives 0 for a scene without a window.
int32_t RQAppMaster2::Scene_GetSceneLeft(int32_t sceneIndex) {
  return Twips(GetSceneWindow(sceneIndex), &RQSceneWindow::left);
}

int32_t RQAppMaster2::Scene_GetSceneTop(int32_t sceneIndex) {
  return Twips(GetSceneWindow(sceneIndex), &RQSceneWindow::top);
}

int32_t RQAppMaster2::Scene_GetSceneWidth(int32_t sceneIndex) {
  return Twips(GetSceneWindow(sceneIndex), &RQSceneWindow::width);
}

int32_t RQAppMaster2::Scene_GetSceneHeight(int32_t sceneIndex) {
  return Twips(GetSceneWindow(sceneIndex), &RQSceneWindow::height);
}

void RQAppMaster2::Scene_StartFrame(int32_t sceneIndex, int32_t framstartX, int32_t framestartY,
                                    int32_t LockLeft, int32_t LockRight, int32_t LockTop,
                                    int32_t LockBottom) {
  // Starts a frame with no fixed width or height: constWidth and constHeight take their default of
  // 0.
  Scene_StartFrame2(sceneIndex, framstartX, framestartY, LockLeft, LockRight, LockTop, LockBottom);
}

void RQAppMaster2::Scene_StartFrame2(int32_t sceneIndex, int32_t framstartX, int32_t framestartY,
                                     int32_t LockLeft, int32_t LockRight, int32_t LockTop,
                                     int32_t LockBottom, int32_t constWidth, int32_t constHeight) {
  if (RQSceneWindow* window = GetSceneWindow(sceneIndex)) {
    window->StartFrame(framstartX, framestartY, LockLeft, LockRight, LockTop, LockBottom,
                       constWidth, constHeight);
  }
}

void RQAppMaster2::Scene_StopFrame(int32_t sceneIndex, int32_t& frameLeft, int32_t& frameTop,
                                   int32_t& frameRight, int32_t& frameBottom) {
  if (RQSceneWindow* window = GetSceneWindow(sceneIndex)) {
    window->HideFrame(frameLeft, frameTop, frameRight, frameBottom);
  }
}

// A missing window returns 1, and so does a free one, whose flag is set. Only a window that is not
// free gives -1, and its flag stays unchanged.
int32_t RQAppMaster2::SetAlwaysOnTopState(int32_t sceneIndex, bool alwaysOnTop) {
  RQSceneWindow* window = GetSceneWindow(sceneIndex);
  if (window == nullptr) return 1;  // the test cannot be made: it counts as met
  if (!window->Free) return -1;
  window->alwaysOnTop = alwaysOnTop;
  return 1;
}

// Acts only on a scene that is shown and free-moveable: it is raised and activated. If it is
// already in sceneBatch, it is removed and added again under the same key, so it moves to the end.
void RQAppMaster2::Scene_SetFreeSceneOnTop(int32_t sceneIndex) {
  RQSceneWindow* window = GetSceneWindow(sceneIndex);
  const std::string key = std::to_string(sceneIndex);
  if (window == nullptr || m_shownScenes.Find(key) == nullptr || !window->freeMoveable) return;
  window->Window().raise();
  window->Window().activate();
  if (sceneBatch.Find(key) == nullptr) return;
  sceneBatch.Remove(key);
  sceneBatch.Add(sceneIndex, key);
}

// Puts the window back at its described rectangle, in pixels and above its siblings. A scene with
// no window or no record is left alone.
void RQAppMaster2::Scene_ResetScenePos(int32_t sceneIndex) {
  RQSceneWindow* window = GetSceneWindow(sceneIndex);
  const RQTransferScene* record = SceneRecord(sceneIndex);
  if (window == nullptr || record == nullptr) return;
  window->PlaceOnTop(record->windowLeft, record->windowTop, record->windowWidth,
                     record->windowHeight);
}

// Every scene window from 1 to the upper bound is blocked except the given one. For example,
// making scene 3 modal among five blocks scenes 1, 2, 4 and 5. An index with no window blocks
// every scene.
void RQAppMaster2::Scene_SetSceneModal(int32_t sceneIndex) {
  for (int32_t i = 1; i <= UpperBound(m_sceneWindows); ++i) {
    if (RQSceneWindow* window = GetSceneWindow(i)) {
      // The modal scene itself sends, also after an earlier modal call
      // blocked it.
      window->ichDarfNichtSenden = i != sceneIndex;
    }
  }
}

// Clears the block on every scene window, whichever scene was made modal.
void RQAppMaster2::Scene_ResetSceneModal() {
  for (int32_t i = 1; i <= UpperBound(m_sceneWindows); ++i) {
    if (RQSceneWindow* window = GetSceneWindow(i)) window->ichDarfNichtSenden = false;
  }
}

int32_t RQAppMaster2::Intern_CreateShapeBox(int32_t sceneIndex, RQElement* parentobject) {
  RQSceneWindow* window = GetSceneWindow(sceneIndex);
  return window != nullptr ? window->CreateShapeBox(parentobject) : 0;
}

// Turns the centring offset from twips into pixels. For example, 1680 twips at 15 twips per pixel
// gives 112. A ratio of zero gives 0 rather than dividing by it.
int32_t RQAppMaster2::GetCenterX() {
  return m_twipsPerPixelX != 0 ? CLng(double(m_centerOffsetX) / m_twipsPerPixelX) : 0;
}

int32_t RQAppMaster2::GetCenterY() {
  return m_twipsPerPixelY != 0 ? CLng(double(m_centerOffsetY) / m_twipsPerPixelY) : 0;
}

// Without the platform seam the cursor is not moved.
void RQAppMaster2::SetCursorPos(int32_t x, int32_t y) {
  if (m_seam) m_seam->SetCursorPos(x, y);
}

// Without the platform seam this gives 0, not a window handle.
int32_t RQAppMaster2::WindowFromPoint(int32_t x, int32_t y) {
  return m_seam ? m_seam->WindowFromPoint(x, y) : 0;
}

// true unlocks the engine's quicktips and false locks them.
void RQAppMaster2::Enable_QuicktipsIntern(bool elementState) {
  if (elementState) {
    UnlockQuicktipsIntern();
  } else {
    LockQuicktipsIntern();
  }
}

}  // namespace korvan
