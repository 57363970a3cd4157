// The bridge's generator methods: the sounds of the groove, hyper, bass and
// chord generators taken from the sample catalogue, and the generators' pads,
// keys, matrices and playback.
#include <cstdint>
#include <limits>
#include <string>

#include "bridge/BridgeFrame.h"
#include "bridge/zv_Vandrel.h"
#include "foundation/elementbridge/SkinEngine.h"
#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "foundation/toolbox/RQToolBox2.h"

namespace korvan {

using namespace bridgeframe;

namespace {

constexpr int32_t kGlobalScope = 2;  // the persistence scope "Globale"
// SetGeneratorSound tests only for kHyper, so any other value acts as the bass generator.
constexpr int32_t kHyper = 1, kBass = 2;

// A pad volume above this, compared as single-precision numbers, is cut to it.
constexpr double kPadVolumeLimit = 0.99;

// Compares in single precision, so 0.995 counts as above and is cut to 0.99 while 0.99 itself is
// not; a value above the largest float is always above, and one below the most negative float or
// NaN never is.
bool AbovePadVolumeLimit(double volume) {
  constexpr double kFloatMax = std::numeric_limits<float>::max();
  if (volume > kFloatMax) return true;  // too large for a single: above any limit
  return volume >= -kFloatMax && static_cast<float>(volume) > static_cast<float>(kPadVolumeLimit);
}

}  // namespace

// A catalogue sample as the engine takes a sound: a wave file, or its part
// of the sample block file (the right channel of a stereo one is in the
// bridge's right-channel members).
struct zv_Vandrel::SoundSource {
  // Stays 0 when the host is missing, which then looks up the empty record.
  int32_t index = 0;               // catalogue record; 0 the empty record
  SampleRecord* record = nullptr;  // null when the catalogue has no such record
  // True when the record has a wave path; the block offsets are then not used.
  bool wave = false;
  // Offset and size of the sample's data in the sample block file, from the record's pxdOffset and
  // pxdLength.
  int32_t leftOffset = 0;
  int32_t leftSize = 0;
  // Copied from the record's sampleLength.
  float length = 0;  // beats
};

zv_Vandrel::SoundSource zv_Vandrel::LookUpSound(const std::string& sample) {
  SoundSource source;
  Step([&] {
    if (Have(m_host, "host")) source.index = m_host->CatalogueIndex(sample);
  });
  Step([&] {
    if (!Have(m_host, "host")) return;
    // The record is looked up even for index 0; a null answer is reported.
    source.record = m_host->CatalogueRecord(source.index);
    if (source.record == nullptr) Report("no such catalogue record");
  });
  // Without a record the source keeps wave false and zero offsets, so callers take their
  // block-file branch with zeros.
  if (source.record == nullptr) return source;
  source.wave = !source.record->wavePath.empty();
  source.leftOffset = source.record->pxdOffset;
  source.leftSize = source.record->pxdLength;
  source.length = source.record->sampleLength;
  // A wave sample leaves the right-channel members untouched.
  if (source.wave) return source;

  // The right channel of a stereo sample is the next record's data; a
  // stereo record without one leaves the members as they were.
  if (source.record->stereo != 1) {
    // A mono sample clears the right channel so a previous stereo sample's right half is not sent
    // with it.
    rightChannelOffset = rightChannelSize = 0;
    return source;
  }
  int32_t nextIndex = 0;
  const SampleRecord* right = nullptr;
  // INT32_MAX has no following record; the overflow check skips the lookup and the report below
  // follows.
  if (!__builtin_add_overflow(source.index, 1, &nextIndex)) {
    Step([&] { right = m_host->CatalogueRecord(nextIndex); });
  }
  // Here the right-channel members keep whatever they held before.
  if (right == nullptr) {
    Report("no catalogue record after a left channel");
    return source;
  }
  rightChannelOffset = right->pxdOffset;
  rightChannelSize = right->pxdLength;
  return source;
}

namespace {

// The length as a whole number of beats; 0 when it is none.
int32_t WholeLength(float length) {
  // Rounds half to even, so 2.5 beats gives 2 and 3.5 gives 4; a length outside int32 is reported
  // and gives 0.
  int32_t whole = 0;
  if (!RoundToInt32(length, whole)) Report("sound length out of range");
  return whole;
}

// The sample block file as the engine takes it: its name only (its folder is
// registered for the block type).
std::string BlockFileName() {
  std::string name;
  // An empty name if FindFile throws.
  Step([&] { name = SharedToolBox2().FindFile(UniMatrix::sampleBlockFile); });
  return name;
}

}  // namespace

int32_t zv_Vandrel::R_SetMatrixDefaultSound(int32_t matrix, std::string& sample) {
  SoundSource s = LookUpSound(sample);
  // The wave branch runs even with audioPI off, where Engine sends nothing; the block branch needs
  // audioPI so the file lookup is skipped when nothing would be sent.
  if (s.wave) {
    Engine(&VandrelRoutines::SetMatrixDefaultSound, matrix, sample, s.record->wavePath, 1, 0, 0, 0,
           0, 1.0, -1);
  } else if (audioPI) {
    std::string file = BlockFileName();
    Engine(&VandrelRoutines::SetMatrixDefaultSound, matrix, sample, file, 0, s.leftOffset,
           s.leftSize, rightChannelOffset, rightChannelSize, static_cast<double>(s.length), 1);
  }
  return 0;
}

int32_t zv_Vandrel::R_GrooveSetPadSound(int16_t padNo, std::string& sample) {
  SoundSource s = LookUpSound(sample);
  // Widened to the int32 the routine takes.
  const int32_t pad = padNo;
  if (s.wave) {
    // The length is sent in whole beats here, where R_SetMatrixDefaultSound sends it as a double.
    Engine(&VandrelRoutines::GrooveSetPadSound, pad, sample, s.record->wavePath, 1,
           WholeLength(s.length), 0, 0, 0, 0, -1);
  } else if (audioPI) {
    std::string file = BlockFileName();
    Engine(&VandrelRoutines::GrooveSetPadSound, pad, sample, file, 0, WholeLength(s.length),
           s.leftOffset, s.leftSize, rightChannelOffset, rightChannelSize, 1);
  }
  return 0;
}

int32_t zv_Vandrel::SetGeneratorSound(int32_t generator, std::string& sample) {
  SoundSource s = LookUpSound(sample);
  // atBar is the hyper table for kHyper and the bass table otherwise.
  auto& atBar = generator == kHyper ? UniMatrix::hyperSoundAtBar : UniMatrix::bassSoundAtBar;
  const int32_t bar = UniMatrix::currentBar;
  // The sound is recorded at the current bar when it lies in 0..kSoundBars, and slot 0 is always
  // updated: at bar 3 both entries 3 and 0 get the catalogue index.
  if (bar >= 0 && bar <= UniMatrix::kSoundBars) atBar[static_cast<size_t>(bar)] = s.index;
  atBar[0] = s.index;
  Step([&] {
    // The sample's name is saved in the global scope under hgSamName or bgSamName, so a missing
    // record still has its name stored.
    RQPersistanceMaster2* persistence =
        Have(m_skin, "skin engine") ? m_skin->GetPersistenzmaster() : nullptr;
    if (Have(persistence, "persistence")) {
      persistence->SetPersistantValue(kGlobalScope, generator == kHyper ? "hgSamName" : "bgSamName",
                                      sample);
    }
  });

  // Both routines take the same arguments, so one call serves either generator.
  const auto routine =
      generator == kHyper ? &VandrelRoutines::HyperSetSound : &VandrelRoutines::BassSetSound;
  if (s.wave) {
    Engine(routine, sample, s.record->wavePath, 1, 0, 0, 0, 0, -1);
  } else if (audioPI) {
    // The block file is looked up by name only, as for the other generators.
    std::string file = BlockFileName();
    Engine(routine, sample, file, 0, s.leftOffset, s.leftSize, rightChannelOffset, rightChannelSize,
           1);
  }
  return 0;
}

int32_t zv_Vandrel::R_HyperSetSound(std::string& sample) {
  return SetGeneratorSound(kHyper, sample);
}

int32_t zv_Vandrel::R_BassSetSound(std::string& sample) { return SetGeneratorSound(kBass, sample); }

int32_t zv_Vandrel::R_ChordSetSound(std::string& sample) {
  SoundSource s = LookUpSound(sample);
  if (s.wave) {
    Engine(&VandrelRoutines::ChordSetSound, s.record->wavePath, 1, 0, 0, 0, 0,
           WholeLength(s.length));
    return 0;
  }
  // The chord generator keeps its block sound here: a sample at offset 0
  // (none found) sends the one remembered before.
  if (s.leftOffset != 0) {
    // Unlike the other generators, the chord keeps UniMatrix::sampleBlockFile as it is, not the
    // name BlockFileName finds.
    chordFile = UniMatrix::sampleBlockFile;
    chordLeftOffset = s.leftOffset;
    chordLeftSize = s.leftSize;
    chordRightOffset = rightChannelOffset;
    chordRightSize = rightChannelSize;
    chordBars = WholeLength(s.length);
  }
  // Sent every time, with the remembered values when this sample was not taken, and with the
  // members' earlier values before any block sound was set.
  Engine(&VandrelRoutines::ChordSetSound, chordFile, 0, chordLeftOffset, chordLeftSize,
         chordRightOffset, chordRightSize, chordBars);
  return 0;
}

// ---------------------------------------------------------------- groove generator

int32_t zv_Vandrel::R_GrooveCreateNewClip(float mixPos, int32_t color) {
  return Send(&VandrelRoutines::GrooveCreateNewClip, mixPos, color);
}

int32_t zv_Vandrel::R_GroovePadFxToggle(int16_t padNo, int32_t use) {
  return Send(&VandrelRoutines::GroovePadFx, static_cast<int32_t>(padNo), use);
}

int32_t zv_Vandrel::R_GrooveSetPadPitch(int32_t padNoas, double percent) {
  return Send(&VandrelRoutines::GrooveSetPadPitch, padNoas, percent);
}

int32_t zv_Vandrel::R_GrooveSetPadVolume(int32_t padNoas, double& percent) {
  // The cut value is written back to the caller before sending.
  if (AbovePadVolumeLimit(percent)) percent = kPadVolumeLimit;
  Engine(&VandrelRoutines::GrooveSetPadVolume, padNoas, percent);
  return 0;
}

int32_t zv_Vandrel::R_GrooveSetPadPanorama(int32_t padNoas, double percent) {
  return Send(&VandrelRoutines::GrooveSetPadPanorama, padNoas, percent);
}

int32_t zv_Vandrel::R_GroovePadReverseToggle(int32_t padNoas, int32_t use) {
  return Send(&VandrelRoutines::GroovePadReverse, padNoas, use);
}

int32_t zv_Vandrel::R_GroovePadInMatrixToggle(int32_t padNoas, int32_t pos, int32_t setK) {
  return Send(&VandrelRoutines::GroovePadInMatrixToggle, padNoas, pos, setK);
}

int32_t zv_Vandrel::R_GrooveGetPadFX(int32_t padNo) {
  return Engine(&VandrelRoutines::GrooveGetPadFX, padNo).value_or(0);
}

double zv_Vandrel::R_GrooveGetPadVolume(int32_t padNo) {
  return Engine(&VandrelRoutines::GrooveGetPadVolume, padNo).value_or(0.0);
}

double zv_Vandrel::R_GrooveGetPadPitch(int32_t padNo) {
  return Engine(&VandrelRoutines::GrooveGetPadPitch, padNo).value_or(0.0);
}

double zv_Vandrel::R_GrooveGetPadPanorama(int32_t padNo) {
  return Engine(&VandrelRoutines::GrooveGetPadPanorama, padNo).value_or(0.0);
}

int32_t zv_Vandrel::R_GrooveGetPadReverse(int32_t padNo) {
  return Engine(&VandrelRoutines::GrooveGetPadReverse, padNo).value_or(0);
}

std::string zv_Vandrel::R_GrooveGetPadSound(int32_t padNo) {
  // A buffer of spaces the answer ends in with its NUL.
  std::string path(1024, ' ');
  // Any answer but 0, or the engine being off, gives an empty string.
  if (Engine(&VandrelRoutines::GrooveGetPadSound, padNo, TextAnswer{path}).value_or(-1) != 0)
    return {};
  // The text up to the engine's NUL; without one find gives npos and all 1024 characters are
  // returned.
  return path.substr(0, path.find('\0'));
}

int32_t zv_Vandrel::R_GroovePreview() { return Send(&VandrelRoutines::GroovePreview); }

int32_t zv_Vandrel::R_GroovePlayPad(int16_t padNo) {
  // Traced only in debug mode.
  if (UniMatrix::debugOn) Trace("GroovePlayPad: " + std::to_string(padNo), true, false, true);
  Engine(&VandrelRoutines::GroovePlayPad, static_cast<int32_t>(padNo));
  return 0;
}

int32_t zv_Vandrel::R_GroovePlay(int32_t use) { return Send(&VandrelRoutines::GroovePlay, use); }

int32_t zv_Vandrel::R_GrooveStop() { return Send(&VandrelRoutines::GrooveStop); }

int32_t zv_Vandrel::R_GrooveClearMatrix() { return Send(&VandrelRoutines::GrooveClearMatrix); }

template <class Fn>
int32_t zv_Vandrel::MatrixState(zvac::BoundRoutine<Fn> VandrelRoutines::*routine,
                                std::span<int32_t> matrix, int32_t noRows, int32_t noColumns) {
  // With the engine off nothing is checked or written and 0 is returned.
  if (!audioPI) return 0;
  // The engine writes rows x columns cells: never past the caller's matrix.
  if (noRows < 0 || noColumns < 0 ||
      static_cast<int64_t>(noRows) * noColumns > static_cast<int64_t>(matrix.size())) {
    Report("matrix state: more cells than the matrix holds");
    return 0;
  }
  // The engine writes into the caller's span through its data pointer.
  Engine(routine, matrix.data(), noRows, noColumns);
  return 0;
}

int32_t zv_Vandrel::R_GrooveGetMatrixState(std::span<int32_t> matrix, int32_t noRows,
                                           int32_t noColumns) {
  return MatrixState(&VandrelRoutines::GrooveGetMatrixState, matrix, noRows, noColumns);
}

// ---------------------------------------------------------------- hyper and bass generators

int32_t zv_Vandrel::R_HyperCreateNewClip(float mixPos, std::string& sample, int32_t color) {
  std::string path;
  // An empty path is passed; the clip is identified by the sample name.
  Engine(&VandrelRoutines::HyperCreateNewClip, mixPos, sample, path, 1, color, 0, 0, 0, 0);
  return 0;
}

int32_t zv_Vandrel::R_HyperKeyToggle(int32_t keyNo, int32_t pos, int32_t setK) {
  return Send(&VandrelRoutines::HyperKeyToggle, keyNo, pos, setK);
}

int32_t zv_Vandrel::R_HyperKeyConnect(int32_t keyNo, int32_t pos, int32_t setK) {
  return Send(&VandrelRoutines::HyperKeyConnect, keyNo, pos, setK);
}

int32_t zv_Vandrel::R_HyperKeyAccentToggle(int32_t keyNo, int32_t pos) {
  return Send(&VandrelRoutines::HyperKeyAccentToggle, keyNo, pos);
}

int32_t zv_Vandrel::R_HyperGetKeyAccent(int32_t keyNo, int32_t pos, int32_t& accent) {
  return Send(&VandrelRoutines::HyperGetKeyAccent, keyNo, pos, &accent);
}

int32_t zv_Vandrel::R_HyperGetMatrixState(std::span<int32_t> matrix, int32_t noRows,
                                          int32_t noColumns) {
  double position = 0.0;
  // The play position is read only for the debug trace below.
  R_GetPlayPos(position);
  if (UniMatrix::debugOn) {
    Trace("HyperGetMatrixState at Pos: " + NumberText(position), true, false, true);
  }
  // The same size check as the groove and bass matrices applies.
  return MatrixState(&VandrelRoutines::HyperGetMatrixState, matrix, noRows, noColumns);
}

int32_t zv_Vandrel::R_HyperPreview() { return Send(&VandrelRoutines::HyperPreview); }

int32_t zv_Vandrel::R_HyperStop() { return Send(&VandrelRoutines::HyperStop); }

int32_t zv_Vandrel::R_HyperClearMatrix() { return Send(&VandrelRoutines::HyperClearMatrix); }

int32_t zv_Vandrel::R_HyperPlayKey(int32_t keyNo) {
  return Send(&VandrelRoutines::HyperPlayKey, keyNo);
}

int32_t zv_Vandrel::R_HyperPlay(int32_t use) { return Send(&VandrelRoutines::HyperPlay, use); }

int32_t zv_Vandrel::R_BassCreateNewClip(float mixPos, std::string& sampleName, int32_t color) {
  std::string path;
  // As for the hyper generator, an empty path is passed with the sample name.
  Engine(&VandrelRoutines::BassCreateNewClip, mixPos, sampleName, path, 1, color, 0, 0, 0, 0);
  return 0;
}

int32_t zv_Vandrel::R_BassKeyToggle(int32_t keyNo, int32_t pos, int32_t setK) {
  return Send(&VandrelRoutines::BassKeyToggle, keyNo, pos, setK);
}

int32_t zv_Vandrel::R_BassKeyConnect(int32_t keyNo, int32_t pos, int32_t setK) {
  return Send(&VandrelRoutines::BassKeyConnect, keyNo, pos, setK);
}

int32_t zv_Vandrel::R_BassKeyAccentToggle(int32_t keyNo, int32_t pos) {
  return Send(&VandrelRoutines::BassKeyAccentToggle, keyNo, pos);
}

int32_t zv_Vandrel::R_BassKeySlideUpToggle(int32_t keyNo, int32_t pos) {
  return Send(&VandrelRoutines::BassKeySlideUpToggle, keyNo, pos);
}

int32_t zv_Vandrel::R_BassKeySlideDownToggle(int32_t keyNo, int32_t pos) {
  return Send(&VandrelRoutines::BassKeySlideDownToggle, keyNo, pos);
}

int32_t zv_Vandrel::R_BassGetKeyAccent(int32_t keyNo, int32_t pos, int32_t& accent) {
  return Send(&VandrelRoutines::BassGetKeyAccent, keyNo, pos, &accent);
}

int32_t zv_Vandrel::R_BassGetKeySlide(int32_t keyNo, int32_t pos, int32_t& slide) {
  return Send(&VandrelRoutines::BassGetKeySlide, keyNo, pos, &slide);
}

int32_t zv_Vandrel::R_BassGetMatrixState(std::span<int32_t> matrix, int32_t noRows,
                                         int32_t noColumns) {
  // Checked by MatrixState like the other matrices.
  return MatrixState(&VandrelRoutines::BassGetMatrixState, matrix, noRows, noColumns);
}

int32_t zv_Vandrel::R_BassPreview() { return Send(&VandrelRoutines::BassPreview); }

int32_t zv_Vandrel::R_BassClearMatrix() { return Send(&VandrelRoutines::BassClearMatrix); }

int32_t zv_Vandrel::R_BassPlayKey(int32_t keyNo) {
  return Send(&VandrelRoutines::BassPlayKey, keyNo);
}

int32_t zv_Vandrel::R_BassPlay(int32_t use) { return Send(&VandrelRoutines::BassPlay, use); }

// ---------------------------------------------------------------- chord generator

int32_t zv_Vandrel::R_ChordCreateNewClip() { return Send(&VandrelRoutines::ChordCreateNewClip); }

int32_t zv_Vandrel::R_ChordSetEffect(int32_t effect) {
  return Send(&VandrelRoutines::ChordSetEffect, effect);
}

int32_t zv_Vandrel::R_ChordPlay(int32_t play) { return Send(&VandrelRoutines::ChordPlay, play); }

int32_t zv_Vandrel::R_ChordCreateStroke(int32_t key, int32_t pos, int32_t length) {
  return Send(&VandrelRoutines::ChordCreateStroke, key, pos, length);
}

int32_t zv_Vandrel::R_ChordSave(std::string& filepath) {
  // -1 when the engine is off, otherwise the engine's answer.
  return Engine(&VandrelRoutines::ChordSave, filepath).value_or(-1);
}

int32_t zv_Vandrel::R_ChordLoopToggle(int32_t use) {
  return Send(&VandrelRoutines::ChordLoop, use);
}

double zv_Vandrel::R_GetChordPlayPos() {
  // 0.0 when the engine is off.
  return Engine(&VandrelRoutines::GetChordPlayPos).value_or(0.0);
}

}  // namespace korvan
