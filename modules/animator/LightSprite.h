#pragma once
// A light sprite: a textured quad of a fixed size on the screen drawn where
// a light (or a star) is, facing the viewer, and only where the depth buffer
// shows nothing nearer in front of it.
#include <cstdint>

#include "animator/objects/Axis.h"

namespace animator {

class CAnimCamera;
struct CAnimTextureNode;

struct CLightSprite {
  Vec3 position;
  float colour[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  float displayColour[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  double size = 100.0;  // pixels on the screen
  double halfPixels = 50.0;
  double halfUnits = 0.0;  // scene units, from the last visibility test
  int32_t visible = 0;
  CAnimTextureNode* texture = nullptr;  // null: the shared empty node

  void SetSize(double pixels) {
    size = pixels;
    halfPixels = pixels / 2.0;
  }
  // Projects the position with the captured matrices: visible when it falls
  // inside the viewport, in front of the near end, and the depth buffer
  // (where there is one) holds nothing nearer. Then the half size in scene
  // units follows from the point one pixel to the right. A context current.
  bool Test(const CapturedProjection& projection);
  // The quad of ± the half size in scene units, turned to face the camera,
  // in the display colour with the texture bound.
  void Draw(CAnimCamera& camera);
};

}  // namespace animator
