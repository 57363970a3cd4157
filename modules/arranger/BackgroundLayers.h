// What lies behind the tracks: the background layers (the grid and the
// background picture, each a picture over the whole window) and the animated
// background boxes. The boxes keep their style, tempo and play state here;
// their drawing comes with the decoration.
#pragma once

#include <GL/gl.h>

#include <cstdint>

#include "gltoolkit/GLPicture.h"
#include "gltoolkit/TextConfig.h"

namespace plivor {

class CBackgroundLayer : public CGLPicture {
 public:
  CBackgroundLayer() { m_quad.m_colour[3] = 1.0f; }
  void Draw() override {
    glDisable(GL_CULL_FACE);
    CGLPicture::Draw();
  }
  bool IsClickTransparent() override { return true; }
};

class CBoxesBackground : public CGLNode {
 public:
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
  double GetTempo() const { return m_tempo; }
  bool IsClickTransparent() override { return true; }

 private:
  int32_t m_style = -1;
  bool m_running = false;
  double m_tempo = 7.0 / 3.0;
};

}  // namespace plivor
