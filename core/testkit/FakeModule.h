#pragma once
// A recording fake module for tests of everything that drives modules: the
// document, the module factory, the facade. It implements IModule with a
// player and a view, arrange-object facets that keep their children sorted by
// position, and property facets. Every call the document makes is written to
// a call log as one line ("<name>.<operation>(<arguments>)"), so tests can
// check which module saw which call in which order.
//
// The same code is built into small module libraries (FakeModuleLibrary.cpp)
// that the factory loads with dlopen; there the log is read back through the
// module's GetParam with FakeLogParam as a text.
//
// The fake also guards the ownership rules: each module keeps the set of
// facets it made, destroys only those, and counts a facet that another
// module's library made (foreign) or that is still referenced when it goes
// (dangling: a property facet still in a slot, a child still placed).

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "interfaces/Interfaces.h"

namespace quillet::testkit {

// Identifiers the fake uses by default. Word 0 spells "FK" so they never
// collide with the system's constants.
inline constexpr ZVGUID FakeModuleId{0x464b0001, 0x1, 0x2, 0x3};
inline constexpr ZVGUID FakeTrackType{0x464b0100, 0x1, 0x0, 0x0};
inline constexpr ZVGUID FakeClipType{0x464b0101, 0x1, 0x0, 0x0};
inline constexpr ZVGUID FakeSampleType{0x464b0200, 0x1, 0x0, 0x0};
inline constexpr ZVGUID FakeWaveSlot{0x464b0300, 0x1, 0x0, 0x0};
inline constexpr ZVGUID FakeVolumeParam{0x464b0400, 0x1, 0x0, 0x0};
inline constexpr ZVGUID FakeNameParam{0x464b0401, 0x1, 0x0, 0x0};
inline constexpr ZVGUID FakeTempoParam{0x464b0402, 0x1, 0x0, 0x0};
// GetParam with this identifier on the module answers the call log as one
// text, lines separated by '\n'. SetParam with it clears the log.
inline constexpr ZVGUID FakeLogParam{0x464b0fff, 0x1, 0x0, 0x0};
// GetParam on the module: how often its player was told the time (integer)
// and the last time it was told (double); for a module loaded by path.
inline constexpr ZVGUID FakeTimeIsCountParam{0x464b0ffe, 0x1, 0x0, 0x0};
inline constexpr ZVGUID FakeLastTimeParam{0x464b0ffd, 0x1, 0x0, 0x0};

// A parameter a holder lists.
struct ParamSpec {
  ZVGUID id;
  PARAMTYPE type = PT_INTEGER;
  std::string descr;
  UNIPARAM initial{};
};

// An arrange-object or property-object type the module makes.
struct TypeSpec {
  ZVGUID type;
  std::string descr;
  std::vector<ParamSpec> params;
  std::vector<ZVGUID> slots;      // property slots of an arrange facet
  std::vector<ZVGUID> dropable;   // child types ArrangeObjDropable answers 1 for
  bool acceptsProperties = true;  // AcceptsPropertyObj answer for its slots
  bool clonable = true;           // Clone answers a copy (else null)
};

class FakeModule;

// Thread-safe list of call lines shared by any number of fake modules.
class CallLog {
 public:
  void Add(std::string line);
  // A log switched off drops every line (benchmarks time the document, not
  // the log).
  void SetEnabled(bool enabled) { m_enabled = enabled; }
  bool Enabled() const { return m_enabled; }
  std::vector<std::string> Lines() const;
  // Lines that start with prefix, in order.
  std::vector<std::string> Matching(const std::string& prefix) const;
  void Clear();

