// The engine module (GUID_AudioEngineModule): the song's mixing and playback
// engine as the document sees it. It makes the facets of tracks, clips,
// strokes, groove pads and samples, keeps the top-level tracks in order,
// answers the master volume and master effects as its arranger parameters,
// and owns the master equaliser block and the player (the master clock).
//
// This version plays silence: it keeps every value the facade and the
// document give it and keeps time, but mixes nothing.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioFacets.h"
#include "audio/AudioPlayer.h"
#include "dsp/effects/EqualiserBlock.h"
#include "zvac/containers/AddressTable.h"

namespace audioengine {

using vandrel::kEqBandFloats;
using vandrel::kEqBands;
using vandrel::kEqBandsAt;
using vandrel::kEqBlockFloats;
using vandrel::kEqOnAt;
using vandrel::kEqQualityAt;
using vandrel::kEqRateAt;
using vandrel::kEqWritesAt;

using quillet::IModule;
using quillet::IModuleView;

class AudioModule final : public ParamHolder<IModule> {
 public:
  AudioModule();
  ~AudioModule() override;

  // Arranger parameters (master volume and effects) and module settings:
  // GUID_MasterEqAddress (the value is the address of a pointer cell; the
  // block's address is written there), GUID_MasterLevelAddress (two floats
  // the engine keeps writing the master levels into), GUID_EngineOfflinePos
  // (the address of a double the offline position is written to),
  // GUID_EngineMetronomeOn, GUID_EngineMetronomeWave.
  void SetParam(const ZVGUID& id, const UNIPARAM& value) override;

  // Forgets the top-level tracks. Parameters, the equaliser block and the
  // level cell stay.
  void Empty() override;
  int GetTopObjCnt() override { return static_cast<int>(m_top.size()); }
  void* GetTopObjAt(int index) override;
  void* GetTopObjByHandle(void* handle) override { return handle; }
  int GetTopObjPos(void* handle) override;
  // The furthest end of a clip on a top-level track, in beats.
  double GetLength() override;
  // Index -1 (or past the end) appends.
  void* InsertTopObj(IArrangeObj* facet, int index) override;
  void MoveTopObj(void* handle, int index) override;
  void RemoveTopObj(void* handle) override;
  void GetArrangeObjGUID(int index, ZVGUID& type) override;
  int GetArrangeObjCnt() override;
  const char* GetGUIDDescription(const ZVGUID& id) override;
  void GetPropertyGUID(int index, ZVGUID& type) override;
  int GetPropertyCnt() override;
  quillet::IModulePlayer* GetPlayer() override { return m_player.get(); }
  IModuleView* GetView() override { return nullptr; }
  IArrangeObj* CreateArrangeObj(const ZVGUID& type) override;
  void DestroyArrangeObj(IArrangeObj* facet) override;
  IPropertyObj* CreatePropertyObj(const ZVGUID& type, const char* path) override;
  void DestroyPropertyObj(IPropertyObj* facet) override;

  ArrangeFacet* NewArrangeFacet(const ArrangeKind& kind);
  // The facet this module made, or null.
  ArrangeFacet* Own(IArrangeObj* facet) const;
  AudioPlayer& Player() { return *m_player; }
  float* EqBlock() { return m_eq.data(); }

  // Told by every facet change. While the song plays the change is compiled
  // and handed to the sound thread at once; otherwise on the next play.
  void Changed();
  // Compiles the render snapshot: the whole song, or only the strokes of the
  // clip `only` (then placed from beat 0).
  std::unique_ptr<Snapshot> Compile(const IArrangeObj* only = nullptr);
  // The snapshot of a preview from beat 0: a clip of a track (as Compile with
  // only), a stroke under a key clip, or a groove pad of a track; every
  // track unmuted, no level cells. Null for anything else.
  std::unique_ptr<Snapshot> CompilePreview(IArrangeObj* parent, IArrangeObj* obj);
  // Snapshots compiled so far.
  uint64_t Generation() const { return m_generation; }
  // Hands the sound thread a fresh snapshot when something changed (or
  // always with force).
  void Refresh(bool force = false);
  // Copies the tracks' levels into the cells the tracks' level parameters
  // name (user-interface thread).
  void PublishLevels();
  // One buffer per file and sound: loads through `load` unless a buffer of
  // that key is alive.
  std::shared_ptr<const SampleBuffer> SharedSample(
      const std::string& key, const std::function<std::shared_ptr<const SampleBuffer>()>& load);

 private:
  struct TopEntry {
    IArrangeObj* facet;
  };
  int IndexOf(const void* handle) const;
  // The master volume and effects as the parameters hold them.
  MasterState MasterOf() const;

  alignas(16) std::array<float, kEqBlockFloats> m_eq{};
  // The master values the sound thread reads each block.
  MasterCells m_masterCells;
  // The facets the module made, found by address (the interface is each
  // facet's only base, so the document's handle is the facet's address): a
  // song's clips enter and leave without a node of their own or a tree walk.
  zvac::CAddressTable<ArrangeFacet, true> m_arrange;
  zvac::CAddressTable<SampleFacet, true> m_samples;
  std::vector<std::unique_ptr<TopEntry>> m_top;  // handle = address of the entry
  std::unique_ptr<AudioPlayer> m_player;
  std::map<std::string, std::weak_ptr<const SampleBuffer>> m_sampleCache;
  std::shared_ptr<const SampleBuffer> m_metronome;
  std::string m_metronomePath;
  std::shared_ptr<const SampleBuffer> m_countIn;
  std::string m_countInPath;
  uint64_t m_generation = 0;
  bool m_dirty = true;
};

}  // namespace audioengine
