// PortAudio's library set-up, shared by the output and input streams.
#pragma once

#include <mutex>

namespace platform {

// Held around Pa_Initialize, Pa_Terminate and opening or closing a stream:
// PortAudio's set-up is reference counted but not thread-safe.
std::mutex& PortAudioLibraryMutex();
// Silences ALSA's and JACK's own device probing messages (once per process);
// call with the mutex held, after PortAudio (or ALSA) is loaded.
void QuietDeviceProbing();

}  // namespace platform
