#include "audio/AudioPlayer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "audio/AudioModule.h"
#include "dsp/graph/WavRender.h"
#include "interfaces/ZvGuids.h"
#include "zvac/ZvException.h"

namespace audioengine {

using namespace quillet;

namespace {

// Blocks the clock thread may fall behind by: about 80 seconds.
constexpr size_t kQueuedBlocks = 4096;
constexpr uint32_t kExportChunkFrames = 4096;
constexpr int kMixFrames = 1024;  // frames the sound thread mixes at a time
constexpr int32_t kCountInBeats = 4;

int16_t ToPcm(float v) {
  const float scaled = v * 32767.0f;
  // Not a number: silence; then held within the 16-bit range.
  const float s = std::min(std::max(scaled == scaled ? scaled : 0.0f, -32768.0f), 32767.0f);
  // Rounded to an integer in the current rounding mode, as lrint rounds, by
  // adding and taking away 1.5 * 2^23 (exact for |s| < 2^22): no call and no
  // branch, so a block converts four values at a time.
  constexpr float kRound = 12582912.0f;
  return static_cast<int16_t>(static_cast<int32_t>((s + kRound) - kRound));
}

const std::vector<ParamSpec>& PlayerParams() {
  static const std::vector<ParamSpec> params = {
      {GUID_EnginePlaybackType, PT_INTEGER, "Playback type", UNIPARAM::FromInt(1)},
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
  if (frozen) return anchorBeats;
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
      m_published(m_timeline),
      m_mix(static_cast<size_t>(kMixFrames) * 2),
      m_previewMix(static_cast<size_t>(kMixFrames) * 2),
      m_soundTimeline(m_timeline) {
  m_dac.SetChannels(2);
  m_dac.SetSampleRate(kSampleRate);
  m_dac.SetBufferSize(kBlockFrames);
  m_dac.SetRenderCallback(this);
}

AudioPlayer::~AudioPlayer() {
  m_dac.Release();  // no block is played after this
  m_quit.store(true);
  m_wake.fetch_add(1);
  m_wake.notify_one();
  if (m_clock.joinable()) m_clock.join();
}

void AudioPlayer::PrepareSound() {
  if (m_mixer) return;
  m_mixer = std::make_unique<Mixer>();
  m_mixer->SetEqualiser(m_module.EqBlock());
  m_previewMixer = std::make_unique<Mixer>();
  m_previewMixer->SetEqualiser(m_module.EqBlock());
  m_clock = std::thread([this] { ClockLoop(); });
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
      // Beats since the count-in ended: -4 .. 0 while it runs.
      const auto played =
          static_cast<double>(m_frames.load()) - static_cast<double>(m_timeline.playStartFrame);
      *static_cast<double*>(value.address) = played * m_timeline.beatsPerFrame;
    }
  } else if (id == GUID_EngineExportReport) {
    m_exportReport = static_cast<const ExportReport*>(value.address);
  } else {
    m_params.Set(id, value);
    if (id == GUID_EnginePlaybackType) m_type.store(value.iValue);
    if (id == GUID_EngineCountInWave) m_module.Changed();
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

double AudioPlayer::GetPosition() {
  // A preview-only output ends once the preview has sounded.
  if (m_previewOutput && m_frames.load() >= m_previewEndFrame) EndPreviewOutput();
  Reclaim();
  m_module.PublishLevels();
  return m_timeline.PositionAt(m_frames.load());
}

void AudioPlayer::Play(int on) {
  if (on && !m_playing) {
    // The output stops for a moment: the song's mixer is set up while the
    // sound thread does not run. A preview sounds on.
    if (m_previewOutput) {
      m_dac.Stop();
      WaitUntilReported();
      m_previewOutput = false;
    }
    Reanchor();
    m_timeline.frozen = false;
    // A count-in bar holds the song at its position for four beats.
    if ((m_type.load() & 4) != 0 && m_timeline.beatsPerFrame > 0.0)
      m_timeline.anchorFrame +=
          static_cast<uint64_t>(std::llround(kCountInBeats / m_timeline.beatsPerFrame));
    m_timeline.playStartFrame = m_timeline.anchorFrame;
    Publish();
    // The sound thread is not running: its mixer starts afresh.
    PrepareSound();
    m_mixer->Stop();
    m_mixer->SetSnapshot(nullptr);
    m_module.Refresh(m_song.Live() == nullptr);
    m_playing = true;
    m_dac.Start();
  } else if (!on && m_playing) {
    m_dac.Stop();
    WaitUntilReported();
    m_playing = false;
    DropPreview();
    Reclaim();
  } else if (!on && m_previewOutput) {
    EndPreviewOutput();
  }
}

void AudioPlayer::EndPreviewOutput() {
  m_dac.Stop();
  WaitUntilReported();
  m_previewOutput = false;
  Reanchor();
  m_timeline.frozen = false;
  Publish();
  DropPreview();
  Reclaim();
}

void AudioPlayer::DropPreview() { m_preview.Publish(nullptr); }

void AudioPlayer::Install(std::unique_ptr<Snapshot> snapshot) {
  m_song.Publish(std::move(snapshot));
  Reclaim();
}

void AudioPlayer::Reclaim() {
  // Stopped, the sound thread holds nothing: every replaced snapshot goes.
  if (m_dac.IsRendering()) {
    m_song.Reclaim();
    m_preview.Reclaim();
  } else {
    m_song.ReclaimAll();
    m_preview.ReclaimAll();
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
  const auto started = std::chrono::steady_clock::now();
  const Snapshot* snap = m_song.Acquire();
  m_mixer->SetSnapshot(snap);
  const Snapshot* preview = m_preview.Acquire();
  const uint64_t previewGeneration = preview ? preview->generation : UINT64_MAX;
  if (previewGeneration != m_previewSeen) {
    // A new preview starts from its beginning; the last one stops.
    m_previewMixer->Stop();
    m_previewMixer->SetSnapshot(preview);
    m_previewSeen = previewGeneration;
    m_previewFrames = 0;
  }
  const Timeline& tl = m_soundTimeline.Load();
  const int32_t type = m_type.load(std::memory_order_relaxed);
  const bool metronome = (type & 2) != 0 || (snap && snap->MasterNow().metronomeOn);
  const double bpf = tl.beatsPerFrame;
  const uint64_t first = m_frames.load(std::memory_order_relaxed);
  float peak[2] = {0.0f, 0.0f};
  for (int done = 0; done < frames;) {
    const uint64_t f = first + static_cast<uint64_t>(done);
    int n = std::min(kMixFrames, frames - done);
    const bool counting = !tl.frozen && f < tl.anchorFrame;
    if (counting)
      n = static_cast<int>(std::min<uint64_t>(static_cast<uint64_t>(n), tl.anchorFrame - f));
    const double beat = tl.PositionAt(f);
    const double loopLength = tl.loopEnd - tl.loopStart;
    if (!counting && tl.looping && loopLength > 0.0 && beat < tl.loopEnd && bpf > 0.0) {
      // Up to the loop's end, so the jump back is sample-exact.
      const double left = std::ceil((tl.loopEnd - beat) / bpf - 1e-7);
      n = static_cast<int>(std::clamp(left, 1.0, static_cast<double>(n)));
    }
    if (bpf > 0.0) {
      if (counting) {
        const double at = (static_cast<double>(f) - static_cast<double>(tl.anchorFrame)) * bpf;
        for (double k = std::ceil(at - 1e-9); k < 0.0; k += 1.0) {
          const double off = std::ceil((k - at) / bpf - 1e-7);
          if (off >= n) break;
          m_mixer->Click(true, static_cast<int>(std::max(off, 0.0)));
        }
      } else if (metronome && !tl.frozen) {
        for (double k = std::ceil(beat - 1e-9);; k += 1.0) {
          const double off = std::ceil((k - beat) / bpf - 1e-7);
          if (off >= n) break;
          m_mixer->Click(false, static_cast<int>(std::max(off, 0.0)));
        }
      }
    }
    if (tl.frozen) {
      std::fill(m_mix.begin(), m_mix.begin() + 2 * n, 0.0f);
    } else {
      m_mixer->Render(beat, bpf, n, m_mix.data(), !counting && (type & 1) != 0);
      peak[0] = std::max(peak[0], m_mixer->PeakLeft());
      peak[1] = std::max(peak[1], m_mixer->PeakRight());
    }
    if (preview) {
      m_previewMixer->Render(static_cast<double>(m_previewFrames) * bpf, bpf, n,
                             m_previewMix.data());
      m_previewFrames += static_cast<uint64_t>(n);
      // The position first, then whose it is (see OfflinePosition).
      m_previewPos.store(static_cast<double>(m_previewFrames) * bpf);
      m_previewPosOf.store(preview->generation);
      for (int i = 0; i < 2 * n; ++i)
        m_mix[static_cast<size_t>(i)] += m_previewMix[static_cast<size_t>(i)];
      peak[0] = std::max(peak[0], m_previewMixer->PeakLeft());
      peak[1] = std::max(peak[1], m_previewMixer->PeakRight());
    }
    for (int i = 0; i < 2 * n; ++i) out[2 * done + i] = ToPcm(m_mix[static_cast<size_t>(i)]);
    done += n;
  }
  const uint64_t end = first + static_cast<uint64_t>(frames);
  m_frames.store(end);
  if (float* cell = m_levelCell.Load()) {
    std::atomic_ref<float>(cell[0]).store(peak[0], std::memory_order_relaxed);
    std::atomic_ref<float>(cell[1]).store(peak[1], std::memory_order_relaxed);
  }
  // A block the clock thread has no room for is counted as reported.
  if (!m_blocks.TryPush(end)) m_blocksReported.fetch_add(1);
  m_blocksPlayed.fetch_add(1);
  const int64_t took = std::chrono::duration_cast<std::chrono::nanoseconds>(
                           std::chrono::steady_clock::now() - started)
                           .count();
  if (took > m_worstBlockNanos.load(std::memory_order_relaxed))
    m_worstBlockNanos.store(took, std::memory_order_relaxed);
  if (took > static_cast<int64_t>(frames) * 1000000000 / kSampleRate)
    m_lateBlocks.fetch_add(1, std::memory_order_relaxed);
  m_wake.fetch_add(1);
  m_wake.notify_one();
  return frames;
}

void AudioPlayer::ClockLoop() {
  while (true) {
    const uint32_t seen = m_wake.load();
    if (m_quit.load()) return;
    while (std::optional<uint64_t> end = m_blocks.TryPop()) {
      const Timeline timeline = m_published.Load();
      const double position = timeline.PositionAt(*end);
      m_inConsumer.store(true);
      // While only a preview sounds the song does not move: nothing to report.
      ITimeConsumer* consumer = timeline.frozen ? nullptr : m_consumer.load();
      if (consumer) {
        try {
          consumer->TimeIs(position);
        } catch (...) {
          // not reported: the clock thread may not, and the consumer's failure
          // must not end the clock
        }
      }
      m_inConsumer.store(false);
      m_blocksReported.fetch_add(1);
    }
    m_wake.wait(seen);
  }
}

double AudioPlayer::OfflinePosition() const {
  if (!m_previewLatest) return m_offlinePos;
  // A position written for an older preview, or none yet for this one: its
  // start. One sound thread writes them in turn, so the position read after
  // this preview's tag is this preview's.
  if (m_previewPosOf.load() != m_previewWanted) return 0.0;
  return m_previewPos.load();
}

double AudioPlayer::LengthOf(IArrangeObj* parent, IArrangeObj* obj) {
  if (!parent && !obj) return m_module.GetLength();
  // A placement's own length when the parent holds the object: a clip is as
  // long as it is placed, however far its last sound rings on.
  if (ArrangeFacet* p = m_module.Own(parent)) {
    double placed = 0.0;
    for (int i = 0; i < p->GetChildPosCnt(); ++i) {
      void* handle = p->GetChildPos(i);
      if (p->ChildAt(handle) == obj) placed = std::max(placed, p->GetLength(handle));
    }
    if (placed > 0.0) return placed;
  }
  return obj ? obj->GetTotalLength() : 0.0;
}

void AudioPlayer::Preview(IArrangeObj* parent, IArrangeObj* obj) {
  const double beats = LengthOf(parent, obj);
  m_offlinePos = beats;
  m_previewLatest = false;
  std::unique_ptr<Snapshot> snap = m_module.CompilePreview(parent, obj);
  if (!snap || snap->events.empty()) return;
  // From here the offline position is this preview's, from 0 as it sounds.
  m_previewWanted = snap->generation;
  m_previewLatest = true;
  double end = beats;
  for (const Event& ev : snap->events) end = std::max(end, ev.start + ev.length);
  // Made before the preview is handed over: the sound thread reads the
  // preview's mixer only once it has seen a preview.
  PrepareSound();
  // Whole samples (length 0) and effect tails: two seconds more.
  const double bpf = m_timeline.beatsPerFrame;
  const double frames = (bpf > 0.0 ? end / bpf : 0.0) + 2.0 * kSampleRate;
  m_preview.Publish(std::move(snap));
  if (!m_playing) {
    if (!m_previewOutput) {
      // The song stays where it is while the output runs for the preview.
      Reanchor();
      m_timeline.frozen = true;
      Publish();
      m_mixer->Stop();
      m_mixer->SetSnapshot(nullptr);
      m_previewOutput = true;
      m_dac.Start();
    }
    m_previewEndFrame = m_frames.load() + static_cast<uint64_t>(std::min(frames, 1.0e12));
  }
  Reclaim();
}

void AudioPlayer::Export(IArrangeObj* parent, IArrangeObj* obj) {
  UNIPARAM file = UNIPARAM::FromText("");
  m_params.Get(GUID_EngineExportFile, file);
  // The song, or one clip (its strokes from its start) when an object is named.
  const std::unique_ptr<Snapshot> snapshot =
      m_module.Compile(parent || obj ? static_cast<const IArrangeObj*>(obj) : nullptr);
  const ExportReport* report = m_exportReport;
  ChunkDone chunkDone;
  if (report && report->chunkDone)
    chunkDone = [report](double fraction) {
      return report->chunkDone(report->context, fraction) != 0;
    };
  RenderOffline(*snapshot, 0.0, LengthOf(parent, obj), file.text, chunkDone);
}

uint32_t AudioPlayer::RenderOffline(const Snapshot& snapshot, double from, double beats,
                                    const char* path, const ChunkDone& chunkDone) {
  const double bps = BeatsPerSecond();
  const double seconds = bps > 0.0 ? std::max(beats, 0.0) / bps : 0.0;
  const double wanted = std::ceil(seconds * kSampleRate);
  const uint32_t limit = vandrel::System::WAVWriter::MaxFrames(2);
  const uint32_t frames = wanted < limit ? static_cast<uint32_t>(wanted) : limit;
  vandrel::System::WAVWriter writer;
  writer.Open(path ? path : "", kSampleRate, 2);
  // The same graph as playback, with its own voices and effect tails; the
  // effects' lines only once the song turns them on.
  auto mixer = std::make_unique<Mixer>(EffectLines::OnFirstUse);
  mixer->SetEqualiser(m_module.EqBlock());
  mixer->SetSnapshot(&snapshot);
  const double bpf = bps / kSampleRate;
  std::vector<float> mix(kExportChunkFrames * 2);
  std::vector<int16_t> pcm(kExportChunkFrames * 2);
  m_offlinePos = from;
  m_previewLatest = false;
  for (uint32_t done = 0; done < frames;) {
    const uint32_t n = std::min(kExportChunkFrames, frames - done);
    mixer->Render(from + done * bpf, bpf, static_cast<int>(n), mix.data());
    for (size_t i = 0; i < 2 * n; ++i) pcm[i] = ToPcm(mix[i]);
    writer.WriteFrames(pcm.data(), n);
    done += n;
    m_offlinePos = from + static_cast<double>(done) / kSampleRate * bps;
    // Stopped: the writer's temporary goes with it, the target stays as it was.
    if (chunkDone && !chunkDone(static_cast<double>(done) / frames)) return 0;
  }
  writer.Commit();
  return frames;
}

}  // namespace audioengine
