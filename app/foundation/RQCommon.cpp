/*
 * Holds per-element settings: links to the persistence, tool and interface objects, and two lists
 * of name/value pairs, one for specials and one for shortcuts. Both lists keep an empty row at
 * position 0, so their entries are numbered from 1. UnloadAll drops the links and resets both
 * lists to that single row.
 */
#include "foundation/RQCommon.h"

#include "foundation/Forms.h"
#include "foundation/RQInterface.h"

namespace korvan {

namespace {
std::pair<std::string, std::string> Row(const std::vector<std::pair<std::string, std::string>>& rows,
                                        int32_t index) {
  // Only positions 1 to size-1 are rows; 0 and anything past the end give an empty pair.
  return index >= 1 && static_cast<size_t>(index) < rows.size() ? rows[static_cast<size_t>(index)]
                                                                   : std::pair<std::string, std::string>{};
}
} // namespace

RQCommon::RQCommon() : specials_(1), shortcuts_(1) {}

void RQCommon::Keep(RQPersistanceMaster2* persistence, RQToolBox2* tool, RQInterface* bridge, int32_t elementindex) {
  interface_ = bridge;
  appPath_ = bridge != nullptr ? bridge->appPath : std::string();
  tool_ = tool;
  elementindex_ = elementindex;
  persistence_ = persistence;
}

std::any RQCommon::UniversalObjectBefehl(const std::string& FunctionName, const EventArgs& values) {
  // Only the drag-and-drop command is acted on, and only while drag-drop is on; missing arguments
  // go as empty values, e.g. two values leave the last four empty.
  if (EqualsText(FunctionName, "OLEDragDrop") && dragDrop_ && interface_ != nullptr) {
    const auto value = [&values](size_t i) { return i < values.size() ? values[i] : std::any(); };
    interface_->DragDropEvent("OLEDragDrop", value(0), value(1), value(2), value(3), value(4), value(5));
  }
  return {};
}

std::string RQCommon::GetSpecialValue(const std::string& key) {
  // Starts at 1 to skip the placeholder row; when names repeat, the first match wins.
  for (size_t i = 1; i < specials_.size(); ++i) {
    if (EqualsText(specials_[i].first, key)) {
      return specials_[i].second;
    }
  }
  return {};
}

void RQCommon::AddShortCut(const std::string& name, const std::string& value) { shortcuts_.emplace_back(name, value); }

void RQCommon::AddSpecial(const std::string& name, const std::string& value) { specials_.emplace_back(name, value); }

void RQCommon::UnloadAll() {
  interface_ = nullptr;
  persistence_ = nullptr;
  tool_ = nullptr;
  canvas_ = nullptr;
  specials_.assign(1, {});
  shortcuts_.assign(1, {});
}

std::pair<std::string, std::string> RQCommon::Shortcut(int32_t index) const { return Row(shortcuts_, index); }

std::pair<std::string, std::string> RQCommon::Special(int32_t index) const { return Row(specials_, index); }

} // namespace korvan
