// Mixing speed of the engine module.
//   BM_SampleVoices/256: 256 voices sounding at once, one 20 ms block per
//     iteration; the counter "core" is the fraction of one core it takes.
//   BM_ExportSong: a song of audio clips, drum and key strokes with sends
//     exported to WAV; "realtime" is the multiple of real time.
//   BM_ExportSongWithIdleTracks: the same song beside 46 tracks without a
//     clip (48 tracks, as the program's songs have); what idle tracks cost.
//   BM_TrackVolumeWhilePlaying/N: one step of a track's volume while a song
//     of N key strokes plays; a mixer value should cost the same whatever
//     the song's size.
//   BM_PlaybackSoak: playback through the real-time null device with an edit
//     every 10 ms; "late" counts blocks whose mixing took longer than the
//     sound they hold, "worst_ms" the longest block, "behind" the times the
//     device's pace fell two blocks behind its clock (set
//     KORVAN_SOAK_SECONDS, 600 for the ten-minute soak; 10 by default).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "audio/AudioModule.h"
#include "audio/MixingGraph.h"
#include "document/Doc.h"
#include "dsp/graph/WavRender.h"
#include "interfaces/ZvGuids.h"
#include "testsupport/TempDir.h"

using namespace quillet;
using namespace audioengine;

namespace {

std::vector<int16_t> Tone(double hz, size_t frames) {
  std::vector<int16_t> v(frames);
  for (size_t i = 0; i < frames; ++i)
    v[i] = static_cast<int16_t>(6000 * std::sin(2 * 3.14159265358979 * hz * i / 44100.0));
  return v;
}

void BM_SampleVoices(benchmark::State& state) {
  const auto voices = static_cast<int>(state.range(0));
  auto sample = SampleBuffer::FromFrames(Tone(220.0, 44100 * 30), 1);
  Snapshot snap;
  snap.tracks.resize(8);
  for (int i = 0; i < voices; ++i) {
    Event ev;
    ev.key = {reinterpret_cast<const void*>(static_cast<intptr_t>(i + 1)), nullptr};
    ev.sample = sample.get();
    ev.track = i % 8;
    ev.pitch = 0.5 + (i % 24) / 24.0;  // interpolated steps
    ev.gainL = ev.gainR = 0.01f;
    snap.events.push_back(ev);
  }
  snap.Finish();
  Mixer mixer;
  mixer.SetSnapshot(&snap);
  std::vector<float> out(2 * kBlockFrames);
  const double bpf = 140.0 / 60.0 / 44100.0;
  double beat = 0.0;
  for (auto _ : state) {
    mixer.Render(beat, bpf, kBlockFrames, out.data());
    beat += kBlockFrames * bpf;
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["voices"] = mixer.ActiveVoices();
  state.counters["core"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kBlockFrames / 44100.0,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SampleVoices)->Arg(256)->UseRealTime();

// A song like the demo: 8 bars at 140 bpm of pads, drums (16 steps a bar),
// a key line, sends and the master chain on.
struct Song {
  testsupport::TempDir dir{"audio-bench"};
  CDoc doc;
  AudioModule engine;
  void* track = nullptr;
  explicit Song(int idleTracks = 0, int extraStrokes = 0) {
    doc.AddEngineModule(&engine);
    const std::string pad = dir / "pad.wav", hit = dir / "hit.wav";
    for (const auto& [path, frames] :
         {std::pair{pad, Tone(220.0, 44100 * 3)}, std::pair{hit, Tone(80.0, 8000)}}) {
      vandrel::System::WAVWriter w;
      w.Open(path, 44100, 1);
      w.WriteFrames(frames.data(), static_cast<uint32_t>(frames.size()));
      w.Commit();
    }
    void* audio = doc.CreateArrangeObj(GUID_AudioTrack);
    doc.InsertArrangeObj(audio, -1);
    for (int bar = 0; bar < 8; ++bar) {
      void* clip = doc.CreateArrangeObj(GUID_AudioClip);
      doc.SetPropertyObj(clip, GUID_WaveClipSlot,
                         doc.CreatePropertyObj(GUID_SampleWave, pad.c_str()));
      doc.InsertArrangeObj(clip, audio, bar * 4.0, 4.0, 0.0);
    }
    track = doc.CreateArrangeObj(GUID_HyperTrack);
    doc.InsertArrangeObj(track, -1);
    void* keys = doc.CreateArrangeObj(GUID_HyperClip);
    doc.SetPropertyObj(keys, GUID_WaveClipSlot,
                       doc.CreatePropertyObj(GUID_SampleWave, pad.c_str()));
    doc.InsertArrangeObj(keys, track, 0.0, 32.0, 0.0);
    void* drums = doc.CreateArrangeObj(GUID_HyperClip);
    doc.SetPropertyObj(drums, GUID_WaveClipSlot,
                       doc.CreatePropertyObj(GUID_SampleWave, hit.c_str()));
    doc.InsertArrangeObj(drums, track, 0.0, 32.0, 0.0);
    for (int step = 0; step < 128; ++step) {
      void* s = doc.CreateArrangeObj(GUID_HyperStroke);
      doc.InsertArrangeObj(s, drums, step * 0.25, 0.25, 0.0);
      if (step % 2 == 0) {
        void* k = doc.CreateArrangeObj(GUID_HyperStroke);
        doc.InsertArrangeObj(k, keys, step * 0.25, 0.5, 0.0);
        doc.SetObjParam(k, GUID_HyperStrokePitch, UNIPARAM::FromDouble(1.0 + (step % 5) * 0.25));
      }
    }
    doc.SetObjParam(track, GUID_TrackReverb, UNIPARAM::FromDouble(0.3));
    doc.SetObjParam(track, GUID_TrackEcho, UNIPARAM::FromDouble(0.2));
    for (const ZVGUID& on :
         {GUID_MasterReverbOn, GUID_MasterEchoOn, GUID_MasterChorusOn, GUID_CompressorOn})
      doc.SetArrangerParam(on, UNIPARAM::FromInt(1));
    for (int i = 0; i < idleTracks; ++i)
      doc.InsertArrangeObj(doc.CreateArrangeObj(GUID_AudioTrack), -1);
    for (int i = 0; i < extraStrokes; ++i) {
      void* k = doc.CreateArrangeObj(GUID_HyperStroke);
      doc.InsertArrangeObj(k, keys, (i % 128) * 0.25, 0.25, 0.0);
    }
  }
  ~Song() { doc.EmptyAll(); }
};

void BM_ExportSong(benchmark::State& state) {
  Song song;
  const std::string file = song.dir / "song.wav";
  song.engine.GetPlayer()->SetParam(GUID_EngineExportFile, UNIPARAM::FromText(file.c_str()));
  const double seconds = 32.0 / (140.0 / 60.0);
  for (auto _ : state) song.doc.Export(nullptr, nullptr);
  state.counters["realtime"] = benchmark::Counter(static_cast<double>(state.iterations()) * seconds,
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ExportSong)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExportSongWithIdleTracks(benchmark::State& state) {
  Song song(46);
  const std::string file = song.dir / "song.wav";
  song.engine.GetPlayer()->SetParam(GUID_EngineExportFile, UNIPARAM::FromText(file.c_str()));
  const double seconds = 32.0 / (140.0 / 60.0);
  for (auto _ : state) song.doc.Export(nullptr, nullptr);
  state.counters["realtime"] = benchmark::Counter(static_cast<double>(state.iterations()) * seconds,
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ExportSongWithIdleTracks)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TrackVolumeWhilePlaying(benchmark::State& state) {
  setenv("KORVAN_AUDIO", "null", 1);
  Song song(0, static_cast<int>(state.range(0)));
  song.doc.Play(1);
  int i = 0;
  for (auto _ : state) {
    song.doc.SetObjParam(song.track, GUID_TrackVolume, UNIPARAM::FromDouble(0.5 + (++i % 5) * 0.1));
    song.engine.Player().Reclaim();
  }
  song.doc.Play(0);
}
BENCHMARK(BM_TrackVolumeWhilePlaying)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_PlaybackSoak(benchmark::State& state) {
  setenv("KORVAN_AUDIO", "null", 1);
  const char* env = std::getenv("KORVAN_SOAK_SECONDS");
  const double seconds = env ? std::atof(env) : 10.0;
  for (auto _ : state) {
    Song song;
    song.doc.UseLoop(1);
    song.doc.SetLoop(0.0, 32.0);
    song.doc.Play(1);
    const auto start = std::chrono::steady_clock::now();
    uint64_t lastBlocks = 0;
    auto lastTime = start;
    int late = 0;
    for (int i = 0;
         std::chrono::steady_clock::now() - start < std::chrono::duration<double>(seconds); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      song.doc.SetObjParam(song.track, GUID_TrackVolume, UNIPARAM::FromDouble(0.5 + (i % 5) * 0.1));
      song.engine.GetPlayer()->GetPosition();
      // Blocks the device consumed fall behind its clock when mixing runs late.
      const uint64_t blocks = song.engine.Player().BlocksPlayed();
      const auto now = std::chrono::steady_clock::now();
      const double due = std::chrono::duration<double>(now - lastTime).count() * 50.0;
      if (due > 1.0 && static_cast<double>(blocks - lastBlocks) + 2.0 < due) ++late;
      if (due > 1.0) {
        lastBlocks = blocks;
        lastTime = now;
      }
    }
    song.doc.Play(0);
    state.counters["late"] = static_cast<double>(song.engine.Player().LateBlocks());
    state.counters["worst_ms"] = song.engine.Player().WorstBlockSeconds() * 1000.0;
    state.counters["behind"] = late;
    state.counters["blocks"] = static_cast<double>(song.engine.Player().BlocksPlayed());
  }
}
BENCHMARK(BM_PlaybackSoak)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
