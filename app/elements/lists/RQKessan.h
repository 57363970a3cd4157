// The list view element (keywords "LISTVIEW" and "TREEVIEW"). A list view
// reads its background picture, header switches, columns, fonts and icons
// from its specials and hands them to its window (KessanListForm), which
// builds the list through the outside list-view library; a tree view owns a
// window that shows nothing. On every paint the element draws its state
// picture and lays its window over its rectangle, shown in every state. It
// forwards the engine's list-view operations to the window and turns the
// window's mouse and key reports into the application's universal events;
// a press on it switches between its passive and active pictures and sends
// its command, as a two-state button does.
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

class RQKessan : public RQCommon,
                 public MouseDownFamily,
                 public ListViewOwner,
                 public ListViewFamily {
 public:
  // Most definitions of each numbered list read.
  static constexpr int32_t kMostDefinitions = 100;

  RQKessan();
  ~RQKessan() override;

  void CreateElement(const RQTransferbutton& TB, KeyedList<RQTransferBitmap*>* BMPC,
                     KeyedList<RQTransferbutton*>* buttoncoll,
                     RQPersistanceMaster2* PersistanceMaster, RQSourceMaster* sourcemaster,
                     RQToolBox2* toolobject, RQInterface* interfaceobject, int32_t elementindex);

  // ---- the element protocol
  std::any UniversalObjectBefehl(const std::string& FunctionName,
                                 const EventArgs& values = {}) override;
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
  void Paint() override;
  void SetElementState(int32_t elementState, bool Paintforceflag = true,
                       bool fromfade = false) override;
  void SetElementStateLoud(int32_t elementState, bool Paintforceflag = true) override;
  void ActivateDragDrop(bool dragdrop) override { m_dragDrop = dragdrop; }
  void SetStatus(int32_t state);

  // ---- list view operations, passed to the window
  void ListViewSetListItemText(int32_t itemindex, int32_t subindex,
                               const std::string& text) override;
  std::string ListViewGetListItemText(int32_t itemindex, int32_t subindex) override;
  void ListViewDeleteColumn(int32_t colindex) override;
  void ListViewDeleteListItem(int32_t itemindex) override;
  void ListViewSelectListItem(int32_t itemindex) override;
  int32_t ListViewInsertColumn(const std::string& coltitle, int32_t colwidth, int32_t colFontindex,
                               const std::string& colBGPicture, int32_t colBGPictureHeight,
                               int32_t colBGPictureWidth, int32_t colBGBlue, int32_t colBGGreen,
                               int32_t colBGRed) override;
  int32_t ListViewGetSelectedListItem() override;
  int32_t ListViewLastClickedListItem() override;
  void ListViewSetListItemFont(int32_t itemindex, int32_t Font) override;
  void ListViewSetListItemColor(int32_t itemindex, int32_t Red, int32_t Green,
                                int32_t Blue) override;
  void ListViewInsertListItem(int32_t itemindex, const std::string& itemtext, int32_t icon,
                              int32_t Font) override;
  void ListViewScrollListPixels(int32_t x, int32_t y) override;
  int32_t ListViewGetListItemCount() override;
  int32_t ListViewGetListItemsPerPage() override;
  void ListViewScrollListToBottom() override;
  void ListViewScrollListToTop() override;
  void ListViewScrollListLineUp() override;
  void ListViewScrollListLineDown() override;
  void ListViewGetListScrollRange(int32_t& pos, int32_t& all);

  KessanListForm* ListForm() const { return m_listForm.get(); }
  KessanTreeForm* TreeForm() const { return m_treeForm.get(); }
  const std::vector<ListViewColumn>& Columns() const { return m_columns; }
  const std::vector<ListViewFont>& Fonts() const { return m_fonts; }
  const std::vector<ListViewIcon>& Icons() const { return m_icons; }

 private:
  enum Slot {
    Passive,
    PassiveRollover,
    Active,
    ActiveRollover,
    Invisible,
    PatternP,
    PatternA,
    PatternPR,
    PatternAR,
    kSlots
  };
  bool HitTest(int32_t x, int32_t y) const;
  void ReadListSpecials();
  platform::win::Window* FormWindow() const;

  RQInterface* m_bridge = nullptr;
  RQToolBox2* m_tool = nullptr;
  RQPersistanceMaster2* m_persistence = nullptr;
  platform::gfx::Surface* m_canvas = nullptr;
  bool m_dragDrop = false;
  std::array<std::unique_ptr<RQBitmap>, kSlots> m_pictures;
  std::vector<ListViewColumn> m_columns{1};
  std::vector<ListViewFont> m_fonts{1};
  std::vector<ListViewIcon> m_icons{1};
  std::unique_ptr<KessanListForm> m_listForm;
  std::unique_ptr<KessanTreeForm> m_treeForm;
};

}  // namespace korvan
