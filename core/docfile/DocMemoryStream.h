// A stream over bytes in memory. The document is written into one before it
// goes to disk in a single write, and tests and the fuzzer read documents
// from one.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "zvac/files/ZvStream.h"

namespace quillet {

class CDocMemoryStream : public zvac::ZvStream {
 public:
  CDocMemoryStream();
  // A stream holding a copy of the bytes, positioned at the start.
  explicit CDocMemoryStream(std::string_view bytes);

  zvac::ZvStream* OpenSibling(const char* lpszFilename) override;  // none: null
  void Close() override;                                           // keeps the bytes
  int64_t GetPosition() override { return m_pos; }
  int Read(void* buffer, int count) override;
  void ReadLine(zvac::ZvString& line) override;
  // A position before the start throws CZvSystemException (EINVAL); a
  // position past the end is allowed, a write there fills the gap with 0.
  int64_t Seek(long lOffset, int nFrom) override;
  int64_t SeekToBegin() override;
  int64_t SeekToEnd() override;
  int Write(const void* buffer, int count) override;
  int WriteString(const char* text) override;

  const std::vector<char>& GetData() const { return m_data; }
  // Empties the stream and goes back to the start; the room stays.
  void Clear();

 private:
  std::vector<char> m_data;
  int64_t m_pos = 0;
};

}  // namespace quillet
