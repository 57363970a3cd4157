// The mixer's two pages, shown inside the main screen left of the arranger
// display (which the mixer screen narrows to MIXERLEFT and MIXERWIDTH):
// "MIXEREFFECTS" with the master echo, chorus and reverb, "MIXERBOOSTER"
// with the ten-band equaliser, the compressor and stereo wide. Each page has
// the two tabs that switch between them; the five type buttons of echo and
// reverb follow one another, since the mixer takes the type from a button's
// distance to the first.
#include <QColor>
#include <QPainter>
#include <QPen>
#include <QRect>

#include <algorithm>
#include <cstdio>
#include <string>

#include "skingen/Scenes.h"
#include "skingen/SkinPainters.h"
#include "skingen/elements/PresetLists.h"
#include "skingen/elements/StripElements.h"

namespace korvan::skingen {
namespace {

// The page's window in the main scene, in pixels of the 1280 tier.
constexpr Rect kPage = {16, 192, 392, 632};
constexpr int kKnobPhases = 32;
constexpr int kKnob = 64;

// What the page's background shows beneath the elements: the sections'
// panels, the fields of the preset lists and the sockets of the two lights.
Painter PageBack(std::vector<Rect> panels, std::vector<Rect> fields, std::vector<Rect> lights) {
  return [=](QPainter& p, const QRect& r) {
    FillPanel(p, r, QColor(0x26, 0x2C, 0x36), QColor(0x16, 0x19, 0x1E));
    const double s = double(r.width()) / kPage.width;
    const auto scaled = [&](const Rect& a) {
      return QRect(r.left() + int(a.left * s), r.top() + int(a.top * s), int(a.width * s),
                   int(a.height * s));
    };
    for (const Rect& a : panels) {
      FillPanel(p, scaled(a), QColor(0x36, 0x30, 0x2A).lighter(110), QColor(0x1E, 0x22, 0x28));
    }
    for (const Rect& a : fields) DisplayField()(p, scaled(a));
    p.setRenderHint(QPainter::Antialiasing, true);
    for (const Rect& a : lights) {
      p.setPen(QPen(QColor(0x10, 0x12, 0x16), 1));
      p.setBrush(QColor(0x40, 0x28, 0x10));
      p.drawEllipse(scaled(a));
    }
    p.setRenderHint(QPainter::Antialiasing, false);
  };
}

// The plate under a label: a dark rounded field.
Painter LabelPlate() {
  return [](QPainter& p, const QRect& r) {
    p.fillRect(r, QColor(0x22, 0x22, 0x24));
    p.setPen(QPen(QColor(0x3A, 0x40, 0x4C), 1));
    p.drawLine(r.bottomLeft(), r.bottomRight());
  };
}

// A fader's groove with a mark at its middle (0 dB of a band).
Painter FaderTrack() {
  return [](QPainter& p, const QRect& r) {
    p.fillRect(r, QColor(0x1E, 0x22, 0x28));
    const int mid = r.left() + r.width() / 2;
    p.fillRect(QRect(mid - 2, r.top() + 2, 4, r.height() - 4), QColor(0x0C, 0x0E, 0x12));
    p.fillRect(QRect(r.left() + 2, r.top() + r.height() / 2, r.width() - 4, 1),
               QColor(0x70, 0x78, 0x88));
  };
}

// Builds one page: pictures in files of its own, elements in their order.
class PageBuilder {
 public:
  PageBuilder(const char* scene, const char* file, const char* prefix)
      : m_prefix(prefix), m_file(file) {
    m_scene.name = scene;
    m_scene.file = std::string(file) + ".xml";
    m_scene.window = kPage;
    m_scene.windowName = "Korvan Mixer";
    m_scene.defaultSubtyp = "Bitmap";
    m_scene.defaultText = {{"FONT", "DejaVu Sans"}, {"SIZE", "12"},
                           {"COLOR", "&HF0ECE8"},   {"ALIGNMENT", "center"},
                           {"STYLE", "bold"},       {"ORIENTATION", "horizontal"}};
    m_scene.pictures.push_back({"BITMAP",
                                Picture("Knob"),
                                "MultiBitmap",
                                m_file + "_knob.bmp",
                                {0, 0, kKnob, kKnob * kKnobPhases},
                                KnobStrip(kKnobPhases),
                                {}});
    m_scene.pictures.push_back({"BITMAP",
                                Picture("FaderTrack"),
                                "",
                                m_file + "_fader.bmp",
                                {0, 0, 24, 180},
                                FaderTrack(),
                                {}});
    m_scene.pictures.push_back({"BITMAP",
                                Picture("FaderHead"),
                                "",
                                m_file + "_fader.bmp",
                                {24, 0, 24, 16},
                                ScrollerHead(),
                                {}});
  }

