/*
 * Writes a stream graph's output to a 16-bit PCM WAV file without exposing a half-written target.
 * WAVWriter::Open creates a temporary file beside the target with mkstemp and writes a 44-byte
 * header whose two size fields are zero. WriteFrames appends little-endian samples and counts
 * frames. Commit patches both sizes, flushes, fsyncs, closes and renames the temporary file onto
 * the target. Discard, which the destructor also calls, closes the temporary file and unlinks it,
 * so a throw anywhere between Open and Commit removes it. RenderGraphToWAV drives this sequence
 * with 1024-frame stereo blocks taken from node.Process.
 */
#include "dsp/graph/WavRender.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "input/KeyState.h"
#include "zvac/ZvException.h"

namespace vandrel {

namespace System {
namespace {

const char* const kCannotCreate = "System::WAVWriter - cannot create file";
const char* const kWriteFailed = "System::WAVWriter::Write - output to file has failed";

// Bytes go out low byte first whatever the host's order, as the RIFF format requires.
void Put16(uint8_t* at, uint16_t v) {
  at[0] = static_cast<uint8_t>(v);
  at[1] = static_cast<uint8_t>(v >> 8);
}

void Put32(uint8_t* at, uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}

// The creation mask of the process, read without changing it.
mode_t CurrentUmask() {
  // 022 is kept when the status file cannot be opened or has no "Umask:" line. The value after the
  // tag is octal, so it is parsed with base 8.
  mode_t mask = 022;
  if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, status) != nullptr) {
      if (std::strncmp(line, "Umask:", 6) == 0) {
        mask = static_cast<mode_t>(std::strtoul(line + 6, nullptr, 8));
        break;
      }
    }
    std::fclose(status);
  }
  return mask;
}

// Seeks to an absolute offset and overwrites 4 bytes there. It returns false on a failed seek or a
// short write.
bool WriteAt(std::FILE* f, long offset, uint32_t value) {
  uint8_t bytes[4];
  Put32(bytes, value);
  return std::fseek(f, offset, SEEK_SET) == 0 && std::fwrite(bytes, 1, 4, f) == 4;
}

}  // namespace

WAVWriter::~WAVWriter() { Discard(); }

uint32_t WAVWriter::MaxFrames(uint16_t channels) {
  // The RIFF size is the data size plus 36, and it must fit in 32 bits. For 2 channels:
  // (4294967295 - 36) / 4 = 1073741814 frames, giving 4294967256 data bytes and a RIFF size of
  // 4294967292.
  return (0xFFFFFFFFu - (kHeaderBytes - 8)) / (2u * channels);
}

void WAVWriter::Open(const std::string& path, int32_t sampleRate, uint16_t channels) {
  // Reopening first drops any earlier file that was never committed.
  Discard();
  if (path.empty() || channels == 0 || sampleRate <= 0)
    throw zvac::CZvMessageException(kCannotCreate);
  // mkstemp replaces the six X's in place, so pattern ends up holding the real temporary name.
  // Creating it beside the target keeps the later rename on one filesystem.
  std::string pattern = path + ".part-XXXXXX";
  const int fd = mkstemp(pattern.data());
  if (fd < 0) throw zvac::CZvMessageException(kCannotCreate);
  fchmod(fd, 0666 & ~CurrentUmask());  // as a plain fopen would have made it
  m_file = fdopen(fd, "w+b");
  if (m_file == nullptr) {
    close(fd);
    unlink(pattern.c_str());
    throw zvac::CZvMessageException(kCannotCreate);
  }
  // Written in large pieces: a song's export is megabytes, a write call per
  // 4 KB would be hundreds of them.
  m_buffer = std::make_unique<char[]>(kFileBufferBytes);
  // setvbuf must come before any I/O on the stream. m_buffer has to outlive m_file, so it is reset
  // only after fclose.
  std::setvbuf(m_file, m_buffer.get(), _IOFBF, kFileBufferBytes);
  m_path = path;
  m_tempPath = pattern;
  m_framesWritten = 0;
  m_channels = channels;

  uint8_t h[kHeaderBytes];
  std::memcpy(h, "RIFF", 4);
  Put32(h + kRiffSizeAt, 0);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  Put32(h + 16, 16);
  Put16(h + 20, 1);  // PCM
  Put16(h + 22, channels);
  Put32(h + 24, static_cast<uint32_t>(sampleRate));
  // Byte rate and block align for 16-bit samples. For example, 44100 Hz stereo gives 176400 bytes
  // per second and 4 bytes per frame.
  Put32(h + 28, static_cast<uint32_t>(sampleRate) * 2u * channels);
  Put16(h + 32, static_cast<uint16_t>(2 * channels));
  Put16(h + 34, 16);
  std::memcpy(h + 36, "data", 4);
  Put32(h + kDataSizeAt, 0);
  if (std::fwrite(h, 1, kHeaderBytes, m_file) != kHeaderBytes) {
    Discard();
    throw zvac::CZvMessageException(kCannotCreate);
  }
}