 private:
  mutable std::mutex m_lock;
  std::vector<std::string> m_lines;
  std::atomic<bool> m_enabled{true};
};

struct ModuleConfig {
  std::string name = "M";  // first word of every log line
  ZVGUID id = FakeModuleId;
  std::vector<ParamSpec> moduleParams;  // arranger parameters
  std::vector<ParamSpec> playerParams;
  std::vector<TypeSpec> arrangeTypes;
  std::vector<TypeSpec> propertyTypes;
  double length = 0.0;                   // GetLength
  double position = 0.0;                 // the player's GetPosition
  bool keepsTopHandles = true;           // InsertTopObj answers a handle (else null)
  bool logTimeIs = false;                // TimeIs is counted; logged only when set
  std::function<void(double)> onTimeIs;  // called from the player's TimeIs
  // Called first by the module's SetParam; true: the setting was the hook's
  // own and is neither stored nor logged.
  std::function<bool(FakeModule&, const ZVGUID&, const UNIPARAM&)> onSetParam;
  std::shared_ptr<CallLog> log;  // shared log; a private one when null
  // Called first by a facet's InsertArrangeObj (it may throw).
  std::function<void()> onInsertChild;
  // Called by the view's Redraw after it is logged.
  std::function<void(FakeModule&)> onRedraw;
};

// A configuration with one track type (volume and name parameters, a wave
// slot, clips dropable), one clip type (volume parameter, wave slot) and one
// sample property type (volume parameter), one arranger and one player
// parameter. Tests change what they need.
ModuleConfig StandardConfig(const std::string& name, ZVGUID id = FakeModuleId);

// Live-object counts of one copy of the fake code (the test program's own
// copy, or one module library's).
struct Stats {
  int modulesLive = 0;
  int arrangeFacetsLive = 0;
  int propertyFacetsLive = 0;
  int foreignDestroys = 0;   // a destroy call for a facet the module did not make
  int danglingDestroys = 0;  // a facet destroyed while still in a slot or placed
};
Stats GetStats();

class FakeArrangeFacet;

// A parameter list shared by every holder made from the same type (a holder
// given its own list by SetSpecs gets a new one).
using SpecList = std::shared_ptr<const std::vector<ParamSpec>>;

// Parameters listed by identifier; the base of every fake holder.
template <class Interface>
class FakeParams : public Interface {
 public:
  FakeParams(FakeModule* module, std::string who, SpecList params);

  void GetGUID(ZVGUID& id) override { id = m_guid; }
  int GetParamCnt() override { return static_cast<int>(m_specs->size()); }
  void GetParamGUID(int index, ZVGUID& id) override;
  void GetParam(const ZVGUID& id, UNIPARAM& value) override;
  void GetParamByIndex(int index, UNIPARAM& value) override;
  PARAMTYPE GetParamType(int index) override;
  const char* GetParamDescr(int index) override;
  void Realize() override;
  void SetOwner(void* owner) override { m_owner = owner; }
  void SetParam(const ZVGUID& id, const UNIPARAM& value) override;
  void SetParamByIndex(int index, const UNIPARAM& value) override;

  void* Owner() const { return m_owner; }
  int RealizeCount() const { return m_realized; }
  // The stored value of a listed parameter, or of a setting it was given.
  UNIPARAM Value(const ZVGUID& id) const;
  const std::vector<ParamSpec>& Specs() const { return *m_specs; }
  // Replaces what the holder lists (values of identifiers kept).
  void SetSpecs(std::vector<ParamSpec> specs);

 protected:
  // Whether the call log takes lines: callers skip formatting them when not.
  bool Logging() const;
  void Log(const std::string& what) const;
  // Stores a value without logging (initial values).
  void Store(const ZVGUID& id, const UNIPARAM& value);
  FakeModule* m_module;
  std::string m_who;
  ZVGUID m_guid{};

 private:
  void UseSpecs(SpecList specs);
  // The first listing index of an identifier, or -1.
  int Listed(const ZVGUID& id) const;
  const UNIPARAM* Find(const ZVGUID& id) const;

  // Holders list a handful of parameters: flat lists searched in order cost
  // far less memory than trees, and a song has thousands of holders. A holder
  // of a long list keeps an index beside them, so that reading every
  // parameter stays n log n, not quadratic.
  static constexpr std::size_t kIndexedFrom = 32;
  struct Index {
    std::map<ZVGUID, int> listed;          // first listing index
    std::map<ZVGUID, std::size_t> values;  // position in m_values
  };
  SpecList m_specs;
  std::vector<std::pair<ZVGUID, UNIPARAM>> m_values;  // texts point into m_texts
  std::unique_ptr<Index> m_index;                     // only for long lists
  std::map<ZVGUID, std::string> m_texts;              // owned copies of text values
  void* m_owner = nullptr;
  int m_realized = 0;
};

class FakePlayer final : public FakeParams<IModulePlayer> {
 public:
  explicit FakePlayer(FakeModule* module);
  double GetPosition() override;
  void Play(int on) override;
  void Preview(IArrangeObj* parent, IArrangeObj* obj) override;
  void Export(IArrangeObj* parent, IArrangeObj* obj) override;
  int IsReady() override { return 1; }
  void Seek(double position, MOVEMETHOD method) override;
  void SetMasterClock(ITimeConsumer* consumer) override;
  void SetLoop(double start, double end) override;
  void SetActive(int on) override;
  void SetTempo(double tempo) override;
  void UseLoop(int on) override;
  void TimeIs(double time) override;