  std::string Picture(const std::string& name) const { return m_prefix + name; }

  void Background(const char* element, Painter paint) {
    m_scene.pictures.insert(m_scene.pictures.begin(), {"BITMAP",
                                                       Picture("Back"),
                                                       "",
                                                       m_file + "_back.bmp",
                                                       {0, 0, kPage.width, kPage.height},
                                                       std::move(paint),
                                                       {}});
    m_scene.elements.insert(m_scene.elements.begin(),
                            ElementSpec{"SURFACEELEMENT",
                                        element,
                                        {{"SUBTYP", "BUTTON notouch"}, {"ORDER", "first"}},
                                        {0, 0, kPage.width, kPage.height},
                                        {{"PASSIVE", Picture("Back")}},
                                        {},
                                        {},
                                        {},
                                        {},
                                        {}});
  }

  // A text on a plate of its own (a picture of the page's label sheet).
  void Label(const char* text, Rect at, const char* size = "12") {
    const std::string picture = Picture("Label") + std::to_string(m_labels);
    m_scene.pictures.push_back({"BITMAP",
                                picture,
                                "",
                                m_file + "_labels.bmp",
                                {0, 28 * m_labels++, at.width, at.height},
                                LabelPlate(),
                                {{"TEXT", text}, {"SIZE", size}, {"STYLE", "normal"}}});
    m_scene.elements.push_back({"SURFACEELEMENT",
                                picture,
                                {{"SUBTYP", "BUTTON notouch"}, {"ORDER", "second"}},
                                at,
                                {{"PASSIVE", picture}},
                                {},
                                {},
                                {},
                                {},
                                {}});
  }

  // A button with its four pictures; subtyp "BUTTON on off" stays on until
  // pressed again, "BUTTON on" in a radio group until another is pressed.
  ElementSpec& Button(const std::string& name, const char* text, Rect at, const char* subtyp,
                      const char* quicktip) {
    const std::string pictures = Picture("Button") + std::to_string(m_buttons++);
    Append(m_scene.pictures, ButtonPictures(pictures, m_file + "_buttons.bmp", Glyph::None,
                                            {0, 32 * (m_buttons - 1), at.width, at.height},
                                            {{"TEXT", text}, {"SIZE", "11"}}));
    m_scene.elements.push_back({"BUTTON",
                                name,
                                {{"SUBTYP", subtyp}, {"QUICKTIP", quicktip}, {"ORDER", "second"}},
                                at,
                                ButtonSources(pictures),
                                {{"FUNCTIONNAME", name}},
                                {},
                                {},
                                {},
                                {}});
    return m_scene.elements.back();
  }

