// The sample pool of the default skin: a child scene over the lower part of
// the arranger, above the transport panel. A row of category buttons (each
// screen family's groups: the main screens', the groove screens' drums, the
// hyper and bass generators', the 3D screen's backgrounds and objects, and the
// user's own sounds), the close button, the
// sample window where the engine's archive view lies, its line scroller and
// the two context menus of the sample window. Slots of the button row that
// a screen does not use are covered by a plain plate.
#include <QColor>
#include <QPainter>
#include <QRect>

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "skingen/Scenes.h"
#include "skingen/SkinPainters.h"

namespace korvan::skingen {
namespace {

// The screens of each family of category buttons.
enum class Screens { Main, Groove, Hyper, Bass, Animator, WithSamples };

// The category buttons, each in its slot (1 to 8, left to right) on its
// family's screens; buttons of several families share a slot.
struct Category {
  const char* element;
  const char* text;
  int slot;
  Screens screens;
};
constexpr Category kCategories[] = {
    {"SP_BEATS", "T_POOL_BEATS", 1, Screens::Main},
    {"SP_BASS", "T_POOL_BASS", 2, Screens::Main},
    {"SP_KEYS", "T_POOL_KEYS", 3, Screens::Main},
    {"SP_SPHERES", "T_POOL_SPHERES", 4, Screens::Main},
    {"SP_MALE", "T_POOL_MALE", 5, Screens::Main},
    {"SP_FX", "T_POOL_FX", 6, Screens::Main},
    {"SP_EXTRA", "T_POOL_EXTRA", 7, Screens::Main},
    {"SP_MYSOUNDS", "T_POOL_MYSOUNDS", 8, Screens::WithSamples},
    {"SP_KICK", "T_POOL_KICK", 1, Screens::Groove},
    {"SP_SNARE", "T_POOL_SNARE", 2, Screens::Groove},
    {"SP_HIHAT", "T_POOL_HIHAT", 3, Screens::Groove},
    {"SP_CYMBAL", "T_POOL_CYMBAL", 4, Screens::Groove},
    {"SP_PERCUSSION", "T_POOL_PERCUSSION", 5, Screens::Groove},
    {"SP_GROOVEEXTRA", "T_POOL_GROOVEEXTRA", 6, Screens::Groove},
    {"SP_ACID", "T_POOL_ACID", 1, Screens::Hyper},
    {"SP_MELLOW", "T_POOL_MELLOW", 2, Screens::Hyper},
    {"SP_PERCUSSIVE", "T_POOL_PERCUSSIVE", 3, Screens::Hyper},
    {"SP_SAMPLES", "T_POOL_SAMPLES", 1, Screens::Bass},
    {"SP_SKYBOX", "T_POOL_SKYBOX", 1, Screens::Animator},
    {"SP_SKYWALL", "T_POOL_SKYWALL", 2, Screens::Animator},
    {"SP_FLUIDS", "T_POOL_FLUIDS", 3, Screens::Animator},
    {"SP_OUTER", "T_POOL_OUTER", 4, Screens::Animator},
    {"SP_INNER1", "T_POOL_INNER1", 5, Screens::Animator},
    {"SP_INNER2", "T_POOL_INNER2", 6, Screens::Animator},
    {"SP_TYPO", "T_POOL_TYPO", 7, Screens::Animator},
    {"SP_STARS", "T_POOL_STARS", 8, Screens::Animator},
};
constexpr int kButtons = static_cast<int>(std::size(kCategories));
constexpr int kSlots = 8;

// The scene names a family's buttons show on.
std::vector<const char*> ScenesOf(Screens screens) {
  switch (screens) {
    case Screens::Main:
      return {"MAIN", "FXBOX"};
    case Screens::Groove:
      return {"DRUMMATRIX", "DRUMPADS"};
    case Screens::Hyper:
      return {"HYPERGENERATOR"};
    case Screens::Bass:
      return {"BASSGENERATOR"};
    case Screens::Animator:
      return {"ANIMATOR"};
    case Screens::WithSamples:
      return {"MAIN", "FXBOX", "DRUMMATRIX", "DRUMPADS", "HYPERGENERATOR", "BASSGENERATOR"};
  }
  return {};
}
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
  // Raised over the screen beneath it (a scene of a higher index would
  // otherwise cover it); it is not moved, having no window mover.
  s.specials = {{"FREEMOVEABLE", "true"}};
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
       {0, kButtonHeight * (kButtons + 1), kButtonWidth, kButtonHeight},
       RoundedShape(QColor(0x30, 0x36, 0x42), QColor(0x24, 0x28, 0x30)),
       {}},
      {"BITMAP", "PoolTrack", "", "pool_scroller.bmp", {0, 0, 24, 264}, ScrollerTrack(), {}},
      {"BITMAP", "PoolHead", "", "pool_scroller.bmp", {24, 0, 24, 24}, ScrollerHead(), {}},
      {"BITMAP", "PoolIcon", "", "pool_icon.bmp", {0, 0, 48, 48}, Icon(), {}},
  };
  for (int i = 0; i < kButtons; ++i) {
    Append(s.pictures,
           ButtonPictures(std::string("Pool") + kCategories[i].element, "pool_buttons.bmp",
                          Glyph::None, {0, kButtonHeight * i, kButtonWidth, kButtonHeight},
                          {{"TEXT", kCategories[i].text}, {"SIZE", "12"}}));
  }
  Append(s.pictures, ButtonPictures("PoolClose", "pool_buttons.bmp", Glyph::Close,
                                    {0, kButtonHeight * kButtons, 36, 32}));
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
  for (int i = 0; i < kButtons; ++i) {
    const Category& c = kCategories[i];
    Attributes specials = {{"BUTTONPOS", std::to_string(c.slot)},
                           {"HIDEELEMENT", Numbered("SP_HIDE_", c.slot)}};
    int n = 1;
    for (const char* scene : ScenesOf(c.screens))
      specials.emplace_back(Numbered("SZENE", n++), scene);
    ElementSpec button{
        "BUTTON",
        c.element,
        {{"SUBTYP", "BUTTON on invisible"},
         {"QUICKTIP", "Q_POOL_CATEGORY"},
         {"ORDER", "second"},
         {"RADIOGROUP", "SP_CATEGORY_GROUP"}},
        {16 + (kButtonWidth + 8) * (c.slot - 1), kButtonTop, kButtonWidth, kButtonHeight},
        ButtonSources(std::string("Pool") + c.element),
        {{"FUNCTIONNAME", c.element}},
        {},
        {},
        {},
        std::move(specials)};
    // The module shows a slot's button for the screen beneath the pool and
    // hides the others ("invisible" lets it).
    if (c.screens != Screens::Main && c.screens != Screens::WithSamples)
      button.attributes.emplace_back("STATE", "invisible");
    s.elements.push_back(std::move(button));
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
                                {"BUTTONALL", std::to_string(kButtons)},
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
      {"T_POOL_KICK", "Kick"},
      {"T_POOL_SNARE", "Snare"},
      {"T_POOL_HIHAT", "Hi-hat"},
      {"T_POOL_CYMBAL", "Cymbal", "Becken"},
      {"T_POOL_PERCUSSION", "Percussion", "Perkussion"},
      {"T_POOL_GROOVEEXTRA", "Extra"},
      {"T_POOL_ACID", "Acid"},
      {"T_POOL_MELLOW", "Mellow", "Sanft"},
      {"T_POOL_PERCUSSIVE", "Percussive", "Perkussiv"},
      {"T_POOL_SAMPLES", "Samples"},
      {"T_POOL_SKYBOX", "Sky box", "Himmel"},
      {"T_POOL_SKYWALL", "Sky wall", "Himmelswand"},
      {"T_POOL_FLUIDS", "Fluids", "Fluide"},
      {"T_POOL_OUTER", "Outer", "Außen"},
      {"T_POOL_INNER1", "Inner 1", "Innen 1"},
      {"T_POOL_INNER2", "Inner 2", "Innen 2"},
      {"T_POOL_TYPO", "Letters", "Buchstaben"},
      {"T_POOL_STARS", "Stars", "Sterne"},
      {"Q_POOL_CATEGORY", "Sample category", "Sample-Kategorie"},
      {"Q_POOL_CLOSE", "Close the sample pool", "Sample-Pool schließen"},
      {"Q_POOL_SCROLL", "Scroll the samples", "Samples blättern"},
      {"Q_POOL_ARCHIVE", "The online sound archive", "Das Online-Klangarchiv"},
      {"Q_POOL_EXPLORER", "Files on the disk", "Dateien auf der Festplatte"},
      {"T_POOL_EXPLORER_GLYPH", "..."},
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
