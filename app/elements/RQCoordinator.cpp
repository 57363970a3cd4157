/*
 * Keeps the own state of an invisible group element. A push flips it between active and passive,
 * and a reset or a matching radio group sets it back to passive. A fade switches it to rollover
 * and ends it half a second after the pointer leaves. The start time is only recorded. None of
 * these calls draws anything or sends a command.
 */
#include "elements/RQCoordinator.h"

#include "foundation/elementbridge/ElementFunctions.h"
#include "foundation/forms/Forms.h"

namespace korvan {

void RQCoordinator::PushMe(bool DoCalls) {
  // Both active states become passive and both passive states become active; any other state is
  // left as it is.
  if (BStatus == ElementState::Active || BStatus == ElementState::ActiveRollover) {
    BStatus = ElementState::Passive;
  } else if (BStatus == ElementState::Passive || BStatus == ElementState::PassiveRollover) {
    BStatus = ElementState::Active;
  }
  Paint();
}

// The paint and fade flags are ignored: the state is stored and the no-op Paint runs.
void RQCoordinator::SetElementState(int32_t elementState, bool Paintforceflag, bool fromfade) {
  BStatus = elementState;
  Paint();
}

void RQCoordinator::ResetElement() {
  if (BStatus != ElementState::Passive) SetElementState(ElementState::Passive);
}

void RQCoordinator::ResetRadioGroup(const std::string& RadioGroupName) {
  // Only an element of the named group that is active is reset; a passive one stays untouched.
  if (EqualsText(RadioGroupName, BRadiogroup) && BStatus == ElementState::Active) ResetElement();
}

void RQCoordinator::StartFade() {
  if (BStatus == ElementState::Active) SetElementState(ElementState::ActiveRollover);
  if (BStatus == ElementState::Passive) SetElementState(ElementState::PassiveRollover);
  BFadestarttime = int32_t(TimeGetTime());
}

// The pointer inside the element restarts the fade clock, so the fade only counts from the moment
// it leaves.
bool RQCoordinator::DoFadeControl(int32_t actualMouseX, int32_t actualMouseY) {
  const int32_t now = int32_t(TimeGetTime());
  if (CF::InsideElement(*this, actualMouseX, actualMouseY)) {
    BFadestarttime = now;
    return true;
  }
  // NOFADE backdates the start by 1000 ms: (1 - 1000/500) * 1000 = -1000, which ends the fade on
  // this very pass.
  if (InStrText(BSubTyp, "NOFADE") > 0) BFadestarttime = now - 1000;
  const int32_t elapsed = int32_t(uint32_t(now) - uint32_t(BFadestarttime));  // wrap-safe
  const int32_t v = CLng((1.0 - elapsed / 500.0) * 1000.0);
  // v stays non-negative up to about 500 ms: at 250 ms v is 500, and at 501 ms it rounds to -2, so
  // the rollover state falls back.
  if (v >= 0) return true;
  if (BStatus == ElementState::PassiveRollover) SetElementState(ElementState::Passive);
  if (BStatus == ElementState::ActiveRollover) SetElementState(ElementState::Active);
  return false;
}

void RQCoordinator::StartMe(int32_t time) {
  // A zero start time takes the clock; an element already started takes the given time instead.
  m_startTime = m_startTime == 0 ? int32_t(TimeGetTime()) : time;
}

void RQCoordinator::StopMe() {
  m_startTime = 0;
  ResetMe();
}

}  // namespace korvan
