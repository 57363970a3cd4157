// The application's event sink (the object the application hands the skin
// engine) and the relay through which the skin engine reaches it.
#pragma once

#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::win {
struct DataObject;
}

namespace korvan {

// Values of a generic event or universal command. An empty std::any stands for
// a value that is not given ("missing").
using EventArgs = std::vector<std::any>;

// The values up to (not including) the first one that is not given.
EventArgs GivenValues(const EventArgs& values);

// The separator of a command list: a function name holding it stands for
// several commands, and the function value is split by it too.
inline constexpr const char* kBefehlSeparator = "%&%";

struct BefehlRow {
  std::string name;
  std::string value;
  bool operator==(const BefehlRow&) const = default;
};

// The commands of a command list. Every piece of the name (empty ones too)
// is a row; a non-empty value text, split into m pieces, gives piece k to
// row k for each k below m, then makes the table exactly m rows long (extra
// rows dropped, missing rows added empty) and gives piece m to row m.
std::vector<BefehlRow> SplitBefehlList(const std::string& befehl, const std::string& befehlvalue);

// What the application's event sink answers. Every member does nothing unless
// overridden.
class IEventSink {
 public:
  virtual ~IEventSink() = default;
  // One element command; scrollerValue is absent in the four-value form.
  virtual void RQBefehl(const std::string& befehl, const std::string& befehlvalue,
                        const std::string& elementname, int32_t elementindex,
                        const std::optional<std::string>& scrollerValue) {}
  // A step-matrix cell; shortcutEvent is absent in the five-value form.
  virtual void MatrixEvent(const std::string& elementname, int32_t elementindex, int32_t x,
                           int32_t y, int32_t status, std::optional<int32_t> shortcutEvent) {}
  // A generic event; `values` holds only given values.
  virtual std::any Universalereignis(const std::string& eventName, const EventArgs& values) {
    return {};
  }
  virtual void KeyDownEvent(int32_t keyCode, int32_t shift) {}
  virtual void KeyUpEvent(int32_t keyCode, int32_t shift) {}
  virtual void mausDown(int16_t button, int16_t shift, float x, float y,
                        const std::string& sceneName, int32_t sceneIndex) {}
  virtual void MausMove(int16_t button, int16_t shift, float x, float y,
                        const std::string& sceneName, int32_t sceneIndex) {}
  virtual void MausUp(int16_t button, int16_t shift, float x, float y, const std::string& sceneName,
                      int32_t sceneIndex) {}
  // A drop on a scene and a drag over it. The sink may replace the data and
  // set the effect; both go back to the window's drag handler.
  virtual void OLEDragDropEvent(platform::win::DataObject& data, int32_t& effect, int16_t button,
                                int16_t shift, float x, float y, const std::string& sceneName,
                                int32_t sceneIndex) {}
  virtual void OLEDragOverEvent(platform::win::DataObject& data, int32_t& effect, int16_t button,
                                int16_t shift, float x, float y, int16_t state,
                                const std::string& sceneName, int32_t sceneIndex) {}
  // The display refresh a skinned modal dialog may call from its timer.
  virtual void TimerCallbackEvent() {}
};

// The skin engine's side of the event sink: holds the sink once the
// application has set it and delivers commands and events to it. Nothing is
// delivered while no sink is set. A sink call that throws is reported and
// skipped; the next delivery still runs. The sink may re-enter the engine and
// even take the sink away: a command list is split before the first call and
// every later row looks for the sink again.
class EventSinkRelay {
 public:
  void SetSink(IEventSink* sink) { m_sink = sink; }
  IEventSink* Sink() const { return m_sink; }

  // Sends one command (befehlvalue unchanged, even when it holds the
  // separator), or, when befehl holds the separator, one per row of
  // SplitBefehlList. A non-empty scrollerValue selects the five-value form.
  void SendBefehl(const std::string& befehl, const std::string& befehlvalue,
                  const std::string& elementname, int32_t elementindex,
                  const std::string& scrollerValue);
  void SendMatrixBefehl(const std::string& elementname, int32_t elementindex, int32_t x, int32_t y,
                        int32_t status);
  void SendMatrixBefehlEvent(const std::string& elementname, int32_t elementindex, int32_t x,
                             int32_t y, int32_t status, int32_t shortcutEvent);
  // Forwards the values up to the first one that is not given; the result is
  // always empty.
  std::any Universalereignis(const std::string& eventName, const EventArgs& values);
  void SendKeyDownEvent(int32_t keyCode, int32_t shift);
  void SendKeyUpEvent(int32_t keyCode, int32_t shift);
  void SendMausDown(int16_t button, int16_t shift, float x, float y, const std::string& sceneName,
                    int32_t sceneIndex);
  void SendMausMove(int16_t button, int16_t shift, float x, float y, const std::string& sceneName,
                    int32_t sceneIndex);
  void SendMausUp(int16_t button, int16_t shift, float x, float y, const std::string& sceneName,
                  int32_t sceneIndex);
  // The sink works on a copy of the data, which then replaces the caller's.
  void OLEDragDrop(platform::win::DataObject& data, int32_t& effect, int16_t button, int16_t shift,
                   float x, float y, const std::string& sceneName, int32_t sceneIndex);
  void OLEDragOver(platform::win::DataObject& data, int32_t& effect, int16_t button, int16_t shift,
                   float x, float y, int16_t state, const std::string& sceneName,
                   int32_t sceneIndex);

 private:
  template <class Call>
  void Deliver(const char* what, const Call& call);

  IEventSink* m_sink = nullptr;
};

}  // namespace korvan
