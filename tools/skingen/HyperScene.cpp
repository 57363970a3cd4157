// The hyper generator's screen: its background, play and stop, and the beat
// strip of sixteen lights that runs while it plays.
#include <QColor>

#include "skingen/Scenes.h"
#include "skingen/SkinPainters.h"
#include "skingen/ValueElements.h"

namespace korvan::skingen {
namespace {
constexpr Rect kHyperWindow = {16, 192, 1248, 300};
constexpr Rect kHyperStrip = {160, 40, 16 * 40, 28};
}  // namespace

SceneSpec HyperScene() {
  SceneSpec s;
  s.name = "HYPERGENERATOR";
  s.file = "hypergenerator.xml";
  s.window = kHyperWindow;
  s.windowName = "Korvan Hyper";
  s.defaultSubtyp = "Bitmap";
  s.defaultText = {{"FONT", "DejaVu Sans"}, {"SIZE", "12"},    {"COLOR", "&HF0ECE8"},
                   {"ALIGNMENT", "center"}, {"STYLE", "bold"}, {"ORIENTATION", "horizontal"}};
  s.pictures = {{"BITMAP",
                 "HyperBack",
                 "",
                 "hyper_back.bmp",
                 {0, 0, kHyperWindow.width, kHyperWindow.height},
                 Background(QColor(0x2E, 0x34, 0x40), QColor(0x18, 0x1B, 0x21), 16),
                 {}}};
  Append(s.pictures, ButtonPictures("HyperPlay", "hyper_buttons.bmp", Glyph::Play, {0, 0, 48, 36}));
  Append(s.pictures,
         ButtonPictures("HyperStop", "hyper_buttons.bmp", Glyph::Stop, {0, 36, 48, 36}));
  Append(s.pictures, BeatLightPictures("HyperLight", "hyper_buttons.bmp", {0, 72, 40, 28}));

  s.elements.push_back({"BUTTON",
                        "HG_BACKGROUND",
                        {{"SUBTYP", "BUTTON notouch"}, {"ORDER", "first"}},
                        {0, 0, kHyperWindow.width, kHyperWindow.height},
                        {{"PASSIVE", "HyperBack"}},
                        {{"FUNCTIONNAME", "HG_BACKGROUND"}},
                        {},
                        {},
                        {},
                        {}});
  const auto transport = [](const char* name, const char* pictures, int left, const char* tip) {
    return ElementSpec{"BUTTON",
                       name,
                       {{"SUBTYP", "BUTTON push"}, {"ORDER", "second"}, {"QUICKTIP", tip}},
                       {left, 36, 48, 36},
                       ButtonSources(pictures),
                       {{"FUNCTIONNAME", name}},
                       {},
                       {},
                       {},
                       {}};
  };
  s.elements.push_back(transport("HG_PLAY", "HyperPlay", 40, "Q_PLAY"));
  s.elements.push_back(transport("HG_STOP", "HyperStop", 96, "Q_STOP"));
  Append(s.elements, BeatStrip("HG_TAKTLEISTE", kHyperStrip, 16, "HyperLight"));
  return s;
}

}  // namespace korvan::skingen
