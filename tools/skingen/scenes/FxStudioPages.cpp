// The effects studio's controls: on its screen the page buttons, the
// transport and edit buttons, the view scrollers and the sample volume; its
// four pages below it ("EQ", "POWERSWEEP", "VOCODER", "TIME"), one shown at a
// time; and the pictures the studio hands its two wave editors. The five type
// buttons of echo and reverb follow one another, since the studio takes the
// type from a button's distance to the first.
#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "skingen/Scenes.h"
#include "skingen/SkinPainters.h"
#include "skingen/elements/PresetLists.h"
#include "skingen/elements/ValueElements.h"
#include "skingen/elements/WaveEditors.h"

namespace korvan::skingen {
namespace {

// The pages lie under the studio's screen, in pixels of the 1280 tier.
constexpr Rect kFxPage = {16, 492, 1248, 332};
// The power sweep's curve display on its page and the size of its points.
constexpr Rect kSweepDisplay = {352, 48, 264, 232};
// Each sweep point uses this 10 by 10 picture, in which SliderPicture draws a round point inset
// from the edges.
constexpr Rect kSweepPoint = {0, 0, 10, 10};
// This count replaces the pad's SLIDERNUMBER, so the display carries 23 points that share one
// picture.
constexpr int kSweepPoints = 23;
// The edited sample's level meter on the studio's screen, right of the
// editor: one phase per level step, lit from the bottom.
constexpr Rect kLevelMeter = {1224, 40, 12, 220};
// LevelCells lights k cells in phase k (k * 20 / 20), so with 21 phases phase 0 is empty and phase
// 20 is full.
constexpr int kLevelPhases = 21;

// The sweep display's ground: a dark panel with a faint grid.
Painter SweepGround() {
  // Three grid lines at a quarter, half and three quarters of the height, inset 2 pixels from the
  // sides and drawn over the panel fill.
  return [](QPainter& p, const QRect& r) {
    FillPanel(p, r, QColor(0x16, 0x1A, 0x22), QColor(0x0C, 0x0E, 0x12));
    p.setPen(QPen(QColor(0x2A, 0x30, 0x3C), 1));
    for (int k = 1; k < 4; ++k) {
      const int y = r.top() + k * r.height() / 4;
      p.drawLine(r.left() + 2, y, r.right() - 2, y);
    }
  };
}

// The level meter's strip: a column of cells per phase, green, amber near
// the top, red at it.
Painter LevelCells(int phases) {
  // All phases are drawn side by side in one image, left to right, as the frames of the
  // multi-bitmap the meter shows.
  return [=](QPainter& p, const QRect& r) {
    constexpr int kCells = 20;
    for (int k = 0; k < phases; ++k) {
      // Phase edges come from integer division of the whole width, so the phases tile without
      // gaps; 252 pixels over 21 phases gives 12 each.
      const int x0 = r.left() + k * r.width() / phases;
      const int x1 = r.left() + (k + 1) * r.width() / phases;
      const QRect phase(x0, r.top(), x1 - x0, r.height());
      p.fillRect(phase, QColor(0x10, 0x12, 0x16));
      // The lit count rises linearly from 0 in the first phase to kCells in the last. The max
      // keeps a single phase from dividing by zero; that phase then lights nothing.
      const int lit = k * kCells / std::max(1, phases - 1);
      for (int c = 0; c < lit; ++c) {
        // Cells count upward: cell c spans c to c+1 twentieths of the height measured from the
        // foot, so cell 0 sits at the bottom of the phase.
        const int y1 = phase.bottom() + 1 - c * phase.height() / kCells;
        const int y0 = phase.bottom() + 1 - (c + 1) * phase.height() / kCells;
        // Cells 18 and 19 are red, cells 15 to 17 amber, and the rest green.
        const QColor on = c >= kCells - 2   ? QColor(0xE0, 0x40, 0x30)
                          : c >= kCells - 5 ? QColor(0xF0, 0xA0, 0x30)
                                            : QColor(0x40, 0xC8, 0x60);
        // Each cell keeps 2 pixels clear at each side, and one dark row separates it from its
        // neighbours. It is at least 1 pixel tall even when the phase is shorter than 20 cells.
        p.fillRect(QRect(phase.left() + 2, y0 + 1, phase.width() - 4, std::max(1, y1 - y0 - 1)),
                   on);
      }
    }
  };
}

// Appends one page's pictures and elements to a scene. Picture names begin with the prefix and
// bitmap files with the file stem, which keeps builders with different prefixes and stems apart.
// Buttons and lists are counted per builder, so picture sets and list indexes start again at 0 for
// each new builder.
class FxBuilder {
 public:
  FxBuilder(SceneSpec& scene, std::string file, std::string prefix)
      : m_scene(scene), m_file(std::move(file)), m_prefix(std::move(prefix)) {
    m_scene.pictures.push_back({"BITMAP",
                                m_prefix + "Track",
                                "",
                                m_file + "_sliders.bmp",
                                {0, 0, 24, 180},
                                ScrollerTrack(),
                                {}});
    m_scene.pictures.push_back({"BITMAP",
                                m_prefix + "Head",
                                "",
                                m_file + "_sliders.bmp",
                                {24, 0, 24, 16},
                                ScrollerHead(),
                                {}});
    m_scene.pictures.push_back({"BITMAP",
                                m_prefix + "HTrack",
                                "",
                                m_file + "_sliders.bmp",
                                {0, 184, 240, 16},
                                ScrollerTrack(),
                                {}});
    m_scene.pictures.push_back({"BITMAP",
                                m_prefix + "HHead",
                                "",
                                m_file + "_sliders.bmp",
                                {48, 0, 16, 16},
                                ScrollerHead(),
                                {}});
  }

