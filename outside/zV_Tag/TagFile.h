// The tag file of the tag control: a short text file that keeps a tag's
// identifier, letters, colour and distortion. Tag files come from users, so
// the reader is bounded and takes nothing it has not checked.
//
//   ZVTAG 1
//   id=<identifier>
//   letters=<letters>
//   colour=<decimal number>
//   distortion=<decimal number, 0 to 1>
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zvtag {

inline constexpr size_t kMaxTagFileBytes = 4096;
inline constexpr size_t kMaxTagLetters = 256;
inline constexpr size_t kMaxTagIdBytes = 256;

struct TagData {
  std::string id;
  std::string letters;
  int32_t colour = -1;  // -1: the letters' own colours
  int16_t distortion = 0;
  friend bool operator==(const TagData&, const TagData&) = default;
};

std::string WriteTagText(const TagData& tag);
// nullopt for anything that is not a whole, well-formed tag file within the
// bounds (unknown lines, a missing header, letters or identifiers too long,
// numbers out of range, line breaks inside values).
std::optional<TagData> ReadTagText(std::string_view text);

// Writes beside the target and renames over it once complete.
bool SaveTagFile(const std::string& path, const TagData& tag);
// Reads at most kMaxTagFileBytes (a longer file is refused).
std::optional<TagData> LoadTagFile(const std::string& path);

}  // namespace zvtag
