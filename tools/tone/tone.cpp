// korvan-tone: plays a one-second 440 Hz sine through the engine's DAC and
// the default sound device, to check that sound comes out of a machine.
//
// Usage: korvan-tone [seconds]   (default 1; at most 10)
// With KORVAN_AUDIO=null, or when no device opens, the tone goes to the null
// device and nothing is heard; the tool says so.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "dsp/DAC.h"

namespace {

class Sine final : public vandrel::DACRenderCallback {
 public:
  int Render(int16_t* out, int frames) override {
    constexpr double kStep = 2.0 * 3.14159265358979323846 * 440.0 / 44100.0;
    for (int i = 0; i < frames; ++i) {
      const auto s = static_cast<int16_t>(std::lrint(0.3 * 32767.0 * std::sin(m_phase)));
      out[2 * i] = out[2 * i + 1] = s;
      m_phase = std::fmod(m_phase + kStep, 2.0 * 3.14159265358979323846);
    }
    return frames;
  }

 private:
  double m_phase = 0.0;
};

}  // namespace

int main(int argc, char** argv) {
  double seconds = 1.0;
  if (argc > 1) {
    char* end = nullptr;
    seconds = std::strtod(argv[1], &end);
    if (end == argv[1] || *end != '\0' || !(seconds > 0.0) || seconds > 10.0) {
      std::fprintf(stderr, "usage: korvan-tone [seconds]   (more than 0, at most 10)\n");
      return 2;
    }
  }
  Sine sine;
  vandrel::DAC dac;
  dac.SetSampleRate(44100);
  dac.SetBufferSize(2048);
  dac.SetChannels(2);
  dac.SetRenderCallback(&sine);
  try {
    dac.Start();
  } catch (const char* text) {
    std::fprintf(stderr, "korvan-tone: %s\n", text);
    return 1;
  }
  const bool silent = dac.Output()->IsNullDevice();
  std::printf("playing 440 Hz for %g s on %s\n", seconds,
              silent ? "the null device (no sound is heard)" : "the default sound device");
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  dac.Release();
  return 0;
}
