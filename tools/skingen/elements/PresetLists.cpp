/*
 * Builds the effect screens' preset lists into a scene. PresetListField paints the field picture:
 * a display field with a square arrow button at its right end, tinted differently while the list
 * is open. AddPresetList puts a closed and an open copy of that picture on a shared sheet, then
 * adds a vertical popup scroller and the combo box element, which names both pictures and the
 * scroller. The combo box's text-field and button geometry repeats the painter's split of the
 * rectangle, so the two must change together.
 */
#include "skingen/elements/PresetLists.h"

#include <QColor>
#include <QPainter>
#include <QPen>
#include <QPointF>
#include <QRect>
#include <QRectF>

#include <string>

#include "skingen/SkinPainters.h"

namespace korvan::skingen {

Painter PresetListField(bool open) {
  return [open](QPainter& p, const QRect& r) {
    // The button is a square as wide as the field is high, so the display field gets the rest of
    // the width. For r at x 0, 100 wide and 20 high, the field covers x 0 to 79.
    DisplayField()(p, QRect(r.left(), r.top(), r.width() - r.height(), r.height()));
    // QRect::right() is left + width - 1, hence the + 1. In the example the button starts at x 99
    // - 20 + 1 = 80, right where the field ends.
    const QRect button(r.right() - r.height() + 1, r.top(), r.height(), r.height());
    FillPanel(p, button, open ? QColor(0x60, 0x50, 0x30) : QColor(0x48, 0x50, 0x5C),
              QColor(0x1E, 0x22, 0x28));
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF0, 0xEC, 0xE8));
    const QPointF c = QRectF(button).center();
    // The arrow's size follows the button height. With a height of 20, a is 4, and the downward
    // triangle spans 8 pixels across and 4 down around the centre.
    const double a = button.height() / 5.0;
    const QPointF arrow[3] = {
        {c.x() - a, c.y() - a / 2}, {c.x() + a, c.y() - a / 2}, {c.x(), c.y() + a / 2}};
    p.drawPolygon(arrow, 3);
    // Antialiasing is switched off again so that it does not carry over to whatever the same
    // QPainter draws next.
    p.setRenderHint(QPainter::Antialiasing, false);
  };
}

void AddPresetList(SceneSpec& scene, const PresetListLook& look, int number,
                   const std::string& name, Rect at, const std::string& quicktip, bool above) {
  const std::string picture = look.pictures + std::to_string(number);
  // Each list takes two rows of the sheet's height, closed then open. For number 3 and a height of
  // 20, the closed picture sits at y 120 and the open one at y 140.
  const int row = 2 * at.height * number;
  const Attributes text = {
      {"TEXT", look.fieldText}, {"SIZE", "11"}, {"STYLE", "normal"}, {"ALIGNMENT", "left"}};
  scene.pictures.push_back({"BITMAP",
                            picture + "P",
                            "",
                            look.sheet,
                            {0, row, at.width, at.height},
                            PresetListField(false),
                            text});
  scene.pictures.push_back({"BITMAP",
                            picture + "A",
                            "",
                            look.sheet,
                            {0, row + at.height, at.width, at.height},
                            PresetListField(true),
                            text});
  // The text field ends where the painter's button begins (width minus height). StartButtonLeft
  // reuses this value, so the click areas match the painted picture.
  const std::string field = std::to_string(at.width - at.height);
  // The list's top on the field: right below it, or its height above it.
  const int listTop = above ? -look.listHeight : at.height;
  // The open list's scroll bar: a popup scroller beside the list, whose
  // moves the list follows (and through which a click picks an entry).
  const std::string scroller = name + "_SCROLL";
  // The scroller stands at the field's right edge, 24 wide and as tall as the list. ListWidth
  // below is the width minus 24, so the list and its scroller together span exactly the field's
  // width.
  scene.elements.push_back({"SCROLLER",
                            scroller,
                            {{"SUBTYP", "PopupScroller"}, {"ORDER", "last"}},
                            {at.left + at.width - kPresetListScroller, at.top + listTop,
                             kPresetListScroller, look.listHeight},
                            {{"SCROLLERBACKGROUND", look.track}, {"SCROLLERHEAD", look.head}},
                            {{"FUNCTIONNAME", scroller}},
                            {{"ORIENTATION", "vertical"},
                             {"MIN", "0"},
                             {"MAX", "1000"},
                             {"MED", "500"},
                             {"STARTWERT", "1000"},
                             {"POINTERWIDTH", "24"},
                             {"POINTERHEIGHT", "16"},
                             {"SCROLLHEADMINSIZE", "16"}},
                            {},
                            {},
                            {}});
  const std::string side = std::to_string(at.height);
  // ListScroller must name the scroller added above. Both derive from `name`, so renaming the list
  // keeps them linked.
  scene.elements.push_back({"SURFACEELEMENT",
                            name,
                            {{"SUBTYP", "COMBOBOX"}, {"QUICKTIP", quicktip}, {"ORDER", "second"}},
                            at,
                            {{"PASSIVE", picture + "P"}, {"ACTIVE", picture + "A"}},
                            {{"FUNCTIONNAME", name}},
                            {},
                            {},
                            {},
                            {{"TextFieldLeft", "0"},
                             {"TextFieldTop", "0"},
                             {"TextFieldWidth", field},
                             {"TextFieldHeight", side},
                             {"StartButtonLeft", field},
                             {"StartButtonTop", "0"},
                             {"StartButtonWidth", side},
                             {"StartButtonHeight", side},
                             {"ListLeft", "0"},
                             {"ListTop", std::to_string(listTop)},
                             {"ListWidth", std::to_string(at.width - kPresetListScroller)},
                             {"ListHeight", std::to_string(look.listHeight)},
                             {"ListScroller", scroller},
                             {"FONT", "DejaVu Sans"},
                             {"FontSize", "9"},
                             {"ForeColor", "&HE8ECF0"},
                             {"BACKCOLOR", "&H30261E"}}});
}

}  // namespace korvan::skingen
