// The mouse of the skinned surface. Scene windows report presses and
// releases, the tick reports the cursor over the scene under it, and elements
// with windows of their own report through the bridge. The element under the
// point tests and handles the press itself (its command goes up from there);
// the engine keeps what the press starts: the scroller or step matrix being
// dragged, the window being moved, held and pressed buttons, the resize
// frame. Moves drive rollover and the quicktip candidate.
#include <string>

#include "foundation/elementbridge/RQElement.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/forms/Forms.h"
#include "foundation/forms/ResumeNext.h"
#include "foundation/windows/Hintergrund.h"
#include "skin/RQAppMaster2.h"
#include "skin/scenes/RQFrameForm.h"
#include "skin/scenes/RQSceneWindow.h"
#include "zvac/ZvClock.h"

namespace korvan {

namespace {

constexpr const char* kSource = "skin engine mouse";
// A push springs back at the release once it is older than this (ms).
constexpr uint32_t kPushHold = 250;
// Where the background window waits while the resize frame is dragged.
constexpr int32_t kOutOfSight = 3000;

void AddIndex(IndexCollection& collection, int32_t index) {
  collection.Add(index, std::to_string(index));
}

// The collection holds the index alone.
void OnlyIndex(IndexCollection& collection, int32_t index) {
  collection.Clear();
  AddIndex(collection, index);
}

// Takes the first entry of the collection while there is one; `each` may
// change the collection, and every entry present at the start is taken at
// most once.
template <class Each>
void TakeEach(IndexCollection& collection, Each each) {
  for (int32_t guard = collection.Count(); guard > 0 && !collection.Empty(); --guard) {
    const int32_t first = *collection.At(1);
    each(first);
    collection.Remove(std::to_string(first));
  }
}

// The keyword tests of the press: "contains" ignores letter case, "is"
// compares the whole keyword.
bool Has(const std::string& keyword, const char* word) { return InStrText(keyword, word) > 0; }
bool Is(const std::string& keyword, const char* word) { return EqualsText(keyword, word); }

}  // namespace

int32_t RQAppMaster2::mausDown(int32_t Button, int32_t Shift, int32_t x, int32_t y,
                               const std::string& scenename, int32_t sceneIndex) {
  m_lastInputTime = zvac::TimeGetTime();
  QuicktipControl();
  LockQuicktipsIntern();
  // The wheel belongs to no element until a scroller takes it below.
  if (m_hintergrund) m_hintergrund->HookOff();
  if (m_interfaceObject) {
    m_interfaceObject->MouseWheelElement = 0;
    m_interfaceObject->SendMouseWheelEvent = false;
    m_interfaceObject->MouseWheelValue = 0;
  }
  if (m_surfaceLocked) return 0;
  m_lastMouseX = x;
  m_lastMouseY = y;
  m_mouseButtonDown = true;

  // The element on top takes the press: LAST, SECOND, FIRST.
  int32_t hit = 0;
  for (auto* layers : {&m_lastElements, &m_secondElements, &m_firstElements}) {
    if (hit != 0) break;
    if (sceneIndex < 1 || size_t(sceneIndex) >= layers->size()) break;
    const IndexCollection* layer = (*layers)[size_t(sceneIndex)].get();
    if (layer == nullptr) continue;
    for (int32_t index : IndexItems(*layer)) {
      RQElement* element = ElementAt(index);
      if (element == nullptr) continue;
      const MouseDownFamily* switchable = Family<MouseDownFamily>(element);
      if (switchable != nullptr && !switchable->MAUSDOWNEVENT) continue;
      bool taken = false;
      ResumeNext(kSource, [&] { taken = element->MausDownCheck(x, y, Button, Shift); });
      if (taken) {
        hit = index;
        break;
      }
    }
  }
  RQElement* element = ElementAt(hit);
  if (element == nullptr) return 0;

  // A scroller or a knob that takes the wheel owns it from now on.
  const ScrollerFamily* scroller = Family<ScrollerFamily>(element);
  const bool wheelTarget =
      (Has(element->BSubTyp, "scroller") && (scroller == nullptr || scroller->MousewheelEvents)) ||
      (Is(element->BSubTyp, "TURNER") && scroller != nullptr && scroller->MousewheelEvents);
  if (wheelTarget) {
    if (m_interfaceObject) m_interfaceObject->MouseWheelElement = hit;
    Background().HookOn();
  }
  PressDispatch(hit, x, y, sceneIndex, false);
  return 0;
}

void RQAppMaster2::ReleaseCapturedScrollers() {
  TakeEach(m_popupScrollerColl, [&](int32_t e) {
    const ScrollerFamily* scroller = Family<ScrollerFamily>(ElementAt(e));
    if (scroller == nullptr || scroller->PopUpScroller) PopupScroller_Popdown(e);
    if (RQElement* element = ElementAt(e)) {
      ResumeNext(kSource, [&] { element->MausUpCheck(0, 0); });
    }
  });
}

void RQAppMaster2::PressDispatch(int32_t hit, int32_t x, int32_t y, int32_t sceneIndex,
                                 bool fromElement) {
  RQElement* element = ElementAt(hit);
  if (element == nullptr) return;
  const std::string keyword = element->BSubTyp;
  if (Has(keyword, "scroller") || Is(keyword, "TURNER") || Is(keyword, "TURNTABLE")) {
    ReleaseCapturedScrollers();
    AddIndex(m_popupScrollerColl, hit);
  } else if (Is(keyword, "drummatrix")) {
    OnlyIndex(m_matrixColl, hit);
  } else if (Is(keyword, "windowmover")) {
    m_moveOffsetX = x;
    m_moveOffsetY = y;
    OnlyIndex(m_moveSceneColl, sceneIndex);
  } else if (Has(keyword, "HOLD")) {
    OnlyIndex(m_holdColl, hit);
  } else if (Has(keyword, "PRESS")) {
    OnlyIndex(m_pressColl, hit);
  } else if (Has(keyword, "animated")) {
    if (element->BStatus == ElementState::PassiveRollover) {
      AddIndex(m_fadeColl, hit);
      element->BFadestarttime = int32_t(zvac::TimeGetTime());
    }
  } else if (Is(keyword, "strip")) {
    StripFamily* strip = Family<StripFamily>(element);
    if (strip != nullptr && !(fromElement && strip->NoTouch)) {
      ResumeNext(kSource, [&] { strip->OrganiseAnimation(); });
    }
  } else if (Has(keyword, "button")) {
    const ButtonFamily* button = Family<ButtonFamily>(element);
    if (button == nullptr || button->Resizer) StartResizeFrame(hit, sceneIndex, fromElement);
  }
}

// Four one-pixel edge windows frame the application window, which leaves the
// screen while the frame is dragged (the tick follows the cursor with it).
void RQAppMaster2::StartResizeFrame(int32_t hit, int32_t sceneIndex, bool fromElement) {
  m_frameLeft = std::make_unique<RQFrameForm>();
  m_frameTop = std::make_unique<RQFrameForm>();
  m_frameRight = std::make_unique<RQFrameForm>();
  m_frameBottom = std::make_unique<RQFrameForm>();
  Hintergrund& background = Background();
  const int32_t w = background.GetMyWidth(), h = background.GetMyHeight();
  const int32_t l = background.GetMyLeft(), t = background.GetMyTop();
  m_frameLeft->PlaceOnTop(l, t, 1, h);
  m_frameTop->PlaceOnTop(l, t, w, 1);
  m_frameRight->PlaceOnTop(l + w - 1, t, 1, h);
  m_frameBottom->PlaceOnTop(l, t + h - 1, w, 1);
  RQFrameForm* const edges[] = {m_frameLeft.get(), m_frameTop.get(), m_frameRight.get(),
                                m_frameBottom.get()};
  if (fromElement) {
    for (RQFrameForm* edge : edges) edge->SetVisible(true);
  }
  AddIndex(m_resizeColl, hit);
  m_resizeFrameLeft = l;
  m_resizeFrameTop = t;
  m_resizeFrameWidth = w;
  m_resizeFrameHeight = h;
  m_resizeScene = sceneIndex;
  const ScreenPoint cursor = m_seam->CursorPos();
  m_resizeStartX = cursor.x;
  m_resizeStartY = cursor.y;
  background.Window().setGeometry(kOutOfSight, kOutOfSight, 1, 1);
  if (!fromElement) {
    for (RQFrameForm* edge : edges) edge->SetVisible(true);
  }
  background.Window().repaint();
}

int32_t RQAppMaster2::MausUp(int32_t Button, int32_t Shift, int32_t x, int32_t y,
                             const std::string& scenename, int32_t sceneIndex) {
  UnlockQuicktipsIntern();
  m_lastInputTime = zvac::TimeGetTime();
  QuicktipControl();
  m_lastMouseX = x;
  m_lastMouseY = y;

  TakeEach(m_popupScrollerColl, [&](int32_t e) {
    // A turntable hears of the release point before it is released.
    if (RQElement* element = ElementAt(e);
        element != nullptr && Is(element->BSubTyp, "turntable")) {
      ResumeNext(kSource, [&] { element->MausUpCheck(x, y); });
    }
    const ScrollerFamily* scroller = Family<ScrollerFamily>(ElementAt(e));
    if (scroller == nullptr || (scroller->PopUpScroller && !scroller->letVisible)) {
      PopupScroller_Popdown(e);
    }
    if (RQElement* element = ElementAt(e)) {
      ResumeNext(kSource, [&] { element->MausUpCheck(0, 0); });
    }
  });
  m_matrixColl.Clear();
  TakeEach(m_moveSceneColl, [&](int32_t s) {
    const RQSceneWindow* window = GetSceneWindow(s);
    if (window == nullptr || (!window->Free && !window->freeMoveable)) ReshowScenes(m_parentScene);
    SceneClosed();
    UpdateSceneRects(-1);
  });
  TakeEach(m_holdColl, [&](int32_t e) { SetButtonStateSilent(e, "passive", true); });
  TakeEach(m_pressColl, [&](int32_t e) { SetButtonStateSilent(e, "passive", true); });
  // Pushes older than 250 ms spring back; younger ones wait for the tick.
  const uint32_t now = zvac::TimeGetTime();
  const std::vector<int32_t> pushes = IndexItems(m_pushColl);
  for (auto it = pushes.rbegin(); it != pushes.rend(); ++it) {
    const RQElement* element = ElementAt(*it);
    if (element != nullptr && now - element->PushStartTime <= kPushHold) continue;
    SetButtonStateSilent(*it, "passive", true);
    m_pushColl.Remove(std::to_string(*it));
  }
  TakeEach(m_resizeColl, [&](int32_t e) {
    ApplyResize();
    RQFrameForm* const edges[] = {m_frameLeft.get(), m_frameTop.get(), m_frameRight.get(),
                                  m_frameBottom.get()};
    for (RQFrameForm* edge : edges) {
      if (edge != nullptr) edge->SetVisible(false);
    }
    if (m_frameLeft && m_frameTop && m_twipsPerPixelX != 0 && m_twipsPerPixelY != 0) {
      Hintergrund& background = Background();
      background.Window().setGeometry(CLng(double(m_frameLeft->Left()) / m_twipsPerPixelX),
                                      CLng(double(m_frameLeft->Top()) / m_twipsPerPixelY),
                                      CLng(double(m_frameTop->Width()) / m_twipsPerPixelX),
                                      CLng(double(m_frameLeft->Height()) / m_twipsPerPixelY));
      background.UpdateRect();
    }
    SetButtonState(e, "passive", true);
  });
  FocusNewestList();
  m_mouseButtonDown = false;
  return 0;
}

int32_t RQAppMaster2::MausMove(int32_t Button, int32_t Shift, int32_t x, int32_t y,
                               const std::string& scenename, int32_t sceneIndex) {
  if (x == m_lastMouseX && y == m_lastMouseY) return 0;
  m_lastMouseX = x;
  m_lastMouseY = y;
  HideQuicktipsOnMove();
  if (m_mouseButtonDown) return 0;
  // Still over the same element of the top layer: no walk of the list.
  if (m_rolloverElement != 0) {
    RQElement* element = ElementAt(m_rolloverElement);
    bool over = false;
    if (element != nullptr && EqualsText(element->BOrder, "last")) {
      ResumeNext(kSource, [&] { over = element->MausMoveCheck(x, y); });
    }
    if (!over) m_rolloverElement = 0;
  }
  if (m_rolloverElement != 0) {
    if (!m_animationsOff) {
      StartRollover(m_rolloverElement);
      SetQuicktipElement(m_rolloverElement, x, y);
    }
    return 0;
  }
  if (sceneIndex < 1 || size_t(sceneIndex) >= m_activeElementLists.size() ||
      !m_activeElementLists[size_t(sceneIndex)])
    return 0;
  for (int32_t index : IndexItems(*m_activeElementLists[size_t(sceneIndex)])) {
    RQElement* element = ElementAt(index);
    if (element == nullptr) continue;
    bool over = false;
    ResumeNext(kSource, [&] { over = element->MausMoveCheck(x, y); });
    if (!over) continue;
    if (!m_animationsOff) {
      StartRollover(index);
      SetQuicktipElement(index, x, y);
    }
    m_rolloverElement = index;
    break;
  }
  return 0;
}

void RQAppMaster2::StartRollover(int32_t elementindex) {
  RQElement* element = ElementAt(elementindex);
  if (element == nullptr || !Has(element->BSubTyp, "rollover")) return;
  const std::string key = std::to_string(elementindex);
  if (Has(element->BSubTyp, "animated")) {
    if (m_animColl.Contains(key) || element->BStatus != ElementState::Passive) return;
    m_animColl.Add(elementindex, key);
    ResumeNext(kSource, [&] { element->StartAnim(); });
    return;
  }
  const bool fading = m_fadeColl.Contains(key);
  if (!fading && element->BStatus == ElementState::Passive) {
    m_fadeColl.Add(elementindex, key);
    ResumeNext(kSource, [&] { element->StartFade(); });
  } else if (fading && element->BStatus == ElementState::PassiveRollover) {
    if (Has(element->BSubTyp, "nofade")) {
      element->BFadestarttime = int32_t(zvac::TimeGetTime());
    } else {
      ResumeNext(kSource, [&] { element->StartFade(); });
    }
  }
}

// ---- elements with a window of their own

int32_t RQAppMaster2::ElementMausDown(int16_t Button, int16_t Shift, float x, float y,
                                      const std::string& scenename, int32_t sceneIndex,
                                      int32_t elementindex) {
  const int32_t px = CLng(x), py = CLng(y);
  m_lastInputTime = zvac::TimeGetTime();
  QuicktipControl();
  LockQuicktipsIntern();
  if (m_surfaceLocked) return 0;
  m_lastMouseX = px;
  m_lastMouseY = py;
  m_mouseButtonDown = true;
  RQElement* element = ElementAt(elementindex);
  if (element == nullptr) return 0;
  const std::string keyword = element->BSubTyp;
  if (!Has(keyword, "BUTTON") && !Has(keyword, "scroller") && !Is(keyword, "TURNER") &&
      !Is(keyword, "TURNtable") && !Is(keyword, "STRIP") && !Is(keyword, "windowmover") &&
      !Is(keyword, "drummatrix"))
    return 0;
  if (!Has(keyword, "scrollerpopup") && !Has(keyword, "popupscroller")) {
    ResumeNext(kSource, [&] { element->MausDownCheck(px, py, Button, Shift, true); });
  }
  PressDispatch(elementindex, px, py, sceneIndex, true);
  return 0;
}

int32_t RQAppMaster2::ElementMausUp(int16_t Button, int16_t Shift, float x, float y,
                                    const std::string& scenename, int32_t sceneIndex,
                                    int32_t elementindex) {
  MausUp(Button, Shift, CLng(x), CLng(y), scenename, sceneIndex);
  const RQSceneWindow* window = GetSceneWindow(sceneIndex);
  if (window != nullptr && window->SendMausEvents) {
    SendMausUp(Button, Shift, x, y, scenename, sceneIndex);
  }
  return 0;
}

int32_t RQAppMaster2::ElementMausMove(int16_t Button, int16_t Shift, float x, float y,
                                      const std::string& scenename, int32_t sceneIndex,
                                      int32_t elementindex) {
  const int32_t px = CLng(x), py = CLng(y);
  if (px == m_lastMouseX && py == m_lastMouseY) return 0;
  m_lastMouseX = px;
  m_lastMouseY = py;
  HideQuicktipsOnMove();
  if (m_mouseButtonDown) return 0;
  // The element left before lets go of its rollover.
  if (m_rolloverElement != 0 && m_rolloverElement != elementindex) {
    if (RQElement* before = ElementAt(m_rolloverElement)) {
      ResumeNext(kSource, [&] { before->MausMoveCheck(px, py); });
    }
  }
  m_rolloverElement = elementindex;
  if (!m_animationsOff) {
    StartRollover(elementindex);
    SetQuicktipElement(elementindex, px, py);
  }
  return 0;
}

}  // namespace korvan
