// Inside the groove generator's modules (step matrix and pads): one guarded
// step and the parts a step needs; the parts are the main screen's.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "foundation/forms/ResumeNext.h"
#include "screens/arranger/ArrangerSupport.h"

namespace korvan::groovescreen {

using mainscreen::Bridge;
using mainscreen::Need;
using mainscreen::Organizer;
using mainscreen::ShowHourglass;
using mainscreen::ShowPointer;
using mainscreen::Skin;
using mainscreen::Universal;

// Runs one step; a failure is reported and passed over.
template <class F>
void GrooveTry(F&& step) {
  ResumeNext("zv_DrumPads", std::forward<F>(step));
}

inline constexpr int32_t kPads = 16;
// The persistence scope of the mix that holds the pads ("Gruppe3").
inline constexpr int32_t kGruppe3 = 7;
inline constexpr const char* kPadsScene = "DRUMPADS";
inline constexpr const char* kMatrixScene = "DRUMMATRIX";
inline constexpr const char* kGrooveWord = "GrooveGenerator";

// "01".."16".
inline std::string PadDigits(int32_t n) {
  std::string text = std::to_string(n);
  return text.size() < 2 ? "0" + text : text;
}

// The text of a text key; empty when the skin is missing.
inline std::string GrooveText(const char* key) {
  std::string text;
  GrooveTry([&] { text = Skin().GetKonstante(key); });
  return text;
}

inline bool ButtonOn(int32_t elementindex) {
  bool on = false;
  GrooveTry([&] { on = EqualsText(Skin().GetButtonState(elementindex), "active"); });
  return on;
}

}  // namespace korvan::groovescreen
