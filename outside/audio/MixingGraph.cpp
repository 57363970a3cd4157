#include "audio/MixingGraph.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>

#include "dsp/effects/EqualiserBlock.h"
#include "zvac/FlushDenormals.h"
#include "zvac/handoff/SeqCount.h"

namespace audioengine {

using vandrel::kEqBandFloats;
using vandrel::kEqBandsAt;
using vandrel::kEqOnAt;
using vandrel::kEqWritesAt;

namespace {

constexpr int kReleaseFrames = 64;
constexpr double kRate = 44100.0;
// Key strokes of clicks, which belong to no clip.
const int kMetronomeTag = 1;
const int kCountInTag = 2;

// Acquire: the equaliser's write count orders the band values read after it.
float Load(float* cell) { return std::atomic_ref<float>(*cell).load(std::memory_order_acquire); }
uint32_t LoadWord(float* cell) { return std::bit_cast<uint32_t>(Load(cell)); }

void Clear(StereoFrame* f, int n) { std::fill(f, f + n, StereoFrame{0.0f, 0.0f}); }

// |v| as its bits, ordered as the magnitudes are; a not-a-number as 0, so a
// peak passes over it as std::max on the floats does. Without a branch, so
// loops of it run four values wide.
int32_t MagnitudeBits(float v) {
  const int32_t bits = std::bit_cast<int32_t>(v) & 0x7FFFFFFF;
  return bits & -static_cast<int32_t>(bits <= 0x7F800000);
}

}  // namespace

Mixer::Mixer(EffectLines lines)
    : m_bus(new StereoFrame[static_cast<size_t>(kMaxMixTracks) * 2 * kMixChunk]),
      m_master(kMixChunk) {
  for (auto& s : m_send) s.resize(kMixChunk);
  if (lines == EffectLines::AtOnce) {
    MasterState all;
    all.echoOn = all.chorusOn = all.reverbOn = true;
    MakeEffects(all);
  }
}

void Mixer::MakeEffects(const MasterState& m) {
  // A line made now is in the state it would have had if made at the start:
  // an effect changes only while it is on.
  if (m.echoOn && !m_echo) m_echo = std::make_unique<vandrel::Echo>();
  if (m.chorusOn && !m_chorus) m_chorus = std::make_unique<vandrel::Chorus>();
  if (m.reverbOn && !m_reverb) {
    m_reverb = std::make_unique<vandrel::Reverb>();
    m_reverb->SetDry(0.0f);
  }
}

int Mixer::ActiveVoices() const {
  return static_cast<int>(
      std::count_if(m_voices.begin(), m_voices.end(), [](const Voice& v) { return v.active; }));
}

void Mixer::SetSnapshot(const Snapshot* snapshot) {
  if (snapshot == m_snap) return;
  const Snapshot* old = m_snap;
  m_snap = snapshot;
  for (Voice& v : m_voices) {
    if (!v.active) continue;
    if (!snapshot) {
      v.active = false;
    } else if (v.key.clip == nullptr) {  // a click
      v.sample = v.key.stroke == &kCountInTag ? snapshot->countIn : snapshot->metronome;
      v.active = v.sample != nullptr;
    } else if (const Event* ev = snapshot->Find(v.key)) {
      v.active = ev->sample != nullptr;
      v.sample = ev->sample;
      v.track = ev->track;
      v.fx = ev->fx;
      v.gainL = ev->gainL;
      v.gainR = ev->gainR;
    } else {
      v.active = false;  // its sound or its placement is gone
    }
  }
  m_resync = true;
  // The next event to start: the first at or after where the old list was.
  if (snapshot && old) {
    m_next = static_cast<size_t>(
        std::lower_bound(snapshot->events.begin(), snapshot->events.end(), m_nextStart,
                         [](const Event& e, double b) { return e.start < b; }) -
        snapshot->events.begin());
  } else {
    m_expect = -1.0e300;  // start afresh
  }
}

void Mixer::NoteNext() {
  m_nextStart = m_snap && m_next < m_snap->events.size() ? m_snap->events[m_next].start : 1.0e300;
}

void Mixer::Stop() {
  for (Voice& v : m_voices) v.active = false;
  m_expect = -1.0e300;
}

Mixer::Voice* Mixer::FreeVoice() {
  for (size_t i = 0; i < m_voices.size(); ++i) {
    if (m_voices[i].active) continue;
    m_voiceTop = std::max(m_voiceTop, i + 1);
    return &m_voices[i];
  }
  return nullptr;  // every voice sounds: the new one is dropped
}

void Mixer::Click(bool countIn, int delay) {
  if (!m_snap) return;
  const SampleBuffer* s = countIn ? m_snap->countIn : m_snap->metronome;
  Voice* v = s ? FreeVoice() : nullptr;
  if (!v) return;
  *v = Voice{};
  v->active = true;
  v->key = EventKey{nullptr, countIn ? &kCountInTag : &kMetronomeTag};
  v->sample = s;
  v->track = -1;
  v->fx = false;
  v->delay = std::max(delay, 0);
  v->step = s->Rate() / kRate;
  v->remaining = INT64_MAX;
}

void Mixer::Start(const Event& ev, int delay, double elapsedFrames, double beatsPerFrame) {
  if (!ev.sample || ev.track < 0 || ev.track >= kMaxMixTracks) return;
  Voice* v = FreeVoice();
  if (!v) return;
  const SampleBuffer& s = *ev.sample;
  const double bps = beatsPerFrame * kRate;
  *v = Voice{};
  v->active = true;
  v->key = ev.key;
  v->sample = ev.sample;
  v->track = ev.track;
  v->fx = ev.fx;
  v->delay = delay;
  v->gainL = ev.gainL;
  v->gainR = ev.gainR;
  const double step = ev.pitch * s.Rate() / kRate;
  const double lengthFrames = ev.length > 0.0 ? ev.length / beatsPerFrame : 0.0;
  v->remaining = ev.length > 0.0 ? static_cast<int64_t>(std::llround(lengthFrames - elapsedFrames))
                                 : INT64_MAX;
  if (v->remaining <= 0) {
    v->active = false;
    return;
  }
  if (ev.slide != 0.0f && lengthFrames > 1.0)
    v->stepFactor = std::exp2(static_cast<double>(ev.slide) / lengthFrames);
  const double glided = v->stepFactor != 1.0 ? std::pow(v->stepFactor, elapsedFrames) : 1.0;
  v->step = step * glided;
  // Frames already played: a geometric sum while gliding.
  const double played =
      v->stepFactor != 1.0 ? step * (glided - 1.0) / (v->stepFactor - 1.0) : step * elapsedFrames;
  const double from = (bps > 0.0 ? ev.offset / bps * s.Rate() : 0.0) + played;
  if (ev.reverse) {
    v->pos = static_cast<double>(s.Frames() - 1) - from;
    v->step = -v->step;
  } else {
    v->pos = from;
  }
  if (v->pos < 0.0 || v->pos >= s.Frames()) v->active = false;
}

void Mixer::Jump(double beat, double beatsPerFrame) {
  for (Voice& v : m_voices)
    if (v.key.clip != nullptr) v.active = false;  // clicks ring on
  const auto& events = m_snap->events;
  // Audio clips that span the new position start part-way in.
  size_t i = 0;
  for (; i < events.size() && events[i].start < beat - 1e-9; ++i) {
    const Event& ev = events[i];
    if (ev.resumable && ev.start + ev.length > beat)
      Start(ev, 0, (beat - ev.start) / beatsPerFrame, beatsPerFrame);
  }
  m_next = i;
  NoteNext();
}

void Mixer::Resume(double beat, double beatsPerFrame) {
  // Audio clips under the play position that no voice plays (a clip given a
  // sound, or placed, while the song plays) join part-way in.
  const auto& events = m_snap->events;
  for (size_t i = 0; i < m_next && i < events.size(); ++i) {
    const Event& ev = events[i];
    if (!ev.resumable || ev.start + ev.length <= beat) continue;
    const bool playing = std::any_of(m_voices.begin(), m_voices.end(),
                                     [&](const Voice& v) { return v.active && v.key == ev.key; });
    if (!playing) Start(ev, 0, (beat - ev.start) / beatsPerFrame, beatsPerFrame);
  }
}

void Mixer::Render(double beat, double beatsPerFrame, int frames, float* out, bool song) {
  // Effect tails decay into denormals; they are flushed so a quiet tail costs
  // no more than a loud one.
  const zvac::FlushDenormals flush;
  m_peak[0] = m_peak[1] = 0.0f;
  m_trackPeak.fill(0.0f);
  m_bps = beatsPerFrame * kRate;
  m_masterNow = m_snap ? m_snap->MasterNow() : MasterState{};
  for (int done = 0; done < frames;) {
    const int n = std::min(kMixChunk, frames - done);
    MixChunk(beat + done * beatsPerFrame, beatsPerFrame, n, out ? out + 2 * done : nullptr, song);
    done += n;
  }
  if (const Snapshot* snap = m_snap) {
    const size_t tracks = std::min<size_t>(snap->tracks.size(), kMaxMixTracks);
    for (size_t t = 0; t < tracks; ++t)
      if (LevelCell* cell = snap->tracks[t].level)
        cell->store(m_trackPeak[t], std::memory_order_relaxed);
  }
}

void Mixer::MixChunk(double beat, double beatsPerFrame, int frames, float* out, bool song) {
  const Snapshot* snap = m_snap;
  const int tracks = snap ? std::min<int>(static_cast<int>(snap->tracks.size()), kMaxMixTracks) : 0;
  if (snap && song && beatsPerFrame > 0.0) {
    if (std::fabs(beat - m_expect) > 1e-6) {
      Jump(beat, beatsPerFrame);
    } else if (m_resync) {
      Resume(beat, beatsPerFrame);
    }
    m_resync = false;
    const auto& events = snap->events;
    while (m_next < events.size()) {
      const Event& ev = events[m_next];
      const double at = std::ceil((ev.start - beat) / beatsPerFrame - 1e-7);
      if (at >= frames) break;
      Start(ev, static_cast<int>(std::max(at, 0.0)), 0.0, beatsPerFrame);
      ++m_next;
    }
    NoteNext();
    m_expect = beat + frames * beatsPerFrame;
  } else if (!song) {
    m_expect = -1.0e300;
  }
  for (auto& s : m_send) Clear(s.data(), frames);
  Clear(m_master.data(), frames);
  m_usedCount = 0;

  for (size_t i = 0; i < m_voiceTop; ++i)
    if (m_voices[i].active) RunVoice(m_voices[i], frames);
  while (m_voiceTop > 0 && !m_voices[m_voiceTop - 1].active) --m_voiceTop;

  for (int u = 0; u < m_usedCount; ++u) {
    const int t = m_usedTracks[static_cast<size_t>(u)];
    m_busUsed[static_cast<size_t>(t)] = false;
    if (t >= tracks) continue;  // a track the snapshot no longer has
    const TrackMix ts = snap->tracks[static_cast<size_t>(t)].Now();
    const StereoFrame* fxBus = &m_bus[static_cast<size_t>(t) * 2 * kMixChunk];
    const StereoFrame* dryBus = fxBus + kMixChunk;
    const float gl = ts.mute ? 0.0f : ts.volume * std::min(1.0f, 1.0f - ts.pan);
    const float gr = ts.mute ? 0.0f : ts.volume * std::min(1.0f, 1.0f + ts.pan);
    // The peak is kept as the bits of the magnitude, which order as the
    // magnitudes do: an integer maximum the compiler runs four frames wide.
    StereoFrame* const master = m_master.data();
    int32_t peakBits = 0;
    for (int i = 0; i < frames; ++i) {
      const StereoFrame fx{fxBus[i].left * gl, fxBus[i].right * gr};
      const StereoFrame o{fx.left + dryBus[i].left * gl, fx.right + dryBus[i].right * gr};
      master[i].left += o.left;
      master[i].right += o.right;
      peakBits = std::max({peakBits, MagnitudeBits(o.left), MagnitudeBits(o.right)});
    }
    const float peak = std::bit_cast<float>(peakBits);
    for (int s = 0; s < kSends; ++s) {
      const float send = ts.send[static_cast<size_t>(s)];
      if (send == 0.0f) continue;
      StereoFrame* to = m_send[static_cast<size_t>(s)].data();
      for (int i = 0; i < frames; ++i) {
        to[i].left += fxBus[i].left * gl * send;
        to[i].right += fxBus[i].right * gr * send;
      }
    }
    m_trackPeak[static_cast<size_t>(t)] = std::max(m_trackPeak[static_cast<size_t>(t)], peak);
  }
  Master(frames, out);
}

StereoFrame* Mixer::TrackBus(int track, int frames) {
  StereoFrame* bus = &m_bus[static_cast<size_t>(track) * 2 * kMixChunk];
  if (!m_busUsed[static_cast<size_t>(track)]) {
    m_busUsed[static_cast<size_t>(track)] = true;
    m_usedTracks[static_cast<size_t>(m_usedCount++)] = track;
    Clear(bus, frames);              // fx bus
    Clear(bus + kMixChunk, frames);  // dry bus
  }
  return bus;
}

void Mixer::RunVoice(Voice& v, int frames) {
  StereoFrame* bus = m_master.data();
  if (v.track >= kMaxMixTracks) {
    v.active = false;  // a track past those mixed stays silent
    return;
  }
  if (v.track >= 0) {
    bus = TrackBus(v.track, frames);
    if (!v.fx) bus += kMixChunk;
  }
  const SampleBuffer& s = *v.sample;
  int i = std::min(v.delay, frames);
  v.delay -= i;
  if (v.remaining > 0 && i < frames) {
    // Before the release every frame sounds at full gain.
    const int end = i + static_cast<int>(std::min<int64_t>(frames - i, v.remaining));
    const int stopped =
        s.Channels() == 2 ? Sustain<2>(v, s, bus, i, end) : Sustain<1>(v, s, bus, i, end);
    v.remaining -= stopped - i;
    if (stopped < end) {
      v.active = false;
      return;
    }
    i = end;
  }
  for (; i < frames; ++i) {
    if (v.pos < 0.0 || v.pos >= s.Frames()) {
      v.active = false;
      return;
    }
    float gain = 1.0f;
    if (v.remaining <= 0) {
      if (v.fade <= 0) {
        if (v.fade == 0 && v.remaining == 0) {
          v.fade = kReleaseFrames;
        } else {
          v.active = false;
          return;
        }
      }
      gain = static_cast<float>(v.fade) / kReleaseFrames;
      if (--v.fade == 0) v.fade = -1;
      v.remaining = -1;
    } else {
      --v.remaining;
    }
    float l, r;
    ReadFrame(s, v.pos, l, r);
    bus[i].left += l * v.gainL * gain;
    bus[i].right += r * v.gainR * gain;
    v.pos += v.step;
    v.step *= v.stepFactor;
  }
}

template <int Channels>
int Mixer::Sustain(Voice& v, const SampleBuffer& s, StereoFrame* bus, int from, int to) {
  // The arithmetic of ReadFrame and of the release loop below, in the same
  // order, so a voice sounds the same whichever loop plays it.
  constexpr float kScale = 1.0f / 32768.0f;
  const int16_t* d = s.Data();
  const int32_t frames = s.Frames();
  const double end = static_cast<double>(frames);
  const float gainL = v.gainL;
  const float gainR = v.gainR;
  const double factor = v.stepFactor;
  double pos = v.pos;
  double step = v.step;
  int i = from;
  for (; i < to; ++i) {
    if (pos < 0.0 || pos >= end) break;
    float l = 0.0f;
    float r = 0.0f;
    if (pos >= 0.0) {  // not a number: silence
      const auto at = static_cast<int32_t>(pos);
      const auto frac = static_cast<float>(pos - at);
      const int32_t next = at + 1 < frames ? at + 1 : at;
      if constexpr (Channels == 2) {
        l = (d[2 * at] + (d[2 * next] - d[2 * at]) * frac) * kScale;
        r = (d[2 * at + 1] + (d[2 * next + 1] - d[2 * at + 1]) * frac) * kScale;
      } else {
        l = r = (d[at] + (d[next] - d[at]) * frac) * kScale;
      }
    }
    bus[i].left += l * gainL;
    bus[i].right += r * gainR;
    pos += step;
    step *= factor;
  }
  v.pos = pos;
  v.step = step;
  return i;
}

void Mixer::TakeEqualiser() {
  float* b = m_eqBlock;
  if (!b) return;
  // The facade counts its writes in [193], odd while it writes a band: a
  // copy is kept only when the count was even and unchanged across it.
  const zvac::SeqCount<float> writes(&b[kEqWritesAt]);
  const uint32_t before = writes.ReadBegin();
  if (zvac::SeqCount<float>::Busy(before)) return;
  std::array<EqBand, 10> copy = m_eq;
  for (int k = 0; k < 10; ++k) {
    float* band = &b[kEqBandsAt + kEqBandFloats * k];
    for (int c = 0; c < 5; ++c) {
      copy[k].coef[0][c] = Load(&band[c]);
      copy[k].coef[1][c] = Load(&band[9 + c]);
    }
    copy[k].gain = Load(&band[18]);
  }
  if (!writes.ReadValid(before)) return;
  for (int k = 0; k < 10; ++k) {
    // A band leaving 0 dB starts from a cleared memory.
    if (m_eq[k].gain == 0.0f && copy[k].gain != 0.0f)
      std::memset(copy[k].mem, 0, sizeof copy[k].mem);
    m_eq[k] = copy[k];
  }
}

void Mixer::Master(int frames, float* out) {
  const MasterState& m = m_masterNow;
  StereoFrame* mix = m_master.data();
  // Sends: each effect's wet part joins the mix.
  struct SendRun {
    bool on;
    int index;
  };
  if (m_snap) {
    MakeEffects(m);
    if (m.echoOn) {
      m_echo->SetType(m.echoType);
      // The time is the mixer's slider as a fraction: steps of a quarter
      // beat, 0.5 one beat, as the studio's echo reads it.
      m_echo->SetTime(vandrel::Echo::BeatsFromSlider(m.echoTime));
      m_echo->SetFeedback(m.echoFeedback);
      m_echo->SetVolume(m.echoVolume);
    }
    if (m.chorusOn) {
      m_chorus->SetSpeed(m.chorusSpeed);
      m_chorus->SetDrive(m.chorusVolume);
    }
    if (m.reverbOn) {
      m_reverb->SetRoomSize(std::clamp(m.reverbTime, 0.0f, 1.0f));
      m_reverb->SetDamp(0.2f + 0.2f * static_cast<float>(m.reverbType & 3));
      m_reverb->SetWet(m.reverbVolume);
      // The reverb hears its input d - 1 samples late (d = 0 would read the
      // oldest sample of its ring, three quarters of a second back): a
      // predelay of 0 is no delay at all, 1 half a second.
      m_reverb->SetPreDelay(
          1 + static_cast<int32_t>(std::clamp(m.reverbPredelay, 0.0f, 1.0f) * 22050.0f));
    }
    for (const SendRun run : {SendRun{m.echoOn, kSendEcho}, SendRun{m.chorusOn, kSendChorus}}) {
      if (!run.on) continue;
      StereoFrame* s = m_send[run.index].data();
      for (int i = 0; i < frames; ++i) {
        mix[i].left -= s[i].left;
        mix[i].right -= s[i].right;
      }
      if (run.index == kSendEcho)
        m_echo->Process(s, s + frames, m_bps > 0.0 ? m_bps : 1.0, kRate);
      else
        m_chorus->Process(s, s + frames);
      for (int i = 0; i < frames; ++i) {
        mix[i].left += s[i].left;
        mix[i].right += s[i].right;
      }
    }
    if (m.reverbOn) {
      StereoFrame* s = m_send[kSendReverb].data();
      float* f = &s[0].left;
      m_reverb->Process(f, f + 1, f, f + 1, frames, 2);
      for (int i = 0; i < frames; ++i) {
        mix[i].left += s[i].left;
        mix[i].right += s[i].right;
      }
    }
  }
  for (int i = 0; i < frames; ++i) {
    float l = mix[i].left * m.volume;
    float r = mix[i].right * m.volume;
    if (m.wideOn) {
      const float mid = 0.5f * (l + r);
      const float side = 0.5f * (l - r) * (1.0f + m.wide);
      l = mid + side;
      r = mid - side;
    }
    if (m.compressorOn) {
      // Peak follower, 4:1 above a threshold the drive lowers; gain makes up.
      const float level = std::max(std::fabs(l), std::fabs(r));
      m_env = level > m_env ? m_env + 0.2f * (level - m_env) : m_env * 0.9998f;
      const float threshold = std::max(0.05f, 1.0f - 0.9f * m.compressorDrive);
      const float reduce =
          m_env > threshold ? (threshold + (m_env - threshold) * 0.25f) / m_env : 1.0f;
      const float g = reduce * (1.0f + m.compressorGain);
      l *= g;
      r *= g;
    }
    mix[i] = {l, r};
  }
  if (m_eqBlock && LoadWord(&m_eqBlock[kEqOnAt]) != 0) {
    TakeEqualiser();
    for (EqBand& band : m_eq) {
      if (band.gain == 0.0f) continue;
      for (int c = 0; c < 2; ++c) {
        const float* k = band.coef[c];  // a1 a2 b0 b1 b2
        float* z = band.mem[c];         // x1 x2 y1 y2
        for (int i = 0; i < frames; ++i) {
          float& x = c == 0 ? mix[i].left : mix[i].right;
          const float y = k[2] * x + k[3] * z[0] + k[4] * z[1] - k[0] * z[2] - k[1] * z[3];
          z[1] = z[0];
          z[0] = x;
          z[3] = z[2];
          z[2] = y;
          x = y;
        }
      }
    }
  }
  int32_t peakLeft = std::bit_cast<int32_t>(m_peak[0]);
  int32_t peakRight = std::bit_cast<int32_t>(m_peak[1]);
  for (int i = 0; i < frames; ++i) {
    peakLeft = std::max(peakLeft, MagnitudeBits(mix[i].left));
    peakRight = std::max(peakRight, MagnitudeBits(mix[i].right));
  }
  m_peak[0] = std::bit_cast<float>(peakLeft);
  m_peak[1] = std::bit_cast<float>(peakRight);
  if (out) std::memcpy(out, mix, sizeof(StereoFrame) * static_cast<size_t>(frames));
}

}  // namespace audioengine
