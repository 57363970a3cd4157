// Sound output through the default PortAudio device.
#include <portaudio.h>

#include <algorithm>
#include <atomic>
#include <mutex>

#include "audio/SoundOutput.h"

namespace platform {
namespace {

// PortAudio's library set-up is reference counted but not thread-safe.
std::mutex& LibraryMutex() {
  static std::mutex m;
  return m;
}

// Plays by letting PortAudio's callback thread ask the producer for each block, written straight
// into the device buffer; FramesPulled counts the frames handed over.
class PortAudioOutput final : public SoundOutputStream {
 public:
  PortAudioOutput(const SoundOutputFormat& format, SoundPullCallback& producer)
      : format_(format), producer_(producer) {}

  // Stopping before closing means no callback can reach the producer while the stream goes away;
  // Pa_Terminate pairs with the Pa_Initialize in Open.
  ~PortAudioOutput() override {
    Stop();
    std::lock_guard<std::mutex> lock(LibraryMutex());
    if (stream_ != nullptr) Pa_CloseStream(stream_);
    if (initialised_) Pa_Terminate();
  }

  bool Open() {
    std::lock_guard<std::mutex> lock(LibraryMutex());
    if (Pa_Initialize() != paNoError) return false;
    // Set right after success so the destructor terminates the library even when the device checks
    // below fail.
    initialised_ = true;
    PaDeviceIndex device = Pa_GetDefaultOutputDevice();
    if (device == paNoDevice) return false;
    const PaDeviceInfo* info = Pa_GetDeviceInfo(device);
    // Refuses a default device with fewer output channels than the format.
    if (info == nullptr || info->maxOutputChannels < format_.channels) return false;
    PaStreamParameters out{};
    out.device = device;
    out.channelCount = format_.channels;
    // Samples are interleaved 16-bit. The latency is at least two pulls' time, e.g. 512 frames at
    // 48000 Hz gives about 21.3 ms, or the device's low latency when that is longer.
    out.sampleFormat = paInt16;
    // Two pulls in flight, like a buffer of two halves.
    out.suggestedLatency = std::max(info->defaultLowOutputLatency,
                                    2.0 * format_.framesPerPull / format_.sampleRate);
    out.hostApiSpecificStreamInfo = nullptr;
    // Output only, with framesPerPull frames per callback so each block matches one pull of the
    // producer.
    PaError err = Pa_OpenStream(&stream_, nullptr, &out, format_.sampleRate, format_.framesPerPull,
                                paClipOff, &PortAudioOutput::Callback, this);
    if (err != paNoError) {
      stream_ = nullptr;
      return false;
    }
    return true;
  }

  bool Start() override {
    if (started_) return true;
    if (Pa_StartStream(stream_) != paNoError) return false;
    started_ = true;
    return true;
  }

  // Pa_StopStream returns after the last callback has finished.
  void Stop() override {
    if (!started_) return;
    Pa_StopStream(stream_);
    started_ = false;
  }

  bool IsStarted() const override { return started_; }
  bool IsNullDevice() const override { return false; }
  const SoundOutputFormat& Format() const override { return format_; }
  uint64_t FramesPulled() const override { return pulled_.load(std::memory_order_acquire); }

 private:
  static int Callback(const void*, void* output, unsigned long frames, const PaStreamCallbackTimeInfo*,
                      PaStreamCallbackFlags, void* self) {
    auto* me = static_cast<PortAudioOutput*>(self);
    me->producer_.PullFrames(static_cast<int16_t*>(output), static_cast<unsigned>(frames));
    // Atomic because FramesPulled is read from other threads while this callback adds to it.
    me->pulled_.fetch_add(frames, std::memory_order_acq_rel);
    return paContinue;
  }

  SoundOutputFormat format_;
  SoundPullCallback& producer_;
  PaStream* stream_ = nullptr;
  bool initialised_ = false;
  bool started_ = false;
  std::atomic<uint64_t> pulled_{0};
};

}  // namespace

std::unique_ptr<SoundOutputStream> OpenDeviceSoundOutput(const SoundOutputFormat& format,
                                                         SoundPullCallback& producer) {
  // An invalid format or a failed Open answers nullptr; the half-opened stream's destructor then
  // releases what Open took.
  if (!format.IsValid()) return nullptr;
  auto stream = std::make_unique<PortAudioOutput>(format, producer);
  if (!stream->Open()) return nullptr;
  return stream;
}

}  // namespace platform
