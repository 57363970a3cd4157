// The per-tick element controls. Whatever has to move on by itself (a fade, a
// rollover or strip animation, a playing step matrix, a turntable, a scroller
// or step matrix being dragged, a held button, a push that springs back, a
// surplus drop-down list, the resize frame) is entered by its element index in
// a collection; the tick runs each control whose collection holds entries,
// and the control drops an element that is done or whose call failed.
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/elementbridge/RQElement.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/forms/Forms.h"
#include "foundation/forms/ResumeNext.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "foundation/windows/Hintergrund.h"
#include "skin/RQAppMaster2.h"
#include "skin/scenes/RQFrameForm.h"
#include "skin/scenes/RQSceneWindow.h"
#include "window/events/Keys.h"
#include "zvac/ZvClock.h"

namespace korvan {

namespace {

constexpr const char* kSource = "skin engine control";
// A push springs back once it is older than this (milliseconds).
constexpr uint32_t kPushHold = 250;

// Walks the collection from its last entry to its first, over a copy of the
// entries so that elements may change it meanwhile: an entry that left is
// passed over, one that came is reached next tick. `step` answers whether the
// entry stays.
template <class Step>
void WalkBack(IndexCollection& collection, Step step) {
  const std::vector<int32_t> items = IndexItems(collection);
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    const std::string key = std::to_string(*it);
    if (!collection.Contains(key)) continue;
    if (!step(*it)) collection.Remove(key);
  }
}

// One step of every fade with the mouse point given; a fade that ended (or
// whose step failed) leaves the collection and its element is no longer
// animated.
template <class ElementOf>
void StepFades(IndexCollection& fades, ElementOf elementAt, int32_t x, int32_t y) {
  WalkBack(fades, [&](int32_t e) {
    RQElement* element = elementAt(e);
    bool running = false;
    if (element != nullptr) ResumeNext(kSource, [&] { running = element->DoFadeControl(x, y); });
    if (RQElement* again = elementAt(e); again != nullptr && !running) {
      again->AnimationActive = false;
    }
    return running;
  });
}

}  // namespace

void RQAppMaster2::ScrollControl() {
  const bool held = AnyMouseButtonDown();
  WalkBack(m_popupScrollerColl, [&](int32_t e) {
    RQElement* element = ElementAt(e);
    if (element == nullptr) return false;
    // Dragged to the cursor in client pixels of the element's scene window.
    RQSceneWindow* window = GetSceneWindow(GetSceneIndex(element->scene));
    const auto follow = [&] {
      return ResumeNext(kSource, [&] {
        element->DoScrollControl(m_cursorX - window->GetMyLeft(), m_cursorY - window->GetMyTop());
      });
    };
    if (held) return window == nullptr || follow();
    // Released: the last move and the release may have come within one
    // tick, so the element follows to where the button went up before it
    // is let go; a popup scroller that does not stay goes down first.
    if (window != nullptr) follow();
    element = ElementAt(e);
    if (element == nullptr) return false;
    const ScrollerFamily* scroller = Family<ScrollerFamily>(element);
    if (scroller == nullptr || (scroller->PopUpScroller && !scroller->letVisible)) {
      PopupScroller_Popdown(e);
    }
    if (RQElement* again = ElementAt(e)) ResumeNext(kSource, [&] { again->MausUpCheck(0, 0); });
    return false;
  });
}

void RQAppMaster2::FadeControl() {
  StepFades(
      m_fadeColl, [&](int32_t e) { return ElementAt(e); }, m_lastMouseX, m_lastMouseY);
}

void RQAppMaster2::FadeShutdown() {
  StepFades(
      m_fadeColl, [&](int32_t e) { return ElementAt(e); }, 0, 0);
}

void RQAppMaster2::AnimControl() {
  WalkBack(m_animColl, [&](int32_t e) {
    RQElement* element = ElementAt(e);
    bool running = false;
    if (element != nullptr) {
      ResumeNext(kSource, [&] { running = element->DoAnimControl(m_lastMouseX, m_lastMouseY); });
    }
    if (running) return true;
    if (RQElement* again = ElementAt(e)) {
      // A rollover that ended while the element is still active goes on as a
      // fade.
      if (again->AnimationActive) {
        const std::string key = std::to_string(e);
        if (!m_fadeColl.Contains(key)) m_fadeColl.Add(e, key);
        again->BFadestarttime = int32_t(zvac::TimeGetTime());
      }
      again->AnimationActive = false;
    }
    return false;
  });
}