  // "BUTTON on off" stays on until pressed again, "BUTTON on" belongs to a
  // radio group, "BUTTON" springs back.
  ElementSpec& Button(const std::string& name, const char* text, Rect at, const char* subtyp) {
    const std::string pictures = m_prefix + "Button" + std::to_string(m_buttons);
    // The count is read for the name above and only advanced here, so picture set N lies on row N.
    Append(m_scene.pictures, ButtonPictures(pictures, m_file + "_buttons.bmp", Glyph::None,
                                            {0, 32 * m_buttons++, at.width, at.height},
                                            {{"TEXT", text}, {"SIZE", "11"}}));
    m_scene.elements.push_back({"BUTTON",
                                name,
                                {{"SUBTYP", subtyp}, {"ORDER", "second"}},
                                at,
                                ButtonSources(pictures),
                                {{"FUNCTIONNAME", name}},
                                {},
                                {},
                                {},
                                {}});
    // Callers add attributes through this reference; it points into the scene's element vector and
    // holds only until the next element is added.
    return m_scene.elements.back();
  }

  // The buttons of one radio group, the first active, and the group.
  void Radio(const char* group, const std::vector<std::string>& names,
             const std::vector<const char*>& texts, Rect first, int step) {
    // Room for every button and the group element is reserved in one step.
    m_scene.elements.reserve(m_scene.elements.size() + names.size() + 1);
    Attributes members;
    // Button i sits i * step to the right of `first`. `texts` is indexed by the same i, so it
    // needs at least as many entries as `names`.
    for (size_t i = 0; i < names.size(); ++i) {
      Rect at = first;
      at.left += step * static_cast<int>(i);
      ElementSpec& b = Button(names[i], texts[i], at, "BUTTON on");
      b.attributes.emplace_back("RADIOGROUP", group);
      // Only the first button is marked active, which gives the group its starting choice.
      if (i == 0) b.attributes.emplace_back("STATE", "active");
      char key[32];
      // Members are keyed in the order of `names`: three names give member01, member02 and
      // member03.
      std::snprintf(key, sizeof key, "member%02d", static_cast<int>(i + 1));
      members.emplace_back(key, names[i]);
    }
    // The group follows its buttons, with an empty rectangle and ORDER "last", and lists them in
    // its specials.
    m_scene.elements.push_back({"SURFACEELEMENT",
                                group,
                                {{"SUBTYP", "RADIOGROUP"}, {"ORDER", "last"}},
                                {0, 0, 0, 0},
                                {},
                                {{"FUNCTIONNAME", group}},
                                {},
                                {},
                                {},
                                members});
  }

