/*
 * Drives the platform file dialog as the universal file-dialog control. Configuring calls go
 * through Setup, which keeps the current dialog until a started one has closed and then builds a
 * fresh one. Each new dialog gets the default filter and callbacks that Raise an event word to the
 * handler. StartDialog shows the dialog without waiting. The reading calls use whatever dialog
 * exists, so the results of an ended run stay readable until the next configuring call.
 */
#include "dialogs/ZV_UniDialog.h"

#include <algorithm>

#include "dialogs/DialogValues.h"
#include "foundation/forms/Forms.h"
#include "gfx/FileName.h"

namespace korvan {

using platform::win::FileDialog;

namespace {

constexpr const char* kDefaultFilter = "All files (*.*)|*.*||";

// Keeps empty parts: "a||b" gives "a", "", "b", and an empty text gives one empty part.
// ParseFilter relies on this to find the closing "||".
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(separator, start);
    // When no separator is left, npos takes the rest of the text as the last part.
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

struct TypeWord {
  const char* word;
  FileDialog::Kind kind;
};
// Matched through EqualsText; InsertControl ignores a type word that appears here in none of the
// entries.
constexpr TypeWord kTypes[] = {
    {"Static", FileDialog::Kind::Static},     {"Button", FileDialog::Kind::Button},
    {"Edit", FileDialog::Kind::Edit},         {"CheckBox", FileDialog::Kind::CheckBox},
    {"ComboBox", FileDialog::Kind::ComboBox}, {"ListBox", FileDialog::Kind::ListBox},
};

// A position or size within reach of a screen, so that sums stay in range.
int32_t Pixels(int32_t value) { return std::clamp(value, -100000, 100000); }

}  // namespace

std::vector<FileDialog::Filter> ParseFilter(const std::string& filter) {
  std::vector<FileDialog::Filter> list;
  const std::vector<std::string> parts = Split(filter, '|');
  // Takes pairs until a pair has an empty half. For "Text|*.txt;*.md|All|*.*||" the parts are
  // Text, *.txt;*.md, All, *.*, "", "", which gives two entries, the first with two patterns.
  for (size_t i = 0; i + 1 < parts.size() && !parts[i].empty() && !parts[i + 1].empty(); i += 2) {
    FileDialog::Filter entry{parts[i], {}};
    for (const std::string& pattern : Split(parts[i + 1], ';')) {
      if (!pattern.empty()) entry.patterns.push_back(pattern);
    }
    list.push_back(std::move(entry));
  }
  // The default text always parses to one entry, and the inequality check stops the recursion from
  // going deeper than one step.
  if (list.empty() && filter != kDefaultFilter) return ParseFilter(kDefaultFilter);
  return list;
}

ZV_UniDialog::ZV_UniDialog() = default;
ZV_UniDialog::~ZV_UniDialog() = default;

FileDialog& ZV_UniDialog::Setup() {
  // The dialog of the last start stays until a new one is configured.
  const bool ended = m_started && m_dialog && !m_dialog->isOpen();
  if (m_dialog && !ended) return *m_dialog;
  m_dialog = std::make_unique<FileDialog>();
  m_started = false;
  FileDialog::Callbacks c;
  // The callbacks capture this, and the dialog is owned by m_dialog, so the dialog never outlives
  // this object.
  c.shown = [this] { Raise("DIALOGINITIALIZED", {}, 0); };
  c.folderChanged = [this](const std::string& folder) { Raise("DIRECTORYCHANGED", folder, 0); };
  c.fileChanged = [this](const std::string& file) { Raise("FILECHANGED", file, 0); };
  c.buttonClicked = [this](const std::string& name) { Raise("BUTTONCLICK", name, 0); };
  c.checkBoxClicked = [this](const std::string& name, bool on) {
    Raise("CHECKBOXCLICK", name, on ? 1 : 0);
  };
  c.comboBoxChanged = [this](const std::string& name) { Raise("COMBOBOXCHANGE", name, 0); };
  c.listBoxChanged = [this](const std::string& name) { Raise("LISTBOXCHANGE", name, 0); };
  c.finished = [this](bool ok) { Raise("DIALOGEND", {}, ok ? 1 : 0); };
  m_dialog->setCallbacks(std::move(c));
  m_dialog->setFilters(ParseFilter(kDefaultFilter));
  return *m_dialog;
}

void ZV_UniDialog::Raise(const char* event, const std::string& name, int32_t state) {
  // With no handler set, events are simply dropped.
  if (m_handler) m_handler(event, name, state);
}

bool ZV_UniDialog::IsOpen() const { return m_dialog && m_dialog->isOpen(); }

void ZV_UniDialog::StartDialog() {
  // A start while the dialog is open is ignored; it does not reconfigure or reshow it.
  if (IsOpen()) return;
  FileDialog& dialog = Setup();
  // Setup needs this mark to tell that the run has ended, so the next configuring call begins a
  // fresh dialog.
  m_started = true;
  dialog.show();
}

void ZV_UniDialog::EndDialog(const std::string& how) {
  // "OK" (compared through EqualsText) finishes confirmed; any other word cancels. Nothing happens
  // when no dialog is open.
  if (IsOpen()) m_dialog->finish(EqualsText(how, "OK"));
}

void ZV_UniDialog::SetDefPathAndFile(const std::any& path) {
  Setup().setDefaultFile(platform::gfx::nativePath(DialogText(path)));
}

void ZV_UniDialog::SetInitialDirectory(const std::any& folder) {
  Setup().setFolder(platform::gfx::nativePath(DialogText(folder)));
}

std::any ZV_UniDialog::GetSelectedFileName() {
  const std::vector<std::string> files =
      m_dialog ? m_dialog->selectedFiles() : std::vector<std::string>();
  // Only the first of the selected files, or an empty string when there is none.
  return files.empty() ? std::string() : files.front();
}

// One count per chosen file: index 0 is the first of them.
std::any ZV_UniDialog::GetFileNameCount() {
  return int32_t(m_dialog ? m_dialog->selectedFiles().size() : 0);
}

std::any ZV_UniDialog::GetFileName(const std::any& position) {
  const std::vector<std::string> files =
      m_dialog ? m_dialog->selectedFiles() : std::vector<std::string>();
  const int32_t index = DialogInt(position);
  // An index out of range gives an empty string. With two files, positions -1 and 2 both answer
  // "".
  if (index < 0 || size_t(index) >= files.size()) return std::string();
  return files[size_t(index)];
}

std::any ZV_UniDialog::GetText(const std::any& control) {
  return m_dialog ? m_dialog->controlText(DialogText(control)) : std::string();
}

void ZV_UniDialog::SetText(const std::any& control, const std::any& text) {
  if (m_dialog) m_dialog->setControlText(DialogText(control), DialogText(text));
}

bool ZV_UniDialog::GetCheck(const std::any& control) {
  return m_dialog && m_dialog->checked(DialogText(control));
}

void ZV_UniDialog::SetCheck(const std::any& control, bool checked) {
  if (m_dialog) m_dialog->setChecked(DialogText(control), checked);
}

std::any ZV_UniDialog::GetCurrentSelection(const std::any& control) {
  // -1 when no dialog exists yet.
  return int32_t(m_dialog ? m_dialog->currentIndex(DialogText(control)) : -1);
}

void ZV_UniDialog::SetDialogMode(int32_t openFlag, int32_t multiSelectFlag) {
  FileDialog& dialog = Setup();
  // Any nonzero flag counts as true, so both -1 and 1 turn a mode on.
  dialog.setOpenMode(openFlag != 0);
  dialog.setMultiSelection(multiSelectFlag != 0);
}

void ZV_UniDialog::InsertControl(const std::string& name, const std::string& type, int32_t left,
                                 int32_t top, int32_t width, int32_t height,
                                 const std::string& caption, int32_t flag, const std::string& tip) {
  for (const TypeWord& t : kTypes) {
    if (EqualsText(type, t.word)) {
      // Setup is reached only for a known type, so an unknown type word never begins a fresh
      // dialog.
      Setup().addControl(
          name, t.kind,
          platform::gfx::Rect::sized(Pixels(left), Pixels(top), Pixels(width), Pixels(height)),
          caption, flag != 0, tip);
      return;
    }
  }
}

void ZV_UniDialog::ShowPlacesBar() { Setup().setPlacesBar(true); }

void ZV_UniDialog::SetDialogTitle(const std::string& title) { Setup().setTitle(title); }

void ZV_UniDialog::SetFilter(const std::string& filter) { Setup().setFilters(ParseFilter(filter)); }

void ZV_UniDialog::SetComboScrollHeight(const std::string& control, int32_t height) {
  // Unlike the configuring calls, these three skip Setup. They do nothing while there is no
  // dialog, and after an ended start they act on that ended dialog rather than a fresh one.
  if (m_dialog) m_dialog->setDropDownHeight(control, height);
}

void ZV_UniDialog::AddString(const std::string& control, const std::string& text) {
  if (m_dialog) m_dialog->addItem(control, text);
}

void ZV_UniDialog::SetCurrentSelection(const std::string& control, int32_t index) {
  if (m_dialog) m_dialog->setCurrentIndex(control, index);
}

void ZV_UniDialog::SelectAllFiles() {
  // Selecting all files is possible only while the dialog is open.
  if (IsOpen()) m_dialog->selectAll();
}

}  // namespace korvan
