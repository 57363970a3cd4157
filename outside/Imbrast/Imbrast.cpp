#include "Imbrast/Imbrast.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "gfx/Canvas.h"
#include "gfx/FileName.h"
#include "gfx/Picture.h"

// Block format: one byte stream cut into parts "<name>00.bin" to
// "<name>99.bin" of at most kPartSize bytes each. All numbers little-endian.
//   8 bytes "IMBBLOCK", u32 version 1, u32 count, i32 block width,
//   i32 block height, then count entries
//   (u16 name length, name bytes, i32 width, i32 height, i32 top),
//   then the block picture: height rows of width pixels, 3 bytes B G R each.
// The pictures stand one below the other in the block picture; an entry's top
// is its first row. Names are picture paths relative to the block folder
// (or whole paths when outside it), with "/" and in small letters.

namespace {

namespace fs = std::filesystem;

constexpr char kMagic[8] = {'I', 'M', 'B', 'B', 'L', 'O', 'C', 'K'};
constexpr uint32_t kVersion = 1;
constexpr size_t kPartSize = size_t(16) << 20;
constexpr int kMaxParts = 100;
constexpr int32_t kMaxSide = 32767;         // of one picture
constexpr int64_t kMaxBlockRows = 1 << 20;  // of the block picture

// The lookup key of a path: "/" separators, no doubled ones, small letters.
std::string keyOf(std::string_view path) {
  std::string native = platform::gfx::nativePath(path);
  std::string key;
  key.reserve(native.size());
  for (char c : native) {
    if (c == '/' && !key.empty() && key.back() == '/') continue;
    key.push_back((c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c);
  }
  while (key.size() > 1 && key.back() == '/') key.pop_back();
  return key;
}

std::string partName(const std::string& folder, const std::string& name, int part) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%02d", part);
  return platform::gfx::nativePath(folder) + "/" + name + digits + ".bin";
}

struct Picture {
  int32_t width = 0, height = 0, top = 0;
  bool filled = false;  // its rows of the block picture are read
};

struct Loaded {
  std::string path;   // as asked for
  int32_t memDC = 0;  // 0 once closed
  int32_t top = 0;
  int32_t width = 0, height = 0;
};

// The part files of a loaded block, open for reading the pixels of a picture
// at its first request. Kept open: a block written anew meanwhile replaces
// the files by name, and these still read the block the index was read from.
class Parts {
 public:
  Parts() = default;
  Parts(const Parts&) = delete;
  Parts& operator=(const Parts&) = delete;
  ~Parts() {
    for (const File& f : m_files) ::close(f.fd);
  }

  bool open(const std::string& folder, const std::string& name) {
    for (int i = 0; i < kMaxParts; ++i) {
      const int fd = ::open(partName(folder, name, i).c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) break;
      struct stat st {};
      if (::fstat(fd, &st) != 0 || st.st_size < 0) {
        ::close(fd);
        return false;
      }
      m_files.push_back(File{fd, uint64_t(st.st_size)});
      m_size += uint64_t(st.st_size);
    }
    return m_size > 0;
  }
  uint64_t size() const { return m_size; }

  // n bytes of the stream from offset, across part boundaries; false when
  // they cannot all be read.
  bool read(uint64_t offset, void* out, size_t n) const {
    auto* to = static_cast<char*>(out);
    uint64_t partStart = 0;
    for (const File& f : m_files) {
      if (n == 0) break;
      const uint64_t partEnd = partStart + f.size;
      if (offset < partEnd) {
        const size_t here = size_t(std::min<uint64_t>(n, partEnd - offset));
        if (!readAll(f.fd, offset - partStart, to, here)) return false;
        to += here;
        offset += here;
        n -= here;
      }
      partStart = partEnd;
    }
    return n == 0;
  }

 private:
  struct File {
    int fd;
    uint64_t size;
  };
  static bool readAll(int fd, uint64_t at, char* to, size_t n) {
    while (n > 0) {
      const ssize_t got = ::pread(fd, to, n, off_t(at));
      if (got <= 0) return false;
      to += got;
      at += uint64_t(got);
      n -= size_t(got);
    }
    return true;
  }
  std::vector<File> m_files;
  uint64_t m_size = 0;
};

struct Block {
  int32_t memDC = 0;
  std::unordered_map<std::string, Picture> pictures;
  std::unique_ptr<Parts> parts;
  uint64_t pixelStart = 0;  // stream offset of the block picture's first row
  int32_t width = 0;        // of the block picture
};

struct State {
  std::mutex mutex;
  std::vector<Loaded> loaded;  // in load order
  Block block;
};

State& state() {
  static State s;
  return s;
}

// ---- byte stream helpers ----

void putU16(std::string& out, uint16_t v) {
  out.push_back(char(v & 0xFF));
  out.push_back(char(v >> 8));
}
void putU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}

