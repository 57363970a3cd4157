/*
 * Wraps a QTextBrowser subclass placed as a child of the owner window's widget. Link following is
 * off, so a click only emits anchorClicked. The handler resolves the link against the address
 * stored by setPage and hands the result to onLink. Impl keeps that address apart from the widget,
 * so setPage records it even when no widget exists, and every other method checks the guarded
 * pointer first.
 */
#include "window/dialogs/TextBrowser.h"

#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVariant>

#include "gfx/GuiApp.h"
#include "window/Window.h"
#include "window/events/InputState.h"

namespace platform::win {

namespace {

// A page from the network loads nothing more: no picture or style sheet,
// from the network or from the local disk.
class PageBrowser : public QTextBrowser {
 public:
  using QTextBrowser::QTextBrowser;
  QVariant loadResource(int, const QUrl&) override { return {}; }
};

}  // namespace

struct TextBrowser::Impl {
  QPointer<QTextBrowser> browser;
  QUrl base;
};

TextBrowser::TextBrowser(Window& owner) : m_d(std::make_unique<Impl>()) {
  if (!platform::gfx::ensureGuiApplication()) return;
  QWidget* host = detail::widgetOf(owner.handle());
  if (host == nullptr) return;
  auto* browser = new PageBrowser(host);
  browser->setFrameShape(QFrame::NoFrame);
  // Links go to the owner, which decides what is fetched.
  browser->setOpenLinks(false);
  browser->setOpenExternalLinks(false);
  QObject::connect(browser, &QTextBrowser::anchorClicked, browser, [this](const QUrl& link) {
    // A relative link resolves into the page's folder, and an absolute link comes back unchanged.
    // The callback is copied before the call so that the owner may reassign onLink from inside it.
    const QUrl target = m_d->base.resolved(link);
    if (const auto tell = onLink) tell(target.toString().toStdString());
  });
  m_d->browser = browser;
  browser->show();
}

TextBrowser::~TextBrowser() {
  onLink = nullptr;
  // Disconnecting before the delete keeps anchorClicked from reaching the lambda, which captures
  // this.
  if (QTextBrowser* b = m_d->browser.data()) {
    b->disconnect();
    delete b;
  }
}

bool TextBrowser::usable() const { return m_d->browser != nullptr; }

void TextBrowser::setPage(const std::string& html, const std::string& address) {
  m_d->base = QUrl(QString::fromStdString(address));
  if (QTextBrowser* b = m_d->browser.data())
    b->setHtml(QString::fromUtf8(html.data(), qsizetype(html.size())));
}

std::string TextBrowser::plainText() const {
  const QTextBrowser* b = m_d->browser.data();
  return b != nullptr ? b->toPlainText().toStdString() : std::string();
}

void TextBrowser::setGeometry(int32_t left, int32_t top, int32_t width, int32_t height) {
  if (QTextBrowser* b = m_d->browser.data()) b->setGeometry(left, top, width, height);
}

platform::gfx::Rect TextBrowser::geometry() const {
  const QTextBrowser* b = m_d->browser.data();
  if (b == nullptr) return {};
  const QRect r = b->geometry();
  // This Rect is built from left, top, right and bottom: a browser at 10,20 sized 100×50 gives
  // right 110 and bottom 70.
  return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

}  // namespace platform::win
