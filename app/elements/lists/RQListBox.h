// The list box element (keyword "LISTBOX"): a list of text entries on a list
// window of its own (RQListBoxForm) laid over the element's rectangle in the
// scene window, in the skin's colours and font, without border or scroll
// bar. Modules fill, scroll and query it through the engine's list
// operations; the user picks entries with the mouse and the keyboard. A click
// on an entry is reported as the element's command with "ListClicked".
// Entries count from 0; -1 stands for none.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "elements/lists/ListSupport.h"
#include "foundation/elementbridge/ElementFamilies.h"
#include "foundation/forms/KeyedList.h"

namespace korvan {

class RQBitmap;
class RQListBoxForm;
class RQTransferBitmap;
class RQTransferbutton;

class RQListBox : public ListElementBase, public ListEntriesFamily {
 public:
  RQListBox();
  ~RQListBox() override;

  void CreateElement(const RQTransferbutton& transferButton,
                     KeyedList<RQTransferBitmap*>* bitmapcoll,
                     KeyedList<RQTransferbutton*>* buttoncoll,
                     RQPersistanceMaster2* PersistanceMaster, RQSourceMaster* sourcemaster,
                     RQToolBox2* toolobject, RQInterface* interfaceobject, int32_t elementindex);

  // ---- the list (entries from 0)
  // Appends the fields of a list text file; the number read (0 when the file
  // cannot be read).
  int32_t FillListByTextfile(const std::string& textfilepath) override;
  // Appends the names of the files matching the pattern; the number found.
  // The extension switch and the filter are not used.
  int32_t FillListByScanDir(const std::string& DirToScan, bool CutExtension = false,
                            const std::string& Filter = {}) override;
  int32_t AddToList(const std::string& entry) override;
  // The index, or -1 when it names no entry.
  int32_t RemoveFromList(int32_t listindex) override;
  int32_t ResetList();
  int32_t SetTopElement(int32_t itemindex) override;
  // The top entry stepped back or forward with wrap-around; an empty list
  // stays as it is.
  int32_t SetTopElementUp(int32_t step) override;
  int32_t SetTopElementDown(int32_t step) override;
  std::string GetTopelement();
  int32_t GetTopIndex() override;
  int32_t GetElementsVisible() override;
  int32_t GetElementNumber() override;
  std::string GetElement(int32_t itemindex) override;
  std::string GetSelectedElement();
  int32_t GetSelectedIndex() override;
  // A negative index selects every entry in turn.
  int32_t SetSelectedElement(int32_t itemindex, bool sendEvents = true) override;
  // A negative index unmarks every entry.
  int32_t DeSelectElement(int32_t itemindex);

  // ---- text settings of the list window; a setter with Refresh applies them
  void SetTEAlignment(const std::string& Alignment, bool Refresh = true);
  std::string GetTEAlignment() const;
  void SetTEBackcolor(const std::string& backColor, bool Refresh = true);
  std::string GetTEBackcolor() const;
  void SetTEFont(const std::string& Font, bool Refresh = true);
  std::string GetTEFont() const;
  void SetTEStyle(const std::string& style, bool Refresh = true);
  std::string GetTEStyle() const;
  void SetTEFontSize(int32_t fontsize, bool Refresh = true);
  int32_t GetTEFontSize() const;
  void SetTEForeColor(const std::string& foreColor, bool Refresh = true);
  std::string GetTEForeColor() const;
  void RefreshElement();

  // ---- the element protocol
  void LoadGraphics(RQSourceMaster* sourcemaster) override;
  // Lays the list window into the scene window: shown in state 0, hidden in
  // state 4 (with the invisible picture painted when there is one).
  void Paint() override;
  void UnloadAll() override;

  RQListBoxForm* Form() const { return m_form.get(); }

 private:
  // Invisible, then the resize patterns P, A, PR, AR.
  std::array<std::unique_ptr<RQBitmap>, 5> m_pictures;
  std::unique_ptr<RQListBoxForm> m_form;
  bool m_multiSelect = false;
  bool m_integralHeight = false;
};

}  // namespace korvan
