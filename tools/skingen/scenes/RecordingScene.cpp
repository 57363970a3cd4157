// The recording studio's screen inside the main screen: "RECORDINGSTUDIO"
// with the transport, the recording light, the record track, the input level
// and its meter and the take's wave graph; below it one of its two pages,
// "RECORDINGREC" (count-in, click and playback switches) or "RECORDINGGRAB"
// (the CD transport, its progress and play time, the title list and its
// scroller). The wave graph's two pictures lie in every tier's folder.
#include <QColor>
#include <QPainter>
#include <QPen>
#include <QRect>

#include <algorithm>
#include <string>

#include "skingen/PageBuilder.h"
#include "skingen/Scenes.h"
#include "skingen/SkinPainters.h"
#include "skingen/elements/StripElements.h"
#include "skingen/elements/WaveEditors.h"

namespace korvan::skingen {
namespace {

// The studio spans the full page width; the page below starts at its lower edge (192 + 300 = 492),
// so the two rectangles meet without a gap.
constexpr Rect kRsStudio = {16, 192, 1248, 300};
// Shared by both lower pages, so switching tabs swaps two scenes of the same size at the same
// place (y 492 to 824).
constexpr Rect kRsPage = {16, 492, 1248, 332};
// Used three times and must agree each time: as the strip's phase count, the meter picture's width
// (16 × 21 = 336 pixels, one 16-pixel column per phase) and the scroller's PHASES attribute.
constexpr int kRsLevelPhases = 21;

// The plate painter handed to every StudioBuilder: a dark fill with a one-pixel outline. The
// rectangle is shrunk by one on the right and bottom because a one-pixel pen on QRect would
// otherwise draw one pixel past r.
Painter StudioPlate() {
  return [](QPainter& p, const QRect& r) {
    p.fillRect(r, QColor(0x1C, 0x1E, 0x24));
    p.setPen(QPen(QColor(0x3A, 0x40, 0x4C), 1));
    p.drawRect(r.adjusted(0, 0, -1, -1));
  };
}

// The input meter's strip: one phase per step, lit from the bottom.
Painter LevelStrip(int phases) {
  // Captures phases by value because the painter runs later, after LevelStrip has returned.
  return [=](QPainter& p, const QRect& r) {
    for (int k = 0; k < phases; ++k) {
      // Edges are computed from k and k + 1 rather than adding a fixed width, so rounding
      // leftovers are spread out with no gaps. For example, width 100 over 3 phases gives edges 0,
      // 33, 66, 100.
      const int x0 = r.left() + k * r.width() / phases;
      const int x1 = r.left() + (k + 1) * r.width() / phases;
      const QRect phase(x0, r.top(), x1 - x0, r.height());
      p.fillRect(phase, QColor(0x14, 0x16, 0x1A));
      // The lit height grows linearly from 0 in the first phase to the full height in the last.
      // With height 120 and 21 phases, lit = 6k, so phase 10 lights 60 pixels. The max keeps a
      // single-phase strip from dividing by zero.
      const int lit = k * phase.height() / std::max(1, phases - 1);
      // QRect::bottom() is top + height − 1, hence the +1 so the bar ends on the phase's lower
      // edge; it is inset 2 pixels on each side.
      const QRect bar(phase.left() + 2, phase.bottom() + 1 - lit, phase.width() - 4, lit);
      // With 21 phases, phases * 4 / 5 is 16, so phases 17 to 20 are drawn red and 0 to 16 green.
      p.fillRect(bar, k > phases * 4 / 5 ? QColor(0xE0, 0x40, 0x30) : QColor(0x40, 0xC8, 0x60));
    }
  };
}

// The picture drawn over the wave graph's wave.
void GraphFront(QPainter& p, const QRect& r) {
  // The upper half is a lighter blue and the lower half a darker one. The picture is 848 × 252,
  // the same size as the wave graph it covers.
  p.fillRect(r, QColor(0x2E, 0x7C, 0xC8));
  p.fillRect(r.adjusted(0, r.height() / 2, 0, 0), QColor(0x24, 0x60, 0xA0));
}

// Fixes the window title, colours and plate that all three recording scenes share, and adds the
// two helpers below.
class StudioBuilder : public PageBuilder {
 public:
  StudioBuilder(const char* scene, const char* file, const char* prefix, Rect window,
                const char* back)
      : PageBuilder(scene, file, prefix, window, "Korvan Recording", QColor(0x34, 0x2C, 0x30),
                    QColor(0x16, 0x14, 0x1A), StudioPlate()) {
    // Runs in the constructor, so the background element is added before anything the scene
    // functions add.
    BackElement(back);
  }

