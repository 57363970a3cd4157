// Sound input streams: 16-bit samples captured from a device into buffers the
// caller queues, in the order queued, the way a polled wave input works.
//
// The device writes what it captures into a ring on its own thread; the
// caller's thread moves it into the queued buffers when it polls (Poll), so
// buffers and their done marks are only ever touched by the caller.
//
// A stream is backed by the default PortAudio input device or by the null
// input, which captures nothing by itself: whoever holds it feeds samples with
// Feed (tests play a ramp through it). The null input is used when
// KORVAN_AUDIO=null is set; without a device, OpenSoundInput gives nullptr.
// With KORVAN_AUDIO_INPUT naming a 16-bit PCM WAV of the stream's rate and
// channels, the null input plays that file in real time from its start, then
// silence, as if a device captured it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct SoundInputFormat {
  int sampleRate = 44100;
  int channels = 1;

  // Rates 1000..384000 Hz, 1..8 channels.
  bool IsValid() const;
  uint32_t BytesPerFrame() const { return 2u * static_cast<uint32_t>(channels); }
};

// One buffer the stream fills. The caller owns the bytes and must keep them
// alive while the buffer is queued.
struct SoundInputBuffer {
  uint8_t* data = nullptr;
  uint32_t capacity = 0;  // bytes; filled in whole frames
  uint32_t recorded = 0;  // bytes the stream put there
  bool done = false;      // full, or handed back by Reset
};

class SoundInputStream {
 public:
  virtual ~SoundInputStream() = default;  // stops and closes the device

  // Queues a buffer behind the others; it is filled from its start. false for
  // a buffer without bytes or room for a frame.
  bool Queue(SoundInputBuffer& buffer);
  virtual bool Start() = 0;
  virtual void Stop() = 0;
  // Stops, moves what was captured into the queued buffers and hands every
  // queued buffer back marked done (with what it holds).
  void Reset();
  // Moves what the device captured into the queued buffers, marking each
  // full one done. Only the caller's thread.
  void Poll();
  // Bytes moved into buffers since the stream was opened.
  uint64_t Position() const { return m_position; }
  bool IsStarted() const { return m_started; }
  virtual bool IsNullInput() const = 0;
  const SoundInputFormat& Format() const { return m_format; }

  // Null input only: captures these samples (whole frames) as the device
  // would, while started; answers false elsewhere or while stopped.
  virtual bool Feed(const int16_t* samples, size_t count) { return false; }

 protected:
  // ringBytes: what the device may capture between two polls.
  SoundInputStream(const SoundInputFormat& format, size_t ringBytes);
  // Called at the start of each Poll on the caller's thread: an input that
  // captures by the clock delivers what is due.
  virtual void Pump() {}
  // The device's side: any one thread. Bytes that do not fit are dropped.
  void Captured(const uint8_t* bytes, size_t count) noexcept;

  SoundInputFormat m_format;
  bool m_started = false;

 private:
  struct Ring;
  std::shared_ptr<Ring> m_ring;
  std::vector<SoundInputBuffer*> m_queue;
  uint64_t m_position = 0;
};

// The null input, stopped; it plays the file of KORVAN_AUDIO_INPUT when that
// names a WAV it can play (see above).
std::unique_ptr<SoundInputStream> OpenNullSoundInput(const SoundInputFormat& format);
// The null input playing these samples (whole frames) once it is started:
// what is due by the clock (milliseconds, any origin) at each poll, then
// silence.
std::unique_ptr<SoundInputStream> OpenPlayingNullSoundInput(
    const SoundInputFormat& format, std::vector<int16_t> samples,
    std::function<uint64_t()> clockMilliseconds);
// The samples of a 16-bit PCM WAV file with the format's rate and channels;
// nothing when the file cannot be read or has another format.
std::optional<std::vector<int16_t>> ReadInputWave(const std::string& path,
                                                  const SoundInputFormat& format);
// The default input device through PortAudio, stopped; nullptr when none opens.
std::unique_ptr<SoundInputStream> OpenDeviceSoundInput(const SoundInputFormat& format);

// The installed opener when there is one, else the null input when
// KORVAN_AUDIO=null, else the default device. nullptr for an invalid format
// or when no device opens.
std::unique_ptr<SoundInputStream> OpenSoundInput(const SoundInputFormat& format);

// The names of the system's sound devices that capture (input) or play;
// none under KORVAN_AUDIO=null or without devices.
std::vector<std::string> SoundDeviceNames(bool input);

using SoundInputOpener =
    std::function<std::unique_ptr<SoundInputStream>(const SoundInputFormat& format)>;
// Replaces how OpenSoundInput opens streams (tests: no device, or a null
// input they keep hold of). An empty opener restores the default. Answers the
// opener installed before.
SoundInputOpener SetSoundInputOpener(SoundInputOpener opener);

}  // namespace platform
