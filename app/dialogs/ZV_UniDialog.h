// The file-dialog control: the platform's file dialog in a top-level window
// titled with the dialog title, with the extra controls the skin describes
// in a panel below the folder view. StartDialog returns at once; the user's
// actions come back as UniFileDialogEvent while the program's loop runs.
//
// The controls of one start stay readable after the dialog ends (the module
// reads the typed texts then); the first configuring call after an end
// begins a fresh dialog.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dialogs/UniDialogControl.h"
#include "window/dialogs/FileDialog.h"

namespace korvan {

// "description|pattern|...||" as the type list: pairs until an empty part,
// several patterns of one entry separated by ";". A text without a whole
// pair gives the list of "All files (*.*)|*.*||".
std::vector<platform::win::FileDialog::Filter> ParseFilter(const std::string& filter);

class ZV_UniDialog : public UniDialogControl {
 public:
  ZV_UniDialog();
  ~ZV_UniDialog() override;

  // ---- IUniDialogControl
  void StartDialog() override;
  void EndDialog(const std::string& how) override;
  void SetDefPathAndFile(const std::any& path) override;
  void SetInitialDirectory(const std::any& folder) override;
  std::any GetSelectedFileName() override;
  std::any GetFileNameCount() override;
  std::any GetFileName(const std::any& position) override;
  std::any GetText(const std::any& control) override;
  void SetText(const std::any& control, const std::any& text) override;
  bool GetCheck(const std::any& control) override;
  void SetCheck(const std::any& control, bool checked) override;
  std::any GetCurrentSelection(const std::any& control) override;

  // ---- UniDialogControl
  void SetDialogMode(int32_t openFlag, int32_t multiSelectFlag) override;
  void InsertControl(const std::string& name, const std::string& type, int32_t left, int32_t top,
                     int32_t width, int32_t height, const std::string& caption, int32_t flag,
                     const std::string& tip) override;
  void ShowPlacesBar() override;
  void SetDialogTitle(const std::string& title) override;
  void SetFilter(const std::string& filter) override;
  void SetComboScrollHeight(const std::string& control, int32_t height) override;
  void AddString(const std::string& control, const std::string& text) override;
  void SetCurrentSelection(const std::string& control, int32_t index) override;
  void SelectAllFiles() override;
  std::string Name() const override { return "ZV_UniDialog"; }
  void SetEventHandler(EventHandler handler) override { m_handler = std::move(handler); }

  bool IsOpen() const;
  // The dialog window of the last start (for tests: typing, clicking);
  // nullptr before the first configuring call.
  platform::win::FileDialog* Window() const { return m_dialog.get(); }

 private:
  // The dialog being configured: a fresh one after a start.
  platform::win::FileDialog& Setup();
  void Raise(const char* event, const std::string& name, int32_t state);

  std::unique_ptr<platform::win::FileDialog> m_dialog;
  bool m_started = false;
  EventHandler m_handler;
};

}  // namespace korvan
