// Recording fakes of the skin engine and of the application's event sink,
// for the tests of everything that talks to the engine before (or instead
// of) the real one. Header-only: the test links the program's foundation.
#pragma once

#include <any>
#include <cstdint>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "foundation/elementbridge/EventSink.h"
#include "foundation/elementbridge/SkinEngine.h"
#include "window/DragDrop.h"

namespace testsupport {

using korvan::EventArgs;
using korvan::EventSinkRelay;
using korvan::IEventSink;
using korvan::ISkinEngine;

// A value of an event as text: "-" for missing, the type's letter and value.
inline std::string Show(const std::any& v) {
  // Only exact matches of the listed types are shown, so an int64_t or a const char* prints "?".
  // Examples: empty gives "-", int32_t 5 gives "i5", string "ab" gives "s'ab'".
  if (!v.has_value()) {
    return "-";
  }
  std::ostringstream s;
  if (const auto* p = std::any_cast<int32_t>(&v)) {
    s << "i" << *p;
  } else if (const auto* p = std::any_cast<int16_t>(&v)) {
    s << "h" << *p;
  } else if (const auto* p = std::any_cast<float>(&v)) {
    s << "f" << *p;
  } else if (const auto* p = std::any_cast<double>(&v)) {
    s << "d" << *p;
  } else if (const auto* p = std::any_cast<std::string>(&v)) {
    s << "s'" << *p << "'";
  } else {
    s << "?";
  }
  return s.str();
}

// Every value is preceded by a space so the result can be appended directly after a name: no
// values give "", while {1, "x"} gives " i1 s'x'".
inline std::string Show(const EventArgs& values) {
  std::string out;
  for (const auto& v : values) {
    out += " " + Show(v);
  }
  return out;
}

// Stands in for the application's sink: every event appends one line to calls. The drag events can
// also rewrite the data and effect they get by reference.
class RecordingSink : public IEventSink {
 public:
  std::vector<std::string> calls;

  void RQBefehl(const std::string& befehl, const std::string& value, const std::string& name,
                int32_t index, const std::optional<std::string>& scroller) override {
    // With befehl "A", value "1", name "N", index 3 and no scroller this records "RQBefehl A=1
    // N#3"; a scroller adds " [name]".
    calls.push_back("RQBefehl " + befehl + "=" + value + " " + name + "#" + std::to_string(index) +
                    (scroller ? " [" + *scroller + "]" : ""));
  }
  void MatrixEvent(const std::string& name, int32_t index, int32_t x, int32_t y, int32_t status,
                   std::optional<int32_t> shortcut) override {
    calls.push_back("MatrixEvent " + name + " " + std::to_string(index) + " " + std::to_string(x) +
                    "," + std::to_string(y) + " " + std::to_string(status) +
                    (shortcut ? " sc" + std::to_string(*shortcut) : ""));
  }
  std::any Universalereignis(const std::string& name, const EventArgs& values) override {
    calls.push_back("Universalereignis " + name + Show(values));
    // Always answers with an empty value, whatever the event.
    return {};
  }
  void mausDown(int16_t button, int16_t shift, float x, float y, const std::string& scene,
                int32_t index) override {
    calls.push_back(Mouse("mausDown", button, shift, x, y, scene, index));
  }
  void MausMove(int16_t button, int16_t shift, float x, float y, const std::string& scene,
                int32_t index) override {
    calls.push_back(Mouse("MausMove", button, shift, x, y, scene, index));
  }
  void MausUp(int16_t button, int16_t shift, float x, float y, const std::string& scene,
              int32_t index) override {
    calls.push_back(Mouse("MausUp", button, shift, x, y, scene, index));
  }
  // "<what> <button> <shift> <x>,<y> <scene>#<index>"
  static std::string Mouse(const char* what, int32_t button, int32_t shift, double x, double y,
                           const std::string& scene, int32_t index) {
    std::ostringstream s;
    // x and y pass through the stream's default formatting, so 3.5 prints as "3.5" and 2.0 as "2".
    s << what << " " << button << " " << shift << " " << x << "," << y << " " << scene << "#"
      << index;
    return s.str();
  }
  void KeyDownEvent(int32_t key, int32_t shift) override {
    calls.push_back("KeyDownEvent " + std::to_string(key) + " " + std::to_string(shift));
  }
  void KeyUpEvent(int32_t key, int32_t shift) override {
    calls.push_back("KeyUpEvent " + std::to_string(key) + " " + std::to_string(shift));
  }
  // Drops are recorded with their first file and effect; `dropAnswer`, when
  // set, replaces the data and the effect.
  std::optional<std::pair<platform::win::DataObject, int32_t>> dropAnswer;
  void OLEDragDropEvent(platform::win::DataObject& data, int32_t& effect, int16_t button,
                        int16_t shift, float x, float y, const std::string& scene,
                        int32_t index) override {
    // The line is recorded before Answer runs, so it shows the incoming file and effect, not the
    // replacement. -1 stands for "no state", which makes Drag leave out the "st" part for drops.
    calls.push_back(Drag("OLEDragDropEvent", data, effect, button, shift, x, y, -1, scene, index));
    Answer(data, effect);
  }
  void OLEDragOverEvent(platform::win::DataObject& data, int32_t& effect, int16_t button,
                        int16_t shift, float x, float y, int16_t state, const std::string& scene,
                        int32_t index) override {
    calls.push_back(
        Drag("OLEDragOverEvent", data, effect, button, shift, x, y, state, scene, index));
    Answer(data, effect);
  }

