/*
 * Each window class builds its window hidden and without a task-bar entry. It routes the window's
 * messages through Procedure to the Form_ handlers and turns a drop into an "OLEDragDrop" command
 * of its owner element. Shapy adds the rectangle taken from its button to the window coordinates
 * and sends presses and releases to the bridge with the button's scene and element index.
 * FreeShape sends presses and left-button drags to its slider panel, as offsets that centre the
 * knob under the mouse. Both pass keys to the bridge, and after UnloadAll every handler does
 * nothing, since each one checks its pointer first.
 */
#include "elements/ShapedWindows.h"

#include "elements/buttons/TimeAndTuneForm.h"
#include "foundation/elementbridge/RQElement.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/forms/Forms.h"
#include "window/Message.h"
#include "window/Window.h"

namespace korvan {

namespace win = platform::win;

namespace {

// A borderless top-level window without a task-bar entry, hidden.
std::unique_ptr<win::Window> ShapeWindow() {
  // Only the task-bar entry differs from the default options.
  win::Window::Options options;
  options.taskbar = false;
  return std::make_unique<win::Window>(options);
}

bool IsButtonDown(uint32_t message) {
  return message == win::msg::LButtonDown || message == win::msg::RButtonDown ||
         message == win::msg::MButtonDown;
}

bool IsButtonUp(uint32_t message) {
  return message == win::msg::LButtonUp || message == win::msg::RButtonUp ||
         message == win::msg::MButtonUp;
}

}  // namespace

// ---- Shapy

Shapy::Shapy() : m_window(ShapeWindow()) {
  m_window->setProcedure([this](win::Message& m) { return Procedure(m); });
  m_window->setDropHandler([this](win::DropEvent& e) {
    // During the drag, an offer that includes copying is shown as a copy; any other effect is left
    // as offered.
    if (!e.drop) {
      e.effect = (e.effect & win::dropeffect::Copy) != 0 ? win::dropeffect::Copy : e.effect;
      return;
    }
    // Only the drop itself reaches the owner, with the data wrapped in std::any.
    Form_OLEDragDrop(std::any(e.data), e.effect, e.button, e.shift, e.x, e.y);
  });
}

Shapy::~Shapy() = default;

int32_t Shapy::Procedure(win::Message& m) {
  // Mouse moves are dropped. A press and a release each go to their handler, and every message
  // returns 0.
  if (IsButtonDown(m.message)) Form_MouseDown(m.button, m.shift, m.x, m.y);
  if (IsButtonUp(m.message)) Form_MouseUp(m.button, m.shift, m.x, m.y);
  // wParam carries the key code.
  if (m.message == win::msg::KeyDown) Form_KeyDown(int16_t(m.wParam), m.shift);
  if (m.message == win::msg::KeyUp) Form_KeyUp(int16_t(m.wParam), m.shift);
  return 0;
}

void Shapy::Create(RQElement* ownerButton, RQInterface* bridge, int32_t elementindex) {
  m_owner = ownerButton;
  m_bridge = bridge;
  m_elementindex = elementindex;
  // Without a button, the bridge and index are still kept, but the scene stays empty and the
  // window keeps its old place.
  if (ownerButton == nullptr) return;
  m_sceneName = ownerButton->scene;
  // Without a bridge the scene index is 0.
  m_sceneIndex = bridge != nullptr ? bridge->GetSceneIndex(m_sceneName) : 0;
  m_left = ownerButton->BLeft;
  m_top = ownerButton->BTop;
  m_width = ownerButton->BWidth;
  m_height = ownerButton->BHeight;
  m_window->setGeometry(m_left, m_top, m_width, m_height);
  m_window->raise();
}

void Shapy::UnloadAll() {
  m_window->hide();
  m_bridge = nullptr;
  m_owner = nullptr;
}

void Shapy::Form_MouseDown(int16_t button, int16_t shift, float x, float y) {
  if (m_bridge == nullptr) return;
  // CLng turns the window position into a whole number before the button's left and top are added:
  // a press at (10, 5) over a button at (100, 50) reaches the bridge at (110, 55).
  m_bridge->ElementMouse_Down(button, shift, float(CLng(x) + m_left), float(CLng(y) + m_top),
                              m_sceneName, m_sceneIndex, m_elementindex);
}

void Shapy::Form_MouseUp(int16_t button, int16_t shift, float x, float y) {
  if (m_bridge == nullptr) return;
  m_bridge->ElementMouse_Up(button, shift, float(CLng(x) + m_left), float(CLng(y) + m_top),
                            m_sceneName, m_sceneIndex, m_elementindex);
}

void Shapy::Form_KeyDown(int16_t keyCode, int16_t shift) {
  if (m_bridge != nullptr) m_bridge->KeyDown(keyCode, shift);
}

void Shapy::Form_KeyUp(int16_t keyCode, int16_t shift) {
  if (m_bridge != nullptr) m_bridge->KeyUp(keyCode, shift);
}

void Shapy::Form_OLEDragDrop(const std::any& data, int32_t effect, int16_t button, int16_t shift,
                             float x, float y) {
  if (m_owner != nullptr)
    m_owner->UniversalObjectBefehl("OLEDragDrop", {data, effect, button, shift, x, y});
}

// ---- FreeShape

FreeShape::FreeShape() : m_window(ShapeWindow()) {
  m_window->setProcedure([this](win::Message& m) { return Procedure(m); });
  m_window->setDropHandler([this](win::DropEvent& e) {
    if (!e.drop) {
      e.effect = (e.effect & win::dropeffect::Copy) != 0 ? win::dropeffect::Copy : e.effect;
      return;
    }
    Form_OLEDragDrop(std::any(e.data), e.effect, e.button, e.shift, e.x, e.y);
  });
}

FreeShape::~FreeShape() = default;

int32_t FreeShape::Procedure(win::Message& m) {
  if (IsButtonDown(m.message)) Form_MouseDown(m.button, m.shift, m.x, m.y);
  // Unlike Shapy, this passes moves and drops releases.
  if (m.message == win::msg::MouseMove) Form_MouseMove(m.button, m.shift, m.x, m.y);
  if (m.message == win::msg::KeyDown) Form_KeyDown(int16_t(m.wParam), m.shift);
  if (m.message == win::msg::KeyUp) Form_KeyUp(int16_t(m.wParam), m.shift);
  return 0;
}

void FreeShape::Create(RQElement* owner, RQInterface* bridge, int32_t elementindex, int32_t left,
                       int32_t top, int32_t width, int32_t height) {
  m_owner = owner;
  m_bridge = bridge;
  m_left = left;
  m_top = top;
  m_width = width;
  m_height = height;
  m_window->setGeometry(left, top, width, height);
  m_window->raise();
}

void FreeShape::UnloadAll() {
  m_window->hide();
  m_bridge = nullptr;
  m_owner = nullptr;
  // The panel is let go too, so Form_MouseDown and Form_MouseMove stop before they reach it.
  m_parentForm = nullptr;
}

void FreeShape::Offsets(float x, float y, int32_t& dx, int32_t& dy) const {
  // The mouse position less half the window size: a window 20 x 30 pressed at (4, 20) gives (-6,
  // 5).
  dx = CLng(double(CLng(x)) - m_width / 2.0);
  dy = CLng(double(CLng(y)) - m_height / 2.0);
}

void FreeShape::Form_MouseDown(int16_t button, int16_t shift, float x, float y) {
  // With NoTouch set or no panel, the press is ignored.
  if (NoTouch || m_parentForm == nullptr) return;
  int32_t dx = 0, dy = 0;
  Offsets(x, y, dx, dy);
  m_parentForm->SetSliderTo(dx, dy, myindex);
}

void FreeShape::Form_MouseMove(int16_t button, int16_t shift, float x, float y) {
  // The button value must be exactly 1.
  if (NoTouch || button != 1 || m_parentForm == nullptr) return;
  int32_t dx = 0, dy = 0;
  Offsets(x, y, dx, dy);
  m_parentForm->SetSliderToMove(dx, dy, myindex);
}

void FreeShape::Form_KeyDown(int16_t keyCode, int16_t shift) {
  if (m_bridge != nullptr) m_bridge->KeyDown(keyCode, shift);
}

void FreeShape::Form_KeyUp(int16_t keyCode, int16_t shift) {
  if (m_bridge != nullptr) m_bridge->KeyUp(keyCode, shift);
}

void FreeShape::Form_OLEDragDrop(const std::any& data, int32_t effect, int16_t button,
                                 int16_t shift, float x, float y) {
  if (m_owner != nullptr)
    m_owner->UniversalObjectBefehl("OLEDragDrop", {data, effect, button, shift, x, y});
}

}  // namespace korvan
