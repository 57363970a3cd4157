// Compiling the facets into a render snapshot (user-interface thread).
#include <algorithm>
#include <atomic>
#include <unordered_set>

#include "audio/AudioModule.h"
#include "interfaces/ZvGuids.h"

namespace audioengine {

using namespace quillet;

namespace {

// Reads a double parameter. The fallback is put into v before Get, so it is what comes back if Get
// leaves v unchanged.
double D(const ParamTable& t, const ZVGUID& id, double fallback) {
  UNIPARAM v = UNIPARAM::FromDouble(fallback);
  t.Get(id, v);
  return v.dValue;
}

int32_t I(const ParamTable& t, const ZVGUID& id, int32_t fallback) {
  UNIPARAM v = UNIPARAM::FromInt(fallback);
  t.Get(id, v);
  return v.iValue;
}

// A null text pointer from the table gives an empty string rather than a null one.
std::string T(const ParamTable& t, const ZVGUID& id) {
  UNIPARAM v = UNIPARAM::FromText("");
  t.Get(id, v);
  return v.text ? v.text : "";
}

float F(double v) { return static_cast<float>(v); }

// The four track types that Compile and CompilePreview treat as tracks. Only their children are
// read as clips; any other top-level entry is skipped.
bool IsTrack(const ZVGUID& t) {
  return t == GUID_AudioTrack || t == GUID_HyperTrack || t == GUID_BassTrack || t == GUID_DrumTrack;
}

// Linear panorama: the centre keeps both sides whole.
void Pan(float pan, float gain, float& left, float& right) {
  // A pan outside -1..1 is clamped first. For example, pan 0.5 and gain 0.8 give left 0.8 * min(1,
  // 0.5) = 0.4 and right 0.8 * min(1, 1.5) = 0.8, so one side keeps the full gain.
  pan = std::clamp(pan, -1.0f, 1.0f);
  left = gain * std::min(1.0f, 1.0f - pan);
  right = gain * std::min(1.0f, 1.0f + pan);
}

// The sound of a groove pad and how it plays, scaled by gain.
bool PadVoice(ArrangeFacet& pad, SampleFacet* sound, float gain, const SampleBuffer* sample,
              Event& ev) {
  // With no sound or no sample, nothing is written to ev. Otherwise the caller's gain is scaled by
  // the sound's pad volume, panned by the sound's panorama, and reverse is read from the pad
  // itself. A pitch that is not positive leaves ev filled but returns false, so the caller drops
  // it.
  if (!sound || !sample) return false;
  const ParamTable& pp = sound->Params();
  ev.sample = sample;
  Pan(F(D(pp, GUID_PadPanorama, 0.0)), gain * F(D(pp, GUID_PadVolume, 1.0)), ev.gainL, ev.gainR);
  ev.pitch = D(pp, GUID_PadPitch, 1.0);
  ev.fx = I(pp, GUID_PadUseFX, 0) != 0;
  ev.reverse = I(pad.Params(), GUID_PadReverse, 0) != 0;
  return ev.pitch > 0.0;
}

// A key stroke: the clip's sound at the stroke's pitch, accent and slide.
bool KeyVoice(const ParamTable& stroke, const SampleBuffer* clipSample, float clipVolume,
              Event& ev) {
  // The event's gain is the clip volume times the stroke's accent, the same on both sides. The
  // slide is clamped to -1..1. The result is false when the clip has no sample or the pitch is not
  // positive; ev is written either way.
  ev.sample = clipSample;
  ev.gainL = ev.gainR = clipVolume * F(D(stroke, GUID_HyperStrokeAccent, 1.0));
  ev.pitch = D(stroke, GUID_HyperStrokePitch, 1.0);
  ev.slide = F(std::clamp(D(stroke, GUID_HyperStrokeSlide, 0.0), -1.0, 1.0));
  return ev.sample && ev.pitch > 0.0;
}

}  // namespace

void TrackCells::Store(const TrackMix& mix) {
  volume.Store(mix.volume);
  pan.Store(mix.pan);
  for (int k = 0; k < kSends; ++k)
    send[static_cast<size_t>(k)].Store(mix.send[static_cast<size_t>(k)]);
  mute.Store(mix.mute);
}

TrackMix TrackCells::Load() const {
  TrackMix mix;
  mix.volume = volume.Load();
  mix.pan = pan.Load();
  for (int k = 0; k < kSends; ++k)
    mix.send[static_cast<size_t>(k)] = send[static_cast<size_t>(k)].Load();
  mix.mute = mute.Load();
  return mix;
}

// The live cells, when present, override the compiled mix. With followMute false, mute is forced
// off whatever the cells hold.
TrackMix TrackState::Now() const {
  TrackMix now = cells ? cells->Load() : mix;
  if (!followMute) now.mute = false;
  return now;
}

// Every MasterState field has its own cell here and in Load. A field added to MasterState but left
// out of Load reaches the sound thread at its default value.
void MasterCells::Store(const MasterState& m) {
  volume.Store(m.volume);
  wideOn.Store(m.wideOn);
  wide.Store(m.wide);
  compressorOn.Store(m.compressorOn);
  compressorDrive.Store(m.compressorDrive);
  compressorGain.Store(m.compressorGain);
  chorusOn.Store(m.chorusOn);
  chorusSpeed.Store(m.chorusSpeed);
  chorusVolume.Store(m.chorusVolume);
  echoOn.Store(m.echoOn);
  echoType.Store(m.echoType);
  echoTime.Store(m.echoTime);
  echoFeedback.Store(m.echoFeedback);
  echoVolume.Store(m.echoVolume);
  reverbOn.Store(m.reverbOn);
  reverbType.Store(m.reverbType);
  reverbTime.Store(m.reverbTime);
  reverbPredelay.Store(m.reverbPredelay);
  reverbVolume.Store(m.reverbVolume);
  metronomeOn.Store(m.metronomeOn);
}

MasterState MasterCells::Load() const {
  MasterState m;
  m.volume = volume.Load();
  m.wideOn = wideOn.Load();
  m.wide = wide.Load();
  m.compressorOn = compressorOn.Load();
  m.compressorDrive = compressorDrive.Load();
  m.compressorGain = compressorGain.Load();
  m.chorusOn = chorusOn.Load();
  m.chorusSpeed = chorusSpeed.Load();
  m.chorusVolume = chorusVolume.Load();
  m.echoOn = echoOn.Load();
  m.echoType = echoType.Load();
  m.echoTime = echoTime.Load();
  m.echoFeedback = echoFeedback.Load();
  m.echoVolume = echoVolume.Load();
  m.reverbOn = reverbOn.Load();
  m.reverbType = reverbType.Load();
  m.reverbTime = reverbTime.Load();
  m.reverbPredelay = reverbPredelay.Load();
  m.reverbVolume = reverbVolume.Load();
  m.metronomeOn = metronomeOn.Load();
  return m;
}

// Only the panorama is clamped; volume and the three sends pass through as stored. Mute is read
// from GUID_TrackActualMute.
TrackMix TrackMixOf(const ParamTable& tp) {
  TrackMix mix;
  mix.volume = F(D(tp, GUID_TrackVolume, 1.0));
  mix.pan = std::clamp(F(D(tp, GUID_TrackPanorama, 0.0)), -1.0f, 1.0f);
  mix.send[kSendEcho] = F(D(tp, GUID_TrackEcho, 0.0));
  mix.send[kSendChorus] = F(D(tp, GUID_TrackChorus, 0.0));
  mix.send[kSendReverb] = F(D(tp, GUID_TrackReverb, 0.0));
  mix.mute = I(tp, GUID_TrackActualMute, 0) != 0;
  return mix;
}

// These are the six ids that TrackMixOf reads. Keep the two functions in step.
bool IsTrackMixParam(const ZVGUID& id) {
  return id == GUID_TrackVolume || id == GUID_TrackPanorama || id == GUID_TrackEcho ||
         id == GUID_TrackChorus || id == GUID_TrackReverb || id == GUID_TrackActualMute;
}

// A binary search over byKey, so it is valid only after Finish has run. An absent key gives null.
// If two events share a key, the first one in byKey order is returned.
const Event* Snapshot::Find(const EventKey& key) const {
  auto it = std::lower_bound(byKey.begin(), byKey.end(), key,
                             [this](uint32_t i, const EventKey& k) { return events[i].key < k; });
  if (it == byKey.end() || !(events[*it].key == key)) return nullptr;
  return &events[*it];
}

// The stable sort keeps insertion order among events that start on the same beat. byKey then holds
// positions in the sorted events. Reordering events after Finish would leave Find pointing at the
// wrong events.
void Snapshot::Finish() {
  std::stable_sort(events.begin(), events.end(),
                   [](const Event& a, const Event& b) { return a.start < b.start; });
  byKey.resize(events.size());
  for (uint32_t i = 0; i < byKey.size(); ++i) byKey[i] = i;
  std::sort(byKey.begin(), byKey.end(),
            [this](uint32_t a, uint32_t b) { return events[a].key < events[b].key; });
}

// The slot is weak. A buffer that is still alive is returned without calling load. Otherwise
// load's result is stored, even a null one. The sweep then erases expired entries, except the
// current key, which stays even when its load failed.
std::shared_ptr<const SampleBuffer> AudioModule::SharedSample(
    const std::string& key, const std::function<std::shared_ptr<const SampleBuffer>()>& load) {
  auto& slot = m_sampleCache[key];
  if (auto alive = slot.lock()) return alive;
  auto loaded = load();
  slot = loaded;
  // Forget keys whose buffers are gone, so the cache does not grow for ever.
  for (auto it = m_sampleCache.begin(); it != m_sampleCache.end();)
    it = it->second.expired() && it->first != key ? m_sampleCache.erase(it) : std::next(it);
  return loaded;
}

// Marks the song dirty. It recompiles at once only while the player is playing; otherwise the
// change waits for a later Refresh.
void AudioModule::Changed() {
  m_dirty = true;
  if (m_player && m_player->IsPlaying()) Refresh();
}

// force recompiles even when nothing is dirty. Without a player, nothing happens and the dirty
// flag stays set for later.
void AudioModule::Refresh(bool force) {
  if (!m_player || (!m_dirty && !force)) return;
  m_dirty = false;
  m_player->Install(Compile());
}

// Copies each facet's level into the float that the GUID_TrackVU parameter points at, with a
// relaxed store through atomic_ref. Facets with no level or no address are skipped.
void AudioModule::PublishLevels() {
  m_arrange.ForEach([](ArrangeFacet* facet) {
    const auto& level = facet->LevelIfAny();
    if (!level) return;
    UNIPARAM cell = UNIPARAM::FromAddress(nullptr);
    facet->Params().Get(GUID_TrackVU, cell);
    if (cell.address)
      std::atomic_ref<float>(*static_cast<float*>(cell.address))
          .store(level->load(std::memory_order_relaxed), std::memory_order_relaxed);
  });
}

// These are the compiled master values, which are used when a snapshot has no master cells. The
// second argument of each call is the value taken when the parameter is absent.
MasterState AudioModule::MasterOf() const {
  MasterState m;
  m.volume = F(D(m_params, GUID_MasterVolume, 1.0));
  m.wideOn = I(m_params, GUID_StereoWideOn, 0) != 0;
  m.wide = F(D(m_params, GUID_StereoWideAmount, 0.0));
  m.compressorOn = I(m_params, GUID_CompressorOn, 0) != 0;
  m.compressorDrive = F(D(m_params, GUID_CompressorDrive, 0.0));
  m.compressorGain = F(D(m_params, GUID_CompressorGain, 0.0));
  m.chorusOn = I(m_params, GUID_MasterChorusOn, 0) != 0;
  m.chorusSpeed = D(m_params, GUID_MasterChorusSpeed, 0.0);
  m.chorusVolume = F(D(m_params, GUID_MasterChorusVolume, 0.0));
  m.echoOn = I(m_params, GUID_MasterEchoOn, 0) != 0;
  m.echoType = I(m_params, GUID_MasterEchoType, 0);
  m.echoTime = D(m_params, GUID_MasterEchoTime, 0.0);
  m.echoFeedback = F(D(m_params, GUID_MasterEchoFeedback, 0.0));
  m.echoVolume = F(D(m_params, GUID_MasterEchoVolume, 0.0));
  m.reverbOn = I(m_params, GUID_MasterReverbOn, 0) != 0;
  m.reverbType = I(m_params, GUID_MasterReverbType, 0);
  m.reverbTime = F(D(m_params, GUID_MasterReverbTime, 0.0));
  m.reverbPredelay = F(D(m_params, GUID_MasterReverbPredelay, 0.0));
  m.reverbVolume = F(D(m_params, GUID_MasterReverbVolume, 0.0));
  m.metronomeOn = I(m_params, GUID_EngineMetronomeOn, 0) != 0;
  return m;
}

// With only set, just that clip is compiled, placed at beat 0, and the snapshot length is 0. Every
// track still gets a TrackState, so a track's index ti matches its place in s.tracks.
std::unique_ptr<Snapshot> AudioModule::Compile(const IArrangeObj* only) {
  auto snap = std::make_unique<Snapshot>();
  Snapshot& s = *snap;
  s.generation = ++m_generation;
  std::unordered_set<const SampleBuffer*> held;
  // Each distinct buffer is added to s.samples once. This keeps alive the raw sample pointers that
  // events and clicks store for as long as the snapshot lives.
  const auto hold = [&](std::shared_ptr<const SampleBuffer> b) -> const SampleBuffer* {
    if (!b) return nullptr;
    if (held.insert(b.get()).second) s.samples.push_back(b);
    return b.get();
  };
  const auto soundOf = [&](IPropertyObj* wave) -> SampleFacet* { return m_samples.Find(wave); };

  s.master = MasterOf();
  s.masterCells = &m_masterCells;

  const std::string metronome = T(m_params, GUID_EngineMetronomeWave);
  // Reloads when the path changed, and also retries when the last load failed for a non-empty
  // path. An empty path gives a null wave.
  if (metronome != m_metronomePath || (!m_metronome && !metronome.empty())) {
    m_metronomePath = metronome;
    m_metronome = SampleBuffer::FromWave(metronome);
  }
  UNIPARAM countIn = UNIPARAM::FromText("");
  // The count-in path comes from the player's parameters, not from the module's.
  m_player->Params().Get(GUID_EngineCountInWave, countIn);
  const std::string countInPath = countIn.text ? countIn.text : "";
  if (countInPath != m_countInPath || (!m_countIn && !countInPath.empty())) {
    m_countInPath = countInPath;
    m_countIn = SampleBuffer::FromWave(countInPath);
  }
  s.metronome = hold(m_metronome);
  s.countIn = hold(m_countIn);

  for (const auto& entry : m_top) {
    ArrangeFacet* track = Own(entry->facet);
    if (!track || !IsTrack(track->Type())) continue;
    const ParamTable& tp = track->Params();
    TrackState ts;
    ts.key = track;
    ts.mix = TrackMixOf(tp);
    // The track's cells and level are pushed into the snapshot before their raw pointers are
    // stored, so both stay valid while the snapshot lives.
    s.cells.push_back(track->Cells());
    ts.cells = s.cells.back().get();
    s.levels.push_back(track->Level());
    ts.level = s.levels.back().get();
    const int ti = static_cast<int>(s.tracks.size());
    s.tracks.push_back(ts);

    for (int c = 0; c < track->GetChildPosCnt(); ++c) {
      void* ch = track->GetChildPos(c);
      ArrangeFacet* clip = Own(track->ChildAt(ch));
      if (!clip || (only && clip != only)) continue;
      // In a preview the clip sounds from its own start, whatever its place in the song.
      const double pos = only ? 0.0 : track->GetPosition(ch);
      const double len = track->GetLength(ch);
      // Clips placed before beat 0, or at or after kHiddenFrom, never sound.
      if (pos >= kHiddenFrom || pos < 0.0) continue;
      const float clipVolume = F(D(clip->Params(), GUID_ClipVolume, 1.0));
      SampleFacet* sound = soundOf(clip->Wave());
      const SampleBuffer* clipSample = sound ? hold(sound->Buffer()) : nullptr;
      const ZVGUID& type = clip->Type();
      if (type == GUID_AudioClip) {
        if (!clipSample || len <= 0.0) continue;
        Event ev;
        ev.key = {ch, nullptr};
        ev.start = pos;
        // The clip is cut so that it ends by kHiddenFrom. For example, pos = kHiddenFrom - 2 with
        // len 5 gives length 2.
        ev.length = std::min(len, kHiddenFrom - pos);
        // Negative offsets are clamped to 0, so playback never starts before the sample's first
        // frame.
        ev.offset = std::max(0.0, track->GetOffset(ch));
        ev.sample = clipSample;
        ev.track = ti;
        ev.gainL = ev.gainR = clipVolume;
        // Only audio clip events are resumable; strokes never start part-way.
        ev.resumable = true;
        s.events.push_back(ev);
        continue;
      }
      // Every other clip type is read stroke by stroke. Drum clips take their sound from a pad;
      // any other clip plays its own sound at each stroke's pitch.
      const bool drums = type == GUID_DrumClip;
      for (int k = 0; k < clip->GetChildPosCnt(); ++k) {
        void* sh = clip->GetChildPos(k);
        ArrangeFacet* stroke = Own(clip->ChildAt(sh));
        if (!stroke) continue;
        const double at = clip->GetPosition(sh);
        const double start = pos + at;
        // A stroke is skipped if it is before the clip, at or after the clip's end, or at or after
        // kHiddenFrom. A clip length of 0 or less puts no end on its strokes.
        if (at < 0.0 || (len > 0.0 && at >= len) || start >= kHiddenFrom) continue;
        const ParamTable& sp = stroke->Params();
        Event ev;
        ev.key = {ch, sh};
        ev.start = start;
        ev.track = ti;
        // Drum events keep length 0, so each one plays its whole sample once.
        if (drums) {
          // The pad under the stroke names the sound and how it plays.
          ArrangeFacet* pad =
              stroke->GetChildPosCnt() > 0 ? Own(stroke->ChildAt(stroke->GetChildPos(0))) : nullptr;
          SampleFacet* padSound = pad ? soundOf(pad->Wave()) : nullptr;
          // For example, clip volume 0.5 with accent 0.8 gives 0.4. PadVoice then scales this by
          // the pad volume.
          const float gain = clipVolume * F(D(sp, GUID_HyperStrokeAccent, 1.0));
          if (!pad ||
              !PadVoice(*pad, padSound, gain, padSound ? hold(padSound->Buffer()) : nullptr, ev))
            continue;
        } else {
          if (!KeyVoice(sp, clipSample, clipVolume, ev)) continue;
          double length = clip->GetLength(sh);
          // A stroke without a length sounds for a quarter beat. It is then cut at the clip end:
          // for example, len 4, at 3.9 and length 0.25 give 0.1.
          if (length <= 0.0) length = 0.25;
          if (len > 0.0) length = std::min(length, len - at);
          ev.length = length;
        }
        s.events.push_back(ev);
      }
    }
  }
  s.length = only ? 0.0 : GetLength();
  // Sorts the events and builds the key index before the snapshot leaves, so Find works on the
  // sound thread.
  s.Finish();
  return snap;
}

std::unique_ptr<Snapshot> AudioModule::CompilePreview(IArrangeObj* parent, IArrangeObj* obj) {
  ArrangeFacet* owner = Own(parent);
  ArrangeFacet* object = Own(obj);
  // Either object unknown to the module gives a null snapshot.
  if (!owner || !object) return nullptr;
  std::unique_ptr<Snapshot> snap;
  // A non-wave child of a track is a clip, which goes through the full compile restricted to that
  // clip.
  if (IsTrack(owner->Type()) && object->Type() != GUID_SampleWave) {
    // A clip of a track: its strokes (or its sound) from beat 0.
    snap = Compile(object);
  } else {
    // A stroke under a key clip, or a groove pad of a track: one sound, made
    // now, so that the object may go at once. The track's mixer values are
    // those of the track that holds the clip (or the pad's track).
    snap = std::make_unique<Snapshot>();
    Snapshot& s = *snap;
    s.generation = ++m_generation;
    // The holding track is the owner if it is a track. Otherwise the top-level entries are scanned
    // for the one that has parent as a child. With no match, the single TrackState keeps the
    // default mix and has no cells.
    ArrangeFacet* track = IsTrack(owner->Type()) ? owner : nullptr;
    for (size_t t = 0; !track && t < m_top.size(); ++t) {
      ArrangeFacet* candidate = Own(m_top[t]->facet);
      for (int c = 0; candidate && c < candidate->GetChildPosCnt(); ++c)
        if (candidate->ChildAt(candidate->GetChildPos(c)) == parent) track = candidate;
    }
    TrackState ts;
    if (track) {
      ts.mix = TrackMixOf(track->Params());
      s.cells.push_back(track->Cells());
      ts.cells = s.cells.back().get();
    }
    ts.key = track;
    s.tracks.push_back(ts);
    // The buffer is pushed without checking for duplicates, since at most one sound is taken per
    // preview.
    const auto sampleOf = [&](SampleFacet* sound) -> const SampleBuffer* {
      std::shared_ptr<const SampleBuffer> b = sound ? sound->Buffer() : nullptr;
      if (!b) return nullptr;
      s.samples.push_back(b);
      return b.get();
    };
    const auto soundOf = [&](IPropertyObj* wave) -> SampleFacet* { return m_samples.Find(wave); };
    Event ev;
    ev.key = {parent, obj};
    bool made = false;
    // A wave object is a groove pad, played at gain 1.
    if (object->Type() == GUID_SampleWave) {
      SampleFacet* sound = soundOf(object->Wave());
      made = PadVoice(*object, sound, 1.0f, sampleOf(sound), ev);
    } else {
      SampleFacet* sound = soundOf(owner->Wave());
      made = KeyVoice(object->Params(), sampleOf(sound),
                      F(D(owner->Params(), GUID_ClipVolume, 1.0)), ev);
      // The stroke's length is found by scanning the owner's children; the last match wins. A
      // stroke with no length, or one not found, sounds for a quarter beat.
      for (int k = 0; k < owner->GetChildPosCnt(); ++k) {
        void* sh = owner->GetChildPos(k);
        if (owner->ChildAt(sh) == obj) ev.length = owner->GetLength(sh);
      }
      if (ev.length <= 0.0) ev.length = 0.25;
    }
    // Finish still runs when no event was made, leaving a silent snapshot that still carries its
    // track.
    if (made) s.events.push_back(ev);
    s.Finish();
  }
  // A preview sounds whatever the track's mute, and leaves the level cells
  // to the song.
  for (TrackState& ts : snap->tracks) {
    ts.followMute = false;
    ts.level = nullptr;
  }
  snap->master = MasterOf();
  snap->masterCells = &m_masterCells;
  // Previews never carry metronome or count-in waves.
  snap->metronome = snap->countIn = nullptr;
  return snap;
}

}  // namespace audioengine
