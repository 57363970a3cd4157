/*
 * Implements ZvString over a byte buffer that always ends in one zero byte, so the length is the
 * buffer size minus one. Every constructor, assignment and Empty restores that terminator, and
 * appends insert at GetLength(), just before it. Text lengths come from TextLength, which throws
 * out-of-memory for texts of INT32_MAX bytes or more, so that the length + 1 still fits an int.
 */
#include "zvac/texts/ZvString.h"

#include <algorithm>

namespace zvac {

namespace {

// Length of a text as an int; a text too long for the buffer is out of memory.
int TextLength(const char* text) {
  // strlen needs a non-null text, and each caller checks for null first.
  size_t len = std::strlen(text);
  if (len >= static_cast<size_t>(INT32_MAX)) ZV_THROW_NOMEMORY();
  return static_cast<int>(len);
}

}  // namespace

ZvString::ZvString() { m_buffer.Insert(-1, '\0'); }

ZvString::ZvString(const char* text) {
  // Assign copies length + 1 bytes so the terminator comes along.
  if (text)
    m_buffer.Assign(text, TextLength(text) + 1);
  else
    m_buffer.Insert(-1, '\0');
}

ZvString& ZvString::operator=(const ZvString& other) {
  m_buffer = other.m_buffer;
  return *this;
}

ZvString& ZvString::operator=(const char* text) {
  if (text)
    m_buffer.Assign(text, TextLength(text) + 1);
  else
    Empty();
  return *this;
}

void ZvString::Empty() {
  m_buffer.Clear();
  // Without the reinserted zero byte the buffer would be empty and GetLength would answer -1.
  m_buffer.Insert(-1, '\0');
}

// For "abc" the buffer holds 4 bytes and index 3 is the terminator, so inserting there gives
// "abcd" followed by the zero.
void ZvString::Append(char c) { m_buffer.Insert(GetLength(), c); }

void ZvString::Append(const char* text) {
  if (!text) return;
  int len = TextLength(text);
  if (len > 0) m_buffer.InsertCopy(GetLength(), text, len);
}

void ZvString::Append(const ZvString& other) {
  if (!other.IsEmpty()) m_buffer.InsertCopy(GetLength(), other.GetText(), other.GetLength());
}

void ZvString::Insert(int index, const char* text) {
  if (!text) return;
  int len = TextLength(text);
  // An index of -5 becomes 0 and one past the length becomes the length, so text is never placed
  // after the terminator.
  if (len > 0) m_buffer.InsertCopy(std::clamp(index, 0, GetLength()), text, len);
}

ZvString ZvString::Left(int n) const {
  ZvString result;
  // A negative n gives a negative count, so nothing is copied and the result is empty.
  int cnt = std::min(n, GetLength());
  if (cnt > 0) result.m_buffer.InsertCopy(0, GetText(), cnt);
  return result;
}

ZvString ZvString::Right(int n) const {
  ZvString result;
  if (!ZV_CHECK(n > 0, "cnt > 0 && index <= mp_nSize")) return result;
  int cnt = std::min(n, GetLength());
  // The copy starts length - count bytes in: "hello".Right(2) starts at offset 3 and gives "lo".
  if (cnt > 0) result.m_buffer.InsertCopy(0, GetText() + GetLength() - cnt, cnt);
  return result;
}

// A null text compares as the empty string, so an empty ZvString equals null.
int ZvString::Compare(const char* text) const { return std::strcmp(GetText(), text ? text : ""); }

ZvString operator+(const ZvString& a, const ZvString& b) {
  ZvString result(a);
  result.Append(b);
  return result;
}

ZvString operator+(const ZvString& a, char c) {
  ZvString result(a);
  result.Append(c);
  return result;
}

ZvString operator+(const ZvString& a, const char* text) {
  ZvString result(a);
  result.Append(text);
  return result;
}

}  // namespace zvac
