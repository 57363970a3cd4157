// The message box "DIALOGBOX": a title line, the main text over two or three
// lines, a second line, a check box with its text or a text field in the
// same place, and three answer buttons. Every element the box hides has a
// picture of the box's plain background for its invisible state.
#include <QColor>
#include <QPainter>
#include <QPen>
#include <QRect>

#include <algorithm>

#include "skingen/Scenes.h"
#include "skingen/SkinPainters.h"

namespace korvan::skingen {
namespace {

// The box's plain background, as a colour and as a brush text (blue, green,
// red).
const QColor kBoxColour(0x30, 0x36, 0x40);
constexpr const char* kBoxBrush = "&H403630";
constexpr int kWidth = 480;
constexpr int kHeight = 240;

// A check box: a light square frame, crossed when ticked, lighter under the
// pointer.
Painter CheckBox(bool ticked, bool rollover) {
  return [ticked, rollover](QPainter& p, const QRect& r) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.fillRect(r, kBoxColour);
    const int side = std::min(r.width(), r.height()) - 2;
    const QRect box(r.left() + 1, r.top() + (r.height() - side) / 2, side, side);
    p.setBrush(rollover ? QColor(0x48, 0x50, 0x5E) : QColor(0x22, 0x26, 0x2E));
    p.setPen(QPen(kInk, std::max(1, side / 10)));
    p.drawRoundedRect(box, side / 6.0, side / 6.0);
    if (ticked) {
      const int inset = std::max(2, side / 4);
      p.setPen(QPen(kAccent, std::max(2, side / 7), Qt::SolidLine, Qt::RoundCap));
      const QRect mark = box.adjusted(inset, inset, -inset, -inset);
      p.drawLine(mark.topLeft(), mark.bottomRight());
      p.drawLine(mark.topRight(), mark.bottomLeft());
    }
    p.restore();
  };
}

// A text on the plain background (brush pictures have no file).
PictureSpec Label(const char* name, Attributes text) {
  return {"BITMAP", name, "RGBBrush", kBoxBrush, {}, {}, std::move(text)};
}

ElementSpec Element(const char* group, const char* name, const char* subtyp, Rect at,
                    Attributes sources, Attributes specials = {}) {
  return ElementSpec{group,
                     name,
                     {{"SUBTYP", subtyp}, {"ORDER", "second"}},
                     at,
                     std::move(sources),
                     {{"FUNCTIONNAME", name}},
                     {},
                     {},
                     {},
                     std::move(specials)};
}

// A text element: a button that takes no press, shown and hidden by the box.
ElementSpec TextElement(const char* name, Rect at, const char* picture, bool multiLine = false) {
  Attributes specials;
  if (multiLine) specials.push_back({"multiLineText", "TRUE"});
  return Element("BUTTON", name, "BUTTON notouch invisible", at,
                 {{"PASSIVE", picture}, {"INVISIBLE", "DialogHidden"}}, std::move(specials));
}

ElementSpec AnswerButton(const char* name, const char* pictures, int left, const char* quicktip) {
  Attributes sources = ButtonSources(pictures);
  sources.push_back({"INVISIBLE", "DialogHidden"});
  ElementSpec e =
      Element("BUTTON", name, "BUTTON push invisible", {left, 188, 104, 36}, std::move(sources));
  e.attributes.push_back({"QUICKTIP", quicktip});
  return e;
}

}  // namespace

