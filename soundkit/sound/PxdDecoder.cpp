#include "sound/PxdDecoder.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

namespace vandrel {

namespace {

constexpr int kSlotBase = 0xF3;  // definition codes are 0xF4..0xFE: 1..11 deltas
constexpr size_t kMaxDefinition = PxdDictionary::kMaxDefinition;

// Where each slot's pattern ends: the index of the first end mark at or after
// the slot's first entry, or kEntries when none follows. Built from the
// dictionary once per call and kept up to date by each definition, so that a
// play knows its length before it writes.
class PatternEnds {
 public:
  explicit PatternEnds(const PxdDictionary& dict) {
    size_t next = PxdDictionary::kEntries;
    for (size_t e = PxdDictionary::kEntries; e-- > 0;) {
      if (dict.entries[e] == PxdEndMark) next = e;
      if (e % PxdDictionary::kSlotEntries == 0 && e / PxdDictionary::kSlotEntries < kSlots)
        m_end[e / PxdDictionary::kSlotEntries] = static_cast<uint16_t>(next);
    }
  }

  size_t End(uint8_t slot) const { return m_end[slot]; }

  // A definition wrote deltas over [first, mark) and an end mark at mark: the
  // slots starting inside it end there, and so do the slots below whose
  // pattern ran into it (their ends rise with the slot, so they lie together).
  void Defined(size_t slot, size_t first, size_t mark) {
    for (size_t s = slot; s < kSlots && s * PxdDictionary::kSlotEntries <= mark; ++s)
      m_end[s] = static_cast<uint16_t>(mark);
    for (size_t s = slot; s-- > 0 && m_end[s] >= first;) m_end[s] = static_cast<uint16_t>(mark);
  }

 private:
  static constexpr size_t kSlots = PxdDictionary::kSlots;
  uint16_t m_end[kSlots] = {};
};

// Twice the accumulator read as a signed 16-bit value, clamped to 16 bits.
inline int16_t OutputValue(uint16_t acc) {
  const int32_t twice = 2 * static_cast<int32_t>(static_cast<int16_t>(acc));
  return static_cast<int16_t>(std::clamp(twice, -32768, 32767));
}

// One channel of one call: the accumulator wraps modulo 2^16 like the
// 16-bit register of the format; output values are twice it, clamped.
class ChannelDecoder {
 public:
  // out holds size values; a growing buffer (grow not null, out its data)
  // is enlarged as values arrive, never beyond capacity values.
  ChannelDecoder(PxdDictionary& dict, PatternEnds& ends, int16_t* out, size_t size,
                 std::vector<int16_t>* grow, size_t capacity, size_t first, size_t step,
                 size_t limitValues)
      : m_dict(dict),
        m_ends(ends),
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
    if (status == PxdStatus::Ok)
      status = m_step == 2 ? Codes<2>(block, size, header) : Codes<1>(block, size, header);
    return {status, m_written};
  }

 private:
  template <size_t Step>
  PxdStatus Codes(const uint8_t* block, size_t size, const PxdHeader& header) {
    const size_t inEnd = size > 3 ? size - 3 : 0;
    size_t pos = header.codeOffset;
    PxdStatus status = PxdStatus::Ok;
    while (status == PxdStatus::Ok && m_next < m_limitEnd && pos < inEnd) {
      const uint8_t c = block[pos];
      if (c <= 0xF3) {
        ++pos;
        status = Play<Step>(c);
      } else if (c < 0xFF) {
        const size_t n = static_cast<size_t>(c - kSlotBase);
        if (pos + 2 + n > size) return PxdStatus::OperandsPastEnd;
        status = DefineAndPlay<Step>(block[pos + 1], block + pos + 2, n,
                                     std::make_index_sequence<kMaxDefinition>());
        pos += 2 + n;
      } else {
        if (pos + 2 > size) return PxdStatus::OperandsPastEnd;
        m_acc = static_cast<uint16_t>(m_acc + static_cast<uint16_t>(PxdDeltaTable[block[pos + 1]]));
        pos += 2;
        status = Emit();
      }
    }
    return status;
  }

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
    m_out[m_next] = OutputValue(m_acc);
    m_next += m_step;
    ++m_written;
    return PxdStatus::Ok;
  }

