/*
 * Wraps a POSIX file descriptor, kept in mp_pHandle, behind ZvStream. Open maps mode bits onto
 * open flags, refuses folders, and takes a non-blocking flock before giving up any file already
 * open. Reads and writes loop through Transfer, and m_nEOF follows end of file through reads and
 * seeks. Copies duplicate the descriptor, so each object closes its own.
 */
#include "zvac/files/ZvFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

#include "zvac/files/ZvPath.h"

namespace zvac {

namespace {

constexpr const char* kHandleCheck = "mp_pHandle != LPVOID(INVALID_HANDLE_VALUE)";

// Closes fd, keeping the errno of the failure that made us give it up.
void Discard(int fd) {
  // ZV_THROW_SYSTEM reads errno after this returns and close may overwrite it, so the original
  // failure is put back.
  int saved = errno;
  ::close(fd);
  errno = saved;
}

// Calls move(bytes done) until count bytes are moved, going on after
// interruptions and partial transfers; a result of 0 (end of file) stops.
template <class Move>
int Transfer(int count, Move move) {
  // Example: with count 100, reads of 60 then 40 return 100, while 60 then 0 return 60; EINTR
  // retries at the same offset.
  int total = 0;
  while (total < count) {
    ssize_t n = move(total);
    if (n < 0) {
      if (errno == EINTR) continue;
      ZV_THROW_SYSTEM();
    }
    if (n == 0) break;
    total += static_cast<int>(n);
  }
  return total;
}

}  // namespace

ZvFile::ZvFile(const ZvFile& other) : ZvStream(other) {
  m_nOpenFlags = other.m_nOpenFlags;
  m_nAttributes = other.m_nAttributes;
  // A valid handle left by the ZvStream copy is replaced by a duplicate, so the two objects never
  // close one descriptor.
  if (mp_pHandle != ZV_INVALID_HANDLE) {
    mp_pHandle = ::fcntl(other.FileDescriptor(), F_DUPFD_CLOEXEC, 0);
    if (mp_pHandle < 0) {
      mp_pHandle = ZV_INVALID_HANDLE;
      ZV_THROW_SYSTEM();
    }
  }
}

ZvFile& ZvFile::operator=(const ZvFile& other) {
  if (this == &other) return *this;
  // The duplicate is made first, so a failed duplicate leaves this file untouched; a throwing
  // Close closes the duplicate.
  ZvHandle handle = ZV_INVALID_HANDLE;
  if (other.mp_pHandle != ZV_INVALID_HANDLE) {
    handle = ::fcntl(other.FileDescriptor(), F_DUPFD_CLOEXEC, 0);
    if (handle < 0) ZV_THROW_SYSTEM();
  }
  try {
    Close();
  } catch (...) {
    if (handle != ZV_INVALID_HANDLE) Discard(static_cast<int>(handle));
    throw;
  }
  ZvStream::operator=(other);
  mp_pHandle = handle;
  m_nOpenFlags = other.m_nOpenFlags;
  m_nAttributes = other.m_nAttributes;
  return *this;
}

ZvFile::~ZvFile() {
  try {
    Close();
  } catch (...) {
    // not reported: a destructor cannot throw, and a file whose work failed
    // was reported by the call that failed
  }
}

void ZvFile::Open(const char* lpszFilename, int nOpenFlags, int attributes) {
  const bool read = nOpenFlags & modeRead;
  const bool write = nOpenFlags & modeWrite;
  ZV_CHECK(lpszFilename, "lpszFilename");
  ZV_CHECK(read || write, "(nOpenFlags & modeRead) != 0 || (nOpenFlags & modeWrite) != 0");
  if (!lpszFilename) ZV_THROW_SYSTEM_CODE(ENOENT);
  if (!read && !write) ZV_THROW_SYSTEM_CODE(EINVAL);

  int flags = O_CLOEXEC | (read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY);
  bool truncate = false;
  // Write-only always creates and truncates only with modeCreate. Read-write creates only with
  // modeCreate and never truncates. Read-only never creates.
  if (write && !read) {
    flags |= O_CREAT;  // create-always or open-always
    truncate = nOpenFlags & modeCreate;
  } else if (read && write && (nOpenFlags & modeCreate)) {
    flags |= O_CREAT;  // open-always
  }
  const mode_t mode = (attributes & attrReadOnly) ? 0444 : 0666;

  ZvString path = ZvNativePath(lpszFilename);
  int fd;
  do {
    fd = ::open(path.GetText(), flags, mode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) ZV_THROW_SYSTEM();

  struct stat st;
  // open succeeds on a folder opened read-only, so fstat is what turns a folder away.
  if (::fstat(fd, &st) != 0) {
    Discard(fd);
    ZV_THROW_SYSTEM();
  }
  if (S_ISDIR(st.st_mode)) {
    Discard(fd);
    ZV_THROW_SYSTEM_CODE(EISDIR);
  }

  bool shareRead = nOpenFlags & modeShareRead;
  bool shareWrite = nOpenFlags & modeShareWrite;
  // Example: modeRead alone counts as share-read and takes LOCK_SH. modeWrite alone takes LOCK_EX,
  // which fails with EBUSY while any other flock holder has the file.
  if (!shareRead && !shareWrite && !write) shareRead = true;
  const int lock = (shareRead || shareWrite) ? LOCK_SH : LOCK_EX;
  int rc;
  do {
    rc = ::flock(fd, lock | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    int err = errno == EWOULDBLOCK ? EBUSY : errno;
    ::close(fd);
    ZV_THROW_SYSTEM_CODE(err);
  }
  // Truncate only once the lock shows nobody else has the file open.
  if (truncate && ::ftruncate(fd, 0) != 0) {
    Discard(fd);
    ZV_THROW_SYSTEM();
  }

  // The earlier file is closed only now, so a failed open leaves it open. If that close or the
  // path assignment throws, the new descriptor is closed.
  try {
    Close();
    m_path = lpszFilename;
  } catch (...) {
    ::close(fd);
    throw;
  }
  mp_pHandle = fd;
  m_nEOF = 0;
  m_nOpenFlags = nOpenFlags;
  m_nAttributes = attributes;
}

void ZvFile::Close() {
  if (mp_pHandle == ZV_INVALID_HANDLE) return;
  int fd = FileDescriptor();
  // Linux releases the descriptor even when close reports an error, so the
  // handle is invalid from here on whatever the result.
  mp_pHandle = ZV_INVALID_HANDLE;
  m_nEOF = 1;
  // EINTR is not treated as an error, since the descriptor is already released; m_nEOF stays 1 on
  // a closed file.
  if (::close(fd) != 0 && errno != EINTR) ZV_THROW_SYSTEM();
}

int64_t ZvFile::MoveTo(int64_t offset, int whence) {
  off_t pos = ::lseek(FileDescriptor(), static_cast<off_t>(offset), whence);
  if (pos < 0) ZV_THROW_SYSTEM();
  return pos;
}

int64_t ZvFile::GetPosition() { return MoveTo(0, SEEK_CUR); }

int ZvFile::Read(void* buffer, int count) {
  if (count <= 0) return 0;
  int total = Transfer(count, [&](int done) {
    return ::read(FileDescriptor(), static_cast<char*>(buffer) + done,
                  static_cast<size_t>(count - done));
  });
  if (total < count) m_nEOF = 1;
  return total;
}

void ZvFile::ReadLine(ZvString& line) {
  ZV_CHECK(mp_pHandle != ZV_INVALID_HANDLE, kHandleCheck);
  line.Empty();
  ZvLineSplitter splitter;
  for (;;) {
    char c;
    // One byte per read leaves the position just past the line ending. At end of file the
    // collected text stays and m_nEOF is set.
    ssize_t n = ::read(FileDescriptor(), &c, 1);
    if (n < 0) {
      if (errno == EINTR) continue;
      ZV_THROW_SYSTEM();
    }
    if (n == 0) {
      m_nEOF = 1;
      return;
    }
    if (splitter.Feed(c, line)) return;
  }
}

int64_t ZvFile::Seek(long lOffset, int nFrom) {
  ZV_CHECK(mp_pHandle != ZV_INVALID_HANDLE, kHandleCheck);
  // nFrom 0 clears m_nEOF. nFrom 2 sets it only for offset 0. Other values move from the current
  // position and keep it.
  if (nFrom == 0) {
    ZV_CHECK(lOffset >= 0, "lOffset >= 0");
    int64_t pos = MoveTo(lOffset, SEEK_SET);
    m_nEOF = 0;
    return pos;
  }
  if (nFrom == 2) {
    ZV_CHECK(lOffset <= 0, "lOffset <= 0");
    int64_t pos = MoveTo(lOffset, SEEK_END);
    m_nEOF = lOffset == 0 ? 1 : 0;
    return pos;
  }
  return MoveTo(lOffset, SEEK_CUR);
}

int64_t ZvFile::SeekToBegin() {
  int64_t pos = MoveTo(0, SEEK_SET);
  m_nEOF = 0;
  return pos;
}

int64_t ZvFile::SeekToEnd() {
  int64_t pos = MoveTo(0, SEEK_END);
  m_nEOF = 1;
  return pos;
}

int ZvFile::Write(const void* buffer, int count) {
  if (count <= 0) return 0;
  return Transfer(count, [&](int done) {
    return ::write(FileDescriptor(), static_cast<const char*>(buffer) + done,
                   static_cast<size_t>(count - done));
  });
}

int ZvFile::WriteString(const char* text) {
  if (!text) text = "";  // a missing text is written as the empty text
  // The terminating zero is written too: "ab" writes 3 bytes, and the result is 1 only when all of
  // them went out.
  size_t len = std::strlen(text) + 1;
  if (len > static_cast<size_t>(INT32_MAX)) ZV_THROW_SYSTEM_CODE(EFBIG);
  int count = static_cast<int>(len);
  return Write(text, count) == count ? 1 : 0;
}

ZvFile* ZvFile::OpenSibling(const char* lpszFilename) {
  if (!ZV_CHECK(lpszFilename, "lpszFilename")) return nullptr;
  ZvString name(lpszFilename);
  if (GetPathDirectory(lpszFilename).IsEmpty()) {
    ZvString folder = GetPathDirectory(GetPath());
    if (!folder.IsEmpty())
      name = folder + '/' + lpszFilename;
    else if (GetPath()[0] == '/' || GetPath()[0] == '\\')
      name = ZvString("/") + lpszFilename;  // this file lies in the root
  }
  ZvFile* file = new (std::nothrow) ZvFile;
  if (!file) ZV_THROW_NOMEMORY();
  // A bare name goes in this file's folder and opens with this file's flags and attributes. Open
  // errors are logged and reported inside the guarded call, which then gives false, and this
  // returns null. The caller owns a returned file.
  if (!ZvGuardedCall([&] { file->Open(name.GetText(), m_nOpenFlags, m_nAttributes); }, __FILE__,
                     __LINE__)) {
    delete file;
    return nullptr;
  }
  return file;
}

int ZvFile::Delete(const char* lpszFilename) {
  ZV_CHECK(lpszFilename, "lpszFilename");
  if (!lpszFilename) ZV_THROW_SYSTEM_CODE(ENOENT);
  ZvString path = ZvNativePath(lpszFilename);
  if (::unlink(path.GetText()) != 0) ZV_THROW_SYSTEM();
  return 1;
}

}  // namespace zvac
