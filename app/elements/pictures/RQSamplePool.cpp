/*
 * Implements a picture provider that draws nothing itself. CreateElement fills nine fixed picture
 * slots, builds up to three context menus from CONTEXTMENU specials, and builds two numbered lists
 * from the icon01… and bg01… specials. Later callers ask by name and get back a picture's memory
 * canvas and its starting row. CallContextmenu opens a menu at the cursor. The mouse checks only
 * hit-test the rectangle, and a press sends the element's command through the bridge. UnloadAll
 * tears down menus, then the base element, then the pictures and lists.
 */
#include "elements/pictures/RQSamplePool.h"

#include <cstdio>

#include "elements/lists/RQContextMenu.h"
#include "foundation/elementbridge/ElementFunctions.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/forms/Forms.h"
#include "foundation/pictures/RQBitmap.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "window/events/Input.h"

namespace korvan {

namespace {

// The picture names of the description, in the order of m_pictures.
constexpr std::string RQTransferbutton::*kPictures[] = {
    &RQTransferbutton::Active,          &RQTransferbutton::Invisible,
    &RQTransferbutton::ActiveRollover,  &RQTransferbutton::Passive,
    &RQTransferbutton::PassiveRollover, &RQTransferbutton::ResizePattern_P,
    &RQTransferbutton::ResizePattern_A, &RQTransferbutton::ResizePattern_PR,
    &RQTransferbutton::ResizePattern_AR};
// Index of Passive in kPictures; it is the only fixed slot that Picture returns.
constexpr size_t kPassive = 3;
// Slots from here to the end hold the resize patterns P, A, PR and AR.
constexpr size_t kFirstPattern = 5;

// The menu a special's name makes: 1 to 3, 0 for another name.
int32_t MenuNumber(const std::string& name) {
  // Names are compared without regard to case; "CONTEXTMENU" and "CONTEXTMENU1" both mean menu 1.
  if (EqualsText(name, "CONTEXTMENU") || EqualsText(name, "CONTEXTMENU1")) return 1;
  if (EqualsText(name, "CONTEXTMENU2")) return 2;
  if (EqualsText(name, "CONTEXTMENU3")) return 3;
  return 0;
}

}  // namespace

RQSamplePool::RQSamplePool(ContextFormMaker maker) : m_maker(std::move(maker)) {
  MAUSDOWNEVENT = false;
}

// The qualified call runs this class's teardown, so destruction frees menus, pictures and lists
// the same way an explicit unload does.
RQSamplePool::~RQSamplePool() { RQSamplePool::UnloadAll(); }

void RQSamplePool::CreateElement(const RQTransferbutton& transferButton,
                                 KeyedList<RQTransferBitmap*>* bitmapcoll,
                                 KeyedList<RQTransferbutton*>* buttoncoll,
                                 RQPersistanceMaster2* PersistanceMaster,
                                 RQSourceMaster* sourcemaster, RQToolBox2* toolobject,
                                 RQInterface* interfaceobject, int32_t elementindex) {
  // Stored first because MakeMenu and BuildList pass it on.
  m_bridge = interfaceobject;
  // Keeps the parts, copies the description, its shortcuts and specials.
  RQCommon::CreateElement(transferButton, bitmapcoll, buttoncoll, PersistanceMaster, sourcemaster,
                          toolobject, interfaceobject, elementindex);
  for (size_t i = 0; i < m_pictures.size(); ++i) {
    const std::string& name = transferButton.*kPictures[i];
    // An empty name or a missing collection leaves the slot empty.
    if (name.empty() || bitmapcoll == nullptr) continue;
    RQTransferBitmap* const* description = bitmapcoll->Find(name);
    if (description == nullptr || *description == nullptr) continue;
    bool made = false;
    CF::CreateRQBitmap(made, m_pictures[i], **description, false);
  }
  BStatus = CF::ParseStateWord(transferButton.state);
  // A later special for the same menu replaces the earlier menu.
  for (int32_t i = 1; i <= SpecialCount(); ++i) {
    const auto [name, value] = Special(i);
    // When specials CONTEXTMENU and then CONTEXTMENU1 both appear, the second rebuilds menu 1 in
    // place of the first.
    if (const int32_t number = MenuNumber(name)) MakeMenu(number, value, buttoncoll);
  }
  BuildList(m_icons, "icon", bitmapcoll);
  BuildList(m_backgrounds, "bg", bitmapcoll);
}

void RQSamplePool::MakeMenu(int32_t number, const std::string& elementName,
                            KeyedList<RQTransferbutton*>* buttoncoll) {
  // Menu numbers 1 to 3 map to slots 0 to 2.
  std::unique_ptr<RQContextMenu>& menu = m_menus[size_t(number - 1)];
  // The previous menu in this slot is unloaded before it is replaced.
  if (menu) menu->UnloadAll();
  menu = std::make_unique<RQContextMenu>(m_maker);
  RQTransferbutton* const* description =
      buttoncoll != nullptr ? buttoncoll->Find(elementName) : nullptr;
  // A name without a description leaves an empty menu.
  if (description != nullptr && *description != nullptr)
    menu->CreateElement(**description, this, m_bridge);
}

// Keys prefix + 01, 02, ... until the first empty special; an entry whose
// picture record is missing stays, with an unfilled picture.
void RQSamplePool::BuildList(PictureList& list, const char* prefix,
                             KeyedList<RQTransferBitmap*>* bitmapcoll) {
  // Each list holds at most 99 entries.
  for (int n = 1; n <= 99; ++n) {
    char key[8];
    // For example, prefix "icon" and n = 7 give "icon07": six characters plus the terminator fit
    // in the 8 bytes.
    std::snprintf(key, sizeof key, "%s%02d", prefix, n);
    const std::string value = GetSpecialValue(key);
    // A gap ends the list: with icon01, icon02 and icon04 set, only two icons are kept.
    if (value.empty()) break;
    auto picture = std::make_unique<RQBitmap>();
    RQTransferBitmap* const* description =
        bitmapcoll != nullptr ? bitmapcoll->Find(value) : nullptr;
    if (description != nullptr && *description != nullptr)
      picture->CreateBitmap(**description, m_bridge, false, nullptr);
    list.entries.emplace_back(value, std::move(picture));
    // The index is keyed in capitals ("ICON07"), matching how Picture builds its lookup key.
    list.index[UCase(key)] = list.entries.size() - 1;
  }
}

const RQBitmap* RQSamplePool::Picture(const std::string& name) const {
  // "passive" in any case returns that slot, which is null when no Passive picture was made.
  if (EqualsText(name, "passive")) return m_pictures[kPassive].get();
  const std::string key = UCase(name);
  // The "ICON" test comes first, so a name containing both words goes to the icons. The lookup
  // needs the exact key: "icon7" does not find "ICON07".
  const PictureList* list = key.find("ICON") != std::string::npos ? &m_icons
                            : key.find("BG") != std::string::npos ? &m_backgrounds
                                                                  : nullptr;
  if (list == nullptr) return nullptr;
  const auto found = list->index.find(key);
  return found != list->index.end() ? list->entries[found->second].second.get() : nullptr;
}

int32_t RQSamplePool::GetMemDC(const std::string& picture) {
  const RQBitmap* p = Picture(picture);
  // Returns 0 when the name finds no picture.
  return p != nullptr ? p->memdc : 0;
}

int32_t RQSamplePool::GetMemDCHeight(const std::string& picture) {
  const RQBitmap* p = Picture(picture);
  // Returns the picture's memTop, or 0 when not found.
  return p != nullptr ? p->memTop : 0;
}

bool RQSamplePool::HasMenu(int32_t number) const {
  return number >= 1 && number <= 3 && m_menus[size_t(number - 1)] != nullptr;
}

int32_t RQSamplePool::CallContextmenu(int32_t contextIndex) {
  // contextIndex 2 maps to slot 1 and 3 to slot 2; anything else (0, 1, 5, …) maps to slot 0.
  const size_t slot = contextIndex == 2 ? 1 : contextIndex == 3 ? 2 : 0;
  RQContextMenu* menu = m_menus[slot].get();
  if (menu == nullptr) return 0;
  const platform::win::Point pointer = platform::win::cursorPos();
  // The menu opens at the current cursor position, and its answer is returned unchanged.
  return menu->ShowContext(pointer.x, pointer.y);
}

void RQSamplePool::LoadGraphics(RQSourceMaster* sourcemaster) {
  // Of the fixed pictures, only the resize patterns and Passive are loaded here; the Active,
  // Invisible and rollover slots are not.
  for (size_t i = kFirstPattern; i < m_pictures.size(); ++i) {
    if (m_pictures[i]) m_pictures[i]->LoadGraphics(sourcemaster, false);
  }
  if (m_pictures[kPassive]) m_pictures[kPassive]->LoadGraphics(sourcemaster, false);
  for (PictureList* list : {&m_icons, &m_backgrounds}) {
    // Every list entry is loaded, including entries whose CreateBitmap was skipped for a missing
    // record.
    for (auto& [name, picture] : list->entries) picture->LoadGraphics(sourcemaster, false);
  }
}

bool RQSamplePool::MausDownCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t Shift,
                                 bool itsme) {
  // Only the position is tested; Button, Shift and itsme are ignored.
  if (!CF::InsideElement(*this, mausx, mausy)) return false;
  PushMe(true);
  return true;
}

