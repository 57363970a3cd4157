// CTrack: the facade's object for one track of the song, the base of the
// audio tracks of the track set and of the generators. It mirrors one track
// arrange object of the document and keeps one CClip for each clip placed
// under it, in a list ordered by position. Every change goes through the
// document interface in the facade's holder, so that the undo proxy records
// it during an undoable edit, and keeps the document controller quiet, so
// that the controller ignores the notifications of the track's own edits.
//
// Positions, lengths and offsets are in beats; texts are UTF-8.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "arrangement/Clip.h"
#include "arrangement/DocumentHolder.h"
#include "interfaces/Interfaces.h"

namespace vandrel {

class CDocCommandInterpreter;

// Clips placed beyond this position are not loaded (the groove generator
// keeps its pads in a hidden clip there).
inline constexpr double kLastLoadedPosition = 4000.0;
// Searches by position find a clip less than this far away (half a step).
inline constexpr double kClipSearchTolerance = 0.125;

// The sound a generator gives its new clips.
struct DefaultSound {
  bool isWave = true;
  std::string name;
  std::string path;
  int32_t leftOffset = 0;
  int32_t rightOffset = 0;
  int32_t leftSize = 0;
  int32_t rightSize = 0;
  int32_t blockType = -1;
  double length = 0.0;
  void* object = nullptr;  // the default sound object
};

class CTrack {
 public:
  // The library-wide document holder and engine player; set by the facade
  // before the first track or generator is made.
  static void SetDocumentHolder(DocumentHolder* holder) { s_holder = holder; }
  static DocumentHolder* GetDocumentHolder() { return s_holder; }
  static void SetEngineModule(quillet::IModulePlayer* player) { s_enginePlayer = player; }
  static quillet::IModulePlayer* GetEngineModule() { return s_enginePlayer; }

  CTrack(const ZVGUID& trackType, const ZVGUID& clipType, const ZVGUID& strokeType);
  CTrack(const CTrack&) = delete;
  CTrack& operator=(const CTrack&) = delete;
  // Removes and destroys the clips, then takes the track off the top level
  // and destroys its arrange object (when bound). Failures are reported.
  virtual ~CTrack();

  // Removes the clip of that arrange object: 0 done, 1 no such clip, -1
  // failure. With destroy its strokes, its sound (unless it is the default
  // sound) and its arrange object go; with removeFromTrack its placement
  // under the track object ends. Without destroy the clip object is handed
  // to *taken when given (else deleted, the document untouched).
  virtual int32_t RemoveClip(void* clipObject, bool destroy, bool removeFromTrack,
                             std::unique_ptr<CClip>* taken = nullptr);
  // Moves a clip; a length or offset of -1.0 keeps the clip's own. 0, 1
  // (not found), -1.
  virtual int32_t MoveClip(void* clipObject, double position, double length, double offset);
  // A copy of the clip with a copy of its arrange object, placed nowhere;
  // null when the track has no clip of that object.
  virtual std::unique_ptr<CClip> CopyClip(void* clipObject);
  // Makes the clip object of a clip that lies under the track object at
  // location; null for a clip beyond kLastLoadedPosition.
  virtual CClip* LoadClip(void* location);
  // Attaches the track to the track object at a top-level location and
  // loads its clips.
  virtual void Bind(void* topLevelLocation);
  virtual void ExportClip(const std::string& fileName, double position);
  // The row count a clip's strokes are read with (-1: none).
  virtual int32_t StrokeRowCount() const { return -1; }

  // Makes a clip with its arrange object and sound and places it on the
  // track. A generator track answers its clip at the current position when
  // asked for that position. Null on failure.
  CClip* CreateClipAt(double position, double length, double offset, const std::string& name,
                      const std::string& path, bool isWave, int32_t colour, int32_t leftOffset,
                      int32_t rightOffset, int32_t leftSize, int32_t rightSize, int32_t blockType);
  // Takes over a clip another track gave up or that was copied; the caller
  // places its arrange object. A clip without arrange object stays with the
  // caller and a new clip without sound is made instead. 0, -1.
  virtual int32_t AdoptClip(std::unique_ptr<CClip>& clip, double position, double length,
                            double offset, const std::string& name);
  // Releases every clip's sound and ends its placement; with destroy the
  // clips' strokes and arrange objects go too. 0, -1.
  int32_t RemoveAllClips(bool destroy);
  CClip* FindClipAt(double position);
  CClip* FindClip(void* clipObject);
  void SortClips();

