/*
 * Embeds a non-native file dialog in a frameless window of the forms layer, with a bold caption
 * line above it and a panel of program-added controls below. Impl holds the widgets through
 * QPointer, a guard object that receives queued calls, and a token whose expiry cancels them. Qt
 * signals from the dialog and the controls become callbacks that Post runs at the next message
 * pump. show opens the dialog centred on the primary screen; the finished signal records the
 * chosen files, hides the window and reports the result. Controls are found by name without regard
 * to letter case.
 */
#include "window/dialogs/FileDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>
#include <map>

#include "gfx/GuiApp.h"
#include "window/Window.h"
#include "window/events/InputState.h"

namespace platform::win {

namespace {

// QString::fromStdString and toStdString read and write the bytes as UTF-8.
QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }

// Control names are compared without regard to letter case.
std::string Key(const std::string& name) {
  // Each byte goes through unsigned char before toupper, so bytes above 127 do not reach toupper
  // as negative values; "okButton" and "OKBUTTON" both give the key "OKBUTTON".
  std::string key = name;
  std::transform(key.begin(), key.end(), key.begin(),
                 [](unsigned char c) { return char(std::toupper(c)); });
  return key;
}

// "*.*" names every file here, also those without a dot.
QString Pattern(const std::string& pattern) {
  // Qt reads "*.*" literally, so it would skip a file named README; "*" takes it too.
  return pattern == "*.*" ? QStringLiteral("*") : Q(pattern);
}

// The extension a save dialog adds to a typed name without one: that of the
// filter's first pattern ("*.mix" gives "mix"); none for a pattern that
// names no single extension ("*.*", "*", "walk*").
QString Suffix(const std::vector<std::string>& patterns) {
  if (patterns.empty()) return {};
  const std::string& p = patterns.front();
  // Traced: "*.mix" passes the size and prefix checks and leaves "mix"; "*" is too short; "walk*"
  // lacks the "*." prefix.
  if (p.size() < 3 || p.compare(0, 2, "*.") != 0) return {};
  const std::string extension = p.substr(2);
  // "*.*" leaves "*", and "*.tar.gz" leaves "tar.gz" with a dot, so neither gives a suffix.
  if (extension.find_first_of("*?[]./\\") != std::string::npos) return {};
  return Q(extension);
}

// The host's width, and the height of its file-view part in pixels; show adds the panel and
// caption heights to the latter.
constexpr int kDialogWidth = 760;
constexpr int kViewHeight = 420;
// Pads the caption, the bottom of the panel and the left side of every control.
constexpr int kPanelMargin = 8;

}  // namespace

struct FileDialog::Impl {
  // The frameless window whose widget hosts the caption, the dialog and the panel.
  std::unique_ptr<Window> window;
  // QPointer reads null once Qt deletes the widget, so a null dialog means there is no usable
  // dialog.
  QPointer<QFileDialog> dialog;
  QPointer<QWidget> panel;
  QPointer<QLabel> caption;
  // Context of every connection below, so deleting it disconnects them.
  std::unique_ptr<QObject> guard;  // receiver of the posted callbacks
  // Posted calls hold a weak_ptr to this; the destructor resets it, and any call still queued then
  // does nothing.
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
  // Keyed by Key(name); a control deleted elsewhere reads as null.
  std::map<std::string, QPointer<QWidget>> controls;
  Callbacks callbacks;
  // True from show until the finished signal; it gates the callbacks, finish, confirm and
  // selectAll.
  bool open = false;
  bool openMode = false;
  bool multiple = false;
  std::vector<std::string> chosen;
  // It keeps a file selected again from being reported twice; show clears it.
  std::string lastFile;           // the file last reported as chosen
  // Parallel to the name filters that setFilters builds.
  std::vector<QString> suffixes;  // the extension of each filter, in order

  // Runs the callback at the next message pump, unless the dialog is gone.
  template <class F>
  void Post(F call) {
    // The queued connection delays the call until control returns to the event loop, so a callback
    // never runs inside a Qt signal.
    QMetaObject::invokeMethod(
        guard.get(),
        [token = std::weak_ptr<bool>(alive), call = std::move(call)] {
          if (!token.expired()) call();
        },
        Qt::QueuedConnection);
  }

  QWidget* Control(const std::string& name) const {
    // Null for an unknown name and for a control that has been deleted.
    const auto found = controls.find(Key(name));
    return found == controls.end() ? nullptr : found->second.data();
  }

