// Samples and an engine that plays through an output the test pulls, for the
// sample editor's tests.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "editor/SampleEditorEngine.h"
#include "testsupport/Files.h"
#include "testsupport/ManualSound.h"
#include "testsupport/TempDir.h"
#include "testsupport/WaveBytes.h"

namespace vandrel::test {

// Interleaved samples: `frames` frames of `channels` channels, f(frame, channel).
template <class F>
std::vector<int16_t> Samples(int32_t frames, int channels, F f) {
  std::vector<int16_t> out(static_cast<size_t>(frames) * channels);
  for (int32_t i = 0; i < frames; ++i) {
    for (int c = 0; c < channels; ++c) out[static_cast<size_t>(i) * channels + c] = f(i, c);
  }
  return out;
}

inline std::vector<int16_t> Constant(int32_t frames, int16_t value, int channels = 2) {
  return Samples(frames, channels, [value](int32_t, int) { return value; });
}

inline std::vector<int16_t> Sine(int32_t frames, double hz, double amplitude, int channels = 2) {
  return Samples(frames, channels, [=](int32_t i, int) {
    return static_cast<int16_t>(
        std::lround(amplitude * 32767.0 * std::sin(6.283185307179586 * hz * i / 44100.0)));
  });
}

// A WAV file of the samples in `dir`.
inline std::string WaveFileOf(const testsupport::TempDir& dir, const std::string& name,
                              const std::vector<int16_t>& samples, int channels = 1) {
  const std::string path = dir / name;
  testsupport::WriteFile(path, testsupport::WaveBytes(samples, channels));
  return path;
}

// An engine at its own master tempo, playing through a captured output.
struct EngineRig {
  explicit EngineRig(double bpm = 140.0) : tempo(bpm) {}

  // The edit buffer for `stereo` (left, right frames), filled, at 44100 Hz.
  int16_t* Load(const std::vector<int16_t>& stereo) {
    engine.SetEditorSampleRate(44100);
    int16_t* buffer = nullptr;
    if (engine.AlocateEditSample(static_cast<int32_t>(stereo.size() / 2), &buffer) != 0)
      return nullptr;
    std::copy(stereo.begin(), stereo.end(), buffer);
    return buffer;
  }
  std::vector<int16_t> Pull(unsigned frames) { return sound.Pull(frames); }

  testsupport::CapturedSoundOutputs sound;  // first: it outlives the engine's output
  zvac::AtomicCell<double> tempo;
  SampleEditorEngine engine{tempo};
  testsupport::TempDir dir{"sample-editor"};
};

}  // namespace vandrel::test
