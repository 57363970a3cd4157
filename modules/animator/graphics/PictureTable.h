#pragma once
// Pictures by name: what the module finds in its resource file's index.
// Until the chunked resource reader exists, the table is filled by whoever
// holds the module (tests, the program), and texture objects load from it.
#include <map>
#include <string>

#include "animator/graphics/AnimPicture.h"

namespace animator {

class CAnimPictureTable {
 public:
  void Add(const std::string& name, const CAnimPicture& picture) { m_pictures[name] = picture; }
  // The picture of exactly that name, null when there is none.
  const CAnimPicture* Find(const std::string& name) const {
    const auto it = m_pictures.find(name);
    return it == m_pictures.end() ? nullptr : &it->second;
  }
  void Clear() { m_pictures.clear(); }

 private:
  std::map<std::string, CAnimPicture> m_pictures;
};

}  // namespace animator
