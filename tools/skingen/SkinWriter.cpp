// Turns the skin description into the files the skin database reads.
//
// Notes for skin authors. The database reads these files with rules that are
// kept as they always were, some of them odd:
//
// - Coordinates (WINDOW, POSITION, SOURCEPOSITION, the scaled VALUES and the
//   TEXT SIZE) are written for a screen 1280 pixels wide; the database scales
//   them to the tier: (v * factor + 18) / 40 truncated, factor 20, 25, 32, 36,
//   40, 50 for the widths 640 to 1600. The special SCALEMODE = 5 on the
//   application switches to v * percent / 100 (50, 60, 80, 90, 100, 120),
//   rounded half to even. Each tier's pictures are pre-scaled by the same
//   arithmetic, so a picture is never stretched at run time.
// - Attribute names are matched exactly, letter case included: LEFT, not
//   left; Pattern_P exactly so. Group tags (APPLICATION, SCENES, BITMAP,
//   CURSOR, CLICKMASK, BUTTON, MULTIBITMAP, SURFACEELEMENT, SCROLLER, SPECIAL,
//   DEFAULT) are matched exactly too. Child node names inside a picture or an
//   element (SOURCEPOSITION, TEXT, POSITION, SOURCE, ...) ignore letter case.
// - An attribute with an empty value counts as absent: the field keeps its
//   default.
// - Only the last SPECIAL element of the application (and of a scene) with at
//   least one attribute gives the name-value pairs: each one starts again at
//   the first row. FIRSTELEMENTS, SECONDELEMENTS and LASTELEMENTS behave the
//   same. An element's own SPECIAL and SHORTCUT child nodes add up instead.
// - Every SPECIAL element anywhere in a scene file is also read as a group of
//   elements, so an element's SPECIAL child node must have no child nodes.
// - Names are unique by their first use: a second picture, element or scene of
//   a name (letter case ignored) exists but is never found by name. Element
//   names therefore carry their scene's name.
// - The first child node (named DEFAULT) of DEFAULT/BITMAP, DEFAULT/CURSOR and
//   DEFAULT/CLICKMASK gives the defaults of the pictures of that group in this
//   scene; another node below DEFAULT/BITMAP would be read as a picture too.
//   Element defaults (DEFAULT/BUTTON ...) are read but give elements nothing,
//   so this skin writes none.
// - SOURCEPOSITION PATH gets the tier's graphics folder inserted before the
//   file name: play.bmp is read from grafike\play.bmp at 1024 pixels.
// - Elements without ORDER are "last", without STATE "passive", without
//   QUICKTIPWAIT wait 600 ms. The group tag of an element only orders the
//   records; SUBTYP chooses the element class.
#include "skingen/SkinWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <vector>

#include "skindb/SkinTiers.h"

namespace korvan::skingen {
namespace {

using skindb::kSkinTiers;
using skindb::SkinTier;

// Paths inside the skin, relative to the application folder, as the skin
// files write them (with "\").
const QString kXmlFolder = "skin\\xml";
const QString kPicFolder = "db\\pics";
// The program's text table lies in the program folder, where the language
// launcher puts the chosen language's table.
const QString kTextTable = "t_zorvo4";
const QString kPersistence = "persistence.ini";

QString OnDisk(const QString& skinPath) { return QString(skinPath).replace('\\', '/'); }
QString Q(const std::string& s) { return QString::fromStdString(s); }

class Writer {
 public:
  Writer(QString root) : m_root(std::move(root)) {}

  bool ok() const { return m_error.isEmpty(); }
  const QString& error() const { return m_error; }

  void Fail(const QString& what) {
    if (m_error.isEmpty()) m_error = what;
  }

  QString Path(const QString& skinPath) const { return m_root + "/" + OnDisk(skinPath); }

  void WriteBytes(const QString& skinPath, const QByteArray& bytes) {
    const QString path = Path(skinPath);
    QDir().mkpath(QFileInfo(path).path());
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
      Fail("cannot write " + path);
    }
  }

