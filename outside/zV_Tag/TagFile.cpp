/*
 * Turns TagData into a small line-based text, a "ZVTAG 1" header followed by key=value lines, and
 * parses such text back strictly, refusing anything malformed or out of bounds as a whole.
 * SaveTagFile writes the text to a ".partial" file beside the target and renames it over the
 * target only after the write succeeds. LoadTagFile reads one byte more than kMaxTagFileBytes, so
 * ReadTagText can see and refuse a file that is too long.
 */
#include "zV_Tag/TagFile.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace zvtag {

namespace {

constexpr std::string_view kHeader = "ZVTAG 1";

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// The 12-character cap bounds the input. Because the whole text must be consumed, "1e3" fails at
// the 'e'. std::from_chars also reports a value that does not fit T as an error.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
  if (text.empty() || text.size() > 12) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

// Does not check for line breaks itself. SaveTagFile refuses them before calling this.
std::string WriteTagText(const TagData& tag) {
  std::string text(kHeader);
  text += "\nid=" + tag.id + "\nletters=" + tag.letters + "\ncolour=" + std::to_string(tag.colour) +
          "\ndistortion=" + std::to_string(tag.distortion) + "\n";
  return text;
}

std::optional<TagData> ReadTagText(std::string_view text) {
  if (text.size() > kMaxTagFileBytes) return std::nullopt;
  TagData tag;
  // One flag per key. A key seen a second time falls through to the refusal at the end of the
  // chain.
  bool header = false, id = false, letters = false, colour = false, distortion = false;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // Skips past the '\n'. A last line without a newline ends at text.size() through the npos
    // case.
    start = end + 1;
    // Accepts CRLF line ends by dropping one trailing '\r'.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // The first line must be the header exactly. Empty text never enters the loop, so header stays
    // false and the result is nullopt.
    if (!header) {
      if (line != kHeader) return std::nullopt;
      header = true;
      continue;
    }
    if (line.empty()) continue;
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    // The split is at the first '=', so a value may itself contain '='.
    const std::string_view key = line.substr(0, eq), value = line.substr(eq + 1);
    // After the split, a value can still hold a '\r' in mid-line, as in "letters=a\rb", and that
    // is refused here.
    if (HasLineBreak(value)) return std::nullopt;
    if (key == "id" && !id) {
      if (value.size() > kMaxTagIdBytes) return std::nullopt;
      tag.id = std::string(value);
      id = true;
    } else if (key == "letters" && !letters) {
      if (value.size() > kMaxTagLetters) return std::nullopt;
      tag.letters = std::string(value);
      letters = true;
    } else if (key == "colour" && !colour) {
      // The allowed range runs from -1 (own colours) to 0xFFFFFF. For example, 16777216 is
      // refused.
      if (!ParseNumber(value, tag.colour) || tag.colour < -1 || tag.colour > 0xFFFFFF)
        return std::nullopt;
      colour = true;
    } else if (key == "distortion" && !distortion) {
      if (!ParseNumber(value, tag.distortion) || tag.distortion < 0 || tag.distortion > 1)
        return std::nullopt;
      distortion = true;
    } else {
      return std::nullopt;  // unknown or repeated
    }
  }
  // Only the header and letters are required. id, colour and distortion keep their TagData
  // defaults when absent.
  if (!header || !letters) return std::nullopt;
  return tag;
}

bool SaveTagFile(const std::string& path, const TagData& tag) {
  if (path.empty() || tag.letters.size() > kMaxTagLetters || tag.id.size() > kMaxTagIdBytes ||
      HasLineBreak(tag.id) || HasLineBreak(tag.letters))
    return false;
  const std::string partial = path + ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << WriteTagText(tag);
    out.flush();
    if (!out) {
      out.close();
      std::remove(partial.c_str());
      return false;
    }
  }
  std::error_code error;
  // std::filesystem::rename replaces a file already at path, so a reader sees either the old file
  // or the complete new one.
  std::filesystem::rename(partial, path, error);
  if (error) {
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);
    return false;
  }
  return true;
}

std::optional<TagData> LoadTagFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // Holds one byte more than the bound. A file longer than the bound fills all of it, so
  // ReadTagText sees a size above kMaxTagFileBytes and refuses it.
  std::string text(kMaxTagFileBytes + 1, '\0');
  in.read(text.data(), std::streamsize(text.size()));
  text.resize(size_t(in.gcount()));
  return ReadTagText(text);
}

}  // namespace zvtag
