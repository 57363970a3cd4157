// The text list box element (keyword "TEXTLISTBOX"): a list of texts of
// which one, the top entry, is shown as the caption of the element's passive
// picture, on one line and shortened where it does not fit. Modules fill it
// and step the shown entry forwards and backwards with wrap-around through
// the engine's list operations. It takes no mouse input and has no window.
// Entries count from 1.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "elements/lists/ListSupport.h"
#include "foundation/elementbridge/ElementFamilies.h"
#include "foundation/forms/KeyedList.h"

namespace korvan {

class RQBitmap;
class RQText;
class RQTransferBitmap;
class RQTransferbutton;

class RQTextListBox : public ListElementBase, public ListEntriesFamily {
 public:
  RQTextListBox();
  ~RQTextListBox() override;

  void CreateElement(const RQTransferbutton& transferButton,
                     KeyedList<RQTransferBitmap*>* bitmapcoll,
                     KeyedList<RQTransferbutton*>* buttoncoll,
                     RQPersistanceMaster2* PersistanceMaster, RQSourceMaster* sourcemaster,
                     RQToolBox2* toolobject, RQInterface* interfaceobject, int32_t elementindex);

  // ---- the list (entries from 1)
  // Replace the list by the file's fields (none for a missing file) or the
  // names of the matching files, then show entry 1; the number of entries.
  int32_t FillListByTextfile(const std::string& textfilepath) override;
  int32_t FillListByScanDir(const std::string& DirToScan, bool CutExtension = false,
                            const std::string& Filter = {}) override;
  // Appends; the display stays.
  int32_t AddToList(const std::string& entry) override;
  // The index, or -1 when it names no entry; the display stays.
  int32_t RemoveFromList(int32_t listindex) override;
  // Empties the list and the shown text; the top index stays.
  int32_t ResetList();
  // Stores the index and shows that entry (an index that names none keeps
  // the shown text); repaints.
  int32_t SetTopElement(int32_t itemindex) override;
  // The shown entry stepped back or forward with wrap-around; an empty list
  // stays as it is.
  int32_t SetTopElementUp(int32_t step) override;
  int32_t SetTopElementDown(int32_t step) override;
  std::string GetTopelement();
  int32_t GetTopIndex() override { return m_topIndex; }
  int32_t GetElementNumber() override { return int32_t(m_entries.size()); }
  std::string GetElement(int32_t itemindex) override;

  // ---- text settings of the passive picture's renderer; nothing without one
  void SetTEAlignment(const std::string& alignment, bool Refresh = true);
  std::string GetTEAlignment() const;
  void SetTEFont(const std::string& Font, bool Refresh = true);
  std::string GetTEFont() const;
  void SetTEStyle(const std::string& style, bool Refresh = true);
  std::string GetTEStyle() const;
  void SetTEFontSize(int32_t fontsize, bool Refresh = true);
  int32_t GetTEFontSize() const;
  void SetTEForeColor(const std::string& foreColor, bool Refresh = true);
  std::string GetTEForeColor() const;
  void RefreshElement() { Paint(); }

  // ---- the element protocol
  void LoadGraphics(RQSourceMaster* sourcemaster) override;
  // State 0: the passive picture with the shown entry; state 4: the
  // invisible picture; otherwise nothing is drawn.
  void Paint() override;
  void UnloadAll() override;

  // The renderer of the passive picture; nullptr without one.
  RQText* Renderer() const;

 private:
  void ShowEntry(int64_t index);

  std::vector<std::string> m_entries;
  int32_t m_topIndex = 0;
  std::unique_ptr<RQBitmap> m_invisible;
  std::unique_ptr<RQBitmap> m_passive;
  // The resize patterns P, A, PR, AR.
  std::array<std::unique_ptr<RQBitmap>, 4> m_patterns;
};

}  // namespace korvan
