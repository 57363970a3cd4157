// The effects studio's screen: its background, the time-and-tune pad, on
// which one slider sets the time (X) and the tune (Y) of the sample, and the
// wave editor.
#include <QColor>

#include "skingen/Scenes.h"
#include "skingen/SkinPainters.h"
#include "skingen/elements/StripElements.h"
#include "skingen/elements/ValueElements.h"
#include "skingen/elements/WaveEditors.h"

namespace korvan::skingen {
namespace {
constexpr Rect kFxWindow = {16, 192, 1248, 300};
constexpr Rect kFxPad = {40, 40, 240, 240};
constexpr Rect kFxSlider = {0, 0, 24, 24};
constexpr Rect kFxWaveEditor = {320, 40, 896, 220};
}  // namespace

SceneSpec FxBoxScene() {
  SceneSpec s;
  s.name = "FXBOX";
  s.file = "fxbox.xml";
  s.window = kFxWindow;
  s.windowName = "Korvan FX Studio";
  s.defaultSubtyp = "Bitmap";
  s.defaultText = {{"FONT", "DejaVu Sans"}, {"SIZE", "12"},    {"COLOR", "&HF0ECE8"},
                   {"ALIGNMENT", "center"}, {"STYLE", "bold"}, {"ORIENTATION", "horizontal"}};
  s.pictures = {
      {"BITMAP",
       "FxBack",
       "",
       "fx_back.bmp",
       {0, 0, kFxWindow.width, kFxWindow.height},
       Background(QColor(0x30, 0x34, 0x3E), QColor(0x1A, 0x1C, 0x22), 16),
       {}},
      {"BITMAP",
       "FxPad",
       "",
       "fx_pad.bmp",
       {0, 0, kFxPad.width, kFxPad.height},
       Background(QColor(0x22, 0x26, 0x2E), QColor(0x14, 0x16, 0x1A), 24),
       {}},
      SliderPicture("FxPadSlider", "fx_slider.bmp", kFxSlider),
  };
  s.elements.push_back({"BUTTON",
                        "FX_BACKGROUND",
                        {{"SUBTYP", "BUTTON notouch"}, {"ORDER", "first"}},
                        {0, 0, kFxWindow.width, kFxWindow.height},
                        {{"PASSIVE", "FxBack"}},
                        {{"FUNCTIONNAME", "FX_BACKGROUND"}},
                        {},
                        {},
                        {},
                        {}});
  // Time 0 to 1000, tune -12 to 12 semitones; the slider starts in the middle.
  s.elements.push_back(SliderPad("FX_TIMEANDTUNE", kFxPad, "FxPadSlider", kFxSlider,
                                 {0, 1000, -12, 12, 500, 0}, "FxPad"));
  // The lights of the effect groups (EQ, echo and power, vocoder, time and
  // tune); the studio has no light 03.
  int light = 0;
  for (const char* name :
       {"FX_LED_ACTIVE01", "FX_LED_ACTIVE02", "FX_LED_ACTIVE04", "FX_LED_ACTIVE05"}) {
    AddStrip(s, name, {kFxWindow.width - 124 + 28 * light++, 12, 16, 16}, 13, "FxLed");
  }
  // The wave editor with the intro's jingle until a sample is loaded.
  AddWaveEditor(s, "FX_WAVEEDITOR", kFxWaveEditor,
                {true, "logo.wav", {"&H40C8F0", "&H2A6E8C", "&H1C1814"}, ""});
  AddFxStudioControls(s);
  return s;
}

}  // namespace korvan::skingen
