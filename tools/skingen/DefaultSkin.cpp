// The default skin of Korvan, authored for a screen 1280 pixels wide.
//
// Pictures are drawn here with Qt's painter when the build runs the
// generator, once per screen tier at that tier's scale, so that the skin has
// one source: this file. Rectangles are given in pixels of the 1280 tier; the
// writer scales them with the database's own arithmetic, so a picture drawn
// at (left, top, width, height) lies exactly where the scaled SOURCEPOSITION
// of the scene file says at every tier.
#include <QColor>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "skingen/Scenes.h"
#include "skingen/SkinDescription.h"
#include "skingen/SkinPainters.h"

namespace korvan::skingen {
namespace {

// The small buttons of the title bar beside the context button: their
// picture names and the texts on them.
constexpr std::pair<const char*, const char*> kTitleButtons[] = {
    {"Minimize", "T_MIN_GLYPH"}, {"Help", "T_HELP_GLYPH"}, {"Web", "T_WWW_GLYPH"}};

// The scene buttons beside "MA_MAIN", in their row above the arranger.
struct SceneButton {
  const char* element;
  const char* picture;
  const char* text;      // the text on the button
  const char* caption;   // the screen's name in the name field
  bool screen;           // a screen of its own (a member of the scene group)
  const char* quicktip;  // the text key of the quick tip naming the screen
};
constexpr SceneButton kSceneButtons[] = {
    {"MA_MIXER", "Mixer", "T_SCENE_MIXER", "Mixer", true, "Q_SCENE_MIXER"},
    {"MA_FXSTUDIO", "FxStudio", "T_SCENE_FXSTUDIO", "FX Studio", true, "Q_SCENE_FXSTUDIO"},
    {"MA_RECORDINGSTUDIO", "Recording", "T_SCENE_RECORDING", "Recording", true,
     "Q_SCENE_RECORDING"},
    {"MA_ANIMATOR", "Animator", "T_SCENE_ANIMATOR", "3D Animator", true, "Q_SCENE_ANIMATOR"},
    {"MA_VOICEGENERATOR", "Voice", "T_SCENE_VOICE", "Voice", true, "Q_SCENE_VOICE"},
    {"MA_HYPERGENERATOR", "Hyper", "T_SCENE_HYPER", "Hyper", true, "Q_SCENE_HYPER"},
    {"MA_BASSGENERATOR", "Bass", "T_SCENE_BASS", "Bass", true, "Q_SCENE_BASS"},
    {"MA_GROOVEGENERATOR", "Groove", "T_SCENE_GROOVE", "Groove", true, "Q_SCENE_GROOVE"},
    {"MA_CHORDGENERATOR", "Noise", "T_SCENE_NOISE", "Noise", true, "Q_SCENE_NOISE"},
    {"MA_SAMPLEPOOL", "Pool", "T_SCENE_POOL", "Sample Pool", false, "Q_SCENE_POOL"},
    {"MA_IMPRESSUM", "Imprint", "T_SCENE_IMPRINT", "Imprint", false, "Q_SCENE_IMPRINT"},
};

// The elements of the main screen that the program's shell and main-screen
// module find by name: the scene buttons, the rest of the transport, the
// arranger display's place, the displays, the context button with the
// numbers of the screens' context menus, and the clip-volume popup.
// The level meters' strip: one 12 pixels wide phase per step, lit from the
// bottom, green, then amber, then red near the top.
constexpr int kMeterPhases = 23;

// Returns a painter for a strip of `phases` meter pictures laid side by side, each a column of 11
// cells lit from the bottom. The scroller that shows it picks one phase per level step, so phase k
// must show a level that rises with k. With 23 phases the 1280 tier's rectangle is 12 × 23 = 276
// pixels wide, and phase k spans x = 12k to 12k + 12.
Painter MeterStrip(int phases) {
  return [=](QPainter& p, const QRect& r) {
    // Eleven cells to a phase. With 88 pixels of height each cell is 8 pixels tall: cell 0 spans y
    // 80 to 88 and cell 10 spans y 0 to 8.
    const int cells = 11;
    for (int k = 0; k < phases; ++k) {
      // Both edges come from the same integer formula, so each phase begins exactly where the
      // previous one ends, even when a scaled tier's width does not divide evenly by the phase
      // count.
      const int x0 = r.left() + k * r.width() / phases;
      const int x1 = r.left() + (k + 1) * r.width() / phases;
      const QRect phase(x0, r.top(), x1 - x0, r.height());
      // The dark fill shows through as the gap around each cell, because the cells below are drawn
      // inset.
      p.fillRect(phase, QColor(0x14, 0x16, 0x1A));
      // Phase k lights k of 2 * cells half cells.
      const int lit = k * 2 * cells / std::max(1, phases - 1);
      for (int c = 0; c < cells; ++c) {
        // Cells are counted from the bottom. bottom() + 1 is the first row below the phase, so
        // cell 0's lower edge is the phase's bottom edge and no pixel row is lost.
        const int y1 = phase.bottom() + 1 - c * phase.height() / cells;
        const int y0 = phase.bottom() + 1 - (c + 1) * phase.height() / cells;
        // Cells 9 and 10 are red, cells 7 and 8 amber, and cells 0 to 6 green.
        const QColor on = c >= cells - 2   ? QColor(0xE0, 0x40, 0x30)
                          : c >= cells - 4 ? QColor(0xF0, 0xA0, 0x30)
                                           : QColor(0x40, 0xC8, 0x60);
        // A cell is full once lit covers both of its halves, and half when lit stops in its
        // middle. For example, with lit = 5, cells 0 and 1 are full (5 ≥ 2 and 5 ≥ 4), cell 2 is
        // half (5 = 2 × 2 + 1), and cells 3 to 10 are unlit.
        const bool full = lit >= 2 * (c + 1), half = lit == 2 * c + 1;
        // A half-lit cell shows its colour darkened, and an unlit cell a grey slightly lighter
        // than the phase background.
        const QColor colour = full ? on : half ? on.darker(170) : QColor(0x24, 0x28, 0x30);
        // The cell is inset by 2 pixels at each side and 1 pixel at top and bottom, which leaves a
        // 2-pixel dark line between stacked cells.
        p.fillRect(QRect(phase.left() + 2, y0 + 1, phase.width() - 4, y1 - y0 - 2), colour);
      }
    }
  };
}

// Gathers the pictures used by the shell elements of ShellElements. Several pictures share one
// bitmap file, each in its own rectangle of it. The counters below place each button's picture one
// row further down its file, so the order of the arrays decides where a picture lies.
std::vector<PictureSpec> ShellPictures() {
  std::vector<PictureSpec> p;
  // The order here is the order of rows in jumps.bmp: Start at y 0, Rewind at y 48, on to Loop at
  // y 192.
  const std::pair<const char*, Glyph> transport[] = {{"Start", Glyph::Start},
                                                     {"Rewind", Glyph::Rewind},
                                                     {"Wind", Glyph::Wind},
                                                     {"End", Glyph::End},
                                                     {"Loop", Glyph::Loop}};
  int row = 0;
  for (const auto& [name, glyph] : transport) {
    Append(p, ButtonPictures(name, "jumps.bmp", glyph, {0, 48 * row++, 96, 48}));
  }
  // Close and Context take the first two 32-pixel rows of title_buttons.bmp. That is why the text
  // buttons below start at row 2: Minimize at y 64, Help at y 96 and Web at y 128.
  Append(p, ButtonPictures("Close", "title_buttons.bmp", Glyph::Close, {0, 0, 36, 32}));
  Append(p, ButtonPictures("Context", "title_buttons.bmp", Glyph::Menu, {0, 32, 36, 32}));
  int titleRow = 2;
  for (const auto& [name, text] : kTitleButtons) {
    // These buttons have no glyph; their face is the TEXT key, whose texts in DefaultSkin are the
    // single characters "_", "?" and "@".
    Append(p, ButtonPictures(name, "title_buttons.bmp", Glyph::None, {0, 32 * titleRow++, 36, 32},
                             {{"TEXT", text}}));
  }
  // The arranger's button fills the top 40 pixels of scene_buttons.bmp at 112 pixels wide. The
  // other scene buttons follow below it in 36-pixel rows at 100 pixels wide: Mixer at y 40,
  // Imprint at y 40 + 36 × 10 = 400.
  Append(p, ButtonPictures("SceneMain", "scene_buttons.bmp", Glyph::None, {0, 0, 112, 40},
                           {{"TEXT", "T_MAIN_BUTTON"}}));
  int sceneRow = 0;
  for (const SceneButton& b : kSceneButtons) {
    // The picture name "Scene" + picture must match the name ShellElements passes to ButtonSources
    // for the same button.
    Append(p,
           ButtonPictures(std::string("Scene") + b.picture, "scene_buttons.bmp", Glyph::None,
                          {0, 40 + 36 * sceneRow++, 100, 36}, {{"TEXT", b.text}, {"SIZE", "12"}}));
  }
  // Volume and Tempo share panel_buttons.bmp, at y 0 and y 28, both at the 64 × 28 size of the
  // panel buttons in ShellElements.
  Append(p, ButtonPictures("PanelVolume", "panel_buttons.bmp", Glyph::None, {0, 0, 64, 28},
                           {{"TEXT", "T_VOLUME"}, {"SIZE", "11"}}));
  Append(p, ButtonPictures("PanelTempo", "panel_buttons.bmp", Glyph::None, {0, 28, 64, 28},
                           {{"TEXT", "T_TEMPO"}, {"SIZE", "11"}}));
  // The fields start blank; the program sets their texts.
  p.push_back({"BITMAP",
               "SmallField",
               "",
               "display.bmp",
               {0, 36, 64, 28},
               DisplayField(),
               {{"TEXT", "T_BLANK"}, {"SIZE", "11"}, {"STYLE", "normal"}}});
  // The strip is 12 × kMeterPhases pixels wide and 88 tall, the size of one level meter in
  // ShellElements times its phase count. That meter gives the same kMeterPhases as PHASES, so the
  // strip and the scroller agree on the number of steps.
  p.push_back({"BITMAP",
               "MeterStrip",
               "MultiBitmap",
               "meter.bmp",
               {0, 0, 12 * kMeterPhases, 88},
               MeterStrip(kMeterPhases),
               {}});
  // The large field takes the top 36 pixels of display.bmp; SmallField sits below it at y 36 in
  // the same file.
  p.push_back({"BITMAP",
               "DisplayField",
               "",
               "display.bmp",
               {0, 0, 320, 36},
               DisplayField(),
               {{"TEXT", "T_BLANK"}, {"STYLE", "normal"}}});
  // The labels are RGBBrush pictures: their source is a colour value instead of a bitmap file, and
  // they have neither rectangle nor painter. Only their TEXT key changes from label to label.
  const std::pair<const char*, const char*> labels[] = {{"LabelName", "T_DISPLAY_NAME"},
                                                        {"LabelTime", "T_DISPLAY_TIME"},
                                                        {"LabelPos", "T_DISPLAY_POS"}};
  for (const auto& [name, text] : labels) {
    p.push_back({"BITMAP",
                 name,
                 "RGBBrush",
                 "&H36302A",
                 {},
                 {},
                 {{"TEXT", text}, {"SIZE", "11"}, {"STYLE", "normal"}}});
  }
  return p;
}

// Builds the shell's elements on the main screen in stages. First comes a fixed list. Then, by
// name, the context button's menu positions and the transport's behaviour words are set. After
// that the code appends the scene buttons with their radio group, the level meters, the context
// menus, the file dialogs and the clip-volume popup. The fix-ups reach elements through e.front(),
// e.back() and attributes.front(), so the order of the list and of each element's attributes
// matters.
std::vector<ElementSpec> ShellElements() {
  // SUBTYP must stay the first attribute: the later loops overwrite attributes.front() to give
  // each button its behaviour words. FUNCTIONNAME is the element's own name.
  const auto button = [](const char* name, const char* pictures, Rect at, const char* quicktip,
                         Attributes specials = {}) {
    return ElementSpec{"BUTTON",
                       name,
                       {{"SUBTYP", "BUTTON"}, {"QUICKTIP", quicktip}, {"ORDER", "second"}},
                       at,
                       ButtonSources(pictures),
                       {{"FUNCTIONNAME", name}},
                       {},
                       {},
                       {},
                       std::move(specials)};
  };
  // A field or label that shows the texts the program sets into it and
  // takes no input.
  const auto display = [](const char* name, Rect at, const char* picture) {
    return ElementSpec{"SURFACEELEMENT",
                       name,
                       {{"SUBTYP", "BUTTON notouch"}, {"ORDER", "second"}},
                       at,
                       {{"PASSIVE", picture}},
                       {},
                       {},
                       {},
                       {},
                       {}};
  };
  // For elements that are not drawn: their specials carry the payload, such as a radio group's
  // member list, a menu's entries or a dialog's settings. FUNCTIONNAME is their own name.
  const auto element = [](const char* name, const char* subtyp, Rect at, Attributes specials = {}) {
    return ElementSpec{"SURFACEELEMENT",
                       name,
                       {{"SUBTYP", subtyp}, {"ORDER", "last"}},
                       at,
                       {},
                       {{"FUNCTIONNAME", name}},
                       {},
                       {},
                       {},
                       std::move(specials)};
  };
  // Order matters here. MA_MAIN must stay first, because it is joined to the scene radio group
  // through e.front(). MA_WORKINGAREA_NAME must stay last, because it gets its colours through
  // e.back().
  std::vector<ElementSpec> e = {
      button("MA_MAIN", "SceneMain", {408, 72, 112, 40}, "Q_MAIN",
             {{"MOUSEOVEREVENTS", "1"}, {"CAPTION", "Arranger"}}),
      button("MA_CLOSE", "Close", {1236, 4, 36, 32}, "Q_CLOSE"),
      button("MA_MIN", "Minimize", {1148, 4, 36, 32}, "Q_MIN"),
      button("MA_HELP", "Help", {1104, 4, 36, 32}, "Q_HELP"),
      button("MA_WWW", "Web", {1060, 4, 36, 32}, "Q_WWW"),
      button("MA_CONTEXT", "Context", {1192, 4, 36, 32}, "Q_CONTEXT",
             {{"CONTEXTMENU1", "MA_ARRANGER_CM"},
              {"CONTEXTMENU2", "MA_MIXER_CM"},
              {"CONTEXTMENU3", "MA_SAMPLEEDITOR_CM"},
              {"CONTEXTMENU4", "MA_RECORDINGSTUDIO_CM"},
              {"CONTEXTMENU5", "MA_DREIDSTUDIO_CM"},
              {"CONTEXTMENU6", "MA_VOICEGENERATOR_CM"},
              {"CONTEXTMENU7", "MA_GROOVEGENERATOR_CM"},
              {"CONTEXTMENU8", "MA_HYPERGENERATOR_CM"},
              {"CONTEXTMENU9", "MA_BASSGENERATOR_CM"},
              {"CONTEXTMENU10", "MA_NOISEGENERATOR_CM"}}),
      button("MA_START", "Start", {248, 880, 96, 48}, "Q_START"),
      button("MA_REWIND", "Rewind", {352, 880, 96, 48}, "Q_REWIND"),
      button("MA_WIND", "Wind", {456, 880, 96, 48}, "Q_WIND"),
      button("MA_END", "End", {560, 880, 96, 48}, "Q_END"),
      button("MA_LOOP", "Loop", {664, 880, 96, 48}, "Q_LOOP"),
      button("MA_PITCH", "PanelTempo", {800, 856, 64, 28}, "Q_TEMPO"),
      button("MA_VOLUME", "PanelVolume", {1088, 856, 64, 28}, "Q_VOLUME"),
      display("MA_PITCH_TEXT", {872, 856, 64, 28}, "SmallField"),
      display("MA_VOLUME_TEXT", {1016, 856, 64, 28}, "SmallField"),
      display("MA_DISPLAY_NAME_LAB", {560, 52, 320, 18}, "LabelName"),
      display("MA_DISPLAY_TIME_LAB", {896, 52, 160, 18}, "LabelTime"),
      display("MA_DISPLAY_POS_LAB", {1072, 52, 184, 18}, "LabelPos"),
      display("MA_DISPLAY_NAME", {560, 72, 320, 36}, "DisplayField"),
      display("MA_DISPLAY_TIME", {896, 72, 160, 36}, "DisplayField"),
      display("MA_DISPLAY_POS", {1072, 72, 184, 36}, "DisplayField"),
      display("MA_WORKINGAREA_NAME", {560, 116, 320, 24}, "DisplayField"),
  };
  // These colours land on MA_WORKINGAREA_NAME only because it is the last entry of the list above.
  e.back().specials = {{"COLOR1", "&HF0ECE8"}, {"COLOR2", "&HF08A24"}};
  // Each screen's menu of the context button opens under the button, its
  // right edge near the button's.
  for (ElementSpec& spec : e) {
    // Only the context button gets positions.
    if (spec.name != "MA_CONTEXT") continue;
    // One start position for each of CONTEXTMENU1 to CONTEXTMENU10. A menu added to the button
    // needs this bound raised. A y of 38 puts the menu 2 pixels below the button's bottom edge,
    // which lies at 4 + 32 = 36.
    for (int n = 1; n <= 10; ++n) {
      spec.specials.emplace_back("ContextStartX" + std::to_string(n), "1076");
      spec.specials.emplace_back("ContextStartY" + std::to_string(n), "38");
    }
  }
  // The behaviour words of the transport: PLAY and LOOP stay on, START, END
  // and STOP spring back, REWIND and WIND repeat while held, each lights up
  // under the pointer and fades back; the scene organizer hides them on the
  // screens with a transport of their own.
  const std::pair<const char*, const char*> behaviours[] = {
      {"MA_START", "BUTTON on push invisible rollover"},
      {"MA_REWIND", "BUTTON on hold invisible rollover"},
      {"MA_WIND", "BUTTON on hold invisible rollover"},
      {"MA_END", "BUTTON on push invisible rollover"},
      {"MA_LOOP", "BUTTON on off invisible rollover"},
      {"MA_PITCH", "BUTTON on off"},
      {"MA_VOLUME", "BUTTON on off"},
      {"MA_MAIN", "BUTTON on"},
      {"MA_CONTEXT", "BUTTON on push"},
      {"MA_WWW", "BUTTON on push"}};
  // Each listed name replaces that element's SUBTYP word. Buttons that are not listed, such as
  // MA_CLOSE, MA_MIN and MA_HELP, keep the plain "BUTTON" the button lambda gives them.
  for (ElementSpec& spec : e) {
    for (const auto& [name, subtyp] : behaviours) {
      if (spec.name == name) spec.attributes.front().second = subtyp;
    }
  }
  // The scene buttons in their row, the screens' buttons in one radio group.
  int column = 0;
  // The arranger's button is member01. The screens below are numbered after it.
  Attributes members = {{"member01", "MA_MAIN"}};
  for (const SceneButton& b : kSceneButtons) {
    // The buttons stand 108 pixels apart from x 24, so Mixer lies at 24 and Imprint, the eleventh,
    // at 24 + 108 × 10 = 1104, ending at 1204.
    ElementSpec spec = button(b.element, "", {24 + 108 * column++, 148, 100, 36}, b.quicktip,
                              {{"MOUSEOVEREVENTS", "1"}, {"CAPTION", b.caption}});
    // The source is set afterwards because the lambda takes a const char*, while the picture name
    // is built as a std::string.
    spec.source = ButtonSources(std::string("Scene") + b.picture);
    // Screens stay lit while chosen. Pool and Imprint get "BUTTON on off invisible" and join no
    // radio group.
    spec.attributes.front().second = b.screen ? "BUTTON on" : "BUTTON on off invisible";
    if (b.screen) {
      spec.attributes.emplace_back("RADIOGROUP", "MA_SCENES_GROUP");
      char key[16];
      // Keys follow the group's size: Mixer becomes member02, and the ninth screen,
      // MA_CHORDGENERATOR, becomes member10.
      std::snprintf(key, sizeof key, "member%02zu", members.size() + 1);
      members.emplace_back(key, b.element);
    }
    e.push_back(std::move(spec));
  }
  // This relies on MA_MAIN still being the first element, as set up in the initial list.
  e.front().attributes.emplace_back("RADIOGROUP", "MA_SCENES_GROUP");
  // The group is an element of zero size. Its member keys from the loop above are its specials.
  e.push_back(element("MA_SCENES_GROUP", "RADIOGROUP", {0, 0, 0, 0}, members));
  // The master level meters, 0 to 1000 from the bottom: one phase of the
  // meter strip per level step.
  const std::pair<const char*, int> meters[] = {{"MA_VOLUME_PEGEL01", 1240},
                                                {"MA_VOLUME_PEGEL02", 1256}};
  // The two meters stand 16 pixels apart, at x 1240 and 1256, each 12 × 88 like one phase of
  // MeterStrip. Level 0 to 1000 is spread over kMeterPhases phases.
  for (const auto& [name, left] : meters) {
    e.push_back({"SCROLLER",
                 name,
                 {{"SUBTYP", "mbmscroller"}, {"QUICKTIP", "Q_LEVEL"}, {"ORDER", "second"}},
                 {left, 856, 12, 88},
                 {{"PASSIVE", "MeterStrip"}},
                 {{"FUNCTIONNAME", name}},
                 {{"ORIENTATION", "vertical"},
                  {"MIN", "0"},
                  {"MAX", "1000"},
                  {"MED", "500"},
                  {"STARTWERT", "0"},
                  {"PHASES", std::to_string(kMeterPhases)}},
                 {},
                 {},
                 {}});
  }
  // The context menus: the main screen's, the other screens' (their modules
  // read the keys) and the two web menus. Their entries are text keys.
  const std::pair<const char*, Attributes> menus[] = {
      {"MA_ARRANGER_CM",
       {{"context01", "K_LOAD_MIX"},
        {"context02", "K_SAVE_MIX"},
        {"context03", "K_EXPORT_SONG"},
        {"context04", "K_IMPORT_SAMPLES"},
        {"context05", "K_RESET_ALL"},
        {"context06", "K_STYLE"},
        {"context07", "K_EXPORT_AVI"}}},
      {"MA_MIXER_CM",
       {{"context01", "K_LOAD_MIX"},
        {"context02", "K_SAVE_MIX"},
        {"context03", "K_EXPORT_SONG"},
        {"context04", "K_RESET_MIXER"}}},
      {"MA_SAMPLEEDITOR_CM", {{"context01", "K_IMPORT_SAMPLE"}, {"context02", "K_SAVE_SAMPLE"}}},
      {"MA_RECORDINGSTUDIO_CM",
       {{"context01", "K_SAVE_REC"}, {"context02", "K_EDIT_REC"}, {"context03", "K_DELETE_REC"}}},
      {"MA_DREIDSTUDIO_CM", {{"context01", "K_RESET_VIDEO"}, {"context02", "K_EXPORT_AVI"}}},
      {"MA_VOICEGENERATOR_CM",
       {{"context01", "K_LOAD_TEXT"},
        {"context02", "K_SAVE_TEXT"},
        {"context03", "K_SAVE_SAMPLE"},
        {"context04", "K_EDIT_SAMPLE"}}},
      {"MA_GROOVEGENERATOR_CM", {{"context01", "K_SAVE"}}},
      {"MA_HYPERGENERATOR_CM", {{"context01", "K_SAVE"}}},
      {"MA_BASSGENERATOR_CM", {{"context01", "K_SAVE"}}},
      {"MA_NOISEGENERATOR_CM", {{"context01", "K_SAVE_SET"}, {"context02", "K_LOAD_SET"}}},
      {"MA_WWW_KONTEXTMENU_1", {{"context01", "K_MA_WWW_ZORVO_HOME"}}},
      {"MA_WWW_KONTEXTMENU_2", {{"context01", "K_MA_WWW_ZORVO_HOME"}}},
  };
  // The ten menus named by the context button's CONTEXTMENU1 to CONTEXTMENU10 all appear in the
  // list, plus the two web menus that the context button does not name.
  for (const auto& [name, entries] : menus) {
    // Every menu gets the same 240 × 160 rectangle at the origin.
    e.push_back(element(name, "CONTEXTMENU", {0, 0, 240, 160}, entries));
  }
  // The file dialogs, hidden until a module opens one: open or save, the
  // title and type list keys, and the extra controls below the file view
  // (left%top%width%height%caption%framed%tip%text key).
  const std::pair<const char*, Attributes> dialogs[] = {
      {"MA_UNIDLG_LOADMIX",
       {{"TYP", "OPEN"},
        {"TITEL", "T_UNIDLG_LOADMIX"},
        {"FILTER", "F_MIX"},
        {"Static_LM_TYPE", "0%6%120%20%%FALSE%%T_UNIDLG_EDITION"},
        {"STATIC_LM_TYPETEXT", "124%6%360%20%%FALSE%%NONE"},
        {"Static_LM_TITLE", "0%30%120%20%%FALSE%%T_UNIDLG_TITLE"},
        {"STATIC_LM_TITLETEXT", "124%30%360%20%%FALSE%%NONE"},
        {"Static_LM_AUTHOR", "0%54%120%20%%FALSE%%T_UNIDLG_AUTHOR"},
        {"STATIC_LM_AUTHORTEXT", "124%54%360%20%%FALSE%%NONE"}}},
      {"MA_UNIDLG_SAVEMIX",
       {{"TYP", "SAVE"},
        {"TITEL", "T_UNIDLG_SAVEMIX"},
        {"FILTER", "F_MIX"},
        {"Static_SM_AUTHOR", "0%6%120%20%%FALSE%%T_UNIDLG_AUTHOR"},
        {"EDIT_SM_AUTHOR", "124%4%240%22%%FALSE%%NONE"},
        {"Static_SM_TITLE", "0%32%120%20%%FALSE%%T_UNIDLG_TITLE"},
        {"EDIT_SM_TITLE", "124%30%240%22%%FALSE%%NONE"},
        {"CHECKBOX_SM_EMBED", "0%58%364%22%%FALSE%%T_UNIDLG_EMBED"}}},
      {"MA_UNIDLG_SAMPLEIMPORT",
       {{"TYP", "OPEN"},
        {"MULTISELECTION", "YES"},
        {"TITEL", "T_UNIDLG_SAMPLEIMPORT"},
        {"FILTER", "F_SAMPLES"},
        {"CHECKBOX_AUTOPLAY", "0%4%240%22%%FALSE%%T_UNIDLG_AUTOPLAY"},
        {"BUTTON_SPIEL", "250%2%110%26%%FALSE%%T_UNIDLG_PLAY"},
        {"BUTTON_IMPORTALL", "370%2%130%26%%FALSE%%T_UNIDLG_IMPORTALL"}}},
      {"MA_UNIDLG_SAMPLEIMPORT_FX",
       {{"TYP", "OPEN"},
        {"TITEL", "T_UNIDLG_SAMPLEIMPORT_FX"},
        {"FILTER", "F_SAMPLES"},
        {"CHECKBOX_AUTOPLAY", "0%4%240%22%%FALSE%%T_UNIDLG_AUTOPLAY"},
        {"BUTTON_SPIEL", "250%2%110%26%%FALSE%%T_UNIDLG_PLAY"}}},
      {"MA_UNIDLG_WAVEXPORT",
       {{"TYP", "SAVE"},
        {"TITEL", "T_UNIDLG_WAVEXPORT"},
        {"FILTER", "F_WAVE"},
        {"STATIC_DISKINFO", "0%6%480%20%%FALSE%%NONE"},
        {"STATIC_FILESIZE", "0%30%480%20%%FALSE%%NONE"}}},
      {"MA_UNIDLG_AVIEXPORT",
       {{"TYP", "SAVE"}, {"TITEL", "T_UNIDLG_AVIEXPORT"}, {"FILTER", "F_VIDEO"}}},
      {"MA_UNIDLG_BMPLOAD",
       {{"TYP", "OPEN"}, {"TITEL", "T_UNIDLG_BMPLOAD"}, {"FILTER", "F_PICTURE"}}},
      {"MA_UNIDLG_LOADTEXT",
       {{"TYP", "OPEN"}, {"TITEL", "T_UNIDLG_LOADTEXT"}, {"FILTER", "F_TEXT"}}},
      {"MA_UNIDLG_SAVETEXT",
       {{"TYP", "SAVE"}, {"TITEL", "T_UNIDLG_SAVETEXT"}, {"FILTER", "F_TEXT"}}},
      {"MA_UNIDLG_LOADSET",
       {{"TYP", "OPEN"},
        {"TITEL", "T_UNIDLG_LOADSET"},
        {"FILTER", "F_SET"},
        {"CHECKBOX_SEQUENCE", "0%4%240%22%%FALSE%%T_UNIDLG_SEQUENCE"},
        {"CHECKBOX_SET", "0%30%240%22%%FALSE%%T_UNIDLG_SET"}}},
      {"MA_UNIDLG_SAVESET", {{"TYP", "SAVE"}, {"TITEL", "T_UNIDLG_SAVESET"}, {"FILTER", "F_SET"}}},
  };
  // Each dialog lies centred in the 1280 × 960 window, with 240 pixels at left and right (240 +
  // 800 + 240) and 200 at top and bottom (200 + 560 + 200).
  for (const auto& [name, specials] : dialogs) {
    e.push_back(element(name, "zv_unidialog", {240, 200, 800, 560}, specials));
    // STATE is appended after SUBTYP and ORDER, so it does not disturb the front attribute.
    e.back().attributes.emplace_back("STATE", "invisible");
  }
  // The clip-volume popup, shown over the arranger display when asked for.
  e.push_back({"SCROLLER",
               "MA_SAMPLEVOLUME_SCROLL",
               {{"SUBTYP", "PopupScroller"}, {"QUICKTIP", "Q_CLIP_VOLUME"}, {"ORDER", "last"}},
               {0, 0, 120, 24},
               {{"SCROLLERBACKGROUND", "TempoTrack"}, {"SCROLLERHEAD", "TempoHead"}},
               {{"FUNCTIONNAME", "ClipVolume"}},
               {{"ORIENTATION", "horizontal"},
                {"MIN", "0"},
                {"MAX", "1000"},
                {"MED", "500"},
                {"STARTWERT", "500"},
                {"POINTERWIDTH", "24"},
                {"POINTERHEIGHT", "24"},
                {"SCROLLHEADMINSIZE", "24"}},
               {},
               {},
               {}});
  return e;
}

// Describes the main screen: a 1280 × 960 window whose default text style applies to the texts its
// pictures carry. The scene's own pictures and elements are listed first, then the shell's are
// appended. The shell's clip-volume popup draws with TempoTrack and TempoHead, which are defined
// only here, so both must stay in this one scene.
SceneSpec MainScene() {
  SceneSpec s;
  s.name = "MAIN";
  s.file = "main.xml";
  s.window = {0, 0, 1280, 960};
  s.windowName = "Korvan";
  s.defaultSubtyp = "Bitmap";
  s.defaultText = {{"FONT", "DejaVu Sans"}, {"SIZE", "14"},    {"COLOR", "&HF0ECE8"},
                   {"ALIGNMENT", "center"}, {"STYLE", "bold"}, {"ORIENTATION", "horizontal"}};

  // The knob strip stacks 32 phases of 64 × 64 pixels, 2048 pixels tall. The volume knob's
  // DEFAULTPHASE of 25 is its STARTWERT of 800 out of 1000 carried onto phases 0 to 31: 0.8 × 31 =
  // 24.8, rounded to 25.
  constexpr int kKnobPhases = 32;
  s.pictures = {
      {"BITMAP",
       "MainBack",
       "",
       "main_back.bmp",
       {0, 0, 1280, 960},
       Background(QColor(0x26, 0x2C, 0x36), QColor(0x12, 0x14, 0x18), 40),
       {}},
      {"BITMAP",
       "MainTitle",
       "RGBBrush",
       "&H302820",
       {},
       {},
       {{"TEXT", "T_MAIN_TITLE"}, {"SIZE", "16"}}},
      {"BITMAP",
       "KnobStrip",
       "MultiBitmap",
       "knob.bmp",
       {0, 0, 64, 64 * kKnobPhases},
       KnobStrip(kKnobPhases),
       {}},
      {"BITMAP", "TempoTrack", "", "scroller.bmp", {0, 0, 320, 24}, ScrollerTrack(), {}},
      {"BITMAP", "TempoHead", "", "scroller.bmp", {0, 24, 24, 24}, ScrollerHead(), {}},
      {"BITMAP",
       "PanelPattern",
       "Pattern",
       "pattern.bmp",
       {0, 0, 16, 16},
       Checker(QColor(0x22, 0x26, 0x2E), QColor(0x28, 0x2D, 0x36)),
       {}},
      {"CURSOR", "HandPointer", "Bitmap", "pointer_hand.bmp", {0, 0, 32, 32}, HandPointer(), {}},
      {"CLICKMASK",
       "TransportMask",
       "Bitmap",
       "mask_transport.bmp",
       {0, 0, 96, 48},
       RoundedMask(),
       {}},
  };
  // Here the logo is painted in the first language. The same file name and rectangle appear in
  // skin.languagePictures, where Logo is given as the painter per language.
  s.pictures.push_back({"BITMAP",
                        "MainLogo",
                        "",
                        "!MA_LOGO.bmp",
                        {0, 0, 360, 72},
                        [](QPainter& p, const QRect& r) { Logo(p, r, kLanguages.front()); },
                        {}});
  // Play and Stop share transport.bmp at y 0 and y 48, while the other transport buttons draw from
  // jumps.bmp.
  Append(s.pictures, ButtonPictures("Play", "transport.bmp", Glyph::Play, {0, 0, 96, 48}));
  Append(s.pictures, ButtonPictures("Stop", "transport.bmp", Glyph::Stop, {0, 48, 96, 48}));

  // The background, the bottom panel and the title bar take ORDER "first"; the buttons and
  // displays take "second".
  s.elements = {
      {"SURFACEELEMENT",
       "MA_BACKGROUND",
       {{"SUBTYP", "BUTTON notouch"}, {"ORDER", "first"}},
       {0, 0, 1280, 960},
       {{"PASSIVE", "MainBack"}},
       {},
       {},
       {},
       {},
       {}},
      {"SURFACEELEMENT",
       "MainPanel",
       {{"SUBTYP", "BUTTON notouch"}, {"ORDER", "first"}},
       {0, 840, 1280, 120},
       {{"PASSIVE", "PanelPattern"}},
       {},
       {},
       {{"ALIGNMENT", "bottom"},
        {"DIRECTION", "horizontal"},
        {"MODE", "pattern"},
        {"Pattern_P", "PanelPattern"}},
       {},
       {}},
      {"SURFACEELEMENT",
       "MainLogo",
       {{"SUBTYP", "BUTTON notouch"}, {"ORDER", "second"}},
       {24, 56, 360, 72},
       {{"PASSIVE", "MainLogo"}},
       {},
       {},
       {},
       {},
       {}},
      {"SURFACEELEMENT",
       "MainTitleBar",
       {{"SUBTYP", "windowmover"}, {"ORDER", "first"}},
       {0, 0, 1280, 40},
       {{"PASSIVE", "MainTitle"}},
       {},
       {},
       {},
       {},
       {}},
      {"BUTTON",
       "MA_PLAY",
       {{"SUBTYP", "BUTTON on off invisible rollover"},
        {"QUICKTIP", "Q_PLAY"},
        {"CURSOR", "HandPointer"},
        {"ORDER", "second"}},
       {40, 880, 96, 48},
       [] {
         // Only Play adds a click mask. TransportMask is 96 × 48, the size of the transport
         // buttons.
         Attributes a = ButtonSources("Play");
         a.emplace_back("CLICKMASK", "TransportMask");
         return a;
       }(),
       {{"FUNCTIONNAME", "Transport"}, {"FUNCTIONVALUE", "Play"}},
       {},
       {},
       {{"PUSH", "Space"}},
       {}},
      {"BUTTON",
       "MA_STOP",
       {{"SUBTYP", "BUTTON on push invisible rollover"},
        {"QUICKTIP", "Q_STOP"},
        {"CURSOR", "HandPointer"},
        {"ORDER", "second"}},
       {144, 880, 96, 48},
       ButtonSources("Stop"),
       {{"FUNCTIONNAME", "Transport"}, {"FUNCTIONVALUE", "Stop"}},
       {},
       {},
       {{"PUSH", "S"}},
       {}},
      {"SCROLLER",
       "MA_PITCH_SCROLL",
       {{"SUBTYP", "scroller"}, {"QUICKTIP", "Q_TEMPO"}, {"ORDER", "second"}},
       {800, 892, 320, 24},
       {{"SCROLLERBACKGROUND", "TempoTrack"}, {"SCROLLERHEAD", "TempoHead"}},
       {{"FUNCTIONNAME", "Tempo"}},
       {{"ORIENTATION", "horizontal"},
        {"MIN", "40"},
        {"MAX", "240"},
        {"MED", "120"},
        {"STARTWERT", "120"},
        {"POINTERWIDTH", "24"},
        {"POINTERHEIGHT", "24"},
        {"SCROLLHEADMINSIZE", "24"}},
       {},
       {},
       {}},
      {"MULTIBITMAP",
       "MA_VOLUME_SCROLL",
       {{"SUBTYP", "TURNER"},
        {"QUICKTIP", "Q_VOLUME"},
        {"PERSISTENT", "Globale"},
        {"ORDER", "second"}},
       {1160, 870, 64, 64},
       {{"PASSIVE", "KnobStrip"}},
       {{"FUNCTIONNAME", "Volume"}},
       // The master volume in promille, as the main screen reads it; the
       // volume field shows it divided by 10.
       {{"PHASES", std::to_string(kKnobPhases)},
        {"MIN", "0"},
        {"MAX", "1000"},
        {"MED", "500"},
        {"STARTWERT", "800"},
        {"DEFAULTPHASE", "25"}},
       {},
       {},
       KnobSpecials(150)},
      // Where the arranger display's window goes: between the logo and the
      // transport panel; on the mixer screen the right part of that band.
      {"SURFACEELEMENT",
       "MA_TRACKWINDOW",
       {{"SUBTYP", "TRACKWINDOW"}, {"ORDER", "second"}},
       {16, 192, 1248, 632},
       {},
       {},
       {},
       {},
       {},
       {{"MIXERLEFT", "416"}, {"MIXERWIDTH", "848"}}},
  };
  // The shell's pictures and elements follow the main screen's own, so the background, panel and
  // title bar stay at the front of the element list.
  Append(s.pictures, ShellPictures());
  Append(s.elements, ShellElements());
  return s;
}

}  // namespace

// Assembles the whole skin: names and application values, the shell's product values, the scenes
// in a fixed order, the intro, the icon, the texts with the module texts appended, the pictures
// drawn once per language, and the loose pictures. MainScene comes first among the scenes.
SkinSpec DefaultSkin() {
  SkinSpec skin;
  skin.databaseName = "Korvan default skin";
  skin.baseName = "korvan";
  skin.title = "Korvan";
  // The colours here and elsewhere are written as "&H" followed by six hex digits.
  skin.application = {{"QUICKTIPBACKCOLOR", "&HE1FFFF"},
                      {"QUICKTIPFORECOLOR", "&H000000"},
                      {"QUICKTIPFONT", "DejaVu Sans"},
                      {"QUICKTIPFONTSIZE", "9"},
                      {"BPM", "120"}};
  // The same path is also given to FONTFILE and RegisterFont001 in the specials below, so changing
  // it here changes all three.
  skin.fontFile = "fonts\\DejaVuSans.ttf";
  // The bundled font is made usable while the program runs.
  skin.specials = {{"FONTFILE", skin.fontFile},
                   {"RegisterFont001", skin.fontFile},
                   // The product values the shell reads at start-up.
                   {"BPMBASE", "140"},
                   {"HELPFILE", "korvan.htm"},
                   // The bundled sample block file is "Sounds.pxD".
                   {"BLOCK", "Sounds.px"},
                   // Catalogue numbers above this one are samples made by the user.
                   {"INSERT_SAMPLE_NUMMER", "10000"},
                   // The colours of a drum pad's name label while it sounds, and after.
                   {"ACTIVETEXT", "&H3080F0"},
                   {"PASSIVETEXT", "&HF0ECE8"},
                   // The context menus in the colours of the skin's boxes.
                   {"contextBgColor", "&H403630"},
                   {"contextForeColor", "&HF0ECE8"},
                   {"contextFontName", "DejaVu Sans"},
                   {"contextFontSize", "10"}};
  // The order of the scenes is the order in which they appear in the skin.
  skin.scenes = {MainScene(),       DialogScene(),  MixerEffectsScene(), MixerBoosterScene(),
                 SamplePoolScene(), HyperScene(),   FxBoxScene(),        BassScene(),
                 NoiseScene(),      AnimatorScene()};
  Append(skin.scenes, {OptionBoxScene(), ShortcutBoxScene(), ImprintScene()});
  skin.scenes.push_back(DrumPadsScene());
  skin.scenes.push_back(DrumMatrixScene());
  Append(skin.scenes, FxStudioPages());
  Append(skin.scenes, {VideoExportScene(), VideoExportAdvancedScene()});
  Append(skin.scenes, {RecordingStudioScene(), RecordingRecScene(), RecordingGrabScene()});
  skin.scenes.push_back(VoiceScene());
  // Two notes a fifth apart.
  skin.intro = {{0, 0, 400, 150},
                IntroLogo(),
                RoundedMask(),
                {{880.0, 0.0, 0.6, 0.25}, {1318.5, 0.15, 0.75, 0.2}}};
  skin.icon = Icon();
  // Each entry is a text key followed by one text, or by an English and a German text. These keys
  // are the ones the pictures, quick tips, menus and dialogs above refer to.
  skin.texts = {
      {"K_CHARSET", "0"},
      {"K_MINIMUM_RESOLUTION_TITLE", "Korvan - Message", "Korvan - Meldung"},
      {"K_MINIMUM_RESOLUTION_TEXT", "Minimum resolution for this version is 800x600!",
       "Diese Version braucht mindestens 800x600 Bildpunkte!"},
      {"M_TITLE", "Korvan"},
      {"M_OK", "OK"},
      {"T_MAIN_TITLE", "Korvan"},
      {"T_OK", "OK"},
      {"T_CANCEL", "Cancel", "Abbrechen"},
      {"Q_PLAY", "Play", "Abspielen"},
      {"Q_STOP", "Stop", "Anhalten"},
      {"Q_TEMPO", "Tempo"},
      {"Q_VOLUME", "Volume", "Lautstärke"},
      {"Q_OK", "Confirm", "Bestätigen"},
      {"Q_CANCEL", "Close without changes", "Ohne Änderungen schließen"},
      {"Q_MAIN", "Arranger"},
      {"Q_CLOSE", "Quit Korvan", "Korvan beenden"},
      {"Q_CONTEXT", "Menu", "Menü"},
      {"Q_START", "To the start", "Zum Anfang"},
      {"Q_REWIND", "Rewind", "Zurückspulen"},
      {"Q_WIND", "Wind", "Vorspulen"},
      {"Q_END", "To the end", "Zum Ende"},
      {"Q_LOOP", "Loop", "Schleife"},
      {"Q_CLIP_VOLUME", "Clip volume", "Lautstärke des Clips"},
      {"T_MAIN_BUTTON", "Arranger"},
      {"T_SCENE_MIXER", "Mixer"},
      {"T_SCENE_FXSTUDIO", "FX Studio"},
      {"T_SCENE_RECORDING", "Recording", "Aufnahme"},
      {"T_SCENE_ANIMATOR", "3D"},
      {"T_SCENE_VOICE", "Voice", "Stimme"},
      {"T_SCENE_HYPER", "Hyper"},
      {"T_SCENE_BASS", "Bass"},
      {"T_SCENE_GROOVE", "Groove"},
      {"T_SCENE_NOISE", "Noise", "Rauschen"},
      {"T_SCENE_POOL", "Pool"},
      {"T_SCENE_IMPRINT", "Imprint", "Impressum"},
      {"T_MIN_GLYPH", "_"},
      {"T_HELP_GLYPH", "?"},
      {"T_WWW_GLYPH", "@"},
      {"T_VOLUME", "Volume", "Lautst."},
      {"T_TEMPO", "Tempo"},
      {"T_WWW_HTML", "localhost/korvan"},
      {"Q_SCENE_MIXER", "Mixer", "Mischpult"},
      {"Q_SCENE_FXSTUDIO", "FX studio", "FX-Studio"},
      {"Q_SCENE_RECORDING", "Recording studio", "Aufnahmestudio"},
      {"Q_SCENE_ANIMATOR", "3D animator", "3D-Animator"},
      {"Q_SCENE_VOICE", "Voice generator", "Stimmengenerator"},
      {"Q_SCENE_HYPER", "Hyper generator", "Hyper-Generator"},
      {"Q_SCENE_BASS", "Bass generator", "Bass-Generator"},
      {"Q_SCENE_GROOVE", "Groove generator", "Groove-Generator"},
      {"Q_SCENE_NOISE", "Noise generator", "Rauschgenerator"},
      {"Q_SCENE_POOL", "Sample pool", "Sample-Pool"},
      {"Q_SCENE_IMPRINT", "Imprint", "Impressum"},
      {"Q_MIN", "Minimize", "Minimieren"},
      {"Q_HELP", "Options and help", "Optionen und Hilfe"},
      {"Q_WWW", "Web", "Netz"},
      {"Q_LEVEL", "Level", "Pegel"},
      {"K_LOAD_MIX", "Load mix", "Mix laden"},
      {"K_SAVE_MIX", "Save mix", "Mix speichern"},
      {"T_UNIDLG_LOADMIX", "Load mix", "Mix laden"},
      {"T_UNIDLG_SAVEMIX", "Save mix", "Mix speichern"},
      {"T_UNIDLG_SAMPLEIMPORT", "Import samples", "Samples importieren"},
      {"T_UNIDLG_SAMPLEIMPORT_FX", "Import a sample", "Sample importieren"},
      {"T_UNIDLG_WAVEXPORT", "Export as WAV", "Als WAV exportieren"},
      {"T_UNIDLG_AVIEXPORT", "Export video", "Video exportieren"},
      {"T_UNIDLG_BMPLOAD", "Background picture", "Hintergrundbild"},
      {"T_UNIDLG_LOADTEXT", "Load text", "Text laden"},
      {"T_UNIDLG_SAVETEXT", "Save text", "Text speichern"},
      {"T_UNIDLG_LOADSET", "Load sound set", "Klangset laden"},
      {"T_UNIDLG_SAVESET", "Save sound set", "Klangset speichern"},
      {"T_UNIDLG_AUTHOR", "Author:", "Autor:"},
      {"T_UNIDLG_TITLE", "Title:", "Titel:"},
      {"T_UNIDLG_EDITION", "Made with:", "Erstellt mit:"},
      {"T_UNIDLG_EMBED", "Put the imported samples into the mix file",
       "Importierte Samples in die Mix-Datei legen"},
      {"T_UNIDLG_AUTOPLAY", "Play the chosen file", "Gewählte Datei abspielen"},
      {"T_UNIDLG_PLAY", "Play", "Abspielen"},
      {"T_UNIDLG_IMPORTALL", "Choose all", "Alle wählen"},
      {"T_UNIDLG_SEQUENCE", "Load the pattern", "Muster laden"},
      {"T_UNIDLG_SET", "Load the sounds", "Klänge laden"},
      {"D_DISKINFO", "Free on the disk: ##freeDiskSpace## MB",
       "Frei auf dem Datenträger: ##freeDiskSpace## MB"},
      {"D_FILESIZE", "Size of the wave: ##fileSize##", "Größe der Wave-Datei: ##fileSize##"},
      {"M_NOWAV1", "This file cannot be imported.", "Diese Datei kann nicht importiert werden."},
      {"M_NOWAV2", "Samples are PCM WAV files of 44100 Hz",
       "Samples sind PCM-WAV-Dateien mit 44100 Hz"},
      {"M_NOWAV3", "or MP3 files.", "oder MP3-Dateien."},
      {"M_ESC_MIXEXPORT_TITLE", "Exporting the song", "Der Song wird exportiert"},
      {"M_ESC_MIXEXPORT_TEXT", "The song is being written as a WAV file.",
       "Der Song wird als WAV-Datei geschrieben."},
      {"M_WAVE_NOT_EXPORTED",
       "The song could not be exported:", "Der Song konnte nicht exportiert werden:"},
      {"M_MIX_NOT_SAVED",
       "This mix could not be saved:", "Dieser Mix konnte nicht gespeichert werden:"},
      {"F_MIX", "Mixes (*.mix)|*.mix|All files (*.*)|*.*||",
       "Mixe (*.mix)|*.mix|Alle Dateien (*.*)|*.*||"},
      {"F_SAMPLES", "Samples (*.wav;*.mp3)|*.wav;*.mp3|All files (*.*)|*.*||",
       "Samples (*.wav;*.mp3)|*.wav;*.mp3|Alle Dateien (*.*)|*.*||"},
      {"F_WAVE", "Waves (*.wav)|*.wav||", "Wave-Dateien (*.wav)|*.wav||"},
      {"F_VIDEO", "Videos (*.avi)|*.avi||", "Videos (*.avi)|*.avi||"},
      {"F_PICTURE", "Pictures (*.bmp;*.jpg;*.png)|*.bmp;*.jpg;*.png||",
       "Bilder (*.bmp;*.jpg;*.png)|*.bmp;*.jpg;*.png||"},
      {"F_TEXT", "Texts (*.txt)|*.txt||", "Texte (*.txt)|*.txt||"},
      {"F_SET", "Sound sets (*.nse)|*.nse||", "Klangsets (*.nse)|*.nse||"},
      {"K_EXPORT_SONG", "Export as WAV", "Als WAV exportieren"},
      {"K_IMPORT_SAMPLES", "Import samples", "Samples importieren"},
      {"K_IMPORT_SAMPLE", "Import sample", "Sample importieren"},
      {"K_SAVE_SAMPLE", "Save sample", "Sample speichern"},
      {"K_RESET_ALL", "New mix", "Neuer Mix"},
      {"K_STYLE", "Background picture", "Hintergrundbild"},
      {"K_MA_WWW_ZORVO_HOME", "Home page", "Startseite"},
      {"T_DISPLAY_NAME", "Mix"},
      {"T_DISPLAY_TIME", "Time", "Zeit"},
      {"T_DISPLAY_POS", "Position"},
      // What the display's fields show until the program sets their texts.
      {"T_BLANK", " "},
      // The display's labels by screen: what its three fields show there.
      {"T_DISPLAY_NAME_MIX", "Mix"},
      {"T_DISPLAY_NAME_SAM", "Sample"},
      {"T_DISPLAY_NAME_REC", "Take", "Aufnahme"},
      {"T_DISPLAY_NAME_TEXT", "Text"},
      {"T_DISPLAY_TIME_MIX", "Time", "Zeit"},
      {"T_DISPLAY_TIME_SAM", "Sample time", "Samplezeit"},
      {"T_DISPLAY_TIME_REC", "Recording time", "Aufnahmezeit"},
      {"T_DISPLAY_TIME_SET", "Set"},
      {"T_DISPLAY_TAKT_PLAY", "Position"},
      {"T_DISPLAY_TAKT_SEL", "Selection", "Auswahl"},
      {"T_TAKTTEXT", "Bar", "Takt"},
      {"M_SAMPLE_NAME", "Name of the sample:", "Name des Samples:"},
      {"M_CHANGE_SAMPLE_NAME_1", "A sample of this name exists.",
       "Ein Sample dieses Namens gibt es schon."},
      {"M_CHANGE_SAMPLE_NAME_2", "Please choose another name.",
       "Bitte einen anderen Namen wählen."},
      {"M_QUIT", "Cancel", "Abbrechen"},
      {"M_DELETE_SAMPLE_TITLE", "Delete sample", "Sample löschen"},
      {"M_YES", "Yes", "Ja"},
      {"M_NO", "No", "Nein"},
      {"M_ENDPROGRAMM", "Do you really want to quit Korvan?", "Korvan wirklich beenden?"},
      {"M_KILLMIX", "The mix has changed. Discard the changes?",
       "Der Mix wurde geändert. Änderungen verwerfen?"},
      {"M_MIX_NOT_READ", "This mix could not be read:", "Dieser Mix ließ sich nicht lesen:"},
      {"M_NO_BROWSER", "No web browser could be started for this page:",
       "Für diese Seite ließ sich kein Webbrowser starten:"},
      {"M_SAMPLE_NOT_SAVED",
       "This sample could not be saved:", "Dieses Sample konnte nicht gespeichert werden:"},
      {"K_OVERWRITE_FILE1", "A file of this name exists already.",
       "Eine Datei dieses Namens gibt es schon."},
      {"K_OVERWRITE_FILE2", "Do you want to overwrite it?", "Soll sie überschrieben werden?"},
  };
  // The modules' texts follow the shell's, one block per module, in this order.
  Append(skin.texts, DialogTexts());
  Append(skin.texts, MixerTexts());
  Append(skin.texts, EffectPresetTexts());
  Append(skin.texts, SamplePoolTexts());
  Append(skin.texts, OptionTexts());
  Append(skin.texts, ShortcutTexts());
  Append(skin.texts, GeneratorTexts());
  Append(skin.texts, AnimatorTexts());
  Append(skin.texts, VoiceTexts());
  Append(skin.texts, GrooveTexts());
  Append(skin.texts, FxStudioTexts());
  Append(skin.texts, VideoExportTexts());
  Append(skin.texts, RecordingTexts());
  // These pictures take a painter that is given the language, as the Logo call in MainScene shows.
  // The logo's name and its 360 × 72 rectangle match the MainLogo picture of the main scene.
  skin.languagePictures = {{"!MA_LOGO.bmp", {0, 0, 360, 72}, Logo},
                           {"!IM_BACKGROUND.bmp", {0, 0, 640, 480}, ImprintBackground}};
  // The loose pictures are three lists joined in order: tag letters, effect editor and recording.
  skin.loosePictures = TagLetterPictures();
  Append(skin.loosePictures, FxEditorPictures());
  Append(skin.loosePictures, RecordingPictures());
  return skin;
}

}  // namespace korvan::skingen
