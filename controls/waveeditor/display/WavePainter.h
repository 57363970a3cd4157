// What the wave display needs of a wave painter: the colours of the wave
// columns it hands over.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "waveeditor/display/PixelTarget.h"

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
  CPixelWindow m_target;
  uint32_t m_colour = 0xFFFFFF;
};

// Bilinear scaling of 24-bit pictures in 1/2048 steps.
class CPictureScaler {
 public:
  // The source picture; stride 0 means width x 3 rounded up to 4.
  void SetSource(const uint8_t* pixels, int32_t width, int32_t height, int32_t stride = 0);
  // The whole source onto width x height pixels at target (rows stride apart).
  void ScaleTo(uint8_t* target, int32_t width, int32_t height, int32_t stride) const;
  // Source column x (all rows) onto count rows of a column from target
  // (rows targetStride apart): vertical interpolation only.
  void ScaleColumnTo(int32_t x, uint8_t* target, int32_t targetStride, int32_t count) const;

 private:
  int32_t m_width = 0, m_height = 0, m_stride = 0;
  const uint8_t* m_pixels = nullptr;
  int32_t m_lastX = 0, m_lastY = 0;
};

// The painter of the engine: a gradient or a scrolling picture behind the
// wave, and wave columns in a column gradient (mode 1), a gradient across the
// lane (mode 0) or a foreground picture showing through the wave (mode 2,
// copied or stretched), each with a diagonal shadow, or in one solid colour.
class CWavePainter : public IWavePainter {
 public:
  enum class Routine { ColumnGradient, LaneGradient, Picture, PictureStretched, Solid };
  enum Mode : int16_t { kLaneGradient = 0, kColumnGradient = 1, kForegroundPicture = 2 };

  CWavePainter();

  void Prepare(const PaintArea& area) override;
  void SetSolidColour(uint32_t colour) override { m_solidColour = colour; }
  void SetColumnColourForZoom(double samplesPerColumn) override;
  void Column(const WaveColumn& column) override;
  void SetLanes(bool stereo) override;
  void PaintBackground(float phase) override;
  bool SetForegroundPicture(const std::string& path, bool stretch) override;
  bool SetBackgroundPicture(const std::string& path) override;
  void SetColumnGradient(uint32_t top, uint32_t bottom) override;
  // Drops the background picture too.
  void SetBackgroundColours(uint32_t top, uint32_t bottom) override;
  void SetLaneGradient(uint32_t top, uint32_t middle, uint32_t bottom) override;
  void SetShadowHeight(float height) override { m_shadowHeight = height; }
  void SetShadowBrightness(float factor) override { m_shadowBrightness = factor; }
  void UseSolidRoutine(bool solid) override;

  Routine GetRoutine() const { return m_routine; }
  Mode GetMode() const { return m_mode; }
  bool HasBackgroundPicture() const { return m_hasBackground; }
  uint32_t GetColumnTop() const { return m_columnTop; }
  uint32_t GetColumnBottom() const { return m_columnBottom; }

 private:
  void BuildLaneTable();
  // Loads a 24-bit BMP scaled to the surface into picture; false (and an
  // empty picture) when it cannot be had.
  bool LoadScaled(const std::string& path, std::vector<uint8_t>& picture) const;
  bool LoadForeground();
  void Shadow(const WaveColumn& c);
  void SelectModeRoutine();

  std::vector<uint8_t> m_background, m_foreground, m_laneTable;
  CPixelWindow m_window;
  Routine m_routine = Routine::Picture, m_savedRoutine = Routine::Picture;
  bool m_solid = false;
  std::string m_backgroundPath, m_foregroundPath;
  Mode m_mode = kForegroundPicture;
  bool m_stretch = false;
  uint32_t m_top = 0x808080, m_bottom = 0x808080, m_middle = 0xC0C0C0;
  uint32_t m_columnTop = 0x808080, m_columnBottom = 0x808080;
  float m_shadowHeight = 0.05f, m_shadowBrightness = 0.85f;
  bool m_hasBackground = false, m_lanes = false;
  uint32_t m_backTop = 0x600000, m_backBottom = 0xC0C0C0;
  uint32_t m_solidColour = 0xFFFFFF;
  int32_t m_width = 0, m_height = 0, m_stride = 0, m_pictureStride = 0;
  CPictureScaler m_scaler;
};

}  // namespace waveeditor
