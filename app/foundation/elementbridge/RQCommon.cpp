/*
 * Implements the minimal COMMON element. Keep stores the pointers the element is created with, two
 * row tables hold the shortcut and special name-value pairs, and UnloadAll drops the pointers and
 * resets the tables. Both tables keep an empty row 0, so the first real row has index 1.
 */
#include "foundation/elementbridge/RQCommon.h"

#include "foundation/elementbridge/RQInterface.h"
#include "foundation/forms/Forms.h"

namespace korvan {

namespace {
// Index 0 and indexes past the end give two empty texts; for example, index 3 of a table holding
// rows 0 to 2 does.
std::pair<std::string, std::string> Row(
    const std::vector<std::pair<std::string, std::string>>& rows, int32_t index) {
  return index >= 1 && static_cast<size_t>(index) < rows.size()
             ? rows[static_cast<size_t>(index)]
             : std::pair<std::string, std::string>{};
}
}  // namespace

RQCommon::RQCommon() : m_specials(1), m_shortcuts(1) {}

void RQCommon::Keep(RQPersistanceMaster2* persistence, RQToolBox2* tool, RQInterface* bridge,
                    int32_t elementindex) {
  m_interface = bridge;
  // Without a bridge the application folder is empty.
  m_appPath = bridge != nullptr ? bridge->appPath : std::string();
  m_tool = tool;
  m_elementindex = elementindex;
  m_persistence = persistence;
}

std::any RQCommon::UniversalObjectBefehl(const std::string& FunctionName, const EventArgs& values) {
  if (EqualsText(FunctionName, "OLEDragDrop") && m_dragDrop && m_interface != nullptr) {
    // Values that are missing are passed as empty, so the bridge always gets six.
    const auto value = [&values](size_t i) { return i < values.size() ? values[i] : std::any(); };
    m_interface->DragDropEvent("OLEDragDrop", value(0), value(1), value(2), value(3), value(4),
                               value(5));
  }
  return {};
}

std::string RQCommon::GetSpecialValue(const std::string& key) {
  // Starts at row 1 and returns the first match, letter case ignored; empty when there is none.
  for (size_t i = 1; i < m_specials.size(); ++i) {
    if (EqualsText(m_specials[i].first, key)) {
      return m_specials[i].second;
    }
  }
  return {};
}

void RQCommon::AddShortCut(const std::string& name, const std::string& value) {
  m_shortcuts.emplace_back(name, value);
}

void RQCommon::AddSpecial(const std::string& name, const std::string& value) {
  m_specials.emplace_back(name, value);
}

void RQCommon::UnloadAll() {
  m_interface = nullptr;
  m_persistence = nullptr;
  m_tool = nullptr;
  m_canvas = nullptr;
  // One empty row is put back, so the counts drop to 0 and indexes stay based at 1.
  m_specials.assign(1, {});
  m_shortcuts.assign(1, {});
}

std::pair<std::string, std::string> RQCommon::Shortcut(int32_t index) const {
  return Row(m_shortcuts, index);
}

std::pair<std::string, std::string> RQCommon::Special(int32_t index) const {
  return Row(m_specials, index);
}

}  // namespace korvan