  void FitPanel() {
    int bottom = 0;
    for (const auto& [key, control] : controls) {
      // QRect::bottom is inclusive: a control at top 10 and 20 high gives bottom() 29, so bottom
      // becomes 30 and the panel 38 high.
      if (control) bottom = std::max(bottom, control->geometry().bottom() + 1);
    }
    // With no controls the panel takes no height and is hidden.
    panel->setFixedHeight(bottom > 0 ? bottom + kPanelMargin : 0);
    panel->setVisible(bottom > 0);
  }

  // A save dialog takes one typed name; an open dialog one or several
  // existing files.
  void ApplyMode() {
    if (!dialog) return;
    // Both setters call this, so the order of setOpenMode and setMultiSelection does not matter.
    dialog->setAcceptMode(openMode ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog->setFileMode(!openMode  ? QFileDialog::AnyFile
                        : multiple ? QFileDialog::ExistingFiles
                                   : QFileDialog::ExistingFile);
  }

  // The view that shows the folder now (list or details).
  QAbstractItemView* View() const {
    // These object names come from the children of Qt's non-native dialog.
    for (const char* name : {"listView", "treeView"}) {
      auto* view = dialog->findChild<QAbstractItemView*>(QLatin1String(name));
      if (view && view->isVisible()) return view;
    }
    // When neither view is visible it falls back to the list view, or null if no such child
    // exists.
    return dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"));
  }

  // The details view's columns as wide as their headers and the rows they
  // show, so that sizes and dates are not cut.
  void FitColumns() {
    auto* tree = dialog ? dialog->findChild<QTreeView*>(QStringLiteral("treeView")) : nullptr;
    if (tree == nullptr || tree->header() == nullptr) return;
    // A one-off fit: later changes of contents do not resize the columns again.
    tree->header()->resizeSections(QHeaderView::ResizeToContents);
  }

  std::vector<std::string> Current() const {
    std::vector<std::string> files;
    for (const QString& file : dialog->selectedFiles()) {
      // An open dialog leaves folders out of the result; a save dialog returns what selectedFiles
      // gives.
      if (openMode && QFileInfo(file).isDir()) continue;
      files.push_back(S(file));
    }
    return files;
  }
};

FileDialog::FileDialog() : m_d(std::make_unique<Impl>()) {
  // Without a GUI application the Impl stays empty: usable is false and each method that checks
  // the dialog or the window does nothing.
  if (!platform::gfx::ensureGuiApplication()) return;
  // Made before the connections below, which use it as their context.
  m_d->guard = std::make_unique<QObject>();
  Window::Options options;
  options.taskbar = false;
  options.background = 0xF0F0F0;
  m_d->window = std::make_unique<Window>(options);
  QWidget* host = detail::widgetOf(m_d->window->handle());
  // Without a host widget the dialog is never built, so the object stays unusable.
  if (host == nullptr) return;
  auto* layout = new QVBoxLayout(host);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // The window has no frame: the title shows as a line at the top.
  auto* caption = new QLabel(host);
  caption->setContentsMargins(kPanelMargin, kPanelMargin / 2, kPanelMargin, 0);
  QFont bold = caption->font();
  bold.setBold(true);
  caption->setFont(bold);
  // Hidden until setTitle gives a non-empty title.
  caption->hide();
  layout->addWidget(caption);
  auto* dialog = new QFileDialog(host, Qt::Widget);
  // A non-native dialog is a tree of widgets that can sit in the host's layout and be searched
  // with findChild.
  dialog->setOption(QFileDialog::DontUseNativeDialog, true);
  dialog->setOption(QFileDialog::HideNameFilterDetails, true);
  dialog->setWindowFlags(Qt::Widget);
  // Save mode, to match openMode and multiple being false.
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->setSizeGripEnabled(false);
  layout->addWidget(dialog, 1);
  auto* panel = new QWidget(host);
  layout->addWidget(panel);
  m_d->dialog = dialog;
  m_d->panel = panel;
  m_d->caption = caption;
  m_d->FitPanel();
  setPlacesBar(false);
  // A first size only; show computes the height again from the panel and the caption.
  host->resize(kDialogWidth, kViewHeight);
  if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
    host->setFocusProxy(name);

  Impl* d = m_d.get();
  // A typed name without an extension takes that of the chosen filter.
  QObject::connect(dialog, &QFileDialog::filterSelected, d->guard.get(), [d](const QString& f) {
    // Filters "Mixes (*.mix)" and "All (*)" give suffixes {"mix", ""}: choosing All sets no
    // default suffix. With no filters the list holds only "(*)" and suffixes is empty, so index 0
    // is out of range and the suffix is empty.
    const int index = int(d->dialog->nameFilters().indexOf(f));
    d->dialog->setDefaultSuffix(
        index >= 0 && size_t(index) < d->suffixes.size() ? d->suffixes[size_t(index)] : QString());
  });
  QObject::connect(dialog, &QFileDialog::directoryEntered, d->guard.get(), [d](const QString& f) {
    d->Post([d, folder = S(f)] {
      // A folder is reported only while the dialog is open; show reports the starting folder
      // itself.
      if (d->open && d->callbacks.folderChanged) d->callbacks.folderChanged(folder);
    });
  });
  // A file becomes the chosen one when the selection in the folder view
  // changes, by the user or by selectFile; the list and the details view
  // share one selection.
  auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
  if (list != nullptr && list->selectionModel() != nullptr) {
    QObject::connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, d->guard.get(),
                     [d] {
                       for (const QString& f : d->dialog->selectedFiles()) {
                         // Folders in the selection are skipped; only the first regular file
                         // counts, and the rest of a multiple selection goes unreported.
                         if (!QFileInfo(f).isFile()) continue;
                         // The selection model may signal again for the same file.
                         if (S(f) == d->lastFile) return;
                         d->lastFile = S(f);
                         // lastFile is set even while the dialog is closed, as setDefaultFile can
                         // select a file then, but the posted call reports only while open.
                         d->Post([d, file = d->lastFile] {
                           if (d->open && d->callbacks.fileChanged) d->callbacks.fileChanged(file);
                         });
                         return;
                       }
                     });
  }
  // The columns are fitted once a folder's entries are read and when the
  // details view is chosen.
  if (auto* model = dialog->findChild<QFileSystemModel*>())
    QObject::connect(model, &QFileSystemModel::directoryLoaded, d->guard.get(),
                     [d] { d->FitColumns(); });
  if (auto* details = dialog->findChild<QToolButton*>(QStringLiteral("detailModeButton")))
    QObject::connect(details, &QToolButton::clicked, d->guard.get(), [d] { d->FitColumns(); });
  QObject::connect(dialog, &QDialog::finished, d->guard.get(), [d](int result) {
    // Ignores a finished signal while the dialog is not open, so the result is recorded and
    // reported once.
    if (!d->open) return;
    d->open = false;
    const bool ok = result == QDialog::Accepted;
    // Read before the window hides; a cancelled dialog records no files.
    d->chosen = ok ? d->Current() : std::vector<std::string>();
    d->window->hide();
    // A closed dialog is no longer found by its title.
    d->window->setTitle({});
    // The view stays for the next show.
    d->dialog->setVisible(true);
    // Posted, so the owner may destroy the dialog or open it again from the callback.
    d->Post([d, ok] {
      if (d->callbacks.finished) d->callbacks.finished(ok);
    });
  });
}