  // Buttons of one radio group and the group; the first starts active.
  void RadioGroup(const char* group, const std::vector<ElementSpec*>& buttons) {
    Attributes members;
    for (ElementSpec* b : buttons) {
      b->attributes.emplace_back("RADIOGROUP", group);
      char key[16];
      std::snprintf(key, sizeof key, "member%02zu", members.size() + 1);
      members.emplace_back(key, b->name);
    }
    buttons.front()->attributes.emplace_back("STATE", "active");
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

  // The five type buttons of an effect, one after the other, in their group.
  void TypeButtons(const char* effect, const char* group, int top) {
    static constexpr const char* kWords[] = {"EINS", "ZWEI", "DREI", "VIER", "FUENF"};
    static constexpr const char* kTexts[] = {"T_MX_TYPE1", "T_MX_TYPE2", "T_MX_TYPE3", "T_MX_TYPE4",
                                             "T_MX_TYPE5"};
    // The group keeps pointers to the five.
    Reserve(8);
    std::vector<ElementSpec*> buttons;
    for (int i = 0; i < 5; ++i) {
      buttons.push_back(&Button(std::string("MX_") + effect + "_" + kWords[i], kTexts[i],
                                {16 + 74 * i, top, 64, 28}, "BUTTON on", "Q_MX_TYPE"));
    }
    RadioGroup(group, buttons);
  }

  // A knob from 0 to 1000 starting in the middle, with its name below.
  void Knob(const char* name, const char* text, int left, int top, const char* quicktip) {
    m_scene.elements.push_back({"MULTIBITMAP",
                                name,
                                {{"SUBTYP", "TURNER"}, {"QUICKTIP", quicktip}, {"ORDER", "second"}},
                                {left, top, kKnob, kKnob},
                                {{"PASSIVE", Picture("Knob")}},
                                {{"FUNCTIONNAME", name}},
                                {{"PHASES", std::to_string(kKnobPhases)},
                                 {"MIN", "0"},
                                 {"MAX", "1000"},
                                 {"MED", "500"},
                                 {"STARTWERT", "500"},
                                 {"DEFAULTPHASE", "16"}},
                                {},
                                {},
                                KnobSpecials(150)});
    Label(text, {left - 13, top + kKnob + 2, kKnob + 26, 18}, "11");
  }

  // An equaliser band: a fader from 0 (bottom) to 1000, 500 in the middle.
  void Fader(const std::string& name, Rect at) {
    m_scene.elements.push_back(
        {"SCROLLER",
         name,
         {{"SUBTYP", "scroller"}, {"QUICKTIP", "Q_MX_BAND"}, {"ORDER", "second"}},
         at,
         {{"SCROLLERBACKGROUND", Picture("FaderTrack")}, {"SCROLLERHEAD", Picture("FaderHead")}},
         {{"FUNCTIONNAME", name}},
         {{"ORIENTATION", "vertical"},
          {"MIN", "0"},
          {"MAX", "1000"},
          {"MED", "500"},
          {"STARTWERT", "500"},
          {"POINTERWIDTH", "24"},
          {"POINTERHEIGHT", "16"},
          {"SCROLLHEADMINSIZE", "16"}},
         {},
         {},
         {}});
  }

  // A preset list: its field with the chosen preset's name and the button
  // that opens the list below it (pictures closed and open, one sheet row
  // per list); the list window takes the page's colours.
  void List(const char* name, Rect at, const char* quicktip) {
    AddPresetList(m_scene,
                  {Picture("List"), m_file + "_lists.bmp", "T_MX_LIST_FIELD", Picture("FaderTrack"),
                   Picture("FaderHead")},
                  m_lists++, name, at, quicktip);
  }

  // A light of the shell's effect animation: frame 1 dark, a lit effect
  // flickers over frames 2 to 13 (its socket is drawn by the background).
  void Light(const char* name, Rect at) { AddStrip(m_scene, name, at, 13, Picture("Led")); }

  // The two tabs (this page's active) and the page's two lights.
  void Tabs(const char* effectsTab, const char* boosterTab, const char* group, bool effectsShown,
            const char* light1, const char* light2) {
    Reserve(8);
    ElementSpec* effects =
        &Button(effectsTab, "T_MX_EFFECTS", {12, 10, 150, 32}, "BUTTON on", "Q_MX_EFFECTS");
    ElementSpec* booster =
        &Button(boosterTab, "T_MX_BOOSTER", {170, 10, 150, 32}, "BUTTON on", "Q_MX_BOOSTER");
    if (effectsShown) {
      RadioGroup(group, {effects, booster});
    } else {
      RadioGroup(group, {booster, effects});
    }
    Light(light1, kLight1);
    Light(light2, kLight2);
  }

  static constexpr Rect kLight1 = {334, 18, 16, 16};
  static constexpr Rect kLight2 = {358, 18, 16, 16};

  // Room for that many more elements, so that pointers to the last ones
  // stay valid while a group is built.
  void Reserve(size_t more) { m_scene.elements.reserve(m_scene.elements.size() + more); }

  SceneSpec Take() { return std::move(m_scene); }

 private:
  std::string m_prefix;
  std::string m_file;
  SceneSpec m_scene;
  int m_labels = 0;
  int m_buttons = 0;
  int m_lists = 0;
};

// A section's header row: its name, its preset list and its switch.
constexpr Rect kSwitch = {300, 0, 80, 26};
constexpr Rect kList = {128, 0, 164, 26};

Rect At(Rect r, int top) {
  r.top = top;
  return r;
}

}  // namespace

SceneSpec MixerEffectsScene() {
  PageBuilder page("MIXEREFFECTS", "mixer_effects", "MxFx");
  page.Tabs("MX_EFF_FXBOX", "MX_EFF_BOOSTER", "MX_EFF_SCENES_GROUP", true, "MX_EFF_LED_ACTIVE01",
            "MX_EFF_LED_ACTIVE02");
  // Echo: time, feedback, volume and five types.
  page.Label("T_MX_ECHO", {12, 56, 108, 26});
  page.List("MX_COMBOBOX_ECHO", At(kList, 56), "Q_MX_PRESET");
  page.Button("MX_ECHO_ON", "T_MX_ON", At(kSwitch, 56), "BUTTON on off", "Q_MX_ECHO");
  page.Knob("MX_ECHO_TIME", "T_MX_TIME", 36, 92, "Q_MX_TIME");
  page.Knob("MX_ECHO_FEEDBACK", "T_MX_FEEDBACK", 164, 92, "Q_MX_FEEDBACK");
  page.Knob("MX_ECHO_VOLUME", "T_MX_VOLUME", 292, 92, "Q_MX_VOLUME");
  page.TypeButtons("ECHO", "MX_ECHOGROUP", 184);
  // Chorus: speed and volume.
  page.Label("T_MX_CHORUS", {12, 236, 108, 26});
  page.List("MX_COMBOBOX_CHORUS", At(kList, 236), "Q_MX_PRESET");
  page.Button("MX_CHORUS_ON", "T_MX_ON", At(kSwitch, 236), "BUTTON on off", "Q_MX_CHORUS");
  page.Knob("MX_CHORUS_SPEED", "T_MX_SPEED", 36, 272, "Q_MX_SPEED");
  page.Knob("MX_CHORUS_VOLUME", "T_MX_VOLUME", 164, 272, "Q_MX_VOLUME");
  // Reverb: predelay, time, volume and five types.
  page.Label("T_MX_REVERB", {12, 380, 108, 26});
  page.List("MX_COMBOBOX_REVERB", At(kList, 380), "Q_MX_PRESET");
  page.Button("MX_REVERB_ON", "T_MX_ON", At(kSwitch, 380), "BUTTON on off", "Q_MX_REVERB");
  page.Knob("MX_REVERB_PREDELAY", "T_MX_PREDELAY", 36, 416, "Q_MX_PREDELAY");
  page.Knob("MX_REVERB_TIME", "T_MX_TIME", 164, 416, "Q_MX_TIME");
  page.Knob("MX_REVERB_VOLUME", "T_MX_VOLUME", 292, 416, "Q_MX_VOLUME");
  page.TypeButtons("REVERB", "MX_REVERBGROUP", 508);
  page.Background("MX_BG_EFFECTS",
                  PageBack({{6, 50, 380, 170}, {6, 230, 380, 136}, {6, 374, 380, 170}},
                           {At(kList, 56), At(kList, 236), At(kList, 380)},
                           {PageBuilder::kLight1, PageBuilder::kLight2}));
  return page.Take();
}

SceneSpec MixerBoosterScene() {
  PageBuilder page("MIXERBOOSTER", "mixer_booster", "MxBo");
  page.Tabs("MX_BO_FXBOX", "MX_BO_BOOSTER", "MX_BO_SCENES_GROUP", false, "MX_BO_LED_ACTIVE01",
            "MX_BO_LED_ACTIVE02");
  // The equaliser: ten bands from 60 Hz to 12 kHz, its list, switch, fader
  // modes and the button that restores the chosen preset's curve.
  page.Label("T_MX_EQ", {12, 56, 108, 26});
  page.List("MX_COMBOBOX_EQ", At(kList, 56), "Q_MX_PRESET");
  page.Button("MX_EQ_ON", "T_MX_ON", At(kSwitch, 56), "BUTTON on off", "Q_MX_EQ");
  for (int band = 1; band <= 10; ++band) {
    char name[16];
    std::snprintf(name, sizeof name, "MX_EQ_%02d", band);
    page.Fader(name, {22 + 36 * (band - 1), 92, 24, 180});
  }
  page.Label("T_MX_LOWEST_BAND", {12, 276, 72, 18}, "10");
  page.Label("T_MX_HIGHEST_BAND", {308, 276, 72, 18}, "10");
  page.Reserve(4);
  ElementSpec* single = &page.Button("MX_INDIVIDUALFADERS", "T_MX_SINGLE", {12, 300, 112, 28},
                                     "BUTTON on", "Q_MX_SINGLE");
  ElementSpec* linked = &page.Button("MX_LINKEDFADERS", "T_MX_LINKED", {132, 300, 112, 28},
                                     "BUTTON on", "Q_MX_LINKED");
  page.RadioGroup("MX_FADERSGROUP", {single, linked});
  page.Button("MX_CLEAR", "T_MX_CLEAR", {268, 300, 112, 28}, "BUTTON", "Q_MX_CLEAR");
  // Compressor: drive and gain.
  page.Label("T_MX_COMPRESSOR", {12, 352, 140, 26});
  page.Button("MX_COMPRESSOR_ON", "T_MX_ON", At(kSwitch, 352), "BUTTON on off", "Q_MX_COMPRESSOR");
  page.Knob("MX_COMPRESSOR_DRIVE", "T_MX_DRIVE", 36, 388, "Q_MX_DRIVE");
  page.Knob("MX_COMPRESSOR_GAIN", "T_MX_GAIN", 164, 388, "Q_MX_GAIN");
  // Stereo wide: its width.
  page.Label("T_MX_STEREOWIDE", {12, 490, 140, 26});
  page.Button("MX_STEREOWIDE_ON", "T_MX_ON", At(kSwitch, 490), "BUTTON on off", "Q_MX_STEREOWIDE");
  page.Knob("MX_STEREOWIDE_INTENSITY", "T_MX_WIDTH", 36, 526, "Q_MX_WIDTH");
  page.Background("MX_BG_BOOSTER",
                  PageBack({{6, 50, 380, 286}, {6, 346, 380, 134}, {6, 484, 380, 134}},
                           {At(kList, 56)}, {PageBuilder::kLight1, PageBuilder::kLight2}));
  return page.Take();
}

std::vector<TextEntry> MixerTexts() {
  std::vector<TextEntry> texts = {
      {"T_MX_EFFECTS", "Effects", "Effekte"},
      {"T_MX_BOOSTER", "Booster"},
      {"T_MX_ECHO", "Echo"},
      {"T_MX_CHORUS", "Chorus"},
      {"T_MX_REVERB", "Reverb", "Hall"},
      {"T_MX_EQ", "Equaliser", "Equalizer"},
      {"T_MX_COMPRESSOR", "Compressor", "Kompressor"},
      {"T_MX_STEREOWIDE", "Stereo wide", "Stereobreite"},
      {"T_MX_ON", "ON", "AN"},
      {"T_MX_TIME", "Time", "Zeit"},
      {"T_MX_FEEDBACK", "Feedback", "Rückkopplung"},
      {"T_MX_VOLUME", "Volume", "Lautstärke"},
      {"T_MX_SPEED", "Speed", "Tempo"},
      {"T_MX_PREDELAY", "Predelay", "Vorverzögerung"},
      {"T_MX_DRIVE", "Drive", "Antrieb"},
      {"T_MX_GAIN", "Gain", "Verstärkung"},
      {"T_MX_WIDTH", "Width", "Breite"},
      {"T_MX_SINGLE", "Single", "Einzeln"},
      {"T_MX_LINKED", "Linked", "Gekoppelt"},
      {"T_MX_CLEAR", "Reset", "Zurücksetzen"},
      {"T_MX_LOWEST_BAND", "60 Hz"},
      {"T_MX_HIGHEST_BAND", "12 kHz"},
      {"Q_MX_EFFECTS", "Echo, chorus and reverb", "Echo, Chorus und Hall"},
      {"Q_MX_BOOSTER", "Equaliser, compressor and stereo wide",
       "Equalizer, Kompressor und Stereobreite"},
      {"Q_MX_PRESET", "Presets", "Voreinstellungen"},
      {"Q_MX_ECHO", "Master echo on or off", "Master-Echo an oder aus"},
      {"Q_MX_CHORUS", "Master chorus on or off", "Master-Chorus an oder aus"},
      {"Q_MX_REVERB", "Master reverb on or off", "Master-Hall an oder aus"},
      {"Q_MX_EQ", "Master equaliser on or off", "Master-Equalizer an oder aus"},
      {"Q_MX_COMPRESSOR", "Compressor on or off", "Kompressor an oder aus"},
      {"Q_MX_STEREOWIDE", "Stereo wide on or off", "Stereobreite an oder aus"},
      {"Q_MX_TYPE", "Type", "Art"},
      {"Q_MX_TIME", "Time", "Zeit"},
      {"Q_MX_FEEDBACK", "Feedback", "Rückkopplung"},
      {"Q_MX_VOLUME", "Volume", "Lautstärke"},
      {"Q_MX_SPEED", "Speed", "Tempo"},
      {"Q_MX_PREDELAY", "Predelay", "Vorverzögerung"},
      {"Q_MX_DRIVE", "Drive", "Antrieb"},
      {"Q_MX_GAIN", "Gain", "Verstärkung"},
      {"Q_MX_WIDTH", "Width", "Breite"},
      {"Q_MX_BAND", "Band", "Band"},
      {"Q_MX_SINGLE", "Each band moves alone", "Jedes Band einzeln"},
      {"Q_MX_LINKED", "A band moves its neighbours", "Ein Band zieht die Nachbarn mit"},
      {"Q_MX_CLEAR", "The preset's own curve", "Die Kurve der Voreinstellung"},
      {"T_HI_PASS", "Hi pass", "Hochpass"},
      {"T_LO_PASS", "Lo pass", "Tiefpass"},
      {"T_BAND_PASS", "Band pass", "Bandpass"},
      {"T_USER", "User", "Eigene"},
      {"T_MX_LIST_FIELD", " "},
      {"K_RESET_MIXER", "Switch the master effects off", "Master-Effekte ausschalten"},
  };
  for (int n = 1; n <= 5; ++n) {
    const std::string digit = std::to_string(n);
    texts.push_back({"T_MX_TYPE" + digit, digit, ""});
    texts.push_back({"T_C_PRESET" + digit, "Chorus " + digit, ""});
  }
  for (int n = 1; n <= 10; ++n) {
    const std::string number = std::to_string(n);
    texts.push_back({"T_E_PRESET" + number, "Echo " + number, ""});
    texts.push_back({"T_R_PRESET" + number, "Reverb " + number, "Hall " + number});
  }
  return texts;
}

}  // namespace korvan::skingen
