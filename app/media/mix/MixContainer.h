// The mix file container: a fixed header (edition word, engine-block offset,
// author and title), the three per-mix settings scopes, then the engine's
// document block with any embedded waves behind it. Little-endian; texts are
// stored one byte per character in Windows-1252 (UTF-8 in memory).
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace korvan {

inline constexpr int16_t kMixEditionWord = 9669;
inline constexpr int32_t kMixAuthorTitleOffset = 16;
inline constexpr int32_t kMixAuthorTitleBytes = 500;
// Author and title share the block with five marker bytes.
inline constexpr int32_t kMixAuthorTitleRoom = kMixAuthorTitleBytes - 5;
inline constexpr int32_t kMixFirstScopeOffset = 516;
// Offset of the engine block when all three scopes are empty.
inline constexpr int32_t kMixBareBlockOffset = 548;

// What a container holds besides author and title.
struct MixContents {
  std::array<std::string, 3> scopes;  // scopes 5, 6, 7 (UTF-8)
  std::string engineBlock;            // bytes as the engine wrote them
};

// Everything in front of the engine block, for a block of `blockBytes` bytes
// (at least 1); author and title cut as FormatMixContainer does.
std::string FormatMixHeader(const std::string& author, const std::string& title,
                            const std::array<std::string, 3>& scopes, int64_t blockBytes);

// Where a container's engine block lies, with the scopes in front of it.
struct MixHeader {
  std::array<std::string, 3> scopes;
  int64_t blockOffset = 0;
  int64_t blockBytes = 0;
};
// Reads the scopes and block place from the stream of a container of
// `fileBytes` bytes; nullopt when a length is negative or reaches past the end.
std::optional<MixHeader> ReadMixHeader(std::istream& in, int64_t fileBytes);

// The container bytes. Author and title together are cut to the room of their
// block (the title first), so they never reach the scope lengths. nullopt when
// the engine block is empty: there is nothing to save.
std::optional<std::string> FormatMixContainer(const std::string& author, const std::string& title,
                                              const MixContents& contents);

// The scopes and engine block of a container; nullopt when a length is
// negative or reaches past the end of the bytes.
std::optional<MixContents> ParseMixContainer(std::string_view bytes);

// Copies `bytes` bytes from the input's place to the output in 64 KiB pieces
// (memory stays flat whatever the size); false when either side fails or the
// input ends early.
bool CopyMixBytes(std::istream& in, std::ostream& out, int64_t bytes);

// Writes the engine block that the header places in the container stream to
// `blockPath`; false when it cannot be read or written whole (a partial file
// may stay).
bool WriteMixEngineBlock(std::istream& in, const MixHeader& header, const std::string& blockPath);

// Writes the engine block of the container at `mixPath` to `blockPath`, as
// the program hands it to the engine. False, with nothing left at blockPath,
// when the file is not a whole container of this program's edition.
bool ExtractMixEngineBlock(const std::string& mixPath, const std::string& blockPath);

// The edition title of an edition word: "Korvan4" for this program's words
// 9668 and 9669, "-" for any other.
std::string MixEditionTitle(int32_t editionWord);

// Author and title from the 500 bytes of the author and title block (fewer
// when the file ends early): "-" when the block holds no marker.
std::string MixAuthorOfBlock(std::string_view block);
std::string MixTitleOfBlock(std::string_view block);

}  // namespace korvan
