// The simple sound call: a WAV file played in the background through the
// platform's sound output (the null device under KORVAN_AUDIO=null), one sound
// at a time. The whole file is read and converted before it starts, so the
// sound thread only copies frames.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvan {

// The frames of a PCM WAV file (8 or 16 bits, 1 to 8 channels) as signed
// 16-bit values.
struct WaveData {
  int32_t sampleRate = 0;
  int32_t channels = 0;
  std::vector<int16_t> samples;  // interleaved
};

// nullopt for anything but a readable PCM WAV file of the supported kinds
// and of at most kMaxWaveBytes bytes.
std::optional<WaveData> ParseWave(std::string_view bytes);
std::optional<WaveData> ReadWaveFile(const std::string& path);
inline constexpr size_t kMaxWaveBytes = 64u << 20;

class SimpleSound {
 public:
  SimpleSound();
  ~SimpleSound();  // stops
  SimpleSound(const SimpleSound&) = delete;
  SimpleSound& operator=(const SimpleSound&) = delete;

  // Stops what plays and starts the file; returns at once. False (and
  // nothing plays) when the file cannot be read or no stream opens.
  bool PlayFile(const std::string& path);
  void Stop();
  // A sound is open and has not reached its end.
  bool Playing() const;
  // A sound is open (playing or played to its end and not yet stopped).
  bool Open() const;
  // Frames of the current sound handed to the output so far.
  uint64_t FramesPlayed() const;
  bool OnNullDevice() const;

 private:
  class Voice;
  std::unique_ptr<Voice> m_voice;
};

}  // namespace korvan
