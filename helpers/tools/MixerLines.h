// The tools library's mixer routines over card 0's simple mixer, opened for
// each call: the output volume (the wave-out line "PCM", else "Master"), the
// recording level of the microphone or CD source, and the recording source
// (the card's capture source list, else its capture switches). Volumes cross
// as 0 to 65535. Without a card the routines give their no-mixer results.
#pragma once

#include <cstdint>

namespace zvtool {

// flags: bit 0 write (else read), bit 1 the line's own volume (the same here),
// bit 2 then also the last capture line and the CD line (the values are
// those of the last). Reading starts from 32767 for both values. Always 0.
int32_t MixerVolume(int32_t* left, int32_t* right, int32_t flags);
// flags: bit 0 write, bit 1 the CD source instead of the microphone. Reading
// answers the level 0 to 65535; writing and every failure answer 0.
int32_t MixerInput(int32_t level, int32_t flags);
// 0 the microphone, 1 the CD source. Always 0.
int32_t SelectInput(int32_t source);
// Selects every source whose name begins with the text (any case) and clears
// the others: 1 when one matched, else 0.
int32_t SelectInput2(const char* name);

}  // namespace zvtool
