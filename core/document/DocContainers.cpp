/*
 * Keeps each module's handle for a placement and the ordered child list of an arrange object, and
 * looks up a container's facets, usages and holders. Children are stored twice: a vector sorted by
 * position, whose live part starts at m_front, and an address table for membership. Insert and
 * Remove update both. Remove checks the address table first, so a location that is not there costs
 * no search of the vector.
 */
#include "document/DocContainers.h"

#include <algorithm>
#include <cmath>

namespace quillet {

namespace {

// Position order for the children: ascending, with NaN after every number
// (and equal to itself), so a NaN position never breaks the ordering.
bool PositionLess(double a, double b) {
  // NaN is never less than anything and every number is less than NaN, so two NaNs compare equal
  // and sort together at the end.
  if (std::isnan(a)) return false;
  if (std::isnan(b)) return true;
  return a < b;
}

}  // namespace

// ---- CChildPos ------------------------------------------------------------

void* CChildPos::Handle(IModule* module) const {
  auto it = m_handles.find(module);
  return it == m_handles.end() ? nullptr : it->second;
}

// A null handle erases the entry, so Handles() only ever lists modules with a non-null handle.
void CChildPos::SetHandle(IModule* module, void* handle) {
  if (handle) {
    m_handles[module] = handle;
  } else
    m_handles.erase(module);
}

// ---- CChildList -----------------------------------------------------------

void CChildList::Insert(CChildPos* location) {
  // upper_bound lands after every equal position, so equal positions keep the order they were
  // entered: inserting 2 into 1,2,2,3 lands at index 3. The search skips the nulled slots before
  // m_front.
  auto at = std::upper_bound(
      m_byPosition.begin() + static_cast<std::ptrdiff_t>(m_front), m_byPosition.end(),
      location->Position(),
      [](double pos, const CChildPos* e) { return PositionLess(pos, e->Position()); });
  m_byPosition.insert(at, location);
  m_byLocation.Insert(location);
}

void CChildList::Remove(CChildPos* location) {
  // When the address table does not hold the location, the vector is left untouched.
  if (!m_byLocation.Erase(location)) return;
  const auto first = m_byPosition.begin() + static_cast<std::ptrdiff_t>(m_front);
  // equal_range narrows to the entries sharing this position and find picks the exact pointer
  // among them; this holds only while the location's position equals the one it was inserted with.
  auto range = std::equal_range(first, m_byPosition.end(), location,
                                [](const CChildPos* a, const CChildPos* b) {
                                  return PositionLess(a->Position(), b->Position());
                                });
  auto it = std::find(range.first, range.second, location);
  if (it == range.second) return;
  // A removal anywhere but the first live entry shifts the later entries down.
  if (it != first) {
    m_byPosition.erase(it);
    return;
  }
  *it = nullptr;
  ++m_front;
  // When every entry has left, the vector is emptied outright.
  if (m_front == m_byPosition.size()) {
    m_byPosition.clear();
    m_front = 0;
  } else if (m_front * 2 >= m_byPosition.size()) {
    m_byPosition.erase(m_byPosition.begin(),
                       m_byPosition.begin() + static_cast<std::ptrdiff_t>(m_front));
    m_front = 0;
  }
}

bool CChildList::Contains(const void* location) const {
  // A foreign pointer is only compared, never followed.
  return m_byLocation.Contains(location);
}

CChildPos* CChildList::At(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return m_byPosition[m_front + static_cast<std::size_t>(index)];
}

void CChildList::Clear() {
  m_byPosition.clear();
  m_front = 0;
  m_byLocation.Clear();
}

// ---- containers -----------------------------------------------------------

IArrangeObj* CArrangeContainer::Facet(IModule* module) const {
  auto it = facets.find(module);
  return it == facets.end() ? nullptr : it->second;
}

// Erasing the owning pointer destroys the location, so the caller's pointer dangles afterwards.
void CArrangeContainer::DropUsage(CChildPos* location) {
  auto it = std::find_if(usages.begin(), usages.end(),
                         [&](const auto& u) { return u.get() == location; });
  if (it != usages.end()) usages.erase(it);
}

CChildPos* CArrangeContainer::AddUsage(std::unique_ptr<CChildPos> location) {
  usages.push_back(std::move(location));
  return usages.back().get();
}

IPropertyObj* CPropertyContainer::Facet(IModule* module) const {
  auto it = facets.find(module);
  return it == facets.end() ? nullptr : it->second;
}

void CPropertyContainer::RemoveHolder(const CArrangeContainer* holder) {
  // Only the first equal entry goes; a holder appended twice still has one entry left.
  auto it = std::find(holders.begin(), holders.end(), holder);
  if (it != holders.end()) holders.erase(it);
}

}  // namespace quillet
