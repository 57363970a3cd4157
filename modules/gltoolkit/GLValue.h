// Value holders of the toolkit's widgets tell their owners about changes
// through this interface.
#pragma once

#include <cstdint>

namespace plivor {

class CGLValue;

class IGLValueReceiver {
 public:
  virtual void OnValueChanged(CGLValue* sender, int32_t identifier, float value) = 0;
  // Sent by scroll bars: the visible window of the range.
  virtual void OnRangeChanged(CGLValue* sender, int32_t identifier, float from, float to) = 0;

 protected:
  ~IGLValueReceiver() = default;
};

}  // namespace plivor
