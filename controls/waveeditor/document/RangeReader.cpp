/*
 * Produces frames of a document range by walking its segments forward from the one found by Seek,
 * and pulls each stretch from that segment's pool wave. Read stores 16-bit samples and ReadAdd
 * mixes into 32-bit stereo; both go through Produce. A reader needs a Seek before it reads: until
 * then m_segment is -1 and Produce stops at once.
 */
#include "waveeditor/document/RangeReader.h"

#include <algorithm>
#include <cstring>

#include "waveeditor/document/WaveDocument.h"

namespace waveeditor {

void CRangeReader::Seek(int32_t position) {
  if (!m_document || m_document->IsEmpty()) return;
  m_position = position;
  // Locate supplies the segment Produce starts from, and Produce only moves forward from there.
  m_segment = m_document->Locate(position);
}

int32_t CRangeReader::Read(int16_t* out, int32_t n, bool forceStereo, bool zeroFill) {
  if (!m_document || !out || n <= 0) return 0;
  return Produce(out, nullptr, n, m_document->IsStereo() || forceStereo, zeroFill);
}

int32_t CRangeReader::ReadAdd(int32_t* out, int32_t n, bool zeroFill) {
  if (!m_document || !out || n <= 0) return 0;
  // Mixing is always stereo, so out must hold 2n values.
  return Produce(nullptr, out, n, true, zeroFill);
}

int32_t CRangeReader::Produce(int16_t* out16, int32_t* out32, int32_t n, bool stereo,
                              bool zeroFill) {
  const int step = stereo ? 2 : 1;
  int32_t produced = 0;
  while (produced < n) {
    if (m_position >= m_end) {
      if (m_loop && m_end > m_start) {
        Seek(m_start);
        if (m_position >= m_end) break;  // an empty document: nothing to loop over
        continue;
      }
      if (zeroFill) {
        if (out16)
          std::memset(out16 + int64_t{produced} * step, 0,
                      static_cast<size_t>(n - produced) * step * 2);
        // With out32 nothing is written here; the position still advances as though the frames
        // were read.
        m_position += n - produced;
        produced = n;
      }
      break;
    }
    // A segment that ends at or before the position is passed over. This covers the step from one
    // segment into the next.
    const int32_t count = m_document->SegmentCount();
    while (m_segment >= 0 && m_segment < count &&
           m_document->SegmentAt(m_segment).End() <= m_position)
      ++m_segment;
    // A gap between segments, or a position before the current segment, ends the read early.
    if (m_segment < 0 || m_segment >= count ||
        !m_document->SegmentAt(m_segment).Contains(m_position))
      break;  // outside the document
    const CSegment& s = m_document->SegmentAt(m_segment);
    // For example, with n 100, position 1000, the segment ending at 1050 and the range end at
    // 2000, f is 50.
    const auto f = static_cast<int32_t>(
        std::min<int64_t>({n - produced, s.End() - m_position, int64_t{m_end} - m_position}));
    const CPoolWave* wave = s.source ? s.source->GetWave() : nullptr;
    // The segment's start maps to its offset in the source, so a position 20 frames into a segment
    // with offset 500 reads frame 520.
    const auto first = static_cast<int32_t>(
        std::clamp<int64_t>(int64_t{s.offset} + m_position - s.start, 0, INT32_MAX));
    if (out32) {
      // Frames the source lacks add nothing, since Add returns 0 for them.
      if (wave) wave->Add(out32 + 2 * int64_t{produced}, first, f, m_gain);
    } else {
      int16_t* at = out16 + int64_t{produced} * step;
      int32_t got = 0;
      if (wave && wave->IsStereo() == stereo)
        got = wave->Copy(at, first, f, m_gain);
      else if (wave && stereo)
        got = wave->Double(at, first, f, m_gain);
      // Frames the source does not have (or a stereo source in a mono read)
      // read as silence.
      std::memset(at + int64_t{got} * step, 0, static_cast<size_t>(f - got) * step * 2);
    }
    m_position += f;
    produced += f;
  }
  // Wraps (rather than overflowing) after some 13 hours of frames.
  m_delivered =
      static_cast<int32_t>(static_cast<uint32_t>(m_delivered) + static_cast<uint32_t>(produced));
  return produced;
}

}  // namespace waveeditor
