// Helpers for tests of the document chunk stream: a little-endian byte
// builder and a loader that records what the reader hands it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "docfile/DocChunkStream.h"

namespace quillet {

// Builds byte strings field by field, little-endian.
class Bytes {
 public:
  // Wider values are split low byte first, so u16(0x1234) appends 34 then 12.
  Bytes& u8(std::uint8_t v) {
    m_b += static_cast<char>(v);
    return *this;
  }
  Bytes& u16(std::uint16_t v) { return u8(v & 0xFF).u8(v >> 8); }
  Bytes& u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
  // The double's bit pattern is taken with memcpy and split by value into two halves, low half
  // first. The bytes are therefore little-endian whatever the host order.
  Bytes& f64(double v) {
    std::uint64_t u;
    std::memcpy(&u, &v, 8);
    return u32(static_cast<std::uint32_t>(u)).u32(static_cast<std::uint32_t>(u >> 32));
  }
  // Writes the four 32-bit words in order, 16 bytes in all.
  Bytes& guid(const ZVGUID& g) { return u32(g.w[0]).u32(g.w[1]).u32(g.w[2]).u32(g.w[3]); }
  // Appends the bytes as given plus a terminating zero, with no conversion, so tests can pass
  // on-disk bytes directly.
  Bytes& text(const std::string& s) {
    m_b += s;
    m_b += '\0';
    return *this;
  }
  Bytes& raw(const std::string& s) {
    m_b += s;
    return *this;
  }
  Bytes& header(std::uint16_t tag, std::uint32_t size) { return u16(tag).u32(size); }
  const std::string& str() const { return m_b; }
  // Lets a Bytes chain stand wherever a const std::string is expected, as in the test case tables.
  operator const std::string&() const { return m_b; }

 private:
  std::string m_b;
};

// Two lowercase hex digits per byte; the buffer of 4 holds both digits and the terminator.
inline std::string Hex(const std::string& bytes) {
  std::string out;
  char buf[4];
  for (unsigned char c : bytes) {
    std::snprintf(buf, sizeof buf, "%02x", c);
    out += buf;
  }
  return out;
}

// Prints the words in hex without leading zeros, joined by '-'; {1, 2, 3, 4} gives "1-2-3-4".
inline std::string GuidText(const ZVGUID& g) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%x-%x-%x-%x", g.w[0], g.w[1], g.w[2], g.w[3]);
  return buf;
}

// Records every loader call as one line of text.
class RecordingLoader : public IDocLoader {
 public:
  std::vector<std::string> calls;
  int endResult = 1;

  // Integers print in decimal and doubles with %g; any other type is printed as quoted text.
  void OnParam(const ZVGUID& id, PARAMTYPE type, const UNIPARAM& v) override {
    std::string value = type == PT_INTEGER  ? std::to_string(v.iValue)
                        : type == PT_DOUBLE ? Num(v.dValue)
                                            : std::string("'") + v.text + "'";
    Add("param " + GuidText(id) + " " + value);
  }
  void OnInfo(const char* a, const char* b, const char* c, const ZVGUID& id,
              const char* d) override {
    Add(std::string("info ") + a + "|" + b + "|" + c + "|" + GuidText(id) + "|" + d);
  }
  void OnMarker() override { Add("marker"); }
  void OnPlayerSection() override { Add("player"); }
  void OnMasterClock(const ZVGUID& m) override { Add("clock " + GuidText(m)); }
  void OnArrangerSection() override { Add("arranger"); }
  void OnTopLevel(std::uint32_t h) override { Add("top " + std::to_string(h)); }
  void OnTempo(double t) override { Add("tempo " + Num(t)); }
  void OnLoop(double s, double e, int on) override {
    Add("loop " + Num(s) + " " + Num(e) + " " + std::to_string(on));
  }
  void OnPair(double v, std::uint32_t n) override {
    Add("pair " + Num(v) + " " + std::to_string(n));
  }
  void OnArrangeObj(std::uint32_t h, const ZVGUID& t) override {
    Add("obj " + std::to_string(h) + " " + GuidText(t));
  }
  void OnPropertySlot(const ZVGUID& s, std::uint32_t h) override {
    Add("slot " + GuidText(s) + " " + std::to_string(h));
  }
  void OnPlacement(std::uint32_t c, double p, double l, double o) override {
    Add("place " + std::to_string(c) + " " + Num(p) + " " + Num(l) + " " + Num(o));
  }
  void OnPropertyObj(std::uint32_t h, const ZVGUID& t, const char* path) override {
    Add("prop " + std::to_string(h) + " " + GuidText(t) + " '" + path + "'");
  }
  // Returns endResult, which tests set to control what the reader receives from OnEnd.
  int OnEnd() override {
    Add("end");
    return endResult;
  }

 private:
  // %g drops trailing zeros, so 120.0 prints as "120" and 0.25 as "0.25".
  static std::string Num(double d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", d);
    return buf;
  }
  void Add(std::string s) { calls.push_back(std::move(s)); }
};

}  // namespace quillet