  void WriteImage(const QString& skinPath, const QImage& image) {
    const QString path = Path(skinPath);
    QDir().mkpath(QFileInfo(path).path());
    if (!image.save(path, "BMP")) Fail("cannot write " + path);
  }

  void CopyFile(const QString& from, const QString& skinPath) {
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) {
      Fail("cannot read " + from);
      return;
    }
    WriteBytes(skinPath, in.readAll());
  }

 private:
  QString m_root;
  QString m_error;
};

int Scale(const SkinTier& tier, int v) { return skindb::ScaleByFactor(v, tier.scaleFactor); }

QRect ScaleRect(const SkinTier& tier, const Rect& r) {
  return QRect(Scale(tier, r.left), Scale(tier, r.top), Scale(tier, r.width),
               Scale(tier, r.height));
}

QString TierFolder(const SkinTier& tier) {
  QString word =
      QString::fromLatin1(tier.grafikstring.data(), static_cast<int>(tier.grafikstring.size()));
  word.chop(1);  // the trailing "\"
  return kPicFolder + "\\" + word;
}

QByteArray CrLfLines(const QStringList& lines) {
  QByteArray out;
  for (const QString& l : lines) out += l.toLatin1() + "\r\n";
  return out;
}

void Attr(QXmlStreamWriter& x, const std::string& name, const std::string& value) {
  x.writeAttribute(Q(name), Q(value));
}
void Attrs(QXmlStreamWriter& x, const Attributes& attrs) {
  for (const auto& [n, v] : attrs) Attr(x, n, v);
}
void RectAttrs(QXmlStreamWriter& x, const Rect& r) {
  Attr(x, "LEFT", std::to_string(r.left));
  Attr(x, "TOP", std::to_string(r.top));
  Attr(x, "WIDTH", std::to_string(r.width));
  Attr(x, "HEIGHT", std::to_string(r.height));
}
void ChildWithAttrs(QXmlStreamWriter& x, const char* tag, const Attributes& attrs) {
  if (attrs.empty()) return;
  x.writeEmptyElement(tag);
  Attrs(x, attrs);
}

const char* kAuthorNote =
    " Written by the skin generator (tools/skingen). Coordinates are authored for a screen 1280 "
    "pixels wide"
    " and scaled per tier. Attribute names are matched exactly, letter case included; an empty "
    "attribute"
    " counts as absent; only the last SPECIAL element of a scene or of the application counts. ";

void StartSkinXml(QXmlStreamWriter& x) {
  x.setAutoFormatting(true);
  x.setAutoFormattingIndent(2);
  x.writeStartDocument();
  x.writeComment(kAuthorNote);
}

// --- files --------------------------------------------------------------------

QString ElementCache(const SkinSpec& skin, const SkinTier& tier) {
  return kXmlFolder + "\\" + Q(skin.baseName) + QString::number(tier.width) + "_elements.raw";
}

void WriteIni(Writer& w, const SkinSpec& skin) {
  // Four values: database name, picture folder, XML folder, base name.
  w.WriteBytes("Zorvo_AM.ini", CrLfLines({"\"" + Q(skin.databaseName) + "\"", kPicFolder,
                                          kXmlFolder, Q(skin.baseName)}));
}

// The scene's element names by paint layer (its elements' ORDER: first,
// second, else last), which the engine searches for interactive elements.
void WriteElementLists(QXmlStreamWriter& x, const SceneSpec& s) {
  for (const char* layer : {"FIRST", "SECOND", "LAST"}) {
    Attributes names;
    for (const ElementSpec& e : s.elements) {
      std::string order = "LAST";
      for (const auto& [name, value] : e.attributes) {
        if (name == "ORDER") order = QString::fromStdString(value).toUpper().toStdString();
      }
      if (order != "FIRST" && order != "SECOND") order = "LAST";
      if (order == layer) names.emplace_back("E" + std::to_string(names.size() + 1), e.name);
    }
    ChildWithAttrs(x, (std::string(layer) + "ELEMENTS").c_str(), names);
  }
}