 private:
  static std::string Drag(const char* what, const platform::win::DataObject& data, int32_t effect,
                          int32_t button, int32_t shift, double x, double y, int32_t state,
                          const std::string& scene, int32_t index) {
    std::ostringstream s;
    // Only the first file is shown; an empty file list prints "-".
    s << what << " " << (data.files.empty() ? "-" : data.files.front()) << " e" << effect << " "
      << button << " " << shift << " " << x << "," << y;
    // Drag-over events print their state, but the -1 passed for drops is skipped.
    if (state >= 0) s << " st" << state;
    s << " " << scene << "#" << index;
    return s.str();
  }
  void Answer(platform::win::DataObject& data, int32_t& effect) {
    // Without a set answer, data and effect are left exactly as the caller passed them.
    if (!dropAnswer) return;
    data = dropAnswer->first;
    effect = dropAnswer->second;
  }
};

// Records every call; answers queries from small tables.
class FakeSkinEngine : public ISkinEngine {
 public:
  std::vector<std::string> calls;
  std::map<std::string, int32_t> elements;   // element name -> index
  std::map<std::string, int32_t> scenes;     // scene name -> index
  std::map<std::string, std::string> texts;  // text key -> text
  std::map<std::string, std::string> specials;
  // Commands and events are recorded first and then passed through here, so a test with a
  // RecordingSink behind the relay sees both the engine's line and the sink's line.
  EventSinkRelay relay;  // the engine's own delivery to the application's sink

