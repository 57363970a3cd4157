/*
 * Implements the byte buffer's single-byte insert and whole-content assign; both keep capacity at
 * ZvCap64(size).
 */
#include "zvac/containers/zvVector.h"

namespace zvac {

int ZvByteBuffer::Insert(int index, char byte) {
  if (index < 0 || index > mp_nSize) index = mp_nSize;
  // Only a full block grows, by one 64-byte step: size 64 with capacity 64 becomes capacity 128,
  // which is ZvCap64(65).
  if (mp_nSize == mp_nCapacity) {
    if (mp_nCapacity > INT32_MAX - 64) ZV_THROW_NOMEMORY();
    int newCapacity = mp_nCapacity + 64;
    char* block = Allocate(newCapacity);
    if (!block) ZV_THROW_NOMEMORY();
    Copy(block, mp_pData, index);
    block[index] = byte;
    Copy(block + index + 1, mp_pData + index, mp_nSize - index);
    std::free(mp_pData);
    mp_pData = block;
    mp_nCapacity = newCapacity;
  } else {
    Move(mp_pData + index + 1, mp_pData + index, mp_nSize - index);
    mp_pData[index] = byte;
  }
  ++mp_nSize;
  return 1;
}

int ZvByteBuffer::Assign(const char* source, int len) {
  if (!source || len < 0) len = 0;
  int newCapacity = ZvCap64(len);
  if (newCapacity < 0) ZV_THROW_NOMEMORY();
  // An unchanged capacity needs no new block. Otherwise a new block, or none when len is 0,
  // replaces the old one; for example, 100 bytes give capacity 128.
  if (newCapacity == mp_nCapacity) {
    Move(mp_pData, source, len);  // the source may lie in this block
  } else {
    char* block = nullptr;
    if (newCapacity > 0) {
      block = Allocate(newCapacity);
      if (!block) ZV_THROW_NOMEMORY();
      Copy(block, source, len);
    }
    std::free(mp_pData);
    mp_pData = block;
    mp_nCapacity = newCapacity;
  }
  mp_nSize = len;
  return 1;
}

}  // namespace zvac
