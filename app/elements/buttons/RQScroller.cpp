/*
 * Implements the popup scroller's own window and the skinned slider itself. PopUpScrollForm owns a
 * drawing surface and, when that surface has a platform window, a window wrapping it; it passes
 * mouse, key and drop input on to the bridge with the popup position added. RQScroller makes its
 * pictures and applies its specials in CreateElement, turns head pixels into a value in
 * MovePointerTo, and reports each change, or sends it to an event target. The popup window is
 * attached to its parent lazily, on the first Paint.
 */
#include "elements/buttons/RQScroller.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "elements/buttons/RQButton.h"
#include "elements/buttons/ValueElement.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/elementbridge/SkinEngine.h"
#include "foundation/forms/Forms.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "foundation/pictures/RQBitmap.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "foundation/windows/FormMessages.h"
#include "gfx/Surface.h"
#include "window/DragDrop.h"
#include "window/Message.h"
#include "window/Window.h"

namespace korvan {

namespace win = platform::win;

// ---- the popup window

PopUpScrollForm::PopUpScrollForm() = default;

PopUpScrollForm::~PopUpScrollForm() {
  // The window wraps the surface's platform window: it goes first.
  m_window.reset();
  m_form.reset();
}

// With a null scroller only the owner, bridge and index are stored, and no surface or window is
// made.
void PopUpScrollForm::Create(RQScroller* scroller, RQInterface* bridge, int32_t elementindex) {
  m_owner = scroller;
  m_bridge = bridge;
  m_elementindex = elementindex;
  if (scroller == nullptr) return;
  m_sceneName = scroller->scene;
  // Without a bridge the scene index stays 0.
  m_sceneIndex = bridge != nullptr ? bridge->GetSceneIndex(m_sceneName) : 0;
  m_popupLeft = scroller->BLeft;
  m_popupTop = scroller->BTop;
  m_popupHeight = scroller->BHeight;
  m_popupWidth = scroller->BWidth;
  // The stored popup rectangle starts as the scroller's own rectangle.
  Place(scroller->BLeft, scroller->BTop, scroller->BWidth, scroller->BHeight);
  if (m_window) m_window->raise();
}

void PopUpScrollForm::Place(int32_t left, int32_t top, int32_t width, int32_t height) {
  // A size of zero or less becomes 1, so the surface is never made empty.
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (!m_form) {
    m_form = std::make_unique<platform::gfx::Surface>(width, height);
    // The window exists only when the surface has a platform window; every other method does
    // nothing to the window when it is absent.
    if (m_form->hasWindow()) {
      m_window = std::make_unique<win::Window>(*m_form);
      m_window->hide();
      m_window->setTaskbar(false);
      m_window->setKeyPreview(true);
      m_window->setProcedure([this](win::Message& m) { return Procedure(m); });
      // Only a finished drop (e.drop) is forwarded; the other drag events are ignored.
      m_window->setDropHandler([this](win::DropEvent& e) {
        if (e.drop) Form_OLEDragDrop(e.data, e.effect, e.button, e.shift, e.x, e.y);
      });
    }
  } else if (m_form->width() != width || m_form->height() != height) {
    // The surface is resized only when its size changes.
    m_form->resize(width, height);
  }
  m_left = left;
  m_top = top;
  PlaceWindow(width, height);
}

void PopUpScrollForm::PlaceWindow(int32_t width, int32_t height) {
  if (!m_window) return;
  int32_t x = m_left, y = m_top;
  // While floating the window has no parent, so the position in the parent's client area is turned
  // into screen pixels; if the handle finds no window, the coordinates stay unchanged.
  if (m_floating) {
    if (win::Window* parent = win::Window::fromHandle(m_parent)) parent->clientToScreen(x, y);
  }
  m_window->setGeometry(x, y, width, height);
}

void PopUpScrollForm::Attach(int32_t parentHandle, int32_t left, int32_t top) {
  const int32_t width = m_owner != nullptr ? m_owner->BWidth : m_popupWidth;
  const int32_t height = m_owner != nullptr ? m_owner->BHeight : m_popupHeight;
  // Land comes first, so a floating window is back in its old parent before it is moved.
  Land();
  Place(left, top, width, height);
  m_parent = parentHandle;
  // A handle of 0 keeps whatever parent the window has now.
  if (m_window && parentHandle != 0) m_window->setParent(parentHandle);
  // The geometry is set again after the reparent, so (left, top) applies in the new parent's
  // client area.
  if (m_window) m_window->setGeometry(left, top, std::max(width, 1), std::max(height, 1));
}

void PopUpScrollForm::GetPopUpPosition(int32_t& left, int32_t& top, int32_t& width,
                                       int32_t& height) const {
  // The position is the stored popup position, not m_left and m_top; the size follows the owner's
  // current size.
  left = m_popupLeft;
  top = m_popupTop;
  width = m_owner != nullptr ? m_owner->BWidth : m_popupWidth;
  height = m_owner != nullptr ? m_owner->BHeight : m_popupHeight;
}

void PopUpScrollForm::SetPopUpPosition(int32_t left, int32_t top) {
  m_popupLeft = left;
  m_popupTop = top;
  // Without an owner only the stored position changes; the window does not move.
  if (m_owner != nullptr) Place(left, top, m_owner->BWidth, m_owner->BHeight);
  if (m_window) m_window->raise();
}

void PopUpScrollForm::Show() {
  // The flag is set even when there is no window, so IsShown reports the request.
  m_shown = true;
  if (!m_window) return;
  // A sibling with a surface of its own (the arranger display) would cover
  // the popup: it then shows as a window of its own at the same place on
  // the screen, until it is hidden.
  if (!m_floating && m_parent != 0 && m_window->parent() == m_parent &&
      m_window->coveredBySiblingSurfaces()) {
    m_floating = true;
    m_window->setParent(0);
    // PlaceWindow now turns m_left and m_top into screen pixels, keeping the current size.
    PlaceWindow(m_window->geometry().width(), m_window->geometry().height());
  }
  m_window->show();
  m_window->raise();
}

void PopUpScrollForm::Hide() {
  m_shown = false;
  if (!m_window) return;
  m_window->hide();
  // Landing after hiding makes the reparent happen while the window is not visible.
  Land();
}

void PopUpScrollForm::Land() {
  if (!m_floating || !m_window) return;
  m_floating = false;
  // The size is read before the reparent; the position is rebuilt from m_left and m_top.
  const platform::gfx::Rect r = m_window->geometry();
  if (m_parent != 0) m_window->setParent(m_parent);
  PlaceWindow(r.width(), r.height());
}

void PopUpScrollForm::UnloadAll() {
  Hide();
  // Out of the scene or background window, which may go before this one.
  if (m_window) m_window->setParent(0);
  m_parent = 0;
  // With owner and bridge cleared, the Form_ handlers forward nothing from now on.
  m_owner = nullptr;
  m_bridge = nullptr;
}

void PopUpScrollForm::Form_MouseDown(int16_t button, int16_t shift, float x, float y) {
  // The window's own coordinates are shifted by the popup position into scene coordinates: with
  // the popup at (100, 40), a press at (6, 3) reaches the engine as (106, 43).
  if (button != 1 || m_bridge == nullptr) return;
  m_bridge->ElementMouse_Down(button, shift, float(CLng(x) + m_popupLeft),
                              float(CLng(y) + m_popupTop), m_sceneName, m_sceneIndex,
                              m_elementindex);
}

void PopUpScrollForm::Form_MouseUp(int16_t button, int16_t shift, float x, float y) {
  if (m_bridge == nullptr) return;
  m_bridge->ElementMouse_Up(button, shift, float(CLng(x) + m_popupLeft),
                            float(CLng(y) + m_popupTop), m_sceneName, m_sceneIndex, m_elementindex);
}

void PopUpScrollForm::Form_KeyDown(int16_t keyCode, int16_t shift) {
  if (m_bridge != nullptr) m_bridge->KeyDown(keyCode, shift);
}

void PopUpScrollForm::Form_KeyUp(int16_t keyCode, int16_t shift) {
  if (m_bridge != nullptr) m_bridge->KeyUp(keyCode, shift);
}

// The drop goes to the scroller as an "OLEDragDrop" command, with coordinates as the window gives
// them, not shifted like the mouse events.
void PopUpScrollForm::Form_OLEDragDrop(const std::any& data, int32_t effect, int16_t button,
                                       int16_t shift, float x, float y) {
  if (m_owner != nullptr)
    m_owner->UniversalObjectBefehl("OLEDragDrop", {data, effect, button, shift, x, y});
}

int32_t PopUpScrollForm::Procedure(win::Message& m) { return DispatchFormMessage(m, *this); }

// ---- the scroller

RQScroller::RQScroller() { ActiveElement = true; }
RQScroller::~RQScroller() = default;

void RQScroller::CreateElement(const RQTransferbutton& transferButton,
                               KeyedList<RQTransferBitmap*>* bitmapcoll,
                               RQPersistanceMaster2* PersistanceMaster,
                               RQSourceMaster* sourcemaster, RQInterface* interfaceobject,
                               int32_t elementindex, ISkinEngine* engine) {
  // The copy, both tables, the range, the start value and the head; the
  // shortcuts and specials act below, in order.
  CreateValue(transferButton, bitmapcoll, PersistanceMaster, sourcemaster, interfaceobject,
              elementindex, engine);
  // The collection is held only while the scroller is being made, so pictures named in specials
  // can find it; it is cleared once the specials have run.
  m_bitmaps = bitmapcoll;
  const RQTransferbutton& d = transferButton;
  // A name that yields no picture leaves its slot empty.
  for (const auto& [picture, name] : {std::pair{kBackground, &d.ScrollerBackground},
                                      {kPassive, &d.Passive},
                                      {kInvisible, &d.Invisible},
                                      {kHead, &d.ScrollerHead},
                                      {kCornerLT, &d.ScrollerCornerLT},
                                      {kCornerRB, &d.ScrollerCornerRB},
                                      {kHeadLT, &d.ScrollerHeadLT},
                                      {kHeadRB, &d.ScrollerHeadRB},
                                      {kPatternP, &d.ResizePattern_P},
                                      {kPatternA, &d.ResizePattern_A},
                                      {kPatternPR, &d.ResizePattern_PR},
                                      {kPatternAR, &d.ResizePattern_AR},
                                      {kPatternHead, &d.ResizePattern_SCROLLHEAD},
                                      {kPatternBackground, &d.ResizePattern_SCROLLBG}})
    MakePicture(picture, *name);

  BStatus = CF::ParseStateWord(d.state);
  // JumpStep starts at 0, so only a "jumpstep" special enables the page-jump mode.
  JumpStep = 0;

  // Shortcuts are registered only when there is a bridge, under the index of the scroller's scene.
  if (m_bridge != nullptr) {
    const int32_t sceneIndex = m_bridge->GetSceneIndex(scene);
    for (int32_t i = 1; i <= ShortcutCount(); ++i) {
      const auto [message, keys] = Shortcut(i);
      m_bridge->SetShorcut(sceneIndex, ElementIndex(), message, keys);
    }
  }
  // Specials run in their given order, so a later one overrides an earlier one with the same
  // meaning.
  for (int32_t i = 1; i <= SpecialCount(); ++i) {
    const auto [name, value] = Special(i);
    ApplySpecial(name, value);
  }
  m_bitmaps = nullptr;

  // Travel is the track length minus the head size: with BWidth 200, Pointerwith 20 and a range of
  // 0 to 90, horizontal travel is 180, or 2 pixels per unit. If the range is empty or the scroller
  // has no axis, the factor stays 0, and page jumps then move nothing.
  const double travel = Horizontal() ? BWidth - Pointerwith : BHeight - Pointerheight;
  if ((Horizontal() || Vertical()) && ScrollerMax != ScrollerMin)
    m_pixelsPerUnit = travel / (double(ScrollerMax) - ScrollerMin);

  // "popup" anywhere in the subtype makes the popup form and its window.
  if (InStrText(BSubTyp, "popup") > 0) {
    PopUpScroller = true;
    m_popup = std::make_unique<PopUpScrollForm>();
    m_popup->Create(this, m_bridge, ElementIndex());
  }
}

void RQScroller::MakePicture(Picture picture, const std::string& name) {
  // The picture is replaced only when one is made, so a name that yields nothing keeps the earlier
  // picture.
  if (auto made = korvan::MakePicture(m_bitmaps, name, m_bridge))
    m_pictures[picture] = std::move(made);
}

void RQScroller::ApplySpecial(const std::string& name, const std::string& value) {
  // A value that is not a number leaves every numeric field as it was, and a value other than
  // "TRUE" never switches a flag off.
  const std::optional<double> number = NumberText(value);
  const bool on = EqualsText(value, "TRUE");
  const auto whole = [&](int32_t& field) {
    if (number) field = CLng(*number);
    return bool(number);
  };
  if (EqualsText(name, "SHORTCUTMINUSSTEP")) {
    // Each absolute step clears its promille twin, and each promille step clears its absolute
    // twin, so the last one given decides which mode the events use.
    if (whole(m_minusStep)) m_minusStepPromille = 0;
  } else if (EqualsText(name, "SHORTCUTPLUSSTEP")) {
    if (whole(m_plusStep)) m_plusStepPromille = 0;
  } else if (EqualsText(name, "SHORTCUTNEUTRALVALUE")) {
    if (whole(m_neutralValue)) m_neutralPromille = 0, m_neutralIsPromille = false;
  } else if (EqualsText(name, "SHORTCUTMINUSSTEPPROMILLE")) {
    if (whole(m_minusStepPromille)) m_minusStep = 0;
  } else if (EqualsText(name, "SHORTCUTPLUSSTEPPROMILLE")) {
    if (whole(m_plusStepPromille)) m_plusStep = 0;
  } else if (EqualsText(name, "SHORTCUTNEUTRALVALUEPROMILLE")) {
    if (whole(m_neutralPromille)) m_neutralValue = 0, m_neutralIsPromille = true;
  } else if (EqualsText(name, "MASTER")) {
    // An empty value keeps the previous master.
    if (!value.empty()) m_master = FindButton(value);
  } else if (EqualsText(name, "jumpstep")) {
    if (number) JumpStep = *number;
  } else if (EqualsText(name, "SCROLLERHEAD_PR")) {
    MakePicture(kHeadRollover, value);
  } else if (EqualsText(name, "SCROLLERBACKGROUND_PR")) {
    MakePicture(kBackgroundRollover, value);
  } else if (EqualsText(name, "SCROLLERBACKGROUND_A")) {
    MakePicture(kBackgroundActive, value);
  } else if (EqualsText(name, "SCROLLERHEAD_A")) {
    MakePicture(kHeadActive, value);
  } else if (EqualsText(name, "MOUSEWHEEL")) {
    if (on) MousewheelEvents = true;
  } else if (EqualsText(name, "MouseInVisible")) {
    if (on) MouseInVisible = true;
  } else if (EqualsText(name, "FREE")) {
    if (on) FreeScroller = true;
  }
}

int32_t RQScroller::MouseOffset(int32_t x, int32_t y) const {
  // Gives the mouse's pixel offset from the track's left or top edge, along the scroller's axis.
  return Horizontal() ? x - BLeft : y - BTop;
}

// The target is the mouse offset; ScrollerHeadOffset, the spot where the head was grabbed, is
// taken off so that spot stays under the mouse. The head is clamped to [Pointermin, Pointermax],
// and false means it did not move, so callers skip the paint and the report.
bool RQScroller::MovePointerTo(int32_t target) {
  const int64_t o = ScrollerHeadOffset;
  if (target <= Pointermin + o) {
    if (Pointerposition == Pointermin) return false;
    Pointerposition = Pointermin;
  } else if (target >= Pointermax + o) {
    if (Pointerposition == Pointermax) return false;
    Pointerposition = Pointermax;
  } else {
    if (Pointerposition + o == target) return false;
    Pointerposition = int32_t(target - o);
  }
  // A drag over an empty range moves the head alone.
  const double range = double(ScrollerMax) - ScrollerMin;
  const double span = double(Pointermax) - Pointermin;
  if (range != 0 && span != 0) {
    const double perUnit = span / range;
    // A horizontal scroller grows from left to right, a vertical one from bottom to top. With
    // Pointermin 10, Pointermax 190 and a range of 0 to 90 (2 pixels per unit), a head at 70 gives
    // 30 when horizontal and (190 - 70) / 2 = 60 when vertical.
    SetStartWert(Horizontal() ? ScrollerMin + (Pointerposition - Pointermin) / perUnit
                              : (Pointermax - Pointerposition) / perUnit + ScrollerMin);
  }
  return true;
}

bool RQScroller::CheckScrollerHit(int32_t x, int32_t y, bool wholeTrack, bool press) {
  // In "jump" mode with no JumpStep a press anywhere on the track counts, so the drag moves the
  // head to the mouse; with a JumpStep, a press beside the head jumps a page instead.
  const bool jump = EqualsText(Sliderbehave, "jump");
  if (jump && JumpStep == 0) wholeTrack = true;
  const bool jumpStep = jump && JumpStep != 0;
  // The bounds are strict, so the outermost pixels of the track miss.
  const bool inside =
      BLeft < x && x < int64_t(BLeft) + BWidth && BTop < y && y < int64_t(BTop) + BHeight;
  bool onHead = false;
  if (Horizontal()) {
    // Pointerposition is the head's centre; the head is hit within half its size either side of
    // it.
    const double centre = double(BLeft) + Pointerposition;
    onHead = BTop < y && y < int64_t(BTop) + BHeight && centre - Pointerwith / 2.0 < x &&
             x < centre + Pointerwith / 2.0;
  } else {
    const double centre = double(BTop) + Pointerposition;
    onHead = BLeft < x && x < int64_t(BLeft) + BWidth && centre - Pointerheight / 2.0 < y &&
             y < centre + Pointerheight / 2.0;
  }
  // The grab is the mouse's distance from the head's centre.
  const int32_t grab = MouseOffset(x, y) - Pointerposition;
  const bool visible = BStatus != ElementState::Invisible;
  // The page jump fires only on a press on the visible track. After a jump beside the head the
  // call goes on and returns false, so that press neither pushes nor starts a drag.
  if (jumpStep && press && inside && visible) {
    if (onHead) {
      ScrollerHeadOffset = grab;
    } else {
      JumpTowardsMouse(x, y);
    }
  }
  // In whole-track mode any point inside hits, and the grab offset is left as it was.
  if (wholeTrack) return inside && visible;
  if (onHead && visible) {
    ScrollerHeadOffset = grab;
    return true;
  }
  return false;
}

void RQScroller::JumpTowardsMouse(int32_t x, int32_t y) {
  const int32_t t = MouseOffset(x, y);
  // With the offset at 0, MovePointerTo aims the head's centre at the target.
  ScrollerHeadOffset = 0;
  // The head moves at most one step toward the mouse: with 2 pixels per unit and JumpStep 10 the
  // step is 20, so a head at 70 with the mouse at 150 goes to 90, and with the mouse at 80 it goes
  // to 80.
  const int32_t step = CLng(JumpStep * m_pixelsPerUnit);
  int32_t target = Pointerposition;
  if (t > Pointerposition) {
    target = t <= Pointerposition + step ? t : Pointerposition + step;
  } else if (t < Pointerposition) {
    target = t >= Pointerposition - step ? t : Pointerposition - step;
  } else {
    return;
  }
  if (MovePointerTo(target)) Paint();
  // Report runs whether or not the head moved; a mouse exactly on the centre returns before it.
  Report();
}

bool RQScroller::MausDownCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t Shift,
                               bool itsme) {
  const bool hit = CheckScrollerHit(mausx, mausy, false, true);
  // A hit toggles the look to active and reports at once.
  if (hit) PushMe(true);
  return hit;
}