void WriteApplicationXml(Writer& w, const SkinSpec& skin, const SkinTier& tier) {
  QByteArray bytes;
  QXmlStreamWriter x(&bytes);
  StartSkinXml(x);
  x.writeStartElement("SKIN");
  x.writeStartElement("APPLICATION");
  Attr(x, "TITLE", skin.title);
  x.writeAttribute("TEXTPATH", kTextTable);
  Attrs(x, skin.application);
  x.writeAttribute("RAWPATH", ElementCache(skin, tier));
  x.writeAttribute("INIPATH", kPersistence);
  ChildWithAttrs(x, "SPECIAL", skin.specials);
  x.writeEndElement();
  x.writeStartElement("SCENES");
  for (const SceneSpec& s : skin.scenes) {
    x.writeStartElement(Q(s.name));
    x.writeAttribute("PATH", kXmlFolder + "\\" + Q(s.file));
    x.writeEmptyElement("WINDOW");
    RectAttrs(x, s.window);
    Attr(x, "WINDOWNAME", s.windowName);
    if (!s.mask.empty()) Attr(x, "MASK", s.mask);
    ChildWithAttrs(x, "SPECIAL", s.specials);
    WriteElementLists(x, s);
    x.writeEndElement();
  }
  x.writeEndElement();
  x.writeEndElement();
  x.writeEndDocument();
  w.WriteBytes(kXmlFolder + "\\" + Q(skin.baseName) + QString::fromLatin1(tier.xmlSuffix.data()),
               bytes);
}

void WritePicture(QXmlStreamWriter& x, const PictureSpec& p) {
  x.writeStartElement(Q(p.name));
  if (!p.subtyp.empty()) Attr(x, "SUBTYP", p.subtyp);
  x.writeEmptyElement("SOURCEPOSITION");
  Attr(x, "PATH", p.file);
  if (p.paint) RectAttrs(x, p.source);
  ChildWithAttrs(x, "TEXT", p.text);
  x.writeEndElement();
}

void WriteElement(QXmlStreamWriter& x, const ElementSpec& e) {
  x.writeStartElement(Q(e.name));
  Attrs(x, e.attributes);
  x.writeEmptyElement("POSITION");
  RectAttrs(x, e.position);
  ChildWithAttrs(x, "SOURCE", e.source);
  ChildWithAttrs(x, "RESIZE", e.resize);
  ChildWithAttrs(x, "FUNCTION", e.function);
  ChildWithAttrs(x, "VALUES", e.values);
  ChildWithAttrs(x, "SHORTCUT", e.shortcuts);
  ChildWithAttrs(x, "SPECIAL", e.specials);
  x.writeEndElement();
}

// One group element per tag that has items, holding those items in order.
template <class Item>
void WriteGroups(QXmlStreamWriter& x, std::initializer_list<const char*> tags,
                 const std::vector<Item>& items, void (*write)(QXmlStreamWriter&, const Item&)) {
  for (const char* tag : tags) {
    const auto inGroup = [&](const Item& i) { return i.group == tag; };
    if (std::none_of(items.begin(), items.end(), inGroup)) continue;
    x.writeStartElement(tag);
    for (const Item& i : items) {
      if (inGroup(i)) write(x, i);
    }
    x.writeEndElement();
  }
}

void WriteSceneXml(Writer& w, const SceneSpec& s) {
  QByteArray bytes;
  QXmlStreamWriter x(&bytes);
  StartSkinXml(x);
  x.writeStartElement("SCENE");
  x.writeStartElement("DEFAULT");
  x.writeStartElement("BITMAP");
  x.writeStartElement("DEFAULT");
  Attr(x, "SUBTYP", s.defaultSubtyp);
  ChildWithAttrs(x, "TEXT", s.defaultText);
  x.writeEndElement();
  x.writeEndElement();
  x.writeEndElement();
  WriteGroups(x, {"BITMAP", "CURSOR", "CLICKMASK"}, s.pictures, WritePicture);
  WriteGroups(x, {"BUTTON", "MULTIBITMAP", "SURFACEELEMENT", "SCROLLER", "SPECIAL"}, s.elements,
              WriteElement);
  x.writeEndElement();
  x.writeEndDocument();
  w.WriteBytes(kXmlFolder + "\\" + Q(s.file), bytes);
}

