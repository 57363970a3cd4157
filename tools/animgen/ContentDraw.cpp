/*
 * Paints each kind of bundled picture into a QImage from a picture description, using its size,
 * seed, two colours and, for sky faces, its face. DrawPicture picks the painter by kind. The
 * noise-based pictures rest on Noise3 and Fractal: seeded value noise whose lattice can wrap in x
 * and y, so that tiling pictures repeat without a seam. The same seed always gives the same
 * picture, since every random choice comes from hashes or linear congruential steps seeded by it.
 * Colours are packed 0xRRGGBB values, blended by Mix with the blend factor clamped.
 */
#include "animgen/ContentDraw.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <vector>

namespace korvan::animgen {

namespace ac = animcontent;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Mixes the three lattice coordinates and the seed into 32 bits by multiplying, rotating and
// xor-shifting. The same inputs always give the same value.
uint32_t Hash(int32_t x, int32_t y, int32_t z, uint32_t seed) {
  uint32_t h = seed * 0x9E3779B9u;
  h ^= static_cast<uint32_t>(x) * 0x85EBCA6Bu;
  h = (h << 13) | (h >> 19);
  h ^= static_cast<uint32_t>(y) * 0xC2B2AE35u;
  h = (h << 17) | (h >> 15);
  h ^= static_cast<uint32_t>(z) * 0x27D4EB2Fu;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return h;
}

// The low 24 bits, scaled into [0, 1]. For example, 0xFFFFFF gives 1.0 and 0 gives 0.0.
double Lattice(int32_t x, int32_t y, int32_t z, uint32_t seed) {
  return (Hash(x, y, z, seed) & 0xFFFFFF) / static_cast<double>(0xFFFFFF);
}

// A modulo that stays non-negative. For example, Wrap(-1, 8) = 7 and Wrap(9, 8) = 1. A period of 0
// or less leaves the axis unwrapped.
int32_t Wrap(int32_t v, int32_t period) {
  if (period <= 0) return v;
  const int32_t m = v % period;
  return m < 0 ? m + period : m;
}

// Smoothstep: 0 gives 0, 0.5 gives 0.5 and 1 gives 1, with zero slope at both ends. This hides the
// lattice cell edges.
double Smooth(double t) { return t * t * (3.0 - 2.0 * t); }

// For example, a channel going from 0x00 to 0xFF at t = 0.5 gives 127.5, which rounds to 128. t
// values outside [0, 1] are clamped first.
QColor Mix(uint32_t a, uint32_t b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  auto channel = [&](int shift) {
    const double ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
    return static_cast<int>(std::lround(ca + (cb - ca) * t));
  };
  return QColor(channel(16), channel(8), channel(0));
}

QImage Blank(const ac::PictureDescription& p, QImage::Format format) {
  QImage image(p.width, p.height, format);
  image.fill(Qt::transparent);
  return image;
}

// Sky box face: the noise field on the cube's surface, so that neighbouring
// faces meet without a seam. Row 0 of the file (texture coordinate 0) is
// the picture's bottom row.
QImage SkyboxFace(const ac::PictureDescription& p) {
  QImage image = Blank(p, QImage::Format_RGB32);
  const float(&c)[4][3] = ac::kSkyboxCorners[p.face];
  for (int32_t y = 0; y < p.height; ++y) {
    // Flips rows so that y = 0 is the top of the face. With height 4, y = 0 gives t = 3.5 / 4 =
    // 0.875.
    const double t = (p.height - 1 - y + 0.5) / p.height;
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int32_t x = 0; x < p.width; ++x) {
      const double s = (x + 0.5) / p.width;
      double d[3];
      // A point on the face's plane, stepped from corner 0 toward corner 1 by s and toward corner
      // 3 by t. Once normalised, it is a direction, so two faces that share an edge sample the
      // same noise there.
      for (int k = 0; k < 3; ++k)
        d[k] = c[0][k] + s * (c[1][k] - c[0][k]) + t * (c[3][k] - c[0][k]);
      const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
      // Higher up is lighter; the noise adds clouds or gas.
      const double up = d[1] / length;
      const double n =
          Fractal(d[0] / length * 3.0, d[1] / length * 3.0, d[2] / length * 3.0, p.seed, 5);
      // For example, n = 0.5 and up = 0 give 0.55 * 0.25 * 1.8 + 0.25 - 0.1 = 0.3975, a little
      // under a third of the way toward colourB.
      line[x] = Mix(p.colourA, p.colourB, 0.55 * n * n * 1.8 + 0.25 * (up + 1.0) - 0.1).rgb();
    }
  }
  return image;
}

