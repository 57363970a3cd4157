// The facade's state: the one document with its undo proxy, the module
// factory, the modules the facade loaded, the tempo and the module folder,
// built by DoVandrelInit and torn down by DoVandrelCleanUp. Every flat
// routine reads it on the user-interface thread.
//
// The routines are safe at any time: before a successful DoVandrelInit and
// after DoVandrelCleanUp, IsReady() is false and they answer their failure
// value without touching anything.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "arrangement/DocCommandInterpreter.h"
#include "arrangement/DocumentHolder.h"
#include "arrangement/MixGenerator.h"
#include "document/Doc.h"
#include "facade/ArrangerTracks.h"
#include "facade/Exports.h"
#include "interfaces/Interfaces.h"
#include "modules/ModuleFactory.h"
#include "undo/DocProxy.h"

namespace vandrel {

using quillet::ILoaderTarget;
using quillet::IModule;
using quillet::IModulePlayer;
using quillet::IModuleView;

// A module factory of the facade's own (the document keeps the library's).
class FacadeModuleFactory : public quillet::CModuleFactory {
 public:
  FacadeModuleFactory() = default;
};

// A top-level track of another kind than audio and generator tracks (the 3D
// animator's), as a loaded mix lists it; the document owns the object.
struct ThreeDTrackEntry {
  void* object;
  void* location;
  int32_t number;
};

struct FacadeState {
  // Left behind, not destroyed, when the process ends without clean-up: the
  // engine's threads may still be using it then.
  ~FacadeState();

  std::unique_ptr<quillet::CDoc> document;
  std::unique_ptr<quillet::CDocProxy> undoProxy;
  ILoaderTarget* documentTarget = nullptr;  // the document's own interface
  std::unique_ptr<DocumentHolder> holder;
  ILoaderTarget* savedTarget = nullptr;  // the holder's content before an undoable edit
  std::unique_ptr<FacadeModuleFactory> factory;

  IModule* engineModule = nullptr;
  IModulePlayer* enginePlayer = nullptr;
  IModule* mainArranger = nullptr;
  IModuleView* mainArrangerView = nullptr;
  IModulePlayer* mainArrangerPlayer = nullptr;
  IModule* archiveArranger = nullptr;
  IModuleView* archiveView = nullptr;
  IModule* animator = nullptr;
  IModuleView* animatorView = nullptr;
  IModulePlayer* animatorPlayer = nullptr;

  // The song's audio tracks, the step generators (any may be absent) and the
  // document controller.
  std::unique_ptr<CArrangerTracks> tracks;
  std::unique_ptr<MixGenerator> hyper;
  std::unique_ptr<MixGenerator> bass;
  std::unique_ptr<MixGenerator> groove;
  std::unique_ptr<MixGenerator> chord;
  std::unique_ptr<CDocCommandInterpreter> controller;
  std::vector<ThreeDTrackEntry> threeDTracks;
  void* pending3DPreview = nullptr;  // an object opened from a mini mix for preview

  // The archive view's tracks in the order they were made; the last one is
  // the current track (clips go there).
  std::vector<ArchiveTrack> archiveTracks;

  // The program's flag variables of the arranger displays (null: not
  // registered) and the values kept for the getters.
  struct DisplayFlags {
    int32_t* scrollX = nullptr;
    int32_t* scrollY = nullptr;
    int32_t* bar = nullptr;
    int32_t* track = nullptr;
    int32_t* arrangerLeft = nullptr;
    int32_t* arrangerRight = nullptr;
    int32_t* archiveLeft = nullptr;
    int32_t* archiveRight = nullptr;
    // Kept until the controller exists.
    ControllerFlags controller;
    int32_t* hyperClip = nullptr;
    int32_t* bassClip = nullptr;
    int32_t* grooveClip = nullptr;
  } flags;
  float scrollX = 0.0f;
  float scrollY = 0.0f;
  int32_t shownBar = 0;
  int32_t shownTrack = 0;

  // Track numbers.
  int audioTrackCount = 0;
  int topLevelCount = 0;
  int hyperTrack = -1;
  int bassTrack = -1;
  int grooveTrack = -1;
  int soloedTrack = -1;

