// Sound outputs that play only when told: while a ManualSoundOutputs exists,
// every sound output the system opens is a null device that nothing pulls
// until Pull runs its pulls on the calling thread. Tests and vandrel-cli use
// it to play an exact number of frames without waiting on the wall clock.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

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

// Sound outputs whose frames the test reads: while a CapturedSoundOutputs
// exists, every sound output the system opens plays only when Pull runs its
// producer on the calling thread, and Pull answers what it produced.
class CapturedSoundOutputs {
 public:
  CapturedSoundOutputs();
  ~CapturedSoundOutputs();
  CapturedSoundOutputs(const CapturedSoundOutputs&) = delete;
  CapturedSoundOutputs& operator=(const CapturedSoundOutputs&) = delete;

  // `frames` frames (0: one pull's worth) of the output opened last,
  // interleaved; samples the producer left unwritten read 0x5555. Empty when
  // the output is not open and started.
  std::vector<int16_t> Pull(unsigned frames = 0);
  // The same into the caller's room for `frames` frames; false (and nothing
  // written) when the output is not open and started. Allocates nothing.
  bool Pull(int16_t* out, unsigned frames);
  // Outputs opened so far.
  int OpenedCount() const;
  // The format of the output opened last (the default one when none is open).
  platform::SoundOutputFormat Format() const;

  struct State;  // the output opened last, shared with the opener

 private:
  std::shared_ptr<State> m_state;
  platform::SoundOutputOpener m_previous;
};

}  // namespace testsupport