// ---- writing ----

// The pixels of one loaded picture: from its canvas while it is open, else
// from its file again.
std::unique_ptr<platform::gfx::Canvas> pixelsOf(const Loaded& l) {
  if (platform::gfx::Canvas* c = platform::gfx::memoryCanvas(l.memDC)) {
    auto out = std::make_unique<platform::gfx::Canvas>(l.width, l.height);
    out->blit(0, 0, l.width, l.height, *c, 0, l.top);
    return out;
  }
  return platform::gfx::loadPicture(l.path);
}

bool writeParts(const std::string& folder, const std::string& name, const std::string& stream) {
  const int parts = int((stream.size() + kPartSize - 1) / kPartSize);
  if (parts > kMaxParts) return false;
  // Each part goes to a temporary name first; the set replaces the old one
  // only when every part was written.
  std::vector<std::string> temps;
  for (int i = 0; i < parts; ++i) {
    const std::string temp = partName(folder, name, i) + ".tmp";
    std::ofstream f(temp, std::ios::binary | std::ios::trunc);
    const size_t from = size_t(i) * kPartSize;
    const size_t n = std::min(kPartSize, stream.size() - from);
    f.write(stream.data() + from, std::streamsize(n));
    temps.push_back(temp);
    if (!f.flush()) {
      for (const std::string& t : temps) std::remove(t.c_str());
      return false;
    }
  }
  for (int i = 0; i < parts; ++i)
    std::rename(temps[size_t(i)].c_str(), partName(folder, name, i).c_str());
  // Parts of an earlier, larger block would be read as part of this one.
  for (int i = parts; i < kMaxParts; ++i) std::remove(partName(folder, name, i).c_str());
  return true;
}

// ---- reading ----

// Reads the block's header and index from its parts: the pixels stay in the
// files until a picture is asked for (a skin's block holds every picture of
// the skin, most of them not shown at start).
class IndexReader {
 public:
  explicit IndexReader(const Parts& parts) : m_parts(parts) {}
  uint64_t at() const { return m_at; }
  uint64_t left() const { return m_parts.size() - m_at; }
  bool take(void* out, size_t n) {
    if (left() < n) return false;
    // The index is read in pieces of at least 64 KB.
    if (m_at < m_bufferStart || m_at + n > m_bufferStart + m_buffer.size()) {
      const size_t want = size_t(std::min<uint64_t>(std::max<size_t>(n, size_t(1) << 16), left()));
      m_buffer.resize(want);
      if (!m_parts.read(m_at, m_buffer.data(), want)) return false;
      m_bufferStart = m_at;
    }
    std::memcpy(out, m_buffer.data() + (m_at - m_bufferStart), n);
    m_at += n;
    return true;
  }
  bool u16(uint16_t& v) {
    uint8_t p[2];
    if (!take(p, 2)) return false;
    v = uint16_t(p[0] | (p[1] << 8));
    return true;
  }
  bool u32(uint32_t& v) {
    uint8_t p[4];
    if (!take(p, 4)) return false;
    v = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
    return true;
  }
  bool i32(int32_t& v) {
    uint32_t u;
    if (!u32(u)) return false;
    v = int32_t(u);
    return true;
  }

 private:
  const Parts& m_parts;
  uint64_t m_at = 0;
  std::vector<char> m_buffer;
  uint64_t m_bufferStart = 0;
};

