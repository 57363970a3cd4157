/*
 * Backs a text box with a QLineEdit for one line or a QPlainTextEdit for several, created as a
 * child of the owner window's widget. Impl holds both as guarded pointers, with at most one set,
 * and widget returns whichever is alive; every method goes through it and does nothing when it is
 * null. A shared event filter reports keys and focus loss, and the textChanged signals report
 * edits. Font and colours are stored in members as well as applied, so their getters answer
 * without a widget, and the constructor applies the defaults through the same setters.
 */
#include "window/dialogs/TextBox.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFont>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <algorithm>
#include <cmath>

#include "gfx/GuiApp.h"
#include "window/Window.h"
#include "window/events/InputState.h"
#include "window/events/Keys.h"

namespace platform::win {

namespace {

QColor QtColour(platform::gfx::Colour c) {
  return QColor(platform::gfx::redOf(c), platform::gfx::greenOf(c), platform::gfx::blueOf(c));
}

// Example: the default 8.25 points gives 8.25 × 96 / 72 = 11.0, which rounds to 11 pixels. The
// clamp keeps zero, negative or huge sizes within 1 to 2048 pixels.
QFont QtFont(const TextBoxFont& f) {
  QFont font(QString::fromStdString(f.face));
  // Points at 96 pixels per inch, as whole pixels.
  const double pixels = std::clamp(f.points * 96.0 / 72.0, 1.0, 2048.0);
  font.setPixelSize(std::max(1, int(std::lround(pixels))));
  font.setBold(f.bold);
  font.setItalic(f.italic);
  font.setUnderline(f.underline);
  font.setStrikeOut(f.strikeOut);
  return font;
}

// Text margins of a one-line box above and below its line.
constexpr int kLineMargin = 1;

}  // namespace

// Tells the owner of keys and of the lost focus; installed on the control.
class TextBoxFilter : public QObject {
 public:
  explicit TextBoxFilter(TextBox& box) : m_box(box) {}
  // Returning the base filter's answer (false) lets every event still reach the control after the
  // owner has been told. Keys with no virtual code, where the mapping gives 0, are not reported.
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(e);
      const int32_t vk = virtualKeyFromQt(k->key(), k->modifiers() & Qt::KeypadModifier);
      if (vk != 0 && m_box.onKeyDown) {
        // The callback is copied before the call, so an owner that reassigns or clears onKeyDown
        // from inside it does not destroy the function while it runs.
        const auto keyDown = m_box.onKeyDown;
        keyDown(vk, shiftMaskFromQt(uint32_t(k->modifiers())));
      }
    } else if (e->type() == QEvent::FocusOut) {
      // The control's own context menu takes the focus only for a moment.
      if (static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason && m_box.onLostFocus) {
        const auto lost = m_box.onLostFocus;
        lost();
      }
    }
    return QObject::eventFilter(o, e);
  }

 private:
  TextBox& m_box;
};

// QPointer resets itself when its widget is deleted, for example together with the host window, so
// widget then returns null instead of a dangling pointer.
struct TextBox::Impl {
  QPointer<QLineEdit> line;
  QPointer<QPlainTextEdit> plain;
  std::unique_ptr<TextBoxFilter> filter;

  QWidget* widget() const {
    if (line) return line.data();
    if (plain) return plain.data();
    return nullptr;
  }
};

TextBox::TextBox(Window& owner, bool multiLine)
    : m_multiLine(multiLine), m_d(std::make_unique<Impl>()) {
  if (!platform::gfx::ensureGuiApplication()) return;
  QWidget* host = detail::widgetOf(owner.handle());
  if (host == nullptr) return;
  m_d->filter = std::make_unique<TextBoxFilter>(*this);
  if (multiLine) {
    auto* edit = new QPlainTextEdit(host);
    edit->setFrameShape(QFrame::NoFrame);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    edit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // The centring of the multi-line box lives in the document's default text option, which
    // applies to the text that setPlainText puts in.
    QTextOption option = edit->document()->defaultTextOption();
    option.setAlignment(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    edit->document()->setDefaultTextOption(option);
    edit->document()->setDocumentMargin(1);
    edit->setTabChangesFocus(true);
    edit->setAcceptDrops(false);  // drops go to the window
    // The edit is the context object, so the connection ends when the edit is deleted. The
    // callback is copied for the same reason as in the key filter.
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [this] {
      if (const auto change = onChange) change();
    });
    m_d->plain = edit;
  } else {
    auto* edit = new QLineEdit(host);
    edit->setFrame(false);
    edit->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    edit->setTextMargins(0, kLineMargin, 0, kLineMargin);
    edit->setAcceptDrops(false);
    // No limit of the platform's own beyond what a text box holds.
    edit->setMaxLength(65535);
    QObject::connect(edit, &QLineEdit::textChanged, edit, [this] {
      if (const auto change = onChange) change();
    });
    m_d->line = edit;
  }
  QWidget* w = m_d->widget();
  w->installEventFilter(m_d->filter.get());
  w->setAutoFillBackground(true);
  w->setFocusPolicy(Qt::StrongFocus);
  // Applies the member defaults now that a widget exists; before this the setters only stored
  // them.
  setFont(m_font);
  setBackground(m_background);
  setForeground(m_foreground);
  w->show();
}

