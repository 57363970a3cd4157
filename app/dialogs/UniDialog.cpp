/*
 * Hosts a file-dialog control and passes its events on as commands of the owner element through
 * the bridge. The constructor registers a handler that routes each control event into
 * ZV_UniDialog_UniFileDialogEvent, and the destructor clears it again. Events are dropped until
 * SetComObject supplies a bridge. A confirmed end stores the chosen file, so GetSelectedFileName
 * can still answer once the control itself gives none.
 */
#include "dialogs/UniDialog.h"

#include "dialogs/DialogValues.h"
#include "dialogs/ZV_UniDialog.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/forms/Forms.h"

namespace korvan {

UniDialog::UniDialog() : UniDialog(std::make_unique<ZV_UniDialog>()) {}

UniDialog::UniDialog(std::unique_ptr<UniDialogControl> control) : m_control(std::move(control)) {
  if (m_control) {
    m_control->SetEventHandler(
        [this](const std::string& strEvent, const std::string& strName, int32_t lState) {
          ZV_UniDialog_UniFileDialogEvent(strEvent, strName, lState);
        });
  }
}

UniDialog::~UniDialog() {
  // The registered lambda captures this, so it is cleared before the form goes away and the
  // control can no longer call into it.
  if (m_control) m_control->SetEventHandler(nullptr);
}

void UniDialog::OKDialog() {
  if (m_control) m_control->EndDialog("OK");
}

void UniDialog::KillDialog() {
  if (m_control) m_control->EndDialog("CANCEL");
}

std::string UniDialog::GetSelectedFileName() {
  const std::string file = m_control ? DialogText(m_control->GetSelectedFileName()) : "";
  // An empty answer from the control falls back to the file stored at the last confirmed end.
  return file.empty() ? lastSelectedFile : file;
}

// With the default control this gives "1001ZV_UniDialog".
std::string UniDialog::Test() { return "1001" + (m_control ? m_control->Name() : std::string()); }

void UniDialog::ZV_UniDialog_UniFileDialogEvent(const std::string& strEvent,
                                                const std::string& strName, int32_t lState) {
  // Nothing goes up before the first start gave the form its bridge.
  if (m_interface == nullptr) return;
  // Owner names shorter than three characters use "YR_". Otherwise the first three are used as
  // they are: owner "ABCForm" sends "ABCUNIFDLG_DIALOGEND", with no separator added.
  const std::string prefix = m_ownerName.size() < 3 ? "YR_" : m_ownerName.substr(0, 3);
  const auto is = [&strEvent](const char* word) { return EqualsText(strEvent, word); };
  std::string name, value;
  if (is("DIALOGEND")) {
    // Set to the title when the dialog is initialized and cleared here at its end, so it names the
    // dialog only while one is up.
    m_interface->findDialogName.clear();
    // Only a confirmed end (lState 1) replaces the stored file; a cancel keeps the previous one.
    if (lState == 1 && m_control) lastSelectedFile = DialogText(m_control->GetSelectedFileName());
    name = prefix + "UNIFDLG_DIALOGEND";
    value = lState == 1 ? "OK" : "CANCEL";
  } else if (is("DIRECTORYCHANGED")) {
    name = prefix + "UNIFDLG_DIRCHANGED";
    value = strName;
  } else if (is("FILECHANGED")) {
    name = prefix + "UNIFDLG_FILECHANGED";
    value = strName;
  } else if (is("BUTTONCLICK")) {
    name = prefix + "UNIFDLG_BUTTONCLICK";
    value = strName;
  } else if (is("CHECKBOXCLICK")) {
    name = prefix + "UNIFDLG_CHECKBOXCLICK";
    value = lState == 1 ? "CHECKED" : "UNCHECKED";
  } else if (is("COMBOBOXCHANGE")) {
    name = prefix + "UNIFDLG_COMBOBOXCHANGE";
  } else if (is("LISTBOXCHANGE")) {
    name = prefix + "UNIFDLG_LISTBOXCHANGE";
  } else if (is("DIALOGINITIALIZED")) {
    m_interface->findDialogName = m_title;
    name = prefix + "UNIFDLG_DIALOGINITIALIZED";
  } else {
    // Unknown event words go on under their own name, without the prefix and with an empty value.
    name = strEvent;
  }
  // A check box travels as the command's scroll value.
  const std::string checkBox = InStrText(name, "CHECKBOXCLICK") > 0 ? strName : std::string();
  m_interface->BefehlDown(name, value, m_ownerName, 0, checkBox);
}

}  // namespace korvan
