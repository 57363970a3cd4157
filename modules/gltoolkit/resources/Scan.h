// Formatted scanning of the numbers in the toolkit's texts, as the C
// library's formatted input does it ("%f", "%d", "%x", literal characters),
// always in the C locale. A scan stops at the first mismatch; what was read
// before it stays read.
#pragma once

#include <cstdint>

namespace plivor {

class CScanner {
 public:
  explicit CScanner(const char* text) : m_p(text ? text : "") {}

  // Each step does nothing once an earlier one failed.
  // A character of the pattern: it must come next.
  CScanner& Lit(char c);
  // A blank of the pattern: any run of white space, also none.
  CScanner& Blanks();
  // "%f", "%d", "%x" (an optional 0x prefix, as the C library takes it): the
  // output is set only when a number was read.
  CScanner& Float(float& out);
  CScanner& Int(int32_t& out);
  CScanner& Hex(uint32_t& out);

  bool Ok() const { return m_ok; }
  // Numbers read so far.
  int32_t Count() const { return m_count; }

 private:
  const char* m_p;
  bool m_ok = true;
  int32_t m_count = 0;
};

}  // namespace plivor