  // A slider from min to max; vertical ones with 0 at the bottom.
  void Slider(const std::string& name, Rect at, bool vertical, const char* max = "1000",
              const char* start = "500") {
    // Orientation picks everything that differs. Vertical sliders use the 24-wide Track and Head;
    // horizontal ones use HTrack and the 16 by 16 HHead. MED repeats the start value, so the page
    // sliders sit at 500 of 1000.
    const bool v = vertical;
    m_scene.elements.push_back({"SCROLLER",
                                name,
                                {{"SUBTYP", "scroller"}, {"ORDER", "second"}},
                                at,
                                {{"SCROLLERBACKGROUND", m_prefix + (v ? "Track" : "HTrack")},
                                 {"SCROLLERHEAD", m_prefix + (v ? "Head" : "HHead")}},
                                {{"FUNCTIONNAME", name}},
                                {{"ORIENTATION", v ? "vertical" : "horizontal"},
                                 {"MIN", "0"},
                                 {"MAX", max},
                                 {"MED", start},
                                 {"STARTWERT", start},
                                 {"POINTERWIDTH", v ? "24" : "16"},
                                 {"POINTERHEIGHT", "16"},
                                 {"SCROLLHEADMINSIZE", "16"}},
                                {},
                                {},
                                {}});
  }

  // A text that the studio sets, on a display field.
  void Display(const std::string& name, Rect at) {
    // The field picture is made once per builder, at the size of the first Display call; later
    // displays reuse it whatever their size.
    if (!m_displayField) {
      m_scene.pictures.push_back({"BITMAP",
                                  m_prefix + "Field",
                                  "",
                                  m_file + "_field.bmp",
                                  {0, 0, at.width, at.height},
                                  DisplayField(),
                                  {}});
      m_displayField = true;
    }
    m_scene.elements.push_back({"SURFACEELEMENT",
                                name,
                                {{"SUBTYP", "BUTTON notouch"}, {"ORDER", "second"}},
                                at,
                                {{"PASSIVE", m_prefix + "Field"}},
                                {},
                                {},
                                {},
                                {},
                                {}});
  }

  // A preset list on the page's list sheet, its scroll bar on a track of the
  // list's height beside the fields.
  void List(const std::string& name, Rect at, bool above = false) {
    if (!m_listTrack) {
      m_scene.pictures.push_back({"BITMAP",
                                  m_prefix + "ListTrack",
                                  "",
                                  m_file + "_lists.bmp",
                                  {kListSheetWidth, 0, kPresetListScroller, kListHeight},
                                  ScrollerTrack(),
                                  {}});
      m_listTrack = true;
    }
    // Each list gets the builder's Head picture for its scroll head and the running index m_lists:
    // 0 for the builder's first list, then 1, and so on.
    AddPresetList(m_scene,
                  {m_prefix + "List", m_file + "_lists.bmp", "T_FX_LIST_FIELD",
                   m_prefix + "ListTrack", m_prefix + "Head", kListHeight},
                  m_lists++, name, at, "Q_FX_PRESET", above);
  }

  // A text field the user types into, with the look of the display fields.
  void TextEdit(const std::string& name, Rect at) {
    // The field has no pictures; its look comes only from the colour and font specials, written as
    // "&H" texts.
    m_scene.elements.push_back({"SURFACEELEMENT",
                                name,
                                {{"SUBTYP", "TEXTEDIT"}, {"ORDER", "second"}},
                                at,
                                {},
                                {{"FUNCTIONNAME", name}},
                                {},
                                {},
                                {},
                                {{"BACKCOLOR", "&H120E0C"},
                                 {"FORECOLOR", "&HF0ECE8"},
                                 {"FONT", "DejaVu Sans"},
                                 {"FontSize", "11"}}});
  }

  // The page's background element, first of all.
  void Background(const std::string& name, Rect size) {
    // The qualifier is needed because inside the class the bare name Background means this member.
    // Inserting at the front of both vectors puts the page's background picture and element first
    // whenever this is called.
    m_scene.pictures.insert(
        m_scene.pictures.begin(),
        {"BITMAP",
         m_prefix + "Back",
         "",
         m_file + "_back.bmp",
         {0, 0, size.width, size.height},
         skingen::Background(QColor(0x2C, 0x30, 0x3A), QColor(0x18, 0x1A, 0x20), 16),
         {}});
    m_scene.elements.insert(m_scene.elements.begin(),
                            ElementSpec{"BUTTON",
                                        name,
                                        {{"SUBTYP", "BUTTON notouch"}, {"ORDER", "first"}},
                                        {0, 0, size.width, size.height},
                                        {{"PASSIVE", m_prefix + "Back"}},
                                        {{"FUNCTIONNAME", name}},
                                        {},
                                        {},
                                        {},
                                        {}});
  }