bool RQScroller::MausMoveCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t Shift) {
  return BStatus != ElementState::Invisible && CF::ElementHit(*this, mausx, mausy);
}

bool RQScroller::MausUpCheck(int32_t mausx, int32_t mausy, bool itsme) {
  const bool hit = CheckScrollerHit(mausx, mausy, false, false);
  // Every release brings back the passive look, hit or not; the hit test runs with press false, so
  // a release never jumps.
  if (BStatus != ElementState::Passive) {
    BStatus = ElementState::Passive;
    Paint();
  }
  return hit;
}

void RQScroller::PushMe(bool DoCalls) {
  // This toggles the state, so a second push without a release in between turns it passive again.
  BStatus = BStatus != ElementState::Active ? ElementState::Active : ElementState::Passive;
  Paint();
  if (DoCalls) Report();
  // The master is pushed only while it is off and unlocked, so in practice only the first touch
  // switches it on.
  if (m_master != nullptr && m_master->BStatus != ElementState::Active &&
      m_master->BStatus != ElementState::ActiveRollover && !m_master->buttonlocked)
    m_master->PushMe(true);
}

void RQScroller::DoScrollControl(int32_t mausx, int32_t mausy) {
  if (!MovePointerTo(MouseOffset(mausx, mausy))) return;
  Paint();
  // Once an event target is set, drag steps go to it instead of the element's own command.
  if (m_eventTarget != nullptr) {
    m_eventTarget->UniversalObjectBefehl(
        "ScrollerChanged", {BFunctionName, BFunctionValue, BName, ElementIndex(), StartWert});
  } else {
    Report();
  }
}

