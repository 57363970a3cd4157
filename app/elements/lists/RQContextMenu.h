// The context menu an element owns: up to ten entries, each a command key
// shown under its text from the text tables, read from a menu description.
// Shown, it opens a skinned popup menu, a plain one or a list window, and
// sends the picked key up as the command "Kontextmenu" under the menu
// description's name. As a scene element of its own it draws nothing and
// takes no click.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "elements/lists/ContextMenuForms.h"
#include "foundation/elementbridge/ElementFamilies.h"
#include "foundation/elementbridge/RQCommon.h"

namespace korvan {

class RQInterface;
class RQTransferbutton;

class RQContextMenu : public RQCommon,
                      public ContextMenuElement,
                      public ContextMenuFamily,
                      public ContextListParent {
 public:
  // The forms it opens come from maker; nullptr: the program's own.
  explicit RQContextMenu(ContextFormMaker maker = nullptr);
  ~RQContextMenu() override;

  // Reads the entries ("context01" to "context10") and the form switches
  // ("useNoSkin", "useContextList") from the description.
  void CreateElement(const RQTransferbutton& description, RQElement* owner,
                     RQInterface* bridge) override;
  // Opens the menu at screen point (x, y): the pick number of a popup menu
  // (after it closed and the pick went up), 0 for the list window.
  int32_t ShowContext(int32_t x, int32_t y) override;
  // The list window's pick: sends it and closes the window.
  void StopContextList(int32_t listIndex) override;
  // Rows 0 to 10; "" for any other row.
  std::string GetKontextText(int32_t entryindex) override;
  // Rows 0 to 10 take the text (the key stays); other rows are ignored.
  void SetKontextText(int32_t entryindex, const std::string& entry) override;
  std::string GetKontextKey(int32_t entryindex) const;
  // Passed to the open form; nothing while none is open.
  void Set_ModalTimer_CallBackObject(const std::any& object, int32_t intervalMs);
  // Lets go of the owner, an open form and the bridge and empties the
  // specials and shortcuts; the entries stay.
  void UnloadAll() override;

  void ActivateDragDrop(bool) override {}
  bool UsesNoSkin() const { return m_noSkin; }
  bool UsesContextList() const { return m_contextList; }
  RQElement* Owner() const { return m_owner; }
  // The form open now (a popup while it waits, a list window until its
  // pick); nullptr otherwise.
  ContextMenuForm* OpenForm() const;

 private:
  struct Entry {
    std::string text, key;
  };
  void Send(const std::string& key);
  void ForgetList();

  ContextFormMaker m_maker;
  std::array<Entry, 11> m_entries;
  bool m_noSkin = false;
  bool m_contextList = false;
  std::string m_appPath;
  RQElement* m_owner = nullptr;
  RQInterface* m_bridge = nullptr;
  ContextMenuForm* m_popupForm = nullptr;  // while a popup menu waits
  // The open list window: the engine's collection of open context windows
  // owns it; the menu keeps it only while there is no collection.
  std::weak_ptr<ContextMenuForm> m_listForm;
  std::shared_ptr<ContextMenuForm> m_keptList;
};

}  // namespace korvan
