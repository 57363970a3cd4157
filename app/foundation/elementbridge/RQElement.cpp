/*
 * Answers the element's data members by name from two fixed tables. Each table is searched in
 * order, letter case ignored, and the first match wins.
 */
#include "foundation/elementbridge/RQElement.h"

#include "foundation/forms/Forms.h"

namespace korvan {

std::optional<int32_t> RQElement::NumberMember(std::string_view name) const {
  // The table is built anew on each call from the current values; the flags read as -1 when true
  // and 0 when false.
  const struct {
    const char* name;
    int32_t value;
  } numbers[] = {
      {"BHeight", BHeight},
      {"BLeft", BLeft},
      {"BTop", BTop},
      {"BWidth", BWidth},
      {"BRight", BRight},
      {"BBottom", BBottom},
      {"Phases", Phases},
      {"BQuicktipWait", BQuicktipWait},
      {"BFadestarttime", BFadestarttime},
      {"resizeFlags", resizeFlags},
      {"BStatus", BStatus},
      {"ActualPhase", ActualPhase},
      {"ActiveElement", ActiveElement ? -1 : 0},
      {"AnimationActive", AnimationActive ? -1 : 0},
      {"buttonlocked", buttonlocked ? -1 : 0},
  };
  for (const auto& n : numbers) {
    if (EqualsText(name, n.name)) {
      return n.value;
    }
  }
  return std::nullopt;
}

std::optional<std::string> RQElement::TextMember(std::string_view name) const {
  // Because the table holds pointers, only the text that matches is copied.
  const struct {
    const char* name;
    const std::string* value;
  } texts[] = {
      {"BSubTyp", &BSubTyp},
      {"BName", &BName},
      {"QuickTip", &QuickTip},
      {"scene", &scene},
      {"BClickMaskPath", &BClickMaskPath},
      {"BFunctionName", &BFunctionName},
      {"BFunctionValue", &BFunctionValue},
      {"BRadiogroup", &BRadiogroup},
      {"BOrder", &BOrder},
      {"BPersistenz", &BPersistenz},
      {"ResizeAlignment", &ResizeAlignment},
      {"ResizeDirection", &ResizeDirection},
      {"ResizeMode", &ResizeMode},
  };
  for (const auto& t : texts) {
    if (EqualsText(name, t.name)) {
      return *t.value;
    }
  }
  return std::nullopt;
}

}  // namespace korvan
