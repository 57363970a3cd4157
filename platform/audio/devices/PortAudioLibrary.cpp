// PortAudio's library set-up, shared by the output and input streams.
#include "audio/devices/PortAudioLibrary.h"

#include <dlfcn.h>

namespace platform {
namespace {

void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}
void QuietJack(const char*) {}

}  // namespace

// PortAudio's library set-up is reference counted but not thread-safe.
std::mutex& PortAudioLibraryMutex() {
  static std::mutex m;
  return m;
}

// While PortAudio looks for devices, ALSA and JACK print their probing
// (missing cards, no JACK server) on stderr. Their message hooks are set to
// nothing, through the libraries PortAudio already loaded, so only our own
// messages appear; what fails is still told by PortAudio's results.
void QuietDeviceProbing() {
  static bool done = false;
  if (done) return;
  done = true;
  if (void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD)) {
    using AlsaHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    if (auto set = reinterpret_cast<int (*)(AlsaHandler)>(dlsym(alsa, "snd_lib_error_set_handler")))
      set(&QuietAlsa);
    dlclose(alsa);
  }
  if (void* jack = dlopen("libjack.so.0", RTLD_LAZY | RTLD_NOLOAD)) {
    using JackHandler = void (*)(const char*);
    for (const char* name : {"jack_set_error_function", "jack_set_info_function"}) {
      if (auto set = reinterpret_cast<void (*)(JackHandler)>(dlsym(jack, name))) set(&QuietJack);
    }
    dlclose(jack);
  }
}

PortAudioStream::~PortAudioStream() {
  Stop();
  std::lock_guard<std::mutex> lock(PortAudioLibraryMutex());
  if (m_stream != nullptr) Pa_CloseStream(m_stream);
  if (m_initialised) Pa_Terminate();
}

PaError PortAudioStream::Initialise() {
  const PaError result = Pa_Initialize();
  m_initialised = result == paNoError;
  return result;
}

PaError PortAudioStream::Open(const PaStreamParameters* input, const PaStreamParameters* output,
                              double rate, unsigned long framesPerBuffer,
                              PaStreamCallback* callback, void* user) {
  const PaError result =
      Pa_OpenStream(&m_stream, input, output, rate, framesPerBuffer, paClipOff, callback, user);
  if (result != paNoError) m_stream = nullptr;
  return result;
}

bool PortAudioStream::Start() {
  if (m_started) return true;
  if (m_stream == nullptr || Pa_StartStream(m_stream) != paNoError) return false;
  m_started = true;
  return true;
}

void PortAudioStream::Stop() {
  if (!m_started) return;
  Pa_StopStream(m_stream);
  m_started = false;
}

}  // namespace platform
