// The file-dialog element's host form: it carries the control ZV_UniDialog,
// knows only its owner's name and the bridge, and turns the control's events
// into element commands of the owner. It is never shown or placed: the
// control's dialog window is a top-level window of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "dialogs/UniDialogControl.h"

namespace korvan {

class RQInterface;

class UniDialog {
 public:
  // Carries a ZV_UniDialog.
  UniDialog();
  // Carries the given control (tests give a recording one).
  explicit UniDialog(std::unique_ptr<UniDialogControl> control);
  ~UniDialog();
  UniDialog(const UniDialog&) = delete;
  UniDialog& operator=(const UniDialog&) = delete;

  void SetName(const std::string& ownerName) { m_ownerName = ownerName; }
  void SetComObject(RQInterface* bridge) { m_interface = bridge; }
  void SetTitle(const std::string& title) { m_title = title; }
  // EndDialog with "OK" / "CANCEL".
  void OKDialog();
  void KillDialog();
  // The control's selected file, or the last confirmed one when it gives none.
  std::string GetSelectedFileName();
  std::string Test();
  // Drops the bridge; the form stays.
  void UnloadAll() { m_interface = nullptr; }

  // The control's event: sent on as a command of the owner element.
  void ZV_UniDialog_UniFileDialogEvent(const std::string& strEvent, const std::string& strName,
                                       int32_t lState);

  // The control ZV_UniDialog; nullptr when the form has none.
  UniDialogControl* Control() const { return m_control.get(); }
  const std::string& OwnerName() const { return m_ownerName; }
  const std::string& Title() const { return m_title; }

  std::string lastSelectedFile;

 private:
  std::string m_ownerName;
  std::string m_title;
  RQInterface* m_interface = nullptr;
  std::unique_ptr<UniDialogControl> m_control;
};

}  // namespace korvan
