/*
 * Generates the files a language launcher reads: a langinfo text of key and value lines, BMP
 * pictures for its window, and help and shop HTML pages for each language. WriteLauncherContent
 * loads the font, then sends every write through one Writer. The Writer keeps going after a
 * failure but remembers only the first error, which is returned with the result. The layout
 * constants feed both the pictures and the numbers written to langinfo, so changing one moves
 * both. Languages() decides the tile count, the flag files and the page suffixes.
 */
#include "launchergen/LauncherContent.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QSaveFile>
#include <QStringList>

#include <utility>
#include <vector>

namespace korvan::launchergen {
namespace {

// The window: 480 x 320 pixels, a title picture and one row of two tiles.
constexpr int kFormWidth = 480;
constexpr int kFormHeight = 320;
constexpr QPoint kTitleAt(40, 30);
constexpr QSize kTitleSize(400, 90);
// Two tiles 160 wide with a 40 gap, starting at x 60, end at 60 + 160 + 40 + 160 = 420, which
// leaves 60 on the right too; the 400-wide title likewise has 40 on each side.
constexpr QPoint kFirstTile(60, 150);
constexpr QSize kTileSize(160, 100);
constexpr int kTileGap = 40;

const QColor kBackground(0x16, 0x1A, 0x22);
const QColor kAccent(0xF0, 0x8A, 0x24);
const QColor kInk(0xE8, 0xEC, 0xF0);
const QColor kTilePanel(0x2A, 0x30, 0x3A);
// The pointer picture's transparent colour.
const QColor kClear(0xFF, 0x00, 0xFF);

// One entry per language; code names its flag picture and page suffix and becomes the page's lang
// attribute.
struct Language {
  QString code;
  QString name;  // on the tile
  QColor band;   // the tile's colour band
  QString tagLine;
  QString helpTitle;
  QString helpText;
  QString shopTitle;
  QString shopText;
};

std::vector<Language> Languages() {
  return {
      {"en", "English", QColor(0x2F, 0x6F, 0xD0), "Choose your language", "Korvan help",
       "Korvan builds songs from sample clips on the tracks of an arranger. Drag samples from the "
       "sample pool onto a track, press Play and shape the sound in the mixer and the effects "
       "studio.",
       "More sounds for Korvan",
       "Sample libraries for Korvan are kept in the program's sample folder. Copy a new library "
       "there and it appears in the sample pool at the next start."},
      {"de", "Deutsch", QColor(0xD0, 0x8A, 0x2F), "Sprache wählen", "Korvan-Hilfe",
       "Korvan baut Songs aus Sample-Clips auf den Spuren eines Arrangers. Ziehen Sie Samples aus "
       "dem Sample-Pool auf eine Spur, drücken Sie Play und formen Sie den Klang im Mixer und im "
       "Effektstudio.",
       "Mehr Klänge für Korvan",
       "Sample-Bibliotheken für Korvan liegen im Sample-Ordner des Programms. Kopieren Sie eine "
       "neue Bibliothek dorthin, dann erscheint sie beim nächsten Start im Sample-Pool."},
  };
}

class Writer {
 public:
  bool ok() const { return m_error.isEmpty(); }
  const QString& error() const { return m_error; }

  // Keeps only the first message, so later failures don't hide the first cause.
  void Fail(const QString& what) {
    if (m_error.isEmpty()) m_error = what;
  }

  // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed write
  // leaves any earlier file in place.
  void WriteBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
      Fail("cannot write " + path);
    }
  }

  void WriteImage(const QString& path, const QImage& image) {
    QDir().mkpath(QFileInfo(path).path());
    // Always saved as BMP, whatever the path's suffix.
    if (!image.save(path, "BMP")) Fail("cannot write " + path);
  }

 private:
  QString m_error;
};

QFont Font(const QString& family, int pixels, bool bold) {
  QFont f(family);
  f.setPixelSize(pixels);
  f.setBold(bold);
  return f;
}

QImage Background(const QString& family, const std::vector<Language>& languages) {
  QImage image(kFormWidth, kFormHeight, QImage::Format_RGB32);
  image.fill(kBackground);
  QPainter p(&image);
  // A 2-pixel accent line, inset 30 on each side, just above the 30-pixel strip at y 280 that
  // holds the tag lines.
  p.fillRect(QRect(30, 272, kFormWidth - 60, 2), kAccent);
  QStringList lines;
  for (const Language& l : languages) lines << l.tagLine;
  p.setPen(kInk);
  p.setFont(Font(family, 14, false));
  p.drawText(QRect(0, 280, kFormWidth, 30), Qt::AlignCenter, lines.join(QStringLiteral("  ·  ")));
  return image;
}

QImage Title(const QString& family) {
  QImage image(kTitleSize, QImage::Format_RGB32);
  image.fill(kBackground);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(kAccent);
  p.setFont(Font(family, 56, true));
  p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("Korvan"));
  return image;
}

// A tile: the language's name in white on its colour band across a panel.
QImage Tile(const QString& family, const Language& l) {
  QImage image(kTileSize, QImage::Format_RGB32);
  image.fill(kTilePanel);
  QPainter p(&image);
  // A band 36 high at y 32 sits centred in the 100-pixel tile, with 32 pixels above and 32 below.
  const QRect band(0, 32, kTileSize.width(), 36);
  p.fillRect(band, l.band);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::white);
  p.setFont(Font(family, 20, true));
  p.drawText(band, Qt::AlignCenter, l.name);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(l.band.lighter(130));
  // Shrunk by one because a 1-pixel pen draws a rectangle one pixel wider and higher than given,
  // which would run past the image.
  p.drawRect(image.rect().adjusted(0, 0, -1, -1));
  return image;
}

