#pragma once
// The camera and the light in force each frame, the numbered motion
// functions that move them with the song time, and the empty scene drawn
// while no clip is under the time.
#include <cstdint>
#include <memory>

#include "animator/AnimArrangeObj.h"
#include "animator/objects/Axis.h"

namespace animator {

// What cameras and lights share: where they are and how they are turned.
struct CAnimPlacement {
  Vec3 position;
  Vec3 second;  // kept with the placement, not read by the animator
  Vec3 direction = kDefaultDirection;
  Vec3 up = kDefaultUp;
  Vec3 right = kDefaultRight;
  double extra[6] = {};
};

class CAnimCamera : public CAnimPlacement {
 public:
  CAnimCamera() = default;
  virtual ~CAnimCamera() = default;
  // Identity, then the view from the eye along the direction.
  virtual void LookAt();
  // The view from the origin along the direction (rotation only), added to
  // the current matrix.
  virtual void LookAtRotation();
  virtual void TranslateEye();
  // Rows right, up and -direction, translation by the negated eye.
  virtual void MultViewMatrix();
  virtual void MultViewRotation();
  virtual void PlaceAtEye();
  // Columns right, up and -direction: what is drawn after faces the viewer.
  virtual void MultInverseRotation();
  virtual void TranslateToEye();

  double fieldOfView = 45.0;
  double nearValue = 1.0;
  double farValue = 4096.0;
};

class CAnimLight : public CAnimPlacement {
 public:
  CAnimLight() = default;
  // Switches its GL light off when a context is current.
  virtual ~CAnimLight();
  virtual void Operation2() {}
  virtual void Operation3() {}

  int32_t lightNumber = 0;
  float glPosition[4] = {0.0f, 0.0f, 0.0f, 1.0f};
};

// Sets the light's GL light from the context: attenuation 1, 0, 0, ambient
// and diffuse (and specular) of the context, position with the light's w,
// spot direction.
void ApplyGlLight(CAnimLight& light, const RenderContext& context);

// True while some GL context is current on this thread.
bool HasCurrentContext();

class CAnimCameraFunction {
 public:
  virtual ~CAnimCameraFunction() = default;
  virtual void Activate(RenderContext&) {}
  // Moves the context's camera for the context's time.
  virtual void Apply(RenderContext& context) = 0;
};

class CAnimLightFunction {
 public:
  virtual ~CAnimLightFunction() = default;
  virtual void Activate(RenderContext&) {}
  // Moves the context's light and may scale the context's diffuse colour.
  virtual void Apply(RenderContext& context) = 0;
  // 1 when the function places a positional light, 0 for a directional one.
  int32_t positional = 1;
};

// Camera functions 0 to 10 and light functions 0 to 9; other numbers give
// function 0.
std::unique_ptr<CAnimCameraFunction> CreateCameraFunction(int32_t number);
std::unique_ptr<CAnimLightFunction> CreateLightFunction(int32_t number);

// The picture while no clip is drawn: the context takes the camera and the
// light, a 90 degree perspective from (0, 0, 100), a cleared colour buffer
// and the light switched on.
void DrawEmptyScene(RenderContext& context, CAnimCamera& camera, CAnimLight& light);

}  // namespace animator
