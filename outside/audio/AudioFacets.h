// The engine module's facets of the song's objects: tracks, clips, strokes
// and groove pads (arrange objects), and samples (property objects). Each
// keeps its parameters, its child placements ordered by position and, for
// clips and pads, the sample in its wave slot. They live on the user
// interface thread; the sound threads never touch them.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "audio/AudioParams.h"
#include "audio/RenderModel.h"
#include "zvac/containers/AddressTable.h"

namespace audioengine {

class AudioModule;

using quillet::IArrangeObj;
using quillet::IPropertyObj;

// What one arrange-object type is made of.
struct ArrangeKind {
  ZVGUID type;
  const char* descr;
  std::vector<ParamSpec> params;
  ZVGUID childType;  // all zero: takes no children
  bool waveSlot;     // has the GUID_WaveClipSlot property slot
};

// The arrange-object types the module makes, in the order it lists them, and
// the parameters both of its sample types keep.
const std::vector<ArrangeKind>& ArrangeKinds();
const std::vector<ZVGUID>& SampleTypes();
const std::vector<ParamSpec>& SampleParams();
const ArrangeKind* FindArrangeKind(const ZVGUID& type);
bool IsSampleType(const ZVGUID& type);

// Objects at or after this position (the groove pads' hidden clip) do not
// count in a length.
inline constexpr double kHiddenFrom = 4000.0;

// A track's mixer values as its parameters hold them, and whether a
// parameter is one of them (a change of those goes to the track's cells and
// compiles nothing).
TrackMix TrackMixOf(const ParamTable& params);
bool IsTrackMixParam(const ZVGUID& id);

class ArrangeFacet final : public ParamHolder<IArrangeObj> {
 public:
  ArrangeFacet(AudioModule& module, const ArrangeKind& kind);

  void GetModuleGUID(ZVGUID& id) override;
  std::intptr_t AddRef() override { return ++m_refs; }
  IArrangeObj* Clone() override;
  void* GetChildPos(int index) override;
  int GetChildPosCnt() override {
    return m_children ? static_cast<int>(m_children->byPosition.size() - m_children->gaps) : 0;
  }
  double GetLength(void* handle) override;
  // The end of the furthest child placed before kHiddenFrom, or 0.0.
  double GetTotalLength() override;
  double GetPosition(void* handle) override;
  double GetOffset(void* handle) override;
  int GetPropertySlotCnt() override { return m_kind.waveSlot ? 1 : 0; }
  void GetPropertySlotGUID(int index, ZVGUID& slot) override;
  void* InsertArrangeObj(IArrangeObj* child, double position, double length,
                         double offset) override;
  void MoveArrangeObj(void* handle, double position, double length, double offset) override;
  void* MoveArrangeObjToOther(void* handle, IArrangeObj* newParent, double position) override;
  int ArrangeObjDropable(const ZVGUID& type) override;
  int AcceptsPropertyObj(const ZVGUID& slot, IPropertyObj* obj) override;
  int Release() override { return m_refs > 0 ? --m_refs : 0; }
  void RemoveArrangeObj(void* handle) override;
  void SetPropertyObj(const ZVGUID& slot, IPropertyObj* obj) override;
  void SetParam(const ZVGUID& id, const UNIPARAM& value) override;
  void SetParamByIndex(int index, const UNIPARAM& value) override;

  const ArrangeKind& Kind() const { return m_kind; }
  // The track's level as the sound thread writes it; made on first use.
  const std::shared_ptr<LevelCell>& Level();
  const std::shared_ptr<LevelCell>& LevelIfAny() const { return m_level; }
  // The track's live mixer values; made on first use from its parameters.
  const std::shared_ptr<TrackCells>& Cells();
  IPropertyObj* Wave() const { return m_wave; }
  IArrangeObj* ChildAt(void* handle) const {
    const Placement* p = Find(handle);
    return p ? p->child : nullptr;
  }

 private:
  struct Placement {
    IArrangeObj* child;
    double position;
    double length;
    double offset;
    std::size_t at = 0;  // its entry in the children by position
  };
  // One of this object's placements, found without walking the list (a
  // foreign handle is only compared, never followed); null otherwise.
  Placement* Find(void* handle) const;
  // Hands a mixer value to the track's cells, or tells the module the song
  // changed.
  void MixOrStructureChanged(const ZVGUID& id);
  // Keeps the children ordered by position; equal positions in insertion order.
  void* Place(std::unique_ptr<Placement> p);
  // Out of the list and handed back: its entry becomes a gap, so taking
  // children one by one (as a song is cleared) moves nothing; null for a
  // handle that is not one of this object's placements.
  std::unique_ptr<Placement> Take(void* handle);
  // Closes the gaps that taken children left, before the list is read by
  // index or entered into.
  void CloseGaps();

  AudioModule& m_module;
  const ArrangeKind& m_kind;
  // The child placements: owned, found by their address (the handle), and
  // by position, where a taken one leaves a null gap until the list is next
  // read by index or entered into. Made with the first child, so that the
  // many objects that never take one (clips) carry a single pointer.
  struct Children {
    zvac::CAddressTable<Placement, true> placed;
    std::vector<Placement*> byPosition;
    std::size_t gaps = 0;
  };
  std::unique_ptr<Children> m_children;
  IPropertyObj* m_wave = nullptr;
  int m_refs = 0;
  std::shared_ptr<LevelCell> m_level;
  std::shared_ptr<TrackCells> m_cells;
};

class SampleFacet final : public ParamHolder<IPropertyObj> {
 public:
  SampleFacet(AudioModule& module, const ZVGUID& type, const char* path);
  void SetParam(const ZVGUID& id, const UNIPARAM& value) override;
  void SetParamByIndex(int index, const UNIPARAM& value) override;
  // The sound's data (a pxd sound once its load value is set, else the WAV
  // file of its path), loaded when the sound was set; null when unusable.
  std::shared_ptr<const SampleBuffer> Buffer();

  void GetModuleGUID(ZVGUID& id) override;
  int AddRef() override { return ++m_refs; }
  int Release() override { return m_refs > 0 ? --m_refs : 0; }
  void SetFilePath(const char* path) override;
  const char* GetFilePath() override { return m_path.c_str(); }

 private:
  AudioModule& m_module;
  std::string m_path;
  int m_refs = 0;
  std::string m_bufferKey;
  std::shared_ptr<const SampleBuffer> m_buffer;
};

}  // namespace audioengine
