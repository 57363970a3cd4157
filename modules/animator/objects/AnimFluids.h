#pragma once
// The fluids object: a feedback effect over the whole window. The finished
// frame is copied into a texture, and the next frame starts by drawing it
// again through a 32 × 24 grid whose texture coordinates a programme bends
// (zoom, swirl, ripple, jitter, quadratic maps), darkened a little and
// tinted by the ambient colour, so that everything drawn leaves flowing,
// fading trails.
#include <cstdint>
#include <memory>

#include "animator/SceneObject.h"
#include "zvac/ZvRand15.h"

namespace animator {

class CAnimTextureList;
struct CAnimTextureNode;

class CFluidProgramme {
 public:
  static constexpr int kColumns = 32, kRows = 24, kPoints = kColumns * kRows;

  // number 0 to 11; the random starts come from the generator.
  CFluidProgramme(int32_t number, zvac::ZvRand15& random);
  void Update(RenderContext& context);
  const double* At(int point) const { return m_coords[point]; }
  float Brightness(int point) const { return m_brightness[point]; }

 private:
  int32_t m_number;
  double m_coords[kPoints][2] = {};
  float m_brightness[kPoints] = {};
};

class CAnimFluids : public CAnimSceneObject {
 public:
  CAnimFluids();
  ~CAnimFluids() override;
  void GetGUID(quillet::ZVGUID& id) override;
  IArrangeObj* Clone() override;
  // The list the feedback texture's node comes from (one use held).
  void BindTextureList(CAnimTextureList* list);
  void DrawScene(RenderContext& context) override;
  // The sprite, then the finished frame copied into the feedback texture.
  void DrawSecond(RenderContext& context) override;

  // A side of the feedback texture for a viewport side: the smallest power
  // of two above it, at least 8, at most the limit.
  static int32_t TextureSide(int32_t viewport, int32_t limit);

  int32_t Function() const { return m_function; }
  int32_t TextureWidth() const { return m_textureWidth; }
  int32_t TextureHeight() const { return m_textureHeight; }
  double ScaleX() const { return m_scaleX; }
  double ScaleY() const { return m_scaleY; }
  const CFluidProgramme& Programme() const { return *m_programme; }

 private:
  void SetFunction(int32_t number);
  // Binds the feedback texture; true when it was made for this viewport.
  bool BindAndCheck(const RenderContext& context);

  CAnimTextureList* m_list = nullptr;
  CAnimTextureNode* m_node = nullptr;
  int32_t m_textureWidth = 0, m_textureHeight = 0;
  int32_t m_viewportWidth = 0, m_viewportHeight = 0;
  double m_scaleX = 1.0, m_scaleY = 1.0;
  zvac::ZvRand15 m_random;
  std::unique_ptr<CFluidProgramme> m_programme;
  int32_t m_function = 0;
};

}  // namespace animator
