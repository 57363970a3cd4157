#pragma once
#include <cstdint>

namespace vandrel {

// Told about every new value of a parameter it was declared with. The owner
// of a parameter table implements the operations for the types it accepts.
class ParamReceiver {
 public:
  virtual void TextChanged(const char* text) = 0;
  virtual void AddressChanged(void* address) = 0;
  virtual void DoubleChanged(double value) = 0;
  virtual void IntegerChanged(int32_t value) = 0;

 protected:
  ~ParamReceiver() = default;
};

}  // namespace vandrel
