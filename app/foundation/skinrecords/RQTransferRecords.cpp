/*
 * Implements the table operations of the transfer records: a 1-based name-value table, and the
 * scene's three 1-based name lists. The application, scene and element records each forward their
 * special calls, and for elements also their shortcut calls, to their own NameValueTable. The
 * scene reads its lists through one helper that turns an out-of-range index into an empty text.
 * Each record's UnloadAll only empties these tables and lists, so fields inherited from
 * SkinFields.h stay. Adding after UnloadAll simply starts filling the emptied table again.
 */
#include "foundation/skinrecords/RQTransferRecords.h"

#include "foundation/forms/Forms.h"

namespace korvan {
namespace {

// Maps a 1-based index to vector slot index - 1. Zero, negatives and anything above the size give
// an empty text instead of a fault. With a list of 2 names, index 2 reads [1] and index 3 reads
// nothing.
std::string Entry(const skindb::NameList& list, std::int32_t index) {
  return index >= 1 && index <= static_cast<std::int32_t>(list.size())
             ? list[static_cast<std::size_t>(index - 1)]
             : std::string();
}

}  // namespace

void NameValueTable::Add(std::string name, std::string value) {
  m_rows.push_back({std::move(name), std::move(value)});
}

// Index 0 stands for the empty row 0 and clears both outputs. An index out of range returns
// without touching them, so callers must not expect the outputs to be reset then.
void NameValueTable::Get(std::int32_t index, std::string& name, std::string& value) const {
  if (index == 0) {
    name.clear();
    value.clear();
  } else if (index >= 1 && index <= Count()) {
    name = m_rows[static_cast<std::size_t>(index - 1)].name;
    value = m_rows[static_cast<std::size_t>(index - 1)].value;
  }
}

// A linear scan in insertion order with EqualsText, so among duplicate names the earliest row
// wins. No match and a matching row with an empty value both give an empty text.
std::string NameValueTable::ValueOf(std::string_view name) const {
  for (const skindb::NameValue& r : m_rows) {
    if (EqualsText(r.name, name)) return r.value;
  }
  return {};
}

// --- application --------------------------------------------------------------

void RQTransferApplication::AddSpecial(const std::string& name, const std::string& value) {
  m_specials.Add(name, value);
}
std::int32_t RQTransferApplication::GetSpecialNumber() const { return m_specials.Count(); }
std::string RQTransferApplication::GetSpecialValue(const std::string& name) const {
  return m_specials.ValueOf(name);
}
void RQTransferApplication::GetSpecial(std::int32_t specialIndex, std::string& name,
                                       std::string& value) const {
  m_specials.Get(specialIndex, name, value);
}
void RQTransferApplication::UnloadAll() { m_specials.Clear(); }

// --- scene --------------------------------------------------------------------

std::int32_t RQTransferScene::GetFirstElementNumber() const {
  return static_cast<std::int32_t>(m_first.size());
}
std::int32_t RQTransferScene::GetSecondElementNumber() const {
  return static_cast<std::int32_t>(m_second.size());
}
std::int32_t RQTransferScene::GetLastElementNumber() const {
  return static_cast<std::int32_t>(m_last.size());
}
std::string RQTransferScene::GetFirstElement(std::int32_t i) const { return Entry(m_first, i); }
std::string RQTransferScene::GetSecondElement(std::int32_t i) const { return Entry(m_second, i); }
std::string RQTransferScene::GetLastElement(std::int32_t i) const { return Entry(m_last, i); }
void RQTransferScene::AddFirstElement(const std::string& name) { m_first.push_back(name); }
void RQTransferScene::AddSecondElement(const std::string& name) { m_second.push_back(name); }
void RQTransferScene::AddLastElement(const std::string& name) { m_last.push_back(name); }
// Clears all four containers. The inherited SceneFields remain, so a reused record keeps its old
// paths and window size until they are overwritten.
void RQTransferScene::UnloadAll() {
  m_first.clear();
  m_second.clear();
  m_last.clear();
  m_specials.Clear();
}
void RQTransferScene::AddSpecial(const std::string& name, const std::string& value) {
  m_specials.Add(name, value);
}
std::int32_t RQTransferScene::GetSpecialNumber() const { return m_specials.Count(); }
std::string RQTransferScene::GetSpecialValue(const std::string& name) const {
  return m_specials.ValueOf(name);
}
void RQTransferScene::GetSpecial(std::int32_t specialIndex, std::string& name,
                                 std::string& value) const {
  m_specials.Get(specialIndex, name, value);
}

// --- element ------------------------------------------------------------------

std::int32_t RQTransferbutton::GetShortcutNumber() const { return m_shortcuts.Count(); }
void RQTransferbutton::GetShortcut(std::int32_t index, std::string& name,
                                   std::string& value) const {
  m_shortcuts.Get(index, name, value);
}
void RQTransferbutton::AddShortCut(const std::string& name, const std::string& value) {
  m_shortcuts.Add(name, value);
}
void RQTransferbutton::AddSpecial(const std::string& name, const std::string& value) {
  m_specials.Add(name, value);
}
std::int32_t RQTransferbutton::GetSpecialNumber() const { return m_specials.Count(); }
void RQTransferbutton::GetSpecial(std::int32_t index, std::string& name, std::string& value) const {
  m_specials.Get(index, name, value);
}
void RQTransferbutton::UnloadAll() {
  m_shortcuts.Clear();
  m_specials.Clear();
}

}  // namespace korvan
