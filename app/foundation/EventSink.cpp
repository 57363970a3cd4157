/*
 * Forwards events from the interface side to a sink object and drops every call while no sink is
 * set. Each Send method passes its arguments straight to the matching sink method. SendBefehl can
 * split a joined command into several sink calls. Universalereignis first trims its argument list
 * to the leading given values.
 */
#include "foundation/EventSink.h"

#include "foundation/Forms.h"

namespace korvan {

// Copies values up to the first empty slot and stops there, so a value given after a gap is
// dropped; e.g. {1, empty, 3} gives {1}.
EventArgs GivenValues(const EventArgs& values) {
  EventArgs given;
  for (const auto& v : values) {
    if (!v.has_value()) {
      break;
    }
    given.push_back(v);
  }
  return given;
}

void EventSinkRelay::SendBefehl(const std::string& befehl, const std::string& befehlvalue,
                                const std::string& elementname, int32_t elementindex,
                                const std::string& scrollerValue) {
  if (sink_ == nullptr) {
    return;
  }
  // An empty scroller text reaches the sink as no value, not as an empty string.
  const std::optional<std::string> scroller =
      scrollerValue.empty() ? std::nullopt : std::optional<std::string>(scrollerValue);
  static const std::string kJoin = "%&%";
  // A command without the join marker goes to the sink unchanged, in one call.
  if (befehl.find(kJoin) == std::string::npos) {
    sink_->RQBefehl(befehl, befehlvalue, elementname, elementindex, scroller);
    return;
  }
  // Names and values are split at the same marker and paired by position; e.g. "A%&%B" with "1"
  // sends A with 1 and B with an empty value, and values past the last name are ignored.
  const auto names = SplitText(befehl, kJoin);
  const auto values = SplitText(befehlvalue, kJoin);
  // The sink is checked again on each pass, so a sink call that clears it ends the loop before the
  // next name.
  for (size_t i = 0; i < names.size() && sink_ != nullptr; ++i) {
    sink_->RQBefehl(names[i], i < values.size() ? values[i] : std::string(), elementname, elementindex,
                    scroller);
  }
}

void EventSinkRelay::SendMatrixBefehl(const std::string& elementname, int32_t elementindex, int32_t x,
                                      int32_t y, int32_t status) {
  if (sink_ != nullptr) {
    // Sent with no shortcut event; SendMatrixBefehlEvent is the variant that carries one.
    sink_->MatrixEvent(elementname, elementindex, x, y, status, std::nullopt);
  }
}

void EventSinkRelay::SendMatrixBefehlEvent(const std::string& elementname, int32_t elementindex, int32_t x,
                                           int32_t y, int32_t status, int32_t shortcutEvent) {
  if (sink_ != nullptr) {
    sink_->MatrixEvent(elementname, elementindex, x, y, status, shortcutEvent);
  }
}

std::any EventSinkRelay::Universalereignis(const std::string& eventName, const EventArgs& values) {
  if (sink_ != nullptr) {
    sink_->Universalereignis(eventName, GivenValues(values));
  }
  // Returns an empty value whether or not a sink took the event.
  return {};
}

void EventSinkRelay::SendKeyDownEvent(int32_t keyCode, int32_t shift) {
  if (sink_ != nullptr) {
    sink_->KeyDownEvent(keyCode, shift);
  }
}

void EventSinkRelay::SendKeyUpEvent(int32_t keyCode, int32_t shift) {
  if (sink_ != nullptr) {
    sink_->KeyUpEvent(keyCode, shift);
  }
}

void EventSinkRelay::SendMausDown(int16_t button, int16_t shift, float x, float y, const std::string& sceneName,
                                  int32_t sceneIndex) {
  if (sink_ != nullptr) {
    sink_->mausDown(button, shift, x, y, sceneName, sceneIndex);
  }
}

void EventSinkRelay::SendMausMove(int16_t button, int16_t shift, float x, float y, const std::string& sceneName,
                                  int32_t sceneIndex) {
  if (sink_ != nullptr) {
    sink_->MausMove(button, shift, x, y, sceneName, sceneIndex);
  }
}

void EventSinkRelay::SendMausUp(int16_t button, int16_t shift, float x, float y, const std::string& sceneName,
                                int32_t sceneIndex) {
  if (sink_ != nullptr) {
    sink_->MausUp(button, shift, x, y, sceneName, sceneIndex);
  }
}

} // namespace korvan