bool RQSamplePool::MausUpCheck(int32_t mausx, int32_t mausy, bool itsme) {
  // A hit test only: no command is sent on release or move.
  return CF::InsideElement(*this, mausx, mausy);
}

bool RQSamplePool::MausMoveCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t Shift) {
  return CF::InsideElement(*this, mausx, mausy);
}

void RQSamplePool::PushMe(bool DoCalls) {
  // PushMe(false) does nothing.
  if (DoCalls && m_bridge != nullptr)
    m_bridge->BefehlDown(BFunctionName, BFunctionValue, BName, ElementIndex());
}

void RQSamplePool::UnloadAll() {
  // Menus, which were created with this element, are unloaded before the base element unloads.
  for (auto& menu : m_menus) {
    if (!menu) continue;
    menu->UnloadAll();
    menu.reset();
  }
  m_icons.index.clear();
  m_backgrounds.index.clear();
  RQCommon::UnloadAll();
  for (auto& picture : m_pictures) {
    if (!picture) continue;
    picture->UnloadAll();
    picture.reset();
  }
  // The picture cache keeps its entries.
  m_icons.entries.clear();
  m_backgrounds.entries.clear();
  // The bridge is dropped last, after everything that might have used it.
  m_bridge = nullptr;
}

}  // namespace korvan
