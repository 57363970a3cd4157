/*
 * One atomic counter numbers handles for the whole process; beyond the int32 range every call
 * yields 0.
 */
#include "gfx/HandleTable.h"

#include <atomic>
#include <limits>

namespace platform::gfx {

int32_t nextHandleNumber() {
  static std::atomic<int64_t> next{1};
  const int64_t n = next.fetch_add(1);
  return n > std::numeric_limits<int32_t>::max() ? 0 : int32_t(n);
}

}  // namespace platform::gfx
