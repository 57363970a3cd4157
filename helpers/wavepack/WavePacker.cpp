/*
 * Embeds wave files in a mix file as tagged chunks, extracts them again, and doubles the rate of
 * 16-bit PCM WAV files. Every chunk starts with a 6-byte header: a little-endian 16-bit tag and a
 * 32-bit size that counts the header itself. A wave chunk's payload is a 32-bit data length, then
 * the name and the path (each ending in a zero byte), then the data. CWavePacker keeps one locked
 * descriptor; both writers append at the file's current end and cut it back on failure, while
 * readers move m_position from chunk to chunk, and m_ended stops the walk for good. Writing needs
 * OpenMixFile, WriteWaveList, then WriteNextWave per wave; reading needs OpenMixFile,
 * SetDefaultDestination, ReadWaveList, then CreateNextWaveFile per chunk.
 */
#include "wavepack/WavePacker.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "zvac/files/ZvPath.h"
#include "zvac/files/ZvReplaceFile.h"
#include "zvac/files/ZvWaveFile.h"
#include "zvac/texts/ZvCp1252.h"

namespace ostrel {

namespace {

// Size of the copy buffer; the copy loops take min(kBlock, remaining), so 8193 bytes go as 4096,
// 4096 and 1.
constexpr size_t kBlock = 4096;

// The file system's path of a caller's text.
std::string Native(const std::string& text) {
  // Caller texts are Windows-1252, so they are turned into UTF-8 before being made a native path;
  // every file system call below takes this form, while stored paths keep the caller's form.
  return zvac::ZvNativePath(zvac::Cp1252ToUtf8(text).c_str()).GetText();
}

// stat follows links, so a link to a regular file counts. *size is written only on success.
bool IsRegularFile(const std::string& path, uint64_t* size = nullptr) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  if (size != nullptr) *size = static_cast<uint64_t>(info.st_size);
  return true;
}

bool IsFolder(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Any directory entry, a dangling link included.
bool EntryExists(const std::string& path) {
  // lstat rather than stat, so the name picker in CreateNextWaveFile also steps over a link whose
  // target is gone instead of choosing its name.
  struct stat info {};
  return lstat(path.c_str(), &info) == 0;
}

// Cuts a failed append back off the mix file.
void CutBack(int fd, uint64_t size) {
  if (ftruncate(fd, static_cast<off_t>(size)) != 0) {
    // The file keeps the partial chunk; the chunk walk ends there.
  }
}

// write may take fewer bytes than asked; the loop moves past what it took. A return of 0 or -1
// gives false, leaving the written prefix for the caller to cut back.
bool WriteAll(int fd, const void* data, size_t size) {
  auto* at = static_cast<const uint8_t*>(data);
  while (size > 0) {
    const ssize_t n = write(fd, at, size);
    if (n <= 0) return false;
    at += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Reads exactly size bytes at the offset.
bool ReadAllAt(int fd, void* data, size_t size, uint64_t offset) {
  auto* at = static_cast<uint8_t*>(data);
  while (size > 0) {
    // pread leaves the descriptor's offset alone, so reads never move the append position that the
    // writers set with lseek. A return of 0 (end of file) gives false, so a short file fails
    // instead of looping.
    const ssize_t n = pread(fd, at, size, static_cast<off_t>(offset));
    if (n <= 0) return false;
    at += n;
    size -= static_cast<size_t>(n);
    offset += static_cast<uint64_t>(n);
  }
  return true;
}

void Put16(uint8_t* at, uint16_t v) {
  at[0] = static_cast<uint8_t>(v);
  at[1] = static_cast<uint8_t>(v >> 8);
}
// Little-endian, low half first: Put32(at, 0x00010203) stores 03 02 01 00.
void Put32(uint8_t* at, uint32_t v) {
  Put16(at, static_cast<uint16_t>(v));
  Put16(at + 2, static_cast<uint16_t>(v >> 16));
}
uint16_t Get16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }
// Get16 promotes to int before shifting, and the high half is widened to 32 bits before its shift
// by 16.
uint32_t Get32(const uint8_t* at) { return Get16(at) | uint32_t{Get16(at + 2)} << 16; }

// True when the file holds exactly the `size` bytes at `offset` of `fd`.
bool SameBytes(const std::string& path, int fd, uint64_t offset, uint64_t size) {
  // A length mismatch is decided from stat alone, without opening the file.
  uint64_t length = 0;
  if (!IsRegularFile(path, &length) || length != size) return false;
  const int other = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (other < 0) return false;
  std::vector<uint8_t> a(64 * 1024), b(64 * 1024);
  bool same = true;
  for (uint64_t done = 0; same && done < size;) {
    // Both sides are compared in pieces of at most 64 KiB; the loop stops at the first differing
    // or unreadable piece.
    const size_t piece = static_cast<size_t>(std::min<uint64_t>(a.size(), size - done));
    same = ReadAllAt(fd, a.data(), piece, offset + done) &&
           ReadAllAt(other, b.data(), piece, done) && std::memcmp(a.data(), b.data(), piece) == 0;
    done += piece;
  }
  close(other);
  return same;
}

}  // namespace

// Examples: "../../x.wav" gives "x.wav"; "/etc/x" gives "x.wav"; "a/.." gives "wave.wav";
// "C:\dir\y.WAV" stays "y.WAV". The result has no separator and is never "." or "..", so joined to
// a folder it names an entry directly inside that folder.
std::string ExtractedName(const std::string& storedPath) {
  const size_t cut = storedPath.find_last_of("\\/");
  std::string name = cut == std::string::npos ? storedPath : storedPath.substr(cut + 1);
  for (char& c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '_';
  if (name.empty() || name == "." || name == "..") name = "wave";
  // The result always ends in a four-byte ".wav" of some case; CreateNextWaveFile relies on this
  // when it cuts the last four bytes off to add a number.
  const bool isWave = name.size() >= 4 && strcasecmp(name.c_str() + name.size() - 4, ".wav") == 0;
  return isWave ? name : name + ".wav";
}

CWavePacker::~CWavePacker() { CloseMixFile(); }

bool CWavePacker::OpenMixFile(const std::string& path) {
  const std::string native = Native(path);
  // Checked before the close below, so a bad path leaves the mix file that is already open in
  // place.
  if (!IsRegularFile(native)) return false;
  // The mix file open before goes first, so that the same file can be opened
  // again under the lock.
  CloseMixFile();
  const int fd = open(native.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  // No sharing: the lock the file layer's openers honour.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return false;
  }
  m_fd = fd;
  m_position = 0;
  // Reading is now possible but starts only through ReadWaveList, which sets m_position itself.
  m_ended = false;
  return true;
}

void CWavePacker::CloseMixFile() {
  if (m_fd >= 0) close(m_fd);
  m_fd = -1;
  // m_ended true makes ReadWaveList and CreateNextWaveFile refuse until OpenMixFile is called
  // again.
  m_ended = true;
}

// Gives 0 when no file is open or fstat fails; the writers use this value as their append offset.
uint64_t CWavePacker::FileSize() const {
  struct stat info {};
  return m_fd >= 0 && fstat(m_fd, &info) == 0 ? static_cast<uint64_t>(info.st_size) : 0;
}

// Reads at m_position and advances it only on success; a short read sets m_ended, so the walk ends
// there.
bool CWavePacker::ReadAt(void* buffer, uint64_t size) {
  if (!ReadAllAt(m_fd, buffer, static_cast<size_t>(size), m_position)) {
    m_ended = true;
    return false;
  }
  m_position += size;
  return true;
}

int32_t CWavePacker::WriteWaveList() {
  if (m_fd < 0) return 0;
  uint8_t header[6];
  Put16(header, kWaveListTag);
  // Size 6: a header with an empty payload.
  Put32(header + 2, 6);
  // Appended at the file's end whatever m_position holds, and cut back to that length if the seek
  // or write fails.
  const uint64_t end = FileSize();
  if (lseek(m_fd, static_cast<off_t>(end), SEEK_SET) < 0 || !WriteAll(m_fd, header, 6)) {
    CutBack(m_fd, end);
    return 0;
  }
  m_position = end + 6;
  return 1;
}

bool CWavePacker::WriteNextWave(const std::string& name, const std::string& path) {
  if (m_fd < 0) return false;
  const std::string native = Native(path);
  uint64_t length = 0;
  if (!IsRegularFile(native, &length)) return false;
  // Header, name and path with their zero bytes, and data. For the name "wave 4", a path of p
  // bytes and 8192 bytes of data: 10 + 7 + (p + 1) + 8192. The path is stored in the caller's
  // form, not the native one.
  const uint64_t size = 10 + (name.size() + 1) + (path.size() + 1) + length;
  // The chunk's size field is 32 bits wide.
  if (size > std::numeric_limits<uint32_t>::max()) return false;
  const int source = open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (source < 0) return false;

  // Measured before anything is written, so a failure can cut the file back to exactly this
  // length.
  const uint64_t start = FileSize();
  std::vector<uint8_t> head(10);
  Put16(head.data(), kWaveTag);
  Put32(head.data() + 2, static_cast<uint32_t>(size));
  Put32(head.data() + 6, static_cast<uint32_t>(length));
  head.insert(head.end(), name.begin(), name.end());
  head.push_back(0);
  head.insert(head.end(), path.begin(), path.end());
  head.push_back(0);
  bool ok = lseek(m_fd, static_cast<off_t>(start), SEEK_SET) >= 0 &&
            WriteAll(m_fd, head.data(), head.size());
  uint8_t block[kBlock];
  // Copies at offset done of the source with pread, so the source's own offset plays no part.
  for (uint64_t done = 0; ok && done < length;) {
    const size_t piece = static_cast<size_t>(std::min<uint64_t>(kBlock, length - done));
    ok = ReadAllAt(source, block, piece, done) && WriteAll(m_fd, block, piece);
    done += piece;
  }
  // The file must not have grown meanwhile: its chunk holds what was measured.
  uint8_t extra = 0;
  // pread at the measured length gives 0 only at end of file; 1 (the file grew) or -1 (error) both
  // fail the wave.
  if (ok && pread(source, &extra, 1, static_cast<off_t>(length)) != 0) ok = false;
  close(source);
  if (!ok) {
    // Nothing half-written stays in the mix.
    CutBack(m_fd, start);
    return false;
  }
  // The cursor now sits just behind the new chunk.
  m_position = start + size;
  return true;
}

bool CWavePacker::SetDefaultDestination(const std::string& folder) {
  std::string text = folder;
  // One trailing "\" or "/" is dropped, so "dest", "dest/" and "dest\" are all accepted; a lone
  // separator becomes empty and is refused.
  if (!text.empty() && (text.back() == '\\' || text.back() == '/')) text.pop_back();
  if (text.empty()) return false;
  const std::string native = Native(text);
  if (!IsFolder(native)) return false;
  // Stored native with one "/", so a file name can be joined straight on.
  m_destination = native + "/";
  return true;
}

bool CWavePacker::ReadWaveList() {
  if (m_fd < 0 || m_ended) return false;
  // Starts from the file's first byte each time, stepping chunk by chunk by each header's size
  // until the list tag is found.
  m_position = 0;
  for (;;) {
    uint8_t header[6];
    if (!ReadAt(header, 2)) return false;
    if (!ReadAt(header + 2, 4)) return false;
    if (Get16(header) == kWaveListTag) return true;
    const uint32_t size = Get32(header + 2);
    // A size below the header's own cannot be walked past.
    if (size < 6) return false;
    // The step is not checked against the file's length; a size that runs past the end makes the
    // next ReadAt fail, which also sets m_ended.
    m_position += size - 6;
  }
}

CWavePacker::NextWave CWavePacker::CreateNextWaveFile() {
  NextWave next;
  if (m_fd < 0 || m_ended) return next;
  uint8_t header[6];
  // A short header read sets m_ended through ReadAt, which is how the walk reports the end of the
  // file.
  if (!ReadAt(header, 6)) return next;
  const uint32_t size = Get32(header + 2);
  if (size < 6) {
    m_ended = true;  // the walk cannot go on
    return next;
  }
  // The offset just behind this chunk: m_position already stands after its 6-byte header.
  const uint64_t end = m_position + size - 6;
  // A foreign chunk, or a wave chunk too small for its length field, is passed over; the walk goes
  // on at the next call.
  if (Get16(header) != kWaveTag || size < 10) {
    m_position = end;
    return next;
  }
  // The payload: data length, name and path up to their zero bytes, data.
  std::vector<char> fields;
  uint8_t lengthField[4];
  if (!ReadAt(lengthField, 4)) return next;
  const uint32_t length = Get32(lengthField);
  // The name and path must end within the chunk and within 128 KiB; otherwise their zero bytes are
  // not found and the chunk is passed over.
  const uint64_t textRoom = std::min<uint64_t>(end - m_position, 2 * 65536);
  try {
    fields.resize(static_cast<size_t>(textRoom));
  } catch (const std::bad_alloc&) {
    m_position = end;
    return next;
  }
  // ReadAllAt rather than ReadAt, so m_position stays at the start of the name. A chunk whose
  // claimed size runs past the file's end fails here and ends the walk.
  if (!ReadAllAt(m_fd, fields.data(), fields.size(), m_position)) {
    m_ended = true;
    return next;
  }
  const auto nameEnd = std::find(fields.begin(), fields.end(), '\0');
  const auto pathEnd =
      nameEnd == fields.end() ? fields.end() : std::find(nameEnd + 1, fields.end(), '\0');
  if (pathEnd == fields.end()) {
    m_position = end;
    return next;
  }
  // For name "a" and path "a.wav", pathEnd is index 7 of "a\0a.wav\0", so the data starts 8 bytes
  // after m_position.
  const uint64_t dataStart = m_position + static_cast<uint64_t>(pathEnd - fields.begin()) + 1;
  // The data length must be what the chunk holds, and the chunk inside the file.
  if (dataStart + length != end || end > FileSize()) {
    m_position = end;
    if (end > FileSize()) m_ended = true;
    return next;
  }
  next.name.assign(fields.begin(), nameEnd);
  next.sourcePath.assign(nameEnd + 1, pathEnd);
  next.output = next.sourcePath;
  // Moved past the chunk before anything is extracted, so any failure below still lets the next
  // call read the next chunk.
  m_position = end;

  // The stored path is checked first; when it already holds these exact bytes, no copy is made and
  // output is that path in the caller's form.
  if (SameBytes(Native(next.sourcePath), m_fd, dataStart, length)) {
    next.ok = true;
    return next;
  }
  // Without a destination the chunk is consumed but nothing is made: ok stays false and output is
  // empty.
  if (m_destination.empty()) {
    next.output.clear();
    return next;
  }
  std::string candidate = m_destination + zvac::Cp1252ToUtf8(ExtractedName(next.sourcePath));
  // Only the plain name is compared for equal bytes. Numbered names are chosen by existence alone,
  // each adding to the last: x.wav, x_1.wav, x_1_2.wav, x_1_2_3.wav, each ending in a lowercase
  // ".wav".
  if (!SameBytes(candidate, m_fd, dataStart, length)) {
    for (int n = 1; EntryExists(candidate); ++n)
      candidate = candidate.substr(0, candidate.size() - 4) + "_" + std::to_string(n) + ".wav";
    // O_EXCL never overwrites; if the chosen name appears between the check and this open, the
    // open fails and nothing is extracted.
    const int out = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0) {
      next.output.clear();
      return next;
    }
    bool ok = true;
    uint8_t block[kBlock];
    for (uint64_t done = 0; ok && done < length;) {
      const size_t piece = static_cast<size_t>(std::min<uint64_t>(kBlock, length - done));
      ok = ReadAllAt(m_fd, block, piece, dataStart + done) && WriteAll(out, block, piece);
      done += piece;
    }
    // A failing close counts as a failed copy, so a file that may be incomplete is removed below.
    if (close(out) != 0) ok = false;
    if (!ok) {
      unlink(candidate.c_str());
      next.output.clear();
      return next;
    }
  }
  // The native path is turned back into the caller's Windows-1252 form.
  next.output = zvac::Utf8ToCp1252(candidate);
  next.ok = true;
  return next;
}

// ---- rate doubling

bool Convert22KTo44K(const std::string& sourceText, const std::string& destinationText) {
  // The ".wav" check is made on the caller's texts and ignores case.
  auto isWaveName = [](const std::string& t) {
    return t.size() >= 4 && strcasecmp(t.c_str() + t.size() - 4, ".wav") == 0;
  };
  if (!isWaveName(sourceText) || !isWaveName(destinationText)) return false;
  const std::string source = Native(sourceText);
  const std::string destination = Native(destinationText);
  uint64_t fileSize = 0;
  if (!IsRegularFile(source, &fileSize)) return false;
  const size_t cut = destination.find_last_of('/');
  // The destination's native form must contain a "/" whose folder part exists; a bare file name is
  // refused.
  if (cut == std::string::npos || !IsFolder(cut == 0 ? "/" : destination.substr(0, cut)))
    return false;

  std::vector<uint8_t> bytes;
  {
    const int fd = open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    bool read = false;
    try {
      // The whole source is read into memory; an allocation failure returns false like a read
      // failure.
      bytes.resize(static_cast<size_t>(fileSize));
      read = ReadAllAt(fd, bytes.data(), bytes.size(), 0);
    } catch (const std::bad_alloc&) {
    }
    close(fd);
    if (!read) return false;
  }
  // The format and data chunks, found by walking the chunks of the RIFF form.
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return false;
  const uint8_t* format = nullptr;
  const uint8_t* data = nullptr;
  uint64_t dataSize = 0;
  // RIFF chunks: a 4-byte id, a 32-bit size, then the payload, padded to an even length. room
  // clips a size that runs past the buffer. The last "fmt " of at least 16 bytes and the first
  // "data" are kept. A LIST chunk of size 4 at offset 12 moves at to 24.
  for (uint64_t at = 12; at + 8 <= bytes.size();) {
    const uint64_t size = Get32(bytes.data() + at + 4);
    const uint64_t room = std::min<uint64_t>(size, bytes.size() - at - 8);
    if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && room >= 16)
      format = bytes.data() + at + 8;
    if (std::memcmp(bytes.data() + at, "data", 4) == 0 && data == nullptr) {
      data = bytes.data() + at + 8;
      dataSize = room;
    }
    at += 8 + size + (size & 1);
  }
  if (format == nullptr || data == nullptr) return false;
  const uint16_t channels = Get16(format + 2);
  // format + 14 is the bits-per-sample field; only 16-bit mono or stereo passes. The source's rate
  // is not read: the output is always labelled 44100 Hz.
  if (Get16(format + 14) != 16 || (channels != 1 && channels != 2)) return false;

  // For three mono samples, dataSize 6 gives 3 frames and outSize 12. Bytes left over from a
  // partial frame are not copied; they leave zeros at the end of out.
  const uint64_t frames = dataSize / (2u * channels);
  // With no whole frame, the data bytes are copied unchanged and only the header's rate changes.
  const uint64_t outSize = frames == 0 ? dataSize : 2 * dataSize;
  if (outSize > std::numeric_limits<uint32_t>::max()) return false;
  std::vector<uint8_t> out;
  try {
    out.assign(static_cast<size_t>(outSize), 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (frames == 0) {
    std::copy(data, data + dataSize, out.begin());
  } else {
    auto sample = [&](uint64_t frame, int channel) {
      return static_cast<int16_t>(Get16(data + 2 * (frame * channels + channel)));
    };
    for (uint64_t i = 0; i < frames; ++i) {
      for (int c = 0; c < channels; ++c) {
        const int32_t now = sample(i, c);
        // The last frame is paired with itself, so it appears twice. The mean truncates toward
        // zero: 100 and -3 give 48, -3 and 0 give -1.
        const int32_t then = i + 1 < frames ? sample(i + 1, c) : now;
        Put16(out.data() + 2 * ((2 * i) * channels + c), static_cast<uint16_t>(now));
        Put16(out.data() + 2 * ((2 * i + 1) * channels + c),
              static_cast<uint16_t>(static_cast<int16_t>((now + then) / 2)));
      }
    }
  }
  uint8_t header[44];
  // A 44-byte header for 16-bit samples at 44100 Hz covering outSize data bytes.
  zvac::ZvWaveFile::Header(header, 16, channels, 44100, static_cast<uint32_t>(outSize));
  // The destination gets the header followed by the samples, passed as two pieces.
  return zvac::ReplaceFileWith(destination, {{header, 44}, {out.data(), out.size()}});
}

}  // namespace ostrel