void RQScroller::SetSendEventsToObject(RQElement* target) { m_eventTarget = target; }

void RQScroller::SetScrollerByValue(double value, bool silent, bool Paintforceflag) {
  // The value is clamped to the range before anything else.
  value = Clamped(value);
  // A forced call repaints even when the value has not changed, and even while the scroller is
  // invisible.
  if (Paintforceflag) {
    SetStartWert(value);
    ValueToPointer();
    Paint();
  } else if (value != StartWert) {
    SetStartWert(value);
    ValueToPointer();
    if (BStatus != ElementState::Invisible) Paint();
  }
  // A call that is not silent pushes: the look toggles and the change is reported.
  if (!silent) PushMe(true);
}

void RQScroller::SetPart(double part, bool silent, bool Paintforceflag) {
  // Part 0 to 1 maps linearly onto the range: from -50 to 50, part 0.25 gives -25. Callers clamp
  // the part, so no further clamp is done here.
  const double value = ScrollerMin + (double(ScrollerMax) - ScrollerMin) * part;
  if (Paintforceflag || value != StartWert) {
    SetStartWert(value);
    ValueToPointer();
    Paint();
  }
  if (!silent) PushMe(true);
}

void RQScroller::SetScrollerByPromille(int32_t value, bool silent, bool Paintforceflag) {
  // Out-of-range input is pinned: 1200 becomes 1000, -5 becomes 0.
  SetPart(std::clamp(value, 0, 1000) / 1000.0, silent, Paintforceflag);
}

