/*
 * Describes, for one skin tier, everything the arranger and archive views load: a list of pictures
 * to generate, each with its pixel size at the tier and a painter, a list of bitmap fonts, and two
 * trees of configuration keys. Builder fills one TierData by running Pictures, Fonts and then
 * Describe twice, for the arranger and for the archive, and the key sections name the same picture
 * and font files the lists hold. Sizes are authored for the 1280 tier: pixel values pass through
 * Scale to the tier's factor, and lengths in the arranger's world go through World, where a
 * 64-pixel bar is 4 units. FindTrackWindow takes the track window's rect from the skin, and
 * DescribeTestFile lays out test rects from it.
 */
#include "arrangergen/ArrangerData.h"

#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRadialGradient>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "skingen/SkinDescription.h"

namespace korvan::arrangergen {

namespace {

// ---- the arranger's world at the 1280 tier ----------------------------------

constexpr int kBarPixels = 64;    // one bar (4 beats)
constexpr int kTrackPixels = 40;  // one track row
constexpr int kClipPixels = 28;
constexpr int kClipFontPixels = 14;
constexpr int kTimeBarPixels = 22;
constexpr int kScrollPixels = 14;
constexpr int kMixerPixels = 240;   // the mixer panel's width
constexpr int kNumbersPixels = 96;  // the track label column's width
constexpr int kLabelFontPixels = 13, kSmallFontPixels = 12;
// Song length in beats; World makes 16 pixels one unit, so one unit is a beat and this is also the
// time bar's width in world units.
constexpr double kLength = 4000;  // beats

// World units of a length in pixels of the 1280 tier; the same at every
// tier, since the bar's pixels scale with the tier too.
double World(double pixels) { return pixels * 4.0 / kBarPixels; }

// Converts pixel values authored for the 1280 tier to this tier's factor. Px goes through the
// skin's ScaleByFactor, so generated sizes follow the skin's, and never returns less than 1, so no
// picture or rect collapses at a small tier; PxF scales by factor / kAuthoredFactor without
// rounding, e.g. 40 at twice the authored factor gives 80.
struct Scale {
  int factor;
  // Whole pixels scaled as the skin scales them (at least 1).
  int Px(int v) const { return std::max(1, skindb::ScaleByFactor(v, factor)); }
  // Pixel values that may keep a fraction.
  double PxF(double v) const { return v * factor / skindb::kAuthoredFactor; }
};

struct TrackType {
  const char* descr;  // subsection of TrackDescr and key of the track orders
  const char* shown;  // key of ShownTrackTypes
  const char* text;   // the label
  QColor colour;
};
// Track types in the order that gives the Song track order keys 1 to 6; descr also builds the
// label_ and track_ picture names, which Pictures and TrackDescr both compose with the same
// pattern.
const TrackType kTrackTypes[] = {
    {"Audio", "Audio", "Audio ", QColor(0x3C, 0x8D, 0xDE)},
    {"Hyper", "Hyper", "Hyper ", QColor(0xB0, 0x5C, 0xE0)},
    {"Drum", "Drum", "Drums ", QColor(0xE0, 0x8A, 0x2C)},
    {"Bass", "Bass", "Bass ", QColor(0x3C, 0xB8, 0x6C)},
    {"AnimatorBack", "AnimBack", "3D Back ", QColor(0x8C, 0x9C, 0xB0)},
    {"AnimatorObj", "AnimObj", "3D Object ", QColor(0xC8, 0xB4, 0x5C)},
};

// Twelve clip colours as 0xRRGGBB, paired by index with the twelve names in Palette; both arrays
// and its loop count of 12 change together.
const unsigned kPalette[] = {0x3C8DDE, 0xE0583C, 0x3CB86C, 0xE0B43C, 0xB05CE0, 0x3CC8C8,
                             0xE05CA0, 0x8CB43C, 0x5C6CE0, 0xE08A2C, 0x9CA8B8, 0xF0E0A0};

// ---- painters -----------------------------------------------------------------

using Paint = std::function<void(QPainter&, const QRect&)>;

// Pen width as a part of the shorter side, at least 1 pixel: a 16 x 16 cross at 0.15 gets 2.4, a
// 4-pixel one gets 1 rather than 0.6.
qreal Pen(const QRect& r, qreal part) {
  return std::max<qreal>(1.0, std::min(r.width(), r.height()) * part);
}

// Fills the whole rect with a linear gradient from top to bottom, or, with vertical false, from
// left to right, top then being the left colour. TimeBarCell calls the returned painter directly
// as its background.
Paint Gradient(QColor top, QColor bottom, bool vertical = true) {
  return [=](QPainter& p, const QRect& r) {
    QLinearGradient g(r.topLeft(), vertical ? r.bottomLeft() : r.topRight());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(r, g);
  };
}

// White on black, for pictures loaded as alpha maps: a band bright in the
// middle and dark at both ends, across (horizontal) or along.
Paint Glow(bool horizontal) {
  return [=](QPainter& p, const QRect& r) {
    QLinearGradient g(r.topLeft(), horizontal ? r.topRight() : r.bottomLeft());
    g.setColorAt(0, Qt::black);
    g.setColorAt(0.5, Qt::white);
    g.setColorAt(1, Qt::black);
    p.fillRect(r, g);
  };
}

// The nine cross marks, white on black (black is keyed out): kinds top,
// middle and bottom row, each with its start mark, cross and end mark.
Paint Cross(int kind, int part) {
  return [=](QPainter& p, const QRect& r) {
    p.fillRect(r, Qt::black);
    p.setPen(QPen(Qt::white, Pen(r, 0.15), Qt::SolidLine, Qt::FlatCap));
    const QPointF c = QRectF(r).center();
    // The cross arms reach 35% of the width from the centre each way, 5.6 pixels in a 16-pixel
    // picture, leaving a margin at every tier's size.
    const qreal s = r.width() * 0.35;
    if (part == 1) {  // the cross
      p.drawLine(QPointF(c.x() - s, c.y()), QPointF(c.x() + s, c.y()));
      p.drawLine(QPointF(c.x(), c.y() - s), QPointF(c.x(), c.y() + s));
      return;
    }
    // Start and end marks: a bracket opening into the row.
    const qreal dir = part == 0 ? 1 : -1;
    p.drawLine(QPointF(c.x(), c.y() - (kind == 0 ? 0 : s)),
               QPointF(c.x(), c.y() + (kind == 2 ? 0 : s)));
    p.drawLine(QPointF(c.x(), c.y()), QPointF(c.x() + dir * s, c.y()));
  };
}

// Three sine periods across the width, one column at a time: brightness 127 + 127 sin runs from 0
// to 254, and each column's bar, centred vertically, is 30% to 100% of the height following a sine
// 1.7 times as fast; each column is at least one pixel tall.
Paint Wave() {
  return [](QPainter& p, const QRect& r) {
    p.fillRect(r, Qt::black);
    for (int x = 0; x < r.width(); ++x) {
      const double phase = x * 6.283185 * 3 / r.width();
      const int v = static_cast<int>(127 + 127 * std::sin(phase));
      const int h = static_cast<int>(r.height() * (0.3 + 0.35 * (1 + std::sin(phase * 1.7))));
      p.fillRect(QRect(r.left() + x, r.top() + (r.height() - h) / 2, 1, std::max(1, h)),
                 QColor(v, v, v));
    }
  };
}

// Lines at 45 degrees from the bottom edge to the top, spaced a quarter of the width apart (at
// least 2). Starting at -height lets the first lines enter through the left edge: in a 32 x 32
// picture d runs -32, -24 up to 24.
Paint Stripes(QColor back, QColor stripe) {
  return [=](QPainter& p, const QRect& r) {
    p.fillRect(r, back);
    p.setPen(QPen(stripe, Pen(r, 0.12)));
    for (int d = -r.height(); d < r.width(); d += std::max(2, r.width() / 4))
      p.drawLine(r.left() + d, r.bottom(), r.left() + d + r.height(), r.top());
  };
}

// One bar of one track row: the right edge is the bar line, the bottom edge the line between
// tracks, and three dimmer lines at quarter widths mark the beats; Describe repeats it once per
// bar and row across the window.
Paint Grid() {
  return [](QPainter& p, const QRect& r) {
    p.fillRect(r, QColor(0x10, 0x14, 0x1C));
    p.setPen(QPen(QColor(0x60, 0x70, 0x88), 1));
    p.drawLine(r.topRight(), r.bottomRight());
    p.setPen(QPen(QColor(0x38, 0x40, 0x50), 1));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    // Beats: three finer lines inside the bar.
    p.setPen(QPen(QColor(0x24, 0x2A, 0x36), 1));
    for (int beat = 1; beat < 4; ++beat) {
      const int x = r.left() + r.width() * beat / 4;
      p.drawLine(x, r.top(), x, r.bottom());
    }
  };
}

Paint Backdrop() {
  return [](QPainter& p, const QRect& r) {
    // A dim blue at the centre fading to near black at 70% of the width from it.
    QRadialGradient g(QRectF(r).center(), r.width() * 0.7);
    g.setColorAt(0, QColor(0x2A, 0x34, 0x58));
    g.setColorAt(1, QColor(0x08, 0x0A, 0x14));
    p.fillRect(r, g);
  };
}

// Dark fill first, then an antialiased rounded rect with a radius of 40% of the shorter side,
// inset half a pixel so its outline runs over pixel centres; the dark fill shows outside the
// rounded corners.
Paint Rounded(QColor fill, QColor edge) {
  return [=](QPainter& p, const QRect& r) {
    p.fillRect(r, QColor(0x0C, 0x0E, 0x12));
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(edge, Pen(r, 0.12)));
    p.setBrush(fill);
    const qreal radius = std::min(r.width(), r.height()) * 0.4;
    p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
  };
}

// A strip of frames, columns a row, drawn by frame(painter, rect, index).
Paint Strip(int frames, int columns, std::function<void(QPainter&, const QRect&, int)> frame) {
  return [=](QPainter& p, const QRect& r) {
    p.fillRect(r, Qt::black);
    // Rows round up, so 16 frames in 8 columns give 2 rows; each cell is width / columns by height
    // / rows pixels, truncated, and save/restore keeps one frame's pen, brush and render hints
    // from reaching the next.
    const int rows = (frames + columns - 1) / columns;
    const int w = r.width() / columns, h = r.height() / rows;
    for (int i = 0; i < frames; ++i) {
      p.save();
      frame(p, QRect(r.left() + (i % columns) * w, r.top() + (i / columns) * h, w, h), i);
      p.restore();
    }
  };
}

// Frame i fills i / (frames - 1) of the width, so frame 0 is empty and the last frame full: with
// 16 frames, frame 5 of a 60-pixel cell fills 20 pixels. The bar fills the middle half of the
// height; frames must be at least 2.
void LevelFrame(QPainter& p, const QRect& r, int i, int frames) {
  p.fillRect(r, QColor(0x14, 0x18, 0x20));
  const int filled = r.width() * i / (frames - 1);
  QLinearGradient g(r.topLeft(), r.topRight());
  g.setColorAt(0, QColor(0x3C, 0xB8, 0x6C));
  g.setColorAt(1, QColor(0xE0, 0xB4, 0x3C));
  p.fillRect(QRect(r.left(), r.top() + r.height() / 4, filled, r.height() / 2), g);
}

// The pointer turns from -135 degrees at frame 0 to +135 at the last, the range Control gives the
// knob; with 16 frames, frame 8 points at -135 + 270 * 8 / 15 = 9 degrees. Taking sin for x and
// -cos for y puts 0 straight up, as y grows downward.
void KnobFrame(QPainter& p, const QRect& r, int i, int frames) {
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF body =
      QRectF(r).adjusted(r.width() * 0.1, r.height() * 0.1, -r.width() * 0.1, -r.height() * 0.1);
  p.setPen(QPen(QColor(0x60, 0x70, 0x88), Pen(r, 0.06)));
  p.setBrush(QColor(0x2A, 0x30, 0x3A));
  p.drawEllipse(body);
  const double angle = (-135 + 270.0 * i / (frames - 1)) * 3.141593 / 180;
  const QPointF c = body.center();
  const double radius = body.width() * 0.45;
  p.setPen(QPen(QColor(0xF0, 0x8A, 0x24), Pen(r, 0.1), Qt::SolidLine, Qt::RoundCap));
  p.drawLine(c, c + QPointF(radius * std::sin(angle), -radius * std::cos(angle)));
}

// Four states by frame: 0 off, 1 off with hover, 2 on, 3 on with hover; hover lightens the fill by
// 30%. Button declares the same four frames in one row.
void ButtonFrame(QPainter& p, const QRect& r, int i, QColor lit) {
  const bool on = i >= 2, hover = i % 2 == 1;
  QColor fill = on ? lit : QColor(0x2A, 0x30, 0x3A);
  if (hover) fill = fill.lighter(130);
  p.fillRect(r.adjusted(1, 1, -1, -1), fill);
  p.setPen(QColor(0x60, 0x70, 0x88));
  p.drawRect(r.adjusted(0, 0, -1, -1));
}

// One bar of the time bar: a bright bar line on the left and short ticks in the lowest quarter at
// each beat; TimeBar repeats it once per bar.
Paint TimeBarCell() {
  return [](QPainter& p, const QRect& r) {
    Gradient(QColor(0x2A, 0x30, 0x3A), QColor(0x16, 0x1A, 0x22))(p, r);
    p.setPen(QColor(0x9A, 0xBE, 0xF7));
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(QColor(0x50, 0x5C, 0x70));
    for (int beat = 1; beat < 4; ++beat) {
      const int x = r.left() + r.width() * beat / 4;
      p.drawLine(x, r.bottom() - r.height() / 4, x, r.bottom());
    }
  };
}

Paint Label(QColor colour) {
  // A rounded label on black, shading from a lighter to a darker version of the track colour, with
  // a radius of 30% of the height.
  return [=](QPainter& p, const QRect& r) {
    p.fillRect(r, Qt::black);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, colour.lighter(120));
    g.setColorAt(1, colour.darker(160));
    p.setBrush(g);
    const qreal radius = r.height() * 0.3;
    p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
  };
}