// The owner may destroy the dialog from within one of its callbacks, which
// runs on the guard: the guard goes later, the callbacks still due go now.
FileDialog::~FileDialog() {
  // The token goes first so that callbacks still queued are skipped.
  m_d->alive.reset();
  // The destructor may run inside a call on the guard, so the guard is deleted later, once that
  // call has returned.
  if (m_d->guard) m_d->guard.release()->deleteLater();
  m_d->window.reset();
}

// True once the constructor built the dialog, and while that widget still exists.
bool FileDialog::usable() const { return bool(m_d->dialog); }

void FileDialog::setCallbacks(Callbacks callbacks) { m_d->callbacks = std::move(callbacks); }

void FileDialog::setOpenMode(bool open) {
  m_d->openMode = open;
  m_d->ApplyMode();
}

void FileDialog::setMultiSelection(bool multiple) {
  m_d->multiple = multiple;
  m_d->ApplyMode();
}

void FileDialog::setPlacesBar(bool shown) {
  if (!m_d->dialog) return;
  if (auto* bar = m_d->dialog->findChild<QWidget*>(QStringLiteral("sidebar")))
    bar->setVisible(shown);
}

void FileDialog::setTitle(const std::string& title) {
  // The window's title is what findWindowByTitle matches; the finished handler clears it while the
  // caption keeps its text.
  if (m_d->window) m_d->window->setTitle(title);
  if (m_d->caption) {
    m_d->caption->setText(Q(title));
    // An empty title hides the caption line, which show then leaves out of the height.
    m_d->caption->setVisible(!title.empty());
  }
}

