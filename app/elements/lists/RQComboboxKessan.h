// A combo box whose drop list is a list view: its pictures show a text field
// and a start button. A press on the start button opens the list view
// (KessanListForm, one column, fonts and icons from the specials) at the
// place its specials give, relative to the element; a second press, a click
// on an item, Enter in the list or the engine's "CloseList" close it, and the
// chosen item's first-column text goes into the text field. A click in the
// list and the closing press are both reported as "ListMouseDown" with the
// item; the list's other mouse and key input goes on as universal events of
// the same name. No keyword of the element factory makes it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "elements/lists/KessanListForm.h"
#include "foundation/elementbridge/ElementFamilies.h"
#include "foundation/elementbridge/RQCommon.h"
#include "foundation/forms/KeyedList.h"

namespace korvan {

class RQBitmap;
class RQTransferBitmap;
class RQTransferbutton;

class RQComboboxKessan : public RQCommon,
                         public MouseDownFamily,
                         public ListFamily,
                         public ListViewOwner,
                         public ComboListViewFamily {
 public:
  static constexpr int32_t kMostDefinitions = 100;
  // A rectangle relative to the element, in scene pixels as the skin writes it.
  struct Box {
    int32_t left = 0, top = 0, width = 0, height = 0;
  };

  RQComboboxKessan();
  ~RQComboboxKessan() override;

  void CreateElement(const RQTransferbutton& transferButton,
                     KeyedList<RQTransferBitmap*>* bitmapcoll,
                     KeyedList<RQTransferbutton*>* buttoncoll,
                     RQPersistanceMaster2* PersistanceMaster, RQSourceMaster* sourcemaster,
                     RQToolBox2* toolobject, RQInterface* interfaceobject, int32_t elementindex,
                     KeyedList<int32_t>* listcollection);

  // ---- the element protocol
  std::any UniversalObjectBefehl(const std::string& FunctionName,
                                 const EventArgs& values = {}) override;
  void SetText(const std::string& text, const std::string& Textcolor = {},
               int32_t Buttonstate = 0) override;
  void PaintSilent(int32_t elementState) override;
  bool MausMoveCheck(int32_t mausx, int32_t mausy, int32_t Button = 0, int32_t Shift = 0) override;
  bool MausDownCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t Shift,
                     bool itsme = false) override;
  bool MausUpCheck(int32_t mausx, int32_t mausy, bool itsme = false) override;
  void PushMe(bool DoCalls = true) override;
  void LoadGraphics(RQSourceMaster* sourcemaster) override;
  void UnloadAll() override;
  void SetLeinwand(platform::gfx::Surface* F) override;
  void SetElementVisible(bool visiblestate) override;
  void Paint() override { Paint(-1, -1, -1, -1); }
  void Paint(int32_t pleft, int32_t pTop, int32_t pWidth, int32_t pHeight) override;
  void StartFade() override;
  bool DoFadeControl(int32_t actualMouseX, int32_t actualMouseY) override;
  void SetElementState(int32_t elementState, bool Paintforceflag = true,
                       bool fromfade = false) override;
  void SetElementStateLoud(int32_t elementState, bool Paintforceflag = true) override;
  void ActivateDragDrop(bool dragdrop) override { m_dragDrop = dragdrop; }
  void SetSpecialFadeColl(KeyedList<int32_t>* coll) override { m_fadeColl = coll; }
  void List_SetListFocus() override;
  void SetStatus(int32_t state);

  // ---- the list
  void AddListEntry(int32_t itemindex, const std::string& text, int32_t iconIndex,
                    int32_t Fontindex) override;
  void SetItemText(int32_t itemindex, int32_t subindex, const std::string& text) override;
  std::string GetItemText(int32_t itemindex, int32_t subindex) override;
  void DeleteItem(int32_t itemindex) override;
  void SelectItem(int32_t itemindex) override;
  int32_t GetSelectedItem() override;
  int32_t LastClickedItem() override;
  void SetItemFont(int32_t itemindex, int32_t Font) override;
  void SetItemColor(int32_t itemindex, int32_t Red, int32_t Green, int32_t Blue) override;

  KessanListForm* Form() const { return m_form.get(); }
  const Box& TextField() const { return m_textField; }
  const Box& StartButton() const { return m_startButton; }
  const std::vector<ListViewFont>& Fonts() const { return m_fonts; }
  const std::vector<ListViewIcon>& Icons() const { return m_icons; }
  // The text the field shows.
  const std::string& FieldText() const { return m_fieldText; }

 private:
  enum Slot { Passive, PassiveRollover, Active, ActiveRollover, Invisible, kSlots };
  bool HitTest(int32_t x, int32_t y) const;
  void RepaintTextField();
  // Takes the item the list names: its text into the field and the list
  // closed; a number below 0 closes only for "CloseList".
  void TakeItem(int32_t item, bool closeWithoutItem);
  void CloseList();

  RQInterface* m_bridge = nullptr;
  RQToolBox2* m_tool = nullptr;
  RQPersistanceMaster2* m_persistence = nullptr;
  KeyedList<int32_t>* m_openLists = nullptr;
  KeyedList<int32_t>* m_fadeColl = nullptr;
  platform::gfx::Surface* m_canvas = nullptr;
  bool m_dragDrop = false;
  bool m_listPlaced = false;
  std::array<std::unique_ptr<RQBitmap>, kSlots> m_pictures;
  Box m_textField, m_startButton;
  int32_t m_listLeft = 0, m_listTop = 0, m_listWidth = 0, m_listHeight = 0;
  std::vector<ListViewColumn> m_columns{1};
  std::vector<ListViewFont> m_fonts{1};
  std::vector<ListViewIcon> m_icons{1};
  std::string m_fieldText;
  std::unique_ptr<KessanListForm> m_form;
};

}  // namespace korvan
