/*
 * Keeps the Escape query in an atomic pointer, so installing on one thread and polling on another
 * need no lock.
 */
#include "input/KeyState.h"

#include <atomic>

namespace platform {
namespace {
std::atomic<KeyStateQuery> escapeQuery{nullptr};
}

void SetEscapeKeyQuery(KeyStateQuery query) { escapeQuery.store(query, std::memory_order_release); }

bool IsEscapeKeyDown() {
  KeyStateQuery query = escapeQuery.load(std::memory_order_acquire);
  return query != nullptr && query();
}

}  // namespace platform
