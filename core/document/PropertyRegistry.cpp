#include "document/PropertyRegistry.h"

namespace quillet {

bool CPropertyRegistry::Register(const char* path, void* obj) {
  const std::string key = path ? path : "";
  if (!key.empty()) {
    if (m_paths.count(key)) return false;
    m_paths.emplace(key, obj);
  }
  m_counts[obj] = 0;
  return true;
}

bool CPropertyRegistry::Unregister(const void* obj) {
  if (!m_counts.erase(obj)) return false;
  for (auto it = m_paths.begin(); it != m_paths.end(); ++it)
    if (it->second == obj) {
      m_paths.erase(it);
      break;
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
  for (const auto& [path, entered] : m_paths)
    if (entered == obj) return path.c_str();
  return nullptr;
}

void CPropertyRegistry::Clear() {
  m_paths.clear();
  m_counts.clear();
}

}  // namespace quillet
