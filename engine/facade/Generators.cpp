// The flat routines of the Hyper and Bass generators, the routines shared by
// the generators and the generator solo. Each routine picks its generator,
// converts the program's values and runs edits as one undo step.
#include <algorithm>
#include <cmath>
#include <string>

#include "arrangement/GrooveGenerator.h"
#include "arrangement/KeyMatrixGenerator.h"
#include "arrangement/RoutineGuard.h"
#include "facade/FacadeState.h"
#include "interfaces/ZvGuids.h"

namespace vandrel {

namespace {

// Both kinds are served by CKeyMatrixGenerator. The groove generator has its own helpers further
// down.
enum class Kind { Hyper, Bass };

// Null when the facade is not ready, the generator was never created, or it is not a
// CKeyMatrixGenerator. Every Hyper and Bass routine starts from this lookup.
CKeyMatrixGenerator* KeyGenerator(Kind kind) {
  if (!IsReady()) return nullptr;
  FacadeState& f = Facade();
  return dynamic_cast<CKeyMatrixGenerator*>(kind == Kind::Hyper ? f.hyper.get() : f.bass.get());
}

// The number compared by SoloGenerator. It stays -1 while the state has no such track.
int TrackNumberOf(Kind kind) {
  return kind == Kind::Hyper ? Facade().hyperTrack : Facade().bassTrack;
}

// Runs work on the generator of kind as one undo step; -1 without it.
template <class Work>
int32_t UndoableOn(Kind kind, Work&& work) {
  CKeyMatrixGenerator* g = KeyGenerator(kind);
  if (!g) return -1;
  // The undo guard lives inside the Guarded call, so the holder is restored before Guarded
  // returns. -1 is the failure value handed to Guarded.
  return Guarded<int32_t>(-1, [&] {
    UndoableEdit edit(true);
    return work(*g);
  });
}

// Like UndoableOn but without an undo step. Work goes straight to whatever the holder holds now;
// reads, playback and accent or slide toggles use it.
template <class Work>
int32_t On(Kind kind, Work&& work) {
  CKeyMatrixGenerator* g = KeyGenerator(kind);
  if (!g) return -1;
  return Guarded<int32_t>(-1, [&] { return work(*g); });
}

int32_t SetSound(Kind kind, const char* name, const char* path, int32_t isWave, int32_t leftOffset,
                 int32_t leftSize, int32_t rightOffset, int32_t rightSize, int32_t blockType) {
  UndoableOn(kind, [&](CKeyMatrixGenerator& g) {
    return g.SetSound(FromFlat(name), FromFlat(path), isWave != 0, leftOffset, leftSize,
                      rightOffset, rightSize, blockType);
  });
  return 0;
}

// CreatePatternAt takes both offsets before both sizes, so the arguments are reordered here. Its
// boolean result becomes 0 or -1.
int32_t CreateNewClip(Kind kind, float position, const char* name, const char* path, int32_t isWave,
                      int32_t colour, int32_t leftOffset, int32_t leftSize, int32_t rightOffset,
                      int32_t rightSize) {
  return UndoableOn(kind, [&](CKeyMatrixGenerator& g) {
    return g.CreatePatternAt(position, FromFlat(name), FromFlat(path), isWave != 0, colour,
                             leftOffset, rightOffset, leftSize, rightSize)
               ? 0
               : -1;
  });
}

int32_t Preview(Kind kind) {
  return On(kind, [&](CKeyMatrixGenerator& g) {
    // With no current clip, nothing is previewed and the answer is still 0. Otherwise the preview
    // goes through Target(), the holder's current content.
    if (!g.GetCurrentClip()) return 0;
    Target().Preview(g.GetTrackObject(), g.GetCurrentClip()->GetArrangeObj());
    return 0;
  });
}

int32_t PlayGenerator(Kind kind, int32_t flag) {
  CKeyMatrixGenerator* g = KeyGenerator(kind);
  if (!g) return -1;
  // The solo is switched before playback starts or stops. Stopping with flag 0 gives the tracks
  // back their remembered mutes. The play or stop result is returned directly, outside Guarded.
  SoloGenerator(TrackNumberOf(kind), flag != 0);
  return flag != 0 ? g->Play() : g->Stop();
}

int32_t ExportClipOf(Kind kind, const char* file) {
  return On(kind, [&](CKeyMatrixGenerator& g) {
    g.ExportClip(FromFlat(file), -1.0);
    return 0;
  });
}

}  // namespace

// Generators that already exist are kept. Each new one receives the scene-clip flag pointer
// registered in flags at this moment.
void CreateGenerators(bool hyper, bool bass, bool groove) {
  FacadeState& f = Facade();
  if (hyper && !f.hyper) {
    f.hyper = std::make_unique<CKeyMatrixGenerator>(
        quillet::GUID_HyperTrack, quillet::GUID_HyperClip, quillet::GUID_HyperStroke);
    f.hyper->SetSceneClipFlag(f.flags.hyperClip);
  }
  if (bass && !f.bass) {
    f.bass = std::make_unique<CKeyMatrixGenerator>(quillet::GUID_BassTrack, quillet::GUID_BassClip,
                                                   quillet::GUID_BassStroke);
    f.bass->SetSceneClipFlag(f.flags.bassClip);
  }
  if (groove && !f.groove) {
    f.groove = std::make_unique<CGrooveGenerator>();
    f.groove->SetSceneClipFlag(f.flags.grooveClip);
  }
  // The CTrack holder and engine player are set on every call, even when no generator was made.
  CTrack::SetDocumentHolder(f.holder.get());
  CTrack::SetEngineModule(f.enginePlayer);
}

void SetGeneratorPositions(double position) {
  FacadeState& f = Facade();
  // The order is groove, Hyper, Bass; absent generators are skipped.
  for (MixGenerator* g : {f.groove.get(), f.hyper.get(), f.bass.get()})
    if (g) g->SetCurrentPosition(position);
}

int32_t SoloGenerator(int32_t trackNumber, bool on) {
  if (!IsReady()) return -1;
  return Guarded<int32_t>(-1, [&] {
    FacadeState& f = Facade();
    const struct {
      MixGenerator* generator;
      int number;
    } generators[] = {{f.hyper.get(), f.hyperTrack},
                      {f.bass.get(), f.bassTrack},
                      {f.groove.get(), f.grooveTrack}};
    // Example: soloing bassTrack unmutes Bass, mutes Hyper and groove, and mutes every audio
    // track. soloedTrack records the number.
    if (on) {
      for (const auto& g : generators)
        if (g.generator) g.generator->Track().SetMute(g.number == trackNumber ? 0 : 1);
      if (f.tracks) f.tracks->SetMuteAll(true);
      f.soloedTrack = trackNumber;
    } else if (f.soloedTrack != -1) {
      for (const auto& g : generators)
        if (g.generator) {
          CTrack& track = g.generator->Track();
          // Each generator track returns to the mute the user set, not simply to unmuted.
          track.SetMute(track.GetRememberedMute() ? 1 : 0);
        }
      if (f.tracks) f.tracks->SetMuteAll(false);
      f.soloedTrack = -1;
    }
    return 0;
  });
}

// The step under the play position: the position's sixteenth within its bar.
int32_t StepUnderPosition(double beats) {
  // The position is taken modulo a 4-beat bar; floor keeps negatives in range, so -1 gives 3.
  const double intoBar = beats - std::floor(beats / 4.0) * 4.0;
  const int whole = static_cast<int>(intoBar);
  // The fraction is cut to hundredths and then down to a quarter beat. For 6.5 beats: intoBar 2.5,
  // whole 2, hundredths 0.5, quarter 2.5, step 10.
  const double hundredths = static_cast<int>((intoBar - whole) * 100.0) * 0.01;
  const double quarter = whole + std::floor(hundredths * 4.0) * 0.25;
  // The clamp keeps rounding at a bar's edge within the 16 steps.
  return std::clamp(static_cast<int32_t>(quarter * 4.0), 0, 15);
}

}  // namespace vandrel

