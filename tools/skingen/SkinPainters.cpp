// Drawing helpers of the default skin (panels, buttons, knobs, scrollers,
// shapes, logos) shared by the generator's scene files.
#include "skingen/SkinPainters.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace korvan::skingen {

// Shared by every painter below and declared extern in the header, so scene files can draw in the
// same light ink, orange accent and grey-blue panel colour.
const QColor kInk(0xE8, 0xEC, 0xF0);
const QColor kAccent(0xF0, 0x8A, 0x24);
const QColor kPanel(0x2A, 0x30, 0x3A);

void FillPanel(QPainter& p, const QRect& r, QColor top, QColor bottom) {
  // The gradient runs from the rectangle's top edge to its bottom edge, so `top` and `bottom` land
  // exactly on those rows whatever the rectangle's height.
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, top);
  g.setColorAt(1, bottom);
  p.fillRect(r, g);
  p.setPen(QPen(top.lighter(140), 1));
  // Shrinking by one pixel keeps the one-pixel outline inside r, since an outlined QRect covers
  // one column and one row beyond its width and height.
  p.drawRect(r.adjusted(0, 0, -1, -1));
}

Painter Background(QColor top, QColor bottom, int gridStep) {
  return [=](QPainter& p, const QRect& r) {
    FillPanel(p, r, top, bottom);
    if (gridStep <= 0) return;
    // The grid step is given for 1280 pixels and scaled by the picture's width, never below 4
    // pixels: step 40 on a 1024-wide picture gives 32, and on a 100-wide picture 3 becomes 4.
    const int step = std::max(4, gridStep * r.width() / 1280);
    p.setPen(QPen(QColor(255, 255, 255, 18), 1));
    // Lines start one step in and stop before r.right() and r.bottom(), so none is drawn over the
    // frame FillPanel just drew.
    for (int x = r.left() + step; x < r.right(); x += step) p.drawLine(x, r.top(), x, r.bottom());
    for (int y = r.top() + step; y < r.bottom(); y += step) p.drawLine(r.left(), y, r.right(), y);
  };
}

// A triangle pointing right (dir 1) or left (-1) of half height s at x.
static QPolygonF Arrow(qreal x, qreal y, qreal s, int dir) {
  // Tip at x + dir * 0.6 s and base at x - dir * 0.6 s, so the triangle is centred on x, 1.2 s
  // wide and 2 s high.
  QPolygonF tri;
  tri << QPointF(x - dir * s * 0.6, y - s) << QPointF(x + dir * s * 0.6, y)
      << QPointF(x - dir * s * 0.6, y + s);
  return tri;
}

