// The 3D animator's settings screen: the 3D view's place and beside it the
// arranger display's place with the 3D tracks first, both above the sample
// pool (which covers the scene from 304 down), so that objects are dragged
// from the pool onto the tracks; below them full screen, the ambient light's
// palette colour, intensity and brightness over the palette strip, and the
// scales of the three 3D object tracks.
#include <QColor>
#include <QLinearGradient>
#include <QPainter>

#include <string>

#include "skingen/Scenes.h"
#include "skingen/SkinPainters.h"

namespace korvan::skingen {
namespace {

constexpr Rect kAnimatorWindow = {16, 192, 1248, 632};
// Where the sample pool's window begins, in the scene's pixels.
constexpr int kPoolTop = 304;

// The palette strip: the hues of the rainbow palette from left to right.
Painter PaletteStrip() {
  return [](QPainter& p, const QRect& r) {
    QLinearGradient g(r.topLeft(), r.topRight());
    for (int i = 0; i <= 6; ++i) g.setColorAt(i / 6.0, QColor::fromHsv((i * 60) % 360, 255, 255));
    p.fillRect(r, g);
  };
}

ElementSpec AnimatorSlider(const std::string& name, Rect at, int max, int start, const char* tip) {
  const std::string head = std::to_string(at.height);
  return {"SCROLLER",
          name,
          {{"SUBTYP", "scroller"}, {"QUICKTIP", tip}, {"ORDER", "second"}},
          at,
          {{"SCROLLERBACKGROUND", "AnimatorTrack"}, {"SCROLLERHEAD", "AnimatorHead"}},
          {{"FUNCTIONNAME", name}},
          {{"ORIENTATION", "horizontal"},
           {"MIN", "0"},
           {"MAX", std::to_string(max)},
           {"MED", std::to_string(max / 2)},
           {"STARTWERT", std::to_string(start)},
           {"POINTERWIDTH", head},
           {"POINTERHEIGHT", head},
           {"SCROLLHEADMINSIZE", head}},
          {},
          {},
          {}};
}

}  // namespace

SceneSpec AnimatorScene() {
  SceneSpec s;
  s.name = "ANIMATOR";
  s.file = "animator.xml";
  s.window = kAnimatorWindow;
  s.windowName = "Korvan 3D";
  s.defaultSubtyp = "Bitmap";
  s.defaultText = {{"FONT", "DejaVu Sans"}, {"SIZE", "12"},    {"COLOR", "&HF0ECE8"},
                   {"ALIGNMENT", "center"}, {"STYLE", "bold"}, {"ORIENTATION", "horizontal"}};
  s.pictures = {
      {"BITMAP",
       "AnimatorBack",
       "",
       "animator_back.bmp",
       {0, 0, kAnimatorWindow.width, kAnimatorWindow.height},
       Background(QColor(0x2A, 0x30, 0x3C), QColor(0x14, 0x16, 0x1B), 16),
       {}},
      {"BITMAP",
       "AnimatorTrack",
       "",
       "animator_scroller.bmp",
       {0, 0, 320, 24},
       ScrollerTrack(),
       {}},
      {"BITMAP", "AnimatorHead", "", "animator_scroller.bmp", {0, 24, 24, 24}, ScrollerHead(), {}},
      {"BITMAP",
       "AnimatorPalette",
       "",
       "animator_palette.bmp",
       {0, 0, 320, 12},
       PaletteStrip(),
       {}}};
  Append(s.pictures,
         ButtonPictures("AnimatorFull", "animator_buttons.bmp", Glyph::None, {0, 0, 120, 32},
                        {{"TEXT", "T_AN_FULLSCREEN"}, {"SIZE", "12"}}));
  const std::pair<const char*, const char*> labels[] = {
      {"Colour", "T_AN_COLOUR"}, {"Intensity", "T_AN_INTENSITY"}, {"Brightness", "T_AN_BRIGHTNESS"},
      {"Scale1", "T_AN_SCALE1"}, {"Scale2", "T_AN_SCALE2"},       {"Scale3", "T_AN_SCALE3"}};
  for (const auto& [name, text] : labels) {
    s.pictures.push_back({"BITMAP",
                          std::string("AnimatorLabel") + name,
                          "RGBBrush",
                          "&H2A2620",
                          {},
                          {},
                          {{"TEXT", text}, {"SIZE", "10"}, {"ALIGNMENT", "left"}}});
  }

  const auto plain = [](const std::string& name, Rect at, Attributes source, const char* subtyp,
                        const char* order = "second") {
    return ElementSpec{"BUTTON",
                       name,
                       {{"SUBTYP", subtyp}, {"ORDER", order}},
                       at,
                       std::move(source),
                       {{"FUNCTIONNAME", name}},
                       {},
                       {},
                       {},
                       {}};
  };
  s.elements.push_back(plain("AN_BACKGROUND", {0, 0, kAnimatorWindow.width, kAnimatorWindow.height},
                             {{"PASSIVE", "AnimatorBack"}}, "BUTTON notouch", "first"));
  // The 3D view lies here; the engine bridge places the animator's window.
  // That window lies over every scene, so it ends above the sample pool
  // (whose top is 304 below this scene's) and leaves the pool's buttons free.
  s.elements.push_back({"SURFACEELEMENT",
                        "AN_PREVIEWWINDOW",
                        {{"SUBTYP", "COMMON"}, {"ORDER", "last"}},
                        {24, 16, 384, 272},
                        {},
                        {},
                        {},
                        {},
                        {},
                        {}});
  ElementSpec full =
      plain("AN_FULLSCREEN", {24, 328, 120, 32}, ButtonSources("AnimatorFull"), "BUTTON on off");
  full.attributes.emplace_back("QUICKTIP", "Q_AN_FULLSCREEN");
  s.elements.push_back(std::move(full));
  const struct {
    const char* element;
    const char* label;
    int max;
    int start;
  } sliders[] = {{"AN_COLOUR01", "Colour", 255, 0},         {"AN_INTENSITY01", "Intensity", 100, 0},
                 {"AN_BRIGHTNESS01", "Brightness", 200, 0}, {"AN_SCALE01", "Scale1", 1000, 333},
                 {"AN_SCALE02", "Scale2", 1000, 333},       {"AN_SCALE03", "Scale3", 1000, 333}};
  // The light's three in a column, the scales in a second one beside it.
  int top = kPoolTop + 24, left = 192;
  for (const auto& slider : sliders) {
    if (slider.element == std::string("AN_SCALE01")) {
      top = kPoolTop + 24;
      left = 720;
    }
    s.elements.push_back(plain(std::string("AN_LABEL_") + slider.label, {left, top, 140, 24},
                               {{"PASSIVE", std::string("AnimatorLabel") + slider.label}},
                               "BUTTON notouch"));
    s.elements.push_back(AnimatorSlider(slider.element, {left + 152, top, 320, 24}, slider.max,
                                        slider.start, "Q_AN_SLIDER"));
    top += 40;
  }
  // The palette under the colour slider, and again under the intensity.
  for (int i : {1, 2})
    s.elements.push_back(plain("AN_COLOUR_PIC_" + std::to_string(i),
                               {344, kPoolTop + 24 + 40 * i - 14, 320, 12},
                               {{"PASSIVE", "AnimatorPalette"}}, "BUTTON notouch"));
  // The arranger display with the 3D object tracks first.
  s.elements.push_back({"SURFACEELEMENT",
                        "AN_ANIMATORTRACK",
                        {{"SUBTYP", "COMMON"}, {"ORDER", "last"}},
                        {432, 0, kAnimatorWindow.width - 432, kPoolTop},
                        {},
                        {},
                        {},
                        {},
                        {},
                        {}});
  return s;
}

std::vector<TextEntry> AnimatorTexts() {
  return {{"T_AN_FULLSCREEN", "Full screen", "Vollbild"},
          {"T_AN_COLOUR", "Light colour", "Lichtfarbe"},
          {"T_AN_INTENSITY", "Intensity", "Intensität"},
          {"T_AN_BRIGHTNESS", "Brightness", "Helligkeit"},
          {"T_AN_SCALE1", "Scale, object 1", "Größe, Objekt 1"},
          {"T_AN_SCALE2", "Scale, object 2", "Größe, Objekt 2"},
          {"T_AN_SCALE3", "Scale, object 3", "Größe, Objekt 3"},
          {"Q_AN_FULLSCREEN", "The animation full screen (a key ends it)",
           "Die Animation als Vollbild (eine Taste beendet es)"},
          {"Q_AN_SLIDER", "Ambient light and object sizes", "Umgebungslicht und Objektgrößen"},
          {"K_RESET_VIDEO", "Clear the 3D tracks", "3D-Spuren leeren"},
          {"K_EXPORT_AVI", "Export video", "Video exportieren"}};
}

}  // namespace korvan::skingen
