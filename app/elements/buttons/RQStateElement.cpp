/*
 * Holds a button-like element's state in BStatus and repaints on each change, calling nothing
 * else. StartFade enters the rollover state and stamps the fade clock. DoFadeControl is called
 * repeatedly: it restarts that clock while the pointer is inside, and drops back to the plain
 * state once the clock runs out.
 */
#include "elements/buttons/RQStateElement.h"

#include "foundation/elementbridge/ElementFunctions.h"
#include "foundation/forms/Forms.h"
#include "zvac/ZvClock.h"

namespace korvan {

void RQStateElement::PushMe(bool DoCalls) {
  // Rollover states count with their plain state, so a click during a fade lands on the plain
  // opposite state.
  if (BStatus == ElementState::Active || BStatus == ElementState::ActiveRollover) {
    BStatus = ElementState::Passive;
  } else if (BStatus == ElementState::Passive || BStatus == ElementState::PassiveRollover) {
    BStatus = ElementState::Active;
  }
  Paint();
}

// Both flags are ignored, and every call repaints.
void RQStateElement::SetElementState(int32_t elementState, bool Paintforceflag, bool fromfade) {
  BStatus = elementState;
  Paint();
}

void RQStateElement::ResetElement() {
  if (BStatus != ElementState::Passive) SetElementState(ElementState::Passive);
}

void RQStateElement::ResetRadioGroup(const std::string& RadioGroupName) {
  if (EqualsText(RadioGroupName, BRadiogroup) && BStatus == ElementState::Active) ResetElement();
}

void RQStateElement::StartFade() {
  if (BStatus == ElementState::Active) SetElementState(ElementState::ActiveRollover);
  if (BStatus == ElementState::Passive) SetElementState(ElementState::PassiveRollover);
  BFadestarttime = int32_t(zvac::TimeGetTime());
}

bool RQStateElement::FadeHit(int32_t x, int32_t y) const { return CF::InsideElement(*this, x, y); }

bool RQStateElement::DoFadeControl(int32_t actualMouseX, int32_t actualMouseY) {
  const int32_t now = int32_t(zvac::TimeGetTime());
  if (FadeHit(actualMouseX, actualMouseY)) {
    BFadestarttime = now;
    return true;
  }
  // "nofade": the fade is over at once.
  if (InStrText(BSubTyp, "NOFADE") > 0) BFadestarttime -= 1000;
  const int32_t elapsed = zvac::ClockDiff(uint32_t(now), uint32_t(BFadestarttime));
  // An elapsed time of 250 gives 500, so the fade goes on; 501 gives -2, so the fade ends.
  if (CLng((1.0 - elapsed / 500.0) * 1000.0) >= 0) return true;
  if (BStatus == ElementState::PassiveRollover) SetElementState(ElementState::Passive);
  if (BStatus == ElementState::ActiveRollover) SetElementState(ElementState::Active);
  return false;
}

}  // namespace korvan