  // A scroller from 0 to 1000.
  void Scroller(const std::string& name, Rect at, bool vertical, int start, const char* quicktip) {
    // Every studio scroller gets the same 0–1000 range; callers choose only the start value.
    PageBuilder::Scroller(name, at, vertical, 0, 1000, start, quicktip);
  }

  // The page tabs: the recording page's and the CD page's; this page's lit.
  void Tabs(const char* recordingTab, const char* grabbingTab, bool recordingShown) {
    // The shown page's tab is "on notouch" and active, so it stays lit and ignores presses. The
    // other tab is a push button marked passive. Button's result is used to add STATE to the
    // element just made.
    Button(recordingTab, "T_RS_MICROPHONE", {24, 12, 160, 32},
           recordingShown ? "BUTTON on notouch" : "BUTTON push", "Q_RS_MICROPHONE")
        .attributes.emplace_back("STATE", recordingShown ? "active" : "passive");
    Button(grabbingTab, "T_RS_CD", {192, 12, 160, 32},
           recordingShown ? "BUTTON push" : "BUTTON on notouch", "Q_RS_CD")
        .attributes.emplace_back("STATE", recordingShown ? "passive" : "active");
  }
};

}  // namespace

// Builds the upper studio scene that the two page scenes sit under.
SceneSpec RecordingStudioScene() {
  StudioBuilder page("RECORDINGSTUDIO", "recordingstudio", "Rs", kRsStudio, "RS_BACKGROUND");
  page.Button("RS_RECORD", "T_RS_RECORD", {24, 24, 112, 40}, "BUTTON on off", "Q_RS_RECORD");
  page.Button("RS_STOP", nullptr, {144, 24, 56, 40}, "BUTTON push", "Q_STOP", Glyph::Stop);
  page.Button("RS_PLAY", nullptr, {208, 24, 56, 40}, "BUTTON on off", "Q_PLAY", Glyph::Play);
  // The recording light is added straight to the scene rather than through the builder.
  AddStrip(page.Scene(), "RS_FLASH", {280, 28, 32, 32}, 8, "RsFlash");
  // The record track: typed, or stepped with the held arrows.
  page.Label("RS_TRACK_LABEL", "T_RS_TRACK", {24, 84, 120, 28});
  // Built by hand rather than with a builder helper so it can carry the text-edit colours and
  // font.
  page.Add({"SURFACEELEMENT",
            "RS_RECORDTRACK",
            {{"SUBTYP", "TEXTEDIT"}, {"QUICKTIP", "Q_RS_TRACK"}, {"ORDER", "second"}},
            {152, 84, 72, 28},
            {},
            {{"FUNCTIONNAME", "RS_RECORDTRACK"}},
            {},
            {},
            {},
            {{"BACKCOLOR", "&H120E0C"},
             {"FORECOLOR", "&HF0ECE8"},
             {"FONT", "DejaVu Sans"},
             {"FontSize", "11"}}});
  // Both arrows share the text field's tooltip; "hold" lets a held press keep stepping.
  page.Button("RS_UP", "T_RS_UP", {232, 84, 40, 28}, "BUTTON hold", "Q_RS_TRACK");
  page.Button("RS_DOWN", "T_RS_DOWN", {280, 84, 40, 28}, "BUTTON hold", "Q_RS_TRACK");
  // The input level and its meter.
  page.Label("RS_VOLUME_LABEL", "T_RS_LEVEL", {24, 132, 120, 28});
  // Starts at 500, the middle of the 0–1000 range.
  page.Scroller("RS_VOLUME", {152, 134, 168, 24}, false, 500, "Q_RS_LEVEL");
  // A reference into the builder's scene; the picture and scroller below are added through it and
  // must be added before Take.
  SceneSpec& s = page.Scene();
  // 336 × 120 pixels: one 16 × 120 column per phase, the same size as the meter element at {336,
  // 40, 16, 120}.
  s.pictures.push_back({"BITMAP",
                        "RsLevel",
                        "MultiBitmap",
                        "recordingstudio_meter.bmp",
                        {0, 0, 16 * kRsLevelPhases, 120},
                        LevelStrip(kRsLevelPhases),
                        {}});
  // The meter is a scroller showing the RsLevel strip. It starts at 0, so the first phase with
  // nothing lit is shown.
  page.Add({"SCROLLER",
            "RS_VOLUME_PEGEL01",
            {{"SUBTYP", "mbmscroller"}, {"QUICKTIP", "Q_LEVEL"}, {"ORDER", "second"}},
            {336, 40, 16, 120},
            {{"PASSIVE", "RsLevel"}},
            {{"FUNCTIONNAME", "RS_VOLUME_PEGEL01"}},
            {{"ORIENTATION", "vertical"},
             {"MIN", "0"},
             {"MAX", "1000"},
             {"MED", "500"},
             {"STARTWERT", "0"},
             {"PHASES", std::to_string(kRsLevelPhases)}},
            {},
            {},
            {}});
  // The take's waveform; the module switches its mouse editing off.
  AddWaveEditor(s, "RS_WAVEGRAPH", {376, 24, 848, 252});
  // Hands back the scene with everything added above, including the direct additions made through
  // s.
  return page.Take();
}

// The recording page: the microphone tab is lit, with three on/off switches in a row spaced 168
// pixels apart.
SceneSpec RecordingRecScene() {
  StudioBuilder page("RECORDINGREC", "recordingrec", "Rr", kRsPage, "RS_REC_BACKGROUND");
  page.Tabs("RS_REC_RECORDING", "RS_REC_GRABBING", true);
  page.Button("RS_COUNTIN", "T_RS_COUNTIN", {24, 72, 160, 36}, "BUTTON on off", "Q_RS_COUNTIN");
  page.Button("RS_METRO", "T_RS_METRO", {192, 72, 160, 36}, "BUTTON on off", "Q_RS_METRO");
  page.Button("RS_PLAYBACK", "T_RS_PLAYBACK", {360, 72, 160, 36}, "BUTTON on off", "Q_RS_PLAYBACK");
  return page.Take();
}

// The CD page: the CD tab is lit, then the transport, progress, play time and title list.
SceneSpec RecordingGrabScene() {
  StudioBuilder page("RECORDINGGRAB", "recordinggrab", "Rg", kRsPage, "RS_GRAB_BACKGROUND");
  page.Tabs("RS_GRAB_RECORDING", "RS_GRAB_GRABBING", false);
  // The running x for the transport row, captured by reference and advanced by each call.
  int left = 24;
  const auto transport = [&](const char* name, Glyph glyph, const char* text, const char* subtyp,
                             const char* tip) {
    // Buttons with a text key are 96 wide and glyph-only buttons 48, with an 8-pixel gap. Traced:
    // 24, 128, 184, 288, 344, 448; eject ends at 544, the same right edge as the progress bar, and
    // the play time starts at 552.
    const int width = text != nullptr ? 96 : 48;
    page.Button(name, text, {left, 64, width, 36}, subtyp, tip, glyph);
    left += width + 8;
  };
  transport("RS_GRABBING_REVERSE", Glyph::None, "T_RS_BACK", "BUTTON hold", "Q_RS_WIND");
  transport("RS_GRABBING_PLAY", Glyph::Play, nullptr, "BUTTON on off", "Q_PLAY");
  transport("RS_GRABBING_PAUSE", Glyph::None, "T_RS_PAUSE", "BUTTON on off", "Q_RS_PAUSE");
  transport("RS_GRABBING_STOP", Glyph::Stop, nullptr, "BUTTON push", "Q_STOP");
  transport("RS_GRABBING_FORWARD", Glyph::None, "T_RS_FORWARD", "BUTTON hold", "Q_RS_WIND");
  transport("RS_GRABBING_EJECT", Glyph::None, "T_RS_EJECT", "BUTTON push", "Q_RS_EJECT");
  // Starts at 0, the start of the title.
  page.Scroller("RS_PROGRESSBAR", {24, 116, 520, 24}, false, 0, "Q_RS_PROGRESS");
  page.Label("RS_PLAYTIME", "T_RS_NOTIME", {552, 114, 96, 28});
  // The titles of the disc and their scroller (1000 at the top).
  page.Add({"SURFACEELEMENT",
            "RS_TITELLIST",
            {{"SUBTYP", "LISTBOX"}, {"QUICKTIP", "Q_RS_TITLES"}, {"ORDER", "second"}},
            {680, 64, 480, 240},
            {},
            {{"FUNCTIONNAME", "RS_TITELLIST"}},
            {},
            {},
            {},
            {{"BACKCOLOR", "&H120E0C"},
             {"FORECOLOR", "&HF0ECE8"},
             {"FONT", "DejaVu Sans"},
             {"FontSize", "11"}}});
  // Sits 8 pixels right of the list (680 + 480 + 8) at the list's height, starting at 1000.
  page.Scroller("RS_GRABBING_SCROLL", {1168, 64, 24, 240}, true, 1000, "Q_RS_TITLES");
  return page.Take();
}

// Named by file only; its size matches the wave graph at {376, 24, 848, 252}.
std::vector<LoosePictureSpec> RecordingPictures() {
  // The background "zorvo92.bmp" is the effects studio's editor picture.
  return {{"zorvo97.bmp", {0, 0, 848, 252}, GraphFront}};
}

// Entries with a second string give the German text; the recording sources list several names
// joined by "&%&".
std::vector<TextEntry> RecordingTexts() {
  return {
      {"T_RS_RECORD", "Record", "Aufnehmen"},
      {"T_RS_TRACK", "Track", "Spur"},
      {"T_RS_UP", "+"},
      {"T_RS_DOWN", "-"},
      {"T_RS_LEVEL", "Level", "Pegel"},
      {"T_RS_MICROPHONE", "Microphone", "Mikrofon"},
      {"T_RS_CD", "Audio CD"},
      {"T_RS_COUNTIN", "Count-in", "Vorzähler"},
      {"T_RS_METRO", "Click", "Klick"},
      {"T_RS_PLAYBACK", "Playback", "Wiedergabe"},
      {"T_RS_BACK", "Back", "Zurück"},
      {"T_RS_PAUSE", "Pause"},
      {"T_RS_FORWARD", "Forward", "Vor"},
      {"T_RS_EJECT", "Eject", "Auswerfen"},
      {"T_RS_NOTIME", "00:00"},
      {"T_OFF", "off", "aus"},
      {"T_TRACK", "Track ", "Titel "},
      // The recording sources' names as the sound system calls them.
      {"K_INPUT_MIC", "Mic&%&Capture&%&Front Mic&%&Internal Mic"},
      {"K_INPUT_CD", "CD&%&Line&%&Aux"},
      {"K_SAVE_REC", "Save take", "Aufnahme speichern"},
      {"K_EDIT_REC", "Edit take", "Aufnahme bearbeiten"},
      {"K_DELETE_REC", "Delete take", "Aufnahme löschen"},
      {"M_INSERT_AUDIOCD", "Please insert an audio CD.", "Bitte eine Audio-CD einlegen."},
      {"M_WAVE_SAMLEPOOL_DELETED",
       "The sample file was not found:", "Die Sample-Datei wurde nicht gefunden:"},
      {"M_NO_INPUT", "There is no sound input to record from.",
       "Es gibt keinen Toneingang für die Aufnahme."},
      {"Q_RS_RECORD", "Record a take", "Eine Aufnahme machen"},
      {"Q_RS_TRACK", "The track that receives the take", "Die Spur, die die Aufnahme erhält"},
      {"Q_RS_LEVEL", "Recording level", "Aufnahmepegel"},
      {"Q_RS_MICROPHONE", "Record from the microphone", "Vom Mikrofon aufnehmen"},
      {"Q_RS_CD", "Record from an audio CD", "Von einer Audio-CD aufnehmen"},
      {"Q_RS_COUNTIN", "Count in before recording", "Vor der Aufnahme einzählen"},
      {"Q_RS_METRO", "Metronome while recording", "Metronom während der Aufnahme"},
      {"Q_RS_PLAYBACK", "Play the song while recording", "Den Song während der Aufnahme spielen"},
      {"Q_RS_WIND", "Wind the title", "Den Titel spulen"},
      {"Q_RS_PAUSE", "Pause the CD", "Die CD anhalten"},
      {"Q_RS_EJECT", "Open or close the drive", "Das Laufwerk öffnen oder schließen"},
      {"Q_RS_PROGRESS", "Position in the title", "Position im Titel"},
      {"Q_RS_TITLES", "The titles of the CD", "Die Titel der CD"},
  };
}

}  // namespace korvan::skingen
