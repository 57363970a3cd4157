// The hyper and bass generators' screens, one layout under two prefixes:
// play, stop, loop, metronome and clear; the beat strip of sixteen lights
// that runs while the pattern plays; the step numbers; 25 keys beside a step
// matrix of 25 rows by 16 steps; below them the arranger display's place.
#include <QColor>
#include <QPainter>
#include <QPen>

#include <cstdio>
#include <string>

#include "skingen/Scenes.h"
#include "skingen/SkinPainters.h"
#include "skingen/ValueElements.h"

namespace korvan::skingen {
namespace {

// The background picture, the full-window elements and the arranger band all take their size from
// this window.
constexpr Rect kGeneratorWindow = {16, 192, 1248, 632};
// Starts at x 160 like the matrix, and 16 × 40 = 640 wide, so each of the 16 lights sits over one
// matrix column.
constexpr Rect kGeneratorStrip = {160, 40, 16 * 40, 28};
// The matrix is 16 × 40 = 640 pixels wide and 25 × 14 = 350 high; the key rows use the same
// height.
constexpr int kCellWidth = 40;
constexpr int kCellHeight = 14;
// The key rows start here too, so key n lines up with matrix row n.
constexpr int kMatrixTop = 100;
constexpr int kKeys = 25;
constexpr int kSteps = 16;

// Pads to two digits (7 gives "07", 16 gives "16"). Picture, element and text names are all built
// with it, so they must keep the same form to match.
std::string Two(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

// A matrix cell: a dark frame around the cell's colour.
Painter CellPicture(QColor inside) {
  // The colour is captured by value. Filling the rectangle shrunk by one pixel on each side leaves
  // a one-pixel frame.
  return [inside](QPainter& p, const QRect& r) {
    p.fillRect(r, QColor(0x14, 0x16, 0x1B));
    p.fillRect(r.adjusted(1, 1, -1, -1), inside);
  };
}

// A key of the keyboard beside the matrix: black keys of the octave dark.
Painter KeyPicture(bool black, bool lit) {
  // A lit key takes the accent colour whatever its colour in the octave.
  return [black, lit](QPainter& p, const QRect& r) {
    p.fillRect(r, QColor(0x14, 0x16, 0x1B));
    const QColor face =
        lit ? kAccent : (black ? QColor(0x30, 0x34, 0x3C) : QColor(0xD8, 0xD4, 0xCC));
    p.fillRect(r.adjusted(1, 1, -1, -1), face);
  };
}

// Row r (from 0, the highest key) of the matrix is a black key when its
// note in the octave is one.
bool BlackKey(int row) {
  // The double modulo keeps the result in 0 to 11 even when 12 − row is negative. Row 0 gives 0,
  // row 2 gives 10 (black), and row 13 gives −1 % 12 = −1, plus 12, 11. Rows 0, 12 and 24 all give
  // 0.
  const int note = ((12 - row) % 12 + 12) % 12;  // 0: the sample's own pitch
  return note == 1 || note == 3 || note == 6 || note == 8 || note == 10;
}

// Builds either generator's whole scene. The prefix starts every element name, the look starts
// every picture name and bitmap file, track names the arranger element, and top is the upper
// colour of the background.
SceneSpec KeyGeneratorScene(const std::string& scene, const std::string& prefix,
                            const std::string& look, const std::string& file,
                            const std::string& track, const std::string& windowName, QColor top) {
  SceneSpec s;
  s.name = scene;
  s.file = file;
  s.window = kGeneratorWindow;
  s.windowName = windowName;
  s.defaultSubtyp = "Bitmap";
  s.defaultText = {{"FONT", "DejaVu Sans"}, {"SIZE", "12"},    {"COLOR", "&HF0ECE8"},
                   {"ALIGNMENT", "center"}, {"STYLE", "bold"}, {"ORIENTATION", "horizontal"}};
  // Buttons, beat lights and keys share this one bitmap, stacked at y 0, 36, 72, 100, 136, 172 and
  // 208. Each picture's rectangle is its place in the file, so a size change must move every
  // picture below it.
  const std::string pictures = look + "_buttons.bmp";
  s.pictures = {{"BITMAP",
                 look + "Back",
                 "",
                 look + "_back.bmp",
                 {0, 0, kGeneratorWindow.width, kGeneratorWindow.height},
                 Background(top, QColor(0x18, 0x1B, 0x21), 16),
                 {}}};
  Append(s.pictures, ButtonPictures(look + "Play", pictures, Glyph::Play, {0, 0, 48, 36}));
  Append(s.pictures, ButtonPictures(look + "Stop", pictures, Glyph::Stop, {0, 36, 48, 36}));
  Append(s.pictures, BeatLightPictures(look + "Light", pictures, {0, 72, 40, 28}));
  Append(s.pictures, ButtonPictures(look + "Loop", pictures, Glyph::Loop, {0, 100, 48, 36}));
  // Metronome and clear have no glyph; they draw text keys whose strings come from GeneratorTexts.
  Append(s.pictures, ButtonPictures(look + "Metro", pictures, Glyph::None, {0, 136, 48, 36},
                                    {{"TEXT", "T_METRO_GLYPH"}, {"SIZE", "14"}}));
  Append(s.pictures, ButtonPictures(look + "Clear", pictures, Glyph::None, {0, 172, 48, 36},
                                    {{"TEXT", "T_CLEAR_GLYPH"}, {"SIZE", "14"}}));
  // 208 is 172 + 36, just below the clear button. The three key pictures sit side by side at x 0,
  // 112 and 224.
  const int keyRow = 208;
  s.pictures.push_back({"BITMAP",
                        look + "KeyWhiteP",
                        "",
                        pictures,
                        {0, keyRow, 112, kCellHeight},
                        KeyPicture(false, false),
                        {}});
  s.pictures.push_back({"BITMAP",
                        look + "KeyBlackP",
                        "",
                        pictures,
                        {112, keyRow, 112, kCellHeight},
                        KeyPicture(true, false),
                        {}});
  s.pictures.push_back({"BITMAP",
                        look + "KeyA",
                        "",
                        pictures,
                        {224, keyRow, 112, kCellHeight},
                        KeyPicture(false, true),
                        {}});
  // The matrix draws each cell from the top left of its picture's file, so
  // each cell picture has a file of its own.
  const auto cell = [&](const char* state, const char* file, QColor inside) {
    // These three names (CellP, CellA, CellPR) are the ones the matrix element takes as its
    // sources below.
    s.pictures.push_back({"BITMAP",
                          look + "Cell" + state,
                          "",
                          look + file,
                          {0, 0, kCellWidth, kCellHeight},
                          CellPicture(inside),
                          {}});
  };
  cell("P", "_cell_off.bmp", QColor(0x2C, 0x31, 0x3A));
  cell("A", "_cell_on.bmp", kAccent);
  cell("PR", "_cell_play.bmp", QColor(0x58, 0x60, 0x70));
  for (int step = 1; step <= kSteps; ++step) {
    // Step pictures have no file or rectangle: an RGB brush with the step's text, whose key
    // GeneratorTexts defines for each of the 16 steps.
    s.pictures.push_back({"BITMAP",
                          look + "Step" + Two(step),
                          "RGBBrush",
                          "&H2A2620",
                          {},
                          {},
                          {{"TEXT", "T_" + Two(step) + "_BAR"}, {"SIZE", "10"}}});
  }

  // Drawn first and not touchable, so the window's backdrop lies under all the other elements.
  s.elements.push_back({"BUTTON",
                        prefix + "BACKGROUND",
                        {{"SUBTYP", "BUTTON notouch"}, {"ORDER", "first"}},
                        {0, 0, kGeneratorWindow.width, kGeneratorWindow.height},
                        {{"PASSIVE", look + "Back"}},
                        {{"FUNCTIONNAME", prefix + "BACKGROUND"}},
                        {},
                        {},
                        {},
                        {}});
  // All transport buttons share top 36 and size 48 × 36 and differ only in left edge: play 40,
  // stop 96, loop 816, metronome 872, clear 928, 56 apart. Loop starts just right of the strip,
  // which ends at 800.
  const auto button = [&](const std::string& name, const std::string& pics, int left,
                          const char* subtyp, const char* tip) {
    return ElementSpec{"BUTTON",
                       prefix + name,
                       {{"SUBTYP", subtyp}, {"ORDER", "second"}, {"QUICKTIP", tip}},
                       {left, 36, 48, 36},
                       ButtonSources(look + pics),
                       {{"FUNCTIONNAME", prefix + name}},
                       {},
                       {},
                       {},
                       {}};
  };
  s.elements.push_back(button("PLAY", "Play", 40, "BUTTON on off", "Q_PLAY"));
  s.elements.push_back(button("STOP", "Stop", 96, "BUTTON push", "Q_STOP"));
  s.elements.push_back(button("LOOP", "Loop", 816, "BUTTON on off", "Q_LOOP"));
  ElementSpec metro = button("METRO", "Metro", 872, "BUTTON on off", "Q_METRO");
  // The lambda builds a fixed attribute list, so the metronome's extra attribute is added to its
  // copy before it is stored.
  metro.attributes.emplace_back("PERSISTENT", "Globale");
  s.elements.push_back(std::move(metro));
  s.elements.push_back(button("CLEAR", "Clear", 928, "BUTTON push", "Q_CLEAR"));
  // One light for each of the 16 steps, drawn with the Light pictures.
  Append(s.elements, BeatStrip(prefix + "TAKTLEISTE", kGeneratorStrip, kSteps, look + "Light"));
  // The step numbers over the matrix's columns, in one run.
  for (int step = 1; step <= kSteps; ++step) {
    // Step n's number lies over column n: x = 160 + (n − 1) × 40, so step 5 is at 320. From y 78
    // at height 18 it ends at 96, just above the matrix top of 100.
    s.elements.push_back({"BUTTON",
                          prefix + Two(step) + "_16TH",
                          {{"SUBTYP", "BUTTON notouch"}, {"ORDER", "second"}},
                          {160 + (step - 1) * kCellWidth, 78, kCellWidth, 18},
                          {{"PASSIVE", look + "Step" + Two(step)}},
                          {{"FUNCTIONNAME", prefix + Two(step) + "_16TH"}},
                          {},
                          {},
                          {},
                          {}});
  }
  // The keys, the highest first, in one run.
  for (int key = 1; key <= kKeys; ++key) {
    // BlackKey counts rows from 0, and key 1 is row 0.
    const bool black = BlackKey(key - 1);
    // Key n's top is 100 + (n − 1) × 14, so key 25 starts at 436. Black and white keys differ only
    // when passive; pressed and rollover states all use KeyA.
    s.elements.push_back({"BUTTON",
                          prefix + "KEY_" + Two(key),
                          {{"SUBTYP", "BUTTON push"}, {"ORDER", "second"}, {"QUICKTIP", "Q_KEY"}},
                          {40, kMatrixTop + (key - 1) * kCellHeight, 112, kCellHeight},
                          {{"PASSIVE", look + (black ? "KeyBlackP" : "KeyWhiteP")},
                           {"ACTIVE", look + "KeyA"},
                           {"PASSIVEROLLOVER", look + "KeyA"},
                           {"ACTIVEROLLOVER", look + "KeyA"}},
                          {{"FUNCTIONNAME", prefix + "KEY_" + Two(key)}},
                          {},
                          {},
                          {},
                          {}});
  }
  // 16 columns by 25 rows, the same counts as the step numbers and keys.
  Attributes matrix = {{"Elements_X", std::to_string(kSteps)},
                       {"Elements_Y", std::to_string(kKeys)},
                       {"connect", "TRUE"},
                       {"accent", "TRUE"}};
  // Only the bass scene (prefix "BG_") gets the two slide attributes.
  if (prefix == "BG_") {
    matrix.emplace_back("slideup", "TRUE");
    matrix.emplace_back("slidedown", "TRUE");
  }
  // Its rectangle, 160, 100, 640 × 350, lines up with the step numbers above and the key rows
  // beside it. The connect and accent attributes go with the letters C and A that the matrix quick
  // tip names.
  s.elements.push_back({"SURFACEELEMENT",
                        prefix + "MATRIX",
                        {{"SUBTYP", "DRUMMATRIX"}, {"ORDER", "second"}, {"QUICKTIP", "Q_MATRIX"}},
                        {160, kMatrixTop, kSteps * kCellWidth, kKeys * kCellHeight},
                        {{"PASSIVE", look + "CellP"},
                         {"ACTIVE", look + "CellA"},
                         {"PASSIVEROLLOVER", look + "CellPR"}},
                        {{"FUNCTIONNAME", prefix + "MATRIX"}},
                        {},
                        {},
                        {{"connect", "C"}, {"accent", "A"}},
                        std::move(matrix)});
  // The arranger display's place: the band below the keys.
  const int trackTop = kMatrixTop + kKeys * kCellHeight + 16;
  // With trackTop = 100 + 350 + 16 = 466, the band is 632 − 466 = 166 high and window-wide, drawn
  // last and with no pictures.
  s.elements.push_back({"SURFACEELEMENT",
                        prefix + track,
                        {{"SUBTYP", "COMMON"}, {"ORDER", "last"}},
                        {0, trackTop, kGeneratorWindow.width, kGeneratorWindow.height - trackTop},
                        {},
                        {},
                        {},
                        {},
                        {},
                        {}});
  return s;
}

}  // namespace

SceneSpec HyperScene() {
  // The hyper scene uses prefix "HG_", so its matrix gets no slide attributes.
  return KeyGeneratorScene("HYPERGENERATOR", "HG_", "Hyper", "hypergenerator.xml", "HYPERTRACK",
                           "Korvan Hyper", QColor(0x2E, 0x34, 0x40));
}

SceneSpec BassScene() {
  // The bass scene uses prefix "BG_", the one KeyGeneratorScene gives slide attributes to its
  // matrix.
  return KeyGeneratorScene("BASSGENERATOR", "BG_", "Bass", "bassgenerator.xml", "BASSTRACK",
                           "Korvan Bass", QColor(0x34, 0x2E, 0x40));
}

std::vector<TextEntry> GeneratorTexts() {
  // Most entries give an English and a German string. The glyph texts and the step labels carry a
  // single string.
  std::vector<TextEntry> texts = {
      {"Q_METRO", "Metronome", "Metronom"},
      {"Q_CLEAR", "Clear the pattern", "Muster löschen"},
      {"Q_KEY", "Play this key", "Diese Taste spielen"},
      {"Q_MATRIX", "Click a step to set or clear a note (C: tie, A: accent)",
       "Schritt anklicken setzt oder löscht eine Note (C: binden, A: Akzent)"},
      {"T_METRO_GLYPH", "M"},
      {"T_CLEAR_GLYPH", "C"},
      {"K_SAVE", "Save as sample", "Als Sample speichern"},
      {"M_SAMPLE_NOT_SAVED",
       "The sample could not be saved:", "Das Sample konnte nicht gespeichert werden:"},
  };
  // Gives T_01_BAR to T_16_BAR the plain numbers 1 to 16, matching the TEXT keys of the step
  // pictures.
  for (int step = 1; step <= kSteps; ++step)
    texts.push_back({"T_" + Two(step) + "_BAR", std::to_string(step)});
  return texts;
}

}  // namespace korvan::skingen
