#pragma once
// CDoc: the song document. It keeps the modules taking part in the song,
// the arrange objects and property objects (each a container with one facet
// per module), their placements in the object tree, the property registry,
// the transport state it passed on, and the document info. It knows nothing
// of sound: every operation on the song is carried out by asking the
// registered modules and the objects' facets.
//
// Handles. Callers see arrange objects, property objects, modules and
// locations as untyped pointers. Every operation first checks that a handle
// belongs to this document (by looking it up, never by following it) and
// otherwise does nothing or answers a neutral value (null, 0, -1, -1.0).
// The document object itself (the CDoc address, not its ILoaderTarget part)
// names the top level of the object tree in GetChildPosCnt and GetChildPos.
//
// Visiting order. Wherever the document asks every module, it asks the
// display modules first, then the engine modules, each group in ascending
// address order; an object's facets are visited in the address order of
// their modules.
//
// Threads. TimeIs runs on the engine's clock thread; everything else on the
// user-interface thread. Module registration and the clock walk are made
// safe against each other by CModuleGroups (see ModuleGroups.h).
//
// Failures. The document catches nothing that a module or facet throws; the
// steps done before stay done.
//
// The operations are implemented by topic: modules and their parameters
// (DocModules.cpp), arrange objects and object parameters (DocObjects.cpp),
// the object tree (DocTree.cpp), property objects and slots
// (DocProperties.cpp), transport, clock and info (Doc.cpp), emptying and the
// document file (DocFile.cpp).

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/DocContainers.h"
#include "document/DocInfo.h"
#include "document/PropertyRegistry.h"
#include "interfaces/Interfaces.h"
#include "modules/ModuleGroups.h"
#include "zvac/containers/AddressTable.h"

namespace quillet {

class CModuleFactory;

class CDoc : public ITimeConsumer, public ILoaderTarget {
 public:
  CDoc();
  // Frees the document's own records (containers and locations) and calls
  // no module: it destroys no facet, property facet or module (the caller
  // empties the document first with EmptyAll while the modules are still
  // there, and removes the modules, which detaches the master clock).
  ~CDoc() override;
  // Containers and modules cannot be shared between two documents.
  CDoc(const CDoc&) = delete;
  CDoc& operator=(const CDoc&) = delete;

  // ---- clock consumer ----
  // Hands the master clock's time to the players of the registered modules
  // by priority (see Doc.cpp). Clock thread; allocates nothing, locks
  // nothing.
  void TimeIs(double time) override;

  // ---- modules and player parameters (DocModules.cpp) ----
  void* AddDisplayModule(IModule* module) override;
  void* AddEngineModule(IModule* module) override;
  void RemoveDisplayModule(void* module) override;
  void RemoveEngineModule(void* module) override;
  void GetModuleGUID(void* module, ZVGUID& id) override;
  void* GetModule(const ZVGUID& id) override;
  void SetModulePriority(void* module, float priority) override;
  int GetPlayerParamCnt() override;
  void GetPlayerParamGUID(int index, ZVGUID& id) override;
  void GetPlayerParam(const ZVGUID& id, UNIPARAM& value) override;
  void SetPlayerParam(const ZVGUID& id, const UNIPARAM& value) override;
  void RealizePlayerParam() override;

  // ---- transport and info (Doc.cpp) ----
  int IsPlaying() override;
  void Play(int on) override;
  void Preview(void* parent, void* obj) override;
  void Export(void* parent, void* obj) override;
  double GetPosition(void* parent, void* location) override;  // DocTree.cpp
  int GetPosition(void* location) override;                   // DocTree.cpp
  double GetPosition() override;
  void Seek(double position, MOVEMETHOD method) override;
  int IsLooping() override;
  // Whether the last UseLoop switched the loop on (0 before any): what a
  // saved document stores, so that opening it gives the players the same.
  int LoopOn() const { return m_loopOn; }
  void UseLoop(int on) override;
  void SetLoop(double start, double end) override;
  void SetMasterClock(void* module) override;
  void SetTempo(double tempo) override;
  void GetInfo(CDocInfo& info) override;
  void SetInfo(const char* text1, const char* text2, const char* text3, const ZVGUID& id,
               const char* text4) override;

  // ---- types and objects (DocObjects.cpp, DocProperties.cpp) ----
  int GetArrangeObjCnt() override;
  void GetArrangeObjGUID(int index, ZVGUID& type) override;
  void GetObjGUID(void* obj, ZVGUID& type) override;
  void GetPropertyGUID(void* obj, int index, ZVGUID& slot) override;
  void GetPropertyGUID(int index, ZVGUID& type) override;
  int GetPropertyCnt(void* obj) override;
  int GetPropertyCnt() override;
  const char* GetGUIDDescription(const ZVGUID& id) override;  // DocModules.cpp
  void* CreateArrangeObj(const ZVGUID& type) override;
  void DestroyArrangeObj(void* obj) override;
  void PlayArrangeObj(void* obj) override;
  void* CopyArrangeObj(void* obj) override;
  void EmptyArrangeObj(void* obj) override;
  long IsArrangeObjUsed(void* obj) override;  // DocTree.cpp
  long IsPropertyLoaded(const char* path) override;
  void* GetPropertyObj(void* obj, const ZVGUID& slot) override;
  void* GetPropertyObj(const char* path) override;
  const char* GetPropertyFilePath(void* propertyObj) override;
  void SetPropertyFilePath(void* propertyObj, const char* path) override;
  void* CreatePropertyObj(const ZVGUID& type, const char* path) override;
  void DestroyPropertyObj(void* propertyObj) override;

