// Reads a flow file made of arbitrary bytes, as the scratch library does for
// a file a user names. What reads must write and read back the same, and a
// reading anywhere in it is a finite number.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "scratch/FlowFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto flow = scratch::ReadFlowText(text)) {
    const auto again = scratch::ReadFlowText(scratch::WriteFlowText(*flow));
    if (!again || !(*again == *flow)) std::abort();
    if (!std::isfinite(flow->ReadingAt(flow->DurationMs() / 2.0))) std::abort();
  }
  return 0;
}
