#include "sound/SoundObject.h"

#include <iterator>

#include "interfaces/ZvGuids.h"

namespace vandrel {

namespace {
// Placements after this position (the groove generator's hidden pad set)
// do not count towards the total length.
constexpr double kLastCountedPosition = 4000.0;
}  // namespace

SoundObject::SoundObject(const SoundObject& source)
    : quillet::IArrangeObj(source),
      m_params(source.m_params),
      m_childType(source.m_childType),
      m_lock(source.m_lock) {}

SoundObject::~SoundObject() {
  Locked([this] {
    m_byHandle.clear();
    m_children.clear();
  });
}

void SoundObject::GetModuleGUID(quillet::ZVGUID& id) { id = quillet::GUID_AudioEngineModule; }

std::intptr_t SoundObject::AddRef() {
  return reinterpret_cast<std::intptr_t>(static_cast<quillet::IArrangeObj*>(this));
}

ChildPlacement* SoundObject::Find(void* handle) const {
  const auto it = m_byHandle.find(static_cast<const ChildPlacement*>(handle));
  return it == m_byHandle.end() ? nullptr : it->second->second.get();
}

void SoundObject::ResetCursor() {
  m_cursorIndex = 0;
  m_cursor = m_children.begin();
}

void SoundObject::Erase(ChildPlacement* placement) {
  const auto it = m_byHandle.find(placement);
  if (it == m_byHandle.end()) return;
  m_children.erase(it->second);
  m_byHandle.erase(it);
}

void SoundObject::ClearEvents() {
  Locked([this] {
    m_byHandle.clear();
    m_children.clear();
  });
}

void* SoundObject::InsertArrangeObj(quillet::IArrangeObj* child, double position, double length,
                                    double offset) {
  return Locked([&] {
    auto placement =
        std::make_unique<ChildPlacement>(ChildPlacement{child, position, offset, length});
    ChildPlacement* handle = placement.get();
    // A multimap puts a new key after the equal ones: insertion order holds.
    m_byHandle[handle] = m_children.emplace(position, std::move(placement));
    return static_cast<void*>(handle);
  });
}

void SoundObject::MoveArrangeObj(void* handle, double position, double length, double offset) {
  Locked([&] {
    ChildPlacement* p = Find(handle);
    if (!p) return;
    p->length = length;
    p->offset = offset;
    if (p->position == position) return;
    // The same record moves: its handle stays valid.
    auto node = m_children.extract(m_byHandle[p]);
    node.key() = position;
    p->position = position;
    m_byHandle[p] = m_children.insert(std::move(node));
  });
}

void* SoundObject::MoveArrangeObjToOther(void* handle, quillet::IArrangeObj* other,
                                         double position) {
  ChildPlacement* p = Find(handle);
  if (!p || !other) return nullptr;
  const ChildPlacement moved = *p;
  void* newHandle = other->InsertArrangeObj(moved.child, position, moved.length, moved.offset);
  // The new parent may be this object: the old record is found again by
  // its handle, which the insertion left valid.
  Locked([&] { Erase(static_cast<ChildPlacement*>(handle)); });
  return newHandle;
}

void SoundObject::RemoveArrangeObj(void* handle) {
  Locked([&] { Erase(static_cast<ChildPlacement*>(handle)); });
}

void* SoundObject::GetChildPos(int index) {
  if (index < 0 || index >= GetChildPosCnt()) return nullptr;
  if (m_cursor == m_children.end()) {
    m_cursor = m_children.begin();
    m_cursorIndex = 0;
  }
  // Walks from where the last call stood, so asking for 0, 1, 2 ... in turn
  // costs one step per call.
  while (m_cursorIndex < index) {
    ++m_cursor;
    ++m_cursorIndex;
  }
  while (m_cursorIndex > index) {
    --m_cursor;
    --m_cursorIndex;
  }
  return m_cursor->second.get();
}

double SoundObject::GetLength(void* handle) {
  const ChildPlacement* p = Find(handle);
  return p ? p->length : 0.0;
}

double SoundObject::GetPosition(void* handle) {
  const ChildPlacement* p = Find(handle);
  return p ? p->position : 0.0;
}

double SoundObject::GetOffset(void* handle) {
  const ChildPlacement* p = Find(handle);
  return p ? p->offset : 0.0;
}

double SoundObject::GetTotalLength() {
  // The end of the latest-starting placement at or before the last counted
  // position (not the latest end).
  for (auto it = m_children.rbegin(); it != m_children.rend(); ++it)
    if (it->second->position <= kLastCountedPosition)
      return it->second->position + it->second->length;
  return 0.0;
}

quillet::IArrangeObj* SoundObject::GetChild(void* handle) {
  const ChildPlacement* p = Find(handle);
  return p ? p->child : nullptr;
}

void SoundObject::SetChild(void* handle, quillet::IArrangeObj* child) {
  if (ChildPlacement* p = Find(handle)) p->child = child;
}

void SoundObject::SetLength(void* handle, double length) {
  if (ChildPlacement* p = Find(handle)) p->length = length;
}

}  // namespace vandrel