// Noise that repeats across the picture: one period of cells per width
// and height.
QImage Tiling(const ac::PictureDescription& p, double (*shape)(double n, double u, double v)) {
  QImage image = Blank(p, QImage::Format_RGB32);
  // The periods passed to Fractal equal the cell counts, so the lattice wraps exactly at the right
  // and bottom edges. u * 8 runs over [0, 8) and v * 4 over [0, 4).
  constexpr int32_t kCellsX = 8, kCellsY = 4;
  for (int32_t y = 0; y < p.height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int32_t x = 0; x < p.width; ++x) {
      const double u = static_cast<double>(x) / p.width, v = static_cast<double>(y) / p.height;
      const double n = Fractal(u * kCellsX, v * kCellsY, 0.5, p.seed, 4, kCellsX, kCellsY);
      line[x] = Mix(p.colourA, p.colourB, shape(n, u, v)).rgb();
    }
  }
  return image;
}

// n = 0.35 gives colourA and n of about 0.80 gives colourB. Values between blend, and values
// beyond are clamped by Mix.
double CloudShape(double n, double, double) { return (n - 0.35) * 2.2; }
// The result stays within [0, 1]. There are six bands down the picture, a wobble of two periods
// across it, and the noise shifts the phase.
double WaveShape(double n, double u, double v) {
  // Whole periods across the picture keep the bands tiling.
  return 0.5 + 0.5 * std::sin(2.0 * kPi * (6.0 * v + 0.5 * std::sin(2.0 * kPi * 2.0 * u)) +
                              4.0 * (n - 0.5));
}

QImage Skyline(const ac::PictureDescription& p) {
  QImage image = Blank(p, QImage::Format_RGB32);
  QPainter painter(&image);
  QLinearGradient sky(0, 0, 0, p.height);
  sky.setColorAt(0.0, QColor(20, 24, 60));
  sky.setColorAt(0.7, QColor::fromRgb(p.colourA));
  painter.fillRect(image.rect(), sky);
  uint32_t r = p.seed;
  // A linear congruential step that returns bits 16 and up modulo n. n must be positive, so
  // p.height / 2 needs a height of at least 2.
  auto next = [&r](int32_t n) {
    r = r * 1103515245u + 12345u;
    return static_cast<int32_t>((r >> 16) % static_cast<uint32_t>(n));
  };
  painter.setPen(Qt::NoPen);
  for (int32_t x = 0; x < p.width;) {
    // Buildings are 8 to 25 pixels wide. Their heights run from a fifth of the picture up to that
    // plus just under half.
    const int32_t w = 8 + next(18), h = p.height / 5 + next(p.height / 2);
    painter.setBrush(QColor::fromRgb(p.colourB));
    painter.drawRect(x, p.height - h, w, h);
    painter.setBrush(QColor(255, 220, 120));
    // Window slots of 2 by 3 pixels sit every 6 rows and 4 columns, with 4 pixels of margin. About
    // one in three is lit.
    for (int32_t wy = p.height - h + 4; wy < p.height - 4; wy += 6)
      for (int32_t wx = x + 2; wx < x + w - 2; wx += 4)
        if (next(3) == 0) painter.drawRect(wx, wy, 2, 3);
    // A one-pixel gap of sky separates neighbouring buildings.
    x += w + 1;
  }
  return image;
}

QImage Aurora(const ac::PictureDescription& p) {
  QImage image = Blank(p, QImage::Format_RGB32);
  for (int32_t y = 0; y < p.height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    const double v = static_cast<double>(y) / p.height;
    for (int32_t x = 0; x < p.width; ++x) {
      const double u = static_cast<double>(x) / p.width;
      // The glow peaks where v = 0.4 + 0.2 * curtain and reaches zero a quarter of the height
      // away. For example, being 0.125 away gives (1 - 0.5)² = 0.25.
      const double curtain = Fractal(u * 6.0, 0.3, v * 0.5, p.seed, 3);
      const double glow =
          std::pow(std::max(0.0, 1.0 - std::abs(v - 0.4 - 0.2 * curtain) * 4.0), 2.0);
      line[x] = Mix(p.colourB, p.colourA, glow * (0.4 + curtain)).rgb();
    }
  }
  return image;
}

