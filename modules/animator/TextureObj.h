#pragma once
// The property object that carries a picture to the scene objects: it holds
// one use of a node of the view's texture list and exposes the node's
// upload options ("Kacheln", "Clamp", "Filter"). Objects whose slots take
// it draw the node.
#include <cstdint>
#include <string>

#include "interfaces/Interfaces.h"

namespace animator {

struct CAnimTextureNode;
class CResourcePictures;

class CAnimTextureObj : public quillet::IPropertyObj {
 public:
  // Takes one use of the node, given back at destruction. Pictures are
  // loaded by name from the resource file (none: names load nothing).
  explicit CAnimTextureObj(CAnimTextureNode* node, const CResourcePictures* pictures = nullptr);
  ~CAnimTextureObj() override;
  CAnimTextureObj(const CAnimTextureObj&) = delete;
  CAnimTextureObj& operator=(const CAnimTextureObj&) = delete;

  // IParamObj
  void GetGUID(quillet::ZVGUID& id) override;
  int GetParamCnt() override { return 3; }
  void GetParamGUID(int index, quillet::ZVGUID& id) override;
  void GetParam(const quillet::ZVGUID& id, quillet::UNIPARAM& value) override;
  void GetParamByIndex(int index, quillet::UNIPARAM& value) override;
  quillet::PARAMTYPE GetParamType(int) override { return quillet::PT_INTEGER; }
  const char* GetParamDescr(int index) override;
  // The options take effect at the texture list's next update.
  void Realize() override;
  void SetOwner(void*) override {}
  void SetParam(const quillet::ZVGUID& id, const quillet::UNIPARAM& value) override;
  void SetParamByIndex(int index, const quillet::UNIPARAM& value) override;

  // IPropertyObj
  void GetModuleGUID(quillet::ZVGUID& id) override;
  // One use of the node more or less; answers the node's use count.
  int AddRef() override;
  int Release() override;
  // Loads the picture of that name into the node (a null name is the empty
  // text); a name the file lacks leaves the node's picture as it was. Throws
  // CZvSystemException when the resource file cannot be opened.
  void SetFilePath(const char* name) override { Load(name); }
  const char* GetFilePath() override { return m_name.c_str(); }
  void Load(const char* name);

  CAnimTextureNode* Node() const { return m_node; }

 private:
  CAnimTextureNode* m_node;
  std::string m_name;
  const CResourcePictures* m_pictures;
};

}  // namespace animator