bool parseIndex(const Parts& parts, const std::string& folderKey, Block& block, int32_t& bh) {
  IndexReader r(parts);
  char magic[8];
  uint32_t version = 0, count = 0;
  int32_t bw = 0;
  if (!r.take(magic, 8) || std::memcmp(magic, kMagic, 8) != 0) return false;
  if (!r.u32(version) || version != kVersion || !r.u32(count) || !r.i32(bw) || !r.i32(bh))
    return false;
  if (bw < 0 || bh < 0 || bw > kMaxSide || bh > kMaxBlockRows || (bw == 0) != (bh == 0))
    return false;
  // Each entry takes at least 14 bytes: the count cannot promise more.
  if (count > r.left() / 14) return false;
  for (uint32_t i = 0; i < count; ++i) {
    uint16_t len = 0;
    Picture p;
    if (!r.u16(len) || r.left() < len) return false;
    std::string entry(len, '\0');
    if (!r.take(entry.data(), len)) return false;
    if (!r.i32(p.width) || !r.i32(p.height) || !r.i32(p.top)) return false;
    if (p.width <= 0 || p.height <= 0 || p.width > bw || p.top < 0 ||
        int64_t(p.top) + p.height > bh)
      return false;
    if (entry.empty()) return false;
    const std::string key = entry.front() == '/' ? entry : keyOf(folderKey + "/" + entry);
    block.pictures.emplace(key, p);
  }
  const uint64_t pixelBytes = uint64_t(bw) * uint64_t(bh) * 3u;
  if (r.left() != pixelBytes) return false;
  block.pixelStart = r.at();
  block.width = bw;
  return true;
}

// Reads the rows of one picture from the block's files into its place in
// the block picture; false when the files no longer hold them.
bool fillPicture(const Block& block, platform::gfx::Canvas& canvas, const Picture& p) {
  const uint64_t rowBytes = uint64_t(block.width) * 3u;
  std::vector<uint8_t> row(size_t(p.width) * 3u);
  for (int32_t y = p.top; y < p.top + p.height; ++y) {
    if (!block.parts->read(block.pixelStart + uint64_t(y) * rowBytes, row.data(), row.size()))
      return false;
    uint8_t* to = canvas.bits() + size_t(y) * size_t(canvas.pitch());
    const uint8_t* px = row.data();
    for (int32_t x = 0; x < p.width; ++x, px += 3) {
      to[4 * x] = px[0];
      to[4 * x + 1] = px[1];
      to[4 * x + 2] = px[2];
      to[4 * x + 3] = 0xFF;
    }
  }
  return true;
}

void fillOut(platform::gfx::Canvas* c, int32_t handle, const Picture& p, int32_t* width,
             int32_t* height, int32_t* pitch, intptr_t* data, int32_t* memDC) {
  if (width) *width = p.width;
  if (height) *height = p.height;
  if (pitch) *pitch = c ? c->pitch() : 0;
  if (data) *data = c ? reinterpret_cast<intptr_t>(c->bits()) : 0;
  if (memDC) *memDC = c ? handle : 0;
}

}  // namespace

extern "C" {

int32_t LoadRGBBitmap(const char* path, int32_t* width, int32_t* height, int32_t* pitch,
                      intptr_t* data, int32_t* memDC) {
  fillOut(nullptr, 0, Picture{}, width, height, pitch, data, memDC);
  if (!path) return 0;
  State& s = state();
  std::lock_guard lock(s.mutex);
  const std::string key = keyOf(path);
  if (platform::gfx::Canvas* block = platform::gfx::memoryCanvas(s.block.memDC)) {
    auto it = s.block.pictures.find(key);
    if (it != s.block.pictures.end() && !it->second.filled)
      it->second.filled = fillPicture(s.block, *block, it->second);
    if (it != s.block.pictures.end() && it->second.filled) {
      fillOut(block, s.block.memDC, it->second, width, height, pitch, data, memDC);
      s.loaded.push_back(
          Loaded{path, s.block.memDC, it->second.top, it->second.width, it->second.height});
      return it->second.top;
    }
  }
  std::unique_ptr<platform::gfx::Canvas> picture = platform::gfx::loadPicture(path);
  if (!picture || picture->width() > kMaxSide || picture->height() > kMaxSide) return 0;
  platform::gfx::Canvas* raw = picture.get();
  const Picture p{picture->width(), picture->height(), 0};
  const int32_t handle = platform::gfx::addMemoryCanvas(std::move(picture));
  if (handle == 0) return 0;
  fillOut(raw, handle, p, width, height, pitch, data, memDC);
  s.loaded.push_back(Loaded{path, handle, 0, p.width, p.height});
  return 0;
}

int32_t CloseRGB(int32_t memDC) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  if (memDC == 0) return 0;
  for (Loaded& l : s.loaded)
    if (l.memDC == memDC) l.memDC = 0;
  if (memDC == s.block.memDC) s.block = Block{};
  return platform::gfx::deleteMemoryCanvas(memDC) ? 1 : 0;
}

