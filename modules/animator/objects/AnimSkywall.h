#pragma once
// The sky wall: one picture filling the viewport, drawn up to four times on
// top of itself ("Schichten") through a 32 × 24 grid whose texture
// coordinates a programme ("Funktion") moves: zoomed copies, shimmer, a
// swirl, waves, or jumps on the beat. A backdrop in screen space, tinted by
// the ambient colour times "Alpha".
#include <cstdint>
#include <memory>

#include "animator/SceneObject.h"

namespace animator {

struct CAnimTextureNode;

class CSkywallProgramme {
 public:
  static constexpr int kColumns = 32, kRows = 24, kPoints = kColumns * kRows, kLayers = 4;

  // number 0 to 4.
  explicit CSkywallProgramme(int32_t number);
  // Moves the texture coordinates for the context's time.
  void Update(RenderContext& context);
  // Texture coordinate (u, v) of layer k at grid point p = 32·row + column.
  const double* At(int point, int layer) const { return m_coords[point * kLayers + layer]; }

 private:
  int32_t m_number;
  double m_coords[kPoints * kLayers][2] = {};
  // Programme 4: when the next jump is due, and where the points go from
  // and to.
  double m_due = -1.0;
  double m_start[kPoints][2] = {};
  double m_target[kPoints][2] = {};
};

class CAnimSkywall : public CAnimSceneObject {
 public:
  CAnimSkywall();
  void GetGUID(quillet::ZVGUID& id) override;
  IArrangeObj* Clone() override;
  void DrawScene(RenderContext& context) override;

  // The texture-space scale that keeps the picture's proportions in the
  // viewport: x and y.
  static void TextureScale(double pictureAspect, double viewAspect, double& x, double& y);

  int32_t Function() const { return m_function; }
  int32_t Layers() const { return m_layers; }
  float Alpha() const { return m_alpha; }
  double PictureAspect() const { return m_pictureAspect; }
  const CSkywallProgramme& Programme() const { return *m_programme; }

 private:
  void SetFunction(int32_t number);
  void SetPicture(quillet::IPropertyObj* obj);

  CAnimTextureNode* m_node = nullptr;
  double m_pictureAspect = 1.0;
  std::unique_ptr<CSkywallProgramme> m_programme;
  int32_t m_function = 0;
  int32_t m_layers = 1;
  quillet::IPropertyObj* m_picture = nullptr;
  float m_alpha = 5.0f;
};

}  // namespace animator
