// Sound outputs that play only when told: while a ManualSoundOutputs exists,
// every sound output the system opens is a null device that nothing pulls
// until Pull runs its pulls on the calling thread. Tests and vandrel-cli use
// it to play an exact number of frames without waiting on the wall clock.
#pragma once

#include <cstdint>
#include <memory>

#include "audio/SoundOutput.h"

namespace testsupport {

class ManualSoundOutputs {
 public:
  // Installs the opener; the one before comes back when this object goes.
  ManualSoundOutputs();
  ~ManualSoundOutputs();
  ManualSoundOutputs(const ManualSoundOutputs&) = delete;
  ManualSoundOutputs& operator=(const ManualSoundOutputs&) = delete;

  // Pulls every open output for `frames` more frames (whole pulls, rounded
  // up); answers the pulls run in all.
  uint64_t Pull(uint64_t frames);
  // Outputs open now.
  int OpenCount() const;

  struct Registry;  // the outputs open now, shared with the opener

 private:
  std::shared_ptr<Registry> m_registry;
  platform::SoundOutputOpener m_previous;
};

}  // namespace testsupport
