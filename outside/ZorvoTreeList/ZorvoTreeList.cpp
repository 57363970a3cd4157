/*
 * Implements named multi-column report lists on QTreeWidget for a caller that passes Windows-1252
 * texts and plain integers. A process-wide Library maps names to List records and remembers the
 * current list for the routines that take no name. Each List owns its view and an InputRelay event
 * filter. CreateExtendedListVB makes a new list current and SwitchToListVB changes that choice.
 * The relay copies mouse and key input to the view's parent widget, recording the pressed row
 * first so the parent can query it. Every routine checks that its list, row and column exist and
 * otherwise returns without changing anything.
 */
#include "ZorvoTreeList/ZorvoTreeList.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QScrollBar>
#include <QTreeWidget>
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gfx/GuiApp.h"
#include "window/events/InputState.h"
#include "zvac/texts/ZvCp1252.h"

namespace zorvotreelist {
namespace {

// Style bits: 16384 hides the header and 4 selects single selection; the code reads no other bit.
constexpr int32_t kNoHeaderStyle = 16384;
constexpr int32_t kSingleSelectionStyle = 4;
// Icon numbers 0..1023 are accepted, which caps how far the icon vector can grow.
constexpr int32_t kMostIcons = 1024;

QString FromText(const char* text) {
  return text != nullptr ? QString::fromStdString(zvac::Cp1252ToUtf8(text)) : QString();
}

std::string ToText(const QString& text) { return zvac::Utf8ToCp1252(text.toStdString()); }

// Only the low 16 bits count as the truth value, so 0x10000 is false while 1 and -1 are true.
bool Flag16(int32_t value) { return (value & 0xFFFF) != 0; }

// Each channel is clamped on its own, so (300, -5, 128) becomes (255, 0, 128).
QColor Colour(int32_t red, int32_t green, int32_t blue) {
  return QColor(std::clamp(red, 0, 255), std::clamp(green, 0, 255), std::clamp(blue, 0, 255));
}

// A font of the face at a height in pixels; an empty face or a height of 0
// keeps what the view has.
QFont Font(const QFont& base, const char* face, int32_t height, int32_t italic, int32_t bold) {
  QFont font = base;
  const QString name = FromText(face);
  if (!name.isEmpty()) font.setFamily(name);
  // Pixel heights above 2048 are capped at 2048.
  if (height > 0) font.setPixelSize(std::min(height, 2048));
  font.setItalic(Flag16(italic));
  font.setBold(Flag16(bold));
  return font;
}

// Mouse and key input over the list goes on to the parent window as its own.
class InputRelay : public QObject {
 public:
  InputRelay(QTreeWidget* view, int32_t* lastClicked) : m_view(view), m_lastClicked(lastClicked) {}
  // Runs for both the view and its viewport. It forwards a copy of the input to the parent and
  // returns false, so the view still handles the original event for selection and scrolling.
  bool eventFilter(QObject* o, QEvent* e) override {
    // Only input: the view is not touched while it is being destroyed.
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseMove:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
        break;
      default:
        return false;
    }
    // The QPointer turns null once the view is gone, and a view without a parent has nowhere to
    // forward input.
    QWidget* parent = m_view ? m_view->parentWidget() : nullptr;
    if (parent == nullptr) return false;
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(e);
        auto* source = static_cast<QWidget*>(o);
        // The clicked row is stored before the copy is sent, so the parent's handler for this same
        // press already reads it. A press below the last row stores -1.
        if (e->type() == QEvent::MouseButtonPress) {
          // The press point is mapped from the receiving widget (view or viewport) into viewport
          // coordinates, which itemAt expects.
          QTreeWidgetItem* item =
              m_view->itemAt(m_view->viewport()->mapFrom(source, m->position().toPoint()));
          *m_lastClicked = item != nullptr ? m_view->indexOfTopLevelItem(item) : -1;
        }
        // The copy carries the position in the parent's coordinates, so the parent receives it as
        // input on itself.
        const QPointF at = source->mapTo(parent, m->position().toPoint());
        QMouseEvent copy(e->type(), at, m->globalPosition(), m->button(), m->buttons(),
                         m->modifiers());
        QCoreApplication::sendEvent(parent, &copy);
        return false;
      }
      case QEvent::KeyPress:
      case QEvent::KeyRelease: {
        auto* k = static_cast<QKeyEvent*>(e);
        QKeyEvent copy(e->type(), k->key(), k->modifiers(), k->nativeScanCode(),
                       k->nativeVirtualKey(), k->nativeModifiers(), k->text(), k->isAutoRepeat());
        // The synthetic key receiver is set to the parent only for the length of this send and is
        // cleared right after it.
        platform::win::detail::setSyntheticKeyReceiver(parent);
        QCoreApplication::sendEvent(parent, &copy);
        platform::win::detail::setSyntheticKeyReceiver(nullptr);
        return false;
      }
      default:
        return false;
    }
  }

 private:
  // QPointer rather than a raw pointer, so a view deleted along with its parent reads as null.
  QPointer<QTreeWidget> m_view;
  // Points into the owning List's lastClicked field, which lives as long as the List that installs
  // this relay.
  int32_t* m_lastClicked;
};

