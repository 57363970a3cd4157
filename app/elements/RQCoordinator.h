// What the invisible group elements (radio group, transport group) share:
// they keep their description and tables, never take the mouse, draw
// nothing and keep a state of their own that shows nowhere.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/elementbridge/RQCommon.h"

namespace korvan {

class RQCoordinator : public RQCommon {
 public:
  RQCoordinator() = default;

  void Paint() override {}
  void ActivateDragDrop(bool dragdrop) override {}
  // Toggles the own state (4 stays); sends nothing.
  void PushMe(bool DoCalls = true) override;
  void SetElementState(int32_t elementState, bool Paintforceflag = true,
                       bool fromfade = false) override;
  void ResetElement() override;
  void ResetRadioGroup(const std::string& RadioGroupName) override;
  void StartFade() override;
  // True while the point is inside or the half second of the fade runs.
  bool DoFadeControl(int32_t actualMouseX, int32_t actualMouseY) override;
  // The clock now for the first start, else the time given.
  void StartMe(int32_t time) override;
  // Forgets the start, then ResetMe.
  void StopMe() override;
  int32_t StartTime() const { return m_startTime; }

 private:
  int32_t m_startTime = 0;
};

}  // namespace korvan
