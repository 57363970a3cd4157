// The table of scene descriptions: one subsection of a configuration section
// per scene, found by name or by its size, with a current and a previous
// scene. The entries point into the configuration, which must outlive the
// table.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace plivor {

class CTextConfig;

class CGLPictureCacheEntry {
 public:
  virtual ~CGLPictureCacheEntry() = default;
  // "w" and "h" from the section when present; the size key follows; the
  // section, owner value and name are kept.
  virtual void Set(const std::string& name, CTextConfig* section, void* owner);

  // The name; "" for the empty scene.
  const std::string& GetName() const { return m_name; }
  // (w << 16) + (h & 0xFFFF).
  int32_t GetSizeKey() const { return m_sizeKey; }
  int32_t GetWidth() const { return m_width; }
  int32_t GetHeight() const { return m_height; }
  // Never null: the shared empty section for the empty scene.
  CTextConfig* GetSection() const;
  void* GetOwner() const { return m_owner; }

  // The scene shared by the process: no name, sizes 0, the empty section.
  static CGLPictureCacheEntry* Empty();

 private:
  std::string m_name;
  int32_t m_width = 0, m_height = 0, m_sizeKey = 0;
  CTextConfig* m_section = nullptr;
  void* m_owner = nullptr;
};

class CGLPictureCache {
 public:
  CGLPictureCache();
  CGLPictureCache(const CGLPictureCache&) = delete;
  CGLPictureCache& operator=(const CGLPictureCache&) = delete;
  virtual ~CGLPictureCache() = default;

  // One entry per subsection, in name order; a name or size key seen before
  // keeps its earlier entry in that map. True.
  virtual bool Load(CTextConfig* section, void* owner);
  // Previous = current; current = the named scene, or the empty one.
  void Select(const std::string& name);
  CGLPictureCacheEntry* GetCurrent() const { return m_current; }
  CGLPictureCacheEntry* GetPrevious() const { return m_previous; }
  // Null for an unknown name or size key.
  CGLPictureCacheEntry* FindByName(const std::string& name) const;
  CGLPictureCacheEntry* FindBySize(int32_t sizeKey) const;

 private:
  std::vector<std::unique_ptr<CGLPictureCacheEntry>> m_entries;
  std::map<std::string, CGLPictureCacheEntry*> m_byName;
  std::map<int32_t, CGLPictureCacheEntry*> m_bySize;
  CGLPictureCacheEntry* m_current;
  CGLPictureCacheEntry* m_previous;
};

}  // namespace plivor