// The marks of the jump, wind, loop and close buttons, centred on c.
static void DrawTransportMark(QPainter& p, Glyph glyph, QPointF c, qreal s, const QColor& mark) {
  p.setPen(Qt::NoPen);
  p.setBrush(mark);
  // Bars and strokes are a quarter of the mark's half height, at least one pixel so small tiers
  // still show them.
  const qreal bar = std::max(1.0, s / 4);
  switch (glyph) {
    case Glyph::Start:
      // The bar stands at the left edge of the 2 s square, and the left-pointing arrow sits 0.2 s
      // right of centre to leave it room; End mirrors this.
      p.fillRect(QRectF(c.x() - s, c.y() - s, bar, s * 2), mark);
      p.drawPolygon(Arrow(c.x() + s * 0.2, c.y(), s, -1));
      break;
    case Glyph::End:
      p.fillRect(QRectF(c.x() + s - bar, c.y() - s, bar, s * 2), mark);
      p.drawPolygon(Arrow(c.x() - s * 0.2, c.y(), s, 1));
      break;
    case Glyph::Rewind:
      p.drawPolygon(Arrow(c.x() - s * 0.5, c.y(), s * 0.8, -1));
      p.drawPolygon(Arrow(c.x() + s * 0.5, c.y(), s * 0.8, -1));
      break;
    case Glyph::Wind:
      p.drawPolygon(Arrow(c.x() - s * 0.5, c.y(), s * 0.8, 1));
      p.drawPolygon(Arrow(c.x() + s * 0.5, c.y(), s * 0.8, 1));
      break;
    case Glyph::Loop:
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(mark, bar));
      // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock: 300
      // degrees from 30 leave an open gap on the right.
      p.drawArc(QRectF(c.x() - s, c.y() - s * 0.7, s * 2, s * 1.4), 30 * 16, 300 * 16);
      break;
    case Glyph::Close:
      p.setPen(QPen(mark, bar));
      p.drawLine(QPointF(c.x() - s * 0.7, c.y() - s * 0.7),
                 QPointF(c.x() + s * 0.7, c.y() + s * 0.7));
      p.drawLine(QPointF(c.x() - s * 0.7, c.y() + s * 0.7),
                 QPointF(c.x() + s * 0.7, c.y() - s * 0.7));
      break;
    case Glyph::Menu:
      for (int line = -1; line <= 1; ++line) {
        // Three bars at -0.5 s, 0 and +0.5 s from the centre, each centred on its line by half the
        // bar's thickness.
        p.fillRect(QRectF(c.x() - s * 0.7, c.y() + line * s * 0.5 - bar / 2, s * 1.4, bar), mark);
      }
      break;
    // Play, Stop and None reach here only if called directly; Button draws Play and Stop itself
    // and skips None.
    default:
      break;
  }
}

Painter Button(Glyph glyph, Look look) {
  return [=](QPainter& p, const QRect& r) {
    // Two flags cover the four looks: Active and ActiveRollover take the orange-brown gradient and
    // accent marks, while both rollover looks brighten the gradient by 25 percent.
    const bool active = look == Look::Active || look == Look::ActiveRollover;
    const bool hover = look == Look::PassiveRollover || look == Look::ActiveRollover;
    QColor top = active ? QColor(0x5A, 0x3A, 0x12) : QColor(0x4A, 0x52, 0x60);
    QColor bottom = active ? QColor(0x3A, 0x22, 0x08) : QColor(0x2A, 0x30, 0x3A);
    if (hover) {
      top = top.lighter(125);
      bottom = bottom.lighter(125);
    }
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath frame;
    const qreal radius = r.height() / 6.0;
    // Corners are a sixth of the height; the half-pixel inset puts the antialiased one-pixel frame
    // on pixel centres, so its edge stays sharp.
    frame.addRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillPath(frame, g);
    p.setPen(QPen(active ? kAccent : top.lighter(150), 1));
    p.drawPath(frame);
    const QColor mark = active ? kAccent : kInk;
    // The mark's half size follows the button's height: a 25-pixel-high button gets s = 9, a mark
    // about 18 pixels tall.
    const qreal s = r.height() * 0.36;
    const QPointF c = QRectF(r).center();
    if (glyph == Glyph::Play) {
      QPolygonF tri;
      tri << QPointF(c.x() - s * 0.6, c.y() - s) << QPointF(c.x() + s, c.y())
          << QPointF(c.x() - s * 0.6, c.y() + s);
      p.setPen(Qt::NoPen);
      p.setBrush(mark);
      p.drawPolygon(tri);
    } else if (glyph == Glyph::Stop) {
      p.fillRect(QRectF(c.x() - s * 0.8, c.y() - s * 0.8, s * 1.6, s * 1.6), mark);
    } else if (glyph != Glyph::None) {
      DrawTransportMark(p, glyph, c, s, mark);
    }
    // Hard edges again for whatever the same QPainter draws next.
    p.setRenderHint(QPainter::Antialiasing, false);
  };
}

