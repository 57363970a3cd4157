// The file-dialog control as its host form and its element drive it: the
// operations the universal commands use, plus those that configure it before
// a start, and its one event.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/elementbridge/ElementFamilies.h"

namespace korvan {

class UniDialogControl : public IUniDialogControl {
 public:
  // strEvent: the event word; strName: the folder, file or control it
  // concerns; lState: 1 for a confirmed end or a checked box.
  using EventHandler =
      std::function<void(const std::string& strEvent, const std::string& strName, int32_t lState)>;

  // Flags are -1 for true and 0 for false.
  virtual void SetDialogMode(int32_t openFlag, int32_t multiSelectFlag) = 0;
  // type: "Static", "Button", "Edit", "CheckBox", "ComboBox" or "ListBox".
  virtual void InsertControl(const std::string& name, const std::string& type, int32_t left,
                             int32_t top, int32_t width, int32_t height, const std::string& caption,
                             int32_t flag, const std::string& tip) = 0;
  virtual void ShowPlacesBar() = 0;
  virtual void SetDialogTitle(const std::string& title) = 0;
  // "description|pattern|...||".
  virtual void SetFilter(const std::string& filter) = 0;
  virtual void SetComboScrollHeight(const std::string& control, int32_t height) = 0;
  virtual void AddString(const std::string& control, const std::string& text) = 0;
  virtual void SetCurrentSelection(const std::string& control, int32_t index) = 0;
  virtual void SelectAllFiles() = 0;
  virtual std::string Name() const = 0;
  // UniFileDialogEvent: called while the program pumps messages, never from
  // within a call into the control.
  virtual void SetEventHandler(EventHandler handler) = 0;
};

}  // namespace korvan