SceneSpec DialogScene() {
  SceneSpec s;
  s.name = "DIALOGBOX";
  s.file = "dialogbox.xml";
  s.window = {(1280 - kWidth) / 2, 360, kWidth, kHeight};
  s.windowName = "Korvan Dialog";
  // A window of its own over the screen (and over the arranger display),
  // raised over the others when it opens.
  s.specials = {{"MODAL", "1"}, {"PARENT", "FALSE"}, {"FREEMOVEABLE", "true"}};
  s.mask = "dialog_mask";
  s.maskPaint = RoundedWindow();
  s.defaultSubtyp = "Bitmap";
  s.defaultText = {{"FONT", "DejaVu Sans"}, {"SIZE", "13"},      {"COLOR", "&HF0ECE8"},
                   {"ALIGNMENT", "center"}, {"STYLE", "normal"}, {"ORIENTATION", "horizontal"}};
  s.pictures = {
      {"BITMAP",
       "DialogBack",
       "",
       "dialog_back.bmp",
       {0, 0, kWidth, kHeight},
       Background(kBoxColour, kBoxColour, 0),
       {}},
      {"BITMAP",
       "DialogTitle",
       "RGBBrush",
       "&H302820",
       {},
       {},
       {{"TEXT", "T_DIALOG_TITLE"}, {"STYLE", "bold"}}},
      {"BITMAP", "DialogHidden", "RGBBrush", kBoxBrush, {}, {}, {}},
      Label("DialogText", {{"TEXT", "M_TITLE"}, {"SIZE", "14"}}),
      Label("DialogLine", {{"TEXT", "M_TITLE"}, {"SIZE", "12"}, {"COLOR", "&HC8C0B8"}}),
      Label("DialogCheckText", {{"TEXT", "M_TITLE"}, {"SIZE", "12"}, {"ALIGNMENT", "Left"}}),
      {"BITMAP",
       "DialogField",
       "",
       "dialog_parts.bmp",
       {0, 0, kWidth - 48, 28},
       DisplayField(),
       {}},
  };
  const bool kTicked[] = {false, true, false, true};
  const bool kRollover[] = {false, false, true, true};
  const char* const kSuffix[] = {"P", "A", "PR", "AR"};
  for (int i = 0; i < 4; ++i) {
    s.pictures.push_back({"BITMAP",
                          std::string("DialogCheck") + kSuffix[i],
                          "",
                          "dialog_parts.bmp",
                          {24 * i, 28, 24, 24},
                          CheckBox(kTicked[i], kRollover[i]),
                          {}});
  }
  Append(s.pictures, ButtonPictures("DialogButton1", "dialog_buttons.bmp", Glyph::None,
                                    {0, 0, 104, 36}, {{"TEXT", "M_YES"}}));
  Append(s.pictures, ButtonPictures("DialogButton2", "dialog_buttons.bmp", Glyph::None,
                                    {0, 36, 104, 36}, {{"TEXT", "M_NO"}}));
  Append(s.pictures, ButtonPictures("DialogButton3", "dialog_buttons.bmp", Glyph::None,
                                    {0, 72, 104, 36}, {{"TEXT", "K_EDIT"}}));

  // Two buttons stand side by side in the middle; a third goes right of them.
  s.elements = {
      Element("BUTTON", "DB_BACKGROUND", "BUTTON notouch", {0, 0, kWidth, kHeight},
              {{"PASSIVE", "DialogBack"}}),
      // The title line: pressed, it drags the box; the box writes its title into it.
      Element("BUTTON", "DB_TITLEMOVER", "WINDOWMOVER", {0, 0, kWidth, 32},
              {{"PASSIVE", "DialogTitle"}, {"INVISIBLE", "DialogHidden"}}),
      TextElement("DB_LABEL2", {24, 44, kWidth - 48, 72}, "DialogText", true),
      TextElement("DB_LABEL1", {24, 116, kWidth - 48, 22}, "DialogLine"),
      // The typed name in the colours of the field picture, in the skin's font.
      Element("SURFACEELEMENT", "DB_TEXTEDIT", "TEXTEDIT", {24, 146, kWidth - 48, 28},
              {{"PASSIVE", "DialogField"}, {"INVISIBLE", "DialogHidden"}},
              {{"BACKCOLOR", "&H120E0C"},
               {"FORECOLOR", "&HF0ECE8"},
               {"FONT", "DejaVu Sans"},
               {"FontSize", "11"}}),
      Element("BUTTON", "DB_CHECKBOX", "BUTTON on off invisible", {24, 148, 24, 24},
              [] {
                Attributes a = ButtonSources("DialogCheck");
                a.push_back({"INVISIBLE", "DialogHidden"});
                return a;
              }()),
      TextElement("DB_LABEL3", {56, 146, kWidth - 80, 28}, "DialogCheckText"),
      AnswerButton("DB_BUTTON1", "DialogButton1", 128, "Q_ANSWER1"),
      AnswerButton("DB_BUTTON2", "DialogButton2", 248, "Q_ANSWER2"),
      AnswerButton("DB_BUTTON3", "DialogButton3", 368, "Q_ANSWER3"),
  };
  s.elements.front().attributes.back().second = "first";  // the background under all
  return s;
}

std::vector<TextEntry> DialogTexts() {
  return {
      {"T_DIALOG_TITLE", "Korvan"},
      {"K_SAVE", "Save", "Speichern"},
      {"K_EDIT", "Edit", "Bearbeiten"},
      {"Q_ANSWER1", "First answer", "Erste Antwort"},
      {"Q_ANSWER2", "Second answer", "Zweite Antwort"},
      {"Q_ANSWER3", "Third answer", "Dritte Antwort"},
  };
}

}  // namespace korvan::skingen
