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
#include "skingen/elements/StripElements.h"
#include "skingen/elements/ValueElements.h"

namespace korvan::skingen {
namespace {

// The one window rectangle shared by all three generator screens; each background picture and the
// arranger band below the keys take their width and height from it, so changing it resizes them
// too.
constexpr Rect kGeneratorWindow = {16, 192, 1248, 632};
// The beat strip starts at x 160, the matrix's left edge, and is 16 × 40 = 640 wide, so each of
// its lights stands over one step column.
constexpr Rect kGeneratorStrip = {160, 40, 16 * 40, 28};
// A matrix cell is 40 × 14, so the matrix is 16 × 40 = 640 wide and 25 × 14 = 350 tall; the key
// buttons use the same 14-pixel row height so that each key lines up with its matrix row.
constexpr int kCellWidth = 40;
constexpr int kCellHeight = 14;
// The matrix and the key column both start at y 100, so key k has its top at 100 + (k − 1) × 14:
// key 1 at 100, key 25 at 436.
constexpr int kMatrixTop = 100;
constexpr int kKeys = 25;
constexpr int kSteps = 16;

// Zero-pads a number to two digits for element, picture and text names: 7 gives "07" and 16 gives
// "16"; callers here pass 1 to 25, and snprintf truncates any longer output to fit the eight-byte
// buffer.
std::string Two(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

// A matrix cell: a dark frame around the cell's colour.
Painter CellPicture(QColor inside) {
  // The colour is captured by value so that the painter can still be used after this call returns;
  // the whole rectangle is filled dark and then the rectangle inset by one pixel is filled, which
  // leaves a one-pixel frame (a 40 × 14 cell gets a 38 × 12 inside).
  return [inside](QPainter& p, const QRect& r) {
    p.fillRect(r, QColor(0x14, 0x16, 0x1B));
    p.fillRect(r.adjusted(1, 1, -1, -1), inside);
  };
}

// A key of the keyboard beside the matrix: black keys of the octave dark.
Painter KeyPicture(bool black, bool lit) {
  // A lit key always shows the accent colour, whether the key is black or white; only unlit keys
  // tell black from white.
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
  // Counts semitones down from row 0, and the outer "+ 12) % 12" keeps the result in 0..11 after
  // row 12: row 1 gives 11, row 2 gives 10 (black), row 12 gives 0 again, and row 13 gives (−1 +
  // 12) % 12 = 11.
  const int note = ((12 - row) % 12 + 12) % 12;  // 0: the sample's own pitch
  // Notes 1, 3, 6, 8 and 10 are the five black keys of the octave; every other note is white, so
  // the 25 rows hold note 0 at rows 0, 12 and 24.
  return note == 1 || note == 3 || note == 6 || note == 8 || note == 10;
}

// Builds the hyper and bass screens: prefix starts every element name and function name, look
// starts every picture name and bitmap file, track names the arranger band, and top is handed to
// Background as its first colour.
SceneSpec KeyGeneratorScene(const std::string& scene, const std::string& prefix,
                            const std::string& look, const std::string& file,
                            const std::string& track, const std::string& windowName, QColor top) {
  SceneSpec s;
  s.name = scene;
  s.file = file;
  s.window = kGeneratorWindow;
  s.windowName = windowName;
  // Pictures that set no subtype of their own fall back to "Bitmap", and texts without their own
  // attributes take defaultText on the next line.
  s.defaultSubtyp = "Bitmap";
  s.defaultText = {{"FONT", "DejaVu Sans"}, {"SIZE", "12"},    {"COLOR", "&HF0ECE8"},
                   {"ALIGNMENT", "center"}, {"STYLE", "bold"}, {"ORIENTATION", "horizontal"}};
  // Buttons, beat lights and keys share one sheet, stacked top to bottom: play at y 0, stop at 36,
  // lights at 72 (28 high), loop at 100, metronome at 136, clear at 172, keys at 208.
  const std::string pictures = look + "_buttons.bmp";
  // The background has a file of its own, painted at the full window size.
  s.pictures = {{"BITMAP",
                 look + "Back",
                 "",
                 look + "_back.bmp",
                 {0, 0, kGeneratorWindow.width, kGeneratorWindow.height},
                 Background(top, QColor(0x18, 0x1B, 0x21), 16),
                 {}}};
  // Each ButtonPictures call appends the pictures of one button under the given name; the button
  // lambda below finds them again through ButtonSources with that same name.
  Append(s.pictures, ButtonPictures(look + "Play", pictures, Glyph::Play, {0, 0, 48, 36}));
  Append(s.pictures, ButtonPictures(look + "Stop", pictures, Glyph::Stop, {0, 36, 48, 36}));
  // The beat light's pictures take a 40 × 28 band, one strip cell wide and as tall as the strip.
  Append(s.pictures, BeatLightPictures(look + "Light", pictures, {0, 72, 40, 28}));
  Append(s.pictures, ButtonPictures(look + "Loop", pictures, Glyph::Loop, {0, 100, 48, 36}));
  // The metronome and clear buttons have no glyph; they show the texts T_METRO_GLYPH and
  // T_CLEAR_GLYPH, which GeneratorTexts defines.
  Append(s.pictures, ButtonPictures(look + "Metro", pictures, Glyph::None, {0, 136, 48, 36},
                                    {{"TEXT", "T_METRO_GLYPH"}, {"SIZE", "14"}}));
  Append(s.pictures, ButtonPictures(look + "Clear", pictures, Glyph::None, {0, 172, 48, 36},
                                    {{"TEXT", "T_CLEAR_GLYPH"}, {"SIZE", "14"}}));
  // 208 = 172 + 36, the first free y below the clear button's pictures on the shared sheet.
  const int keyRow = 208;
  // The three key pictures sit side by side at x 0, 112 and 224 of the key row, each the size of a
  // key element (112 × 14).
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
  // The lit picture backs the key's active and both rollover states (see the key loop below).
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
    // Each cell picture covers its whole file from (0, 0), as the matrix requires.
    s.pictures.push_back({"BITMAP",
                          look + "Cell" + state,
                          "",
                          look + file,
                          {0, 0, kCellWidth, kCellHeight},
                          CellPicture(inside),
                          {}});
  };
  // The suffixes P, A and PR are the names the matrix element uses for its PASSIVE, ACTIVE and
  // PASSIVEROLLOVER sources.
  cell("P", "_cell_off.bmp", QColor(0x2C, 0x31, 0x3A));
  cell("A", "_cell_on.bmp", kAccent);
  cell("PR", "_cell_play.bmp", QColor(0x58, 0x60, 0x70));
  // Step-number pictures have no painter and no source rectangle; they are an RGBBrush colour with
  // the text T_01_BAR to T_16_BAR, whose wording comes from the loop at the end of GeneratorTexts.
  for (int step = 1; step <= kSteps; ++step) {
    s.pictures.push_back({"BITMAP",
                          look + "Step" + Two(step),
                          "RGBBrush",
                          "&H2A2620",
                          {},
                          {},
                          {{"TEXT", "T_" + Two(step) + "_BAR"}, {"SIZE", "10"}}});
  }

  // The background goes first in the element list and is ordered "first"; "BUTTON notouch" makes
  // it a button that takes no clicks.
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
  // Every transport button sits at y 36 and is 48 × 36, the size of its pictures on the sheet;
  // left is the only position that differs.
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
  // Play spans x 40 to 88 and stop 96 to 144; loop, metronome and clear sit 56 apart from x 816.
  s.elements.push_back(button("PLAY", "Play", 40, "BUTTON on off", "Q_PLAY"));
  s.elements.push_back(button("STOP", "Stop", 96, "BUTTON push", "Q_STOP"));
  s.elements.push_back(button("LOOP", "Loop", 816, "BUTTON on off", "Q_LOOP"));
  ElementSpec metro = button("METRO", "Metro", 872, "BUTTON on off", "Q_METRO");
  // Only the metronome gets this extra PERSISTENT attribute; it goes after the three that the
  // lambda sets.
  metro.attributes.emplace_back("PERSISTENT", "Globale");
  s.elements.push_back(std::move(metro));
  s.elements.push_back(button("CLEAR", "Clear", 928, "BUTTON push", "Q_CLEAR"));
  // BeatStrip lays out kSteps lights over kGeneratorStrip and draws them from the look + "Light"
  // pictures appended above.
  Append(s.elements, BeatStrip(prefix + "TAKTLEISTE", kGeneratorStrip, kSteps, look + "Light"));
  // The step numbers over the matrix's columns, in one run.
  for (int step = 1; step <= kSteps; ++step) {
    // Step 1's number is at x 160 and step 16's at 760, ending at 800 like the matrix; y 78 plus
    // 18 ends at 96, just above the matrix at 100.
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
    // key − 1 turns the 1-based key number into the 0-based row that BlackKey counts from, so key
    // 1 is the row at the top.
    const bool black = BlackKey(key - 1);
    // Keys span x 40 to 152, 8 pixels left of the matrix, and each has the same top as its matrix
    // row.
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
  // The matrix's column and row counts come from the same constants as the step labels and keys,
  // so all three stay in step when either changes.
  Attributes matrix = {{"Elements_X", std::to_string(kSteps)},
                       {"Elements_Y", std::to_string(kKeys)},
                       {"connect", "TRUE"},
                       {"accent", "TRUE"}};
  // Only the bass screen, whose prefix is "BG_", gets the slideup and slidedown attributes; the
  // hyper matrix has the four above only.
  if (prefix == "BG_") {
    matrix.emplace_back("slideup", "TRUE");
    matrix.emplace_back("slidedown", "TRUE");
  }
  // The matrix covers 160, 100 to 800, 450; its connect and accent attributes are paired with the
  // letters C and A, the same letters the Q_MATRIX tip names.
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
  // With the matrix ending at 100 + 350 = 450, the band starts 16 lower at 466 and fills the rest
  // of the window: 1248 wide and 632 − 466 = 166 high.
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

// A scroller of the noise screen: horizontal sliders 0 to 1000, vertical
// step-length scrollers 0 to 5.
ElementSpec NoiseScroller(const std::string& name, Rect at, bool vertical, int max, int start,
                          const char* tip) {
  // The head is a square as big as the track's thin side: a vertical 24 × 80 scroller gets 24, and
  // a horizontal 240 × 24 slider also gets 24.
  const std::string head = std::to_string(vertical ? at.width : at.height);
  // MED is integer half of max: 1000 gives 500 and 5 gives 2.
  return {"SCROLLER",
          name,
          {{"SUBTYP", "scroller"}, {"QUICKTIP", tip}, {"ORDER", "second"}},
          at,
          {{"SCROLLERBACKGROUND", vertical ? "NoiseTrackV" : "NoiseTrackH"},
           {"SCROLLERHEAD", "NoiseHead"}},
          {{"FUNCTIONNAME", name}},
          {{"ORIENTATION", vertical ? "vertical" : "horizontal"},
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

// The hyper and bass screens share one layout; besides their names, file, track and window title,
// they differ in the background colour and, for bass, the matrix's slide attributes.
SceneSpec HyperScene() {
  return KeyGeneratorScene("HYPERGENERATOR", "HG_", "Hyper", "hypergenerator.xml", "HYPERTRACK",
                           "Korvan Hyper", QColor(0x2E, 0x34, 0x40));
}

// The "BG_" prefix here is what KeyGeneratorScene checks to add slideup and slidedown.
SceneSpec BassScene() {
  return KeyGeneratorScene("BASSGENERATOR", "BG_", "Bass", "bassgenerator.xml", "BASSTRACK",
                           "Korvan Bass", QColor(0x34, 0x2E, 0x40));
}

// The noise screen is built without KeyGeneratorScene: its matrix moves right to x 216 to make
// room, it adds a record button, a length scroller under each step, seven sound sliders, mixer
// modes, pattern buttons, a loop-length box, a pad and a progress strip.
SceneSpec NoiseScene() {
  SceneSpec s;
  s.name = "NOISEGENERATOR";
  s.file = "noisegenerator.xml";
  s.window = kGeneratorWindow;
  s.windowName = "Korvan Noise";
  s.defaultSubtyp = "Bitmap";
  s.defaultText = {{"FONT", "DejaVu Sans"}, {"SIZE", "12"},    {"COLOR", "&HF0ECE8"},
                   {"ALIGNMENT", "center"}, {"STYLE", "bold"}, {"ORIENTATION", "horizontal"}};
  const std::string pictures = "noise_buttons.bmp";
  // The scroller sheet holds the horizontal track at (0, 0) 240 × 24, the vertical track at (0,
  // 24) 24 × 80 and the head beside it at (24, 24); each matches the size of the elements that use
  // it.
  s.pictures = {
      {"BITMAP",
       "NoiseBack",
       "",
       "noise_back.bmp",
       {0, 0, kGeneratorWindow.width, kGeneratorWindow.height},
       Background(QColor(0x2E, 0x3A, 0x34), QColor(0x18, 0x1B, 0x21), 16),
       {}},
      {"BITMAP", "NoiseTrackH", "", "noise_scroller.bmp", {0, 0, 240, 24}, ScrollerTrack(), {}},
      {"BITMAP", "NoiseTrackV", "", "noise_scroller.bmp", {0, 24, 24, 80}, ScrollerTrack(), {}},
      {"BITMAP", "NoiseHead", "", "noise_scroller.bmp", {24, 24, 24, 24}, ScrollerHead(), {}},
      {"BITMAP",
       "NoisePad",
       "",
       "noise_pad.bmp",
       {0, 0, 200, 200},
       Background(QColor(0x22, 0x26, 0x2E), QColor(0x14, 0x16, 0x1A), 20),
       {}},
      SliderPicture("NoisePadSlider", "noise_slider.bmp", {0, 0, 24, 24})};
  // The first rows of the button sheet repeat the generators' layout (play 0, stop 36, lights 72),
  // with record taking loop's place at 100.
  Append(s.pictures, ButtonPictures("NoisePlay", pictures, Glyph::Play, {0, 0, 48, 36}));
  Append(s.pictures, ButtonPictures("NoiseStop", pictures, Glyph::Stop, {0, 36, 48, 36}));
  Append(s.pictures, BeatLightPictures("NoiseLight", pictures, {0, 72, 40, 28}));
  Append(s.pictures, ButtonPictures("NoiseRecord", pictures, Glyph::None, {0, 100, 48, 36},
                                    {{"TEXT", "T_RECORD_GLYPH"}, {"SIZE", "12"}}));
  // Each pair is a picture-name suffix and the text that button shows.
  const std::pair<const char*, const char*> words[] = {
      {"Mod1", "T_NG_MOD1"}, {"Mod2", "T_NG_MOD2"},     {"Mod3", "T_NG_MOD3"},
      {"Mod4", "T_NG_MOD4"}, {"Random", "T_NG_RANDOM"}, {"Permutate", "T_NG_PERMUTATE"}};
  // The six word buttons stack 28 high from y 136, so the row ends at 136 + 6 × 28 = 304, where
  // the key pictures go.
  int row = 136;
  for (const auto& [name, text] : words) {
    Append(s.pictures, ButtonPictures(std::string("Noise") + name, pictures, Glyph::None,
                                      {0, row, 64, 28}, {{"TEXT", text}, {"SIZE", "11"}}));
    row += 28;
  }
  // The key pictures use the row value the loop left behind (304); moving them before the loop
  // would make them overlap the word buttons.
  s.pictures.push_back({"BITMAP",
                        "NoiseKeyWhiteP",
                        "",
                        pictures,
                        {0, row, 112, kCellHeight},
                        KeyPicture(false, false),
                        {}});
  s.pictures.push_back({"BITMAP",
                        "NoiseKeyBlackP",
                        "",
                        pictures,
                        {112, row, 112, kCellHeight},
                        KeyPicture(true, false),
                        {}});
  s.pictures.push_back({"BITMAP",
                        "NoiseKeyA",
                        "",
                        pictures,
                        {224, row, 112, kCellHeight},
                        KeyPicture(false, true),
                        {}});
  // As on the other screens, each cell picture has a file of its own, starting at (0, 0).
  s.pictures.push_back({"BITMAP",
                        "NoiseCellP",
                        "",
                        "noise_cell_off.bmp",
                        {0, 0, kCellWidth, kCellHeight},
                        CellPicture(QColor(0x2C, 0x31, 0x3A)),
                        {}});
  s.pictures.push_back({"BITMAP",
                        "NoiseCellA",
                        "",
                        "noise_cell_on.bmp",
                        {0, 0, kCellWidth, kCellHeight},
                        CellPicture(kAccent),
                        {}});
  s.pictures.push_back({"BITMAP",
                        "NoiseCellPR",
                        "",
                        "noise_cell_play.bmp",
                        {0, 0, kCellWidth, kCellHeight},
                        CellPicture(QColor(0x58, 0x60, 0x70)),
                        {}});
  // Step-number pictures, made as on the other screens; the same T_nn_BAR texts are shared.
  for (int step = 1; step <= kSteps; ++step) {
    s.pictures.push_back({"BITMAP",
                          "NoiseStep" + Two(step),
                          "RGBBrush",
                          "&H2A2620",
                          {},
                          {},
                          {{"TEXT", "T_" + Two(step) + "_BAR"}, {"SIZE", "10"}}});
  }
  // The order of these labels must match the sliders array below, since both are read with the
  // same index i.
  const char* labels[] = {"T_NG_WAVE1_PITCH", "T_NG_WAVE2_PITCH", "T_NG_PHASE",  "T_NG_D_TUNE",
                          "T_NG_BALANCE",     "T_NG_CUT_OFF",     "T_NG_TRIGGER"};
  for (const char* label : labels) {
    // Picture names join "Noise" and the text key, e.g. "NoiseT_NG_PHASE", which the label
    // elements look up by labels[i].
    s.pictures.push_back({"BITMAP",
                          std::string("Noise") + label,
                          "RGBBrush",
                          "&H2A2620",
                          {},
                          {},
                          {{"TEXT", label}, {"SIZE", "10"}, {"ALIGNMENT", "left"}}});
  }

  // Builds a button element, with a QUICKTIP only when tip is given; SUBTYP always comes first and
  // ORDER second in the attribute list.
  const auto plain = [&](const std::string& name, Rect at, Attributes source,
                         const char* subtyp = "BUTTON notouch", const char* tip = nullptr) {
    Attributes attributes = {{"SUBTYP", subtyp}, {"ORDER", "second"}};
    if (tip != nullptr) attributes.emplace_back("QUICKTIP", tip);
    return ElementSpec{"BUTTON", name, attributes, at, std::move(source), {{"FUNCTIONNAME", name}},
                       {},       {},   {},         {}};
  };
  // The background goes first in the element list, like the other screens' backgrounds.
  s.elements.push_back(plain("NG_BACKGROUND",
                             {0, 0, kGeneratorWindow.width, kGeneratorWindow.height},
                             {{"PASSIVE", "NoiseBack"}}));
  // Index 1 is ORDER because plain puts it after SUBTYP; this turns the background's "second" into
  // "first", so reordering plain's attributes would break it.
  s.elements.back().attributes[1].second = "first";
  // Keys span x 96 to 208, leaving 8 pixels before the matrix; the strip, step numbers, step
  // scrollers and matrix all start here.
  constexpr int kLeft = 216;  // the matrix's left edge
  // Play at x 40, stop at 96 and record at 152, each 48 × 36 at y 36, as on the generator screens.
  s.elements.push_back(
      plain("NG_PLAY", {40, 36, 48, 36}, ButtonSources("NoisePlay"), "BUTTON on off", "Q_PLAY"));
  s.elements.push_back(
      plain("NG_STOP", {96, 36, 48, 36}, ButtonSources("NoiseStop"), "BUTTON push", "Q_STOP"));
  s.elements.push_back(plain("NG_RECORD", {152, 36, 48, 36}, ButtonSources("NoiseRecord"),
                             "BUTTON on off", "Q_RECORD"));
  Append(s.elements,
         BeatStrip("NG_TAKTLEISTE", {kLeft, 40, 16 * kCellWidth, 28}, kSteps, "NoiseLight"));
  // Step numbers over the columns, from x 216 for step 1 to 816 for step 16.
  for (int step = 1; step <= kSteps; ++step) {
    s.elements.push_back(plain("NG_" + Two(step) + "_16TH",
                               {kLeft + (step - 1) * kCellWidth, 78, kCellWidth, 18},
                               {{"PASSIVE", "NoiseStep" + Two(step)}}));
  }
  // One length scroller per step, below the matrix (which ends at 450) from y 460 to 540; the
  // 8-pixel offset centres a 24-wide scroller in its 40-wide column (8 + 24 + 8), and each runs 0
  // to 5 from 2.
  for (int step = 1; step <= kSteps; ++step) {
    s.elements.push_back(NoiseScroller("NG_" + Two(step) + "_16TH_SCROLL",
                                       {kLeft + (step - 1) * kCellWidth + 8, 460, 24, 80}, true, 5,
                                       2, "Q_NG_LENGTH"));
  }
  // The same 25 keys as the generator screens, highest first, moved to x 96.
  for (int key = 1; key <= kKeys; ++key) {
    const bool black = BlackKey(key - 1);
    s.elements.push_back(plain("NG_KEY_" + Two(key),
                               {96, kMatrixTop + (key - 1) * kCellHeight, 112, kCellHeight},
                               {{"PASSIVE", black ? "NoiseKeyBlackP" : "NoiseKeyWhiteP"},
                                {"ACTIVE", "NoiseKeyA"},
                                {"PASSIVEROLLOVER", "NoiseKeyA"},
                                {"ACTIVEROLLOVER", "NoiseKeyA"}},
                               "BUTTON push", "Q_KEY"));
  }
  // The noise matrix has the same 16 × 25 size but is "monophone" instead of connect and accent,
  // matching the "One pitch per step" tip.
  s.elements.push_back(
      {"SURFACEELEMENT",
       "NG_MATRIX",
       {{"SUBTYP", "DRUMMATRIX"}, {"ORDER", "second"}, {"QUICKTIP", "Q_NG_MATRIX"}},
       {kLeft, kMatrixTop, kSteps * kCellWidth, kKeys * kCellHeight},
       {{"PASSIVE", "NoiseCellP"}, {"ACTIVE", "NoiseCellA"}, {"PASSIVEROLLOVER", "NoiseCellPR"}},
       {{"FUNCTIONNAME", "NG_MATRIX"}},
       {},
       {},
       {},
       {{"Elements_X", std::to_string(kSteps)},
        {"Elements_Y", std::to_string(kKeys)},
        {"monophone", "TRUE"}}});
  // The sound: seven sliders with their labels, the mixer modes, the pattern
  // buttons, the loop length and the pad.
  const char* sliders[] = {"NG_WAVE1_PITCH", "NG_WAVE2_PITCH", "NG_PHASE",  "NG_D_TUNE",
                           "NG_BALANCE",     "NG_CUT_OFF",     "NG_TRIGGER"};
  // Seven is the length of both sliders and labels; rows are 36 apart from y 36, so the last
  // starts at 252 and ends at 276.
  for (int i = 0; i < 7; ++i) {
    const int top = 36 + 36 * i;
    // The label sits at x 880 to 992 and its slider to the right from 1000 to 1240, inside the
    // 1248-wide window.
    s.elements.push_back(plain(std::string("NG_LABEL_") + Two(i + 1), {880, top, 112, 24},
                               {{"PASSIVE", std::string("Noise") + labels[i]}}));
    s.elements.push_back(
        NoiseScroller(sliders[i], {1000, top, 240, 24}, false, 1000, 500, "Q_NG_SLIDER"));
  }
  // The four mixer-mode buttons are 72 apart: x 880, 952, 1024 and 1096, all at y 300.
  int left = 880;
  for (int mode = 1; mode <= 4; ++mode) {
    ElementSpec spec =
        plain("NG_MOD" + std::to_string(mode), {left, 300, 64, 28},
              ButtonSources("NoiseMod" + std::to_string(mode)), "BUTTON on", "Q_NG_MOD");
    // Each mode button names its group, and the group element below lists all four as members.
    spec.attributes.emplace_back("RADIOGROUP", "NG_MOD_GROUP");
    s.elements.push_back(std::move(spec));
    left += 72;
  }
  // The group has no area and is ordered "last", after the buttons it lists; its members run from
  // member01 to member04 in button order.
  s.elements.push_back({"SURFACEELEMENT",
                        "NG_MOD_GROUP",
                        {{"SUBTYP", "RADIOGROUP"}, {"ORDER", "last"}},
                        {0, 0, 0, 0},
                        {},
                        {{"FUNCTIONNAME", "NG_MOD_GROUP"}},
                        {},
                        {},
                        {},
                        {{"member01", "NG_MOD1"},
                         {"member02", "NG_MOD2"},
                         {"member03", "NG_MOD3"},
                         {"member04", "NG_MOD4"}}});
  // Random and permute share the row at y 340 with the loop-length box, which spans x 1032 to
  // 1232.
  s.elements.push_back(plain("NG_RANDOM", {880, 340, 64, 28}, ButtonSources("NoiseRandom"),
                             "BUTTON push", "Q_NG_RANDOM"));
  s.elements.push_back(plain("NG_PERMUTATE", {952, 340, 64, 28}, ButtonSources("NoisePermutate"),
                             "BUTTON push", "Q_NG_PERMUTATE"));
  s.elements.push_back(
      {"SURFACEELEMENT",
       "NG_LENGTH_COMBO",
       {{"SUBTYP", "COMBOBOX"}, {"QUICKTIP", "Q_NG_LENGTH_COMBO"}, {"ORDER", "second"}},
       {1032, 340, 200, 28},
       {},
       {{"FUNCTIONNAME", "NG_LENGTH_COMBO"}},
       {},
       {},
       {},
       {}});
  // Time 0 to 1000 (intensity), tune 0 to 1000 (pitch modulation).
  s.elements.push_back(SliderPad("NG_INTENSITY_AND_PITCH", {880, 384, 200, 200}, "NoisePadSlider",
                                 {0, 0, 24, 24}, {0, 1000, 0, 1000, 0, 0}, "NoisePad"));
  // The recording's progress: 4 phases a bar and one more for each loop
  // length, 129 in all.
  AddStrip(s, "NG_PROGRESS", {880, 592, 200, 16}, 129, "NoiseProgress");
  // The pad and the 129-phase progress strip are the last elements added.
  return s;
}

// Collects the generator screens' texts: each entry is a key with its English wording and, for
// some, a German one; the tips and glyph texts named in the scenes above are looked up here.
std::vector<TextEntry> GeneratorTexts() {
  std::vector<TextEntry> texts = {
      {"Q_METRO", "Metronome", "Metronom"},
      {"Q_CLEAR", "Clear the pattern", "Muster löschen"},
      {"Q_KEY", "Play this key", "Diese Taste spielen"},
      {"Q_MATRIX", "Click a step to set or clear a note (C: tie, A: accent)",
       "Schritt anklicken setzt oder löscht eine Note (C: binden, A: Akzent)"},
      {"T_METRO_GLYPH", "M"},
      {"T_CLEAR_GLYPH", "C"},
      {"M_SET_NOT_SAVED",
       "The sound set could not be saved:", "Das Klangset konnte nicht gespeichert werden:"},
      {"K_SAVE_SET", "Save sound set", "Klangset speichern"},
      {"K_LOAD_SET", "Load sound set", "Klangset laden"},
      {"Q_RECORD", "Record one loop", "Eine Schleife aufnehmen"},
      {"Q_NG_LENGTH", "Step length", "Schrittlänge"},
      {"Q_NG_MATRIX", "One pitch per step", "Eine Tonhöhe je Schritt"},
      {"Q_NG_SLIDER", "Sound", "Klang"},
      {"Q_NG_MOD", "Mixer mode of the oscillators", "Mischart der Oszillatoren"},
      {"Q_NG_RANDOM", "A pattern at random", "Ein Zufallsmuster"},
      {"Q_NG_PERMUTATE", "Move the notes at random", "Noten zufällig verschieben"},
      {"Q_NG_LENGTH_COMBO", "Loop length", "Schleifenlänge"},
      {"T_RECORD_GLYPH", "Rec", "Auf"},
      {"T_NG_MOD1", "Mix 1"},
      {"T_NG_MOD2", "Mix 2"},
      {"T_NG_MOD3", "Mix 3"},
      {"T_NG_MOD4", "Mix 4"},
      {"T_NG_RANDOM", "Random", "Zufall"},
      {"T_NG_PERMUTATE", "Permute", "Permutieren"},
      {"T_NG_WAVE1_PITCH", "Saw 1 octave", "Säge 1 Oktave"},
      {"T_NG_WAVE2_PITCH", "Saw 2 octave", "Säge 2 Oktave"},
      {"T_NG_PHASE", "Phase"},
      {"T_NG_D_TUNE", "Detune", "Verstimmung"},
      {"T_NG_BALANCE", "Balance"},
      {"T_NG_CUT_OFF", "Cut-off", "Grenzfrequenz"},
      {"T_NG_TRIGGER", "Envelope", "Hüllkurve"},
  };
  // Adds the step-number texts the step pictures show: "T_07_BAR" reads "7", without the zero
  // padding of its key.
  for (int step = 1; step <= kSteps; ++step)
    texts.push_back({"T_" + Two(step) + "_BAR", std::to_string(step)});
  return texts;
}

}  // namespace korvan::skingen
