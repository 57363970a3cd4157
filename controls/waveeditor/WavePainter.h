// What the wave display needs of a wave painter: the colours of the wave
// columns it hands over.
#pragma once

#include <cstdint>
#include <string>

#include "waveeditor/PixelTarget.h"

namespace waveeditor {

// One column span of a wave: surface rows top ... bottom of column x;
// laneRow is the top's row within its lane (gradients follow the lane).
struct WaveColumn {
  int32_t x = 0;
  int32_t top = 0;
  int32_t laneRow = 0;
  int32_t bottom = -1;
};

class IWavePainter {
 public:
  virtual ~IWavePainter() = default;
  virtual void Prepare(const PaintArea& area) = 0;
  virtual void SetSolidColour(uint32_t colour) = 0;
  // Colours for a view of that many samples to a column.
  virtual void SetColumnColourForZoom(double samplesPerColumn) = 0;
  virtual void Column(const WaveColumn& column) = 0;
  // What the engine asks beyond the columns; a painter that has no
  // background, gradients or pictures ignores them.
  virtual void SetLanes(bool stereo) {}
  // The background under the wave, shifted by the phase (0 to 1).
  virtual void PaintBackground(float phase) {}
  // True when the picture loaded.
  virtual bool SetForegroundPicture(const std::string& path, bool stretch) { return false; }
  virtual bool SetBackgroundPicture(const std::string& path) { return false; }
  virtual void SetColumnGradient(uint32_t top, uint32_t bottom) {}
  // The background's two colours, top and bottom.
  virtual void SetBackgroundColours(uint32_t top, uint32_t bottom) {}
  virtual void SetLaneGradient(uint32_t top, uint32_t middle, uint32_t bottom) {}
  virtual void SetShadowHeight(float height) {}
  virtual void SetShadowBrightness(float factor) {}
  // The density picture draws with the solid colour; restoring goes back.
  virtual void UseSolidRoutine(bool solid) {}
};

// Every column in one colour (0xFFFFFF at first).
class CSolidColourPainter : public IWavePainter {
 public:
  void Prepare(const PaintArea& area) override { m_target.Attach(area); }
  void SetSolidColour(uint32_t colour) override { m_colour = colour; }
  void SetColumnColourForZoom(double) override {}
  void Column(const WaveColumn& column) override {
    m_target.FillColumn(column.x, column.top, column.bottom - column.top + 1, m_colour);
  }

 private:
  CPlainPixelTarget m_target;
  uint32_t m_colour = 0xFFFFFF;
};

}  // namespace waveeditor
