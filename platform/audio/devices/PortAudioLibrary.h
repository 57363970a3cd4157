// PortAudio's library set-up, shared by the output and input streams.
#pragma once

#include <portaudio.h>

#include <mutex>

namespace platform {

// Held around Pa_Initialize, Pa_Terminate and opening or closing a stream:
// PortAudio's set-up is reference counted but not thread-safe.
std::mutex& PortAudioLibraryMutex();
// Silences ALSA's and JACK's own device probing messages (once per process);
// call with the mutex held, after PortAudio (or ALSA) is loaded.
void QuietDeviceProbing();

// One stream and the library set-up it holds: the device streams open it,
// start and stop it; going, it stops, closes and lets the library go.
class PortAudioStream {
 public:
  PortAudioStream() = default;
  PortAudioStream(const PortAudioStream&) = delete;
  PortAudioStream& operator=(const PortAudioStream&) = delete;
  ~PortAudioStream();

  // Pa_Initialize (with the mutex held); paNoError or why it failed.
  PaError Initialise();
  // Pa_OpenStream into this holder (with the mutex held).
  PaError Open(const PaStreamParameters* input, const PaStreamParameters* output, double rate,
               unsigned long framesPerBuffer, PaStreamCallback* callback, void* user);
  bool Start();
  // Pa_StopStream returns after the last callback has finished.
  void Stop();
  bool IsStarted() const { return m_started; }

 private:
  PaStream* m_stream = nullptr;
  bool m_initialised = false;
  bool m_started = false;
};

}  // namespace platform