Paint TrackBack(QColor colour) {
  // darker(f) divides the brightness by f / 100, so the row is 2.6 times darker than the track
  // colour at the top, 3.8 in the middle and 3 at the bottom.
  return [=](QPainter& p, const QRect& r) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, colour.darker(260));
    g.setColorAt(0.5, colour.darker(380));
    g.setColorAt(1, colour.darker(300));
    p.fillRect(r, g);
  };
}

// The parts of a clip: caps rounded on their outer side, the middle plain,
// the mark frame an outline.
Paint ClipPart(int side) {
  // side is 0 for the left part, 1 the middle, 2 the right, 3 the mark frame; side 0 draws its
  // left edge, side 2 its right edge, and all three their top and bottom edges.
  return [=](QPainter& p, const QRect& r) {
    if (side == 3) {
      p.fillRect(r, Qt::black);
      p.setPen(QPen(Qt::white, Pen(r, 0.12)));
      p.drawRect(QRectF(r).adjusted(1, 1, -1, -1));
      return;
    }
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(0xF4, 0xF4, 0xF4));
    g.setColorAt(1, QColor(0xA0, 0xA0, 0xA0));
    p.fillRect(r, g);
    p.setPen(QColor(0x30, 0x30, 0x30));
    if (side == 0) p.drawLine(r.topLeft(), r.bottomLeft());
    if (side == 2) p.drawLine(r.topRight(), r.bottomRight());
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.bottomLeft(), r.bottomRight());
  };
}

