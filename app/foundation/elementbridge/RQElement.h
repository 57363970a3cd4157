// The element protocol: what the skin engine asks of every element of a scene
// (button, slider, list, text field, step matrix ...), and the data members
// every element carries.
//
// The skin engine holds its elements as RQElement and calls the members
// below. Each member has the protocol's answer for an element class that
// lacks it: it does nothing, and a result is false, 0 or empty. An element
// class overrides the members it has. CreateElement is not here: its
// arguments differ by class, and the element factory calls it on the class.
// Painting reads the data members by name (ElementMembers); a class with
// further members answers them by overriding NumberMember and TextMember.
#pragma once

#include "foundation/elementbridge/ElementMembers.h"
#include "foundation/elementbridge/EventSink.h"
#include "foundation/forms/KeyedList.h"

#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::gfx {
class Surface;
}

namespace korvan {

class RQInterface;
class RQSourceMaster;

// Element states (BStatus).
namespace ElementState {
inline constexpr int32_t Passive = 0;
inline constexpr int32_t PassiveRollover = 1;
inline constexpr int32_t Active = 2;
inline constexpr int32_t ActiveRollover = 3;
inline constexpr int32_t Invisible = 4;
}  // namespace ElementState

// Resize bits (resizeFlags), one per word of the three resize texts.
namespace ResizeFlag {
inline constexpr int32_t Left = 0x1, Top = 0x2, Right = 0x4, Bottom = 0x8;
inline constexpr int32_t Vertical = 0x10, Horizontal = 0x20;
inline constexpr int32_t Stretch = 0x100, Tile = 0x200, Pattern = 0x400, Brush = 0x800;
}  // namespace ResizeFlag

class RQElement : public ElementMembers {
 public:
  ~RQElement() override = default;

  // The data members below by name (letter case ignored); nothing for a name
  // that is no member of the element.
  std::optional<int32_t> NumberMember(std::string_view name) const override;
  std::optional<std::string> TextMember(std::string_view name) const override;

  // ---- data members (filled by CF::CopyElementProperties)
  bool ActiveElement = false;  // the element reacts to the mouse
  std::string BSubTyp;         // class keyword plus behaviour words
  std::string BName;
  int32_t BHeight = 0;
  int32_t BLeft = 0;
  int32_t BTop = 0;
  int32_t BWidth = 0;
  int32_t BRight = 0;   // BLeft + BWidth
  int32_t BBottom = 0;  // BTop + BHeight
  int32_t Phases = 0;
  std::string QuickTip;
  std::string scene;
  int32_t BQuicktipWait = 0;
  std::string BClickMaskPath;
  std::string BFunctionName;
  std::string BFunctionValue;
  std::string BRadiogroup;
  float BMausPos = 0;
  float BMausPosX = 0;
  float BMausPOsY = 0;
  int32_t BFadestarttime = 0;
  std::string BOrder;  // "first", "second" or "last"
  std::string BPersistenz;
  std::string ResizeAlignment;
  std::string ResizeDirection;
  std::string ResizeMode;
  int32_t resizeFlags = 0;

  // ---- members several classes share that the skin engine reads or writes
  int32_t BStatus = ElementState::Passive;
  int32_t ActualPhase = 0;
  bool AnimationActive = false;
  uint32_t PushStartTime = 0;  // millisecond clock at the last push
  bool buttonlocked = false;   // the element ignores the mouse

  // ---- the protocol
  virtual void UnloadAll() {}
  virtual void SetLeinwand(platform::gfx::Surface* F) {}
  virtual void Paint() {}
  virtual void Paint(int32_t pleft, int32_t pTop, int32_t pWidth, int32_t pHeight) {}
  virtual void LoadGraphics(RQSourceMaster* sourcemaster) {}
  virtual std::any GetValue(const std::string& parameter) { return {}; }
  virtual void SetValue(const std::string& parameter, const std::any& value) {}
  // Values not given are empty; "OLEDragDrop" carries the data object, effect,
  // button, shift, x and y.
  virtual std::any UniversalObjectBefehl(const std::string& FunctionName,
                                         const EventArgs& values = {}) {
    return {};
  }
  virtual void AddShortCut(const std::string& name, const std::string& value) {}
  virtual void AddSpecial(const std::string& name, const std::string& value) {}
  virtual void ActivateDragDrop(bool dragdrop) {}
  virtual std::string GetSpecialValue(const std::string& key) { return {}; }

  // Mouse, in scene-window pixels. True when the point hit the element (and,
  // for a press, the element took it).
  virtual bool MausDownCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t Shift,
                             bool itsme = false) {
    return false;
  }
  virtual bool MausUpCheck(int32_t mausx, int32_t mausy, bool itsme = false) { return false; }
  virtual bool MausMoveCheck(int32_t mausx, int32_t mausy, int32_t Button = 0, int32_t Shift = 0) {
    return false;
  }

  virtual void PushMe(bool DoCalls = true) {}
  virtual void StartFade() {}
  // False once the element needs no more fade steps.
  virtual bool DoFadeControl(int32_t actualMouseX, int32_t actualMouseY) { return false; }
  virtual void DoScrollControl(int32_t mausx, int32_t mausy) {}
  virtual void ResetRadioGroup(const std::string& RadioGroupName) {}
  virtual void ResetElement() {}
  virtual void SetElementState(int32_t elementState, bool Paintforceflag = true,
                               bool fromfade = false) {}
  virtual void SetElementStateLoud(int32_t elementState, bool Paintforceflag = true) {}
  virtual void SetBPMZahl(int32_t BPMs) {}
  virtual void PaintSilent(int32_t elementState) {}
  virtual void SetElementVisible(bool visiblestate) {}
  virtual void SetText(const std::string& text, const std::string& Textcolor = {},
                       int32_t Buttonstate = 0) {}
  virtual void SetRadioGroup(RQElement* RGroup, int32_t mindex) {}
  virtual void SetPlayerGroup(RQElement* Group, int32_t mindex) {}
  virtual void StartAnim() {}
  virtual bool DoAnimControl(int32_t mausx, int32_t mausy) { return false; }
  // A registered key shortcut of the element was pressed.
  virtual void ShortcutEvent(const std::string& message, int32_t Button, int32_t Shift, int32_t x,
                             int32_t y) {}
  virtual void StartMe(int32_t time) {}
  virtual void StopMe() {}
  virtual void PlayMe() {}
  virtual void ResetMe() {}
  virtual void PlayMeExtern() {}
  // Size ratios in thousandths.
  virtual void OrganizeResize(int32_t xRatio_prom, int32_t yRatio_prom) {}
  // The skin engine's collection of fading elements (element indices, each
  // under its decimal text), into which a fading element puts itself.
  virtual void SetSpecialFadeColl(KeyedList<int32_t>* coll) {}
  // The bridge, for element classes whose creation does not take it.
  virtual void SetInterface(RQInterface* interfaceobject) {}
  virtual void SetShapeBox(const std::any& sbox) {}
  // Combo boxes: the element name of their list scroller (empty: none), and
  // the scroller the skin engine links them to.
  virtual std::string GetListScrollerName() { return {}; }
  virtual void SetListScroller(RQElement* scroller) {}
  virtual void PopUpContextmenu(int32_t menuIndex) {}
  virtual void DoMatrixControl(int32_t mausx, int32_t mausy) {}
};

}  // namespace korvan
