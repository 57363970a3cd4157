/*
 * Turns skin records into the byte form of the two caches and reads that form back with strict
 * checks. Writer appends little-endian numbers, length-prefixed Windows-1252 texts and list or
 * table headers. Reader mirrors these steps, and after one failed check its ok flag stays false so
 * every later read does nothing. VisitRecord passes each record type to its field visitor, which
 * calls the writer or reader once per field, so one field order drives both directions. A decoder
 * gives std::nullopt unless the version matches, entry 0 of every table is empty and all bytes are
 * used.
 */
#include "skindb/SkinCache.h"

#include <limits>
#include <type_traits>

#include "foundation/forms/Cp1252.h"
#include "skindb/SkinRecordLayout.h"

#ifndef KORVAN_VERSION_MAJOR
#error "the build passes the program version"
#endif

namespace korvan::skindb {
namespace {

// Texts travel as Windows-1252 on disk and UTF-8 in memory.
std::string ToDisk(const std::string& utf8) { return korvan::Utf8ToCp1252(utf8); }
std::string FromDisk(std::string_view bytes) { return korvan::Cp1252ToUtf8(bytes); }

// 65535, the largest length the 16-bit text length field can hold.
constexpr std::size_t kMaxTextBytes = std::numeric_limits<std::uint16_t>::max();

class Writer {
 public:
  // Little-endian, low byte first; for example, 0x01020304 is written as 04 03 02 01. A negative
  // value is written as its two's-complement bits.
  void Number(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) m_out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
  }
  void Short(std::uint16_t v) {
    m_out.push_back(static_cast<char>(v & 0xFF));
    m_out.push_back(static_cast<char>(v >> 8));
  }
  // The limit applies to the converted disk bytes, not to the UTF-8 input.
  void Text(const std::string& utf8) {
    std::string bytes = ToDisk(utf8);
    // The length field has 16 bits: a longer text is cut.
    if (bytes.size() > kMaxTextBytes) bytes.resize(kMaxTextBytes);
    Short(static_cast<std::uint16_t>(bytes.size()));
    m_out += bytes;
  }
  // The count is size + 1 because an empty entry 0 comes before the names; for example, ["a","b"]
  // writes 1, 3, 0, "", "a", "b".
  void List(const NameList& list) {
    if (list.empty()) {
      Short(0);
      return;
    }
    Short(1);
    Number(static_cast<std::int32_t>(list.size() + 1));
    Number(0);
    Text({});
    for (const std::string& s : list) Text(s);
  }
  // Writes a header row of three empty texts, then each row with an empty column 0; one row gives
  // 2, 2, 0, 3, 0, "", "", "", "", name, value.
  void Rows(const NameValueRows& rows) {
    if (rows.empty()) {
      Short(0);
      return;
    }
    Short(2);
    Number(static_cast<std::int32_t>(rows.size() + 1));
    Number(0);
    Number(3);
    Number(0);
    for (int i = 0; i < 3; ++i) Text({});
    for (const NameValue& r : rows) {
      Text({});
      Text(r.name);
      Text(r.value);
    }
  }

  void Field(std::int32_t v) { Number(v); }
  void Field(const std::string& s) { Text(s); }
  void Field(const NameList& l) { List(l); }
  void Field(const NameValueRows& r) { Rows(r); }
  // Lets the record visitors call the writer once per field; the field name is ignored.
  template <class T>
  void operator()(const char*, const T& field) {
    Field(field);
  }

  std::string Take() { return std::move(m_out); }

 private:
  std::string m_out;
};

class Reader {
 public:
  explicit Reader(std::string_view in) : m_in(in) {}

  bool ok() const { return m_ok; }
  bool AtEnd() const { return m_pos == m_in.size(); }
  std::size_t Remaining() const { return m_in.size() - m_pos; }
  void Fail() { m_ok = false; }