// ---- the description ------------------------------------------------------------

class Builder {
 public:
  Builder(const skindb::SkinTier& tier, const TrackWindow& window)
      : m_scale{tier.scaleFactor}, m_window(window) {
    // The resource letter is the seventh character of the tier's grafikstring, or 'i' when that
    // string is shorter, and names the resource folder.
    m_data.letter = tier.grafikstring.size() > 6 ? tier.grafikstring[6] : 'i';
    m_data.resourceFolder =
        std::string(kConstantsFolder) + "\\ArrangerRessources_" + m_data.letter + "\\";
    // Window sizes become this tier's pixels; a mixer width of zero or less falls back to the
    // whole window's width.
    m_width = m_scale.Px(window.width);
    m_height = m_scale.Px(window.height);
    m_mixerWidth = m_scale.Px(window.mixerWidth > 0 ? window.mixerWidth : window.width);
  }

  // Pictures and fonts first, then the arranger and the archive descriptions into their own
  // sections; m_data is moved out, so each Builder gives one result, as DescribeTier uses it.
  TierData Build() {
    Pictures();
    Fonts();
    Describe(m_data.arranger, false);
    Describe(m_data.archive, true);
    return std::move(m_data);
  }

 private:
  // A picture file of the resource folder, sized at the 1280 tier.
  std::string Pic(const std::string& name, int width, int height, Paint paint) {
    // A name already listed keeps its first size and painter and the new ones are dropped;
    // StripPic does no such check.
    for (const Picture& p : m_data.pictures)
      if (p.name == name) return name;
    m_data.pictures.push_back({name, m_scale.Px(width), m_scale.Px(height), std::move(paint)});
    return name;
  }
  // A strip of frames, each frameW x frameH at the 1280 tier.
  std::string StripPic(const std::string& name, int frameW, int frameH, int frames, int columns,
                       std::function<void(QPainter&, const QRect&, int)> frame) {
    const int rows = (frames + columns - 1) / columns;
    m_data.pictures.push_back({name, m_scale.Px(frameW) * columns, m_scale.Px(frameH) * rows,
                               Strip(frames, columns, std::move(frame))});
    return name;
  }
  // Full path inside the resource folder, which already ends in a backslash.
  std::string Res(const std::string& name) const { return m_data.resourceFolder + name; }
  std::string FontFile(int pixels) const {
    // Named by the scaled pixel count, so two sizes that scale to the same pixels at a tier share
    // one file; Fonts lists such a file once.
    return "font_" + std::to_string(m_scale.Px(pixels)) + ".fnt";
  }
  // World units of a length in whole pixels of this tier: texts placed and
  // sized so lie on the pixel grid (between pixels they blur).
  double WholePixels(int pixels) const {
    // The tier's whole pixels over the tier's exact bar pixels, times 4 beats; World instead keeps
    // the authored value, which can fall between pixels once scaled.
    return m_scale.Px(pixels) * 4.0 / m_scale.PxF(kBarPixels);
  }

