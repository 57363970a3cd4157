// pxddec: decodes one pxd sample of a file of pxd blocks into a 16-bit WAV
// file at 44100 Hz, the way the engine decodes a sample when it is set.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "sound/PxdDecoder.h"

namespace {

const char kUsage[] =
    "usage: pxddec INPUT LEFT_OFFSET LEFT_SIZE RIGHT_OFFSET RIGHT_SIZE DATA_BYTES OUTPUT.wav\n"
    "\n"
    "Decodes the pxd sample that the five numbers describe (as pxdenc prints\n"
    "them: offsets and sizes of its blocks in INPUT, right 0 0 for mono, and\n"
    "the sample's bytes, all channels together) into OUTPUT, a 16-bit PCM WAV\n"
    "file at 44100 Hz (replaced if it exists).\n";

bool ReadNumber(const char* text, uint64_t& value) {
  char* end = nullptr;
  errno = 0;
  const unsigned long long v = std::strtoull(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || text[0] == '-') return false;
  value = v;
  return true;
}

constexpr size_t kLargePage = 2 << 20;

// Unmaps a mapping of `size` bytes.
struct Unmap {
  size_t size;
  void operator()(void* at) const { munmap(at, size); }
};

void Put(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFFu);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 8) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  uint64_t n[5];
  for (int i = 0; i < 5; ++i) {
    if (!ReadNumber(argv[2 + i], n[i])) {
      std::fprintf(stderr, "pxddec: bad number '%s'\n", argv[2 + i]);
      return 2;
    }
  }
  const uint64_t leftOffset = n[0], leftSize = n[1], rightOffset = n[2], rightSize = n[3];
  const uint64_t dataBytes = n[4];
  // The file mapped, not copied.
  const int fd = open(argv[1], O_RDONLY | O_CLOEXEC);
  struct stat info {};
  if (fd < 0 || fstat(fd, &info) != 0 || info.st_size <= 0) {
    std::fprintf(stderr, "pxddec: cannot read %s\n", argv[1]);
    if (fd >= 0) close(fd);
    return 1;
  }
  const auto size = static_cast<size_t>(info.st_size);
  void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  close(fd);
  if (mapped == MAP_FAILED) {
    std::fprintf(stderr, "pxddec: cannot map %s\n", argv[1]);
    return 1;
  }
  const std::unique_ptr<void, Unmap> file(mapped, Unmap{size});
  const auto* bytesIn = static_cast<const uint8_t*>(mapped);
  if (leftOffset > size || leftSize > size - leftOffset || rightOffset > size ||
      rightSize > size - rightOffset || dataBytes > INT32_MAX) {
    std::fprintf(stderr, "pxddec: the sample lies outside %s\n", argv[1]);
    return 1;
  }
  const int channels = rightSize > 0 ? 2 : 1;
  // The byte count covers every channel: the output holds exactly that many values.
  const size_t values = static_cast<size_t>(dataBytes / 2);
  // Zeroed (values a stream that breaks off leaves are silence), in large
  // pages where the system has them: a few faults instead of one a page.
  const size_t room = (values * sizeof(int16_t) + kLargePage - 1) / kLargePage * kLargePage;
  void* memory = mmap(nullptr, room, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) {
    std::fprintf(stderr, "pxddec: no memory for %zu values\n", values);
    return 1;
  }
  madvise(memory, room, MADV_HUGEPAGE);
  const std::unique_ptr<void, Unmap> samples(memory, Unmap{room});
  auto* out16 = static_cast<int16_t*>(memory);
  const int32_t decoded = vandrel::PxdDecode(
      bytesIn + leftOffset, leftSize, rightSize > 0 ? bytesIn + rightOffset : nullptr, rightSize,
      static_cast<int32_t>(dataBytes), out16, values);
  if (decoded < 0) {
    std::fprintf(stderr, "pxddec: %s holds no pxd sample there\n", argv[1]);
    return 1;
  }
  const auto bytes = static_cast<uint32_t>(values * 2);
  std::string header = "RIFF";
  Put(header, 36 + bytes, 4);
  header += "WAVEfmt ";
  Put(header, 16, 4);
  Put(header, 1, 2);  // PCM
  Put(header, static_cast<uint32_t>(channels), 2);
  Put(header, 44100, 4);
  Put(header, 44100u * 2u * static_cast<uint32_t>(channels), 4);
  Put(header, 2u * static_cast<uint32_t>(channels), 2);
  Put(header, 16, 2);
  header += "data";
  Put(header, bytes, 4);
  const std::string output = argv[7];
  const std::string temporary = output + ".part";
  std::FILE* out = std::fopen(temporary.c_str(), "wb");
  // The values are written as they lie in memory: little-endian 16-bit.
  static_assert(std::endian::native == std::endian::little);
  bool written = out != nullptr &&
                 std::fwrite(header.data(), 1, header.size(), out) == header.size() &&
                 std::fwrite(out16, 1, bytes, out) == bytes;
  if (out != nullptr) written = std::fclose(out) == 0 && written;
  if (!written || std::rename(temporary.c_str(), output.c_str()) != 0) {
    std::fprintf(stderr, "pxddec: cannot write %s\n", output.c_str());
    std::remove(temporary.c_str());
    return 1;
  }
  return 0;
}
