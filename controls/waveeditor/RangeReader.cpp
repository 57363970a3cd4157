/*
 * Reads frames of a document's segments between a range start and end. It loops back to the start,
 * zero-fills past the end or stops short, widening mono sources when stereo is asked for.
 */
#include "waveeditor/RangeReader.h"

#include <algorithm>
#include <cstring>

#include "waveeditor/WaveDocument.h"

namespace waveeditor {

void CPlainRangeReader::Seek(int32_t position) {
  // Without a document, or with an empty one, the position is kept.
  if (!m_document || m_document->IsEmpty()) return;
  m_position = position;
  m_segment = m_document->Locate(position);
}

int32_t CPlainRangeReader::Read(int16_t* out, int32_t n, bool forceStereo, bool zeroFill) {
  if (!m_document || !out || n <= 0) return 0;
  const bool stereo = m_document->IsStereo() || forceStereo;
  const int step = stereo ? 2 : 1;
  int32_t produced = 0;
  while (produced < n) {
    if (m_position >= m_end) {
      // A looping reader jumps back to the start, but only over a non-empty range.
      if (m_loop && m_end > m_start) {
        Seek(m_start);
        continue;
      }
      // With zero fill, the rest of the request is silence and still counts as produced and
      // advances the position; without it, the read returns short.
      if (zeroFill) {
        std::memset(out + int64_t{produced} * step, 0,
                    static_cast<size_t>(n - produced) * step * 2);
        m_position += n - produced;
        produced = n;
      }
      break;
    }
    const int32_t count = m_document->SegmentCount();
    // Segments ending at or before the position are skipped, carrying on from the last one used.
    while (m_segment >= 0 && m_segment < count &&
           m_document->SegmentAt(m_segment).End() <= m_position)
      ++m_segment;
    // A position covered by no segment ends the read short.
    if (m_segment < 0 || m_segment >= count ||
        !m_document->SegmentAt(m_segment).Contains(m_position))
      break;  // outside the document
    const CSegment& s = m_document->SegmentAt(m_segment);
    // One pass is limited by the request, the segment's end and the range's end.
    const auto f = static_cast<int32_t>(
        std::min<int64_t>({n - produced, s.End() - m_position, int64_t{m_end} - m_position}));
    int16_t* at = out + int64_t{produced} * step;
    const CPoolWave* wave = s.source ? s.source->GetWave() : nullptr;
    // The source frame is the segment's offset plus the distance into the segment.
    const auto first = static_cast<int32_t>(
        std::clamp<int64_t>(int64_t{s.offset} + m_position - s.start, 0, INT32_MAX));
    int32_t got = 0;
    if (wave && wave->IsStereo() == stereo)
      got = wave->Copy(at, first, f, 1.0f);
    else if (wave && stereo)
      got = wave->Double(at, first, f, 1.0f);
    // Frames the source does not have (or a stereo source in a mono read)
    // read as silence.
    std::memset(at + int64_t{got} * step, 0, static_cast<size_t>(f - got) * step * 2);
    m_position += f;
    produced += f;
  }
  return produced;
}

}  // namespace waveeditor
