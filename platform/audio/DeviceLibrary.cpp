// Loads the sound device library from this library's own folder and forwards
// the device openers to it.
#include "audio/DeviceLibrary.h"

#include <dlfcn.h>

#include <string>

#include "audio/Openers.h"
#include "zvac/ZvException.h"

namespace platform {
namespace {

// The folder this library was loaded from, with its final '/'; empty when it
// cannot be told.
std::string OwnFolder() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<const void*>(&OwnFolder), &info) == 0 || info.dli_fname == nullptr)
    return std::string();
  const std::string path = info.dli_fname;
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

const DeviceOpeners* Load() {
  // By its full path beside this library: no search path decides which
  // library plays the sound.
  const std::string folder = OwnFolder();
  std::string why;
  if (folder.empty()) {
    why = "the program's library folder is unknown";
  } else if (void* library = dlopen((folder + kDeviceLibraryName).c_str(), RTLD_NOW | RTLD_LOCAL)) {
    // Kept loaded for the rest of the process: its streams may outlive any owner.
    if (auto entry = reinterpret_cast<DeviceOpenersEntry>(dlsym(library, kDeviceOpenersEntry)))
      if (const DeviceOpeners* openers = entry()) return openers;
    why = std::string(kDeviceLibraryName) + " has no device openers";
  } else {
    const char* error = dlerror();
    why = error != nullptr ? error : kDeviceLibraryName;
  }
  const std::string text = "The sound device library could not be loaded (" + why +
                           "); playing without sound and without a mixer.";
  zvac::ZvSendReport(zvac::zvReportInfo, "Sound output", text.c_str());
  return nullptr;
}

}  // namespace

const DeviceOpeners* DeviceLibrary() {
  static const DeviceOpeners* const openers = Load();
  return openers;
}

std::unique_ptr<SoundOutputStream> OpenDeviceSoundOutput(const SoundOutputFormat& format,
                                                         SoundPullCallback& producer) {
  const DeviceOpeners* openers = DeviceLibrary();
  return openers != nullptr ? openers->output(format, producer) : nullptr;
}

std::unique_ptr<SoundInputStream> OpenDeviceSoundInput(const SoundInputFormat& format) {
  const DeviceOpeners* openers = DeviceLibrary();
  return openers != nullptr ? openers->input(format) : nullptr;
}

std::vector<std::string> SoundDeviceNames(bool input) {
  if (NullAudioAsked()) return {};
  const DeviceOpeners* openers = DeviceLibrary();
  return openers != nullptr ? openers->names(input) : std::vector<std::string>();
}

std::unique_ptr<MixerCard> OpenAlsaMixer() {
  const DeviceOpeners* openers = DeviceLibrary();
  return openers != nullptr ? openers->mixer() : nullptr;
}

}  // namespace platform