// One list: its view, its relay, the last pressed row, the fixed row height (0 lets the font
// decide) and its icons by number.
struct List {
  QPointer<QTreeWidget> view;
  std::unique_ptr<InputRelay> relay;
  int32_t lastClicked = -1;
  int32_t rowHeight = 0;
  std::vector<QIcon> icons;

  // The view may already have been deleted with its parent, which leaves the pointer null.
  // Otherwise the filters are removed before the view is deleted, so no event reaches the relay
  // during the deletion; the relay member is destroyed after this body.
  ~List() {
    if (!view) return;
    view->viewport()->removeEventFilter(relay.get());
    view->removeEventFilter(relay.get());
    delete view.data();
  }
  int32_t Count() const { return view ? view->topLevelItemCount() : 0; }
  // Any number outside 0..count-1, negatives included, gives null, and the item routines use this
  // to refuse bad numbers.
  QTreeWidgetItem* Item(int32_t item) const {
    return view && item >= 0 && item < Count() ? view->topLevelItem(item) : nullptr;
  }
  // A height of 0 leaves the row's own size hint, so the font decides.
  void SizeRow(QTreeWidgetItem* item) const {
    if (rowHeight > 0) item->setSizeHint(0, QSize(0, rowHeight));
  }
};

struct Library {
  std::map<std::string, std::unique_ptr<List>> lists;
  List* current = nullptr;

  // A list whose view has been destroyed counts as unknown even though its record remains in the
  // map.
  List* Named(const char* name) {
    if (name == nullptr) return nullptr;
    const auto it = lists.find(name);
    return it != lists.end() && it->second->view ? it->second.get() : nullptr;
  }
  // The same rule applies to the current list.
  List* Current() const { return current != nullptr && current->view ? current : nullptr; }
};

Library& TheLibrary() {
  static Library library;
  return library;
}

}  // namespace

QTreeWidget* ListView(const char* name) {
  List* list = TheLibrary().Named(name);
  return list != nullptr ? list->view.data() : nullptr;
}

}  // namespace zorvotreelist

using zorvotreelist::List;
using zorvotreelist::TheLibrary;
namespace ztl = zorvotreelist;