  void Pictures() {
    // The nine crosses are named kreuz_01 to kreuz_09 by kind * 3 + part + 1, so kind 1 part 2 is
    // kreuz_06; RootKeys names the same nine files.
    for (int kind = 0; kind < 3; ++kind)
      for (int part = 0; part < 3; ++part)
        Pic("kreuz_0" + std::to_string(kind * 3 + part + 1) + ".bmp", 16, 16, Cross(kind, part));
    Pic("wave.bmp", 64, 16, Wave());
    Pic("playline_back.bmp", 32, 32, Glow(true));
    Pic("playline_top.bmp", 16, 64, Glow(true));
    Pic("edge_fade.bmp", 64, 64, Glow(false));
    Pic("marker.bmp", 32, 32, Stripes(QColor(0x70, 0x90, 0xC0), QColor(0xC0, 0xD8, 0xFF)));
    Pic("grid.bmp", kBarPixels, kTrackPixels, Grid());
    Pic("backdrop.bmp", 256, 256, Backdrop());
    Pic("scroll_x.bmp", 128, kScrollPixels,
        Gradient(QColor(0x16, 0x1A, 0x22), QColor(0x2A, 0x30, 0x3A)));
    Pic("scroll_y.bmp", kScrollPixels, 128,
        Gradient(QColor(0x16, 0x1A, 0x22), QColor(0x2A, 0x30, 0x3A), false));
    Pic("grip_x.bmp", 64, kScrollPixels,
        Rounded(QColor(0x50, 0x5C, 0x70), QColor(0x9A, 0xBE, 0xF7)));
    Pic("grip_y.bmp", kScrollPixels, 64,
        Rounded(QColor(0x50, 0x5C, 0x70), QColor(0x9A, 0xBE, 0xF7)));
    Pic("mixer_back.bmp", kMixerPixels, kTrackPixels,
        Gradient(QColor(0x2A, 0x30, 0x3A), QColor(0x1C, 0x20, 0x28)));
    Pic("mixer_top.bmp", kMixerPixels, 12,
        Gradient(QColor(0x50, 0x5C, 0x70), QColor(0x2A, 0x30, 0x3A)));
    Pic("mixer_bottom.bmp", kMixerPixels, 12,
        Gradient(QColor(0x2A, 0x30, 0x3A), QColor(0x50, 0x5C, 0x70)));
    // Frame sizes, counts and columns here must match the TexSize, PicSize and nPics that Control
    // and Button write for these files.
    StripPic("volume.bmp", 60, 28, 16, 8,
             [](QPainter& p, const QRect& r, int i) { LevelFrame(p, r, i, 16); });
    StripPic("knob.bmp", 32, 32, 16, 4,
             [](QPainter& p, const QRect& r, int i) { KnobFrame(p, r, i, 16); });
    StripPic("solo.bmp", 24, 16, 4, 4, [](QPainter& p, const QRect& r, int i) {
      ButtonFrame(p, r, i, QColor(0xE0, 0xB4, 0x3C));
    });
    StripPic("mute.bmp", 24, 16, 4, 4, [](QPainter& p, const QRect& r, int i) {
      ButtonFrame(p, r, i, QColor(0xE0, 0x58, 0x3C));
    });
    Pic("timebar.bmp", kBarPixels, kTimeBarPixels, TimeBarCell());
    Pic("numbers_back.bmp", kNumbersPixels, kTrackPixels,
        Gradient(QColor(0x1C, 0x20, 0x28), QColor(0x10, 0x12, 0x18), false));
    for (const TrackType& t : kTrackTypes) {
      Pic(std::string("label_") + t.descr + ".bmp", 90, 24, Label(t.colour));
      Pic(std::string("track_") + t.descr + ".bmp", kBarPixels, kTrackPixels, TrackBack(t.colour));
    }
    Pic("label_mute.bmp", 90, 24, Label(QColor(0x60, 0x60, 0x60)));
    Pic("label_solo.bmp", 90, 24, Label(QColor(0xF0, 0xD0, 0x40)));
    Pic("clip_left.bmp", 16, kClipPixels, ClipPart(0));
    Pic("clip_mid.bmp", 64, kClipPixels, ClipPart(1));
    Pic("clip_right.bmp", 16, kClipPixels, ClipPart(2));
    Pic("clip_frame.bmp", 64, kClipPixels, ClipPart(3));
  }

  void Fonts() {
    // Three sizes, each file listed once even when two sizes scale alike.
    for (int pixels : {kSmallFontPixels, kLabelFontPixels, kClipFontPixels}) {
      const std::string name = FontFile(pixels);
      const bool known = std::any_of(m_data.fonts.begin(), m_data.fonts.end(),
                                     [&](const Font& f) { return f.name == name; });
      if (!known) m_data.fonts.push_back({name, m_scale.Px(pixels)});
    }
  }

  // The quad keys of a picture section: its picture, colour and texture
  // coordinates (bitmaps are bottom-up: 0, 1, 1, 0 shows them upright).
  void PictureKeys(ConfigSection& s, const std::string& file, unsigned rgba, double u1 = 1,
                   double v1 = 1) {
    // Colour is written as 8 hex digits, and u1, v1 are repeat counts: 1 shows the picture once,
    // while the grid passes bars and rows across the window. Putting v1 in y0 and 0 in y1 turns
    // the bottom-up rows upright.
    s.Key("Tex_rgb", Res(file)).Hex("Colour", rgba, 8);
    s.Section("TexCoords").Key("x0", 0.0).Key("y0", v1).Key("x1", u1).Key("y1", 0.0);
  }

  void FontKeys(ConfigSection& s, int pixels) {
    // A font's glyph rows drawn one to a pixel.
    s.Key("FontFile", Res(FontFile(pixels))).Key("Height", WholePixels(pixels));
  }

  void Describe(ConfigSection& c, bool archive) {
    // Both views take the same order of sections; the archive leaves out the mixer and the time
    // bar, has only a Main scene and only the Song track order, and turns track numbers off.
    RootKeys(c);
    Palette(c.Section("Mix_Track_Clip_Colours"));
    Scenes(c.Section("Scenes"), archive);
    Boxes(c.Section("Screen_BackgroundBoxes"));
    if (!archive) {
      Mixer(c.Section("Mixer"));
      TimeBar(c.Section("TimeBar"));
    }
    TrackDescr(c.Section("TrackDescr"), archive);
    FontKeys(c.Section("Screen_FramesPerSecFont"), kSmallFontPixels);
    FontKeys(c.Section("Mix_Track_Clip_TextFont"), kClipFontPixels);
    ScrollBar(c.Section("Screen_ScrollX"), true);
    ScrollBar(c.Section("Screen_ScrollY"), false);
    ConfigSection& grid = c.Section("Screen_StaticGrid");
    // The grid picture is one bar by one track row, so it repeats m_width / bar pixels times
    // across and m_height / row pixels down: a 1280 x 400 window at 64 and 40 pixels gives 20 and
    // 10.
    PictureKeys(grid, "grid.bmp", 0xFFFFFF40, static_cast<double>(m_width) / m_scale.Px(kBarPixels),
                static_cast<double>(m_height) / m_scale.Px(kTrackPixels));
    PictureKeys(c.Section("Screen_StaticGlow"), "backdrop.bmp", 0xFFFFFFFF);
    QuickTips(c.Section("QuickTipps"), archive);
    TrackOrders(c.Section("Mix_TrackOrders"), archive);
    ClipParts(c);
  }

