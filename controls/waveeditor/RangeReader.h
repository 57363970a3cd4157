// What the wave display needs of a range reader: frames of a document range
// as 16-bit samples.
#pragma once

#include <cstdint>

namespace waveeditor {

class CWaveDocument;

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

// Reads the document's frames as they are (gain 1).
class CPlainRangeReader : public IRangeReader {
 public:
  void SetDocument(const CWaveDocument* document) override { m_document = document; }
  void SetRange(int32_t start, int32_t end) override {
    m_start = start;
    m_end = end;
  }
  void SetLoop(bool loop) override { m_loop = loop; }
  void Seek(int32_t position) override;
  int32_t Read(int16_t* out, int32_t n, bool forceStereo, bool zeroFill) override;

 private:
  const CWaveDocument* m_document = nullptr;
  int32_t m_start = 0, m_end = 0;
  int32_t m_position = 0;
  int32_t m_segment = -1;
  bool m_loop = false;
};

}  // namespace waveeditor