void RQScroller::SetScrollerByPercent(int32_t value, bool silent, bool Paintforceflag) {
  SetPart(std::clamp(value, 0, 100) / 100.0, silent, Paintforceflag);
}

// MIN and MAX always repaint and always push.
void RQScroller::MIN_Event() { SetScrollerByPercent(0, false, true); }
void RQScroller::MAX_Event() { SetScrollerByPercent(100, false, true); }

void RQScroller::MINUS_Event() {
  // A promille step comes before an absolute one: at 500 promille with a step of 100, the new
  // value is 400 promille. With neither step set, the event does nothing.
  if (m_minusStepPromille != 0) {
    SetScrollerByPromille(GetScrollerByPromille() - m_minusStepPromille, false, true);
  } else if (m_minusStep != 0) {
    SetScrollerByValue(StartWert - m_minusStep, false, true);
  }
}

void RQScroller::PLUS_Event() {
  if (m_plusStepPromille != 0) {
    SetScrollerByPromille(GetScrollerByPromille() + m_plusStepPromille, false, true);
  } else if (m_plusStep != 0) {
    SetScrollerByValue(StartWert + m_plusStep, false, true);
  }
}

void RQScroller::NEUTRAL_Event() {
  // Which form of neutral value applies is decided by the last neutral special.
  if (m_neutralIsPromille) {
    SetScrollerByPromille(m_neutralPromille, false, true);
  } else {
    SetScrollerByValue(m_neutralValue, false, true);
  }
}

