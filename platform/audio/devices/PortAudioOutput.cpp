// Sound output through the default PortAudio device.
#include <portaudio.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>

#include "audio/SoundOutput.h"
#include "audio/devices/Devices.h"
#include "audio/devices/PortAudioLibrary.h"
#include "zvac/ZvException.h"

namespace platform {
namespace {

// Reported once per process: without a device the system plays on the null device.
void ReportNoDevice(const char* why) {
  static std::atomic<bool> reported{false};
  if (reported.exchange(true)) return;
  const std::string text =
      std::string("No sound device could be opened (") + why + "); playing without sound.";
  zvac::ZvSendReport(zvac::zvReportInfo, "Sound output", text.c_str());
}

class PortAudioOutput final : public SoundOutputStream {
 public:
  PortAudioOutput(const SoundOutputFormat& format, SoundPullCallback& producer)
      : m_format(format), m_producer(producer) {}

  bool Open() {
    std::lock_guard<std::mutex> lock(PortAudioLibraryMutex());
    QuietDeviceProbing();
    const PaError init = m_pa.Initialise();
    if (init != paNoError) {
      ReportNoDevice(Pa_GetErrorText(init));
      return false;
    }
    PaDeviceIndex device = Pa_GetDefaultOutputDevice();
    if (device == paNoDevice) {
      ReportNoDevice("no default output device");
      return false;
    }
    const PaDeviceInfo* info = Pa_GetDeviceInfo(device);
    if (info == nullptr || info->maxOutputChannels < m_format.channels) {
      ReportNoDevice("the default device has too few channels");
      return false;
    }
    PaStreamParameters out{};
    out.device = device;
    out.channelCount = m_format.channels;
    out.sampleFormat = paInt16;
    // Two pulls in flight, like a buffer of two halves.
    out.suggestedLatency =
        std::max(info->defaultLowOutputLatency, 2.0 * m_format.framesPerPull / m_format.sampleRate);
    out.hostApiSpecificStreamInfo = nullptr;
    const PaError err = m_pa.Open(nullptr, &out, m_format.sampleRate, m_format.framesPerPull,
                                  &PortAudioOutput::Callback, this);
    if (err != paNoError) {
      ReportNoDevice(Pa_GetErrorText(err));
      return false;
    }
    return true;
  }

  bool Start() override { return m_pa.Start(); }
  void Stop() override { m_pa.Stop(); }
  bool IsStarted() const override { return m_pa.IsStarted(); }
  bool IsNullDevice() const override { return false; }
  const SoundOutputFormat& Format() const override { return m_format; }
  uint64_t FramesPulled() const override { return m_pulled.load(std::memory_order_acquire); }

 private:
  static int Callback(const void*, void* output, unsigned long frames,
                      const PaStreamCallbackTimeInfo*, PaStreamCallbackFlags, void* self) {
    auto* me = static_cast<PortAudioOutput*>(self);
    // The device's thread asks once for real-time scheduling.
    if (!me->m_askedRealtime) {
      me->m_askedRealtime = true;
      AskRealtimeScheduling();
    }
    me->m_producer.PullFrames(static_cast<int16_t*>(output), static_cast<unsigned>(frames));
    me->m_pulled.fetch_add(frames, std::memory_order_acq_rel);
    return paContinue;
  }

  SoundOutputFormat m_format;
  SoundPullCallback& m_producer;
  std::atomic<uint64_t> m_pulled{0};
  bool m_askedRealtime = false;  // the callback's own
  // Last, so the stream stops before what its callback uses goes.
  PortAudioStream m_pa;
};

}  // namespace

std::unique_ptr<SoundOutputStream> OpenPortAudioOutput(const SoundOutputFormat& format,
                                                       SoundPullCallback& producer) {
  if (!format.IsValid()) return nullptr;
  auto stream = std::make_unique<PortAudioOutput>(format, producer);
  if (!stream->Open()) return nullptr;
  return stream;
}

}  // namespace platform