  // ---- arranger parameters (DocModules.cpp), object parameters (DocObjects.cpp) ----
  int GetArrangerParamCnt() override;
  void GetArrangerParamGUID(int index, ZVGUID& id) override;
  void GetArrangerParam(const ZVGUID& id, UNIPARAM& value) override;
  void SetArrangerParam(const ZVGUID& id, const UNIPARAM& value) override;
  PARAMTYPE GetArrangerParamType(const ZVGUID& id) override;
  void RealizeArrangerParam() override;
  int GetObjParamCnt(void* obj) override;
  int GetObjTypeParamCnt(const ZVGUID& type) override;
  void GetObjParamGUID(void* obj, int index, ZVGUID& id) override;
  void GetObjParam(void* obj, const ZVGUID& id, UNIPARAM& value) override;
  void SetObjParam(void* obj, const ZVGUID& id, const UNIPARAM& value) override;
  PARAMTYPE GetObjParamType(void* obj, const ZVGUID& id) override;
  void RealizeParam(void* obj) override;

  // ---- object tree (DocTree.cpp) ----
  void* InsertArrangeObj(void* child, void* parent, double position, double length,
                         double offset) override;
  void* InsertArrangeObj(void* obj, int index) override;
  void RemoveArrangeObj(void* parent, void* location) override;
  void RemoveArrangeObj(void* location) override;
  void* MoveArrangeObj(void* parent, void* location, double position, double length,
                       double offset) override;
  void* MoveArrangeObj(void* location, int index) override;
  void* MoveArrangeObjToOther(void* fromParent, void* location, void* toParent, double position,
                              double length, double offset) override;
  double GetTotalLength(void* obj) override;
  int GetChildPosCnt(void* parent) override;
  void* GetChildPos(void* parent, int index) override;
  void* GetArrangeObjAt(void* parent, void* location) override;
  void* GetArrangeObjAt(void* location) override;
  double GetLength(void* parent, void* location) override;
  double GetOffset(void* parent, void* location) override;
  long GetUsages(void* parent, void* obj, ZvHandleArray* locations) override;
  long GetArrangeObjParents(void* obj, ZvHandleArray* parents) override;

  // ---- property slots (DocProperties.cpp) ----
  const char* GetPropertyDescr(void* obj, const ZVGUID& slot) override;
  int GetPropertySlotCnt(void* obj) override;
  void GetPropertySlotGUID(void* obj, int index, ZVGUID& slot) override;
  void SetPropertyObj(void* obj, const ZVGUID& slot, void* propertyObj) override;
  int GetNumPropertyObjRefs(void* propertyObj) override;
  int ArrangeObjDropable(void* obj, void* target) override;

  // ---- whole document (DocFile.cpp; opening and saving: DocSaveOpen.cpp) ----
  void EmptyAll() override;
  void NewDocument() override;
  int OpenDocument(const char* path) override;
  void* OpenMiniMix(const char* path) override;
  int SaveDocument(const char* path, int flag) override;

  // ---- not part of the interface ----
  void GetLoop(double& start, double& end) const;
  void* GetMasterClock() const { return m_masterClock; }
  double GetTempo() const { return m_tempo; }
  // The largest length any registered module reports, never below 0.0.
  double GetLength();
  // Info text 1 to 4, whole (never null).
  const char* GetInfoText(int number) const;
  const ZVGUID& GetInfoGUID() const { return m_infoId; }
  // Whether a handle is a property object of this document.
  bool IsPropertyObj(const void* handle) const { return AsPropertyObj(handle) != nullptr; }

 protected:
  // Destroys a property object whatever its count (EmptyAll): its holders'
  // slots are emptied first, their facets told, so no facet keeps the
  // property facet.
  void DestroyPropertyContainer(CPropertyContainer* prop);

 private:
  // The document file is written from the containers themselves.
  friend class CDocWriter;

  // ---- handle checks: look the handle up, never follow it ----
  CArrangeContainer* AsArrangeObj(const void* handle) const;
  CPropertyContainer* AsPropertyObj(const void* handle) const;
  bool IsDocument(const void* handle) const;
  // A top-level location of this document, or null.
  CChildPos* AsTopLocation(const void* handle) const;
  // A child location of parent, or null.
  static CChildPos* AsChildLocation(const CArrangeContainer* parent, const void* handle);

  // ---- objects (DocObjects.cpp) ----
  // The deep copy behind CopyArrangeObj.
  CArrangeContainer* _Clone(CArrangeContainer* source);
  // Ends every child placement of obj (EmptyArrangeObj).
  void EmptyChildren(CArrangeContainer* obj);
  // Destroys the facets through the factory and forgets them.
  void DestroyFacets(CArrangeContainer* obj);
  void DestroyFacets(CPropertyContainer* prop);

