#include "audio/SoundOutput.h"

#include <strings.h>
#include <cstdlib>

#include "audio/Openers.h"

namespace platform {

bool SoundOutputFormat::IsValid() const {
  return sampleRate >= 1000 && sampleRate <= 384000 && channels >= 1 && channels <= 8 &&
         framesPerPull >= 1 && framesPerPull <= 65536;
}

bool NullAudioAsked() {
  const char* asked = std::getenv("KORVAN_AUDIO");
  return asked != nullptr && strcasecmp(asked, "null") == 0;
}

namespace {

InstalledOpener<SoundOutputOpener>& Installed() {
  static InstalledOpener<SoundOutputOpener> opener;
  return opener;
}

}  // namespace

SoundOutputOpener SetSoundOutputOpener(SoundOutputOpener opener) {
  return Installed().Set(std::move(opener));
}

std::unique_ptr<SoundOutputStream> OpenSoundOutput(const SoundOutputFormat& format,
                                                   SoundPullCallback& producer) {
  if (!format.IsValid()) return nullptr;
  const SoundOutputOpener opener = Installed().Get();
  if (opener) return opener(format, producer);
  if (!NullAudioAsked()) {
    if (auto device = OpenDeviceSoundOutput(format, producer)) return device;
  }
  return OpenNullSoundOutput(format, producer, NullClock::RealTime);
}

}  // namespace platform
