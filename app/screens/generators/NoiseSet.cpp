/*
 * Turns a NoiseSet into its flat little-endian bytes and back, and moves those bytes between a
 * path and the two codecs. EncodeNoiseSet and DecodeNoiseSet walk the fields in the same order, so
 * a field added to one must go into the other at the same place. DecodeNoiseSet fixes the length
 * first and then reads through SetReader without bounds checks, refusing the whole set at the
 * first bad value.
 */
#include "screens/generators/NoiseSet.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "foundation/forms/FileSystem.h"

namespace korvan {

namespace {

// Lowest byte first; the cast to unsigned keeps the shifts defined, so 1 goes out as 01 00 00 00
// and -1 as FF FF FF FF.
void PutWord(std::string& out, int32_t value) {
  const auto u = static_cast<uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((u >> shift) & 0xFF));
}

// The double's exact bit pattern, lowest byte first, so SetReader::Double gives back the same
// value bit for bit.
void PutDouble(std::string& out, double value) {
  const auto u = std::bit_cast<uint64_t>(value);
  for (int shift = 0; shift < 64; shift += 8) out.push_back(static_cast<char>((u >> shift) & 0xFF));
}

// Reads little-endian fields in order; the caller checked the size first.
class SetReader {
 public:
  explicit SetReader(std::string_view bytes) : m_bytes(bytes) {}
  int32_t Word() {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
      u |= uint32_t(static_cast<unsigned char>(m_bytes[m_at++])) << (8 * i);
    return static_cast<int32_t>(u);
  }
  double Double() {
    uint64_t u = 0;
    for (int i = 0; i < 8; ++i)
      u |= uint64_t(static_cast<unsigned char>(m_bytes[m_at++])) << (8 * i);
    return std::bit_cast<double>(u);
  }

 private:
  std::string_view m_bytes;
  size_t m_at = 0;
};

bool IsFlag(int32_t word) { return word == 0 || word == 1; }

}  // namespace

std::string EncodeNoiseSet(const NoiseSet& set) {
  std::string out;
  // The reserve is the encoded length: 6×4 + 7×8 + 2×8 + 4 = 100 bytes, and with the pattern 17×4
  // + 16×8 + 8 = 204 more, 304.
  out.reserve(set.hasPattern ? kNoiseSetLong : kNoiseSetShort);
  for (const int32_t word : set.switches) PutWord(out, word);
  for (const double value : set.sliders) PutDouble(out, value);
  PutDouble(out, set.padTune);
  PutDouble(out, set.padTime);
  PutWord(out, set.hasPattern ? 1 : 0);
  if (set.hasPattern) {
    for (const int32_t pitch : set.stepPitch) PutWord(out, pitch);
    for (const double value : set.stepScroll) PutDouble(out, value);
    PutDouble(out, set.trigger);
  }
  return out;
}

std::optional<NoiseSet> DecodeNoiseSet(std::string_view bytes) {
  if (bytes.size() != kNoiseSetShort && bytes.size() != kNoiseSetLong) return std::nullopt;
  SetReader in(bytes);
  NoiseSet set;
  for (int32_t& word : set.switches) {
    word = in.Word();
    if (!IsFlag(word)) return std::nullopt;
  }
  for (double& value : set.sliders) {
    value = in.Double();
    if (!std::isfinite(value)) return std::nullopt;
  }
  set.padTune = in.Double();
  set.padTime = in.Double();
  if (!std::isfinite(set.padTune) || !std::isfinite(set.padTime)) return std::nullopt;
  const int32_t flag = in.Word();
  // A flag of 1 in a 100-byte input is refused here, before any pattern field would be read past
  // the end.
  if (!IsFlag(flag) || (flag == 1 && bytes.size() != kNoiseSetLong)) return std::nullopt;
  set.hasPattern = flag == 1;
  if (!set.hasPattern) return set;
  // Entry 0 is read to keep the offsets in step but is not range-checked.
  for (size_t i = 0; i < set.stepPitch.size(); ++i) {
    set.stepPitch[i] = in.Word();
    if (i > 0 && (set.stepPitch[i] < 0 || set.stepPitch[i] > kNoiseSetPitches)) return std::nullopt;
  }
  for (double& value : set.stepScroll) {
    value = in.Double();
    if (!std::isfinite(value)) return std::nullopt;
  }
  set.trigger = in.Double();
  if (!std::isfinite(set.trigger)) return std::nullopt;
  return set;
}

std::optional<NoiseSet> ReadNoiseSetFile(const std::string& path) {
  std::ifstream file(ResolveCase(path), std::ios::binary);
  if (!file) return std::nullopt;
  // A set is small: one byte past the long form is enough to refuse a bigger file.
  std::string bytes(kNoiseSetLong + 1, '\0');
  file.read(bytes.data(), std::streamsize(bytes.size()));
  // gcount is what was really read: 305 means the file is bigger than any set, and DecodeNoiseSet
  // refuses every length but 100 and 304.
  bytes.resize(size_t(file.gcount()));
  return DecodeNoiseSet(bytes);
}

bool WriteNoiseSetFile(const std::string& path, const NoiseSet& set) {
  namespace fs = std::filesystem;
  const std::string target = ResolveCaseForWrite(path);
  const std::string part = target + ".part";
  const std::string bytes = EncodeNoiseSet(set);
  {
    std::ofstream file(part, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(bytes.data(), std::streamsize(bytes.size()));
    // Closing flushes; checking the stream only after it makes a failed flush count as a failed
    // write.
    file.close();
    if (!file) {
      std::error_code ignored;
      fs::remove(part, ignored);
      return false;
    }
  }
  std::error_code error;
  // Only a completely written .part file reaches this rename; on any failure the .part file is
  // removed and false returned.
  fs::rename(part, target, error);
  if (error) {
    std::error_code ignored;
    fs::remove(part, ignored);
    return false;
  }
  return true;
}

}  // namespace korvan
