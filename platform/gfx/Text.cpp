/*
 * Converts the layer's Font and TextFlag values into a Qt font and Qt alignment flags, then either
 * paints text into a canvas's image with a QPainter or measures it with QFontMetrics. Both public
 * functions start the GUI application first and return r unchanged if it cannot start. Measuring
 * always goes through extent, which lays text out from r's top-left corner whatever the alignment
 * flags say.
 */
#include "gfx/Text.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QString>
#include <limits>

#include "gfx/Canvas.h"
#include "gfx/GuiApp.h"
#include "gfx/QtBridge.h"

namespace platform::gfx {

namespace {

// Pixel size is at least 1 and weight is clamped to 1..1000, the range QFont::Weight takes; an
// empty face keeps QFont's default family.
QFont toQFont(const Font& f) {
  QFont q;
  if (!f.face.empty()) q.setFamily(QString::fromStdString(f.face));
  q.setPixelSize(std::max(1, f.pixelSize));
  q.setWeight(QFont::Weight(std::clamp(f.weight, 1, 1000)));
  q.setItalic(f.italic);
  q.setUnderline(f.underline);
  q.setStrikeOut(f.strikeOut);
  q.setStyleStrategy(QFont::PreferAntialias);
  return q;
}

int qtFlags(uint32_t flags) {
  int q = 0;
  if (flags & TextFlag::Center)
    q |= Qt::AlignHCenter;
  else if (flags & TextFlag::Right)
    q |= Qt::AlignRight;
  else
    q |= Qt::AlignLeft;
  // Vertical alignment is honoured only for single-line text; multi-line text always starts at the
  // top.
  if (flags & TextFlag::SingleLine) {
    q |= Qt::TextSingleLine;
    if (flags & TextFlag::VCenter)
      q |= Qt::AlignVCenter;
    else if (flags & TextFlag::Bottom)
      q |= Qt::AlignBottom;
    else
      q |= Qt::AlignTop;
  } else {
    q |= Qt::AlignTop;
    if (flags & TextFlag::WordBreak) q |= Qt::TextWordWrap;
  }
  if (!(flags & TextFlag::NoPrefix)) q |= Qt::TextShowMnemonic;
  return q;
}

QRect toQRect(const Rect& r) {
  return QRect(r.left, r.top, std::max(0, r.width()), std::max(0, r.height()));
}

Rect extent(const QString& text, const Rect& r, const QFont& font, uint32_t flags) {
  QFontMetrics fm(font);
  const int q =
      qtFlags(flags) & ~(Qt::AlignHCenter | Qt::AlignRight | Qt::AlignVCenter | Qt::AlignBottom);
  // The room is tall enough that measured text is never cut at the bottom; a quarter of int's
  // maximum leaves space for r.top to be added.
  QRect room(r.left, r.top, std::max(0, r.width()), std::numeric_limits<int>::max() / 4);
  // Only WordBreak without SingleLine wraps at r's width; all other text is measured on an
  // effectively unlimited width.
  if (!(flags & TextFlag::WordBreak) || (flags & TextFlag::SingleLine))
    room.setWidth(std::numeric_limits<int>::max() / 4);
  const QRect b = fm.boundingRect(room, q, text);
  Rect out = r;
  out.right = r.left + b.width();
  // Empty text still reports one line's height, so its box is never zero tall.
  out.bottom = r.top + (text.isEmpty() ? fm.height() : b.height());
  return out;
}

}  // namespace

Rect drawText(Canvas& canvas, std::string_view text, const Rect& r, const Font& font, Colour colour,
              uint32_t flags) {
  if (!ensureGuiApplication()) return r;
  const QString s = QString::fromUtf8(text.data(), qsizetype(text.size()));
  const QFont qf = toQFont(font);
  if (flags & TextFlag::CalcRect) return extent(s, r, qf, flags);
  // CalcRect returns above, so measuring works even on a null image; an empty r or a null image
  // draws nothing.
  if (r.isEmpty() || qimage(canvas).isNull()) return r;
  QPainter p(&qimage(canvas));
  p.setFont(qf);
  p.setPen(toQColor(colour));
  p.setClipRect(toQRect(r));
  p.drawText(toQRect(r), qtFlags(flags), s);
  return r;
}

Rect measureText(std::string_view text, const Rect& r, const Font& font, uint32_t flags) {
  if (!ensureGuiApplication()) return r;
  const QString s = QString::fromUtf8(text.data(), qsizetype(text.size()));
  return extent(s, r, toQFont(font), flags);
}

}  // namespace platform::gfx
