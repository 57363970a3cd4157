// Transport, tempo and metronome: start and stop, loop, wind, the play
// position, the beat rate and pitch, the count-in and the metronome.
#include <cfenv>
#include <cmath>
#include <string>

#include "arrangement/ChordGenerator.h"
#include "arrangement/RoutineGuard.h"
#include "editor/MasterTempo.h"
#include "facade/Export.h"
#include "facade/FacadeState.h"
#include "facade/SampleEditorHost.h"
#include "interfaces/ZvGuids.h"

using namespace vandrel;
using quillet::UNIPARAM;

namespace {

// Ready with an engine player (a failed clean-up may have released it).
bool EngineReady() { return IsReady() && Facade().enginePlayer && Facade().engineModule; }

// The single-precision value nearest 1/60, as the engine's beat rate is given.
const double kPerMinute = static_cast<double>(1.0f / 60.0f);

enum class To { Module, Player };

// Hands the engine module (or its player) one setting; a text comes in as
// Windows-1252. The value may be the address of a cell the engine writes.
int32_t TellEngine(To to, const quillet::ZVGUID& id, UNIPARAM value, const char* text = nullptr) {
  if (!EngineReady()) return -1;
  return Guarded<int32_t>(-1, [&] {
    const std::string converted = FromFlat(text);
    if (text) value = UNIPARAM::FromText(converted.c_str());
    FacadeState& f = Facade();
    quillet::IParamObj& target =
        to == To::Player ? static_cast<quillet::IParamObj&>(*f.enginePlayer) : *f.engineModule;
    target.SetParam(id, value);
    return 0;
  });
}

}  // namespace

int32_t MainPlay(int32_t flag) {
  if (!IsReady()) return -1;
  return Guarded<int32_t>(-1, [&] {
    if (flag != 0) SoloGenerator(-1, false);
    Target().Play(flag);
    if (flag == 0) ReleasePending3DPreview();
    return 0;
  });
}

int32_t AudioMainLoop(int32_t use, double start, double end) {
  if (!IsReady()) return -1;
  return Guarded<int32_t>(-1, [&] {
    quillet::CDoc& doc = *Facade().document;
    doc.UseLoop(use);
    if (!(start >= 0.0 && end >= 0.0 && start != end)) return -1;
    doc.SetLoop(start, end + 4.0);
    return 0;
  });
}

int32_t AudioSeekToBar(double bar) {
  if (!IsReady() || !(bar >= 0.0)) return -1;
  return Guarded<int32_t>(-1, [&] {
    const double position = std::floor(bar) * 4.0;
    Facade().document->Seek(position, quillet::MM_START);
    SetGeneratorPositions(position);
    return 0;
  });
}

int32_t GetPlayPos(double* position) {
  if (!EngineReady() || !position) return -1;
  return Guarded<int32_t>(-1, [&] {
    const double at = Facade().enginePlayer->GetPosition();
    // The generators show the pattern of the bar that plays.
    SetGeneratorPositions(std::floor(at / 4.0) * 4.0);
    *position = at;
    return 0;
  });
}

double GetMixLength() {
  if (!IsReady()) return -1.0;
  return Guarded<double>(-1.0, [&] { return Facade().document->GetLength() / 4.0; });
}

int32_t GetOfflinePlayPos(double* position) {
  if (!position) return -1;
  double at = 0.0;
  if (TellEngine(To::Module, quillet::GUID_EngineOfflinePos, UNIPARAM::FromAddress(&at)) != 0)
    return -1;
  *position = at;
  return 0;
}

int32_t SetPlaybackType(int32_t type) {
  return TellEngine(To::Player, quillet::GUID_EnginePlaybackType, UNIPARAM::FromInt(type));
}

int32_t SetCountInWave(const char* path) {
  return TellEngine(To::Player, quillet::GUID_EngineCountInWave, {}, path ? path : "");
}

int32_t GetCountInPlayPos(double* seconds) {
  if (!seconds) return -1;
  double beats = 0.0;
  if (TellEngine(To::Player, quillet::GUID_EngineCountInPos, UNIPARAM::FromAddress(&beats)) != 0)
    return -1;
  *seconds = beats * 60.0 / Facade().beatRate;
  return 0;
}

// Kept before the engine exists too. Below 1 it is refused: every length in
// seconds divides by it.
int32_t SetMasterBeatRate(int32_t bpm) {
  if (bpm < 1) return -1;
  return Guarded<int32_t>(-1, [&] {
    FacadeState& f = Facade();
    f.beatRate = bpm;
    MasterTempo().Store(f.beatRate);
    if (f.enginePlayer) {
      double rate[2] = {bpm * kPerMinute, static_cast<double>(bpm)};
      f.enginePlayer->SetParam(quillet::GUID_EngineBeatRate, UNIPARAM::FromAddress(rate));
    }
    // A sample editor not built yet takes the tempo when it is built.
    if (SampleEditorEngine* editor = BuiltSampleEditor()) editor->MasterTempoChanged(f.beatRate);
    if (f.chord)
      if (auto* chord = dynamic_cast<CChordGenerator*>(f.chord.get()))
        chord->SetChordTempo(f.beatRate);
    return 0;
  });
}

int32_t SetMasterPitch(double factor) {
  if (!IsReady() || !(factor >= 0.0)) return -1;
  return Guarded<int32_t>(-1, [&] {
    Target().SetTempo(factor * Facade().beatRate / 60.0);
    return 0;
  });
}

int32_t AudioUseMetronome(int32_t flag) {
  return TellEngine(To::Module, quillet::GUID_EngineMetronomeOn, UNIPARAM::FromInt(flag));
}

int32_t SetMetronomeWave(const char* path) {
  int32_t result = TellEngine(To::Module, quillet::GUID_EngineMetronomeWave, {}, path ? path : "");
  if (result != 0) return result;
  if (SampleEditorEngine* editor = SampleEditor()) {
    result = Guarded<int32_t>(-1, [&] {
      editor->SetMetronomeWave(FromFlat(path));
      return 0;
    });
  }
  std::feclearexcept(FE_ALL_EXCEPT);
  return result;
}

// Stops playback and renders the whole mix into `file` through the engine
// (16-bit stereo 44100 Hz WAV); -1 when the engine is not up, the file
// cannot be written or the render was cancelled.
int32_t ExportAudioMix(const char* file) {
  if (!EngineReady()) return -1;
  return Guarded<int32_t>(-1, [&] { return RenderMix(FromFlat(file), true) ? 0 : -1; });
}
