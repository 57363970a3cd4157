// Values of a generic event as the shell reads them: a number of any width or
// its decimal text, turned into a 32-bit integer (rounded half to even) or a
// double. A value that is missing or no number gives nothing, so the step
// that needs it is passed over.
#pragma once

#include <any>
#include <cstdint>
#include <optional>

#include "foundation/elementbridge/EventSink.h"

namespace korvan {

std::optional<double> EventDouble(const std::any& value);
// Also nothing for a number beyond the 32-bit range.
std::optional<int32_t> EventInt32(const std::any& value);

// The value at the index, or a missing value past the end.
const std::any& EventValue(const EventArgs& values, size_t index);

}  // namespace korvan
