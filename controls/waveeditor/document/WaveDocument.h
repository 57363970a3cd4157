// The wave document: an edit list of segments, each a run of frames of one
// source wave, lying end to end from its first start. Edits split, remove,
// move and reorder segments; sample data is never changed in place. The same
// record serves as the engine's document, the clipboard, scratch space and
// undo snapshots. Positions and lengths are frames (a stereo frame counts
// once), 32-bit signed.
#pragma once

#include <cstdint>
#include <vector>

#include "waveeditor/document/SampleRegistry.h"

namespace waveeditor {

struct CSegment {
  int32_t start = 0;   // first frame in the document
  int32_t length = 0;  // frames
  int32_t offset = 0;  // first frame in the source
  CSampleRef source;

  int64_t End() const { return int64_t{start} + length; }
  bool Contains(int64_t p) const { return start <= p && p < End(); }
};

class CWaveDocument {
 public:
  CWaveDocument() = default;
  CWaveDocument(const CWaveDocument&) = delete;
  CWaveDocument& operator=(const CWaveDocument&) = delete;

  // Queries.
  bool IsEmpty() const { return m_segments.empty(); }
  // The first segment's source has more than one channel.
  bool IsStereo() const;
  // The first segment's source's rate; 44100 when there is none.
  uint32_t GetRate() const;
  int32_t FirstStart() const { return IsEmpty() ? 0 : m_segments.front().start; }
  int32_t LastEnd() const;
  int32_t Length() const;
  bool IsValidPosition(int64_t p) const { return p >= 0 && p < Length(); }
  // -1 when empty or p > length; the index of the segment holding p; the
  // segment count when none does (p = length).
  int32_t Locate(int64_t p) const;
  int32_t SegmentCount() const { return static_cast<int32_t>(m_segments.size()); }
  const CSegment& SegmentAt(int32_t index) const { return m_segments[static_cast<size_t>(index)]; }

  // Changes.
  void Append(const CSegment& segment) { m_segments.push_back(segment); }
  void Clear() { m_segments.clear(); }
  // An index outside the array is ignored.
  void Erase(int32_t index);
  void Sort();
  // The index of the segment that starts at p afterwards; -1 or the segment
  // count (p at or beyond the end) unchanged.
  int32_t Split(int64_t p);
  // Adds d to the starts of the segments first ... last.
  void Shift(int32_t first, int32_t last, int32_t d);
  void ShiftAll(int32_t d) { Shift(0, SegmentCount() - 1, d); }
  void MoveTo(int32_t p) { ShiftAll(p - FirstStart()); }
  // Splits at a and b and marks the segments between; a >= b marks nothing
  // (the mark stays as it was). Returns the first marked index, or a.
  int32_t Mark(int64_t a, int64_t b);
  // Removes the marked segments and closes the gap.
  void EraseMarked();
  // Appends copies of the marked segments to the other document.
  void CopyMarkedInto(CWaveDocument& other) const;
  // Inserts the whole other document at its own first start.
  void Insert(const CWaveDocument& other);
  // Neighbours that continue each other in one source become one segment.
  void Merge();
  // Notes the segment that holds the view start.
  void NoteView();
  // Everything: edit range, view, view segment, segments and mark.
  void CopyFrom(const CWaveDocument& other);

  // The range the last edit produced or the next edit works on.
  int32_t GetEditStart() const { return m_editStart; }
  int32_t GetEditEnd() const { return m_editEnd; }
  void SetEditRange(int32_t start, int32_t end) {
    m_editStart = start;
    m_editEnd = end;
  }
  // The visible range in frames, kept here so that a snapshot carries it.
  double GetViewStart() const { return m_viewStart; }
  double GetViewEnd() const { return m_viewEnd; }
  void SetView(double start, double end) {
    m_viewStart = start;
    m_viewEnd = end;
  }
  // The segment noted for the view start.
  int32_t GetViewSegment() const { return m_viewSegment; }

  bool IsMarked() const { return m_marked; }
  int32_t FirstMarked() const { return m_firstMarked; }
  int32_t LastMarked() const { return m_lastMarked; }

 private:
  int32_t m_editStart = 0;
  int32_t m_editEnd = -1;
  double m_viewStart = 0;
  double m_viewEnd = 0;
  int32_t m_viewSegment = 0;
  std::vector<CSegment> m_segments;
  bool m_marked = false;
  int32_t m_firstMarked = 0;
  int32_t m_lastMarked = 0;
};

}  // namespace waveeditor