  void RootKeys(ConfigSection& c) {
    const Scale& s = m_scale;
    // Pixel keys keep fractions through PxF; the top space leaves the time bar's 22 pixels plus 6,
    // and a crosses size of World(8) is half a beat.
    c.Key("RessourcesFolder", m_data.resourceFolder)
        .Key("Mix_SpaceLeftPixel", s.PxF(8))
        .Key("Mix_SpaceTopPixel", s.PxF(kTimeBarPixels + 6))
        .Key("Mix_LengthTicks", kLength)
        .Key("Mix_Crosses_Size", World(8))
        .Hex("Mix_Crosses_ColourRgb", 0x5C8CD8)
        .Key("Mix_Crosses_ColourAlpha", 0.6)
        .Key("Screen_Marker_Picture", std::string("marker.bmp"))
        .Hex("Screen_Marker_Colour", 0x9FC5FF)
        .Key("Screen_Marker_Alpha", 0.2)
        .Bool("Screen_Marker_ShowLines", true)
        .Hex("Screen_Marker_LinesColour", 0xFFFFFF)
        .Key("Screen_Marker_LinesAlpha", 0.8);
    // Keys 01 to 09 name the files Pictures drew under the same numbers.
    for (int i = 1; i <= 9; ++i)
      c.Key("Mix_Crosses_Texture_0" + std::to_string(i), "kreuz_0" + std::to_string(i) + ".bmp");
    c.Key("Mix_Track_HeightPixel", s.PxF(kTrackPixels))
        .Key("Mix_Track_BarLengthPixel", s.PxF(kBarPixels))
        .Bool("Mix_Track_ShowNumber", false)
        .Key("Mix_Track_Font", FontFile(kLabelFontPixels))
        .Key("Mix_Track_Clip_BorderWidth", 0.25)
        .Key("Mix_Track_Clip_Bigger4Grab", 1.5)
        .Key("Mix_Track_Clip_TextDistanceLeft", WholePixels(6))
        .Key("Mix_Track_Clip_TextDistanceTop", WholePixels(2))
        .Key("Mix_Track_Clip_MinDistance", 0.75)
        .Key("Mix_Track_Clip_GlowBorderX", 0.15)
        .Key("Mix_Track_Clip_GlowBorderY", 0.6)
        .Key("Mix_Track_Clip_MinLength", 0.75)
        .Key("Mix_Track_Clip_HeightPixel", s.PxF(kClipPixels))
        .Key("Mix_Track_Clip_FontHeightPixel", s.PxF(kClipFontPixels))
        .Bool("Mix_Track_Clip_AlwaysRenderGlow", false)
        .Key("Screen_PlayLine_Texture_Wave", std::string("wave.bmp"))
        .Key("Screen_PlayLine_ColourAlpha", 0.8)
        .Bool("Screen_PlayLine_BlendedAdded", true)
        .Key("Screen_PlayLine_WaveWidth", 6.0)
        .Key("Screen_PlayLine_Pos", 20.0)
        .Key("Screen_PlayLine_PosAsPartOfScreen", 0.3)
        .Bool("Screen_PlayLine_AnotherLineOnTop", true)
        .Hex("Screen_PlayLine_AnotherLineColourRgb", 0xFFD040)
        .Key("Screen_PlayLine_AnotherLineAlpha", 0.9)
        .Key("Screen_PlayLine_AnotherLineWidth", 0.4)
        .Key("Screen_PlayLine_Texture_BackAlphaBmp", std::string("playline_back.bmp"))
        .Hex("Screen_PlayLine_BackColourRgb", 0x80B0FF)
        .Key("Screen_PlayLine_BackWidth", 8.0)
        .Bool("Screen_PlayLine_BackJustOnTracks", false)
        .Bool("Screen_PlayLine_WaveExactlyInClips", true)
        .Key("Screen_FadeOutSize", 0.06)
        .Hex("Screen_FadeOutToRgb", 0x10141C)
        .Key("Screen_ScrollBorder", 0.08)
        .Key("Screen_QuickTippDelaySecs", 0.8)
        .Key("Screen_FadeOutTex", std::string("edge_fade.bmp"))
        .Key("Screen_BackGround_Texture_BackPic", std::string("backdrop.bmp"))
        .Key("Screen_BackGround_BackPicRepeatsX", 1.0)
        .Key("Screen_BackGround_BackPicRepeatsY", 1.0);
    const double cs[6] = {0.15, 1.0, 0.15, 3.0, 1.0, 1.1};
    for (int i = 0; i < 6; ++i) c.Key("Screen_BackGround_c" + std::to_string(i + 1), cs[i]);
    c.Key("Screen_BackGround_BackAnimSpeed", 0.25)
        .Key("Camera_Friction", 0.75)
        .Key("Camera_Acceleration", 0.2)
        .Key("Screen_PlayLine_AnotherLineBmp", std::string("playline_top.bmp"))
        .Key("Screen_PlayLine_BackColourAlpha", 0.35)
        .Bool("Mix_Track_Clip_LeftReactOnColour", true)
        .Bool("Mix_Track_Clip_RghtReactOnColour", true)
        .Bool("Mix_Track_Clip_MidReactOnColour", true)
        .Bool("Mix_Track_Clip_TextReactOnColour", false)
        .Floats("Mix_Track_Clip_TextColour", {1, 1, 1, 0.85})
        .Key("Mix_Track_Clip_GlowingTimeSecs", 0.25)
        .Key("Mix_Track_Clip_RollOverFactorMid", 1.3)
        .Key("Mix_Track_Clip_RollOverGlowAlpha", 0.9)
        .Bool("Mix_Track_Clip_Upper_ClipTexts", false);
  }

  void Palette(ConfigSection& s) {
    const char* names[] = {"Ocean", "Brick", "Leaf",   "Sun",   "Violet", "Teal",
                           "Rose",  "Olive", "Indigo", "Amber", "Slate",  "Sand"};
    // Each colour is keyed through Listed with its index and name, in kPalette's order.
    for (int i = 0; i < 12; ++i) s.Hex(Listed(i, names[i]), kPalette[i]);
  }