  void SendBefehl(const std::string& befehl, const std::string& value, const std::string& name,
                  int32_t index, const std::string& scroller) override {
    calls.push_back("SendBefehl " + befehl + "=" + value + " " + name + "#" +
                    std::to_string(index) + " [" + scroller + "]");
    relay.SendBefehl(befehl, value, name, index, scroller);
  }
  void SendMatrixBefehl(const std::string& name, int32_t index, int32_t x, int32_t y,
                        int32_t status) override {
    calls.push_back("SendMatrixBefehl " + name + " " + std::to_string(index) + " " +
                    std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(status));
    relay.SendMatrixBefehl(name, index, x, y, status);
  }
  void SendMatrixBefehlEvent(const std::string& name, int32_t index, int32_t x, int32_t y,
                             int32_t status, int32_t shortcut) override {
    calls.push_back("SendMatrixBefehlEvent " + name + " " + std::to_string(index) + " " +
                    std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(status) +
                    " " + std::to_string(shortcut));
    relay.SendMatrixBefehlEvent(name, index, x, y, status, shortcut);
  }
  std::any Universalereignis(const std::string& name, const EventArgs& values) override {
    calls.push_back("Universalereignis " + name + Show(values));
    return relay.Universalereignis(name, values);
  }
  // Key events are only recorded; unlike the commands above, they are not passed on through relay.
  void KeyDown(int32_t key, int32_t shift) override {
    calls.push_back("KeyDown " + std::to_string(key) + " " + std::to_string(shift));
  }
  void KeyUp(int32_t key, int32_t shift) override {
    calls.push_back("KeyUp " + std::to_string(key) + " " + std::to_string(shift));
  }
  int32_t ElementMausDown(int16_t button, int16_t shift, float x, float y, const std::string& scene,
                          int32_t sceneIndex, int32_t element) override {
    std::ostringstream s;
    s << "ElementMausDown " << button << " " << shift << " " << x << " " << y << " " << scene << " "
      << sceneIndex << " " << element;
    calls.push_back(s.str());
    // Always 7, so a test can check that the caller passes this result on.
    return 7;
  }
  int32_t ResetQuickTipStartTime(int32_t element) override {
    calls.push_back("ResetQuickTipStartTime " + std::to_string(element));
    return 0;
  }
  std::any UniversalBefehl(const std::string& word, const EventArgs& values) override {
    calls.push_back("UniversalBefehl " + word + Show(values));
    return {};
  }
  int32_t AddToPushColl(int32_t element) override {
    calls.push_back("AddToPushColl " + std::to_string(element));
    return 0;
  }
  // An unknown element name gives 0, as does an unknown scene name below.
  int32_t GetElementIndex(const std::string& name) override {
    const auto it = elements.find(name);
    return it == elements.end() ? 0 : it->second;
  }
  int32_t GetSceneIndex(const std::string& name) override {
    const auto it = scenes.find(name);
    return it == scenes.end() ? 0 : it->second;
  }
  // The values are derived from the scene index so a test can tell scenes apart: scene 2 gives
  // window 102, top 21 and left 22.
  int32_t GetSceneWindowHwnd(int32_t sceneIndex) override { return 100 + sceneIndex; }
  int32_t GetSceneTop(int32_t sceneIndex) override { return 10 * sceneIndex + 1; }
  int32_t GetSceneLeft(int32_t sceneIndex) override { return 10 * sceneIndex + 2; }
  int32_t CalcKoordinate(int32_t value, int32_t xResolution) override {
    // Integer arithmetic: a value of 100 with resolution 5 gives 80 + 5 = 85, and 15 gives 12
    // before the resolution is added, because the division truncates.
    return value * 8 / 10 + xResolution;
  }
  std::string GetPicturePath() override { return "db/pics/"; }
  // Every lookup is recorded; an unknown key comes back unchanged, so untranslated keys show up as
  // the key itself.
  std::string GetKonstante(const std::string& key) override {
    calls.push_back("GetKonstante " + key);
    const auto it = texts.find(key);
    return it == texts.end() ? key : it->second;
  }
  // Lookups here are not recorded, and an unknown key gives an empty string.
  std::string GetApplicationSpecialValue(const std::string& key) override {
    const auto it = specials.find(key);
    return it == specials.end() ? std::string() : it->second;
  }
  int32_t GetMainLoopMouseX() override { return 640; }
  void SetCursorPos(int32_t x, int32_t y) override {
    calls.push_back("SetCursorPos " + std::to_string(x) + "," + std::to_string(y));
  }
  void SetShortcut(int32_t sceneIndex, int32_t element, const std::string& message, int16_t key,
                   int16_t shift) override {
    calls.push_back("SetShortcut " + std::to_string(sceneIndex) + " " + std::to_string(element) +
                    " " + message + " " + std::to_string(key) + " " + std::to_string(shift));
  }
};

}  // namespace testsupport
