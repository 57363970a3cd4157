// The 8-bit copy of a caller's text for one call into the engine: the text in
// Windows-1252, one byte per character and a terminating NUL, in a buffer the
// engine may read or fill. After the call the whole buffer comes back into
// the caller's text, which keeps its number of characters; an answer shorter
// than the text ends at a NUL, followed by the rest of the text as it was.
// Short texts need no allocation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace korvan {

class AnsiText {
 public:
  explicit AnsiText(std::string& text);
  AnsiText(const AnsiText&) = delete;
  AnsiText& operator=(const AnsiText&) = delete;

  char* Data() { return m_bytes; }
  // Characters of the text: the size in bytes a routine that writes an
  // answer into the buffer is given (it writes at most Size() - 1 bytes and
  // a NUL, so the buffer's own terminator stays).
  int32_t Size() const;
  // The buffer back into the caller's text.
  void CopyBack();

 private:
  static constexpr size_t kInline = 1024;
  std::string& m_text;
  size_t m_count = 0;
  char* m_bytes;
  char m_inline[kInline];
  std::unique_ptr<char[]> m_heap;
};

}  // namespace korvan
