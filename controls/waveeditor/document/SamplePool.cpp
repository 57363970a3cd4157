/*
 * Keeps the loaded pool waves by name, each with an integer index. m_nameToWave owns each wave,
 * m_indexToName maps an index back to its name, and m_waves holds a non-owning pointer per index
 * for WaveAt. A name that is already present is never loaded again: its existing index is
 * returned. Removing a wave keeps its index slot but nulls it, so later indices stay where they
 * are.
 */
#include "waveeditor/document/SamplePool.h"

#include "gltoolkit/resources/FileStream.h"
#include "waveeditor/document/MemoryStream.h"

namespace waveeditor {

int32_t CSamplePool::Load(const std::string& path, bool mapped) {
  if (Exists(path)) return IndexOfName(path);
  // A name that starts with kRamPrefix is never read from disk; only an existing entry with that
  // name is returned.
  if (path.rfind(kRamPrefix, 0) == 0) return -1;
  if (mapped) {
    auto wave = std::make_unique<CPoolWave>();
    if (!wave->TakeMapped(path)) return -1;
    return Add(path, std::move(wave));
  }
  plivor::CFileStream stream;
  if (!stream.Open(path, plivor::CFileStream::kRead, true)) return -1;
  // The stream's name becomes the pool key, and the same path is loaded through the same duplicate
  // check as any other stream.
  const int32_t index = LoadFromStream(stream);
  stream.Close();
  return index;
}

int32_t CSamplePool::LoadFromStream(plivor::CFileStream& stream) {
  const std::string name = StreamName(stream);
  if (Exists(name)) return IndexOfName(name);
  auto wave = std::make_unique<CPoolWave>();
  if (!wave->LoadFromStream(stream, m_mp3Decoder)) return -1;
  return Add(name, std::move(wave));
}

int32_t CSamplePool::Add(const std::string& name, std::unique_ptr<CPoolWave> wave) {
  // A name is held once; indices end where 32 bits do.
  if (!wave || Exists(name) || m_nextIndex == INT32_MAX) return -1;
  // The index comes from the counter, and the raw pointer stays valid because the map entry keeps
  // ownership of the wave.
  const int32_t index = m_nextIndex++;
  m_waves.push_back(wave.get());
  m_nameToWave[name] = std::move(wave);
  m_indexToName[index] = name;
  return index;
}

void CSamplePool::Remove(int32_t index) {
  const auto it = m_indexToName.find(index);
  // The name is copied because RemoveByName erases the index entry whose string it->second refers
  // to.
  if (it != m_indexToName.end()) RemoveByName(std::string(it->second));
}

void CSamplePool::RemoveByName(const std::string& name) {
  const auto it = m_nameToWave.find(name);
  if (it == m_nameToWave.end()) return;
  const int32_t index = IndexOfName(name);
  if (index >= 0) {
    m_indexToName.erase(index);
    // The slot stays in place but no longer reaches the destroyed wave.
    m_waves[static_cast<size_t>(index)] = nullptr;
  }
  // The wave is released first and then destroyed by erasing its owning pointer.
  it->second->Release();
  m_nameToWave.erase(it);
}

bool CSamplePool::Rename(const std::string& from, const std::string& to) {
  const auto it = m_nameToWave.find(from);
  if (it == m_nameToWave.end() || Exists(to)) return false;
  const int32_t index = IndexOfName(from);
  // Only the owner's key changes; the index slot and the m_waves pointer still reach the same wave
  // object.
  m_nameToWave[to] = std::move(it->second);
  m_nameToWave.erase(from);
  if (index >= 0) m_indexToName[index] = to;
  return true;
}

int32_t CSamplePool::IndexOfName(const std::string& name) const {
  // This is a linear scan over every recorded index, so its cost grows with the pool.
  for (const auto& [index, recorded] : m_indexToName)
    if (recorded == name) return index;
  return -1;
}

std::optional<std::string> CSamplePool::NameOfIndex(int32_t index) const {
  if (index < 0 || index >= Count()) return std::nullopt;
  const auto it = m_indexToName.find(index);
  // An index that is in range but was removed gives an empty name; an index out of range gives no
  // value.
  return it != m_indexToName.end() ? it->second : std::string();
}

CPoolWave* CSamplePool::WaveAt(int32_t index) const {
  // A removed index gives null, because its slot was cleared.
  return index >= 0 && index < Count() ? m_waves[static_cast<size_t>(index)] : nullptr;
}

void CSamplePool::Destroy() {
  for (auto& [name, wave] : m_nameToWave) wave->Release();
  m_nameToWave.clear();
  m_indexToName.clear();
  m_waves.clear();
}

}  // namespace waveeditor
