// Playback: the control makes no sound; voices read the document and the
// host pulls their frames (16-bit, always stereo, interleaved) into a buffer
// of its own. Each voice carries a play-line trail drawn where it plays.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "waveeditor/display/PixelTarget.h"
#include "waveeditor/document/RangeReader.h"

namespace waveeditor {

// The play line of a voice on the engine's surface: drawing and restoring
// give back the area they touched (empty when none).
class IPlayLineTrail {
 public:
  virtual ~IPlayLineTrail() = default;
  virtual void Attach(const PaintArea& area) = 0;
  virtual void SetWidth(int32_t width) = 0;
  virtual void SetColour(uint32_t colour) = 0;
  // x -1 draws nothing.
  virtual PixelRect DrawAt(int32_t x, int32_t y, int32_t height) = 0;
  virtual PixelRect Restore() = 0;
};

class CPlayVoice : public CRangeReader {
 public:
  CPlayVoice(const CWaveDocument* document, std::unique_ptr<IPlayLineTrail> trail);

  void SetCorrectPlayLine(bool on) { m_correct = on; }
  // Delivered 0, offset = position - range start.
  void Reset() override;
  // Frames delivered plus the offset, moved on by the clock since the last
  // pull while the host has not pulled (with the correction on), wrapped
  // into the range when looping.
  int32_t QueryPosition() override;
  IPlayLineTrail* GetTrail() const { return m_trail.get(); }

 private:
  int32_t m_offset = 0;
  std::unique_ptr<IPlayLineTrail> m_trail;
  bool m_correct = true;
  uint32_t m_lastTick = 0;
  int32_t m_lastPosition = -1;
};

// A pair of areas a trail step touched.
struct TrailAreas {
  PixelRect restored;
  PixelRect drawn;
};

class CPlayer {
 public:
  static constexpr int32_t kBlock = 4096;

  explicit CPlayer(const CWaveDocument& document) : m_document(&document) {}

  // The voice's id; -1 when it cannot be made.
  int32_t AddVoice(std::unique_ptr<IPlayLineTrail> trail);
  bool HasVoice(int32_t id) const { return m_voices.count(id) != 0; }
  CPlayVoice* Voice(int32_t id) const;
  void RemoveVoice(int32_t id);
  int32_t VoiceCount() const { return static_cast<int32_t>(m_voices.size()); }
  void SetCorrectPlayLine(bool on);
  // n stereo frames into out (which holds the caller's silence); several
  // voices mix in slices of the mix buffer, saturating at 16 bits.
  void Stream(int16_t* out, int32_t n);
  void ResetAll();
  // Every trail draws on the area from now on.
  void AttachTrails(const PaintArea& area);
  // Restores every trail's old area, then draws each at the pixel of its
  // voice (sampleToPixel; -1 once past the range end) over the rows
  // top .. top + height - 1.
  std::vector<TrailAreas> StepTrails(const std::function<int32_t(int32_t)>& sampleToPixel,
                                     int32_t top, int32_t height);
  bool HasMixBuffer() const { return !m_mix.empty(); }

 private:
  bool m_correct = true;
  std::vector<int32_t> m_mix;
  std::map<int32_t, std::unique_ptr<CPlayVoice>> m_voices;
  const CWaveDocument* m_document;
  int32_t m_nextId = 0;
};

}  // namespace waveeditor