void RQScroller::ShortcutEvent(const std::string& message, int32_t Button, int32_t Shift, int32_t x,
                               int32_t y) {
  // Unknown messages are ignored, and the button, shift and position are not used.
  if (EqualsText(message, "MIN")) {
    MIN_Event();
  } else if (EqualsText(message, "MAX")) {
    MAX_Event();
  } else if (EqualsText(message, "PLUS")) {
    PLUS_Event();
  } else if (EqualsText(message, "MINUS")) {
    MINUS_Event();
  } else if (EqualsText(message, "NEUTRAL")) {
    NEUTRAL_Event();
  }
}

void RQScroller::SetElementState(int32_t elementState, bool Paintforceflag, bool fromfade) {
  // Paintforceflag and fromfade make no difference here; the scroller always repaints.
  BStatus = elementState;
  Paint();
}

void RQScroller::SetElementVisible(bool visiblestate) {
  // With "invisible" in the subtype the state is switched and painted only when it changes;
  // otherwise only a popup scroller shows or hides its window, and any other scroller ignores the
  // call.
  if (InStrText(BSubTyp, "invisible") > 0) {
    if (visiblestate && BStatus == ElementState::Invisible) {
      BStatus = ElementState::Passive;
      Paint();
    } else if (!visiblestate && BStatus != ElementState::Invisible) {
      BStatus = ElementState::Invisible;
      Paint();
    }
  } else if (PopUpScroller && m_popup) {
    if (visiblestate) {
      m_popup->Show();
    } else {
      m_popup->Hide();
    }
  }
}

