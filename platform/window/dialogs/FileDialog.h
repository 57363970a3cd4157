#pragma once
// A file dialog in a top-level window of this layer: the folder view, the
// file name field and the type list, with a panel of extra controls below
// them that the owner places by name. It is modeless: show returns at once,
// and what the user does comes back through callbacks while the program
// pumps messages. The window is found by its title (findWindowByTitle), so
// it can be adopted into another window.
//
// Callbacks never run inside a call of the owner: each is posted and runs
// at the next message pump, so an owner may end, reconfigure or destroy the
// dialog from within one. Destroying the dialog drops callbacks still due.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gfx/Types.h"

namespace platform::win {

class FileDialog {
 public:
  enum class Kind { Static, Button, Edit, CheckBox, ComboBox, ListBox };

  // One entry of the type list: a description and its name patterns.
  struct Filter {
    std::string description;
    std::vector<std::string> patterns;
  };

  struct Callbacks {
    std::function<void()> shown;
    std::function<void(const std::string& folder)> folderChanged;
    std::function<void(const std::string& file)> fileChanged;
    std::function<void(const std::string& control)> buttonClicked;
    std::function<void(const std::string& control, bool checked)> checkBoxClicked;
    std::function<void(const std::string& control)> comboBoxChanged;
    std::function<void(const std::string& control)> listBoxChanged;
    // The dialog closed: confirmed (ok) or cancelled.
    std::function<void(bool ok)> finished;
  };

  FileDialog();
  ~FileDialog();
  FileDialog(const FileDialog&) = delete;
  FileDialog& operator=(const FileDialog&) = delete;

  // False when no platform can show windows: every call then does nothing.
  bool usable() const;

  void setCallbacks(Callbacks callbacks);
  // An open dialog picks existing files; a save dialog takes a typed name.
  void setOpenMode(bool open);
  void setMultiSelection(bool multiple);
  // The column of places beside the folder view; hidden at first.
  void setPlacesBar(bool shown);
  // Cleared when the dialog closes.
  void setTitle(const std::string& title);
  void setFilters(const std::vector<Filter>& filters);
  // The folder shown at the start (an absent folder leaves the default).
  void setFolder(const std::string& folder);
  // A folder and file name: the folder is shown and the name proposed.
  void setDefaultFile(const std::string& path);

  // An extra control at its rectangle in the panel; a name given again
  // replaces the earlier control. A framed control has a sunken border; the
  // tip shows when the pointer rests on it.
  void addControl(const std::string& name, Kind kind, const platform::gfx::Rect& rect,
                  const std::string& text, bool framed, const std::string& tip);
  // False for an unknown name.
  bool setControlText(const std::string& name, const std::string& text);
  // The caption, the typed text, or the entry chosen; empty for an unknown
  // name.
  std::string controlText(const std::string& name) const;
  bool setChecked(const std::string& name, bool checked);
  bool checked(const std::string& name) const;
  bool addItem(const std::string& name, const std::string& text);
  bool setCurrentIndex(const std::string& name, int32_t index);
  // The chosen entry from 0; -1 when none or the name is unknown.
  int32_t currentIndex(const std::string& name) const;
  // The height in pixels the list of a combo box may open to.
  bool setDropDownHeight(const std::string& name, int32_t height);

  // Shows the window, centred on the screen, with the focus in the name field.
  void show();
  bool isOpen() const;
  // Closes the open dialog as the user would with OK or Cancel; nothing when
  // it is not open.
  void finish(bool ok);
  // Chooses every file of the folder shown (several only in a multiple
  // selection dialog).
  void selectAll();
  // The files chosen when the dialog closed with OK, or while it is open
  // the ones chosen or typed now; full paths.
  std::vector<std::string> selectedFiles() const;
  // The window's handle; 0 when not usable.
  int32_t handle() const;

  // For tests: types into the file name field, as the user would.
  void typeFileName(const std::string& text);
  // For tests: confirms as the user would with the Open or Save button: an
  // open dialog closes only on existing files.
  void confirm();
  // For tests: clicks an extra button or check box; picks an entry of a
  // combo or list box.
  void clickControl(const std::string& name);
  void pickEntry(const std::string& name, int32_t index);

 private:
  struct Impl;
  std::unique_ptr<Impl> m_d;
};

}  // namespace platform::win
