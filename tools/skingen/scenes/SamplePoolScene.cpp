// The sample pool of the default skin: a child scene over the lower part of
// the arranger, above the transport panel. A row of category buttons (the
// main screens' categories and the user's own sounds), the close button, the
// sample window where the engine's archive view lies, its line scroller and
// the two context menus of the sample window. Slots of the button row that
// a screen does not use are covered by a plain plate.
#include <QColor>
#include <QPainter>
#include <QRect>

#include <cstdio>
#include <iterator>
#include <string>

#include "skingen/Scenes.h"
#include "skingen/SkinPainters.h"

namespace korvan::skingen {
namespace {

// The category buttons in their slots, left to right.
struct Category {
  const char* element;
  const char* text;
  bool everyScreen;  // shown on every screen with samples, not only the main ones
};
constexpr Category kCategories[] = {
    {"SP_BEATS", "T_POOL_BEATS", false}, {"SP_BASS", "T_POOL_BASS", false},
    {"SP_KEYS", "T_POOL_KEYS", false},   {"SP_SPHERES", "T_POOL_SPHERES", false},
    {"SP_MALE", "T_POOL_MALE", false},   {"SP_FX", "T_POOL_FX", false},
    {"SP_EXTRA", "T_POOL_EXTRA", false}, {"SP_MYSOUNDS", "T_POOL_MYSOUNDS", true},
};
constexpr int kSlots = static_cast<int>(std::size(kCategories));
constexpr Rect kWindow = {16, 496, 1248, 336};
constexpr Rect kSampleWindow = {16, 60, 1176, 264};
constexpr int kButtonWidth = 136, kButtonHeight = 36, kButtonTop = 12;
// The web archive's button under the line scroller.
constexpr int kArchiveButtonHeight = 32;

std::string Numbered(const char* prefix, int n) {
  char text[32];
  std::snprintf(text, sizeof text, "%s%02d", prefix, n);
  return text;
}

ElementSpec Surface(const std::string& name, const char* subtyp, const char* order, Rect at,
                    Attributes source, Attributes specials = {}) {
  return {"SURFACEELEMENT",
          name,
          {{"SUBTYP", subtyp}, {"ORDER", order}},
          at,
          std::move(source),
          {{"FUNCTIONNAME", name}},
          {},
          {},
          {},
          std::move(specials)};
}

}  // namespace

SceneSpec SamplePoolScene() {
  SceneSpec s;
  s.name = "SAMPLEPOOL";
  s.file = "samplepool.xml";
  s.window = kWindow;
  s.windowName = "Korvan Sample Pool";
  s.defaultSubtyp = "Bitmap";
  s.defaultText = {{"FONT", "DejaVu Sans"}, {"SIZE", "13"},    {"COLOR", "&HF0ECE8"},
                   {"ALIGNMENT", "center"}, {"STYLE", "bold"}, {"ORIENTATION", "horizontal"}};
  s.pictures = {
      {"BITMAP",
       "PoolBack",
       "",
       "pool_back.bmp",
       {0, 0, kWindow.width, kWindow.height},
       Background(QColor(0x30, 0x36, 0x42), QColor(0x1A, 0x1D, 0x23), 0),
       {}},
      {"BITMAP",
       "PoolCover",
       "",
       "pool_buttons.bmp",
       {0, kButtonHeight * (kSlots + 1), kButtonWidth, kButtonHeight},
       RoundedShape(QColor(0x30, 0x36, 0x42), QColor(0x24, 0x28, 0x30)),
       {}},
      {"BITMAP", "PoolTrack", "", "pool_scroller.bmp", {0, 0, 24, 264}, ScrollerTrack(), {}},
      {"BITMAP", "PoolHead", "", "pool_scroller.bmp", {24, 0, 24, 24}, ScrollerHead(), {}},
      {"BITMAP", "PoolIcon", "", "pool_icon.bmp", {0, 0, 48, 48}, Icon(), {}},
  };
  for (int i = 0; i < kSlots; ++i) {
    Append(s.pictures,
           ButtonPictures(std::string("Pool") + kCategories[i].element, "pool_buttons.bmp",
                          Glyph::None, {0, kButtonHeight * i, kButtonWidth, kButtonHeight},
                          {{"TEXT", kCategories[i].text}, {"SIZE", "12"}}));
  }
  Append(s.pictures, ButtonPictures("PoolClose", "pool_buttons.bmp", Glyph::Close,
                                    {0, kButtonHeight * kSlots, 36, 32}));
  Append(s.pictures, ButtonPictures("PoolArchive", "pool_archive.bmp", Glyph::None, {0, 0, 40, 32},
                                    {{"TEXT", "T_WWW_GLYPH"}, {"SIZE", "14"}}));
  Append(s.pictures,
         ButtonPictures("PoolExplorer", "pool_archive.bmp", Glyph::None, {0, 32, 40, 32},
                        {{"TEXT", "T_POOL_EXPLORER_GLYPH"}, {"SIZE", "14"}}));

  s.elements.push_back(Surface("SP_BACKGROUND", "BUTTON notouch", "first",
                               {0, 0, kWindow.width, kWindow.height}, {{"PASSIVE", "PoolBack"}}));
  // The category buttons, with consecutive element indices from SP_BEATS:
  // each names its slot, the slot's cover and the screens it shows on.
  Attributes members;
  for (int i = 0; i < kSlots; ++i) {
    const Category& c = kCategories[i];
    Attributes specials = {{"BUTTONPOS", std::to_string(i + 1)},
                           {"HIDEELEMENT", Numbered("SP_HIDE_", i + 1)},
                           {"SZENE01", "MAIN"},
                           {"SZENE02", "FXBOX"}};
    if (c.everyScreen) {
      int n = 3;
      for (const char* scene : {"DRUMMATRIX", "DRUMPADS", "HYPERGENERATOR", "BASSGENERATOR"})
        specials.emplace_back(Numbered("SZENE", n++), scene);
    }
    s.elements.push_back({"BUTTON",
                          c.element,
                          {{"SUBTYP", "BUTTON on"},
                           {"QUICKTIP", "Q_POOL_CATEGORY"},
                           {"ORDER", "second"},
                           {"RADIOGROUP", "SP_CATEGORY_GROUP"}},
                          {16 + (kButtonWidth + 8) * i, kButtonTop, kButtonWidth, kButtonHeight},
                          ButtonSources(std::string("Pool") + c.element),
                          {{"FUNCTIONNAME", c.element}},
                          {},
                          {},
                          {},
                          std::move(specials)});
    members.emplace_back(Numbered("member", i + 1), c.element);
  }
  s.elements.push_back(
      Surface("SP_CATEGORY_GROUP", "RADIOGROUP", "last", {0, 0, 0, 0}, {}, members));
  // The covers of the slots, hidden until a screen leaves a slot empty.
  for (int i = 0; i < kSlots; ++i) {
    ElementSpec cover =
        Surface(Numbered("SP_HIDE_", i + 1), "BUTTON notouch", "second",
                {16 + (kButtonWidth + 8) * i, kButtonTop, kButtonWidth, kButtonHeight},
                {{"PASSIVE", "PoolCover"}});
    cover.attributes.emplace_back("STATE", "invisible");
    s.elements.push_back(std::move(cover));
  }
  s.elements.push_back({"BUTTON",
                        "SP_CLOSE",
                        {{"SUBTYP", "BUTTON"}, {"QUICKTIP", "Q_POOL_CLOSE"}, {"ORDER", "second"}},
                        {kWindow.width - 48, 14, 36, 32},
                        ButtonSources("PoolClose"),
                        {{"FUNCTIONNAME", "SP_CLOSE"}},
                        {},
                        {},
                        {},
                        {}});
  // Pressed by the module when it re-arranges the row; shows nothing.
  s.elements.push_back(Surface("SP_TRICK", "COMMON", "last", {0, 0, 0, 0}, {}));
  // Where the archive view goes; bars of 64 pixels as in the arranger.
  s.elements.push_back(Surface("SP_SAMPLE_WINDOW", "SAMPLEPOOL", "second", kSampleWindow,
                               {{"PASSIVE", "PoolBack"}},
                               {{"BUTTONALLPOS", std::to_string(kSlots)},
                                {"BUTTONALL", std::to_string(kSlots)},
                                {"BUTTONFIRST", "SP_BEATS"},
                                {"TAKTWIDTH", "64"},
                                {"XDIV", "8"},
                                {"XEDGE", "8"},
                                {"ICONB", "48"},
                                {"ICONH", "48"},
                                {"ICON01", "PoolIcon"},
                                {"ICON02", "PoolIcon"},
                                {"CONTEXTMENU1", "SP_NORMAL_KONTEXT"},
                                {"CONTEXTMENU2", "SP_IMPORT_KONTEXT"}}));
  // The line scroller: 1000 (the top) shows the first line.
  s.elements.push_back(
      {"SCROLLER",
       "SP_SCROLL",
       {{"SUBTYP", "scroller"}, {"QUICKTIP", "Q_POOL_SCROLL"}, {"ORDER", "second"}},
       {kSampleWindow.left + kSampleWindow.width + 12, kSampleWindow.top, 24,
        kSampleWindow.height - 2 * (kArchiveButtonHeight + 8)},
       {{"SCROLLERBACKGROUND", "PoolTrack"}, {"SCROLLERHEAD", "PoolHead"}},
       {{"FUNCTIONNAME", "SP_SCROLL"}},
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
       {}});
  // The online sound archive over the sample window.
  s.elements.push_back(
      {"BUTTON",
       "SP_WWWARCHIVE",
       {{"SUBTYP", "BUTTON"}, {"QUICKTIP", "Q_POOL_ARCHIVE"}, {"ORDER", "second"}},
       {kSampleWindow.left + kSampleWindow.width + 8,
        kSampleWindow.top + kSampleWindow.height - kArchiveButtonHeight, 40, kArchiveButtonHeight},
       ButtonSources("PoolArchive"),
       {{"FUNCTIONNAME", "SP_WWWARCHIVE"}},
       {},
       {},
       {},
       {}});
  // The files of the user's disk over the sample window.
  s.elements.push_back(
      {"BUTTON",
       "SP_EXPLORER",
       {{"SUBTYP", "BUTTON"}, {"QUICKTIP", "Q_POOL_EXPLORER"}, {"ORDER", "second"}},
       {kSampleWindow.left + kSampleWindow.width + 8,
        kSampleWindow.top + kSampleWindow.height - 2 * kArchiveButtonHeight - 8, 40,
        kArchiveButtonHeight},
       ButtonSources("PoolExplorer"),
       {{"FUNCTIONNAME", "SP_EXPLORER"}},
       {},
       {},
       {},
       {}});
  // The sample window's menus: samples of the bundled library (1) and
  // samples with a file of their own (2).
  const Attributes sorts = {{"context01", "M_SORTING_NO"},
                            {"context02", "M_SORTING_ALPHABETICAL"},
                            {"context03", "M_SORT_LENGTH"},
                            {"context04", "M_SORTING_HARMONY"}};
  Attributes own = sorts;
  own.emplace_back("context05", "M_RENAME_SAMPLE");
  own.emplace_back("context06", "M_DELETE_SAMPLE");
  s.elements.push_back(
      Surface("SP_NORMAL_KONTEXT", "CONTEXTMENU", "last", {0, 0, 240, 160}, {}, sorts));
  s.elements.push_back(
      Surface("SP_IMPORT_KONTEXT", "CONTEXTMENU", "last", {0, 0, 240, 160}, {}, own));
  return s;
}

std::vector<TextEntry> SamplePoolTexts() {
  return {
      {"T_POOL_BEATS", "Beats"},
      {"T_POOL_BASS", "Bass"},
      {"T_POOL_KEYS", "Keys", "Tasten"},
      {"T_POOL_SPHERES", "Spheres", "Flächen"},
      {"T_POOL_MALE", "Vocals", "Gesang"},
      {"T_POOL_FX", "FX"},
      {"T_POOL_EXTRA", "Extra"},
      {"T_POOL_MYSOUNDS", "My sounds", "Eigene"},
      {"Q_POOL_CATEGORY", "Sample category", "Sample-Kategorie"},
      {"Q_POOL_CLOSE", "Close the sample pool", "Sample-Pool schließen"},
      {"Q_POOL_SCROLL", "Scroll the samples", "Samples blättern"},
      {"Q_POOL_ARCHIVE", "The online sound archive", "Das Online-Klangarchiv"},
      {"Q_POOL_EXPLORER", "Files on the disk", "Dateien auf der Festplatte"},
      {"T_POOL_EXPLORER_GLYPH", "..."},
      {"T_WWW_ARCHIVE", "http://localhost/korvan/archive.html"},
      {"M_SORTING_NO", "Newest first", "Neueste zuerst"},
      {"M_SORTING_ALPHABETICAL", "By name", "Nach Namen"},
      {"M_SORT_LENGTH", "By length", "Nach Länge"},
      {"M_SORTING_HARMONY", "By key", "Nach Tonart"},
      {"M_RENAME_SAMPLE", "Rename", "Umbenennen"},
      {"M_DELETE_SAMPLE", "Delete", "Löschen"},
      {"M_DELETE_SAMPLE_TEXT", "Delete the selected samples?", "Die gewählten Samples löschen?"},
  };
}

}  // namespace korvan::skingen
