#pragma once
// Byte layout of the two skin database caches.
//
// Application cache: three version numbers, the application record, the last
// index n of the scene table and the n + 1 scene records (entry 0 empty).
// Element cache: three version numbers, the last index and records 0..n of the
// element table, then the last index and records 0..m of the picture table.
//
// Every number is a little-endian signed 32-bit value; a text is a 16-bit
// length and that many Windows-1252 bytes; a list of names is a 16-bit
// dimension count 1, an entry count, a lower bound 0 and the entries from 0;
// a name-value table is dimension count 2, row count, lower bound 0, column
// count 3, lower bound 0 and three texts per row (column 0 empty); an empty
// list or table is the dimension count 0 alone. There is no padding.
//
// The decoder accepts exactly what the encoder writes for the expected
// program version: every count and length must fit in the bytes that remain,
// entry 0 of each table and every column 0 must be empty, and the file must
// end with the last record. Anything else is a foreign or damaged cache.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/skinrecords/SkinFields.h"

namespace korvan::skindb {

struct CacheVersion {
  std::int32_t major = 0;
  std::int32_t minor = 0;
  std::int32_t revision = 0;
  bool operator==(const CacheVersion&) const = default;
};

// The version of this program, written at the start of both caches.
CacheVersion ProgramCacheVersion();

// Tables hold entry 0 (always empty) followed by records 1 to n.
struct ApplicationCacheContent {
  CacheVersion version;
  ApplicationRecord application;
  std::vector<SceneRecord> scenes;
};

struct ElementCacheContent {
  CacheVersion version;
  std::vector<ElementRecord> elements;
  std::vector<PictureRecord> pictures;
};

std::string EncodeApplicationCache(const CacheVersion& version,
                                   const ApplicationRecord& application,
                                   const std::vector<SceneRecord>& scenes);
std::string EncodeElementCache(const CacheVersion& version,
                               const std::vector<ElementRecord>& elements,
                               const std::vector<PictureRecord>& pictures);

// std::nullopt for a short, damaged or foreign cache, or one written by
// another program version.
std::optional<ApplicationCacheContent> DecodeApplicationCache(std::string_view bytes,
                                                              const CacheVersion& expected);
std::optional<ElementCacheContent> DecodeElementCache(std::string_view bytes,
                                                      const CacheVersion& expected);

}  // namespace korvan::skindb
