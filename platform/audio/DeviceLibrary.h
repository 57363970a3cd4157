// The sound devices live in a library of their own, libplatform_devices.so
// (PortAudio for streams, ALSA for the mixer), loaded beside this one the
// first time a real device is asked for. A process that only uses the null
// devices (an export, the tests) never loads PortAudio, ALSA or JACK.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "audio/Mixer.h"
#include "audio/SoundInput.h"
#include "audio/SoundOutput.h"

namespace platform {

// What the device library offers, answered by its entry point.
struct DeviceOpeners {
  std::unique_ptr<SoundOutputStream> (*output)(const SoundOutputFormat& format,
                                               SoundPullCallback& producer);
  std::unique_ptr<SoundInputStream> (*input)(const SoundInputFormat& format);
  std::vector<std::string> (*names)(bool input);
  std::unique_ptr<MixerCard> (*mixer)();
};

// The entry point's name and type.
inline constexpr const char* kDeviceOpenersEntry = "KorvanDeviceOpeners";
using DeviceOpenersEntry = const DeviceOpeners* (*)();

// The file name of the device library, found in the folder of this library.
inline constexpr const char* kDeviceLibraryName = "libplatform_devices.so";

// The device library's openers, loaded on the first call (thread-safe); null
// when it cannot be loaded (reported once: the system then plays on the null
// device, without a mixer).
const DeviceOpeners* DeviceLibrary();

}  // namespace platform
