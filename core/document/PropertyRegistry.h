#pragma once
// The document's property registry: property objects by file path, and the
// number of property slots that hold each one.

#include <map>
#include <set>
#include <string>

namespace quillet {

class CPropertyRegistry {
 public:
  // Enters obj under path with a count of 0 (an empty path enters no path).
  // False, changing nothing, when path is already entered.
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
  std::map<std::string, void*> m_paths;  // byte-wise order, letter case matters
  std::map<const void*, int> m_counts;
  // The paths entered for each object, in the same order: an object's first
  // path is found without walking every path.
  std::map<const void*, std::set<std::string>> m_pathsOf;
};

}  // namespace quillet
