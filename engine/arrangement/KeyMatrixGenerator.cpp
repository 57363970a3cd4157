/*
 * Edits the notes of a pitched step matrix on top of CMatrixGenerator's cells. Each public edit
 * checks row and step, then runs inside Edit, which turns document exceptions into -1, quiets the
 * controller, makes sure a current clip exists and renames an edited copy afterwards. A note is a
 * stroke with a start step and a length, and only its start cell is marked. The helpers therefore
 * find the note covering a step by scanning back to the nearest marked cell and checking that
 * note's length. Changing a note's extent removes its stroke and adds a new one, with NoteMarks
 * carrying the accent and slide slots across.
 */
#include "arrangement/KeyMatrixGenerator.h"

#include <cmath>

#include "arrangement/DocCommandInterpreter.h"
#include "arrangement/RoutineGuard.h"
#include "arrangement/SongTempo.h"
#include "interfaces/ZvGuids.h"
#include "zvac/ZvException.h"

namespace vandrel {

using namespace quillet;

namespace {

// A note's length in steps; 0 when it has none.
int32_t NoteLength(const ClipSlotMap& entry) {
  // A missing length slot, or one that cannot be cut to int32, gives 0, so AddNote's overlap test
  // treats such a note as covering nothing past its start.
  int32_t length = 0;
  const double value = entry.GetPosition(kStrokeLengthSlot);
  if (value == kNoSlotValue || !CutToInt32(value, length)) return 0;
  return length;
}

// The slots a note keeps when it is made again.
struct NoteMarks {
  bool hasAccent = false;
  double accent = kNoSlotValue;
  bool hasSlide = false;
  double slide = kNoSlotValue;
};

// Presence is kept apart from the value so that a remade note only gets a slot the old note
// actually had.
NoteMarks MarksOf(const ClipSlotMap& entry) {
  NoteMarks m;
  m.hasAccent = entry.Find(kStrokeAccentSlot) != nullptr;
  m.accent = entry.GetPosition(kStrokeAccentSlot);
  m.hasSlide = entry.Find(kStrokeSlideSlot) != nullptr;
  m.slide = entry.GetPosition(kStrokeSlideSlot);
  return m;
}

}  // namespace

CKeyMatrixGenerator::CKeyMatrixGenerator(const ZVGUID& trackType, const ZVGUID& clipType,
                                         const ZVGUID& strokeType, int32_t rows, int32_t steps)
    : CMatrixGenerator(trackType, clipType, strokeType, rows, steps) {}

// Integer division picks the middle row. With 25 rows, 25/2 = 12, so row 12 gives 2^0 = 1.0, row 0
// gives 2.0 and row 24 gives 0.5.
double CKeyMatrixGenerator::RowPitch(int32_t row) const {
  return std::pow(2.0, (m_rows / 2 - row) / 12.0);
}

template <class Work>
int32_t CKeyMatrixGenerator::Edit(Work&& work) {
  // The work lambdas dereference m_currentClip, so the clip is ensured first. RenameIfCopy runs
  // after the work so that a copied clip that was just edited gets a name of its own.
  return Guarded<int32_t>(-1, [&] {
    ControllerQuiet quiet(m_controller);
    EnsureClip();
    const int32_t result = work();
    RenameIfCopy();
    return result;
  });
}

void CKeyMatrixGenerator::LoadDescribedDefaultSound() {
  // Only a sound that has a description but no loaded object is loaded; an empty description
  // leaves the clip silent.
  const DefaultSound d = m_defaultSound;
  if (!d.object && (!d.name.empty() || !d.path.empty()))
    LoadDefaultSound(d.name, d.path, d.isWave, d.leftOffset, d.rightOffset, d.leftSize, d.rightSize,
                     d.length, d.blockType);
}

void CKeyMatrixGenerator::GiveDefaultSound(CClip& clip) {
  if (!m_defaultSound.object) return;
  // The object is set both on the clip's arrange object in the document and on the CClip, then
  // ReadClipNames refreshes the clip's names from it.
  Doc().SetPropertyObj(clip.GetArrangeObj(), GUID_WaveClipSlot, m_defaultSound.object);
  clip.SetSound(m_defaultSound.object);
  ReadClipNames(clip);
}

bool CKeyMatrixGenerator::EnsureClip() {
  // The default sound is loaded after the base call, so a description given before any clip
  // existed still takes effect. Only a freshly made clip receives it; an existing clip keeps its
  // own sound.
  const bool made = CMatrixGenerator::EnsureClip();
  LoadDescribedDefaultSound();
  if (made) GiveDefaultSound(*m_currentClip);
  return made;
}

CClip* CKeyMatrixGenerator::CreatePatternAt(double position, const std::string& name,
                                            const std::string& path, bool isWave, int32_t colour,
                                            int32_t leftOffset, int32_t rightOffset,
                                            int32_t leftSize, int32_t rightSize) {
  CClip* clip = CMatrixGenerator::CreatePatternAt(position, name, path, isWave, colour, leftOffset,
                                                  rightOffset, leftSize, rightSize);
  // The program names only the sample: without a sound of its own the
  // pattern would stay silent, so it plays the generator's sound.
  if (!clip || clip->GetSound()) return clip;
  // A document exception in this step makes the call answer null.
  return Guarded<CClip*>(nullptr, [&] {
    ControllerQuiet quiet(m_controller);
    // An empty name leaves the clip text that the base call set.
    if (!name.empty()) {
      Doc().SetObjParam(clip->GetArrangeObj(), GUID_ClipText, UNIPARAM::FromText(name.c_str()));
      clip->SetSampleName(name.c_str());
    }
    LoadDescribedDefaultSound();
    GiveDefaultSound(*clip);
    return clip;
  });
}

int32_t CKeyMatrixGenerator::SetSound(const std::string& sampleName, const std::string& path,
                                      bool isWave, int32_t leftOffset, int32_t leftSize,
                                      int32_t rightOffset, int32_t rightSize, int32_t blockType) {
  return Edit([&] {
    ILoaderTarget& doc = Doc();
    if (isWave) {
      m_currentClip->SetWaveSound(doc, path, sampleName.c_str(), blockType);
    } else {
      int32_t bytes = 0;
      // 705600 is 4 × 176400, so this matches LoadDefaultSound's length × 60 / rate × 176400 for a
      // length of 4. At a rate of 120, 60/120 × 705600 = 352800 bytes. A value that does not fit
      // int32 leaves bytes at 0.
      CutToInt32(60.0 / SongBeatRate() * 705600.0, bytes);
      m_currentClip->SetPxdSound(doc, path, sampleName, leftOffset, rightOffset, leftSize,
                                 rightSize, 4.0, bytes, blockType);
    }
    // Whatever sound the clip now holds becomes the default, so clips that EnsureClip makes later
    // share the same object.
    m_defaultSound.object = m_currentClip->GetSound();
    return 0;
  });
}

// ---- notes ---------------------------------------------------------------------------

void CKeyMatrixGenerator::RefreshCell(const ClipSlotMap& entry) {
  int32_t row = 0, step = 0;
  uint32_t bits = 0;
  // An entry whose row or step lies outside the matrix leaves the cells unchanged.
  if (CellOfEntry(entry, row, step, bits)) SetCell(row, step, bits);
}

void CKeyMatrixGenerator::WriteSlot(ClipSlotMap& entry, int32_t slot, const ZVGUID& param,
                                    double value) {
  auto record = std::make_unique<SlotRecord>();
  record->position = value;
  record->param = param;
  // The cell is refreshed after the slot is added, so its accent and slide bits show the new
  // value.
  entry.Add(&Doc(), std::move(record), slot, value);
  RefreshCell(entry);
}

ClipSlotMap* CKeyMatrixGenerator::AddNote(int32_t row, int32_t step, int32_t length) {
  // Only the nearest marked cell at or before step can cover it. Example: a note at 2 of length 4
  // covers steps 2..5. Adding at 4 finds start 2, and 2 + 4 >= 5, so nothing is added and null is
  // returned.
  const int32_t start = FindNoteStart(row, step);
  if (start >= 0 && start < step) {
    const ClipSlotMap* before = m_currentClip->FindStroke(row, start);
    if (before && start + NoteLength(*before) >= step + 1) return nullptr;
  }
  auto entry = std::make_unique<ClipSlotMap>();
  auto record = std::make_unique<SlotRecord>();
  // Here the entry carries only its step slot; AddStroke supplies the row, the length and the
  // row's pitch.
  record->position = step;
  entry->Add(nullptr, std::move(record), kStrokeStepSlot, kNoSlotValue);
  m_currentClip->AddStroke(Doc(), std::move(entry), row, length, RowPitch(row), nullptr);
  // The stroke is looked up again because the entry's ownership has moved into the clip. Not
  // finding it throws, and the enclosing Guarded turns that into its fallback.
  ClipSlotMap* added = m_currentClip->FindStroke(row, step);
  if (!added) throw zvac::CZvMessageException("A note could not be placed");
  SetCell(row, step, kCellNote);
  return added;
}

void CKeyMatrixGenerator::RemoveNoteAt(int32_t row, int32_t step) {
  if (ClipSlotMap* entry = m_currentClip->FindStroke(row, step)) {
    // A note starting at step loses its first step. Its length and marks are read before removal,
    // and a note of 2 or more steps is remade one step later. Example: a note at 3 of length 4
    // becomes a note at 4 of length 3.
    const int32_t length = NoteLength(*entry);
    const NoteMarks marks = MarksOf(*entry);
    m_currentClip->RemoveStroke(Doc(), entry);
    SetCell(row, step, 0);
    if (length >= 2 && step + 1 < m_steps) {
      AddNote(row, step + 1, length - 1);
      // The fresh note has no slots, so these toggles set the accent to kAccentOn and the slide to
      // the old direction; they do not copy the old accent value.
      if (marks.hasAccent && marks.accent > kAccentThreshold) ToggleAccentOf(row, step + 1);
      int32_t slide = 0;
      if (marks.hasSlide && CutToInt32(marks.slide, slide) && slide != 0)
        ToggleSlideOf(row, step + 1, slide);
    }
  } else {
    // Here step lies inside a note, not at its start.
    ShortenNote(row, step);
  }
  // The cell ends cleared in every branch, including when no note covers step.
  SetCell(row, step, 0);
}

void CKeyMatrixGenerator::ShortenNote(int32_t row, int32_t step) {
  // Example: a note at 2 of length 6 (steps 2..7) with step 4 taken out. SplitNote leaves a note
  // at 2 of length 3 and one at 5 of length 3, then the first is remade as 2 of length 2, so steps
  // 2..3 and 5..7 remain. When step is the note's last step, the split changes nothing and the
  // note is only shortened.
  const int32_t start = FindNoteStart(row, step);
  if (start >= 0 && start < step && m_currentClip->FindStroke(row, start)) {
    SplitNote(row, step);
    if (ClipSlotMap* first = m_currentClip->FindStroke(row, start)) {
      // The accent and slide of the first part, as SplitNote left them, are written onto its
      // shorter remake.
      const NoteMarks marks = MarksOf(*first);
      m_currentClip->RemoveStroke(Doc(), first);
      SetCell(row, start, 0);
      ClipSlotMap* again = AddNote(row, start, step - start);
      if (marks.hasAccent)
        WriteSlot(*again, kStrokeAccentSlot, GUID_HyperStrokeAccent, marks.accent);
      if (marks.hasSlide) WriteSlot(*again, kStrokeSlideSlot, GUID_HyperStrokeSlide, marks.slide);
    }
  }
  SetCell(row, step, 0);
}

int32_t CKeyMatrixGenerator::SplitNote(int32_t row, int32_t step) {
  // Answers 1 when no note starts at or before step. It answers 0 otherwise, including when step
  // is already the note's last step and nothing changes.
  const int32_t start = FindNoteStart(row, step);
  ClipSlotMap* entry = start >= 0 ? m_currentClip->FindStroke(row, start) : nullptr;
  if (!entry) return 1;
  const int32_t length = NoteLength(*entry);
  if (step + 1 >= start + length) return 0;
  const NoteMarks marks = MarksOf(*entry);
  m_currentClip->RemoveStroke(Doc(), entry);
  // Both cells are cleared so that AddNote's overlap check does not see the removed note. The
  // second part's check then finds the first part, which ends exactly at step and so does not
  // block it.
  SetCell(row, start, 0);
  SetCell(row, step + 1, 0);
  // Example: a note at 2 of length 6 split after step 4 gives firstLength = 3, so the parts cover
  // steps 2..4 and 5..7.
  const int32_t firstLength = step - start + 1;
  for (const auto& [at, n] : {std::pair{start, firstLength}, {step + 1, length - firstLength}}) {
    // A part starting past the last step is dropped.
    if (at >= m_steps) continue;
    ClipSlotMap* part = AddNote(row, at, n);
    if (!part) continue;
    // Both split parts get kAccentOff for their accent but keep the slide value.
    if (marks.hasAccent) WriteSlot(*part, kStrokeAccentSlot, GUID_HyperStrokeAccent, kAccentOff);
    if (marks.hasSlide) WriteSlot(*part, kStrokeSlideSlot, GUID_HyperStrokeSlide, marks.slide);
  }
  return 0;
}

int32_t CKeyMatrixGenerator::KeyToggle(int32_t row, int32_t step, int32_t on, double length) {
  int32_t steps = 0;
  // The check !(length >= 0.0) also refuses NaN. Fractional lengths are truncated, so 2.7 becomes
  // 2 steps.
  if (!InMatrix(row, step) || !(length >= 0.0) || !CutToInt32(length, steps)) return -1;
  return Edit([&] {
    // A step counts as covered when its cell is set or it lies inside a note. Asking on for a
    // covered step, or off for a free one, does nothing and answers 0.
    const bool covered = IsCellCovered(row, step);
    if (covered && on == 0) RemoveNoteAt(row, step);
    if (!covered && on != 0) AddNote(row, step, steps);
    return 0;
  });
}

int32_t CKeyMatrixGenerator::KeyConnect(int32_t row, int32_t step, int32_t on) {
  // These checks run before Edit, so KeyConnect never makes a clip.
  if (!InMatrix(row, step) || !m_currentClip) return -1;
  const int32_t start = FindNoteStart(row, step);
  if (start < 0 || !m_currentClip->FindStroke(row, start)) return -1;
  return Edit([&] {
    // SplitNote's 1 (no note) becomes -1. Splitting after the note's last step answers 0 without a
    // change.
    if (on == 0) return SplitNote(row, step) == 1 ? -1 : 0;
    // Example: a note at 2 of length 3 and a note at 5 of length 2. Connecting at 4 gives 2 + 4 -
    // 2 + 1 = 5 steps (2..6). Without the second note, the length is 1 + 4 - 2 + 1 = 4 (2..5).
    int32_t joined = 1;
    if (ClipSlotMap* next =
            step + 1 < m_steps ? m_currentClip->FindStroke(row, step + 1) : nullptr) {
      joined = NoteLength(*next);
      m_currentClip->RemoveStroke(Doc(), next);
      SetCell(row, step + 1, 0);
    }
    ClipSlotMap* entry = m_currentClip->FindStroke(row, start);
    const NoteMarks marks = MarksOf(*entry);
    m_currentClip->RemoveStroke(Doc(), entry);
    SetCell(row, start, 0);
    ClipSlotMap* again = AddNote(row, start, joined + step - start + 1);
    // The joined note's accent is reset to kAccentOff and its slide value is kept.
    if (again && marks.hasAccent)
      WriteSlot(*again, kStrokeAccentSlot, GUID_HyperStrokeAccent, kAccentOff);
    if (again && marks.hasSlide)
      WriteSlot(*again, kStrokeSlideSlot, GUID_HyperStrokeSlide, marks.slide);
    return 0;
  });
}

int32_t CKeyMatrixGenerator::ToggleAccentOf(int32_t row, int32_t step) {
  const int32_t start = FindNoteStart(row, step);
  ClipSlotMap* entry = start >= 0 ? m_currentClip->FindStroke(row, start) : nullptr;
  if (!entry) return 1;
  const double accent = entry->GetPosition(kStrokeAccentSlot);
  // A missing accent slot, or one at or below kAccentThreshold, counts as unaccented, so the
  // toggle switches between kAccentOn and kAccentOff.
  const bool accented = entry->Find(kStrokeAccentSlot) && accent > kAccentThreshold;
  WriteSlot(*entry, kStrokeAccentSlot, GUID_HyperStrokeAccent, accented ? kAccentOff : kAccentOn);
  return 0;
}

int32_t CKeyMatrixGenerator::ToggleSlideOf(int32_t row, int32_t step, int32_t direction) {
  const int32_t start = FindNoteStart(row, step);
  ClipSlotMap* entry = start >= 0 ? m_currentClip->FindStroke(row, start) : nullptr;
  if (!entry) return 1;
  // Writing 0 clears the slide, because CellOfEntry sets slide bits only for -1 and 1.
  const bool same = entry->Find(kStrokeSlideSlot) &&
                    entry->GetPosition(kStrokeSlideSlot) == static_cast<double>(direction);
  WriteSlot(*entry, kStrokeSlideSlot, GUID_HyperStrokeSlide, same ? 0.0 : direction);
  return 0;
}

int32_t CKeyMatrixGenerator::AccentToggle(int32_t row, int32_t step) {
  if (!InMatrix(row, step)) return -1;
  return Edit([&] { return ToggleAccentOf(row, step); });
}

int32_t CKeyMatrixGenerator::SlideToggle(int32_t row, int32_t step, int32_t direction) {
  // Any other direction is refused before a clip is touched.
  if (!InMatrix(row, step) || (direction != 1 && direction != -1)) return -1;
  return Edit([&] { return ToggleSlideOf(row, step, direction); });
}

int32_t CKeyMatrixGenerator::GetKeyAccent(int32_t row, int32_t step, int32_t& value) const {
  if (!InMatrix(row, step)) return -1;
  double v = 0.0;
  // GetSlotValue looks for a stroke starting exactly at step. A step inside a note, a missing
  // stroke or a missing clip leaves v at 0 with status 0, so value becomes 0.
  const int32_t status = GetSlotValue(kStrokeAccentSlot, row, step, v);
  int32_t cut = 0;
  value = status == 0 && CutToInt32(v, cut) ? cut : 0;
  return status;
}

int32_t CKeyMatrixGenerator::GetKeySlide(int32_t row, int32_t step, int32_t& value) const {
  if (!InMatrix(row, step)) return -1;
  double v = 0.0;
  const int32_t status = GetSlotValue(kStrokeSlideSlot, row, step, v);
  int32_t cut = 0;
  // Unlike in GetKeyAccent, value is left untouched on status 1.
  if (status == 0) value = CutToInt32(v, cut) ? cut : 0;
  return status;
}

int32_t CKeyMatrixGenerator::PlayKey(int32_t row) {
  if (!InMatrix(row, 0)) return -1;
  // With no clips yet, a note is added and removed at (0, 0) so that Edit's EnsureClip makes a
  // clip to preview through.
  if (m_clips.empty()) {
    KeyToggle(0, 0, 1, 1.0);
    KeyToggle(0, 0, 0, 1.0);
  }
  CClip* clip = m_currentClip ? m_currentClip : m_lastClip;
  if (!clip) return -1;
  return Guarded<int32_t>(-1, [&] {
    ControllerQuiet quiet(m_controller);
    ILoaderTarget& doc = Doc();
    void* clipObject = clip->GetArrangeObj();
    // A temporary stroke of length 8 is inserted at position 0 and previewed at the row's pitch.
    // It is then removed from the clip before it is destroyed.
    void* stroke = doc.CreateArrangeObj(m_strokeType);
    void* location = doc.InsertArrangeObj(stroke, clipObject, 0.0, 8.0, 0.0);
    doc.SetObjParam(stroke, GUID_HyperStrokePitch, UNIPARAM::FromDouble(RowPitch(row)));
    doc.Preview(clipObject, stroke);
    doc.RemoveArrangeObj(clipObject, location);
    doc.DestroyArrangeObj(stroke);
    return 0;
  });
}

}  // namespace vandrel