  // One scene: the window's size, the margins beside the arrangement (world
  // units), the scroll bars' pixel rects, the grid's texture coordinates
  // and the track types shown. `left` pixels at the left edge are covered
  // (mixer panel, track labels): the first bar starts right of them.
  void Scene(ConfigSection& s, int width, int left, bool verticalBar,
             std::initializer_list<const char*> shown) {
    const Scale& k = m_scale;
    // Scroll bar thickness and time bar height in this tier's pixels; width and m_height are
    // already tier pixels, while left is still authored and goes through Px.
    const int bar = k.Px(kScrollPixels), top = k.Px(kTimeBarPixels);
    s.Key("w", width).Key("h", m_height);
    ConfigSection& space = s.Section("SpaceBesidesMix");
    // Margins in world units from authored pixels: for a left of 96, x0 is World(104) = 6.5; the
    // right and bottom margins leave a scroll bar plus 8 and 4 pixels.
    space.Key("x0", World(left + 8))
        .Key("y0", World(kTimeBarPixels + 6))
        .Key("x1", World(kScrollPixels + 8))
        .Key("y1", World(kScrollPixels + 4));
    // The horizontal bar runs along the bottom from the covered columns to where the vertical bar
    // starts; the vertical bar, when there is one, runs from under the time bar down to the
    // horizontal one.
    s.Section("SrollX_Static").Rect(k.Px(left), m_height - bar, width - k.Px(left) - bar, bar);
    if (verticalBar) s.Section("SrollY_Static").Rect(width - bar, top, bar, m_height - top - bar);
    s.Section("GridTexCoords")
        .Key("x0", 0.0)
        .Key("y0", 0.0)
        .Key("x1", static_cast<double>(width) / k.Px(kBarPixels))
        .Key("y1", static_cast<double>(m_height) / k.Px(kTrackPixels));
    ConfigSection& types = s.Section("ShownTrackTypes");
    // Every track type gets a key, true only when its shown name is in the list.
    for (const TrackType& t : kTrackTypes) {
      const bool on = std::any_of(shown.begin(), shown.end(),
                                  [&](const char* n) { return std::string(n) == t.shown; });
      types.Bool(t.shown, on);
    }
  }

  void Scenes(ConfigSection& s, bool archive) {
    if (archive) {
      // The archive has one Main scene with no covered columns, showing only audio tracks.
      Scene(s.Section("Main"), m_width, 0, true, {"Audio"});
      return;
    }
    const int labels = kNumbersPixels;
    Scene(s.Section("Main"), m_width, labels, true, {"Audio", "Hyper", "Drum", "Bass"});
    // The mixer scene covers the mixer panel and the labels: 240 + 96 = 336 authored pixels before
    // the first bar.
    Scene(s.Section("Mixer"), m_mixerWidth, kMixerPixels + labels, true,
          {"Audio", "Hyper", "Drum", "Bass"});
    Scene(s.Section("Hyper"), m_width, labels, false, {"Hyper"});
    Scene(s.Section("Bass"), m_width, labels, false, {"Bass"});
    Scene(s.Section("Drum"), m_width, labels, false, {"Drum"});
    Scene(s.Section("3DAnimator"), m_width, labels, true, {"AnimBack", "AnimObj"});
  }

