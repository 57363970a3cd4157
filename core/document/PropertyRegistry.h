#pragma once
// The document's property registry: property objects by file path, and the
// number of property slots that hold each one.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "zvac/containers/AddressTable.h"

namespace quillet {

class CPropertyRegistry {
 public:
  // Enters obj under path with a count of 0 (an empty path enters no path).
  // False, changing nothing, when path is already entered or obj is null.
  bool Register(const char* path, void* obj);
  // Removes obj's count and its first path entry (in path order); false when
  // obj had no count.
  bool Unregister(const void* obj);
  // Adds or subtracts one and answers the new count (which may go below 0);
  // 0 for an unregistered object, which stays unregistered.
  int AddRef(const void* obj);
  int Release(const void* obj);
  // The count, or -1 for an unregistered object.
  int Count(const void* obj) const;
  // The object entered under path, or null.
  void* Lookup(const char* path) const;
  // -1 when nothing is entered under path, otherwise that object's count.
  int CountByPath(const char* path) const;
  // The path entered for obj, or null. The text stays valid until the entry
  // is removed.
  const char* PathOf(const void* obj) const;
  void Clear();

 private:
  struct Entry {
    bool counted = false;  // registered and not unregistered since
    int count = 0;
    int paths = 0;                       // paths entered for the object
    const std::string* first = nullptr;  // the first of them in byte order
  };
  // The first of obj's paths in byte order, walking every path (an object
  // has more than one only when it was registered twice under new paths).
  const std::string* FirstPathOf(const void* obj) const;

  // Paths are looked up as they come, without a copy.
  struct PathHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view path) const {
      return std::hash<std::string_view>()(path);
    }
  };
  std::unordered_map<std::string, void*, PathHash, std::equal_to<>> m_paths;  // case matters
  zvac::CAddressMap<Entry> m_objects;
};

}  // namespace quillet
