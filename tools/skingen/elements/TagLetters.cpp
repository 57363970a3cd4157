// The tag generator's letters: one bitmap per letter, a bright letter with a
// dark outline on the tag's transparent colour (&H1B1A02), which the tag
// control leaves out.
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <string>
#include <vector>

#include "skingen/Scenes.h"
#include "skingen/SkinDescription.h"

namespace korvan::skingen {

namespace {

const QColor kTagTransparent(0x02, 0x1A, 0x1B);

Painter TagLetter(char letter) {
  return [letter](QPainter& p, const QRect& target) {
    p.fillRect(target, kTagTransparent);
    p.setRenderHint(QPainter::Antialiasing, false);  // no blend with the transparent colour
    QFont font("DejaVu Sans");
    font.setBold(true);
    font.setPixelSize(std::max(target.height() * 4 / 5, 6));
    QPainterPath path;
    path.addText(0, 0, font, QString(QChar::fromLatin1(letter)));
    const QRectF box = path.boundingRect();
    path.translate(target.center().x() - box.center().x(), target.center().y() - box.center().y());
    p.setPen(QPen(QColor(0x20, 0x20, 0x28), std::max(target.height() / 20.0, 1.0)));
    p.setBrush(QColor(0xF4, 0xF0, 0xE8));
    p.drawPath(path);
  };
}

}  // namespace

std::vector<LoosePictureSpec> TagLetterPictures() {
  std::vector<LoosePictureSpec> letters;
  std::string all;
  for (char c = 'A'; c <= 'Z'; ++c) all += c;
  for (char c = '0'; c <= '9'; ++c) all += c;
  for (char c : all)
    letters.push_back({"tag\\" + std::string(1, c) + ".bmp", {0, 0, 40, 60}, TagLetter(c)});
  return letters;
}

}  // namespace korvan::skingen
