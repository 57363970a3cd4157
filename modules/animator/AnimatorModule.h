#pragma once
// The animator's module object: its parameters (resource file, object
// folder, ambient and diffuse colour), the types it makes, the registry of
// its tracks, the player with the clock and the frame procedure, and the
// view.
#include <cstdint>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "animator/AnimArrangeObj.h"
#include "animator/AnimTracks.h"
#include "animator/AnimatorView.h"
#include "animator/graphics/ModuleUtilities.h"
#include "animator/graphics/ResourceFile.h"
#include "interfaces/Interfaces.h"
#include "zvac/ZvRand15.h"
#include "zvac/handoff/AtomicCell.h"

namespace animator {

class CAnimatorDisplayModule;

class CAnimatorPlayer : public quillet::IModulePlayer {
 public:
  explicit CAnimatorPlayer(CAnimatorDisplayModule* module) : m_module(module) {}

  // IParamObj: no parameters.
  void GetGUID(quillet::ZVGUID& id) override;
  int GetParamCnt() override { return 0; }
  void GetParamGUID(int, quillet::ZVGUID&) override {}
  void GetParam(const quillet::ZVGUID&, quillet::UNIPARAM&) override {}
  void GetParamByIndex(int, quillet::UNIPARAM&) override {}
  quillet::PARAMTYPE GetParamType(int) override { return quillet::PT_INTEGER; }
  const char* GetParamDescr(int) override { return nullptr; }
  void Realize() override {}
  void SetOwner(void*) override {}
  void SetParam(const quillet::ZVGUID&, const quillet::UNIPARAM&) override {}
  void SetParamByIndex(int, const quillet::UNIPARAM&) override {}

  // IModulePlayer
  double GetPosition() override;
  void Play(int on) override;
  void Preview(quillet::IArrangeObj* parent, quillet::IArrangeObj* obj) override;
  void Export(quillet::IArrangeObj*, quillet::IArrangeObj*) override {}
  int IsReady() override { return 1; }
  void Seek(double position, quillet::MOVEMETHOD method) override;
  void SetMasterClock(quillet::ITimeConsumer*) override {}
  void SetLoop(double start, double end) override;
  // Chooses the module's own clock (1) or the document's time (0).
  void SetActive(int on) override;
  void SetTempo(double tempo) override;
  void UseLoop(int on) override;
  // On the module's thread the tracks follow at once; from any other thread
  // the time is only published and the tracks take it before the next frame.
  void TimeIs(double time) override;

 private:
  CAnimatorDisplayModule* m_module;
};

class CAnimatorDisplayModule : public quillet::IModule {
 public:
  CAnimatorDisplayModule();
  ~CAnimatorDisplayModule() override;

  // IParamObj
  void GetGUID(quillet::ZVGUID& id) override;
  int GetParamCnt() override { return 8; }
  void GetParamGUID(int index, quillet::ZVGUID& id) override;
  void GetParam(const quillet::ZVGUID& id, quillet::UNIPARAM& value) override;
  void GetParamByIndex(int index, quillet::UNIPARAM& value) override;
  quillet::PARAMTYPE GetParamType(int index) override;
  const char* GetParamDescr(int index) override;
  // Reads the resource file's index again and loads the logo; never throws.
  void Realize() override;
  void SetOwner(void*) override {}
  // Colours are clamped to 0..255; the clamped value is written back into
  // the caller's value.
  void SetParam(const quillet::ZVGUID& id, const quillet::UNIPARAM& value) override;
  void SetParamByIndex(int index, const quillet::UNIPARAM& value) override;

  // IModule
  void Empty() override;
  int GetTopObjCnt() override;
  void* GetTopObjAt(int index) override;
  void* GetTopObjByHandle(void* handle) override { return handle; }
  int GetTopObjPos(void* handle) override;
  double GetLength() override;
  void* InsertTopObj(quillet::IArrangeObj* facet, int index) override;
  void MoveTopObj(void*, int) override {}
  void RemoveTopObj(void* handle) override;
  void GetArrangeObjGUID(int index, quillet::ZVGUID& type) override;
  int GetArrangeObjCnt() override { return 9; }
  const char* GetGUIDDescription(const quillet::ZVGUID& id) override;
  void GetPropertyGUID(int index, quillet::ZVGUID& type) override;
  int GetPropertyCnt() override { return 1; }
  quillet::IModulePlayer* GetPlayer() override { return &m_player; }
  quillet::IModuleView* GetView() override { return &m_view; }
  quillet::IArrangeObj* CreateArrangeObj(const quillet::ZVGUID& type) override;
  void DestroyArrangeObj(quillet::IArrangeObj* facet) override;
  quillet::IPropertyObj* CreatePropertyObj(const quillet::ZVGUID& type, const char* path) override;
  void DestroyPropertyObj(quillet::IPropertyObj* facet) override;

