// The groove generator's two pages inside the main screen, over the
// arranger display's band: "DRUMPADS" with the sixteen pads, their edit
// selectors and the edit pad's controls; "DRUMMATRIX" with the transport,
// the beat strip, the pads' name labels, the 16 x 16 step matrix and below it
// the drum track, where the arranger display shows its drum view.
#include <QColor>
#include <QPainter>
#include <QPen>
#include <QRect>

#include <cstdio>
#include <string>

#include "skingen/PageBuilder.h"
#include "skingen/Scenes.h"
#include "skingen/SkinPainters.h"
#include "skingen/elements/ValueElements.h"

namespace korvan::skingen {
namespace {

constexpr Rect kPage = {16, 192, 1248, 632};
// The pads page: a 4 x 4 grid of pads, the edit selector under each.
constexpr int kPadSize = 112;
constexpr int kPadStep = 140;
constexpr int kPadsLeft = 40;
constexpr int kPadsTop = 64;
// The matrix page: labels left of the matrix, the drum track below.
constexpr Rect kMatrix = {216, 96, 960, 320};
constexpr Rect kStrip = {216, 64, 960, 24};
constexpr Rect kDrumTrack = {16, 440, 1216, 176};

std::string Two(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

// A pad: a rounded square on the transparent colour, which cuts its shape.
Painter PadPicture(QColor inside) {
  return [inside](QPainter& p, const QRect& r) {
    p.fillRect(r, QColor(0xFF, 0x00, 0xFF));
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(inside.darker(160), 2));
    p.setBrush(inside);
    const int radius = r.width() / 6;
    p.drawRoundedRect(r.adjusted(2, 2, -3, -3), radius, radius);
  };
}

// A cell of the step matrix.
Painter CellPicture(QColor inside) {
  return [inside](QPainter& p, const QRect& r) {
    p.fillRect(r, QColor(0x14, 0x16, 0x1A));
    p.fillRect(r.adjusted(2, 2, -2, -2), inside);
  };
}

Painter GrooveLabelPlate() {
  return [](QPainter& p, const QRect& r) {
    p.fillRect(r, QColor(0x22, 0x22, 0x24));
    p.setPen(QPen(QColor(0x3A, 0x40, 0x4C), 1));
    p.drawLine(r.bottomLeft(), r.bottomRight());
  };
}

class GroovePageBuilder : public PageBuilder {
 public:
  GroovePageBuilder(const char* scene, const char* file, const char* prefix)
      : PageBuilder(scene, file, prefix, kPage, "Korvan Groove", QColor(0x2A, 0x30, 0x3A),
                    QColor(0x14, 0x16, 0x1A), GrooveLabelPlate()) {}

  // A field without a text of its own starts blank; its module writes it.
  ElementSpec& Label(const std::string& name, const char* text, Rect at,
                     const char* subtyp = "BUTTON notouch") {
    return PageBuilder::Label(name, text != nullptr ? text : "T_GG_BLANK", at, subtyp);
  }
  // A horizontal scroller from min to max.
  void Scroller(const std::string& name, Rect at, int min, int max, int start,
                const char* quicktip) {
    PageBuilder::Scroller(name, at, false, min, max, start, quicktip);
  }

