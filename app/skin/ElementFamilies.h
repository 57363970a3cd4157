// Members that only some element classes have, one small interface per
// family. An element class implements the families whose members it has; the
// skin engine finds a family with dynamic_cast (Family below). An element
// without the family makes the step that needs it fail: the step is skipped
// with its default, and a test that needs the member counts as met.
#pragma once

#include <cstdint>
#include <string>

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
  bool ignoreFindWindowCheck = false;  // shaped buttons: skip the window-under-cursor check

  // Presses closer together than this are ignored.
  virtual void SetDeadTime(int32_t msec) {}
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
  virtual int32_t GetScrollerByPercent() { return 0; }
  virtual int32_t GetScrollerByPromille() { return 0; }
  // Clamped to 0..100 (0..1000) and mapped onto the range; unless silent the
  // scroller reports its command.
  virtual void SetScrollerByPercent(int32_t value, bool silent = false,
                                    bool Paintforceflag = true) {}
  virtual void SetScrollerByPromille(int32_t value, bool silent = false,
                                     bool Paintforceflag = true) {}
  // Clamps the value to the scroller's range; unless silent, the scroller
  // presses itself and reports its command with the new value.
  virtual void SetScrollerByValue(double value, bool silent = false, bool Paintforceflag = true) {}
  // Keeps the screen point to put the pointer back at, moves the pointer onto
  // the handle and shows the popup window.
  virtual void PopScroller(int32_t x, int32_t y) {}
  // Puts the pointer back and hides the popup window.
  virtual void PopdownScroller() {}
  // The popup's position and the scroller's size, written into the four.
  virtual void GetPopUpPosition(int32_t& left, int32_t& top, int32_t& width, int32_t& height) {}
  virtual void SetPopUpPosition(int32_t pleft, int32_t pTop) {}
  // stay: the popup stays visible; poscursor: the pointer goes back on close.
  virtual void ShowPopUpScrollerAtPos(int32_t left, int32_t top, bool stay, bool poscursor) {}
  virtual void HidePopUpScroller() {}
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
  virtual void SetFramesPerSecond(double frames) {}
  // Stops the running animations and sets the state word with forced
  // repaint; the loud form also reports the command.
  virtual void ResetAnimation(const std::string& elementState) {}
  virtual void ResetAnimationLoud(const std::string& elementState) {}
  virtual int32_t GetPhases() { return 0; }
  virtual int32_t SetPhase(int32_t phase) { return 0; }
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

// Elements that play along the song position (bar strips, step matrices).
class PlayerFamily {
 public:
  virtual ~PlayerFamily() = default;
  virtual void PlayMeExtern(double time, double taktbreite) {}
};

// Equalizers.
class EqualizerFamily {
 public:
  virtual ~EqualizerFamily() = default;
  virtual std::string GetEQBandValue(int32_t band) { return {}; }
};

// Context menus: eleven entry texts, 0 to 10.
class ContextMenuFamily {
 public:
  virtual ~ContextMenuFamily() = default;
  virtual std::string GetKontextText(int32_t entryindex) { return {}; }
  virtual void SetKontextText(int32_t entryindex, const std::string& entry) {}
};

// The sample pool: opens one of its context menus at the cursor.
class SamplePoolFamily {
 public:
  virtual ~SamplePoolFamily() = default;
  virtual int32_t CallContextmenu(int32_t contextIndex) { return 0; }
};

// The scratch module; each call goes to its scratch surface.
class ScratchFamily {
 public:
  virtual ~ScratchFamily() = default;
  virtual void InitScratch(const std::string& WaveFile, const std::string& SaveFile,
                           const std::string& Flowfile, const std::string& TempFile,
                           int32_t fadenpos, int32_t flowfaktor) {}
  virtual void PaintFadenFlow() {}
  // Screen coordinates of the scratch area.
  virtual bool LiveScratchStart(int32_t left, int32_t right, int32_t top, int32_t bottom) {
    return false;
  }
  virtual bool LiveScratchStop() { return false; }
  virtual int32_t DoLiveScratchControl() { return 0; }
  virtual int32_t SetTempFile(const std::string& tempPath) { return 0; }
  virtual int32_t SetFadenPosition(int32_t fadenpos) { return 0; }
  virtual int32_t SetSaveFile(const std::string& saveFilePath) { return 0; }
  virtual int32_t LoadSample(const std::string& waveFilePath) { return 0; }
  virtual int32_t SetWaveFile(const std::string& wavFilePath) { return 0; }
  virtual int32_t SetFlowFaktor(int32_t flowfaktor) { return 0; }
  virtual int32_t SetFlowFile(const std::string& flowFilePath) { return 0; }
  virtual int32_t SaveScratchFile(const std::string& Path) { return 0; }
  virtual int32_t SetScratchVolume(int32_t volume) { return 0; }
  virtual int32_t Scratch_StartRecord(const std::string& strFlowFile) { return 0; }
  virtual int32_t Scratch_StopRecord() { return 0; }
  virtual int32_t GetFadenPosition() { return 0; }
};