void RQScroller::LoadGraphics(RQSourceMaster* sourcemaster) {
  // Every picture that was made is loaded, including those that are never drawn.
  for (auto& picture : m_pictures)
    if (picture) picture->LoadGraphics(sourcemaster, false);
}

void RQScroller::SetLeinwand(platform::gfx::Surface* F) {
  RQCommon::SetLeinwand(F);
  // The canvas is kept for Paint, which draws into it unless the scroller is a popup.
  m_canvas = F;
}

void RQScroller::Paint() {
  platform::gfx::Surface* target = m_canvas;
  int32_t dx = 0, dy = 0;
  const bool popup = PopUpScroller && m_popup;
  if (popup) {
    // On the first paint the popup attaches, to the background window when FreeScroller is set and
    // to the canvas's window otherwise; it is placed at the element's own position.
    if (!m_popupAttached) {
      const int32_t parent = FreeScroller
                                 ? (m_bridge != nullptr ? m_bridge->GetHintergrundHwnd() : 0)
                                 : (m_canvas != nullptr ? m_canvas->handle() : 0);
      m_popup->Attach(parent, BLeft, BTop);
      m_popupAttached = true;
    }
    target = m_popup->Surface();
    // The popup's surface starts at the element's corner, so everything is shifted back: with
    // BLeft 300, a picture at x 300 draws at 0.
    dx = -BLeft;
    dy = -BTop;
  }
  if (target == nullptr) return;
  const auto draw = [&](Picture picture) {
    if (m_pictures[picture]) m_pictures[picture]->Paint(target, *this, dx, dy, false, true);
  };
  // The "mbmscroller" form draws a single picture and no head.
  if (InStrText(BSubTyp, "mbmscroller") > 0) {
    draw(BStatus == ElementState::Invisible ? kInvisible : kPassive);
    return;
  }
  if (BStatus == ElementState::Invisible) {
    draw(kInvisible);
    return;
  }
  const auto pick = [&](Picture plain, Picture rollover, Picture active) {
    // The rollover and active pictures are used only outside the popup, and only when they were
    // made.
    if (!popup && BStatus == ElementState::PassiveRollover && m_pictures[rollover]) return rollover;
    if (!popup && BStatus == ElementState::Active && m_pictures[active]) return active;
    return plain;
  };
  draw(pick(kBackground, kBackgroundRollover, kBackgroundActive));
  const Picture head = pick(kHead, kHeadRollover, kHeadActive);
  // Without a head picture only the background is drawn.
  if (!m_pictures[head]) return;
  int32_t hx = dx, hy = dy;
  if (Horizontal()) {
    // The head is drawn centred on Pointerposition: a position of 70 with a head 20 wide puts its
    // left edge at 60.
    hx += CLng(Pointerposition - Pointerwith / 2.0);
  } else {
    hy += CLng(Pointerposition - Pointerheight / 2.0);
  }
  m_pictures[head]->PaintScrollhead(target, *this, hx, hy);
}

