/*
 * Builds ready-made scene pieces as plain ElementSpec and PictureSpec values for the caller to
 * append: a window mover, a beat strip with its lamp pictures, and a slider pad with its slider
 * picture. BeatStrip and BeatLightPictures are linked only by name. Each light shows "<lights>P"
 * and "<lights>A", and BeatLightPictures creates exactly those two names from the same prefix,
 * drawn by BeatLamp. SliderPicture paints on magenta, which matches SliderPad's default
 * transparency text.
 */
#include "skingen/elements/ValueElements.h"

#include <QColor>
#include <QPainter>
#include <QPen>
#include <QRect>

#include <algorithm>
#include <cstdio>
#include <utility>

#include "skingen/SkinPainters.h"

namespace korvan::skingen {
namespace {

// Zero-pads to at least two digits: 3 gives "03", 12 gives "12" and 123 gives "123"; the 16-byte
// buffer holds any int.
std::string ValueTwoDigits(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

// A beat light: a rounded lamp, dark or lit.
Painter BeatLamp(bool lit) {
  // The lamp is inset 2 pixels on every side, so the dark ground shows as a frame round it; only
  // the fill colour differs between dark and lit, and save/restore leaves the caller's painter
  // unchanged.
  return [lit](QPainter& p, const QRect& r) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.fillRect(r, QColor(0x1A, 0x1D, 0x23));
    const QRect lamp = r.adjusted(2, 2, -2, -2);
    p.setPen(QPen(QColor(0x50, 0x58, 0x66), 1));
    p.setBrush(lit ? kAccent : QColor(0x2C, 0x31, 0x3A));
    p.drawRoundedRect(lamp, 3, 3);
    p.restore();
  };
}

}  // namespace

ElementSpec WindowMover(const std::string& name, Rect at, const std::string& picture,
                        const std::string& hidden) {
  // The invisible picture is added only when a name is given, so an empty `hidden` leaves the
  // mover with its passive picture alone.
  Attributes source = {{"PASSIVE", picture}};
  if (!hidden.empty()) source.push_back({"INVISIBLE", hidden});
  return {"BUTTON", name,   {{"SUBTYP", "WINDOWMOVER"}, {"ORDER", "second"}},
          at,       source, {{"FUNCTIONNAME", name}},
          {},       {},     {},
          {}};
}

std::vector<ElementSpec> BeatStrip(const std::string& name, Rect at, int members,
                                   const std::string& lights) {
  std::vector<ElementSpec> out;
  Attributes specials;
  // n is only the divisor for the member widths and is kept at least 1; with members 0 or less the
  // loop never runs, and the result is just the strip element with no specials.
  const int n = std::max(members, 1);
  for (int i = 1; i <= members; ++i) {
    const std::string member = name + "_" + ValueTwoDigits(i);
    // Edges come from integer division of the full width, so the members tile `at` without gaps
    // and the rounding spreads over them: width 100 with 3 members gives edges 0, 33, 66, 100 and
    // widths 33, 33, 34.
    const int left = at.left + (i - 1) * at.width / n;
    const int right = at.left + i * at.width / n;
    out.push_back({"BUTTON",
                   member,
                   {{"SUBTYP", "BUTTON notouch"}, {"ORDER", "second"}},
                   {left, at.top, right - left, at.height},
                   {{"PASSIVE", lights + "P"}, {"ACTIVE", lights + "A"}},
                   {{"FUNCTIONNAME", member}},
                   {},
                   {},
                   {},
                   {}});
    // The key uses the same two-digit number as the light's name, so "<name>_01" is listed as
    // "takt01".
    specials.push_back({"takt" + ValueTwoDigits(i), member});
  }
  // The strip comes after all its lights, with an empty rectangle and ORDER "last"; it has no
  // picture and only names its members.
  out.push_back({"SURFACEELEMENT",
                 name,
                 {{"SUBTYP", "TAKTLEISTE"}, {"ORDER", "last"}},
                 {0, 0, 0, 0},
                 {},
                 {{"FUNCTIONNAME", name}},
                 {},
                 {},
                 {},
                 std::move(specials)});
  return out;
}

std::vector<PictureSpec> BeatLightPictures(const std::string& prefix, const std::string& file,
                                           Rect first) {
  Rect lit = first;
  // Only the left edge moves, so the lit picture sits directly right of the dark one in the same
  // file: first {0, 0, 16, 16} puts the lit one at {16, 0, 16, 16}.
  lit.left += first.width;
  return {{"BITMAP", prefix + "P", "", file, first, BeatLamp(false), {}},
          {"BITMAP", prefix + "A", "", file, lit, BeatLamp(true), {}}};
}

ElementSpec SliderPad(const std::string& name, Rect at, const std::string& slider, Rect sliderSize,
                      const PadRange& range, const std::string& background,
                      const std::string& transparency) {
  const auto text = [](int v) { return std::to_string(v); };
  // Every number is written as decimal text, and SLIDERNUMBER is fixed at "1"; a caller can
  // rewrite it in `specials` afterwards.
  ElementSpec pad{"SURFACEELEMENT",
                  name,
                  {{"SUBTYP", "TIMEANDTUNE"}, {"ORDER", "second"}},
                  at,
                  {},
                  {{"FUNCTIONNAME", name}},
                  {},
                  {},
                  {},
                  {{"SLIDERNUMBER", "1"},
                   {"SLIDERWIDTH", text(sliderSize.width)},
                   {"SLIDERHEIGHT", text(sliderSize.height)},
                   {"SLIDER", slider},
                   {"TRANSPARENCY", transparency},
                   {"MINX", text(range.minX)},
                   {"MAXX", text(range.maxX)},
                   {"MINY", text(range.minY)},
                   {"MAXY", text(range.maxY)},
                   {"STARTWERTX", text(range.startX)},
                   {"STARTWERTY", text(range.startY)}}};
  // Background is written only when given, after the fixed specials.
  if (!background.empty()) pad.specials.push_back({"Background", background});
  return pad;
}

PictureSpec SliderPicture(const std::string& name, const std::string& file, Rect at) {
  return {"BITMAP",
          name,
          "",
          file,
          at,
          [](QPainter& p, const QRect& r) {
            p.save();
            p.fillRect(r, QColor(0xFF, 0x00, 0xFF));  // the transparent colour
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(QPen(QColor(0x20, 0x20, 0x20), 1));
            p.setBrush(kAccent);
            // The ellipse is inset 1 pixel at the top left and 2 at the bottom right, leaving a
            // magenta rim for the transparency to cut. Antialiasing is off, so no edge pixel mixes
            // magenta with the slider's colours.
            p.drawEllipse(r.adjusted(1, 1, -2, -2));
            p.restore();
          },
          {}};
}

}  // namespace korvan::skingen
