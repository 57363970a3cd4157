#include "elements/lists/RQContextMenu.h"

#include <utility>

#include "foundation/elementbridge/RQInterface.h"
#include "foundation/forms/Forms.h"
#include "foundation/skinrecords/RQTransferRecords.h"

namespace korvan {

namespace {
// The slot (1 to 10) of a special "context01" to "context10"; 0 otherwise.
int32_t EntrySlot(const std::string& name) {
  for (int32_t slot = 1; slot <= 10; ++slot) {
    const std::string word = slot < 10 ? "context0" + std::to_string(slot) : "context10";
    if (EqualsText(name, word)) return slot;
  }
  return 0;
}
}  // namespace

RQContextMenu::RQContextMenu(ContextFormMaker maker)
    : m_maker(maker ? std::move(maker) : DefaultContextFormMaker()) {}

RQContextMenu::~RQContextMenu() { ForgetList(); }

void RQContextMenu::CreateElement(const RQTransferbutton& description, RQElement* owner,
                                  RQInterface* bridge) {
  m_bridge = bridge;
  const int32_t known = SpecialCount();
  // The copy, the shortcuts and the specials; this menu reads the specials
  // it was given now, in order.
  RQCommon::CreateElement(description, static_cast<const void*>(nullptr),
                          static_cast<const void*>(nullptr), nullptr, nullptr, nullptr, bridge, 0);
  m_appPath = AppPath();
  for (int32_t i = known + 1; i <= SpecialCount(); ++i) {
    const auto [name, value] = Special(i);
    if (const int32_t slot = EntrySlot(name)) {
      // The text is looked up once, here; a key without a text shows itself.
      m_entries[size_t(slot)] = {bridge != nullptr ? bridge->GetText(value) : value, value};
    } else if (EqualsText(name, "useNoSkin")) {
      m_noSkin = EqualsText(value, "TRUE");
    } else if (EqualsText(name, "useContextList")) {
      m_contextList = EqualsText(value, "TRUE");
    }
  }
  m_owner = owner;
}

int32_t RQContextMenu::ShowContext(int32_t x, int32_t y) {
  ForgetList();
  const bool noSkin = m_noSkin || (m_bridge != nullptr && m_bridge->useNoSkin);
  const bool list = m_contextList || (m_bridge != nullptr && m_bridge->useContextList);
  const ContextFormKind kind = noSkin ? ContextFormKind::Plain
                               : list ? ContextFormKind::List
                                      : ContextFormKind::Skinned;
  std::shared_ptr<ContextMenuForm> form = m_maker(kind);
  if (!form) return 0;
  ContextTexts texts, keys;
  for (size_t slot = 1; slot <= 10; ++slot) {
    texts[slot - 1] = m_entries[slot].text;
    keys[slot - 1] = m_entries[slot].key;
  }
  if (kind == ContextFormKind::List) {
    form->SetParentobject(this);
    form->CreateElement(m_appPath + "zvskn.skn", texts, keys);
    form->MakeMenue(m_bridge);
    m_listForm = form;
    form->ShowmenU(x, y);
    // The engine closes the windows in its collection when it changes
    // scenes or opens another menu.
    if (m_bridge != nullptr && m_bridge->activeContextFormColl)
      m_bridge->activeContextFormColl->Add(std::any(form));
    else
      m_keptList = form;
    return 0;
  }
  form->CreateElement(m_appPath + "zvskn.skn", texts, keys);
  form->MakeMenue(m_bridge);
  m_popupForm = form.get();
  const int32_t pick = form->ShowmenU(x, y);
  m_popupForm = nullptr;
  const std::string key = form->GetMenuS(pick);
  form->UnloadAll();
  form.reset();
  // Also an empty key goes up: the menu closed without a pick.
  Send(key);
  return pick;
}

void RQContextMenu::StopContextList(int32_t listIndex) {
  const std::shared_ptr<ContextMenuForm> form = m_listForm.lock();
  if (!form) return;
  const std::string key = form->GetMenuS(listIndex);
  form->UnloadAll();
  // The window is reporting from its own message: the collection (or the
  // menu, until its next showing) lets it go later.
  m_listForm.reset();
  Send(key);
}

void RQContextMenu::Send(const std::string& key) {
  if (m_bridge != nullptr) m_bridge->BefehlDown("Kontextmenu", key, BName, 0, "");
}

void RQContextMenu::ForgetList() {
  if (const std::shared_ptr<ContextMenuForm> form = m_listForm.lock()) form->UnloadAll();
  m_listForm.reset();
  m_keptList.reset();
}

ContextMenuForm* RQContextMenu::OpenForm() const {
  if (m_popupForm != nullptr) return m_popupForm;
  return m_listForm.lock().get();
}

std::string RQContextMenu::GetKontextText(int32_t entryindex) {
  return entryindex >= 0 && entryindex <= 10 ? m_entries[size_t(entryindex)].text : std::string();
}

void RQContextMenu::SetKontextText(int32_t entryindex, const std::string& entry) {
  if (entryindex >= 0 && entryindex <= 10) m_entries[size_t(entryindex)].text = entry;
}

std::string RQContextMenu::GetKontextKey(int32_t entryindex) const {
  return entryindex >= 0 && entryindex <= 10 ? m_entries[size_t(entryindex)].key : std::string();
}

void RQContextMenu::Set_ModalTimer_CallBackObject(const std::any& object, int32_t intervalMs) {
  if (ContextMenuForm* form = OpenForm()) form->SetModalTimerCallBackObject(object, intervalMs);
}

void RQContextMenu::UnloadAll() {
  ForgetList();
  m_owner = nullptr;
  m_bridge = nullptr;
  RQCommon::UnloadAll();
}

}  // namespace korvan
