// The combo box element (keyword "COMBOBOX"): a skinned drop-down list. Its
// state pictures show a text field and a start button; a press on them opens
// a drop list (a list window of its own, RQListBoxForm) at an offset from the
// element. Picking an entry closes the list, writes the entry's text into the
// text field and reports "COMBOBOXEVENT" with the element index (value0) and
// the 0-based entry index (value4). A scroller element named by the special
// "ListScroller" serves as the open list's scroll bar.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/elementbridge/ElementFamilies.h"
#include "foundation/elementbridge/RQCommon.h"
#include "foundation/forms/KeyedList.h"

namespace korvan {

class RQBitmap;
class RQListBoxForm;
class RQTransferBitmap;
class RQTransferbutton;

class RQComboBox : public RQCommon,
                   public ComboBoxFamily,
                   public ListFamily,
                   public MouseDownFamily {
 public:
  RQComboBox();
  ~RQComboBox() override;

  void CreateElement(const RQTransferbutton& TB, KeyedList<RQTransferBitmap*>* BMPC,
                     KeyedList<RQTransferbutton*>* buttoncoll,
                     RQPersistanceMaster2* PersistanceMaster, RQSourceMaster* sourcemaster,
                     RQToolBox2* toolobject, RQInterface* interfaceobject, int32_t elementindex,
                     KeyedList<int32_t>* listcollection);

  // ---- the list scroller
  std::string GetListScrollerName() override { return m_scrollerName; }
  // Reports of the scroller come here as "ScrollerChanged"; clicks in the
  // list come here as "ListClick".
  void SetListScroller(RQElement* scroller) override;
  void ShowScroller();

  // ---- the list (entries from 0; -1 for none)
  int32_t AddToList(const std::string& element) override;
  int32_t GetSelectedIndex() override;
  // Selects the entry and reports the list's click; the silent form only
  // selects. Both remember the index as the last one reported.
  int32_t SetSelectedElement(int32_t selectindex) override;
  int32_t SetSelectedElementSilent(int32_t selectindex) override;
  int32_t GetElementsVisible() override;
  // Changes nothing: -1 when the top entry is that index, else 0.
  int32_t SetTopElement(const IndexValue& topelementindex) override;
  int32_t GetTopIndex() override;
  std::string GetElement(int32_t entry) override;
  int32_t GetElementNumber() override;
  int32_t RemoveFromList(int32_t entry) override;
  // The text of the selected entry, whatever the index.
  std::string GetItemText(int32_t itemindex) override;
  void List_SetListFocus() override;

  // ---- the element protocol
  std::any UniversalObjectBefehl(const std::string& FunctionName,
                                 const EventArgs& values = {}) override;
  // The text field's text (and colour, when given); repaints the text field.
  void SetText(const std::string& text, const std::string& Textcolor = {},
               int32_t Buttonstate = 0) override;
  void PaintSilent(int32_t elementState) override;
  bool MausMoveCheck(int32_t mausx, int32_t mausy, int32_t Button = 0, int32_t Shift = 0) override;
  bool MausDownCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t Shift,
                     bool itsme = false) override;
  bool MausUpCheck(int32_t mausx, int32_t mausy, bool itsme = false) override;
  // Opens a closed list, closes an open one.
  void PushMe(bool DoCalls = true) override;
  void LoadGraphics(RQSourceMaster* sourcemaster) override;
  void SetLeinwand(platform::gfx::Surface* F) override;
  // Does nothing: a combo box is hidden through its state.
  void SetElementVisible(bool visiblestate) override {}
  void Paint() override { Paint(-1, -1, -1, -1); }
  // A rectangle relative to the element; any -1 paints the whole element.
  void Paint(int32_t pleft, int32_t pTop, int32_t pWidth, int32_t pHeight) override;
  void StartFade() override;
  bool DoFadeControl(int32_t actualMouseX, int32_t actualMouseY) override;
  void SetElementState(int32_t elementState, bool Paintforceflag = true,
                       bool fromfade = false) override;
  void SetElementStateLoud(int32_t elementState, bool Paintforceflag = true) override;
  void SetSpecialFadeColl(KeyedList<int32_t>* coll) override { m_fadeColl = coll; }
  void UnloadAll() override;
  // The state; passive, active and invisible are kept in the persistence scope.
  void SetStatus(int32_t state);

  RQListBoxForm* Form() const { return m_form.get(); }
  RQElement* ListScroller() const { return m_scroller; }
  int32_t LastReported() const { return m_lastReported; }
  bool HitTest(int32_t x, int32_t y) const;

 private:
  // Pictures by state: passive, passive rollover, active, active rollover,
  // invisible.
  RQBitmap* Picture(int32_t state) const;
  void ApplySpecial(const std::string& name, const std::string& value);
  void TakePick(const EventArgs& values);
  void CloseList(const EventArgs& values);
  // Closes the list; with a picked entry its text goes into the text field.
  void Fold(int32_t index);
  void ScrollTo(double promille);
  void Relay(const std::string& word, const EventArgs& values, size_t count);
  void OpenList();
  void RemoveOpenEntry();

  RQInterface* m_bridge = nullptr;
  RQToolBox2* m_tool = nullptr;
  RQPersistanceMaster2* m_persistence = nullptr;
  platform::gfx::Surface* m_canvasForm = nullptr;
  KeyedList<int32_t>* m_openLists = nullptr;
  KeyedList<int32_t>* m_fadeColl = nullptr;
  std::array<std::unique_ptr<RQBitmap>, 5> m_pictures;
  std::unique_ptr<RQListBoxForm> m_form;
  RQElement* m_scroller = nullptr;
  std::string m_scrollerName;
  struct Box {
    int32_t left = 0, top = 0, width = 0, height = 0;
  };
  Box m_textField, m_startButton;
  int32_t m_listLeft = 0, m_listTop = 0, m_listWidth = 0, m_listHeight = 0;
  bool m_integralHeight = false;
  int32_t m_lastReported = 0;
  bool m_attached = false;
  bool m_centring = false;
  std::array<int32_t, 2> m_sceneShift{};  // the scene's place added to the open list's
};

}  // namespace korvan
