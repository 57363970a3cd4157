/*
 * Decides whether the light sprite can be seen this frame and, when it can, draws it as a textured
 * quad of a fixed pixel size that faces the camera.
 */
#include "animator/LightSprite.h"

#include <GL/gl.h>

#include <cmath>

#include "animator/CameraLight.h"
#include "animator/graphics/TextureList.h"

namespace animator {

bool CLightSprite::Test(const CapturedProjection& p) {
  // Cleared first, so every early return leaves the sprite hidden.
  visible = 0;
  Vec3 window;
  if (!p.Project(position, window)) return false;
  // Truncated to the pixel that holds the point, for both the viewport check and the depth read.
  const double x = std::trunc(window.x), y = std::trunc(window.y);
  if (!(x >= p.viewport[0] && x < p.viewport[0] + p.viewport[2] && y >= p.viewport[1] &&
        y < p.viewport[1] + p.viewport[3]))
    return false;
  // Points at or before the near end of the depth range are dropped.
  if (!(window.z > p.depthRange[0])) return false;
  GLint depthBits = 0;
  glGetIntegerv(GL_DEPTH_BITS, &depthBits);
  float depth = 1.0f;
  // Without a depth buffer, depth stays 1.0 and cannot hide the sprite.
  if (depthBits > 0)
    glReadPixels(static_cast<GLint>(x), static_cast<GLint>(y), 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT,
                 &depth);
  // The sprite is hidden when the stored depth is nearer than the projected point.
  if (depth < window.z) return false;
  Vec3 beside;
  if (!p.UnProject({window.x + 1.0, window.y, window.z}, beside)) return false;
  // The scene length of one pixel at the point's depth, times the half size in pixels. For
  // example, a pixel spanning 0.2 units with size 100 gives halfUnits 10.
  halfUnits = (beside - position).Length() * halfPixels;
  visible = 1;
  return true;
}

void CLightSprite::Draw(CAnimCamera& camera) {
  glPushMatrix();
  glTranslated(position.x, position.y, position.z);
  // Undoes the camera's rotation so that the quad in the x-y plane faces the viewer.
  camera.MultInverseRotation();
  CAnimTextureNode* node = texture ? texture : &CAnimTextureList::EmptyNode();
  CAnimTextureList::BindNode(node);
  glColor4fv(displayColour);
  const double h = halfUnits;
  glBegin(GL_QUADS);
  glTexCoord2d(0.0, 0.0);
  glVertex3d(-h, -h, 0.0);
  glTexCoord2d(1.0, 0.0);
  glVertex3d(h, -h, 0.0);
  glTexCoord2d(1.0, 1.0);
  glVertex3d(h, h, 0.0);
  glTexCoord2d(0.0, 1.0);
  glVertex3d(-h, h, 0.0);
  glEnd();
  glPopMatrix();
}

}  // namespace animator
