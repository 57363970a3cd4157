// The mixer screen's routines: each track's volume, panorama, sends and
// mute, the clicked clip's volume, the master effects (document arranger
// parameters the engine answers) and the ten-band master equaliser written
// into the engine's shared block.
#include <atomic>
#include <bit>
#include <cmath>

#include "arrangement/RoutineGuard.h"
#include "dsp/effects/EqualiserBlock.h"
#include "dsp/effects/EqualizerBand.h"
#include "facade/FacadeState.h"
#include "interfaces/ZvGuids.h"
#include "zvac/handoff/SeqCount.h"

using namespace vandrel;
using quillet::UNIPARAM;
using quillet::ZVGUID;

namespace {

// What a track number names: a generator's track, an audio track (null:
// an empty entry), or nothing; Outside for numbers past the generators.
struct TrackChoice {
  bool outside = true;
  MixGenerator* generator = nullptr;
  CTrack* audio = nullptr;
};

TrackChoice ChooseTrack(int32_t number) {
  TrackChoice c;
  FacadeState& f = Facade();
  if (number < 0 || number >= f.audioTrackCount + 3) return c;
  c.outside = false;
  c.generator = GeneratorForTrackNumber(number);
  if (!c.generator && number < f.audioTrackCount && f.tracks) c.audio = f.tracks->TrackAt(number);
  return c;
}

// Runs set on the track a number names: 0, -1 for a number outside the
// song or a failure; nothing happens for a number that names no track.
template <class Set>
int32_t OnTrack(int32_t number, Set&& set) {
  if (!IsReady()) return -1;
  return Guarded<int32_t>(-1, [&] {
    const TrackChoice c = ChooseTrack(number);
    if (c.outside) return -1;
    if (c.generator)
      set(c.generator->Track(), true);
    else if (c.audio)
      set(*c.audio, false);
    return 0;
  });
}

// A track value: -1.0 for a number outside the song, a missing generator or
// a failure; 0.0 for an empty audio track entry.
template <class Get>
double FromTrack(int32_t number, Get&& get) {
  if (!IsReady()) return -1.0;
  return Guarded<double>(-1.0, [&] {
    const TrackChoice c = ChooseTrack(number);
    if (c.outside) return -1.0;
    if (c.generator) return get(c.generator->Track(), true);
    if (number >= Facade().audioTrackCount) return -1.0;
    return c.audio ? get(*c.audio, false) : 0.0;
  });
}

// Master effects: one document arranger parameter each.
int32_t SetMaster(const ZVGUID& id, UNIPARAM value) {
  if (!IsReady()) return -1;
  return Guarded<int32_t>(-1, [&] {
    Target().SetArrangerParam(id, value);
    return 0;
  });
}

UNIPARAM GetMaster(const ZVGUID& id, UNIPARAM failure) {
  if (!IsReady()) return failure;
  return Guarded<UNIPARAM>(failure, [&] {
    UNIPARAM value = failure;
    Target().GetArrangerParam(id, value);
    return value;
  });
}

int32_t SetMasterInt(const ZVGUID& id, int32_t v) { return SetMaster(id, UNIPARAM::FromInt(v)); }
int32_t SetMasterDouble(const ZVGUID& id, double v) {
  return SetMaster(id, UNIPARAM::FromDouble(v));
}
int32_t GetMasterInt(const ZVGUID& id) { return GetMaster(id, UNIPARAM::FromInt(-1)).iValue; }
double GetMasterDouble(const ZVGUID& id) {
  return GetMaster(id, UNIPARAM::FromDouble(-1.0)).dValue;
}

// ---- the engine's equaliser block ----------------------------------------------

// The engine's sound thread reads the block while these write it: every cell
// is an atomic, and the write count (EqWrites) orders the band values.
float Load(float* cell) { return std::atomic_ref<float>(*cell).load(std::memory_order_relaxed); }
void Store(float* cell, float v) {
  std::atomic_ref<float>(*cell).store(v, std::memory_order_release);
}
void StoreWord(float* cell, uint32_t word) {
  std::atomic_ref<float>(*cell).store(std::bit_cast<float>(word), std::memory_order_release);
}

// The engine takes the bands only while the write count is even and unchanged
// across its copy: the count is odd while a band is written.
using EqWrites = zvac::SeqCount<float>;

void DesignBand(float* block, int band, float gain) {
  BiquadCoefficients c;
  DesignEqualizerBand(c, band, gain, Load(&block[kEqQualityAt]), Load(&block[kEqRateAt]));

  float* b = &block[kEqBandsAt + kEqBandFloats * band];
  const float coefficients[5] = {c.a1, c.a2, c.b0, c.b1, c.b2};
  EqWrites writes(&block[kEqWritesAt]);
  EqWrites::Writing write(writes);
  for (int i = 0; i < 5; ++i) {
    Store(&b[i], coefficients[i]);
    Store(&b[9 + i], coefficients[i]);
  }
  // A band leaving 0 dB starts from silence in both channels.
  if (gain != 0.0f && Load(&b[18]) == 0.0f) {
    for (int i = 0; i < 4; ++i) {
      Store(&b[5 + i], 0.0f);
      Store(&b[14 + i], 0.0f);
    }
  }
  Store(&b[18], gain);
}

}  // namespace

