// Common element functions (the rest of module CF): copying an element
// description into an element, the word parsers of descriptions, the hit
// test every element class shares, and the bridge the module keeps.
//
// The copy functions read the description's fields by name, so they take any
// record with the fields of an element description (RQTransferbutton).
#pragma once

#include "foundation/debug/CF.h"
#include "foundation/elementbridge/RQElement.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

namespace korvan {

class RQBitmap;
class RQInterface;
class RQTransferBitmap;

// The twelve flags of a behaviour text, in record order.
struct BehaviourRecord {
  bool on = false;
  bool off = false;
  bool onrollover = false;
  bool offrollover = false;
  bool push = false;
  bool nofade = false;
  bool notouch = false;
  bool invisible = false;
  bool hold = false;
  bool animated = false;
  bool press = false;
  bool shaped = false;
  bool operator==(const BehaviourRecord&) const = default;
};

// The members of the slider, knob and turntable classes that
// CF::CopyScrollerProperties fills; those classes carry them beside RQElement.
struct ScrollerMembers {
  int32_t ChildIndex = 0;
  int32_t ScrollerMBMDefaultPhase = 0;
  int32_t ScrollerMax = 0;
  int32_t ScrollerMed = 0;
  int32_t ScrollerMin = 0;
  int32_t Pointerwith = 0;
  int32_t Pointerheight = 0;
  int32_t PointerMed = 0;
  std::string Sliderbehave;
  std::string ScrollerDirection;
  std::string LowerCurve;
  std::string ScrollerOrientation;
  std::string UpperCurve;
  int32_t ScrollerHeadMinSize = 0;
};

namespace CF {

// The bridge the module keeps for the elements' pictures.
void SetInterface(RQInterface* interfaceobject);
RQInterface* Interface();

// Sets flag, then makes a new picture in bitmap from its description (with
// the kept bridge and the module's own tool box); the flag stays set whatever
// the picture's creation does.
void CreateRQBitmap(bool& flag, std::unique_ptr<RQBitmap>& bitmap,
                    const RQTransferBitmap& description, bool ForceText);

// The resize bits of the three resize texts: each word found anywhere in its
// text (letter case ignored) sets its bit.
int32_t ParseResizeFlags(const std::string& alignment, const std::string& direction,
                         const std::string& mode);

BehaviourRecord ParseBehaviour(const std::string& behaviour);

// "Passive" or "" 0, "PassiveRollover" 1, "Active" 2, "ActiveRollover" 3,
// "Invisible" 4 (letter case ignored); any other word 0.
int32_t ParseStateWord(const std::string& word);

// Removes the first occurrence of word (letter case ignored) from text; true
// when there was one.
bool ExtractWord(std::string& text, const std::string& word);

// The point (scene-window pixels) lies inside the element, strictly: a point
// on its border does not.
bool InsideElement(const RQElement& element, int32_t x, int32_t y);
// The shared hit test of the mouse members: inside, active, not locked and
// not invisible.
bool ElementHit(const RQElement& element, int32_t x, int32_t y);

namespace detail {
inline int32_t SumClamped(int32_t a, int32_t b) {
  const int64_t s = int64_t(a) + int64_t(b);
  if (s > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (s < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return int32_t(s);
}
}  // namespace detail

// Copies the description into the element. The state word is not copied (each
// class makes its BStatus from it); resizeFlags changes only when one of the
// three resize texts is not empty.
template <class Description>
void CopyElementProperties(RQElement& element, const Description& tb) {
  element.BSubTyp = tb.Buttonsubtyp;
  element.BName = tb.buttonname;
  element.BHeight = tb.height;
  element.BLeft = tb.left;
  element.BTop = tb.top;
  element.BWidth = tb.width;
  element.BRight = detail::SumClamped(element.BLeft, element.BWidth);
  element.BBottom = detail::SumClamped(element.BTop, element.BHeight);
  element.Phases = tb.Phases;
  element.QuickTip = tb.QuickTip;
  element.scene = tb.scene;
  element.BQuicktipWait = tb.QuicktipWait;
  element.BClickMaskPath = tb.ClickMaskPath;
  element.BFunctionName = tb.FunctionName;
  element.BFunctionValue = tb.FunctionValue;
  element.BRadiogroup = tb.RadioGroup;
  element.BMausPos = static_cast<float>(tb.MausPos);
  element.BMausPosX = static_cast<float>(tb.MausPosX);
  element.BMausPOsY = static_cast<float>(tb.MausPosY);
  element.BFadestarttime = tb.fadeStartTime;
  element.BOrder = tb.Order;
  element.BPersistenz = tb.Persistent;
  element.ResizeAlignment = tb.ResizeAlignment;
  element.ResizeDirection = tb.ResizeDirection;
  element.ResizeMode = tb.ResizeMode;
  if (!element.ResizeAlignment.empty() || !element.ResizeDirection.empty() ||
      !element.ResizeMode.empty()) {
    element.resizeFlags =
        ParseResizeFlags(element.ResizeAlignment, element.ResizeDirection, element.ResizeMode);
  }
}

template <class Description>
void CopyScrollerProperties(ScrollerMembers& element, const Description& tb) {
  element.ChildIndex = tb.ChildIndex;
  element.ScrollerMBMDefaultPhase = tb.Defaultphase;
  element.ScrollerMax = tb.max;
  element.ScrollerMed = tb.Med;
  element.ScrollerMin = tb.min;
  element.Pointerwith = tb.PoinerWidth;
  element.Pointerheight = tb.Pointerheight;
  element.PointerMed = tb.PointerMed;
  element.Sliderbehave = tb.Behave;
  element.ScrollerDirection = tb.Direction;
  element.LowerCurve = tb.LowerCurve;
  element.ScrollerOrientation = tb.orientation;
  element.UpperCurve = tb.UpperCurve;
  element.ScrollerHeadMinSize = tb.ScrollerHeadMinSize;
}

}  // namespace CF
}  // namespace korvan