  // The boxes show behind the tracks, in the gaps between their rows and
  // below the last one: a face edge-on to the light takes the backdrop's
  // dim blue and a lit face only a shade brighter, tinted by the style, so
  // that they move as a background and never read as clips.
  void Boxes(ConfigSection& s) {
    struct Style {
      const char* name;
      unsigned colour1;  // the lit face, 0xRRGGBB
      int boxes;
      double speed0, speed1, rot1;
    };
    const Style styles[] = {{"Calm", 0x232A45, 300, 0.02, 0.2, 0},
                            {"Drift", 0x282545, 400, 0.05, 0.4, 15},
                            {"Storm", 0x2C2638, 600, 0.1, 0.8, 45}};
    // Splits 0xRRGGBB into red, green and blue parts of 1 plus the alpha: 0x232A45 gives about
    // 0.137, 0.165 and 0.271. Colour0 is the edge-on face, with alpha 0.
    const auto colour = [](ConfigSection& style, const char* key, unsigned c, double alpha) {
      style.Floats(
          key, {((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0, alpha});
    };
    int index = 0;
    for (const Style& st : styles) {
      ConfigSection& style = s.Section(Listed(index++, st.name));
      colour(style, "Colour0", 0x171C30, 0);
      colour(style, "Colour1", st.colour1, 1);
      style.Floats("RandColourRange", {0.01, 0.01, 0.01, 0})
          .Floats("MoveToScroll", {1, 1})
          .Floats("BoxSizes", {5, 1, 1})
          .Key("NumberOfBoxes", st.boxes)
          .Key("Speed0", st.speed0)
          .Key("Speed1", st.speed1)
          .Key("AccPos", 0.2)
          .Key("AccNeg", 0.1)
          .Key("Rot0", 0.0)
          .Key("Rot1", st.rot1)
          .Key("RotSpeed", 0.05)
          .Floats("ZFactor", {0.5, 0})
          .Key("CameraAngle", 70.0)
          .Key("CameraAngle1", 100.0)
          .Floats("Stoer", {0, 0, 0})
          .Floats("View", {0, 0, 1});
    }
  }

  // A value control of a mixer strip: rects in pixels of the tier.
  void Control(ConfigSection& s, const char* tip, bool knob, int x, double min, double max,
               double initial) {
    const Scale& k = m_scale;
    s.Key("QuickTipp", std::string(tip));
    ConfigSection& pic = s.Section("MultiPic");
    // Knob frames are 32 x 32 in 4 columns and the volume's 60 x 28 in 8 columns, 16 frames each,
    // as StripPic drew knob.bmp and volume.bmp.
    const int w = knob ? 32 : 60, h = knob ? 32 : 28, frames = 16, columns = knob ? 4 : 8;
    // Centred in the 40-pixel track row: (40 - 32) / 2 = 4 for a knob and (40 - 28) / 2 = 6 for
    // the volume, before scaling.
    pic.Rect(k.Px(x), k.Px((kTrackPixels - h) / 2), k.Px(w), k.Px(h))
        .Key("Tex_rgb", Res(knob ? "knob.bmp" : "volume.bmp"))
        .Hex("Colour", 0xFFFFFFFF, 8)
        .Key("nPics", frames);
    // The whole strip: 16 frames in 4 columns make 4 rows for a knob, in 8 columns 2 rows for the
    // volume.
    pic.Section("TexSize").Key("w", k.Px(w) * columns).Key("h", k.Px(h) * (frames / columns));
    pic.Section("PicSize").Key("w", k.Px(w)).Key("h", k.Px(h));
    s.Key("MinValue", min).Key("MaxValue", max).Key("InitialValue", initial);
    s.Bool("SendOnMouseMove", true).Bool("SendOnMouseUp", true).Bool("NoJumpOnMouseDown", knob);
    s.Section("HitSpaceRel").Rect(0, 0, 1, 1);
    s.Section("EditSpaceRel").Rect(0, 0, 1, 1);
    if (knob) {
      // The same -135 to 135 degree range KnobFrame draws its frames over.
      s.Bool("SpinMode", true).Key("MinAngle", -135.0).Key("MaxAngle", 135.0);
      s.Section("MidPointRel").Key("x", 0.5).Key("y", 0.5);
      s.Floats("GripSizeRel", {1, 1});
    } else {
      s.Bool("XMode", true);
      s.Floats("GripSizeRel", {1, 1});
    }
  }

  void Button(ConfigSection& s, const char* tip, const char* file, int y) {
    const Scale& k = m_scale;
    // Fixed at x 212 and 24 x 16 like the solo and mute strips; Mixer puts solo at y 3 and mute at
    // y 21, so both fit inside the 40-pixel row.
    s.Key("QuickTipp", std::string(tip))
        .Rect(k.Px(212), k.Px(y), k.Px(24), k.Px(16))
        .Key("Tex_rgb", Res(file))
        .Hex("Colour", 0xFFFFFFFF, 8)
        .Key("nPics", 4)
        .Key("InitialState", 0);
    s.Section("TexSize").Key("w", k.Px(24) * 4).Key("h", k.Px(16));
    s.Section("PicSize").Key("w", k.Px(24)).Key("h", k.Px(16));
  }

  void Mixer(ConfigSection& s) {
    ConfigSection& back = s.Section("Back");
    back.Rect(0, 0, World(kMixerPixels), 0);
    PictureKeys(back, "mixer_back.bmp", 0xFFFFFFE8);
    ConfigSection& top = s.Section("PicTop");
    top.Rect(0, -World(12), World(kMixerPixels), World(12));
    PictureKeys(top, "mixer_top.bmp", 0xFFFFFFFF);
    ConfigSection& bottom = s.Section("PicBottom");
    bottom.Rect(0, 0, World(kMixerPixels), World(12));
    PictureKeys(bottom, "mixer_bottom.bmp", 0xFFFFFFFF);
    // Controls side by side in authored pixels: the volume from 6 to 66, then knobs 32 wide at 70,
    // 104, 138 and 172, two pixels apart, the last ending at 204 before the buttons at 212.
    Control(s.Section("VolumeField"), "Volume", false, 6, 0, 1, 0.8);
    Control(s.Section("PanSpin"), "Panorama", true, 70, -1, 1, 0);
    Control(s.Section("EchoSpin"), "Echo", true, 104, 0, 1, 0);
    Control(s.Section("ChorusSpin"), "Chorus", true, 138, 0, 1, 0);
    Control(s.Section("ReverbSpin"), "Reverb", true, 172, 0, 1, 0);
    Button(s.Section("SoloButton"), "Solo", "solo.bmp", 3);
    Button(s.Section("MuteButton"), "Mute", "mute.bmp", 21);
  }

  void TimeBar(ConfigSection& s) {
    // As wide as the song in world units, with the one-bar picture repeated kLength / 4 = 1000
    // times, once per bar of 4 beats; the numbers sit half the bar's height down.
    s.Rect(0, 0, kLength, World(kTimeBarPixels));
    PictureKeys(s, "timebar.bmp", 0xFFFFFFE0, kLength / 4);
    s.Section("Static_Pixel").Key("y", 0).Key("h", m_scale.Px(kTimeBarPixels));
    s.Hex("Colour1", 0xFFE8B0FF, 8)
        .Hex("TextColour", 0x639AF7FF, 8)
        .Hex("TextColourHighlighted", 0xFFFFFFFF, 8)
        .Hex("TextColourPlayPos", 0xFFC040FF, 8)
        .Key("FadeOutTimeSecs", 0.5);
    s.Section("NumberOffset").Key("x", 0.0).Key("y", World(kTimeBarPixels / 2.0));
    FontKeys(s.Section("Font"), kSmallFontPixels);
  }

  void TrackDescr(ConfigSection& s, bool archive) {
    PictureKeys(s, "numbers_back.bmp", 0xFFFFFFC0);
    // The label text inside its box (3, 8, 90 x 24), its line centred.
    s.Bool("ShowTrackNumbers", !archive)
        .Floats("NumberOffset", {World(10), World(8 + (24 - kLabelFontPixels) / 2.0)});
    s.Section("BackPos").Rect(0, 0, World(kNumbersPixels), 1);
    for (const TrackType& t : kTrackTypes) {
      ConfigSection& d = s.Section(t.descr);
      d.Bool("ShowNumber", true)
          .Key("ShowDigits", 2)
          .Key("Text", std::string(t.text))
          .Hex("TextColour", 0xFFFFFFFF, 8)
          .Rect(World(3), World(8), World(90), World(24));
      PictureKeys(d, std::string("label_") + t.descr + ".bmp", 0xFFFFFFFF);
      ConfigSection& back = d.Section("TrackBack");
      // The track picture fills the row but for 0.04 at its top and bottom.
      back.Rect(0, 0.04, 1, 0.92);
      PictureKeys(back, std::string("track_") + t.descr + ".bmp", 0xFFFFFFFF);
      // Mute and Solo give the label a second picture and text colour of their own.
      ConfigSection& mute = d.Section("Mute");
      mute.Hex("TextColour", 0xA0A0A0FF, 8);
      PictureKeys(mute, "label_mute.bmp", 0xFFFFFFFF);
      ConfigSection& solo = d.Section("Solo");
      solo.Hex("TextColour", 0x202020FF, 8);
      PictureKeys(solo, "label_solo.bmp", 0xFFFFFFFF);
    }
    FontKeys(s.Section("Font"), kLabelFontPixels);
  }

  void ScrollBar(ConfigSection& s, bool horizontal) {
    s.Key("QuickTipp", std::string(horizontal ? "Scroll through the song" : "Scroll the tracks"));
    PictureKeys(s, horizontal ? "scroll_x.bmp" : "scroll_y.bmp", 0xFFFFFFD0);
    s.Hex("Colour_BackRollOver", 0xFFFFFFFF, 8).Bool("XMode", horizontal).Key("PageJumpRel", 0.1);
    ConfigSection& grip = s.Section("Grip");
    PictureKeys(grip, horizontal ? "grip_x.bmp" : "grip_y.bmp", 0xFFFFFFE0);
    grip.Hex("Colour_GripRollOver", 0xFFFFFFFF, 8).Hex("Colour_GripGrabbed", 0xFFD080FF, 8);
    grip.Section("Space").Rect(0.01, 0.01, 0.98, 0.98);
  }

  void QuickTips(ConfigSection& s, bool archive) {
    // Only the audio clip's tip differs between the arranger and the archive.
    const char* clip = archive ? "Drag the sample into the song" : "Drag to move, Ctrl to copy";
    s.Key("AudioClip", std::string(clip))
        .Key("BassClip", std::string("Bass pattern"))
        .Key("ChordClip", std::string("Chord pattern"))
        .Key("HyperClip", std::string("Hyper pattern"))
        .Key("DrumClip", std::string("Drum pattern"))
        .Key("Skywall", std::string("3D sky wall"))
        .Key("Skybox", std::string("3D sky box"))
        .Key("AniFluids", std::string("3D fluid surface"))
        .Key("3DSClip", std::string("3D object"))
        .Key("StarsClip", std::string("3D stars"))
        .Key("AudioTrack", std::string("Audio track"))
        .Key("DrumTrack", std::string("Drum track"))
        .Key("ChordTrack", std::string("Chord track"))
        .Key("BassTrack", std::string("Bass track"))
        .Key("HyperTrack", std::string("Hyper track"))
        .Key("AnimBackTrack", std::string("3D background track"))
        .Key("AnimObjTrack", std::string("3D object track"))
        .Key("TimeBar", std::string("Click to go to a bar, drag to loop"))
        .Key("Mixer", std::string("Mixer"))
        .Key("TrackNumbers", std::string("Tracks"));
  }

  // Track orders: each type's sort key and whether it is shown ("n,1").
  void TrackOrders(ConfigSection& s, bool archive) {
    ConfigSection& song = s.Section(Listed(0, "Song"));
    int key = 1;
    // The song order follows kTrackTypes, Audio 1 to AnimatorObj 6, all shown; the archive stops
    // here, and the arranger adds a Generators order starting with Drum.
    for (const TrackType& t : kTrackTypes) song.Floats(t.descr, {double(key++), 1});
    if (archive) return;
    ConfigSection& generators = s.Section(Listed(1, "Generators"));
    const char* order[] = {"Drum", "Bass", "Hyper", "Audio", "AnimatorBack", "AnimatorObj"};
    key = 1;
    for (const char* name : order) generators.Floats(name, {double(key++), 1});
  }

  void ClipParts(ConfigSection& c) {
    ConfigSection& left = c.Section("Mix_Track_Clip_PartLeft");
    // Clip parts in clip units: the left cap spans 0 to 0.25, the right cap -0.25 to 0 as its
    // mirror, and the middle runs from 0.25 to -0.25 with a TexPatternPerUnit of 0.25 across.
    left.Key("x0", 0.0).Key("y0", 0.0).Key("x1", 0.25).Key("y1", 1.0);
    PictureKeys(left, "clip_left.bmp", 0xFFFFFFFF);
    ConfigSection& mid = c.Section("Mix_Track_Clip_PartMid");
    mid.Key("x0", 0.25).Key("y0", 0.0).Key("x1", -0.25).Key("y1", 1.0);
    mid.Floats("TexPatternPerUnit", {0.25, 1});
    PictureKeys(mid, "clip_mid.bmp", 0xFFFFFFFF);
    ConfigSection& right = c.Section("Mix_Track_Clip_PartRght");
    right.Key("x0", -0.25).Key("y0", 0.0).Key("x1", 0.0).Key("y1", 1.0);
    PictureKeys(right, "clip_right.bmp", 0xFFFFFFFF);
    ConfigSection& frame = c.Section("Mix_Track_Clip_MarkFrame");
    frame.Rect(0, 0, 1, 1);
    PictureKeys(frame, "clip_frame.bmp", 0xFFE080C0);
  }

  Scale m_scale;
  TrackWindow m_window;
  // Window and mixer widths in this tier's pixels, set by the constructor.
  int m_width = 0, m_height = 0, m_mixerWidth = 0;
  TierData m_data;
};

}  // namespace

// Returns the first MA_TRACKWINDOW element, searching scenes and their elements in order, with the
// MIXERLEFT and MIXERWIDTH specials read by atoi; a missing or non-numeric special stays 0. found
// is true only on this path.
TrackWindow FindTrackWindow(const skingen::SkinSpec& skin, bool& found) {
  found = false;
  for (const skingen::SceneSpec& scene : skin.scenes) {
    for (const skingen::ElementSpec& e : scene.elements) {
      if (e.name != "MA_TRACKWINDOW") continue;
      TrackWindow w{e.position.left, e.position.top, e.position.width, e.position.height, 0, 0};
      for (const auto& [key, value] : e.specials) {
        if (key == "MIXERLEFT") w.mixerLeft = std::atoi(value.c_str());
        if (key == "MIXERWIDTH") w.mixerWidth = std::atoi(value.c_str());
      }
      found = true;
      return w;
    }
  }
  // Without that element, the MAIN scene's window less fixed margins: 16 at each side, 152 at the
  // top and 136 at the bottom; a 1280 x 960 window gives 16, 152, 1248, 672, each size at least 1.
  for (const skingen::SceneSpec& scene : skin.scenes) {
    if (scene.name != "MAIN") continue;
    const skingen::Rect& r = scene.window;
    return {16, 152, std::max(1, r.width - 32), std::max(1, r.height - 152 - 136), 0, 0};
  }
  // With no MAIN scene either, a default TrackWindow.
  return {};
}

std::string ArrangerFileName(char letter) {
  // Joined with a backslash inside the constants folder: letter 'i' gives ArrangerConstants_i.txt
  // there.
  return std::string(kConstantsFolder) + "\\ArrangerConstants_" + letter + ".txt";
}

std::string ArchiveFileName(char letter) {
  return std::string(kConstantsFolder) + "\\ArchiveConstants_" + letter + ".txt";
}

TierData DescribeTier(const skindb::SkinTier& tier, const TrackWindow& window) {
  // A temporary Builder, so each call starts from an empty TierData.
  return Builder(tier, window).Build();
}

// Six test rects numbered 0 to 5: the track window, the mixer at its own left and width or the
// window's when those are 0 or less, the window's top-left quarter, a 120-pixel strip, and fixed
// 320 x 240 and 1280 x 960 rects.
ConfigSection DescribeTestFile(const TrackWindow& window) {
  ConfigSection file;
  ConfigSection& scenes = file.Section("Scenes");
  const int mixerLeft = window.mixerLeft > 0 ? window.mixerLeft : window.left;
  const int mixerWidth = window.mixerWidth > 0 ? window.mixerWidth : window.width;
  scenes.Section(Listed(0, "TrackWindow"))
      .Rect(window.left, window.top, window.width, window.height);
  scenes.Section(Listed(1, "Mixer")).Rect(mixerLeft, window.top, mixerWidth, window.height);
  scenes.Section(Listed(2, "Half"))
      .Rect(window.left, window.top, window.width / 2, window.height / 2);
  scenes.Section(Listed(3, "Strip")).Rect(window.left, window.top, window.width, 120);
  scenes.Section(Listed(4, "Small")).Rect(0, 0, 320, 240);
  scenes.Section(Listed(5, "Screen")).Rect(0, 0, 1280, 960);
  return file;
}

}  // namespace korvan::arrangergen