 private:
  // Held by reference, so the scene must outlive the builder; every picture and element goes
  // straight into it.
  SceneSpec& m_scene;
  std::string m_file;
  std::string m_prefix;
  // Buttons made so far; this names the next picture set and picks its row.
  int m_buttons = 0;
  // Lists made so far; passed on as the next list's index.
  int m_lists = 0;
  // Set once the shared field picture exists, so that Display adds it only once.
  bool m_displayField = false;
  // Set once the list track exists, so that List adds it only once.
  bool m_listTrack = false;
  // The open lists show eight entries; the sheet's field rows are at most
  // this wide, the track lies right of them.
  static constexpr int kListHeight = 120;
  // The x at which the list track begins in the lists file.
  static constexpr int kListSheetWidth = 208;
};

// Where a page's preset list lies: beside its effect's switch.
constexpr int kListWidth = 164;

// Settings shared by the four pages. All use the same window below the studio's screen and the
// same window name, and they differ only by scene name and file stem.
SceneSpec Page(const char* name, const char* file) {
  SceneSpec s;
  s.name = name;
  s.file = std::string(file) + ".xml";
  s.window = kFxPage;
  s.windowName = "Korvan FX Studio";
  s.defaultSubtyp = "Bitmap";
  s.defaultText = {{"FONT", "DejaVu Sans"}, {"SIZE", "12"},    {"COLOR", "&HF0ECE8"},
                   {"ALIGNMENT", "center"}, {"STYLE", "bold"}, {"ORIENTATION", "horizontal"}};
  return s;
}

// The echo and reverb groups share these five texts, "1" to "5".
const std::vector<const char*> kTypeTexts = {"T_FX_TYPE1", "T_FX_TYPE2", "T_FX_TYPE3", "T_FX_TYPE4",
                                             "T_FX_TYPE5"};

// Names one effect's five type buttons in left-to-right order: "ECHO" gives FX_ECHO_EINS up to
// FX_ECHO_FUENF.
std::vector<std::string> TypeNames(const char* effect) {
  std::vector<std::string> names;
  for (const char* word : {"EINS", "ZWEI", "DREI", "VIER", "FUENF"}) {
    names.push_back(std::string("FX_") + effect + "_" + word);
  }
  return names;
}

SceneSpec EqPage() {
  SceneSpec s = Page("EQ", "fx_eq");
  FxBuilder b(s, "fx_eq", "FxEq");
  b.Button("FX_EQ_ON", "T_FX_ON", {16, 12, 80, 26}, "BUTTON on off");
  // Bands 1 to 21 stand 44 pixels apart from x 120, so band 21 spans 1000 to 1024, left of the
  // list at 1064.
  for (int band = 1; band <= 21; ++band) {
    char name[16];
    std::snprintf(name, sizeof name, "FX_EQ_%02d", band);
    b.Slider(name, {120 + 44 * (band - 1), 12, 24, 200}, true);
  }
  // Two fader modes 128 pixels apart, starting with single active.
  b.Radio("FX_FADERGROUP", {"FX_INDIVIDUALFADERS", "FX_LINKEDFADERS"},
          {"T_FX_SINGLE", "T_FX_LINKED"}, {120, 236, 120, 28}, 128);
  b.Button("FX_CLEAR", "T_FX_CLEAR", {384, 236, 120, 28}, "BUTTON");
  b.List("FX_EQ_COMBOBOX", {1064, 12, kListWidth, 26});
  // Called after the controls and list, yet still ends up first in both vectors through the insert
  // at the front.
  b.Background("FX_BG_EQ", kFxPage);
  return s;
}

SceneSpec PowerSweepPage() {
  SceneSpec s = Page("POWERSWEEP", "fx_sweep");
  // This page's four lists get indexes 0 to 3 in the order they are added below.
  FxBuilder b(s, "fx_sweep", "FxPs");
  // Power sweep, overdrive and chorus on the left, echo and reverb right.
  b.Button("FX_POWERSWEEP_ON", "T_FX_POWERSWEEP", {16, 12, 150, 26}, "BUTTON on off");
  b.Slider("FX_POWERSWEEP_CUTOFF", {16, 48, 240, 16}, false);
  b.Slider("FX_POWERSWEEP_RESONANCE", {16, 72, 240, 16}, false);
  b.Slider("FX_POWERSWEEP_SWEEPDIR", {16, 96, 240, 16}, false);
  b.Slider("FX_POWERSWEEP_TIME", {16, 120, 240, 16}, false);
  b.Button("FX_OVERDRIVE_ON", "T_FX_OVERDRIVE", {16, 152, 150, 26}, "BUTTON on off");
  b.Slider("FX_OVERDRIVE_DRIVE", {16, 188, 240, 16}, false);
  b.Button("FX_CHORUS_ON", "T_FX_CHORUS", {16, 220, 150, 26}, "BUTTON on off");
  b.Slider("FX_CHORUS_SPEED", {16, 256, 240, 16}, false);
  b.Slider("FX_CHORUS_DRIVE", {16, 280, 240, 16}, false);
  b.Button("FX_ECHO_ON", "T_FX_ECHO", {640, 12, 150, 26}, "BUTTON on off");
  b.Slider("FX_ECHO_TIME", {640, 48, 240, 16}, false);
  b.Slider("FX_ECHO_FEEDBACK", {640, 72, 240, 16}, false);
  b.Slider("FX_ECHO_VOLUME", {640, 96, 240, 16}, false);
  // Five type buttons 64 wide and 72 apart from x 640, so the fifth ends at 640 + 4 * 72 + 64 =
  // 992.
  b.Radio("FX_ECHOGROUP", TypeNames("ECHO"), kTypeTexts, {640, 120, 64, 26}, 72);
  b.Button("FX_REVERB_ON", "T_FX_REVERB", {640, 168, 150, 26}, "BUTTON on off");
  b.Slider("FX_REVERB_PREDELAY", {640, 204, 240, 16}, false);
  b.Slider("FX_REVERB_TIME", {640, 228, 240, 16}, false);
  b.Slider("FX_REVERB_VOLUME", {640, 252, 240, 16}, false);
  b.Radio("FX_REVERBGROUP", TypeNames("REVERB"), kTypeTexts, {640, 276, 64, 26}, 72);
  // Each effect's presets beside its switch; the lists low on the page open
  // upwards.
  b.List("FX_POWERSWEEP_COMBOBOX", {176, 12, kListWidth, 26});
  // The chorus list at y 220 and the reverb list at y 168 lie low on the page, so they open
  // upward.
  b.List("FX_CHORUS_COMBOBOX", {176, 220, kListWidth, 26}, true);
  b.List("FX_ECHO_COMBOBOX", {800, 12, kListWidth, 26});
  b.List("FX_REVERB_COMBOBOX", {800, 168, kListWidth, 26}, true);
  // The sweep's curve: 23 points the studio places, which take no mouse.
  s.pictures.push_back({"BITMAP",
                        "FxPsSweepBack",
                        "",
                        "fx_sweep_display.bmp",
                        {0, 0, kSweepDisplay.width, kSweepDisplay.height},
                        SweepGround(),
                        {}});
  s.pictures.push_back(SliderPicture("FxPsSweepPoint", "fx_sweep_point.bmp", kSweepPoint));
  // The curve display is a slider pad ranged 0 to 1000 on both axes, with the grid picture under
  // its points.
  ElementSpec display = SliderPad("FX_POWERSWEEP_DISPLAY", kSweepDisplay, "FxPsSweepPoint",
                                  kSweepPoint, {0, 1000, 0, 1000, 0, 0}, "FxPsSweepBack");
  // SliderPad always writes one SLIDERNUMBER entry; its value is rewritten to 23 in place, so no
  // second entry appears.
  for (auto& [key, value] : display.specials) {
    if (key == "SLIDERNUMBER") value = std::to_string(kSweepPoints);
  }
  // NOTOUCH follows the pad's own specials, making the points ignore the mouse.
  display.specials.emplace_back("NOTOUCH", "TRUE");
  s.elements.push_back(std::move(display));
  b.Background("FX_BG_POWERSWEEP", kFxPage);
  return s;
}

SceneSpec VocoderPage() {
  SceneSpec s = Page("VOCODER", "fx_vocoder");
  FxBuilder b(s, "fx_vocoder", "FxVo");
  b.Button("FX_VOCODER_ON", "T_FX_VOCODER", {16, 12, 150, 26}, "BUTTON on off");
  b.Slider("FX_VOCODER_CONTOUR", {16, 48, 240, 16}, false);
  b.Slider("FX_VOCODER_TONE", {16, 72, 240, 16}, false);
  b.Button("FX_HARMONIZER_ON", "T_FX_HARMONIZER", {16, 112, 150, 26}, "BUTTON on off");
  const std::pair<const char*, const char*> voices[] = {{"FX_HARMONIZER_PLUS12", "T_FX_PLUS12"},
                                                        {"FX_HARMONIZER_PLUS7", "T_FX_PLUS7"},
                                                        {"FX_HARMONIZER_PLUS5", "T_FX_PLUS5"},
                                                        {"FX_HARMONIZER_MINUS5", "T_FX_MINUS5"},
                                                        {"FX_HARMONIZER_MINUS12", "T_FX_MINUS12"}};
  // Five harmonizer buttons 56 wide and 62 apart from x 16, so the last one starts at 264.
  int left = 16;
  for (const auto& [name, text] : voices) {
    b.Button(name, text, {left, 148, 56, 26}, "BUTTON on off");
    left += 62;
  }
  // The page's only Display, so its field picture is made at 420 by 26.
  b.Display("FX_NAME_TEXT", {340, 12, 420, 26});
  // The vocoder's own wave editor, with no start sample and the same wave colours as the studio
  // screen's editor.
  AddWaveEditor(s, "FX_VOCODERWAVE", {340, 48, 880, 260},
                {true, "", {"&H40C8F0", "&H2A6E8C", "&H1C1814"}, ""});
  b.Background("FX_BG_VOCODER", kFxPage);
  return s;
}

SceneSpec TimePage() {
  SceneSpec s = Page("TIME", "fx_time");
  FxBuilder b(s, "fx_time", "FxTi");
  b.Button("FX_TIME_ON", "T_FX_TIME", {16, 12, 150, 26}, "BUTTON on off");
  // The four direction buttons form a cross: up and down at x 76, above and below the row where
  // left (x 16) and right (x 136) stand at y 84.
  b.Button("FX_UP", "T_FX_UP", {76, 52, 56, 26}, "BUTTON");
  b.Button("FX_LEFT", "T_FX_LEFT", {16, 84, 56, 26}, "BUTTON");
  b.Button("FX_RIGHT", "T_FX_RIGHT", {136, 84, 56, 26}, "BUTTON");
  b.Button("FX_DOWN", "T_FX_DOWN", {76, 116, 56, 26}, "BUTTON");
  b.Button("FX_METRO", "T_FX_METRO", {16, 164, 100, 26}, "BUTTON on off");
  b.Button("FX_A", "T_FX_A", {124, 164, 68, 26}, "BUTTON on off");
  // The sample's own tempo, the target tempo and the transposition, typed
  // (taken over on Enter or when the field is left).
  const std::pair<const char*, const char*> fields[] = {{"FX_WS_ORG_TEXT", "T_FX_ORG_TEMPO"},
                                                        {"FX_WS_NEW_TEXT", "T_FX_NEW_TEMPO"},
                                                        {"FX_NEW_TUNE_TEXT", "T_FX_NEW_TUNE"}};
  // Each field gets a label button named "<name>_LABEL" and a 72-wide text edit to its right, in
  // rows 36 apart: y 12, 48 and 84.
  int top = 12;
  for (const auto& [name, text] : fields) {
    b.Button(std::string(name) + "_LABEL", text, {240, top, 150, 26}, "BUTTON notouch");
    b.TextEdit(name, {398, top, 72, 26});
    top += 36;
  }
  b.Background("FX_BG_TIME", kFxPage);
  return s;
}

// The editors' pictures: the ground under the wave (dark, so that the wave
// stands out) and the colours the wave is drawn in, light at its peaks.
Painter EditorGround(QColor top, QColor bottom) {
  // A thin wrapper that fills the whole rectangle as one panel from `top` to `bottom`.
  return [=](QPainter& p, const QRect& r) { FillPanel(p, r, top, bottom); };
}

// The gradient runs top to bottom, with the peak colour at both edges and the middle colour at
// half height, so it mirrors about the centre line.
Painter WaveColours(QColor peak, QColor middle) {
  return [=](QPainter& p, const QRect& r) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0.0, peak);
    g.setColorAt(0.5, middle);
    g.setColorAt(1.0, peak);
    p.fillRect(r, g);
  };
}

}  // namespace