// List boxes and text list boxes (entries and selection).
class ListEntriesFamily {
 public:
  virtual ~ListEntriesFamily() = default;
  virtual int32_t FillListByScanDir(const std::string& Path, bool CutExtension,
                                    const std::string& Filter) {
    return 0;
  }
  virtual int32_t FillListByTextfile(const std::string& Path) { return 0; }
  virtual int32_t GetSelectedIndex() { return 0; }
  // Unless sendEvents is false the list reports the selection.
  virtual int32_t SetSelectedElement(int32_t selectindex, bool sendEvents = true) { return 0; }
  virtual int32_t GetElementsVisible() { return 0; }
  virtual int32_t SetTopElementUp(int32_t step) { return 0; }
  virtual int32_t SetTopElementDown(int32_t step) { return 0; }
  virtual int32_t SetTopElement(int32_t topelementindex) { return 0; }
  virtual int32_t GetTopIndex() { return 0; }
  virtual std::string GetElement(int32_t entry) { return {}; }
  virtual int32_t GetElementNumber() { return 0; }
  virtual int32_t AddToList(const std::string& element) { return 0; }
  // -1 for an entry outside the list.
  virtual int32_t RemoveFromList(int32_t entry) { return 0; }
};

// Drum matrices: one status per cell.
class DrumMatrixFamily {
 public:
  virtual ~DrumMatrixFamily() = default;
  virtual void SetMatrixElement(int32_t x, int32_t y, int32_t status) {}
  // 0 outside the grid.
  virtual int32_t GetMatrixElement(int32_t x, int32_t y) { return 0; }
};

// Text edit fields.
class TextEditFamily {
 public:
  virtual ~TextEditFamily() = default;
  virtual int32_t SetSignString(const std::string& signstring) { return 0; }
  virtual int32_t SetMaxLength(int32_t length) { return 0; }
  virtual std::string GetEditText() { return {}; }
  virtual std::string GetEditSelectedText() { return {}; }
  virtual void SetSelectedText(int32_t selStart, int32_t selEnd, bool repaint = true) {}
  virtual int32_t SetEditTextSilent(const std::string& text) { return 0; }
};

// Images.
class ImageFamily {
 public:
  virtual ~ImageFamily() = default;
  virtual void Load_Picture(const std::string& picPath) {}
  // "&H" and at least six hexadecimal digits.
  virtual void ImageSetBGColor(const std::string& color) {}
};

// XY pads: one or more slider windows, 1 the first.
class TimeAndTuneFamily {
 public:
  virtual ~TimeAndTuneFamily() = default;
  virtual void SetTTValues(double x, double y, int32_t reglerIndex) {}
  virtual void SetTTValuesByPromille(int32_t x, int32_t y, int32_t reglerIndex) {}
  virtual void SetTTValuesByPercent(int32_t x, int32_t y, int32_t reglerIndex) {}
  virtual void GetTTValues(double& x, double& y, int32_t reglerIndex) {}
  virtual void GetTTValuesByPromille(int32_t& x, int32_t& y, int32_t reglerIndex) {}
  virtual void GetTTValuesByPercent(int32_t& x, int32_t& y, int32_t reglerIndex) {}
};

// The 3D animator element; GetAnimatorElement hands it out.
class RQAnimator2 {
 public:
  virtual ~RQAnimator2() = default;
};

// The family of an element; nullptr for no element or one without it.
template <class F>
F* Family(RQElement* element) {
  return dynamic_cast<F*>(element);
}

}  // namespace korvan
