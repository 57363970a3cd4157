// Members that only some element classes have, one small interface per
// family. An element class implements the families whose members it has; the
// skin engine finds a family with dynamic_cast (Family below). An element
// without the family makes the step that needs it fail: the step is skipped
// with its default, and a test that needs the member counts as met.
#pragma once

#include <cstdint>

#include "foundation/elementbridge/RQElement.h"

namespace korvan {

// Elements that take part in the mouse-down hit test only while their switch
// is on. An element without the family is always tested.
class MouseDownFamily {
 public:
  virtual ~MouseDownFamily() = default;
  bool MAUSDOWNEVENT = true;
};

// Buttons.
class ButtonFamily {
 public:
  virtual ~ButtonFamily() = default;
  bool Resizer = false;  // pressing it starts the resize frame of the application window
};

// Scrollers, turners and turntables: a value between two bounds.
class ScrollerFamily {
 public:
  virtual ~ScrollerFamily() = default;
  double JumpStep = 0;   // value step of a key; one wheel notch moves a third of it
  double StartWert = 0;  // the current value
  bool PopUpScroller = false;
  bool letVisible = false;  // a popup scroller that stays visible after the release
  bool MousewheelEvents = false;
  bool MouseInVisible = false;  // the pointer is hidden while the popup is up

  virtual double GetScrollerByValue() { return StartWert; }
  // Clamps the value to the scroller's range; unless silent, the scroller
  // presses itself and reports its command with the new value.
  virtual void SetScrollerByValue(double value, bool silent = false, bool Paintforceflag = true) {}
  // Keeps the screen point to put the pointer back at, moves the pointer onto
  // the handle and shows the popup window.
  virtual void PopScroller(int32_t x, int32_t y) {}
  // Puts the pointer back and hides the popup window.
  virtual void PopdownScroller() {}
};

// Strips: switch-on and switch-off animations.
class StripFamily {
 public:
  virtual ~StripFamily() = default;
  bool NoTouch = false;  // a press from its own window does not animate it
  bool animationOnActive = false;
  bool animationOffActive = false;

  virtual void OrganiseAnimation() {}
  // One step of the animation; false once it has ended.
  virtual bool DoAnimationOnControl() { return false; }
  virtual bool DoAnimationOffControl() { return false; }
};

// Turntables.
class TurntableFamily {
 public:
  virtual ~TurntableFamily() = default;
  // One step of the turning platter; false once it stands still.
  virtual bool DoPlayControl() { return false; }
};

// Lists and combo boxes.
class ListFamily {
 public:
  virtual ~ListFamily() = default;
  // Gives the keyboard focus back to the element's (open) list.
  virtual void List_SetListFocus() {}
};

// The family of an element; nullptr for no element or one without it.
template <class F>
F* Family(RQElement* element) {
  return dynamic_cast<F*>(element);
}

}  // namespace korvan