  bool Number(std::int32_t& v) {
    if (!Need(4)) return false;
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
      u |= static_cast<std::uint32_t>(static_cast<unsigned char>(m_in[m_pos + i])) << (8 * i);
    m_pos += 4;
    v = static_cast<std::int32_t>(u);
    return true;
  }
  bool Short(std::uint16_t& v) {
    if (!Need(2)) return false;
    v = static_cast<std::uint16_t>(static_cast<unsigned char>(m_in[m_pos]) |
                                   (static_cast<unsigned char>(m_in[m_pos + 1]) << 8));
    m_pos += 2;
    return true;
  }
  // Need rejects a length that runs past the end before substr is called, so a damaged length
  // cannot read out of range.
  bool Text(std::string& s) {
    std::uint16_t len = 0;
    if (!Short(len) || !Need(len)) return false;
    s = FromDisk(m_in.substr(m_pos, len));
    m_pos += len;
    return true;
  }
  bool EmptyText() {
    std::string s;
    return Text(s) && Check(s.empty());
  }
  // A count of entries, each taking at least `minBytes`: the entries must
  // fit in what remains of the file.
  bool Count(std::int32_t& n, std::size_t minBytes) { return Number(n) && Fits(n, minBytes); }
  // The product is taken in 64 bits, so a count near INT32_MAX cannot overflow; for example, 10
  // entries of at least 2 bytes need 20 remaining bytes.
  bool Fits(std::int64_t entries, std::size_t minBytes) {
    return Check(entries >= 0 && static_cast<std::uint64_t>(entries) * minBytes <= Remaining());
  }
  bool Bound(std::int32_t expected) {
    std::int32_t b = 0;
    return Number(b) && Check(b == expected);
  }

  // The minimum of 2 bytes is the length field of an empty text. An entry count below 2 is
  // rejected, because the encoder writes an empty list as dimension count 0. Entry 0 is consumed
  // by EmptyText, so count − 1 names remain.
  bool List(NameList& list) {
    std::uint16_t dims = 0;
    if (!Short(dims)) return false;
    list.clear();
    if (dims == 0) return true;
    std::int32_t entries = 0;
    if (!Check(dims == 1) || !Count(entries, 2) || !Check(entries >= 2) || !Bound(0) ||
        !EmptyText())
      return false;
    list.resize(static_cast<std::size_t>(entries) - 1);
    for (std::string& s : list) {
      if (!Text(s)) return false;
    }
    return true;
  }
  // Six bytes per row, three 2-byte text lengths, set the least a row can take.
  bool Rows(NameValueRows& rows) {
    std::uint16_t dims = 0;
    if (!Short(dims)) return false;
    rows.clear();
    if (dims == 0) return true;
    std::int32_t count = 0;
    std::int32_t columns = 0;
    if (!Check(dims == 2) || !Count(count, 6) || !Check(count >= 2) || !Bound(0) ||
        !Number(columns) || !Check(columns == 3) || !Bound(0)) {
      return false;
    }
    if (!EmptyText() || !EmptyText() || !EmptyText()) return false;
    rows.resize(static_cast<std::size_t>(count) - 1);
    for (NameValue& r : rows) {
      if (!EmptyText() || !Text(r.name) || !Text(r.value)) return false;
    }
    return true;
  }

  bool Field(std::int32_t& v) { return Number(v); }
  bool Field(std::string& s) { return Text(s); }
  bool Field(NameList& l) { return List(l); }
  bool Field(NameValueRows& r) { return Rows(r); }
  template <class T>
  void operator()(const char*, T& field) {
    if (m_ok) Field(field);
  }

 private:
  bool Need(std::size_t n) { return Check(n <= Remaining()); }
  // Latching: once m_ok is false, every later Check returns false, even for a true condition.
  bool Check(bool condition) {
    if (!condition) m_ok = false;
    return m_ok;
  }

