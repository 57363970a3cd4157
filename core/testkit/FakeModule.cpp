#include "testkit/FakeModule.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

namespace quillet::testkit {

namespace {

// Live counts of modules, arrange facets and property facets change in their constructors and
// destructors; g_foreign counts destroy calls given pointers this module did not make, and
// g_dangling counts destroys of facets still placed or held in a slot.
std::atomic<int> g_modules{0};
std::atomic<int> g_arrange{0};
std::atomic<int> g_property{0};
std::atomic<int> g_foreign{0};
std::atomic<int> g_dangling{0};

std::string Num(double v) {
  char buf[32];
  // %g gives the shortest form, so 120.0 is logged as 120 and 0.5 as 0.5.
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

template <class Facet>
std::string NameOf(Facet* facet) {
  // Callers pass the result of Own, which is null for pointers this module did not make, so such
  // facets appear as null in log lines.
  return facet ? facet->Name() : std::string("null");
}

ModuleConfig WithLog(ModuleConfig config) {
  // A configuration without a log gets its own, so every module can record calls even when the
  // test shares none.
  if (!config.log) config.log = std::make_shared<CallLog>();
  return config;
}

}  // namespace

std::string Hex(const ZVGUID& id) {
  char buf[16];
  // Only the first 32-bit word of the identifier is printed, as eight hex digits, so identifiers
  // that differ only later print alike.
  std::snprintf(buf, sizeof buf, "%08x", id.w[0]);
  return buf;
}

Stats GetStats() {
  return Stats{g_modules.load(), g_arrange.load(), g_property.load(), g_foreign.load(),
               g_dangling.load()};
}

// ---- CallLog --------------------------------------------------------------

void CallLog::Add(std::string line) {
  // The enabled flag is read before the lock, so a disabled log drops lines without locking.
  if (!m_enabled) return;
  std::lock_guard<std::mutex> guard(m_lock);
  m_lines.push_back(std::move(line));
}

std::vector<std::string> CallLog::Lines() const {
  std::lock_guard<std::mutex> guard(m_lock);
  // A copy is returned, so callers can iterate while other threads keep adding lines.
  return m_lines;
}

std::vector<std::string> CallLog::Matching(const std::string& prefix) const {
  std::lock_guard<std::mutex> guard(m_lock);
  std::vector<std::string> out;
  for (const auto& line : m_lines)
    if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line);
  return out;
}

void CallLog::Clear() {
  std::lock_guard<std::mutex> guard(m_lock);
  m_lines.clear();
}

// ---- configuration --------------------------------------------------------

ModuleConfig StandardConfig(const std::string& name, ZVGUID id) {
  ModuleConfig c;
  c.name = name;
  c.id = id;
  c.moduleParams = {{FakeTempoParam, PT_DOUBLE, "Tempo", UNIPARAM::FromDouble(120.0)}};
  c.playerParams = {{FakeVolumeParam, PT_INTEGER, "Volume", UNIPARAM::FromInt(100)}};
  // The standard module offers two arrange types, Track, which accepts Clip children, and Clip,
  // both with the wave slot, plus one property type, Sample, with no slots.
  TypeSpec track{FakeTrackType,
                 "Track",
                 {{FakeVolumeParam, PT_INTEGER, "Volume", UNIPARAM::FromInt(100)},
                  {FakeNameParam, PT_TEXT, "Name", UNIPARAM::FromText("")}},
                 {FakeWaveSlot},
                 {FakeClipType}};
  TypeSpec clip{FakeClipType,
                "Clip",
                {{FakeVolumeParam, PT_INTEGER, "Volume", UNIPARAM::FromInt(100)}},
                {FakeWaveSlot},
                {}};
  TypeSpec sample{FakeSampleType,
                  "Sample",
                  {{FakeVolumeParam, PT_INTEGER, "Volume", UNIPARAM::FromInt(100)}},
                  {},
                  {}};
  c.arrangeTypes = {track, clip};
  c.propertyTypes = {sample};
  return c;
}

// ---- parameter holder -----------------------------------------------------

template <class I>
FakeParams<I>::FakeParams(FakeModule* module, std::string who, SpecList params)
    : m_module(module), m_who(std::move(who)) {
  UseSpecs(std::move(params));
}

template <class I>
void FakeParams<I>::SetSpecs(std::vector<ParamSpec> specs) {
  UseSpecs(std::make_shared<const std::vector<ParamSpec>>(std::move(specs)));
}

template <class I>
void FakeParams<I>::UseSpecs(SpecList specs) {
  // Stored values survive a change of specs; the value index is rebuilt from m_values, and only
  // identifiers without a stored value receive their spec's initial value.
  m_specs = std::move(specs);
  m_index.reset();
  // Below kIndexedFrom specs, lookups scan linearly; from there on, both spec positions and value
  // positions go through maps.
  if (m_specs->size() >= kIndexedFrom) {
    m_index = std::make_unique<Index>();
    for (std::size_t i = 0; i < m_specs->size(); ++i)
      m_index->listed.emplace((*m_specs)[i].id, static_cast<int>(i));
    for (std::size_t i = 0; i < m_values.size(); ++i) m_index->values.emplace(m_values[i].first, i);
  }
  // This runs after the index is built, so Find and Store already use the new lookups.
  for (const ParamSpec& s : *m_specs)
    if (!Find(s.id)) Store(s.id, s.initial);
}

template <class I>
int FakeParams<I>::Listed(const ZVGUID& id) const {
  if (m_index) {
    const auto it = m_index->listed.find(id);
    return it != m_index->listed.end() ? it->second : -1;
  }
  const std::vector<ParamSpec>& specs = *m_specs;
  for (std::size_t i = 0; i < specs.size(); ++i)
    if (specs[i].id == id) return static_cast<int>(i);
  return -1;
}

template <class I>
const UNIPARAM* FakeParams<I>::Find(const ZVGUID& id) const {
  if (m_index) {
    const auto it = m_index->values.find(id);
    // The index holds positions in m_values rather than pointers, so growth of the vector does not
    // spoil it.
    return it != m_index->values.end() ? &m_values[it->second].second : nullptr;
  }
  for (const auto& [key, value] : m_values)
    if (key == id) return &value;
  return nullptr;
}

template <class I>
void FakeParams<I>::Store(const ZVGUID& id, const UNIPARAM& value) {
  const int listed = Listed(id);
  UNIPARAM stored = value;
  // A text value of a listed PT_TEXT parameter is copied into m_texts, and the stored pointer
  // refers to that copy, so the caller's buffer may go away; a null text is stored as empty.
  // Unlisted identifiers and other types are stored as given.
  if (listed >= 0 && (*m_specs)[static_cast<std::size_t>(listed)].type == PT_TEXT) {
    std::string& copy = m_texts[id];
    copy = value.text ? value.text : "";
    stored.text = copy.c_str();
  }
  // An existing value is overwritten in place; for a new one the index entry is made before the
  // push, so it records exactly the position the appended value takes.
  if (UNIPARAM* there = const_cast<UNIPARAM*>(Find(id))) {
    *there = stored;
  } else {
    if (m_index) m_index->values.emplace(id, m_values.size());
    m_values.emplace_back(id, stored);
  }
}

template <class I>
bool FakeParams<I>::Logging() const {
  return m_module->Log().Enabled();
}

template <class I>
void FakeParams<I>::Log(const std::string& what) const {
  m_module->Log().Add(m_who + "." + what);
}

template <class I>
void FakeParams<I>::GetParamGUID(int index, ZVGUID& id) {
  if (index >= 0 && index < static_cast<int>(Specs().size()))
    id = Specs()[static_cast<std::size_t>(index)].id;
}

template <class I>
void FakeParams<I>::GetParam(const ZVGUID& id, UNIPARAM& value) {
  // Values stored under identifiers absent from the spec list stay hidden here, and value is left
  // untouched when nothing matches.
  if (Listed(id) < 0) return;
  if (const UNIPARAM* stored = Find(id)) value = *stored;
}

template <class I>
void FakeParams<I>::GetParamByIndex(int index, UNIPARAM& value) {
  if (index >= 0 && index < static_cast<int>(Specs().size()))
    GetParam(Specs()[static_cast<std::size_t>(index)].id, value);
}

template <class I>
PARAMTYPE FakeParams<I>::GetParamType(int index) {
  if (index >= 0 && index < static_cast<int>(Specs().size()))
    return Specs()[static_cast<std::size_t>(index)].type;
  // An index out of range gives PT_INTEGER here and an empty string from GetParamDescr instead of
  // failing.
  return PT_INTEGER;
}

template <class I>
const char* FakeParams<I>::GetParamDescr(int index) {
  if (index >= 0 && index < static_cast<int>(Specs().size()))
    return Specs()[static_cast<std::size_t>(index)].descr.c_str();
  return "";
}

template <class I>
void FakeParams<I>::Realize() {
  ++m_realized;
  if (Logging()) Log("Realize()");
}

template <class I>
void FakeParams<I>::SetParam(const ZVGUID& id, const UNIPARAM& value) {
  // Any identifier is stored, listed or not; unlisted ones can later be read through Value but not
  // through GetParam.
  Store(id, value);
  if (Logging()) Log("SetParam(" + Hex(id) + ")");
}

template <class I>
void FakeParams<I>::SetParamByIndex(int index, const UNIPARAM& value) {
  if (index >= 0 && index < static_cast<int>(Specs().size()))
    SetParam(Specs()[static_cast<std::size_t>(index)].id, value);
}

template <class I>
UNIPARAM FakeParams<I>::Value(const ZVGUID& id) const {
  const UNIPARAM* stored = Find(id);
  // An unknown identifier yields a value-initialized UNIPARAM.
  return stored ? *stored : UNIPARAM{};
}

// The member definitions live only in this file, so each interface the fakes implement is
// instantiated here.
template class FakeParams<IModule>;
template class FakeParams<IModulePlayer>;
template class FakeParams<IModuleView>;
template class FakeParams<IArrangeObj>;
template class FakeParams<IPropertyObj>;

// ---- player and view ------------------------------------------------------

FakePlayer::FakePlayer(FakeModule* module)
    : FakeParams(module, module->Name() + ".player",
                 std::make_shared<const std::vector<ParamSpec>>(module->Config().playerParams)) {
  // Player and view report the module's identifier as their guid, whereas facets report their
  // type.
  m_guid = module->Config().id;
}

double FakePlayer::GetPosition() { return m_module->Config().position; }
void FakePlayer::Play(int on) {
  if (Logging()) Log("Play(" + std::to_string(on) + ")");
}
void FakePlayer::Preview(IArrangeObj* parent, IArrangeObj* obj) {
  if (Logging())
    Log("Preview(" + NameOf(m_module->Own(parent)) + "," + NameOf(m_module->Own(obj)) + ")");
}
void FakePlayer::Export(IArrangeObj* parent, IArrangeObj* obj) {
  if (Logging())
    Log("Export(" + NameOf(m_module->Own(parent)) + "," + NameOf(m_module->Own(obj)) + ")");
}
void FakePlayer::Seek(double position, MOVEMETHOD method) {
  if (Logging()) Log("Seek(" + Num(position) + "," + std::to_string(method) + ")");
}
void FakePlayer::SetMasterClock(ITimeConsumer* consumer) {
  m_consumer = consumer;
  if (Logging()) Log(consumer ? "SetMasterClock(doc)" : "SetMasterClock(null)");
}
void FakePlayer::SetLoop(double start, double end) {
  if (Logging()) Log("SetLoop(" + Num(start) + "," + Num(end) + ")");
}
void FakePlayer::SetActive(int on) {
  if (Logging()) Log("SetActive(" + std::to_string(on) + ")");
}
void FakePlayer::SetTempo(double tempo) {
  if (Logging()) Log("SetTempo(" + Num(tempo) + ")");
}
void FakePlayer::UseLoop(int on) {
  if (Logging()) Log("UseLoop(" + std::to_string(on) + ")");
}
void FakePlayer::TimeIs(double time) {
  // Counter and last time are atomics so that readers on other threads see them; TimeIs logging
  // follows its own config flag rather than the log's enabled state, and the onTimeIs hook runs
  // only after both are updated.
  m_timeIs.fetch_add(1);
  m_lastTime.store(time);
  if (m_module->Config().logTimeIs) Log("TimeIs(" + Num(time) + ")");
  if (m_module->Config().onTimeIs) m_module->Config().onTimeIs(time);
}

FakeView::FakeView(FakeModule* module)
    : FakeParams(module, module->Name() + ".view",
                 std::make_shared<const std::vector<ParamSpec>>()) {
  m_guid = module->Config().id;
}

void FakeView::Redraw() {
  if (Logging()) Log("Redraw()");
  // The onRedraw hook gets the whole module after the call is logged.
  if (m_module->Config().onRedraw) m_module->Config().onRedraw(*m_module);
}
int FakeView::CreateWindow(int x, int y, int w, int h, WindowHandle parent, int child,
                           int visible) {
  if (Logging())
    Log("CreateWindow(" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(w) +
        "," + std::to_string(h) + "," + std::to_string(parent) + "," + std::to_string(child) + "," +
        std::to_string(visible) + ")");
  // The window calls only log and report success with 1.
  return 1;
}
int FakeView::DestroyWindow() {
  if (Logging()) Log("DestroyWindow()");
  return 1;
}
int FakeView::FullScreen(int w, int h) {
  if (Logging()) Log("FullScreen(" + std::to_string(w) + "," + std::to_string(h) + ")");
  return 1;
}
void FakeView::Move(int x, int y, int w, int h) {
  if (Logging())
    Log("Move(" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(w) + "," +
        std::to_string(h) + ")");
}
int FakeView::LeaveFullScreen() {
  if (Logging()) Log("LeaveFullScreen()");
  return 1;
}
void FakeView::SetParent(WindowHandle parent, int child) {
  if (Logging()) Log("SetParent(" + std::to_string(parent) + "," + std::to_string(child) + ")");
}
void FakeView::SetFullScreenNotify(WindowHandle window, int value) {
  if (Logging())
    Log("SetFullScreenNotify(" + std::to_string(window) + "," + std::to_string(value) + ")");
}
void FakeView::Show(int visible) {
  if (Logging()) Log("Show(" + std::to_string(visible) + ")");
}

// ---- arrange facet --------------------------------------------------------

FakeArrangeFacet::FakeArrangeFacet(FakeModule* module, std::shared_ptr<const TypeSpec> spec,
                                   int serial)
    : FakeParams(module, module->Name() + "#" + std::to_string(serial),
                 SpecList(spec, &spec->params)),
      m_spec(std::move(spec)),
      m_acceptsProperties(m_spec->acceptsProperties) {
  // The spec list given to FakeParams aliases spec->params while sharing ownership of the
  // TypeSpec, so facets of one type share one copy that lives as long as any of them.
  m_guid = m_spec->type;
  g_arrange.fetch_add(1);
}

FakeArrangeFacet::~FakeArrangeFacet() {
  // While the whole module is being destroyed, sibling facets may already be freed, so this
  // bookkeeping is skipped; otherwise the facet removes one held-by entry per slot (matching the
  // one insert in SetPropertyObj) and lowers the placed count of each child it holds.
  if (!m_module->m_dying) {
    for (auto& [slot, p] : m_slots)
      if (FakePropertyFacet* own = m_module->Own(p)) {
        auto held = own->m_heldBy.find(this);
        if (held != own->m_heldBy.end()) own->m_heldBy.erase(held);
      }
    for (auto& p : m_children)
      if (p->child) --p->child->m_placed;
  }
  g_arrange.fetch_sub(1);
}

void FakeArrangeFacet::GetModuleGUID(ZVGUID& id) { id = m_module->Config().id; }

std::intptr_t FakeArrangeFacet::AddRef() {
  if (Logging()) Log("AddRef()");
  // The reference counts only count; nothing is freed when they reach zero, since freeing goes
  // through DestroyArrangeObj.
  return ++m_refs;
}

int FakeArrangeFacet::Release() {
  if (Logging()) Log("Release()");
  return --m_refs;
}

IArrangeObj* FakeArrangeFacet::Clone() {
  if (Logging()) Log("Clone()");
  // A type that is not clonable gives null; a clone is a new facet of the same type made through
  // the module, with each listed parameter copied but without children or slot contents.
  if (!m_spec->clonable) return nullptr;
  IArrangeObj* made = m_module->CreateArrangeObj(m_spec->type);
  FakeArrangeFacet* copy = m_module->Own(made);
  if (!copy) return nullptr;
  for (const ParamSpec& s : Specs()) copy->Store(s.id, Value(s.id));
  return copy;
}

Placement* FakeArrangeFacet::Find(void* handle) const {
  // A handle counts only when it is in m_handles, so an unknown or already removed pointer is
  // never cast and read.
  return m_handles.count(handle) ? static_cast<Placement*>(handle) : nullptr;
}

void* FakeArrangeFacet::Place(std::unique_ptr<Placement> p) {
  if (p->child) ++p->child->m_placed;
  // upper_bound inserts after every placement at an equal position, so equal positions keep
  // insertion order: with children at 0, 4 and 4, a new one at 4 becomes the fourth.
  auto at = std::upper_bound(m_children.begin(), m_children.end(), p->position,
                             [](double pos, const auto& e) { return pos < e->position; });
  void* handle = p.get();
  m_children.insert(at, std::move(p));
  m_handles.insert(handle);
  return handle;
}

std::unique_ptr<Placement> FakeArrangeFacet::Take(Placement* p) {
  // Placements before p's position cannot be p (NaN positions: search all).
  auto from = std::lower_bound(m_children.begin(), m_children.end(), p->position,
                               [](const auto& e, double pos) { return e->position < pos; });
  auto it = std::find_if(from, m_children.end(), [&](const auto& e) { return e.get() == p; });
  if (it == m_children.end())
    it = std::find_if(m_children.begin(), m_children.end(),
                      [&](const auto& e) { return e.get() == p; });
  // The child's placed count drops here and rises again in Place, so a move leaves it unchanged.
  m_handles.erase(p);
  std::unique_ptr<Placement> owned = std::move(*it);
  m_children.erase(it);
  if (owned->child) --owned->child->m_placed;
  return owned;
}

void* FakeArrangeFacet::GetChildPos(int index) {
  if (index < 0 || index >= static_cast<int>(m_children.size())) return nullptr;
  // Handles come back in position order, because m_children is kept sorted by position.
  return m_children[index].get();
}

double FakeArrangeFacet::GetLength(void* handle) {
  Placement* p = Find(handle);
  return p ? p->length : 0.0;
}

double FakeArrangeFacet::GetTotalLength() {
  // The result starts at 0, so an empty facet reports 0; placements at 2 with length 3 and at 1
  // with length 10 give 11.
  double end = 0.0;
  for (const auto& p : m_children) end = std::max(end, p->position + p->length);
  return end;
}

double FakeArrangeFacet::GetPosition(void* handle) {
  Placement* p = Find(handle);
  // An unknown handle gives -1 for position but 0 for length and offset.
  return p ? p->position : -1.0;
}

double FakeArrangeFacet::GetOffset(void* handle) {
  Placement* p = Find(handle);
  return p ? p->offset : 0.0;
}

void FakeArrangeFacet::GetPropertySlotGUID(int index, ZVGUID& slot) {
  if (index >= 0 && index < static_cast<int>(m_spec->slots.size()))
    slot = m_spec->slots[static_cast<std::size_t>(index)];
}

void* FakeArrangeFacet::InsertArrangeObj(IArrangeObj* child, double position, double length,
                                         double offset) {
  // The onInsertChild hook runs before anything else, even for a child this module did not make.
  if (m_module->Config().onInsertChild) m_module->Config().onInsertChild();
  FakeArrangeFacet* own = m_module->Own(child);
  if (Logging())
    Log("InsertArrangeObj(" + NameOf(own) + "," + Num(position) + "," + Num(length) + "," +
        Num(offset) + ")");
  // A child made elsewhere is logged as null and not placed, and the caller gets a null handle.
  if (!own) return nullptr;
  return Place(std::make_unique<Placement>(Placement{own, position, length, offset}));
}

void FakeArrangeFacet::MoveArrangeObj(void* handle, double position, double length, double offset) {
  Placement* p = Find(handle);
  if (Logging())
    Log("MoveArrangeObj(" + (p ? NameOf(p->child) : std::string("?")) + "," + Num(position) + "," +
        Num(length) + "," + Num(offset) + ")");
  if (!p) return;
  // The handle is the placement's address: the same record goes back in.
  std::unique_ptr<Placement> owned = Take(p);
  owned->position = position;
  owned->length = length;
  owned->offset = offset;
  Place(std::move(owned));
}

void* FakeArrangeFacet::MoveArrangeObjToOther(void* handle, IArrangeObj* newParent,
                                              double position) {
  Placement* p = Find(handle);
  FakeArrangeFacet* to = m_module->Own(newParent);
  if (Logging())
    Log("MoveArrangeObjToOther(" + (p ? NameOf(p->child) : std::string("?")) + "," + NameOf(to) +
        "," + Num(position) + ")");
  if (!p || !to) return nullptr;
  std::unique_ptr<Placement> owned = Take(p);
  owned->position = position;
  // The same placement record moves to the new parent, so the returned handle equals the old one
  // but is now known only there; length and offset are kept.
  return to->Place(std::move(owned));
}

int FakeArrangeFacet::ArrangeObjDropable(const ZVGUID& type) {
  return std::find(m_spec->dropable.begin(), m_spec->dropable.end(), type) != m_spec->dropable.end()
             ? 1
             : 0;
}

int FakeArrangeFacet::AcceptsPropertyObj(const ZVGUID& slot, IPropertyObj* obj) {
  // A slot accepts an object only when this facet accepts properties, the object was made by this
  // module, and the slot is one of the type's slots.
  if (!m_acceptsProperties || !m_module->Own(obj)) return 0;
  return std::find(m_spec->slots.begin(), m_spec->slots.end(), slot) != m_spec->slots.end() ? 1 : 0;
}

void FakeArrangeFacet::RemoveArrangeObj(void* handle) {
  Placement* p = Find(handle);
  if (Logging()) Log("RemoveArrangeObj(" + (p ? NameOf(p->child) : std::string("?")) + ")");
  if (p) Take(p);
}

void FakeArrangeFacet::SetPropertyObj(const ZVGUID& slot, IPropertyObj* obj) {
  if (Logging()) Log("SetPropertyObj(" + Hex(slot) + "," + NameOf(m_module->Own(obj)) + ")");
  // Any previous occupant leaves the holder bookkeeping before the new object goes in; passing
  // null just empties the slot.
  auto it = m_slots.find(slot);
  if (it != m_slots.end()) {
    if (FakePropertyFacet* old = m_module->Own(it->second)) {
      auto held = old->m_heldBy.find(this);
      if (held != old->m_heldBy.end()) old->m_heldBy.erase(held);
    }
    m_slots.erase(it);
  }
  if (!obj) return;
  m_slots[slot] = obj;
  // An object made elsewhere is still stored in the slot but gets no held-by entry.
  if (FakePropertyFacet* own = m_module->Own(obj)) own->m_heldBy.insert(this);
}

std::vector<const Placement*> FakeArrangeFacet::Children() const {
  std::vector<const Placement*> out;
  for (const auto& p : m_children) out.push_back(p.get());
  return out;
}

IPropertyObj* FakeArrangeFacet::Slot(const ZVGUID& slot) const {
  auto it = m_slots.find(slot);
  return it == m_slots.end() ? nullptr : it->second;
}

bool FakeArrangeFacet::HoldsChild(const IArrangeObj* child) const {
  for (const auto& p : m_children)
    if (p->child == child) return true;
  return false;
}

bool FakeArrangeFacet::HoldsProperty(const IPropertyObj* prop) const {
  for (const auto& [slot, p] : m_slots)
    if (p == prop) return true;
  return false;
}

void FakeArrangeFacet::AddPhantomChild(double position, double length, double offset) {
  // Phantom placements have no child, so they change no placed count and appear as null in logs.
  Place(std::make_unique<Placement>(Placement{nullptr, position, length, offset}));
}

// ---- property facet -------------------------------------------------------

FakePropertyFacet::FakePropertyFacet(FakeModule* module,
                                     const std::shared_ptr<const TypeSpec>& spec, const char* path,
                                     int serial)
    : FakeParams(module, module->Name() + "#P" + std::to_string(serial),
                 SpecList(spec, &spec->params)),
      m_path(path ? path : "") {
  m_guid = spec->type;
  g_property.fetch_add(1);
}

FakePropertyFacet::~FakePropertyFacet() { g_property.fetch_sub(1); }

void FakePropertyFacet::GetModuleGUID(ZVGUID& id) { id = m_module->Config().id; }

int FakePropertyFacet::AddRef() {
  if (Logging()) Log("AddRef()");
  return ++m_refs;
}

int FakePropertyFacet::Release() {
  if (Logging()) Log("Release()");
  return --m_refs;
}

void FakePropertyFacet::SetFilePath(const char* path) {
  m_path = path ? path : "";
  if (Logging()) Log("SetFilePath(" + m_path + ")");
}

const char* FakePropertyFacet::GetFilePath() { return m_path.c_str(); }

// ---- module ---------------------------------------------------------------

FakeModule::FakeModule(ModuleConfig config)
    : FakeParams(this, config.name,
                 std::make_shared<const std::vector<ParamSpec>>(config.moduleParams)),
      m_config(WithLog(std::move(config))),
      m_player(this),
      m_view(this) {
  m_guid = m_config.id;
  g_modules.fetch_add(1);
}

FakeModule::~FakeModule() {
  // A module that goes frees what the document left with it; the facets
  // skip their bookkeeping among each other.
  m_dying = true;
  // m_dying is already set, so the order of deletion across the two maps does not matter.
  for (auto& [key, f] : m_arrange) delete f;
  for (auto& [key, p] : m_property) delete p;
  g_modules.fetch_sub(1);
}

void FakeModule::GetParam(const ZVGUID& id, UNIPARAM& value) {
  // The log parameter reads back as the whole log joined by newlines; the text points into
  // m_logText and stays valid until the next such read.
  if (id == FakeLogParam) {
    m_logText.clear();
    for (const auto& line : m_config.log->Lines()) m_logText += line + "\n";
    value.text = m_logText.c_str();
    return;
  }
  if (id == FakeTimeIsCountParam) {
    // These two identifiers read the player's TimeIs counter and last time instead of stored
    // values.
    value.iValue = static_cast<int32_t>(m_player.TimeIsCount());
    return;
  }
  if (id == FakeLastTimeParam) {
    value.dValue = m_player.LastTime();
    return;
  }
  FakeParams::GetParam(id, value);
}

void FakeModule::SetParam(const ZVGUID& id, const UNIPARAM& value) {
  if (id == FakeLogParam) {
    // Setting the log parameter clears the log whatever the value; an onSetParam hook that returns
    // true takes the call, and nothing is stored.
    m_config.log->Clear();
    return;
  }
  if (m_config.onSetParam && m_config.onSetParam(*this, id, value)) return;
  FakeParams::SetParam(id, value);
}

void FakeModule::Empty() {
  if (Logging()) Record("Empty()");
  // Only the top-level list is cleared; the facets stay alive and owned by the module.
  m_top.clear();
}

void* FakeModule::GetTopObjAt(int index) {
  if (index < 0 || index >= static_cast<int>(m_top.size())) return nullptr;
  return m_top[index].get();
}

int FakeModule::GetTopObjPos(void* handle) {
  for (int i = 0; i < static_cast<int>(m_top.size()); ++i)
    if (m_top[i].get() == handle) return i;
  return -1;
}

double FakeModule::GetLength() { return m_config.length; }

void* FakeModule::InsertTopObj(IArrangeObj* facet, int index) {
  if (Logging()) Record("InsertTopObj(" + NameOf(Own(facet)) + "," + std::to_string(index) + ")");
  // Each top entry is a heap cell holding the facet pointer, and the handle is the cell's address,
  // so it stays stable as the vector shifts.
  auto entry = std::make_unique<IArrangeObj*>(facet);
  void* handle = entry.get();
  // An out-of-range index, negative included, appends at the end.
  if (index < 0 || index > static_cast<int>(m_top.size())) index = static_cast<int>(m_top.size());
  m_top.insert(m_top.begin() + index, std::move(entry));
  // With keepsTopHandles off, the entry is inserted all the same, but the caller gets null.
  return m_config.keepsTopHandles ? handle : nullptr;
}

void FakeModule::MoveTopObj(void* handle, int index) {
  int from = GetTopObjPos(handle);
  if (Logging()) Record("MoveTopObj(" + std::to_string(from) + "," + std::to_string(index) + ")");
  if (from < 0) return;
  auto entry = std::move(m_top[from]);
  m_top.erase(m_top.begin() + from);
  // The index applies after removal, so it counts among the remaining entries: moving entry 0 of
  // three to index 2 puts it last.
  if (index < 0 || index > static_cast<int>(m_top.size())) index = static_cast<int>(m_top.size());
  m_top.insert(m_top.begin() + index, std::move(entry));
}

void FakeModule::RemoveTopObj(void* handle) {
  // Searched from the back, where a document that is emptied removes them:
  // the fake adds no cost of its own to what is measured.
  int at = static_cast<int>(m_top.size()) - 1;
  while (at >= 0 && m_top[static_cast<size_t>(at)].get() != handle) --at;
  if (Logging())
    Record("RemoveTopObj(" + (at < 0 ? std::string("?") : NameOf(Own(*m_top[at]))) + ")");
  if (at >= 0) m_top.erase(m_top.begin() + at);
}

void FakeModule::GetArrangeObjGUID(int index, ZVGUID& type) {
  if (index >= 0 && index < static_cast<int>(m_config.arrangeTypes.size()))
    type = m_config.arrangeTypes[index].type;
}

int FakeModule::GetArrangeObjCnt() { return static_cast<int>(m_config.arrangeTypes.size()); }

const char* FakeModule::GetGUIDDescription(const ZVGUID& id) {
  if (const TypeSpec* t = FindType(m_config.arrangeTypes, id)) return t->descr.c_str();
  if (const TypeSpec* t = FindType(m_config.propertyTypes, id)) return t->descr.c_str();
  // An unknown identifier gives null, not an empty string.
  return nullptr;
}

void FakeModule::GetPropertyGUID(int index, ZVGUID& type) {
  if (index >= 0 && index < static_cast<int>(m_config.propertyTypes.size()))
    type = m_config.propertyTypes[index].type;
}

int FakeModule::GetPropertyCnt() { return static_cast<int>(m_config.propertyTypes.size()); }

namespace {

bool SameParam(const ParamSpec& a, const ParamSpec& b) {
  // The initial value is compared byte for byte, so text values with equal contents at different
  // addresses count as different.
  return a.id == b.id && a.type == b.type && a.descr == b.descr &&
         std::memcmp(&a.initial, &b.initial, sizeof a.initial) == 0;
}

bool SameType(const TypeSpec& a, const TypeSpec& b) {
  return a.type == b.type && a.descr == b.descr && a.slots == b.slots && a.dropable == b.dropable &&
         a.acceptsProperties == b.acceptsProperties && a.clonable == b.clonable &&
         std::equal(a.params.begin(), a.params.end(), b.params.begin(), b.params.end(), SameParam);
}

}  // namespace

std::shared_ptr<const TypeSpec> FakeModule::Shared(
    std::map<ZVGUID, std::shared_ptr<const TypeSpec>>& made, const TypeSpec& spec) {
  std::shared_ptr<const TypeSpec>& shared = made[spec.type];
  // A type's shared spec is rebuilt only when its configured TypeSpec changed since the last
  // creation; facets made earlier keep the old one alive through their shared pointer.
  if (!shared || !SameType(*shared, spec)) shared = std::make_shared<const TypeSpec>(spec);
  return shared;
}

const TypeSpec* FakeModule::FindType(const std::vector<TypeSpec>& types, const ZVGUID& type) const {
  for (const TypeSpec& t : types)
    if (t.type == type) return &t;
  return nullptr;
}

IArrangeObj* FakeModule::CreateArrangeObj(const ZVGUID& type) {
  const TypeSpec* spec = FindType(m_config.arrangeTypes, type);
  if (!spec) {
    if (Logging()) Record("CreateArrangeObj(" + Hex(type) + ")=null");
    return nullptr;
  }
  // Serial numbers are shared by arrange and property facets and never reused, giving names such
  // as name#1 and then name#P2.
  auto* f = new FakeArrangeFacet(this, Shared(m_arrangeSpecs, *spec), ++m_serial);
  m_arrange.emplace(f, f);
  if (Logging()) Record("CreateArrangeObj(" + Hex(type) + ")=" + f->Name());
  return f;
}

void FakeModule::DestroyArrangeObj(IArrangeObj* facet) {
  FakeArrangeFacet* own = Own(facet);
  if (Logging()) Record("DestroyArrangeObj(" + NameOf(own) + ")");
  if (!own) {
    if (facet) g_foreign.fetch_add(1);
    return;
  }
  const bool onTop =
      std::any_of(m_top.begin(), m_top.end(), [&](const auto& e) { return *e == facet; });
  // A facet still under another facet or in the top list is counted as dangling and unlinked
  // before it is freed.
  if (own->m_placed > 0 || onTop) {
    // Still placed: count it and take it out everywhere, so nothing here
    // keeps a pointer to a freed facet.
    g_dangling.fetch_add(1);
    for (auto& [key, f] : m_arrange) {
      // The placements are collected first because Take erases from m_children, which must not
      // change during its own loop.
      std::vector<Placement*> gone;
      for (const auto& p : f->m_children)
        if (p->child == own) gone.push_back(p.get());
      for (Placement* p : gone) f->Take(p);
    }
    std::erase_if(m_top, [&](const auto& e) { return *e == facet; });
  }
  m_arrange.erase(facet);
  delete own;
}

IPropertyObj* FakeModule::CreatePropertyObj(const ZVGUID& type, const char* path) {
  const TypeSpec* spec = FindType(m_config.propertyTypes, type);
  if (!spec) {
    if (Logging()) Record("CreatePropertyObj(" + Hex(type) + ")=null");
    return nullptr;
  }
  auto* p = new FakePropertyFacet(this, Shared(m_propertySpecs, *spec), path, ++m_serial);
  m_property.emplace(p, p);
  if (Logging())
    Record("CreatePropertyObj(" + Hex(type) + "," + std::string(path ? path : "") +
           ")=" + p->Name());
  return p;
}

void FakeModule::DestroyPropertyObj(IPropertyObj* facet) {
  FakePropertyFacet* own = Own(facet);
  if (Logging()) Record("DestroyPropertyObj(" + NameOf(own) + ")");
  if (!own) {
    if (facet) g_foreign.fetch_add(1);
    return;
  }
  if (!own->m_heldBy.empty()) {
    // Still in a slot: count it and empty those slots.
    g_dangling.fetch_add(1);
    for (FakeArrangeFacet* holder : own->m_heldBy)
      std::erase_if(holder->m_slots, [&](const auto& e) { return e.second == facet; });
    own->m_heldBy.clear();
  }
  m_property.erase(facet);
  delete own;
}

FakeArrangeFacet* FakeModule::FacetFor(const void* owner) const {
  // All arrange facets are scanned, and the first whose Owner matches is returned; null when none
  // matches.
  for (const auto& [key, f] : m_arrange)
    if (f->Owner() == owner) return f;
  return nullptr;
}

FakePropertyFacet* FakeModule::PropertyFacetFor(const void* owner) const {
  for (const auto& [key, p] : m_property)
    if (p->Owner() == owner) return p;
  return nullptr;
}

std::vector<IArrangeObj*> FakeModule::TopLevel() const {
  std::vector<IArrangeObj*> out;
  for (const auto& top : m_top) out.push_back(*top);
  return out;
}

FakeArrangeFacet* FakeModule::Own(IArrangeObj* facet) const {
  // Membership in m_arrange decides whether a pointer was made here; destroyed facets are erased
  // before deletion, so their old addresses are rejected.
  auto it = m_arrange.find(facet);
  return it == m_arrange.end() ? nullptr : it->second;
}

FakePropertyFacet* FakeModule::Own(IPropertyObj* facet) const {
  auto it = m_property.find(facet);
  return it == m_property.end() ? nullptr : it->second;
}

}  // namespace quillet::testkit
