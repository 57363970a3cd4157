#pragma once
// The records behind the document's untyped handles: the container of an
// arrange object (CArrangeContainer), the container of a property object
// (CPropertyContainer) and the location of one placement (CChildPos).
//
// Ownership: the document owns every container (COwnedSet); a container owns
// the locations that place it (its usages); nothing here owns a facet
// (facets are made and destroyed through the module that defines them).

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "interfaces/Interfaces.h"
#include "zvac/containers/AddressTable.h"

namespace quillet {

class CArrangeContainer;
class CPropertyContainer;

// A vector of trivially copyable values whose first N live inside the
// object: the one or two entries most objects have (a facet per module, a
// handle per module) cost no allocation of their own.
template <class T, std::size_t N>
class CSmallVector {
  static_assert(std::is_trivially_copyable_v<T>, "entries are moved as bytes");

 public:
  using value_type = T;
  using iterator = T*;
  using const_iterator = const T*;

  CSmallVector() = default;
  CSmallVector(const CSmallVector& other) { *this = other; }
  CSmallVector& operator=(const CSmallVector& other) {
    if (this == &other) return *this;
    m_size = 0;
    reserve(other.m_size);
    std::copy(other.begin(), other.end(), data());
    m_size = other.m_size;
    return *this;
  }

  T* begin() { return data(); }
  T* end() { return data() + m_size; }
  const T* begin() const { return data(); }
  const T* end() const { return data() + m_size; }
  bool empty() const { return m_size == 0; }
  std::size_t size() const { return m_size; }
  void reserve(std::size_t n) {
    if (n <= m_capacity) return;
    auto heap = std::make_unique<T[]>(n);
    std::copy(begin(), end(), heap.get());
    m_heap = std::move(heap);
    m_capacity = n;
  }
  T* insert(const T* at, const T& value) {
    const std::size_t index = static_cast<std::size_t>(at - data());
    if (m_size == m_capacity) reserve(m_capacity * 2);
    T* place = data() + index;
    std::copy_backward(place, end(), end() + 1);
    *place = value;
    ++m_size;
    return place;
  }
  void push_back(const T& value) { insert(end(), value); }
  T& front() { return *data(); }
  T* erase(const T* at) {
    T* place = data() + (at - data());
    std::copy(place + 1, end(), place);
    --m_size;
    return place;
  }

 private:
  T* data() { return m_heap ? m_heap.get() : m_inline; }
  const T* data() const { return m_heap ? m_heap.get() : m_inline; }

  T m_inline[N] = {};
  std::unique_ptr<T[]> m_heap;  // once more than N were needed
  std::size_t m_size = 0;
  std::size_t m_capacity = N;
};

// One entry of a flat map kept in a small vector.
template <class K, class V>
struct CFlatEntry {
  K first;
  V second;
};

// A map kept as one sorted vector: the few entries an object has per module
// or per slot cost one allocation instead of one per entry (none while they
// fit a small vector's own room). Visited in key order like std::map; an
// insertion or erasure moves the entries behind it.
template <class K, class V, class Storage = std::vector<std::pair<K, V>>>
class CFlatMap {
 public:
  using value_type = typename Storage::value_type;
  using iterator = typename Storage::iterator;
  using const_iterator = typename Storage::const_iterator;

  iterator begin() { return m_entries.begin(); }
  iterator end() { return m_entries.end(); }
  const_iterator begin() const { return m_entries.begin(); }
  const_iterator end() const { return m_entries.end(); }
  bool empty() const { return m_entries.empty(); }
  std::size_t size() const { return m_entries.size(); }
  void reserve(std::size_t n) { m_entries.reserve(n); }

  iterator find(const K& key) {
    const auto it = LowerBound(key);
    return it != m_entries.end() && !std::less<K>()(key, it->first) ? it : m_entries.end();
  }
  const_iterator find(const K& key) const { return const_cast<CFlatMap*>(this)->find(key); }
  V& operator[](const K& key) {
    auto it = LowerBound(key);
    if (it == m_entries.end() || std::less<K>()(key, it->first))
      it = m_entries.insert(it, value_type{key, V{}});
    return it->second;
  }
  iterator erase(const_iterator it) { return m_entries.erase(it); }
  std::size_t erase(const K& key) {
    const auto it = find(key);
    if (it == m_entries.end()) return 0;
    m_entries.erase(it);
    return 1;
  }

 private:
  iterator LowerBound(const K& key) {
    return std::lower_bound(
        m_entries.begin(), m_entries.end(), key,
        [](const value_type& e, const K& k) { return std::less<K>()(e.first, k); });
  }

