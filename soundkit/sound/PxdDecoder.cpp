#include "sound/PxdDecoder.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <mutex>
#include <vector>

namespace vandrel {

namespace {

constexpr int kSlotBase = 0xF3;  // definition codes are 0xF4..0xFE: 1..11 deltas

// One channel of one call: the accumulator wraps modulo 2^16 like the
// 16-bit register of the format; output values are twice it, clamped.
class ChannelDecoder {
 public:
  // out holds size values; a growing buffer (grow not null, out its data)
  // is enlarged as values arrive, never beyond capacity values.
  ChannelDecoder(PxdDictionary& dict, int16_t* out, size_t size, std::vector<int16_t>* grow,
                 size_t capacity, size_t first, size_t step, size_t limitValues)
      : m_dict(dict),
        m_out(out),
        m_size(size),
        m_grow(grow),
        m_capacity(capacity),
        m_next(first),
        m_step(step),
        m_limitEnd(first + limitValues) {}

  PxdChannelReport Run(const uint8_t* block, size_t size, const PxdHeader& header) {
    m_acc = static_cast<uint16_t>(2u * header.start);
    PxdStatus status = Emit();
    const size_t inEnd = size > 3 ? size - 3 : 0;
    size_t pos = header.codeOffset;
    while (status == PxdStatus::Ok && m_next < m_limitEnd && pos < inEnd) {
      const uint8_t c = block[pos];
      if (c <= 0xF3) {
        ++pos;
        status = Play(c);
      } else if (c < 0xFF) {
        const size_t n = static_cast<size_t>(c - kSlotBase);
        if (pos + 2 + n > size) {
          status = PxdStatus::OperandsPastEnd;
          break;
        }
        const uint8_t slot = block[pos + 1];
        Define(slot, block + pos + 2, n);
        pos += 2 + n;
        status = Play(slot);
      } else {
        if (pos + 2 > size) {
          status = PxdStatus::OperandsPastEnd;
          break;
        }
        m_acc = static_cast<uint16_t>(m_acc + static_cast<uint16_t>(PxdDeltaTable[block[pos + 1]]));
        pos += 2;
        status = Emit();
      }
    }
    return {status, m_written};
  }

 private:
  PxdStatus Emit() {
    if (m_next >= m_size) {
      if (m_grow == nullptr || m_next >= m_capacity) return PxdStatus::OutputFull;
      // Room in steps that double, so the memory follows the values decoded
      // and not what a header claims.
      const size_t room = std::min(m_capacity, std::max({m_next + 1, 2 * m_size, kFirstRoom}));
      m_grow->resize(room);
      m_out = m_grow->data();
      m_size = room;
    }
    const int32_t twice = 2 * static_cast<int32_t>(static_cast<int16_t>(m_acc));
    m_out[m_next] = static_cast<int16_t>(twice < -32768 ? -32768 : (twice > 32767 ? 32767 : twice));
    m_next += m_step;
    ++m_written;
    return PxdStatus::Ok;
  }

  void Define(uint8_t slot, const uint8_t* indexes, size_t n) {
    const size_t first = static_cast<size_t>(slot) * PxdDictionary::kSlotEntries;
    for (size_t k = 0; k < n; ++k) m_dict.entries[first + k] = PxdDeltaTable[indexes[k]];
    m_dict.entries[first + n] = PxdEndMark;
    // Every slot whose first entry this definition wrote becomes playable.
    for (size_t s = slot; s < PxdDictionary::kSlots && s * PxdDictionary::kSlotEntries <= first + n;
         ++s)
      m_dict.written[s] = true;
  }

  PxdStatus Play(uint8_t slot) {
    if (!m_dict.written[slot]) return PxdStatus::UndefinedSlot;
    for (size_t e = static_cast<size_t>(slot) * PxdDictionary::kSlotEntries;; ++e) {
      if (e >= static_cast<size_t>(PxdDictionary::kEntries)) return PxdStatus::MissingEndMark;
      const int16_t delta = m_dict.entries[e];
      if (delta == PxdEndMark) return PxdStatus::Ok;
      m_acc = static_cast<uint16_t>(m_acc + static_cast<uint16_t>(delta));
      if (PxdStatus s = Emit(); s != PxdStatus::Ok) return s;
    }
  }

  static constexpr size_t kFirstRoom = 4096;

