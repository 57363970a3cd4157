// CArrangerTracks: the song's audio tracks, one CTrack per audio track
// object at the top level of the document, indexed by track number. It also
// keeps the engine's master equaliser block and master level cell, and the
// list of samples a loaded mix still needs (the import list).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "arrangement/DocumentHolder.h"
#include "arrangement/Track.h"

namespace vandrel {

class CDocCommandInterpreter;

// Track numbers a mix may give its audio tracks.
inline constexpr int32_t kLastTrackNumber = 4095;

class CArrangerTracks {
 public:
  CArrangerTracks() = default;
  CArrangerTracks(const CArrangerTracks&) = delete;
  CArrangerTracks& operator=(const CArrangerTracks&) = delete;
  // Deletes every track (their clips and track objects leave the document).
  ~CArrangerTracks();

  // Keeps the holder and asks the engine (an arranger parameter) for the
  // address of its master equaliser block and hands it the master levels.
  void Bind(DocumentHolder* holder);

  // Makes n audio tracks numbered 0 to n - 1 at the end of the top level.
  int32_t CreateTracks(int32_t n);
  // Appends a track and places its track object at the end of the top level.
  int32_t AddTrack(std::unique_ptr<CTrack> track);
  // Makes the track of the audio track object at a top-level location and
  // stores it at the number the object carries. A number outside 0 to 4095,
  // none, or one already taken waits for PlaceWaitingTracks. 0, -1.
  int32_t LoadTrack(void* location);
  // Gives each track LoadTrack kept waiting the next free number (one past
  // the highest in use) and writes it into its track object.
  void PlaceWaitingTracks();
  CTrack* FindTrack(void* trackObject) const;
  // The track at a number, or null.
  CTrack* TrackAt(int32_t number) const;
  // Every track removes its clips; with destroy the tracks and their track
  // objects go too, else they are forgotten. The array is empty after.
  void RemoveAll(bool destroy);
  void ClearClips(bool destroy);
  void SetMuteAll(bool on);
  void SetController(CDocCommandInterpreter* controller);
  int32_t RefreshPaths();
  void CollectImports();
  // The next name of the import list (collected when a walk starts); false
  // with the empty text at the end, after which the walk starts over.
  bool NextImport(std::string& name);

  const std::vector<std::unique_ptr<CTrack>>& Tracks() const { return m_tracks; }
  float* MasterEqBlock() const { return m_masterEq; }
  const std::array<float, 2>& MasterLevels() const { return m_masterLevels; }
  int32_t& DefaultClipPosition() { return m_defaultClipPosition; }

 private:
  void Store(int32_t number, std::unique_ptr<CTrack> track);

  std::vector<std::unique_ptr<CTrack>> m_tracks;   // by track number; may hold nulls
  std::vector<std::unique_ptr<CTrack>> m_waiting;  // loaded tracks without a number
  DocumentHolder* m_holder = nullptr;
  int32_t m_defaultClipPosition = 0;
  int32_t m_importCursor = -1;
  std::vector<std::string> m_imports;
  float* m_masterEq = nullptr;
  std::array<float, 2> m_masterLevels{};  // written by the engine
};

// Track types of the audio tracks.
std::unique_ptr<CTrack> NewAudioTrack();

}  // namespace vandrel