QImage StarSprite(const ac::PictureDescription& p) {
  QImage image = Blank(p, QImage::Format_ARGB32);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const QPointF centre(p.width / 2.0, p.height / 2.0);
  // The core is tinted in the middle and fades to transparent white at a quarter of the width.
  QRadialGradient core(centre, p.width / 4.0);
  core.setColorAt(0.0, QColor::fromRgb(p.colourA));
  core.setColorAt(1.0, QColor(255, 255, 255, 0));
  painter.setBrush(core);
  painter.setPen(Qt::NoPen);
  painter.drawEllipse(centre, p.width / 4.0, p.height / 4.0);
  // Four rays fading outwards.
  for (int32_t k = 0; k < 4; ++k) {
    painter.save();
    painter.translate(centre);
    // Rotations of 0, 45, 90 and 135 degrees. Each polygon reaches both ways from the centre, so
    // the four make eight spikes. The odd ones are thinner, 0.8 against 1.4 pixels.
    painter.rotate(45.0 * k);
    QLinearGradient ray(0, 0, p.width / 2.0, 0);
    ray.setColorAt(0.0, QColor(255, 255, 240, 230));
    ray.setColorAt(1.0, QColor(255, 255, 240, 0));
    painter.setBrush(ray);
    const double half = k % 2 ? 0.8 : 1.4;
    painter.drawPolygon(QPolygonF({QPointF(-p.width / 2.0, 0), QPointF(0, -half),
                                   QPointF(p.width / 2.0, 0), QPointF(0, half)}));
    painter.restore();
  }
  return image;
}

QImage LightSprite(const ac::PictureDescription& p) {
  QImage image = Blank(p, QImage::Format_ARGB32);
  QPainter painter(&image);
  const QPointF centre(p.width / 2.0, p.height / 2.0);
  // With Qt's default pad spread, the corners beyond the radius take the last stop's colour, fully
  // transparent.
  QRadialGradient glow(centre, p.width / 2.0);
  glow.setColorAt(0.0, QColor(255, 255, 255, 255));
  glow.setColorAt(0.3, QColor(255, 255, 255, 140));
  glow.setColorAt(1.0, QColor(255, 255, 255, 0));
  painter.fillRect(image.rect(), glow);
  return image;
}

QImage TunnelSkin(const ac::PictureDescription& p) {
  QImage image = Tiling(p, CloudShape);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // Panels with glowing seams and a ring across the middle; both edges
  // meet their opposite.
  QPen seam(QColor::fromRgb(p.colourA), 2.0);
  painter.setPen(seam);
  // Seams fall at 0 and at each quarter of the width and height. The line at 0 stands in for the
  // one at the far edge, so opposite edges match when tiled.
  for (int32_t x = 0; x < p.width; x += p.width / 4) painter.drawLine(x, 0, x, p.height);
  for (int32_t y = 0; y < p.height; y += p.height / 4) painter.drawLine(0, y, p.width, y);
  painter.setPen(QPen(QColor(255, 255, 255, 160), 4.0));
  painter.drawLine(0, p.height / 2, p.width, p.height / 2);
  return image;
}

QImage Stone(const ac::PictureDescription& p) {
  QImage image = Blank(p, QImage::Format_RGB32);
  // Cobbles: the distance to the nearest of a few seeded points, repeated
  // across the edges.
  std::vector<QPointF> points;
  // Two linear congruential steps per point give 12 points, placed in thousandths of the width and
  // height.
  uint32_t r = p.seed;
  for (int i = 0; i < 12; ++i) {
    r = r * 1103515245u + 12345u;
    const double px = (r >> 8) % 1000 / 1000.0 * p.width;
    r = r * 1103515245u + 12345u;
    points.emplace_back(px, (r >> 8) % 1000 / 1000.0 * p.height);
  }
  for (int32_t y = 0; y < p.height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int32_t x = 0; x < p.width; ++x) {
      double first = 1e9, second = 1e9;
      for (const QPointF& q : points) {
        double dx = std::abs(x - q.x()), dy = std::abs(y - q.y());
        // Distances wrap around the edges, so a point near one edge also shapes the cells at the
        // opposite edge, and the picture tiles.
        dx = std::min(dx, p.width - dx);
        dy = std::min(dy, p.height - dy);
        const double d = std::sqrt(dx * dx + dy * dy);
        // Keeps the nearest and second-nearest distances, shifting the old nearest down when a
        // closer point turns up.
        if (d < first) {
          second = first;
          first = d;
        } else if (d < second) {
          second = d;
        }
      }
      // 0 on the line halfway between two points, which draws the mortar in colourB. It reaches 1
      // once the pixel is 4 pixels closer to one point than to the next, so a difference of 2
      // gives 0.5.
      const double edge = std::clamp((second - first) / 4.0, 0.0, 1.0);
      // Brightness grows with the distance from the nearest point, so each cobble is darker near
      // its point.
      line[x] = Mix(p.colourB, p.colourA, edge * (0.7 + 0.3 * first / p.width * 4.0)).rgb();
    }
  }
  return image;
}

