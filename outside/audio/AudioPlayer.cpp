#include "audio/AudioPlayer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "audio/AudioModule.h"
#include "dsp/WavRender.h"
#include "interfaces/ZvGuids.h"
#include "zvac/ZvException.h"

namespace audioengine {

using namespace quillet;

namespace {

// Blocks the clock thread may fall behind by: about 80 seconds.
constexpr size_t kQueuedBlocks = 4096;
constexpr uint32_t kExportChunkFrames = 4096;

const std::vector<ParamSpec>& PlayerParams() {
  static const std::vector<ParamSpec> params = {
      {GUID_EnginePlaybackType, PT_INTEGER, "Playback type", UNIPARAM::FromInt(0)},
      {GUID_EngineCountInWave, PT_TEXT, "Count-in wave", UNIPARAM::FromText("")},
      {GUID_EngineExportFile, PT_TEXT, "Export file", UNIPARAM::FromText("")},
  };
  return params;
}

// Waits on the calling (user-interface) thread until done() holds.
template <class Done>
void WaitFor(Done done) {
  for (int spins = 0; !done(); ++spins) {
    if (spins < 64) {
      std::this_thread::yield();
    } else {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }
}

}  // namespace

double Timeline::PositionAt(uint64_t frames) const {
  const uint64_t elapsed = frames > anchorFrame ? frames - anchorFrame : 0;
  double beats = anchorBeats + static_cast<double>(elapsed) * beatsPerFrame;
  const double length = loopEnd - loopStart;
  if (looping && length > 0.0 && anchorBeats < loopEnd && beats >= loopEnd)
    beats = loopStart + std::fmod(beats - loopStart, length);
  return beats;
}

AudioPlayer::AudioPlayer(AudioModule& module)
    : ParamHolder(GUID_AudioEngineModule, PlayerParams()),
      m_module(module),
      m_blocks(kQueuedBlocks),
      m_published(m_timeline) {
  m_dac.SetChannels(2);
  m_dac.SetSampleRate(kSampleRate);
  m_dac.SetBufferSize(kBlockFrames);
  m_dac.SetRenderCallback(this);
  m_clock = std::thread([this] { ClockLoop(); });
}

AudioPlayer::~AudioPlayer() {
  m_dac.Release();  // no block is played after this
  m_quit.store(true);
  m_wake.fetch_add(1);
  m_wake.notify_one();
  m_clock.join();
}

void AudioPlayer::SetParam(const ZVGUID& id, const UNIPARAM& value) {
  if (id == GUID_EngineBeatRate) {
    const auto* rate = static_cast<const double*>(value.address);
    if (rate && std::isfinite(rate[0]) && rate[0] > 0.0) {
      m_beatsPerSecond = rate[0];
      ApplySpeed();
    }
  } else if (id == GUID_EngineCountInPos) {
    if (value.address) {
      const uint64_t played = m_frames.load() - m_timeline.playStartFrame;
      *static_cast<double*>(value.address) = static_cast<double>(played) * m_timeline.beatsPerFrame;
    }
  } else {
    m_params.Set(id, value);
  }
}

void AudioPlayer::Reanchor() {
  const uint64_t now = m_frames.load();
  m_timeline.anchorBeats = m_timeline.PositionAt(now);
  m_timeline.anchorFrame = now;
}

void AudioPlayer::ApplySpeed() {
  Reanchor();
  m_timeline.beatsPerFrame = m_beatsPerSecond * m_tempoFactor / kSampleRate;
  Publish();
}

double AudioPlayer::GetPosition() { return m_timeline.PositionAt(m_frames.load()); }

void AudioPlayer::Play(int on) {
  if (on && !m_playing) {
    Reanchor();
    m_timeline.playStartFrame = m_timeline.anchorFrame;
    Publish();
    m_dac.Start();
    m_playing = true;
  } else if (!on && m_playing) {
    m_dac.Stop();
    WaitUntilReported();
    m_playing = false;
  }
}

void AudioPlayer::WaitUntilReported() {
  WaitFor([this] { return m_blocksReported.load() == m_blocksPlayed.load(); });
}

void AudioPlayer::Seek(double position, MOVEMETHOD method) {
  if (method == quillet::MM_CURRENT) position += GetPosition();
  if (method == quillet::MM_END) position += m_module.GetLength();
  m_timeline.anchorBeats = position;
  m_timeline.anchorFrame = m_frames.load();
  Publish();
}

void AudioPlayer::SetLoop(double start, double end) {
  Reanchor();
  m_timeline.loopStart = start;
  m_timeline.loopEnd = end;
  Publish();
}

void AudioPlayer::UseLoop(int on) {
  Reanchor();
  m_timeline.looping = on != 0;
  Publish();
}

void AudioPlayer::SetTempo(double tempo) {
  m_tempoFactor = std::isfinite(tempo) && tempo > 0.0 && m_beatsPerSecond > 0.0
                      ? tempo / m_beatsPerSecond
                      : 1.0;
  ApplySpeed();
}

void AudioPlayer::SetMasterClock(ITimeConsumer* consumer) {
  // Sequentially consistent with the clock thread's two steps: either it
  // sees the new consumer, or this thread sees it inside the old one and waits.
  m_consumer.store(consumer);
  WaitFor([this] { return !m_inConsumer.load(); });
}

int AudioPlayer::Render(int16_t* out, int frames) {
  const uint64_t end = m_frames.load(std::memory_order_relaxed) + static_cast<uint64_t>(frames);
  m_frames.store(end);
  if (float* cell = m_levelCell.Load()) {
    std::atomic_ref<float>(cell[0]).store(0.0f, std::memory_order_relaxed);
    std::atomic_ref<float>(cell[1]).store(0.0f, std::memory_order_relaxed);
  }
  // A block the clock thread has no room for is counted as reported.
  if (!m_blocks.TryPush(end)) m_blocksReported.fetch_add(1);
  m_blocksPlayed.fetch_add(1);
  m_wake.fetch_add(1);
  m_wake.notify_one();
  return 0;  // silence
}

void AudioPlayer::ClockLoop() {
  while (true) {
    const uint32_t seen = m_wake.load();
    if (m_quit.load()) return;
    while (std::optional<uint64_t> end = m_blocks.TryPop()) {
      const double position = m_published.Load().PositionAt(*end);
      m_inConsumer.store(true);
      if (ITimeConsumer* consumer = m_consumer.load()) {
        try {
          consumer->TimeIs(position);
        } catch (...) {
          // The consumer's failure must not end the clock; it stays quiet.
        }
      }
      m_inConsumer.store(false);
      m_blocksReported.fetch_add(1);
    }
    m_wake.wait(seen);
  }
}

double AudioPlayer::LengthOf(IArrangeObj* parent, IArrangeObj* obj) {
  if (!parent && !obj) return m_module.GetLength();
  double beats = obj ? obj->GetTotalLength() : 0.0;
  // A placement's own length when the parent holds the object.
  if (ArrangeFacet* p = m_module.Own(parent)) {
    for (int i = 0; i < p->GetChildPosCnt(); ++i) {
      void* handle = p->GetChildPos(i);
      if (p->ChildAt(handle) == obj) beats = std::max(beats, p->GetLength(handle));
    }
  }
  return beats;
}

// Nothing sounds yet: the object is run through offline at once.
void AudioPlayer::Preview(IArrangeObj* parent, IArrangeObj* obj) {
  m_offlinePos = LengthOf(parent, obj);
}

void AudioPlayer::Export(IArrangeObj* parent, IArrangeObj* obj) {
  UNIPARAM file = UNIPARAM::FromText("");
  m_params.Get(GUID_EngineExportFile, file);
  RenderOffline(LengthOf(parent, obj), file.text);
}

void AudioPlayer::RenderOffline(double beats, const char* path) {
  const double bps = BeatsPerSecond();
  const double seconds = bps > 0.0 ? std::max(beats, 0.0) / bps : 0.0;
  const double wanted = std::ceil(seconds * kSampleRate);
  const uint32_t limit = vandrel::System::WAVWriter::MaxFrames(2);
  const uint32_t frames = wanted < limit ? static_cast<uint32_t>(wanted) : limit;
  vandrel::System::WAVWriter writer;
  writer.Open(path ? path : "", kSampleRate, 2);
  std::vector<int16_t> silence(kExportChunkFrames * 2, 0);
  m_offlinePos = 0.0;
  for (uint32_t done = 0; done < frames;) {
    const uint32_t n = std::min(kExportChunkFrames, frames - done);
    writer.WriteFrames(silence.data(), n);
    done += n;
    m_offlinePos = static_cast<double>(done) / kSampleRate * bps;
  }
  writer.Commit();
}

}  // namespace audioengine
