// The file-dialog element (keyword "zv_unidialog"): it draws nothing and
// takes no mouse input. It carries the form UniDialog with the file-dialog
// control, configures the control from its specials at every start (mode,
// filter, title, places bar, extra controls) and applies the entries the
// module queued for its combo and list boxes. The control's events come
// back as commands of this element through the form.
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/UniDialog.h"
#include "foundation/elementbridge/ElementFamilies.h"
#include "foundation/elementbridge/RQCommon.h"

namespace korvan {

class RQTextMaster;
class RQTransferBitmap;
class RQTransferbutton;

class RQUnidialog : public RQCommon, public IUniDialogElement {
 public:
  RQUnidialog();
  ~RQUnidialog() override;

  // Keeps the services, copies the description with its shortcuts and
  // specials, and makes the form, which learns the element's name. Reads no
  // special, makes no picture.
  void CreateElement(const RQTransferbutton& transferButton,
                     KeyedList<RQTransferBitmap*>* bitmapcoll,
                     KeyedList<RQTransferbutton*>* buttoncoll,
                     RQPersistanceMaster2* PersistanceMaster, RQSourceMaster* sourcemaster,
                     RQToolBox2* toolobject, RQInterface* interfaceobject, int32_t elementindex,
                     RQTextMaster* textmaster);

  // ---- the element protocol: nothing of its own beyond the tables
  void SetLeinwand(platform::gfx::Surface*) override {}
  void ActivateDragDrop(bool) override {}
  std::any UniversalObjectBefehl(const std::string&, const EventArgs& = {}) override { return {}; }
  // The common release; the form drops its bridge and goes.
  void UnloadAll() override;

  // ---- IUniDialogElement
  // The top-level window titled with the dialog title; 0 when none.
  int32_t GetDialogHwnd() override;
  void ShowUniDialogSave() override;
  void KillDialogByCancel() override;
  void KillDialogByOK() override;
  void DialogSelectAll() override;
  void ResetAddstrings() override;
  void AddAddString(const std::any& control, const std::any& text) override;
  void AddControlHeight(const std::any& control, const std::any& height) override;
  void AddCurrentSelection(const std::any& control, const std::any& position) override;
  std::any UniversalBefehlAusführenMod(const std::string& word, const std::string& value1,
                                       const std::string& value2, const std::string& value3,
                                       const std::string& value4) override;
  IUniDialogControl* DialogControl() override;

  // "UNIFDLG_SETINITIALDIRECTORY", "UNIFDLG_SETDEFPATHANDFILE" and
  // "UNIFDLG_STARTDIALOG" on the control; an empty value.
  std::any UniFileDlgBefehlDownAusführen(const std::string& word, const std::string& argument);
  void ShowUniDialogLoad(const std::string&) {}
  void ShowUniDialogImport(const std::string&) {}
  void ShowUniDialogExport(const std::string&) {}
  // The form's test text followed by the given one.
  std::string Test(const std::string& text);

  bool MAUSDOWNEVENT = false;
  // The host form; nullptr after UnloadAll.
  std::unique_ptr<UniDialog> dialog;

  // The queued entries, as (control, value) pairs in the order given.
  using Pending = std::vector<std::pair<std::string, std::string>>;
  const Pending& PendingHeights() const { return m_heights; }
  const Pending& PendingStrings() const { return m_strings; }
  const Pending& PendingSelections() const { return m_selections; }
  // The special names joined at the last start, each followed by "%$%".
  const std::string& JoinedSpecialNames() const { return m_joinedNames; }

 private:
  UniDialogControl* Control() const;
  std::string Text(const std::string& key) const;
  void InsertUserControls(UniDialogControl& control);

  RQInterface* m_bridge = nullptr;
  RQPersistanceMaster2* m_persistence = nullptr;
  RQToolBox2* m_tool = nullptr;
  RQTextMaster* m_textMaster = nullptr;
  Pending m_heights, m_strings, m_selections;
  bool m_openFlag = false;
  bool m_multiSelection = false;
  bool m_placesBar = false;
  std::string m_filter;
  std::string m_title;
  std::string m_joinedNames;
  // The user-control names of the last start, one list per control type.
  std::vector<std::vector<std::string>> m_controlNames;
};

}  // namespace korvan
