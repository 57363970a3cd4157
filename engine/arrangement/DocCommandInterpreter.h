// The document controller as the tracks see it: the reaction flag that
// tells it whether to act on the undo proxy's notifications. The tracks and
// generators keep it quiet while they change the document themselves, so
// that their own edits do not come back to them.
#pragma once

#include <cstdint>

namespace vandrel {

class CDocCommandInterpreter {
 public:
  // 1: the notification handlers act; 0: they ignore what they are told.
  uint8_t GetReactionFlag() const { return m_reactionFlag; }
  void SetReactionFlag(uint8_t flag) { m_reactionFlag = flag; }

 private:
  uint8_t m_reactionFlag = 1;
};

// Clears the controller's reaction flag for the life of the guard and puts
// the flag it found back on every exit, an exception included. Without a
// controller it does nothing.
class ControllerQuiet {
 public:
  explicit ControllerQuiet(CDocCommandInterpreter* controller) : m_controller(controller) {
    if (m_controller) {
      m_saved = m_controller->GetReactionFlag();
      m_controller->SetReactionFlag(0);
    }
  }
  ~ControllerQuiet() {
    if (m_controller) m_controller->SetReactionFlag(m_saved);
  }
  ControllerQuiet(const ControllerQuiet&) = delete;
  ControllerQuiet& operator=(const ControllerQuiet&) = delete;

 private:
  CDocCommandInterpreter* m_controller;
  uint8_t m_saved = 1;
};

}  // namespace vandrel
