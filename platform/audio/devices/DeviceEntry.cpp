// The device library's one entry point.
#include "audio/DeviceLibrary.h"
#include "audio/devices/Devices.h"
#include "zvac/Export.h"

// extern "C" keeps the symbol's name unmangled. The table is built once, so the pointer stays
// valid while the library is loaded.
extern "C" KORVAN_EXPORT const platform::DeviceOpeners* KorvanDeviceOpeners() {
  static const platform::DeviceOpeners openers{
      &platform::OpenPortAudioOutput, &platform::OpenPortAudioInput,
      &platform::PortAudioDeviceNames, &platform::OpenAlsaCard};
  return &openers;
}