void RQScroller::PutCursorBack() {
  // The pointer returns to the position PopScroller saved.
  if (m_engine != nullptr) m_engine->SetCursorPos(m_savedCursorX, m_savedCursorY);
}

void RQScroller::PopScroller(int32_t x, int32_t y) {
  m_savedCursorX = x;
  m_savedCursorY = y;
  int32_t offX = 0, offY = 0;
  if (m_bridge != nullptr) {
    // The window centre, the scroller's scene position and the position of the scene named "" are
    // added to turn element coordinates into cursor coordinates.
    offX = m_bridge->Get_CenterX() + m_bridge->GetSceneLeft(scene) + m_bridge->GetSceneLeft("");
    offY = m_bridge->Get_CenterY() + m_bridge->GetSceneTop(scene) + m_bridge->GetSceneTop("");
  }
  int32_t cx = 0, cy = 0;
  // The cursor goes onto the head's centre, in the middle of the track across its axis; a scroller
  // that is not vertical is handled as horizontal.
  if (Vertical()) {
    cx = CLng(BWidth / 2.0 + BLeft + offX);
    cy = BTop + Pointerposition + offY;
  } else {
    cx = BLeft + Pointerposition + offX;
    cy = CLng(BHeight / 2.0 + BTop + offY);
  }
  if (m_engine != nullptr) m_engine->SetCursorPos(cx, cy);
  if (PopUpScroller && m_popup) m_popup->Show();
}