using namespace vandrel;

// The flat entry points below only choose the kind and forward to the helpers above.
int32_t HyperSetSound(const char* name, const char* path, int32_t isWave, int32_t leftOffset,
                      int32_t leftSize, int32_t rightOffset, int32_t rightSize, int32_t blockType) {
  return SetSound(Kind::Hyper, name, path, isWave, leftOffset, leftSize, rightOffset, rightSize,
                  blockType);
}
int32_t BassSetSound(const char* name, const char* path, int32_t isWave, int32_t leftOffset,
                     int32_t leftSize, int32_t rightOffset, int32_t rightSize, int32_t blockType) {
  return SetSound(Kind::Bass, name, path, isWave, leftOffset, leftSize, rightOffset, rightSize,
                  blockType);
}
int32_t HyperCreateNewClip(float position, const char* name, const char* path, int32_t isWave,
                           int32_t colour, int32_t leftOffset, int32_t leftSize,
                           int32_t rightOffset, int32_t rightSize) {
  return CreateNewClip(Kind::Hyper, position, name, path, isWave, colour, leftOffset, leftSize,
                       rightOffset, rightSize);
}
int32_t BassCreateNewClip(float position, const char* name, const char* path, int32_t isWave,
                          int32_t colour, int32_t leftOffset, int32_t leftSize, int32_t rightOffset,
                          int32_t rightSize) {
  return CreateNewClip(Kind::Bass, position, name, path, isWave, colour, leftOffset, leftSize,
                       rightOffset, rightSize);
}
// Key toggles and connects are undoable, while accent and slide toggles below use On and are not.
int32_t HyperKeyToggle(int32_t row, int32_t step, int32_t on) {
  return UndoableOn(Kind::Hyper, [&](auto& g) { return g.KeyToggle(row, step, on, 1.0); });
}
int32_t BassKeyToggle(int32_t row, int32_t step, int32_t on) {
  return UndoableOn(Kind::Bass, [&](auto& g) { return g.KeyToggle(row, step, on, 1.0); });
}
int32_t HyperKeyConnect(int32_t row, int32_t step, int32_t on) {
  return UndoableOn(Kind::Hyper, [&](auto& g) { return g.KeyConnect(row, step, on); });
}
int32_t BassKeyConnect(int32_t row, int32_t step, int32_t on) {
  return UndoableOn(Kind::Bass, [&](auto& g) { return g.KeyConnect(row, step, on); });
}
int32_t HyperKeyAccentToggle(int32_t row, int32_t step) {
  return On(Kind::Hyper, [&](auto& g) { return g.AccentToggle(row, step); });
}
int32_t BassKeyAccentToggle(int32_t row, int32_t step) {
  On(Kind::Bass, [&](auto& g) { return g.AccentToggle(row, step); });
  return 0;
}
// The slide direction is passed as 1 here and -1 in the down variant.
int32_t BassKeySlideUpToggle(int32_t row, int32_t step) {
  On(Kind::Bass, [&](auto& g) { return g.SlideToggle(row, step, 1); });
  return 0;
}
int32_t BassKeySlideDownToggle(int32_t row, int32_t step) {
  On(Kind::Bass, [&](auto& g) { return g.SlideToggle(row, step, -1); });
  return 0;
}
// A null output pointer is rejected before the generator lookup. The generator writes its answer
// through the reference.
int32_t HyperGetKeyAccent(int32_t row, int32_t step, int32_t* value) {
  if (!value) return -1;
  return On(Kind::Hyper, [&](auto& g) { return g.GetKeyAccent(row, step, *value); });
}
int32_t BassGetKeyAccent(int32_t row, int32_t step, int32_t* value) {
  if (!value) return -1;
  return On(Kind::Bass, [&](auto& g) { return g.GetKeyAccent(row, step, *value); });
}
int32_t BassGetKeySlide(int32_t row, int32_t step, int32_t* value) {
  if (!value) return -1;
  return On(Kind::Bass, [&](auto& g) { return g.GetKeySlide(row, step, *value); });
}
int32_t HyperPlayKey(int32_t row) {
  return On(Kind::Hyper, [&](auto& g) { return g.PlayKey(row); });
}
int32_t BassPlayKey(int32_t row) {
  return On(Kind::Bass, [&](auto& g) { return g.PlayKey(row); });
}
int32_t HyperPlay(int32_t flag) { return PlayGenerator(Kind::Hyper, flag); }
int32_t BassPlay(int32_t flag) { return PlayGenerator(Kind::Bass, flag); }
// Stops only the Hyper generator, without touching the solo state that HyperPlay set.
int32_t HyperStop() {
  return On(Kind::Hyper, [&](auto& g) { return g.Stop(); });
}
int32_t HyperPreview() { return Preview(Kind::Hyper); }
int32_t BassPreview() { return Preview(Kind::Bass); }
int32_t HyperClearMatrix() {
  return UndoableOn(Kind::Hyper, [&](auto& g) { return g.ClearMatrix(); });
}
int32_t BassClearMatrix() {
  return UndoableOn(Kind::Bass, [&](auto& g) { return g.ClearMatrix(); });
}
int32_t HyperGetMatrixState(int32_t* cells, int32_t rows, int32_t steps) {
  return On(Kind::Hyper, [&](auto& g) { return g.GetMatrixState(cells, rows, steps); });
}
int32_t BassGetMatrixState(int32_t* cells, int32_t rows, int32_t steps) {
  On(Kind::Bass, [&](auto& g) { return g.GetMatrixState(cells, rows, steps); });
  return 0;
}
int32_t HyperExportClip(const char* file) { return ExportClipOf(Kind::Hyper, file); }
int32_t BassExportClip(const char* file) { return ExportClipOf(Kind::Bass, file); }
// A negative sample is rejected. Otherwise the number becomes the generator's current position in
// beats.
int32_t BassSetCurrentSample(int32_t n) {
  if (n < 0) return -1;
  return On(Kind::Bass, [&](auto& g) {
    g.SetCurrentPosition(static_cast<double>(n));
    return 0;
  });
}

