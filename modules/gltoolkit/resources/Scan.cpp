/*
 * Implements the chained scanning steps. Each step reads from the shared text pointer, advances it
 * only on success, and clears m_ok on a mismatch so that every later step does nothing.
 */
#include "gltoolkit/resources/Scan.h"

#include <locale.h>
#include <stdlib.h>

#include <cctype>
#include <climits>

namespace plivor {

namespace {

locale_t CLocale() {
  // One C locale object serves the whole process, so the decimal point is always '.' whatever
  // locale the program has set.
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

}  // namespace

CScanner& CScanner::Lit(char c) {
  if (!m_ok) return *this;
  // The terminating NUL never matches, so a scan cannot move past the end of the text.
  if (*m_p == c && c != '\0')
    ++m_p;
  else
    m_ok = false;
  return *this;
}

CScanner& CScanner::Blanks() {
  if (m_ok)
    while (IsBlank(*m_p)) ++m_p;
  return *this;
}

CScanner& CScanner::Float(float& out) {
  if (!m_ok) return *this;
  char* end = nullptr;
  // strtof_l skips leading white space itself, as %f does.
  const float v = strtof_l(m_p, &end, CLocale());
  if (end == m_p) {
    m_ok = false;
    return *this;
  }
  m_p = end;
  out = v;
  ++m_count;
  return *this;
}

CScanner& CScanner::Int(int32_t& out) {
  if (!m_ok) return *this;
  char* end = nullptr;
  const long v = strtol_l(m_p, &end, 10, CLocale());
  if (end == m_p) {
    m_ok = false;
    return *this;
  }
  m_p = end;
  // Out of range numbers keep the nearest value of the 32-bit range.
  out = v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v);
  ++m_count;
  return *this;
}

CScanner& CScanner::Hex(uint32_t& out) {
  if (!m_ok) return *this;
  char* end = nullptr;
  const unsigned long v = strtoul_l(m_p, &end, 16, CLocale());
  if (end == m_p) {
    m_ok = false;
    return *this;
  }
  m_p = end;
  out = static_cast<uint32_t>(v);  // the low 32 bits, as an unsigned conversion keeps them
  ++m_count;
  return *this;
}

}  // namespace plivor
