// Abstract byte stream with a path, an opaque handle and an end-of-file flag.
#pragma once

#include <cstdint>

#include "zvac/texts/ZvString.h"

namespace zvac {

// Opaque stream handle: a file descriptor for files, whatever a stream keeps
// otherwise; wide enough for an address.
using ZvHandle = intptr_t;
inline constexpr ZvHandle ZV_INVALID_HANDLE = -1;

// The line rules of ReadLine, fed one byte at a time: a line ends at LF,
// CR LF or a zero byte; a CR not followed by LF is dropped.
class ZvLineSplitter {
 public:
  // Adds c to line or ends it; true when the line is complete.
  bool Feed(char c, ZvString& line) {
    if (c == '\0') return true;
    if (m_crPending) {
      if (c == '\n') return true;
      if (c == '\r') return false;  // the earlier CR is dropped, this one waits
      m_crPending = false;
      line.Append(c);
    } else if (c == '\r') {
      m_crPending = true;
    } else {
      line.Append(c);
    }
    return false;
  }

 private:
  bool m_crPending = false;
};

class ZvStream {
 public:
  ZvStream() = default;
  virtual ~ZvStream() = default;

  // A stream of the same kind and modes for another name, or null.
  virtual ZvStream* OpenSibling(const char* lpszFilename) = 0;
  virtual void Close() = 0;
  // Position of the next byte.
  virtual int64_t GetPosition() = 0;
  // Bytes read; fewer than count set the end-of-file flag.
  virtual int Read(void* buffer, int count) = 0;
  virtual void ReadLine(ZvString& line) = 0;
  // nFrom 0: from the start, 1: from the current position, 2: from the end.
  // Returns the new position.
  virtual int64_t Seek(long lOffset, int nFrom) = 0;
  virtual int64_t SeekToBegin() = 0;
  virtual int64_t SeekToEnd() = 0;
  virtual int Write(const void* buffer, int count) = 0;
  // Writes the text and its terminating zero byte; 1 when all were written.
  virtual int WriteString(const char* text) = 0;
  virtual ZvHandle GetHandle() const { return mp_pHandle; }

  const char* GetPath() const { return m_path.GetText(); }
  int IsEOF() const { return m_nEOF; }

 protected:
  ZvStream(const ZvStream&) = default;
  ZvStream& operator=(const ZvStream&) = default;

  ZvString m_path;
  ZvHandle mp_pHandle = ZV_INVALID_HANDLE;
  int m_nEOF = 1;
};

}  // namespace zvac
