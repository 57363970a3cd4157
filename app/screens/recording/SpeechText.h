// The voice generator's speech text file: plain Windows-1252 text, every line
// ended by CR LF. Lines 1 to 3 hold speed, tune and volume divided by 10
// (written with a point, at most one decimal digit), line 4 the 0-based voice
// index, line 5 to the end the text to speak. Read files are bounded and
// checked whole before anything of them is used.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvan {

struct SpeechText {
  // The scroller values 0 to 1000 as the file gives them back: the number of
  // the line rounded (halves to even) and multiplied by 10.
  int32_t speed = 500;
  int32_t tune = 500;
  int32_t volume = 500;
  // The stored voice index; nothing when line 4 holds no whole number.
  std::optional<int32_t> voice;
  // UTF-8; several lines keep their CR LF breaks.
  std::string text;
};

// A speech file larger than this is refused (and never written).
inline constexpr size_t kSpeechTextMaxBytes = size_t(1) << 20;

// "50", "62", "48.5" for 500, 620, 485.
std::string SpeechNumber(int32_t value);
// The file's bytes.
std::string EncodeSpeechText(const SpeechText& speech);
// The speech, when the bytes hold at least four lines and lines 1 to 3 are
// numbers from 0 to 100 (a point or a comma before the decimals).
std::optional<SpeechText> DecodeSpeechText(std::string_view bytes);

// Reads and checks the file; nothing when it cannot be read or is no speech file.
std::optional<SpeechText> ReadSpeechTextFile(const std::string& path);
// Writes beside the target and renames over it; false when nothing was written.
bool WriteSpeechTextFile(const std::string& path, const SpeechText& speech);

}  // namespace korvan
