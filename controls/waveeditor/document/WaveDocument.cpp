/*
 * Implements the edit list operations on a vector of segments kept in order of start. Locate finds
 * the segment holding a frame by binary search, and Split cuts a segment in two so that later
 * steps work on whole segments. Mark splits at both ends of a range and records the index range
 * that EraseMarked and CopyMarkedInto use. Insert opens a gap and sorts the new segments into it,
 * and Merge joins pieces that continue each other.
 */
#include "waveeditor/document/WaveDocument.h"

#include <algorithm>
#include <cmath>

namespace waveeditor {

namespace {

// Saturates instead of wrapping: 3000000000 becomes 2147483647.
int32_t To32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

bool CWaveDocument::IsStereo() const {
  return !IsEmpty() && m_segments.front().source && m_segments.front().source->IsStereo();
}

uint32_t CWaveDocument::GetRate() const {
  if (IsEmpty() || !m_segments.front().source || !m_segments.front().source->IsLoaded())
    return 44100;
  return m_segments.front().source->GetRate();
}

int32_t CWaveDocument::LastEnd() const { return IsEmpty() ? 0 : To32(m_segments.back().End()); }

int32_t CWaveDocument::Length() const {
  return IsEmpty() ? 0 : To32(m_segments.back().End() - m_segments.front().start);
}

int32_t CWaveDocument::Locate(int64_t p) const {
  if (IsEmpty() || p > Length()) return -1;
  // The last segment starting at or before p is the only one that can hold it.
  const auto after = std::upper_bound(m_segments.begin(), m_segments.end(), p,
                                      [](int64_t v, const CSegment& s) { return v < s.start; });
  // Example with segments at 0 (100 frames) and 100 (150 frames): p = 150 gives index 1, while p =
  // 250 lies in neither and gives the count, 2.
  if (after != m_segments.begin() && std::prev(after)->Contains(p))
    return static_cast<int32_t>(std::prev(after) - m_segments.begin());
  return SegmentCount();
}

void CWaveDocument::Erase(int32_t index) {
  if (index >= 0 && index < SegmentCount()) m_segments.erase(m_segments.begin() + index);
}

void CWaveDocument::Sort() {
  std::stable_sort(m_segments.begin(), m_segments.end(),
                   [](const CSegment& a, const CSegment& b) { return a.start < b.start; });
}

int32_t CWaveDocument::Split(int64_t p) {
  const int32_t i = Locate(p);
  if (i < 0 || i == SegmentCount()) return i;
  CSegment& s = m_segments[static_cast<size_t>(i)];
  // A p at the segment's own start needs no cut.
  if (s.start >= p) return i;
  // Cutting start 100, length 50, offset 10 at p = 120 leaves a head 20 frames long and makes a
  // tail at 120 of 30 frames from source offset 30. Both pieces hold a reference to the source.
  CSegment tail = s;
  tail.start = static_cast<int32_t>(p);
  tail.length = static_cast<int32_t>(s.End() - p);
  tail.offset = To32(int64_t{s.offset} + (p - s.start));
  s.length = static_cast<int32_t>(p - s.start);
  m_segments.insert(m_segments.begin() + i + 1, std::move(tail));
  return i + 1;
}

void CWaveDocument::Shift(int32_t first, int32_t last, int32_t d) {
  first = std::max(first, 0);
  last = std::min(last, SegmentCount() - 1);
  for (int32_t i = first; i <= last; ++i) {
    CSegment& s = m_segments[static_cast<size_t>(i)];
    s.start = To32(int64_t{s.start} + d);
  }
}

int32_t CWaveDocument::Mark(int64_t a, int64_t b) {
  if (a >= b) return To32(a);
  const int32_t first = Split(a);
  // b is located afresh after the first split, so its index already counts the inserted tail. The
  // segment before it is the last one marked.
  const int32_t afterLast = Split(b);
  m_firstMarked = first;
  m_lastMarked = afterLast - 1;
  m_marked = true;
  return first;
}

void CWaveDocument::EraseMarked() {
  if (!m_marked) return;
  const int32_t first = std::max(m_firstMarked, 0);
  const int32_t last = std::min(m_lastMarked, SegmentCount() - 1);
  if (first > last) return;
  // The segments that remain move back by the removed span: if the removed run starts at 100 and
  // the next segment at 180, all following starts shift by -80.
  const int32_t s = m_segments[static_cast<size_t>(first)].start;
  m_segments.erase(m_segments.begin() + first, m_segments.begin() + last + 1);
  if (first < SegmentCount())
    Shift(first, SegmentCount() - 1, s - m_segments[static_cast<size_t>(first)].start);
}

void CWaveDocument::CopyMarkedInto(CWaveDocument& other) const {
  if (!m_marked) return;
  const int32_t first = std::max(m_firstMarked, 0);
  const int32_t last = std::min(m_lastMarked, SegmentCount() - 1);
  // Each copy keeps its start and adds a reference to its source.
  for (int32_t i = first; i <= last; ++i) other.Append(m_segments[static_cast<size_t>(i)]);
}

void CWaveDocument::Insert(const CWaveDocument& other) {
  if (other.IsEmpty()) return;
  const int32_t p = other.FirstStart();
  // After the split a segment starts at p, unless p is the end. Shifting from there by the
  // inserted length opens a gap, and the sort fills it with the other document's segments.
  Split(p);
  const int32_t i = Locate(p);
  if (i >= 0) Shift(i, SegmentCount() - 1, other.Length());
  m_segments.insert(m_segments.end(), other.m_segments.begin(), other.m_segments.end());
  Sort();
}

void CWaveDocument::Merge() {
  // i stays put after a join, so a run of three pieces collapses into one. The length check keeps
  // the sum within int32.
  for (size_t i = 0; i + 1 < m_segments.size();) {
    CSegment& a = m_segments[i];
    const CSegment& b = m_segments[i + 1];
    const bool continues = a.source == b.source && int64_t{a.offset} + a.length == b.offset &&
                           a.End() == b.start && int64_t{a.length} + b.length <= INT32_MAX;
    if (continues) {
      a.length += b.length;
      m_segments.erase(m_segments.begin() + static_cast<ptrdiff_t>(i) + 1);
    } else {
      ++i;
    }
  }
}

void CWaveDocument::NoteView() {
  if (IsEmpty()) return;
  const double start = std::trunc(m_viewStart);
  const int64_t p =
      std::isfinite(start) ? static_cast<int64_t>(std::clamp(start, -1.0, 4294967296.0)) : 0;
  m_viewSegment = Locate(p);
}

void CWaveDocument::CopyFrom(const CWaveDocument& other) {
  if (this == &other) return;
  m_editStart = other.m_editStart;
  m_editEnd = other.m_editEnd;
  m_viewStart = other.m_viewStart;
  m_viewEnd = other.m_viewEnd;
  m_viewSegment = other.m_viewSegment;
  // Copying the segments copies their source references, so the new sources gain a count and the
  // replaced ones lose one.
  m_segments = other.m_segments;
  m_marked = other.m_marked;
  m_firstMarked = other.m_firstMarked;
  m_lastMarked = other.m_lastMarked;
}

}  // namespace waveeditor
