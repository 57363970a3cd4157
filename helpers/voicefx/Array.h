// A plain growable block of values: resizing to n elements reallocates the
// block to exactly n (0 frees it). A failed reallocation throws
// "Array<T> - out of memory" and keeps the old block and its count.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>

#include "zvac/ZvException.h"

namespace tuvix {

template <class T>
class Array {
  static_assert(std::is_trivially_copyable_v<T>, "the block is copied bytewise");

 public:
  Array() = default;
  explicit Array(size_t n) { Resize(n); }
  Array(const Array&) = delete;
  Array& operator=(const Array&) = delete;

  // New elements are zero; kept elements keep their values.
  void Resize(size_t n) {
    if (n == m_count) return;
    if (n == 0) {
      m_data.reset();
      m_count = 0;
      return;
    }
    std::unique_ptr<T[]> block(new (std::nothrow) T[n]());
    if (!block) throw zvac::CZvMessageException("Array<T> - out of memory");
    std::copy_n(m_data.get(), std::min(n, m_count), block.get());
    m_data = std::move(block);
    m_count = n;
  }

  size_t Count() const { return m_count; }
  T* Data() { return m_data.get(); }
  const T* Data() const { return m_data.get(); }
  T& operator[](size_t i) { return m_data[i]; }
  const T& operator[](size_t i) const { return m_data[i]; }

 private:
  std::unique_ptr<T[]> m_data;
  size_t m_count = 0;
};

}  // namespace tuvix
