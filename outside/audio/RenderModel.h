// The render model: an immutable snapshot of what the song plays, compiled
// on the user-interface thread from the facets after each change of the
// song's structure and handed to the sound thread whole. Values the user
// turns while the song plays (track volumes, panorama, sends, mute, the
// master volume and effects) are not compiled: they live in atomic cells
// that the user-interface thread writes and the sound thread reads each
// block, so turning a knob costs one store whatever the song's size. The
// sound thread never reads a facet. Sample
// data are shared, counted buffers that a snapshot holds for as long as it
// lives, so a sound destroyed while it plays stays readable until the
// snapshot that names it is retired.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/SampleBuffer.h"
#include "zvac/handoff/AtomicCell.h"

namespace audioengine {

// A track's level as the sound thread writes it (peak of its last block).
using LevelCell = std::atomic<float>;

enum Send { kSendEcho = 0, kSendChorus = 1, kSendReverb = 2, kSends = 3 };

// A track's mixer values as the sound thread uses them for one block.
struct TrackMix {
  float volume = 1.0f;
  float pan = 0.0f;  // -1 left only .. 1 right only
  std::array<float, kSends> send{};
  bool mute = false;
};

// A track's live mixer values: written by the user-interface thread, read by
// the sound thread each block.
struct TrackCells {
  zvac::AtomicCell<float> volume{1.0f};
  zvac::AtomicCell<float> pan{0.0f};
  std::array<zvac::AtomicCell<float>, kSends> send;
  zvac::AtomicCell<bool> mute{false};

  void Store(const TrackMix& mix);
  TrackMix Load() const;
};

struct TrackState {
  const void* key = nullptr;          // the track's facet
  TrackMix mix;                       // the values when no cells are given
  const TrackCells* cells = nullptr;  // live values, held by the snapshot
  bool followMute = true;             // false: sounds whatever the track's mute
  LevelCell* level = nullptr;         // held by the snapshot

  // The values for the block about to be mixed.
  TrackMix Now() const;
};

// Identity of one sounding thing across snapshots: the placements that put it
// in the song (clip under its track, stroke under its clip).
struct EventKey {
  const void* clip = nullptr;
  const void* stroke = nullptr;
  bool operator==(const EventKey& o) const { return clip == o.clip && stroke == o.stroke; }
  bool operator<(const EventKey& o) const {
    return clip != o.clip ? clip < o.clip : stroke < o.stroke;
  }
};

struct Event {
  EventKey key;
  double start = 0.0;   // beats
  double length = 0.0;  // beats it may sound; 0: the whole sample once
  double offset = 0.0;  // beats into the sample (audio clips)
  const SampleBuffer* sample = nullptr;
  int track = 0;
  float gainL = 1.0f;
  float gainR = 1.0f;
  double pitch = 1.0;  // playback rate factor
  float slide = 0.0f;  // octaves glided over the length
  bool reverse = false;
  bool fx = true;          // feeds the track's sends
  bool resumable = false;  // may start part-way (audio clips after a jump)
};

struct MasterState {
  float volume = 1.0f;
  bool wideOn = false;
  float wide = 0.0f;
  bool compressorOn = false;
  float compressorDrive = 0.0f;
  float compressorGain = 0.0f;
  bool chorusOn = false;
  double chorusSpeed = 0.0;
  float chorusVolume = 0.0f;
  bool echoOn = false;
  int echoType = 0;
  double echoTime = 0.0;
  float echoFeedback = 0.0f;
  float echoVolume = 0.0f;
  bool reverbOn = false;
  int reverbType = 0;
  float reverbTime = 0.0f;
  float reverbPredelay = 0.0f;
  float reverbVolume = 0.0f;
  bool metronomeOn = false;
};

// The master values live, one cell per value (see TrackCells).
struct MasterCells {
  zvac::AtomicCell<float> volume{1.0f};
  zvac::AtomicCell<bool> wideOn{false};
  zvac::AtomicCell<float> wide{0.0f};
  zvac::AtomicCell<bool> compressorOn{false};
  zvac::AtomicCell<float> compressorDrive{0.0f};
  zvac::AtomicCell<float> compressorGain{0.0f};
  zvac::AtomicCell<bool> chorusOn{false};
  zvac::AtomicCell<double> chorusSpeed{0.0};
  zvac::AtomicCell<float> chorusVolume{0.0f};
  zvac::AtomicCell<bool> echoOn{false};
  zvac::AtomicCell<int> echoType{0};
  zvac::AtomicCell<double> echoTime{0.0};
  zvac::AtomicCell<float> echoFeedback{0.0f};
  zvac::AtomicCell<float> echoVolume{0.0f};
  zvac::AtomicCell<bool> reverbOn{false};
  zvac::AtomicCell<int> reverbType{0};
  zvac::AtomicCell<float> reverbTime{0.0f};
  zvac::AtomicCell<float> reverbPredelay{0.0f};
  zvac::AtomicCell<float> reverbVolume{0.0f};
  zvac::AtomicCell<bool> metronomeOn{false};

  void Store(const MasterState& m);
  MasterState Load() const;
};

struct Snapshot {
  uint64_t generation = 0;
  std::vector<TrackState> tracks;
  std::vector<Event> events;                 // by start
  std::vector<uint32_t> byKey;               // indexes into events, ordered by key
  MasterState master;                        // the values when no cells are given
  const MasterCells* masterCells = nullptr;  // live values; outlive the snapshot
  const SampleBuffer* metronome = nullptr;
  const SampleBuffer* countIn = nullptr;
  double length = 0.0;  // beats: end of the last clip
  // What the raw pointers above point into.
  std::vector<std::shared_ptr<const SampleBuffer>> samples;
  std::vector<std::shared_ptr<LevelCell>> levels;
  std::vector<std::shared_ptr<const TrackCells>> cells;

  // The master values for the block about to be mixed.
  MasterState MasterNow() const { return masterCells ? masterCells->Load() : master; }

  // The event with that key, or null.
  const Event* Find(const EventKey& key) const;
  // Sorts the events and builds the key index.
  void Finish();
};

}  // namespace audioengine
