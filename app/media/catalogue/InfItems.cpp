/*
 * Implements the reader and writer of the catalogue item format. The reader keeps the whole file
 * and one position. ReadItem, ReadNumber and ReadLine each consume from that position and leave it
 * past the item's delimiter, so callers must read items in file order. The writer appends each
 * item on a CR LF line of its own.
 */
#include "media/catalogue/InfItems.h"

#include "foundation/forms/Cp1252.h"
#include "foundation/forms/Forms.h"

namespace korvan {

namespace {

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

std::string Flatten(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (IsLineEnd(c)) {
      c = ' ';
    }
  }
  return out;
}

}  // namespace

void InfItemReader::SkipLineEnd() {
  // A line end is CR LF, a lone CR or a lone LF, and one call takes only one. For "\r\n\n" it
  // takes "\r\n", so the lone "\n" later reads as an empty item.
  if (m_pos < m_bytes.size() && m_bytes[m_pos] == '\r') {
    ++m_pos;
    if (m_pos < m_bytes.size() && m_bytes[m_pos] == '\n') {
      ++m_pos;
    }
  } else if (m_pos < m_bytes.size() && m_bytes[m_pos] == '\n') {
    ++m_pos;
  }
}

std::optional<std::string> InfItemReader::ReadItem() {
  if (AtEnd()) {
    return std::nullopt;
  }
  // Leading blanks are dropped in both forms, so a quoted item keeps only the blanks inside its
  // quotes.
  while (m_pos < m_bytes.size() && (m_bytes[m_pos] == ' ' || m_bytes[m_pos] == '\t')) {
    ++m_pos;
  }
  std::string value;
  if (m_pos < m_bytes.size() && m_bytes[m_pos] == '"') {
    const size_t start = m_pos + 1;
    size_t end = start;
    // A missing closing quote makes the value run to the end of the file.
    while (end < m_bytes.size() && m_bytes[end] != '"') {
      ++end;
    }
    value = m_bytes.substr(start, end - start);
    m_pos = end < m_bytes.size() ? end + 1 : end;
    // Anything between the closing quote and the delimiter is passed over.
    while (m_pos < m_bytes.size() && m_bytes[m_pos] != ',' && !IsLineEnd(m_bytes[m_pos])) {
      ++m_pos;
    }
  } else {
    const size_t start = m_pos;
    while (m_pos < m_bytes.size() && m_bytes[m_pos] != ',' && !IsLineEnd(m_bytes[m_pos])) {
      ++m_pos;
    }
    value = m_bytes.substr(start, m_pos - start);
    // Only bare items lose trailing blanks: `  ab  ,` reads as "ab", while `" ab "` keeps both
    // blanks.
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) {
      value.pop_back();
    }
  }
  // A comma is consumed, or else one line end; an empty line between items therefore reads as one
  // empty item.
  if (m_pos < m_bytes.size() && m_bytes[m_pos] == ',') {
    ++m_pos;
  } else {
    SkipLineEnd();
  }
  return Cp1252ToUtf8(value);
}

std::optional<double> InfItemReader::ReadNumber() {
  const std::optional<std::string> item = ReadItem();
  if (!item) {
    return std::nullopt;
  }
  // nullopt comes only at the end of the file; the text is converted to a number by Val.
  return Val(*item);
}

std::optional<std::string> InfItemReader::ReadLine() {
  if (AtEnd()) {
    return std::nullopt;
  }
  const size_t start = m_pos;
  while (m_pos < m_bytes.size() && !IsLineEnd(m_bytes[m_pos])) {
    ++m_pos;
  }
  std::string line = m_bytes.substr(start, m_pos - start);
  SkipLineEnd();
  // Commas and quotes stay in the line, so a value that holds them survives.
  return Cp1252ToUtf8(line);
}

void InfItemWriter::Quoted(std::string_view text) {
  std::string flat = Flatten(text);
  for (char& c : flat) {
    if (c == '"') {
      // The reader ends a quoted item at the first quote, so a quote inside it would cut the value
      // short.
      c = '\'';
    }
  }
  m_bytes += '"';
  m_bytes += Utf8ToCp1252(flat);
  m_bytes += "\"\r\n";
}

void InfItemWriter::Bare(std::string_view text) {
  m_bytes += Utf8ToCp1252(Flatten(text));
  m_bytes += "\r\n";
}

void InfItemWriter::Number(int32_t value) {
  m_bytes += std::to_string(value);
  m_bytes += "\r\n";
}

// Any nonzero position from InStrText counts as found, so the marker may also stand inside a
// longer item.
bool IsSamplesMarker(std::string_view item) { return InStrText(item, kSamplesMarker) != 0; }

}  // namespace korvan