// A strip of knob phases stacked from top to bottom; phase k occupies the
// rows from k * height / phases on, as the picture painter reads them.
Painter KnobStrip(int phases) {
  return [=](QPainter& p, const QRect& r) {
    p.setRenderHint(QPainter::Antialiasing, true);
    for (int k = 0; k < phases; ++k) {
      // Integer division lets the cells tile the strip with no gap: a height of 100 in 3 phases
      // gives rows 0, 33, 66 and 100, cells of 33, 33 and 34.
      const int y0 = r.top() + k * r.height() / phases;
      const int y1 = r.top() + (k + 1) * r.height() / phases;
      const QRectF cell(r.left(), y0, r.width(), y1 - y0);
      p.fillRect(cell, kPanel);
      // The dial leaves a tenth of the cell's width and height free on each side.
      const QRectF dial = cell.adjusted(cell.width() * 0.1, cell.height() * 0.1,
                                        -cell.width() * 0.1, -cell.height() * 0.1);
      QRadialGradient g(dial.center(), dial.width() / 2);
      g.setColorAt(0, QColor(0x70, 0x78, 0x88));
      g.setColorAt(1, QColor(0x30, 0x36, 0x40));
      p.setPen(QPen(QColor(0x10, 0x12, 0x16), 1));
      p.setBrush(g);
      p.drawEllipse(dial);
      // The pointer turns from 225 degrees (phase 0) clockwise to -45 degrees.
      const double angle = (225.0 - 270.0 * k / std::max(1, phases - 1)) * M_PI / 180.0;
      const QPointF c = dial.center();
      const double len = dial.width() * 0.42;
      p.setPen(QPen(kAccent, std::max(1.0, dial.width() / 14)));
      // The sine is negated because image rows grow downward while the angle is measured
      // counter-clockwise.
      p.drawLine(c, c + QPointF(std::cos(angle) * len, -std::sin(angle) * len));
    }
    p.setRenderHint(QPainter::Antialiasing, false);
  };
}

Attributes KnobSpecials(int jumpStep) {
  // Every value is text, as Attributes holds it; only jumpstep differs between knobs.
  return {{"Sense", "1"},
          {"StartAngle", "45"},
          {"Range", "270"},
          {"MOUSEWHEEL", "TRUE"},
          {"jumpstep", std::to_string(jumpStep)}};
}

Painter ScrollerTrack() {
  return [](QPainter& p, const QRect& r) {
    p.fillRect(r, QColor(0x14, 0x16, 0x1A));
    const int mid = r.top() + r.height() / 2;
    // A groove two pixels high across the middle, two pixels short of each end.
    p.fillRect(QRect(r.left() + 2, mid - 1, r.width() - 4, 2), QColor(0x50, 0x58, 0x66));
  };
}

Painter ScrollerHead() {
  return [](QPainter& p, const QRect& r) {
    FillPanel(p, r, kAccent.lighter(120), kAccent.darker(140));
  };
}

// The sunk field of a display: dark, with a lighter lower edge.
Painter DisplayField() {
  return [](QPainter& p, const QRect& r) {
    // Besides the lower edge, the right edge is drawn lighter too.
    p.fillRect(r, QColor(0x0C, 0x0E, 0x12));
    p.setPen(QPen(QColor(0x3A, 0x40, 0x4C), 1));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
  };
}

Painter Checker(QColor a, QColor b) {
  return [=](QPainter& p, const QRect& r) {
    // The halves are at least one pixel, so even a one-pixel picture gets a cell of `b`; with an
    // odd width of 5 the top-left cell is 2 columns and the bottom-right one 3.
    const int hw = std::max(1, r.width() / 2);
    const int hh = std::max(1, r.height() / 2);
    p.fillRect(r, a);
    p.fillRect(QRect(r.left(), r.top(), hw, hh), b);
    p.fillRect(QRect(r.left() + hw, r.top() + hh, r.width() - hw, r.height() - hh), b);
  };
}