void FileDialog::setFilters(const std::vector<Filter>& filters) {
  if (!m_d->dialog) return;
  QStringList list;
  for (const Filter& filter : filters) {
    QStringList patterns;
    for (const std::string& p : filter.patterns) patterns << Pattern(p);
    // {"Mixes", {"*.mix", "*.*"}} gives "Mixes (*.mix *)"; HideNameFilterDetails shows only the
    // description in the filter list.
    list << Q(filter.description) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                QLatin1Char(')');
  }
  // With no filters every file shows and no suffix applies.
  if (list.isEmpty()) list << QStringLiteral("(*)");
  m_d->suffixes.clear();
  for (const Filter& filter : filters) m_d->suffixes.push_back(Suffix(filter.patterns));
  m_d->dialog->setNameFilters(list);
  // setNameFilters selects the first filter, so its suffix applies until filterSelected changes
  // it.
  m_d->dialog->setDefaultSuffix(m_d->suffixes.empty() ? QString() : m_d->suffixes.front());
}

void FileDialog::setFolder(const std::string& folder) {
  // An empty path or one that is not an existing folder leaves the folder as it is.
  if (m_d->dialog && !folder.empty() && QFileInfo(Q(folder)).isDir())
    m_d->dialog->setDirectory(Q(folder));
}

void FileDialog::setDefaultFile(const std::string& path) {
  if (!m_d->dialog || path.empty()) return;
  const QFileInfo info(Q(path));
  if (info.isDir()) {
    m_d->dialog->setDirectory(info.absoluteFilePath());
    return;
  }
  // "docs/song.mix" moves to docs when that folder exists and selects "song.mix", which fills the
  // name field; if docs is missing, the dialog stays in the current folder.
  if (info.absoluteDir().exists()) m_d->dialog->setDirectory(info.absolutePath());
  m_d->dialog->selectFile(info.fileName());
}

void FileDialog::addControl(const std::string& name, Kind kind, const platform::gfx::Rect& rect,
                            const std::string& text, bool framed, const std::string& tip) {
  if (!m_d->panel) return;
  const std::string key = Key(name);
  // Adding a name again, in any letter case, replaces the older control.
  if (QWidget* old = m_d->Control(name)) delete old;
  QWidget* control = nullptr;
  Impl* d = m_d.get();
  switch (kind) {
    case Kind::Static: {
      auto* label = new QLabel(Q(text), m_d->panel);
      if (framed) label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      control = label;
      break;
    }
    case Kind::Button: {
      auto* button = new QPushButton(Q(text), m_d->panel);
      // Keeps a panel button from becoming the default button that Return presses.
      button->setAutoDefault(false);
      // Callbacks receive the name as given here, not the upper-cased key.
      QObject::connect(button, &QPushButton::clicked, d->guard.get(), [d, name] {
        d->Post([d, name] {
          if (d->callbacks.buttonClicked) d->callbacks.buttonClicked(name);
        });
      });
      control = button;
      break;
    }
    case Kind::Edit: {
      auto* edit = new QLineEdit(Q(text), m_d->panel);
      edit->setFrame(true);
      control = edit;
      break;
    }
    case Kind::CheckBox: {
      auto* box = new QCheckBox(Q(text), m_d->panel);
      QObject::connect(box, &QCheckBox::clicked, d->guard.get(), [d, name](bool on) {
        d->Post([d, name, on] {
          if (d->callbacks.checkBoxClicked) d->callbacks.checkBoxClicked(name, on);
        });
      });
      control = box;
      break;
    }
    case Kind::ComboBox: {
      auto* combo = new QComboBox(m_d->panel);
      if (!text.empty()) combo->addItem(Q(text));
      // activated comes only from a user's choice (or pickEntry), not from setCurrentIndex.
      QObject::connect(combo, QOverload<int>::of(&QComboBox::activated), d->guard.get(),
                       [d, name](int) {
                         d->Post([d, name] {
                           if (d->callbacks.comboBoxChanged) d->callbacks.comboBoxChanged(name);
                         });
                       });
      control = combo;
      break;
    }
    case Kind::ListBox: {
      auto* list = new QListWidget(m_d->panel);
      if (!text.empty()) list->addItem(Q(text));
      QObject::connect(list, &QListWidget::itemClicked, d->guard.get(), [d, name] {
        d->Post([d, name] {
          if (d->callbacks.listBoxChanged) d->callbacks.listBoxChanged(name);
        });
      });
      control = list;
      break;
    }
  }
  control->setObjectName(Q(name));
  control->setToolTip(Q(tip));
  // rect is in panel coordinates shifted right by the margin: left 0, top 4, 80 x 20 gives (8, 4,
  // 80, 20); negative sizes become 0.
  control->setGeometry(rect.left + kPanelMargin, rect.top, std::max(rect.width(), 0),
                       std::max(rect.height(), 0));
  control->show();
  m_d->controls[key] = control;
  m_d->FitPanel();
}

