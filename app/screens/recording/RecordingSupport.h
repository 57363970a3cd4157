// Inside the recording studio's module: one guarded step, the parts a step
// needs (those of the main screen), its texts and the program's own tools
// library and wave graph.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/forms/ResumeNext.h"
#include "screens/arranger/ArrangerSupport.h"
#include "screens/recording/zv_RecordingStudio.h"
#include "shell/seams/Machine.h"
#include "zvac/ZvClock.h"

namespace korvan::recordingscreen {

using mainscreen::Bridge;
using mainscreen::Need;
using mainscreen::Organizer;
using mainscreen::ShowHourglass;
using mainscreen::ShowPointer;
using mainscreen::Skin;
using mainscreen::Universal;
using UniMatrix::Trace;

// Runs one step; a failure is reported and passed over.
template <class F>
void RecTry(F&& step) {
  ResumeNext("zv_RecordingStudio", std::forward<F>(step));
}

// The text of a text key; the key itself when the skin has none.
inline std::string RecText(const char* key) {
  std::string text = key;
  RecTry([&] { text = Skin().GetKonstante(key); });
  return text;
}

inline bool ButtonIsOn(int32_t elementindex) {
  bool on = false;
  RecTry([&] { on = EqualsText(Skin().GetButtonState(elementindex), "active"); });
  return on;
}

// The millisecond clock.
inline uint32_t Now() {
  uint32_t now = 0;
  RecTry([&] { now = Need(Shell().platform, "platform").Clock(); });
  return now;
}

// A message of one button: the text of the key, a second line below it when
// given.
inline void TellUser(const char* key, const std::string& line2) {
  RecTry([&] {
    MessageModule& message = Need(UniMatrix::modules.message, "message box");
    message.answerTo = -1;
    message.ShowMessage(RecText("M_TITLE"), RecText(key) + (line2.empty() ? "" : "\r\n" + line2),
                        RecText("M_OK"), "", "", "", false);
  });
}

// The program's tools library and the control of "RS_WAVEGRAPH".
std::unique_ptr<IRecordingTools> ProgramRecordingTools();
std::unique_ptr<ITakeGraph> ProgramTakeGraph();

}  // namespace korvan::recordingscreen
