/*
 * Writes and reads the mix container's byte layout around the engine block. The header holds the
 * edition word at 0, the block's offset at 2, and author and title from 16. From 516 come three
 * scopes, each stored as a 32-bit length, four further bytes and the text, then the block length
 * less one. The block begins 8 bytes after that field. FormatMixHeader and ReadMixHeader are the
 * two sides of this layout, and the other functions build on them for whole containers in memory
 * or streamed copies of the block between files.
 */
#include "media/mix/MixContainer.h"

#include "zvac/texts/ZvCp1252.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <istream>
#include <sstream>

namespace korvan {

namespace {

void PutInt32(std::string& bytes, size_t at, int32_t value) {
  const auto u = static_cast<uint32_t>(value);
  // Little-endian, lowest byte first: 548 becomes the bytes 24 02 00 00.
  for (size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}

// A signed 32-bit length at the stream's place; nullopt when the stream ends.
std::optional<int64_t> GetInt32(std::istream& in, int64_t at) {
  unsigned char b[4] = {0, 0, 0, 0};
  in.seekg(at);
  if (!in.read(reinterpret_cast<char*>(b), 4)) return std::nullopt;
  const uint32_t u = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
  // Reinterpreted as signed, so stored bytes FF FF FF FF read as -1 and callers can reject the
  // length.
  return static_cast<int32_t>(u);
}

}  // namespace

std::string FormatMixHeader(const std::string& author, const std::string& title,
                            const std::array<std::string, 3>& scopes, int64_t blockBytes) {
  std::string author8 = zvac::Utf8ToCp1252(author);
  std::string title8 = zvac::Utf8ToCp1252(title);
  const size_t room = kMixAuthorTitleRoom;
  if (author8.size() > room) author8.resize(room);
  // The author is cut first and the title gets what is left: a 490-byte author leaves the title 5
  // bytes.
  if (author8.size() + title8.size() > room) title8.resize(room - author8.size());

  std::array<std::string, 3> scopes8;
  size_t scopeBytes = 0;
  for (size_t i = 0; i < 3; ++i) {
    scopes8[i] = zvac::Utf8ToCp1252(scopes[i]);
    scopeBytes += scopes8[i].size();
  }
  // With empty scopes the block begins at 548: 516, plus 8 for each scope's length field, plus 8
  // for the block length field; each scope byte moves it one further.
  const size_t blockOffset = kMixBareBlockOffset + scopeBytes;
  std::string bytes(blockOffset, '\0');
  bytes[0] = static_cast<char>(kMixEditionWord & 0xFF);
  bytes[1] = static_cast<char>((kMixEditionWord >> 8) & 0xFF);
  PutInt32(bytes, 2, static_cast<int32_t>(blockOffset));
  // Author, four marker bytes, title and a closing NUL take at most 495 + 5 = 500 bytes, the room
  // from offset 16 to 516.
  const std::string marked = author8 + std::string("\0\1s\1", 4) + title8 + std::string(1, '\0');
  bytes.replace(kMixAuthorTitleOffset, marked.size(), marked);

  size_t at = kMixFirstScopeOffset;
  for (const std::string& scope : scopes8) {
    // Each length is followed by four bytes left zero before the text.
    PutInt32(bytes, at, static_cast<int32_t>(scope.size()));
    bytes.replace(at + 8, scope.size(), scope);
    at += 8 + scope.size();
  }
  // Stored as one less than the size, and ReadMixHeader adds the one back, so a 1-byte block
  // stores 0.
  PutInt32(bytes, at, static_cast<int32_t>(blockBytes - 1));
  return bytes;
}

std::optional<MixHeader> ReadMixHeader(std::istream& in, int64_t fileBytes) {
  MixHeader header;
  int64_t at = kMixFirstScopeOffset;
  for (std::string& scope : header.scopes) {
    const auto length = GetInt32(in, at);
    // Checked against the file size before the buffer is made, so a corrupt length cannot ask for
    // more bytes than the file has.
    if (!length || *length < 0 || at + 8 + *length > fileBytes) return std::nullopt;
    std::string bytes(static_cast<size_t>(*length), '\0');
    in.seekg(at + 8);
    if (!in.read(bytes.data(), *length)) return std::nullopt;
    scope = zvac::Cp1252ToUtf8(bytes);
    at += 8 + *length;
  }
  const auto n = GetInt32(in, at);
  // The block must fit, but the file may be longer, since embedded waves can follow it.
  if (!n || *n < 0 || at + 8 + *n + 1 > fileBytes) return std::nullopt;
  header.blockOffset = at + 8;
  header.blockBytes = *n + 1;
  return header;
}

std::optional<std::string> FormatMixContainer(const std::string& author, const std::string& title,
                                              const MixContents& contents) {
  if (contents.engineBlock.empty()) return std::nullopt;
  return FormatMixHeader(author, title, contents.scopes,
                         static_cast<int64_t>(contents.engineBlock.size())) +
         contents.engineBlock;
}

std::optional<MixContents> ParseMixContainer(std::string_view bytes) {
  std::istringstream in{std::string(bytes)};
  const auto header = ReadMixHeader(in, static_cast<int64_t>(bytes.size()));
  if (!header) return std::nullopt;
  MixContents contents;
  contents.scopes = header->scopes;
  // ReadMixHeader has bounded the offset and length by the size, so the slice lies inside the
  // bytes.
  contents.engineBlock.assign(bytes.substr(static_cast<size_t>(header->blockOffset),
                                           static_cast<size_t>(header->blockBytes)));
  return contents;
}

bool CopyMixBytes(std::istream& in, std::ostream& out, int64_t bytes) {
  constexpr int64_t kPiece = 1 << 16;
  // The buffer holds at most one piece: 150000 bytes go as 65536, 65536 and 18928, and zero or
  // fewer bytes copy nothing and succeed.
  std::string piece(static_cast<size_t>(std::min(bytes, kPiece)), '\0');
  while (bytes > 0) {
    const auto n = static_cast<std::streamsize>(std::min(bytes, kPiece));
    if (!in.read(piece.data(), n) || !out.write(piece.data(), n)) return false;
    bytes -= n;
  }
  return true;
}

bool ExtractMixEngineBlock(const std::string& mixPath, const std::string& blockPath) {
  std::error_code error;
  const auto fileBytes = std::filesystem::file_size(mixPath, error);
  std::ifstream in(mixPath, std::ios::binary);
  unsigned char word[2] = {0, 0};
  // Reading the edition word moves the stream, but ReadMixHeader seeks to each field itself.
  if (error || !in.read(reinterpret_cast<char*>(word), 2) ||
      MixEditionTitle(static_cast<int16_t>(word[0] | (word[1] << 8))) != "Korvan4")
    return false;
  const auto header = ReadMixHeader(in, static_cast<int64_t>(fileBytes));
  if (!header) return false;
  const bool written = WriteMixEngineBlock(in, *header, blockPath);
  // The error-code overload of remove keeps a failed removal from throwing.
  if (!written) std::filesystem::remove(blockPath, error);
  return written;
}

bool WriteMixEngineBlock(std::istream& in, const MixHeader& header, const std::string& blockPath) {
  std::ofstream out(blockPath, std::ios::binary | std::ios::trunc);
  // Earlier reads may have left the stream's fail or end flags set, which would make the seek
  // fail.
  in.clear();
  in.seekg(header.blockOffset);
  const bool copied = out && CopyMixBytes(in, out, header.blockBytes);
  out.close();
  // Closing flushes the file, and checking the stream afterwards catches a write that failed only
  // at the flush.
  return copied && static_cast<bool>(out);
}

std::string MixEditionTitle(int32_t editionWord) {
  return editionWord == 9668 || editionWord == 9669 ? "Korvan4" : "-";
}

std::string MixAuthorOfBlock(std::string_view block) {
  const size_t end = block.find('\0');
  if (end == std::string_view::npos) return "-";
  return zvac::Cp1252ToUtf8(block.substr(0, end));
}

std::string MixTitleOfBlock(std::string_view block) {
  const size_t marker = block.find(std::string_view("\0\1", 2));
  // Looks for the first NUL followed by 1, where FormatMixHeader's four marker bytes begin; a
  // missing marker, or one at the very start, gives "-".
  if (marker == std::string_view::npos || marker == 0) return "-";
  const size_t start = marker + 4;
  // A block that ends inside the marker yields an empty title rather than "-".
  if (start >= block.size()) return {};
  std::string_view title = block.substr(start);
  return zvac::Cp1252ToUtf8(title.substr(0, title.find('\0')));
}

}  // namespace korvan
