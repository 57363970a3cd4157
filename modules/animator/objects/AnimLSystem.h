#pragma once
// The L-system object: a solid grown from its "Description" to "Depth"
// levels when its parameters are realized, drawn lit and flat with the
// picture of its "Textur" slot.
#include <cstdint>
#include <string>

#include "animator/objects/AnimPlainObject.h"
#include "animator/objects/LSystemShape.h"

namespace animator {

struct CAnimTextureNode;

class CAnimLSystem : public CAnimPlainObject {
 public:
  CAnimLSystem();

  void GetGUID(quillet::ZVGUID& id) override;
  // Grows the shape again from the description.
  void Realize() override;
  IArrangeObj* Clone() override;
  // A null object empties the slot: the shape is drawn without a picture.
  void SetPropertyObj(const quillet::ZVGUID& slot, quillet::IPropertyObj* obj) override;
  void SetPropertyObjByIndex(int index, quillet::IPropertyObj* obj) override;
  void DrawObject(RenderContext& context) override;

  const CLSystemShape& Shape() const { return m_shape; }
  int32_t Depth() const { return m_depth; }

 private:
  quillet::IPropertyObj* m_picture = nullptr;
  CAnimTextureNode* m_texture = nullptr;
  int32_t m_depth = 7;
  CLSystemShape m_shape;
  std::string m_description;
};

}  // namespace animator