void RQAppMaster2::PlayMeControl() {
  for (int32_t e : IndexItems(m_matrixPlayColl)) {
    if (RQElement* element = ElementAt(e)) ResumeNext(kSource, [&] { element->PlayMe(); });
  }
}

// Only the newest drop-down list stays open. The oldest is asked to close,
// which takes it out of the collection; its entry leaves even when it stays,
// so that a list that does not close cannot hold the interface in this loop.
void RQAppMaster2::ListControl() {
  for (int32_t guard = m_openListColl.Count(); guard > 0 && m_openListColl.Count() >= 2; --guard) {
    const int32_t oldest = *m_openListColl.At(1);
    const std::optional<std::string> key = m_openListColl.KeyAt(1);
    if (RQElement* element = ElementAt(oldest)) {
      ResumeNext(kSource,
                 [&] { element->UniversalObjectBefehl("CloseList", {std::string("NOEVENT")}); });
    }
    if (m_openListColl.Count() >= 1 && *m_openListColl.At(1) == oldest &&
        m_openListColl.KeyAt(1) == key) {
      m_openListColl.Remove(1);
    }
  }
}

// A held HOLD button reports its command once in every tick.
void RQAppMaster2::HoldControl() {
  for (int32_t e : IndexItems(m_holdColl)) {
    const RQElement* element = ElementAt(e);
    if (element == nullptr) continue;
    // Copied: the application's handling may re-enter the engine.
    const std::string name = element->BFunctionName, value = element->BFunctionValue,
                      elementName = element->BName;
    SendBefehl(name, value, elementName, e, "");
  }
}

void RQAppMaster2::MatrixControl(int32_t x, int32_t y) {
  const bool held = AnyMouseButtonDown();
  WalkBack(m_matrixColl, [&](int32_t e) {
    if (!held) return false;
    RQElement* element = ElementAt(e);
    if (element == nullptr) return false;
    const int32_t s = m_interfaceObject ? m_interfaceObject->GetSceneIndex(element->scene) : 0;
    RQSceneWindow* window = GetSceneWindow(s);
    if (window == nullptr) return true;
    return ResumeNext(kSource, [&] {
      element->DoMatrixControl(x - window->GetMyLeft(), y - window->GetMyTop());
    });
  });
}

void RQAppMaster2::AnimationOnControl() {
  WalkBack(m_animationOnColl, [&](int32_t e) {
    StripFamily* strip = Family<StripFamily>(ElementAt(e));
    bool running = false;
    if (strip != nullptr) ResumeNext(kSource, [&] { running = strip->DoAnimationOnControl(); });
    if (!running && strip != nullptr && ElementAt(e) != nullptr) strip->animationOnActive = false;
    return running;
  });
}

void RQAppMaster2::AnimationOffControl() {
  WalkBack(m_animationOffColl, [&](int32_t e) {
    StripFamily* strip = Family<StripFamily>(ElementAt(e));
    bool running = false;
    if (strip != nullptr) ResumeNext(kSource, [&] { running = strip->DoAnimationOffControl(); });
    if (!running && strip != nullptr && ElementAt(e) != nullptr) {
      strip->animationOffActive = false;
    }
    return running;
  });
}

// A push springs back (silently) once it is older than 250 ms and the left
// button is up; clock differences are unsigned, right across the wrap.
void RQAppMaster2::PushControl() {
  const uint32_t now = zvac::TimeGetTime();
  WalkBack(m_pushColl, [&](int32_t e) {
    const RQElement* element = ElementAt(e);
    if (element == nullptr) return false;
    const uint32_t age = now - element->PushStartTime;
    if (age <= kPushHold || m_seam->IsKeyDown(platform::win::vk::LButton)) return true;
    SetButtonStateSilent(e, "passive", true);
    return false;
  });
}

