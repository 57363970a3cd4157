// Opening and saving a document, and opening a mini mix.
#include "docfile/DocSaveOpen.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

#include "docfile/DocWriter.h"
#include "document/Doc.h"
#include "zvac/ZvException.h"
#include "zvac/files/ZvFile.h"
#include "zvac/files/ZvPath.h"

namespace quillet {

namespace {

// Closes a descriptor when it goes out of scope.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : m_fd(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (m_fd >= 0) ::close(m_fd);
  }
  int Get() const { return m_fd; }
  // Closes now; the result of close.
  int Close() {
    int fd = m_fd;
    m_fd = -1;
    return fd >= 0 ? ::close(fd) : 0;
  }

 private:
  int m_fd;
};

void WriteAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      ZV_THROW_SYSTEM();
    }
    if (n == 0) ZV_THROW_SYSTEM_CODE(EIO);
    done += static_cast<std::size_t>(n);
  }
}

// A new file in folder that nobody else has opened.
int CreateTempFile(const std::string& folder, std::string& name) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    name =
        folder + "/.~save-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST) ZV_THROW_SYSTEM();
  }
  ZV_THROW_SYSTEM_CODE(EEXIST);
}

}  // namespace

int ReadDocumentFile(const char* path, CDocReader& reader, IDocLoader& loader) {
  if (zvac::GetFileName(path).IsEmpty()) return 0;
  zvac::ZvFile file;
  file.Open(path, zvac::ZvFile::modeRead, zvac::ZvFile::attrArchive);
  int result = reader.Read(file, loader);
  file.Close();
  return result;
}

void ReplaceFileContents(const char* path, std::string_view bytes) {
  ReplaceFileContents(path, [bytes](const CDocWriter::Output& output) { output(bytes); });
}

void ReplaceFileContents(const char* path,
                         const std::function<void(const CDocWriter::Output& output)>& write) {
  if (zvac::GetFileName(path).IsEmpty()) ZV_THROW_SYSTEM_CODE(EISDIR);
  std::string target = zvac::ZvNativePath(path).GetText();

  // A symbolic link stays a link: the file it names is replaced.
  struct stat st;
  bool exists = ::lstat(target.c_str(), &st) == 0;
  if (exists && S_ISLNK(st.st_mode)) {
    if (char* real = ::realpath(target.c_str(), nullptr)) {
      target = real;
      std::free(real);
    }
    exists = ::stat(target.c_str(), &st) == 0;
  }
  if (exists && S_ISDIR(st.st_mode)) ZV_THROW_SYSTEM_CODE(EISDIR);
  if (exists && ::access(target.c_str(), W_OK) != 0) ZV_THROW_SYSTEM();  // read-only

  // Whoever holds the old file open through ZvFile keeps it unchanged.
  FileDescriptor lock(exists ? ::open(target.c_str(), O_RDONLY | O_CLOEXEC) : -1);
  if (lock.Get() >= 0 && ::flock(lock.Get(), LOCK_EX | LOCK_NB) != 0)
    ZV_THROW_SYSTEM_CODE(errno == EWOULDBLOCK ? EBUSY : errno);

  const std::string::size_type slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : target.substr(0, slash);
  std::string temp;
  FileDescriptor out(CreateTempFile(folder, temp));
  try {
    if (exists) ::fchmod(out.Get(), st.st_mode & 07777);  // best effort: not the owner
    write([&out](std::string_view bytes) { WriteAll(out.Get(), bytes); });
    if (::fsync(out.Get()) != 0) ZV_THROW_SYSTEM();
    if (out.Close() != 0) ZV_THROW_SYSTEM();
    if (::rename(temp.c_str(), target.c_str()) != 0) ZV_THROW_SYSTEM();
  } catch (...) {
    out.Close();
    ::unlink(temp.c_str());
    throw;
  }
  // The new name lasts once the folder is on disk too.
  FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Get() >= 0) ::fsync(dir.Get());
}

// ---- the document's operations ------------------------------------------------

int CDoc::OpenDocument(const char* path) {
  CDocReader reader;
  CDocLoader loader(*this, true);
  return ReadDocumentFile(path, reader, loader);
}

void* CDoc::OpenMiniMix(const char* path) {
  CDocReader reader;
  CDocLoader loader(*this);
  return ReadDocumentFile(path, reader, loader) ? loader.GetLastArrangeObj() : nullptr;
}

int CDoc::SaveDocument(const char* path, int) {
  // The document goes to a new file beside the old one, piece by piece as it
  // is written; the old file is only replaced once the document could be
  // written completely.
  ReplaceFileContents(
      path, [this](const CDocWriter::Output& output) { CDocWriter(*this).Write(output); });
  return 1;
}

}  // namespace quillet
