/*
 * Gives the list elements their entries and their shared state handling. ParseListText splits the
 * bytes of a list text into fields and converts each from Windows-1252 to UTF-8;
 * ReadListTextFields feeds it a whole file, and ScanListDirectory lists what the tool box's file
 * scan finds. ListElementBase keeps the bridge, tool box and persistence services that CreateBase
 * hands it. It takes its first state from persistence or from the description, and stores passive
 * and invisible states through StoreElementState. ReleaseBase drops these services and the context
 * menu before the common unload.
 */
#include "elements/lists/ListSupport.h"

#include <fstream>
#include <iterator>

#include "foundation/elementbridge/RQInterface.h"
#include "foundation/forms/Cp1252.h"
#include "foundation/forms/Forms.h"
#include "foundation/forms/KeyedList.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "foundation/pictures/RQBitmap.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "foundation/toolbox/RQToolBox2.h"

namespace korvan {

namespace {
bool IsListBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
}  // namespace

// Walks the bytes once with i as the cursor; each pass skips leading blanks, then either consumes
// a line end or reads one field. Example: a, b,\n gives a, b and an empty third field; a,,b gives
// a, an empty field and b, since the second comma starts an unquoted field of length zero.
std::vector<std::string> ParseListText(std::string_view bytes) {
  std::vector<std::string> fields;
  size_t i = 0;
  const size_t n = bytes.size();
  while (i < n) {
    while (i < n && IsListBlank(bytes[i])) ++i;
    if (i < n && IsLineEnd(bytes[i])) {  // an empty line, or the end of one
      ++i;
      continue;
    }
    if (i >= n) break;
    std::string field;
    if (bytes[i] == '"') {
      // Without a closing quote the field runs to the end of the bytes, line ends included, and
      // the parse ends there.
      const size_t close = bytes.find('"', i + 1);
      const size_t end = close == std::string_view::npos ? n : close;
      field = bytes.substr(i + 1, end - i - 1);
      // Steps past the closing quote; the scan that follows skips whatever stands before the next
      // comma or line end.
      i = end == n ? n : end + 1;
      while (i < n && bytes[i] != ',' && !IsLineEnd(bytes[i])) ++i;
    } else {
      const size_t start = i;
      while (i < n && bytes[i] != ',' && !IsLineEnd(bytes[i])) ++i;
      // Trailing blanks are trimmed back to the field's start, so a field of only blanks becomes
      // empty.
      size_t last = i;
      while (last > start && IsListBlank(bytes[last - 1])) --last;
      field = bytes.substr(start, last - start);
    }
    fields.push_back(Cp1252ToUtf8(field));
    if (i < n && bytes[i] == ',') {
      ++i;
      // A comma at the line end still closes a field: an empty one follows.
      size_t j = i;
      while (j < n && IsListBlank(bytes[j])) ++j;
      if (j >= n || IsLineEnd(bytes[j])) fields.emplace_back();
    }
  }
  return fields;
}

std::optional<std::vector<std::string>> ReadListTextFields(const std::string& path) {
  if (path.empty()) return std::nullopt;
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  // The whole file is read into memory at once; a read error after opening gives nothing rather
  // than a partial list.
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) return std::nullopt;
  return ParseListText(bytes);
}

std::vector<std::string> ScanListDirectory(const RQToolBox2* tool, const std::string& pattern) {
  std::vector<std::string> names;
  if (tool == nullptr || pattern.empty()) return names;
  KeyedList<std::string> found;
  tool->FileScan(pattern, &found);
  // The scan's result list counts from 1.
  for (int32_t i = 1; i <= found.Count(); ++i) names.push_back(*found.At(i));
  return names;
}

// ---- list elements

void ListElementBase::CreateBase(const RQTransferbutton& transferButton,
                                 KeyedList<RQTransferbutton*>* buttoncoll,
                                 RQPersistanceMaster2* persistence, RQToolBox2* tool,
                                 RQInterface* bridge, int32_t elementindex) {
  // The services are kept before the common creation runs, which gets no bitmap collection and no
  // source master here.
  m_bridge = bridge;
  m_tool = tool;
  m_persistence = persistence;
  RQCommon::CreateElement(transferButton, static_cast<KeyedList<RQTransferBitmap*>*>(nullptr),
                          buttoncoll, persistence, nullptr, tool, bridge, elementindex);
}