void RQAppMaster2::PlayControl() {
  WalkBack(m_playControlColl, [&](int32_t e) {
    TurntableFamily* turntable = Family<TurntableFamily>(ElementAt(e));
    bool running = false;
    if (turntable != nullptr) ResumeNext(kSource, [&] { running = turntable->DoPlayControl(); });
    return running;
  });
}

// The resize drag moves the right and bottom edges of the application window
// with the cursor while its top-left corner stays; the frame never gets
// narrower or lower than one pixel.
void RQAppMaster2::DrawResizeFrame() {
  if (!m_frameLeft || !m_frameTop || !m_frameRight || !m_frameBottom) return;
  const ScreenPoint cursor = m_seam->CursorPos();
  const int32_t cx = cursor.x, cy = cursor.y;
  if (cx == m_resizeStartX && cy == m_resizeStartY) return;
  const int32_t l = m_resizeFrameLeft, t = m_resizeFrameTop;
  if (cx - 1 > l && cy - 1 > t) {
    m_frameLeft->PlaceOnTop(l, t, 1, cy - t);
    m_frameTop->PlaceOnTop(l, t, cx - l, 1);
    m_frameRight->PlaceOnTop(cx - 1, t, 1, cy - t);
    m_frameBottom->PlaceOnTop(l, cy - 1, cx - l, 1);
    return;
  }
  if (cx - 1 <= l) {
    m_frameRight->SetLeft(m_frameLeft->Left() + m_twipsPerPixelX);
    m_frameBottom->SetWidth(m_twipsPerPixelX);
    m_frameTop->SetWidth(m_twipsPerPixelX);
  }
  if (cy - 1 <= t) {
    m_frameBottom->SetTop(m_frameTop->Top() + m_twipsPerPixelY);
    m_frameLeft->SetHeight(m_twipsPerPixelY);
    m_frameRight->SetHeight(m_twipsPerPixelY);
  }
}

// Rescales the surface to the frame's size in thousandths of the start size.
// Without a start size or a pixel measure there is nothing to scale by, and
// the surface stays as it is.
void RQAppMaster2::ApplyResize() {
  if (!m_frameLeft || !m_frameTop || !m_hintergrund) return;
  const Hintergrund& background = *m_hintergrund;
  if (m_twipsPerPixelX == 0 || m_twipsPerPixelY == 0 || background.widthSafe == 0 ||
      background.heightSafe == 0)
    return;
  const int32_t widthPromille =
      CLng(double(m_frameTop->Width()) * 1000 / m_twipsPerPixelX / background.widthSafe);
  const int32_t heightPromille =
      CLng(double(m_frameLeft->Height()) * 1000 / m_twipsPerPixelY / background.heightSafe);
  ResizeSceneWindows(widthPromille, heightPromille);
  for (int32_t e = 1; e < int32_t(m_elements.size()); ++e) {
    RQElement* element = ElementAt(e);
    if (element != nullptr && InStrText(element->BSubTyp, "Button") > 0) {
      ResumeNext(kSource, [&] { element->OrganizeResize(widthPromille, heightPromille); });
    }
  }
  PaintScene(m_firstPaintScene);
  for (int32_t s = 1; s < int32_t(m_sceneWindows.size()); ++s) {
    if (s != m_firstPaintScene) PaintScene(s);
  }
}

void RQAppMaster2::ResizeSceneWindows(int32_t widthPromille, int32_t heightPromille) {
  // The products in 32 bits: a size beyond them leaves that window as it is.
  const auto scaled = [](int32_t size, int32_t promille, int32_t& result) {
    const int64_t product = int64_t(size) * promille;
    if (product < INT32_MIN || product > INT32_MAX) return false;
    result = CLng(double(product) / 1000);
    return true;
  };
  for (int32_t s = 1; s < int32_t(m_sceneWindows.size()); ++s) {
    RQSceneWindow* window = GetSceneWindow(s);
    const RQTransferScene* record = SceneRecord(s);
    if (window == nullptr || record == nullptr) continue;
    int32_t width = 0, height = 0;
    if (scaled(record->windowWidth, widthPromille, width) &&
        scaled(record->windowHeight, heightPromille, height)) {
      window->PlaceOnTop(0, 0, width, height);
    }
    window->UpdateRect();
  }
}

}  // namespace korvan
