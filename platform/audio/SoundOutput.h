// Sound output streams: interleaved signed 16-bit frames pulled from a
// producer on the stream's own real-time thread.
//
// A stream is backed by the default PortAudio device or by the null device,
// which consumes frames on a clock without making any sound. The null device
// is used when KORVAN_AUDIO=null is set or when no device can be opened, so
// everything that plays also runs on machines without a sound card.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

// Producer of the frames a stream plays. PullFrames runs on the stream's
// thread; it writes exactly `frames` frames and must not block, allocate,
// throw or touch files.
class SoundPullCallback {
 public:
  virtual void PullFrames(int16_t* out, unsigned frames) noexcept = 0;

 protected:
  ~SoundPullCallback() = default;
};

struct SoundOutputFormat {
  int sampleRate = 44100;
  int channels = 2;
  unsigned framesPerPull = 2048;  // frames handed to the producer per call

  // Rates 1000..384000 Hz, 1..8 channels, 1..65536 frames per pull.
  bool IsValid() const;
};

class SoundOutputStream {
 public:
  virtual ~SoundOutputStream() = default;  // stops and closes the stream

  // Begins pulling frames; false when the stream cannot be started.
  virtual bool Start() = 0;
  // Stops pulling. Returns only after the producer has returned for the last
  // time, so its owner may free what it reads.
  virtual void Stop() = 0;
  virtual bool IsStarted() const = 0;
  virtual bool IsNullDevice() const = 0;
  virtual const SoundOutputFormat& Format() const = 0;
  // Frames handed to the producer since the stream was opened.
  virtual uint64_t FramesPulled() const = 0;
  // Manual null device only: runs `pulls` pulls on the caller's thread at
  // once, as fast as the producer allows. Answers how many ran.
  virtual unsigned PullNow(unsigned pulls) { return 0; }
};

enum class NullClock {
  RealTime,  // a thread of its own pulls one buffer per buffer duration
  Manual,    // nothing pulls until PullNow is called
};

// Asks the system to schedule the calling thread, a stream's own thread, in
// real time (round-robin, below the system's own real-time threads). Never
// allocates, locks or writes: a refusal is only kept, for TellRealtimeRefusal.
// Answers whether the thread now runs in real time.
bool AskRealtimeScheduling() noexcept;
// Said once per process, on an owner's thread: a quiet notice through the
// reporter when a stream's thread was refused real-time scheduling. Answers
// whether it was said now.
bool TellRealtimeRefusal();

// The null device; nullptr only for an invalid format.
std::unique_ptr<SoundOutputStream> OpenNullSoundOutput(const SoundOutputFormat& format,
                                                       SoundPullCallback& producer,
                                                       NullClock clock = NullClock::RealTime);

// The default output device through PortAudio; nullptr when none opens.
std::unique_ptr<SoundOutputStream> OpenDeviceSoundOutput(const SoundOutputFormat& format,
                                                         SoundPullCallback& producer);

// The stream the system plays through: the installed opener when there is
// one, else the null device when KORVAN_AUDIO=null, else the default device,
// falling back to the null device. nullptr only for an invalid format.
std::unique_ptr<SoundOutputStream> OpenSoundOutput(const SoundOutputFormat& format,
                                                   SoundPullCallback& producer);

using SoundOutputOpener = std::function<std::unique_ptr<SoundOutputStream>(
    const SoundOutputFormat& format, SoundPullCallback& producer)>;

// Replaces how OpenSoundOutput opens streams (tests and benchmarks put a
// manual null device there). An empty opener restores the default. Answers
// the opener that was installed before.
SoundOutputOpener SetSoundOutputOpener(SoundOutputOpener opener);

}  // namespace platform
