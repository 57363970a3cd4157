// The mixing graph: voices that play a snapshot's events into track buses,
// the tracks' volume, panorama, mute and sends, the master effects on the
// sends (echo, chorus, reverb), master volume, stereo widening, compressor
// and the master equaliser. The live player and offline exports run the same
// graph; each owns one Mixer. Render allocates nothing and takes no lock.
// Only the buses of tracks that sound in a chunk are cleared and mixed: a
// song with many idle tracks costs what its sounding ones cost.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/RenderModel.h"
#include "dsp/effects/Chorus.h"
#include "dsp/effects/Echo.h"
#include "dsp/effects/Reverb.h"
#include "dsp/graph/StreamGraph.h"

namespace audioengine {

using vandrel::StereoFrame;

inline constexpr int kMixChunk = 128;      // frames mixed at a time
inline constexpr int kMaxVoices = 512;     // voices sounding at once
inline constexpr int kMaxMixTracks = 256;  // tracks mixed; later ones stay silent

// When a mixer makes the master effects' lines (echo, chorus, reverb): at
// once, for a mixer that plays on the sound thread, which allocates nothing;
// or when a block first has the effect on, for an offline render, whose
// thread may allocate and whose song may never use them.
enum class EffectLines { AtOnce, OnFirstUse };

class Mixer {
 public:
  explicit Mixer(EffectLines lines = EffectLines::AtOnce);
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // The snapshot to play from the next block on; voices of events that are
  // still in it carry on, the others stop. Null: silence.
  void SetSnapshot(const Snapshot* snapshot);
  const Snapshot* Current() const { return m_snap; }
  // The shared equaliser block (null: no equaliser).
  void SetEqualiser(float* block) { m_eqBlock = block; }

  // Mixes `frames` frames of song time from `beat` on at `beatsPerFrame` into
  // `out` (interleaved stereo floats). A beat that does not continue the last
  // block (a seek, a loop) restarts the voices there. With song false only
  // clicks sound.
  void Render(double beat, double beatsPerFrame, int frames, float* out, bool song = true);
  // Starts the metronome (false) or count-in (true) wave `delay` frames into
  // the next Render.
  void Click(bool countIn, int delay);
  // Stops every voice and forgets where the song was.
  void Stop();

  // Peaks of the last Render, left and right.
  float PeakLeft() const { return m_peak[0]; }
  float PeakRight() const { return m_peak[1]; }
  int ActiveVoices() const;

 private:
  struct Voice {
    bool active = false;
    EventKey key;
    const SampleBuffer* sample = nullptr;
    int track = -1;  // -1: straight to the master
    bool fx = true;
    int delay = 0;  // frames of this chunk before it starts
    double pos = 0.0;
    double step = 1.0;
    double stepFactor = 1.0;
    int64_t remaining = 0;  // frames before its release
    int fade = 0;           // release frames left once remaining ran out
    float gainL = 1.0f;
    float gainR = 1.0f;
  };
  struct EqBand {
    float coef[2][5] = {{0, 0, 1, 0, 0}, {0, 0, 1, 0, 0}};
    float gain = 0.0f;
    float mem[2][4] = {};
  };

  void Jump(double beat, double beatsPerFrame);
  void NoteNext();
  void Resume(double beat, double beatsPerFrame);
  void Start(const Event& ev, int delay, double elapsedFrames, double beatsPerFrame);
  Voice* FreeVoice();
  void MixChunk(double beat, double beatsPerFrame, int frames, float* out, bool song);
  void RunVoice(Voice& v, int frames);
  // Frames [from, to) of a voice before its release, of a sample with
  // `Channels` channels; answers where it stopped (to: it played them all,
  // less: it ran off its sample).
  template <int Channels>
  static int Sustain(Voice& v, const SampleBuffer& s, StereoFrame* bus, int from, int to);
  // The bus pair of a track, cleared for this chunk on its first use.
  StereoFrame* TrackBus(int track, int frames);
  void TakeEqualiser();
  // The effects a block with this master state has on, made when missing.
  void MakeEffects(const MasterState& m);
  void Master(int frames, float* out);

  const Snapshot* m_snap = nullptr;
  size_t m_next = 0;
  double m_nextStart = 1.0e300;  // start of events[m_next], kept across snapshots
  double m_expect = -1.0e300;
  bool m_resync = false;  // a new snapshot came: clips under the position may join
  std::array<Voice, kMaxVoices> m_voices{};
  size_t m_voiceTop = 0;  // no voice from here on sounds
  // Per track: fx bus then dry bus. Left unfilled: a bus is cleared on its
  // first use in a chunk, so the pages of tracks that never sound are never
  // touched.
  std::unique_ptr<vandrel::StereoFrame[]> m_bus;
  std::array<bool, kMaxMixTracks> m_busUsed{};    // written in this chunk
  std::array<int, kMaxMixTracks> m_usedTracks{};  // those tracks, first use first
  int m_usedCount = 0;
  MasterState m_masterNow;  // the master values of this Render
  std::array<std::vector<vandrel::StereoFrame>, kSends> m_send;
  std::vector<vandrel::StereoFrame> m_master;
  std::unique_ptr<vandrel::Echo> m_echo;
  std::unique_ptr<vandrel::Chorus> m_chorus;
  std::unique_ptr<vandrel::Reverb> m_reverb;
  float* m_eqBlock = nullptr;
  std::array<EqBand, 10> m_eq{};
  float m_env = 0.0f;  // compressor envelope
  float m_peak[2] = {0.0f, 0.0f};
  std::array<float, kMaxMixTracks> m_trackPeak{};
  double m_bps = 0.0;
};

}  // namespace audioengine
