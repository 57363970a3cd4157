// Files of the control that answer with results instead of exceptions: the
// base library's file with every failure turned into a 0 result, and a
// variant that maps a whole file read-only (the sample pool's WAV images).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "zvac/files/ZvFile.h"

namespace waveeditor {

class CResultFile {
 public:
  // Mode and attribute flags as the base library's file takes them.
  enum {
    modeRead = zvac::ZvFile::modeRead,
    modeWrite = zvac::ZvFile::modeWrite,
    modeCreate = zvac::ZvFile::modeCreate,
    modeShareRead = zvac::ZvFile::modeShareRead,
    modeShareWrite = zvac::ZvFile::modeShareWrite,
  };
  enum {
    attrNormal = zvac::ZvFile::attrNormal,
    attrArchive = zvac::ZvFile::attrArchive,
    attrHidden = zvac::ZvFile::attrHidden,
    attrReadOnly = zvac::ZvFile::attrReadOnly,
    attrSystem = zvac::ZvFile::attrSystem,
    attrTemporary = zvac::ZvFile::attrTemporary,
  };

  CResultFile() = default;
  virtual ~CResultFile();
  CResultFile(const CResultFile&) = delete;
  CResultFile& operator=(const CResultFile&) = delete;

  // The path is kept even when the open fails. Only regular files open (a
  // FIFO or a device is refused before anything could wait on it). A handle
  // already open is closed once the new one is open. 1 or 0.
  virtual int Open(const char* path, int mode, int attributes);
  // 1 when there was no handle or it closed (the end-of-file flag is then
  // set); 0 when closing failed.
  virtual int Close();
  virtual zvac::ZvHandle GetHandle() const { return m_file.GetHandle(); }
  // Up to count bytes; fewer set the end-of-file flag.
  virtual int Read(void* buffer, int count);
  // CR LF ends the line; a lone CR is dropped; a NUL byte or the end of the
  // file ends it too (the end also sets the end-of-file flag).
  virtual void ReadLine(std::string& line);
  virtual int Write(const void* buffer, int count);
  // The text and its terminating zero; 1 when every byte was written.
  virtual int WriteString(const char* text);
  virtual void SeekToBegin();
  virtual void SeekToEnd();
  // origin 0 from the start, 1 from here, 2 from the end; the new position,
  // -1 when the move failed.
  virtual int64_t Seek(int64_t distance, int origin);
  // Low 32 bits of the position, the high ones through `high`; 0 when closed.
  virtual uint32_t GetPosition(int32_t* high = nullptr);
  virtual bool IsEOF() const { return m_eof; }

  bool IsOpen() const { return m_file.GetHandle() != zvac::ZV_INVALID_HANDLE; }
  const std::string& GetPath() const { return m_path; }

 protected:
  zvac::ZvFile m_file;
  std::string m_path;
  bool m_eof = true;
};

// A file mapped read-only as a whole.
class CMappedFile : public CResultFile {
 public:
  ~CMappedFile() override;
  // Maps all of the open file; 1 when it is mapped (an empty file is not).
  int Map();
  const uint8_t* GetView() const { return m_view; }
  size_t GetViewSize() const { return m_viewSize; }
  // Unmaps the view, then closes the file.
  int Close() override;

 private:
  void Unmap();

  const uint8_t* m_view = nullptr;
  size_t m_viewSize = 0;
};

}  // namespace waveeditor
