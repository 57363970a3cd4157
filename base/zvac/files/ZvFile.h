// A file of the file system behind the stream operations.
//
// Open flags and attributes keep their Windows-era meaning and are mapped
// onto POSIX:
// - access: modeRead/modeWrite give O_RDONLY, O_WRONLY or O_RDWR;
// - disposition: write only: modeCreate creates or truncates, else opens or
//   creates; read only: the file must exist; read and write: modeCreate
//   opens or creates, else the file must exist;
// - sharing: an advisory flock() on the open file, honoured by every ZvFile
//   in any process. An open that lets others neither read nor write (no
//   share flag together with modeWrite) takes it exclusively, every other
//   open takes it shared; a conflict fails with EBUSY. Finer denials (deny
//   only writers, say) are not enforced;
// - attributes: attrReadOnly gives a newly created file mode 0444 (the
//   handle that creates it may still write); archive, hidden, system and
//   temporary have no POSIX counterpart and are ignored;
// - folders cannot be opened (EISDIR); handles are not inherited by child
//   processes (O_CLOEXEC);
// - names may use "\" and are looked up case-insensitively (ZvNativePath).
#pragma once

#include "zvac/files/ZvStream.h"

namespace zvac {

class ZvFile : public ZvStream {
 public:
  enum {
    modeRead = 1,
    modeWrite = 2,
    modeCreate = 4,
    modeShareRead = 8,
    modeShareWrite = 16,
  };
  enum {
    attrNormal = 0,
    attrArchive = 1,
    attrHidden = 2,
    attrReadOnly = 4,
    attrSystem = 8,
    attrTemporary = 16,
  };

  ZvFile() = default;
  // A copy owns a duplicate of the handle (same position and lock).
  ZvFile(const ZvFile& other);
  ZvFile& operator=(const ZvFile& other);
  ~ZvFile() override;

  ZvFile* OpenSibling(const char* lpszFilename) override;
  void Close() override;
  int64_t GetPosition() override;
  int Read(void* buffer, int count) override;
  void ReadLine(ZvString& line) override;
  int64_t Seek(long lOffset, int nFrom) override;
  int64_t SeekToBegin() override;
  int64_t SeekToEnd() override;
  int Write(const void* buffer, int count) override;
  int WriteString(const char* text) override;
  virtual void Open(const char* lpszFilename, int nOpenFlags, int attributes);

  int GetOpenFlags() const { return m_nOpenFlags; }
  int GetAttributes() const { return m_nAttributes; }

  static int Delete(const char* lpszFilename);

 private:
  int FileDescriptor() const { return static_cast<int>(mp_pHandle); }
  int64_t MoveTo(int64_t offset, int whence);

  int m_nOpenFlags = 0;
  int m_nAttributes = 0;
};

}  // namespace zvac
