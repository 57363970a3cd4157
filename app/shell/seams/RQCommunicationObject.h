// The application's event sink: the one object through which the skin engine
// reports what happens on the screen. Most events pass straight on to the
// shell's handlers (shell/handlers/UniMatrixHandlers.h); the generic events and the
// step-matrix cells carry logic of their own.
#pragma once

#include <any>
#include <cstdint>
#include <optional>
#include <string>

#include "foundation/elementbridge/EventSink.h"

namespace korvan {

class RQCommunicationObject : public IEventSink {
 public:
  // An element command; the wave editors' scroll reports are dropped.
  void RQBefehl(const std::string& commandName, const std::string& commandValue,
                const std::string& elementname, int32_t elementindex,
                const std::optional<std::string>& scrollValue) override;
  void TimerCallbackEvent() override;
  // A key code or shift state beyond 16 bits loses the event.
  void KeyDownEvent(int32_t keyCode, int32_t shift) override;
  void KeyUpEvent(int32_t keyCode, int32_t shift) override;
  void mausDown(int16_t button, int16_t shift, float x, float y, const std::string& sceneName,
                int32_t sceneIndex) override;
  void MausUp(int16_t button, int16_t shift, float x, float y, const std::string& sceneName,
              int32_t sceneIndex) override;
  void MausMove(int16_t button, int16_t shift, float x, float y, const std::string& sceneName,
                int32_t sceneIndex) override;
  void OLEDragDropEvent(platform::win::DataObject& data, int32_t& effect, int16_t button,
                        int16_t shift, float x, float y, const std::string& sceneName,
                        int32_t sceneIndex) override;
  // Not passed on at (0, 0).
  void OLEDragOverEvent(platform::win::DataObject& data, int32_t& effect, int16_t button,
                        int16_t shift, float x, float y, int16_t state,
                        const std::string& sceneName, int32_t sceneIndex) override;
  // Generic element events by word; always answers the empty value.
  std::any Universalereignis(const std::string& eventName, const EventArgs& values) override;
  void MatrixEvent(const std::string& elementname, int32_t elementindex, int32_t x, int32_t y,
                   int32_t status, std::optional<int32_t> shortcutEvent) override;

  // The element of the last "MouseOverEvent"; 0 at start.
  int32_t lastOverElement = 0;

 private:
  void SliderChanged(const EventArgs& values);
  void LostFocus(const EventArgs& values);
  void MouseOver(const EventArgs& values);
  void MouseOut(const EventArgs& values);
  void ComboBoxEvent(const EventArgs& values);
};

}  // namespace korvan
