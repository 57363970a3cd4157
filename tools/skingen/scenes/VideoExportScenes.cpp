// The video export's two boxes: "VIDEOEXPORT" (target file, summary, start)
// and "VIDEOEXPORTADVANCED" (encoder or profile list, size, frame rate,
// sound). Each is a window of its own over the screens; the advanced box
// lies below the export box, both shown together.
#include <QColor>
#include <algorithm>
#include <string>

#include "skingen/Scenes.h"
#include "skingen/SkinPainters.h"

namespace korvan::skingen {
namespace {

// Top and bottom colours of the gradient that both boxes' back pictures are painted with.
const QColor kVideoBoxTop(0x34, 0x3A, 0x46);
const QColor kVideoBoxBottom(0x20, 0x24, 0x2C);
// The brush for every label picture and for VideoHidden, so hidden elements show the box's own
// colour.
constexpr const char* kVideoBoxBrush = "&H2C2420";
constexpr const char* kVideoTitleBrush = "&H302820";

// Both boxes share this width, so they stack in one centred column.
constexpr int kVideoWidth = 560;
constexpr int kVideoExportHeight = 272, kVideoAdvancedHeight = 352;
// The settings box starts 16 pixels below the export box: 120 + 272 + 16 = 408, ending at 760.
constexpr int kVideoExportTop = 120, kVideoAdvancedTop = kVideoExportTop + kVideoExportHeight + 16;

ElementSpec VideoElement(const char* group, const std::string& name, const char* subtyp, Rect at,
                         Attributes sources, Attributes specials = {}, Attributes values = {}) {
  // Attributes hold only SUBTYP and then ORDER. Any element made here with nothing appended keeps
  // ORDER as its last attribute, which the scene functions rely on for their backgrounds.
  return {group,
          name,
          {{"SUBTYP", subtyp}, {"ORDER", "second"}},
          at,
          std::move(sources),
          {{"FUNCTIONNAME", name}},
          std::move(values),
          {},
          {},
          std::move(specials)};
}

// A picture or text that takes no press; `hidden` lets the module hide it.
ElementSpec VideoStill(const std::string& name, Rect at, const std::string& picture,
                       bool hidden = false, bool multiLine = false) {
  // A hidden still gets an INVISIBLE source as well as "invisible" in its subtype.
  Attributes sources = {{"PASSIVE", picture}};
  if (hidden) sources.push_back({"INVISIBLE", "VideoHidden"});
  Attributes specials;
  if (multiLine) specials.push_back({"multiLineText", "TRUE"});
  // Only a hidden still's subtype gains "invisible"; visible ones stay plain "notouch".
  return VideoElement("BUTTON", name, hidden ? "BUTTON notouch invisible" : "BUTTON notouch", at,
                      std::move(sources), std::move(specials));
}

ElementSpec VideoPressed(const std::string& name, const char* subtyp, Rect at,
                         const std::string& pictures, const char* quicktip, bool hidden = false) {
  // The pictures name is expanded into the button's picture sources, the same way as in the other
  // scenes.
  Attributes sources = ButtonSources(pictures);
  if (hidden) sources.push_back({"INVISIBLE", "VideoHidden"});
  ElementSpec e = VideoElement("BUTTON", name, subtyp, at, std::move(sources));
  // Appended after ORDER, so for pressed buttons the last attribute is the tooltip, not ORDER.
  e.attributes.push_back({"QUICKTIP", quicktip});
  return e;
}

// A mode button of the settings box's radio group.
ElementSpec VideoMode(const std::string& name, Rect at, const std::string& pictures,
                      const char* quicktip) {
  // "BUTTON on" keeps the mode lit after a press.
  ElementSpec e = VideoPressed(name, "BUTTON on", at, pictures, quicktip);
  // Must match the name of the radio group element in the settings scene, whose member list names
  // these two buttons.
  e.attributes.push_back({"RADIOGROUP", "VA_MODE_GROUP"});
  return e;
}

// A one-line text field in the colours of the field picture.
ElementSpec VideoField(const std::string& name, Rect at, bool hidden) {
  // Uses the VideoField picture as its passive source; the colours and font are element specials.
  Attributes sources = {{"PASSIVE", "VideoField"}};
  if (hidden) sources.push_back({"INVISIBLE", "VideoHidden"});
  return VideoElement("SURFACEELEMENT", name, "TEXTEDIT", at, std::move(sources),
                      {{"BACKCOLOR", "&H120E0C"},
                       {"FORECOLOR", "&HF0ECE8"},
                       {"FONT", "DejaVu Sans"},
                       {"FontSize", "11"}});
}

// A label is drawn by the box brush with a text, not taken from a bitmap file, hence no rectangle
// and no painter. It defaults to left-aligned, size 12.
PictureSpec VideoLabel(const std::string& name, const char* key, Attributes more = {}) {
  Attributes text = {{"TEXT", key}, {"SIZE", "12"}, {"ALIGNMENT", "Left"}};
  // A further attribute of the same name replaces the default: an XML
  // element holds each attribute once.
  for (auto& [name, value] : more) {
    // A linear search, since more holds only a few entries. For example, VideoCodecText's SIZE 11
    // replaces the 12, while VideoSummary's COLOR has no match and is appended.
    const auto same = std::find_if(text.begin(), text.end(),
                                   [&](const auto& attribute) { return attribute.first == name; });
    if (same != text.end()) {
      same->second = std::move(value);
    } else {
      text.emplace_back(name, std::move(value));
    }
  }
  // "RGBBrush" with the box brush as its source, as with VideoHidden.
  return {"BITMAP", name, "RGBBrush", kVideoBoxBrush, {}, {}, std::move(text)};
}

// Builds the window, mask, default text and the four pictures both boxes share. Each scene
// function then adds its own pictures and elements.
SceneSpec VideoBox(const char* name, const char* file, const char* windowName, int top, int height,
                   const char* title) {
  SceneSpec s;
  s.name = name;
  s.file = file;
  // Centred in a 1280-pixel width: (1280 − 560) / 2 = 360.
  s.window = {(1280 - kVideoWidth) / 2, top, kVideoWidth, height};
  s.windowName = windowName;
  s.specials = {{"PARENT", "FALSE"}, {"FREEMOVEABLE", "true"}};
  // For example, "VIDEOEXPORT_mask", painted with the rounded window shape.
  s.mask = std::string(name) + "_mask";
  s.maskPaint = RoundedWindow();
  s.defaultSubtyp = "Bitmap";
  s.defaultText = {{"FONT", "DejaVu Sans"}, {"SIZE", "13"},      {"COLOR", "&HF0ECE8"},
                   {"ALIGNMENT", "center"}, {"STYLE", "normal"}, {"ORIENTATION", "horizontal"}};
  // Picture names start with the scene name, so the backgrounds are "VIDEOEXPORTBack" and
  // "VIDEOEXPORTADVANCEDBack", as the background elements expect. The back file drops the file's
  // last four characters: "videoexport.xml" becomes "videoexport_back.bmp".
  const std::string prefix = name;
  s.pictures = {
      {"BITMAP",
       prefix + "Back",
       "",
       std::string(file).substr(0, std::string(file).size() - 4) + "_back.bmp",
       {0, 0, kVideoWidth, height},
       Background(kVideoBoxTop, kVideoBoxBottom, 0),
       {}},
      {"BITMAP",
       prefix + "Title",
       "RGBBrush",
       kVideoTitleBrush,
       {},
       {},
       {{"TEXT", title}, {"STYLE", "bold"}}},
      {"BITMAP", "VideoHidden", "RGBBrush", kVideoBoxBrush, {}, {}, {}},
      {"BITMAP", "VideoField", "", "video_parts.bmp", {0, 0, 400, 28}, DisplayField(), {}},
  };
  // VideoHidden and VideoField get the same names in both scenes; VideoField occupies the top 28
  // rows of video_parts.bmp.
  return s;
}

}  // namespace

SceneSpec VideoExportScene() {
  SceneSpec s = VideoBox("VIDEOEXPORT", "videoexport.xml", "Korvan Video Export", kVideoExportTop,
                         kVideoExportHeight, "T_VE_TITLE");
  // The buttons' pictures are stacked down video_buttons.bmp in 32-pixel rows: close, browse,
  // settings, start.
  Append(s.pictures,
         ButtonPictures("VideoClose", "video_buttons.bmp", Glyph::Close, {0, 0, 36, 32}));
  Append(s.pictures, ButtonPictures("VideoBrowse", "video_buttons.bmp", Glyph::None,
                                    {0, 32, 112, 32}, {{"TEXT", "T_VE_BROWSE"}, {"SIZE", "12"}}));
  Append(s.pictures, ButtonPictures("VideoAdvanced", "video_buttons.bmp", Glyph::None,
                                    {0, 64, 112, 32}, {{"TEXT", "T_VE_ADVANCED"}, {"SIZE", "12"}}));
  Append(s.pictures, ButtonPictures("VideoStart", "video_buttons.bmp", Glyph::None,
                                    {0, 96, 112, 32}, {{"TEXT", "T_VE_START"}, {"SIZE", "12"}}));
  // Both labels use the T_VE_INFO key; the summary differs only in its dimmer colour.
  s.pictures.push_back(VideoLabel("VideoInfo", "T_VE_INFO"));
  s.pictures.push_back(VideoLabel("VideoSummary", "T_VE_INFO", {{"COLOR", "&HC8C0B8"}}));
  // The background comes first, with the title left of the close button and the settings and start
  // buttons 52 pixels above the lower edge.
  s.elements = {
      VideoElement("BUTTON", "VE_BACKGROUND", "BUTTON notouch",
                   {0, 0, kVideoWidth, kVideoExportHeight}, {{"PASSIVE", "VIDEOEXPORTBack"}}),
      VideoStill("VE_TITLE", {0, 0, kVideoWidth - 48, 32}, "VIDEOEXPORTTitle"),
      VideoPressed("VE_CLOSE", "BUTTON", {kVideoWidth - 44, 0, 36, 32}, "VideoClose", "Q_VE_CLOSE"),
      VideoStill("VE_INFO_TEXT", {24, 44, kVideoWidth - 48, 24}, "VideoInfo"),
      VideoField("VE_PATH", {24, 72, 392, 28}, false),
      VideoPressed("VE_BROWSE", "BUTTON", {424, 70, 112, 32}, "VideoBrowse", "Q_VE_BROWSE"),
      VideoStill("VE_TEXT", {24, 112, kVideoWidth - 48, 96}, "VideoSummary", false, true),
      VideoPressed("VE_ADVANCED", "BUTTON", {24, kVideoExportHeight - 52, 112, 32}, "VideoAdvanced",
                   "Q_VE_ADVANCED"),
      VideoPressed("VE_START", "BUTTON", {kVideoWidth - 136, kVideoExportHeight - 52, 112, 32},
                   "VideoStart", "Q_VE_START"),
  };
  // VE_BACKGROUND comes from VideoElement with nothing appended, so its last attribute is ORDER,
  // changed here from "second" to "first".
  s.elements.front().attributes.back().second = "first";  // the background under all
  return s;
}

// The settings box: mode buttons, a list with its scroller on the left, and a settings column on
// the right.
SceneSpec VideoExportAdvancedScene() {
  SceneSpec s = VideoBox("VIDEOEXPORTADVANCED", "videoexportadvanced.xml", "Korvan Video Settings",
                         kVideoAdvancedTop, kVideoAdvancedHeight, "T_VA_TITLE");
  // A file of its own, video_abuttons.bmp, with rows at 0, 32, 64, 96 and 128.
  Append(s.pictures,
         ButtonPictures("VideoAClose", "video_abuttons.bmp", Glyph::Close, {0, 0, 36, 32}));
  Append(s.pictures, ButtonPictures("VideoMode1", "video_abuttons.bmp", Glyph::None,
                                    {0, 32, 112, 32}, {{"TEXT", "T_VA_VIDEO"}, {"SIZE", "12"}}));
  Append(s.pictures, ButtonPictures("VideoMode2", "video_abuttons.bmp", Glyph::None,
                                    {0, 64, 112, 32}, {{"TEXT", "T_VA_MEDIA"}, {"SIZE", "12"}}));
  // The OK button reuses the export box's T_VE_START text.
  Append(s.pictures, ButtonPictures("VideoOk", "video_abuttons.bmp", Glyph::None, {0, 96, 112, 32},
                                    {{"TEXT", "T_VE_START"}, {"SIZE", "12"}}));
  Append(s.pictures, ButtonPictures("VideoSound", "video_abuttons.bmp", Glyph::None,
                                    {0, 128, 32, 32}, {{"TEXT", "T_VA_ON"}, {"SIZE", "11"}}));
  // The track is 24 × 200, the list scroller's size; the head lies beside it in the same file.
  s.pictures.push_back(
      {"BITMAP", "VideoTrack", "", "video_scroller.bmp", {0, 0, 24, 200}, ScrollerTrack(), {}});
  s.pictures.push_back(
      {"BITMAP", "VideoHead", "", "video_scroller.bmp", {24, 0, 24, 24}, ScrollerHead(), {}});
  // Taken from video_parts.bmp directly below VideoField's 28-pixel row.
  s.pictures.push_back({"BITMAP",
                        "VideoGroup",
                        "",
                        "video_parts.bmp",
                        {0, 28, 200, 40},
                        RoundedShape(QColor(0x2C, 0x24, 0x20), QColor(0x3A, 0x32, 0x2C)),
                        {}});
  s.pictures.push_back(VideoLabel("VideoEncoder", "T_VA_ENCODER"));
  s.pictures.push_back(VideoLabel("VideoProfile", "T_VA_DETAILS", {{"STYLE", "bold"}}));
  s.pictures.push_back(VideoLabel("VideoWidth", "V_WIDTH_ADVANCED"));
  s.pictures.push_back(VideoLabel("VideoHeight", "V_HEIGHT_ADVANCED"));
  s.pictures.push_back(VideoLabel("VideoFrames", "V_FRAMES_ADVANCED"));
  s.pictures.push_back(VideoLabel("VideoSoundText", "T_VA_AUDIO"));
  // Three labels share T_VA_PROFILE and differ only in colour or size.
  s.pictures.push_back(VideoLabel("VideoCodec", "T_VA_PROFILE", {{"COLOR", "&H248AF0"}}));
  s.pictures.push_back(VideoLabel("VideoCodecText", "T_VA_PROFILE", {{"SIZE", "11"}}));
  s.pictures.push_back(VideoLabel("VideoColours", "T_VA_COLOURS", {{"COLOR", "&HC8C0B8"}}));

  // The fields sit at right + 128 = 440 and, 96 wide, end at 536, 24 pixels from the box's right
  // edge.
  const int right = 312;  // the settings column
  // The group plate at {16, 44, 240, 40} frames both mode buttons. The list ends at x 224 and its
  // scroller sits at 232, starting at 1000. Every settings-column element except
  // VA_CODEC_PROFILE_TEXT01 starts hidden, showing the VideoHidden picture.
  s.elements = {
      VideoElement("BUTTON", "VA_BACKGROUND", "BUTTON notouch",
                   {0, 0, kVideoWidth, kVideoAdvancedHeight},
                   {{"PASSIVE", "VIDEOEXPORTADVANCEDBack"}}),
      VideoStill("VA_TITLE", {0, 0, kVideoWidth - 48, 32}, "VIDEOEXPORTADVANCEDTitle"),
      VideoPressed("VA_CLOSE", "BUTTON", {kVideoWidth - 44, 0, 36, 32}, "VideoAClose",
                   "Q_VA_CLOSE"),
      VideoStill("VA_SCENEGROUP", {16, 44, 240, 40}, "VideoGroup"),
      VideoMode("VA_VIDEOEXPORT", {20, 48, 112, 32}, "VideoMode1", "Q_VA_VIDEO"),
      VideoMode("VA_MEDIAEXPORT", {140, 48, 112, 32}, "VideoMode2", "Q_VA_MEDIA"),
      // One of the two modes is lit at a time.
      {"SURFACEELEMENT",
       "VA_MODE_GROUP",
       {{"SUBTYP", "RADIOGROUP"}, {"ORDER", "last"}},
       {0, 0, 0, 0},
       {},
       {{"FUNCTIONNAME", "VA_MODE_GROUP"}},
       {},
       {},
       {},
       {{"member01", "VA_VIDEOEXPORT"}, {"member02", "VA_MEDIAEXPORT"}}},
      VideoStill("VA_KOMPRESSOR_TEXT", {24, 92, 232, 24}, "VideoEncoder"),
      VideoElement("SURFACEELEMENT", "VA_LIST", "LISTBOX", {24, 120, 200, 200},
                   {{"PASSIVE", "VideoField"}},
                   {{"BACKCOLOR", "&H120E0C"},
                    {"ForeColor", "&HF0ECE8"},
                    {"FONT", "DejaVu Sans"},
                    {"FontSize", "11"},
                    {"INTEGRALITEM", "TRUE"}}),
      {"SCROLLER",
       "VA_LIST_SCROLL_BG",
       {{"SUBTYP", "scroller"}, {"QUICKTIP", "Q_VA_SCROLL"}, {"ORDER", "second"}},
       {232, 120, 24, 200},
       {{"SCROLLERBACKGROUND", "VideoTrack"}, {"SCROLLERHEAD", "VideoHead"}},
       {{"FUNCTIONNAME", "VA_LIST_SCROLL_BG"}},
       {{"ORIENTATION", "vertical"},
        {"MIN", "0"},
        {"MAX", "1000"},
        {"MED", "500"},
        {"STARTWERT", "1000"},
        {"POINTERWIDTH", "24"},
        {"POINTERHEIGHT", "24"},
        {"SCROLLHEADMINSIZE", "24"}},
       {},
       {},
       {}},
      VideoStill("VA_INVISIBLE", {right, 236, 224, 28}, "VideoColours", true),
      VideoStill("VA_WIDTH_TEXT", {right, 76, 120, 28}, "VideoWidth", true),
      VideoField("VA_WIDTH", {right + 128, 76, 96, 28}, true),
      VideoStill("VA_HEIGHT_TEXT", {right, 112, 120, 28}, "VideoHeight", true),
      VideoField("VA_HEIGHT", {right + 128, 112, 96, 28}, true),
      VideoStill("VA_FRAMERATE_TEXT", {right, 148, 120, 28}, "VideoFrames", true),
      VideoField("VA_FRAMERATE", {right + 128, 148, 96, 28}, true),
      VideoStill("VA_AUDIO_TEXT", {right, 184, 120, 32}, "VideoSoundText", true),
      VideoPressed("VA_AUDIOCHECKBOX", "BUTTON on off invisible", {right + 128, 184, 32, 32},
                   "VideoSound", "Q_VA_AUDIO", true),
      VideoStill("VA_CODEC_PROFILE_TEXT01", {right, 44, 224, 24}, "VideoProfile"),
      VideoStill("VA_CODEC_PROFILE_TEXT02", {right, 76, 224, 28}, "VideoCodec", true),
      VideoStill("VA_CODEC_PROFILE_TEXT03", {right, 108, 224, 120}, "VideoCodecText", true, true),
      VideoPressed("VA_OK", "BUTTON", {kVideoWidth - 136, kVideoAdvancedHeight - 52, 112, 32},
                   "VideoOk", "Q_VA_OK"),
  };
  // As in the export box, VA_BACKGROUND's last attribute is ORDER, so it becomes "first".
  s.elements.front().attributes.back().second = "first";
  return s;
}

// Entries with a second string give the German text.
std::vector<TextEntry> VideoExportTexts() {
  return {
      {"T_VE_TITLE", "Export video", "Video exportieren"},
      {"T_VE_INFO",
       "The song's 3D animation as a video file:", "Die 3D-Animation des Songs als Videodatei:"},
      {"T_VE_BROWSE", "Browse", "Suchen"},
      {"T_VE_ADVANCED", "Settings", "Einstellungen"},
      {"T_VE_START", "Export", "Exportieren"},
      {"T_VA_TITLE", "Video settings", "Videoeinstellungen"},
      {"T_VA_VIDEO", "Video", "Video"},
      {"T_VA_MEDIA", "Media", "Medien"},
      {"T_VA_ENCODER", "Encoder or profile", "Encoder oder Profil"},
      {"T_VA_PROFILE", "Profile", "Profil"},
      {"T_VA_DETAILS", "Details", "Details"},
      {"T_VA_AUDIO", "Sound", "Ton"},
      {"T_VA_ON", "On", "An"},
      {"T_VA_COLOURS", "Colours: 24 bit", "Farben: 24 Bit"},
      {"V_WIDTH_ADVANCED", "Width", "Breite"},
      {"V_HEIGHT_ADVANCED", "Height", "Höhe"},
      {"V_FRAMES_ADVANCED", "Frame rate", "Bildrate"},
      {"V_COLOR_ADVANCED", "Colours", "Farben"},
      {"M_ESC_VIDEOEXPORT_TITLE", "Exporting the video", "Das Video wird exportiert"},
      {"M_ESC_VIDEOEXPORT_TEXT", "Esc ends the video early.", "Esc beendet das Video vorzeitig."},
      {"Q_VE_CLOSE", "Close", "Schließen"},
      {"Q_VE_BROWSE", "Choose the video file", "Videodatei wählen"},
      {"Q_VE_ADVANCED", "Size, frame rate, sound and encoder", "Größe, Bildrate, Ton und Encoder"},
      {"Q_VE_START", "Export the video now", "Video jetzt exportieren"},
      {"Q_VA_CLOSE", "Back to the export", "Zurück zum Export"},
      {"Q_VA_VIDEO", "A video with an encoder", "Ein Video mit einem Encoder"},
      {"Q_VA_MEDIA", "A video with a profile of the media encoder",
       "Ein Video mit einem Profil des Medien-Encoders"},
      {"Q_VA_SCROLL", "Scroll the list", "Liste blättern"},
      {"Q_VA_AUDIO", "The song's sound in the video", "Der Ton des Songs im Video"},
      {"Q_VA_OK", "Back and export at once", "Zurück und gleich exportieren"},
  };
}

}  // namespace korvan::skingen
