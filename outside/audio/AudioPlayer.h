// The engine module's player: the song's transport and the master clock.
//
// Time is counted in frames the player's DAC played. The sound callback only
// counts: each block it plays adds its frames and hands the block's end to
// the clock thread through a lock-free queue. The clock thread turns each
// block into a position and reports it to the master-clock consumer
// (TimeIs), once per block, rising, and never from the sound callback.
//
// A position is worked out from a timeline (an anchor frame, the beats at
// that frame, the beats per frame and the loop) that the user-interface thread
// changes on play, seek, tempo and loop changes and hands to the clock thread
// whole. So a seek or a tempo change takes effect at once, for the getters
// and for the next block reported, without the sound callback taking part.
//
// Speed: the beat rate (GUID_EngineBeatRate) times a factor; SetTempo gives
// the factor as a tempo in beats per second over the beat rate of the moment
// (0 or less: no factor).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "audio/AudioParams.h"
#include "audio/MixingGraph.h"
#include "dsp/DAC.h"
#include "interfaces/ExportReport.h"
#include "zvac/handoff/AtomicCell.h"
#include "zvac/handoff/SnapshotCell.h"
#include "zvac/handoff/SpscQueue.h"

namespace audioengine {

class AudioModule;

using quillet::ExportReport;
using quillet::IArrangeObj;
using quillet::IModulePlayer;
using quillet::ITimeConsumer;
using quillet::MOVEMETHOD;

inline constexpr int kSampleRate = 44100;
// Frames of one block: 20 ms, so a second is exactly 50 blocks.
inline constexpr int kBlockFrames = 882;

struct Timeline {
  uint64_t anchorFrame = 0;
  double anchorBeats = 0.0;
  double beatsPerFrame = 140.0 / 60.0 / kSampleRate;
  bool looping = false;
  double loopStart = 0.0;
  double loopEnd = 0.0;
  uint64_t playStartFrame = 0;  // frame the song (after any count-in) started
  bool frozen = false;          // stopped while a preview sounds: the position stays

  // The position after `frames` frames were played in all. Past a loop's end
  // it comes round to the loop's start (once the anchor lies before the end).
  double PositionAt(uint64_t frames) const;
};

class AudioPlayer final : public ParamHolder<IModulePlayer>, private vandrel::DACRenderCallback {
 public:
  explicit AudioPlayer(AudioModule& module);
  ~AudioPlayer() override;
  AudioPlayer(const AudioPlayer&) = delete;
  AudioPlayer& operator=(const AudioPlayer&) = delete;

  // Settings: GUID_EngineBeatRate (address of two doubles, beats per second
  // and per minute) and GUID_EngineCountInPos (address of a double the
  // count-in position is written to: the beats played since playback
  // started, as no count-in bar is played), GUID_EngineExportReport
  // (address of an ExportReport told after each chunk of an export, or
  // null); the rest are listed parameters.
  void SetParam(const ZVGUID& id, const UNIPARAM& value) override;

  double GetPosition() override;
  // Starting opens the output on first use; stopping returns once the last
  // block played has been reported.
  void Play(int on) override;
  // Plays the object at once from its start, over the song when it plays
  // (a clip of a track, a stroke under a key clip, copied at once, or a
  // groove pad of a track), and moves the offline position to the end of the
  // object (the song when both are null). Stopped, the output runs until the
  // preview has sounded; the song's position stays where it was.
  void Preview(IArrangeObj* parent, IArrangeObj* obj) override;
  // Writes a 16-bit stereo WAV file of the song's length (both null) or of
  // the object's placement to GUID_EngineExportFile, in chunks that the
  // export report hears of; a report that answers 0 stops it, leaving the
  // file as it was.
  void Export(IArrangeObj* parent, IArrangeObj* obj) override;
  int IsReady() override { return 1; }
  void Seek(double position, MOVEMETHOD method) override;
  // Returns once the consumer that was set is no longer being called.
  void SetMasterClock(ITimeConsumer* consumer) override;
  void SetLoop(double start, double end) override;
  void SetActive(int on) override { m_active = on; }
  void SetTempo(double tempo) override;
  void UseLoop(int on) override;
  void TimeIs(double time) override { m_lastTime.store(time); }

  bool IsPlaying() const { return m_playing; }
  // The output runs for a preview while the song is stopped.
  bool IsPreviewing() const { return m_previewOutput; }
  // The position of the latest preview as it sounds (beats from its start),
  // or of the last offline render when none came after it.
  double OfflinePosition() const;
  double BeatsPerSecond() const { return m_beatsPerSecond * m_tempoFactor; }
  // Where the master levels go (two floats, written with std::atomic_ref);
  // null: nowhere.
  void SetMasterLevelCell(float* cell) { m_levelCell.Store(cell); }
  // Blocks played so far (sound callback) and reported (clock thread).
  uint64_t BlocksPlayed() const { return m_blocksPlayed.load(); }
  uint64_t BlocksReported() const { return m_blocksReported.load(); }
  // Blocks whose mixing took longer than the sound they hold (so the device
  // waited for them), and the longest any block took, in seconds.
  uint64_t LateBlocks() const { return m_lateBlocks.load(); }
  double WorstBlockSeconds() const { return m_worstBlockNanos.load() * 1e-9; }

