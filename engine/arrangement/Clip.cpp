/*
 * Keeps a clip's sound and strokes in step with the document through ILoaderTarget. The sound
 * setters empty the wave slot, let the old property object go and join the block type's folder to
 * the path. They then create a PxdSample property object, keyed by file path for wave sounds and
 * by sample name for pxd sounds, or reuse the one already loaded under that key, and put it in the
 * wave slot. Strokes are ClipSlotMap entries in m_strokes, one per child arrange object.
 * LoadStrokes and StrokeInserted build entries from the document through ReadStrokeSlots, while
 * AddStroke, RemoveStroke and ClearStrokes change the document and the list together. Stroke work
 * runs in Quietly, which reports the first failure and stops; the clip's own edits hold m_busy so
 * that StrokeInserted ignores the document's reports about them.
 */
#include "arrangement/Clip.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "arrangement/ObjectParams.h"
#include "arrangement/SamplePaths.h"
#include "interfaces/ZvGuids.h"
#include "zvac/ZvException.h"

namespace vandrel {

using namespace quillet;

namespace {

UNIPARAM Text(const std::string& text) { return UNIPARAM::FromText(text.c_str()); }

// An all-zero GUID stands for no type; m_strokeType uses it to mean the clip has no strokes.
bool IsNone(const ZVGUID& type) { return type == ZVGUID{}; }

// Sets a flag for the life of the guard and clears it on every exit.
class BusyScope {
 public:
  explicit BusyScope(bool& flag) : m_flag(flag) { m_flag = true; }
  ~BusyScope() { m_flag = false; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  bool& m_flag;
};

// A slot with a value and no document parameter.
void PutSlot(ClipSlotMap& entry, int32_t slot, double value) {
  auto record = std::make_unique<SlotRecord>();
  record->position = value;
  entry.Add(nullptr, std::move(record), slot, kNoSlotValue);
}

// Unlike ==, this tells -0.0 from 0.0 and treats a NaN as a value, so only the exact default
// counts as absent.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A value cut toward zero, when it is a number an int32_t holds.
bool CutToInt(double value, int32_t& out) {
  // The bounds are exclusive by one, so every value that cuts into range passes: 2147483647.9
  // gives 2147483647 and -2147483648.9 gives -2147483648.
  if (!std::isfinite(value) || value <= std::numeric_limits<int32_t>::min() - 1.0 ||
      value >= std::numeric_limits<int32_t>::max() + 1.0)
    return false;
  out = static_cast<int32_t>(value);
  return true;
}

StrokeCell CellOf(const ClipSlotMap& entry) {
  StrokeCell cell;
  // An unusable row position gives -1, the "none" of StrokeCell; an unusable step gives 0.
  if (!CutToInt(entry.GetPosition(kStrokeRowSlot), cell.row)) cell.row = -1;
  if (!CutToInt(entry.GetPosition(kStrokeStepSlot), cell.step)) cell.step = 0;
  return cell;
}

void ReportStrokeFailure(const char* what) {
  zvac::ZvSendReport(zvac::zvReportError, "Vandrel", what);
}

// Runs a stroke operation that stops quietly at its first failure (reported).
template <class Work>
void Quietly(const char* what, Work&& work) {
  try {
    work();
  } catch (const zvac::_CZvException& e) {
    // A zvac exception sends its own report; any other failure is reported with the operation's
    // message.
    e.Report(0);
  } catch (...) {
    ReportStrokeFailure(what);
  }
}

void ReportRefusedPath(const std::string& path) {
  const std::string text =
      "The sample path \"" + path + "\" leaves its folder; the clip has no sound";
  zvac::ZvSendReport(zvac::zvReportCheck, "Vandrel", text.c_str());
}

}  // namespace

CClip::CClip() : m_clipType(GUID_AudioClip) {}

CClip::CClip(const CClip& source)
    : m_filePath(source.m_filePath),
      m_sampleName(source.m_sampleName),
      m_object(source.m_object),
      m_clipType(source.m_clipType),
      m_strokeType(source.m_strokeType),
      m_sound(source.m_sound),
      m_length(source.m_length),
      m_offset(source.m_offset),
      m_copy(true) {}

CClip::~CClip() = default;

void CClip::LetOldSoundsGo(ILoaderTarget& doc) {
  // The sample name is tried before the file path, and at most one object is destroyed: the first
  // whose IsPropertyLoaded answer is 0.
  if (!m_sampleName.empty() && doc.IsPropertyLoaded(m_sampleName.c_str()) == 0) {
    doc.DestroyPropertyObj(doc.GetPropertyObj(m_sampleName.c_str()));
  } else if (!m_filePath.empty() && doc.IsPropertyLoaded(m_filePath.c_str()) == 0) {
    doc.DestroyPropertyObj(doc.GetPropertyObj(m_filePath.c_str()));
  }
}

void CClip::SetWaveSound(ILoaderTarget& doc, const std::string& path, const char* sampleName,
                         int32_t blockType) {
  // An empty path returns before anything changes, so the old sound stays.
  if (path.empty()) return;
  // The slot is emptied before LetOldSoundsGo, so the old object is no longer in the slot when it
  // is checked.
  if (m_object && m_sound) doc.SetPropertyObj(m_object, GUID_WaveClipSlot, nullptr);
  LetOldSoundsGo(doc);
  m_sound = nullptr;
  // When the path is refused, the sample name and clip text below are still updated.
  const std::optional<std::string> full = FolderForBlockType(blockType, path);
  if (!full) {
    m_filePath.clear();
    ReportRefusedPath(path);
  } else {
    m_filePath = *full;
    // -1 creates a new object keyed by the full file path. It records the block type's folder
    // (empty when the type has none), the path as given and the block type. Any other answer
    // reuses the loaded object, so clips of one file share one sound.
    if (doc.IsPropertyLoaded(m_filePath.c_str()) == -1) {
      m_sound = doc.CreatePropertyObj(GUID_PxdSample, m_filePath.c_str());
      const std::string* folder = BlockTypeFolder(blockType);
      doc.SetObjParam(m_sound, GUID_PxdPathVariable, Text(folder ? *folder : std::string()));
      doc.SetObjParam(m_sound, GUID_PxdPathConstant, Text(path));
      doc.SetObjParam(m_sound, GUID_PxdPathType, UNIPARAM::FromInt(blockType));
    } else {
      m_sound = doc.GetPropertyObj(m_filePath.c_str());
    }
    doc.SetPropertyObj(m_object, GUID_WaveClipSlot, m_sound);
  }
  m_sampleName = sampleName ? sampleName : "";
  doc.SetObjParam(m_object, GUID_ClipText, Text(m_sampleName));
}

void CClip::SetPxdSound(ILoaderTarget& doc, const std::string& path, const std::string& sampleName,
                        int32_t leftOffset, int32_t rightOffset, int32_t leftSize,
                        int32_t rightSize, double length, int32_t dataSize, int32_t blockType) {
  if (path.empty() || sampleName.empty()) return;
  if (m_object && m_sound) doc.SetPropertyObj(m_object, GUID_WaveClipSlot, nullptr);
  LetOldSoundsGo(doc);
  m_sound = nullptr;
  // The length and sample name are kept even when the path is refused below.
  m_length = length;
  m_sampleName = sampleName;
  const std::optional<std::string> full = FolderForBlockType(blockType, path);
  if (!full) {
    m_filePath.clear();
    ReportRefusedPath(path);
    return;
  }
  m_filePath = *full;
  // The key is the sample name, not the file, so clips naming the same sample share one object
  // while other parts of the same pxd file get their own.
  if (doc.IsPropertyLoaded(m_sampleName.c_str()) == -1) {
    m_sound = doc.CreatePropertyObj(GUID_PxdSample, m_sampleName.c_str());
    const std::string* folder = BlockTypeFolder(blockType);
    doc.SetObjParam(m_sound, GUID_PxdLeftOffset, UNIPARAM::FromInt(leftOffset));
    doc.SetObjParam(m_sound, GUID_PxdRightOffset, UNIPARAM::FromInt(rightOffset));
    doc.SetObjParam(m_sound, GUID_PxdLeftSize, UNIPARAM::FromInt(leftSize));
    doc.SetObjParam(m_sound, GUID_PxdRightSize, UNIPARAM::FromInt(rightSize));
    doc.SetObjParam(m_sound, GUID_PxdBarLength, UNIPARAM::FromDouble(dataSize));
    doc.SetObjParam(m_sound, GUID_PxdPathVariable, Text(folder ? *folder : std::string()));
    doc.SetObjParam(m_sound, GUID_PxdPathConstant, Text(path));
    doc.SetObjParam(m_sound, GUID_PxdPathType, UNIPARAM::FromInt(blockType));
    doc.SetObjParam(m_sound, GUID_PxdFileName, Text(m_filePath));
    doc.SetObjParam(m_sound, GUID_PxdLoad, UNIPARAM::FromDouble(1.0));
  } else {
    m_sound = doc.GetPropertyObj(m_sampleName.c_str());
  }
  doc.SetPropertyObj(m_object, GUID_WaveClipSlot, m_sound);
}

void CClip::ReleaseSound(ILoaderTarget& doc) {
  if (m_object && m_sound) doc.SetPropertyObj(m_object, GUID_WaveClipSlot, nullptr);
  if (m_sound) {
    // The sound entered under the file path (else the sample name) goes once
    // no slot holds it; each name is looked up once.
    const auto unheld = [&doc](const std::string& name) -> void* {
      void* prop = name.empty() ? nullptr : doc.GetPropertyObj(name.c_str());
      return prop && doc.GetNumPropertyObjRefs(prop) == 0 ? prop : nullptr;
    };
    void* prop = unheld(m_filePath);
    // The file path is checked first; the sample name is tried only when the file path gives no
    // unheld object.
    if (!prop) prop = unheld(m_sampleName);
    if (prop) doc.DestroyPropertyObj(prop);
  }
  // m_sound is cleared even when the object stays because something else still holds it.
  m_sound = nullptr;
}

void CClip::SetColour(ILoaderTarget& doc, int32_t colour) {
  // -1 leaves m_colour and the document unchanged; m_colour starts at -1.
  if (colour == -1) return;
  m_colour = colour;
  doc.SetObjParam(m_object, GUID_ClipColourRgb, UNIPARAM::FromInt(colour));
}

void CClip::ReadStrokeSlots(ILoaderTarget& doc, ClipSlotMap& entry, void* location,
                            int32_t rowCount) {
  void* stroke = doc.GetArrangeObjAt(m_object, location);
  entry.SetObject(stroke);
  entry.SetStrokeType(m_strokeType);
  entry.SetLocation(location);
  // Document positions are in beats and step slots in quarter beats: position 1.5 becomes step 6.
  PutSlot(entry, kStrokeStepSlot, doc.GetPosition(m_object, location) * 4.0);
  double length = doc.GetLength(m_object, location);
  // A drum stroke 2 beats long in the document reads back as length 2 * 0.125 * 4 = 1. This
  // matches AddStroke, which places a pad stroke of length 1 as 1 * 8 * 0.25 = 2 beats.
  if (m_strokeType == GUID_DrumStroke) length *= 0.125;
  PutSlot(entry, kStrokeLengthSlot, length * 4.0);

  // -1.0 is the default that stands for no pitch parameter.
  const double pitch = DoubleParam(doc, stroke, GUID_HyperStrokePitch, -1.0);
  if (pitch != -1.0) {
    // A pitch that is no positive number gives no row.
    int32_t row = 0;
    // This inverts RowPitch, and the added 0.5 makes the cut round: with rowCount 25, pitch 2
    // gives 12 - 12 + 0.5 → row 0, and pitch 0.5 gives 24.5 → row 24.
    if (pitch > 0.0 && CutToInt(rowCount / 2 - 12.0 * std::log2(pitch) + 0.5, row))
      PutSlot(entry, kStrokeRowSlot, row);
  }
  const double accent = DoubleParam(doc, stroke, GUID_HyperStrokeAccent, -1.0);
  // Accent and slide each have their own absent value, -1.0 and -2.0, and only values other than
  // these are stored.
  if (!SameBits(accent, -1.0)) PutSlot(entry, kStrokeAccentSlot, accent);
  const double slide = DoubleParam(doc, stroke, GUID_HyperStrokeSlide, -2.0);
  if (!SameBits(slide, -2.0)) PutSlot(entry, kStrokeSlideSlot, slide);

  // For drum strokes the first child is the pad. Its location is kept as the pad slot's handle,
  // and its pad index, when present, replaces any row taken from the pitch.
  if (m_strokeType == GUID_DrumStroke && doc.GetChildPosCnt(stroke) > 0) {
    void* padLocation = doc.GetChildPos(stroke, 0);
    auto record = std::make_unique<SlotRecord>();
    record->position = 0.0;
    record->handle = padLocation;
    entry.Add(nullptr, std::move(record), kStrokePadSlot, kNoSlotValue);
    const double pad =
        DoubleParam(doc, doc.GetArrangeObjAt(stroke, padLocation), GUID_DrumPadIndex, -1.0);
    if (pad != -1.0) PutSlot(entry, kStrokeRowSlot, pad);
  }
}

void CClip::LoadStrokes(ILoaderTarget& doc, int32_t rowCount) {
  if (IsNone(m_strokeType)) return;
  ClearStrokes(doc);
  // m_busy is held for the whole read, so StrokeInserted ignores document reports meanwhile.
  BusyScope busy(m_busy);
  Quietly("The strokes of a clip could not be read", [&] {
    const int count = doc.GetChildPosCnt(m_object);
    // A failure part way through leaves the entries read so far in the list.
    for (int i = 0; i < count; ++i) {
      auto entry = std::make_unique<ClipSlotMap>();
      ReadStrokeSlots(doc, *entry, doc.GetChildPos(m_object, i), rowCount);
      m_strokes.push_back(std::move(entry));
    }
  });
}

void CClip::AddStroke(ILoaderTarget& doc, std::unique_ptr<ClipSlotMap> entry, int32_t row,
                      int32_t length, double pitch, void* padSound) {
  if (!entry) return;
  BusyScope busy(m_busy);
  Quietly("A stroke could not be placed", [&] {
    entry->SetStrokeType(m_strokeType);
    entry->SetObject(doc.CreateArrangeObj(m_strokeType));
    PutSlot(*entry, kStrokeLengthSlot, length);
    if (pitch != -1.0) {
      auto record = std::make_unique<SlotRecord>();
      record->position = row;
      record->param = GUID_HyperStrokePitch;
      entry->Add(&doc, std::move(record), kStrokeRowSlot, pitch);
    }
    double placed = length;
    if (padSound) {
      // The pad sound goes under the new stroke at position 0 before the stroke itself is placed
      // in the clip.
      void* padLocation = doc.InsertArrangeObj(padSound, entry->GetObject(), 0.0, 0.0, 0.0);
      auto record = std::make_unique<SlotRecord>();
      record->position = 0.0;
      record->handle = padLocation;
      entry->Add(nullptr, std::move(record), kStrokePadSlot, kNoSlotValue);
      // With a pad, length 4 becomes 32 quarter beats, that is 8 beats; without one, length 4
      // lasts 1 beat.
      placed = length * 8.0;
    }
    // The step comes from the slot the caller set: step 6 places the stroke at 1.5 beats.
    const double step = entry->GetPosition(kStrokeStepSlot);
    entry->SetLocation(
        doc.InsertArrangeObj(entry->GetObject(), m_object, step * 0.25, placed * 0.25, m_offset));
    // The entry is listed only after both inserts succeed; after a failure it is not in the list.
    m_strokes.push_back(std::move(entry));
  });
}

void CClip::RemoveStroke(ILoaderTarget& doc, ClipSlotMap* entry) {
  // Entries are matched by pointer; an entry that is not listed changes nothing.
  for (auto it = m_strokes.begin(); it != m_strokes.end(); ++it) {
    if (it->get() != entry) continue;
    Quietly("A stroke could not be removed", [&] {
      doc.RemoveArrangeObj(m_object, entry->GetLocation());
      doc.DestroyArrangeObj(entry->GetObject());
      // The erase follows the document calls, so a failure in them keeps the entry listed; the
      // return right after keeps the erased iterator from being used.
      m_strokes.erase(it);
    });
    return;
  }
}

void CClip::ClearStrokes(ILoaderTarget& doc) {
  Quietly("The strokes of a clip could not be removed", [&] {
    while (!m_strokes.empty()) {
      // Each entry leaves the list before its document calls, so a failure stops with the failed
      // entry gone and the rest still listed.
      std::unique_ptr<ClipSlotMap> entry = std::move(m_strokes.front());
      m_strokes.erase(m_strokes.begin());
      doc.RemoveArrangeObj(m_object, entry->GetLocation());
      doc.DestroyArrangeObj(entry->GetObject());
    }
  });
}

ClipSlotMap* CClip::FindStroke(int32_t row, int32_t step) const {
  // Positions are compared exactly with the given row and step, and the first match wins.
  for (const auto& entry : m_strokes)
    if (entry->GetPosition(kStrokeRowSlot) == row && entry->GetPosition(kStrokeStepSlot) == step)
      return entry.get();
  return nullptr;
}

StrokeCell CClip::StrokeInserted(ILoaderTarget& doc, void* location, bool replace,
                                 int32_t rowCount) {
  StrokeCell cell;
  // While busy or without a stroke type, the answer is the default cell, row -1.
  if (m_busy || IsNone(m_strokeType)) return cell;
  Quietly("A stroke could not be read", [&] {
    for (auto it = m_strokes.begin(); it != m_strokes.end(); ++it) {
      if ((*it)->GetLocation() != location) continue;
      // A location already listed is kept without replace, and the lambda returns with row -1.
      // With replace, the old entry is dropped and read again from the document.
      if (!replace) return;
      m_strokes.erase(it);
      break;
    }
    auto entry = std::make_unique<ClipSlotMap>();
    ReadStrokeSlots(doc, *entry, location, rowCount);
    cell = CellOf(*entry);
    m_strokes.push_back(std::move(entry));
  });
  return cell;
}

// Only the list changes, since the document has already removed the object; an unknown object
// gives row -1.
StrokeCell CClip::StrokeRemoved(ILoaderTarget&, void* strokeObject) {
  StrokeCell cell;
  for (auto it = m_strokes.begin(); it != m_strokes.end(); ++it) {
    if ((*it)->GetObject() != strokeObject) continue;
    cell = CellOf(**it);
    m_strokes.erase(it);
    break;
  }
  return cell;
}

}  // namespace vandrel