void WAVWriter::WriteFrames(const int16_t* samples, uint32_t frames) {
  // Written as a subtraction so the check cannot overflow: m_framesWritten never exceeds
  // MaxFrames, so the difference never wraps.
  if (m_file == nullptr || frames > MaxFrames(m_channels) - m_framesWritten)
    throw zvac::CZvMessageException(kWriteFailed);
  const size_t count = static_cast<size_t>(frames) * m_channels;
  uint8_t bytes[4096];
  size_t done = 0;
  while (done < count) {
    // Stages at most 2048 samples (4096 bytes) per fwrite.
    const size_t n = std::min(count - done, sizeof bytes / 2);
    // The cast keeps the two's-complement bit pattern, so negative samples are written correctly.
    for (size_t i = 0; i < n; ++i) Put16(bytes + 2 * i, static_cast<uint16_t>(samples[done + i]));
    if (std::fwrite(bytes, 2, n, m_file) != n) throw zvac::CZvMessageException(kWriteFailed);
    done += n;
  }
  m_framesWritten += frames;
}

void WAVWriter::Commit() {
  if (m_file == nullptr) throw zvac::CZvMessageException(kWriteFailed);
  const uint32_t dataBytes = m_framesWritten * m_channels * 2u;
  // The && chain stops at the first failure. fclose below runs either way, so the stream is always
  // released.
  const bool ok = WriteAt(m_file, kDataSizeAt, dataBytes) &&
                  WriteAt(m_file, kRiffSizeAt, dataBytes + kHeaderBytes - 8) &&
                  std::fflush(m_file) == 0 && fsync(fileno(m_file)) == 0;
  const bool closed = std::fclose(m_file) == 0;
  m_file = nullptr;
  m_buffer.reset();
  // The rename happens only when every earlier step succeeded. Otherwise the temporary file is
  // unlinked and the target keeps its old contents.
  if (!ok || !closed || std::rename(m_tempPath.c_str(), m_path.c_str()) != 0) {
    unlink(m_tempPath.c_str());
    m_tempPath.clear();
    throw zvac::CZvMessageException(kWriteFailed);
  }
  m_tempPath.clear();
}

void WAVWriter::Discard() {
  if (m_file != nullptr) {
    std::fclose(m_file);
    m_file = nullptr;
    m_buffer.reset();
  }
  if (!m_tempPath.empty()) {
    unlink(m_tempPath.c_str());
    m_tempPath.clear();
  }
}

}  // namespace System

uint32_t RenderGraphToWAV(StreamNode& node, int32_t sampleRate, uint32_t frames,
                          const std::string& path, double timeFactor, double rateDivisor) {
  constexpr uint32_t kChunk = 1024;
  System::WAVWriter writer;
  writer.Open(path, sampleRate, 2);
  // Clamps the request so the RIFF size of a 2-channel file still fits in 32 bits.
  frames = std::min(frames, System::WAVWriter::MaxFrames(2));

  if (!std::isfinite(rateDivisor) || rateDivisor <= 0.0) rateDivisor = 1.0;
  StereoFrame buffer[kChunk];
  int16_t samples[2 * kChunk];
  StreamBlock block;
  // For example, 44100 with a divisor of 2 gives blocks at 22050 frames per second.
  block.sampleRate = sampleRate / rateDivisor;
  block.SetTimeFactor(timeFactor);
  block.restart = true;

  uint32_t remaining = frames;
  while (remaining > 0) {
    const uint32_t chunk = std::min(remaining, kChunk);
    block.begin = buffer;
    block.end = buffer + chunk;
    node.Process(block);
    // A node that leaves end outside the chunk is treated as having produced nothing. The
    // remainder up to the chunk's end is filled with 0.0f, so short output becomes silence.
    if (block.end < block.begin || block.end > buffer + chunk) block.end = block.begin;
    FillFrames(block.end, buffer + chunk, 0.0f);
    FramesToSamples(buffer, chunk, samples);
    writer.WriteFrames(samples, chunk);
    remaining -= chunk;
    // Only the first block carries the restart mark.
    block.restart = false;
    if (platform::IsEscapeKeyDown() && platform::IsEscapeKeyDown()) break;
  }
  // An early Escape stop still commits, so the partial render is kept and its frame count
  // returned.
  writer.Commit();
  return writer.FramesWritten();
}

}  // namespace vandrel