  // Hands the sound thread a new snapshot; the one it replaces is freed
  // here once the sound thread no longer reads it.
  void Install(std::unique_ptr<Snapshot> snapshot);
  // Frees retired snapshots the sound thread has let go of.
  void Reclaim();
  size_t RetiredCount() const { return m_song.RetiredCount(); }
  // Renders `frames` frames of playback as the sound thread would
  // (tests and the soak benchmark drive the graph without a device).
  int RenderForTest(int16_t* out, int frames) {
    PrepareSound();
    return Render(out, frames);
  }
  // Told after each chunk of an offline render with the fraction done (0 to
  // 1); false stops the render.
  using ChunkDone = std::function<bool(double fraction)>;
  // Offline export of beats [from, from + beats) of `snapshot` into a 16-bit
  // stereo 44100 Hz WAV file; answers the frames written. Stopped by
  // chunkDone, it writes nothing (no file, no temporary) and answers 0.
  uint32_t RenderOffline(const Snapshot& snapshot, double from, double beats, const char* path,
                         const ChunkDone& chunkDone = {});

 private:
  int Render(int16_t* out, int frames) override;
  void ClockLoop();
  // Hands the UI's timeline to the clock thread.
  void Publish() {
    m_published.Store(m_timeline);
    m_soundTimeline.Store(m_timeline);
  }
  // Makes the song's and the preview's mixers and starts the clock thread on
  // first use (the first play or preview): a player that only exports holds
  // no idle mixing state and runs no thread. User-interface thread, before
  // the output starts or a preview is handed over.
  void PrepareSound();
  // Re-anchors the timeline at the current frame.
  void Reanchor();
  void ApplySpeed();
  // The song's length (both null), else the object's, or its placement's
  // under parent when that is longer.
  double LengthOf(IArrangeObj* parent, IArrangeObj* obj);
  void WaitUntilReported();
  // Stops the output that runs for a preview only, and the preview.
  void EndPreviewOutput();
  // Drops the preview snapshot; freed once the sound thread lets it go.
  void DropPreview();

  AudioModule& m_module;
  vandrel::DAC m_dac;

  // User-interface thread.
  Timeline m_timeline;
  bool m_playing = false;
  bool m_outputStarted = false;
  double m_beatsPerSecond = 140.0 / 60.0;
  double m_tempoFactor = 1.0;
  double m_offlinePos = 0.0;
  bool m_previewLatest = false;  // a preview started after the last offline render
  uint64_t m_previewWanted = 0;  // the generation of that preview
  int m_active = 0;
  std::atomic<double> m_lastTime{0.0};
  const ExportReport* m_exportReport = nullptr;

  // Shared with the sound callback and the clock thread.
  std::atomic<uint64_t> m_frames{0};
  std::atomic<uint64_t> m_blocksPlayed{0};
  // Written by the sound callback only.
  std::atomic<uint64_t> m_lateBlocks{0};
  std::atomic<int64_t> m_worstBlockNanos{0};
  std::atomic<uint64_t> m_blocksReported{0};
  zvac::SpscQueue<uint64_t> m_blocks;  // sound callback -> clock thread: block ends
  std::atomic<uint32_t> m_wake{0};
  zvac::LatestValue<Timeline> m_published;  // UI -> clock thread
  // The master-clock consumer and whether the clock thread is calling it;
  // sequentially consistent, so that SetMasterClock can wait for the old one.
  std::atomic<ITimeConsumer*> m_consumer{nullptr};
  std::atomic<bool> m_inConsumer{false};
  zvac::AtomicCell<float*> m_levelCell;
  std::atomic<bool> m_quit{false};
  std::atomic<int32_t> m_type{1};
  // How far the preview playing has sounded (beats) and its generation.
  std::atomic<double> m_previewPos{0.0};
  std::atomic<uint64_t> m_previewPosOf{UINT64_MAX};

  // Render model: the song's snapshot and the preview's, owned here and read
  // by the sound thread; the frame after which a preview-only output stops.
  zvac::SnapshotCell<Snapshot> m_song;
  zvac::SnapshotCell<Snapshot> m_preview;
  bool m_previewOutput = false;
  uint64_t m_previewEndFrame = 0;
  // Sound thread (the user-interface thread's while stopped); null until
  // PrepareSound.
  std::unique_ptr<Mixer> m_mixer;
  std::vector<float> m_mix;
  std::unique_ptr<Mixer> m_previewMixer;
  std::vector<float> m_previewMix;
  uint64_t m_previewSeen = UINT64_MAX;          // generation of the preview playing
  uint64_t m_previewFrames = 0;                 // frames of the preview played
  zvac::LatestValue<Timeline> m_soundTimeline;  // UI -> sound thread
  std::thread m_clock;                          // from PrepareSound on
};

}  // namespace audioengine
