/*
 * Answers system queries for the tools library: free disk space, whether a named lock file is
 * held, a version read from an ELF note, and an expanding file copy. The version and the copy both
 * read through ReadWhole, which accepts regular files only. GetVersion walks the section headers
 * into FindNote. ExpandFileCopy passes the bytes through ExpandSzdd before replacing the
 * destination.
 */
#include "tools/SystemQueries.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <span>
#include <vector>

#include "zvac/files/ZvReplaceFile.h"

namespace zvtool {

int32_t GetDiskFreeSpace(const std::string& path) {
  struct statvfs info {};
  if (path.empty() || statvfs(path.c_str(), &info) != 0) return 0;
  // f_bavail counts the blocks available to unprivileged users, each of f_frsize bytes; the answer
  // is whole units of 1048576 bytes, clipped at INT32_MAX.
  const double megabytes =
      static_cast<double>(info.f_bavail) * static_cast<double>(info.f_frsize) / 1048576.0;
  return megabytes > INT32_MAX ? INT32_MAX : static_cast<int32_t>(megabytes);
}

// Every drive number from 0 to 25 reports the root file system; other numbers give 0.
int32_t GetSize(int32_t drive) { return drive >= 0 && drive < 26 ? GetDiskFreeSpace("/") : 0; }

std::string MutexPath(const std::string& name) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // A relative XDG_RUNTIME_DIR is ignored and /tmp is used instead.
  std::string folder = runtime != nullptr && runtime[0] == '/' ? runtime : "/tmp";
  std::string file;
  for (const char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_' || c == '.';
    // Every other character, including '/', becomes '_': the name "a/b c" gives a_b_c in the file
    // name.
    file += plain ? c : '_';
  }
  return folder + "/korvan-mutex-" + file + ".lock";
}

