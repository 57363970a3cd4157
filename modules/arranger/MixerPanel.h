// The mixer panel beside the tracks in the scene "Mixer": it takes the
// values of the tracks' mixer strips and shifts the track labels right by
// its width. Its controls come with the mixer strips.
#pragma once

#include "gltoolkit/GLPicture.h"

namespace plivor {

class CTrackNumberColumn;

class CMixerPanel : public CGLPicture {
 public:
  explicit CMixerPanel(CTrackNumberColumn* column) : m_column(column) {}
  float GetWidth() const { return m_rect.x1 - m_rect.x0; }

 private:
  CTrackNumberColumn* m_column;
};

}  // namespace plivor