// One picture of the rectangle's size (scaled to the tier) on its own.
QImage DrawPicture(const SkinTier& tier, const Rect& size, const Painter& paint) {
  const QRect r = ScaleRect(tier, Rect{0, 0, size.width, size.height});
  QImage image(std::max(1, r.width()), std::max(1, r.height()), QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter painter(&image);
  paint(painter, r);
  painter.end();
  return image;
}

// Every picture file of every scene, the window masks and the intro pictures,
// drawn at the tier's scale. Returns the
// pictures drawn.
std::vector<QImage> WritePictures(Writer& w, const SkinSpec& skin, const SkinTier& tier) {
  std::vector<QImage> drawn;
  std::map<std::string, std::vector<const PictureSpec*>> files;
  for (const SceneSpec& s : skin.scenes) {
    for (const PictureSpec& p : s.pictures) {
      if (p.paint) files[p.file].push_back(&p);
    }
  }
  for (const auto& [file, pictures] : files) {
    int width = 1;
    int height = 1;
    for (const PictureSpec* p : pictures) {
      const QRect r = ScaleRect(tier, p->source);
      width = std::max(width, r.left() + r.width());
      height = std::max(height, r.top() + r.height());
    }
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    for (const PictureSpec* p : pictures) {
      painter.save();
      const QRect r = ScaleRect(tier, p->source);
      painter.setClipRect(r);
      p->paint(painter, r);
      painter.restore();
    }
    painter.end();
    w.WriteImage(TierFolder(tier) + "\\" + Q(file), image);
    drawn.push_back(image);
  }
  for (const SceneSpec& s : skin.scenes) {
    if (!s.mask.empty()) {
      drawn.push_back(DrawPicture(tier, s.window, s.maskPaint));
      w.WriteImage(TierFolder(tier) + "\\" + Q(s.mask) + ".bmp", drawn.back());
    }
  }
  // The intro's logo and its mask, by the names the engine looks for.
  if (skin.intro.logo && skin.intro.mask) {
    drawn.push_back(DrawPicture(tier, skin.intro.size, skin.intro.logo));
    w.WriteImage(TierFolder(tier) + "\\zorvo34.bmp", drawn.back());
    drawn.push_back(DrawPicture(tier, skin.intro.size, skin.intro.mask));
    w.WriteImage(TierFolder(tier) + "\\zorvo35.bmp", drawn.back());
  }
  for (const LoosePictureSpec& p : skin.loosePictures) {
    drawn.push_back(DrawPicture(tier, p.size, p.paint));
    w.WriteImage(TierFolder(tier) + "\\" + Q(p.file), drawn.back());
  }
  return drawn;
}

// All pictures of a tier on one sheet, for a person to look at.
void WriteContactSheet(Writer& w, const QString& folder, const SkinTier& tier,
                       const std::vector<QImage>& images) {
  constexpr int kGap = 8;
  int width = kGap;
  int height = kGap;
  for (const QImage& i : images) {
    width += i.width() + kGap;
    height = std::max(height, i.height() + 2 * kGap);
  }
  QImage sheet(width, height, QImage::Format_RGB32);
  sheet.fill(QColor(0x80, 0x80, 0x80));
  QPainter p(&sheet);
  int x = kGap;
  for (const QImage& i : images) {
    p.drawImage(x, kGap, i);
    x += i.width() + kGap;
  }
  p.end();
  QDir().mkpath(folder);
  const QString path = folder + "/default-skin-" + QString::number(tier.width) + ".png";
  if (!sheet.save(path, "PNG")) w.Fail("cannot write " + path);
}

// The intro sound: 16-bit stereo at 44100 Hz, the notes added up.
QByteArray IntroSound(const std::vector<Note>& notes) {
  constexpr int kRate = 44100;
  double seconds = 0;
  for (const Note& n : notes) seconds = std::max(seconds, n.start + n.length);
  const int frames = int(seconds * kRate);
  std::vector<double> mix(size_t(std::max(frames, 0)), 0.0);
  for (const Note& n : notes) {
    const int first = int(n.start * kRate);
    const int count = int(n.length * kRate);
    for (int i = 0; i < count && first + i < frames; ++i) {
      const double t = double(i) / kRate;
      const double rise = std::min(1.0, t / 0.005);
      const double fall = std::exp(-4.0 * t / n.length);
      mix[size_t(first + i)] += n.level * rise * fall * std::sin(2 * M_PI * n.frequency * t);
    }
  }
  QByteArray data;
  for (double v : mix) {
    const int16_t sample = int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
    for (int channel = 0; channel < 2; ++channel) {
      data.append(char(sample & 0xFF));
      data.append(char((sample >> 8) & 0xFF));
    }
  }
  const auto le32 = [](uint32_t v) {
    QByteArray b;
    for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xFF));
    return b;
  };
  const auto le16 = [](uint16_t v) { return QByteArray(1, char(v & 0xFF)) + char(v >> 8); };
  QByteArray wav = "RIFF" + le32(uint32_t(36 + data.size())) + "WAVEfmt " + le32(16);
  wav += le16(1) + le16(2) + le32(kRate) + le32(kRate * 4) + le16(4) + le16(16);
  wav += "data" + le32(uint32_t(data.size())) + data;
  return wav;
}

