// Drawing helpers of the default skin, shared by the generator's scene
// files. Rectangles are pixels of the 1280 tier; painters draw at the scale
// of the rectangle they are given.
#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRect>

#include <iterator>
#include <string>
#include <vector>

#include "skingen/SkinDescription.h"

namespace korvan::skingen {

extern const QColor kInk;     // text and marks
extern const QColor kAccent;  // the active state's orange
extern const QColor kPanel;   // panel grey-blue

enum class Glyph { Play, Stop, Start, End, Rewind, Wind, Loop, Close, Menu, None };
enum class Look { Passive, Active, PassiveRollover, ActiveRollover };

// A vertical gradient with a lighter one-pixel frame.
void FillPanel(QPainter& p, const QRect& r, QColor top, QColor bottom);
// A gradient with a faint grid every gridStep pixels of the 1280 tier (0: none).
Painter Background(QColor top, QColor bottom, int gridStep);
// A rounded button in one of its four looks, with an optional glyph.
Painter Button(Glyph glyph, Look look);
// A knob strip of the given number of phases side by side.
Painter KnobStrip(int phases);
// What a knob drawn by KnobStrip turns by: the arc its pointer shows,
// clockwise from lower left over the top to lower right, and the wheel once
// the knob was pressed, a notch moving a third of `jumpStep`.
Attributes KnobSpecials(int jumpStep);
Painter ScrollerTrack();
Painter ScrollerHead();
Painter DisplayField();
Painter Checker(QColor a, QColor b);
// A rounded rectangle of one colour inside another.
Painter RoundedShape(QColor outside, QColor inside);
Painter RoundedMask();    // white outside, black inside
Painter RoundedWindow();  // black outside, white inside
Painter IntroLogo();
Painter Icon();
Painter HandPointer();
QFont SkinFont(int pixels, bool bold);
void Logo(QPainter& p, const QRect& r, const std::string& language);
void ImprintBackground(QPainter& p, const QRect& r, const std::string& language);

// A button's four state pictures "<prefix>P", "A", "PR", "AR" side by side
// from first in file, drawn with the glyph, with the given text attributes.
std::vector<PictureSpec> ButtonPictures(const std::string& prefix, const std::string& file,
                                        Glyph glyph, Rect first, Attributes text = {});
// The four source attributes naming those pictures.
Attributes ButtonSources(const std::string& prefix);

template <class T>
void Append(std::vector<T>& to, std::vector<T> more) {
  to.insert(to.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

}  // namespace korvan::skingen
