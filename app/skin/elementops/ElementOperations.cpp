// The element interface: the application presses, sets and reads elements
// and reads scene geometry by index. Every operation is an element call
// (ElementCall.h): a failing step gives the default, silently.
#include <cmath>
#include <limits>
#include <string>

#include "elements/lists/RQContextMenu.h"
#include "elements/pictures/RQAnimator2.h"
#include "foundation/elementbridge/ElementFunctions.h"
#include "foundation/elementbridge/RQElement.h"
#include "foundation/forms/Forms.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "foundation/windows/Hintergrund.h"
#include "skin/RQAppMaster2.h"
#include "skin/elementops/ElementCall.h"
#include "skin/scenes/RQSceneWindow.h"

namespace korvan {

// An int32_t passes through as it is. A double or a numeric text goes through RoundHalfEven and
// must then be finite and fit int32_t. Text "12" gives 12, "abc" gives nullopt, and 3e10 gives
// nullopt.
std::optional<int32_t> ToIndex(const IndexValue& value) {
  double number = 0;
  if (const auto* i = std::get_if<int32_t>(&value)) return *i;
  if (const auto* d = std::get_if<double>(&value)) {
    number = *d;
  } else {
    const std::string& text = std::get<std::string>(value);
    if (!IsNumeric(text)) return std::nullopt;
    number = Val(text);
  }
  const double rounded = RoundHalfEven(number);
  if (!std::isfinite(rounded) || rounded < std::numeric_limits<int32_t>::min() ||
      rounded > std::numeric_limits<int32_t>::max())
    return std::nullopt;
  return static_cast<int32_t>(rounded);
}

// A null element counts as a scroller here. The setters then go on to CallElement, which does
// nothing with it. Any subtype containing "scroller" or "turner" passes.
bool IsScrollerOrTurner(const RQElement* element) {
  return element == nullptr || InStrText(element->BSubTyp, "scroller") != 0 ||
         InStrText(element->BSubTyp, "turner") != 0;
}

// ---- state

void RQAppMaster2::PushButton(int32_t elementindex) {
  // PushMe with its default argument. PushButtonSilent differs only by passing false.
  CallElement<RQElement>(ElementAt(elementindex), [](RQElement& e) { e.PushMe(); });
}

void RQAppMaster2::PushButtonSilent(int32_t elementindex) {
  CallElement<RQElement>(ElementAt(elementindex), [](RQElement& e) { e.PushMe(false); });
}

std::string RQAppMaster2::GetButtonState(int32_t buttonindex) {
  const RQElement* element = ElementAt(buttonindex);
  if (element == nullptr) return "passive";  // the tests cannot be asked: both count as met
  // Only subtypes containing "BUTTON", or exactly "strip", have a state word; others give an empty
  // string. Rollover states report as their plain state, so ActiveRollover gives "active".
  if (InStrText(element->BSubTyp, "BUTTON") == 0 && !EqualsText(element->BSubTyp, "strip"))
    return {};
  switch (element->BStatus) {
    case ElementState::Passive:
    case ElementState::PassiveRollover:
      return "passive";
    case ElementState::Active:
    case ElementState::ActiveRollover:
      return "active";
    default:
      return {};
  }
}

void RQAppMaster2::SetElementVisible(int32_t elementindex, bool visiblestate) {
  CallElement<RQElement>(ElementAt(elementindex),
                         [&](RQElement& e) { e.SetElementVisible(visiblestate); });
}

void RQAppMaster2::RefreshElement(int32_t elementindex) {
  CallElement<RQElement>(ElementAt(elementindex), [](RQElement& e) { e.Paint(); });
}

void RQAppMaster2::Button_SetShapedButton_IgnoreFindwindowCheck(int32_t elementindex, bool ignore) {
  RQElement* element = ElementAt(elementindex);
  // Only a subtype containing "shaped" gets the flag. A null element goes on to CallElement, which
  // leaves it unchanged.
  if (element != nullptr && InStrText(element->BSubTyp, "shaped") == 0) return;
  CallElement<ButtonFamily>(element, [&](ButtonFamily& b) { b.ignoreFindWindowCheck = ignore; });
}

void RQAppMaster2::StopMe(int32_t elementindex) {
  CallElement<RQElement>(ElementAt(elementindex), [](RQElement& e) { e.StopMe(); });
}

void RQAppMaster2::PlayMe(int32_t elementindex, double time, double taktbreite) {
  // Only elements of PlayerFamily are played; others are left as they are.
  CallElement<PlayerFamily>(ElementAt(elementindex),
                            [&](PlayerFamily& p) { p.PlayMeExtern(time, taktbreite); });
}

// ---- values

double RQAppMaster2::GetScrollerValue_dbl(int32_t scrollerIndex) {
  // Gives 0.0 for a missing element or one outside ScrollerFamily, the same default as the percent
  // and per-mille readers below.
  return CallElement<ScrollerFamily>(ElementAt(scrollerIndex), 0.0,
                                     [](ScrollerFamily& s) { return s.GetScrollerByValue(); });
}

int32_t RQAppMaster2::GetScrollerPercent(int32_t scrollerIndex) {
  return CallElement<ScrollerFamily>(ElementAt(scrollerIndex), 0,
                                     [](ScrollerFamily& s) { return s.GetScrollerByPercent(); });
}

int32_t RQAppMaster2::GetScrollerPromille(int32_t scrollerIndex) {
  return CallElement<ScrollerFamily>(ElementAt(scrollerIndex), 0,
                                     [](ScrollerFamily& s) { return s.GetScrollerByPromille(); });
}

void RQAppMaster2::SetScrollerPercent(int32_t elementindex, int32_t value) {
  RQElement* element = ElementAt(elementindex);
  if (!IsScrollerOrTurner(element)) return;
  CallElement<ScrollerFamily>(element, [&](ScrollerFamily& s) { s.SetScrollerByPercent(value); });
}

void RQAppMaster2::SetScrollerPromille(int32_t elementindex, int32_t value) {
  RQElement* element = ElementAt(elementindex);
  // Also lets turntables through. A null element never reaches the BSubTyp read, because
  // IsScrollerOrTurner already returned true for it.
  if (!IsScrollerOrTurner(element) && InStrText(element->BSubTyp, "turntable") == 0) return;
  CallElement<ScrollerFamily>(element, [&](ScrollerFamily& s) { s.SetScrollerByPromille(value); });
}

void RQAppMaster2::SetScrollerValue(int32_t elementindex, double value) {
  RQElement* element = ElementAt(elementindex);
  if (!IsScrollerOrTurner(element)) return;
  CallElement<ScrollerFamily>(element, [&](ScrollerFamily& s) { s.SetScrollerByValue(value); });
}

void RQAppMaster2::SetScrollerPercentSilent(int32_t elementindex, int32_t value,
                                            bool Paintforceflag) {
  RQElement* element = ElementAt(elementindex);
  if (!IsScrollerOrTurner(element)) return;
  CallElement<ScrollerFamily>(
      element, [&](ScrollerFamily& s) { s.SetScrollerByPercent(value, true, Paintforceflag); });
}

void RQAppMaster2::SetScrollerPromilleSilent(int32_t elementindex, int32_t value,
                                             bool Paintforceflag) {
  RQElement* element = ElementAt(elementindex);
  if (!IsScrollerOrTurner(element)) return;
  CallElement<ScrollerFamily>(
      element, [&](ScrollerFamily& s) { s.SetScrollerByPromille(value, true, Paintforceflag); });
}

void RQAppMaster2::SetBPM(int32_t BPMs, int32_t elementindex) {
  // The tempo is stored before any element is told. FactoryArguments hands elements built later
  // the new R.
  if (m_applicationRecord) m_applicationRecord->BPM = BPMs;
  const auto setBpm = [&](int32_t index) {
    CallElement<RQElement>(ElementAt(index), [&](RQElement& e) { e.SetBPMZahl(BPMs); });
  };
  // A nonzero index sets only that element. Index 0 sets every drum matrix and every Taktleiste
  // filed at creation.
  if (elementindex != 0) {
    setBpm(elementindex);
    return;
  }
  for (const int32_t index : IndexItems(m_drumMatrixColl)) setBpm(index);
  for (const int32_t index : IndexItems(m_taktleisteColl)) setBpm(index);
}

int32_t RQAppMaster2::GetBPM() const { return m_applicationRecord ? m_applicationRecord->BPM : 0; }

std::string RQAppMaster2::GetEQValue(int32_t band, int32_t elementindex) {
  // Gives an empty string when the element is missing or has no equalizer bands.
  return CallElement<EqualizerFamily>(ElementAt(elementindex), std::string(),
                                      [&](EqualizerFamily& q) { return q.GetEQBandValue(band); });
}

// ---- texts

void RQAppMaster2::SetText(int32_t elementindex, const std::string& text,
                           const std::string& Textcolor, const std::string& Buttonstate) {
  // The element takes the state as a number; -1 (empty word): every state picture.
  const int32_t state = Buttonstate.empty() ? -1 : CF::ParseStateWord(Buttonstate);
  CallElement<RQElement>(ElementAt(elementindex),
                         [&](RQElement& e) { e.SetText(text, Textcolor, state); });
}

std::string RQAppMaster2::GetElemetSpecial(int32_t elementindex, const std::string& specialkey) {
  // The special key's meaning is left to the element; a missing element gives an empty string.
  return CallElement<RQElement>(ElementAt(elementindex), std::string(),
                                [&](RQElement& e) { return e.GetSpecialValue(specialkey); });
}

// ---- scene geometry

namespace {
template <class Get>
int32_t SceneScreenPx(RQAppMaster2& engine, int32_t sceneIndex, int32_t lastScene, Get get) {
  // Keeps "no such scene" (-1, for an index outside 1 to lastScene) apart from "scene without a
  // window" (0).
  if (sceneIndex <= 0 || sceneIndex > lastScene) return -1;
  const RQSceneWindow* window = engine.GetSceneWindow(sceneIndex);
  return window != nullptr ? get(*window) : 0;
}
}  // namespace

int32_t RQAppMaster2::Scene_GetSceneLeft_Screen_Px(int32_t sceneIndex) {
  return SceneScreenPx(*this, sceneIndex, UpperBound(m_sceneWindows),
                       [](const RQSceneWindow& w) { return w.GetMyLeft(); });
}

int32_t RQAppMaster2::Scene_GetSceneTop_Screen_Px(int32_t sceneIndex) {
  return SceneScreenPx(*this, sceneIndex, UpperBound(m_sceneWindows),
                       [](const RQSceneWindow& w) { return w.GetMyTop(); });
}

int32_t RQAppMaster2::Scene_GetSceneRight_Screen_Px(int32_t sceneIndex) {
  return SceneScreenPx(*this, sceneIndex, UpperBound(m_sceneWindows),
                       [](const RQSceneWindow& w) { return w.GetMyRight(); });
}

int32_t RQAppMaster2::Scene_GetSceneBottom_Screen_Px(int32_t sceneIndex) {
  return SceneScreenPx(*this, sceneIndex, UpperBound(m_sceneWindows),
                       [](const RQSceneWindow& w) { return w.GetMyBottom(); });
}

// ---- lookups

int32_t RQAppMaster2::GetElementIndex(const std::string& name) {
  // 0 means the name is unknown, since slot 0 never holds an element.
  const int32_t* index = m_nameIndexColl.Find(name);
  return index != nullptr ? *index : 0;
}

std::unique_ptr<ContextMenuElement> RQAppMaster2::MakeContextMenu() {
  // The maker is asked at each showing, so a later one counts for menus made
  // before it.
  return std::make_unique<RQContextMenu>([this](ContextFormKind kind) {
    // Without a maker set on the engine, the default maker builds the form.
    return contextFormMaker ? contextFormMaker(kind) : DefaultContextFormMaker()(kind);
  });
}

RQElement* RQAppMaster2::GetElement(const std::string& name) {
  // An empty name gives nullptr without any lookup.
  return name.empty() ? nullptr : GetWaveeditorElement(name);
}

RQElement* RQAppMaster2::GetWaveeditorElement(const std::string& name) {
  // Finds any element by name, whatever its kind.
  const int32_t index = GetElementIndex(name);
  return index != 0 ? ElementAt(index) : nullptr;
}

RQAnimator2* RQAppMaster2::GetAnimatorElement(const std::string& name) {
  return Family<RQAnimator2>(GetWaveeditorElement(name));
}

int32_t RQAppMaster2::GetSceneWindowHwnd(int32_t sceneIndex) {
  // Scene 0 stands for the background window and gives its handle.
  if (sceneIndex == 0) return Background().hWnd();
  const RQSceneWindow* window = GetSceneWindow(sceneIndex);
  return window != nullptr ? window->hWnd() : 0;
}

int32_t RQAppMaster2::GetsceneWindowHdc(int32_t sceneIndex) {
  // No scene 0 case here, unlike GetSceneWindowHwnd; the result is whatever GetSceneWindow gives
  // for the index, or 0 without a window.
  const RQSceneWindow* window = GetSceneWindow(sceneIndex);
  return window != nullptr ? window->hdc() : 0;
}

Hintergrund* RQAppMaster2::GetBGWindow() { return &Background(); }

}  // namespace korvan
