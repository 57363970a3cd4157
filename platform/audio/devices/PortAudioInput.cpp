// Sound input through the default PortAudio input device.
#include <portaudio.h>

#include "audio/Openers.h"
#include "audio/SoundInput.h"
#include "audio/devices/Devices.h"
#include "audio/devices/PortAudioLibrary.h"

namespace platform {
namespace {

// The ring holds four seconds. Example: 48000 Hz stereo gives 48000 * 4 * 4 = 768000 bytes.
class PortAudioInput final : public SoundInputStream {
 public:
  // The ring holds four seconds between two polls.
  explicit PortAudioInput(const SoundInputFormat& format)
      : SoundInputStream(format,
                         static_cast<size_t>(format.sampleRate) * format.BytesPerFrame() * 4) {}

  bool Open() {
    // PortAudio's set-up is not thread-safe, so the whole open runs under the shared mutex.
    // Initialise must succeed before devices can be queried.
    std::lock_guard<std::mutex> lock(PortAudioLibraryMutex());
    QuietDeviceProbing();
    if (m_pa.Initialise() != paNoError) return false;
    const PaDeviceIndex device = Pa_GetDefaultInputDevice();
    if (device == paNoDevice) return false;
    const PaDeviceInfo* info = Pa_GetDeviceInfo(device);
    // A device with fewer input channels than the format asks for is refused rather than opened.
    if (info == nullptr || info->maxInputChannels < m_format.channels) return false;
    PaStreamParameters in{};
    in.device = device;
    in.channelCount = m_format.channels;
    in.sampleFormat = paInt16;
    in.suggestedLatency = info->defaultLowInputLatency;
    // PortAudio picks the buffer size, and the callback gets this stream as its user data.
    return m_pa.Open(&in, nullptr, m_format.sampleRate, paFramesPerBufferUnspecified,
                     &PortAudioInput::Callback, this) == paNoError;
  }

  bool Start() override { return m_started = m_pa.Start(); }
  void Stop() override {
    m_pa.Stop();
    m_started = false;
  }

  bool IsNullInput() const override { return false; }

 private:
  // Runs on PortAudio's thread and only hands bytes to the ring. A null input block is skipped,
  // and the stream always continues.
  static int Callback(const void* input, void*, unsigned long frames,
                      const PaStreamCallbackTimeInfo*, PaStreamCallbackFlags, void* self) {
    auto* me = static_cast<PortAudioInput*>(self);
    if (input != nullptr)
      me->Captured(static_cast<const uint8_t*>(input), frames * me->m_format.BytesPerFrame());
    return paContinue;
  }

  PortAudioStream m_pa;
};

}  // namespace

std::unique_ptr<SoundInputStream> OpenPortAudioInput(const SoundInputFormat& format) {
  if (!format.IsValid()) return nullptr;
  auto stream = std::make_unique<PortAudioInput>(format);
  if (!stream->Open()) return nullptr;
  return stream;
}

std::vector<std::string> PortAudioDeviceNames(bool input) {
  std::vector<std::string> names;
  if (NullAudioAsked()) return names;
  // Initialise and terminate run around the listing under the mutex, so open streams keep their
  // own reference to the library.
  std::lock_guard<std::mutex> lock(PortAudioLibraryMutex());
  QuietDeviceProbing();
  if (Pa_Initialize() != paNoError) return names;
  for (PaDeviceIndex i = 0; i < Pa_GetDeviceCount(); ++i) {
    const PaDeviceInfo* info = Pa_GetDeviceInfo(i);
    if (info == nullptr || info->name == nullptr) continue;
    if ((input ? info->maxInputChannels : info->maxOutputChannels) > 0)
      names.emplace_back(info->name);
  }
  Pa_Terminate();
  return names;
}

}  // namespace platform
