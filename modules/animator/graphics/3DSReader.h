#pragma once
// Reads a 3DS mesh file into a model builder in one flat walk over its
// chunks: known containers are entered, known chunks read, every other
// chunk skipped by its size with everything inside it. The file is outside
// input: every record must end inside its chunk, or the read fails.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "animator/graphics/ModelBuilder.h"
#include "zvac/files/ZvStream.h"

namespace animator {

class C3DSChunkCursor;

// One known chunk id and how its own data are read; false ends the read.
class C3DSChunkHandler {
 public:
  using ReadFunction = std::function<bool(C3DSChunkCursor&, CModelBuilder&)>;
  C3DSChunkHandler(uint16_t id, ReadFunction read) : m_id(id), m_read(std::move(read)) {}
  uint16_t GetId() const { return m_id; }
  bool Read(C3DSChunkCursor& cursor, CModelBuilder& builder) const {
    return m_read(cursor, builder);
  }

 private:
  uint16_t m_id;
  ReadFunction m_read;
};

class C3DSReader {
 public:
  C3DSReader();
  // 1 when the file was read to its end; 0 on a failure, after which the
  // builder has been reset. Exceptions end the read the same way (those of
  // the base library are reported first).
  int32_t Read(zvac::ZvStream& stream, CModelBuilder& builder);
  size_t HandlerCount() const { return m_handlers.size(); }

 private:
  int32_t Walk(zvac::ZvStream& stream, CModelBuilder& builder);
  std::vector<std::unique_ptr<C3DSChunkHandler>> m_handlers;
};

}  // namespace animator
