// The boxes shown over the screens: the option box "OPTIONBOX", the
// shortcut box "SHORTCUTBOX" and the imprint "IMPRESSUM". Each is a window
// of its own above the arranger display, dragged by its title line.
#include <QColor>
#include <QPainter>
#include <QRect>

#include <cstdio>
#include <string>

#include "skingen/Scenes.h"
#include "skingen/SkinPainters.h"
#include "skingen/elements/ValueElements.h"

namespace korvan::skingen {
namespace {

const QColor kBoxTop(0x34, 0x3A, 0x46);
const QColor kBoxBottom(0x20, 0x24, 0x2C);
constexpr const char* kBoxBrush = "&H2C2420";
constexpr const char* kTitleBrush = "&H302820";

constexpr int kOptionWidth = 560, kOptionHeight = 392;
constexpr int kShortWidth = 560, kShortHeight = 320;
constexpr int kImprintWidth = 640, kImprintHeight = 480;

// Builds a BUTTON element carrying the given SUBTYP and ORDER, with the element's own name
// repeated as its FUNCTIONNAME. The sources name the pictures it shows, and specials go into the
// last field. The three fields between stay empty. In these scenes ORDER is "first" for the
// backgrounds, "second" for labels and buttons, and "last" only for radio groups.
ElementSpec Plain(const std::string& name, const char* subtyp, const char* order, Rect at,
                  Attributes sources, Attributes specials = {}) {
  return {"BUTTON",
          name,
          {{"SUBTYP", subtyp}, {"ORDER", order}},
          at,
          std::move(sources),
          {{"FUNCTIONNAME", name}},
          {},
          {},
          {},
          std::move(specials)};
}

// Every pressable button here has ORDER "second" and takes its sources from ButtonSources on the
// picture name. A QUICKTIP key is always added. RADIOGROUP is added only when a group is given, so
// the close, browse, help and OK buttons belong to no group.
ElementSpec Pressed(const std::string& name, const char* subtyp, Rect at,
                    const std::string& pictures, const char* quicktip,
                    const char* radioGroup = nullptr) {
  ElementSpec e = Plain(name, subtyp, "second", at, ButtonSources(pictures));
  e.attributes.push_back({"QUICKTIP", quicktip});
  if (radioGroup != nullptr) e.attributes.push_back({"RADIOGROUP", radioGroup});
  return e;
}

// Lists the members as specials numbered from 01 in the order given. For example, {OB_ONTOP,
// OB_ATBOTTOM} becomes member01=OB_ONTOP and member02=OB_ATBOTTOM. The element has a zero
// rectangle and no picture sources.
ElementSpec RadioGroup(const std::string& name, const std::vector<std::string>& members) {
  Attributes specials;
  int n = 1;
  for (const std::string& member : members) {
    char key[32];
    // The 32-byte key fits "member" plus the number. From 100 members on, %02d prints three
    // digits, which still fits.
    std::snprintf(key, sizeof key, "member%02d", n++);
    specials.emplace_back(key, member);
  }
  return {"SURFACEELEMENT",
          name,
          {{"SUBTYP", "RADIOGROUP"}, {"ORDER", "last"}},
          {0, 0, 0, 0},
          {},
          {{"FUNCTIONNAME", name}},
          {},
          {},
          {},
          specials};
}

// A text on the box's plain background (brush pictures have no file).
PictureSpec Label(const std::string& name, Attributes text) {
  // The brush string takes the place where Back puts a file name. The rectangle and paint stay
  // empty, and the text attributes go last.
  return {"BITMAP", name, "RGBBrush", kBoxBrush, {}, {}, std::move(text)};
}

// The key is looked up in the text tables, such as T_OB_TITLE in OptionTexts. The style is always
// bold on the title brush.
PictureSpec Title(const std::string& name, const char* key) {
  return {"BITMAP", name, "RGBBrush", kTitleBrush, {}, {}, {{"TEXT", key}, {"STYLE", "bold"}}};
}

// The picture covers the whole box, from 0,0 to width by height, in its file. It is painted by
// Background with the two box colours and 0 as the third argument.
PictureSpec Back(const std::string& name, const char* file, int width, int height) {
  return {"BITMAP", name, "", file, {0, 0, width, height}, Background(kBoxTop, kBoxBottom, 0), {}};
}

// Gathers the settings the three boxes share. The mask name comes from the scene name, so
// "OPTIONBOX" gives "OPTIONBOX_mask", painted with RoundedWindow. Each label's attribute list in
// the scenes sets only size, alignment, colour or style, never the font given here.
SceneSpec Box(const char* name, const char* file, const char* windowName, Rect window) {
  SceneSpec s;
  s.name = name;
  s.file = file;
  s.window = window;
  s.windowName = windowName;
  // A window of its own over the screen (and over the arranger display).
  s.specials = {{"PARENT", "FALSE"}, {"FREEMOVEABLE", "true"}};
  s.mask = std::string(name) + "_mask";
  s.maskPaint = RoundedWindow();
  s.defaultSubtyp = "Bitmap";
  s.defaultText = {{"FONT", "DejaVu Sans"}, {"SIZE", "13"},      {"COLOR", "&HF0ECE8"},
                   {"ALIGNMENT", "center"}, {"STYLE", "normal"}, {"ORIENTATION", "horizontal"}};
  return s;
}

}  // namespace

// The window sits at x = (1280 - 560) / 2 = 280 and y = 240. The button pictures are appended to
// the three pictures set here as the elements are built.
SceneSpec OptionBoxScene() {
  SceneSpec s = Box("OPTIONBOX", "optionbox.xml", "Korvan Options",
                    {(1280 - kOptionWidth) / 2, 240, kOptionWidth, kOptionHeight});
  s.pictures = {Back("OptionBack", "option_back.bmp", kOptionWidth, kOptionHeight),
                Title("OptionTitle", "T_OB_TITLE"),
                Label("OptionPath", {{"TEXT", "T_OB_NO_PICTURE"},
                                     {"SIZE", "11"},
                                     {"ALIGNMENT", "Left"},
                                     {"COLOR", "&HC8C0B8"}})};
  // The buttons in rows of a setting each; a caption on the left of a row.
  struct Row {
    const char* caption;
    std::vector<std::pair<const char*, const char*>> buttons;  // element, text
    const char* group;
  };
  // Each row's buttons form one radio group named by group. The captions and button texts are keys
  // into OptionTexts.
  const Row rows[] = {
      {"T_OB_BACKGROUND",
       {{"OB_ANIMATION", "T_OB_ANIMATION"}, {"OB_PICTURE", "T_OB_PICTURE"}},
       "OB_ANIMATION_GROUP"},
      {"T_OB_STYLE",
       {{"OB_ANIMATIONTYPE01", "T_OB_STYLE1"},
        {"OB_ANIMATIONTYPE02", "T_OB_STYLE2"},
        {"OB_ANIMATIONTYPE03", "T_OB_STYLE3"}},
       "OB_STYLE_GROUP"},
      {"T_OB_TRACKS",
       {{"OB_ONTOP", "T_OB_ONTOP"}, {"OB_ATBOTTOM", "T_OB_ATBOTTOM"}},
       "OB_TRACK_GROUP"},
      {"T_OB_QUICKTIPS",
       {{"OB_QUICKTIPON", "T_OB_ON"}, {"OB_QUICKTIPOFF", "T_OB_OFF"}},
       "OB_QUICKTIP_GROUP"},
  };
  // Each call to buttonPictures takes the next 32-pixel strip of option_buttons.bmp, so the order
  // of the calls decides which strip a button gets. The nine row buttons take strips 0 to 8.
  // OB_BROWSE then gets y 288, OB_STARTHELP 320, OB_STARTSHORTCUT 352 and OB_OK 384. The picture
  // name is "Option" plus the element, and Pressed later names it the same way, as in
  // "OptionOB_BROWSE".
  int pictureRow = 0;
  const auto buttonPictures = [&](const std::string& element, const char* text, int width) {
    Append(s.pictures,
           ButtonPictures("Option" + element, "option_buttons.bmp", Glyph::None,
                          {0, 32 * pictureRow++, width, 32}, {{"TEXT", text}, {"SIZE", "12"}}));
  };
  // Spans the whole 560 by 392 box with ORDER "first" and takes no presses.
  s.elements.push_back(Plain("OB_BACKGROUND", "BUTTON notouch", "first",
                             {0, 0, kOptionWidth, kOptionHeight}, {{"PASSIVE", "OptionBack"}}));
  // The mover is 560 - 48 = 512 wide. This leaves the right edge to the close button, which sits
  // at x 516 and ends at 552.
  s.elements.push_back(WindowMover("OB_TITLEMOVER", {0, 0, kOptionWidth - 48, 32}, "OptionTitle"));
  Append(s.pictures,
         ButtonPictures("OptionClose", "option_close.bmp", Glyph::Close, {0, 0, 36, 32}));
  s.elements.push_back(
      Pressed("OB_CLOSE", "BUTTON", {kOptionWidth - 44, 0, 36, 32}, "OptionClose", "Q_OB_CLOSE"));
  // Rows start below the 32-pixel title and step 44, so they sit at y 52, 96, 140 and 184. After
  // the loop top is 228, which puts the path label at y 236 and the browse button at y 234.
  int top = 52;
  for (const Row& row : rows) {
    const std::string captionPicture = std::string("Option") + row.caption;
    s.pictures.push_back(
        Label(captionPicture, {{"TEXT", row.caption}, {"SIZE", "12"}, {"ALIGNMENT", "Left"}}));
    // Captions show no state and take no press.
    s.elements.push_back(Plain(std::string("OB_CAPTION_") + std::to_string(top), "BUTTON notouch",
                               "second", {24, top, 150, 32}, {{"PASSIVE", captionPicture}}));
    // Buttons are 112 wide and step 120, leaving 8-pixel gaps. The third style button starts at
    // 424 and ends at 536, which is 24 pixels short of the box's right edge.
    int left = 184;
    std::vector<std::string> members;
    for (const auto& [element, text] : row.buttons) {
      buttonPictures(element, text, 112);
      s.elements.push_back(Pressed(element, "BUTTON on", {left, top, 112, 32},
                                   std::string("Option") + element, "Q_OB_SETTING", row.group));
      members.emplace_back(element);
      left += 120;
    }
    // Pushed after its buttons, with the members in the same order as they were placed.
    s.elements.push_back(RadioGroup(row.group, members));
    top += 44;
  }
  // The background picture: its file name and the dialog that chooses it.
  s.elements.push_back(Plain("OB_LABEL_PATH", "BUTTON notouch", "second", {24, top + 8, 384, 28},
                             {{"PASSIVE", "OptionPath"}}));
  // Called after the row loop so that its strip follows the nine row strips.
  buttonPictures("OB_BROWSE", "T_OB_BROWSE", 112);
  s.elements.push_back(
      Pressed("OB_BROWSE", "BUTTON", {424, top + 6, 112, 32}, "OptionOB_BROWSE", "Q_OB_BROWSE"));
  // 392 - 52 = 340, so the 32-pixel bottom buttons end at 372, leaving 20 pixels below them.
  const int bottom = kOptionHeight - 52;
  buttonPictures("OB_STARTHELP", "T_OB_HELP", 112);
  buttonPictures("OB_STARTSHORTCUT", "T_OB_SHORTCUTS", 112);
  buttonPictures("OB_OK", "T_OK", 112);
  s.elements.push_back(
      Pressed("OB_STARTHELP", "BUTTON", {24, bottom, 112, 32}, "OptionOB_STARTHELP", "Q_OB_HELP"));
  s.elements.push_back(Pressed("OB_STARTSHORTCUT", "BUTTON", {144, bottom, 112, 32},
                               "OptionOB_STARTSHORTCUT", "Q_OB_SHORTCUTS"));
  s.elements.push_back(Pressed("OB_OK", "BUTTON", {424, bottom, 112, 32}, "OptionOB_OK", "Q_OK"));
  return s;
}

SceneSpec ShortcutBoxScene() {
  // The window sits at x 280 and y 280.
  SceneSpec s = Box("SHORTCUTBOX", "shortcutbox.xml", "Korvan Shortcuts",
                    {(1280 - kShortWidth) / 2, 280, kShortWidth, kShortHeight});
  s.pictures = {
      Back("ShortBack", "short_back.bmp", kShortWidth, kShortHeight),
      Title("ShortTitle", "T_SC_TITLE"),
      Label("ShortHeading", {{"TEXT", "T_SC_TITLE"}, {"SIZE", "15"}, {"STYLE", "bold"}}),
      Label("ShortText", {{"TEXT", "T_SC_TITLE"}, {"SIZE", "12"}, {"ALIGNMENT", "Left"}})};
  // All three pictures come from short_buttons.bmp, in strips at y 0, 32 and 64. The close picture
  // is 36 wide, and the previous and next pictures are 64 wide.
  Append(s.pictures,
         ButtonPictures("ShortClose", "short_buttons.bmp", Glyph::Close, {0, 0, 36, 32}));
  Append(s.pictures,
         ButtonPictures("ShortPrevious", "short_buttons.bmp", Glyph::Rewind, {0, 32, 64, 32}));
  Append(s.pictures,
         ButtonPictures("ShortNext", "short_buttons.bmp", Glyph::Wind, {0, 64, 64, 32}));
  // SC_LABEL2 spans y 88 to 256 and is the only element here with the multiLineText special. The
  // previous button sits at x 24 and the next button at 560 - 88 = 472, so each is 24 pixels from
  // its edge, both at y 268.
  s.elements = {
      Plain("SC_BACKGROUND", "BUTTON notouch", "first", {0, 0, kShortWidth, kShortHeight},
            {{"PASSIVE", "ShortBack"}}),
      WindowMover("SC_TITLEMOVER", {0, 0, kShortWidth - 48, 32}, "ShortTitle"),
      Pressed("SC_CLOSE", "BUTTON", {kShortWidth - 44, 0, 36, 32}, "ShortClose", "Q_SC_CLOSE"),
      Plain("SC_LABEL1", "BUTTON notouch", "second", {24, 48, kShortWidth - 48, 32},
            {{"PASSIVE", "ShortHeading"}}),
      Plain("SC_LABEL2", "BUTTON notouch", "second", {24, 88, kShortWidth - 48, 168},
            {{"PASSIVE", "ShortText"}}, {{"multiLineText", "TRUE"}}),
      Pressed("SC_BUTTON1", "BUTTON", {24, kShortHeight - 52, 64, 32}, "ShortPrevious",
              "Q_SC_PREVIOUS"),
      Pressed("SC_BUTTON2", "BUTTON", {kShortWidth - 88, kShortHeight - 52, 64, 32}, "ShortNext",
              "Q_SC_NEXT"),
  };
  return s;
}

SceneSpec ImprintScene() {
  // The window sits at x (1280 - 640) / 2 = 320 and y 200.
  SceneSpec s = Box("IMPRESSUM", "impressum.xml", "Korvan Imprint",
                    {(1280 - kImprintWidth) / 2, 200, kImprintWidth, kImprintHeight});
  // The back is two pictures from the same file, one for rows 0 to 120 and one for rows 120 to
  // 480. Their file rectangles match the rectangles of the elements that show them. The colour
  // 0x2A2F39 ends the top pair and starts the bottom pair. The bottom picture passes 24 as
  // Background's third argument where the top passes 0.
  s.pictures = {
      {"BITMAP",
       "ImprintTop",
       "",
       "imprint_back.bmp",
       {0, 0, kImprintWidth, 120},
       Background(kBoxTop, QColor(0x2A, 0x2F, 0x39), 0),
       {}},
      {"BITMAP",
       "ImprintBottom",
       "",
       "imprint_back.bmp",
       {0, 120, kImprintWidth, kImprintHeight - 120},
       Background(QColor(0x2A, 0x2F, 0x39), kBoxBottom, 24),
       {}},
      Label("ImprintTitle",
            {{"TEXT", "T_IM_TITLE"}, {"SIZE", "22"}, {"STYLE", "bold"}, {"COLOR", "&H248AF0"}}),
      Label("ImprintVersion", {{"TEXT", "T_IM_VERSION"}, {"SIZE", "12"}, {"COLOR", "&HC8C0B8"}}),
  };
  // Only backgrounds and labels are placed; none of these elements is a mover or a close button.
  // The title spans y 36 to 84, and the version line spans 480 - 48 = 432 to 460.
  s.elements = {
      Plain("IM_BACKGROUND_OBEN", "BUTTON notouch", "first", {0, 0, kImprintWidth, 120},
            {{"PASSIVE", "ImprintTop"}}),
      Plain("IM_BACKGROUND_UNTEN", "BUTTON notouch", "first",
            {0, 120, kImprintWidth, kImprintHeight - 120}, {{"PASSIVE", "ImprintBottom"}}),
      Plain("IM_TEXT_OBEN", "BUTTON notouch", "second", {24, 36, kImprintWidth - 48, 48},
            {{"PASSIVE", "ImprintTitle"}}),
      Plain("IM_VERSION", "BUTTON notouch", "second",
            {24, kImprintHeight - 48, kImprintWidth - 48, 28}, {{"PASSIVE", "ImprintVersion"}}),
  };
  return s;
}

// Each entry gives a key, the English text and the German text, except T_IM_TITLE, which gives a
// single text. The keys match those used in the three scenes above.
std::vector<TextEntry> OptionTexts() {
  return {
      {"T_OB_TITLE", "Options", "Optionen"},
      {"T_OB_BACKGROUND", "Background", "Hintergrund"},
      {"T_OB_ANIMATION", "Animated", "Animiert"},
      {"T_OB_PICTURE", "Picture", "Bild"},
      {"T_OB_STYLE", "Animation style", "Animationsstil"},
      {"T_OB_STYLE1", "Waves", "Wellen"},
      {"T_OB_STYLE2", "Boxes", "Kästen"},
      {"T_OB_STYLE3", "Layers", "Ebenen"},
      {"T_OB_TRACKS", "Track order", "Spurfolge"},
      {"T_OB_ONTOP", "On top", "Oben"},
      {"T_OB_ATBOTTOM", "At bottom", "Unten"},
      {"T_OB_QUICKTIPS", "Quick tips", "Kurzhilfe"},
      {"T_OB_ON", "On", "An"},
      {"T_OB_OFF", "Off", "Aus"},
      {"T_OB_NO_PICTURE", "No background picture chosen", "Kein Hintergrundbild gewählt"},
      {"T_OB_BROWSE", "Choose...", "Wählen..."},
      {"T_OB_HELP", "Help", "Hilfe"},
      {"T_OB_SHORTCUTS", "Shortcuts", "Tastenkürzel"},
      {"Q_OB_CLOSE", "Close the options", "Optionen schließen"},
      {"Q_OB_SETTING", "Choose this setting", "Diese Einstellung wählen"},
      {"Q_OB_BROWSE", "Choose the arranger's background picture",
       "Hintergrundbild des Arrangers wählen"},
      {"Q_OB_HELP", "Open the help (F1)", "Hilfe öffnen (F1)"},
      {"Q_OB_SHORTCUTS", "The keyboard shortcuts (Shift+K)", "Die Tastenkürzel (Umschalt+K)"},
      {"T_SC_TITLE", "Keyboard shortcuts", "Tastenkürzel"},
      {"Q_SC_CLOSE", "Close the shortcuts", "Tastenkürzel schließen"},
      {"Q_SC_PREVIOUS", "Previous page", "Vorige Seite"},
      {"Q_SC_NEXT", "Next page", "Nächste Seite"},
      {"T_IM_TITLE", "Korvan"},
      {"T_IM_VERSION", "Korvan music production - Esc closes this page",
       "Korvan Musikproduktion - Esc schließt diese Seite"},
  };
}

// The pages of the shortcut box: the keys of the keyboard handler.
std::vector<TextEntry> ShortcutTexts() {
  // T_SHORT holds "11", the number of pages listed below. It has to change whenever a page is
  // added or removed.
  std::vector<TextEntry> out = {{"T_SHORT", "11"}};
  // Each page is a heading and a body, each given in English and German. Their keys are left empty
  // because the loop below names them.
  const TextEntry pages[][2] = {
      {{"", "Playing", "Abspielen"},
       {"",
        "Space: play or stop the song\nHome: to the start\nEnd: to the end\nPage up / Page "
        "down: scroll the tracks",
        "Leertaste: Song abspielen oder anhalten\nPos1: zum Anfang\nEnde: zum Ende\nBild auf / "
        "Bild ab: Spuren blättern"}},
      {{"", "Screens (1)", "Bildschirme (1)"},
       {"",
        "Shift+A: arranger\nShift+M: mixer\nShift+F: FX studio\nShift+R: recording "
        "studio\nShift+D: 3D animator",
        "Umschalt+A: Arranger\nUmschalt+M: Mixer\nUmschalt+F: FX-Studio\nUmschalt+R: "
        "Aufnahmestudio\nUmschalt+D: 3D-Animator"}},
      {{"", "Screens (2)", "Bildschirme (2)"},
       {"",
        "Shift+V: voice generator\nShift+H: hyper generator\nShift+B: bass "
        "generator\nShift+G: groove generator\nShift+P: noise generator",
        "Umschalt+V: Stimmgenerator\nUmschalt+H: Hyper-Generator\nUmschalt+B: "
        "Bassgenerator\nUmschalt+G: Groove-Generator\nUmschalt+P: Rauschgenerator"}},
      {{"", "Boxes", "Fenster"},
       {"",
        "Shift+L: sample pool\nShift+O: options\nShift+K: these shortcuts\nF1: help\nEsc: "
        "close the message or quit",
        "Umschalt+L: Sample-Pool\nUmschalt+O: Optionen\nUmschalt+K: diese Tastenkürzel\nF1: "
        "Hilfe\nEsc: Meldung schließen oder beenden"}},
      {{"", "Arranger: editing", "Arranger: Bearbeiten"},
       {"",
        "Ctrl+A: select all clips\nCtrl+D: select none\nCtrl+C / Ctrl+X / Ctrl+V: copy, "
        "cut, paste\nDelete: delete the selected clips",
        "Strg+A: alle Clips wählen\nStrg+D: keinen wählen\nStrg+C / Strg+X / Strg+V: "
        "kopieren, ausschneiden, einfügen\nEntf: gewählte Clips löschen"}},
      {{"", "Arranger: undo and files", "Arranger: Rückgängig und Dateien"},
       {"",
        "Ctrl+Z: undo\nCtrl+Y: redo\nCtrl+N: new mix\nCtrl+O: load a mix\nCtrl+S: save "
        "the mix",
        "Strg+Z: rückgängig\nStrg+Y: wiederholen\nStrg+N: neuer Mix\nStrg+O: Mix laden\nStrg+S: "
        "Mix speichern"}},
      {{"", "Arranger: import and export", "Arranger: Import und Export"},
       {"",
        "Ctrl+I: import samples\nCtrl+E: export the song as WAV\nCtrl+F12: background "
        "animation or picture",
        "Strg+I: Samples importieren\nStrg+E: Song als WAV exportieren\nStrg+F12: "
        "Hintergrund animiert oder Bild"}},
      {{"", "FX studio", "FX-Studio"},
       {"",
        "Ctrl+A: select the whole sample\nCtrl+C / Ctrl+X / Ctrl+V: copy, cut, "
        "paste\nCtrl+Z / Ctrl+Y: undo, redo\nCtrl+I: import\nCtrl+S: save the sample",
        "Strg+A: ganzes Sample wählen\nStrg+C / Strg+X / Strg+V: kopieren, ausschneiden, "
        "einfügen\nStrg+Z / Strg+Y: rückgängig, wiederholen\nStrg+I: importieren\nStrg+S: "
        "Sample speichern"}},
      {{"", "Generators", "Generatoren"},
       {"",
        "Ctrl+A / Ctrl+D: select all or none\nCtrl+Z / Ctrl+Y: undo, redo\nCtrl+S: save "
        "the pattern",
        "Strg+A / Strg+D: alle oder keine wählen\nStrg+Z / Strg+Y: rückgängig, "
        "wiederholen\nStrg+S: Muster speichern"}},
      {{"", "Groove pads", "Groove-Pads"},
       {"", "E D C R F V: pads 1 to 6\n1 to 9: pads 7 to 15\n0: pad 16",
        "E D C R F V: Pads 1 bis 6\n1 bis 9: Pads 7 bis 15\n0: Pad 16"}},
      {{"", "Studios and 3D", "Studios und 3D"},
       {"",
        "Recording studio: Ctrl+Space records, Ctrl+S saves\nVoice generator: Ctrl+S "
        "saves\n3D animator: Ctrl+F full screen\nSample pool: Up / Down scroll",
        "Aufnahmestudio: Strg+Leertaste nimmt auf, Strg+S speichert\nStimmgenerator: Strg+S "
        "speichert\n3D-Animator: Strg+F Vollbild\nSample-Pool: Auf / Ab blättern"}},
  };
  // Pages are numbered from 01 in order. The heading key is T_SHORT_nn, and the body key adds
  // "_T". For example, the third page gives T_SHORT_03 "Screens (2)" and T_SHORT_03_T with its key
  // list.
  int n = 1;
  for (const auto& page : pages) {
    char key[32];
    std::snprintf(key, sizeof key, "T_SHORT_%02d", n++);
    out.push_back({key, page[0].text, page[0].german});
    out.push_back({std::string(key) + "_T", page[1].text, page[1].german});
  }
  return out;
}

}  // namespace korvan::skingen
