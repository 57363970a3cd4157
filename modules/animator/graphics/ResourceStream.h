#pragma once
// A read-only stream over one resource of a library's resource table. The
// bytes stay in the table; the stream only keeps its position.
#include <cstdint>
#include <string>

#include "animator/graphics/ResourceTable.h"
#include "zvac/files/ZvStream.h"

namespace animator {

class ZvResourceStream : public zvac::ZvStream {
 public:
  ZvResourceStream() = default;

  // Opens the resource of that name and type (compared exactly) in the
  // table; throws CZvSystemException (no such file) when there is none.
  void Open(const char* name, const char* type,
            const ZvResourceTable& instance = AnimatorLibraryResources());
  // Another resource of the same type and table; null when there is none.
  zvac::ZvStream* OpenSibling(const char* name) override;
  void Close() override;
  int64_t GetPosition() override { return m_position; }
  // min(count, size - position) bytes; the end-of-file flag is set once the
  // position reaches the size.
  int Read(void* buffer, int count) override;
  // Appends (the text is not emptied first) the bytes up to a zero byte, a
  // carriage return with a line feed (neither is stored) or the end; a
  // carriage return without a line feed is dropped and the byte after it
  // stored.
  void ReadLine(zvac::ZvString& line) override;
  // Positions are held to 0 .. size.
  int64_t Seek(long offset, int from) override;
  int64_t SeekToBegin() override { return Seek(0, 0); }
  int64_t SeekToEnd() override { return Seek(0, 2); }
  // Read-only: nothing is written.
  int Write(const void*, int) override { return 0; }
  int WriteString(const char*) override { return 0; }

  uint32_t Size() const { return m_size; }

 private:
  const uint8_t* m_data = nullptr;
  uint32_t m_size = 0;
  uint32_t m_position = 0;
  std::string m_type;
  const ZvResourceTable* m_instance = nullptr;
};

}  // namespace animator
