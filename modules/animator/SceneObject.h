#pragma once
// The base of the background objects (fluids, sky box, sky wall): for its
// frame it takes over the scene's camera and light through its own camera
// and light functions, draws its picture seen from the camera's orientation
// only, switches lighting, and draws a sprite where the light is.
#include <cstdint>
#include <memory>

#include "animator/AnimArrangeObj.h"
#include "animator/CameraLight.h"
#include "animator/LightSprite.h"

namespace animator {

// For backdrops drawn over the whole viewport: saves the projection,
// modelview and texture matrices and sets a projection of the unit square
// (0..1 both ways), an identity modelview, and leaves the texture matrix
// current. PopScreenSpace restores all three and leaves the modelview
// current.
void PushScreenSpace();
void PopScreenSpace();

class CAnimSceneObject : public CAnimArrangeObj {
 public:
  // Parameters 0 to 4 ("Licht an", "Sprite", "Spritegröße",
  // "Lichtfunktion", "Kamerafunktion") and the slot "Sprite".
  CAnimSceneObject();

  void Activate(RenderContext& context) override;
  void Draw(RenderContext& context) override;
  // The light sprite, while "Sprite" and "Licht an" are both 1.
  void DrawSecond(RenderContext& context) override;
  // A null object empties the slot: the sprite shows the shared empty node.
  void SetPropertyObj(const quillet::ZVGUID& slot, quillet::IPropertyObj* obj) override;

  // The object's own picture, drawn with the camera's rotation only.
  virtual void DrawScene(RenderContext& context) = 0;

  int32_t LightFunction() const { return m_lightNumber; }
  int32_t CameraFunction() const { return m_cameraNumber; }
  const CLightSprite& Sprite() const { return m_sprite; }

 private:
  void SetLightFunction(int32_t number);
  void SetCameraFunction(int32_t number);
  void SetSprite(quillet::IPropertyObj* obj);

  std::unique_ptr<CAnimLightFunction> m_light;
  int32_t m_lightNumber = 0;
  int32_t m_lightOn = 1;
  int32_t m_spriteOn = 0;
  CLightSprite m_sprite;
  quillet::IPropertyObj* m_spriteObject = nullptr;
  std::unique_ptr<CAnimCameraFunction> m_camera;
  int32_t m_cameraNumber = 0;
};

}  // namespace animator
