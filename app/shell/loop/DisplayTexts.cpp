// The main screen's display (name, bar and time fields with their labels):
// one set of texts per display mode, put into the fields when the screen
// changes its mode.
#include <optional>
#include <string>

#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/forms/Forms.h"
#include "shell/scenes/OrganizerSupport.h"
#include "shell/scenes/RQSceneOrganizer.h"

namespace korvan {

using namespace organizer;

namespace {

// The display mode of a screen; 0 for a screen without one.
int32_t DisplayMode(const std::string& screen) {
  if (Is(screen, kMain) || Is(screen, kMixer) || Is(screen, kAnimator) || Is(screen, kDrumPads) ||
      Is(screen, kDrumMatrix)) {
    return 1;
  }
  if (Is(screen, kFxBox)) return 2;
  if (Is(screen, kRecordingStudio)) return 3;
  if (Is(screen, kVoiceGenerator)) return 4;
  if (Is(screen, kHyperGenerator)) return 5;
  if (Is(screen, kBassGenerator)) return 6;
  if (Is(screen, kNoiseGenerator)) return 7;
  return 0;
}

// The catalogue name of the sound at a bar of a generator's table; nothing
// for a bar outside the table or a record the catalogue does not hold.
std::optional<std::string> SoundName(const std::array<int32_t, UniMatrix::kSoundBars + 1>& table,
                                     int32_t bar) {
  if (bar < 0 || bar > UniMatrix::kSoundBars) return std::nullopt;
  return Need(UniMatrix::catalogue, "sample catalogue").DisplayName(table[size_t(bar)]);
}

// The generator's sound under the current bar, else the one chosen last; the
// name stays as it was when a lookup fails.
void GeneratorName(const std::array<int32_t, UniMatrix::kSoundBars + 1>& table, std::string& name) {
  Step([&] {
    const std::optional<std::string> atBar = SoundName(table, UniMatrix::currentBar);
    if (!atBar) return;
    if (!atBar->empty()) {
      name = *atBar;
    } else if (const std::optional<std::string> last = SoundName(table, 0)) {
      name = *last;
    }
  });
}

// The field or label gets the text and is redrawn.
void Show(int32_t element, const std::string& text) {
  Step([&] { Skin().SetText(element, text, "", ""); });
  Step([&] { Skin().RefreshElement(element); });
}

}  // namespace

void RQSceneOrganizer::ShowDisplayLabels(const std::string& screen) {
  struct Labels {
    const char* name;
    const char* bar;
    const char* time;
  };
  Labels labels;
  if (DisplayMode(screen) == 1) {
    labels = {"T_DISPLAY_NAME_MIX", "T_DISPLAY_TAKT_PLAY", "T_DISPLAY_TIME_MIX"};
  } else if (Is(screen, kHyperGenerator) || Is(screen, kBassGenerator)) {
    labels = {"T_DISPLAY_NAME_SAM", "T_DISPLAY_TAKT_PLAY", "T_DISPLAY_TIME_MIX"};
  } else if (Is(screen, kNoiseGenerator)) {
    labels = {"T_DISPLAY_NAME_MIX", "", "T_DISPLAY_TIME_SET"};
  } else if (Is(screen, kFxBox)) {
    labels = {"T_DISPLAY_NAME_SAM", "T_DISPLAY_TAKT_SEL", "T_DISPLAY_TIME_SAM"};
  } else if (Is(screen, kRecordingStudio)) {
    labels = {"T_DISPLAY_NAME_REC", "T_DISPLAY_TAKT_PLAY", "T_DISPLAY_TIME_REC"};
  } else if (Is(screen, kVoiceGenerator)) {
    labels = {"T_DISPLAY_NAME_TEXT", "", ""};
  } else {
    return;
  }
  const ArrangerModule& a = Arranger();
  for (const auto& [element, key] :
       {std::pair{a.DISPLAY_NAME_LAB_I, labels.name}, std::pair{a.DISPLAY_TAKT_LAB_I, labels.bar},
        std::pair{a.DISPLAY_TIME_LAB_I, labels.time}}) {
    std::string text;
    Step([&] { text = Skin().GetKonstante(key); });
    Show(element, text);
  }
}

void RQSceneOrganizer::ShowDisplayTexts(const std::string& screen) {
  Step([&] { ShowDisplayLabels(screen); });
  const int32_t mode = DisplayMode(screen);
  if (mode == m_lastDisplayMode) return;
  m_lastDisplayMode = mode;

  UniMatrix::DisplayText* texts = UniMatrix::displayTexts;
  GeneratorName(UniMatrix::hyperSoundAtBar, texts[5].nameText);
  GeneratorName(UniMatrix::bassSoundAtBar, texts[6].nameText);

  const ArrangerModule& a = Arranger();
  const bool capitals = mode == 2 || mode == 3 || mode == 5 || mode == 6;
  Show(a.DISPLAY_NAME_I, capitals ? UCase(texts[mode].nameText) : texts[mode].nameText);
  if (mode == 0) return;
  // The bar and time fields: the recording studio and the generators show
  // the song's bar (and the generators its time).
  const UniMatrix::DisplayText& bar =
      (mode == 3 || mode == 5 || mode == 6) ? texts[1] : texts[mode];
  const UniMatrix::DisplayText& time = (mode == 5 || mode == 6) ? texts[1] : texts[mode];
  Show(a.DISPLAY_TAKT_I, bar.taktText);
  Show(a.DISPLAY_TIME_I, time.timeText);
}

}  // namespace korvan
