#pragma once
// What a model reader fills: geometry, materials and keyframes in file
// order. Every operation does nothing here, so a reader can fill any model.
#include <cstdint>
#include <string>

namespace animator {

class CModelBuilder {
 public:
  virtual ~CModelBuilder() = default;

  virtual void Finish() {}
  // Forgets everything built so far.
  virtual void Reset() {}
  // Colour channels 0 to 255 (the low byte counts) for the selected target.
  virtual void SetColour(int32_t /*r*/, int32_t /*g*/, int32_t /*b*/) {}
  // A fraction (0.5 for 50 %) for the selected target.
  virtual void SetPercentage(float /*value*/) {}
  virtual void NewObject(const std::string& /*name*/) {}
  virtual void AddVertex(float /*x*/, float /*y*/, float /*z*/) {}
  virtual void AddTexCoord(float /*u*/, float /*v*/) {}
  virtual void AddFace(int32_t /*a*/, int32_t /*b*/, int32_t /*c*/) {}
  // Four rows of three: x axis, y axis, z axis, origin.
  virtual void SetMeshMatrix(const float (&/*rows*/)[12]) {}
  virtual void AddMaterialGroup(const std::string& /*material*/) {}
  virtual void AddGroupFace(int32_t /*face*/) {}
  virtual void AddSmoothingGroup(uint32_t /*value*/) {}
  virtual void NewMaterial(const std::string& /*name*/) {}
  virtual void SelectAmbient() {}
  virtual void SelectDiffuse() {}
  virtual void SelectSpecular() {}
  virtual void SelectShininess() {}
  virtual void SelectTransparency() {}
  virtual void SelectSelfIllumination() {}
  virtual void SelectTextureMap() {}
  // The current material names a texture map file.
  virtual void MarkTextureMap() {}
  // Keyframes that follow belong to the object of that name.
  virtual void SelectNode(const std::string& /*name*/) {}
  virtual void SetPivot(float /*x*/, float /*y*/, float /*z*/) {}
  virtual void AddPositionKey(int32_t /*frame*/, float /*x*/, float /*y*/, float /*z*/) {}
  virtual void AddRotationKey(int32_t /*frame*/, float /*angle*/, float /*x*/, float /*y*/,
                              float /*z*/) {}
  virtual void AddScaleKey(int32_t /*frame*/, float /*x*/, float /*y*/, float /*z*/) {}
};

}  // namespace animator
