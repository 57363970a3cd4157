#pragma once
// The sky box: a cube 20 units wide around the camera with a picture on
// each face, drawn without depth test and with the camera's rotation only,
// so that it forms the distant surroundings of the scene.
#include "animator/SceneObject.h"

namespace animator {

struct CAnimTextureNode;

class CAnimSkybox : public CAnimSceneObject {
 public:
  // Faces in slot order: front, left, back, right, top, bottom.
  static constexpr int kFaces = 6;

  CAnimSkybox();
  void GetGUID(quillet::ZVGUID& id) override;
  IArrangeObj* Clone() override;
  void DrawScene(RenderContext& context) override;

  // The node a face shows (the shared empty node without a picture).
  CAnimTextureNode* FaceNode(int face) const;

 private:
  void SetFace(int face, quillet::IPropertyObj* obj);

  CAnimTextureNode* m_nodes[kFaces] = {};
  quillet::IPropertyObj* m_pictures[kFaces] = {};
};

}  // namespace animator