// ---- shared by the generators ----------------------------------------------------

namespace {

// Kind 1 Hyper, 2 Bass, 3 groove; null for other kinds and absent ones.
MixGenerator* GeneratorOfKind(int32_t kind) {
  FacadeState& f = Facade();
  switch (kind) {
    case 1:
      return f.hyper.get();
    case 2:
      return f.bass.get();
    case 3:
      return f.groove.get();
    default:
      return nullptr;
  }
}

}  // namespace

// Once ready, an unknown or absent kind still answers 0. The colour goes to the generator's track.
int32_t SetMatrixDefaultColor(int32_t kind, int32_t colour) {
  if (!IsReady()) return -1;
  if (MixGenerator* g = GeneratorOfKind(kind)) g->Track().SetClipColour(colour);
  return 0;
}

int32_t SetMatrixDefaultSound(int32_t kind, const char* name, const char* path, int32_t isWave,
                              int32_t leftOffset, int32_t leftSize, int32_t rightOffset,
                              int32_t rightSize, double length, int32_t blockType) {
  if (!IsReady()) return -1;
  // Only kinds 1 and 2 load a default sound. The groove kind and others answer 0 without action.
  if (kind != 1 && kind != 2) return 0;
  return On(kind == 1 ? Kind::Hyper : Kind::Bass, [&](CKeyMatrixGenerator& g) {
    // Lengths below 4 are bars.
    const double beats = length < 4.0 ? length * 4.0 : length;
    // A length of 2 becomes 8 beats, while 4 and above stay as given. As with CreatePatternAt, the
    // offsets precede the sizes.
    return g.LoadDefaultSound(FromFlat(name), FromFlat(path), isWave != 0, leftOffset, rightOffset,
                              leftSize, rightSize, beats, blockType);
  });
}

