#include "docfile/DocWriter.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "document/Doc.h"

namespace quillet {

CDocWriter::CDocWriter(CDoc& doc) : m_doc(doc) {}

std::uint32_t CDocWriter::HandleOf(const void* obj) const {
  auto it = m_handles.find(obj);
  return it == m_handles.end() ? 0 : it->second;
}

void CDocWriter::Number() {
  // Top-level placements by index; placements with equal indices keep the
  // order in which they were made, and all of them are listed.
  struct Top {
    int index;
    CChildPos* location;
  };
  std::vector<Top> tops;
  for (CChildPos* loc : m_doc.m_topLevel) tops.push_back({m_doc.GetPosition(loc), loc});
  std::stable_sort(tops.begin(), tops.end(),
                   [](const Top& a, const Top& b) { return a.index < b.index; });

  // Arrange objects depth first from the top level, then the rest.
  std::unordered_set<const CArrangeContainer*> seen;
  std::vector<CArrangeContainer*> order;
  std::vector<CArrangeContainer*> stack;
  auto visit = [&](CArrangeContainer* root) {
    stack.push_back(root);
    while (!stack.empty()) {
      CArrangeContainer* obj = stack.back();
      stack.pop_back();
      if (!seen.insert(obj).second) continue;
      order.push_back(obj);
      for (int i = obj->children.Count() - 1; i >= 0; --i)
        stack.push_back(obj->children.At(i)->Child());
    }
  };
  for (const Top& t : tops) m_topOrder.push_back(t.location);
  for (CChildPos* loc : m_topOrder) visit(loc->Child());
  for (CArrangeContainer* obj : m_doc.m_arrangeObjs.List()) visit(obj);
  for (CArrangeContainer* obj : order)
    if (!obj->facets.empty()) m_arrangeObjs.push_back(obj);

  // Property objects as the written slots name them, then the others by path.
  std::unordered_set<const CPropertyContainer*> named;
  for (CArrangeContainer* obj : m_arrangeObjs)
    for (const auto& [slot, held] : obj->slots)
      if (held.property && !held.property->facets.empty() && named.insert(held.property).second)
        m_propertyObjs.push_back(held.property);
  std::vector<std::pair<std::string, CPropertyContainer*>> rest;
  for (CPropertyContainer* prop : m_doc.m_propertyObjs.List()) {
    if (prop->facets.empty() || named.count(prop)) continue;
    const char* path = m_doc.GetPropertyFilePath(prop);
    rest.emplace_back(path ? path : "", prop);
  }
  std::stable_sort(rest.begin(), rest.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& r : rest) m_propertyObjs.push_back(r.second);

  std::uint32_t next = 1;
  for (CPropertyContainer* prop : m_propertyObjs) m_handles[prop] = next++;
  for (CArrangeContainer* obj : m_arrangeObjs) m_handles[obj] = next++;
}

void CDocWriter::SetParamParent(CDocRecord* parent) {
  m_intParam.SetParent(parent);
  m_doubleParam.SetParent(parent);
  m_textParam.SetParent(parent);
}

void CDocWriter::WriteParam(zvac::ZvStream& stream, const ZVGUID& id, PARAMTYPE type,
                            const UNIPARAM& value) {
  switch (type) {
    case PT_INTEGER:
      m_intParam.m_id = id;
      m_intParam.m_value = value.iValue;
      m_intParam.Write(stream);
      break;
    case PT_DOUBLE:
      m_doubleParam.m_id = id;
      m_doubleParam.m_value = value.dValue;
      m_doubleParam.Write(stream);
      break;
    case PT_TEXT:
      m_textParam.m_id = id;
      m_textParam.m_text = value.text;  // null: the empty text
      m_textParam.Write(stream);
      break;
    default:
      break;  // addresses mean nothing in a file
  }
}

void CDocWriter::WriteParams(zvac::ZvStream& stream, void* obj) {
  const int count = m_doc.GetObjParamCnt(obj);
  for (int i = 0; i < count; ++i) {
    ZVGUID id{};
    m_doc.GetObjParamGUID(obj, i, id);
    PARAMTYPE type = m_doc.GetObjParamType(obj, id);
    if (type == PT_ADDRESS) continue;
    UNIPARAM value{};
    m_doc.GetObjParam(obj, id, value);
    WriteParam(stream, id, type, value);
  }
}

void CDocWriter::Write(zvac::ZvStream& stream) {
  Number();

  CDocInfoRecord info;
  info.m_text1 = m_doc.GetInfoText(1);
  info.m_text2 = m_doc.GetInfoText(2);
  info.m_text3 = m_doc.GetInfoText(3);
  info.m_id = m_doc.GetInfoGUID();
  info.m_text4 = m_doc.GetInfoText(4);
  info.Write(stream);

  // The player section stays empty: player parameters are not saved.
  CDocPlayerSectionRecord player;
  player.Write(stream);

  CDocMasterClockRecord clock;
  if (auto* master = static_cast<IModule*>(m_doc.GetMasterClock())) master->GetGUID(clock.m_module);
  clock.Write(stream);

  CDocArrangerSectionRecord arranger;
  arranger.Write(stream);
  SetParamParent(&arranger);
  const int arrangerCount = m_doc.GetArrangerParamCnt();
  for (int i = 0; i < arrangerCount; ++i) {
    ZVGUID id{};
    m_doc.GetArrangerParamGUID(i, id);
    PARAMTYPE type = m_doc.GetArrangerParamType(id);
    if (type == PT_ADDRESS) continue;
    UNIPARAM value{};
    m_doc.GetArrangerParam(id, value);
    WriteParam(stream, id, type, value);
  }

  CDocPropertyObjRecord propRecord;
  SetParamParent(&propRecord);
  for (CPropertyContainer* prop : m_propertyObjs) {
    IPropertyObj* first = prop->facets.begin()->second;
    propRecord.m_handle = HandleOf(prop);
    propRecord.m_type = ZVGUID{};
    first->GetGUID(propRecord.m_type);
    propRecord.m_path = first->GetFilePath();
    propRecord.Write(stream);
    WriteParams(stream, prop);
  }

  CDocArrangeObjRecord objRecord;
  CDocPlacementRecord placement;
  CDocPropertySlotRecord slotRecord;
  placement.SetParent(&objRecord);
  slotRecord.SetParent(&objRecord);
  SetParamParent(&objRecord);
  for (CArrangeContainer* obj : m_arrangeObjs) {
    objRecord.m_handle = HandleOf(obj);
    objRecord.m_type = ZVGUID{};
    obj->facets.begin()->second->GetGUID(objRecord.m_type);
    objRecord.Write(stream);
    WriteParams(stream, obj);
    for (int i = 0; i < obj->children.Count(); ++i) {
      CChildPos* loc = obj->children.At(i);
      placement.m_child = HandleOf(loc->Child());
      if (!placement.m_child) continue;  // a child that is not written
      placement.m_position = loc->Position();
      placement.m_length = m_doc.GetLength(obj, loc);
      placement.m_offset = m_doc.GetOffset(obj, loc);
      placement.Write(stream);
    }
    for (const auto& [slot, held] : obj->slots) {
      slotRecord.m_handle = HandleOf(held.property);
      if (!slotRecord.m_handle) continue;
      slotRecord.m_slot = slot;
      slotRecord.Write(stream);
    }
  }

  CDocTopOrderRecord top;
  for (CChildPos* loc : m_topOrder)
    if (std::uint32_t h = HandleOf(loc->Child())) top.m_handles.Add(h);
  top.Write(stream);

  CDocTempoRecord tempo;
  tempo.m_tempo = m_doc.GetTempo();
  tempo.Write(stream);

  CDocLoopRecord loop;
  m_doc.GetLoop(loop.m_start, loop.m_end);
  loop.m_on = static_cast<std::uint8_t>(m_doc.IsLooping() & 0xFF);
  loop.Write(stream);
}

}  // namespace quillet