// Uses its own builder on the screen's scene, with the "FxBx" prefix and "fx_box" files, so its
// picture sets and list index count from 0 independently of the pages.
void AddFxStudioControls(SceneSpec& fxbox) {
  FxBuilder b(fxbox, "fx_box", "FxBx");
  // The four page buttons stand 128 pixels apart from x 320, with the EQ page active at start.
  b.Radio("FX_SCENES_GROUP", {"FX_FXEQ", "FX_FXPOWERSWEEP", "FX_FXVOCODER", "FX_FXTIME"},
          {"T_FX_PAGE_EQ", "T_FX_PAGE_SWEEP", "T_FX_PAGE_VOCODER", "T_FX_PAGE_TIME"},
          {320, 8, 120, 26}, 128);
  // Under the wave editor (320, 40, 896 x 220): the view scrollers, then
  // one row of transport and edit buttons.
  b.Slider("FX_WAVE_SCROLL", {320, 262, 600, 12}, false, "1", "0");
  // Both view scrollers run from 0 to 1 and start at 0.
  b.Slider("FX_ZOOM_SCROLL", {930, 262, 286, 12}, false, "1", "0");
  const std::pair<const char*, const char*> row[] = {
      {"FX_PLAY", "T_FX_PLAY"},     {"FX_STOP", "T_FX_STOP"},
      {"FX_LOOP", "T_FX_LOOP"},     {"FX_CUT", "T_FX_CUT"},
      {"FX_COPY", "T_FX_COPY"},     {"FX_PASTE", "T_FX_PASTE"},
      {"FX_TRIM", "T_FX_TRIM"},     {"FX_CREATE", "T_FX_SILENCE"},
      {"FX_INSERT", "T_FX_INSERT"}, {"FX_NORMALIZE", "T_FX_NORMALIZE"},
      {"FX_FADEIN", "T_FX_FADEIN"}, {"FX_FADEOUT", "T_FX_FADEOUT"},
      {"FX_UNDO", "T_FX_UNDO"},     {"FX_REDO", "T_FX_REDO"}};
  int left = 320;
  for (const auto& [name, text] : row) {
    const std::string n = name;
    // Play and Loop stay on until pressed again, while the other 12 spring back. The 14 buttons,
    // 64 apart from x 320, end at 320 + 13 * 64 + 60 = 1212, inside the editor's right edge at
    // 1216.
    const char* subtyp = (n == "FX_PLAY" || n == "FX_LOOP") ? "BUTTON on off" : "BUTTON";
    b.Button(name, text, {left, 276, 60, 22}, subtyp);
    left += 64;
  }
  // The sample volume starts at its maximum, 1000 of 1000, in the gap between the pad and the
  // editor.
  b.Slider("FX_SAMPLE_VOLUME", {288, 40, 24, 220}, true, "1000", "1000");
  // The all-effects presets above the editor.
  b.List("FX_COMBOBOX_PRESET", {848, 8, 200, 26});
  // The edited sample's level while it plays, 0 to 1000 from the bottom.
  fxbox.pictures.push_back({"BITMAP",
                            "FxBxLevel",
                            "MultiBitmap",
                            "fx_box_meter.bmp",
                            {0, 0, kLevelMeter.width * kLevelPhases, kLevelMeter.height},
                            LevelCells(kLevelPhases),
                            {}});
  // The meter scrolls through the multi-bitmap's 21 phases of 12 pixels each (252 pixels wide in
  // all) and starts at 0, the empty phase.
  fxbox.elements.push_back(
      {"SCROLLER",
       "FX_LEVEL",
       {{"SUBTYP", "mbmscroller"}, {"QUICKTIP", "Q_LEVEL"}, {"ORDER", "second"}},
       kLevelMeter,
       {{"PASSIVE", "FxBxLevel"}},
       {{"FUNCTIONNAME", "FX_LEVEL"}},
       {{"ORIENTATION", "vertical"},
        {"MIN", "0"},
        {"MAX", "1000"},
        {"MED", "500"},
        {"STARTWERT", "0"},
        {"PHASES", std::to_string(kLevelPhases)}},
       {},
       {},
       {}});
}