void RQScroller::PopdownScroller() {
  PutCursorBack();
  if (PopUpScroller && m_popup) m_popup->Hide();
}

void RQScroller::ShowPopUpScrollerAtPos(int32_t left, int32_t top, bool stay, bool poscursor) {
  // Both flags are stored even when there is no popup.
  SetCurPos = poscursor;
  letVisible = stay;
  if (!PopUpScroller || !m_popup) return;
  // A FreeScroller's position is given in scene coordinates and moved into the background window
  // by the scene's offset and the window centre; otherwise it is used in the parent as given.
  if (FreeScroller) {
    const int32_t x =
        m_bridge != nullptr ? m_bridge->GetSceneLeft(scene) + left + m_bridge->Get_CenterX() : left;
    const int32_t y =
        m_bridge != nullptr ? m_bridge->GetSceneTop(scene) + top + m_bridge->Get_CenterY() : top;
    m_popup->Place(x, y, BWidth, BHeight);
  } else {
    m_popup->Place(left, top, BWidth, BHeight);
  }
  m_popup->Show();
}

void RQScroller::HidePopUpScroller() {
  if (!PopUpScroller || !m_popup) return;
  // The pointer goes back only if the last ShowPopUpScrollerAtPos asked for it.
  if (SetCurPos) PutCursorBack();
  m_popup->Hide();
}

void RQScroller::GetPopUpPosition(int32_t& left, int32_t& top, int32_t& width, int32_t& height) {
  if (m_popup) m_popup->GetPopUpPosition(left, top, width, height);
}

void RQScroller::SetPopUpPosition(int32_t pleft, int32_t pTop) {
  // The element itself moves too, so hit tests and paint offsets follow the popup.
  BLeft = pleft;
  BTop = pTop;
  if (m_popup) m_popup->SetPopUpPosition(pleft, pTop);
}

void RQScroller::UnloadAll() {
  m_master = nullptr;
  m_canvas = nullptr;
  // The popup is unloaded before it is freed, so its window leaves its parent first.
  if (m_popup) m_popup->UnloadAll();
  m_popup.reset();
  m_popupAttached = false;
  m_eventTarget = nullptr;
  // Each picture is unloaded, then freed.
  for (auto& picture : m_pictures) {
    if (picture) picture->UnloadAll();
    picture.reset();
  }
  ReleaseValue();
}

}  // namespace korvan
