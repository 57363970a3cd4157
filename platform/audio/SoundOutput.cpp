#include "audio/SoundOutput.h"

#include <strings.h>
#include <cstdlib>
#include <mutex>

namespace platform {

bool SoundOutputFormat::IsValid() const {
  return sampleRate >= 1000 && sampleRate <= 384000 && channels >= 1 && channels <= 8 &&
         framesPerPull >= 1 && framesPerPull <= 65536;
}

namespace {

std::mutex& OpenerMutex() {
  static std::mutex m;
  return m;
}

SoundOutputOpener& InstalledOpener() {
  static SoundOutputOpener opener;
  return opener;
}

bool NullDeviceAsked() {
  const char* asked = std::getenv("KORVAN_AUDIO");
  return asked != nullptr && strcasecmp(asked, "null") == 0;
}

}  // namespace

SoundOutputOpener SetSoundOutputOpener(SoundOutputOpener opener) {
  std::lock_guard<std::mutex> lock(OpenerMutex());
  SoundOutputOpener previous = std::move(InstalledOpener());
  InstalledOpener() = std::move(opener);
  return previous;
}

std::unique_ptr<SoundOutputStream> OpenSoundOutput(const SoundOutputFormat& format,
                                                   SoundPullCallback& producer) {
  if (!format.IsValid()) return nullptr;
  SoundOutputOpener opener;
  {
    std::lock_guard<std::mutex> lock(OpenerMutex());
    opener = InstalledOpener();
  }
  if (opener) return opener(format, producer);
  if (!NullDeviceAsked()) {
    if (auto device = OpenDeviceSoundOutput(format, producer)) return device;
  }
  return OpenNullSoundOutput(format, producer, NullClock::RealTime);
}

}  // namespace platform