  // Identifiers gathered from an object's facets: sorted, distinct, each
  // with the first facet (in module order) and index that lists it. Kept
  // for the last object asked, so that enumerating n parameters by index
  // costs n log n rather than n^2 log n. It is rebuilt when the document
  // changed anything since (m_changes), when a facet's count changed, or
  // when the entry asked is no longer listed where it was found.
  struct GatheredParams {
    const void* obj = nullptr;
    std::uint64_t changes = 0;
    std::vector<std::pair<IParamObj*, int>> facetCounts;
    std::vector<ZVGUID> ids;
    std::vector<std::pair<IParamObj*, int>> firstLister;  // parallel to ids
    // Work list of a gathering, kept so that gathering allocates nothing
    // once it has grown: identifiers in the order they were listed.
    struct Listing {
      ZVGUID id;
      std::size_t order;
      IParamObj* facet;
      int index;
    };
    std::vector<Listing> listings;
  };
  // The gathered parameters of an arrange or property object, current;
  // null for a foreign handle.
  const GatheredParams* ObjParams(const void* obj);
  // The same for a container in hand (the writer walks containers): no
  // lookup of the handle.
  const GatheredParams* ObjParams(const CArrangeContainer& obj);
  const GatheredParams* ObjParams(const CPropertyContainer& prop);
  template <class Facets>
  const GatheredParams* GatherParams(const void* obj, const Facets& facets);
  bool StillListed(const GatheredParams& g, std::size_t at) const;
  // The first facet (in module order) listing id, with its index, asked
  // directly; null and -1 when none lists it or obj is not an object here.
  std::pair<IParamObj*, int> FirstListerOf(const void* obj, const ZVGUID& id) const;
  template <class F>
  bool ForEachParamFacet(const void* obj, F&& f) const;
  // Marks that objects or their facets may list other parameters now.
  void Changed() { ++m_changes; }

  // ---- tree (DocTree.cpp) ----
  // True when placing child under parent would make a cycle (child is
  // parent or one of parent's ancestors).
  bool WouldCycle(const CArrangeContainer* child, const CArrangeContainer* parent) const;
  // Ends one placement in every module, takes it out of the document's
  // lists and destroys the location.
  void EndTopPlacement(CChildPos* location);
  void EndChildPlacement(CArrangeContainer* parent, CChildPos* location);
  // The module side of ending a child placement: the parent facet lets the
  // child go and the child facet is released, in every module with both.
  void EndPlacementInModules(CArrangeContainer* parent, CChildPos* location);
  // Enters a new child location (its child and parent set) in the child's
  // usages and the parent's children.
  static CChildPos* AddChildLocation(std::unique_ptr<CChildPos> location);

  // Position, length or offset of a child placement as a facet reports it;
  // none for a location that is not a child of parent.
  double ReadPlacement(void* parent, void* location, double (IArrangeObj::*read)(void*),
                       double none) const;
  // The same for a location known to lie under parent.
  static double ReadPlacementOf(const CArrangeContainer& parent, const CChildPos& location,
                                double (IArrangeObj::*read)(void*), double none);

  // ---- property slots (DocProperties.cpp) ----
  // Puts prop into obj's slot in every facet that accepts it; false, with
  // nothing changed, when no facet accepts it.
  bool AssignSlot(CArrangeContainer* obj, const ZVGUID& slot, CPropertyContainer* prop);
  // Empties an occupied slot: the facets that took the property object are
  // told, the holder entry goes and its reference is released.
  void ClearSlot(CArrangeContainer* obj, const ZVGUID& slot);

  // Members, in the order the document's parts need them:
  CPropertyRegistry m_registry;                    // property objects by path, reference counts
  CModuleGroups m_modules;                         // display and engine modules with priorities
  std::atomic<std::int32_t> m_tickCounter{10000};  // 10000 down to 1
  COwnedSet<CArrangeContainer> m_arrangeObjs;      // address order
  COwnedSet<CPropertyContainer> m_propertyObjs;    // address order
  // Top level: the placements at the top of the tree, in the order they were
  // made (the modules keep the index order), and the same set for lookups.
  std::vector<CChildPos*> m_topLevel;
  zvac::CAddressTable<CChildPos> m_topLevelSet;
  CModuleFactory* m_factory;
  IModule* m_masterClock = nullptr;
  std::int32_t m_playing = 0;
  std::int32_t m_looping = 0;
  std::int32_t m_loopOn = 0;
  double m_loopStart = 0.0;
  double m_loopEnd = 0.0;
  double m_tempo = 0.0;
  std::string m_info[4];
  ZVGUID m_infoId{};

  std::uint64_t m_changes = 0;
  GatheredParams m_gathered;
  // The cycle check's walk: a new mark per check, and work lists kept
  // between checks so that a check allocates nothing once they have grown.
  mutable std::uint64_t m_cycleMark = 0;
  mutable std::vector<const CArrangeContainer*> m_walkUp;
  mutable std::vector<const CArrangeContainer*> m_walkDown;
};

}  // namespace quillet