extern "C" {

void CreateExtendedListVB(const char* name, int32_t parent, int32_t left, int32_t top,
                          int32_t width, int32_t height, int32_t style, int32_t, int32_t,
                          const char* picture) {
  // Needs a name and a running Qt application, and the parent handle must map to an existing
  // widget.
  if (name == nullptr || !platform::gfx::ensureGuiApplication()) return;
  QWidget* host = platform::win::detail::widgetOf(parent);
  if (host == nullptr) return;
  auto list = std::make_unique<List>();
  auto* view = new QTreeWidget(host);
  list->view = view;
  view->setRootIsDecorated(false);
  view->setItemsExpandable(false);
  view->setAllColumnsShowFocus(true);
  // Non-uniform row heights let the size hints from SetItemHeightVB take effect.
  view->setUniformRowHeights(false);
  // Columns start at zero and are added only through InsertColumnVB.
  view->setColumnCount(0);
  view->setSelectionMode((style & ztl::kSingleSelectionStyle) != 0
                             ? QAbstractItemView::SingleSelection
                             : QAbstractItemView::ExtendedSelection);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  view->header()->setVisible((style & ztl::kNoHeaderStyle) == 0);
  view->header()->setStretchLastSection(false);
  view->setGeometry(left, top, std::max(0, width), std::max(0, height));
  // Mouse tracking lets moves without a pressed button reach the relay, and through it the parent.
  view->viewport()->setMouseTracking(true);
  const QString background = ztl::FromText(picture);
  if (!background.isEmpty()) {
    // A picture that fails to load leaves the palette unchanged.
    const QPixmap pixmap(background);
    if (!pixmap.isNull()) {
      QPalette p = view->palette();
      p.setBrush(QPalette::Base, QBrush(pixmap));
      view->setPalette(p);
    }
  }
  list->relay = std::make_unique<ztl::InputRelay>(view, &list->lastClicked);
  // Both filters are needed: mouse input arrives at the viewport and key input at the view.
  view->viewport()->installEventFilter(list->relay.get());
  view->installEventFilter(list->relay.get());
  view->show();
  ztl::Library& library = TheLibrary();
  // operator[] creates an empty slot for a new name. For a known name, current is cleared first if
  // it points to the old List, which the assignment below destroys together with its view.
  auto& slot = library.lists[name];
  if (library.current == slot.get()) library.current = nullptr;
  slot = std::move(list);
  library.current = slot.get();
}

void InitImageListVB(const char* name, int32_t width, int32_t height, int32_t, int32_t, int32_t,
                     int32_t) {
  // Icon sizes are clamped to 1..256 pixels per side.
  if (List* list = TheLibrary().Named(name))
    list->view->setIconSize(QSize(std::clamp(width, 1, 256), std::clamp(height, 1, 256)));
}

void AddIconVB(const char* name, const char* path, int32_t* number) {
  List* list = TheLibrary().Named(name);
  if (list == nullptr || number == nullptr || *number < 0 || *number >= ztl::kMostIcons) return;
  // The vector grows up to the highest number added so far, and the gaps hold null icons; adding
  // number 3 first leaves 0..2 empty.
  if (size_t(*number) >= list->icons.size()) list->icons.resize(size_t(*number) + 1);
  list->icons[size_t(*number)] = QIcon(QPixmap(ztl::FromText(path)));
}

int32_t InsertColumnVB(int32_t, const char* title, int32_t width, int32_t index, const char* font,
                       int32_t, int32_t fontHeight, int32_t italic, int32_t bold, int32_t red,
                       int32_t green, int32_t blue, const char* picture, int32_t, int32_t, int32_t,
                       int32_t backRed, int32_t backGreen, int32_t backBlue) {
  List* list = TheLibrary().Current();
  if (list == nullptr) return 0;
  // Current() has already ensured that the view is alive.
  QTreeWidget* view = list->view;
  const int32_t count = view->columnCount();
  // An index equal to the count appends. With two columns, index 2 appends and index 5 is refused.
  if (index < 0 || index > count) return 0;
  // The header item keeps one text per column: the new column's entries go
  // in at its place.
  QTreeWidgetItem* header = view->headerItem();
  QStringList titles;
  for (int32_t c = 0; c < count; ++c) titles << header->text(c);
  titles.insert(index, ztl::FromText(title));
  // Widening first gives every row a cell at the new last index before the texts shift right.
  // Inserting at 1 among A and B moves B to 2 and empties 1.
  view->setColumnCount(count + 1);
  for (int32_t i = 0; i < view->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = view->topLevelItem(i);
    for (int32_t c = count; c > index; --c) item->setText(c, item->text(c - 1));
    item->setText(index, QString());
  }
  // setHeaderLabels rewrites all header texts at once, so the header item is fetched again before
  // it gets its font and colours.
  view->setHeaderLabels(titles);
  header = view->headerItem();
  header->setFont(index, ztl::Font(view->font(), font, fontHeight, italic, bold));
  header->setForeground(index, ztl::Colour(red, green, blue));
  const QPixmap pixmap(ztl::FromText(picture));
  if (!pixmap.isNull()) {
    // A picture that loads takes priority over the background colour.
    header->setBackground(index, QBrush(pixmap));
  } else {
    header->setBackground(index, ztl::Colour(backRed, backGreen, backBlue));
  }
  view->setColumnWidth(index, std::clamp(width, 0, 32767));
  // Returns the new count, so a success is always at least 1 and 0 means the insertion was
  // refused.
  return view->columnCount();
}

void SwitchToListVB(const char* name) {
  ztl::Library& library = TheLibrary();
  if (List* list = library.Named(name)) library.current = list;
}

void SetItemHeightVB(const char* name, int32_t height) {
  List* list = TheLibrary().Named(name);
  if (list == nullptr) return;
  // Clamped to 0..2048. A height of 0 resets every row to the default size hint.
  list->rowHeight = std::clamp(height, 0, 2048);
  for (int32_t i = 0; i < list->Count(); ++i) {
    QTreeWidgetItem* item = list->view->topLevelItem(i);
    item->setSizeHint(0, list->rowHeight > 0 ? QSize(0, list->rowHeight) : QSize());
  }
}

void InsertListItemVB(int32_t item, const char* text, int32_t icon, const char* font, int32_t,
                      int32_t fontHeight, int32_t italic, int32_t bold, int32_t red, int32_t green,
                      int32_t blue) {
  List* list = TheLibrary().Current();
  // Negative numbers insert nothing, and a number above the count is cut down so the row goes at
  // the end.
  if (list == nullptr || item < 0) return;
  auto* row = new QTreeWidgetItem;
  row->setText(0, ztl::FromText(text));
  // An icon number that is negative or beyond those added leaves the row without an icon.
  if (icon >= 0 && size_t(icon) < list->icons.size()) row->setIcon(0, list->icons[size_t(icon)]);
  const QFont f = ztl::Font(list->view->font(), font, fontHeight, italic, bold);
  const QColor c = ztl::Colour(red, green, blue);
  // With no columns yet, column 0 still gets the font and colour.
  for (int32_t col = 0; col < std::max(1, list->view->columnCount()); ++col) {
    row->setFont(col, f);
    row->setForeground(col, c);
  }
  list->SizeRow(row);
  list->view->insertTopLevelItem(std::min(item, list->Count()), row);
}

void SetListItemFontVB(int32_t item, const char* font, int32_t, int32_t fontHeight, int32_t italic,
                       int32_t bold) {
  List* list = TheLibrary().Current();
  QTreeWidgetItem* row = list != nullptr ? list->Item(item) : nullptr;
  if (row == nullptr) return;
  const QFont f = ztl::Font(list->view->font(), font, fontHeight, italic, bold);
  for (int32_t col = 0; col < std::max(1, list->view->columnCount()); ++col) row->setFont(col, f);
}

void SetListItemColorVB(int32_t item, int32_t red, int32_t green, int32_t blue) {
  List* list = TheLibrary().Current();
  QTreeWidgetItem* row = list != nullptr ? list->Item(item) : nullptr;
  if (row == nullptr) return;
  for (int32_t col = 0; col < std::max(1, list->view->columnCount()); ++col)
    row->setForeground(col, ztl::Colour(red, green, blue));
}

void SetListItemTextVB(int32_t item, int32_t column, const char* text) {
  List* list = TheLibrary().Current();
  QTreeWidgetItem* row = list != nullptr ? list->Item(item) : nullptr;
  // With no columns, column 0 still counts as valid.
  if (row == nullptr || column < 0 || column >= std::max(1, list->view->columnCount())) return;
  row->setText(column, ztl::FromText(text));
}

int32_t GetListItemTextVB(int32_t item, int32_t column, char* buffer, int32_t capacity) {
  // The buffer is emptied first, so any refusal below leaves the empty text.
  if (buffer != nullptr && capacity > 0) buffer[0] = 0;
  List* list = TheLibrary().Current();
  QTreeWidgetItem* row = list != nullptr ? list->Item(item) : nullptr;
  if (row == nullptr || column < 0 || column >= std::max(1, list->view->columnCount())) return 0;
  const std::string text = ztl::ToText(row->text(column));
  if (buffer != nullptr && capacity > 0) {
    // At most capacity - 1 bytes are copied and a terminator follows. Capacity 4 with "abcdefgh"
    // gives "abc", and the call still returns 8.
    const size_t n = std::min(text.size(), size_t(capacity) - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
  }
  // The result is the full text's byte count, capped to the int32 range.
  return int32_t(std::min<size_t>(text.size(), INT32_MAX));
}

void DeleteColumnVB(int32_t column) {
  List* list = TheLibrary().Current();
  if (list == nullptr) return;
  QTreeWidget* view = list->view;
  const int32_t count = view->columnCount();
  if (column < 0 || column >= count) return;
  QTreeWidgetItem* header = view->headerItem();
  QStringList titles;
  // The titles are rebuilt without the deleted column.
  for (int32_t c = 0; c < count; ++c)
    if (c != column) titles << header->text(c);
  for (int32_t i = 0; i < view->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = view->topLevelItem(i);
    // Texts to the right of the column move left by one place, and the shrinking column count
    // drops the last cell.
    for (int32_t c = column; c + 1 < count; ++c) item->setText(c, item->text(c + 1));
  }
  view->setColumnCount(count - 1);
  view->setHeaderLabels(titles);
}

void DeleteListItemVB(int32_t item) {
  List* list = TheLibrary().Current();
  if (list == nullptr || list->Item(item) == nullptr) return;
  // takeTopLevelItem detaches the row and hands its ownership here, so it is deleted.
  delete list->view->takeTopLevelItem(item);
  // The last pressed row is forgotten when it is the row just deleted.
  if (list->lastClicked == item) list->lastClicked = -1;
}

void SelectListItemVB(int32_t item) {
  List* list = TheLibrary().Current();
  QTreeWidgetItem* row = list != nullptr ? list->Item(item) : nullptr;
  if (row == nullptr) return;
  list->view->setCurrentItem(row);
  // The row becomes the current item and is also marked selected.
  row->setSelected(true);
}

int32_t GetSelectedListItemVB(const char* name) {
  List* list = TheLibrary().Named(name);
  if (list == nullptr) return -1;
  const QList<QTreeWidgetItem*> selected = list->view->selectedItems();
  // When several rows are selected, the first entry of selectedItems is reported.
  return selected.isEmpty() ? -1 : list->view->indexOfTopLevelItem(selected.front());
}

int32_t LastClickedListItemVB(const char* name) {
  List* list = TheLibrary().Named(name);
  return list != nullptr ? list->lastClicked : -1;
}

int32_t GetItemCountVB(const char* name) {
  List* list = TheLibrary().Named(name);
  return list != nullptr ? list->Count() : 0;
}

int32_t GetItemsPerPageVB(const char* name) {
  List* list = TheLibrary().Named(name);
  if (list == nullptr) return 0;
  int32_t row = list->rowHeight;
  // The first row's drawn height is preferred over the stored height, and the font height is the
  // last fallback. A 200-pixel viewport with 24-pixel rows gives 8.
  if (list->Count() > 0) row = list->view->visualItemRect(list->view->topLevelItem(0)).height();
  if (row <= 0) row = QFontMetrics(list->view->font()).height();
  return row > 0 ? list->view->viewport()->height() / row : 0;
}

void ScrollListVB(const char* name, int32_t x, int32_t y) {
  List* list = TheLibrary().Named(name);
  if (list == nullptr) return;
  QScrollBar* across = list->view->horizontalScrollBar();
  QScrollBar* down = list->view->verticalScrollBar();
  // Offsets are added in 64 bits and clamped to int32 so they cannot overflow; the scroll bar then
  // limits the result to its own range.
  across->setValue(
      int32_t(std::clamp<int64_t>(int64_t(across->value()) + x, INT32_MIN, INT32_MAX)));
  down->setValue(int32_t(std::clamp<int64_t>(int64_t(down->value()) + y, INT32_MIN, INT32_MAX)));
}

void ScrollLineVB(const char* name, int32_t, int32_t direction) {
  List* list = TheLibrary().Named(name);
  if (list == nullptr) return;
  int32_t step = list->rowHeight;
  if (list->Count() > 0) step = list->view->visualItemRect(list->view->topLevelItem(0)).height();
  // A row height of 0 still scrolls by one pixel.
  if (step <= 0) step = 1;
  QScrollBar* down = list->view->verticalScrollBar();
  // Only -1 scrolls up; any other direction scrolls down.
  down->setValue(down->value() + (direction == -1 ? -step : step));
}

void ScrollToTopVB(const char* name, int32_t) {
  if (List* list = TheLibrary().Named(name)) list->view->scrollToTop();
}

void ScrollToBottomVB(const char* name, int32_t) {
  if (List* list = TheLibrary().Named(name)) list->view->scrollToBottom();
}

void GetScrollRangeVB(const char* name, int32_t, int32_t* position, int32_t* range) {
  List* list = TheLibrary().Named(name);
  if (list == nullptr) return;
  const QScrollBar* down = list->view->verticalScrollBar();
  if (position != nullptr) *position = down->value();
  // With per-pixel scrolling, the maximum plus the page step is the whole height of the content.
  if (range != nullptr) *range = down->maximum() + down->pageStep();
}

void SetFocusVB(const char* name) {
  if (List* list = TheLibrary().Named(name)) list->view->setFocus(Qt::OtherFocusReason);
}

void ShowWindowVB(const char* name, int32_t) {
  if (List* list = TheLibrary().Named(name)) list->view->show();
}

// Clearing the map destroys every List and its view. current is reset first so it never names a
// destroyed list.
void UnloadAllVB() {
  ztl::Library& library = TheLibrary();
  library.current = nullptr;
  library.lists.clear();
}

}  // extern "C"
