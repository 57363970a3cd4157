// The play line of a voice: a vertical line at the voice's pixel that fades
// linearly to the left over the trail's width, blended into the surface.
// Only the columns it covers are saved and given back before it moves. Once
// the voice has looped (a line left of the last one), the part that would
// lie left of column 0 continues at the right edge.
#pragma once

#include <cstdint>
#include <vector>

#include "waveeditor/Player.h"

namespace waveeditor {

class CPlayLineTrail : public IPlayLineTrail {
 public:
  void Attach(const PaintArea& area) override;
  void SetWidth(int32_t width) override;
  void SetColour(uint32_t colour) override { m_colour = colour; }
  void SetEnabled(bool on) { m_enabled = on; }
  // Nothing (an empty area) when disabled or x lies off the surface; a
  // negative y means the whole height.
  PixelRect DrawAt(int32_t x, int32_t y, int32_t height) override;
  // Empty when nothing was saved.
  PixelRect Restore() override;
  int32_t GetEffectiveWidth() const { return m_effectiveWidth; }
  bool IsWrapped() const { return m_wrap; }

 private:
  void Copy(bool save);

  PixelRect m_left, m_right;  // saved areas; the right one only when wrapping
  CPixelWindow m_window;
  PaintArea m_area;
  int32_t m_lastX = 0, m_lastY = 0, m_lastHeight = 0;
  bool m_saved = false;
  uint32_t m_colour = 0xC0C0C0;
  bool m_enabled = true;
  int32_t m_width = 200, m_effectiveWidth = 0;
  bool m_wrap = false;
  std::vector<uint8_t> m_save;  // the left area's rows, then the right one's
};

}  // namespace waveeditor