// Callbacks are cleared and signals disconnected before the delete, so no change or focus event
// raised while the widget dies calls into this object.
TextBox::~TextBox() {
  onChange = nullptr;
  onKeyDown = nullptr;
  onLostFocus = nullptr;
  if (QWidget* w = m_d->widget()) {
    w->removeEventFilter(m_d->filter.get());
    w->disconnect();
    delete w;
  }
}

bool TextBox::usable() const { return m_d->widget() != nullptr; }

void TextBox::setText(const std::string& text) {
  const QString t = QString::fromStdString(text);
  if (m_d->line) {
    m_d->line->setText(t);
  } else if (m_d->plain) {
    m_d->plain->setPlainText(t);
  }
}

std::string TextBox::text() const {
  if (m_d->line) return m_d->line->text().toStdString();
  if (m_d->plain) return m_d->plain->toPlainText().toStdString();
  return {};
}

int32_t TextBox::caret() const {
  if (m_d->line) return m_d->line->cursorPosition();
  if (m_d->plain) return m_d->plain->textCursor().position();
  return 0;
}

void TextBox::setCaret(int32_t position) { select(position, 0); }

void TextBox::select(int32_t start, int32_t length) {
  if (m_d->line) {
    // Both ends are clamped to the text. With 5 characters, select(3, 10) selects 2 characters
    // from 3, and select(7, 1) selects nothing and puts the caret at 5.
    const int32_t n = int32_t(m_d->line->text().size());
    const int32_t from = std::clamp(start, 0, n);
    const int32_t count = std::clamp(length, 0, n - from);
    if (count > 0) {
      m_d->line->setSelection(from, count);
    } else {
      m_d->line->deselect();
      m_d->line->setCursorPosition(from);
    }
  } else if (m_d->plain) {
    QTextCursor cursor = m_d->plain->textCursor();
    // characterCount includes the document's final paragraph separator, hence the minus one;
    // max(0, …) keeps an empty document at 0.
    const int32_t n = int32_t(m_d->plain->document()->characterCount()) - 1;
    const int32_t from = std::clamp(start, 0, std::max(0, n));
    const int32_t count = std::clamp(length, 0, std::max(0, n - from));
    cursor.setPosition(from);
    if (count > 0) cursor.setPosition(from + count, QTextCursor::KeepAnchor);
    m_d->plain->setTextCursor(cursor);
  }
}

std::string TextBox::selectedText() const {
  if (m_d->line) return m_d->line->selectedText().toStdString();
  if (m_d->plain) {
    // Paragraph breaks come back as the platform's line breaks.
    QString s = m_d->plain->textCursor().selectedText();
    // QTextCursor::selectedText marks line breaks with the Unicode paragraph separator U+2029,
    // which is turned into '\n'.
    s.replace(QChar(0x2029), QChar('\n'));
    return s.toStdString();
  }
  return {};
}

void TextBox::setFont(const TextBoxFont& font) {
  m_font = font;
  if (QWidget* w = m_d->widget()) w->setFont(QtFont(font));
}

void TextBox::setBackground(platform::gfx::Colour colour) {
  // Only the low 24 bits are kept, so background() returns the colour with any high byte cleared.
  m_background = colour & 0xFFFFFF;
  QWidget* w = m_d->widget();
  if (w == nullptr) return;
  QPalette p = w->palette();
  p.setColor(QPalette::Base, QtColour(m_background));
  p.setColor(QPalette::Window, QtColour(m_background));
  w->setPalette(p);
}

void TextBox::setForeground(platform::gfx::Colour colour) {
  m_foreground = colour & 0xFFFFFF;
  QWidget* w = m_d->widget();
  if (w == nullptr) return;
  QPalette p = w->palette();
  p.setColor(QPalette::Text, QtColour(m_foreground));
  p.setColor(QPalette::WindowText, QtColour(m_foreground));
  w->setPalette(p);
}

int32_t TextBox::lineHeight() const {
  // With a font 14 pixels high this gives 14 + 2 × 1 = 16, matching the margins that the
  // constructor gives the one-line edit.
  return QFontMetrics(QtFont(m_font)).height() + 2 * kLineMargin;
}

void TextBox::setGeometry(int32_t left, int32_t top, int32_t width, int32_t height) {
  QWidget* w = m_d->widget();
  if (w == nullptr) return;
  width = std::max(0, width);
  height = std::max(0, height);
  // Negative sizes become 0 first; a one-line box then grows to lineHeight, so a height of 0 still
  // shows one full line.
  if (!m_multiLine) height = std::max(height, lineHeight());
  w->setGeometry(left, top, width, height);
}

platform::gfx::Rect TextBox::geometry() const {
  QWidget* w = m_d->widget();
  if (w == nullptr) return {};
  const QRect r = w->geometry();
  // Qt's rectangle is passed on as its origin and size.
  return platform::gfx::Rect::sized(r.x(), r.y(), r.width(), r.height());
}

void TextBox::setVisible(bool visible) {
  if (QWidget* w = m_d->widget()) w->setVisible(visible);
}

bool TextBox::isVisible() const {
  QWidget* w = m_d->widget();
  return w != nullptr && w->isVisible();
}

void TextBox::setFocus() {
  if (QWidget* w = m_d->widget()) w->setFocus(Qt::OtherFocusReason);
}

bool TextBox::hasFocus() const {
  QWidget* w = m_d->widget();
  return w != nullptr && w->hasFocus();
}

void TextBox::repaint() {
  if (QWidget* w = m_d->widget()) w->repaint();
}

}  // namespace platform::win
