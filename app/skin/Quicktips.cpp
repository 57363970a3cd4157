// Quicktips and keys. A quicktip is the help text of the element under the
// mouse: it shows at the cursor once the cursor has rested 500 ms after the
// last input, and goes with the next input. A free scene window shows tips in
// its own quicktip window, every other scene in the background window's. Keys
// first serve the quicktips; Escape then closes open lists and menus; then the
// shortcuts of the shown scenes, then the application (or the key ring).
#include <string>

#include "foundation/elementbridge/RQElement.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/forms/ResumeNext.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "foundation/windows/Hintergrund.h"
#include "foundation/windows/QuicktipForm.h"
#include "skin/RQAppMaster2.h"
#include "skin/scenes/RQSceneWindow.h"
#include "window/events/Keys.h"
#include "zvac/ZvClock.h"

namespace korvan {

namespace {

constexpr const char* kSource = "skin engine quicktips";
// The rest after the last input before a tip shows (milliseconds).
constexpr uint32_t kQuicktipWait = 500;

bool TipVisible(const QuicktipForm* tip) { return tip != nullptr && tip->Visible(); }

}  // namespace

bool RQAppMaster2::BackgroundTipVisible() const {
  return m_hintergrund && TipVisible(m_hintergrund->QT());
}

void RQAppMaster2::FocusNewestList() {
  if (m_openListColl.Empty()) return;
  if (auto* list = Family<ListFamily>(ElementAt(*m_openListColl.At(m_openListColl.Count())))) {
    ResumeNext(kSource, [&] { list->List_SetListFocus(); });
  }
}

bool RQAppMaster2::HideFreeSceneTips(bool focusList) {
  bool hidden = false;
  for (int32_t s : IndexItems(m_shownScenes)) {
    RQSceneWindow* window = GetSceneWindow(s);
    if (window == nullptr || !window->Free || !TipVisible(window->QT.get())) continue;
    window->HideQuickTip();
    if (focusList) FocusNewestList();
    hidden = true;
  }
  return hidden;
}

// The window under the cursor is the scene's window or one of its element
// windows: no dialog lies in front of it.
bool RQAppMaster2::CursorOverScene(const RQSceneWindow& window) {
  const ScreenPoint cursor = m_seam->CursorPos();
  const int32_t under = m_seam->WindowFromPoint(cursor.x, cursor.y);
  return under == window.hWnd() ||
         (window.ChildHwnds && window.ChildHwnds->Contains(std::to_string(under)));
}

void RQAppMaster2::SetQuicktipElement(int32_t elementindex, int32_t x, int32_t y) {
  m_lastInputTime = zvac::TimeGetTime();
  const RQElement* element = ElementAt(elementindex);
  if (element == nullptr) return;
  m_quicktipText = element->QuickTip;
  m_quicktipScene = GetSceneIndex(element->scene);
  if (m_interfaceObject && m_interfaceObject->SPY) m_quicktipText = element->BName;
  m_quicktipElement = std::to_string(elementindex);
  m_quicktipX = x;
  m_quicktipY = y;
}

void RQAppMaster2::QuicktipControl() {
  if (m_appQuicktipLock) {
    HideFreeSceneTips(true);
    if (BackgroundTipVisible()) {
      m_hintergrund->HideQuickTip();
      FocusNewestList();
    }
    m_quicktipText.clear();
    m_quicktipScene = -1;
    m_quicktipShown = false;
    return;
  }
  RQSceneWindow* window = m_quicktipScene > 0 ? GetSceneWindow(m_quicktipScene) : nullptr;
  if (window == nullptr) return;
  // Unsigned: right across the wrap of the clock.
  const uint32_t elapsed = zvac::TimeGetTime() - m_lastInputTime;
  if (elapsed >= kQuicktipWait) {
    if (m_quicktipText.empty()) return;
    if (window->Free) {
      if (!TipVisible(window->QT.get()) && CursorOverScene(*window)) {
        window->ShowQuicktip(m_quicktipText, m_cursorX, m_cursorY);
        m_quicktipShown = true;
      }
    } else if (!BackgroundTipVisible() && CursorOverScene(*window)) {
      Background().ShowQuicktip(m_quicktipText, m_cursorX, m_cursorY, -1, -1);
      m_quicktipShown = true;
    }
    return;
  }
  if (window->Free) {
    if (TipVisible(window->QT.get())) {
      window->HideQuickTip();
      FocusNewestList();
      m_quicktipShown = false;
    }
  } else {
    if (m_hintergrund) m_hintergrund->HideQuickTip();
    FocusNewestList();
    m_quicktipShown = false;
  }
}

// A move hides a shown tip and forgets the candidate; a tip that is due but
// not shown yet survives it.
void RQAppMaster2::HideQuicktipsOnMove() {
  const uint32_t elapsed = zvac::TimeGetTime() - m_lastInputTime;
  if (elapsed >= kQuicktipWait && !m_quicktipShown) return;
  if (HideFreeSceneTips(true)) m_quicktipShown = false;
  if (BackgroundTipVisible()) {
    m_hintergrund->HideQuickTip();
    FocusNewestList();
    m_quicktipShown = false;
  }
  m_quicktipText.clear();
  m_quicktipScene = -1;
  m_lastInputTime = zvac::TimeGetTime();
}

void RQAppMaster2::HideQuicktips(int32_t sceneIndex) {
  if (sceneIndex == -1) {
    HideFreeSceneTips(true);
    if (BackgroundTipVisible()) m_hintergrund->HideQuickTip();
    FocusNewestList();
  } else if (RQSceneWindow* window = GetSceneWindow(sceneIndex)) {
    if (!window->Free) {
      if (m_hintergrund) m_hintergrund->HideQuickTip();
      FocusNewestList();
    } else if (TipVisible(window->QT.get())) {
      window->HideQuickTip();
      FocusNewestList();
    }
  }
  m_quicktipText.clear();
  m_quicktipScene = -1;
  m_lastInputTime = zvac::TimeGetTime();
  m_quicktipShown = false;
}

int32_t RQAppMaster2::ResetQuickTipStartTime(int32_t elementindex) {
  m_lastInputTime = zvac::TimeGetTime();
  return 0;
}

int32_t RQAppMaster2::Debug_SetSpyMode(bool onOff) {
  m_spyMode = onOff;
  if (m_interfaceObject) m_interfaceObject->SPY = onOff;
  return 0;
}

// ---- keys

void RQAppMaster2::RecordKey(int32_t KeyCode, int32_t Shift, int32_t direction) {
  // Slots 1 to the upper bound in turn; slot 0 is never written.
  const int32_t upper = UpperBound(m_keyStack);
  if (upper < 1) return;
  ++m_keyStackWritePos;
  if (m_keyStackWritePos > upper || m_keyStackWritePos < 1) m_keyStackWritePos = 1;
  m_keyStack[size_t(m_keyStackWritePos)] = KeyRecord{KeyCode, Shift, direction};
}

void RQAppMaster2::KeyDown(int32_t KeyCode, int32_t Shift) {
  LockQuicktipsIntern();
  m_lastInputTime = zvac::TimeGetTime();
  QuicktipControl();
  // Escape closes the open lists and menus and goes no further.
  if (KeyCode == platform::win::vk::Escape) {
    bool closed = false;
    ResumeNext(kSource, [&] { closed = ClosePopups(); });
    if (closed) return;
  }
  // The shortcuts of the shown scenes in order of scene index; the first that
  // takes the key ends here. A scene whose test fails (a code beyond 16 bits,
  // no window) does not take it.
  const bool fits =
      KeyCode >= INT16_MIN && KeyCode <= INT16_MAX && Shift >= INT16_MIN && Shift <= INT16_MAX;
  for (int32_t i = 1; fits && i < int32_t(m_sceneSlots.size()); ++i) {
    if (!m_sceneSlots[size_t(i)].shown) continue;
    RQSceneWindow* window = GetSceneWindow(i);
    if (window == nullptr) continue;
    int32_t taken = 0;
    ResumeNext(kSource, [&] { taken = window->CheckShortcuts(int16_t(KeyCode), int16_t(Shift)); });
    if (taken != 0) return;
  }
  if (m_useKeyStack) {
    RecordKey(KeyCode, Shift, -1);
  } else {
    m_comObject.SendKeyDownEvent(KeyCode, Shift);
  }
}

void RQAppMaster2::KeyUp(int32_t KeyCode, int32_t Shift) {
  UnlockQuicktipsIntern();
  m_lastInputTime = zvac::TimeGetTime();
  QuicktipControl();
  if (m_useKeyStack) {
    RecordKey(KeyCode, Shift, 1);
  } else {
    m_comObject.SendKeyUpEvent(KeyCode, Shift);
  }
}

// ---- the free quicktip

void RQAppMaster2::FreeQuicktip_Show(const std::string& quicktipText, int32_t screenposX,
                                     int32_t screenposY, int32_t parenthwnd) {
  FreeQuicktip_Hide();  // a tip still shown from an earlier call closes first
  m_quicktipForm = std::make_unique<QuicktipForm>();
  m_freeQuicktipShown = true;
  QuicktipForm& tip = *m_quicktipForm;
  tip.SetAppMaster(this);
  tip.SetInterfaceobject(m_interfaceObject.get());
  if (m_applicationRecord) {
    const RQTransferApplication& app = *m_applicationRecord;
    tip.LoadFreeQuickColors(app.quicktipFont, app.quicktipfontsize, app.QuicktipBackColor,
                            app.QuicktipForeColor);
  }
  tip.ShowFreeQuicktip(quicktipText, screenposX, screenposY);
}

void RQAppMaster2::FreeQuicktip_Hide() {
  if (m_freeQuicktipShown && m_quicktipForm) {
    m_quicktipForm->UnloadAll();
    m_quicktipForm.reset();
  }
  m_freeQuicktipShown = false;
}

}  // namespace korvan
