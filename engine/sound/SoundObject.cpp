#include "SoundObject.h"

#include <iterator>

#include "ZvGuids.h"

namespace {
// Placements after this position (the groove generator's hidden pad set)
// do not count towards the total length.
constexpr double kLastCountedPosition = 4000.0;
}  // namespace

SoundObject::SoundObject(const SoundObject& source)
    : IArrangeObj(source), params_(source.params_), childType_(source.childType_),
      lock_(source.lock_) {}

SoundObject::~SoundObject() {
  Locked([this] {
    byHandle_.clear();
    children_.clear();
  });
}

void SoundObject::GetModuleGUID(ZVGUID& id) { id = GUID_AudioEngineModule; }

std::intptr_t SoundObject::AddRef() {
  return reinterpret_cast<std::intptr_t>(static_cast<IArrangeObj*>(this));
}

ChildPlacement* SoundObject::Find(void* handle) const {
  const auto it = byHandle_.find(static_cast<const ChildPlacement*>(handle));
  return it == byHandle_.end() ? nullptr : it->second->second.get();
}

void SoundObject::ResetCursor() {
  cursorIndex_ = 0;
  cursor_ = children_.begin();
}

void SoundObject::Erase(ChildPlacement* placement) {
  const auto it = byHandle_.find(placement);
  if (it == byHandle_.end())
    return;
  children_.erase(it->second);
  byHandle_.erase(it);
}

void SoundObject::ClearEvents() {
  Locked([this] {
    byHandle_.clear();
    children_.clear();
  });
}

void* SoundObject::InsertArrangeObj(IArrangeObj* child, double position, double length,
                                    double offset) {
  return Locked([&] {
    auto placement = std::make_unique<ChildPlacement>(ChildPlacement{child, position, offset, length});
    ChildPlacement* handle = placement.get();
    // A multimap puts a new key after the equal ones: insertion order holds.
    byHandle_[handle] = children_.emplace(position, std::move(placement));
    return static_cast<void*>(handle);
  });
}

void SoundObject::MoveArrangeObj(void* handle, double position, double length, double offset) {
  Locked([&] {
    ChildPlacement* p = Find(handle);
    if (!p)
      return;
    p->length = length;
    p->offset = offset;
    if (p->position == position)
      return;
    // The same record moves: its handle stays valid.
    auto node = children_.extract(byHandle_[p]);
    node.key() = position;
    p->position = position;
    byHandle_[p] = children_.insert(std::move(node));
  });
}

void* SoundObject::MoveArrangeObjToOther(void* handle, IArrangeObj* other, double position) {
  ChildPlacement* p = Find(handle);
  if (!p || !other)
    return nullptr;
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
  if (index < 0 || index >= GetChildPosCnt())
    return nullptr;
  if (cursor_ == children_.end()) {
    cursor_ = children_.begin();
    cursorIndex_ = 0;
  }
  // Walks from where the last call stood, so asking for 0, 1, 2 ... in turn
  // costs one step per call.
  while (cursorIndex_ < index) {
    ++cursor_;
    ++cursorIndex_;
  }
  while (cursorIndex_ > index) {
    --cursor_;
    --cursorIndex_;
  }
  return cursor_->second.get();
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
  for (auto it = children_.rbegin(); it != children_.rend(); ++it)
    if (it->second->position <= kLastCountedPosition)
      return it->second->position + it->second->length;
  return 0.0;
}

IArrangeObj* SoundObject::GetChild(void* handle) {
  const ChildPlacement* p = Find(handle);
  return p ? p->child : nullptr;
}

void SoundObject::SetChild(void* handle, IArrangeObj* child) {
  if (ChildPlacement* p = Find(handle))
    p->child = child;
}

void SoundObject::SetLength(void* handle, double length) {
  if (ChildPlacement* p = Find(handle))
    p->length = length;
}
