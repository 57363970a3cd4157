/*
 * Transfer objects that hand the skin database's application, scene and element data to their
 * users as name lists and name-value tables. Every list and table is read with 1-based indices,
 * from 1 to its count. An index outside that range returns empty text rather than failing. Each
 * object's UnloadAll empties its lists and tables so the object can be filled again.
 */
#include "RQTransferRecords.h"

#include "foundation/Forms.h"

namespace korvan {
namespace {

// Maps a 1-based index to the vector; for example, with two names, index 2 reads list[1], while
// index 0, a negative index or 3 gives "".
std::string Entry(const skindb::NameList& list, std::int32_t index) {
  return index >= 1 && index <= static_cast<std::int32_t>(list.size()) ? list[static_cast<std::size_t>(index - 1)]
                                                                         : std::string();
}

}  // namespace

void NameValueTable::Add(std::string name, std::string value) {
  // Rows are appended as given, with no duplicate check, so Count grows by one per call.
  rows_.push_back({std::move(name), std::move(value)});
}

// Index 0 clears both outputs, but a negative index or one past Count leaves the caller's strings
// as they were, so callers should stay within 1..Count.
void NameValueTable::Get(std::int32_t index, std::string& name, std::string& value) const {
  if (index == 0) {
    name.clear();
    value.clear();
  } else if (index >= 1 && index <= Count()) {
    name = rows_[static_cast<std::size_t>(index - 1)].name;
    value = rows_[static_cast<std::size_t>(index - 1)].value;
  }
}

// A linear scan where the first row whose name matches by EqualsText wins. A later duplicate name
// is reachable only through Get. A missing name returns "", the same as a present empty value.
std::string NameValueTable::ValueOf(std::string_view name) const {
  for (const skindb::NameValue& r : rows_) {
    if (EqualsText(r.name, name)) return r.value;
  }
  return {};
}

// --- application --------------------------------------------------------------

void RQTransferApplication::AddSpecial(const std::string& name, const std::string& value) {
  specials_.Add(name, value);
}
std::int32_t RQTransferApplication::GetSpecialNumber() const { return specials_.Count(); }
std::string RQTransferApplication::GetSpecialValue(const std::string& name) const { return specials_.ValueOf(name); }
void RQTransferApplication::GetSpecial(std::int32_t specialIndex, std::string& name, std::string& value) const {
  specials_.Get(specialIndex, name, value);
}
void RQTransferApplication::UnloadAll() { specials_.Clear(); }

// --- scene --------------------------------------------------------------------

std::int32_t RQTransferScene::GetFirstElementNumber() const { return static_cast<std::int32_t>(first_.size()); }
// The counts are vector sizes, so the matching Get...Element calls accept indices 1 to that size.
std::int32_t RQTransferScene::GetSecondElementNumber() const { return static_cast<std::int32_t>(second_.size()); }
std::int32_t RQTransferScene::GetLastElementNumber() const { return static_cast<std::int32_t>(last_.size()); }
std::string RQTransferScene::GetFirstElement(std::int32_t i) const { return Entry(first_, i); }
std::string RQTransferScene::GetSecondElement(std::int32_t i) const { return Entry(second_, i); }
std::string RQTransferScene::GetLastElement(std::int32_t i) const { return Entry(last_, i); }
void RQTransferScene::AddFirstElement(const std::string& name) { first_.push_back(name); }
void RQTransferScene::AddSecondElement(const std::string& name) { second_.push_back(name); }
void RQTransferScene::AddLastElement(const std::string& name) { last_.push_back(name); }
// Clears the three element-name lists and the specials together, so the scene reads as empty
// afterwards.
void RQTransferScene::UnloadAll() {
  first_.clear();
  second_.clear();
  last_.clear();
  specials_.Clear();
}
void RQTransferScene::AddSpecial(const std::string& name, const std::string& value) { specials_.Add(name, value); }
std::int32_t RQTransferScene::GetSpecialNumber() const { return specials_.Count(); }
std::string RQTransferScene::GetSpecialValue(const std::string& name) const { return specials_.ValueOf(name); }
void RQTransferScene::GetSpecial(std::int32_t specialIndex, std::string& name, std::string& value) const {
  specials_.Get(specialIndex, name, value);
}

// --- element ------------------------------------------------------------------

std::int32_t RQTransferbutton::GetShortcutNumber() const { return shortcuts_.Count(); }
void RQTransferbutton::GetShortcut(std::int32_t index, std::string& name, std::string& value) const {
  shortcuts_.Get(index, name, value);
}
void RQTransferbutton::AddShortCut(const std::string& name, const std::string& value) { shortcuts_.Add(name, value); }
void RQTransferbutton::AddSpecial(const std::string& name, const std::string& value) { specials_.Add(name, value); }
std::int32_t RQTransferbutton::GetSpecialNumber() const { return specials_.Count(); }
void RQTransferbutton::GetSpecial(std::int32_t index, std::string& name, std::string& value) const {
  specials_.Get(index, name, value);
}
// Empties both the shortcut and special tables; counts are 0 afterwards.
void RQTransferbutton::UnloadAll() {
  shortcuts_.Clear();
  specials_.Clear();
}

}  // namespace korvan
