#include "docfile/DocReader.h"

#include <cerrno>
#include <exception>
#include <string>

#include "interfaces/ZvGuids.h"
#include "zvac/ZvException.h"

namespace quillet {

namespace {

// An exception from outside the zvac family (a module's loader callback) ends
// the read like any other; it is told, not swallowed.
void ReportForeign(const char* what) {
  std::string text = "The document could not be read: unexpected error";
  if (what != nullptr && *what != '\0') text += std::string(" (") + what + ")";
  zvac::CZvMessageException(text.c_str()).Report(0);
}

// A stream that breaks the format: reported like any failed system call,
// with the text of "bad message".
[[noreturn]] void ThrowDamaged() { ZV_THROW_SYSTEM_CODE(EBADMSG); }

template <class R>
void AddRecord(std::map<std::uint16_t, std::unique_ptr<CDocRecord>>& records) {
  auto record = std::make_unique<R>();
  const std::uint16_t tag = record->GetTag();
  records.emplace(tag, std::move(record));
}

}  // namespace

// ---- CDocReader ---------------------------------------------------------------

CDocReader::CDocReader() {
  AddRecord<CDocIntParamRecord>(m_records);
  AddRecord<CDocDoubleParamRecord>(m_records);
  AddRecord<CDocTextParamRecord>(m_records);
  AddRecord<CDocInfoRecord>(m_records);
  AddRecord<CDocMarkerRecord>(m_records);
  AddRecord<CDocPlayerSectionRecord>(m_records);
  AddRecord<CDocMasterClockRecord>(m_records);
  AddRecord<CDocArrangerSectionRecord>(m_records);
  AddRecord<CDocTopOrderRecord>(m_records);
  AddRecord<CDocTempoRecord>(m_records);
  AddRecord<CDocLoopRecord>(m_records);
  AddRecord<CDocPairListRecord>(m_records);
  AddRecord<CDocArrangeObjRecord>(m_records);
  AddRecord<CDocPlacementRecord>(m_records);
  AddRecord<CDocPropertySlotRecord>(m_records);
  AddRecord<CDocPropertyObjRecord>(m_records);
}

CDocReader::~CDocReader() = default;

int CDocReader::Read(zvac::ZvStream& stream, IDocLoader& loader) {
  std::unique_ptr<CDocChunkInput> input;
  bool complete = false;
  try {
    input = std::make_unique<CDocChunkInput>(stream);
    complete = ReadChunks(*input, loader);
  } catch (const zvac::_CZvException& e) {
    e.Report(0);
  } catch (const std::exception& e) {
    ReportForeign(e.what());
  } catch (...) {
    ReportForeign(nullptr);
  }
  if (input) {
    try {
      input->Sync();
    } catch (const zvac::_CZvException& e) {
      e.Report(0);
    } catch (...) {
      ReportForeign(nullptr);
    }
  }
  return complete ? loader.OnEnd() : 0;
}

bool CDocReader::ReadChunks(CDocChunkInput& input, IDocLoader& loader) {
  std::vector<std::int64_t> open;  // ends of the chunks the next one nests in
  for (;;) {
    const std::int64_t start = input.GetPosition();
    while (!open.empty() && start >= open.back()) open.pop_back();
    input.SetLimit(input.GetEnd());
    if (start >= input.GetEnd()) return true;  // ends without a loop chunk

    std::uint16_t tag;
    std::uint32_t size;
    if (!input.ReadU16(tag) || !input.ReadU32(size)) return false;
    if (size < kChunkHeaderSize) ThrowDamaged();  // would not move forward
    const std::int64_t end = start + size;
    if (end > input.GetEnd()) return false;  // cut off
    if (!open.empty() && end > open.back()) ThrowDamaged();

    auto it = m_records.find(tag);
    if (it == m_records.end()) {
      input.SkipTo(end);  // with everything nested in it
      continue;
    }
    input.SetLimit(end);
    if (!it->second->Read(input, loader)) ThrowDamaged();  // payload larger than its chunk
    if (tag == kChunkLoop) return true;
    if (input.GetPosition() < end) open.push_back(end);
  }
}

// ---- CDocLoader ---------------------------------------------------------------

CDocLoader::CDocLoader(ILoaderTarget& target, bool restoreArrangerParams)
    : m_target(target), m_restoreArrangerParams(restoreArrangerParams) {}

void CDocLoader::Enter(std::uint32_t handle, void* object, bool arrange) {
  // The vector holds at most twice as many places as handles were entered,
  // plus a few: a damaged handle cannot make it allocate much.
  ++m_entered;
  if (handle < m_dense.size() || handle <= 2 * m_entered + 1024) {
    if (handle >= m_dense.size()) m_dense.resize(handle + 1);
    m_dense[handle] = {object, arrange, true};
  } else {
    m_handles[handle] = {object, arrange, true};
  }
}

const CDocLoader::Entry* CDocLoader::Find(std::uint32_t handle) const {
  // A handle entered again lands where the newest entry is looked for first.
  if (handle < m_dense.size() && m_dense[handle].known) return &m_dense[handle];
  auto it = m_handles.find(handle);
  return it == m_handles.end() ? nullptr : &it->second;
}

void* CDocLoader::Resolve(std::uint32_t handle, bool arrange) const {
  const Entry* e = Find(handle);
  if (!e || e->arrange != arrange) ThrowDamaged();
  return e->object;
}

void CDocLoader::RealizeCurrent() {
  if (m_current && m_currentUnrealized) {
    m_currentUnrealized = false;
    m_target.RealizeParam(m_current);
  }
}

bool CDocLoader::TakesAs(const ZVGUID& id, PARAMTYPE type) {
  if (m_target.GetObjParamType(m_current, id) == type) return true;
  // A facet may list a parameter only once it holds a value (an engine
  // stroke's accent): a number for an identifier no facet lists goes on, as
  // such a facet takes it. Texts and addresses go only where they are listed.
  if (type != PT_INTEGER && type != PT_DOUBLE) return false;
  const int count = m_target.GetObjParamCnt(m_current);
  for (int i = 0; i < count; ++i) {
    ZVGUID listed{};
    m_target.GetObjParamGUID(m_current, i, listed);
    if (listed == id) return false;
  }
  return true;
}

void CDocLoader::OnParam(const ZVGUID& id, PARAMTYPE type, const UNIPARAM& value) {
  // A value is handed on only as the kind the parameter is: a number taken
  // for a text (or an address) would make the receiver follow a pointer
  // the file made up.
  switch (m_section) {
    case kArrangeObjSection:
    case kPropertyObjSection:
      if (m_current && TakesAs(id, type)) {
        m_target.SetObjParam(m_current, id, value);
        m_currentUnrealized = true;
      }
      break;
    case kArrangerSection:
      if (m_restoreArrangerParams && m_target.GetArrangerParamType(id) == type) {
        m_target.SetArrangerParam(id, value);
        m_arrangerParamsSet = true;
      }
      break;
    case kPlayerSection:  // never written; player parameter types cannot be checked
    case kNoSection:      // a parameter before any section belongs to nothing
      break;
  }
}

void CDocLoader::OnInfo(const char* text1, const char* text2, const char* text3, const ZVGUID& id,
                        const char* text4) {
  m_target.SetInfo(text1, text2, text3, id, text4);
}

void CDocLoader::OnMasterClock(const ZVGUID& module) {
  if (void* m = m_target.GetModule(module)) m_target.SetMasterClock(m);
}

void CDocLoader::OnTopLevel(std::uint32_t handle) {
  RealizeCurrent();
  void* obj = Resolve(handle, true);
  m_target.InsertArrangeObj(obj, m_topLevelCount);
  m_target.SetObjParam(obj, GUID_TopLevelIndex, UNIPARAM::FromInt(m_topLevelCount));
  ++m_topLevelCount;
}

void CDocLoader::OnTempo(double tempo) { m_target.SetTempo(tempo); }

void CDocLoader::OnLoop(double start, double end, int on) {
  m_target.SetLoop(start, end);
  m_target.UseLoop(on);
}

void CDocLoader::OnArrangeObj(std::uint32_t handle, const ZVGUID& type) {
  RealizeCurrent();
  void* obj = m_target.CreateArrangeObj(type);
  Enter(handle, obj, true);
  m_current = obj;
  m_currentIsArrange = true;
  m_currentUnrealized = true;
  m_section = kArrangeObjSection;
  m_lastArrangeObj = obj;
}

void CDocLoader::OnPropertySlot(const ZVGUID& slot, std::uint32_t handle) {
  void* prop = Resolve(handle, false);
  if (m_current && m_currentIsArrange) m_target.SetPropertyObj(m_current, slot, prop);
}

void CDocLoader::OnPlacement(std::uint32_t child, double position, double length, double offset) {
  if (m_current && m_currentIsArrange)
    m_placements.push_back({m_current, child, position, length, offset});
}

void CDocLoader::OnPropertyObj(std::uint32_t handle, const ZVGUID& type, const char* path) {
  RealizeCurrent();
  void* obj = (path && *path && m_target.IsPropertyLoaded(path) != -1)
                  ? m_target.GetPropertyObj(path)
                  : m_target.CreatePropertyObj(type, path ? path : "");
  Enter(handle, obj, false);
  m_current = obj;
  m_currentIsArrange = false;
  m_currentUnrealized = true;
  m_section = kPropertyObjSection;
}

int CDocLoader::OnEnd() {
  m_target.RealizePlayerParam();
  if (m_arrangerParamsSet) m_target.RealizeArrangerParam();
  RealizeCurrent();
  for (const Placement& p : m_placements) {
    const Entry* e = Find(p.child);
    if (!e || !e->arrange) return 0;
    m_target.InsertArrangeObj(e->object, p.parent, p.position, p.length, p.offset);
  }
  return 1;
}

}  // namespace quillet
