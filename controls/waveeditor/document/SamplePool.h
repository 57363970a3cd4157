// Every wave file the control has loaded, once, under its name: pool indices
// are handed out upwards and never reused.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "waveeditor/document/PoolWave.h"

namespace waveeditor {

class CSamplePool {
 public:
  CSamplePool() = default;
  ~CSamplePool() { Destroy(); }
  CSamplePool(const CSamplePool&) = delete;
  CSamplePool& operator=(const CSamplePool&) = delete;

  // Names are keys byte for byte: two names that differ in case are two
  // waves. Opening a file turns "\" into "/" and finds the letter case.
  bool Exists(const std::string& name) const { return m_nameToWave.count(name) != 0; }
  bool IndexExists(int32_t index) const { return m_indexToName.count(index) != 0; }

  // Loads a file, mapped or read in; the pool index, -1 when it cannot be
  // opened, read, mapped or accepted. A name the pool holds gives its index;
  // "Ram:\" names (in-memory waves) never reach the disk.
  int32_t Load(const std::string& path, bool mapped);
  // Takes a wave from an open stream under the stream's name.
  int32_t LoadFromStream(plivor::CFileStream& stream);
  int32_t Add(const std::string& name, std::unique_ptr<CPoolWave> wave);
  void Remove(int32_t index);
  void RemoveByName(const std::string& name);
  // Moves a held wave to another name (free in the pool); its index stays.
  bool Rename(const std::string& from, const std::string& to);

  int32_t IndexOfName(const std::string& name) const;
  // No name for an index outside the array; an empty one for a removed index.
  std::optional<std::string> NameOfIndex(int32_t index) const;
  // Null for a removed wave.
  CPoolWave* WaveAt(int32_t index) const;
  int32_t Count() const { return static_cast<int32_t>(m_waves.size()); }
  void Destroy();

  void SetMp3Decoder(IMp3Decoder* decoder) { m_mp3Decoder = decoder; }

 private:
  std::map<int32_t, std::string> m_indexToName;
  std::map<std::string, std::unique_ptr<CPoolWave>> m_nameToWave;
  std::vector<CPoolWave*> m_waves;
  IMp3Decoder* m_mp3Decoder = nullptr;
  int32_t m_nextIndex = 0;
};

// The prefix of the control's in-memory waves ("Ram:\SilenceMono").
inline constexpr const char* kRamPrefix = "Ram:\\";

}  // namespace waveeditor
