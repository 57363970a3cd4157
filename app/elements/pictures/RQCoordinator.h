// What the invisible group elements (radio group, transport group) share:
// they keep their description and tables, never take the mouse, draw
// nothing and keep a state of their own that shows nowhere.
#pragma once

#include <cstdint>
#include <string>

#include "elements/buttons/RQStateElement.h"

namespace korvan {

class RQCoordinator : public RQStateElement {
 public:
  RQCoordinator() = default;

  void Paint() override {}
  void ActivateDragDrop(bool dragdrop) override {}
  // The clock now for the first start, else the time given.
  void StartMe(int32_t time) override;
  // Forgets the start, then ResetMe.
  void StopMe() override;
  int32_t StartTime() const { return m_startTime; }

 private:
  int32_t m_startTime = 0;
};

}  // namespace korvan
