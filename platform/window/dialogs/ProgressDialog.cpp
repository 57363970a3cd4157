/*
 * Builds the progress window as a Qt tool dialog. The title label and Cancel button are child
 * widgets placed at rectangles the owner gives. The frame and bar are plain rectangles that
 * paintEvent draws, so their setters store the rectangle and call update to schedule a repaint.
 * The Cancel button and Esc both reach reject, which only runs the owner's callback. The dialog
 * therefore stays up until close calls done, which ends the exec loop that runModal started. When
 * no GUI application exists the Dialog is never created, and every method returns at once.
 */
#include "window/dialogs/ProgressDialog.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "gfx/GuiApp.h"

namespace platform::win {

namespace {

QRect ToQt(const platform::gfx::Rect& r) { return QRect(r.left, r.top, r.width(), r.height()); }

// Unpacks 0xBBGGRR with red in the low byte and blue in the third, so 0x0000FF gives pure red and
// 0xFF0000 pure blue.
QColor FromBgr(uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

class Dialog final : public QDialog {
 public:
  // CustomizeWindowHint drops the default title-bar buttons, and WindowTitleHint keeps the title
  // bar itself.
  Dialog()
      : QDialog(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::MSWindowsFixedSizeDialogHint) {
    setModal(true);
    title.setParent(this);
    title.setAlignment(Qt::AlignCenter);
    title.setAttribute(Qt::WA_TranslucentBackground);
    cancel.setParent(this);
    QObject::connect(&cancel, &QPushButton::clicked, [this] { reject(); });
  }
  // Overriding reject keeps QDialog from closing itself on Esc or Cancel; the owner decides and
  // then calls close.
  void reject() override {
    if (onCancel) onCancel();
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    // The outline is drawn with a one-pixel pen, which covers one pixel beyond the right and
    // bottom of the rectangle. Shrinking by one keeps it inside: a 100×20 frame at 0,0 is outlined
    // from 0 to 99 across and 0 to 19 down.
    if (!frame.isEmpty()) p.drawRect(frame.adjusted(0, 0, -1, -1));
    if (barVisible && !bar.isEmpty()) p.fillRect(bar, barColour);
  }

  QLabel title;
  QPushButton cancel;
  QRect frame, bar;
  QColor barColour;
  bool barVisible = false;
  std::function<void()> onCancel;
};

}  // namespace

struct ProgressDialog::Impl {
  std::unique_ptr<Dialog> dialog;
};

ProgressDialog::ProgressDialog() : m_d(std::make_unique<Impl>()) {
  // Without a GUI application the dialog pointer stays null, and each method tests that pointer
  // first.
  if (platform::gfx::ensureGuiApplication()) m_d->dialog = std::make_unique<Dialog>();
}

ProgressDialog::~ProgressDialog() = default;

void ProgressDialog::setGeometry(const platform::gfx::Rect& rect) {
  if (m_d->dialog) {
    m_d->dialog->setFixedSize(rect.width(), rect.height());
    m_d->dialog->move(rect.left, rect.top);
  }
}

void ProgressDialog::setTitle(const std::string& text, double pointSize, bool bold) {
  if (!m_d->dialog) return;
  QFont font(QStringLiteral("Sans Serif"));
  font.setPointSizeF(pointSize);
  font.setBold(bold);
  m_d->dialog->title.setFont(font);
  m_d->dialog->title.setText(QString::fromStdString(text));
  m_d->dialog->setWindowTitle(QString::fromStdString(text));
}

void ProgressDialog::setTitleRect(const platform::gfx::Rect& rect) {
  if (m_d->dialog) m_d->dialog->title.setGeometry(ToQt(rect));
}

void ProgressDialog::setFrameRect(const platform::gfx::Rect& rect) {
  if (!m_d->dialog) return;
  m_d->dialog->frame = ToQt(rect);
  m_d->dialog->update();
}

void ProgressDialog::setBar(const platform::gfx::Rect& rect, uint32_t colour, bool visible) {
  if (!m_d->dialog) return;
  m_d->dialog->bar = ToQt(rect);
  m_d->dialog->barColour = FromBgr(colour);
  m_d->dialog->barVisible = visible;
  m_d->dialog->update();
}

void ProgressDialog::setCancel(const platform::gfx::Rect& rect, const std::string& caption,
                               double pointSize) {
  if (!m_d->dialog) return;
  m_d->dialog->cancel.setGeometry(ToQt(rect));
  m_d->dialog->cancel.setText(QString::fromStdString(caption));
  QFont font = m_d->dialog->cancel.font();
  font.setPointSizeF(pointSize);
  m_d->dialog->cancel.setFont(font);
}

void ProgressDialog::setOnCancel(std::function<void()> onCancel) {
  if (m_d->dialog) m_d->dialog->onCancel = std::move(onCancel);
}

void ProgressDialog::runModal() {
  if (!m_d->dialog) return;
  m_d->dialog->exec();
}

// done ends the exec call that runModal is blocked in; the result code is not read.
void ProgressDialog::close() {
  if (m_d->dialog) m_d->dialog->done(0);
}

bool ProgressDialog::isShown() const { return m_d->dialog && m_d->dialog->isVisible(); }

// click emits clicked, so a test press takes the same path through reject to the owner's callback.
void ProgressDialog::clickCancel() {
  if (m_d->dialog) m_d->dialog->cancel.click();
}

}  // namespace platform::win