int32_t GetMatrixClipName(int32_t kind, double position, char* name, int32_t nameSize) {
  if (!IsReady()) return -1;
  return Guarded<int32_t>(-1, [&] {
    std::string text;
    // The text stays empty for other kinds, an absent generator, or no clip at the position, so
    // the caller receives "".
    if (kind == 1 || kind == 2) {
      CKeyMatrixGenerator* g = KeyGenerator(kind == 1 ? Kind::Hyper : Kind::Bass);
      if (CClip* clip = g ? g->FindClipAt(position) : nullptr) text = clip->GetSampleName();
    }
    CopyToFlat(text, name, nameSize);
    return 0;
  });
}

// ---- the groove generator --------------------------------------------------------------

namespace {

CGrooveGenerator* Groove() {
  if (!IsReady()) return nullptr;
  // Null when not ready, when there is no groove generator, or when it is of another type.
  return dynamic_cast<CGrooveGenerator*>(Facade().groove.get());
}

// The failure value's type fixes R, so the double getters answer -1.0.
template <class R, class Work>
R OnGroove(R failure, Work&& work) {
  CGrooveGenerator* g = Groove();
  if (!g) return failure;
  return Guarded<R>(failure, [&] { return work(*g); });
}

}  // namespace

int32_t GrooveSetPadSound(int32_t pad, const char* name, const char* path, int32_t isWave,
                          int32_t length, int32_t leftOffset, int32_t leftSize, int32_t rightOffset,
                          int32_t rightSize, int32_t blockType) {
  // A null path is refused here, while a null name becomes "" through FromFlat. SetPadSound takes
  // blockType and length before the offsets.
  if (!path) return -1;
  OnGroove(-1, [&](CGrooveGenerator& g) {
    return g.SetPadSound(pad, FromFlat(name), FromFlat(path), isWave != 0, blockType, length,
                         leftOffset, leftSize, rightOffset, rightSize);
  });
  return 0;
}

