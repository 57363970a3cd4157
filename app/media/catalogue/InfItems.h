// The catalogue's item format: a Windows-1252 text file of lines ended by
// CR LF, read and written item by item. An item runs to the next comma or line
// end; a text item in double quotes may hold commas, the quotes not being part
// of its value. Texts are UTF-8 in memory.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvan {

class InfItemReader {
 public:
  explicit InfItemReader(std::string bytes) : m_bytes(std::move(bytes)) {}

  bool AtEnd() const { return m_pos >= m_bytes.size(); }
  // The next item; nullopt at the end of the file.
  std::optional<std::string> ReadItem();
  // The next item as a number (C locale); nullopt at the end of the file.
  std::optional<double> ReadNumber();
  // The rest of the current line, unchanged; nullopt at the end of the file.
  std::optional<std::string> ReadLine();

 private:
  void SkipLineEnd();
  std::string m_bytes;
  size_t m_pos = 0;
};

// Appends items, each on a line of its own, in Windows-1252.
class InfItemWriter {
 public:
  // A text in double quotes. The format cannot hold a double quote inside a
  // text: it becomes "'"; line breaks become blanks.
  void Quoted(std::string_view text);
  // A text as it stands (line breaks become blanks).
  void Bare(std::string_view text);
  void Number(int32_t value);

  const std::string& Bytes() const { return m_bytes; }

 private:
  std::string m_bytes;
};

// True when an item marks the end of the catalogue header (letter case ignored).
bool IsSamplesMarker(std::string_view item);
inline constexpr std::string_view kSamplesMarker = "[SAMPLES]";

}  // namespace korvan
