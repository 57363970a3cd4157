// 8-bit text string: the characters and one terminating zero byte in a
// byte buffer, so the buffer's size is the length + 1 (the empty string is a
// single zero byte with a 64-byte block).
#pragma once

#include "zvac/containers/zvVector.h"

namespace zvac {

class ZvString {
 public:
  ZvString();
  ZvString(const char* text);  // null gives the empty string
  ZvString(const ZvString& other) = default;
  virtual ~ZvString() = default;

  ZvString& operator=(const ZvString& other);
  ZvString& operator=(const char* text);  // null empties

  void Empty();
  const char* GetText() const { return m_buffer.GetData(); }
  int GetLength() const { return m_buffer.GetSize() - 1; }
  int IsEmpty() const { return m_buffer.GetSize() == 1; }
  // Capacity of the underlying block in bytes.
  int GetCapacity() const { return m_buffer.GetCapacity(); }

  void Append(char c);
  void Append(const char* text);  // null appends nothing
  void Append(const ZvString& other);
  // Inserts text before index (clamped to 0..length).
  void Insert(int index, const char* text);

  ZvString Left(int n) const;   // first min(n, length) characters
  ZvString Right(int n) const;  // last min(n, length) characters, n >= 1

  // Byte-wise, case-sensitive; <0, 0 or >0.
  int Compare(const char* text) const;

  friend ZvString operator+(const ZvString& a, const ZvString& b);
  friend ZvString operator+(const ZvString& a, char c);
  friend ZvString operator+(const ZvString& a, const char* text);
  friend bool operator==(const ZvString& a, const ZvString& b) {
    return a.Compare(b.GetText()) == 0;
  }
  friend bool operator==(const ZvString& a, const char* b) { return a.Compare(b) == 0; }
  friend bool operator<(const ZvString& a, const ZvString& b) { return a.Compare(b.GetText()) < 0; }

 private:
  ZvByteBuffer m_buffer;
};

}  // namespace zvac
