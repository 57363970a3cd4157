// The skinned slider: a track picture and a head that moves along one axis,
// one value between two bounds mapped linearly onto the head's position. It
// is dragged, jumped a page or to the mouse, stepped by shortcuts, turned by
// the wheel (the engine does that) and set by value, percent or promille;
// every change the user makes is reported as the element's command. The
// "mbmscroller" form draws one picture phase per value instead of a head, the
// "popup" form lives on a small borderless window of its own.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "elements/buttons/ValueElement.h"

namespace platform::gfx {
class Surface;
}  // namespace platform::gfx
namespace platform::win {
class Window;
struct Message;
struct DropEvent;
}  // namespace platform::win

namespace korvan {

class ISkinEngine;
class RQBitmap;
class RQButton;
class RQInterface;
class RQPersistanceMaster2;
class RQScroller;
class RQSourceMaster;
class RQTransferBitmap;
class RQTransferbutton;

// The popup scroller's own window: hidden until wanted, it passes the presses,
// releases, keys and drops it gets on to the engine as events of its scroller,
// in scene coordinates.
class PopUpScrollForm {
 public:
  PopUpScrollForm();
  ~PopUpScrollForm();
  PopUpScrollForm(const PopUpScrollForm&) = delete;
  PopUpScrollForm& operator=(const PopUpScrollForm&) = delete;

  void Create(RQScroller* scroller, RQInterface* bridge, int32_t elementindex);
  void GetPopUpPosition(int32_t& left, int32_t& top, int32_t& width, int32_t& height) const;
  void SetPopUpPosition(int32_t left, int32_t top);
  void UnloadAll();

  // Left presses only; every release.
  void Form_MouseDown(int16_t button, int16_t shift, float x, float y);
  void Form_MouseUp(int16_t button, int16_t shift, float x, float y);
  void Form_KeyDown(int16_t keyCode, int16_t shift);
  void Form_KeyUp(int16_t keyCode, int16_t shift);
  void Form_OLEDragDrop(const std::any& data, int32_t effect, int16_t button, int16_t shift,
                        float x, float y);

  // The window as a child of parentHandle (0: none) at (left, top) in it.
  void Attach(int32_t parentHandle, int32_t left, int32_t top);
  // Moves and sizes the window without activating it.
  void Place(int32_t left, int32_t top, int32_t width, int32_t height);
  void Show();
  void Hide();
  bool IsShown() const { return m_shown; }
  int32_t ParentHandle() const { return m_parent; }
  // Where the window sits in its parent.
  int32_t WindowLeft() const { return m_left; }
  int32_t WindowTop() const { return m_top; }
  // What the scroller draws into.
  platform::gfx::Surface* Surface() const { return m_form.get(); }

 private:
  int32_t Procedure(platform::win::Message& message);
  // The window at (m_left, m_top) of the parent, in screen pixels while it
  // floats.
  void PlaceWindow(int32_t width, int32_t height);
  // A floating window back in its parent.
  void Land();

  RQScroller* m_owner = nullptr;
  RQInterface* m_bridge = nullptr;
  int32_t m_elementindex = 0;
  std::string m_sceneName;
  int32_t m_sceneIndex = 0;
  int32_t m_popupLeft = 0, m_popupTop = 0, m_popupWidth = 0, m_popupHeight = 0;
  int32_t m_left = 0, m_top = 0, m_parent = 0;
  bool m_shown = false;
  // Shown as a top-level window over a parent whose other children cover it.
  bool m_floating = false;
  std::unique_ptr<platform::gfx::Surface> m_form;
  std::unique_ptr<platform::win::Window> m_window;
};

class RQScroller : public RQValueElement {
 public:
  // The pictures: those drawn, then those loaded and never drawn.
  enum Picture {
    kBackground,
    kPassive,
    kInvisible,
    kHead,
    kBackgroundActive,
    kHeadActive,
    kBackgroundRollover,
    kHeadRollover,
    kCornerLT,
    kCornerRB,
    kHeadLT,
    kHeadRB,
    kPatternP,
    kPatternA,
    kPatternPR,
    kPatternAR,
    kPatternHead,
    kPatternBackground,
    kPictures
  };

  RQScroller();
  ~RQScroller() override;

