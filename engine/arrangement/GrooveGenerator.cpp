/*
 * Keeps a groove generator's drum pads and its step matrix in the document. Each pad record ties
 * an arrange object (the pad object) to a sample wave property object held in its wave clip slot,
 * plus a CClip that notes the file path and sample name, and remembered settings that
 * ApplyPadSettings writes again onto each new sound. CreatePads either builds placeholder pads or
 * reads them back from a pad container the track holds past kLastLoadedPosition, and SavePads
 * writes them into that container as one stroke per pad. Edits that create or swap objects run
 * under ControllerQuiet, so the controller's notification handlers ignore them. PadInMatrixToggle
 * adds or removes strokes in the current clip and keeps the matrix cells in step, while
 * s_padSoundCounter is shared by every instance and reset by CreatePads.
 */
#include "arrangement/GrooveGenerator.h"

#include <cstdio>

#include "arrangement/DocCommandInterpreter.h"
#include "arrangement/ObjectParams.h"
#include "arrangement/RoutineGuard.h"
#include "arrangement/SamplePaths.h"
#include "arrangement/SongTempo.h"
#include "interfaces/ZvGuids.h"
#include "zvac/ZvException.h"

namespace vandrel {

using namespace quillet;

namespace {

// Numbers the sound objects of pads whose sample another pad already uses.
int s_padSoundCounter = -1;

// Bytes of 44100 Hz 16-bit stereo.
constexpr double kBytesPerSecond = 176400.0;

UNIPARAM Text(const std::string& text) { return UNIPARAM::FromText(text.c_str()); }

// Each new pad sound replaces the pad's clip wholesale with one of these; the unique_ptr
// assignment destroys the old clip.
std::unique_ptr<CClip> PadClip(const std::string& filePath, const std::string& sampleName) {
  auto clip = std::make_unique<CClip>();
  clip->SetFilePath(filePath);
  clip->SetSampleName(sampleName.c_str());
  return clip;
}

// The placeholder path of a pad: "SomeName", the pad's letter, "ini".
std::string PlaceholderPath(int32_t pad) {
  // Pad 0 gives "SomeNameAini" and pad 27 gives "SomeNameBini" (27 % 26 = 1), so pad numbers past
  // 25 reuse letters.
  return std::string("SomeName") + static_cast<char>('A' + pad % 26) + "ini";
}

}  // namespace

CGrooveGenerator::CGrooveGenerator()
    : CMatrixGenerator(GUID_DrumTrack, GUID_DrumClip, GUID_DrumStroke, kPadCount, kGrooveSteps) {}

// Returns early when no document is reachable, which leaves the clips and pads untouched;
// otherwise the clips go before the pads.
CGrooveGenerator::~CGrooveGenerator() {
  if (!GetDocumentHolder() || !GetDocumentHolder()->Get()) return;
  RemoveAllClips(false);
  ReleasePads();
}

// ---- the pads ------------------------------------------------------------------------

int32_t CGrooveGenerator::CreatePads(bool fromMix) {
  return Guarded<int32_t>(-1, [&] {
    ControllerQuiet quiet(m_controller);
    // Restarting at -1 means the next numbered sound name gets the suffix 000.
    s_padSoundCounter = -1;
    if (fromMix) return LoadPadsFromMix();
    m_pads.clear();
    m_pads.resize(static_cast<size_t>(m_rows));
    for (int32_t pad = 0; pad < m_rows; ++pad) InitPad(pad);
    return 0;
  });
}

// Expects a fresh record, because it overwrites sound, clip and pad object without releasing them.
// The new pad object holds the placeholder sound in its slot and carries its pad number as
// DrumPadIndex.
void CGrooveGenerator::InitPad(int32_t pad) {
  ILoaderTarget& doc = Doc();
  PadRecord& p = m_pads[static_cast<size_t>(pad)];
  const std::string path = PlaceholderPath(pad);
  p.sound = doc.CreatePropertyObj(GUID_SampleWave, path.c_str());
  p.clip = PadClip(path, std::string());
  p.padObject = doc.CreateArrangeObj(GUID_SampleWave);
  doc.SetPropertyObj(p.padObject, GUID_WaveClipSlot, p.sound);
  doc.SetObjParam(p.padObject, GUID_DrumPadIndex, UNIPARAM::FromDouble(pad));
}

int32_t CGrooveGenerator::ReleasePads() {
  // With no pads it answers 1 and touches nothing.
  if (m_pads.empty()) return 1;
  const int32_t result = Guarded<int32_t>(-1, [&] {
    ControllerQuiet quiet(m_controller);
    ILoaderTarget& doc = Doc();
    for (PadRecord& p : m_pads) {
      // Only the slots are emptied; the pad objects stay. A sound is destroyed only when
      // IsPropertyLoaded answers 0 for its file path.
      if (p.padObject) doc.SetPropertyObj(p.padObject, GUID_WaveClipSlot, nullptr);
      if (!p.sound) continue;
      const char* path = doc.GetPropertyFilePath(p.sound);
      if (path && doc.IsPropertyLoaded(path) == 0) doc.DestroyPropertyObj(p.sound);
    }
    return 0;
  });
  // The records are cleared whatever Guarded returned, so they are gone even if the loop stopped
  // partway.
  m_pads.clear();
  return result;
}

// Called from CreatePads with the controller already quiet. A container must be the track's last
// child, lie past kLastLoadedPosition and hold more than 15 children; a last child there with 12
// children is ignored and every pad becomes a placeholder, as it does when the track object is
// null.
int32_t CGrooveGenerator::LoadPadsFromMix() {
  ILoaderTarget& doc = Doc();
  void* container = nullptr;
  const int count = m_trackObject ? doc.GetChildPosCnt(m_trackObject) : 0;
  if (count > 0) {
    void* last = doc.GetChildPos(m_trackObject, count - 1);
    void* object = doc.GetArrangeObjAt(m_trackObject, last);
    if (doc.GetPosition(m_trackObject, last) > kLastLoadedPosition &&
        doc.GetChildPosCnt(object) > 15)
      container = object;
  }
  if (!container) {
    m_pads.clear();
    m_pads.resize(static_cast<size_t>(m_rows));
    for (int32_t pad = 0; pad < m_rows; ++pad) InitPad(pad);
    return 0;
  }
  m_pads.clear();
  m_pads.resize(static_cast<size_t>(m_rows));
  // Strokes beyond m_rows are ignored, and pads beyond the strokes the container holds get
  // placeholders.
  const int children = std::min(doc.GetChildPosCnt(container), m_rows);
  for (int32_t pad = 0; pad < m_rows; ++pad) {
    PadRecord& p = m_pads[static_cast<size_t>(pad)];
    void* stroke =
        pad < children ? doc.GetArrangeObjAt(container, doc.GetChildPos(container, pad)) : nullptr;
    // Pad i reads its pad object from the first child of the stroke at child index i.
    if (stroke && doc.GetChildPosCnt(stroke) > 0)
      p.padObject = doc.GetArrangeObjAt(stroke, doc.GetChildPos(stroke, 0));
    if (!p.padObject) {
      // A pad the mix does not hold gets the placeholder.
      InitPad(pad);
      continue;
    }
    p.sound = doc.GetPropertyObj(p.padObject, GUID_WaveClipSlot);
    const char* path = p.sound ? doc.GetPropertyFilePath(p.sound) : nullptr;
    // Read-back pads get a clip whose sample name is the sound's file path and whose file path is
    // empty; the remembered settings are not read from the document.
    p.clip = PadClip(std::string(), path ? path : "");
  }
  return 0;
}

// Needs a non-null m_trackObject, which SavePads checks before calling. Unlike LoadPadsFromMix, it
// accepts a last child with any number of children.
void* CGrooveGenerator::PadContainer() {
  ILoaderTarget& doc = Doc();
  const int count = doc.GetChildPosCnt(m_trackObject);
  if (count == 0) return nullptr;
  void* last = doc.GetChildPos(m_trackObject, count - 1);
  if (doc.GetPosition(m_trackObject, last) <= kLastLoadedPosition) return nullptr;
  void* container = doc.GetArrangeObjAt(m_trackObject, last);
  // Counting back from the second-last child, it stops at the first child that lies at or before
  // kLastLoadedPosition. Every child it passes is emptied, removed and destroyed, so only the last
  // child remains as the container.
  for (int i = count - 2; i >= 0; --i) {
    void* location = doc.GetChildPos(m_trackObject, i);
    if (doc.GetPosition(m_trackObject, location) <= kLastLoadedPosition) break;
    void* extra = doc.GetArrangeObjAt(m_trackObject, location);
    doc.EmptyArrangeObj(extra);
    doc.RemoveArrangeObj(m_trackObject, location);
    doc.DestroyArrangeObj(extra);
  }
  return container;
}

// A generator without a track object answers 0 and writes nothing.
int32_t CGrooveGenerator::SavePads() {
  if (!m_trackObject) return 0;
  return Guarded<int32_t>(-1, [&] {
    ControllerQuiet quiet(m_controller);
    ILoaderTarget& doc = Doc();
    void* container = PadContainer();
    if (container) {
      doc.EmptyArrangeObj(container);
    } else {
      container = doc.CreateArrangeObj(GUID_DrumClip);
      // A new container has length 4.0 and lies at kPadContainerPosition, past
      // kLastLoadedPosition, where PadContainer and LoadPadsFromMix look for it.
      doc.InsertArrangeObj(container, m_trackObject, kPadContainerPosition, 4.0, 0.0);
    }
    for (const PadRecord& p : m_pads) {
      void* stroke = doc.CreateArrangeObj(GUID_DrumStroke);
      // Each pad gets its own new stroke of length 0.25 holding the pad object at length 1.0; a
      // pad without an object still gets an empty stroke.
      doc.InsertArrangeObj(stroke, container, 0.0, 0.25, 0.0);
      if (p.padObject) doc.InsertArrangeObj(p.padObject, stroke, 0.0, 1.0, 0.0);
    }
    return 0;
  });
}

// A pad is left alone when its stored path variable already equals the folder its block type now
// maps to. A missing folder counts as the empty string.
void CGrooveGenerator::RefreshPadPaths() {
  Guarded<int>(0, [&] {
    ILoaderTarget& doc = Doc();
    for (int32_t pad = 0; pad < static_cast<int32_t>(m_pads.size()); ++pad) {
      PadRecord& p = m_pads[static_cast<size_t>(pad)];
      if (!p.sound || !p.clip) continue;
      const int32_t blockType = IntParam(doc, p.sound, GUID_PxdPathType, -1);
      const std::string* folder = BlockTypeFolder(blockType);
      const std::string wanted = folder ? *folder : std::string();
      if (TextParam(doc, p.sound, GUID_PxdPathVariable) == wanted) continue;
      // A non-zero PxdLoad marks a sound made by SetPadPxdSound.
      if (DoubleParam(doc, p.sound, GUID_PxdLoad, 0.0) != 0.0) {
        UpdateClipPath(p.sound, *p.clip, blockType);
      } else {
        // A wave: the pad takes the file from the block type's new folder.
        const std::string constant = TextParam(doc, p.sound, GUID_PxdPathConstant);
        // Copied out because SetPadWaveSound replaces p.clip.
        const std::string name = p.clip->GetSampleName();
        // Emptying the path means SetPadWaveSound's same-file check no longer sees the old path,
        // so it does not return early unless the constant path is empty.
        p.clip->SetFilePath(std::string());
        SetPadWaveSound(pad, name, constant, blockType);
      }
    }
    return 0;
  });
}

// Re-reads the sound from the pad object's slot after it changed elsewhere. Unknown or null pad
// objects are ignored, and an empty slot leaves the clip's path empty.
void CGrooveGenerator::PadSoundChanged(void* padObject) {
  Guarded<int>(0, [&] {
    const int32_t pad = FindPad(padObject);
    if (pad < 0) return 0;
    ILoaderTarget& doc = Doc();
    PadRecord& p = m_pads[static_cast<size_t>(pad)];
    p.sound = doc.GetPropertyObj(padObject, GUID_WaveClipSlot);
    const char* path = p.sound ? doc.GetPropertyFilePath(p.sound) : nullptr;
    if (p.clip) p.clip->SetFilePath(path ? path : "");
    return 0;
  });
}

// ---- pad sounds ----------------------------------------------------------------------

int32_t CGrooveGenerator::SetPadSound(int32_t pad, const std::string& sampleName,
                                      const std::string& path, bool isWave, int32_t blockType,
                                      int32_t length, int32_t leftOffset, int32_t leftSize,
                                      int32_t rightOffset, int32_t rightSize) {
  // Out-of-range pads answer -1, and a wave ignores the length, offset and size arguments.
  if (!IsPad(pad)) return -1;
  return isWave ? SetPadWaveSound(pad, sampleName, path, blockType)
                : SetPadPxdSound(pad, sampleName, path, blockType, length, leftOffset, leftSize,
                                 rightOffset, rightSize);
}

// The pad must be valid, which SetPadSound checks before calling.
int32_t CGrooveGenerator::SetPadPxdSound(int32_t pad, const std::string& sampleName,
                                         const std::string& path, int32_t blockType, int32_t length,
                                         int32_t leftOffset, int32_t leftSize, int32_t rightOffset,
                                         int32_t rightSize) {
  return Guarded<int32_t>(-1, [&] {
    ControllerQuiet quiet(m_controller);
    ILoaderTarget& doc = Doc();
    PadRecord& p = m_pads[static_cast<size_t>(pad)];
    const std::string oldName = p.clip ? p.clip->GetSampleName() : std::string();
    // Choosing the sample the pad already has changes nothing; an empty old name never matches.
    if (!oldName.empty() && oldName == sampleName) return 0;
    // A path that would leave the block type's folder is refused.
    const std::optional<std::string> full = FolderForBlockType(blockType, path);
    // Both refusals happen before any document change.
    if (!full || sampleName.empty()) return -1;
    std::string soundPath = sampleName;
    // When a property already has this name, a counter suffix is added. Starting from -1, "Kick"
    // becomes "Kick000", then "Kick001", and after 999 the counter wraps to 000. Three digits and
    // the terminator fit the 8-byte buffer.
    if (doc.IsPropertyLoaded(sampleName.c_str()) != -1) {
      char number[8];
      s_padSoundCounter = (s_padSoundCounter + 1) % 1000;
      std::snprintf(number, sizeof number, "%03d", s_padSoundCounter);
      soundPath += number;
    }
    void* sound = doc.CreatePropertyObj(GUID_SampleWave, soundPath.c_str());
    const std::string* folder = BlockTypeFolder(blockType);
    int32_t bytes = 0;
    // At a beat rate of 120 and a length of 4, the value is 0.5 * 4 * 176400 = 352800.
    CutToInt32(60.0 / SongBeatRate() * length * kBytesPerSecond, bytes);
    doc.SetObjParam(sound, GUID_PxdPathType, UNIPARAM::FromInt(blockType));
    doc.SetObjParam(sound, GUID_PxdLeftOffset, UNIPARAM::FromInt(leftOffset));
    doc.SetObjParam(sound, GUID_PxdRightOffset, UNIPARAM::FromInt(rightOffset));
    doc.SetObjParam(sound, GUID_PxdLeftSize, UNIPARAM::FromInt(leftSize));
    doc.SetObjParam(sound, GUID_PxdRightSize, UNIPARAM::FromInt(rightSize));
    doc.SetObjParam(sound, GUID_PxdBarLength, UNIPARAM::FromDouble(bytes));
    doc.SetObjParam(sound, GUID_PxdPathVariable, Text(folder ? *folder : std::string()));
    doc.SetObjParam(sound, GUID_PxdPathConstant, Text(path));
    doc.SetObjParam(sound, GUID_PxdFileName, Text(*full));
    doc.SetObjParam(sound, GUID_PxdLoad, UNIPARAM::FromDouble(1.0));
    doc.SetPropertyObj(p.padObject, GUID_WaveClipSlot, nullptr);
    doc.SetPropertyObj(p.padObject, GUID_WaveClipSlot, sound);
    p.sound = sound;
    p.clip = PadClip(*full, soundPath);
    ApplyPadSettings(pad);
    // The old sound is found by its name and destroyed only after the pad holds the new one, and
    // only when IsPropertyLoaded answers 0.
    if (!oldName.empty() && doc.IsPropertyLoaded(oldName.c_str()) == 0)
      doc.DestroyPropertyObj(doc.GetPropertyObj(oldName.c_str()));
    return 0;
  });
}

// The pad must be valid; SetPadSound and RefreshPadPaths only pass existing indices. Here the old
// sound is released before the new one is created, and the new sound is named by its full path.
int32_t CGrooveGenerator::SetPadWaveSound(int32_t pad, const std::string& sampleName,
                                          const std::string& path, int32_t blockType) {
  return Guarded<int32_t>(-1, [&] {
    ControllerQuiet quiet(m_controller);
    ILoaderTarget& doc = Doc();
    PadRecord& p = m_pads[static_cast<size_t>(pad)];
    const std::optional<std::string> full = FolderForBlockType(blockType, path);
    if (!full) return -1;
    // The same file again changes nothing.
    if (p.clip && (p.clip->GetFilePath() == path || p.clip->GetFilePath() == *full)) return 0;
    doc.SetPropertyObj(p.padObject, GUID_WaveClipSlot, nullptr);
    if (p.sound) {
      const char* old = doc.GetPropertyFilePath(p.sound);
      if (old && *old && doc.IsPropertyLoaded(old) == 0) doc.DestroyPropertyObj(p.sound);
    }
    void* sound = doc.CreatePropertyObj(GUID_SampleWave, full->c_str());
    const std::string* folder = BlockTypeFolder(blockType);
    doc.SetObjParam(sound, GUID_PxdPathType, UNIPARAM::FromInt(blockType));
    doc.SetObjParam(sound, GUID_PxdPathVariable, Text(folder ? *folder : std::string()));
    doc.SetObjParam(sound, GUID_PxdPathConstant, Text(path));
    doc.SetPropertyObj(p.padObject, GUID_WaveClipSlot, sound);
    p.sound = sound;
    p.clip = PadClip(*full, sampleName);
    ApplyPadSettings(pad);
    return 0;
  });
}

// A panorama of -2 and a volume or pitch of -1 mean unset, so the new sound keeps its own values
// for those. Reverse goes on the pad object and FX use goes on the sound, and both are always
// written.
void CGrooveGenerator::ApplyPadSettings(int32_t pad) {
  ILoaderTarget& doc = Doc();
  const PadRecord& p = m_pads[static_cast<size_t>(pad)];
  if (p.panorama != -2.0)
    doc.SetObjParam(p.sound, GUID_PadPanorama, UNIPARAM::FromDouble(p.panorama));
  if (p.volume != -1.0) doc.SetObjParam(p.sound, GUID_PadVolume, UNIPARAM::FromDouble(p.volume));
  if (p.pitch != -1.0) doc.SetObjParam(p.sound, GUID_PadPitch, UNIPARAM::FromDouble(p.pitch));
  doc.SetObjParam(p.padObject, GUID_PadReverse, UNIPARAM::FromInt(p.reverse ? 1 : 0));
  doc.SetObjParam(p.sound, GUID_PadUseFX, UNIPARAM::FromInt(p.useFx ? 1 : 0));
}

// ---- pad settings ----------------------------------------------------------------------

int32_t CGrooveGenerator::SetPadNumber(int32_t pad, double PadRecord::*remembered,
                                       const ZVGUID& param, double value) {
  // The member pointer lets the record remember the value, so ApplyPadSettings can carry it to a
  // later sound. The value is also written on the current sound.
  if (!IsPad(pad)) return -1;
  return Guarded<int32_t>(-1, [&] {
    PadRecord& p = m_pads[static_cast<size_t>(pad)];
    p.*remembered = value;
    Doc().SetObjParam(p.sound, param, UNIPARAM::FromDouble(value));
    return 0;
  });
}

// Reads the document, not the record; -1 answers both an invalid pad and a missing value.
double CGrooveGenerator::GetPadNumber(int32_t pad, const ZVGUID& param) {
  if (!IsPad(pad)) return -1.0;
  return Guarded<double>(-1.0, [&] {
    return DoubleParam(Doc(), m_pads[static_cast<size_t>(pad)].sound, param, -1.0);
  });
}

int32_t CGrooveGenerator::SetPadVolume(int32_t pad, double value) {
  return SetPadNumber(pad, &PadRecord::volume, GUID_PadVolume, value);
}
int32_t CGrooveGenerator::SetPadPitch(int32_t pad, double value) {
  return SetPadNumber(pad, &PadRecord::pitch, GUID_PadPitch, value);
}
int32_t CGrooveGenerator::SetPadPanorama(int32_t pad, double value) {
  return SetPadNumber(pad, &PadRecord::panorama, GUID_PadPanorama, value);
}
double CGrooveGenerator::GetPadVolume(int32_t pad) { return GetPadNumber(pad, GUID_PadVolume); }
double CGrooveGenerator::GetPadPitch(int32_t pad) { return GetPadNumber(pad, GUID_PadPitch); }
double CGrooveGenerator::GetPadPanorama(int32_t pad) { return GetPadNumber(pad, GUID_PadPanorama); }

// The record keeps a bool while the document gets the raw value. For example, 5 is written as 5
// and remembered as true, so ApplyPadSettings later writes 1.
int32_t CGrooveGenerator::SetPadFX(int32_t pad, int32_t value) {
  if (!IsPad(pad)) return -1;
  return Guarded<int32_t>(-1, [&] {
    PadRecord& p = m_pads[static_cast<size_t>(pad)];
    p.useFx = value != 0;
    Doc().SetObjParam(p.sound, GUID_PadUseFX, UNIPARAM::FromInt(value));
    return 0;
  });
}

int32_t CGrooveGenerator::GetPadFX(int32_t pad) {
  if (!IsPad(pad)) return -1;
  return Guarded<int32_t>(-1, [&] {
    return IntParam(Doc(), m_pads[static_cast<size_t>(pad)].sound, GUID_PadUseFX, -1);
  });
}

// Unlike SetPadFX, both the record and the document get 0 or 1.
int32_t CGrooveGenerator::SetPadReverse(int32_t pad, int32_t on) {
  if (!IsPad(pad)) return -1;
  return Guarded<int32_t>(-1, [&] {
    PadRecord& p = m_pads[static_cast<size_t>(pad)];
    p.reverse = on != 0;
    Doc().SetObjParam(p.padObject, GUID_PadReverse, UNIPARAM::FromInt(on != 0 ? 1 : 0));
    return 0;
  });
}

int32_t CGrooveGenerator::GetPadReverse(int32_t pad) {
  if (!IsPad(pad)) return -1;
  return Guarded<int32_t>(-1, [&] {
    return IntParam(Doc(), m_pads[static_cast<size_t>(pad)].padObject, GUID_PadReverse, -1);
  });
}

std::optional<std::string> CGrooveGenerator::GetPadSoundPath(int32_t pad) {
  if (!IsPad(pad)) return std::nullopt;
  return Guarded<std::optional<std::string>>(std::nullopt, [&]() -> std::optional<std::string> {
    void* sound = m_pads[static_cast<size_t>(pad)].sound;
    const char* path = sound ? Doc().GetPropertyFilePath(sound) : nullptr;
    if (!path) return std::nullopt;
    return std::string(path);
  });
}

// Previews the pad object in the context of the generator's track object.
int32_t CGrooveGenerator::PlayPad(int32_t pad) {
  if (!IsPad(pad)) return -1;
  return Guarded<int32_t>(-1, [&] {
    Doc().Preview(m_trackObject, m_pads[static_cast<size_t>(pad)].padObject);
    return 0;
  });
}

// Linear search; null and unknown objects give -1.
int32_t CGrooveGenerator::FindPad(void* padObject) const {
  if (!padObject) return -1;
  for (size_t i = 0; i < m_pads.size(); ++i)
    if (m_pads[i].padObject == padObject) return static_cast<int32_t>(i);
  return -1;
}

// ---- the matrix --------------------------------------------------------------------------

int32_t CGrooveGenerator::PadInMatrixToggle(int32_t pad, int32_t step, int32_t on) {
  // Cell(pad, step) != 0 counts as set, so asking for the state a cell already has changes no
  // stroke. Removing a stroke that FindStroke cannot find answers -1 and leaves the cell as it
  // was.
  if (!IsPad(pad) || !InMatrix(pad, step)) return -1;
  return Guarded<int32_t>(-1, [&] {
    ControllerQuiet quiet(m_controller);
    EnsureClip();
    ILoaderTarget& doc = Doc();
    int32_t result = 0;
    const bool set = Cell(pad, step) != 0;
    if (set && on == 0) {
      ClipSlotMap* entry = m_currentClip->FindStroke(pad, step);
      if (!entry) {
        result = -1;
      } else {
        RaiseSceneClipFlag();
        m_currentClip->RemoveStroke(doc, entry);
        SetCell(pad, step, 0);
      }
    } else if (!set && on != 0) {
      RaiseSceneClipFlag();
      auto entry = std::make_unique<ClipSlotMap>();
      // For pad 3 and step 7, this gives a record at position 3 in the row slot and one at
      // position 7 in the step slot.
      for (auto [slot, value] : {std::pair{kStrokeRowSlot, pad}, {kStrokeStepSlot, step}}) {
        auto record = std::make_unique<SlotRecord>();
        record->position = value;
        entry->Add(nullptr, std::move(record), slot, kNoSlotValue);
      }
      m_currentClip->AddStroke(doc, std::move(entry), pad, 1, -1.0,
                               m_pads[static_cast<size_t>(pad)].padObject);
      // If the new stroke cannot be found, this throws, so the cell is never marked.
      if (!m_currentClip->FindStroke(pad, step))
        throw zvac::CZvMessageException("A pad stroke could not be placed");
      SetCell(pad, step, kCellNote);
    }
    // Runs on every path that ends normally: after an add, after a removal, after a failed removal
    // and when nothing changed.
    RenameIfCopy();
    return result;
  });
}

}  // namespace vandrel