  Storage m_entries;
};

// A flat map from module to a pointer, with room for a display and an engine
// module inside.
template <class V>
using CModuleMap = CFlatMap<IModule*, V, CSmallVector<CFlatEntry<IModule*, V>, 2>>;

// One placement of an arrange object, under a parent or at the top level.
// Its address is the location handle callers receive; a move replaces it.
class CChildPos {
 public:
  CChildPos(CArrangeContainer* child, CArrangeContainer* parent, double position)
      : m_child(child), m_parent(parent), m_position(position) {}

  CArrangeContainer* Child() const { return m_child; }
  // Null for a top-level placement.
  CArrangeContainer* Parent() const { return m_parent; }
  // The position the document records (the key among the parent's children;
  // 0 at the top level).
  double Position() const { return m_position; }

  // The handle a module returned for this placement; null when it keeps none.
  void* Handle(IModule* module) const;
  void SetHandle(IModule* module, void* handle);
  // Modules that returned a non-null handle, in address order.
  const CModuleMap<void*>& Handles() const { return m_handles; }

 private:
  CArrangeContainer* m_child;
  CArrangeContainer* m_parent;
  double m_position;
  CModuleMap<void*> m_handles;  // non-null handles only
};

// Children of one arrange object: by position (ascending, equal positions in
// the order they were entered) with constant-time access by index, and by
// location for membership tests.
class CChildList {
 public:
  void Insert(CChildPos* location);  // after any entry with an equal position
  void Remove(CChildPos* location);  // nothing when it is not there
  bool Contains(const void* location) const;
  int Count() const { return static_cast<int>(m_byPosition.size() - m_front); }
  // The index-th child location in position order; null outside the range.
  CChildPos* At(int index) const;
  // The locations for membership tests and walks in no particular order;
  // Sorted() gives them in address order.
  const zvac::CAddressTable<CChildPos>& ByLocation() const { return m_byLocation; }
  void Clear();

 private:
  // Entries before m_front have left: removing the first child (as a song is
  // cleared front to back) moves nothing; the room is taken back once they
  // are half the list.
  std::vector<CChildPos*> m_byPosition;
  std::size_t m_front = 0;
  zvac::CAddressTable<CChildPos> m_byLocation;
};

// A property slot of an arrange object: the property object it holds and
// the modules whose facets accepted it (they were given the property facet
// and must be told when it leaves).
struct CPropertySlot {
  CPropertyContainer* property = nullptr;
  CSmallVector<IModule*, 2> modules;
};

// The document's container of one arrange object.
class CArrangeContainer {
 public:
  // One facet per module that made one, visited in module-address order.
  CModuleMap<IArrangeObj*> facets;
  // The locations that place this object, in the order they were made; the
  // list owns them. Its length is the object's usage count.
  std::vector<std::unique_ptr<CChildPos>> usages;
  // The object's own children.
  CChildList children;
  // Property slots that hold a property object, in identifier order.
  CFlatMap<ZVGUID, CPropertySlot> slots;
  // The document's cycle check marks what it reached from either end.
  mutable std::uint64_t reachedUp = 0;
  mutable std::uint64_t reachedDown = 0;

  IArrangeObj* Facet(IModule* module) const;
  // Takes a location out of the usages and destroys it.
  void DropUsage(CChildPos* location);
  // Appends a location to the usages (the container takes it over).
  CChildPos* AddUsage(std::unique_ptr<CChildPos> location);
};

// Objects the document owns, walked in address order, found by the raw
// address callers hold as a handle: a lookup never follows the address. Held
// in an address table, since lookups (every call that names an object) far
// outnumber walks (saving, emptying), which sort their list.
template <class T>
class COwnedSet {
 public:
  // Takes the object over; answers its address.
  T* Add(std::unique_ptr<T> object) {
    T* added = object.get();
    m_objects.Insert(std::move(object));
    return added;
  }
  // The object at that address, or null when none of these is there.
  T* Find(const void* handle) const { return m_objects.Find(handle); }
  // Destroys the object at that address (nothing when none is there).
  void Destroy(const T* object) { m_objects.Erase(object); }
  // The addresses in address order: a list that stays valid while objects
  // are destroyed.
  std::vector<T*> List() const { return m_objects.Sorted(); }

 private:
  zvac::CAddressTable<T, true> m_objects;
};

// The document's container of one property object.
class CPropertyContainer {
 public:
  CModuleMap<IPropertyObj*> facets;
  // One entry per occupied slot that names this object, in assignment order.
  CSmallVector<CArrangeContainer*, 1> holders;

  void AddFacet(IModule* module, IPropertyObj* facet) { facets[module] = facet; }
  IPropertyObj* Facet(IModule* module) const;
  void AppendHolder(CArrangeContainer* holder) { holders.push_back(holder); }
  // Removes the first entry equal to holder.
  void RemoveHolder(const CArrangeContainer* holder);
};

}  // namespace quillet