void WriteIcon(Writer& w, const Painter& paint) {
  QImage image(32, 32, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  paint(painter, image.rect());
  painter.end();
  const QString path = w.Path("icon.ico");
  if (!image.save(path, "ICO")) w.Fail("cannot write " + path);
}

// The probe picture tells the database that the tier's pictures exist.
void WriteProbe(Writer& w, const SkinTier& tier) {
  const int size = Scale(tier, 64);
  QImage image(size, size, QImage::Format_RGB32);
  image.fill(QColor(0x20, 0x24, 0x2C));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(QColor(0xF0, 0x8A, 0x24), std::max(1, size / 12)));
  p.drawEllipse(QRectF(size * 0.15, size * 0.15, size * 0.7, size * 0.7));
  p.end();
  w.WriteImage(TierFolder(tier) + "\\zorvo.bmp", image);
}

// A line whose second character is "_" is a key; every other line is text.
bool IsKeyLine(const QString& line) { return line.size() >= 2 && line[1] == '_'; }

// The text table in one language: German falls back to English per key.
QByteArray TextTable(Writer& w, const SkinSpec& skin, const std::string& language) {
  QStringList lines;
  for (const TextEntry& t : skin.texts) {
    const std::string& chosen = language == "de" && !t.german.empty() ? t.german : t.text;
    const QStringList text = Q(chosen).split('\n');
    if (!IsKeyLine(Q(t.key)) || chosen.empty() ||
        std::any_of(text.begin(), text.end(), IsKeyLine)) {
      w.Fail("text " + Q(t.key) + " cannot be written to a text table");
    }
    lines << Q(t.key) << text;
  }
  return CrLfLines(lines);
}

// The generic table, and one per language ("t_zorvo4_de") for the language
// launcher to copy over the program's text table "t_zorvo4".
void WriteTextTable(Writer& w, const SkinSpec& skin) {
  w.WriteBytes(kTextTable, TextTable(w, skin, kLanguages.front()));
  for (const std::string& language : kLanguages) {
    w.WriteBytes("t_zorvo4_" + Q(language), TextTable(w, skin, language));
  }
}

