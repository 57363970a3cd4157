#include "screens/recording/SpeechText.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "foundation/forms/Cp1252.h"
#include "foundation/forms/FileSystem.h"
#include "foundation/forms/Forms.h"
#include "foundation/toolbox/SaveBeside.h"

namespace korvan {

namespace {

constexpr const char* kCrLf = "\r\n";
constexpr double kLineMax = 100.0;

// The lines of the bytes: ended by CR LF or LF; the last line's end is
// optional and makes no empty line after it.
std::vector<std::string_view> Lines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  size_t at = 0;
  // For example, "a\r\nb\n" gives "a" and "b", "a\n\n" gives "a" and an empty line, and empty
  // bytes give no lines at all.
  while (at < bytes.size()) {
    size_t end = bytes.find('\n', at);
    const size_t next = end == std::string_view::npos ? bytes.size() : end + 1;
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    at = next;
  }
  return lines;
}

// A setting line: a plain decimal number (point or comma) from 0 to 100.
std::optional<int32_t> Setting(std::string_view line) {
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  // After trimming, more than 32 characters are refused before the copy is made.
  if (line.empty() || line.size() > 32) return std::nullopt;
  std::string text(line);
  int digits = 0;
  int separators = 0;
  for (char& c : text) {
    if (c >= '0' && c <= '9') {
      ++digits;
    } else if (c == '.' || c == ',') {
      // The comma becomes a point, so strtod reads "48,5" the same as "48.5".
      c = '.';
      ++separators;
    } else {
      return std::nullopt;
    }
  }
  // A lone "." or a value like "1.2.3" is refused here.
  if (digits == 0 || separators > 1) return std::nullopt;
  const double value = std::strtod(text.c_str(), nullptr);
  if (!std::isfinite(value) || value < 0.0 || value > kLineMax) return std::nullopt;
  // Example: "62" parses to 62.0, which gives 620.
  return CLng(value) * 10;
}

std::optional<int32_t> WholeNumber(std::string_view line) {
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  const bool negative = !line.empty() && line.front() == '-';
  if (negative) line.remove_prefix(1);
  // At most nine digits, so value * 10 + digit never leaves 32 bits. A lone "-" is empty after its
  // sign and is refused.
  if (line.empty() || line.size() > 9) return std::nullopt;
  int32_t value = 0;
  for (const char c : line) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return negative ? -value : value;
}

}  // namespace

std::string SpeechNumber(int32_t value) {
  const int64_t v = value;
  // Working in 64 bits keeps the negation of the lowest int32_t from overflowing. Examples: -5
  // gives "-0.5" and 620 gives "62".
  const int64_t whole = (v < 0 ? -v : v) / 10;
  const int64_t tenth = (v < 0 ? -v : v) % 10;
  std::string text = (v < 0 ? "-" : "") + std::to_string(whole);
  if (tenth != 0) text += "." + std::to_string(tenth);
  return text;
}

std::string EncodeSpeechText(const SpeechText& speech) {
  std::string out;
  out += SpeechNumber(speech.speed) + kCrLf;
  out += SpeechNumber(speech.tune) + kCrLf;
  out += SpeechNumber(speech.volume) + kCrLf;
  // A voice that is not set is written as 0.
  out += std::to_string(speech.voice.value_or(0)) + kCrLf;
  out += Utf8ToCp1252(speech.text) + kCrLf;
  return out;
}

std::optional<SpeechText> DecodeSpeechText(std::string_view bytes) {
  if (bytes.size() > kSpeechTextMaxBytes) return std::nullopt;
  const std::vector<std::string_view> lines = Lines(bytes);
  // Fewer than four lines are refused. Exactly four lines decode with an empty text.
  if (lines.size() < 4) return std::nullopt;
  SpeechText speech;
  const std::optional<int32_t> speed = Setting(lines[0]);
  const std::optional<int32_t> tune = Setting(lines[1]);
  const std::optional<int32_t> volume = Setting(lines[2]);
  if (!speed || !tune || !volume) return std::nullopt;
  speech.speed = *speed;
  speech.tune = *tune;
  speech.volume = *volume;
  speech.voice = WholeNumber(lines[3]);
  std::string text;
  for (size_t i = 4; i < lines.size(); ++i) {
    // Text lines are joined again with CR LF. The last line's ending is dropped by Lines, so "hi"
    // written as "hi\r\n" reads back as "hi".
    if (i > 4) text += kCrLf;
    text += lines[i];
  }
  speech.text = Cp1252ToUtf8(text);
  return speech;
}

std::optional<SpeechText> ReadSpeechTextFile(const std::string& path) {
  std::ifstream file(ResolveCase(path), std::ios::binary);
  if (!file) return std::nullopt;
  // One byte past the bound is enough to refuse a bigger file.
  std::string bytes(kSpeechTextMaxBytes + 1, '\0');
  file.read(bytes.data(), std::streamsize(bytes.size()));
  // A file shorter than the buffer sets eof and fail, so only bad counts as an error. gcount then
  // trims the buffer to what was read.
  if (file.bad()) return std::nullopt;
  bytes.resize(size_t(file.gcount()));
  // A file past the bound fills all kSpeechTextMaxBytes + 1 bytes and is refused by
  // DecodeSpeechText's size check.
  return DecodeSpeechText(bytes);
}

bool WriteSpeechTextFile(const std::string& path, const SpeechText& speech) {
  const std::string bytes = EncodeSpeechText(speech);
  // An oversized file is never written, which matches the read bound.
  if (bytes.size() > kSpeechTextMaxBytes) return false;
  SaveBeside save(path);
  if (save.Path().empty()) return false;
  {
    std::ofstream file(save.Path(), std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(bytes.data(), std::streamsize(bytes.size()));
    file.close();
    // close flushes the stream, so checking the stream afterwards also catches errors from the
    // final write.
    if (!file) return false;
  }
  // The result is Commit's, so a failed rename reports false.
  return save.Commit();
}

}  // namespace korvan