// ---- tracks --------------------------------------------------------------------

// A generator's track keeps the square root of the value, an audio track the
// value itself.
int32_t SetTrackVol(int32_t track, double volume) {
  return OnTrack(track, [&](CTrack& t, bool generator) {
    const double s = std::sqrt(volume);
    t.SetVolume(generator ? s : s * s);
  });
}

int32_t SetTrackPan(int32_t track, double pan) {
  return OnTrack(track, [&](CTrack& t, bool) { t.SetPanorama(pan * 2.0 - 1.0); });
}
int32_t SetTrackChorus(int32_t track, double value) {
  return OnTrack(track, [&](CTrack& t, bool) { t.SetChorus(value); });
}
int32_t SetTrackReverb(int32_t track, double value) {
  return OnTrack(track, [&](CTrack& t, bool) { t.SetReverb(value); });
}
int32_t SetTrackEcho(int32_t track, double value) {
  return OnTrack(track, [&](CTrack& t, bool) { t.SetEcho(value); });
}
int32_t MuteTrack(int32_t track, int32_t flag) {
  return OnTrack(track, [&](CTrack& t, bool) { t.SetMute(flag); });
}

// A generator's track answers the square of what it keeps, the value the
// mixer gave SetTrackVol, so the control stays where the user put it.
double GetTrackVol(int32_t track) {
  return FromTrack(track, [](CTrack& t, bool generator) {
    const double v = t.GetVolume();
    return generator ? v * v : v;
  });
}
double GetTrackPan(int32_t track) {
  return FromTrack(track, [](CTrack& t, bool) { return t.GetPanorama(); });
}
double GetTrackChorus(int32_t track) {
  return FromTrack(track, [](CTrack& t, bool) { return t.GetChorus(); });
}
double GetTrackReverb(int32_t track) {
  return FromTrack(track, [](CTrack& t, bool) { return t.GetReverb(); });
}
double GetTrackEcho(int32_t track) {
  return FromTrack(track, [](CTrack& t, bool) { return t.GetEcho(); });
}

// ---- the clicked clip ------------------------------------------------------------

int32_t SetClickedClipVolume(double volume) {
  if (!IsReady() || !Facade().controller) return -1;
  return Facade().controller->ApplyClickedClipVolume(volume) < 0 ? -1 : 0;
}

double GetClickedClipVolume() {
  if (!IsReady() || !Facade().controller) return -1.0;
  return Guarded<double>(-1.0, [] {
    void* clip = Facade().controller->ClickedClip().object;
    if (!clip) return 0.0;
    UNIPARAM v = UNIPARAM::FromDouble(0.0);
    Target().GetObjParam(clip, quillet::GUID_ClipVolume, v);
    return std::sqrt(v.dValue);
  });
}

// ---- master effects --------------------------------------------------------------

int32_t UseStereoWide(int32_t flag) { return SetMasterInt(quillet::GUID_StereoWideOn, flag); }
int32_t SetStereoWide(double value) {
  return SetMasterDouble(quillet::GUID_StereoWideAmount, value * 2.0);
}
int32_t UseComperssor(int32_t flag) { return SetMasterInt(quillet::GUID_CompressorOn, flag); }
int32_t SetCompressorDrive(double value) {
  return SetMasterDouble(quillet::GUID_CompressorDrive, value);
}
int32_t SetCompressorGain(double value) {
  return SetMasterDouble(quillet::GUID_CompressorGain, value * 2.0);
}