bool FileDialog::setControlText(const std::string& name, const std::string& text) {
  QWidget* c = m_d->Control(name);
  // QLabel is tested before QAbstractButton, which also covers check boxes.
  if (auto* label = qobject_cast<QLabel*>(c)) {
    label->setText(Q(text));
  } else if (auto* button = qobject_cast<QAbstractButton*>(c)) {
    button->setText(Q(text));
  } else if (auto* edit = qobject_cast<QLineEdit*>(c)) {
    edit->setText(Q(text));
  } else if (auto* combo = qobject_cast<QComboBox*>(c)) {
    // For a combo or list box the text selects a matching entry and adds none; with no match the
    // call still returns true.
    const int at = combo->findText(Q(text));
    if (at >= 0) combo->setCurrentIndex(at);
  } else if (auto* list = qobject_cast<QListWidget*>(c)) {
    const auto found = list->findItems(Q(text), Qt::MatchExactly);
    if (!found.isEmpty()) list->setCurrentItem(found.front());
  } else {
    return false;
  }
  return true;
}

std::string FileDialog::controlText(const std::string& name) const {
  QWidget* c = m_d->Control(name);
  if (auto* label = qobject_cast<QLabel*>(c)) return S(label->text());
  if (auto* button = qobject_cast<QAbstractButton*>(c)) return S(button->text());
  if (auto* edit = qobject_cast<QLineEdit*>(c)) return S(edit->text());
  if (auto* combo = qobject_cast<QComboBox*>(c)) return S(combo->currentText());
  if (auto* list = qobject_cast<QListWidget*>(c))
    return list->currentItem() ? S(list->currentItem()->text()) : std::string();
  return {};
}

bool FileDialog::setChecked(const std::string& name, bool on) {
  auto* box = qobject_cast<QCheckBox*>(m_d->Control(name));
  if (box) box->setChecked(on);
  return box != nullptr;
}

bool FileDialog::checked(const std::string& name) const {
  auto* box = qobject_cast<QCheckBox*>(m_d->Control(name));
  return box != nullptr && box->isChecked();
}

bool FileDialog::addItem(const std::string& name, const std::string& text) {
  QWidget* c = m_d->Control(name);
  if (auto* combo = qobject_cast<QComboBox*>(c)) {
    // Appends, leaving the current entry as it is.
    combo->addItem(Q(text));
  } else if (auto* list = qobject_cast<QListWidget*>(c)) {
    list->addItem(Q(text));
  } else {
    return false;
  }
  return true;
}

bool FileDialog::setCurrentIndex(const std::string& name, int32_t index) {
  QWidget* c = m_d->Control(name);
  if (auto* combo = qobject_cast<QComboBox*>(c)) {
    // An index outside the entries clears the current one: three items with index 3 give -1. No
    // callback follows; pickEntry raises one.
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
  } else if (auto* list = qobject_cast<QListWidget*>(c)) {
    list->setCurrentRow(index >= 0 && index < list->count() ? index : -1);
  } else {
    return false;
  }
  return true;
}

int32_t FileDialog::currentIndex(const std::string& name) const {
  QWidget* c = m_d->Control(name);
  if (auto* combo = qobject_cast<QComboBox*>(c)) return combo->currentIndex();
  if (auto* list = qobject_cast<QListWidget*>(c)) return list->currentRow();
  return -1;
}