  // The pads and matrix tabs; this page's lit.
  void Tabs(const char* padsTab, const char* matrixTab, bool padsShown) {
    Button(padsTab, "T_GG_PADS", {24, 12, 140, 32}, "BUTTON on", "Q_GG_PADS");
    Button(matrixTab, "T_GG_MATRIX", {172, 12, 140, 32}, "BUTTON on", "Q_GG_MATRIX");
    const std::string group = std::string(padsTab).substr(0, 3) + "SCENEGROUP";
    RadioGroup(group, {padsTab, matrixTab}, padsShown ? padsTab : matrixTab);
  }
};

}  // namespace

SceneSpec DrumPadsScene() {
  GroovePageBuilder page("DRUMPADS", "drumpads", "Dp");
  page.BackElement("DP_BACKGROUND");
  page.Tabs("DP_GG_DRUMPADS", "DP_GG_MATRIX", true);
  SceneSpec& s = page.Scene();
  // The pads share their pictures; their outline cuts their windows.
  s.pictures.push_back({"BITMAP",
                        "DpPadP",
                        "",
                        "drumpads_pads.bmp",
                        {0, 0, kPadSize, kPadSize},
                        PadPicture(QColor(0x4A, 0x56, 0x6A)),
                        {}});
  s.pictures.push_back({"BITMAP",
                        "DpPadA",
                        "",
                        "drumpads_pads.bmp",
                        {kPadSize, 0, kPadSize, kPadSize},
                        PadPicture(kAccent),
                        {}});
  std::vector<std::string> marks;
  for (int n = 1; n <= 16; ++n) {
    const int left = kPadsLeft + ((n - 1) % 4) * kPadStep;
    const int top = kPadsTop + ((n - 1) / 4) * kPadStep;
    page.Add({"BUTTON",
              "DP_PAD" + Two(n),
              {{"SUBTYP", "BUTTON shaped push"}, {"QUICKTIP", "Q_GG_PAD"}, {"ORDER", "second"}},
              {left, top, kPadSize, kPadSize},
              {{"PASSIVE", "DpPadP"},
               {"ACTIVE", "DpPadA"},
               {"PASSIVEROLLOVER", "DpPadP"},
               {"ACTIVEROLLOVER", "DpPadA"}},
              {{"FUNCTIONNAME", "DP_PAD" + Two(n)}},
              {},
              {},
              {},
              {{"TRANSPARENCY", "&HFF00FF"}}});
    // The edit selector under the pad and its light beside it.
    page.Button("DP_ED" + Two(n), "T_GG_EDIT", {left, top + kPadSize + 4, 84, 20}, "BUTTON push",
                "Q_GG_EDIT");
    page.Button("DP_ED_PAD" + Two(n), nullptr, {left + 90, top + kPadSize + 4, 20, 20},
                "BUTTON on notouch", "Q_GG_EDIT");
    marks.push_back("DP_ED_PAD" + Two(n));
  }
  page.RadioGroup("DP_ED_PAD_GROUP", marks, "DP_ED_PAD01");
  // The edit pad's controls, right of the pads.
  constexpr int kEdit = 640;
  page.Label("DP_EDIT_TITLE", "T_GG_EDITPAD", {kEdit, 64, 560, 28});
  page.Label("DP_PAD01_SAMPLENAME_TEXT", nullptr, {kEdit, 100, 560, 28});
  page.Button("DP_PAD01_FX", "T_GG_FX", {kEdit, 144, 120, 32}, "BUTTON on off", "Q_GG_FX");
  page.Button("DP_PAD01_REVERSE", "T_GG_REVERSE", {kEdit + 136, 144, 120, 32}, "BUTTON on off",
              "Q_GG_REVERSE");
  page.ScrollerPictures();
  page.Label("DP_VOLUME_LABEL", "T_GG_VOLUME", {kEdit, 200, 120, 24});
  page.Scroller("DP_PAD01_VOLUME_SCROLL", {kEdit + 136, 200, 320, 24}, 0, 1000, 500, "Q_GG_VOLUME");
  page.Label("DP_PITCH_LABEL", "T_GG_PITCH", {kEdit, 240, 120, 24});
  page.Scroller("DP_PAD01_PITCH_SCROLL", {kEdit + 136, 240, 320, 24}, -12, 12, 0, "Q_GG_PITCH");
  page.Label("DP_PAD01_PITCH_TEXT", nullptr, {kEdit + 472, 240, 64, 24});
  page.Label("DP_PAN_LABEL", "T_GG_PAN", {kEdit, 280, 120, 24});
  page.Scroller("DP_PAN", {kEdit + 136, 280, 320, 24}, 0, 1000, 500, "Q_GG_PAN");
  return page.Take();
}

SceneSpec DrumMatrixScene() {
  GroovePageBuilder page("DRUMMATRIX", "drummatrix", "Dm");
  page.BackElement("DM_BACKGROUND");
  page.Tabs("DM_GG_DRUMPADS", "DM_GG_MATRIX", false);
  // The transport and the switches.
  int left = 340;
  const auto transport = [&](const char* name, Glyph glyph, const char* text, const char* subtyp,
                             const char* tip) {
    page.Button(name, text, {left, 12, text != nullptr ? 104 : 48, 32}, subtyp, tip, glyph);
    left += (text != nullptr ? 104 : 48) + 8;
  };
  transport("DM_PLAY", Glyph::Play, nullptr, "BUTTON on off", "Q_PLAY");
  transport("DM_STOP", Glyph::Stop, nullptr, "BUTTON push", "Q_STOP");
  transport("DM_LOOP_MATRIX", Glyph::Loop, nullptr, "BUTTON on off", "Q_LOOP");
  transport("DM_RECORD", Glyph::None, "T_GG_RECORD", "BUTTON on off", "Q_GG_RECORD");
  transport("DM_METRONOME", Glyph::None, "T_GG_METRO", "BUTTON on off", "Q_GG_METRO");
  transport("DM_RESET", Glyph::None, "T_GG_RESET", "BUTTON push", "Q_GG_RESET");
  // The beat strip above the matrix and a mark over each sixteenth.
  SceneSpec& s = page.Scene();
  Append(s.pictures, BeatLightPictures("DmLight", "drummatrix_lights.bmp", {0, 0, 60, 24}));
  Append(s.elements, BeatStrip("DM_TAKTLEISTE", kStrip, 16, "DmLight"));
  s.pictures.push_back({"BITMAP", "DmSixteenth", "RGBBrush", "&H4A4036", {}, {}, {}});
  for (int n = 1; n <= 16; ++n) {
    page.Add({"BUTTON",
              "DM_" + Two(n) + "_16TH",
              {{"SUBTYP", "BUTTON notouch"}, {"ORDER", "second"}},
              {kStrip.left + (n - 1) * 60 + 29, kStrip.top + kStrip.height, 2, 8},
              {{"PASSIVE", "DmSixteenth"}},
              {{"FUNCTIONNAME", "DM_" + Two(n) + "_16TH"}},
              {},
              {},
              {},
              {}});
  }
  // One name label per pad row; a press sounds the pad.
  const int row = kMatrix.height / 16;
  for (int n = 1; n <= 16; ++n) {
    page.Label("DM_SAMPLENAME" + Two(n) + "_TEXT", nullptr,
               {24, kMatrix.top + (n - 1) * row, 184, row}, "BUTTON push");
  }
  // The matrix: its cells' pictures at the size of one cell. The matrix
  // draws each cell from the top left of its picture's file, so each cell
  // picture has a file of its own.
  const int cell = kMatrix.width / 16;
  s.pictures.push_back({"BITMAP",
                        "DmCellP",
                        "",
                        "drummatrix_cell_off.bmp",
                        {0, 0, cell, row},
                        CellPicture(QColor(0x3A, 0x42, 0x50)),
                        {}});
  s.pictures.push_back({"BITMAP",
                        "DmCellA",
                        "",
                        "drummatrix_cell_on.bmp",
                        {0, 0, cell, row},
                        CellPicture(kAccent),
                        {}});
  page.Add({"SURFACEELEMENT",
            "DM_MATRIX",
            {{"SUBTYP", "DRUMMATRIX"}, {"QUICKTIP", "Q_GG_MATRIXCELL"}, {"ORDER", "second"}},
            kMatrix,
            {{"PASSIVE", "DmCellP"},
             {"ACTIVE", "DmCellA"},
             {"PASSIVEROLLOVER", "DmCellP"},
             {"ACTIVEROLLOVER", "DmCellA"}},
            {{"FUNCTIONNAME", "DM_MATRIX"}},
            {},
            {},
            {},
            {{"Elements_X", "16"}, {"Elements_Y", "16"}}});
  // Where the arranger display shows its drum view.
  page.Add({"SURFACEELEMENT",
            "DM_DRUMTRACK",
            {{"SUBTYP", "DRUMTRACK"}, {"ORDER", "last"}},
            kDrumTrack,
            {},
            {{"FUNCTIONNAME", "DM_DRUMTRACK"}},
            {},
            {},
            {},
            {}});
  return page.Take();
}

std::vector<TextEntry> GrooveTexts() {
  return {
      {"T_GG_BLANK", " "},
      {"T_GG_PADS", "Pads"},
      {"T_GG_MATRIX", "Matrix"},
      {"T_GG_EDIT", "Edit", "Bearbeiten"},
      {"T_GG_EDITPAD", "Edit pad", "Pad bearbeiten"},
      {"T_GG_FX", "Effects", "Effekte"},
      {"T_GG_REVERSE", "Reverse", "Rückwärts"},
      {"T_GG_VOLUME", "Volume", "Lautstärke"},
      {"T_GG_PITCH", "Pitch", "Tonhöhe"},
      {"T_GG_PAN", "Panorama"},
      {"T_GG_RECORD", "Record", "Aufnahme"},
      {"T_GG_METRO", "Click", "Klick"},
      {"T_GG_RESET", "Clear", "Leeren"},
      {"Q_GG_PADS", "The pads", "Die Pads"},
      {"Q_GG_MATRIX", "The step matrix", "Die Schrittmatrix"},
      {"Q_GG_PAD", "Play the pad", "Pad spielen"},
      {"Q_GG_EDIT", "Edit this pad", "Dieses Pad bearbeiten"},
      {"Q_GG_FX", "The pad through the effects", "Das Pad durch die Effekte"},
      {"Q_GG_REVERSE", "The pad plays backwards", "Das Pad spielt rückwärts"},
      {"Q_GG_VOLUME", "Volume of the pad", "Lautstärke des Pads"},
      {"Q_GG_PITCH", "Pitch of the pad in semitones", "Tonhöhe des Pads in Halbtönen"},
      {"Q_GG_PAN", "Panorama of the pad", "Panorama des Pads"},
      {"Q_GG_RECORD", "Record the pads into the matrix", "Pads in die Matrix aufnehmen"},
      {"Q_GG_METRO", "Metronome", "Metronom"},
      {"Q_GG_RESET", "Clear the matrix", "Matrix leeren"},
      {"Q_GG_MATRIXCELL", "Steps of the groove", "Schritte des Grooves"},
  };
}

}  // namespace korvan::skingen