int32_t GrooveCreateNewClip(float position, int32_t colour) {
  return OnGroove(-1, [&](CGrooveGenerator& g) {
    // The new clip has no name or path. The guard inside the lambda makes it one undo step.
    UndoableEdit edit(true);
    return g.CreatePatternAt(position, std::string(), std::string(), true, colour, 0, 0, 0, 0) ? 0
                                                                                               : -1;
  });
}

int32_t GroovePadFx(int32_t pad, int32_t flag) {
  return OnGroove(-1, [&](CGrooveGenerator& g) { return g.SetPadFX(pad, flag); });
}
int32_t GrooveGetPadFX(int32_t pad) {
  return OnGroove(-1, [&](CGrooveGenerator& g) { return g.GetPadFX(pad); });
}
int32_t GrooveSetPadVolume(int32_t pad, double volume) {
  return OnGroove(-1, [&](CGrooveGenerator& g) { return g.SetPadVolume(pad, volume); });
}
double GrooveGetPadVolume(int32_t pad) {
  return OnGroove(-1.0, [&](CGrooveGenerator& g) { return g.GetPadVolume(pad); });
}
// The program's pitch runs from -1 (an octave down) to 1 (an octave up).
int32_t GrooveSetPadPitch(int32_t pad, double pitch) {
  // Pitch 1 gives factor 2.0 and 0 gives 1.0. -1 gives 0.5 and -0.5 gives 0.75.
  const double factor = pitch >= 0.0 ? pitch + 1.0 : pitch * 0.5 + 1.0;
  return OnGroove(-1, [&](CGrooveGenerator& g) { return g.SetPadPitch(pad, factor); });
}
double GrooveGetPadPitch(int32_t pad) {
  return OnGroove(-1.0, [&](CGrooveGenerator& g) { return g.GetPadPitch(pad); });
}
// The program's panorama runs from 0 (left) to 1 (right).
int32_t GrooveSetPadPanorama(int32_t pad, double pan) {
  // Pan 0 maps to -1, 0.5 to 0 and 1 to 1.
  return OnGroove(-1, [&](CGrooveGenerator& g) { return g.SetPadPanorama(pad, pan * 2.0 - 1.0); });
}
double GrooveGetPadPanorama(int32_t pad) {
  return OnGroove(-1.0, [&](CGrooveGenerator& g) { return g.GetPadPanorama(pad); });
}
int32_t GroovePadReverse(int32_t pad, int32_t flag) {
  return OnGroove(-1, [&](CGrooveGenerator& g) { return g.SetPadReverse(pad, flag); });
}
int32_t GrooveGetPadReverse(int32_t pad) {
  return OnGroove(-1, [&](CGrooveGenerator& g) { return g.GetPadReverse(pad); });
}
int32_t GrooveGetPadSound(int32_t pad, char* path, int32_t pathSize) {
  // The buffer is emptied first, so every failure path, including a missing groove generator,
  // leaves "".
  CopyToFlat(std::string(), path, pathSize);
  return OnGroove(-1, [&](CGrooveGenerator& g) {
    const std::optional<std::string> sound = g.GetPadSoundPath(pad);
    // A pad with no sound answers -1 and leaves the buffer empty.
    if (!sound) return -1;
    CopyToFlat(*sound, path, pathSize);
    return 0;
  });
}
int32_t RecordPads(int32_t flag) {
  return OnGroove(-1, [&](CGrooveGenerator& g) {
    // The record flag decides whether GroovePlayPad also writes into the matrix.
    g.SetRecord(flag != 0);
    return 0;
  });
}
int32_t GroovePadInMatrixToggle(int32_t pad, int32_t step, int32_t on) {
  return OnGroove(-1, [&](CGrooveGenerator& g) {
    // A negative step means the step under the engine player's current position, found through
    // StepUnderPosition.
    if (step < 0) step = StepUnderPosition(Facade().enginePlayer->GetPosition());
    UndoableEdit edit(true);
    g.PadInMatrixToggle(pad, step, on);
    return 0;
  });
}
int32_t GroovePlayPad(int32_t pad) {
  return OnGroove(-1, [&](CGrooveGenerator& g) {
    g.PlayPad(pad);
    // While recording, the pad is also switched on at the playing step. This goes through the flat
    // routine, which makes its own undo step inside this Guarded call.
    if (g.GetRecord()) GroovePadInMatrixToggle(pad, -1, 1);
    return 0;
  });
}
int32_t GroovePlay(int32_t flag) {
  CGrooveGenerator* g = Groove();
  if (!g) return -1;
  // As with PlayGenerator, the groove track is soloed or unsoloed before play or stop.
  SoloGenerator(Facade().grooveTrack, flag != 0);
  return flag != 0 ? g->Play() : g->Stop();
}
int32_t GrooveStop() {
  return OnGroove(-1, [&](CGrooveGenerator& g) { return g.Stop(); });
}
int32_t GroovePreview() {
  return OnGroove(-1, [&](CGrooveGenerator& g) {
    if (g.GetCurrentClip())
      Target().Preview(g.GetTrackObject(), g.GetCurrentClip()->GetArrangeObj());
    return 0;
  });
}
int32_t GrooveClearMatrix() {
  return OnGroove(-1, [&](CGrooveGenerator& g) {
    // Clearing the matrix is one undo step, unlike the reads and pad settings around it.
    UndoableEdit edit(true);
    return g.ClearMatrix();
  });
}
int32_t GrooveGetMatrixState(int32_t* cells, int32_t rows, int32_t steps) {
  return OnGroove(-1, [&](CGrooveGenerator& g) { return g.GetMatrixState(cells, rows, steps); });
}
int32_t GrooveExportClip(const char* file) {
  // Exporting is not an undo step and answers 0 whenever the groove generator exists.
  return OnGroove(-1, [&](CGrooveGenerator& g) {
    g.ExportClip(FromFlat(file), -1.0);
    return 0;
  });
}
