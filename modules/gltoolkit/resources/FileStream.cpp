/*
 * Reads and writes files through C library streams, with names prefixed by a process-wide base
 * path. Open joins the base path to the name, resolves the letter case of the result, and opens it
 * through OpenRegular, which refuses anything but a regular file. For reading, the size measured
 * there becomes GetSize. The byte, line and token readers all share the one FILE position, so a
 * ReadAll after partial reads gets only what is left.
 */
#include "gltoolkit/resources/FileStream.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <new>
#include <vector>

#include "zvac/files/ZvPathCase.h"

namespace plivor {

namespace {

// The current base path, plus the values saved by PushBasePath with the most recent one at the
// back.
struct BasePathState {
  std::string path;
  std::vector<std::string> saved;
};

// A function-local static is built on first use, so the state exists before any other file's
// static constructor can call in.
BasePathState& BaseState() {
  static BasePathState state;
  return state;
}

// Opens a regular file without waiting on a pipe or device: the descriptor is
// opened non-blocking, checked, and only then handed to the C library.
FILE* OpenRegular(const std::string& path, int32_t mode, int64_t& size) {
  int flags = O_CLOEXEC | O_NONBLOCK;
  const char* cmode = "rb";
  if (mode == CFileStream::kWrite) {
    flags |= O_WRONLY | O_CREAT;
    cmode = "wb";
  } else if (mode == CFileStream::kAppend) {
    flags |= O_WRONLY | O_CREAT | O_APPEND;
    cmode = "ab";
  } else {
    flags |= O_RDONLY;
  }
  const int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) return nullptr;
  struct stat st;
  // A write-mode file is truncated only after the regular-file check, so a pipe or device that
  // happened to open is left untouched.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      (mode == CFileStream::kWrite && ::ftruncate(fd, 0) != 0)) {
    ::close(fd);
    return nullptr;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  FILE* file = ::fdopen(fd, cmode);
  if (!file) {
    ::close(fd);
    return nullptr;
  }
  size = st.st_size;
  return file;
}

size_t LastSeparator(const std::string& path) { return path.find_last_of("\\/"); }

}  // namespace

CFileStream::~CFileStream() { Close(); }

bool CFileStream::Open(const std::string& name, int32_t mode, bool untranslated) {
  // Any earlier file is closed first. m_path is set even when the open then fails, so GetPath
  // shows what was tried.
  Close();
  m_path = MakePath(name);
  m_size = 0;
  if (mode < kRead || mode > kAppend) return false;
  // Text and binary modes read alike here: "untranslated" changes nothing.
  (void)untranslated;
  int64_t size = 0;
  FILE* file = OpenRegular(zvac::ResolvePathCase(m_path), mode, size);
  if (!file) return false;
  // m_size is 32-bit, so a file of INT32_MAX + 1 bytes or more is refused for reading. Write and
  // append leave m_size at 0.
  if (mode == kRead && size > INT32_MAX) {
    std::fclose(file);
    return false;
  }
  m_file = file;
  if (mode == kRead) m_size = static_cast<int32_t>(size);
  return true;
}

void CFileStream::Close() {
  if (!m_file) return;
  std::fclose(m_file);
  m_file = nullptr;
}

int32_t CFileStream::ReadAll() {
  if (!m_file || m_size <= 0) return 0;
  // Each call replaces the previous buffer. The allocation is always GetSize bytes however far the
  // stream has been read, so the count returned can be smaller.
  m_buffer.reset(new (std::nothrow) uint8_t[static_cast<size_t>(m_size)]);
  if (!m_buffer) return 0;
  return Read(m_buffer.get(), m_size);
}

int32_t CFileStream::Write(const void* bytes, int32_t count) {
  if (!m_file || !bytes || count <= 0) return 0;
  return static_cast<int32_t>(std::fwrite(bytes, 1, static_cast<size_t>(count), m_file));
}

int32_t CFileStream::GetSize() { return m_size; }

const uint8_t* CFileStream::GetBuffer() { return m_buffer.get(); }

int32_t CFileStream::Read(void* bytes, int32_t count) {
  if (!m_file || !bytes || count <= 0) return 0;
  return static_cast<int32_t>(std::fread(bytes, 1, static_cast<size_t>(count), m_file));
}

void CFileStream::Seek(int32_t position) {
  if (m_file) std::fseek(m_file, position, SEEK_SET);
}

