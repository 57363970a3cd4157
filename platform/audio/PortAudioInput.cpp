// Sound input through the default PortAudio input device.
#include <portaudio.h>
#include <strings.h>

#include <cstdlib>

#include "audio/PortAudioLibrary.h"
#include "audio/SoundInput.h"

namespace platform {
namespace {

// Captured audio arrives on PortAudio's callback thread as 16-bit frames and is passed on as bytes
// to the base stream. The ring size is sampleRate × bytes per frame × 4, e.g. 705,600 bytes at
// 44100 Hz with 4-byte frames.
class PortAudioInput final : public SoundInputStream {
 public:
  // The ring holds four seconds between two polls.
  explicit PortAudioInput(const SoundInputFormat& format)
      : SoundInputStream(format,
                         static_cast<size_t>(format.sampleRate) * format.BytesPerFrame() * 4) {}

  // Stopping first means no callback runs while the stream is closed; closing and terminating take
  // the library mutex, like opening does.
  ~PortAudioInput() override {
    Stop();
    std::lock_guard<std::mutex> lock(PortAudioLibraryMutex());
    if (m_stream != nullptr) Pa_CloseStream(m_stream);
    if (m_initialised) Pa_Terminate();
  }

  bool Open() {
    std::lock_guard<std::mutex> lock(PortAudioLibraryMutex());
    QuietDeviceProbing();
    if (Pa_Initialize() != paNoError) return false;
    // Set at once so the destructor balances Pa_Initialize even when a later step fails.
    m_initialised = true;
    const PaDeviceIndex device = Pa_GetDefaultInputDevice();
    if (device == paNoDevice) return false;
    const PaDeviceInfo* info = Pa_GetDeviceInfo(device);
    // The default input must offer at least the asked channels, e.g. a mono device refuses a
    // stereo format.
    if (info == nullptr || info->maxInputChannels < m_format.channels) return false;
    PaStreamParameters in{};
    in.device = device;
    in.channelCount = m_format.channels;
    in.sampleFormat = paInt16;
    in.suggestedLatency = info->defaultLowInputLatency;
    // The buffer size is left to PortAudio; the callback sizes each block from the frames it is
    // handed.
    if (Pa_OpenStream(&m_stream, &in, nullptr, m_format.sampleRate, paFramesPerBufferUnspecified,
                      paClipOff, &PortAudioInput::Callback, this) != paNoError) {
      m_stream = nullptr;
      return false;
    }
    return true;
  }

  bool Start() override {
    if (m_started) return true;
    if (Pa_StartStream(m_stream) != paNoError) return false;
    m_started = true;
    return true;
  }

  // Pa_StopStream returns after the last callback has finished.
  void Stop() override {
    if (!m_started) return;
    Pa_StopStream(m_stream);
    m_started = false;
  }

  bool IsNullInput() const override { return false; }

 private:
  static int Callback(const void* input, void*, unsigned long frames,
                      const PaStreamCallbackTimeInfo*, PaStreamCallbackFlags, void* self) {
    auto* me = static_cast<PortAudioInput*>(self);
    // Without input data nothing is passed on; otherwise frames × bytes per frame bytes are.
    if (input != nullptr)
      me->Captured(static_cast<const uint8_t*>(input), frames * me->m_format.BytesPerFrame());
    return paContinue;
  }

  PaStream* m_stream = nullptr;
  bool m_initialised = false;
};

}  // namespace

std::unique_ptr<SoundInputStream> OpenDeviceSoundInput(const SoundInputFormat& format) {
  if (!format.IsValid()) return nullptr;
  auto stream = std::make_unique<PortAudioInput>(format);
  if (!stream->Open()) return nullptr;
  return stream;
}

std::vector<std::string> SoundDeviceNames(bool input) {
  std::vector<std::string> names;
  const char* asked = std::getenv("KORVAN_AUDIO");
  // The same test as KORVAN_AUDIO=null in any case: the null devices list no names.
  if (asked != nullptr && strcasecmp(asked, "null") == 0) return names;
  std::lock_guard<std::mutex> lock(PortAudioLibraryMutex());
  QuietDeviceProbing();
  if (Pa_Initialize() != paNoError) return names;
  for (PaDeviceIndex i = 0; i < Pa_GetDeviceCount(); ++i) {
    const PaDeviceInfo* info = Pa_GetDeviceInfo(i);
    if (info == nullptr || info->name == nullptr) continue;
    if ((input ? info->maxInputChannels : info->maxOutputChannels) > 0)
      names.emplace_back(info->name);
  }
  // Each listing initialises and terminates the library itself, so no library state is left behind
  // between calls.
  Pa_Terminate();
  return names;
}

}  // namespace platform
