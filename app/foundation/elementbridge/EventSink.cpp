#include "foundation/elementbridge/EventSink.h"

#include "foundation/forms/Forms.h"

namespace korvan {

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
  if (m_sink == nullptr) {
    return;
  }
  const std::optional<std::string> scroller =
      scrollerValue.empty() ? std::nullopt : std::optional<std::string>(scrollerValue);
  static const std::string kJoin = "%&%";
  if (befehl.find(kJoin) == std::string::npos) {
    m_sink->RQBefehl(befehl, befehlvalue, elementname, elementindex, scroller);
    return;
  }
  const auto names = SplitText(befehl, kJoin);
  const auto values = SplitText(befehlvalue, kJoin);
  for (size_t i = 0; i < names.size() && m_sink != nullptr; ++i) {
    m_sink->RQBefehl(names[i], i < values.size() ? values[i] : std::string(), elementname,
                     elementindex, scroller);
  }
}

void EventSinkRelay::SendMatrixBefehl(const std::string& elementname, int32_t elementindex,
                                      int32_t x, int32_t y, int32_t status) {
  if (m_sink != nullptr) {
    m_sink->MatrixEvent(elementname, elementindex, x, y, status, std::nullopt);
  }
}

void EventSinkRelay::SendMatrixBefehlEvent(const std::string& elementname, int32_t elementindex,
                                           int32_t x, int32_t y, int32_t status,
                                           int32_t shortcutEvent) {
  if (m_sink != nullptr) {
    m_sink->MatrixEvent(elementname, elementindex, x, y, status, shortcutEvent);
  }
}

std::any EventSinkRelay::Universalereignis(const std::string& eventName, const EventArgs& values) {
  if (m_sink != nullptr) {
    m_sink->Universalereignis(eventName, GivenValues(values));
  }
  return {};
}

void EventSinkRelay::SendKeyDownEvent(int32_t keyCode, int32_t shift) {
  if (m_sink != nullptr) {
    m_sink->KeyDownEvent(keyCode, shift);
  }
}

void EventSinkRelay::SendKeyUpEvent(int32_t keyCode, int32_t shift) {
  if (m_sink != nullptr) {
    m_sink->KeyUpEvent(keyCode, shift);
  }
}

void EventSinkRelay::SendMausDown(int16_t button, int16_t shift, float x, float y,
                                  const std::string& sceneName, int32_t sceneIndex) {
  if (m_sink != nullptr) {
    m_sink->mausDown(button, shift, x, y, sceneName, sceneIndex);
  }
}

void EventSinkRelay::SendMausMove(int16_t button, int16_t shift, float x, float y,
                                  const std::string& sceneName, int32_t sceneIndex) {
  if (m_sink != nullptr) {
    m_sink->MausMove(button, shift, x, y, sceneName, sceneIndex);
  }
}

void EventSinkRelay::SendMausUp(int16_t button, int16_t shift, float x, float y,
                                const std::string& sceneName, int32_t sceneIndex) {
  if (m_sink != nullptr) {
    m_sink->MausUp(button, shift, x, y, sceneName, sceneIndex);
  }
}

}  // namespace korvan