// The 1024 tier's pictures with a variant per language: the generic file in
// the first language and "<file>._<code>" for each.
void WriteLanguagePictures(Writer& w, const SkinSpec& skin, const SkinTier& tier) {
  for (const LanguagePictureSpec& p : skin.languagePictures) {
    const QRect r(0, 0, Scale(tier, p.size.width), Scale(tier, p.size.height));
    const auto draw = [&](const std::string& language) {
      QImage image(r.size(), QImage::Format_RGB32);
      image.fill(Qt::black);
      QPainter painter(&image);
      p.paint(painter, r, language);
      painter.end();
      return image;
    };
    const QString path = TierFolder(tier) + "\\" + Q(p.file);
    w.WriteImage(path, draw(kLanguages.front()));
    for (const std::string& language : kLanguages) {
      w.WriteImage(path + "._" + Q(language), draw(language));
    }
  }
}

// The value of an attribute of the picture's text, else of the scene's
// default text, else empty.
std::string TextAttribute(const SceneSpec& scene, const PictureSpec& p, const char* name) {
  for (const Attributes* list : {&p.text, &scene.defaultText}) {
    for (const auto& [key, value] : *list) {
      if (key == name) return value;
    }
  }
  return {};
}

}  // namespace

void FitCaptions(SkinSpec& skin) {
  // The program draws a caption one pixel in from the left and two from the
  // right of its picture; a few pixels more keep it off the picture's rim.
  constexpr int kMargin = 8;
  constexpr int kSmallest = 7;
  std::map<std::string, std::string> texts;
  for (const TextEntry& t : skin.texts) texts[t.key] = t.text;
  for (SceneSpec& scene : skin.scenes) {
    for (PictureSpec& p : scene.pictures) {
      const auto found = texts.find(TextAttribute(scene, p, "TEXT"));
      if (found == texts.end() || p.source.width <= kMargin) continue;
      const int size = std::atoi(TextAttribute(scene, p, "SIZE").c_str());
      if (size <= kSmallest) continue;
      QFont font(Q(TextAttribute(scene, p, "FONT")));
      font.setBold(TextAttribute(scene, p, "STYLE").find("bold") != std::string::npos);
      const auto width = [&](int points) {
        // The program's pixel size of a text size: points at 96 dots an inch.
        font.setPixelSize(static_cast<int>(std::lround(points * 4.0 / 3.0)));
        return QFontMetrics(font).horizontalAdvance(Q(found->second));
      };
      int fitted = size;
      while (fitted > kSmallest && width(fitted) > p.source.width - kMargin) --fitted;
      if (fitted == size) continue;
      const auto own = std::find_if(p.text.begin(), p.text.end(),
                                    [](const auto& a) { return a.first == "SIZE"; });
      if (own != p.text.end()) {
        own->second = std::to_string(fitted);
      } else {
        p.text.emplace_back("SIZE", std::to_string(fitted));
      }
    }
  }
}

WriteResult WriteSkin(const SkinSpec& skin, const QString& appFolder, const QString& fontFile,
                      const QString& fontLicense, const QString& screenshotFolder) {
  Writer w(appFolder);
  WriteIni(w, skin);
  for (const SceneSpec& s : skin.scenes) WriteSceneXml(w, s);
  for (const SkinTier& tier : kSkinTiers) {
    WriteApplicationXml(w, skin, tier);
    const std::vector<QImage> drawn = WritePictures(w, skin, tier);
    if (!screenshotFolder.isEmpty()) WriteContactSheet(w, screenshotFolder, tier, drawn);
    WriteProbe(w, tier);
    if (tier.width == 1024) WriteLanguagePictures(w, skin, tier);
  }
  WriteTextTable(w, skin);
  if (!skin.intro.sound.empty()) w.WriteBytes("logo.wav", IntroSound(skin.intro.sound));
  if (skin.icon) WriteIcon(w, skin.icon);
  if (!skin.fontFile.empty()) {
    w.CopyFile(fontFile, Q(skin.fontFile));
    w.CopyFile(fontLicense,
               QFileInfo(Q(skin.fontFile).replace('\\', '/')).path() + "/LICENSE-DejaVu.txt");
  }
  return {w.ok(), w.error()};
}

}  // namespace korvan::skingen
