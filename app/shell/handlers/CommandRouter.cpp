// The command router and the answer codes of the message box.
#include <any>
#include <string_view>

#include "bridge/zv_Vandrel.h"
#include "foundation/elementbridge/SkinEngine.h"
#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/toolbox/YR_ToolBox.h"
#include "shell/handlers/HandlerSupport.h"
#include "shell/handlers/UniMatrixHandlers.h"
#include "shell/startup/ShellState.h"

namespace korvan::UniMatrix {

namespace {

// The prefix table after "YR_", in the order of comparison; the first match
// decides.
struct Route {
  // Compared with the first three characters of the element name.
  const char* prefix;
  // A function rather than a stored pointer, so each dispatch reads the module current at that
  // moment; a module not yet made gives null.
  IAppModule* (*module)();
};
// Both VE_ and VA_ go to the same video export module.
const Route kRoutes[] = {
    {"AN_", []() -> IAppModule* { return modules.studio3D; }},
    {"MA_", []() -> IAppModule* { return modules.arranger; }},
    {"BG_", []() -> IAppModule* { return modules.bassGenerator; }},
    {"NG_", []() -> IAppModule* { return modules.noiseGenerator; }},
    {"SC_", []() -> IAppModule* { return modules.shortCuts; }},
    {"OB_", []() -> IAppModule* { return modules.options; }},
    {"DB_", []() -> IAppModule* { return modules.message; }},
    {"DM_", []() -> IAppModule* { return modules.drumMatrix; }},
    {"DP_", []() -> IAppModule* { return modules.drumPads; }},
    {"HG_", []() -> IAppModule* { return modules.hyperGenerator; }},
    {"IM_", []() -> IAppModule* { return modules.impressum; }},
    {"MX_", []() -> IAppModule* { return modules.mixer; }},
    {"RS_", []() -> IAppModule* { return modules.recordingStudio; }},
    {"FX_", []() -> IAppModule* { return modules.sampleEditor; }},
    {"SP_", []() -> IAppModule* { return modules.samplePool; }},
    {"VE_", []() -> IAppModule* { return modules.videoExport; }},
    {"VA_", []() -> IAppModule* { return modules.videoExport; }},
    {"VG_", []() -> IAppModule* { return modules.voiceGenerator; }},
};

// Any other command of the main screen closes the clip-volume popup first;
// the popup's own scroller keeps it open.
void ClosePopupBefore(int32_t elementindex) {
  Step([&] {
    ArrangerModule* arranger = modules.arranger;
    // Without an arranger, nothing happens.
    if (arranger == nullptr || elementindex == arranger->SAMPLEVOLUME_SCROLL_I) return;
    // The popup is hidden only while it is flagged as shown; volumeScrollerShown itself is not
    // cleared here.
    if (volumeScrollerShown && skinEngine != nullptr) {
      skinEngine->PopupScroller_HidePopUpScroller(arranger->SAMPLEVOLUME_SCROLL_I);
    }
  });
}

// Buttons a handler takes, as bits (bit b: button b).
constexpr uint32_t Buttons(std::initializer_list<int32_t> buttons) {
  uint32_t bits = 0;
  // Example: {1, 2} sets bits 1 and 2, which gives 6.
  for (int32_t b : buttons) bits |= 1u << b;
  return bits;
}

struct Answer {
  int32_t code;
  uint32_t buttons;
  // Receives the pressed button, the file name from the box and the check box state; each handler
  // uses only what it needs.
  void (*handler)(int32_t button, const std::string& newFile, bool checkState);
};
// Each code appears once; a code not listed here does nothing.
const Answer kAnswers[] = {
    {1, Buttons({1}),
     [](int32_t b, const std::string& f, bool) {
       if (modules.bassGenerator) modules.bassGenerator->DLT001_SampleName_Answer(b, f);
     }},
    {3, Buttons({1}),
     [](int32_t b, const std::string& f, bool) {
       if (modules.drumPads) modules.drumPads->DLT001_SampleName_Answer(b, f);
     }},
    {4, Buttons({1}),
     [](int32_t b, const std::string& f, bool) {
       if (modules.hyperGenerator) modules.hyperGenerator->DLT001_SampleName_Answer(b, f);
     }},
    {5, Buttons({1}),
     [](int32_t b, const std::string& f, bool) {
       if (modules.recordingStudio) modules.recordingStudio->DLT001_SampleName_Answer(b, f);
     }},
    {6, Buttons({1}),
     [](int32_t b, const std::string& f, bool) {
       if (modules.sampleEditor) modules.sampleEditor->DLT001_SampleName_Answer(b, f);
     }},
    {7, Buttons({1}),
     [](int32_t b, const std::string& f, bool) {
       if (modules.samplePool) modules.samplePool->DLT001_SampleName_Answer(b, f);
     }},
    {8, Buttons({1}),
     [](int32_t b, const std::string& f, bool) {
       if (modules.voiceGenerator) modules.voiceGenerator->DLT001_SampleName_Answer(b, f);
     }},
    {9, Buttons({1, 2}),
     [](int32_t b, const std::string&, bool check) {
       if (modules.arranger) modules.arranger->HelpMe_Answer(b, check);
     }},
    {10, Buttons({2}),
     [](int32_t b, const std::string&, bool) { ToolBox().FindDirectoryCD_Answer(b); }},
    {11, Buttons({1, 2}), [](int32_t b, const std::string&, bool) { EndProgram_Answer(b); }},
    {13, Buttons({1}), [](int32_t b, const std::string&, bool) { WebUpdate_Answer(b); }},
    {15, Buttons({1, 2}),
     [](int32_t b, const std::string&, bool) {
       if (modules.recordingStudio) modules.recordingStudio->DLS005_DeleteSample_Answer(b);
     }},
    {16, Buttons({1}),
     [](int32_t b, const std::string&, bool) {
       if (modules.samplePool) modules.samplePool->DLS005_DeleteSample_Answer(b);
     }},
    {17, Buttons({1, 2}),
     [](int32_t b, const std::string&, bool) {
       if (routines) routines->InsertCDRetry_Answer(b);
     }},
    {18, Buttons({1}),
     [](int32_t, const std::string&, bool) {
       if (routines) routines->InsertCD_Answer();
     }},
    {19, Buttons({1}),
     [](int32_t b, const std::string&, bool) {
       if (modules.cdPlayer) modules.cdPlayer->EjectCDb4Play_Answer(b);
     }},
    {20, Buttons({1, 2}), [](int32_t b, const std::string&, bool) { KillMix_Answer(b); }},
    {21, Buttons({1, 2}),
     [](int32_t b, const std::string&, bool) {
       if (modules.arranger) modules.arranger->MixKiller_Answer_LM(b);
     }},
    {22, Buttons({1}),
     [](int32_t b, const std::string&, bool) {
       if (modules.arranger) modules.arranger->MixKiller_Answer_RA(b);
     }},
    {24, Buttons({1, 2, 3}),
     [](int32_t b, const std::string& f, bool) {
       if (modules.noiseGenerator) modules.noiseGenerator->DLT001_SampleName_Answer(b, f);
     }},
};

}  // namespace

int32_t DispatchElementCommand(const std::string& commandName, const std::string& commandValue,
                               const std::string& elementname, int32_t elementindex,
                               const std::string& scrollValue) {
  // A name shorter than three characters gives all of itself as the prefix.
  const std::string_view prefix = std::string_view(elementname).substr(0, 3);

  // The imprint goes as soon as the mouse leaves the place it locked.
  if (impressumShown && EqualsWord(commandName, "YR_MausPosLockOff")) {
    Step([] {
      if (organizer != nullptr) organizer->SzenenUmschalten(impressumScene);
    });
  }

  // YR_ commands go to the skin engine's UniversalBefehl with all four values packed as event
  // arguments, and they count as handled even without a skin engine.
  if (EqualsWord(prefix, "YR_")) {
    Step([&] {
      if (skinEngine == nullptr) return;
      skinEngine->UniversalBefehl(commandName,
                                  EventArgs{std::any(commandValue), std::any(elementname),
                                            std::any(elementindex), std::any(scrollValue)});
    });
    return 1;
  }
  for (const Route& route : kRoutes) {
    if (!EqualsWord(prefix, route.prefix)) continue;
    // Only arranger commands close the clip-volume popup, and they do so before the arranger
    // handles the command.
    if (EqualsWord(prefix, "MA_")) ClosePopupBefore(elementindex);
    Step([&] {
      if (IAppModule* module = route.module()) {
        module->TakeCommand(commandName, commandValue, elementname, elementindex, scrollValue);
      }
    });
    // Answers 1 even when the module does not exist yet; 0 comes only for a prefix no route knows.
    return 1;
  }
  return 0;
}

void CallAnswerHandler(int32_t answerTo, int32_t button, const std::string& newFile,
                       bool checkState) {
  // Buttons outside 0..31 are dropped because the button sets are 32-bit masks; a larger shift
  // would not fit.
  if (button < 0 || button > 31) return;
  for (const Answer& answer : kAnswers) {
    if (answer.code != answerTo) continue;
    // A known code with a button its handler does not take ends the search without any call.
    if ((answer.buttons & (1u << button)) != 0) {
      Step([&] { answer.handler(button, newFile, checkState); });
    }
    return;
  }
}

}  // namespace korvan::UniMatrix
