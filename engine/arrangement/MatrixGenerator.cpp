/*
 * Keeps a rows-by-steps grid of cell bits that mirrors the strokes of the clip shown at the
 * current position, on top of CTrack's clip handling. Position changes, binding, clip removal,
 * moves, adoption and the document's stroke hooks either update single cells or rebuild the grid
 * through RebuildMatrix. Most of them raise the scene clip flag so that an observer can redraw.
 * Document calls run inside Guarded with the controller quiet, so an exception becomes a fallback
 * result. The generator also keeps a described default sound, which LoadDefaultSound turns into a
 * property object whenever a track is created or loaded.
 */
#include "arrangement/MatrixGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "arrangement/DocCommandInterpreter.h"
#include "arrangement/ObjectParams.h"
#include "arrangement/Positions.h"
#include "arrangement/RoutineGuard.h"
#include "arrangement/SamplePaths.h"
#include "arrangement/SongTempo.h"
#include "interfaces/ZvGuids.h"
#include "zvac/ZvException.h"

namespace vandrel {

using namespace quillet;

namespace {

// Bytes of 44100 Hz 16-bit stereo.
constexpr double kBytesPerSecond = 176400.0;

// A count stored in a mix, when it is one the cells may take.
bool StoredCount(double value, int32_t& out) {
  // Example: 16.0 and 16.7 give 16. Values of 0.0 or 2.5e10, or NaN, are refused and leave the
  // caller's count unchanged.
  int32_t n = 0;
  if (!CutToInt32(value, n) || n < 1 || n > kMaxMatrixSize) return false;
  out = n;
  return true;
}

}  // namespace

bool CutToInt32(double value, int32_t& out) {
  // The exclusive bounds min - 1 and max + 1 admit exactly the values whose truncation toward zero
  // fits int32. For example, 2147483647.9 gives 2147483647, while 2147483648.0, NaN and infinity
  // are refused.
  if (!std::isfinite(value) || value <= std::numeric_limits<int32_t>::min() - 1.0 ||
      value >= std::numeric_limits<int32_t>::max() + 1.0)
    return false;
  out = static_cast<int32_t>(value);
  return true;
}

// The counts are clamped to 1..kMaxMatrixSize, and the cells are sized and zeroed from the clamped
// counts.
CMatrixGenerator::CMatrixGenerator(const ZVGUID& trackType, const ZVGUID& clipType,
                                   const ZVGUID& strokeType, int32_t rows, int32_t steps)
    : CTrack(trackType, clipType, strokeType),
      m_rows(std::clamp(rows, 1, kMaxMatrixSize)),
      m_steps(std::clamp(steps, 1, kMaxMatrixSize)),
      m_cells(static_cast<size_t>(m_rows) * static_cast<size_t>(m_steps), 0u) {
  m_clipCounter = 0;
}

void CMatrixGenerator::SetCell(int32_t row, int32_t step, uint32_t value) {
  // Writes outside the matrix are ignored, so callers may pass unchecked steps such as step + 1.
  if (InMatrix(row, step)) m_cells[Index(row, step)] = value;
}

void CMatrixGenerator::ZeroCells() { std::fill(m_cells.begin(), m_cells.end(), 0u); }

void CMatrixGenerator::RaiseSceneClipFlag() {
  // The flag is an external int. This code only ever sets it to 1, and MoveClip also reads it.
  if (m_sceneClipFlag) *m_sceneClipFlag = 1;
}

bool CMatrixGenerator::CellOfEntry(const ClipSlotMap& entry, int32_t& row, int32_t& step,
                                   uint32_t& bits) const {
  // A stroke becomes a cell only when both slots cut to int32 and lie inside the matrix.
  if (!CutToInt32(entry.GetPosition(kStrokeRowSlot), row) ||
      !CutToInt32(entry.GetPosition(kStrokeStepSlot), step) || !InMatrix(row, step))
    return false;
  bits = kCellNote;
  const double slide = entry.GetPosition(kStrokeSlideSlot);
  if (slide == -1.0) bits |= kCellSlideDown;
  if (slide == 1.0) bits |= kCellSlideUp;
  const double accent = entry.GetPosition(kStrokeAccentSlot);
  if (accent != kNoSlotValue && accent > kAccentThreshold) bits |= kCellAccent;
  return true;
}

// ---- the song -------------------------------------------------------------------

int32_t CMatrixGenerator::CreateTrackObject(int32_t trackNumber) {
  return Guarded<int32_t>(-1, [&] {
    ControllerQuiet quiet(m_controller);
    ILoaderTarget& doc = Doc();
    // The sound object is dropped here and rebuilt below from its stored description, so a
    // described sound is reloaded for the new track.
    m_clipCounter = 0;
    m_defaultSound.object = nullptr;
    m_trackObject = doc.CreateArrangeObj(m_trackType);
    m_topLevelLocation = doc.InsertArrangeObj(m_trackObject, -1);
    // The matrix counts, the track index and the level cell's address are stored on the track
    // object. LoadFromMix reads the counts and the index back from there.
    doc.SetObjParam(m_trackObject, GUID_MatrixRowCount, UNIPARAM::FromDouble(m_rows));
    doc.SetObjParam(m_trackObject, GUID_MatrixStepCount, UNIPARAM::FromDouble(m_steps));
    doc.SetObjParam(m_trackObject, GUID_TopLevelIndex, UNIPARAM::FromInt(trackNumber));
    doc.SetObjParam(m_trackObject, GUID_TrackVU, UNIPARAM::FromAddress(LevelCell()));
    const DefaultSound d = m_defaultSound;
    if (!d.name.empty() || !d.path.empty())
      LoadDefaultSound(d.name, d.path, d.isWave, d.leftOffset, d.rightOffset, d.leftSize,
                       d.rightSize, d.length, d.blockType);
    return 0;
  });
}

int32_t CMatrixGenerator::LoadFromMix(void* location) {
  return Guarded<int32_t>(-1, [&] {
    ControllerQuiet quiet(m_controller);
    ILoaderTarget& doc = Doc();
    m_clipCounter = 0;
    m_defaultSound.object = nullptr;
    void* object = doc.GetArrangeObjAt(location);
    // A damaged mix cannot size the cells: counts outside 1..64 keep ours.
    StoredCount(DoubleParam(doc, object, GUID_MatrixRowCount, m_rows), m_rows);
    StoredCount(DoubleParam(doc, object, GUID_MatrixStepCount, m_steps), m_steps);
    // The cells are resized before Bind, because Bind may rebuild them from the current clip using
    // the loaded counts.
    m_cells.assign(static_cast<size_t>(m_rows) * static_cast<size_t>(m_steps), 0u);
    doc.SetObjParam(object, GUID_TrackVU, UNIPARAM::FromAddress(LevelCell()));
    Bind(location);
    const DefaultSound d = m_defaultSound;
    if (!d.name.empty() || !d.path.empty())
      LoadDefaultSound(d.name, d.path, d.isWave, d.leftOffset, d.rightOffset, d.leftSize,
                       d.rightSize, d.length, d.blockType);
    // Answers the stored track index, with -1 as the default.
    return IntParam(doc, object, GUID_TopLevelIndex, -1);
  });
}

void CMatrixGenerator::Bind(void* topLevelLocation) {
  CTrack::Bind(topLevelLocation);
  // The cells are rebuilt only when binding leaves a current clip.
  if (m_currentClip) RebuildMatrix();
}

void CMatrixGenerator::Detach(bool destroy) {
  // The guarded part zeroes the cells and, when destroy is set, clears the current clip's strokes.
  // Removing the clips and forgetting the track then run outside the guard.
  Guarded<int>(0, [&] {
    ControllerQuiet quiet(m_controller);
    ZeroCells();
    if (destroy && m_currentClip) {
      m_currentClip->ClearStrokes(Doc());
      m_currentClip = nullptr;
    }
    return 0;
  });
  RemoveAllClips(destroy);
  Forget();
  // The sound object is let go here without being destroyed.
  m_defaultSound.object = nullptr;
}

void CMatrixGenerator::ClearCells(bool dropClip) {
  ZeroCells();
  // Without dropClip only the shown cells are zeroed. The clip's strokes stay, and RebuildMatrix
  // would bring the cells back.
  if (!dropClip) return;
  Guarded<int>(0, [&] {
    ControllerQuiet quiet(m_controller);
    if (m_currentClip) m_currentClip->ClearStrokes(Doc());
    return 0;
  });
  m_currentClip = nullptr;
  RaiseSceneClipFlag();
}

// ---- the shown clip -----------------------------------------------------------------

void CMatrixGenerator::SetCurrentPosition(double position) {
  if (position == m_currentPosition) return;
  CTrack::SetCurrentPosition(position);
  CClip* const before = m_currentClip;
  // m_lastClip keeps the most recently shown clip when the position moves to an empty place, and
  // PlayKey falls back to it. The cells are rebuilt and the flag raised only when the shown clip
  // changes.
  CClip* const there = FindClipAt(position);
  m_currentClip = there;
  if (!there) {
    ZeroCells();
  } else {
    m_lastClip = there;
    if (there != before) RebuildMatrix();
  }
  if (there != before) RaiseSceneClipFlag();
}

bool CMatrixGenerator::EnsureClip() {
  if (m_currentClip) return false;
  // The new clip has length 4 at the current position, with no name or path. Failing to make it
  // throws, which a caller's Guarded turns into its fallback.
  CClip* clip = CreateClipAt(m_currentPosition, 4.0, 0.0, std::string(), std::string(), true, -1, 0,
                             0, 0, 0, -1);
  if (!clip) throw zvac::CZvMessageException("The generator's clip could not be made");
  m_currentClip = m_lastClip = clip;
  RebuildMatrix();
  // An m_clipColour of -1 keeps the colour the clip was made with.
  NameCurrentClip();
  if (m_clipColour != -1) clip->SetColour(Doc(), m_clipColour);
  return true;
}

CClip* CMatrixGenerator::CreatePatternAt(double position, const std::string& name,
                                         const std::string& path, bool isWave, int32_t colour,
                                         int32_t leftOffset, int32_t rightOffset, int32_t leftSize,
                                         int32_t rightSize) {
  // One pattern a bar: the generator moves to the bar first, so that a
  // pattern already there is taken, not doubled.
  const double bar = BarStart(position);
  SetCurrentPosition(bar);
  CClip* clip = CreateClipAt(bar, 4.0, 0.0, name, path, isWave, colour, leftOffset, rightOffset,
                             leftSize, rightSize, -1);
  // The clip is current now: the cells are its own, not the last clip's.
  if (clip) RebuildMatrix();
  return clip;
}

void CMatrixGenerator::RefreshSamplePaths() {
  // Each clip's sound is recorded before the block-type paths are refreshed, because the refresh
  // can replace a clip's sound object. If the default sound was one of those replaced, it follows
  // the first clip whose sound changed away from it.
  std::vector<std::pair<CClip*, void*>> sounds;
  for (const auto& clip : m_clips) sounds.emplace_back(clip.get(), clip->GetSound());
  std::vector<int32_t> skip;
  RefreshBlockTypePaths(skip);
  if (!m_defaultSound.object) return;
  for (const auto& [clip, before] : sounds)
    if (before == m_defaultSound.object && clip->GetSound() != before) {
      m_defaultSound.object = clip->GetSound();
      return;
    }
}

void CMatrixGenerator::NameCurrentClip() {
  if (!m_currentClip) return;
  char name[8];
  // Names run from 000 to 999 and wrap: a counter of 7 gives "007", and after 999 the counter
  // returns to 0. Eight bytes hold the three digits and the terminator.
  std::snprintf(name, sizeof name, "%03d", m_clipCounter % 1000);
  Doc().SetObjParam(m_currentClip->GetArrangeObj(), GUID_ClipText, UNIPARAM::FromText(name));
  m_clipCounter = (m_clipCounter + 1) % 1000;
}

void CMatrixGenerator::RenameIfCopy() {
  // The copy flag is cleared, so only the first edit of a copied clip renames it.
  if (!m_currentClip || !m_currentClip->IsCopy()) return;
  NameCurrentClip();
  m_currentClip->SetCopy(false);
}

int32_t CMatrixGenerator::RebuildMatrix() {
  // The cells are zeroed and the flag raised even when no clip is shown, so a view sees the
  // emptied grid.
  ZeroCells();
  RaiseSceneClipFlag();
  if (!m_currentClip) return 0;
  for (const auto& entry : m_currentClip->Strokes()) {
    int32_t row = 0, step = 0;
    uint32_t bits = 0;
    // Strokes outside the matrix (a damaged mix) are skipped.
    if (CellOfEntry(*entry, row, step, bits)) m_cells[Index(row, step)] = bits;
  }
  return 0;
}

int32_t CMatrixGenerator::ClearMatrix() {
  if (!m_currentClip) return 0;
  return Guarded<int32_t>(-1, [&] {
    ControllerQuiet quiet(m_controller);
    m_currentClip->ClearStrokes(Doc());
    ZeroCells();
    RaiseSceneClipFlag();
    return 0;
  });
}

// ---- reading the cells ------------------------------------------------------------------

int32_t CMatrixGenerator::FindNoteStart(int32_t row, int32_t step) const {
  // Scans left from step, clamped to the last step, for the nearest marked cell. Only note starts
  // are marked, so that is the only note that can cover step. Example: with a note marked at 2,
  // FindNoteStart(row, 5) is 2.
  if (step < 0 || row < 0 || row >= m_rows) return -1;
  for (int32_t s = std::min(step, m_steps - 1); s >= 0; --s)
    if (m_cells[Index(row, s)] != 0) return s;
  return -1;
}

bool CMatrixGenerator::IsCellCovered(int32_t row, int32_t step) const {
  if (Cell(row, step) != 0) return true;
  const int32_t start = FindNoteStart(row, step);
  if (start < 0 || !m_currentClip) return false;
  const ClipSlotMap* entry = m_currentClip->FindStroke(row, start);
  if (!entry) return false;
  const double length = entry->GetPosition(kStrokeLengthSlot);
  // A note covers start through start + length - 1. Example: with start 2 and length 3, step 4
  // gives 5 >= 5 and is covered; step 5 is not.
  return length != kNoSlotValue && start + length >= step + 1;
}

int32_t CMatrixGenerator::GetSlotValue(int32_t slot, int32_t row, int32_t step,
                                       double& value) const {
  // With no clip, or no stroke found, the answer is status 0 with value untouched. A stroke that
  // lacks the slot answers 1 with kNoSlotValue.
  if (!m_currentClip) return 0;
  const ClipSlotMap* found = nullptr;
  // A step of -1 takes the first stroke in the row, whatever its step.
  if (step == -1) {
    for (const auto& entry : m_currentClip->Strokes())
      if (entry->GetPosition(kStrokeRowSlot) == row) {
        found = entry.get();
        break;
      }
  } else {
    found = m_currentClip->FindStroke(row, step);
  }
  if (!found) return 0;
  if (!found->Find(slot)) {
    value = kNoSlotValue;
    return 1;
  }
  value = found->GetPosition(slot);
  return 0;
}

int32_t CMatrixGenerator::GetMatrixState(int32_t* out, int32_t rowCount, int32_t stepCount) const {
  if (!out || rowCount < 0 || stepCount < 0) return -1;
  for (int32_t r = 0; r < rowCount; ++r) {
    // out is row-major, with stepCount entries per row, and each row is cleared first. Rows past
    // m_rows stay all zero.
    int32_t* row = out + static_cast<size_t>(r) * static_cast<size_t>(stepCount);
    // The marks stop where the row ends, ours or the caller's.
    const int32_t end = r < m_rows ? std::min(stepCount, m_steps) : 0;
    std::fill(row, row + stepCount, 0);
    for (int32_t s = 0; s < end;) {
      const uint32_t cell = m_cells[Index(r, s)];
      row[s] = static_cast<int32_t>(cell);
      int32_t length = 0;
      const ClipSlotMap* entry =
          cell != 0 && m_currentClip ? m_currentClip->FindStroke(r, s) : nullptr;
      // Notes of 2 or more steps are drawn with ties. Example: a note at 1 of length 3 gives
      // row[1] its cell bits plus note and tie, row[2] note and tie, and row[3] note alone; the
      // scan then resumes at 4. A tail running past the row's end is cut off.
      if (!entry || !CutToInt32(entry->GetPosition(kStrokeLengthSlot), length) ||
          length == static_cast<int32_t>(kNoSlotValue) || length < 2) {
        ++s;
        continue;
      }
      row[s] = static_cast<int32_t>(cell | kCellNote | kCellTie);
      const int32_t last = s + length - 1;
      for (int32_t t = s + 1; t < end && t <= last; ++t)
        row[t] = static_cast<int32_t>(t < last ? kCellNote | kCellTie : kCellNote);
      s = last + 1;
    }
  }
  return 0;
}

// ---- the document reports strokes ---------------------------------------------------------------

void CMatrixGenerator::StrokeInsertedHook(void* clipObject, void* location, bool replace) {
  Guarded<int>(0, [&] {
    CClip* clip = FindClip(clipObject);
    if (!clip) return 0;
    ControllerQuiet quiet(m_controller);
    // The clip records the stroke whether or not it is shown. A negative row in the answer means
    // the stroke is no cell.
    const StrokeCell cell = clip->StrokeInserted(Doc(), location, replace, m_rows);
    // Only the shown clip's strokes are cells.
    if (clip != m_currentClip || cell.row < 0) return 0;
    const ClipSlotMap* entry = clip->FindStroke(cell.row, cell.step);
    int32_t row = 0, step = 0;
    uint32_t bits = 0;
    if (entry && CellOfEntry(*entry, row, step, bits)) SetCell(row, step, bits);
    RaiseSceneClipFlag();
    return 0;
  });
}

void CMatrixGenerator::StrokeRemovedHook(void* clipObject, void* strokeObject) {
  Guarded<int>(0, [&] {
    CClip* clip = FindClip(clipObject);
    if (!clip) return 0;
    ControllerQuiet quiet(m_controller);
    // The clip drops the stroke first; the cell is cleared only when that clip is the shown one.
    const StrokeCell cell = clip->StrokeRemoved(Doc(), strokeObject);
    if (clip != m_currentClip || cell.row < 0) return 0;
    SetCell(cell.row, cell.step, 0);
    RaiseSceneClipFlag();
    return 0;
  });
}

// ---- clips ---------------------------------------------------------------------------

int32_t CMatrixGenerator::RemoveClip(void* clipObject, bool destroy, bool removeFromTrack,
                                     std::unique_ptr<CClip>* taken) {
  CClip* clip = FindClip(clipObject);
  // The current pointer is cleared before the base call removes the clip, so m_currentClip does
  // not point at a removed clip. The rebuild afterwards then only zeroes the cells and raises the
  // flag.
  if (clip && clip == m_currentClip) {
    ZeroCells();
    RaiseSceneClipFlag();
    m_currentClip = nullptr;
  }
  const int32_t result = CTrack::RemoveClip(clipObject, destroy, removeFromTrack, taken);
  RebuildMatrix();
  return result;
}

int32_t CMatrixGenerator::MoveClip(void* clipObject, double position, double length,
                                   double offset) {
  CClip* clip = FindClip(clipObject);
  // Moving the shown clip raises the flag, and a raised flag triggers a rebuild after the move. A
  // flag that earlier changes left raised triggers it too.
  if (clip && clip == m_currentClip) RaiseSceneClipFlag();
  const int32_t result = CTrack::MoveClip(clipObject, position, length, offset);
  if (m_sceneClipFlag && *m_sceneClipFlag) RebuildMatrix();
  return result;
}

int32_t CMatrixGenerator::AdoptClip(std::unique_ptr<CClip>& clip, double position, double length,
                                    double offset, const std::string& name) {
  const int32_t result = CTrack::AdoptClip(clip, position, length, offset, name);
  // The cells are rebuilt only when the base call answers 0.
  if (result == 0) RebuildMatrix();
  return result;
}

// ---- playing ---------------------------------------------------------------------------

int32_t CMatrixGenerator::Play() {
  if (!m_currentClip) return 0;
  return Guarded<int32_t>(-1, [&] {
    ILoaderTarget& doc = Doc();
    // The loop spans the shown clip, from its position to its position plus its length.
    const double at = m_currentClip->GetPosition();
    doc.SetLoop(at, at + m_currentClip->GetLength());
    doc.UseLoop(1);
    doc.Play(1);
    return 0;
  });
}

int32_t CMatrixGenerator::Stop() {
  return Guarded<int32_t>(-1, [&] {
    ILoaderTarget& doc = Doc();
    doc.UseLoop(0);
    doc.Play(0);
    return 0;
  });
}

void CMatrixGenerator::ExportClip(const std::string& fileName, double position) {
  Guarded<int>(0, [&] {
    // A position of -1 exports the shown clip; any other position exports the clip found there.
    CClip* clip = position == -1.0 ? m_currentClip : FindClipAt(position);
    if (!clip) return 0;
    ILoaderTarget& doc = Doc();
    // Playback stops before the export file is set on the engine module, which may be absent.
    // After the export, the clip takes the exported file's sample name as its text.
    doc.Play(0);
    if (quillet::IModulePlayer* player = GetEngineModule())
      player->SetParam(GUID_EngineExportFile, UNIPARAM::FromText(fileName.c_str()));
    doc.Export(m_trackObject, clip->GetArrangeObj());
    const std::string name = SampleNameFromPath(fileName);
    doc.SetObjParam(clip->GetArrangeObj(), GUID_ClipText, UNIPARAM::FromText(name.c_str()));
    return 0;
  });
}

// ---- the default sound ----------------------------------------------------------------

int32_t CMatrixGenerator::LoadDefaultSound(const std::string& sampleName, const std::string& path,
                                           bool isWave, int32_t leftOffset, int32_t rightOffset,
                                           int32_t leftSize, int32_t rightSize, double length,
                                           int32_t blockType) {
  return Guarded<int32_t>(-1, [&] {
    ControllerQuiet quiet(m_controller);
    ILoaderTarget& doc = Doc();
    DefaultSound& d = m_defaultSound;
    // An existing object is destroyed only when IsPropertyLoaded answers 0 for its file path, but
    // the generator lets go of it in either case.
    if (d.object) {
      const char* file = doc.GetPropertyFilePath(d.object);
      if (file && doc.IsPropertyLoaded(file) == 0) doc.DestroyPropertyObj(d.object);
      d.object = nullptr;
    }
    // The description is stored before any early return, so CreateTrackObject and LoadFromMix can
    // build the object later even when nothing loads now.
    d.name = sampleName;
    d.path = path;
    d.isWave = isWave;
    d.leftOffset = leftOffset;
    d.rightOffset = rightOffset;
    d.leftSize = leftSize;
    d.rightSize = rightSize;
    d.length = length;
    d.blockType = blockType;
    const std::string* folder = BlockTypeFolder(blockType);
    const std::string variable = folder ? *folder : std::string();
    const auto setPaths = [&](void* sound) {
      doc.SetObjParam(sound, GUID_PxdPathVariable, UNIPARAM::FromText(variable.c_str()));
      doc.SetObjParam(sound, GUID_PxdPathConstant, UNIPARAM::FromText(path.c_str()));
      doc.SetObjParam(sound, GUID_PxdPathType, UNIPARAM::FromInt(blockType));
    };
    void* sound = nullptr;
    // Wave sounds are keyed by path and other sounds by sample name; an empty key answers 0
    // without a sound. A property that is already loaded is reused rather than created again.
    if (isWave) {
      if (path.empty()) return 0;
      if (doc.IsPropertyLoaded(path.c_str()) == -1) {
        sound = doc.CreatePropertyObj(GUID_PxdSample, path.c_str());
        setPaths(sound);
      } else {
        sound = doc.GetPropertyObj(path.c_str());
      }
    } else {
      if (sampleName.empty()) return 0;
      if (doc.IsPropertyLoaded(sampleName.c_str()) == -1) {
        // A non-wave sound that must be created needs a length. A length of -1 answers -1 and
        // leaves d.object null.
        if (length == -1.0) return -1;
        sound = doc.CreatePropertyObj(GUID_PxdSample, sampleName.c_str());
        doc.SetObjParam(sound, GUID_PxdLeftOffset, UNIPARAM::FromInt(leftOffset));
        doc.SetObjParam(sound, GUID_PxdRightOffset, UNIPARAM::FromInt(rightOffset));
        doc.SetObjParam(sound, GUID_PxdLeftSize, UNIPARAM::FromInt(leftSize));
        doc.SetObjParam(sound, GUID_PxdRightSize, UNIPARAM::FromInt(rightSize));
        int32_t bytes = 0;
        // Example: a length of 4 at a rate of 120 gives 4 × 60 / 120 × 176400 = 352800 bytes. A
        // result outside int32 leaves bytes at 0.
        CutToInt32(length * 60.0 / SongBeatRate() * kBytesPerSecond, bytes);
        doc.SetObjParam(sound, GUID_PxdBarLength, UNIPARAM::FromDouble(bytes));
        setPaths(sound);
        // A path that would leave its folder gives no file to load.
        const std::optional<std::string> full = FolderForBlockType(blockType, path);
        doc.SetObjParam(sound, GUID_PxdFileName, UNIPARAM::FromText(full ? full->c_str() : ""));
        doc.SetObjParam(sound, GUID_PxdLoad, UNIPARAM::FromDouble(full ? 1.0 : 0.0));
      } else {
        sound = doc.GetPropertyObj(sampleName.c_str());
      }
    }
    d.object = sound;
    return 0;
  });
}

}  // namespace vandrel