bool FileDialog::setDropDownHeight(const std::string& name, int32_t height) {
  auto* combo = qobject_cast<QComboBox*>(m_d->Control(name));
  if (combo == nullptr) return false;
  // Rows are the font height plus two pixels: a font 14 high and a height of 200 give 16-pixel
  // rows and 12 visible items; at least 1 item is kept.
  const int row = std::max(combo->fontMetrics().height() + 2, 1);
  combo->setMaxVisibleItems(std::max(1, height / row));
  return true;
}

void FileDialog::show() {
  // Showing an open dialog again does nothing.
  if (!m_d->dialog || m_d->open) return;
  m_d->open = true;
  m_d->chosen.clear();
  // Cleared so that the first file selected in this session is reported even if it was the last
  // one before.
  m_d->lastFile.clear();
  QWidget* host = detail::widgetOf(m_d->window->handle());
  const int height = kViewHeight + m_d->panel->height() +
                     (m_d->caption->isVisibleTo(host) ? m_d->caption->sizeHint().height() : 0);
  host->resize(kDialogWidth, height);
  QRect screen(0, 0, kDialogWidth, height);
  if (QScreen* primary = QGuiApplication::primaryScreen()) screen = primary->geometry();
  // Centred: a 1920 x 1080 screen and a height of 500 give (580, 290); without a primary screen
  // the fallback rectangle puts it at (0, 0).
  m_d->window->setGeometry(screen.left() + (screen.width() - kDialogWidth) / 2,
                           screen.top() + (screen.height() - height) / 2, kDialogWidth, height);
  m_d->window->show();
  m_d->window->raise();
  m_d->window->activate();
  m_d->window->setFocus();
  Impl* d = m_d.get();
  const std::string folder = S(m_d->dialog->directory().absolutePath());
  d->Post([d, folder] {
    if (!d->open) return;
    if (d->callbacks.shown) d->callbacks.shown();
    // Checked again, as the shown callback may finish the dialog.
    if (d->open && d->callbacks.folderChanged) d->callbacks.folderChanged(folder);
  });
}

bool FileDialog::isOpen() const { return m_d->open; }

void FileDialog::finish(bool ok) {
  if (!m_d->dialog || !m_d->open) return;
  // Through the base: the file dialog's own done is not public.
  static_cast<QDialog*>(m_d->dialog.data())->done(ok ? QDialog::Accepted : QDialog::Rejected);
}

void FileDialog::selectAll() {
  if (!m_d->dialog || !m_d->open) return;
  // Selects every entry of the view now showing.
  if (QAbstractItemView* view = m_d->View()) view->selectAll();
}

std::vector<std::string> FileDialog::selectedFiles() const {
  if (!m_d->dialog) return {};
  // Live while open; after closing, the files recorded when it finished, empty if it was
  // cancelled.
  return m_d->open ? m_d->Current() : m_d->chosen;
}

int32_t FileDialog::handle() const { return m_d->window ? m_d->window->handle() : 0; }

void FileDialog::typeFileName(const std::string& text) {
  if (!m_d->dialog) return;
  // Sets the name field's text whether or not the dialog is open; nothing is confirmed.
  if (auto* name = m_d->dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
    name->setText(Q(text));
}

void FileDialog::confirm() {
  // accept is virtual, so the file dialog's own accept runs; it may leave the dialog open when the
  // typed name does not fit the mode.
  if (m_d->dialog && m_d->open) static_cast<QDialog*>(m_d->dialog.data())->accept();
}

void FileDialog::clickControl(const std::string& name) {
  // click emits clicked as a user's click would, so the posted callback follows; a check box also
  // toggles.
  if (auto* button = qobject_cast<QAbstractButton*>(m_d->Control(name))) button->click();
}

void FileDialog::pickEntry(const std::string& name, int32_t index) {
  QWidget* c = m_d->Control(name);
  if (auto* combo = qobject_cast<QComboBox*>(c)) {
    combo->setCurrentIndex(index);
    // Emitted by hand, because setCurrentIndex alone does not raise activated and so would reach
    // no callback.
    Q_EMIT combo->activated(index);
  } else if (auto* list = qobject_cast<QListWidget*>(c)) {
    list->setCurrentRow(index);
    // A row with no item raises no signal.
    if (QListWidgetItem* item = list->item(index)) Q_EMIT list->itemClicked(item);
  }
}

}  // namespace platform::win