  ITimeConsumer* Consumer() const { return m_consumer; }
  long TimeIsCount() const { return m_timeIs.load(); }
  double LastTime() const { return m_lastTime.load(); }

 private:
  ITimeConsumer* m_consumer = nullptr;
  std::atomic<long> m_timeIs{0};
  std::atomic<double> m_lastTime{0.0};
};

class FakeView final : public FakeParams<IModuleView> {
 public:
  explicit FakeView(FakeModule* module);
  void Redraw() override;
  int CreateWindow(int x, int y, int w, int h, WindowHandle parent, int child,
                   int visible) override;
  int DestroyWindow() override;
  int FullScreen(int w, int h) override;
  void Move(int x, int y, int w, int h) override;
  int LeaveFullScreen() override;
  void SetParent(WindowHandle parent, int child) override;
  void SetFullScreenNotify(WindowHandle window, int value) override;
  void Show(int visible) override;
};

// One child placement inside a facet; its address is the facet's handle.
struct Placement {
  FakeArrangeFacet* child;
  double position;
  double length;
  double offset;
};

class FakeArrangeFacet final : public FakeParams<IArrangeObj> {
 public:
  FakeArrangeFacet(FakeModule* module, std::shared_ptr<const TypeSpec> spec, int serial);
  ~FakeArrangeFacet() override;

  void GetModuleGUID(ZVGUID& id) override;
  std::intptr_t AddRef() override;
  IArrangeObj* Clone() override;
  void* GetChildPos(int index) override;
  int GetChildPosCnt() override { return static_cast<int>(m_children.size()); }
  double GetLength(void* handle) override;
  double GetTotalLength() override;
  double GetPosition(void* handle) override;
  double GetOffset(void* handle) override;
  int GetPropertySlotCnt() override { return static_cast<int>(m_spec->slots.size()); }
  void GetPropertySlotGUID(int index, ZVGUID& slot) override;
  void* InsertArrangeObj(IArrangeObj* child, double position, double length,
                         double offset) override;
  void MoveArrangeObj(void* handle, double position, double length, double offset) override;
  void* MoveArrangeObjToOther(void* handle, IArrangeObj* newParent, double position) override;
  int ArrangeObjDropable(const ZVGUID& type) override;
  int AcceptsPropertyObj(const ZVGUID& slot, IPropertyObj* obj) override;
  int Release() override;
  void RemoveArrangeObj(void* handle) override;
  void SetPropertyObj(const ZVGUID& slot, IPropertyObj* obj) override;

  const std::string& Name() const { return m_who; }
  int Refs() const { return m_refs; }
  // Children as the facet keeps them, in position order.
  std::vector<const Placement*> Children() const;
  IPropertyObj* Slot(const ZVGUID& slot) const;
  const std::map<ZVGUID, IPropertyObj*>& Slots() const { return m_slots; }
  bool HoldsChild(const IArrangeObj* child) const;
  bool HoldsProperty(const IPropertyObj* prop) const;
  // Makes GetChildPosCnt report more or fewer placements than were made
  // (extra placements have no child).
  void AddPhantomChild(double position, double length, double offset);
  // Changes the AcceptsPropertyObj answer of this facet alone.
  void SetAcceptsProperties(bool accepts) { m_acceptsProperties = accepts; }

 private:
  Placement* Find(void* handle) const;
  void* Place(std::unique_ptr<Placement> p);

  friend class FakeModule;
  std::unique_ptr<Placement> Take(Placement* p);

  std::shared_ptr<const TypeSpec> m_spec;  // shared by the facets of its type
  bool m_acceptsProperties;
  std::vector<std::unique_ptr<Placement>> m_children;  // sorted by position, stable
  std::set<const void*> m_handles;                     // the same, for lookups
  std::map<ZVGUID, IPropertyObj*> m_slots;
  int m_refs = 0;
  int m_placed = 0;  // placements of this facet under parents of its module
};

class FakePropertyFacet final : public FakeParams<IPropertyObj> {
 public:
  FakePropertyFacet(FakeModule* module, const std::shared_ptr<const TypeSpec>& spec,
                    const char* path, int serial);
  ~FakePropertyFacet() override;

