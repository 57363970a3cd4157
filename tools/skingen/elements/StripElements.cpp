/*
 * Paints and places multi-frame strips for scenes. LightStrip draws `phases` stacked lamp frames,
 * the first dark and the rest lit with rising brightness. AddStrip adds the STRIP element and,
 * only when the scene has no picture of that name yet, a light-strip picture sized for all frames.
 */
#include "skingen/elements/StripElements.h"

#include <QColor>
#include <QPainter>
#include <QPen>
#include <QRadialGradient>
#include <QRect>

#include <algorithm>
#include <cctype>

namespace korvan::skingen {

Painter LightStrip(int phases) {
  return [=](QPainter& p, const QRect& r) {
    // Zero or negative phases are treated as one frame, giving a single dark lamp.
    const int n = std::max(phases, 1);
    p.setRenderHint(QPainter::Antialiasing, true);
    for (int k = 0; k < n; ++k) {
      // Frame k + 1 occupies the rows from k * height / phases on, as the
      // picture painter reads them.
      const int y0 = r.top() + k * r.height() / n;
      // Integer division spreads leftover rows across frames. A height of 60 with 3 frames gives
      // the bands 0–20, 20–40 and 40–60.
      const int y1 = r.top() + (k + 1) * r.height() / n;
      const QRectF cell(r.left(), y0, r.width(), y1 - y0);
      p.fillRect(cell, QColor(0x1A, 0x1D, 0x23));
      // The lamp is inset by 12% on each side of its frame.
      const QRectF lamp = cell.adjusted(cell.width() * 0.12, cell.height() * 0.12,
                                        -cell.width() * 0.12, -cell.height() * 0.12);
      QRadialGradient g(lamp.center(), lamp.width() / 2);
      if (k == 0) {
        g.setColorAt(0, QColor(0x48, 0x30, 0x18));
        g.setColorAt(1, QColor(0x28, 0x1C, 0x10));
      } else {
        // Lit: from a warm glow (frame 2) to full orange (the last frame).
        const double t = n > 2 ? double(k - 1) / double(n - 2) : 1.0;
        // With 5 frames, frame index 2 has t = 1/3, giving a centre colour of (255, 218, 153) and
        // an edge colour of (185, 93, 10). With only 2 frames, the single lit frame gets t = 1.
        g.setColorAt(0, QColor(255, 200 + int(55 * t), 120 + int(100 * t)));
        g.setColorAt(1, QColor(150 + int(105 * t), 70 + int(70 * t), 10));
      }
      p.setPen(QPen(QColor(0x10, 0x12, 0x16), 1));
      p.setBrush(g);
      p.drawEllipse(lamp);
    }
    p.setRenderHint(QPainter::Antialiasing, false);
  };
}

void AddStrip(SceneSpec& scene, const std::string& name, Rect at, int phases,
              const std::string& picture) {
  // Pictures are matched by name, so several strips can share one picture. The first call fixes
  // that picture's size and frame count.
  const bool known = std::any_of(scene.pictures.begin(), scene.pictures.end(),
                                 [&](const PictureSpec& p) { return p.name == picture; });
  if (!known) {
    // The file name is lowercased, so a picture named REC_LIGHT is written as strip_rec_light.bmp.
    std::string file = "strip_" + picture + ".bmp";
    std::transform(file.begin(), file.end(), file.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    scene.pictures.push_back({"BITMAP",
                              picture,
                              "MultiBitmap",
                              file,
                              {0, 0, at.width, at.height * std::max(phases, 1)},
                              LightStrip(phases),
                              {}});
  }
  const std::string count = std::to_string(phases);
  scene.elements.push_back({"SURFACEELEMENT",
                            name,
                            {{"SUBTYP", "STRIP"}, {"ORDER", "second"}},
                            at,
                            {},
                            {},
                            {{"PHASES", count}},
                            {},
                            {},
                            {{"Animation", picture}, {"Phases", count}, {"PassivePhase", "1"}}});
}

}  // namespace korvan::skingen
