/*
 * Writes a document as a chunk stream in one pass. Number gives each written object a handle;
 * Write then lays out the info, an empty player section, the master clock, the arranger section,
 * each property object Number listed, each arrange object with its placements and slots, and last
 * the top-level order, tempo and loop. Records collect in m_block, which EndTopChunk passes to the
 * output only between top-level chunks, once it holds 64 KiB or at the end. Handles count from 1
 * over property objects and go on over arrange objects; 0 marks an object left out, and references
 * to it are dropped.
 */
#include "docfile/DocWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>

#include "document/Doc.h"
#include "zvac/ZvException.h"

namespace quillet {

namespace {

// The block goes to the output once it holds this much.
constexpr std::size_t kPieceSize = 64 * 1024;

}  // namespace

CDocWriter::CDocWriter(CDoc& doc) : m_doc(doc) {}

// ---- numbers by address -------------------------------------------------------

void CDocWriter::AddressNumbers::Assign(std::vector<const void*> objects) {
  // std::less orders even unrelated pointers, so IndexOf can binary-search; a list already sorted
  // is kept as it is.
  if (!std::is_sorted(objects.begin(), objects.end(), std::less<const void*>()))
    std::sort(objects.begin(), objects.end(), std::less<const void*>());
  m_objects = std::move(objects);
  // Numbers start at 0, which NumberOf also answers for an unknown address, so 0 means no handle.
  m_numbers.assign(m_objects.size(), 0);
}

bool CDocWriter::AddressNumbers::IndexOf(const void* obj, std::size_t& index) const {
  const auto it =
      std::lower_bound(m_objects.begin(), m_objects.end(), obj, std::less<const void*>());
  if (it == m_objects.end() || *it != obj) return false;
  index = static_cast<std::size_t>(it - m_objects.begin());
  return true;
}

std::uint32_t CDocWriter::AddressNumbers::NumberOf(const void* obj) const {
  std::size_t index;
  return IndexOf(obj, index) ? m_numbers[index] : 0;
}

// ---- the writer -----------------------------------------------------------------

std::uint32_t CDocWriter::HandleOf(const CArrangeContainer* obj) const {
  return m_arrangeHandles.NumberOf(obj);
}

std::uint32_t CDocWriter::HandleOf(const CPropertyContainer* prop) const {
  return m_propertyHandles.NumberOf(prop);
}

void CDocWriter::Number() {
  // Top-level placements by index; placements with equal indices keep the
  // order in which they were made, and all of them are listed.
  struct Top {
    int index;
    CChildPos* location;
  };
  std::vector<Top> tops;
  // stable_sort keeps equal indices in m_topLevel order: indices 7, 3, 7 give 3, then both 7s as
  // listed.
  for (CChildPos* loc : m_doc.m_topLevel) tops.push_back({m_doc.GetPosition(loc), loc});
  std::stable_sort(tops.begin(), tops.end(),
                   [](const Top& a, const Top& b) { return a.index < b.index; });

  // Arrange objects depth first from the top level, then the rest in
  // address order.
  const std::vector<CArrangeContainer*> all = m_doc.m_arrangeObjs.List();
  m_arrangeHandles.Assign({all.begin(), all.end()});
  std::vector<char> seen(m_arrangeHandles.Size(), 0);
  std::vector<CArrangeContainer*> order;
  order.reserve(all.size());
  std::vector<CArrangeContainer*> stack;
  auto visit = [&](CArrangeContainer* root) {
    stack.push_back(root);
    while (!stack.empty()) {
      CArrangeContainer* obj = stack.back();
      stack.pop_back();
      std::size_t index;
      // Objects missing from the document's list are skipped; the seen flag visits a shared or
      // cyclic child only once.
      if (!m_arrangeHandles.IndexOf(obj, index) || seen[index]) continue;
      seen[index] = 1;
      order.push_back(obj);
      // Pushed last to first, children pop in their own order: with children A, B, C, A's whole
      // subtree comes before B.
      for (int i = obj->children.Count() - 1; i >= 0; --i)
        stack.push_back(obj->children.At(i)->Child());
    }
  };
  for (const Top& t : tops) m_topOrder.push_back(t.location);
  for (CChildPos* loc : m_topOrder) visit(loc->Child());
  for (std::size_t i = 0; i < m_arrangeHandles.Size(); ++i)
    if (!seen[i]) visit(static_cast<CArrangeContainer*>(const_cast<void*>(m_arrangeHandles.At(i))));
  // Objects without facets are walked, so their children keep their place, but they are not
  // written; every written object has a first facet.
  for (CArrangeContainer* obj : order)
    if (!obj->facets.empty()) m_arrangeObjs.push_back(obj);

  // Property objects as the written slots name them, then the others by path;
  // handles are counted in that order, then the arrange objects'.
  const std::vector<CPropertyContainer*> props = m_doc.m_propertyObjs.List();
  m_propertyHandles.Assign({props.begin(), props.end()});
  std::uint32_t next = 1;
  for (CArrangeContainer* obj : m_arrangeObjs) {
    for (const auto& [slot, held] : obj->slots) {
      std::size_t index;
      if (!held.property || held.property->facets.empty() ||
          !m_propertyHandles.IndexOf(held.property, index) || HandleOf(held.property))
        continue;
      // A provisional number marks the property as listed for the HandleOf checks, so one held in
      // several slots is listed once; it equals the final number given below.
      m_propertyHandles.SetNumber(index, next++);
      m_propertyObjs.push_back(held.property);
    }
  }
  std::vector<std::pair<std::string, CPropertyContainer*>> rest;
  for (CPropertyContainer* prop : props) {
    if (prop->facets.empty() || HandleOf(prop)) continue;
    const char* path = m_doc.GetPropertyFilePath(prop);
    // A null path sorts as empty; equal paths keep the document's list order.
    rest.emplace_back(path ? path : "", prop);
  }
  std::stable_sort(rest.begin(), rest.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& r : rest) m_propertyObjs.push_back(r.second);
  for (std::size_t i = 0; i < m_propertyObjs.size(); ++i) {
    std::size_t index;
    if (m_propertyHandles.IndexOf(m_propertyObjs[i], index))
      m_propertyHandles.SetNumber(index, static_cast<std::uint32_t>(i + 1));
  }
  // Arrange handles follow the property handles: with 2 property objects, 3 arrange objects get 3,
  // 4 and 5.
  for (std::size_t i = 0; i < m_arrangeObjs.size(); ++i) {
    std::size_t index;
    if (m_arrangeHandles.IndexOf(m_arrangeObjs[i], index))
      m_arrangeHandles.SetNumber(index, static_cast<std::uint32_t>(m_propertyObjs.size() + i + 1));
  }
}

void CDocWriter::SetParamParent(CDocRecord* parent) {
  m_intParam.SetParent(parent);
  m_doubleParam.SetParent(parent);
  m_textParam.SetParent(parent);
}

void CDocWriter::WriteParam(const ZVGUID& id, PARAMTYPE type, const UNIPARAM& value) {
  switch (type) {
    case PT_INTEGER:
      m_intParam.m_id = id;
      m_intParam.m_value = value.iValue;
      m_intParam.Write(m_block);
      break;
    case PT_DOUBLE:
      m_doubleParam.m_id = id;
      m_doubleParam.m_value = value.dValue;
      m_doubleParam.Write(m_block);
      break;
    case PT_TEXT:
      m_textParam.Write(m_block, id, value.text);
      break;
    default:
      break;  // addresses mean nothing in a file
  }
}

template <class Container>
void CDocWriter::WriteParams(const Container& obj) {
  // The object's parameters are gathered once, in the document's order
  // (sorted by identifier, each with the facet that lists it first), and
  // copied: a facet asked for a value may ask the document about another
  // object, which gathers anew.
  m_params.clear();
  if (const CDoc::GatheredParams* g = m_doc.ObjParams(obj))
    for (std::size_t i = 0; i < g->ids.size(); ++i)
      m_params.push_back({g->ids[i], g->firstLister[i].first, g->firstLister[i].second});
  for (const Param& p : m_params) {
    // The type comes from the facet that lists the identifier first, by its index there; the value
    // is then asked for by identifier.
    const PARAMTYPE type = p.facet->GetParamType(p.index);
    if (type == PT_ADDRESS) continue;
    UNIPARAM value{};
    p.facet->GetParam(p.id, value);
    WriteParam(p.id, type, value);
  }
}

void CDocWriter::EndTopChunk(bool last) {
  const std::vector<char>& bytes = m_block.GetData();
  // Output goes in whole top-level chunks, at least kPieceSize at a time except the last piece: a
  // 40 KiB block waits, a 70 KiB one goes; an empty block never goes.
  if (bytes.empty() || (!last && bytes.size() < kPieceSize)) return;
  (*m_out)(std::string_view(bytes.data(), bytes.size()));
  m_block.Clear();
}

void CDocWriter::Write(zvac::ZvStream& stream) {
  Write([&stream](std::string_view bytes) {
    while (!bytes.empty()) {
      // ZvStream::Write takes an int count, so a piece goes in parts of at most 2^30 bytes; a
      // short write throws EIO.
      const int n = static_cast<int>(std::min<std::size_t>(bytes.size(), 1 << 30));
      if (stream.Write(bytes.data(), n) != n) ZV_THROW_SYSTEM_CODE(EIO);
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
  });
}

void CDocWriter::Write(const Output& out) {
  // m_out serves EndTopChunk for this call only; Number must run before any HandleOf, which
  // answers 0 until then.
  m_out = &out;
  m_block.Clear();
  Number();

  CDocInfoRecord info;
  info.m_text1 = m_doc.GetInfoText(1);
  info.m_text2 = m_doc.GetInfoText(2);
  info.m_text3 = m_doc.GetInfoText(3);
  info.m_id = m_doc.GetInfoGUID();
  info.m_text4 = m_doc.GetInfoText(4);
  info.Write(m_block);

  // The player section stays empty: player parameters are not saved.
  CDocPlayerSectionRecord player;
  player.Write(m_block);

  CDocMasterClockRecord clock;
  if (auto* master = static_cast<IModule*>(m_doc.GetMasterClock())) master->GetGUID(clock.m_module);
  clock.Write(m_block);

  CDocArrangerSectionRecord arranger;
  arranger.Write(m_block);
  SetParamParent(&arranger);
  const int arrangerCount = m_doc.GetArrangerParamCnt();
  for (int i = 0; i < arrangerCount; ++i) {
    ZVGUID id{};
    m_doc.GetArrangerParamGUID(i, id);
    PARAMTYPE type = m_doc.GetArrangerParamType(id);
    if (type == PT_ADDRESS) continue;
    UNIPARAM value{};
    m_doc.GetArrangerParam(id, value);
    WriteParam(id, type, value);
  }
  EndTopChunk();

  CDocPropertyObjRecord propRecord;
  SetParamParent(&propRecord);
  for (CPropertyContainer* prop : m_propertyObjs) {
    // Number lists only property objects with facets; the first facet in the map gives the type
    // and the path by which the reader may reuse a loaded object.
    IPropertyObj* first = prop->facets.begin()->second;
    propRecord.m_handle = HandleOf(prop);
    // The record is reused, so its type is cleared to keep nothing of the previous object's.
    propRecord.m_type = ZVGUID{};
    first->GetGUID(propRecord.m_type);
    propRecord.m_path = first->GetFilePath();
    propRecord.Write(m_block);
    WriteParams(*prop);
    EndTopChunk();
  }

  CDocArrangeObjRecord objRecord;
  CDocPlacementRecord placement;
  CDocPropertySlotRecord slotRecord;
  placement.SetParent(&objRecord);
  slotRecord.SetParent(&objRecord);
  SetParamParent(&objRecord);
  // Property objects precede these because the reader resolves a slot's handle at once and fails
  // on one not yet seen; placements are resolved only at its end.
  for (CArrangeContainer* obj : m_arrangeObjs) {
    objRecord.m_handle = HandleOf(obj);
    objRecord.m_type = ZVGUID{};
    obj->facets.begin()->second->GetGUID(objRecord.m_type);
    objRecord.Write(m_block);
    WriteParams(*obj);
    for (int i = 0; i < obj->children.Count(); ++i) {
      CChildPos* loc = obj->children.At(i);
      placement.m_child = HandleOf(loc->Child());
      if (!placement.m_child) continue;  // a child that is not written
      placement.m_position = loc->Position();
      placement.m_length = CDoc::ReadPlacementOf(*obj, *loc, &IArrangeObj::GetLength, 0.0);
      placement.m_offset = CDoc::ReadPlacementOf(*obj, *loc, &IArrangeObj::GetOffset, 0.0);
      placement.Write(m_block);
    }
    for (const auto& [slot, held] : obj->slots) {
      // A null or unwritten property gives handle 0 and no slot chunk.
      slotRecord.m_handle = HandleOf(held.property);
      if (!slotRecord.m_handle) continue;
      slotRecord.m_slot = slot;
      slotRecord.Write(m_block);
    }
    EndTopChunk();
  }

  CDocTopOrderRecord top;
  // The reader resolves each handle at once, so this follows every arrange object, and it
  // renumbers top-level indices from 0: 3, 7, 7 come back as 0, 1, 2.
  for (CChildPos* loc : m_topOrder)
    if (std::uint32_t h = HandleOf(loc->Child())) top.m_handles.Add(h);
  top.Write(m_block);

  CDocTempoRecord tempo;
  tempo.m_tempo = m_doc.GetTempo();
  tempo.Write(m_block);

  CDocLoopRecord loop;
  m_doc.GetLoop(loop.m_start, loop.m_end);
  // The loop's own switch: the looping flag answers 1 after any UseLoop, so
  // storing it would switch a loop that was off on at the next opening.
  loop.m_on = static_cast<std::uint8_t>(m_doc.LoopOn());
  loop.Write(m_block);
  // The loop chunk goes last because the reader stops at it; the final flush sends the rest
  // however small.
  EndTopChunk(true);
  m_out = nullptr;
}

}  // namespace quillet