  // Clock and frames (the player and the view call these).
  double Position() const { return m_position; }
  bool IsPlaying() const { return m_playing != 0; }
  bool IsPreviewing() const { return m_preview != nullptr; }
  double FrameDuration() const { return m_frameDuration; }
  double Tempo() const { return m_tempo; }
  // Runs one frame with a context current: advances the own clock, measures
  // the frame time, and walks the tracks (or draws the preview object).
  void FrameProcedure();
  // The view's size: the aspect ratio follows when the height is above 0.
  void SetViewportSize(int32_t width, int32_t height);
  double Aspect() const { return m_aspect; }

  CAnimBackTrack* BackgroundTrack() { return m_background; }
  const std::vector<CAnimObjTrack*>& ObjectTracks() const { return m_objectTracks; }
  const std::vector<TrackRecord>& TrackRecords() const { return m_records; }
  const CAnimTextureNode* Logo() const { return m_logo; }
  CAnimatorView& View() { return m_view; }
  // The resource file ("Bitmap Resource Datei") with its index, read again
  // by Realize; texture objects load their pictures from it.
  const CResourcePictures& Resources() const { return m_resources; }
  // "Pfad für Objekte": the folder the mesh objects read their files from.
  const std::string& ObjectPath() const { return m_objectPath; }
  // The folder the two file parameters are held in (mixes carry them, so
  // they must not reach elsewhere): a relative name is taken inside it, an
  // absolute one only when it lies inside it; the parameters answer (and
  // documents store) the names relative to it. Anything else is refused with
  // a report and changes nothing. The folder of the module's own library
  // until set.
  void SetHomeFolder(const std::string& folder);
  const std::string& HomeFolder() const { return m_home; }
  // The generator of the random motion (seed it for a repeatable picture).
  zvac::ZvRand15& Random() { return m_random; }

 private:
  friend class CAnimatorPlayer;

  bool OnModuleThread() const { return std::this_thread::get_id() == m_thread; }
  // The tracks follow the time, and the position becomes it.
  void ApplyTime(double time);
  void ApplyPublishedTime();
  void SetPosition(double position);
  void ResetRecords();
  void DrawLogo();

  CAnimatorPlayer m_player{this};
  // Clock state.
  double m_tempo = 140.0;
  double m_position = 0.0;
  double m_savedPosition = 0.0;
  double m_loopStart = 0.0, m_loopEnd = 0.0;
  int32_t m_loopOn = 0;
  double m_aspect = 4.0 / 3.0;
  double m_frameDuration = 0.0;
  int32_t m_width = 0, m_height = 0;
  int32_t m_clockRunning = 1;
  uint32_t m_lastTick = 0;
  int32_t m_playing = 0;
  CAnimArrangeObj* m_preview = nullptr;
  uint32_t m_previewStart = 0;
  // Tracks.
  CAnimBackTrack m_defaultBackground;
  CAnimBackTrack* m_background = &m_defaultBackground;
  std::vector<CAnimObjTrack*> m_objectTracks;
  std::vector<TrackRecord> m_records;
  CTickRing m_frameRing{20};
  // Takes a file parameter's text: its name relative to the home folder and
  // the full path, or false (nothing changed) when it lies outside.
  bool TakeName(const char* what, const char* text, std::string& name, std::string& path) const;

  // Parameters: as given (relative to the home folder) and resolved.
  std::string m_home;
  std::string m_resourceName;
  std::string m_objectName;
  std::string m_objectPath;
  float m_ambient[4] = {0.2f, 0.2f, 0.2f, 0.2f};
  float m_diffuse[4] = {0.7f, 0.7f, 0.7f, 0.7f};
  CAnimTextureNode* m_logo = nullptr;
  CResourcePictures m_resources;
  zvac::ZvRand15 m_random;
  // The time handed over from another thread (NaN: none waiting), and the
  // position as other threads may read it.
  zvac::AtomicCell<double> m_publishedTime{std::numeric_limits<double>::quiet_NaN()};
  // A seek from another thread relative to the end (NaN: none waiting); the
  // later of the two requests wins.
  zvac::AtomicCell<double> m_publishedFromEnd{std::numeric_limits<double>::quiet_NaN()};
  zvac::AtomicCell<double> m_sharedPosition{0.0};
  std::thread::id m_thread = std::this_thread::get_id();
  CAnimatorView m_view{this};
};

}  // namespace animator