void CFileStream::SeekRelative(int32_t offset) {
  if (m_file) std::fseek(m_file, offset, SEEK_CUR);
}

// A CR followed by LF counts as one line end; any other byte after the CR is pushed back for the
// next read. A line feed on its own is kept in the text.
void CFileStream::ReadLine(std::string& text) {
  text.clear();
  if (!m_file) return;
  for (;;) {
    const int c = getc_unlocked(m_file);
    if (c == EOF || c == '\0') return;
    if (c == '\r') {
      const int next = getc_unlocked(m_file);
      if (next != '\n' && next != EOF) ungetc(next, m_file);
      return;
    }
    text.push_back(static_cast<char>(c));
  }
}

int32_t CFileStream::Tell() {
  if (!m_file) return 0;
  // ftell's long is cut to its low 32 bits, and its error value -1 stays -1.
  return static_cast<int32_t>(static_cast<uint32_t>(std::ftell(m_file)));
}

// When the file was not opened for reading, m_size is 0 and every position counts as the end.
bool CFileStream::AtEnd() { return Tell() >= m_size; }

// Peeks one byte and pushes it back, so the position is unchanged.
bool CFileStream::NothingLeft() {
  if (!m_file) return true;
  const int c = getc_unlocked(m_file);
  if (c == EOF) return true;
  ungetc(c, m_file);
  return false;
}

// For the input   ab"c d" e   the leading blanks are skipped and a and b are taken. The quote then
// opens a stretch in which c, the space and d are kept, and the second quote returns abc d. A CR
// met first gives an empty token.
void CFileStream::ReadToken(std::string& token, bool& end, bool quoting, char quote) {
  token.clear();
  end = false;
  if (!m_file) {
    end = true;
    return;
  }
  int c;
  do {
    c = getc_unlocked(m_file);
    if (c == EOF) {
      end = true;
      return;
    }
  } while (c == ' ' || c == '\t');

  bool quoted = false;
  for (;;) {
    if (quoting && c == static_cast<unsigned char>(quote)) {
      if (quoted) return;
      quoted = true;
    } else if (quoted) {
      token.push_back(static_cast<char>(c));
    } else if (c == ' ' || c == '\t' || c == '\0') {
      return;
    } else if (c == '\r') {
      const int next = getc_unlocked(m_file);
      if (next == EOF) {
        end = true;
        return;
      }
      if (next != '\n') ungetc(next, m_file);
      return;
    } else {
      token.push_back(static_cast<char>(c));
    }
    c = getc_unlocked(m_file);
    if (c == EOF) {
      end = true;
      return;
    }
  }
}

// ---------------------------------------------------------------- base path

void SetBasePath(const std::string& path) { BaseState().path = path; }

const std::string& GetBasePath() { return BaseState().path; }

std::string MakePath(const std::string& name) { return BaseState().path + name; }

// While the base path is pushed, MakePath returns names unchanged.
void PushBasePath() {
  BasePathState& state = BaseState();
  state.saved.push_back(state.path);
  state.path.clear();
}

void PopBasePath() {
  BasePathState& state = BaseState();
  // A pop without a matching push leaves the current base path as it is.
  if (state.saved.empty()) return;
  state.path = std::move(state.saved.back());
  state.saved.pop_back();
}

std::string LibraryFolderOf(const void* address) {
  Dl_info info{};
  if (!address || ::dladdr(address, &info) == 0 || !info.dli_fname) return {};
  std::string path = info.dli_fname;
  // A program found through the search path names no folder: its own link.
  if (path.find('/') == std::string::npos) {
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return {};
    path.assign(self, static_cast<size_t>(n));
  }
  const size_t slash = path.rfind('/');
  // The trailing slash is kept so the result can go straight to SetBasePath.
  return path.substr(0, slash + 1);
}

// ---------------------------------------------------------------- names

std::string SplitFileName(const std::string& path) {
  // Either slash counts: a/b\c.txt gives c.txt.
  const size_t at = LastSeparator(path);
  return at == std::string::npos ? path : path.substr(at + 1);
}

std::string SplitFolder(const std::string& path, bool keepSeparator) {
  const size_t at = LastSeparator(path);
  if (at == std::string::npos) return {};
  return path.substr(0, keepSeparator ? at + 1 : at);
}

}  // namespace plivor
