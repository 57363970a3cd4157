/*
 * Maps paths to objects and keeps, per object, a reference count, how many paths it has and a
 * cached pointer to the smallest of them. Register and Unregister keep the map and these entries
 * in step. Register always resets the count to 0, so a caller that moves an object to a new path,
 * as SetPropertyFilePath does, must add its references back afterwards.
 */
#include "document/PropertyRegistry.h"

namespace quillet {

bool CPropertyRegistry::Register(const char* path, void* obj) {
  if (!obj) return false;
  std::string key = path ? path : "";
  if (!key.empty()) {
    const auto [it, added] = m_paths.emplace(std::move(key), obj);
    if (!added) return false;
    Entry& e = m_objects[obj];
    ++e.paths;
    // Nodes of an unordered_map never move on rehash, so this pointer stays valid until that path
    // is erased.
    if (!e.first || it->first < *e.first) e.first = &it->first;  // keys stay in place
  }
  // A second registration of a counted object drops its count: a count of 3 becomes 0.
  Entry& e = m_objects[obj];
  e.counted = true;
  e.count = 0;
  return true;
}

const std::string* CPropertyRegistry::FirstPathOf(const void* obj) const {
  const std::string* first = nullptr;
  for (const auto& [path, owner] : m_paths)
    if (owner == obj && (!first || path < *first)) first = &path;
  return first;
}

bool CPropertyRegistry::Unregister(const void* obj) {
  Entry* found = m_objects.Find(obj);
  if (!found || !found->counted) return false;
  Entry& e = *found;
  e.counted = false;
  e.count = 0;
  if (e.first) {
    m_paths.erase(m_paths.find(*e.first));  // not by the key: it lives in the node
    --e.paths;
    // This full scan over every path runs only when the object still has another path.
    e.first = e.paths > 0 ? FirstPathOf(obj) : nullptr;
  }
  // An object registered with an empty path has no paths, so its whole entry goes here.
  if (e.paths == 0) m_objects.Erase(obj);
  return true;
}

int CPropertyRegistry::AddRef(const void* obj) {
  Entry* e = m_objects.Find(obj);
  return !e || !e->counted ? 0 : ++e->count;
}

int CPropertyRegistry::Release(const void* obj) {
  Entry* e = m_objects.Find(obj);
  return !e || !e->counted ? 0 : --e->count;
}

int CPropertyRegistry::Count(const void* obj) const {
  const Entry* e = m_objects.Find(obj);
  return !e || !e->counted ? -1 : e->count;
}

void* CPropertyRegistry::Lookup(const char* path) const {
  if (!path) return nullptr;
  // The transparent hash looks up the view directly, so no std::string is built.
  const auto it = m_paths.find(std::string_view(path));
  return it == m_paths.end() ? nullptr : it->second;
}

int CPropertyRegistry::CountByPath(const char* path) const {
  void* obj = Lookup(path);
  return obj ? Count(obj) : -1;
}

const char* CPropertyRegistry::PathOf(const void* obj) const {
  const Entry* e = m_objects.Find(obj);
  return !e || !e->first ? nullptr : e->first->c_str();
}

void CPropertyRegistry::Clear() {
  m_paths.clear();
  m_objects.Clear();
}

}  // namespace quillet
