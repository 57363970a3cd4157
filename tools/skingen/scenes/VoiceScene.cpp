// The voice generator's screen: the text to speak in a text field of several
// lines, the list of voices with its scroll bar, speed, tune and volume
// scrollers with their labels, and play and stop.
#include <QColor>

#include <string>

#include "skingen/Scenes.h"
#include "skingen/SkinPainters.h"

namespace korvan::skingen {
namespace {

// Window rectangle of the scene; the back bitmap and the background element take their size from
// its width and height (1248 by 632), so changing it resizes both.
constexpr Rect kVoiceWindow = {16, 192, 1248, 632};

// Builds a SCROLLER element with a range of 0 to 1000, a middle of 500 and the given start value,
// drawn with the vertical or horizontal track picture and the shared head picture.
ElementSpec VoiceScroller(const std::string& name, Rect at, bool vertical, int start,
                          const char* tip) {
  // The head is as big as the bar is thick: the width of a vertical bar, the height of a
  // horizontal one. The voice list bar {1168,116,24,300} and the value bars {208,top,320,24} both
  // get 24.
  const std::string head = std::to_string(vertical ? at.width : at.height);
  return {"SCROLLER",
          name,
          {{"SUBTYP", "scroller"}, {"QUICKTIP", tip}, {"ORDER", "second"}},
          at,
          {{"SCROLLERBACKGROUND", vertical ? "VoiceTrackV" : "VoiceTrackH"},
           {"SCROLLERHEAD", "VoiceHead"}},
          {{"FUNCTIONNAME", name}},
          {{"ORIENTATION", vertical ? "vertical" : "horizontal"},
           {"MIN", "0"},
           {"MAX", "1000"},
           {"MED", "500"},
           {"STARTWERT", std::to_string(start)},
           {"POINTERWIDTH", head},
           {"POINTERHEIGHT", head},
           {"SCROLLHEADMINSIZE", head}},
          {},
          {},
          {}};
}

// Attributes are built in a fixed order, SUBTYP then ORDER then the optional QUICKTIP; the
// background element relies on ORDER being at index 1. The element's own name is also its
// FUNCTIONNAME.
ElementSpec Plain(const std::string& name, Rect at, Attributes source, const char* subtyp,
                  const char* tip = nullptr) {
  Attributes attributes = {{"SUBTYP", subtyp}, {"ORDER", "second"}};
  // A null tip adds no QUICKTIP entry at all, which is how the labels and the background get none.
  if (tip != nullptr) attributes.emplace_back("QUICKTIP", tip);
  return ElementSpec{"BUTTON", name, attributes, at, std::move(source), {{"FUNCTIONNAME", name}},
                     {},       {},   {},         {}};
}

// Unlike Plain, this gives the element no picture sources and always sets a quick tip; the special
// attributes go into the last field of the spec.
ElementSpec Surface(const std::string& name, const char* subtyp, Rect at, const char* tip,
                    Attributes specials) {
  return ElementSpec{"SURFACEELEMENT",
                     name,
                     {{"SUBTYP", subtyp}, {"ORDER", "second"}, {"QUICKTIP", tip}},
                     at,
                     {},
                     {{"FUNCTIONNAME", name}},
                     {},
                     {},
                     {},
                     std::move(specials)};
}

}  // namespace

// Pictures are declared before elements, and elements name them: the background uses "VoiceBack",
// the labels use "Voice" plus their text key, and the scrollers use the track and head pictures.
SceneSpec VoiceScene() {
  SceneSpec s;
  s.name = "VOICEGENERATOR";
  s.file = "voicegenerator.xml";
  s.window = kVoiceWindow;
  s.windowName = "Korvan Voice";
  s.defaultSubtyp = "Bitmap";
  s.defaultText = {{"FONT", "DejaVu Sans"}, {"SIZE", "12"},    {"COLOR", "&HF0ECE8"},
                   {"ALIGNMENT", "left"},   {"STYLE", "bold"}, {"ORIENTATION", "horizontal"}};
  // Play and stop share this bitmap at separate 48 by 36 cells, play at y 0 and stop at y 36.
  const std::string pictures = "voice_buttons.bmp";
  // The three scroller pictures share one file without overlapping: horizontal track at 0,0 (320
  // by 24), vertical track at 0,24 (24 by 320), head at 24,24 (24 by 24).
  s.pictures = {
      {"BITMAP",
       "VoiceBack",
       "",
       "voice_back.bmp",
       {0, 0, kVoiceWindow.width, kVoiceWindow.height},
       Background(QColor(0x34, 0x2E, 0x3A), QColor(0x18, 0x1B, 0x21), 16),
       {}},
      {"BITMAP", "VoiceTrackH", "", "voice_scroller.bmp", {0, 0, 320, 24}, ScrollerTrack(), {}},
      {"BITMAP", "VoiceTrackV", "", "voice_scroller.bmp", {0, 24, 24, 320}, ScrollerTrack(), {}},
      {"BITMAP", "VoiceHead", "", "voice_scroller.bmp", {24, 24, 24, 24}, ScrollerHead(), {}}};
  Append(s.pictures, ButtonPictures("VoicePlay", pictures, Glyph::Play, {0, 0, 48, 36}));
  Append(s.pictures, ButtonPictures("VoiceStop", pictures, Glyph::Stop, {0, 36, 48, 36}));
  // Each key becomes a picture named "Voice" plus the key, such as "VoiceT_VG_SPEED", and is also
  // its TEXT, so the wording comes from the matching entry in VoiceTexts.
  const char* labels[] = {"T_VG_TEXT", "T_VG_VOICES", "T_VG_SPEED", "T_VG_TUNE", "T_VG_VOLUME"};
  for (const char* label : labels) {
    s.pictures.push_back({"BITMAP",
                          std::string("Voice") + label,
                          "RGBBrush",
                          "&H2A2620",
                          {},
                          {},
                          {{"TEXT", label}, {"SIZE", "11"}}});
  }

  // The background is pushed first, so it is elements.back() on the next line.
  s.elements.push_back(Plain("VG_BACKGROUND", {0, 0, kVoiceWindow.width, kVoiceWindow.height},
                             {{"PASSIVE", "VoiceBack"}}, "BUTTON notouch"));
  // Index 1 is the ORDER entry that Plain places second; the background alone is switched to
  // "first".
  s.elements.back().attributes[1].second = "first";
  s.elements.push_back(
      Plain("VG_PLAY", {40, 36, 48, 36}, ButtonSources("VoicePlay"), "BUTTON on off", "Q_PLAY"));
  s.elements.push_back(
      Plain("VG_STOP", {96, 36, 48, 36}, ButtonSources("VoiceStop"), "BUTTON push", "Q_STOP"));
  s.elements.push_back(
      Plain("VG_LABEL_TEXT", {40, 88, 320, 24}, {{"PASSIVE", "VoiceT_VG_TEXT"}}, "BUTTON notouch"));
  s.elements.push_back(Surface("VG_TEXTFELD", "TEXTEDIT", {40, 116, 760, 300}, "Q_VG_TEXT",
                               {{"Multiline", "TRUE"},
                                {"ALIGNMENT", "left"},
                                {"BACKCOLOR", "&H120E0C"},
                                {"ForeColor", "&HF0ECE8"},
                                {"FONT", "DejaVu Sans"},
                                {"FontSize", "12"}}));
  s.elements.push_back(Plain("VG_LABEL_VOICES", {840, 88, 320, 24},
                             {{"PASSIVE", "VoiceT_VG_VOICES"}}, "BUTTON notouch"));
  s.elements.push_back(Surface("VG_VOICELIST", "LISTBOX", {840, 116, 320, 300}, "Q_VG_VOICES",
                               {{"BACKCOLOR", "&H120E0C"},
                                {"ForeColor", "&HF0ECE8"},
                                {"FONT", "DejaVu Sans"},
                                {"FontSize", "11"}}));
  // The bar sits just right of the list (which ends at x 1160), with the same top and height, and
  // starts at 1000, the top of its range.
  s.elements.push_back(
      VoiceScroller("VG_VOICELIST_SCROLL_BG", {1168, 116, 24, 300}, true, 1000, "Q_VG_VOICES"));
  const std::pair<const char*, const char*> values[] = {
      {"VG_SPEED", "T_VG_SPEED"}, {"VG_TUNE", "T_VG_TUNE"}, {"VG_VOLUME", "T_VG_VOLUME"}};
  int top = 448;
  // Each value gets a label and a horizontal scroller on one row; rows start at 448 and step by
  // 40, giving tops 448, 488 and 528.
  for (const auto& [name, label] : values) {
    // name + 3 skips the "VG_" prefix, so "VG_SPEED" gives the label "VG_LABEL_SPEED".
    s.elements.push_back(Plain(std::string("VG_LABEL_") + (name + 3), {40, top, 160, 24},
                               {{"PASSIVE", std::string("Voice") + label}}, "BUTTON notouch"));
    s.elements.push_back(VoiceScroller(name, {208, top, 320, 24}, false, 500, "Q_VG_VALUE"));
    top += 40;
  }
  return s;
}

// Each entry is a key with its English and German text. The T_ keys are the label texts and the Q_
// keys the quick tips used by VoiceScene; the K_ keys are not used by that scene.
std::vector<TextEntry> VoiceTexts() {
  return {
      {"T_VG_TEXT", "Text to speak", "Gesprochener Text"},
      {"T_VG_VOICES", "Voices", "Stimmen"},
      {"T_VG_SPEED", "Speed", "Tempo"},
      {"T_VG_TUNE", "Tune", "Tonhöhe"},
      {"T_VG_VOLUME", "Volume", "Lautstärke"},
      {"Q_VG_TEXT", "The text the voice speaks", "Der Text, den die Stimme spricht"},
      {"Q_VG_VOICES", "Pick a voice", "Eine Stimme wählen"},
      {"Q_VG_VALUE", "Speed, tune and volume of the voice",
       "Tempo, Tonhöhe und Lautstärke der Stimme"},
      {"K_LOAD_TEXT", "Load text", "Text laden"},
      {"K_SAVE_TEXT", "Save text", "Text speichern"},
      {"K_EDIT_SAMPLE", "Edit in the FX studio", "Im FX-Studio bearbeiten"},
  };
}

}  // namespace korvan::skingen