// A pointing hand: a black outline filled white on the transparent colour; its
// first black pixel (row by row) is the finger tip, the pointer's hot spot.
QImage Pointer() {
  QImage image(32, 32, QImage::Format_RGB32);
  image.fill(kClear);
  QPainter p(&image);
  // Without antialiasing, only black, white and the key colour occur; blended edge pixels would
  // match neither the key nor the outline.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::white);
  const QPolygon hand({{10, 1},  {12, 1},  {13, 2},  {13, 11}, {16, 11}, {16, 12}, {19, 12},
                       {19, 13}, {22, 13}, {23, 14}, {23, 22}, {21, 26}, {21, 29}, {9, 29},
                       {9, 26},  {5, 20},  {4, 17},  {5, 16},  {7, 16},  {9, 18},  {9, 2}});
  p.drawPolygon(hand);
  return image;
}

QByteArray LangInfo(const std::vector<Language>& languages) {
  const std::pair<QString, QString> values[] = {
      {"#FORMWIDTH#", QString::number(kFormWidth)},
      {"#FORMHEIGHT#", QString::number(kFormHeight)},
      {"#BACKGROUND#", "langmenu\\background.bmp"},
      {"#PICTURE#", "langmenu\\title.bmp"},
      {"#PICTURE_START_X#", QString::number(kTitleAt.x())},
      {"#PICTURE_START_Y#", QString::number(kTitleAt.y())},
      {"#WINDOWTITLE#", "Korvan"},
      // The launcher lies in the program folder: the cut and what follows it
      // give that folder again.
      {"#EXETOCALLUPPFAD#", "Prog\\Main\\"},
      {"#EXETOCALLDOWNPFAD#", "Prog\\Main\\"},
      {"#WINDOWTOWAITFOR1#", ""},
      {"#WINDOWTOWAITFOR2#", ""},
      {"#WINDOWTOWAITFOR3#", ""},
      {"#STARTPOSITION_X#", QString::number(kFirstTile.x())},
      {"#STARTPOSITION_Y#", QString::number(kFirstTile.y())},
      {"#DISTANCE_X#", QString::number(kTileGap)},
      {"#DISTANCE_Y#", "0"},
      {"#FLAGSIZE_X#", QString::number(kTileSize.width())},
      {"#FLAGSIZE_Y#", QString::number(kTileSize.height())},
      {"#COLOUMS#", QString::number(languages.size())},
      {"#ROWS#", "1"},
  };
  QStringList lines;
  // Each key takes one line and its value the next.
  for (const auto& [key, value] : values) lines << key << value;
  lines << "#FLAGS&LANGUAGES#";
  for (const Language& l : languages) {
    // After the marker, each language adds its code line and then its flag picture's path.
    lines << l.code << "langmenu\\flag_" + l.code + ".bmp";
  }
  QByteArray bytes;
  // Lines end in CR LF; characters outside Latin-1 become '?'.
  for (const QString& line : lines) bytes += line.toLatin1() + "\r\n";
  return bytes;
}

QByteArray Page(const QString& lang, const QString& title, const QString& text) {
  // %2 fills both the title element and the heading.
  return QStringLiteral(
             "<!DOCTYPE html>\n<html lang=\"%1\">\n<head>\n<meta charset=\"utf-8\">\n"
             "<title>%2</title>\n</head>\n<body>\n<h1>%2</h1>\n<p>%3</p>\n</body>\n</html>\n")
      .arg(lang, title.toHtmlEscaped(), text.toHtmlEscaped())
      .toUtf8();
}

}  // namespace

WriteResult WriteLauncherContent(const QString& programFolder, const QString& productFolder,
                                 const QString& fontFile) {
  Writer w;
  const int font = QFontDatabase::addApplicationFont(fontFile);
  const QStringList families = QFontDatabase::applicationFontFamilies(font);
  // Returns with this message before any file is written.
  if (families.isEmpty()) {
    return {false, "cannot load the font " + fontFile};
  }
  const QString family = families.first();
  const std::vector<Language> languages = Languages();

  w.WriteBytes(programFolder + "/langinfo", LangInfo(languages));
  w.WriteImage(programFolder + "/langmenu/background.bmp", Background(family, languages));
  w.WriteImage(programFolder + "/langmenu/title.bmp", Title(family));
  w.WriteImage(programFolder + "/langmenu/pointer.bmp", Pointer());
  for (const Language& l : languages) {
    w.WriteImage(programFolder + "/langmenu/flag_" + l.code + ".bmp", Tile(family, l));
  }

  // The generic pages are the first language's until the launcher switches.
  const auto pages = [&](const Language& l, const QString& suffix) {
    w.WriteBytes(productFolder + "/korvan" + suffix + ".htm",
                 Page(l.code, l.helpTitle, l.helpText));
    w.WriteBytes(productFolder + "/ShopLink" + suffix + ".htm",
                 Page(l.code, l.shopTitle, l.shopText));
  };
  // The first language is written twice, once unsuffixed and once with its own suffix, e.g.
  // korvan.htm and korvan_en.htm.
  pages(languages.front(), "");
  for (const Language& l : languages) pages(l, "_" + l.code);
  return {w.ok(), w.error()};
}

}  // namespace korvan::launchergen
