// The helper libraries' sound output: the engine's DAC under the names the
// helpers use. A stream of the platform layer pulls 16-bit frames from a
// feeder thread, one half buffer at a time, from the render callback (or
// FillBuffer). Play opens the stream when it is not running and switches
// rendering on; Stop switches it off and the stream plays silence.
#pragma once

#include <cstdint>

#include "dsp/DAC.h"

namespace helpers {

using DACRenderCallback = vandrel::DACRenderCallback;

class DAC : public vandrel::DAC {
 public:
  // Each setter closes a running stream; the next Play opens it anew.
  void SetBufferFrames(int32_t frames) { SetBufferSize(frames); }
  // Failures of the stream come as zvac::CZvMessageException.
  void Play() { Start(); }
  void SetFrequencyFactor(float factor) { SetRateFactor(factor); }
  // Stops the stream and returns once the feeder has left.
  void Shutdown() { Release(); }
};

}  // namespace helpers
