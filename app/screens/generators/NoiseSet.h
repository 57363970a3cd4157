// The analog synthesizer screen's set file: a flat little-endian record of
// the six switch words, the seven slider values and the XY pad (100 bytes),
// optionally followed by the sixteen-step pattern with the step-length
// scroller values and the trigger slider once more (304 bytes). No header,
// no version: a file is judged by its size and its contents, checked whole
// before anything of it is used.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvan {

struct NoiseSet {
  // NG_MOD1 ... NG_MOD4, NG_RANDOM, NG_PERMUTATE: 1 active, 0 not.
  std::array<int32_t, 6> switches{};
  // NG_WAVE1_PITCH, NG_WAVE2_PITCH, NG_PHASE, NG_BALANCE, NG_TRIGGER,
  // NG_CUT_OFF, NG_D_TUNE, as the sliders hold them.
  std::array<double, 7> sliders{};
  double padTune = 0.0;
  double padTime = 0.0;
  bool hasPattern = false;
  // Entry 0 unused; steps 1 to 16: 0 off, else the pitch 1 to 25.
  std::array<int32_t, 17> stepPitch{};
  // NG_01_16TH_SCROLL ... NG_16_16TH_SCROLL.
  std::array<double, 16> stepScroll{};
  double trigger = 0.0;  // NG_TRIGGER again, after the pattern
};

inline constexpr size_t kNoiseSetShort = 100;
inline constexpr size_t kNoiseSetLong = 304;
inline constexpr int32_t kNoiseSetPitches = 25;

// The file's bytes: 304 with the pattern, 100 without.
std::string EncodeNoiseSet(const NoiseSet& set);
// The set, when the bytes are a whole set: 100 or 304 bytes, switch words
// and the pattern flag 0 or 1 (1 only in 304 bytes), finite numbers and step
// pitches 0 to 25. Anything else gives nothing.
std::optional<NoiseSet> DecodeNoiseSet(std::string_view bytes);

// Reads and checks the file; nothing when it cannot be read or is no set.
std::optional<NoiseSet> ReadNoiseSetFile(const std::string& path);
// Writes the set beside the target and renames it over, so a failed write
// leaves an older file whole; false when it could not be written.
bool WriteNoiseSetFile(const std::string& path, const NoiseSet& set);

}  // namespace korvan