  std::string_view m_in;
  std::size_t m_pos = 0;
  bool m_ok = true;
};

// remove_const lets the Writer pass const records and the Reader pass mutable ones. The
// static_assert rejects any other type at compile time.
template <class Record>
void VisitRecord(Record& r, auto&& v) {
  using Plain = std::remove_const_t<Record>;
  if constexpr (std::is_same_v<Plain, SceneRecord>) {
    VisitSceneRecord(r, v);
  } else if constexpr (std::is_same_v<Plain, ElementRecord>) {
    VisitElementRecord(r, v);
  } else if constexpr (std::is_same_v<Plain, PictureRecord>) {
    VisitPictureRecord(r, v);
  } else {
    static_assert(std::is_same_v<Plain, ApplicationRecord>);
    VisitApplicationRecord(r, v);
  }
}

// Encodes a default record. Every field takes at least its empty encoding (4 bytes per number, 2
// per empty text or list), so this size is a lower bound for any record.
template <class Record>
std::size_t EmptyRecordBytes() {
  Writer w;
  const Record empty{};
  VisitRecord(empty, w);
  return w.Take().size();
}

void WriteVersion(Writer& w, const CacheVersion& v) {
  w.Number(v.major);
  w.Number(v.minor);
  w.Number(v.revision);
}

// Writes the last index and then records 0..last; an empty table writes last index 0 and one
// default record.
template <class Record>
void WriteTable(Writer& w, const std::vector<Record>& table) {
  // The table always has its entry 0; a table without it is written with an
  // empty one so that the file keeps its shape.
  const Record empty{};
  const std::size_t last = table.empty() ? 0 : table.size() - 1;
  w.Number(static_cast<std::int32_t>(last));
  VisitRecord(table.empty() ? empty : table[0], w);
  for (std::size_t i = 1; i < table.size(); ++i) VisitRecord(table[i], w);
}

bool ReadVersion(Reader& r, const CacheVersion& expected) {
  CacheVersion v;
  return r.Number(v.major) && r.Number(v.minor) && r.Number(v.revision) && v == expected;
}

template <class Record>
bool ReadTable(Reader& r, std::vector<Record>& table) {
  std::int32_t last = 0;
  // std::int64_t keeps last + 1 from overflowing when last is INT32_MAX.
  if (!r.Number(last) || last < 0 || !r.Fits(std::int64_t{last} + 1, EmptyRecordBytes<Record>())) {
    r.Fail();
    return false;
  }
  // The count above was checked against the remaining bytes, so the size of
  // the table is bounded by the size of the file.
  table.assign(static_cast<std::size_t>(last) + 1, Record{});
  for (Record& rec : table) {
    VisitRecord(rec, r);
    if (!r.ok()) return false;
  }
  // Entry 0 must compare equal to a default record, as the encoder writes it.
  if (!(table[0] == Record{})) r.Fail();
  return r.ok();
}

}  // namespace

CacheVersion ProgramCacheVersion() {
  return {KORVAN_VERSION_MAJOR, KORVAN_VERSION_MINOR, KORVAN_VERSION_PATCH};
}

// The field order must match DecodeApplicationCache: version, then application, then scenes.
std::string EncodeApplicationCache(const CacheVersion& version,
                                   const ApplicationRecord& application,
                                   const std::vector<SceneRecord>& scenes) {
  Writer w;
  WriteVersion(w, version);
  VisitApplicationRecord(application, w);
  WriteTable(w, scenes);
  return w.Take();
}

// Elements are written before pictures, and DecodeElementCache reads them in that order.
std::string EncodeElementCache(const CacheVersion& version,
                               const std::vector<ElementRecord>& elements,
                               const std::vector<PictureRecord>& pictures) {
  Writer w;
  WriteVersion(w, version);
  WriteTable(w, elements);
  WriteTable(w, pictures);
  return w.Take();
}

std::optional<ApplicationCacheContent> DecodeApplicationCache(std::string_view bytes,
                                                              const CacheVersion& expected) {
  Reader r(bytes);
  ApplicationCacheContent c;
  // The version read has already been checked to equal expected, so expected is stored.
  c.version = expected;
  if (!ReadVersion(r, expected)) return std::nullopt;
  VisitApplicationRecord(c.application, r);
  // AtEnd rejects a file with bytes left after the last scene record.
  if (!r.ok() || !ReadTable(r, c.scenes) || !r.AtEnd()) return std::nullopt;
  return c;
}

std::optional<ElementCacheContent> DecodeElementCache(std::string_view bytes,
                                                      const CacheVersion& expected) {
  Reader r(bytes);
  ElementCacheContent c;
  c.version = expected;
  if (!ReadVersion(r, expected)) return std::nullopt;
  if (!ReadTable(r, c.elements) || !ReadTable(r, c.pictures) || !r.AtEnd()) return std::nullopt;
  return c;
}

}  // namespace korvan::skindb
