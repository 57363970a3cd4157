/*
 * Runs a background object's frame. Its own camera and light functions move the context's shared
 * camera and light, and its picture is drawn unlit with the camera's rotation only. The light is
 * then handed to GL, and DrawSecond marks it with an additive sprite. Five parameters and one
 * slot, reached through getter and setter lambdas, pick the functions, switch the light and the
 * sprite, and set the sprite's size and texture.
 */
#include "animator/SceneObject.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>

#include "animator/TextureObj.h"
#include "interfaces/ZvGuids.h"

namespace animator {

using quillet::UNIPARAM;
using quillet::ZVGUID;

void PushScreenSpace() {
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0.0, 1.0, 0.0, 1.0, -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_TEXTURE);
  // The texture matrix is pushed but not reset; PopScreenSpace gives back whatever callers change
  // in it.
  glPushMatrix();
}

void PopScreenSpace() {
  glMatrixMode(GL_TEXTURE);
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  // The modelview is popped last, so it is the mode left current.
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
}

CAnimSceneObject::CAnimSceneObject()
    : m_light(CreateLightFunction(0)), m_camera(CreateCameraFunction(0)) {
  AddParam(
      quillet::PT_INTEGER, "Licht an", quillet::GUID_LightOn,
      [this](UNIPARAM& v) { v.iValue = m_lightOn; },
      [this](const UNIPARAM& v) { m_lightOn = v.iValue; });
  AddParam(
      quillet::PT_INTEGER, "Sprite", quillet::GUID_SpriteOn,
      [this](UNIPARAM& v) { v.iValue = m_spriteOn; },
      [this](const UNIPARAM& v) { m_spriteOn = v.iValue; });
  AddParam(
      quillet::PT_DOUBLE,
      "Spritegr\xF6\xDF"
      "e",
      quillet::GUID_SpriteSize, [this](UNIPARAM& v) { v.dValue = m_sprite.size; },
      [this](const UNIPARAM& v) { m_sprite.SetSize(v.dValue); });
  AddParam(
      quillet::PT_INTEGER, "Lichtfunktion", quillet::GUID_LightFunction,
      [this](UNIPARAM& v) { v.iValue = m_lightNumber; },
      [this](const UNIPARAM& v) { SetLightFunction(v.iValue); });
  AddParam(
      quillet::PT_INTEGER, "Kamerafunktion", quillet::GUID_CameraFunction,
      [this](UNIPARAM& v) { v.iValue = m_cameraNumber; },
      [this](const UNIPARAM& v) { SetCameraFunction(v.iValue); });
  AddPropertySlot(
      "Sprite", quillet::GUID_SpriteTexture, [this] { return m_spriteObject; },
      [this](quillet::IPropertyObj* obj) { SetSprite(obj); });
}

void CAnimSceneObject::SetLightFunction(int32_t number) {
  // Out-of-range numbers clamp to the ends: -3 gives 0 and 12 gives 9. Each call makes a new
  // function with fresh state, and Activate is not called here.
  const int32_t n = number <= 0 ? 0 : number > 8 ? 9 : number;
  m_light = CreateLightFunction(n);
  m_lightNumber = n;
}

void CAnimSceneObject::SetCameraFunction(int32_t number) {
  // The same clamp with 10 at the top, so 15 gives 10.
  const int32_t n = number <= 0 ? 0 : number > 9 ? 10 : number;
  m_camera = CreateCameraFunction(n);
  m_cameraNumber = n;
}

void CAnimSceneObject::SetSprite(quillet::IPropertyObj* obj) {
  m_spriteObject = obj;
  auto* texture = dynamic_cast<CAnimTextureObj*>(obj);
  // A null object, or one that is not a texture, leaves texture null, so the sprite draws the
  // shared empty node; the slot still reports the object.
  m_sprite.texture = texture ? texture->Node() : nullptr;
}

void CAnimSceneObject::SetPropertyObj(const ZVGUID& slot, quillet::IPropertyObj* obj) {
  const int index = FindSlotIndex(slot);
  // Unknown slots are ignored.
  if (index >= 0) SetPropertyObjByIndex(index, obj);
}

void CAnimSceneObject::Activate(RenderContext& context) {
  m_camera->Activate(context);
  m_light->Activate(context);
}

void CAnimSceneObject::Draw(RenderContext& c) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Apply runs before gluPerspective because it sets the field of view used there.
  if (c.camera) m_camera->Apply(c);
  gluPerspective(c.camera ? c.camera->fieldOfView : 45.0, c.aspect, 1.0, 500.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // Rotation only, so the backdrop stays around the viewer wherever the eye is.
  if (c.camera) c.camera->MultViewRotation();
  glDisable(GL_LIGHTING);
  DrawScene(c);
  // DrawScene always runs unlit; this switch applies to what is drawn afterwards.
  if (m_lightOn == 1)
    glEnable(GL_LIGHTING);
  else
    glDisable(GL_LIGHTING);
  // Completes the full view matrix. It is left in the modelview for the light position below and
  // for the objects drawn after this one.
  if (c.camera) c.camera->TranslateEye();
  if (!c.light) return;
  // The light function may scale c.diffuse, so the sprite copies below take the scaled colour.
  m_light->Apply(c);
  std::copy(c.diffuse, c.diffuse + 4, m_sprite.colour);
  std::copy(c.diffuse, c.diffuse + 4, m_sprite.displayColour);
  m_sprite.position = c.light->position;
  // Set before ApplyGlLight, which sends w unchanged.
  c.light->glPosition[3] = m_light->positional ? 1.0f : 0.0f;
  ApplyGlLight(*c.light, c);
}

void CAnimSceneObject::DrawSecond(RenderContext& c) {
  // Runs only when both switches are exactly 1.
  if (m_spriteOn != 1 || m_lightOn != 1) return;
  glDisable(GL_LIGHTING);
  // The depth test is off for the quad; Test reads the depth buffer itself to hide the sprite
  // behind nearer geometry.
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  // Additive blending, weighted by the colour's alpha.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  CapturedProjection projection;
  projection.Capture();
  if (m_sprite.Test(projection) && c.camera) m_sprite.Draw(*c.camera);
  // Leaves the colour white, blending off and depth testing on, while lighting stays off.
  glColor3ub(255, 255, 255);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
}

}  // namespace animator
