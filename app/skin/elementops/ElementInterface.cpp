// Operations by element or scene index that the tick, the mouse and the scene
// windows use (the application calls them too). Each is one step: a bad
// index or an element without the member changes nothing and gives the
// default, silently (ElementCall.h).
#include <string>

#include "foundation/debug/CF.h"
#include "foundation/elementbridge/ElementFunctions.h"
#include "foundation/elementbridge/RQElement.h"
#include "foundation/forms/Forms.h"
#include "skin/RQAppMaster2.h"
#include "skin/elementops/ElementCall.h"
#include "skin/scenes/RQSceneWindow.h"

namespace korvan {

namespace {
// One value of the element's rectangle; 0 without an element.
int32_t GeometryOf(const RQElement* element, int32_t RQElement::*value) {
  return element != nullptr ? element->*value : 0;
}
}  // namespace

void RQAppMaster2::SetButtonState(int32_t elementindex, const std::string& elementState,
                                  bool Paintforceflag) {
  const int32_t state = CF::ParseStateWord(elementState);
  CallElement<RQElement>(ElementAt(elementindex),
                         [&](RQElement& e) { e.SetElementStateLoud(state, Paintforceflag); });
}

void RQAppMaster2::SetButtonStateSilent(int32_t elementindex, const std::string& elementState,
                                        bool Paintforceflag) {
  if (elementindex == 0) return;
  const int32_t state = CF::ParseStateWord(elementState);
  CallElement<RQElement>(ElementAt(elementindex),
                         [&](RQElement& e) { e.SetElementState(state, Paintforceflag); });
}

int32_t RQAppMaster2::GetScrollerValue(int32_t scrollerIndex) {
  return CallElement<ScrollerFamily>(ElementAt(scrollerIndex), 0,
                                     [](ScrollerFamily& s) { return s.GetScrollerByValue(); });
}

void RQAppMaster2::SetScrollerValueSilent(int32_t elementindex, double value, bool Paintforceflag) {
  if (elementindex == 0) return;
  RQElement* element = ElementAt(elementindex);
  if (!IsScrollerOrTurner(element)) return;
  CallElement<ScrollerFamily>(
      element, [&](ScrollerFamily& s) { s.SetScrollerByValue(value, true, Paintforceflag); });
}

int32_t RQAppMaster2::AddToPushColl(int32_t elementindex) {
  m_pushColl.Add(elementindex, std::to_string(elementindex));  // a second time: nothing
  return 0;
}

int32_t RQAppMaster2::GetElemetLeft(int32_t elementindex) {
  return GeometryOf(ElementAt(elementindex), &RQElement::BLeft);
}

int32_t RQAppMaster2::GetElemetTop(int32_t elementindex) {
  return GeometryOf(ElementAt(elementindex), &RQElement::BTop);
}

int32_t RQAppMaster2::GetElemetWidth(int32_t elementindex) {
  return GeometryOf(ElementAt(elementindex), &RQElement::BWidth);
}

int32_t RQAppMaster2::GetElemetHeight(int32_t elementindex) {
  return GeometryOf(ElementAt(elementindex), &RQElement::BHeight);
}

void RQAppMaster2::SetShortcut(int32_t sceneIndex, int32_t elementindex, const std::string& message,
                               int16_t key, int16_t Shift) {
  if (RQSceneWindow* window = GetSceneWindow(sceneIndex)) {
    window->AddShortcutTarget(elementindex, message, key, Shift);
  }
}

void RQAppMaster2::SendShortcut(int32_t elementindex, const std::string& message, int32_t Button,
                                int32_t Shift, int32_t x, int32_t y) {
  CallElement<RQElement>(ElementAt(elementindex),
                         [&](RQElement& e) { e.ShortcutEvent(message, Button, Shift, x, y); });
}

// The element puts the pointer back and hides its popup; a pointer hidden for
// the popup comes back (also when the element cannot tell).
void RQAppMaster2::PopupScroller_Popdown(int32_t elementindex) {
  ScrollerFamily* scroller = Family<ScrollerFamily>(ElementAt(elementindex));
  CallElement<ScrollerFamily>(ElementAt(elementindex),
                              [](ScrollerFamily& s) { s.PopdownScroller(); });
  if (scroller == nullptr || scroller->MouseInVisible) MausZeiger();
}

int32_t RQAppMaster2::GetSceneIndex(const std::string& scenename) {
  if (scenename.empty()) return 0;
  const int32_t* index = m_sceneNameColl.Find(scenename);
  return index != nullptr ? *index : 0;
}

}  // namespace korvan
