// Elements whose state (BStatus) changes nothing but a repaint: a click
// toggles it, state setters repaint, and the rollover fade runs out half a
// second after the pointer has left.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/elementbridge/RQCommon.h"

namespace korvan {

class RQStateElement : public RQCommon {
 public:
  // Toggles active and passive (4 stays), then repaints; sends nothing.
  void PushMe(bool DoCalls = true) override;
  void SetElementState(int32_t elementState, bool Paintforceflag = true,
                       bool fromfade = false) override;
  void ResetElement() override;
  void ResetRadioGroup(const std::string& RadioGroupName) override;
  void StartFade() override;
  // True while the pointer is over the element or the half second of the
  // fade runs; at its end the rollover state returns to its plain state.
  bool DoFadeControl(int32_t actualMouseX, int32_t actualMouseY) override;

 protected:
  // The point counts as over the element (strictly inside its rectangle).
  virtual bool FadeHit(int32_t x, int32_t y) const;
};

}  // namespace korvan
