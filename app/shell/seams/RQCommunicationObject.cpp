/*
 * Receives the skin engine's events and sends each one on to a UniMatrix handler, the engine
 * bridge or the module that owns the element. Each call into the engine or a module runs inside
 * UniMatrix::Step. Timer ticks become proxy commands chosen by the screen now shown. Generic word
 * events are split by name into slider, focus, hover and combo-box handlers. MouseOver and
 * MouseOut share lastOverElement, so only leaving the element last entered clears the name field.
 */
#include "shell/seams/RQCommunicationObject.h"

#include <initializer_list>
#include <limits>
#include <string_view>

#include "bridge/zv_Vandrel.h"
#include "foundation/elementbridge/SkinEngine.h"
#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/toolbox/YR_ToolBox.h"
#include "shell/handlers/EventValues.h"
#include "shell/handlers/HandlerSupport.h"
#include "shell/handlers/UniMatrixHandlers.h"
#include "shell/startup/ShellState.h"

namespace korvan {

namespace {

using UniMatrix::EqualsWord;
using UniMatrix::ScreenIs;
using UniMatrix::Step;

// Narrowed to the 16 bits the key handlers take; nothing when it does not fit.
bool Fits16(int32_t value) {
  // For example, a key code of 40000 is above 32767, so the key event is dropped rather than
  // truncated.
  return value >= std::numeric_limits<int16_t>::min() &&
         value <= std::numeric_limits<int16_t>::max();
}

// a - 1, or false below the 32-bit range.
bool Minus1(int32_t a, int32_t& result) { return !__builtin_sub_overflow(a, 1, &result); }

// Does nothing without a bridge; the command is always sent with 0 as its second argument.
void ProxyCommand(const char* command) {
  Step([&] {
    if (UniMatrix::bridge != nullptr) UniMatrix::bridge->R_SendProxyCommand(command, 0);
  });
}

// The scene buttons whose caption the main screen's name field shows on
// hover, in the order they are tested.
bool IsSceneButton(const ArrangerModule& a, int32_t element) {
  // A match with any one of the listed buttons answers true, so the order only decides how soon
  // the loop stops.
  for (int32_t button : {a.ANIMATOR_I, a.RECORDINGSTUDIO_I, a.VOICEGENERATOR_I, a.MIXER_I, a.MAIN_I,
                         a.FXSTUDIO_I, a.BASSGENERATOR_I, a.CHORDGENERATOR_I, a.GROOVEGENERATOR_I,
                         a.HYPERGENERATOR_I, a.NOISEGENERATOR_I}) {
    if (element == button) return true;
  }
  return false;
}

// An effect's combo box and the list entry it stands at.
struct EffectList {
  int32_t comboIndex;
  // Points at the module's own field, so ChooseEntry moves the module's current entry in place.
  int32_t* listIndex;
};

// A new entry of one of the module's effect lists (the first whose combo box
// is the element, tested in order) or of its equaliser list: the effect's
// settings are kept in the entry chosen before, then the new entry is
// applied; choosing an equaliser curve switches the equaliser on. False when
// the element is none of these combo boxes.
bool ChooseEntry(EffectListModule& module, int32_t element, int32_t entry,
                 std::initializer_list<EffectList> lists, int32_t eqComboIndex) {
  // For example, on the mixer, choosing entry 3 in the echo box while eListIndex is 1 first writes
  // the settings back into entry 1. eListIndex then becomes 3, and entry 3 is read and applied.
  for (const EffectList& list : lists) {
    if (element != list.comboIndex) continue;
    Step([&] { module.WriteString(list.comboIndex, *list.listIndex); });
    *list.listIndex = entry;
    Step([&] { module.ReadString(list.comboIndex, *list.listIndex); });
    return true;
  }
  if (element != eqComboIndex) return false;
  Step([&] { module.WriteEQString(module.eqListIndex); });
  module.eqListIndex = entry;
  Step([&] { module.ReadEQString(module.eqListIndex); });
  // The button is set to "active" and painted only when the equaliser is off and a skin engine
  // exists.
  if (!module.equalOn && UniMatrix::skinEngine != nullptr) {
    Step([&] { UniMatrix::skinEngine->SetButtonState(module.EQ_ON_I, "active", true); });
  }
  return true;
}

}  // namespace

void RQCommunicationObject::RQBefehl(const std::string& commandName,
                                     const std::string& commandValue,
                                     const std::string& elementname, int32_t elementindex,
                                     const std::optional<std::string>& scrollValue) {
  // The wave editors report every scroll step; nobody routes them.
  if (EqualsWord(commandValue, "WE_ScrollPosCHANGED")) return;
  // Static, so a call without a scroll value still passes a reference to a living empty text.
  static const std::string kNoValue;
  UniMatrix::DispatchElementCommand(commandName, commandValue, elementname, elementindex,
                                    scrollValue ? *scrollValue : kNoValue);
}

void RQCommunicationObject::TimerCallbackEvent() {
  // The animator also refreshes its 3D view; the five other screens refresh only the arranger. A
  // pool in use adds the sample-window update whatever the screen.
  if (ScreenIs(UniMatrix::animatorScene)) {
    ProxyCommand("Update3D");
    ProxyCommand("UpdateArranger");
  } else if (ScreenIs(UniMatrix::mainScene) || ScreenIs(UniMatrix::mixerScene) ||
             ScreenIs(UniMatrix::hyperGeneratorScene) || ScreenIs(UniMatrix::bassGeneratorScene) ||
             ScreenIs(UniMatrix::drumMatrixScene)) {
    ProxyCommand("UpdateArranger");
  }
  if (UniMatrix::organizer != nullptr && UniMatrix::organizer->poolInUse) {
    ProxyCommand("UpdateSampleWindow");
  }
}

void RQCommunicationObject::KeyDownEvent(int32_t keyCode, int32_t shift) {
  // The trace is written before the range check, so dropped keys are logged too.
  if (UniMatrix::debugOn) Step([] { ToolBox().MakeMSG("KeyDown", true, true, true); });
  if (!Fits16(keyCode) || !Fits16(shift)) return;
  UniMatrix::HandleKeyDown(static_cast<int16_t>(keyCode), static_cast<int16_t>(shift));
}

void RQCommunicationObject::KeyUpEvent(int32_t keyCode, int32_t shift) {
  // Key-ups are ignored while a dialog is open; key-downs are not.
  if (UniMatrix::dialogOpen || !Fits16(keyCode) || !Fits16(shift)) return;
  UniMatrix::HandleKeyUp(static_cast<int16_t>(keyCode), static_cast<int16_t>(shift));
}

void RQCommunicationObject::mausDown(int16_t button, int16_t shift, float x, float y,
                                     const std::string& sceneName, int32_t sceneIndex) {
  UniMatrix::HandleMausDown(button, shift, x, y, sceneName, sceneIndex);
}

void RQCommunicationObject::MausUp(int16_t button, int16_t shift, float x, float y,
                                   const std::string& sceneName, int32_t sceneIndex) {
  UniMatrix::HandleMausUp(button, shift, x, y, sceneName, sceneIndex);
}

void RQCommunicationObject::MausMove(int16_t button, int16_t shift, float x, float y,
                                     const std::string& sceneName, int32_t sceneIndex) {
  UniMatrix::HandleMausMove(button, shift, x, y, sceneName, sceneIndex);
}

void RQCommunicationObject::OLEDragDropEvent(platform::win::DataObject& data, int32_t& effect,
                                             int16_t button, int16_t shift, float x, float y,
                                             const std::string& sceneName, int32_t sceneIndex) {
  UniMatrix::HandleOLEDragDrop(data, effect, button, shift, x, y, sceneName, sceneIndex);
}

void RQCommunicationObject::OLEDragOverEvent(platform::win::DataObject& data, int32_t& effect,
                                             int16_t button, int16_t shift, float x, float y,
                                             int16_t state, const std::string& sceneName,
                                             int32_t sceneIndex) {
  // A drag-over reported at exactly (0, 0) is not passed on.
  if (x == 0.0f && y == 0.0f) return;
  UniMatrix::HandleOLEDragOver(data, effect, button, shift, x, y, state, sceneName, sceneIndex);
}

std::any RQCommunicationObject::Universalereignis(const std::string& eventName,
                                                  const EventArgs& values) {
  // The key state is refreshed before focus is asked back through the engine's YR_SetFocus
  // command.
  if (EqualsWord(eventName, "ResizeEvent")) {
    UniMatrix::RefreshKeys();
    Step([] {
      if (UniMatrix::skinEngine != nullptr)
        UniMatrix::skinEngine->UniversalBefehl("YR_SetFocus", {});
    });
  } else if (EqualsWord(eventName, "SliderChanged")) {
    SliderChanged(values);
  } else if (EqualsWord(eventName, "LostFocus")) {
    LostFocus(values);
  } else if (EqualsWord(eventName, "MouseOverEvent")) {
    MouseOver(values);
  } else if (EqualsWord(eventName, "MouseOutEvent")) {
    MouseOut(values);
  } else if (EqualsWord(eventName, "ComboBoxEvent")) {
    ComboBoxEvent(values);
  }
  // "LoadBreak", "FrameRightBorderHit", "FrameLeftBorderHit" and every other
  // word: nothing.
  return {};
}

void RQCommunicationObject::SliderChanged(const EventArgs& values) {
  // Values 0, 1 and 2 are the element, x and y. If any of them cannot be read, the event is
  // dropped.
  const auto element = EventInt32(EventValue(values, 0));
  const auto x = EventDouble(EventValue(values, 1));
  const auto y = EventDouble(EventValue(values, 2));
  if (!element || !x || !y) return;
  SampleEditorModule* editor = UniMatrix::modules.sampleEditor;
  NoiseGeneratorModule* noise = UniMatrix::modules.noiseGenerator;
  // The sample editor is tested first, so a number matching both modules goes to the editor.
  if (editor != nullptr && *element == editor->TIMEANDTUNE_I) {
    Step([&] { editor->OrganizeTT(*x, *y); });
  } else if (noise != nullptr && *element == noise->INTENSITY_AND_PITCH_I) {
    Step([&] { noise->OrganizeTT(*x, *y); });
  }
}

void RQCommunicationObject::LostFocus(const EventArgs& values) {
  const auto element = EventInt32(EventValue(values, 0));
  if (!element) return;
  const AppModules& m = UniMatrix::modules;
  // The module that owns the text field takes the typed value.
  if (SampleEditorModule* editor = m.sampleEditor;
      editor != nullptr &&
      (*element == editor->WS_ORG_TEXT_I || *element == editor->WS_NEW_TEXT_I ||
       *element == editor->NEW_TUNE_TEXT_I)) {
    Step([&] { editor->TakeValues(*element); });
  } else if (RecordingStudioModule* studio = m.recordingStudio;
             studio != nullptr && *element == studio->RECORDTRACK_I) {
    Step([&] { studio->TakeValues(*element); });
  } else if (VideoExportModule* video = m.videoExport;
             video != nullptr && (*element == video->A_WIDTH_I || *element == video->A_HEIGHT_I ||
                                  *element == video->A_FRAMERATE_I || *element == video->PATH_I)) {
    Step([&] { video->TakeValues(*element); });
  }
}

void RQCommunicationObject::MouseOver(const EventArgs& values) {
  const auto element = EventInt32(EventValue(values, 0));
  if (!element) return;
  // Recorded before the module checks, so MouseOut can match it even when the arranger or skin is
  // missing.
  lastOverElement = *element;
  ArrangerModule* arranger = UniMatrix::modules.arranger;
  ISkinEngine* skin = UniMatrix::skinEngine;
  if (arranger == nullptr || skin == nullptr) return;
  std::string colour, caption;
  // Colour and caption are read for every hovered element, but the name field is only written for
  // scene buttons.
  Step([&] { colour = skin->GetElemetSpecial(arranger->WORKINGAREA_NAME_I, "COLOR1"); });
  Step([&] { caption = skin->GetElemetSpecial(*element, "CAPTION"); });
  if (!IsSceneButton(*arranger, *element)) return;
  Step([&] { skin->SetText(arranger->WORKINGAREA_NAME_I, caption, colour, ""); });
  Step([&] { skin->RefreshElement(arranger->WORKINGAREA_NAME_I); });
}

void RQCommunicationObject::MouseOut(const EventArgs& values) {
  const auto element = EventInt32(EventValue(values, 0));
  // Leaving any element other than the last one entered is ignored.
  if (!element || *element != lastOverElement) return;
  ArrangerModule* arranger = UniMatrix::modules.arranger;
  ISkinEngine* skin = UniMatrix::skinEngine;
  if (arranger != nullptr && skin != nullptr && IsSceneButton(*arranger, *element)) {
    Step([&] { skin->SetText(arranger->WORKINGAREA_NAME_I, "", "", ""); });
    Step([&] { skin->RefreshElement(arranger->WORKINGAREA_NAME_I); });
  }
  // The caption of the screen now shown comes back.
  Step([] {
    SceneOrganizer* organizer = UniMatrix::organizer;
    if (organizer != nullptr) organizer->ShowCaption(organizer->lastButton);
  });
}

void RQCommunicationObject::ComboBoxEvent(const EventArgs& values) {
  const auto element = EventInt32(EventValue(values, 0));
  // The chosen entry is value 4 of the event.
  const auto entry = EventInt32(EventValue(values, 4));
  // A list without a selection names no entry: no preset changes.
  if (!element || !entry || *entry < 0) return;
  const AppModules& m = UniMatrix::modules;
  if (ScreenIs(UniMatrix::mixerScene)) {
    MixerModule* mixer = m.mixer;
    if (mixer == nullptr) return;
    ChooseEntry(*mixer, *element, *entry,
                {{mixer->COMBOBOX_CHORUS_I, &mixer->cListIndex},
                 {mixer->COMBOBOX_ECHO_I, &mixer->eListIndex},
                 {mixer->COMBOBOX_REVERB_I, &mixer->rListIndex}},
                mixer->COMBOBOX_EQ_I);
  } else if (ScreenIs(UniMatrix::fxBoxScene)) {
    SampleEditorModule* fx = m.sampleEditor;
    if (fx == nullptr) return;
    const bool chosen = ChooseEntry(*fx, *element, *entry,
                                    {{fx->CHORUS_COMBOBOX_I, &fx->cListIndex},
                                     {fx->ECHO_COMBOBOX_I, &fx->eListIndex},
                                     {fx->POWERSWEEP_COMBOBOX_I, &fx->pListIndex},
                                     {fx->REVERB_COMBOBOX_I, &fx->rListIndex}},
                                    fx->EQ_COMBOBOX_I);
    // The preset box is only looked at when the element was none of the effect or equaliser boxes.
    if (chosen || *element != fx->COMBOBOX_PRESET_I) return;
    // Presets 1 to 10 are fixed; a user preset keeps what was set in it.
    if (fx->allFXIndex > 10) {
      Step([&] { fx->WriteEQString(fx->eqListIndex); });
      Step([&] { fx->WriteAllFXPreset(fx->allFXIndex); });
    }
    // aListIndex counts from 0 and allFXIndex from 1. For example, choosing entry 4 while user
    // preset 12 is active first saves the EQ and preset 12. allFXIndex then becomes 5, a fixed
    // preset, which is read.
    fx->aListIndex = *entry;
    fx->allFXIndex = fx->aListIndex + 1;
    Step([&] { fx->ReadAllFXPreset(fx->allFXIndex); });
  } else if (ScreenIs(UniMatrix::noiseGeneratorScene)) {
    NoiseGeneratorModule* noise = m.noiseGenerator;
    // On the noise generator only the length box counts. The new bar entry is stored before the
    // scroll values are recomputed from it.
    if (noise == nullptr || *element != noise->LENGTH_COMBO_I) return;
    noise->barListIndex = *entry;
    Step([&] { noise->CalcScrollValues(); });
  }
}

void RQCommunicationObject::MatrixEvent(const std::string& elementname, int32_t elementindex,
                                        int32_t x, int32_t y, int32_t status,
                                        std::optional<int32_t> shortcutEvent) {
  // The first three characters pick the module; a shorter name is compared whole.
  const std::string_view prefix = std::string_view(elementname).substr(0, 3);
  const AppModules& m = UniMatrix::modules;
  IAppModule* generator = nullptr;
  if (EqualsWord(prefix, "HG_")) {
    generator = m.hyperGenerator;
  } else if (EqualsWord(prefix, "BG_")) {
    generator = m.bassGenerator;
  } else if (EqualsWord(prefix, "DM_")) {
    // The groove matrix goes straight to the engine: pad and step from 0.
    int32_t pad = 0, step = 0;
    // The engine counts from 0 and the matrix from 1. For example, y = 1 and x = 4 become pad 0
    // and step 3. Nothing is sent without a bridge or when x or y is at the 32-bit minimum.
    if (UniMatrix::bridge == nullptr || !Minus1(y, pad) || !Minus1(x, step)) return;
    Step([&] { UniMatrix::bridge->Library().GroovePadInMatrixToggle(pad, step, status); });
    return;
  } else if (EqualsWord(prefix, "NG_")) {
    generator = m.noiseGenerator;
  }
  // Names with any other prefix, or a generator module that is not loaded, reach no one.
  if (generator != nullptr) {
    Step([&] { generator->MatrixEvent(elementname, elementindex, x, y, status, shortcutEvent); });
  }
}

}  // namespace korvan
