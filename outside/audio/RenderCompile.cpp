// Compiling the facets into a render snapshot (user-interface thread).
#include <algorithm>
#include <atomic>
#include <unordered_set>

#include "audio/AudioModule.h"
#include "interfaces/ZvGuids.h"

namespace audioengine {

using namespace quillet;

namespace {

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

std::string T(const ParamTable& t, const ZVGUID& id) {
  UNIPARAM v = UNIPARAM::FromText("");
  t.Get(id, v);
  return v.text ? v.text : "";
}

float F(double v) { return static_cast<float>(v); }

bool IsTrack(const ZVGUID& t) {
  return t == GUID_AudioTrack || t == GUID_HyperTrack || t == GUID_BassTrack || t == GUID_DrumTrack;
}

// Linear panorama: the centre keeps both sides whole.
void Pan(float pan, float gain, float& left, float& right) {
  pan = std::clamp(pan, -1.0f, 1.0f);
  left = gain * std::min(1.0f, 1.0f - pan);
  right = gain * std::min(1.0f, 1.0f + pan);
}

}  // namespace

const Event* Snapshot::Find(const EventKey& key) const {
  auto it = std::lower_bound(byKey.begin(), byKey.end(), key,
                             [this](uint32_t i, const EventKey& k) { return events[i].key < k; });
  if (it == byKey.end() || !(events[*it].key == key)) return nullptr;
  return &events[*it];
}

void Snapshot::Finish() {
  std::stable_sort(events.begin(), events.end(),
                   [](const Event& a, const Event& b) { return a.start < b.start; });
  byKey.resize(events.size());
  for (uint32_t i = 0; i < byKey.size(); ++i) byKey[i] = i;
  std::sort(byKey.begin(), byKey.end(),
            [this](uint32_t a, uint32_t b) { return events[a].key < events[b].key; });
}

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

void AudioModule::Changed() {
  m_dirty = true;
  if (m_player && m_player->IsPlaying()) Refresh();
}

void AudioModule::Refresh(bool force) {
  if (!m_player || (!m_dirty && !force)) return;
  m_dirty = false;
  m_player->Install(Compile());
}

void AudioModule::PublishLevels() {
  for (auto& [key, facet] : m_arrange) {
    const auto& level = facet->LevelIfAny();
    if (!level) continue;
    UNIPARAM cell = UNIPARAM::FromAddress(nullptr);
    facet->Params().Get(GUID_TrackVU, cell);
    if (cell.address)
      std::atomic_ref<float>(*static_cast<float*>(cell.address))
          .store(level->load(std::memory_order_relaxed), std::memory_order_relaxed);
  }
}

std::unique_ptr<Snapshot> AudioModule::Compile(const IArrangeObj* only) {
  auto snap = std::make_unique<Snapshot>();
  Snapshot& s = *snap;
  s.generation = ++m_generation;
  std::unordered_set<const SampleBuffer*> held;
  const auto hold = [&](std::shared_ptr<const SampleBuffer> b) -> const SampleBuffer* {
    if (!b) return nullptr;
    if (held.insert(b.get()).second) s.samples.push_back(b);
    return b.get();
  };
  const auto soundOf = [&](IPropertyObj* wave) -> SampleFacet* {
    auto it = m_samples.find(wave);
    return it == m_samples.end() ? nullptr : it->second.get();
  };

  MasterState& m = s.master;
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

  const std::string metronome = T(m_params, GUID_EngineMetronomeWave);
  if (metronome != m_metronomePath || (!m_metronome && !metronome.empty())) {
    m_metronomePath = metronome;
    m_metronome = SampleBuffer::FromWave(metronome);
  }
  UNIPARAM countIn = UNIPARAM::FromText("");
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
    ts.volume = F(D(tp, GUID_TrackVolume, 1.0));
    ts.pan = std::clamp(F(D(tp, GUID_TrackPanorama, 0.0)), -1.0f, 1.0f);
    ts.send[kSendEcho] = F(D(tp, GUID_TrackEcho, 0.0));
    ts.send[kSendChorus] = F(D(tp, GUID_TrackChorus, 0.0));
    ts.send[kSendReverb] = F(D(tp, GUID_TrackReverb, 0.0));
    ts.mute = I(tp, GUID_TrackActualMute, 0) != 0;
    s.levels.push_back(track->Level());
    ts.level = s.levels.back().get();
    const int ti = static_cast<int>(s.tracks.size());
    s.tracks.push_back(ts);

    for (int c = 0; c < track->GetChildPosCnt(); ++c) {
      void* ch = track->GetChildPos(c);
      ArrangeFacet* clip = Own(track->ChildAt(ch));
      if (!clip || (only && clip != only)) continue;
      const double pos = only ? 0.0 : track->GetPosition(ch);
      const double len = track->GetLength(ch);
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
        ev.length = std::min(len, kHiddenFrom - pos);
        ev.offset = std::max(0.0, track->GetOffset(ch));
        ev.sample = clipSample;
        ev.track = ti;
        ev.gainL = ev.gainR = clipVolume;
        ev.resumable = true;
        s.events.push_back(ev);
        continue;
      }
      const bool drums = type == GUID_DrumClip;
      for (int k = 0; k < clip->GetChildPosCnt(); ++k) {
        void* sh = clip->GetChildPos(k);
        ArrangeFacet* stroke = Own(clip->ChildAt(sh));
        if (!stroke) continue;
        const double at = clip->GetPosition(sh);
        const double start = pos + at;
        if (at < 0.0 || (len > 0.0 && at >= len) || start >= kHiddenFrom) continue;
        const ParamTable& sp = stroke->Params();
        Event ev;
        ev.key = {ch, sh};
        ev.start = start;
        ev.track = ti;
        const float accent = F(D(sp, GUID_HyperStrokeAccent, 1.0));
        if (drums) {
          // The pad under the stroke names the sound and how it plays.
          ArrangeFacet* pad =
              stroke->GetChildPosCnt() > 0 ? Own(stroke->ChildAt(stroke->GetChildPos(0))) : nullptr;
          SampleFacet* padSound = pad ? soundOf(pad->Wave()) : nullptr;
          if (!padSound) continue;
          ev.sample = hold(padSound->Buffer());
          const ParamTable& pp = padSound->Params();
          Pan(F(D(pp, GUID_PadPanorama, 0.0)), clipVolume * accent * F(D(pp, GUID_PadVolume, 1.0)),
              ev.gainL, ev.gainR);
          ev.pitch = D(pp, GUID_PadPitch, 1.0);
          ev.fx = I(pp, GUID_PadUseFX, 0) != 0;
          ev.reverse = I(pad->Params(), GUID_PadReverse, 0) != 0;
        } else {
          ev.sample = clipSample;
          ev.gainL = ev.gainR = clipVolume * accent;
          ev.pitch = D(sp, GUID_HyperStrokePitch, 1.0);
          ev.slide = F(std::clamp(D(sp, GUID_HyperStrokeSlide, 0.0), -1.0, 1.0));
          double length = clip->GetLength(sh);
          if (length <= 0.0) length = 0.25;
          if (len > 0.0) length = std::min(length, len - at);
          ev.length = length;
        }
        if (!ev.sample || !(ev.pitch > 0.0)) continue;
        s.events.push_back(ev);
      }
    }
  }
  s.length = only ? 0.0 : GetLength();
  s.Finish();
  return snap;
}

}  // namespace audioengine
