#pragma once
// Resources compiled into the module library: a table of type, name and
// bytes, generated at build time (the built-in font "STDFONT" of type
// "USER" among them).
#include <cstddef>
#include <cstdint>

namespace animator {

struct ZvResourceEntry {
  const char* type;
  const char* name;
  const uint8_t* data;
  uint32_t size;
};

struct ZvResourceTable {
  const ZvResourceEntry* entries;
  size_t count;
};

// The table of this library.
const ZvResourceTable& AnimatorLibraryResources();

}  // namespace animator