  // Mixer values of the track object.
  void SetVolume(double value);
  void SetPanorama(double value);
  void SetChorus(double value);
  void SetEcho(double value);
  void SetReverb(double value);
  void SetMute(int32_t on);
  double GetVolume();
  double GetPanorama();
  double GetChorus();
  double GetEcho();
  double GetReverb();

  // Sample maintenance over all clips.
  void RenameClips(const std::string& oldName, const std::string& newName);
  void SetClipFilePathByText(const std::string& name, const std::string& path);
  bool ReplaceSoundFilePath(const std::string& oldPath, const std::string& newPath);
  void RemoveClipsOfSample(const std::string& name);
  // Appends the names of clips whose sound is not loaded yet (a wave the
  // program still has to import), each name once; seen holds the list's names.
  void CollectUnloadedSampleNames(std::vector<std::string>& list,
                                  std::unordered_set<std::string>& seen) const;
  // Re-paths the sounds whose folder differs from their block type's.
  // Always false.
  bool RefreshBlockTypePaths(std::vector<int32_t>& skipTypes);
  void UpdateClipPath(void* sound, CClip& clip, int32_t blockType);
  void ReadClipNames(CClip& clip);
  // The part after the last '\' or '/', without a final ".wav" (any case).
  static std::string SampleNameFromPath(const std::string& path);

  // Forgets the track object and location without touching the document.
  void Forget();

  const std::vector<std::unique_ptr<CClip>>& Clips() const { return m_clips; }
  void* GetTrackObject() const { return m_trackObject; }
  void SetTrackObject(void* object) { m_trackObject = object; }
  void* GetTopLevelLocation() const { return m_topLevelLocation; }
  void SetTopLevelLocation(void* location) { m_topLevelLocation = location; }
  CDocCommandInterpreter* GetController() const { return m_controller; }
  void SetController(CDocCommandInterpreter* controller) { m_controller = controller; }
  double GetCurrentPosition() const { return m_currentPosition; }
  void SetCurrentPosition(double position) { m_currentPosition = position; }
  CClip* GetCurrentClip() const { return m_currentClip; }
  CClip* GetLastClip() const { return m_lastClip; }
  const ZVGUID& GetTrackType() const { return m_trackType; }
  const ZVGUID& GetClipType() const { return m_clipType; }
  const ZVGUID& GetStrokeType() const { return m_strokeType; }
  int32_t GetClipColour() const { return m_clipColour; }
  void SetClipColour(int32_t colour) { m_clipColour = colour; }
  bool GetRememberedMute() const { return m_rememberedMute; }
  void SetRememberedMute(bool mute) { m_rememberedMute = mute; }
  // The cell the engine writes the track's level into.
  void* LevelCell() { return m_level.data(); }

 protected:
  static ILoaderTarget& Doc();
  void SetParam(const ZVGUID& id, double value);
  double GetParam(const ZVGUID& id);
  // Drops the current and last clip when they are this one.
  void Forgets(const CClip* clip);

  std::vector<std::unique_ptr<CClip>> m_clips;
  quillet::UNIPARAM m_scratch{};  // every mixer value read or written
  double m_currentPosition = 0.0;
  bool m_sorted = true;
  int32_t m_clipCounter = -1;
  DefaultSound m_defaultSound;
  ZVGUID m_clipType;
  ZVGUID m_strokeType;
  int32_t m_clipColour = -1;
  ZVGUID m_trackType;
  void* m_topLevelLocation = nullptr;
  void* m_trackObject = nullptr;
  CDocCommandInterpreter* m_controller = nullptr;
  CClip* m_currentClip = nullptr;
  CClip* m_lastClip = nullptr;
  bool m_rememberedMute = false;
  std::array<float, 2> m_level{};

 private:
  static DocumentHolder* s_holder;
  static quillet::IModulePlayer* s_enginePlayer;
};

}  // namespace vandrel
