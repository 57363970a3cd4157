/*
 * Produces WAV files from pxd blocks, other WAV files, raw samples or delta-coded data. Most
 * routines map their sources with MappedFile, open the target at its final size and write the
 * header and 16-bit values straight into the mapping, patching the RIFF size at byte 4 and the
 * data size at byte 40. Decompress and P2W instead build their values in a vector and hand header
 * and data to zvac::ReplaceFileWith. P2W keeps its delta pairs and running value in one
 * process-wide state behind a mutex, so each call goes on from where the last one stopped until
 * ResetP2W clears it.
 */
#include "tools/WaveUtilities.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <vector>

#include "sound/PxdDecoder.h"
#include "tools/MappedFile.h"
#include "zvac/files/ZvReplaceFile.h"
#include "zvac/files/ZvWaveFile.h"

namespace zvtool {

namespace {

constexpr uint64_t kHeader = 44;

int16_t Load16(const uint8_t* at) {
  int16_t v;
  std::memcpy(&v, at, 2);
  return v;
}

void Store16(uint8_t* at, int16_t v) { std::memcpy(at, &v, 2); }

// A value computed in floating point as a 32-bit header field: truncated,
// and kept inside the field's range (garbage headers stay defined).
uint32_t Field(double value) {
  // The negated comparison also sends NaN to 0, since every comparison with NaN is false.
  if (!(value > 0)) return 0;
  if (value >= 4294967295.0) return 0xFFFFFFFFu;
  return static_cast<uint32_t>(value);
}

bool WriteWave(const std::string& target, const uint8_t header[44], const uint8_t* data,
               size_t size) {
  return zvac::ReplaceFileWith(target, {{header, kHeader}, {data, size}});
}

// A block of the archive: inside it, with the pxd magic.
const uint8_t* Block(const MappedFile& archive, int32_t offset, int32_t size) {
  // The sum is taken in 64 bits, so an offset and size near INT32_MAX cannot wrap before they are
  // compared with the file size.
  if (offset < 0 || size <= 0 ||
      static_cast<uint64_t>(offset) + static_cast<uint64_t>(size) > archive.Size())
    return nullptr;
  const uint8_t* block = archive.Data() + offset;
  return vandrel::PxdHasMagic(block, static_cast<size_t>(size)) ? block : nullptr;
}

}  // namespace

int32_t Decompress(const std::string& archive, int32_t offset1, int32_t size1, int32_t offset2,
                   int32_t size2, int32_t bytes, const std::string& target) {
  if (target.empty()) return 1;
  if (bytes < 0 || size2 < 0) return -1;
  MappedFile file;
  if (file.OpenRead(archive) != 0) return -1;
  // A second block is looked up only when size2 is non-zero; for mono, offset2 is never read.
  const bool stereo = size2 != 0;
  const uint8_t* left = Block(file, offset1, size1);
  const uint8_t* right = stereo ? Block(file, offset2, size2) : nullptr;
  if (left == nullptr || (stereo && right == nullptr)) return -1;
  try {
    // The requested bytes and 12800 spare ones the decoder may run into.
    const size_t capacity = static_cast<size_t>(bytes) / 2 + 1 + 6400;
    // capacity counts 16-bit values, and bytes / 2 + 1 covers an odd byte count, so writing
    // `bytes` bytes from this vector stays inside it; 1001 bytes give 500 + 1 + 6400 = 6901
    // values.
    std::vector<int16_t> samples(capacity, 0);
    const int32_t decoded = vandrel::PxdDecode(left, static_cast<size_t>(size1), right,
                                               stereo ? static_cast<size_t>(size2) : 0, bytes,
                                               samples.data(), capacity);
    if (decoded < 0) return -1;
    uint8_t header[44];
    const uint16_t channels = stereo ? 2 : 1;
    // The header states exactly `bytes` data bytes; the decoder's own count is checked only for
    // its sign.
    zvac::ZvWaveFile::Header(header, 16, channels, 44100, static_cast<uint32_t>(bytes));
    return WriteWave(target, header, reinterpret_cast<const uint8_t*>(samples.data()),
                     static_cast<size_t>(bytes))
               ? 1
               : -1;
  } catch (const std::bad_alloc&) {
    return -1;
  }
}

int32_t PitchWaveFile(const std::string& source, const std::string& target, float factor) {
  // Smaller factors, and a factor that is no number, count as 0.02.
  const double x = factor >= 0.02F ? static_cast<double>(factor) : 0.02;
  MappedFile in;
  if (const int32_t step = in.OpenRead(source)) return step;
  if (in.Size() < kHeader) return kTooShort;
  unlink(target.c_str());
  // The output length is the data length divided by the factor, plus 48: 1000 data bytes at factor
  // 2 give 500 + 48 = 548.
  const double length = static_cast<double>(in.Size() - kHeader) / x + 48.0;
  // Doubles at or beyond 2^64 have no defined conversion to uint64_t; this bound stays well below
  // it.
  if (length >= 9.0e18) return kCannotResize;
  MappedFile out;
  if (const int32_t step = out.OpenWrite(target, static_cast<uint64_t>(length))) return step;

  const uint8_t* s = in.Data();
  uint8_t* d = out.Data();
  std::memcpy(d, s, kHeader);
  // Only the data part of the RIFF size is rescaled: 1036 at factor 2 gives (1036 − 36) / 2 + 36 =
  // 536.
  WriteU32(d + 4, Field((static_cast<double>(ReadU32(s + 4)) - 36.0) / x) + 36);
  WriteU32(d + 40, Field(static_cast<double>(ReadU32(s + 40)) / x));

  const uint64_t count = (in.Size() - kHeader) / 2;
  const uint64_t room = (out.Size() - kHeader) / 2;
  // The step per output value in 16.16 fixed point: factor 2 gives 131072, so i moves two values
  // each time; factor 0.5 gives 32768, so each source value yields two outputs.
  const auto stepW = static_cast<uint64_t>(x * 65536.0 + 0.5);
  const uint8_t* samples = s + kHeader;
  uint8_t* outSamples = d + kHeader;
  uint64_t i = 0;
  uint64_t fraction = 0;
  // count >= 2 keeps the unsigned count - 2 from wrapping for 0 or 1 values; i < count - 2 keeps i
  // + 1 inside the data.
  for (uint64_t k = 0; count >= 2 && i < count - 2 && k < room; ++k) {
    const auto f = static_cast<int32_t>(fraction);
    const int32_t a = Load16(samples + 2 * i);
    const int32_t b = Load16(samples + 2 * (i + 1));
    // The weights are f and 65535 − f over a 16-bit shift, so at f = 0 a value of 1000 comes out
    // as 999.
    Store16(outSamples + 2 * k, static_cast<int16_t>((f * b + (65535 - f) * a) >> 16));
    i += (fraction + stepW) >> 16;
    fraction = (fraction + stepW) & 0xFFFF;
  }
  return 0;
}

int32_t Reverse(const std::string& source, const std::string& target) {
  MappedFile in;
  if (const int32_t step = in.OpenRead(source)) return step;
  if (in.Size() < kHeader) return kTooShort;
  // A new file: truncating the mapped source (the same path) would cut its view.
  unlink(target.c_str());
  MappedFile out;
  if (const int32_t step = out.OpenWrite(target, in.Size())) return step;
  std::memcpy(out.Data(), in.Data(), kHeader);
  const uint64_t count = (in.Size() - kHeader) / 2;
  const uint8_t* s = in.Data() + kHeader;
  uint8_t* d = out.Data() + kHeader;
  // Output value k is source value count − 1 − k; an odd last data byte is not part of count.
  for (uint64_t k = 0; k < count; ++k) std::memcpy(d + 2 * k, s + 2 * (count - 1 - k), 2);
  return -1;
}

int32_t Mono2Stereo(const std::string& left, const std::string& right, const std::string& target) {
  MappedFile l, r;
  if (const int32_t step = l.OpenRead(left)) return step;
  if (const int32_t step = r.OpenRead(right)) return step;
  if (l.Size() < kHeader || r.Size() < kHeader) return kTooShort;
  unlink(target.c_str());
  MappedFile out;
  // The length is the header plus twice the left data; the right file's length plays no part, so a
  // longer right file is cut off.
  if (const int32_t step = out.OpenWrite(target, 2 * l.Size() - kHeader)) return step;
  const uint8_t* s = l.Data();
  uint8_t* d = out.Data();
  std::memcpy(d, s, kHeader);
  // A RIFF size of 36 + D becomes 36 + 2D; the byte rate doubles and the block align becomes 4,
  // two 16-bit channels per frame.
  WriteU32(d + 4, 2 * ReadU32(s + 4) - 36);
  WriteU16(d + 22, 2);
  WriteU32(d + 28, 2 * ReadU32(s + 28));
  WriteU16(d + 32, 4);
  WriteU32(d + 40, 2 * ReadU32(s + 40));
  const uint64_t count = (l.Size() - kHeader) / 2;
  const uint64_t rightCount = (r.Size() - kHeader) / 2;
  const uint8_t* ls = s + kHeader;
  const uint8_t* rs = r.Data() + kHeader;
  uint8_t* o = d + kHeader;
  for (uint64_t k = 0; k < count; ++k) {
    std::memcpy(o + 4 * k, ls + 2 * k, 2);
    // Past the right file's end: silence (the file was created zeroed).
    if (k < rightCount) std::memcpy(o + 4 * k + 2, rs + 2 * k, 2);
  }
  return 0;
}

int32_t Raw2Wav(const std::string& target, const std::string& headerSource) {
  MappedFile h;
  if (const int32_t step = h.OpenRead(headerSource)) return step;
  if (h.Size() < kHeader) return kTooShort;
  uint64_t oldSize = 0;
  {
    // The probe only measures the target, and its mapping closes at the end of the block before
    // the target is opened for writing.
    MappedFile probe;
    if (const int32_t step = probe.OpenRead(target)) return step;
    oldSize = probe.Size();
  }
  MappedFile t;
  // The old bytes are read back through this mapping below, so it has to grow the file by 44 bytes
  // and keep what was there.
  if (const int32_t step = t.OpenWrite(target, oldSize + kHeader, true)) return step;
  uint8_t* d = t.Data();
  // Each half of the RIFF mark is tested on its own, and only when the target holds at least 2 or
  // 4 bytes.
  const bool isWave = oldSize >= 2 && ReadU16(d) == 0x4952;
  const bool isWave2 = oldSize >= 4 && ReadU16(d + 2) == 0x4646;
  // memmove, since the old and new ranges overlap whenever the data exceed 44 bytes.
  if (!isWave && !isWave2) std::memmove(d + kHeader, d, static_cast<size_t>(oldSize));
  std::memcpy(d, h.Data(), kHeader);
  // Both sizes come from the new length: 1000 raw bytes give 1044 − 8 = 1036 and 1044 − 44 = 1000.
  WriteU32(d + 4, static_cast<uint32_t>(t.Size() - 8));
  WriteU32(d + 40, static_cast<uint32_t>(t.Size() - kHeader));
  return -1;
}

int32_t GetBPM(const std::string& path) {
  MappedFile file;
  if (file.OpenRead(path) != 0) return 120;
  const int64_t data = static_cast<int64_t>(file.Size()) - static_cast<int64_t>(kHeader);
  // Readings start at sixteen times the data length, and each round halves it: 176400 data bytes
  // give 4.2, 7.95, 15.45, 30.45, 60.45 and then 120.45, answered as 120.
  int64_t length = 16 * data;
  for (;;) {
    // Empty data give length 0 and a reading far above 160, so the answer is 160; a file shorter
    // than its header gives negative readings, so the answer is 81.
    const double reading =
        length == 0 ? 44100.0 * 240.0 + 0.45 : 44100.0 / static_cast<double>(length) * 240.0 + 0.45;
    length /= 2;
    if (reading >= 81) return reading >= 160 ? 160 : static_cast<int32_t>(reading);
    if (length <= 100) return 81;
  }
}

// ---- P2W

namespace {

// Source bytes past this limit are ignored, and decoding stops once kP2WValues values are written.
constexpr size_t kP2WSourceBytes = 2100000;
constexpr size_t kP2WValues = 2 * 1525000;

// first and second hold the two deltas of each of the 256 codes, and running holds the last value
// put out; all of them outlive the call.
struct P2WState {
  std::mutex lock;
  int32_t first[256] = {};
  int32_t second[256] = {};
  int16_t running = 0;
};

P2WState& P2WDecoder() {
  static P2WState state;
  return state;
}

}  // namespace

int32_t P2WDelta(int index) {
  if (index < 0 || index > 255) return 0;
  return 2 * int32_t{vandrel::PxdDeltaTable[static_cast<size_t>(index)]};
}

void ResetP2W() {
  P2WState& s = P2WDecoder();
  std::lock_guard<std::mutex> guard(s.lock);
  std::fill(std::begin(s.first), std::end(s.first), 0);
  std::fill(std::begin(s.second), std::end(s.second), 0);
  s.running = 0;
}

int32_t P2W(const std::string& source, const std::string& target) {
  std::vector<uint8_t> in;
  std::vector<int16_t> out;
  {
    MappedFile file;
    if (file.OpenRead(source) != 0) return 0;
    try {
      // The source is copied out so its mapping closes before the lock is taken; a failed
      // allocation answers 0, as an unreadable source does.
      in.assign(file.Data(), file.Data() + std::min<uint64_t>(file.Size(), kP2WSourceBytes));
      out.assign(kP2WValues, 0);
    } catch (const std::bad_alloc&) {
      return 0;
    }
  }
  P2WState& s = P2WDecoder();
  std::lock_guard<std::mutex> guard(s.lock);
  size_t values = 0;
  size_t at = 0;
  // Values wrap as 16-bit numbers do.
  auto put = [&](int32_t v) {
    s.running = static_cast<int16_t>(static_cast<uint16_t>(v));
    if (values < out.size()) out[values++] = s.running;
  };
  // A leading 255 clears code 0's pair and takes the first value from bytes 2 and 3; with fewer
  // than 4 bytes, at = 4 ends the decoding.
  if (!in.empty() && in[0] == 255) {
    s.first[0] = 0;
    s.second[0] = 0;
    if (in.size() >= 4) put(Load16(in.data() + 2));
    at = 4;
  }
  while (at < in.size() && values < out.size()) {
    int code = in[at++];
    if (code == 255) break;
    // 254 defines a pair: the next byte names the code, the two after it index the delta table,
    // and the new pair is used at once; a definition cut off by the end stops decoding.
    if (code == 254) {
      if (at + 3 > in.size()) break;
      code = in[at];
      s.first[code] = P2WDelta(in[at + 1]);
      s.second[code] = P2WDelta(in[at + 2]);
      at += 3;
    }
    // Each code yields two values, the second built on the first: running 100 with the pair (10,
    // −4) gives 110, then 106.
    put(s.running + s.first[code]);
    put(s.running + s.second[code]);
  }
  const size_t bytes = values * 2;
  uint8_t header[44];
  // The header is the first 44 bytes of the decoded values, which also appear again in full behind
  // it; out always holds kP2WValues values, so those bytes exist even when nothing was decoded.
  std::memcpy(header, out.data(), kHeader);
  if (!WriteWave(target, header, reinterpret_cast<const uint8_t*>(out.data()), bytes)) return 0;
  // values never exceeds kP2WValues, so the byte count fits in int32_t.
  return static_cast<int32_t>(bytes);
}

}  // namespace zvtool
