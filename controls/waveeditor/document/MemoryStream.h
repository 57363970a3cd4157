// A byte stream in memory with the file stream's operations: the control's
// in-memory WAV files (the silence waves). It never opens a file; its name is
// set by its creator and its size is the highest position written.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gltoolkit/resources/FileStream.h"

namespace waveeditor {

class CMemoryStream : public plivor::CFileStream {
 public:
  // A fresh buffer of `capacity` bytes (zeroed), position 0; the size stays
  // as it was as far as the new buffer holds it.
  bool Reserve(int32_t capacity);
  void SetName(const std::string& name) { m_name = name; }
  const std::string& GetName() const { return m_name; }
  int32_t GetCapacity() const { return m_capacity; }

  // Gives the size: the buffer already holds everything.
  int32_t ReadAll() override;
  // Writes at the position, growing the buffer to the larger of twice its
  // capacity and what is needed; 0 when it cannot grow (or would pass 2 GiB).
  int32_t Write(const void* data, int32_t count) override;
  int32_t GetSize() override;
  const uint8_t* GetBuffer() override;
  int32_t Read(void* buffer, int32_t count) override;
  // Positions are limited to 0 ... size.
  void Seek(int32_t position) override;
  void SeekRelative(int32_t offset) override;
  // The zero-terminated text at the position; the position moves past its
  // terminator (or to the end when there is none).
  void ReadLine(std::string& text) override;
  int32_t Tell() override;
  bool AtEnd() override;

 private:
  std::string m_name;
  std::unique_ptr<uint8_t[]> m_data;
  int32_t m_size = 0;
  int32_t m_position = 0;
  int32_t m_capacity = 0;
};

// The name a stream goes by: a memory stream's own, a file's path.
std::string StreamName(const plivor::CFileStream& stream);

}  // namespace waveeditor