  // A definition of n deltas, then its slot played: the pattern played is
  // the n deltas just defined. The count is made a constant (definitions of
  // music are nearly all of one length) so that each runs without a loop.
  template <size_t Step, size_t... K>
  PxdStatus DefineAndPlay(uint8_t slot, const uint8_t* indexes, size_t n,
                          std::index_sequence<K...>) {
    PxdStatus status = PxdStatus::Ok;
    (void)((n == K + 1 && (status = DefineAndPlayN<Step, K + 1>(slot, indexes), true)) || ...);
    return status;
  }

  template <size_t Step, size_t N>
  PxdStatus DefineAndPlayN(uint8_t slot, const uint8_t* indexes) {
    const size_t first = static_cast<size_t>(slot) * PxdDictionary::kSlotEntries;
    if (m_next + (N - 1) * Step >= m_size) {
      Define(slot, indexes, N);
      return Play<Step>(slot);
    }
    int16_t* entries = m_dict.entries + first;
    int16_t* out = m_out + m_next;
    uint16_t acc = m_acc;
    for (size_t k = 0; k < N; ++k) {
      const int16_t delta = PxdDeltaTable[indexes[k]];
      entries[k] = delta;
      acc = static_cast<uint16_t>(acc + static_cast<uint16_t>(delta));
      out[k * Step] = OutputValue(acc);
    }
    m_acc = acc;
    m_next += N * Step;
    m_written += N;
    EndDefinition(slot, first, N);
    return PxdStatus::Ok;
  }

  void Define(uint8_t slot, const uint8_t* indexes, size_t n) {
    const size_t first = static_cast<size_t>(slot) * PxdDictionary::kSlotEntries;
    for (size_t k = 0; k < n; ++k) m_dict.entries[first + k] = PxdDeltaTable[indexes[k]];
    EndDefinition(slot, first, n);
  }

  // The end mark after n deltas written at first, and what it changes.
  void EndDefinition(uint8_t slot, size_t first, size_t n) {
    m_dict.entries[first + n] = PxdEndMark;
    // Every slot whose first entry this definition wrote becomes playable.
    for (size_t s = slot; s < PxdDictionary::kSlots && s * PxdDictionary::kSlotEntries <= first + n;
         ++s)
      m_dict.written[s] = true;
    m_ends.Defined(slot, first, first + n);
  }

  // A pattern with its end mark whose values all fit in the output is
  // written without a check per value; any other goes value by value.
  template <size_t Step>
  PxdStatus Play(uint8_t slot) {
    if (!m_dict.written[slot]) return PxdStatus::UndefinedSlot;
    const size_t begin = static_cast<size_t>(slot) * PxdDictionary::kSlotEntries;
    const size_t end = m_ends.End(slot);
    const size_t length = end - begin;
    if (length > 0 && end < static_cast<size_t>(PxdDictionary::kEntries) &&
        m_next + length * Step <= m_size + Step - 1) {
      const int16_t* delta = m_dict.entries + begin;
      int16_t* out = m_out + m_next;
      uint16_t acc = m_acc;
      for (size_t k = 0; k < length; ++k) {
        acc = static_cast<uint16_t>(acc + static_cast<uint16_t>(delta[k]));
        out[k * Step] = OutputValue(acc);
      }
      m_acc = acc;
      m_next += length * Step;
      m_written += length;
      return PxdStatus::Ok;
    }
    for (size_t e = begin;; ++e) {
      if (e >= static_cast<size_t>(PxdDictionary::kEntries)) return PxdStatus::MissingEndMark;
      const int16_t delta = m_dict.entries[e];
      if (delta == PxdEndMark) return PxdStatus::Ok;
      m_acc = static_cast<uint16_t>(m_acc + static_cast<uint16_t>(delta));
      if (PxdStatus s = Emit(); s != PxdStatus::Ok) return s;
    }
  }

  static constexpr size_t kFirstRoom = 4096;

  PxdDictionary& m_dict;
  PatternEnds& m_ends;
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
  PatternEnds ends(dict);
  r.left = ChannelDecoder(dict, ends, output, size, grow, capacity, 0, step, limitValues)
               .Run(left, leftSize, leftHeader);
  if (stereo) {
    if (grow != nullptr) {
      output = grow->data();
      size = grow->size();
    }
    r.right = ChannelDecoder(dict, ends, output, size, grow, capacity, 1, step, limitValues)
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
