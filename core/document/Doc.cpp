// The document as a whole: construction, handle checks, transport, the
// master clock and the distribution of time, the song length and the info.
#include "document/Doc.h"

#include <cstring>

#include "modules/ModuleFactory.h"

namespace quillet {

namespace {

constexpr std::int32_t kTicksPerRound = 10000;

template <class F>
void ForEachPlayer(const CModuleGroups::View& view, F&& f) {
  for (const auto& e : view)
    if (IModulePlayer* player = e.module->GetPlayer()) f(e.module, player);
}

}  // namespace

CDoc::CDoc() : m_factory(&CModuleFactory::GetTheInstance()) {}

// Only the document's own records go with it; facets and modules belong to
// the modules' libraries and were released by EmptyAll.
CDoc::~CDoc() = default;

// ---- handle checks --------------------------------------------------------

CArrangeContainer* CDoc::AsArrangeObj(const void* handle) const {
  return m_arrangeObjs.Find(handle);
}

CPropertyContainer* CDoc::AsPropertyObj(const void* handle) const {
  return m_propertyObjs.Find(handle);
}

bool CDoc::IsDocument(const void* handle) const { return handle == static_cast<const void*>(this); }

CChildPos* CDoc::AsTopLocation(const void* handle) const { return m_topLevelSet.Find(handle); }

CChildPos* CDoc::AsChildLocation(const CArrangeContainer* parent, const void* handle) {
  if (!parent || !parent->children.Contains(handle)) return nullptr;
  return static_cast<CChildPos*>(const_cast<void*>(handle));
}

// ---- transport ------------------------------------------------------------

int CDoc::IsPlaying() { return m_playing; }

void CDoc::Play(int on) {
  {
    CModuleGroups::View view(m_modules);
    ForEachPlayer(view, [&](IModule*, IModulePlayer* p) { p->Play(on); });
  }
  m_playing = on;
}

void CDoc::Preview(void* parent, void* obj) {
  CArrangeContainer* o = AsArrangeObj(obj);
  if (!o) return;
  CArrangeContainer* p = AsArrangeObj(parent);
  CModuleGroups::View view(m_modules);
  ForEachPlayer(view, [&](IModule* m, IModulePlayer* player) {
    if (IArrangeObj* facet = o->Facet(m)) player->Preview(p ? p->Facet(m) : nullptr, facet);
  });
}

void CDoc::Export(void* parent, void* obj) {
  CModuleGroups::View view(m_modules);
  if (!parent) {  // the whole song
    ForEachPlayer(view, [](IModule*, IModulePlayer* p) { p->Export(nullptr, nullptr); });
    return;
  }
  CArrangeContainer* p = AsArrangeObj(parent);
  CArrangeContainer* o = AsArrangeObj(obj);
  if (!p || !o) return;
  ForEachPlayer(
      view, [&](IModule* m, IModulePlayer* player) { player->Export(p->Facet(m), o->Facet(m)); });
}

double CDoc::GetPosition() {
  if (!m_masterClock) return 0.0;
  IModulePlayer* player = m_masterClock->GetPlayer();
  return player ? player->GetPosition() : 0.0;
}

void CDoc::Seek(double position, MOVEMETHOD method) {
  CModuleGroups::View view(m_modules);
  ForEachPlayer(view, [&](IModule*, IModulePlayer* p) { p->Seek(position, method); });
}

int CDoc::IsLooping() { return m_looping; }

void CDoc::UseLoop(int on) {
  {
    CModuleGroups::View view(m_modules);
    ForEachPlayer(view, [&](IModule*, IModulePlayer* p) { p->UseLoop(on); });
  }
  // The looping flag records that the loop was configured, whatever the
  // value; mix files store the value itself.
  m_looping = 1;
  m_loopOn = on != 0 ? 1 : 0;
}

void CDoc::GetLoop(double& start, double& end) const {
  start = m_loopStart;
  end = m_loopEnd;
}

void CDoc::SetLoop(double start, double end) {
  {
    CModuleGroups::View view(m_modules);
    ForEachPlayer(view, [&](IModule*, IModulePlayer* p) { p->SetLoop(start, end); });
  }
  m_loopStart = start;
  m_loopEnd = end;
}

void CDoc::SetTempo(double tempo) {
  {
    CModuleGroups::View view(m_modules);
    ForEachPlayer(view, [&](IModule*, IModulePlayer* p) { p->SetTempo(tempo); });
  }
  m_tempo = tempo;
}

double CDoc::GetLength() {
  double length = 0.0;
  CModuleGroups::View view(m_modules);
  for (const auto& e : view) {
    const double l = e.module->GetLength();
    if (l > length) length = l;  // NaN is never retained
  }
  return length;
}

// ---- master clock ---------------------------------------------------------

void CDoc::SetMasterClock(void* module) {
  // Only a registered module can be the clock; null detaches the current one.
  IModule* next = module ? m_modules.Find(module) : nullptr;
  if (module && !next) return;
  if (m_masterClock)
    if (IModulePlayer* player = m_masterClock->GetPlayer()) player->SetMasterClock(nullptr);
  m_masterClock = next;
  if (next)
    if (IModulePlayer* player = next->GetPlayer())
      player->SetMasterClock(static_cast<ITimeConsumer*>(this));
  m_tickCounter.store(kTicksPerRound);
}

void CDoc::TimeIs(double time) {
  // A module of priority p is due when the counter is a multiple of
  // trunc(1/p) (precomputed per module; 0 means never), so 1.0 receives every
  // tick, 0.25 every fourth. The counter runs from 10000 down to 1.
  CModuleGroups::View view(m_modules);
  std::int32_t counter = m_tickCounter.load(std::memory_order_relaxed);
  for (const auto& e : view) {
    if (!view.StillCurrent()) break;  // a module call changed the groups
    if (e.tickDivisor != 0 && counter % e.tickDivisor == 0)
      if (IModulePlayer* player = e.module->GetPlayer()) player->TimeIs(time);
  }
  const std::int32_t next = counter > 1 ? counter - 1 : kTicksPerRound;
  // A reset by SetMasterClock meanwhile wins.
  m_tickCounter.compare_exchange_strong(counter, next, std::memory_order_relaxed);
}

// ---- info -----------------------------------------------------------------

void CDoc::SetInfo(const char* text1, const char* text2, const char* text3, const ZVGUID& id,
                   const char* text4) {
  const char* texts[4] = {text1, text2, text3, text4};
  for (int i = 0; i < 4; ++i) m_info[i] = texts[i] ? texts[i] : "";
  m_infoId = id;
}

void CDoc::GetInfo(CDocInfo& info) {
  char* buffers[4] = {info.text1, info.text2, info.text3, info.text4};
  const std::size_t sizes[4] = {info.size1, info.size2, info.size3, info.size4};
  for (int i = 0; i < 4; ++i) {
    if (!buffers[i] || sizes[i] == 0) continue;
    const std::size_t n = std::min(m_info[i].size(), sizes[i] - 1);
    std::memcpy(buffers[i], m_info[i].data(), n);
    buffers[i][n] = '\0';
  }
  info.id = m_infoId;
}

const char* CDoc::GetInfoText(int number) const {
  return number >= 1 && number <= 4 ? m_info[number - 1].c_str() : "";
}

}  // namespace quillet