int32_t MChorusUse(int32_t flag) { return SetMasterInt(quillet::GUID_MasterChorusOn, flag); }
int32_t MChorusUsage() { return GetMasterInt(quillet::GUID_MasterChorusOn); }
int32_t MChorusSetSpeed(double value) {
  return SetMasterDouble(quillet::GUID_MasterChorusSpeed, value);
}
double MChorusGetSpeed() { return GetMasterDouble(quillet::GUID_MasterChorusSpeed); }
int32_t MChorusSetVolume(double value) {
  return SetMasterDouble(quillet::GUID_MasterChorusVolume, value);
}
double MChorusGetVolume() { return GetMasterDouble(quillet::GUID_MasterChorusVolume); }
// The chorus's drive is its volume.
int32_t MChorusSetDrive(double value) { return MChorusSetVolume(value); }

int32_t MEchoUse(int32_t flag) { return SetMasterInt(quillet::GUID_MasterEchoOn, flag); }
int32_t MEchoUsage() { return GetMasterInt(quillet::GUID_MasterEchoOn); }
int32_t MSetEchoType(int32_t type) { return SetMasterInt(quillet::GUID_MasterEchoType, type); }
int32_t MEchoSetTime(double value) { return SetMasterDouble(quillet::GUID_MasterEchoTime, value); }
double MEchoGetTime() { return GetMasterDouble(quillet::GUID_MasterEchoTime); }
int32_t MEchoSetFeedback(double value) {
  return SetMasterDouble(quillet::GUID_MasterEchoFeedback, value);
}
double MEchoGetFeedback() { return GetMasterDouble(quillet::GUID_MasterEchoFeedback); }
int32_t MEchoSetVolume(double value) {
  return SetMasterDouble(quillet::GUID_MasterEchoVolume, value);
}
double MEchoGetVolume(double) { return GetMasterDouble(quillet::GUID_MasterEchoVolume); }

int32_t MReverbUse(int32_t flag) { return SetMasterInt(quillet::GUID_MasterReverbOn, flag); }
int32_t MReverbUsage() { return GetMasterInt(quillet::GUID_MasterReverbOn); }
int32_t MSetReverbType(int32_t type) { return SetMasterInt(quillet::GUID_MasterReverbType, type); }
int32_t MReverbSetTime(double value) {
  return SetMasterDouble(quillet::GUID_MasterReverbTime, value);
}
double MReverbGetTime() { return GetMasterDouble(quillet::GUID_MasterReverbTime); }
int32_t MReverbSetPredelay(double value) {
  return SetMasterDouble(quillet::GUID_MasterReverbPredelay, value);
}
double MReverbGetPredelay() { return GetMasterDouble(quillet::GUID_MasterReverbPredelay); }
int32_t MReverbSetVolume(double value) {
  return SetMasterDouble(quillet::GUID_MasterReverbVolume, value);
}
double MReverbGetVolume() { return GetMasterDouble(quillet::GUID_MasterReverbVolume); }

// ---- master equaliser ------------------------------------------------------------

int32_t MEQUse(int32_t flag) {
  if (!IsReady() || !Facade().tracks) return -1;
  if (float* block = Facade().tracks->MasterEqBlock())
    StoreWord(&block[kEqOnAt], static_cast<uint32_t>(flag));
  return 0;
}

// value 0 < v <= 0.999999 maps to -12 .. +12 dB (0.5: flat). A band outside
// 0 to 9 does nothing.
int32_t MEQSetFader(int32_t band, double value) {
  if (!IsReady() || !Facade().tracks) return -1;
  if (!(value > 0.0 && value <= 0.999999)) return -1;
  float* block = Facade().tracks->MasterEqBlock();
  if (band < 0 || band >= kEqualizerBands || !block) return 0;
  const float gain = static_cast<float>(value) * 24.0f - 12.0f;
  DesignBand(block, band, gain);
  return 0;
}
