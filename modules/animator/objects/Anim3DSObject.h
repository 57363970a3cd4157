#pragma once
// The mesh object: one mesh read from a 3DS file of the module's object
// folder, its first six textured materials drawn with the pictures of six
// property slots, moved by one of ten motion programmes ("Funktion") that
// follow the song position.
#include <cstdint>
#include <memory>
#include <string>

#include "animator/AnimArrangeObj.h"
#include "animator/graphics/AnimMesh.h"
#include "animator/objects/ObjectMotion.h"

namespace animator {

class CAnimatorDisplayModule;

class CAnim3DSObject : public CAnimArrangeObj {
 public:
  static constexpr int kSlots = 6;

  // The module gives the object folder ("Pfad für Objekte"); without one
  // the folder is the working folder.
  explicit CAnim3DSObject(CAnimatorDisplayModule* module);

  void GetGUID(quillet::ZVGUID& id) override;
  // Reads the file again (also after "Skalierung" changed).
  void Realize() override;
  IArrangeObj* Clone() override;
  void SetPropertyObj(const quillet::ZVGUID& slot, quillet::IPropertyObj* obj) override;
  // A null object empties the slot and takes the picture off its material.
  void SetPropertyObjByIndex(int index, quillet::IPropertyObj* obj) override;
  void Draw(RenderContext& context) override;
  void DrawSecond(RenderContext& context) override;

  // The file the object reads: the name under the folder, else its file
  // title in the folder; a name with ".." or an absolute part only by its
  // title. Empty when no regular file is found.
  static std::string FindFile(const std::string& folder, const std::string& name);

  CAnimMesh& Mesh() { return m_mesh; }
  int32_t Function() const { return m_function; }

 private:
  void SetFunction(int32_t number);
  void ApplySlot(int index);
  void BeginDraw();
  void EndDraw();

  CAnimMesh m_mesh;
  std::unique_ptr<CObjectMotion> m_motion;
  int32_t m_function = 0;
  std::string m_fileName;
  float m_scale = 1.0f;
  double m_speed = 1.0;
  int32_t m_faceCulling = 1;
  int32_t m_twoSideLighting = 0;
  quillet::IPropertyObj* m_textures[kSlots] = {};
  CAnimatorDisplayModule* m_module;
};

}  // namespace animator