  void GetModuleGUID(ZVGUID& id) override;
  int AddRef() override;
  int Release() override;
  void SetFilePath(const char* path) override;
  const char* GetFilePath() override;

  const std::string& Name() const { return m_who; }
  int Refs() const { return m_refs; }
  const std::string& Path() const { return m_path; }

 private:
  friend class FakeArrangeFacet;
  friend class FakeModule;
  std::string m_path;
  int m_refs = 0;
  std::multiset<FakeArrangeFacet*> m_heldBy;  // facets holding it in a slot
};

class FakeModule final : public FakeParams<IModule> {
 public:
  explicit FakeModule(ModuleConfig config);
  ~FakeModule() override;

  void Empty() override;
  int GetTopObjCnt() override { return static_cast<int>(m_top.size()); }
  void* GetTopObjAt(int index) override;
  void* GetTopObjByHandle(void* handle) override { return handle; }
  int GetTopObjPos(void* handle) override;
  double GetLength() override;
  void* InsertTopObj(IArrangeObj* facet, int index) override;
  void MoveTopObj(void* handle, int index) override;
  void RemoveTopObj(void* handle) override;
  void GetArrangeObjGUID(int index, ZVGUID& type) override;
  int GetArrangeObjCnt() override;
  const char* GetGUIDDescription(const ZVGUID& id) override;
  void GetPropertyGUID(int index, ZVGUID& type) override;
  int GetPropertyCnt() override;
  IModulePlayer* GetPlayer() override { return &m_player; }
  IModuleView* GetView() override { return &m_view; }
  IArrangeObj* CreateArrangeObj(const ZVGUID& type) override;
  void DestroyArrangeObj(IArrangeObj* facet) override;
  IPropertyObj* CreatePropertyObj(const ZVGUID& type, const char* path) override;
  void DestroyPropertyObj(IPropertyObj* facet) override;

  void GetParam(const ZVGUID& id, UNIPARAM& value) override;
  void SetParam(const ZVGUID& id, const UNIPARAM& value) override;

  const std::string& Name() const { return m_config.name; }
  ModuleConfig& Config() { return m_config; }
  FakePlayer& Player() { return m_player; }
  FakeView& View() { return m_view; }
  CallLog& Log() { return *m_config.log; }
  // Numbers of facets this module made and has not destroyed.
  int ArrangeFacetCount() const { return static_cast<int>(m_arrange.size()); }
  int PropertyFacetCount() const { return static_cast<int>(m_property.size()); }
  // The facet this module made for a document container (its owner), or null.
  FakeArrangeFacet* FacetFor(const void* owner) const;
  FakePropertyFacet* PropertyFacetFor(const void* owner) const;
  // Top-level facets in the module's index order.
  std::vector<IArrangeObj*> TopLevel() const;
  // The fake facet this module made for an IArrangeObj, or null.
  FakeArrangeFacet* Own(IArrangeObj* facet) const;
  FakePropertyFacet* Own(IPropertyObj* facet) const;

  void Record(const std::string& line) { m_config.log->Add(m_config.name + "." + line); }

 private:
  friend class FakeArrangeFacet;
  const TypeSpec* FindType(const std::vector<TypeSpec>& types, const ZVGUID& type) const;
  // The shared copy of a configured type for new facets: made again when the
  // configuration changed since.
  std::shared_ptr<const TypeSpec> Shared(std::map<ZVGUID, std::shared_ptr<const TypeSpec>>& made,
                                         const TypeSpec& spec);

  ModuleConfig m_config;
  FakePlayer m_player;
  FakeView m_view;
  // Facets this module made, by interface address: a pointer is looked up,
  // never cast, so a foreign facet is recognised without touching it.
  std::map<const IArrangeObj*, FakeArrangeFacet*> m_arrange;
  std::map<const IPropertyObj*, FakePropertyFacet*> m_property;
  std::map<ZVGUID, std::shared_ptr<const TypeSpec>> m_arrangeSpecs, m_propertySpecs;
  bool m_dying = false;
  std::vector<std::unique_ptr<IArrangeObj*>> m_top;  // handle = address of the slot
  std::string m_logText;                             // GetParam(FakeLogParam) answer
  int m_serial = 0;
};

// Short text for an identifier in log lines: word 0 in hex.
std::string Hex(const ZVGUID& id);

}  // namespace quillet::testkit
