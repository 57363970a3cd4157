// The device library's openers (PortAudio streams, the ALSA mixer), which
// its entry point hands to platform_base.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "audio/Mixer.h"
#include "audio/SoundInput.h"
#include "audio/SoundOutput.h"

namespace platform {

// The default output device; nullptr when none opens.
std::unique_ptr<SoundOutputStream> OpenPortAudioOutput(const SoundOutputFormat& format,
                                                       SoundPullCallback& producer);
// The default input device, stopped; nullptr when none opens.
std::unique_ptr<SoundInputStream> OpenPortAudioInput(const SoundInputFormat& format);
// The names of the devices that capture (input) or play.
std::vector<std::string> PortAudioDeviceNames(bool input);
// Card 0's mixer; nullptr when there is none.
std::unique_ptr<MixerCard> OpenAlsaCard();

}  // namespace platform
