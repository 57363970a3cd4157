/*
 * Builds scene entries from the subsections of one configuration section and looks them up by name
 * or by a packed width-and-height key. The vector owns each entry, while both maps and the current
 * and previous pointers hold plain pointers to it. Both pointers start at the shared empty entry
 * and fall back to it, so they are never null.
 */
#include "gltoolkit/resources/GLPictureCache.h"

#include "gltoolkit/resources/TextConfig.h"

namespace plivor {

// w and h are read only when present, so values from an earlier Set persist. A 640 by 480 scene
// gives (640 << 16) + 480 = 41943520, computed unsigned.
void CGLPictureCacheEntry::Set(const std::string& name, CTextConfig* section, void* owner) {
  if (section && section->HasKey("w")) m_width = section->GetInt();
  if (section && section->HasKey("h")) m_height = section->GetInt();
  m_sizeKey = static_cast<int32_t>((static_cast<uint32_t>(m_width) << 16) +
                                   (static_cast<uint32_t>(m_height) & 0xFFFF));
  m_section = section;
  m_owner = owner;
  m_name = name;
}

CTextConfig* CGLPictureCacheEntry::GetSection() const {
  return m_section ? m_section : CTextConfig::SharedEmpty();
}

CGLPictureCacheEntry* CGLPictureCacheEntry::Empty() {
  static CGLPictureCacheEntry empty;
  return &empty;
}

CGLPictureCache::CGLPictureCache()
    : m_current(CGLPictureCacheEntry::Empty()), m_previous(CGLPictureCacheEntry::Empty()) {}

bool CGLPictureCache::Load(CTextConfig* section, void* owner) {
  if (!section) return true;
  // Walks the section's own cursor in name order. emplace keeps an earlier entry when a name or
  // size key repeats.
  for (CTextConfig* sub = section->FirstSection(); sub; sub = section->NextSection()) {
    const char* name = section->CurrentSectionName();
    auto entry = std::make_unique<CGLPictureCacheEntry>();
    entry->Set(name ? name : "", sub, owner);
    m_byName.emplace(entry->GetName(), entry.get());
    m_bySize.emplace(entry->GetSizeKey(), entry.get());
    m_entries.push_back(std::move(entry));
  }
  return true;
}

void CGLPictureCache::Select(const std::string& name) {
  m_previous = m_current;
  CGLPictureCacheEntry* found = FindByName(name);
  m_current = found ? found : CGLPictureCacheEntry::Empty();
}

CGLPictureCacheEntry* CGLPictureCache::FindByName(const std::string& name) const {
  const auto it = m_byName.find(name);
  return it == m_byName.end() ? nullptr : it->second;
}

CGLPictureCacheEntry* CGLPictureCache::FindBySize(int32_t sizeKey) const {
  const auto it = m_bySize.find(sizeKey);
  return it == m_bySize.end() ? nullptr : it->second;
}

}  // namespace plivor
