// Range readers: frames of a document range as 16-bit samples, with a gain
// and optionally added into 32-bit stereo values (the mixing of several
// voices). The same reader feeds the wave display, every render of an edit
// and, extended with a play position, the voices of playback.
#pragma once

#include <cstdint>

namespace waveeditor {

class CWaveDocument;

// What the wave display needs of a range reader.
class IRangeReader {
 public:
  virtual ~IRangeReader() = default;
  virtual void SetDocument(const CWaveDocument* document) = 0;
  // The frames [start, end) the reader plays.
  virtual void SetRange(int32_t start, int32_t end) = 0;
  virtual void SetLoop(bool loop) = 0;
  virtual void Seek(int32_t position) = 0;
  // Up to n frames, stereo when the document is or `forceStereo` (mono
  // doubled); with `zeroFill` frames past the range end are zeros. The
  // frames produced.
  virtual int32_t Read(int16_t* out, int32_t n, bool forceStereo, bool zeroFill) = 0;
};

class CRangeReader : public IRangeReader {
 public:
  CRangeReader() = default;
  explicit CRangeReader(const CWaveDocument* document) : m_document(document) {}

  void SetDocument(const CWaveDocument* document) override { m_document = document; }
  void SetRange(int32_t start, int32_t end) override {
    m_start = start;
    m_end = end;
  }
  void SetLoop(bool loop) override { m_loop = loop; }
  void SetGain(float gain) { m_gain = gain; }
  // Reads then add into 32-bit stereo values (ReadAdd) instead of storing.
  void SetAccumulate(bool on) { m_accumulate = on; }
  bool GetAccumulate() const { return m_accumulate; }
  // Nothing happens on an empty document.
  void Seek(int32_t position) override;
  int32_t Read(int16_t* out, int32_t n, bool forceStereo, bool zeroFill) override;
  // Adds n stereo frames into 32-bit values; frames past a range end that
  // does not loop count as produced (with zeroFill) and add nothing.
  int32_t ReadAdd(int32_t* out, int32_t n, bool zeroFill);
  // Delivered frames back to 0.
  virtual void Reset() { m_delivered = 0; }

  // The position a caller sees: the read position here, the play position
  // of a voice.
  virtual int32_t QueryPosition() { return m_position; }
  int32_t GetRangeStart() const { return m_start; }
  int32_t GetRangeEnd() const { return m_end; }
  int32_t GetDelivered() const { return m_delivered; }
  int32_t GetPosition() const { return m_position; }
  bool GetLoop() const { return m_loop; }

 private:
  // The one loop behind Read and ReadAdd: exactly one of out16 and out32.
  int32_t Produce(int16_t* out16, int32_t* out32, int32_t n, bool stereo, bool zeroFill);

  const CWaveDocument* m_document = nullptr;
  int32_t m_start = 0, m_end = 0;
  int32_t m_delivered = 0;
  int32_t m_segment = -1;
  int32_t m_position = 0;
  bool m_loop = false;
  float m_gain = 1.0f;
  bool m_accumulate = false;
};

}  // namespace waveeditor