QImage Leaf(const ac::PictureDescription& p) {
  QImage image = Tiling(p, CloudShape);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor::fromRgb(p.colourB), 1.5));
  // A midrib down the middle, with five pairs of veins rising from it to both edges.
  painter.drawLine(QPointF(p.width / 2.0, 0), QPointF(p.width / 2.0, p.height));
  for (int32_t k = 1; k < 6; ++k) {
    const double y = p.height * k / 6.0;
    painter.drawLine(QPointF(p.width / 2.0, y), QPointF(0, y - p.height / 6.0));
    painter.drawLine(QPointF(p.width / 2.0, y), QPointF(p.width, y - p.height / 6.0));
  }
  return image;
}

QImage Logo(const ac::PictureDescription& p) {
  QImage image = Blank(p, QImage::Format_ARGB32);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  QFont font("DejaVu Sans");
  // Glyphs three quarters of the picture's height tall.
  font.setPixelSize(p.height * 3 / 4);
  font.setBold(true);
  painter.setFont(font);
  QLinearGradient fill(0, 0, 0, p.height);
  fill.setColorAt(0.0, QColor::fromRgb(p.colourA));
  fill.setColorAt(1.0, QColor::fromRgb(p.colourB));
  QPainterPath text;
  text.addText(0, 0, font, "KORVAN");
  const QRectF box = text.boundingRect();
  // The path is laid out at the origin, so its bounding box is moved to the middle. For example,
  // width 256 with a box 200 wide whose left is 3 gives x = 28 - 3 = 25.
  painter.translate((p.width - box.width()) / 2.0 - box.left(),
                    (p.height - box.height()) / 2.0 - box.top());
  painter.setPen(QPen(QColor(0, 0, 0, 200), 2.0));
  painter.setBrush(fill);
  painter.drawPath(text);
  return image;
}

}  // namespace

// Value noise in [0, 1]: the eight lattice values around the point, blended along x, then y, then
// z with smoothed fractions. Only x and y wrap; z never does.
double Noise3(double x, double y, double z, uint32_t seed, int32_t periodX, int32_t periodY) {
  const double fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
  const auto ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy),
             iz = static_cast<int32_t>(fz);
  const double tx = Smooth(x - fx), ty = Smooth(y - fy), tz = Smooth(z - fz);
  double corner[2][2][2];
  for (int a = 0; a < 2; ++a)
    for (int b = 0; b < 2; ++b)
      for (int c = 0; c < 2; ++c)
        corner[a][b][c] = Lattice(Wrap(ix + a, periodX), Wrap(iy + b, periodY), iz + c, seed);
  auto lerp = [](double u, double v, double t) { return u + (v - u) * t; };
  double plane[2];
  for (int c = 0; c < 2; ++c)
    plane[c] = lerp(lerp(corner[0][0][c], corner[1][0][c], tx),
                    lerp(corner[0][1][c], corner[1][1][c], tx), ty);
  return lerp(plane[0], plane[1], tz);
}

// Each octave halves the weight, doubles the frequency and scales the periods by the same factor,
// so wrapping still lines up. For example, a period of 8 becomes 32 at scale 4. Dividing by the
// total weight keeps the result in [0, 1]; for 4 octaves that total is 0.9375.
double Fractal(double x, double y, double z, uint32_t seed, int32_t octaves, int32_t periodX,
               int32_t periodY) {
  double sum = 0.0, weight = 0.5, total = 0.0, scale = 1.0;
  for (int32_t o = 0; o < octaves; ++o) {
    // Adding the octave number to the seed gives each octave its own lattice.
    sum += weight * Noise3(x * scale, y * scale, z * scale, seed + static_cast<uint32_t>(o),
                           periodX * static_cast<int32_t>(scale),
                           periodY * static_cast<int32_t>(scale));
    total += weight;
    weight *= 0.5;
    scale *= 2.0;
  }
  return sum / total;
}

// Chooses the painter by kind. A kind outside the switch gives a null QImage.
QImage DrawPicture(const ac::PictureDescription& p) {
  switch (p.kind) {
    case ac::PictureKind::Logo:
      return Logo(p);
    case ac::PictureKind::SkyboxFace:
      return SkyboxFace(p);
    case ac::PictureKind::Clouds:
      return Tiling(p, CloudShape);
    case ac::PictureKind::Waves:
      return Tiling(p, WaveShape);
    case ac::PictureKind::Skyline:
      return Skyline(p);
    case ac::PictureKind::Aurora:
      return Aurora(p);
    case ac::PictureKind::StarSprite:
      return StarSprite(p);
    case ac::PictureKind::LightSprite:
      return LightSprite(p);
    case ac::PictureKind::TunnelSkin:
      return TunnelSkin(p);
    case ac::PictureKind::Stone:
      return Stone(p);
    case ac::PictureKind::Leaf:
      return Leaf(p);
  }
  return {};
}

}  // namespace korvan::animgen
