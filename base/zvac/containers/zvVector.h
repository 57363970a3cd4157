// Growable array of plain elements and its byte instance.
//
// The capacity always equals ZvCap64(size): blocks grow and shrink in steps
// of 64 elements, and an empty, never-filled vector owns no block.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "zvac/ZvException.h"

namespace zvac {

// n rounded up to a multiple of 64 (0 stays 0); -1 when that overflows int.
constexpr int ZvCap64(int n) {
  int64_t c = (static_cast<int64_t>(n) + 63) / 64 * 64;
  return c > INT32_MAX ? -1 : static_cast<int>(c);
}

template <class T>
class zvVector {
  static_assert(std::is_trivially_copyable_v<T>, "zvVector holds plain elements only");

 public:
  zvVector() = default;

  zvVector(const zvVector& other) {
    if (other.mp_nCapacity > 0) {
      mp_pData = Allocate(other.mp_nCapacity);
      if (!mp_pData) ZV_THROW_NOMEMORY();
      mp_nCapacity = other.mp_nCapacity;
      Copy(mp_pData, other.mp_pData, other.mp_nSize);
      mp_nSize = other.mp_nSize;
    }
  }

  zvVector& operator=(const zvVector& other) {
    if (this == &other) return *this;
    if (mp_nCapacity != other.mp_nCapacity) {
      T* block = nullptr;
      if (other.mp_nCapacity > 0) {
        block = Allocate(other.mp_nCapacity);
        if (!block) ZV_THROW_NOMEMORY();
      }
      std::free(mp_pData);
      mp_pData = block;
      mp_nCapacity = other.mp_nCapacity;
    }
    mp_nSize = other.mp_nSize;
    Copy(mp_pData, other.mp_pData, mp_nSize);
    return *this;
  }

  virtual ~zvVector() { std::free(mp_pData); }

  // Opens a gap of cnt elements before index (negative: at the end) and
  // returns its address; null when the arguments are invalid.
  T* Insert(int index, int cnt) {
    if (index < 0) index = mp_nSize;
    if (!ZV_CHECK(cnt > 0 && index <= mp_nSize, "cnt > 0 && index <= mp_nSize")) return nullptr;
    int newCapacity = cnt > INT32_MAX - mp_nSize ? -1 : ZvCap64(mp_nSize + cnt);
    if (newCapacity < 0) ZV_THROW_NOMEMORY();
    if (newCapacity == mp_nCapacity) {
      Move(mp_pData + index + cnt, mp_pData + index, mp_nSize - index);
    } else {
      T* block = Allocate(newCapacity);
      if (!block) ZV_THROW_NOMEMORY();
      Copy(block, mp_pData, index);
      Copy(block + index + cnt, mp_pData + index, mp_nSize - index);
      std::free(mp_pData);
      mp_pData = block;
      mp_nCapacity = newCapacity;
    }
    mp_nSize += cnt;
    return mp_pData + index;
  }

  // Insert, then fills the gap from source. 1 when a gap was made.
  int InsertCopy(int index, const T* source, int cnt) {
    if (!source && cnt > 0) return 0;
    if (source && source >= mp_pData && source < mp_pData + mp_nCapacity) {
      zvVector copy;  // the source lies in this block, which Insert may free
      if (!copy.InsertCopy(-1, source, cnt)) return 0;
      return InsertCopy(index, copy.mp_pData, cnt);
    }
    T* gap = Insert(index, cnt);
    if (!gap) return 0;
    Copy(gap, source, cnt);
    return 1;
  }

  // Appends one element.
  int Add(const T& value) { return InsertCopy(-1, &value, 1); }

  void Clear() {
    std::free(mp_pData);
    mp_pData = nullptr;
    mp_nSize = 0;
    mp_nCapacity = 0;
  }

  int GetSize() const { return mp_nSize; }
  int GetCapacity() const { return mp_nCapacity; }
  T* GetData() { return mp_pData; }
  const T* GetData() const { return mp_pData; }
  T& operator[](int i) { return mp_pData[i]; }
  const T& operator[](int i) const { return mp_pData[i]; }

 protected:
  static T* Allocate(int cnt) {
    return static_cast<T*>(std::malloc(static_cast<size_t>(cnt) * sizeof(T)));
  }
  static void Copy(T* to, const T* from, int cnt) {
    if (cnt > 0) std::memcpy(static_cast<void*>(to), from, static_cast<size_t>(cnt) * sizeof(T));
  }
  static void Move(T* to, const T* from, int cnt) {
    if (cnt > 0) std::memmove(static_cast<void*>(to), from, static_cast<size_t>(cnt) * sizeof(T));
  }

  T* mp_pData = nullptr;
  int mp_nSize = 0;      // elements in use
  int mp_nCapacity = 0;  // elements allocated
};

class ZvByteBuffer : public zvVector<char> {
 public:
  using zvVector<char>::Insert;
  // Inserts one byte before index (negative or past the end: at the end).
  int Insert(int index, char byte);
  // Replaces the contents with len bytes of source (null: no bytes).
  int Assign(const char* source, int len);
};

}  // namespace zvac