int32_t Load_Information(const char* folder, const char* name) {
  if (!folder || !name || !*folder) return 0;
  Block next;
  next.parts = std::make_unique<Parts>();
  if (!next.parts->open(folder, name)) return 0;
  int32_t bh = 0;
  if (!parseIndex(*next.parts, keyOf(folder), next, bh)) return 0;
  // The block picture takes memory only for the rows of pictures asked for.
  std::unique_ptr<platform::gfx::Canvas> canvas =
      bh > 0 ? platform::gfx::reservedCanvas(next.width, bh)
             : std::make_unique<platform::gfx::Canvas>(0, 0);
  if (!canvas) return 0;
  next.memDC = platform::gfx::addMemoryCanvas(std::move(canvas));
  if (next.memDC == 0) return 0;
  State& s = state();
  std::lock_guard lock(s.mutex);
  // A block loaded before stays while pictures served from it are open; the
  // new one serves from now on.
  bool oldInUse = false;
  for (const Loaded& l : s.loaded)
    oldInUse = oldInUse || (l.memDC != 0 && l.memDC == s.block.memDC);
  if (!oldInUse && s.block.memDC != 0) platform::gfx::deleteMemoryCanvas(s.block.memDC);
  s.block = std::move(next);
  return 1;
}

int32_t Save_Information(const char* folder, const char* name) {
  if (!folder || !name || !*folder || !*name) return 0;
  State& s = state();
  std::lock_guard lock(s.mutex);
  const std::string folderKey = keyOf(folder);
  struct Item {
    std::string name;
    std::unique_ptr<platform::gfx::Canvas> pixels;
  };
  std::vector<Item> items;
  int32_t bw = 0;
  int64_t bh = 0;
  // In load order, each path once.
  std::unordered_map<std::string, bool> done;
  for (const Loaded& l : s.loaded) {
    const std::string key = keyOf(l.path);
    if (done[key]) continue;
    done[key] = true;
    auto pixels = pixelsOf(l);
    if (!pixels || pixels->width() <= 0 || pixels->height() <= 0) continue;
    std::string entry = key;
    if (key.size() > folderKey.size() + 1 && key.compare(0, folderKey.size(), folderKey) == 0 &&
        key[folderKey.size()] == '/')
      entry = key.substr(folderKey.size() + 1);
    if (entry.size() > std::numeric_limits<uint16_t>::max()) continue;
    bw = std::max(bw, pixels->width());
    bh += pixels->height();
    if (bh > kMaxBlockRows) return 0;  // the block picture would be too tall
    items.push_back(Item{entry, std::move(pixels)});
  }
  std::string stream(kMagic, kMagic + 8);
  putU32(stream, kVersion);
  putU32(stream, uint32_t(items.size()));
  putU32(stream, uint32_t(bw));
  putU32(stream, uint32_t(bh));
  int32_t top = 0;
  for (const Item& it : items) {
    putU16(stream, uint16_t(it.name.size()));
    stream += it.name;
    putU32(stream, uint32_t(it.pixels->width()));
    putU32(stream, uint32_t(it.pixels->height()));
    putU32(stream, uint32_t(top));
    top += it.pixels->height();
  }
  // The rows as blue, green, red bytes, each bw pixels wide: zeros beyond a
  // picture's width. Written in one sized buffer, straight from the canvas
  // rows (blue, green, red, unused in memory): the block of a whole skin has
  // millions of pixels.
  const size_t rowBytes = size_t(bw) * 3u;
  size_t at = stream.size();
  stream.resize(at + rowBytes * size_t(bh), '\0');
  for (const Item& it : items) {
    const platform::gfx::Canvas& c = *it.pixels;
    const uint8_t* bits = c.bits();
    for (int32_t y = 0; y < c.height(); ++y, at += rowBytes) {
      if (bits == nullptr) continue;
      const uint8_t* row = bits + size_t(y) * size_t(c.pitch());
      char* out = stream.data() + at;
      for (int32_t x = 0; x < c.width(); ++x) {
        out[3 * x] = char(row[4 * x]);
        out[3 * x + 1] = char(row[4 * x + 1]);
        out[3 * x + 2] = char(row[4 * x + 2]);
      }
    }
  }
  std::error_code ec;
  if (!fs::is_directory(platform::gfx::nativePath(folder), ec)) return 0;
  return writeParts(folder, name, stream) ? 1 : 0;
}
}
