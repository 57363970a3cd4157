#pragma once
// Small integer handles for objects that the system passes around as 32-bit
// numbers (device contexts, brushes, regions, windows). Numbers are never 0,
// never negative and never handed out twice in one run, so a stale handle
// finds nothing instead of someone else's object.
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace platform::gfx {

// The next free handle number, shared by every table of the process.
int32_t nextHandleNumber();

template <class T>
class HandleTable {
 public:
  int32_t add(std::unique_ptr<T> object) {
    if (!object) return 0;
    const int32_t handle = nextHandleNumber();
    if (handle == 0) return 0;  // numbers exhausted
    std::lock_guard lock(m_mutex);
    m_objects.emplace(handle, std::move(object));
    return handle;
  }
  T* get(int32_t handle) const {
    std::lock_guard lock(m_mutex);
    auto it = m_objects.find(handle);
    return it == m_objects.end() ? nullptr : it->second.get();
  }
  // Destroys the object; false when the handle names nothing.
  bool remove(int32_t handle) {
    std::unique_ptr<T> doomed;
    {
      std::lock_guard lock(m_mutex);
      auto it = m_objects.find(handle);
      if (it == m_objects.end()) return false;
      doomed = std::move(it->second);
      m_objects.erase(it);
    }
    return true;  // destroyed outside the lock
  }
  size_t size() const {
    std::lock_guard lock(m_mutex);
    return m_objects.size();
  }

 private:
  mutable std::mutex m_mutex;
  std::unordered_map<int32_t, std::unique_ptr<T>> m_objects;
};

}  // namespace platform::gfx