  double beatRate = 140.0;   // beats per minute; MasterTempo() keeps a copy for the sound threads
  std::string moduleFolder;  // absolute, UTF-8, without a trailing '/'
  bool initialised = false;
  bool cleanedUp = true;
  VandrelEventPumpHook pumpHook = nullptr;
};

FacadeState& Facade();

// Initialised and not yet cleaned up.
inline bool IsReady() {
  const FacadeState& f = Facade();
  return f.initialised && !f.cleanedUp;
}

// The interface every edit goes through (the holder's content).
inline ILoaderTarget& Target() { return *Facade().holder->Get(); }

// Makes the following edits one undo step (undoable) or puts the document
// itself in the holder (not undoable); EndUndoableEdit restores the holder.
void BeginUndoableEdit(bool undoable);
void EndUndoableEdit();

// An undoable edit for the life of the guard: the holder gets back what it
// held before on every exit, an exception included; guards may nest.
class UndoableEdit {
 public:
  explicit UndoableEdit(bool undoable);
  ~UndoableEdit();
  UndoableEdit(const UndoableEdit&) = delete;
  UndoableEdit& operator=(const UndoableEdit&) = delete;

 private:
  ILoaderTarget* m_saved;
};

// The song: opening a mix file into it (Damaged: the file ended or broke
// early, what it held up to there is in the song; NoFile: the path names no
// regular file and the song is unchanged), a new song of that many audio
// tracks, every track cleared, the tracks given the controller, and the
// generator whose track has that number.
enum class MixRead { Whole, Damaged, NoFile };
MixRead OpenMix(const std::string& path);
void BuildNewMix(int32_t audioTracks);
void ClearAllTracks();
void BindTracksToController();
// The samples of the audio tracks' and the generators' clips follow the
// block-type folders as they are now. 0, -1.
int32_t RefreshSongSamplePaths();
MixGenerator* GeneratorForTrackNumber(int32_t number);

// Makes the generators asked for that do not exist yet, with the program's
// scene-clip flags.
void CreateGenerators(bool hyper, bool bass, bool groove);
// Makes the chord generator when it does not exist yet.
void CreateChordGenerator();
// The chord generator, null before DoVandrelInit and after DoVandrelCleanUp.
class CChordGenerator;
CChordGenerator* ChordGenerator();
// Gives the generators present the position (beats) as their current one.
void SetGeneratorPositions(double position);

// Plays the generator of that track number alone (on): the other generators
// and every audio track are muted; off gives every track back the mute the
// user set. 0, -1.
int32_t SoloGenerator(int32_t trackNumber, bool on);
// The sixteenth step (0 to 15) of its bar a play position in beats lies on.
int32_t StepUnderPosition(double beats);

// The archive view's track of that track object, or null.
ArchiveTrack* FindArchiveTrack(void* trackObject);
// The 3D animator's object tracks (count) and background track, appended to
// the top level and the 3D track list; -1 without the animator.
int32_t Create3DTracks(int32_t count);
// Opens the object of a mini mix (a path in UTF-8) and previews it; the
// pending one is released first. 0, -1.
int32_t PreviewMiniMix(const std::string& path);
// Releases the pending 3D preview object, if any.
void ReleasePending3DPreview();
// Takes the 3D animator down: the 3D track list is emptied, its window
// closed, the module removed from the document and destroyed.
void Release3DAnimator();

// Whether a track object is one of the song's 3D tracks.
bool IsThreeDTrack(void* trackObject);

// The callbacks the arranger displays are given (called on the user-interface
// thread): the view scrolled, the first shown bar or track changed, a left
// click (on a clip pair, or null) and a right click.
void OnArrangerScrollChanged(float x, float y, int32_t unused, int32_t xChanged, int32_t yChanged);
void OnArrangerNumbersChanged(int32_t bar, int32_t track, int32_t barChanged, int32_t trackChanged);
void OnArrangerLeftClick(const quillet::ArrangerObjectPair* clicked);
void OnArrangerRightClick(const quillet::ArrangerObjectPair* unused);
void OnArchiveLeftClick(const quillet::ArrangerObjectPair* unused);
void OnArchiveRightClick(const quillet::ArrangerObjectPair* unused);

// Makes the document controller, registers the undo proxy's notifications
// with it and hands it the flags registered so far.
void CreateDocumentController();

// Lets the program handle its window events: calls the installed hook with
// no progress; with extra, once more.
void PumpMessages(bool extra);

// Returns the facade to its state at load, so one process can build it again
// (tests; the routines build it once per process). Tears down what is left.
void ResetFacade();

// A text that crossed the flat boundary (Windows-1252), as UTF-8; null: "".
std::string FromFlat(const char* text);
// Hands a text out in Windows-1252 into the caller's buffer of size bytes:
// at most size - 1 bytes and a terminating NUL; nothing for no buffer.
void CopyToFlat(const std::string& text, char* buffer, int32_t size);

// A folder given to the facade made absolute: '\' read as '/', a relative
// folder taken from the program's folder; no trailing '/'.
std::string AbsoluteFolder(const std::string& folder);

}  // namespace vandrel