// A rounded rectangle filling the picture, corners a sixth of its height,
// with hard edges: masks have two colours only.
Painter RoundedShape(QColor outside, QColor inside) {
  return [=](QPainter& p, const QRect& r) {
    p.fillRect(r, outside);
    // Antialiasing off so the edge has no blended pixels and the picture holds only the two given
    // colours.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(inside);
    p.drawRoundedRect(r, r.height() / 6.0, r.height() / 6.0);
  };
}

// Click masks are black where the element takes clicks and white elsewhere.
Painter RoundedMask() { return RoundedShape(Qt::white, Qt::black); }

// Window masks keep the window where they are not black.
Painter RoundedWindow() { return RoundedShape(Qt::black, Qt::white); }

// The intro logo: a plate with the program's name on black, which the
// intro combines with OR over the screen its mask has cut open.
Painter IntroLogo() {
  return [](QPainter& p, const QRect& r) {
    // Black outside the rounded plate, so its corners leave the screen untouched when combined
    // with OR.
    p.fillRect(r, Qt::black);
    p.setRenderHint(QPainter::Antialiasing, false);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, kPanel.lighter(150));
    g.setColorAt(1, kPanel.darker(130));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(r, r.height() / 6.0, r.height() / 6.0);
    p.setRenderHint(QPainter::Antialiasing, true);
    const qreal inset = r.height() / 10.0;
    p.setPen(QPen(kAccent, std::max(1.0, r.height() / 40.0)));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(r).adjusted(inset, inset, -inset, -inset), r.height() / 8.0,
                      r.height() / 8.0);
    QFont font("DejaVu Sans");
    font.setBold(true);
    // Letters two fifths of the height, at least 6 pixels, spaced 115 percent for a wider name.
    font.setPixelSize(std::max(6, r.height() * 2 / 5));
    font.setLetterSpacing(QFont::PercentageSpacing, 115);
    p.setFont(font);
    p.setPen(kInk);
    p.drawText(r, Qt::AlignCenter, "KORVAN");
    p.setRenderHint(QPainter::Antialiasing, false);
  };
}

// The program's icon: a knob with its pointer.
Painter Icon() {
  return [](QPainter& p, const QRect& r) {
    // Transparent behind the dial; WriteIcon hands this painter an image that keeps alpha.
    p.fillRect(r, Qt::transparent);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF dial = QRectF(r).adjusted(1.5, 1.5, -1.5, -1.5);
    QRadialGradient g(dial.center(), dial.width() / 2);
    g.setColorAt(0, QColor(0x70, 0x78, 0x88));
    g.setColorAt(1, QColor(0x30, 0x36, 0x40));
    p.setPen(QPen(kAccent, 1.5));
    p.setBrush(g);
    p.drawEllipse(dial);
    p.setPen(QPen(kAccent, std::max(2.0, r.width() / 10.0), Qt::SolidLine, Qt::RoundCap));
    // The pointer points up and to the right at 45 degrees, 0.28 of the dial's size along each
    // axis from its centre.
    p.drawLine(dial.center(), dial.center() + QPointF(dial.width() * 0.28, -dial.height() * 0.28));
    p.setRenderHint(QPainter::Antialiasing, false);
  };
}

Painter HandPointer() {
  return [](QPainter& p, const QRect& r) {
    p.fillRect(r, Qt::white);
    p.setRenderHint(QPainter::Antialiasing, true);
    QPolygonF arrow;
    const qreal w = r.width();
    const qreal h = r.height();
    // Corners are fractions of the picture's size, so the arrow scales with every tier; translate
    // then moves it from the origin onto r.
    arrow << QPointF(0.1 * w, 0.05 * h) << QPointF(0.1 * w, 0.8 * h) << QPointF(0.3 * w, 0.62 * h)
          << QPointF(0.45 * w, 0.95 * h) << QPointF(0.58 * w, 0.9 * h)
          << QPointF(0.43 * w, 0.57 * h) << QPointF(0.7 * w, 0.57 * h);
    arrow.translate(r.topLeft());
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(kAccent);
    p.drawPolygon(arrow);
    p.setRenderHint(QPainter::Antialiasing, false);
  };
}

