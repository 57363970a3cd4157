/*
 * Delivers skin-engine commands and events to the application's event sink through one guarded
 * path, Deliver, which does nothing without a sink and reports a sink call that throws. SendBefehl
 * splits a command list into rows with SplitBefehlList before any call, so each row is its own
 * delivery and looks up the sink again. The generic event passes only the leading given values.
 * The drag calls hand the sink a copy of the data object, which replaces the caller's once the
 * sink returns.
 */
#include "foundation/elementbridge/EventSink.h"

#include <exception>

#include "foundation/forms/Forms.h"
#include "window/DragDrop.h"
#include "zvac/ZvException.h"

namespace korvan {

// Stops at the first empty value, so later given values are dropped too: {1, empty, 3} gives {1}.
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

// Example: names "A%&%B%&%C" with value "1%&%2" (m = 2) give A the value 1, the resize drops C,
// and B gets 2. With value "1%&%2%&%3%&%4" (m = 4), A, B and C get 1, 2 and 3, and an added row
// with an empty name gets 4.
std::vector<BefehlRow> SplitBefehlList(const std::string& befehl, const std::string& befehlvalue) {
  std::vector<BefehlRow> rows;
  for (std::string& name : SplitText(befehl, kBefehlSeparator)) {
    rows.push_back(BefehlRow{std::move(name), {}});
  }
  if (befehlvalue.empty()) {
    return rows;
  }
  std::vector<std::string> values = SplitText(befehlvalue, kBefehlSeparator);
  const size_t m = values.size();
  // Pieces before the last go only to rows that exist; the last piece is set after the resize, so
  // it lands on row m - 1.
  for (size_t k = 0; k + 1 < m && k < rows.size(); ++k) {
    rows[k].value = std::move(values[k]);
  }
  rows.resize(m);
  rows[m - 1].value = std::move(values[m - 1]);
  return rows;
}

template <class Call>
void EventSinkRelay::Deliver(const char* what, const Call& call) {
  if (m_sink == nullptr) {
    return;
  }
  // A _CZvException reports itself. Any other std::exception is reported as an error under the
  // delivery's name with its message, and anything else with a fixed text. The caller then goes on
  // as if the call had returned.
  try {
    call(*m_sink);
  } catch (const zvac::_CZvException& e) {
    e.Report(0);
  } catch (const std::exception& e) {
    zvac::ZvSendReport(zvac::zvReportError, what, e.what());
  } catch (...) {
    zvac::ZvSendReport(zvac::zvReportError, what, "the event sink failed");
  }
}

void EventSinkRelay::SendBefehl(const std::string& befehl, const std::string& befehlvalue,
                                const std::string& elementname, int32_t elementindex,
                                const std::string& scrollerValue) {
  if (m_sink == nullptr) {
    return;
  }
  // Copies: the arguments may be members of an element that the sink's
  // handling releases.
  const std::string name = elementname;
  const std::optional<std::string> scroller =
      scrollerValue.empty() ? std::nullopt : std::optional<std::string>(scrollerValue);
  // Without the separator the value is passed whole, even if it holds the separator; both texts
  // are copied for the same reason as the name.
  if (befehl.find(kBefehlSeparator) == std::string::npos) {
    const std::string single = befehl;
    const std::string value = befehlvalue;
    Deliver("RQBefehl",
            [&](IEventSink& sink) { sink.RQBefehl(single, value, name, elementindex, scroller); });
    return;
  }
  // The rows are split once, before the first delivery. Each Deliver checks the sink again, so a
  // sink removed while handling an earlier row stops the rest.
  for (const BefehlRow& row : SplitBefehlList(befehl, befehlvalue)) {
    Deliver("RQBefehl", [&](IEventSink& sink) {
      sink.RQBefehl(row.name, row.value, name, elementindex, scroller);
    });
  }
}

void EventSinkRelay::SendMatrixBefehl(const std::string& elementname, int32_t elementindex,
                                      int32_t x, int32_t y, int32_t status) {
  Deliver("MatrixEvent", [&](IEventSink& sink) {
    // No shortcut value, so the sink sees the five-value form.
    sink.MatrixEvent(elementname, elementindex, x, y, status, std::nullopt);
  });
}

void EventSinkRelay::SendMatrixBefehlEvent(const std::string& elementname, int32_t elementindex,
                                           int32_t x, int32_t y, int32_t status,
                                           int32_t shortcutEvent) {
  Deliver("MatrixEvent", [&](IEventSink& sink) {
    sink.MatrixEvent(elementname, elementindex, x, y, status, shortcutEvent);
  });
}

std::any EventSinkRelay::Universalereignis(const std::string& eventName, const EventArgs& values) {
  Deliver("Universalereignis",
          [&](IEventSink& sink) { sink.Universalereignis(eventName, GivenValues(values)); });
  return {};
}

void EventSinkRelay::SendKeyDownEvent(int32_t keyCode, int32_t shift) {
  Deliver("KeyDownEvent", [&](IEventSink& sink) { sink.KeyDownEvent(keyCode, shift); });
}

void EventSinkRelay::SendKeyUpEvent(int32_t keyCode, int32_t shift) {
  Deliver("KeyUpEvent", [&](IEventSink& sink) { sink.KeyUpEvent(keyCode, shift); });
}

void EventSinkRelay::SendMausDown(int16_t button, int16_t shift, float x, float y,
                                  const std::string& sceneName, int32_t sceneIndex) {
  Deliver("mausDown",
          [&](IEventSink& sink) { sink.mausDown(button, shift, x, y, sceneName, sceneIndex); });
}

void EventSinkRelay::SendMausMove(int16_t button, int16_t shift, float x, float y,
                                  const std::string& sceneName, int32_t sceneIndex) {
  Deliver("MausMove",
          [&](IEventSink& sink) { sink.MausMove(button, shift, x, y, sceneName, sceneIndex); });
}

void EventSinkRelay::SendMausUp(int16_t button, int16_t shift, float x, float y,
                                const std::string& sceneName, int32_t sceneIndex) {
  Deliver("MausUp",
          [&](IEventSink& sink) { sink.MausUp(button, shift, x, y, sceneName, sceneIndex); });
}

void EventSinkRelay::OLEDragDrop(platform::win::DataObject& data, int32_t& effect, int16_t button,
                                 int16_t shift, float x, float y, const std::string& sceneName,
                                 int32_t sceneIndex) {
  Deliver("OLEDragDropEvent", [&](IEventSink& sink) {
    // The copy goes back only when the sink returns normally; if it throws, the caller's data
    // stays as it was, though effect may already have changed.
    platform::win::DataObject copy = data;
    sink.OLEDragDropEvent(copy, effect, button, shift, x, y, sceneName, sceneIndex);
    data = std::move(copy);
  });
}

void EventSinkRelay::OLEDragOver(platform::win::DataObject& data, int32_t& effect, int16_t button,
                                 int16_t shift, float x, float y, int16_t state,
                                 const std::string& sceneName, int32_t sceneIndex) {
  Deliver("OLEDragOverEvent", [&](IEventSink& sink) {
    platform::win::DataObject copy = data;
    sink.OLEDragOverEvent(copy, effect, button, shift, x, y, state, sceneName, sceneIndex);
    data = std::move(copy);
  });
}

}  // namespace korvan
