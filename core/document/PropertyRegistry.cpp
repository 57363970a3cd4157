#include "document/PropertyRegistry.h"

namespace quillet {

bool CPropertyRegistry::Register(const char* path, void* obj) {
  const std::string key = path ? path : "";
  if (!key.empty()) {
    if (m_paths.count(key)) return false;
    m_paths.emplace(key, obj);
    m_pathsOf[obj].insert(key);
  }
  m_counts[obj] = 0;
  return true;
}

bool CPropertyRegistry::Unregister(const void* obj) {
  if (!m_counts.erase(obj)) return false;
  const auto paths = m_pathsOf.find(obj);
  if (paths != m_pathsOf.end()) {
    m_paths.erase(*paths->second.begin());
    paths->second.erase(paths->second.begin());
    if (paths->second.empty()) m_pathsOf.erase(paths);
  }
  return true;
}

int CPropertyRegistry::AddRef(const void* obj) {
  auto it = m_counts.find(obj);
  return it == m_counts.end() ? 0 : ++it->second;
}

int CPropertyRegistry::Release(const void* obj) {
  auto it = m_counts.find(obj);
  return it == m_counts.end() ? 0 : --it->second;
}

int CPropertyRegistry::Count(const void* obj) const {
  auto it = m_counts.find(obj);
  return it == m_counts.end() ? -1 : it->second;
}

void* CPropertyRegistry::Lookup(const char* path) const {
  if (!path) return nullptr;
  auto it = m_paths.find(path);
  return it == m_paths.end() ? nullptr : it->second;
}

int CPropertyRegistry::CountByPath(const char* path) const {
  void* obj = Lookup(path);
  return obj ? Count(obj) : -1;
}

const char* CPropertyRegistry::PathOf(const void* obj) const {
  const auto paths = m_pathsOf.find(obj);
  if (paths == m_pathsOf.end()) return nullptr;
  return m_paths.find(*paths->second.begin())->first.c_str();
}

void CPropertyRegistry::Clear() {
  m_paths.clear();
  m_counts.clear();
  m_pathsOf.clear();
}

}  // namespace quillet