// Each page is built by its own function, in the order EQ, power sweep, vocoder, time.
std::vector<SceneSpec> FxStudioPages() {
  return {EqPage(), PowerSweepPage(), VocoderPage(), TimePage()};
}

// Pictures outside any scene: a ground and a wave-colour image for each editor size. The 896 by
// 220 pair matches the studio screen's editor and the 880 by 260 pair the vocoder page's.
std::vector<LoosePictureSpec> FxEditorPictures() {
  return {{"zorvo92.bmp",
           {0, 0, 896, 220},
           EditorGround(QColor(0x90, 0x10, 0x10), QColor(0x30, 0x06, 0x06))},
          {"zorvo93.bmp",
           {0, 0, 896, 220},
           WaveColours(QColor(0x50, 0xD0, 0xF0), QColor(0x20, 0x70, 0x90))},
          {"zorvo94.bmp",
           {0, 0, 880, 260},
           EditorGround(QColor(0x10, 0x30, 0x60), QColor(0x06, 0x10, 0x20))},
          {"zorvo95.bmp",
           {0, 0, 880, 260},
           WaveColours(QColor(0xF0, 0xC0, 0x50), QColor(0x90, 0x60, 0x20))}};
}

// Texts for the keys that this file's buttons, lists and groups name.
std::vector<TextEntry> FxStudioTexts() {
  return {
      {"T_FX_ON", "On", "An"},
      {"T_FX_TYPE1", "1"},
      {"T_FX_TYPE2", "2"},
      {"T_FX_TYPE3", "3"},
      {"T_FX_TYPE4", "4"},
      {"T_FX_TYPE5", "5"},
      {"T_FX_SINGLE", "Single", "Einzeln"},
      {"T_FX_LINKED", "Linked", "Verbunden"},
      {"T_FX_CLEAR", "Reset", "Zurücksetzen"},
      {"T_FX_POWERSWEEP", "Power sweep", "Power-Sweep"},
      {"T_FX_OVERDRIVE", "Overdrive", "Verzerrer"},
      {"T_FX_CHORUS", "Chorus"},
      {"T_FX_ECHO", "Echo"},
      {"T_FX_REVERB", "Reverb", "Hall"},
      {"T_FX_VOCODER", "Vocoder"},
      {"T_FX_HARMONIZER", "Harmonizer"},
      {"T_FX_PLUS12", "+12"},
      {"T_FX_PLUS7", "+7"},
      {"T_FX_PLUS5", "+5"},
      {"T_FX_MINUS5", "-5"},
      {"T_FX_MINUS12", "-12"},
      {"T_FX_TIME", "Time and tune", "Tempo und Tonhöhe"},
      {"T_FX_UP", "Up", "Hoch"},
      {"T_FX_DOWN", "Down", "Runter"},
      {"T_FX_LEFT", "Slower", "Langsamer"},
      {"T_FX_RIGHT", "Faster", "Schneller"},
      {"T_FX_METRO", "Click", "Klick"},
      {"T_FX_A", "A"},
      {"T_FX_PAGE_EQ", "EQ"},
      {"T_FX_PAGE_SWEEP", "Effects", "Effekte"},
      {"T_FX_PAGE_VOCODER", "Vocoder"},
      {"T_FX_PAGE_TIME", "Time", "Tempo"},
      {"T_FX_PLAY", "Play", "Spielen"},
      {"T_FX_STOP", "Stop"},
      {"T_FX_LOOP", "Loop", "Schleife"},
      {"T_FX_CUT", "Cut", "Schneiden"},
      {"T_FX_COPY", "Copy", "Kopieren"},
      {"T_FX_PASTE", "Paste", "Einfügen"},
      {"T_FX_TRIM", "Trim", "Zuschnitt"},
      {"T_FX_SILENCE", "Silence", "Stille"},
      {"T_FX_INSERT", "Insert", "Lücke"},
      {"T_FX_NORMALIZE", "Normal", "Normal"},
      {"T_FX_FADEIN", "Fade in", "Einblenden"},
      {"T_FX_FADEOUT", "Fade out", "Ausblenden"},
      {"T_FX_UNDO", "Undo", "Zurück"},
      {"T_FX_REDO", "Redo", "Vor"},
      {"T_FX_LIST_FIELD", " "},
      {"Q_FX_PRESET", "Presets", "Voreinstellungen"},
      {"T_FX_ORG_TEMPO", "Sample tempo", "Sample-Tempo"},
      {"T_FX_NEW_TEMPO", "New tempo", "Neues Tempo"},
      {"T_FX_NEW_TUNE", "Transpose", "Transponieren"},
  };
}

}  // namespace korvan::skingen
