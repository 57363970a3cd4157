// The selection of the wave editor: two sample positions (the first stays
// where a drag began, the second follows the pointer), drawn by inverting
// pixels of the engine's surface. While the pointer moves only the strip
// between the old and the new rectangle is inverted.
#pragma once

#include <cstdint>
#include <functional>

#include "waveeditor/display/PixelTarget.h"

namespace waveeditor {

class CSelectionMarker {
 public:
  enum class DrawMode { Full, Incremental };

  using PixelToSample = std::function<int32_t(int32_t x)>;
  using SampleToPixel = std::function<int32_t(int32_t sample)>;
  using Notify = std::function<void()>;

  void SetCallbacks(PixelToSample toSample, SampleToPixel toPixel, Notify notify);

  void Set(int32_t first, int32_t second, bool notify);
  int32_t GetStart() const { return m_first < m_second ? m_first : m_second; }
  int32_t GetEnd() const { return m_first < m_second ? m_second : m_first; }
  int32_t GetFirst() const { return m_first; }
  int32_t GetSecond() const { return m_second; }

  // Pointer steps (x of the pointer in the engine's pixels).
  void BeginAt(int32_t x, bool draw, DrawMode mode);
  void DragTo(int32_t x, bool draw, DrawMode mode);
  // The end farther from the pointer's sample stays (the first on a tie).
  void ExtendTo(int32_t x, bool draw, DrawMode mode);

  // Inverts the selection's rectangle (the cursor when both ends meet).
  void Draw(DrawMode mode);
  // The area rectangle becomes the whole surface, which it draws on.
  void Layout(const PaintArea& surface);
  void SetInvertMask(uint32_t mask) { m_mask = mask; }
  uint32_t GetInvertMask() const { return m_mask; }
  void SetDrawFlag(bool on) { m_draw = on; }
  bool GetDrawFlag() const { return m_draw; }
  const PixelRect& GetLastDrawn() const { return m_last; }
  // The rectangle of the selection now (not clipped).
  PixelRect SelectionRect() const;

 private:
  void Invert(const PixelRect& rect);
  void Changed(bool notify) {
    if (notify && m_notify) m_notify();
  }

  bool m_draw = true;
  int32_t m_first = 0, m_second = 0;
  PixelToSample m_toSample;
  SampleToPixel m_toPixel;
  Notify m_notify;
  PixelRect m_area;
  uint32_t m_mask = 0xFFFFFF;
  CPixelWindow m_window;
  PixelRect m_last;
};

}  // namespace waveeditor