void ListElementBase::TakeInitialState(const RQTransferbutton& transferButton) {
  std::string stored;
  // The stored value is read only for an element with a persistence scope and a master; an empty
  // stored value falls back to the description's state word.
  if (!BPersistenz.empty() && m_persistence != nullptr) {
    stored = m_persistence->GetPersistantValue(
        BName, RQPersistanceMaster2::CPersistenz(transferButton.Persistent));
  }
  SetStatus(CF::ParseStateWord(!stored.empty() ? stored : transferButton.state));
}

void ListElementBase::MakeContextMenu(const std::string& name,
                                      KeyedList<RQTransferbutton*>* buttoncoll) {
  // A menu can only be made when the bridge's application master is a ContextMenuMaker; otherwise
  // m_menu ends up empty.
  auto* maker =
      m_bridge != nullptr ? dynamic_cast<ContextMenuMaker*>(m_bridge->appMaster) : nullptr;
  // Any earlier menu is unloaded before it is replaced, so calling this again does not leave the
  // old one loaded.
  if (m_menu) m_menu->UnloadAll();
  m_menu = maker != nullptr ? maker->MakeContextMenu() : nullptr;
  RQTransferbutton* const* description = buttoncoll != nullptr ? buttoncoll->Find(name) : nullptr;
  // A name without a description leaves the menu unmade.
  if (m_menu && description != nullptr && *description != nullptr)
    m_menu->CreateElement(**description, this, m_bridge);
}

std::unique_ptr<RQBitmap> ListElementBase::MakePicture(KeyedList<RQTransferBitmap*>* bitmapcoll,
                                                       const std::string& name,
                                                       bool forceText) const {
  // Each call builds a new picture that the caller owns.
  if (bitmapcoll == nullptr || name.empty()) return nullptr;
  RQTransferBitmap* const* description = bitmapcoll->Find(name);
  if (description == nullptr || *description == nullptr) return nullptr;
  auto picture = std::make_unique<RQBitmap>();
  picture->CreateBitmap(**description, m_bridge, forceText, m_tool);
  return picture;
}

void ListElementBase::SetLeinwand(platform::gfx::Surface* F) {
  // The surface is also kept in m_canvasForm, which ReleaseBase clears.
  RQCommon::SetLeinwand(F);
  m_canvasForm = F;
}

void StoreElementState(RQPersistanceMaster2* persistence, const std::string& scope,
                       const std::string& name, int32_t state) {
  if (scope.empty() || persistence == nullptr) return;
  // Rollover states map to no word and so store nothing.
  const char* word = state == ElementState::Passive     ? "passive"
                     : state == ElementState::Active    ? "active"
                     : state == ElementState::Invisible ? "invisible"
                                                        : nullptr;
  if (word != nullptr)
    persistence->SetPersistantValue(RQPersistanceMaster2::CPersistenz(scope), name, word);
}

void ListElementBase::SetStatus(int32_t state) {
  BStatus = state;
  // Only states 0 and 4 change what a list shows; only they are kept.
  if (state != ElementState::Active) StoreElementState(m_persistence, BPersistenz, BName, state);
}

bool ListElementBase::ChangeState(int32_t elementState, bool force) {
  // Returns whether it repainted, which SetElementStateLoud uses to decide on the report.
  if (!force && elementState == BStatus) return false;
  SetStatus(elementState);
  Paint();
  return true;
}

void ListElementBase::SetElementState(int32_t elementState, bool Paintforceflag, bool) {
  ChangeState(elementState, Paintforceflag);
}

void ListElementBase::SetElementStateLoud(int32_t elementState, bool Paintforceflag) {
  if (ChangeState(elementState, Paintforceflag) && m_bridge != nullptr)
    m_bridge->BefehlDown(BFunctionName, BFunctionValue, BName, ElementIndex(), "");
}

void ListElementBase::SetElementVisible(bool visiblestate) {
  // Repaints only when the visibility actually changes; showing an element that is already visible
  // keeps its state.
  if (visiblestate && BStatus == ElementState::Invisible) {
    SetStatus(ElementState::Passive);
    Paint();
  } else if (!visiblestate && BStatus != ElementState::Invisible) {
    SetStatus(ElementState::Invisible);
    Paint();
  }
}

void ListElementBase::ReleaseBase() {
  // The services are dropped before the menu and the common unload run.
  m_bridge = nullptr;
  m_persistence = nullptr;
  m_tool = nullptr;
  m_canvasForm = nullptr;
  if (m_menu) m_menu->UnloadAll();
  m_menu.reset();
  RQCommon::UnloadAll();
}

}  // namespace korvan
