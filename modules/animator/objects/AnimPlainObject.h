#pragma once
// The base of the stars, tunnel and L-system objects: drawing is split into
// the object's own two passes, with nothing of the scene's camera or light.
#include "animator/AnimArrangeObj.h"

namespace animator {

class CAnimPlainObject : public CAnimArrangeObj {
 public:
  void Draw(RenderContext& context) override { DrawObject(context); }
  void DrawSecond(RenderContext& context) override { DrawObjectSecond(context); }

  virtual void DrawObject(RenderContext& context) = 0;
  virtual void DrawObjectSecond(RenderContext&) {}
};

}  // namespace animator