// --- pictures in the interface languages -------------------------------------

QFont SkinFont(int pixels, bool bold) {
  QFont f("DejaVu Sans");
  // At least one pixel: a tiny tier can scale a size to zero, and a font needs a positive pixel
  // size.
  f.setPixelSize(std::max(1, pixels));
  f.setBold(bold);
  return f;
}

// The product logo on MAIN: the name, and a tag line in the language.
void Logo(QPainter& p, const QRect& r, const std::string& language) {
  p.fillRect(r, QColor(0x1A, 0x1E, 0x26));
  p.setRenderHint(QPainter::Antialiasing, true);
  // The name takes the top 60 percent with letters 80 percent of that band: a 100-pixel logo gives
  // a 60-pixel band, 48-pixel letters, and 25-pixel tag-line letters in the remaining 40.
  const int nameHeight = r.height() * 6 / 10;
  p.setPen(kAccent);
  p.setFont(SkinFont(nameHeight * 8 / 10, true));
  p.drawText(QRect(r.left(), r.top(), r.width(), nameHeight), Qt::AlignCenter, "Korvan");
  p.setPen(kInk);
  p.setFont(SkinFont(r.height() / 4, false));
  p.drawText(QRect(r.left(), r.top() + nameHeight, r.width(), r.height() - nameHeight),
             Qt::AlignCenter,
             language == "de" ? "Musik aus Samples bauen" : "Build music from samples");
  p.setRenderHint(QPainter::Antialiasing, false);
}

// The imprint's background: a panel with its heading in the language.
void ImprintBackground(QPainter& p, const QRect& r, const std::string& language) {
  FillPanel(p, r, QColor(0x30, 0x36, 0x42), QColor(0x16, 0x18, 0x1E));
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(kAccent);
  p.setFont(SkinFont(r.height() / 12, true));
  // The heading's band starts a twentieth of the height down and is an eighth high, its letters a
  // twelfth of the height.
  p.drawText(QRect(r.left(), r.top() + r.height() / 20, r.width(), r.height() / 8), Qt::AlignCenter,
             language == "de" ? "Impressum" : "Imprint");
  p.setRenderHint(QPainter::Antialiasing, false);
}

// The four states of a button picture set, side by side in one file row.
std::vector<PictureSpec> ButtonPictures(const std::string& prefix, const std::string& file,
                                        Glyph glyph, Rect first, Attributes text) {
  // The order of this table fixes both the name suffixes and the left-to-right order of the
  // pictures in the file row.
  const std::pair<const char*, Look> states[] = {{"P", Look::Passive},
                                                 {"A", Look::Active},
                                                 {"PR", Look::PassiveRollover},
                                                 {"AR", Look::ActiveRollover}};
  std::vector<PictureSpec> out;
  int i = 0;
  for (const auto& [suffix, look] : states) {
    Rect r = first;
    // Each state moves one picture width right: a first rectangle at left 0 and 80 wide puts P, A,
    // PR and AR at 0, 80, 160 and 240.
    r.left += i++ * first.width;
    // An empty subtyp lets the scene's default picture supply it.
    out.push_back({"BITMAP", prefix + suffix, "", file, r, Button(glyph, look), text});
  }
  return out;
}

Attributes ButtonSources(const std::string& prefix) {
  // The names match those ButtonPictures gives the same prefix, so a button and its picture set
  // must be built from one prefix.
  return {{"PASSIVE", prefix + "P"},
          {"ACTIVE", prefix + "A"},
          {"PASSIVEROLLOVER", prefix + "PR"},
          {"ACTIVEROLLOVER", prefix + "AR"}};
}

}  // namespace korvan::skingen
