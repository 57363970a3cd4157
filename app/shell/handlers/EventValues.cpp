#include "shell/handlers/EventValues.h"

#include "skin/elementops/UniversalValues.h"

namespace korvan {

// The skin engine's conversions of command values serve here too.
std::optional<double> EventDouble(const std::any& value) { return AnyToReal(value); }

std::optional<int32_t> EventInt32(const std::any& value) { return AnyToInt(value); }

const std::any& EventValue(const EventArgs& values, size_t index) {
  return UniversalValues(values).Raw(index);
}

}  // namespace korvan