  bool SetCurPos = false;     // hiding the popup puts the pointer back
  bool FreeScroller = false;  // the popup window belongs to the background window

  void CreateElement(const RQTransferbutton& transferButton,
                     KeyedList<RQTransferBitmap*>* bitmapcoll,
                     RQPersistanceMaster2* PersistanceMaster, RQSourceMaster* sourcemaster,
                     RQInterface* interfaceobject, int32_t elementindex, ISkinEngine* engine);

  void LoadGraphics(RQSourceMaster* sourcemaster) override;
  void SetLeinwand(platform::gfx::Surface* F) override;
  void Paint() override;
  std::any GetValue(const std::string& parameter) override { return int32_t(-1); }
  // A press on the head (anywhere on the track when jumping to the mouse)
  // pushes; in the page-jump mode a press beside the head jumps a page.
  bool MausDownCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t Shift,
                     bool itsme = false) override;
  bool MausMoveCheck(int32_t mausx, int32_t mausy, int32_t Button = 0, int32_t Shift = 0) override;
  bool MausUpCheck(int32_t mausx, int32_t mausy, bool itsme = false) override;
  // Toggles the active look and reports; the first touch switches the
  // master button on.
  void PushMe(bool DoCalls = true) override;
  // One drag step: the head to the mouse, reported when it moved.
  void DoScrollControl(int32_t mausx, int32_t mausy) override;
  void ShortcutEvent(const std::string& message, int32_t Button, int32_t Shift, int32_t x,
                     int32_t y) override;
  void SetElementState(int32_t elementState, bool Paintforceflag = true,
                       bool fromfade = false) override;
  void SetElementVisible(bool visiblestate) override;
  void UnloadAll() override;

  void SetScrollerByPercent(int32_t value, bool silent = false,
                            bool Paintforceflag = true) override;
  void SetScrollerByPromille(int32_t value, bool silent = false,
                             bool Paintforceflag = true) override;
  void SetScrollerByValue(double value, bool silent = false, bool Paintforceflag = true) override;

  void PopScroller(int32_t x, int32_t y) override;
  void PopdownScroller() override;
  void GetPopUpPosition(int32_t& left, int32_t& top, int32_t& width, int32_t& height) override;
  void SetPopUpPosition(int32_t pleft, int32_t pTop) override;
  void ShowPopUpScrollerAtPos(int32_t left, int32_t top, bool stay, bool poscursor) override;
  void HidePopUpScroller() override;

  // Drag steps go to the target as "ScrollerChanged" from now on.
  void SetSendEventsToObject(RQElement* target);

  void MIN_Event();
  void MAX_Event();
  void MINUS_Event();
  void PLUS_Event();
  void NEUTRAL_Event();

  PopUpScrollForm* PopupWindow() const { return m_popup.get(); }
  bool HasPicture(Picture picture) const { return bool(m_pictures[picture]); }
  int32_t SavedCursorX() const { return m_savedCursorX; }
  int32_t SavedCursorY() const { return m_savedCursorY; }

 private:
  void SetPart(double part, bool silent, bool Paintforceflag);
  bool MovePointerTo(int32_t target);
  int32_t MouseOffset(int32_t x, int32_t y) const;
  bool CheckScrollerHit(int32_t x, int32_t y, bool wholeTrack, bool press);
  void JumpTowardsMouse(int32_t x, int32_t y);
  void MakePicture(Picture picture, const std::string& name);
  void ApplySpecial(const std::string& name, const std::string& value);
  void PutCursorBack();

  KeyedList<RQTransferBitmap*>* m_bitmaps = nullptr;  // while the scroller is made
  platform::gfx::Surface* m_canvas = nullptr;
  std::array<std::unique_ptr<RQBitmap>, kPictures> m_pictures;
  double m_pixelsPerUnit = 0;
  int32_t m_minusStep = 0, m_plusStep = 0, m_neutralValue = 0;
  int32_t m_minusStepPromille = 0, m_plusStepPromille = 0, m_neutralPromille = 0;
  bool m_neutralIsPromille = false;
  RQButton* m_master = nullptr;
  RQElement* m_eventTarget = nullptr;
  std::unique_ptr<PopUpScrollForm> m_popup;
  bool m_popupAttached = false;
  int32_t m_savedCursorX = 0, m_savedCursorY = 0;
};

}  // namespace korvan
