/*
 * Implements the undo history and every edit of the wave document. Rearranging edits mark, erase,
 * split and insert segments. Value-changing edits render the range through a range reader into a
 * temporary WAV file, then place that file's wave over the range. Cut and Place push a full
 * snapshot onto the undo stack before changing anything, and Place does so only after all its
 * checks pass. Silence comes from two zero-filled in-memory WAVs, made once in the registry and
 * tiled as segments.
 */
#include "waveeditor/EditController.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "waveeditor/display/WaveImage.h"
#include "waveeditor/document/MemoryStream.h"
#include "waveeditor/document/PeakBuilder.h"
#include "waveeditor/document/RangeReader.h"
#include "waveeditor/document/SampleRegistry.h"
#include "waveeditor/document/WaveOutFile.h"

namespace waveeditor {
namespace {

constexpr const char* kSilenceMono = "Ram:\\SilenceMono";
constexpr const char* kSilenceStereo = "Ram:\\SilenceStereo";
// Each silence wave holds kSilenceRate frames, so at 44100 Hz it lasts one second; BuildSilence
// repeats it to any length.
constexpr int32_t kSilenceRate = 44100;

// The copy lives on the heap so the undo stacks can own it through unique_ptr.
std::unique_ptr<CWaveDocument> Snapshot(const CWaveDocument& document) {
  auto copy = std::make_unique<CWaveDocument>();
  copy->CopyFrom(document);
  return copy;
}

}  // namespace

// ---- undo history

void CUndoHistory::Push(const CWaveDocument& document) {
  // When the stack is full, the oldest snapshot is dropped first: with depth 10 and 10 entries it
  // falls to 9, then the push brings it back to 10.
  if (m_depth > 0 && static_cast<int64_t>(m_undo.size()) >= m_depth) m_undo.pop_front();
  // This only returns when the depth is 0 or negative, which turns undo off. In that case redo is
  // kept and the listener is not told.
  if (static_cast<int64_t>(m_undo.size()) >= m_depth) return;
  m_undo.push_back(Snapshot(document));
  // A new edit makes the redo states unreachable.
  m_redo.clear();
  m_pending.Clear();
  Told();
}

bool CUndoHistory::Step(CWaveDocument& document, Stack& from, Stack& to) {
  if (from.empty()) return false;
  // The current state goes onto the opposite stack before the restore, so an undo followed by a
  // redo returns to the same document.
  to.push_back(Snapshot(document));
  document.CopyFrom(*from.back());
  from.pop_back();
  return true;
}

bool CUndoHistory::Undo(CWaveDocument& document) {
  if (!Step(document, m_undo, m_redo)) return false;
  Told();
  return true;
}

bool CUndoHistory::Redo(CWaveDocument& document) {
  if (!Step(document, m_redo, m_undo)) return false;
  Told();
  return true;
}

void CUndoHistory::Clear() {
  m_undo.clear();
  m_redo.clear();
  m_pending.Clear();
}

void CUndoHistory::CommitPending() {
  // The pending state is copied out before Push. The Clear after it also covers a depth of 0,
  // where Push returns before clearing.
  const std::unique_ptr<CWaveDocument> pending = Snapshot(m_pending);
  Push(*pending);
  m_pending.Clear();
}

// ---- edit controller

void CEditController::Init() { MakeSilenceWaves(); }

// Checks a half-open range: start must be a valid position and so must end - 1, so end may lie one
// past the last valid frame. The 64-bit subtraction keeps end - 1 from overflowing.
bool CEditController::RangeValid(int32_t start, int32_t end) const {
  return start < end && m_document->IsValidPosition(start) &&
         m_document->IsValidPosition(int64_t{end} - 1);
}

// A caret is an empty or reversed selection (start >= end) whose start is a valid position.
bool CEditController::CaretValid(int32_t start, int32_t end) const {
  return start >= end && m_document->IsValidPosition(start);
}

void CEditController::Copy(int32_t start, int32_t end) {
  // An invalid range leaves the old clipboard untouched.
  if (!RangeValid(start, end)) return;
  m_clipboard.Clear();
  m_document->Mark(start, end);
  m_document->CopyMarkedInto(m_clipboard);
  // Merge joins the segments that Mark split. Nothing is recorded for undo because the document's
  // audio is unchanged.
  m_document->Merge();
}

bool CEditController::Cut(int32_t start, int32_t end, bool recordUndo) {
  if (!RangeValid(start, end)) return false;
  // Trim passes false so that its two cuts share one snapshot.
  if (recordUndo) m_undo.Push(*m_document);
  m_document->Mark(start, end);
  m_document->EraseMarked();
  m_document->Merge();
  // When start is no longer a valid position, for example after the tail was cut, the caret falls
  // back to 0.
  if (m_document->IsValidPosition(start))
    m_document->SetEditRange(start, start);
  else
    m_document->SetEditRange(0, 0);
  return true;
}

bool CEditController::CutToClipboard(int32_t start, int32_t end, bool recordUndo) {
  // The copy has to come first because Cut erases the frames.
  Copy(start, end);
  return Cut(start, end, recordUndo);
}

bool CEditController::Paste(int32_t start, int32_t end) {
  if (m_clipboard.IsEmpty()) return false;
  return Place(m_clipboard, start, end);
}

bool CEditController::Place(CWaveDocument& other, int32_t start, int32_t end) {
  if (other.IsEmpty()) return false;
  // The channel layouts must match, unless the document is empty.
  if (!m_document->IsEmpty() && m_document->IsStereo() != other.IsStereo()) return false;
  const bool range = RangeValid(start, end);
  const int64_t removed = range ? int64_t{end} - start : 0;
  // The result is checked in 64 bits. Example: 100 frames, replacing 10..30 with 50 frames gives
  // 100 - 20 + 50 = 130.
  if (int64_t{m_document->Length()} - removed + other.Length() > kMaxFrames) return false;
  // The snapshot is taken only after every check has passed, so a refused place leaves the history
  // as it was.
  m_undo.Push(*m_document);
  const int32_t s = start;
  if (range) {
    m_document->Mark(start, end);
    m_document->EraseMarked();
    other.MoveTo(s);
  } else if (CaretValid(start, end)) {
    // Splitting at the caret puts a segment boundary there, so the insert lands between whole
    // segments.
    m_document->Split(s);
    other.MoveTo(s);
  } else {
    // With neither a range nor a caret, the other document is appended at the end.
    other.MoveTo(m_document->Length());
  }
  m_document->Insert(other);
  m_document->Merge();
  // The inserted material becomes the selection: s 10 and 50 frames select 10..60.
  m_document->SetEditRange(s, static_cast<int32_t>(int64_t{s} + other.Length()));
  return true;
}

bool CEditController::Trim(int32_t start, int32_t end) {
  if (!RangeValid(start, end)) return false;
  // A range covering the whole document is refused, and nothing is recorded.
  if (start <= 0 && end >= m_document->Length()) return false;
  m_undo.Push(*m_document);
  // After the first cut the kept part starts at 0, so end moves to end - start. Example: 100
  // frames trimmed to 20..70 cuts 0..20 (80 frames left), then 50..80 (50 left). When start is 0
  // or end is the document end, the matching cut sees an empty range and does nothing.
  Cut(0, start, false);
  Cut(end - start, m_document->Length(), false);
  m_document->SetEditRange(0, m_document->Length());
  return true;
}

bool CEditController::SetSilence(int32_t start, int32_t end) {
  if (!RangeValid(start, end)) return false;
  CWaveDocument silence;
  if (!BuildSilence(end - start, silence)) return false;
  return Place(silence, start, end);
}

bool CEditController::InsertSilence(int32_t start, int32_t end) {
  if (!RangeValid(start, end)) return false;
  CWaveDocument silence;
  if (!BuildSilence(end - start, silence)) return false;
  // Passing end -1 makes Place treat start as a caret, so the silence goes in before start rather
  // than over the range.
  return Place(silence, start, -1);
}

bool CEditController::Normalize(int32_t start, int32_t end, float factor) {
  if (!RangeValid(start, end)) return false;
  // The name is taken first so that every failure path can delete the file.
  const std::string name = m_registry->NextTemporaryName();
  // The peaks of every sample, whatever the last drawing asked of the
  // builder: skipped partial blocks could hide the peak and clip.
  const bool scan = m_peaks->GetSampleScan();
  m_peaks->SetSampleScan(true);
  int16_t peaks[4] = {0, 0, 0, 0};
  m_peaks->PeakOfRange(start, end - start, peaks);
  m_peaks->SetSampleScan(scan);
  const int32_t lo = std::min({peaks[0], peaks[1], peaks[2], peaks[3]});
  const int32_t hi = std::max({peaks[0], peaks[1], peaks[2], peaks[3]});
  // m is the largest magnitude among the four values PeakOfRange returns.
  const int32_t m = std::max(std::abs(lo), std::abs(hi));
  // Silence (m 0) and peaks of 32767 or more are refused.
  if (name.empty() || m == 0 || m >= 32767) {
    if (!name.empty()) m_registry->DeleteTemporaryFile(name);
    return false;
  }
  // Example: factor 1.0 with m 16384 gives a gain of about 1.99994, which maps the peak to 32767.
  const float gain = factor * 32767.0f / static_cast<float>(m);
  return ProcessInto(start, end, name, gain, nullptr);
}

bool CEditController::FadeIn(int32_t start, int32_t end) {
  const std::string name = m_registry->NextTemporaryName();
  // The curve gets x rising from 0 to just under 1 across the range.
  const std::function<double(double)> curve = [](double x) { return x; };
  return ProcessInto(start, end, name, 1.0f, &curve);
}

bool CEditController::FadeOut(int32_t start, int32_t end) {
  const std::string name = m_registry->NextTemporaryName();
  const std::function<double(double)> curve = [](double x) { return 1.0 - x; };
  return ProcessInto(start, end, name, 1.0f, &curve);
}

bool CEditController::ProcessInto(int32_t start, int32_t end, const std::string& name, float gain,
                                  const std::function<double(double)>* curve) {
  // An empty name means no temporary name was given, so there is no file to delete.
  if (name.empty()) return false;
  // The file is written with a header and in place (replace false), then swapped in. On any
  // failure it is deleted.
  if (!RangeValid(start, end) || !RenderAny(start, end, name, false, true, gain, curve, false) ||
      !ReplaceWithFile(name, start, end)) {
    m_registry->DeleteTemporaryFile(name);
    return false;
  }
  return true;
}

bool CEditController::ReplaceWithFile(const std::string& path, int32_t start, int32_t end) {
  // An empty document loads the whole file instead of placing it.
  if (m_document->IsEmpty()) return Load(path);
  CSampleItem* item = m_registry->ItemAt(m_registry->IndexForFileName(path));
  if (!item || item->IsStereo() != m_document->IsStereo()) return false;
  CWaveDocument scratch;
  // One segment covers every frame of the wave, read from its first frame.
  scratch.Append({0, item->GetFrames(), 0, CSampleRef(item)});
  return Place(scratch, start, end);
}

bool CEditController::Render(int32_t start, int32_t end, const std::string& path, bool forceStereo,
                             bool withHeader, float gain, bool replace) {
  return RenderAny(start, end, path, forceStereo, withHeader, gain, nullptr, replace);
}

bool CEditController::RenderCurve(int32_t start, int32_t end, const std::string& path,
                                  bool forceStereo, bool withHeader,
                                  const std::function<double(double)>& curve, bool replace) {
  return RenderAny(start, end, path, forceStereo, withHeader, 1.0f, &curve, replace);
}

bool CEditController::RenderAny(int32_t start, int32_t end, const std::string& path,
                                bool forceStereo, bool withHeader, float gain,
                                const std::function<double(double)>* curve, bool replace) {
  if (!RangeValid(start, end)) return false;
  // Each frame is 16-bit, with two channels when the document is stereo or forceStereo is set.
  const int c = m_document->IsStereo() || forceStereo ? 2 : 1;
  const int32_t length = end - start;
  // Example: 1000 stereo frames give 4000 data bytes.
  const int64_t dataSize = int64_t{length} * c * 2;
  CMemoryStream header;
  if (withHeader) {
    // Keeping 36 bytes spare lets the RIFF size field (data + 36) fit in 32 bits. The header is
    // built in memory, so this failure happens before the path is opened.
    if (dataSize > int64_t{UINT32_MAX} - 36 || !header.Reserve(kWaveHeaderSize) ||
        !WriteWaveHeader(header, static_cast<uint32_t>(dataSize), c,
                         static_cast<int>(m_document->GetRate()), 16))
      return false;
  }
  std::vector<int16_t> block(static_cast<size_t>(kRenderBlock) * c);
  CWaveOutFile out;
  if (!out.Open(path, replace)) return false;
  if (withHeader && !out.Write(header.GetBuffer(), kWaveHeaderSize)) return false;
  CRangeReader reader(m_document);
  reader.SetLoop(false);
  reader.SetRange(start, end);
  // With a curve, the reader runs at unity gain and the curve does the scaling afterwards.
  reader.SetGain(curve ? 1.0f : gain);
  reader.Seek(start);
  double x = 0;
  // x keeps counting across blocks. For a length of 4 it takes the values 0, 0.25, 0.5 and 0.75.
  const double step = 1.0 / length;
  for (int32_t remaining = length; remaining > 0;) {
    const int32_t n = std::min(remaining, kRenderBlock);
    const int32_t got = reader.Read(block.data(), n, forceStereo, false);
    // Frames the reader did not deliver (a negative count counts as none) are zeroed. The file
    // therefore always holds exactly length frames, matching the header's data size.
    std::fill(block.begin() + int64_t{std::max(got, 0)} * c, block.begin() + int64_t{n} * c, 0);
    if (curve) {
      for (int32_t f = 0; f < n; ++f, x += step) {
        const double g = (*curve)(x);
        for (int k = 0; k < c; ++k) {
          int16_t& v = block[static_cast<size_t>(f) * c + k];
          // The scaled value is truncated toward zero.
          v = static_cast<int16_t>(std::trunc(g * v));
        }
      }
    }
    if (!out.Write(block.data(), static_cast<size_t>(n) * c * 2)) return false;
    remaining -= n;
  }
  return out.Commit();
}

bool CEditController::Save(const std::string& path, bool forceStereo, bool withHeader) {
  return Render(0, m_document->Length(), path, forceStereo, withHeader, 1.0f, true);
}

bool CEditController::Load(const std::string& path) {
  const bool wasEmpty = m_document->IsEmpty();
  // With a non-empty document, the current state is held as pending and becomes an undo step only
  // once the file is found. Loading into an empty document records nothing.
  if (!wasEmpty) m_undo.KeepPending(*m_document);
  CSampleItem* item = m_registry->ItemAt(m_registry->IndexForFileName(path));
  if (!item) return false;
  CSegment segment{0, item->GetFrames(), 0, CSampleRef(item)};
  m_document->Clear();
  m_document->Append(segment);
  if (!wasEmpty) m_undo.CommitPending();
  m_document->SetEditRange(0, 0);
  // The name is remembered only when the load succeeds.
  m_fileName = path;
  return true;
}

void CEditController::ClearWithUndo() {
  if (!m_document->IsEmpty()) m_undo.Push(*m_document);
  m_document->Clear();
}

void CEditController::MakeSilenceWaves() {
  for (const auto& [channels, name] : {std::pair{1, kSilenceMono}, std::pair{2, kSilenceStereo}}) {
    // Waves already in the pool are skipped, so the repeated calls from BuildSilence cost only the
    // lookups.
    if (m_registry->GetPool().Exists(name)) continue;
    // Mono gives 88200 bytes and stereo gives 176400.
    const int32_t bytes = kSilenceRate * channels * 2;
    CMemoryStream stream;
    stream.SetName(name);
    // A failure here skips only that one wave.
    if (!stream.Reserve(kWaveHeaderSize + bytes) ||
        !WriteWaveHeader(stream, static_cast<uint32_t>(bytes), channels, kSilenceRate, 16))
      continue;
    const std::vector<uint8_t> zeros(static_cast<size_t>(bytes), 0);
    if (stream.Write(zeros.data(), bytes) != bytes) continue;
    // The stream is rewound to the header before it is registered.
    stream.Seek(0);
    m_registry->IndexForOpenFile(stream);
  }
}

bool CEditController::BuildSilence(int32_t n, CWaveDocument& into) {
  MakeSilenceWaves();
  into.Clear();
  const char* name = m_document->IsStereo() ? kSilenceStereo : kSilenceMono;
  CSampleItem* item = m_registry->ItemAt(m_registry->IndexForFileName(name));
  // n of 0 or less returns false with into already cleared.
  if (!item || item->GetFrames() <= 0 || n <= 0) return false;
  const int32_t c = item->GetFrames();
  const CSampleRef ref(item);
  int32_t at = 0;
  // Whole copies of the wave are laid end to end, each read from offset 0, with a shorter
  // remainder after them. Example: n 100000 with c 44100 gives segments at 0 and 44100, then 11800
  // frames at 88200.
  for (int32_t i = 0; i < n / c; ++i, at += c) into.Append({at, c, 0, ref});
  if (n % c > 0) into.Append({at, n % c, 0, ref});
  return true;
}

void CEditController::SetTemporaryNames(const std::string& folder, const std::string& prefix,
                                        const std::string& extension) {
  m_registry->SetTemporaryNames(folder, prefix, extension);
}

}  // namespace waveeditor
