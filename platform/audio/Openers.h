// What the sound streams and the mixer share about choosing a device: the
// null devices asked for by KORVAN_AUDIO=null, and an opener that tests
// install in place of the real device.
#pragma once

#include <mutex>
#include <utility>

namespace platform {

// Whether KORVAN_AUDIO=null (any case) asks for the null devices.
bool NullAudioAsked();

// A replaceable opener, read and replaced under a lock from any thread.
template <class Opener>
class InstalledOpener {
 public:
  // Answers the opener installed before.
  Opener Set(Opener opener) {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::swap(m_opener, opener);
    return opener;
  }
  Opener Get() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_opener;
  }

 private:
  mutable std::mutex m_mutex;
  Opener m_opener;
};

}  // namespace platform