int32_t GetMutex(const std::string& name) {
  // A missing lock file means no holder and gives 0; O_NOFOLLOW refuses a symbolic link at that
  // path.
  const int fd = open(MutexPath(name).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return 0;
  // Any failure of the non-blocking shared lock, as when another process holds an exclusive one,
  // counts as held.
  const bool held = flock(fd, LOCK_SH | LOCK_NB) != 0;
  close(fd);
  return held ? 1 : 0;
}

namespace {

// Regular files only: a folder or FIFO is not opened.
std::string ReadWhole(const std::string& path, bool& opened) {
  std::error_code error;
  opened = false;
  // The error code keeps a failed status check from throwing; such a path reads as not a regular
  // file.
  if (!std::filesystem::is_regular_file(path, error)) return {};
  std::ifstream in(path, std::ios::binary);
  opened = in.is_open();
  if (!opened) return {};
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t Get32(const std::string& b, size_t at) {
  uint32_t v = 0;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

// The version numbers of a "Korvan" note of type 1 in the notes of a
// section; false when there is none.
bool FindNote(const std::string& file, uint64_t offset, uint64_t size, uint32_t numbers[4]) {
  // size is compared against what remains after offset, so the section's end is computed without
  // overflow.
  if (offset > file.size() || size > file.size() - offset) return false;
  for (uint64_t at = offset; at + 12 <= offset + size;) {
    const uint32_t nameSize = Get32(file, at);
    const uint32_t descSize = Get32(file, at + 4);
    const uint32_t type = Get32(file, at + 8);
    const uint64_t name = at + 12;
    // The name and the description are each padded to 4 bytes: a 7-byte name takes 8, so desc lies
    // at at + 20.
    const uint64_t desc = name + ((uint64_t{nameSize} + 3) & ~uint64_t{3});
    const uint64_t next = desc + ((uint64_t{descSize} + 3) & ~uint64_t{3});
    // A note that runs past the section's end ends the search.
    if (next > offset + size) return false;
    // The 7-byte name includes its terminating zero.
    if (type == 1 && nameSize == 7 && descSize == 16 && file.compare(name, 7, "Korvan\0", 7) == 0) {
      for (int i = 0; i < 4; ++i) numbers[i] = Get32(file, desc + 4 * static_cast<uint64_t>(i));
      return true;
    }
    at = next;
  }
  return false;
}

}  // namespace

int32_t GetVersion(const std::string& path) {
  bool opened = false;
  const std::string file = ReadWhole(path, opened);
  if (file.size() < sizeof(Elf64_Ehdr) || file.compare(0, 4, ELFMAG) != 0 ||
      file[EI_CLASS] != ELFCLASS64)
    return 0;
  Elf64_Ehdr header;
  std::memcpy(&header, file.data(), sizeof header);
  uint32_t numbers[4] = {};
  bool found = false;
  for (uint32_t i = 0; !found && i < header.e_shnum; ++i) {
    const uint64_t at = header.e_shoff + uint64_t{i} * sizeof(Elf64_Shdr);
    // Every section header must have the 64-bit size and lie within the file; otherwise the answer
    // is 0.
    if (header.e_shentsize != sizeof(Elf64_Shdr) || at > file.size() ||
        file.size() - at < sizeof(Elf64_Shdr))
      return 0;
    Elf64_Shdr section;
    std::memcpy(&section, file.data() + at, sizeof section);
    if (section.sh_type == SHT_NOTE)
      found = FindNote(file, section.sh_offset, section.sh_size, numbers);
  }
  if (!found) return 0;
  // The third number is skipped: numbers 2, 5, x, 7 give 2005007.
  const int64_t version = int64_t{numbers[0]} * 1000000 + int64_t{numbers[1]} * 1000 + numbers[3];
  return version > INT32_MAX ? INT32_MAX : static_cast<int32_t>(version);
}

std::string ExpandSzdd(const std::string& bytes) {
  static const char kMagic[] = {'S', 'Z', 'D', 'D', '\x88', '\xF0', '\x27', '\x33'};
  // Anything without the eight-byte signature and mode 'A' is returned unchanged, so a plain file
  // is copied as it is.
  if (bytes.size() < 14 || bytes.compare(0, 8, std::string(kMagic, 8)) != 0 || bytes[8] != 'A')
    return bytes;
  // Bytes 10 to 13 hold the expanded length, and output stops there.
  const uint32_t length = Get32(bytes, 10);
  std::string out;
  // The reserve is capped at eight times the input size.
  out.reserve(std::min<size_t>(length, bytes.size() * 8));
  // A 4096-byte window of blanks; writing starts 16 bytes before its end.
  char window[4096];
  std::memset(window, ' ', sizeof window);
  size_t position = 4096 - 16;
  size_t at = 14;
  while (at < bytes.size() && out.size() < length) {
    const auto control = static_cast<uint8_t>(bytes[at++]);
    for (int bit = 0; bit < 8 && at < bytes.size() && out.size() < length; ++bit) {
      // Control bits are read lowest first: a set bit means one literal byte, and a clear bit
      // means a two-byte back reference.
      if (control & (1 << bit)) {
        const char c = bytes[at++];
        out += c;
        window[position] = c;
        position = (position + 1) & 0xFFF;
        continue;
      }
      // A truncated reference ends the expansion with what has been produced so far.
      if (at + 2 > bytes.size()) return out;
      const auto lo = static_cast<uint8_t>(bytes[at]);
      const auto hi = static_cast<uint8_t>(bytes[at + 1]);
      at += 2;
      // The position combines the low byte with the second byte's high nibble into 12 bits, and
      // the length is the low nibble plus 3: bytes 0x10, 0x23 give position 0x210 and length 6.
      size_t from = lo | ((hi & 0xF0u) << 4);
      for (int k = 0; k < (hi & 0x0F) + 3 && out.size() < length; ++k) {
        const char c = window[from];
        from = (from + 1) & 0xFFF;
        out += c;
        window[position] = c;
        position = (position + 1) & 0xFFF;
      }
    }
  }
  return out;
}

int32_t ExpandFileCopy(const std::string& source, const std::string& destination) {
  bool opened = false;
  try {
    const std::string bytes = ReadWhole(source, opened);
    if (!opened) return 1;
    const std::string out = ExpandSzdd(bytes);
    const auto* data = reinterpret_cast<const uint8_t*>(out.data());
    // The answer is 1 when the source is not a readable regular file, memory runs out, or the
    // replacement fails.
    return zvac::ReplaceFileWith(destination, {std::span<const uint8_t>(data, out.size())}) ? 0 : 1;
  } catch (const std::bad_alloc&) {
    return 1;
  }
}

}  // namespace zvtool
