/*
 * Keeps the start time of a group element; zero means not started, and StopMe returns to it.
 */
#include "elements/pictures/RQCoordinator.h"

#include "foundation/forms/Forms.h"

namespace korvan {

void RQCoordinator::StartMe(int32_t time) {
  m_startTime = m_startTime == 0 ? int32_t(TimeGetTime()) : time;
}

void RQCoordinator::StopMe() {
  m_startTime = 0;
  ResetMe();
}

}  // namespace korvan