  PxdDictionary& m_dict;
  int16_t* m_out;
  size_t m_size;
  std::vector<int16_t>* m_grow;
  size_t m_capacity;
  size_t m_next;
  size_t m_step;
  size_t m_limitEnd;
  size_t m_written = 0;
  uint16_t m_acc = 0;
};

uint32_t ReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

namespace {

// Guards the process-wide dictionary.
std::mutex& PxdPatternsLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace

PxdDictionary& PxdPatterns() {
  static PxdDictionary dictionary;
  return dictionary;
}

bool PxdHasMagic(const uint8_t* block, size_t size) {
  return block != nullptr && size >= 4 && std::memcmp(block, "tPxD", 4) == 0;
}

bool PxdReadHeader(const uint8_t* block, size_t size, PxdHeader& header) {
  if (block == nullptr || size < 5) return false;
  const int h = static_cast<int8_t>(block[4]);
  if (h + 6 < 0 || static_cast<size_t>(h + 12) > size) return false;
  const uint8_t* fields = block + h + 6;
  header.count = ReadU32(fields);
  header.start = static_cast<uint16_t>(fields[4] | fields[5] << 8);
  header.codeOffset = static_cast<size_t>(h + 12);
  return true;
}

size_t PxdMaxValues(size_t size, const PxdHeader& header) {
  const size_t inEnd = size > 3 ? size - 3 : 0;
  const size_t codeBytes = inEnd > header.codeOffset ? inEnd - header.codeOffset : 0;
  return 1 + codeBytes * static_cast<size_t>(PxdDictionary::kEntries);
}

namespace {

int32_t Decode(PxdDictionary& dict, const uint8_t* left, size_t leftSize, const uint8_t* right,
               size_t rightSize, int32_t limit, int16_t* output, std::vector<int16_t>* grow,
               size_t capacity, PxdReport* report) {
  PxdReport local;
  PxdReport& r = report ? *report : local;
  r = PxdReport{};
  const bool stereo = rightSize != 0;
  PxdHeader leftHeader, rightHeader;
  if (!PxdHasMagic(left, leftSize)) {
    r.left.status = PxdStatus::NoMagic;
    return -1;
  }
  if (!PxdReadHeader(left, leftSize, leftHeader)) {
    r.left.status = PxdStatus::ShortBlock;
    return -1;
  }
  if (stereo && !PxdReadHeader(right, rightSize, rightHeader)) {
    r.right.status = PxdStatus::ShortBlock;
    return -1;
  }
  size_t size = capacity;
  if (grow != nullptr) {
    output = grow->data();
    size = grow->size();
  } else if (output == nullptr) {
    capacity = size = 0;
  }

  // Slot 0 holds five zero deltas at the start of every call.
  for (int k = 0; k < 5; ++k) dict.entries[k] = PxdDeltaTable[128];
  dict.entries[5] = PxdEndMark;
  dict.written[0] = true;

  // Each channel advances at most 2 x floor(limit / 2) bytes from its first
  // value, counted in the interleaved buffer's stride.
  const size_t limitBytes = limit > 0 ? static_cast<size_t>(limit / 2) * 2 : 0;
  const size_t step = stereo ? 2 : 1;
  const size_t limitValues = (limitBytes + 2 * step - 1) / (2 * step) * step;
  r.left = ChannelDecoder(dict, output, size, grow, capacity, 0, step, limitValues)
               .Run(left, leftSize, leftHeader);
  if (stereo) {
    if (grow != nullptr) {
      output = grow->data();
      size = grow->size();
    }
    r.right = ChannelDecoder(dict, output, size, grow, capacity, 1, step, limitValues)
                  .Run(right, rightSize, rightHeader);
  }

  const uint64_t values = 2ull * leftHeader.count;
  return values > INT32_MAX ? INT32_MAX : static_cast<int32_t>(values);
}

}  // namespace

int32_t PxdDecode(PxdDictionary& dict, const uint8_t* left, size_t leftSize, const uint8_t* right,
                  size_t rightSize, int32_t limit, int16_t* output, size_t capacity,
                  PxdReport* report) {
  return Decode(dict, left, leftSize, right, rightSize, limit, output, nullptr, capacity, report);
}

int32_t PxdDecode(PxdDictionary& dict, const uint8_t* left, size_t leftSize, const uint8_t* right,
                  size_t rightSize, int32_t limit, std::vector<int16_t>& output, size_t capacity,
                  PxdReport* report) {
  return Decode(dict, left, leftSize, right, rightSize, limit, nullptr, &output, capacity, report);
}

int32_t PxdDecode(const uint8_t* left, size_t leftSize, const uint8_t* right, size_t rightSize,
                  int32_t limit, int16_t* output, size_t capacity, PxdReport* report) {
  std::lock_guard<std::mutex> guard(PxdPatternsLock());
  return PxdDecode(PxdPatterns(), left, leftSize, right, rightSize, limit, output, capacity,
                   report);
}

int32_t PxdDecode(const uint8_t* left, size_t leftSize, const uint8_t* right, size_t rightSize,
                  int32_t limit, std::vector<int16_t>& output, size_t capacity, PxdReport* report) {
  std::lock_guard<std::mutex> guard(PxdPatternsLock());
  return PxdDecode(PxdPatterns(), left, leftSize, right, rightSize, limit, output, capacity,
                   report);
}

}  // namespace vandrel
