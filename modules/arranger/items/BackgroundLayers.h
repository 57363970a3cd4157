// What lies behind the tracks: the background layers (the grid and the
// background picture, each a picture over the whole window) and the animated
// background boxes.
#pragma once

#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <vector>

#include "arranger/items/CoverageGrid.h"
#include "arranger/view/LitBox.h"
#include "gltoolkit/FrameTimer.h"
#include "gltoolkit/GLQuadBatch.h"
#include "gltoolkit/nodes/GLPicture.h"
#include "gltoolkit/resources/TextConfig.h"

namespace plivor {

// Drawn only: clicks and the search for a dropped clip's lane pass through.
class CBackgroundLayer : public CGLPicture {
 public:
  CBackgroundLayer() { m_quad.m_colour[3] = 1.0f; }
  void Draw() override {
    glDisable(GL_CULL_FACE);
    if (m_blended || !m_hasTexture) {
      CGLPicture::Draw();
      return;
    }
    glDisable(GL_BLEND);
    DrawTextured();
  }
  // Whether a textured layer is blended over what lies below (the default)
  // or writes its colours and alpha as they are, for a buffer that is
  // blended in later.
  bool m_blended = true;
  bool IsClickTransparent() override { return true; }
  bool ExcludeFromTargetSearch() override { return true; }
};

// One box of the field: a lit box drawn with the alpha the field gives it.
class CBackgroundBox : public CGLNode {
 public:
  void Render() override { m_box.Draw(); }
  CLitBox m_box;
  float m_alpha = 1.0f;
};

// Where the field's camera stands and looks.
struct CBoxesCamera {
  CVector3 eye, target, up;
  float depthBase = 0.0f;
  float aspect = 1.0f;
};

// A field of coloured boxes the camera flies through while the arrangement
// plays: faster and wider with the tempo, slowing to rest when it stops.
// The boxes live in a cube travelling with the camera, fading out at its
// faces and coming back at the opposite ones. The look is one of the styles
// of "Screen_BackgroundBoxes".
class CBoxesBackground : public CGLNode {
 public:
  static constexpr int32_t kMaxBoxes = 5000;
  static constexpr float kCell = 40.0f;

  CBoxesBackground();
  // The animation runs every frame from now on.
  bool OnCreate() override;
  bool OnTimer() override {
    Animate();
    return true;
  }
  bool Intersects(const CGLRect& r) override { return true; }
  bool IsClickTransparent() override { return true; }
  bool ExcludeFromTargetSearch() override { return true; }
  void Render() override;
  void Draw() override { DrawBoxes(); }
  // Scrolling pushes the flight: travel moves by the rect's move times
  // "ZFactor"; the boxes are not gathered.
  void GatherChildrenInRect(const CGLRect& r) override;
  // The style's keys that are present, then the boxes anew (at most 5000).
  bool ConfigureOwn(CTextConfig* section, CTextureManager* textures) override;

  // The style from subsection number index of section (the styles of
  // "Screen_BackgroundBoxes"); nothing for an index out of range or the
  // current one.
  void SelectStyle(int32_t index, CTextConfig* section, CTextureManager* textures) {
    if (!section || index < 0 || index >= section->GetSectionCount() || index == m_style) return;
    Configure(section->SectionAt(index), textures);
    m_style = index;
  }
  void SetRunning(bool on) { m_running = on; }
  void SetTempo(double tempo) { m_tempo = tempo; }
  int32_t GetStyle() const { return m_style; }
  bool IsRunning() const { return m_running; }
  // The flight speeds up or slows down: frames are needed. At its resting
  // speed with the song stopped the flight moves only when a frame is drawn
  // anyway (it advances per frame), so an idle view may rest.
  bool IsChangingSpeed() const { return m_running || m_speed > m_speed0; }
  double GetTempo() const { return m_tempo; }

  // n boxes at random places in [-20, 20) on each axis, sized up to the
  // sizes, coloured from "Colour1" spread by "RandColourRange"; the
  // module's generator.
  void CreateBoxes(int32_t n, float sx, float sy, float sz);
  void MultiplyBoxes(float a, float b, float c);
  // One frame of the flight with the frame timer's seconds per frame.
  void Animate() { Animate(m_frameTimer.Measure()); }
  void Animate(float dt);
  // The field's camera for the visible rect: with "View" and "Stoer" both
  // zero it looks along -z.
  CBoxesCamera Camera() const;
  // Every box wrapped into the cube before the camera, its alpha by how far
  // it is from the cube's faces.
  void PlaceBoxes();
  // The boxes in child order, in one batch: those wholly outside the view
  // left out, and, without a depth buffer (each box simply paints over what
  // lies below, as the arranger's window has it), those that would leave
  // no pixel changed: fully transparent, smaller than a pixel's centre, or
  // lying wholly under opaque boxes drawn after them.
  void DrawBoxes();
  // Whether the boxes that would change no pixel are left out (for
  // comparing the frame with all of them drawn).
  void SetDropHiddenBoxes(bool on) { m_dropHidden = on; }
  // The boxes the last batched frame drew.
  int32_t GetBoxesDrawn() const { return m_boxesDrawn; }
  // F(i / 1024): a ramp over the outer tenth at both ends.
  float Fade(int32_t index) const { return m_fade[static_cast<size_t>(index & 1023)]; }

  float GetTravel() const { return m_travel; }
  float GetSpeed() const { return m_speed; }
  float GetViewAngle() const { return m_viewAngle; }
  float GetSpeedFactor() const { return m_speedFactor; }

  // The style's values.
  Float2 m_moveToScroll{1, 1};
  std::array<float, 4> m_colour0{0, 0, 0, 0};
  std::array<float, 4> m_colour1{2, 1.4f, 0.6f, 2};
  std::array<float, 4> m_colourRange{0.1f, 0.1f, 0.1f, 0};
  CVector3 m_boxSizes{5, 1, 1};
  float m_rot0 = 0, m_rot1 = 0, m_rotSpeed = 0;
  float m_speed0 = 0, m_speed1 = 0, m_accPos = 0, m_accNeg = 0;
  int32_t m_numberOfBoxes = 1000;
  CVector3 m_stoer{0, 0, 0}, m_view{0, 0, 0};
  Float2 m_zFactor{0, 0};
  float m_cameraAngle = 90, m_cameraAngle1 = 90;

 private:
  CGLRect m_visibleRect;
  float m_depthBase = -10.0f;
  float m_rotation = 0.0f;
  float m_speedFactor = 0.0f;
  float m_speed = 0.0f;
  float m_travel = 0.0f;
  int32_t m_style = -1;
  double m_tempo = 7.0 / 3.0;
  float m_viewAngle = 90.0f;
  bool m_running = false;
  CFrameTimer m_frameTimer{20};
  uint32_t m_startTick = 0;
  // Clears the shown flag of the boxes in view whose drawing would change
  // no pixel of a window of width x height pixels under the clip matrix.
  void MarkHiddenBoxes(const float* clip, int32_t width, int32_t height);

  CGLQuadBatch m_batch;  // the boxes' faces of the last frame
  bool m_dropHidden = true;
  int32_t m_boxesDrawn = 0;
  // The boxes in view with their corners, and which of them show: kept
  // from frame to frame for their capacity.
  struct InView {
    CBackgroundBox* box;
    CLitBox::Corners corners;
    unsigned faces;  // bit i: face i is drawn; none: the box is left out
  };
  std::vector<InView> m_inView;
  CCoverageGrid m_coverage;
  std::array<float, 1024> m_fade{};
};

}  // namespace plivor
