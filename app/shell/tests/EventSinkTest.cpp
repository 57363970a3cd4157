// The event sink: what it drops and passes on, the generic events (hover
// captions, effect presets, text fields, pads) and the step-matrix cells.
#include <limits>

#include "ShellSupport.h"
#include "shell/handlers/EventValues.h"
#include "shell/seams/RQCommunicationObject.h"

namespace korvan::test {
namespace {

using Lines = std::vector<std::string>;

// Fixture around one RQCommunicationObject. Event feeds the generic entry Universalereignis, and
// Combo shapes the arguments of a combo box event.
class EventSinkTest : public ShellTest {
 protected:
  // Passes the event word and values straight to the sink. The tests expect the returned any to be
  // empty.
  std::any Event(const std::string& word, EventArgs values) {
    return sink.Universalereignis(word, values);
  }
  // A combo box folding up: its element in value0, the list index in value4.
  void Combo(int32_t element, std::any entry) {
    // The three empty strings pad values 1 to 3, so the list entry lands at index 4, where the
    // sink reads it.
    Event("COMBOBOXEVENT", {element, std::string(), std::string(), std::string(), entry});
  }
  RQCommunicationObject sink;
};

// The wave editors' scroll report is dropped in any letter case and with or without a scroll
// value. Any other command reaches the sample editor unchanged, and a missing scroll value shows
// as [].
TEST_F(EventSinkTest, ScrollReportsOfTheWaveEditorsAreDroppedOtherCommandsPassUnchanged) {
  sink.RQBefehl("Scroll", "we_scrollposchanged", "FX_WAVEEDITOR", 4, std::string("7"));
  sink.RQBefehl("Scroll", "WE_ScrollPosCHANGED", "FX_WAVEEDITOR", 4, std::nullopt);
  EXPECT_EQ(Take(), Lines{});
  sink.RQBefehl("Scroll", "WE_ScrollPos", "FX_WAVEEDITOR", 4, std::string("7"));
  sink.RQBefehl("Push", "x", "FX_PLAY", 5, std::nullopt);
  EXPECT_EQ(Take(), (Lines{"sampleEditor.TakeCommand Scroll=WE_ScrollPos FX_WAVEEDITOR#4 [7]",
                           "sampleEditor.TakeCommand Push=x FX_PLAY#5 []"}));
}

// A drag over at (0, 0) changes nothing and logs nothing. At (0, 5) the effect is set to 0, the
// data goes to the drag image, and the image is loaded. The double space in the expected line
// comes from the data's empty text.
TEST_F(EventSinkTest, DragOverAtTheOriginIsNotPassedOn) {
  platform::win::DataObject data;
  int32_t effect = 1;
  sink.OLEDragOverEvent(data, effect, 1, 0, 0.0f, 0.0f, 2, "MAIN", 1);
  EXPECT_EQ(effect, 1);
  EXPECT_EQ(Take(), Lines{});
  sink.OLEDragOverEvent(data, effect, 1, 0, 0.0f, 5.0f, 2, "MAIN", 1);
  EXPECT_EQ(effect, 0);
  EXPECT_EQ(Take(), (Lines{"drag.TakeData  effect 0", "drag.Load"}));
  sink.OLEDragDropEvent(data, effect, 1, 0, 5.0f, 5.0f, "MAIN", 1);  // nothing to do
  EXPECT_EQ(Take(), Lines{});
}

// Key code and shift must both fit a signed 16-bit value. 'E' plus 65536, shift 65536, -40000 and
// shift -32769 are all dropped. 'E' drives pad 1, 32767 fits but logs nothing, and a key up is
// ignored while a dialog is open.
TEST_F(EventSinkTest, KeyEventsBeyondSixteenBitsAreLostKeyUpsWaitForTheDialog) {
  struct Case {
    int32_t key, shift;
    bool handled;
  };
  const Case cases[] = {{'E', 0, true},     {'E' + 65536, 0, false}, {'E', 65536, false},
                        {-40000, 0, false}, {'E', -32769, false},    {32767, 0, false}};
  for (const Case& c : cases) {
    sink.KeyDownEvent(c.key, c.shift);
    EXPECT_EQ(Take(), c.handled ? Lines{"drumPads.MakeDrumActive 1"} : Lines{}) << c.key;
    sink.KeyUpEvent(c.key, c.shift);
    EXPECT_EQ(Take(), c.handled ? Lines{"drumPads.MakeDrumPassive 1"} : Lines{}) << c.key;
  }
  UniMatrix::dialogOpen = true;
  sink.KeyUpEvent('E', 0);
  EXPECT_EQ(Take(), Lines{});
}

TEST_F(EventSinkTest, HoveringASceneButtonShowsItsCaptionUntilThePointerLeavesIt) {
  // The caption's colour comes from the COLOR1 special of the working-area name element, and its
  // text from the hovered button's CAPTION special.
  skin.specials[{element::MA_WORKINGAREA_NAME, "COLOR1"}] = "&H00FF00";
  skin.specials[{element::MA_MIXER, "CAPTION"}] = "Mixer";
  organizer.lastButton = element::MA_MAIN;
  Event("MouseOverEvent", {element::MA_MIXER, std::string("MA_MIXER")});
  EXPECT_EQ(Take(), (Lines{"skin.SetText 118 'Mixer' '&H00FF00' ''", "skin.RefreshElement 118"}));
  Event("MouseOutEvent", {element::MA_PLAY});  // not the one hovered
  EXPECT_EQ(Take(), Lines{});
  // The element may arrive as its index in decimal text. Leaving the hovered button blanks the
  // caption and shows the caption of the organizer's last button again.
  Event("MouseOutEvent", {std::string("102")});  // the index as its decimal text
  EXPECT_EQ(Take(), (Lines{"skin.SetText 118 '' '' ''", "skin.RefreshElement 118",
                           "organizer.ShowCaption 101"}));
  // Another element only records the hover; leaving it restores the caption.
  Event("MouseOverEvent", {element::MA_PLAY});
  EXPECT_EQ(sink.lastOverElement, element::MA_PLAY);
  Event("MouseOutEvent", {element::MA_PLAY});
  EXPECT_EQ(Take(), Lines{"organizer.ShowCaption 101"});
}

// The scene name matches regardless of case. List entry 3 selects preset 4. Only while the current
// preset is 12 are the EQ string and that preset written before the new one is read. The entry may
// also come as the text "3".
TEST_F(EventSinkTest, AnAllEffectsPresetIsStoredFirstOnlyWhenItIsTheUsers) {
  organizer.actualScene = "fxbox";
  sampleEditor.allFXIndex = 12;
  sampleEditor.eqListIndex = 2;
  Combo(element::FX_COMBOBOX_PRESET, 3);
  EXPECT_EQ(Take(), (Lines{"sampleEditor.WriteEQString 2", "sampleEditor.WriteAllFXPreset 12",
                           "sampleEditor.ReadAllFXPreset 4"}));
  EXPECT_EQ(sampleEditor.allFXIndex, 4);
  EXPECT_EQ(sampleEditor.aListIndex, 3);
  sampleEditor.allFXIndex = 7;
  Combo(element::FX_COMBOBOX_PRESET, std::string("3"));
  EXPECT_EQ(Take(), Lines{"sampleEditor.ReadAllFXPreset 4"});
}

// Each list first writes its old entry and then reads the new one, and the scene shown decides
// whose lists answer. The mixer's EQ also lights its button, while the already-on sample editor EQ
// does not. The noise generator's length list stores its entry before recalculating scrolls.
TEST_F(EventSinkTest, AnEffectListKeepsTheOldEntrysSettingsBeforeApplyingTheNewOne) {
  struct Case {
    const char* screen;
    int32_t element;
    std::any entry;
    Lines log;
  };
  mixer.eListIndex = 1;
  sampleEditor.pListIndex = 2;
  mixer.eqListIndex = 3;
  sampleEditor.equalOn = true;
  const Case cases[] = {
      {"MIXER",
       element::MX_COMBOBOX_ECHO,
       4,
       {"mixer.WriteString 302 1", "mixer.ReadString 302 4"}},
      {"MIXER",
       element::MX_COMBOBOX_EQ,
       5,
       {"mixer.WriteEQString 3", "mixer.ReadEQString 5", "skin.SetButtonState 305 active paint"}},
      {"FXBOX",
       element::FX_POWERSWEEP_COMBOBOX,
       0,
       {"sampleEditor.WriteString 214 2", "sampleEditor.ReadString 214 0"}},
      {"FXBOX",
       element::FX_EQ_COMBOBOX,
       1,
       {"sampleEditor.WriteEQString 0", "sampleEditor.ReadEQString 1"}},  // already on
      {"FXBOX", element::MX_COMBOBOX_ECHO, 4, {}},  // the scene decides whose lists
      {"NOISEGENERATOR", element::NG_LENGTH_COMBO, 2, {"noiseGenerator.CalcScrollValues 2"}},
      {"MAIN", element::MX_COMBOBOX_ECHO, 4, {}},
      // No selection, or no number: no preset of any list changes.
      {"MIXER", element::MX_COMBOBOX_CHORUS, -1, {}},
      {"NOISEGENERATOR", element::NG_LENGTH_COMBO, -1, {}},
      {"MIXER", element::MX_COMBOBOX_CHORUS, std::string("x"), {}},
      {"MIXER", element::MX_COMBOBOX_CHORUS, std::any(), {}},
  };
  for (const Case& c : cases) {
    organizer.actualScene = c.screen;
    Combo(c.element, c.entry);
    EXPECT_EQ(Take(), c.log) << c.screen << " " << c.element;
  }
  EXPECT_EQ(mixer.eListIndex, 4);
  EXPECT_EQ(mixer.eqListIndex, 5);
  EXPECT_EQ(mixer.cListIndex, 0);
  EXPECT_EQ(noiseGenerator.barListIndex, 2);
}

// Slider values may come as numbers or as decimal text. The element "501" sent as text reaches the
// noise generator. A non-numeric or missing value drops the slider. LostFocus goes to whichever
// module owns the element, and MA_PLAY to none.
TEST_F(EventSinkTest, PadsAndTextFieldsReachTheModuleThatOwnsTheElement) {
  struct Case {
    const char* word;
    EventArgs values;
    Lines log;
  };
  const Case cases[] = {
      {"SliderChanged", {element::FX_TIMEANDTUNE, 0.25, 0.5}, {"sampleEditor.OrganizeTT 0.25 0.5"}},
      {"sliderchanged",
       {std::string("501"), std::string("1"), 2},
       {"noiseGenerator.OrganizeTT 1 2"}},
      {"SliderChanged", {element::FX_TIMEANDTUNE, std::string("left"), 0.5}, {}},
      {"SliderChanged", {element::FX_TIMEANDTUNE}, {}},
      {"LostFocus", {element::FX_NEW_TUNE_TEXT}, {"sampleEditor.TakeValues 211"}},
      {"LostFocus", {element::RS_RECORDTRACK}, {"recordingStudio.TakeValues 403"}},
      {"LostFocus", {element::VE_PATH}, {"videoExport.TakeValues 604"}},
      {"LostFocus", {element::MA_PLAY}, {}},
      {"ResizeEvent", {2}, {"skin.UniversalBefehl YR_SetFocus"}},
      {"LoadBreak", {}, {}},
      {"FrameTopBorderHit", {}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(Event(c.word, c.values).has_value());
    EXPECT_EQ(Take(), c.log) << c.word;
  }
  // Proves that the resize case read key states, which empties the platform's
  // pressed-since-last-query bits.
  EXPECT_FALSE(platform.queried.empty());  // the resize forgot old key presses
}

// A drum matrix cell goes to the engine counted from 0. Column 5 and row 2 with status 1 become
// GroovePadInMatrixToggle(1, 4, 1). The other generators get the cell as sent, in the name's own
// letter case, and MX_MATRIX reaches nobody.
TEST_F(EventSinkTest, MatrixCellsGoToTheirGeneratorTheGrooveMatrixToTheEngine) {
  sink.MatrixEvent("DM_MATRIX", 9, 5, 2, 1, std::nullopt);
  EXPECT_EQ(Engine(), Lines{"GroovePadInMatrixToggle(1, 4, 1)"});
  sink.MatrixEvent("hg_matrix", 9, 3, 4, 2, 1);
  sink.MatrixEvent("BG_MATRIX", 9, 3, 4, 0, std::nullopt);
  sink.MatrixEvent("NG_MATRIX", 9, 1, 1, 7, std::nullopt);
  sink.MatrixEvent("MX_MATRIX", 9, 1, 1, 7, std::nullopt);
  EXPECT_EQ(Take(), (Lines{"hyperGenerator.MatrixEvent hg_matrix 9 3 4 2 1",
                           "bassGenerator.MatrixEvent BG_MATRIX 9 3 4 0 -",
                           "noiseGenerator.MatrixEvent NG_MATRIX 9 1 1 7 -"}));
  // A cell whose row or column cannot be counted from 0 reaches no engine.
  sink.MatrixEvent("DM_MATRIX", 9, std::numeric_limits<int32_t>::min(), 2, 1, std::nullopt);
  EXPECT_EQ(Engine(), Lines{});
}

// ANIMATOR updates 3D and the arranger. DRUMMATRIX in any case updates the arranger, plus the
// sample window when the pool is in use. DRUMPADS sends nothing, and FXBOX with the pool sends
// only the sample window update.
TEST_F(EventSinkTest, TheTimerRefreshesTheDisplaysOfTheSceneShown) {
  struct Case {
    const char* screen;
    bool pool;
    Lines engine;
  };
  const Case cases[] = {
      {"ANIMATOR",
       false,
       {"SendProxyCommand(\"Update3D\", 0)", "SendProxyCommand(\"UpdateArranger\", 0)"}},
      {"drummatrix",
       true,
       {"SendProxyCommand(\"UpdateArranger\", 0)", "SendProxyCommand(\"UpdateSampleWindow\", 0)"}},
      {"DRUMPADS", false, {}},
      {"FXBOX", true, {"SendProxyCommand(\"UpdateSampleWindow\", 0)"}},
  };
  for (const Case& c : cases) {
    organizer.actualScene = c.screen;
    organizer.poolInUse = c.pool;
    sink.TimerCallbackEvent();
    EXPECT_EQ(Engine(), c.engine) << c.screen;
  }
}

// Whole numbers pass as they are, and fractions round half to even (2.5 gives 2, 3.5 gives 4).
// true gives -1. Text is trimmed and may use &H hex or a decimal point. Empty text, trailing
// letters, values beyond 32 bits, NaN and an empty any give nothing.
TEST(EventValuesTest, NumbersAndTheirTextsBecome32BitIntegersOrNothing) {
  struct Case {
    std::any value;
    std::optional<int32_t> expected;
  };
  const Case cases[] = {
      {int32_t{7}, 7},
      {int16_t{-3}, -3},
      {2.5, 2},
      {3.5f, 4},
      {true, -1},
      {std::string("12"), 12},
      {std::string(" 7 "), 7},
      {std::string("&H10"), 16},
      {std::string("2.5"), 2},
      {std::string("x"), std::nullopt},
      {std::string(""), std::nullopt},
      {std::string("12abc"), std::nullopt},
      {3e10, std::nullopt},
      {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
      {std::any(), std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EventInt32(c.value), c.expected) << Show(c.value);
  }
}

}  // namespace
}  // namespace korvan::test
